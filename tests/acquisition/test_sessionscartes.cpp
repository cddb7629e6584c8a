// The timed, oscilloscope and point-by-point sessions fed with scripted
// lines, and their tables handed to the document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/acqoscillo.h"
#include "acquisition/acqpoint.h"
#include "acquisition/acqtemporelle.h"
#include "acquisition/transfertcarte.h"
#include "docfiles/aide_fusion_xml.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"

namespace {

using aide::demarreSansFenetre;
using aide::val;

// Gives every test a fresh core: the tables sent to the document fill globals such as pages,
// NbrePages and ModeAcquisition, so RazCoeur must clear them before the next test counts pages.
// Time is simulated by horloge, which moves only when a test adds to it, so long sweeps run at
// once and give exact times.
class SessionsCartesTest : public ::testing::Test {
protected:
  void SetUp() override { demarreSansFenetre(); }
  void TearDown() override { RazCoeur(); }
  double horloge = 1000;  // seconds
  // The closure captures this and not a copy of the value, so a session sees each later change of
  // horloge. It must therefore not outlive the fixture; the sessions here are locals of the test
  // bodies.
  std::function<double()> montre() {
    return [this] { return horloge; };
  }
};

// Cuts the text with the same DecoupeChamps for each line, then hands the fields to the session,
// so these tests cover splitting and session together.
void ligne(TsessionTemporelle& s, const std::string& l) { s.ligne(DecoupeChamps(l)); }

TEST_F(SessionsCartesTest, TempsDeLaCarteDesLaDeuxiemeLigne) {
  TsessionTemporelle s(montre());
  s.reglages.modeTemps = TModeTemporel::mRelaxe;
  s.reglages.tempsArduino = true;
  s.demarre();
  ligne(s, "99.0,1");  // discarded: it may be a partial line
  EXPECT_EQ(s.indiceCourant(), 0);
  // With the board's time in use, the first field is the time and not a channel, which leaves one
  // column. The first line kept sets the origin: 100.5 becomes 0 and 101.0 becomes 0.5.
  ligne(s, "100.5,3");
  ligne(s, "101.0,4");
  ASSERT_EQ(s.indiceCourant(), 2);
  EXPECT_DOUBLE_EQ(s.graphe.monde[0].Valeur[0], 0);
  EXPECT_DOUBLE_EQ(s.graphe.monde[0].Valeur[1], 0.5);
  EXPECT_DOUBLE_EQ(s.graphe.monde[1].Valeur[1], 4);
  EXPECT_EQ(s.NbreColonnes(), 1);
}

TEST_F(SessionsCartesTest, Declenchements) {
  struct Cas {
    TTrigger trigger;
    std::vector<std::string> valeurs;
    int depart;  // index of the value that starts the sweep, -1: none
  };
  // An edge needs a value on the far side of the threshold first. In the last case "abc" neither
  // arms nor fires the trigger: 0.2 arms it and 0.9, at index 2, fires it. Had "abc" counted as a
  // low value, nothing below 0.5 would have been needed afterwards.
  const std::vector<Cas> cas = {
      {TTrigger::tMontant, {"0.2", "0.6", "0.7"}, 1},
      {TTrigger::tMontant, {"0.7", "0.8"}, -1},  // no value below the threshold came first
      {TTrigger::tDescendant, {"0.8", "0.3", "0.2"}, 1},
      {TTrigger::tDescendant, {"0.3", "0.2"}, -1},
      {TTrigger::tMontant, {"abc", "0.2", "0.9"}, 2},
  };
  for (const auto& c : cas) {
    TsessionTemporelle s(montre());
    s.reglages.trigger = c.trigger;
    s.fixeSeuil(512);  // 0.5 on 0..1 (rounded down by the bar)
    // Set after fixeSeuil, so that the comparison uses exactly 0.5 and not the value rounded by
    // the bar.
    s.seuilTrigger = 0.5;
    s.demarre();
    // Takes the place of the possibly partial first line, which is dropped. Without it the first
    // value of the case would be lost and a case such as 0.2, 0.6 would never be armed.
    ligne(s, "0");
    int depart = -1;
    for (std::size_t i = 0; i < c.valeurs.size(); ++i) {
      horloge += 0.1;
      ligne(s, c.valeurs[i]);
      // Read after the line is fed, so depart is the index of the very value that ended the wait.
      // The first such index is kept.
      if (depart < 0 && !s.attenteTrigger()) depart = static_cast<int>(i);
    }
    EXPECT_EQ(depart, c.depart) << c.valeurs.front();
    if (depart >= 0) {
      // The value that fires the trigger is itself stored as point 0, at time 0: in the first case
      // the sweep begins with 0.6.
      EXPECT_DOUBLE_EQ(s.graphe.monde[0].Valeur[0], 0);
      EXPECT_DOUBLE_EQ(s.graphe.monde[1].Valeur[0], std::stod(c.valeurs[static_cast<std::size_t>(depart)]));
    }
  }
}

TEST_F(SessionsCartesTest, BalayageAuTempsDuPcFiniEtArreteEnMonocoup) {
  TsessionTemporelle s(montre());
  s.reglages.trigger = TTrigger::tClavier;
  s.reglages.startCommand = "go";
  s.reglages.stopCommand = "halt";
  s.reglages.terminateur = tTerminateur::tCRLF;
  s.demarre();
  EXPECT_EQ(s.aEnvoyer, std::vector<std::string>{"go\r\n"});
  ligne(s, "1");
  // Forty steps of 0.5 s make 20 s, more than the 15 s sweep, so the limit of 40 only keeps a
  // sweep that fails to end from looping on.
  for (int i = 0; i < 40 && s.tempsActif(); ++i) {
    horloge += 0.5;
    ligne(s, std::to_string(i));
  }
  EXPECT_FALSE(s.tempsActif());
  EXPECT_EQ(s.aEnvoyer.back(), "halt\r\n");
  // The sweep ended at the first sample beyond 15 s.
  EXPECT_EQ(s.graphe.NbrePoints(), 31);
  // The first kept sample comes 0.5 s after the start, so sample i is at (i + 1) * 0.5 s. Sample
  // 29 falls on 15 s, which does not end the sweep; sample 30, at 15.5 s, does, and it is kept,
  // hence 31 points.
  EXPECT_GT(s.graphe.monde[0].Valeur[30], 15);
  EXPECT_TRUE(s.transfertPossible());
}

TEST_F(SessionsCartesTest, TempsDuPcMonotoneAMinuit) {
  // The clock is a monotonic count of seconds: no time of day wraps.
  TsessionTemporelle s(montre());
  s.reglages.modeTemps = TModeTemporel::mRelaxe;
  horloge = 86399.5;
  s.demarre();
  ligne(s, "0");
  ligne(s, "1");
  horloge += 1.0;  // past midnight
  ligne(s, "2");
  EXPECT_DOUBLE_EQ(s.graphe.monde[0].Valeur[1], 1.0);
}

// Each value is 0.9, on the same side of 0.5, so no edge ever occurs. After 100 simulated seconds
// the session must still be active and waiting: the sweep duration does not run during the wait.
TEST_F(SessionsCartesTest, AttenteDuSeuilSansDelai) {
  TsessionTemporelle s(montre());
  s.seuilTrigger = 0.5;
  s.demarre();
  ligne(s, "0");
  for (int i = 0; i < 100; ++i) {
    horloge += 1;
    ligne(s, "0.9");
  }
  EXPECT_TRUE(s.tempsActif());
  EXPECT_TRUE(s.attenteTrigger());
}

TEST_F(SessionsCartesTest, BalayagesRelancesParUneMinuterie) {
  TsessionTemporelle s(montre());
  s.reglages.modeTemps = TModeTemporel::mRelaxe;
  s.reglages.dureeMax = 1;
  s.reglages.startCommand = "S";
  s.reglages.stopCommand = "P";
  s.demarre();
  // Drops the start command already queued, so that the comparison below sees only what the end of
  // the sweep adds.
  s.aEnvoyer.clear();
  ligne(s, "0");
  // Four steps of 0.4 s move the clock 1.6 s, past dureeMax = 1, so the sweep ends inside this
  // loop.
  for (int i = 0; i < 4; ++i) {
    horloge += 0.4;
    ligne(s, "1,2");
  }
  // The sweep ended: stop sent, the lines are ignored until the relaunch.
  EXPECT_TRUE(s.relanceEnCours());
  EXPECT_EQ(s.aEnvoyer, std::vector<std::string>{"P\n"});
  const int n = s.graphe.NbrePoints();
  ligne(s, "5,5");
  EXPECT_EQ(s.graphe.NbrePoints(), n);
  // The test plays the part of the timer here. Until this call the session ignores lines; after
  // it, prendVidage answers true and the start command is queued again.
  s.finRelance();
  EXPECT_TRUE(s.prendVidage());
  EXPECT_EQ(s.aEnvoyer.back(), "S\n");  // LF: the default line ending
  // The second sweep goes to the new buffer, drawn grey.
  ligne(s, "0");
  horloge += 0.1;
  // The "0" before it was dropped, as the first line of any sweep is, even a relaunched one. So 7
  // is the first value of ValeurNew and the count is 1.
  ligne(s, "7,8");
  EXPECT_FALSE(s.premierAppel());
  EXPECT_DOUBLE_EQ(s.graphe.monde[1].ValeurNew[0], 7);
  EXPECT_EQ(s.graphe.NbrePointsNew(), 1);
}

TEST_F(SessionsCartesTest, DefilementCirculaireTransfereLaDerniereFenetre) {
  TsessionTemporelle s(montre());
  s.reglages.modeTemps = TModeTemporel::mRoll;
  s.reglages.dureeMax = 10;
  s.demarre();
  ligne(s, "0");
  for (int i = 0; i < 9000; ++i) {
    horloge += 0.1;
    ligne(s, std::to_string(i % 7));
  }
  EXPECT_TRUE(s.tempsActif());
  EXPECT_EQ(s.graphe.NbrePoints(), MaxIndexArduino);
  // Past its capacity the buffer wraps over its oldest samples: 9000 lines in 8192 slots leave the
  // index at 808, while the point count stays at its ceiling and the session goes on.
  EXPECT_EQ(s.graphe.indexRoll, 9000 - 8192);
  s.prepareDessin();
  const auto l = s.lignesTransfert("K");
  // About dureeMax / 0.1 points, times within 0..10 s.
  EXPECT_NEAR(static_cast<double>(l.size() - 4), 100, 2);
  // Times are counted again from the start of the window kept: some 900 s have passed, yet the
  // first row starts near 0.
  EXPECT_EQ(l[4].substr(0, 1), "0");
}

TEST_F(SessionsCartesTest, TransfertAvantToutesLignes) {
  TsessionTemporelle s(montre());
  s.prepareDessin();
  const auto l = s.lignesTransfert("Korvanel");
  // With no sample the table is its heading alone, the program name and three empty lines. The
  // transfer must refuse it with a message and leave the document without a page.
  EXPECT_EQ(l, (std::vector<std::string>{"Korvanel", "", "", ""}));
  bool nouveau = false;
  std::string erreur;
  EXPECT_FALSE(TransfertTableCarte(l, acqArduino, nouveau, erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_EQ(NbrePages, 0);
}

TEST_F(SessionsCartesTest, TableauTemporelDevientDocumentPuisPages) {
  TsessionTemporelle s(montre());
  s.reglages.modeTemps = TModeTemporel::mRelaxe;
  s.reglages.tempsArduino = true;
  s.demarre();
  ligne(s, "0,0,0");
  // Row i holds time i * 0.25, X = i and a second channel at -1, so row 4 is at 1.0 s and row 19
  // has X = 19. The "0,0,0" above is the dropped line, which is why 20 rows remain.
  for (int i = 0; i < 20; ++i) ligne(s, std::to_string(i * 0.25) + "," + std::to_string(i) + ",-1");
  s.arrete();
  s.prepareDessin();
  bool nouveau = false;
  std::string erreur;
  ASSERT_TRUE(TransfertTableCarte(s.lignesTransfert(nomProgrammeCarte), acqArduino, nouveau, erreur)) << erreur;
  EXPECT_TRUE(nouveau);
  EXPECT_EQ(ModeAcquisition, acqArduino);
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 20);
  ASSERT_NE(IndexNom("X"), GrandeurInconnue);
  EXPECT_DOUBLE_EQ(val(1, "X", 19), 19);
  EXPECT_DOUBLE_EQ(val(1, "t", 4), 1.0);
  // The same table again: the document now exists with these quantities, so a page is added to it
  // and nouveau goes back to false.
  ASSERT_TRUE(TransfertTableCarte(s.lignesTransfert(nomProgrammeCarte), acqArduino, nouveau, erreur)) << erreur;
  EXPECT_FALSE(nouveau);
  EXPECT_EQ(NbrePages, 2);
}

// ---- Oscilloscope ----------------------------------------------------------------------

TEST_F(SessionsCartesTest, OscilloscopePremieresCommandes) {
  // The period is in microseconds, 1000000 / frequency: 20 kHz gives 50. The case of the letters
  // in the unit does not matter.
  EXPECT_EQ(PeriodeEchantillon("20 Khz"), 50);
  EXPECT_EQ(PeriodeEchantillon("100 kHz"), 10);
  EXPECT_EQ(PeriodeEchantillon("10 Hz"), 100000);
  TsessionOscillo o;
  o.fech = 0;
  o.NbreVoies = 2;
  o.NbrePointsArduino = 256;
  o.synchro = 2;
  o.seuilPosition = 512;
  o.resolution = tResolution::r10bits;
  // At fech = 0 the period is 10 microseconds, so 256 points last 2560 microseconds.
  EXPECT_DOUBLE_EQ(o.dureeBalayage(), 2560);
  o.portOuvert();
  o.demarre();
  // The settings go out before Start, which is last. Position 512 is sent as 511.
  EXPECT_EQ(o.aEnvoyer, (std::vector<std::string>{"T10\n", "C2\n", "H2\n", "G511\n", "Start\n"}));
  // Nothing changed: a new start sends Start alone.
  o.aEnvoyer.clear();
  o.arrete();
  o.finArret();
  o.demarre();
  EXPECT_EQ(o.aEnvoyer, (std::vector<std::string>{"Stop\n", "Start\n"}));
  TsessionOscillo libre;
  libre.demarre();
  // Without synchronisation (H0) there is no threshold to send, so G is left out.
  EXPECT_EQ(libre.aEnvoyer, (std::vector<std::string>{"T500\n", "C2\n", "H0\n", "Start\n"}));
}

TEST_F(SessionsCartesTest, OscilloscopeParticularitesDuPremierPoint) {
  struct Cas {
    int voies;
    std::vector<std::string> lignes;
    std::vector<std::vector<double>> points;  // (t, v1[, v2])
  };
  // A first line whose time is not 0 is preceded by a copy of its values at time 0: "5,300,310"
  // gives two points. The padded line "300" gets no such copy and stays a single point at 300. An
  // unreadable value becomes 512.
  const std::vector<Cas> cas = {
      {2, {"5,300,310"}, {{0, 300, 310}, {5, 300, 310}}},
      {2, {"0,300,310", "10,301,311"}, {{0, 300, 310}, {10, 301, 311}}},
      {2, {"300"}, {{300, 512, 512}}},           // a short first line is padded with 512
      {2, {"0,7", "10,1,2"}, {{0, 7, 512}, {10, 1, 2}}},
      {1, {"0,1", "12,abc"}, {{0, 1}, {12, 512}}},
      {1, {"0,1", "x,300"}, {{0, 1}, {500, 300}}},  // period × index for a bad time
      {1, {"0,1", "1,2,3", "20,4"}, {{0, 1}, {20, 4}}},  // wrong field count ignored
  };
  for (const auto& c : cas) {
    TsessionOscillo o;
    o.NbreVoies = c.voies;
    o.demarre();
    for (const auto& l : c.lignes) o.ligne(DecoupeChamps(l));
    ASSERT_EQ(o.NbrePointsCourant(), static_cast<int>(c.points.size())) << c.lignes.front();
    // The sweep is not complete, so its points are read in ValeurNew, with the times in monde[0]
    // and the channels after it.
    for (std::size_t i = 0; i < c.points.size(); ++i)
      for (std::size_t k = 0; k < c.points[i].size(); ++k)
        EXPECT_DOUBLE_EQ(o.graphe.monde[k].ValeurNew[i], c.points[i][k]) << c.lignes.front() << " " << i << "," << k;
  }
}

TEST_F(SessionsCartesTest, OscilloscopeRelanceDuBalayageEtTransfert) {
  TsessionOscillo o;
  o.NbreVoies = 1;
  o.NbrePointsArduino = 16;
  o.monocoup = false;
  o.graphe.monde[1].conversion = "V*5.0/1024";
  o.demarre();
  o.aEnvoyer.clear();
  // Sample 3 is set to full scale to be recognisable later: its time of 1500 microseconds becomes
  // 0.0015 s, and 1023 * 5 / 1024 gives 4.9951171875. With four heading lines it is row l[7].
  for (int i = 0; i < 16; ++i) o.ligne(DecoupeChamps(std::to_string(i * 500) + "," + std::to_string(i == 3 ? 1023 : i)));
  EXPECT_TRUE(o.balayageComplet());
  EXPECT_EQ(o.graphe.NbrePoints(), 16);
  EXPECT_EQ(o.aEnvoyer, std::vector<std::string>{"Start\n"});  // not single-shot: at once again
  // A threshold change during the sweep: Stop, the wait, G and Start.
  o.aEnvoyer.clear();
  o.changeSynchro(1);
  EXPECT_TRUE(o.arretEnCours());
  o.finArret();
  // Only what changed is sent again: T and C are absent, while G appears because the threshold now
  // matters.
  EXPECT_EQ(o.aEnvoyer, (std::vector<std::string>{"Stop\n", "H1\n", "G511\n", "Start\n"}));
  std::vector<std::string> l;
  std::string erreur;
  ASSERT_TRUE(o.lignesTransfert("K", l, erreur));
  ASSERT_EQ(l.size(), 4u + 16u);
  EXPECT_EQ(l[2], "t\tX\t");
  EXPECT_EQ(l[7], "0.0015\t4.9951171875\t");
  // An unreadable formula hands nothing over.
  o.graphe.monde[1].conversion = "V*/5";
  EXPECT_FALSE(o.lignesTransfert("K", l, erreur));
  EXPECT_FALSE(erreur.empty());
  // No formula: the raw value.
  o.graphe.monde[1].conversion.clear();
  ASSERT_TRUE(o.lignesTransfert("K", l, erreur));
  EXPECT_EQ(l[7], "0.0015\t1023\t");
}

// The channel axes are graduated in the converted quantity: raw 0..1023
// through 5*V/1024 spans 0..4.995 V (not "X/kV" over the raw counts).
TEST_F(SessionsCartesTest, OscilloscopeAxesEnGrandeurConvertie) {
  struct Cas {
    std::string formule;
    tResolution resolution;
    std::string titre;
    double bas, haut;  // converted values at raw 0 and full scale
  };
  const std::vector<Cas> cas = {
      {"V*5.0/1024", tResolution::r10bits, "X/V", 0, 1023 * 5.0 / 1024},
      {"(V-2048)*3.3/4096", tResolution::r12bits, "X/V", -1.65, 2047 * 3.3 / 4096},
      {"", tResolution::r10bits, "X/kV", 0, 1023},             // no formula: the raw values are the unit's
      {"V*V/1000", tResolution::r10bits, "X", 0, 1023},        // not a straight line: raw, name alone
      {"1/V", tResolution::r10bits, "X", 0, 1023},             // fails at 0: raw
      {"-V/100", tResolution::r10bits, "X", 0, 1023},          // decreasing: raw
      {"V*", tResolution::r10bits, "X", 0, 1023},              // unreadable: raw
  };
  for (const auto& c : cas) {
    TsessionOscillo o;
    o.resolution = c.resolution;
    o.graphe.monde[1].conversion = c.formule;
    o.demarre();
    TmondeArduino& m = o.graphe.monde[1];
    m.setDelta();
    EXPECT_EQ(m.getTitre(), c.titre) << c.formule;
    // A converted value is raw * k + z. For the 12-bit case raw 0 gives -2048 * 3.3 / 4096 =
    // -1.65, and raw 4095 gives 2047 * 3.3 / 4096. When the formula is refused, the same
    // expression must give back the raw bounds.
    const double k = m.echelleValeurs, z = m.origineValeurs;
    EXPECT_NEAR(m.mini * k + z, c.bas, 1e-9) << c.formule;
    EXPECT_NEAR(m.maxi * k + z, c.haut, 1e-9) << c.formule;
  }
}

TEST_F(SessionsCartesTest, OscilloscopeReglagesBornes) {
  TiniMemoire ini;
  ini.WriteInteger(sectionArduino, "NbreOscillo", 100000);
  ini.WriteInteger(sectionArduino, "OrdreSinc", 30);
  ini.WriteInteger(sectionArduino, "Fech", 99);
  ini.WriteInteger(sectionArduino, "Resolution", -4);
  TsessionOscillo o;
  // Values out of range are brought to the nearest bound and not refused: 30 becomes 12, 99
  // becomes 12 and -4 becomes the lowest resolution.
  o.lit(ini);
  EXPECT_EQ(o.NbrePointsArduino, MaxIndexArduino);
  EXPECT_EQ(o.graphe.ordreSinc, 12);
  EXPECT_EQ(o.fech, 12);
  EXPECT_EQ(o.resolution, tResolution::r8bits);
  TiniMemoire autre;
  autre.WriteInteger(sectionArduino, "NbreOscillo", 300);
  o.lit(autre);
  EXPECT_EQ(o.NbrePointsArduino, 300);
}

// ---- Point by point ----------------------------------------------------------------------

TEST_F(SessionsCartesTest, PointsParLaBarreDEspace) {
  TsessionPoint p;
  p.modeAcq = TmodeAcq::aBarre;
  p.fixeAbscisse();
  EXPECT_TRUE(p.transfertPermis());
  for (int i = 0; i < 3; ++i) {
    p.ligne(DecoupeChamps("512,300"), std::nullopt);
    // A line has come in but no point is acquired yet, which closes the transfer that was
    // permitted before it.
    if (i == 0) {
      EXPECT_FALSE(p.transfertPermis());
    }
    // Stores the fields of the last line received as a point; a line alone adds no point.
    p.acquiert(std::nullopt);
  }
  ASSERT_EQ(p.indiceCourant(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(p.graphe.monde[0].Valeur[static_cast<std::size_t>(i)], i);
    EXPECT_DOUBLE_EQ(p.graphe.monde[1].Valeur[static_cast<std::size_t>(i)], 512);
    EXPECT_DOUBLE_EQ(p.graphe.monde[2].Valeur[static_cast<std::size_t>(i)], 300);
  }
  p.acquiert(std::nullopt);  // no line between: same abscissa again
  EXPECT_DOUBLE_EQ(p.graphe.monde[0].Valeur[3], 2);
  p.ligne(DecoupeChamps("1,2,3,4,5,6"), std::nullopt);
  // Six fields came in, but the columns stop at four; the extra ones are ignored.
  EXPECT_EQ(p.NbreColonnes(), 4);
  EXPECT_EQ(p.libelles()[4], "W=4 V");
  // The fields as received, unrounded; the board writes '.': the labels
  // show the user's separator, as the abscissa's does.
  p.ligne({"2.500", "x"}, std::nullopt);
  EXPECT_EQ(p.libelles()[1].substr(p.libelles()[1].find('=')), "=2,500 V");
  EXPECT_EQ(p.libelles()[2].substr(p.libelles()[2].find('=')), "=x V");
  p.ligne(DecoupeChamps("1,2"), std::nullopt);
  EXPECT_TRUE(p.libelles()[3].empty());
  // The abscissa is taken from the number of points when a line arrives. Four points are stored,
  // and the lines received since then added none, so it stays at 4. This is also why a second
  // acquisition without a new line repeated abscissa 2.
  EXPECT_EQ(p.libelles()[0], "n°=4");
}

// Lines of junk: fewer fields after fields that are no number, empty
// fields, "nan": only the fields received are shown, never read beyond.
TEST_F(SessionsCartesTest, PointsLignesDeRebut) {
  TsessionPoint p;
  p.ligne(DecoupeChamps("a,b,c,d"), std::nullopt);
  EXPECT_EQ(p.libelles()[4].substr(p.libelles()[4].find('=')), "=d V");
  for (const char* l : {"1", "nan,,", ",", "\x01\xff,2", "1023,3.14159"}) {
    p.ligne(DecoupeChamps(l), std::nullopt);
    // The labels beyond the current column count must be emptied, or those left by "a,b,c,d" would
    // still show after a shorter line.
    for (int k = p.NbreColonnes() + 1; k <= 4; ++k) EXPECT_TRUE(p.libelles()[static_cast<std::size_t>(k)].empty()) << l;
  }
  EXPECT_EQ(p.libelles()[1], "X=1023 V");
  EXPECT_EQ(p.libelles()[2], "Y=3,14159 V");
}

TEST_F(SessionsCartesTest, PointsArretesALaTailleDuTampon) {
  TsessionPoint p;
  p.ligne(DecoupeChamps("1"), 2.5);
  for (int i = 0; i < MaxIndexArduino; ++i) p.acquiert(2.5);
  p.ligne(DecoupeChamps("1"), 2.5);
  // One slot is left at this point. Permission is already withdrawn, yet acquiert still fills that
  // last slot; the next call returns false and leaves the count unchanged.
  EXPECT_FALSE(p.acquisitionPermise());
  EXPECT_TRUE(p.acquiert(2.5));
  EXPECT_EQ(p.indiceCourant(), TailleVecteurArduino);
  EXPECT_FALSE(p.acquiert(2.5));
  EXPECT_EQ(p.indiceCourant(), TailleVecteurArduino);
}

TEST_F(SessionsCartesTest, TableauDePointsDevientDocument) {
  TsessionPoint p;
  p.nomClavier = "d";
  p.fixeAbscisse();
  for (int i = 0; i < 6; ++i) {
    // The abscissa is given both with the line and at the acquisition, with the same value. Point
    // 5 is read as 10, since X = i * 2.
    p.ligne(DecoupeChamps(std::to_string(i * 2)), i * 0.5);
    p.acquiert(i * 0.5);
  }
  bool nouveau = false;
  std::string erreur;
  ASSERT_TRUE(TransfertTableCarte(p.lignesTransfert(nomProgrammeCarte), acqArduino, nouveau, erreur)) << erreur;
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 6);
  EXPECT_DOUBLE_EQ(val(1, "X", 5), 10);
}

}  // namespace
