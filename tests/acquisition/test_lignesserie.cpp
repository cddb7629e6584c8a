// The board line protocol: lines from chunks, fields, numbers, commands,
// speeds and the port choice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/lignesserie.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/litnombre.h"

namespace {

class LignesSerieTest : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

std::vector<std::string> assemble(const std::vector<std::string>& morceaux, bool* avertissement = nullptr) {
  TassembleurLignes a;
  std::vector<std::string> lignes;
  for (const auto& m : morceaux) a.ajoute(m, lignes);
  if (avertissement) *avertissement = a.prendAvertissement();
  return lignes;
}

TEST_F(LignesSerieTest, LignesAChevalSurDesBlocs) {
  struct Cas {
    std::vector<std::string> morceaux;
    std::vector<std::string> lignes;
    bool avertissement;
  };
  const std::vector<Cas> cas = {
      {{"12,3.5,-1e-3\r\n"}, {"12,3.5,-1e-3"}, false},
      {{"12,3", ".5\r", "\n4,5\r\n"}, {"12,3.5", "4,5"}, false},
      {{"1,2\n3,4\n"}, {"1,2", "3,4"}, false},            // LF alone ends a line too
      {{"\r\n\r\n5\r\n"}, {"5"}, false},                  // empty lines dropped
      {{"1, 2\r\n"}, {"1,2"}, true},                      // the space is dropped and warned
      {{"1,2"}, {}, false},                               // no end yet
      {{"a\tb\r\n"}, {"ab"}, true},
  };
  for (const auto& c : cas) {
    bool av = false;
    EXPECT_EQ(assemble(c.morceaux, &av), c.lignes) << c.morceaux.front();
    EXPECT_EQ(av, c.avertissement) << c.morceaux.front();
  }
}

TEST_F(LignesSerieTest, LigneSansFinTronqueeEtSignalee) {
  TassembleurLignes a;
  std::vector<std::string> lignes;
  const std::string bloc(1000, '7');
  for (int i = 0; i < 10; ++i) a.ajoute(bloc, lignes);
  EXPECT_TRUE(lignes.empty());
  EXPECT_LE(a.courante().size(), TassembleurLignes::TailleMaxLigne);
  EXPECT_TRUE(a.prendAvertissement());
  EXPECT_EQ(a.lignesTropLongues(), 1);
  // The rest of the long line up to its end is dropped; the next line comes.
  a.ajoute("777\r\n1,2\r\n", lignes);
  EXPECT_EQ(lignes, std::vector<std::string>{"1,2"});
}

TEST_F(LignesSerieTest, VerdictDuDernierCaractere) {
  TassembleurLignes a;
  std::vector<std::string> lignes;
  a.ajoute("1,x", lignes);
  EXPECT_FALSE(a.dernierAttendu());
  a.ajoute("\r\n", lignes);
  EXPECT_TRUE(a.dernierAttendu());
}

TEST_F(LignesSerieTest, OscilloscopeGardeLesEspaces) {
  TassembleurLignes a(true);
  std::vector<std::string> lignes;
  a.ajoute("5, 300\r\n", lignes);
  EXPECT_EQ(lignes, std::vector<std::string>{"5, 300"});
}

TEST_F(LignesSerieTest, Champs) {
  struct Cas {
    std::string ligne;
    std::vector<std::string> champs;
  };
  const std::vector<Cas> cas = {
      {"12,3.5,-1e-3", {"12", "3.5", "-1e-3"}},
      {"1,,2", {"1", "", "2"}},
      {"1,2,", {"1", "2", ""}},
      {"\"a,b\",3", {"a,b", "3"}},
      {"\"x", {"x"}},
      {"", {}},
      {",", {"", ""}},
  };
  for (const auto& c : cas) EXPECT_EQ(DecoupeChamps(c.ligne), c.champs) << c.ligne;
}

TEST_F(LignesSerieTest, ValeursDesChamps) {
  const auto champs = DecoupeChamps("12,3.5,-1e-3,,abc,2,5");
  ASSERT_EQ(champs.size(), 7u);
  EXPECT_DOUBLE_EQ(StrToReel(champs[0]), 12);
  EXPECT_DOUBLE_EQ(StrToReel(champs[1]), 3.5);
  EXPECT_DOUBLE_EQ(StrToReel(champs[2]), -0.001);
  EXPECT_TRUE(std::isnan(StrToReel(champs[3])));
  EXPECT_TRUE(std::isnan(StrToReel(champs[4])));
  long long e = 0;
  EXPECT_TRUE(ChampEntier("-12", e));
  EXPECT_EQ(e, -12);
  EXPECT_FALSE(ChampEntier("12.5", e));
  EXPECT_FALSE(ChampEntier(" 12", e));
  EXPECT_FALSE(ChampEntier("", e));
}

TEST_F(LignesSerieTest, CommandesEtTerminateurs) {
  struct Cas {
    tTerminateur t;
    std::string octets;
  };
  const std::vector<Cas> cas = {{tTerminateur::tNone, "go"},
                                {tTerminateur::tCR, "go\r"},
                                {tTerminateur::tLF, "go\n"},
                                {tTerminateur::tCRLF, "go\r\n"}};
  for (const auto& c : cas) EXPECT_EQ(EncodeCommande("go", c.t), c.octets);
  EXPECT_EQ(EncodeCommande("d\u00E9but", tTerminateur::tNone), std::string("d\xE9") + "but");  // the boards' code page
  EXPECT_EQ(EncodeCommandeOscillo("Start"), "Start\n");
}

TEST_F(LignesSerieTest, VitessesEtPorts) {
  EXPECT_EQ(VitesseValide(14400), 9600);
  EXPECT_EQ(VitesseValide(115200), 115200);
  // The machine's own lines come first in the sorted list; a board is a USB
  // device. Before, no stored name took the "Com" default 3: the third device.
  const std::vector<std::string> ports = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS4", "/dev/ttyUSB0", "/dev/ttyUSB1"};
  struct Cas {
    std::string ini;
    std::vector<std::string> ports;
    std::string choisi;
  };
  const std::vector<Cas> cas = {
      {"/dev/ttyUSB1", ports, "/dev/ttyUSB1"},                   // stored and present
      {"/dev/ttyS4", ports, "/dev/ttyS4"},                       // stored and present, not a board
      {"/dev/ttyACM7", ports, "/dev/ttyUSB0"},                   // stored and gone: a board that is there
      {"", ports, "/dev/ttyUSB0"},                               // nothing stored: the first board
      {"", {"/dev/ttyACM3", "/dev/ttyS0", "/dev/ttyS1"}, "/dev/ttyACM3"},
      {"/dev/ttyACM7", {"/dev/ttyS0", "/dev/ttyS1"}, "/dev/ttyS0"},  // no board: the first listed
      {"/dev/ttyACM0", {}, ""},
  };
  for (const auto& c : cas) EXPECT_EQ(ChoixPort(c.ini, c.ports), c.choisi) << c.ini;
  EXPECT_TRUE(PortCarteProbable("ttyACM0"));
  EXPECT_FALSE(PortCarteProbable("/dev/pts/3"));
}

}  // namespace
