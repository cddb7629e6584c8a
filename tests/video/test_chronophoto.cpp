// Chronophotograph pointing: scale and coordinates against hand
// computations, the grid's texts, the table's bounds, the spread test, the
// table handed to the document and the Python module.
#include <gtest/gtest.h>

#include <cmath>

#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/aide_images.h"
#include "video/chronophoto.h"

namespace {

// Exercises TmodeleChrono without a window, from pixel positions to the values, texts, document
// table and Python lines made of them. The decimal separator and the document's pages are global,
// so the fixture starts the core and sets the comma before each test, and resets the core after
// it. Most tests call prepare for a calibrated model, then add points directly or by press and
// release. The transfer tests go further: they read the lines into a document page and, where
// python3 and numpy are present, run the module.
class Chronophoto : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    separateurDecimal = ',';
  }
  void TearDown() override { RazCoeur(); }

  // An 800 x 600 picture, a scale of 0.4 m over 400 pixels (1 mm a pixel,
  // rounded to whole steps of the single-precision 0.001),
  // the origin at (100, 500), Δt = 0.04 s; or the length and origin given.
  void prepare(const char* longueur = "0,4", TpixelImage origine = {100, 500}) {
    m.ChargeImage(aide::imageBlanche(800, 600), "/images/Chute.jpg");
    m.PrepareAffichage(800, 600);
    m.FixeRepere(TmodeChrono::bsOrigine, origine.x, origine.y);
    m.FixeRepere(TmodeChrono::bsEchelle1, 100, 100);
    // The two scale marks share x = 100 and lie 400 pixels apart in height, so the typed length
    // divided by 400 is the size of a pixel: 0.4 / 400 = 0.001.
    m.FixeRepere(TmodeChrono::bsEchelle2, 100, 500);
    TsaisieEchelleChrono s;
    s.EchelleEdit = longueur;
    s.EditT = "0.04";
    std::string erreur;
    // ASSERT_TRUE leaves prepare only, not the test that called it; a caller that must not go on
    // after a failure has to check HasFatalFailure itself.
    ASSERT_TRUE(m.AppliqueSaisie(s, erreur));
    ASSERT_TRUE(m.CalculeEchelle(erreur)) << erreur;
  }
  TmodeleChrono m;
};

TEST_F(Chronophoto, EchelleEtValeurs) {
  prepare();
  EXPECT_DOUBLE_EQ(m.Echelle(), 0.001);
  // The rounding step is compared exactly with the single-precision 0.001 widened to double, which
  // is not the double 0.001 that Echelle gives.
  EXPECT_EQ(m.ArrondiXY(), static_cast<double>(0.001f));
  struct Cas {
    TpixelImage p;
    double x, y;
  };
  // Expected values are x = (px - 100) * 0.001 and y = (500 - py) * 0.001: the point (350, 520) is
  // 250 pixels right of the origin and 20 below it, hence 0.25 and -0.02.
  const Cas cas[] = {{{100, 500}, 0, 0}, {{200, 400}, 0.1, 0.1}, {{350, 520}, 0.25, -0.02}, {{99, 600}, -0.001, -0.1}};
  for (const Cas& k : cas) ASSERT_TRUE(m.AjoutePointImage(k.p.x, k.p.y));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.Valeur(i, 0), cas[i].x, 1e-6) << i;
    EXPECT_NEAR(m.Valeur(i, 1), cas[i].y, 1e-6) << i;
    // Each x must already be a whole number of steps, so rounding it to the step once more has to
    // give the same double.
    EXPECT_EQ(m.Valeur(i, 0), m.ArrondiXY() * std::nearbyint(m.Valeur(i, 0) / m.ArrondiXY()));
    EXPECT_DOUBLE_EQ(m.Temps(i), i * 0.04);
  }
  EXPECT_EQ(m.EnteteGrille(), (std::array<std::string, 3>{"t(s)", "X(m)", "Y(m)"}));
  EXPECT_EQ(m.LigneGrille(1)[0], "0,04");
  EXPECT_EQ(m.LigneGrille(0)[0], "0,00");
  // Values shown in the user's separator, without the float's noise
  // (0.100000004749745 for 0.1).
  EXPECT_EQ(m.LigneGrille(1)[1], "0,1");
  EXPECT_EQ(m.LigneGrille(2)[2], "-0,02");
  // The texts follow the separator in force at the call, with no need to enter the points again.
  separateurDecimal = '.';
  EXPECT_EQ(m.LigneGrille(2)[1], "0.25");
  separateurDecimal = ',';
  // Only four points exist: a row past the last one gives empty text.
  EXPECT_EQ(m.LigneGrille(9)[1], "");
  // "Axe Y vers le bas": the vertical values grow downwards.
  TsaisieEchelleChrono s = m.Saisie();
  EXPECT_EQ(s.EchelleEdit, "0,4");
  s.axeBas = true;
  std::string erreur;
  ASSERT_TRUE(m.AppliqueSaisie(s, erreur));
  // The point at (200, 400) is 100 pixels above the origin. Its value turns from 0.1 to -0.1 as
  // soon as the entry is applied, without a new call of CalculeEchelle.
  EXPECT_NEAR(m.Valeur(1, 1), -0.1, 1e-6);
}

TEST_F(Chronophoto, EchelleImpossibleGardeLaPrecedente) {
  prepare();
  std::string erreur;
  // Both marks now stand on (100, 100); with no distance between them no scale can be computed,
  // and the one from prepare must stay.
  m.FixeRepere(TmodeChrono::bsEchelle2, 100, 100);  // on the other end
  EXPECT_FALSE(m.CalculeEchelle(erreur));
  EXPECT_NE(erreur.find("confondues"), std::string::npos);
  EXPECT_DOUBLE_EQ(m.Echelle(), 0.001);
  TsaisieEchelleChrono s = m.Saisie();
  // Zero, a text that is no number and a negative length are each refused, and the length of 0.4 m
  // stays.
  for (const char* t : {"0", "abc", "-2"}) {
    s.EchelleEdit = t;
    EXPECT_FALSE(m.AppliqueSaisie(s, erreur)) << t;
    EXPECT_DOUBLE_EQ(m.Longueur, 0.4);
  }
  // Without "Référence" the time step is 1.
  s.reference = false;
  // The last refused text, "-2", is still in the entry, so a valid length replaces it before the
  // time step is tested.
  s.EchelleEdit = "1";
  m.AppliqueSaisie(s, erreur);
  EXPECT_EQ(m.deltaT, 1);
}

TEST_F(Chronophoto, PointesDeplacesSupprimesEtTablePleine) {
  prepare();
  // In this mode a press and release place a new point, or move the one grabbed by the press.
  m.BorneSelect = TmodeChrono::bsMesure;
  std::string erreur;
  m.Appui(200, 300);
  m.Relache(200, 300, erreur);
  m.Appui(205, 303);  // |dx| + |dy| = 8 < 10: grabbed
  EXPECT_EQ(m.pointCourant, 0);
  m.Relache(250, 300, erreur);
  EXPECT_EQ(m.Points().Point(0), (TpixelImage{250, 300}));  // Round(250 - 0.5) is 250 (halves to even)
  m.Appui(260, 305);  // 15 away: a new position
  m.Relache(260, 305, erreur);
  EXPECT_EQ(m.NbrePoints(), 2);
  // Deleting a point is a passing mode: after the release the model goes back to the one held in
  // oldBorne, as checked below.
  m.oldBorne = TmodeChrono::bsMesure;
  m.BorneSelect = TmodeChrono::bsSuppr;
  // The release is 2 pixels away from the point at (250, 300) and 13 from the one at (260, 305),
  // so the near one goes.
  m.Relache(251, 301, erreur);
  EXPECT_EQ(m.NbrePoints(), 1);
  EXPECT_EQ(m.BorneSelect, TmodeChrono::bsMesure);
  m.Raz();
  // The modulo keeps x inside the 800 columns while the table is filled to its last place.
  for (int i = 0; i < TmodeleChrono::MaxPoints; ++i) ASSERT_TRUE(m.AjoutePointImage(i % 800, 7));
  EXPECT_FALSE(m.EnregistrePoint(3, 3, erreur));
  EXPECT_NE(erreur.find("8193"), std::string::npos);
  EXPECT_EQ(m.ValeurX(8193), "");
}

TEST_F(Chronophoto, Etendue) {
  // With time (avecT), one axis spread widely enough is sufficient, as it can be plotted against
  // t; without time, both are needed. In the first case x spans 1 pixel and y 200, so only sy is
  // true and the table is still accepted.
  struct Cas {
    bool avecT;
    std::vector<TpixelImage> points;
    bool ok, sx, sy;
  };
  // 800 / 32 = 25 and 600 / 32 = 18 pixels.
  const Cas cas[] = {
      {true, {{100, 100}, {100, 200}, {101, 300}}, true, false, true},
      {true, {{100, 100}, {200, 101}, {300, 102}}, true, true, false},
      {true, {{100, 100}, {200, 200}}, true, true, true},
      {true, {{100, 100}, {110, 110}}, false, false, false},
      {false, {{100, 100}, {100, 300}}, false, false, true},
      {false, {{100, 100}, {200, 300}}, true, true, true},
      {true, {}, false, false, false},
  };
  for (const Cas& k : cas) {
    // Each case starts from a new model with no scale marks, because the spread is judged in
    // pixels of the picture.
    m = TmodeleChrono();
    m.ChargeImage(aide::imageBlanche(800, 600), "/i.png");
    m.AvecT = k.avecT;
    for (TpixelImage p : k.points) m.AjoutePointImage(p.x, p.y);
    bool sx = false, sy = false;
    std::string erreur;
    EXPECT_EQ(m.EtendueSuffisante(sx, sy, erreur), k.ok);
    EXPECT_EQ(sx, k.sx);
    EXPECT_EQ(sy, k.sy);
    if (!k.ok) {
      EXPECT_EQ(erreur, "Mesures sur zone trop étroite !");
    }
  }
}

TEST_F(Chronophoto, TableauTransfereEtModulePython) {
  prepare();
  for (TpixelImage p : {TpixelImage{100, 500}, TpixelImage{200, 400}, TpixelImage{300, 350}}) m.AjoutePointImage(p.x, p.y);
  bool sx = false, sy = false;
  std::string erreur;
  ASSERT_TRUE(m.EtendueSuffisante(sx, sy, erreur));
  const std::vector<std::string> l = m.LignesTransfert(true, sx, sy);
  // Title, empty line, names, units, one row per point, then pairs of a graph command and its
  // value. Rows end with a tab, and times keep the decimal point although the user's separator is
  // a comma.
  const std::vector<std::string> attendu = {
      "Chronophotographie", "", "t\tX\tY\t", "s\tm\tm\t",
      "0\t0\t0\t", "0.04\t" + m.ValeurX(1) + "\t" + m.ValeurY(1) + "\t",
      "0.08\t" + m.ValeurX(2) + "\t" + m.ValeurY(2) + "\t",
      "&1 NOMX", "X", "&1 NOMY", "Y", "&1 ORTHO", "1", "&1 FICHIER", "/images/Chute.jpg"};
  EXPECT_EQ(l, attendu);
  // Spread along x only: x against time; no time column without "Référence".
  const std::vector<std::string> x = m.LignesTransfert(true, true, false);
  // The slice takes the four lines before the closing pair: time as abscissa and X as ordinate.
  EXPECT_EQ(std::vector<std::string>(x.end() - 6, x.end() - 2), (std::vector<std::string>{"&1 NOMX", "t", "&1 NOMY", "X"}));
  m.AvecT = false;
  EXPECT_EQ(m.LignesTransfert(false, true, true)[2], "X\tY\t");
  // Seven lines are the four of the heading and one for each of the three points, with no graph
  // commands after them.
  EXPECT_EQ(m.LignesTransfert(false, true, true).size(), 7u);
  m.AvecT = true;

  bool nouveau = false;
  ASSERT_TRUE(TransfereTableauImage(l, nouveau));
  EXPECT_TRUE(nouveau);
  // Pages are numbered from 1, so the table received by the empty document is pages[1].
  ASSERT_EQ(NbrePages, 1);
  const Tpage& p = *pages[1];
  ASSERT_EQ(p.nmes(), 3);
  const int t = IndexNom("t"), y = IndexNom("Y");
  ASSERT_NE(t, GrandeurInconnue);
  ASSERT_NE(y, GrandeurInconnue);
  EXPECT_DOUBLE_EQ(p.ValeurVar[static_cast<std::size_t>(t)][2], 0.08);
  // Exact equality holds because the page reads the short text 0.15, not the product of 150 pixels
  // and the single-precision step.
  EXPECT_EQ(p.ValeurVar[static_cast<std::size_t>(y)][2], 0.15);

  const std::vector<std::string> py = m.LignesPython();
  EXPECT_EQ(py[5], "XList=[" + m.ValeurX(0) + "," + m.ValeurX(1) + "," + m.ValeurX(2) + "]");
  EXPECT_EQ(py.back(), "Y=np.array(YList)");
  // Skipped only here, so the checks on the lines themselves run even where Python is missing.
  if (!aide::pythonPresent()) GTEST_SKIP() << "python3 et numpy absents";
  EXPECT_EQ(aide::verifiePython(py, {{"X", {0, 0.1, 0.2}}, {"Y", {0, 0.1, 0.15}}}), 0);
}

// Scales whose rounding step is a single-precision power of ten (0.001f,
// 0.01f, 0.0001f): the table handed to the document and the Python module
// carry the 7 digits of the scale, not its noise (-0.320000015199184).
TEST_F(Chronophoto, ValeursTransfereesSansBruitDuFlottant) {
  // Lengths of 0.4, 4 and 0.04 m over 400 pixels give 0.001, 0.01 and 0.0001 m a pixel. With the
  // last, the point (433, 299) is 33 pixels right of the origin and 1 above it: 0.0033 and 0.0001.
  struct Cas {
    const char* longueur;  // over the 400 pixels of the scale marks
    std::vector<TpixelImage> points;
    std::vector<std::string> x, y;
    std::vector<double> vx, vy;
  };
  // The origin at (400, 300), the Y axis upwards.
  const Cas cas[] = {
      {"0,4", {{80, 100}, {470, 530}, {400, 300}}, {"-0.32", "0.07", "0"}, {"0.2", "-0.23", "0"},
       {-0.32, 0.07, 0}, {0.2, -0.23, 0}},
      {"4", {{368, 271}, {700, 587}}, {"-0.32", "3"}, {"0.29", "-2.87"}, {-0.32, 3}, {0.29, -2.87}},
      {"0,04", {{80, 10}, {433, 299}, {799, 599}, {0, 0}}, {"-0.032", "0.0033", "0.0399", "-0.04"},
       {"0.029", "0.0001", "-0.0299", "0.03"}, {-0.032, 0.0033, 0.0399, -0.04}, {0.029, 0.0001, -0.0299, 0.03}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.longueur);
    // The core is restarted for each scale so that the document is empty again and pages[1] holds
    // this case's table.
    RazCoeur();
    DemarreCoeur();
    m = TmodeleChrono();
    prepare(k.longueur, {400, 300});
    // A fatal failure inside prepare does not end this loop, and the values below mean nothing
    // without its scale.
    if (HasFatalFailure()) return;
    for (TpixelImage p : k.points) ASSERT_TRUE(m.AjoutePointImage(p.x, p.y));
    const std::size_t n = k.points.size();
    std::vector<std::string> lignes;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(m.ValeurX(static_cast<int>(i)), k.x[i]) << i;
      EXPECT_EQ(m.ValeurY(static_cast<int>(i)), k.y[i]) << i;
    }
    bool nouveau = false;
    ASSERT_TRUE(TransfereTableauImage(m.LignesTransfert(true, true, true), nouveau));
    const Tpage& p = *pages[1];
    ASSERT_EQ(p.nmes(), static_cast<int>(n));
    const int x = IndexNom("X"), y = IndexNom("Y");
    ASSERT_NE(x, GrandeurInconnue);
    ASSERT_NE(y, GrandeurInconnue);
    for (std::size_t i = 0; i < n; ++i) {
      // Compared without tolerance: any digit of noise carried by the text would give another
      // double.
      EXPECT_EQ(p.ValeurVar[static_cast<std::size_t>(x)][i], k.vx[i]) << i;
      EXPECT_EQ(p.ValeurVar[static_cast<std::size_t>(y)][i], k.vy[i]) << i;
    }
    const std::vector<std::string> py = m.LignesPython();
    std::string liste = "XList=[";
    for (std::size_t i = 0; i < n; ++i) liste += k.x[i] + (i + 1 < n ? "," : "]");
    EXPECT_EQ(py[5], liste);
    // No GTEST_SKIP here, since it would leave the test and drop the scales still to be checked.
    if (aide::pythonPresent()) {
      EXPECT_EQ(aide::verifiePython(py, {{"X", k.vx}, {"Y", k.vy}}), 0);
    }
  }
}

TEST_F(Chronophoto, Reglages) {
  TiniMemoire ini;
  ini.ChargeTexte("[Chronophoto]\nUniteX=cm\nSigneY=1\nCouleur1=65280\n");
  m.LitReglages(ini);
  EXPECT_EQ(m.noms.UniteEdit, "cm");
  EXPECT_EQ(m.signeY, 1);
  EXPECT_EQ(m.Couleur[1], 65280u);
  TiniMemoire sortie;
  m.EcritReglages(sortie);
  // The defaults asked for, an empty text and false, differ from the expected values, so a key
  // that was not written makes the test fail.
  EXPECT_EQ(sortie.ReadString("Chronophoto", "UniteX", ""), "cm");
  EXPECT_TRUE(sortie.ReadBool("Chronophoto", "SigneY", false));
}

}  // namespace
