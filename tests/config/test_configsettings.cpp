// The configuration program's settings on ini fixtures: the reading rules,
// the writing rules, the module presets, the derivative points, the
// acquisition programs, the machine-wide file's place and the French
// messages when a file cannot be written or deleted.
#include "config/configsettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

namespace {

class ConfigTest : public ::testing::Test {
protected:
  fs::path dossier;
  void SetUp() override {
    RazCoeur();
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dossier = fs::temp_directory_path() / ("kcfg-" + std::to_string(::getpid()) + "-" + t->name());
    fs::create_directories(dossier);
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& n) const { return (dossier / n).string(); }
  std::string ecritFichier(const std::string& n, const std::string& texte, bool executable = false) const {
    const std::string c = chemin(n);
    std::ofstream(c) << texte;
    if (executable) fs::permissions(c, fs::perms::owner_all);
    return c;
  }
  static TiniMemoire ini(const std::string& texte) {
    TiniMemoire i;
    i.ChargeTexte(texte);
    return i;
  }
};

}  // namespace

TEST_F(ConfigTest, MenusZeroEtValeursParDefaut) {
  TconfigSettings s;
  s.lit(ini("[Korvanel]\nMenus=0\n"));
  EXPECT_EQ(s.MenuPermis(), 0u);
  for (int b = 0; b < NbreModulesConfig; ++b) EXPECT_FALSE(s.module(b)) << b;
  for (const TcleConfig& c : ClesConfig()) {
    if (c.genre != TgenreCle::booleen || std::string_view(c.cle) == "Users") continue;
    EXPECT_EQ(s.booleen(c.section, c.cle), c.defaut != 0) << c.section << " " << c.cle;
  }
  EXPECT_EQ(s.entier("Derivee", "Nombre"), 5);
  EXPECT_EQ(s.texte("Graphe", "Font"), "Segoe UI");
  // A picture height below its control's range is held at 480.
  EXPECT_EQ(s.entier("Graphe", "YmaxBitmap"), 480);
  EXPECT_FALSE(s.configRepertoires);
}

TEST_F(ConfigTest, TaillesDePolicePaires) {
  struct Cas {
    int lu, attendu;
  };
  for (const Cas c : {Cas{11, 10}, Cas{13, 12}, Cas{7, 10}, Cas{12, 12}, Cas{8, 8}, Cas{-3, 10}}) {
    TconfigSettings s;
    s.lit(ini("[Impression]\nFonte=" + std::to_string(c.lu) + "\n[Fonte]\nTaille=" + std::to_string(c.lu) + "\n"));
    EXPECT_EQ(s.entier("Impression", "Fonte"), c.attendu) << c.lu;
    EXPECT_EQ(s.entier("Fonte", "Taille"), c.attendu) << c.lu;
  }
}

TEST_F(ConfigTest, LectureDesRegleParticulieres) {
  TconfigSettings s;
  s.lit(ini("[Printer]\nMono=1\n[Color]\nExp.=5\nExp=7\n[Repertoire]\n[Graphe]\nXmaxBitmap=9999\n"));
  EXPECT_TRUE(s.booleen("Imprimante", "NB"));
  EXPECT_EQ(s.entier("Color", "Exp"), 7);
  EXPECT_TRUE(s.configRepertoires);
  EXPECT_EQ(s.entier("Graphe", "XmaxBitmap"), 2048);
}

TEST_F(ConfigTest, EcritureSectionsEtClesInconnues) {
  const std::string prog = ecritFichier("acq", "#!/bin/sh\n", true);
  const std::string fichier = ecritFichier(
      "k.ini",
      "[Fichier]\nMRU0=/tmp/a.kw3\n[Acquisition]\n0=/absent/PROG\n7=" + prog +
          "\nAncienne=1\n[Repertoire]\nData=/x\n[Korvanel]\nMaCle=garde\nMenus=5\n");
  TconfigSettings s;
  ASSERT_TRUE(s.litFichiers(fichier, ""));
  // The program that no longer exists is dropped.
  EXPECT_EQ(s.acquisition, std::vector<std::string>{prog});
  EXPECT_EQ(s.MenuPermis(), 5u);
  s.configRepertoires = false;
  ASSERT_TRUE(s.ecritFichier(fichier));
  TiniMemoire lu;
  lu.Charge(fichier);
  EXPECT_EQ(lu.ReadSection("Acquisition"), (std::vector<std::string>{"0", "Video"}));
  EXPECT_EQ(lu.ReadString("Acquisition", "0", ""), prog);
  EXPECT_FALSE(lu.SectionExiste("Repertoire"));
  // Keys of the main program and unknown keys stay, in their place.
  EXPECT_EQ(lu.Sections().front(), "Fichier");
  EXPECT_EQ(lu.ReadString("Fichier", "MRU0", ""), "/tmp/a.kw3");
  EXPECT_EQ(lu.ReadString("Korvanel", "MaCle", ""), "garde");
  EXPECT_EQ(lu.ReadSection("Korvanel").front(), "MaCle");
  EXPECT_TRUE(lu.ReadBool("Korvanel", "Users", false));
  EXPECT_EQ(lu.ReadInteger("Color", "Exp.", -1), lu.ReadInteger("Color", "Exp", -2));
  // With the folders configured, a data folder equal to the user's folder
  // is written empty.
  s.configRepertoires = true;
  s.repertoireUtilisateur = "/home/u/Korvanel/";
  s.setTexte("Repertoire", "Data", "/home/u/Korvanel/");
  s.setTexte("Repertoire", "Groupe", "/srv/classe");
  ASSERT_TRUE(s.ecritFichier(fichier));
  lu.Charge(fichier);
  EXPECT_EQ(lu.ReadString("Repertoire", "Data", "?"), "");
  EXPECT_EQ(lu.ReadString("Repertoire", "Groupe", ""), "/srv/classe");
  // What was written reads back the same.
  TconfigSettings relu;
  relu.lit(lu);
  TiniMemoire a, b;
  s.ecrit(a);
  relu.ecrit(b);
  EXPECT_EQ(a.Texte(), b.Texte());
}

TEST_F(ConfigTest, ModulesPredefinis) {
  TconfigSettings s;
  s.Biochimie();
  EXPECT_EQ(s.MenuPermis(), 0x7FFF97FEu);
  s.Physique();
  EXPECT_EQ(s.MenuPermis(), 0x7FFFEFFFu);
  s.Aucun();
  s.setModule(17, true);
  EXPECT_EQ(s.MenuPermis(), 1u << 17);
  s.Tous();
  EXPECT_EQ(s.MenuPermis(), MenusTous);
}

TEST_F(ConfigTest, PointsDeLaDerivee) {
  TconfigSettings s;
  std::vector<long long> vus;
  for (int i = 0; i < 5; ++i) {
    s.DeriveePlus();
    vus.push_back(s.entier("Derivee", "Nombre"));
  }
  EXPECT_EQ(vus, (std::vector<long long>{7, 9, 11, 11, 11}));
  s.setDegreDerivee(3);
  for (int i = 0; i < 5; ++i) s.DeriveeMoins();
  EXPECT_EQ(s.entier("Derivee", "Nombre"), 5);
  s.setDegreDerivee(1);
  s.DeriveeMoins();
  EXPECT_EQ(s.entier("Derivee", "Nombre"), 3);
  s.setDegreDerivee(3);
  EXPECT_EQ(s.entier("Derivee", "Nombre"), 5);
}

TEST_F(ConfigTest, ProgrammesDAcquisition) {
  TconfigSettings s;
  std::vector<std::string> p;
  for (int i = 0; i < 11; ++i) p.push_back(ecritFichier("p" + std::to_string(10 + i), "x", true));
  const std::string texte = ecritFichier("texte", "x");
  EXPECT_FALSE(s.AjouteAcquisition(texte));  // not executable
  for (int i = 10; i >= 1; --i) EXPECT_TRUE(s.AjouteAcquisition(p[static_cast<std::size_t>(i)]));
  EXPECT_FALSE(s.AjouteAcquisition(p[3]));  // listed already
  EXPECT_TRUE(std::is_sorted(s.acquisition.begin(), s.acquisition.end()));
  // Full: the last one goes.
  EXPECT_TRUE(s.AjouteAcquisition(p[0]));
  EXPECT_EQ(s.acquisition.size(), 10u);
  EXPECT_EQ(s.acquisition.front(), p[0]);
  EXPECT_EQ(s.acquisition.back(), p[9]);
  s.EnleveAcquisition(0);
  EXPECT_EQ(s.acquisition.front(), p[1]);
}

TEST_F(ConfigTest, FichierMachineDansLeDossierDeConfigurationSysteme) {
  const std::string systeme = chemin("xdg");
  ::setenv("XDG_CONFIG_DIRS", (systeme + ":/etc/xdg").c_str(), 1);
  const std::string programme = chemin("prog") + "/";
  fs::create_directories(programme);
  TfichierIniMachine f = FichierIniMachine(programme);
  EXPECT_EQ(f.ecrit, systeme + "/Korvanel/Korvanel.ini");
  EXPECT_EQ(f.lu, f.ecrit);
  // The program folder's file is read while the system one is missing.
  std::ofstream(programme + "Korvanel.ini") << "[Korvanel]\nMenus=1\n";
  EXPECT_EQ(FichierIniMachine(programme).lu, programme + "Korvanel.ini");
  TconfigSettings s;
  s.Aucun();
  ASSERT_TRUE(s.Configure(f.ecrit, ""));
  EXPECT_EQ(FichierIniMachine(programme).lu, f.ecrit);
  EXPECT_TRUE(TconfigSettings::Libere(f.ecrit));
  EXPECT_FALSE(fs::exists(f.ecrit));
  ::unsetenv("XDG_CONFIG_DIRS");
}

// A file that cannot be written or deleted (here a folder holding a file
// stands where the settings file should be, which no user can replace):
// the administrator is told, nothing is lost.
TEST_F(ConfigTest, EcritureEtEffacementRefusesSignales) {
  const std::string fichier = chemin("k.ini");
  fs::create_directories(fichier);
  ecritFichier("k.ini/garde", "x");
  TconfigSettings s;
  journalHooks().entrees.clear();
  EXPECT_FALSE(s.ecritFichier(fichier));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            std::string(messageEcritureConfig) + fichier + messageDroitsConfig);
  EXPECT_FALSE(TconfigSettings::Libere(fichier));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            std::string(messageEffacementConfig) + fichier + messageDroitsConfig);
  EXPECT_TRUE(fs::exists(chemin("k.ini/garde")));
  // Configure still writes the user file after the machine file failed.
  EXPECT_FALSE(s.Configure(fichier, chemin("u.ini")));
  EXPECT_TRUE(fs::is_regular_file(chemin("u.ini")));
}
