// Curve digitising: marks, scales and values against hand computations,
// the scale dialog's pair rule, the point table's bounds, colour tracking,
// the table handed to the document and the Python module.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "exports/exportpython.h"
#include "video/aide_images.h"
#include "video/lecturecourbe.h"

namespace {

class LectureCourbe : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    separateurDecimal = '.';
  }
  void TearDown() override { RazCoeur(); }

  // A blank 1000 x 800 picture shown at one display pixel a picture pixel.
  void charge(TimageRGB im = aide::imageBlanche(1000, 800)) {
    const int l = im.largeur, h = im.hauteur;
    c.ChargeImage(std::move(im), "/images/graphe.png");
    c.PrepareAffichage(l, h);
  }
  void reperes(TpointReel o, TpointReel ex, TpointReel ey) {
    c.FixeRepere(TmodeCourbe::bsOrigine, o.x, o.y);
    c.FixeRepere(TmodeCourbe::bsEchelleX, ex.x, ex.y);
    c.FixeRepere(TmodeCourbe::bsEchelleY, ey.x, ey.y);
  }
  TlectureCourbe c;
};

// Values of marked points on each kind of scale, before rounding (against
// the hand computation) and after (a whole number of the axis' step).
TEST_F(LectureCourbe, ValeursSelonEchelles) {
  struct Cas {
    const char* nom;
    std::function<void(TechelleCourbe&)> echelle;
    TpointReel o, ex, ey;
    TpixelImage point;
    double x, y;        // hand values
    double pasX, pasY;  // rounding steps
  };
  const float centieme = 0.01f, dixieme = 0.1f;
  const Cas cas[] = {
      {"linéaire 0..10 sur 600 pixels", [](TechelleCourbe& e) { e.Maxi = {10, 10}; }, {100, 700}, {700, 700},
       {100, 100}, {160, 640}, 1, 1, centieme, centieme},
      {"log x de 1 à 1000 sur 300 pixels",
       [](TechelleCourbe& e) {
         e.echelleLog[0] = true;
         e.Mini[0] = 1;
         e.Maxi = {1000, 10};
       },
       {100, 700}, {400, 700}, {100, 100}, {200, 700}, 10, 0, dixieme, centieme},
      {"log y de 1 à 10000 sur 400 pixels",
       [](TechelleCourbe& e) {
         e.echelleLog[1] = true;
         e.Mini = {0, 1};
         e.Maxi = {10, 10000};
       },
       {100, 700}, {700, 700}, {100, 300}, {700, 500}, 10, 100, centieme, dixieme},
      {"polaire, rayon 5 en haut", [](TechelleCourbe& e) { e.polaire = true, e.Maxi = {1, 5}; }, {500, 400},
       {700, 400}, {500, 200}, {500, 200}, 90, 5, 0.001f, centieme},
      {"polaire, sur l'axe horizontal", [](TechelleCourbe& e) { e.polaire = true, e.Maxi = {1, 5}; }, {500, 400},
       {700, 400}, {500, 200}, {600, 400}, 0, 2.5, 0.001f, centieme},
      {"polaire, en haut à gauche", [](TechelleCourbe& e) { e.polaire = true, e.Maxi = {1, 5}; }, {500, 400},
       {700, 400}, {500, 200}, {300, 300}, 180 - std::atan(0.5) * 180 / 3.141592653589793, std::sqrt(31.25), 0.001f,
       centieme},
      {"orthonormé", [](TechelleCourbe& e) { e.orthonorme = true, e.Maxi = {10, 3}; }, {100, 700}, {600, 700},
       {100, 650}, {150, 600}, 1, 2, centieme, centieme},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    c = TlectureCourbe();
    charge();
    k.echelle(c.echelle);
    reperes(k.o, k.ex, k.ey);
    std::string erreur;
    ASSERT_TRUE(c.CalculeEchelle(erreur)) << erreur;
    ASSERT_TRUE(c.AjoutePointImage(k.point.x, k.point.y));
    EXPECT_NEAR(c.ValeurBrute(0, 0), k.x, 1e-9);
    EXPECT_NEAR(c.ValeurBrute(0, 1), k.y, 1e-9);
    EXPECT_DOUBLE_EQ(c.Arrondi(0), k.pasX);
    EXPECT_DOUBLE_EQ(c.Arrondi(1), k.pasY);
    for (int a = 0; a < 2; ++a) {
      const double v = c.Valeur(0, a), pas = c.Arrondi(a);
      EXPECT_EQ(v, pas * std::nearbyint(c.ValeurBrute(0, a) / pas));
    }
    // The table's text: the 7 digits of the single-precision step.
    EXPECT_EQ(c.ValeurX(0), FloatSimpleToStrPoint(c.Valeur(0, 0)));
  }
}

TEST_F(LectureCourbe, OrthonormeMemePenteEtSens) {
  charge();
  c.echelle.orthonorme = true;
  c.echelle.Maxi = {10, 1};
  reperes({100, 700}, {600, 700}, {100, 100});
  std::string erreur;
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  EXPECT_DOUBLE_EQ(c.Pente(1), -c.Pente(0));
  c.AjoutePointImage(100, 650);
  EXPECT_GT(c.ValeurBrute(0, 1), c.echelle.Mini[1]);
}

// An axis end on the origin gives no slope: the previous scale stays and
// the user is told why.
TEST_F(LectureCourbe, DivisionParZeroGardeEchelle) {
  charge();
  c.echelle.Maxi = {10, 10};
  reperes({100, 700}, {700, 700}, {100, 100});
  std::string erreur;
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  const double p0 = c.Pente(0), p1 = c.Pente(1);
  struct Cas {
    TpointReel ex, ey;
    bool ortho;
    bool ok;
    const char* mot;
  };
  const Cas cas[] = {{{100, 700}, {100, 100}, false, false, "horizontal"},
                     {{700, 700}, {100, 700}, false, false, "vertical"},
                     {{700, 700}, {100, 700}, true, true, ""}};
  for (const Cas& k : cas) {
    reperes({100, 700}, k.ex, k.ey);
    c.echelle.orthonorme = k.ortho;
    EXPECT_EQ(c.CalculeEchelle(erreur), k.ok);
    if (!k.ok) {
      EXPECT_NE(erreur.find(k.mot), std::string::npos) << erreur;
      EXPECT_EQ(c.Pente(0), p0);
      EXPECT_EQ(c.Pente(1), p1);
    }
  }
}

// Each axis' pair read from the dialog's texts; input that cannot be a
// scale refused with its reason, the previous scale kept.
TEST_F(LectureCourbe, RegleDuCouple) {
  struct Cas {
    const char *e, *o;
    bool log;
    double maxi, mini;  // NaN: refused
    const char* mot;
  };
  const double refus = std::nan("");
  const Cas cas[] = {{"1.2346", "0", false, 1.2346, 0, ""}, {"2,5", "1", false, 2.5, 1, ""},
                     {"100", "", true, refus, 0, "positives"}, {"100", "2", true, 100, 2, ""},
                     {"8", " ", false, 8, 0, ""},            {"abc", "0", false, refus, 0, "Extrémité"},
                     {"", "0", false, refus, 0, "Extrémité"},  {"5", "x", false, refus, 0, "Origine"},
                     {"5", "5", false, refus, 0, "égales"},    {"0", "", false, refus, 0, "égales"},
                     {"-1", "1", true, refus, 0, "positives"}, {"10", "-3", true, refus, 0, "positives"}};
  for (const Cas& k : cas) {
    for (int axe : {0, 1}) {
      TsaisieEchelleCourbe s;
      s.EditX = s.EditY = "7";
      s.EditX0 = s.EditY0 = "3";
      (axe == 0 ? s.EditX : s.EditY) = k.e;
      (axe == 0 ? s.EditX0 : s.EditY0) = k.o;
      (axe == 0 ? s.logx : s.logy) = k.log;
      TechelleCourbe e;
      e.Maxi = {40, 50};
      e.Mini = {4, 5};
      std::string erreur;
      const bool ok = EchelleDepuisSaisie(s, e, erreur);
      EXPECT_EQ(ok, !std::isnan(k.maxi)) << k.e << " " << k.o;
      if (ok) {
        EXPECT_EQ(e.Maxi[axe], k.maxi) << k.e << " " << k.o;
        EXPECT_EQ(e.Mini[axe], k.mini) << k.e << " " << k.o;
        EXPECT_EQ(e.Maxi[1 - axe], 7);
        EXPECT_EQ(e.Mini[1 - axe], 3);
      } else {
        EXPECT_NE(erreur.find(k.mot), std::string::npos) << erreur;
        EXPECT_NE(erreur.find(axe == 0 ? "horizontal" : "vertical"), std::string::npos) << erreur;
        EXPECT_EQ(e.Maxi, (std::array<double, 2>{40, 50}));
        EXPECT_EQ(e.Mini, (std::array<double, 2>{4, 5}));
      }
    }
  }
  // Five digits shown, in the user's separator; polar mode ignores the log
  // boxes and the hidden horizontal pair.
  TechelleCourbe e;
  e.Maxi[0] = 1.234567;
  std::string erreur;
  for (char sep : {'.', ','}) {
    separateurDecimal = sep;
    const TsaisieEchelleCourbe s = SaisieDepuisEchelle(e);
    EXPECT_EQ(s.EditX, std::string("1") + sep + "2346");
    TechelleCourbe lu;
    ASSERT_TRUE(EchelleDepuisSaisie(s, lu, erreur)) << erreur;
    EXPECT_EQ(lu.Maxi[0], 1.2346);
  }
  TsaisieEchelleCourbe s;
  s.polaire = s.logx = s.logy = s.ortho = true;
  s.EditY = "5";
  s.EditY0 = "0";
  TechelleCourbe p;
  ASSERT_TRUE(EchelleDepuisSaisie(s, p, erreur)) << erreur;
  EXPECT_FALSE(p.echelleLog[0] || p.echelleLog[1]);
  EXPECT_TRUE(p.polaire && p.orthonorme);
  EXPECT_EQ(p.Maxi[1], 5);
}

// Picking at a display scale, moving, deleting and undoing; the table says
// when it is full and every index is checked.
TEST_F(LectureCourbe, PointsPrisDeplacesSupprimes) {
  c.ChargeImage(aide::imageBlanche(1000, 800), "/images/a.png");
  c.PrepareAffichage(500, 400);  // half size
  ASSERT_DOUBLE_EQ(c.Affichage().pasZoom, 0.5);
  c.BorneSelect = TmodeCourbe::bsMesure;
  std::string erreur;
  c.Appui(100.4, 50);
  EXPECT_EQ(c.Relache(100.4, 50, erreur), TlectureCourbe::Trelache::point);
  EXPECT_EQ(c.Points().Point(0), (TpixelImage{201, 100}));
  c.Appui(101, 51);  // near point 0: it is grabbed
  EXPECT_EQ(c.pointCourant, 0);
  c.Relache(110, 60, erreur);
  EXPECT_EQ(c.Points().Point(0), (TpixelImage{220, 120}));  // Round(x / pasZoom - 0.5)
  EXPECT_EQ(c.NbrePoints(), 1);
  c.echelle.modifierPointCourant = false;  // no local correction: a new point
  c.Appui(110, 60);
  c.Relache(110, 60, erreur);
  EXPECT_EQ(c.NbrePoints(), 2);
  c.oldBorne = TmodeCourbe::bsMesure;
  c.BorneSelect = TmodeCourbe::bsSuppr;
  EXPECT_EQ(c.Relache(300, 300, erreur), TlectureCourbe::Trelache::suppression);  // nothing there
  EXPECT_EQ(c.NbrePoints(), 2);
  EXPECT_EQ(c.BorneSelect, TmodeCourbe::bsMesure);
  c.BorneSelect = TmodeCourbe::bsSuppr;
  c.Relache(110, 60, erreur);
  EXPECT_EQ(c.NbrePoints(), 1);
  EXPECT_TRUE(c.Defaire());
  EXPECT_FALSE(c.Defaire());
  EXPECT_EQ(c.ValeurX(0), "");
  EXPECT_TRUE(std::isnan(c.Valeur(-1, 0)));

  for (int i = 0; i < TlectureCourbe::MaxPoints; ++i) ASSERT_TRUE(c.AjoutePointImage(i % 1000, 5));
  EXPECT_FALSE(c.AjoutePointImage(1, 1));
  EXPECT_FALSE(c.EnregistrePoint(10, 10, erreur));
  EXPECT_NE(erreur.find("1025"), std::string::npos);
  EXPECT_EQ(c.NbrePoints(), 1025);
  EXPECT_EQ(c.Points().Point(5000), TpixelImage{});
}

// Dragging a mark keeps the axes upright and, with orthonormal axes, of one
// length; the scale follows at the release.
TEST_F(LectureCourbe, DeplacementDesReperes) {
  charge();
  c.echelle.orthonorme = true;
  c.Appui(200, 640);
  ASSERT_EQ(c.BorneSelect, TmodeCourbe::bsOrigine);
  std::string erreur;
  EXPECT_EQ(c.Relache(250, 600, erreur), TlectureCourbe::Trelache::echelle);
  EXPECT_EQ(c.BorneSelect, TmodeCourbe::bsNone);
  const TpointReel O = c.Repere(TmodeCourbe::bsOrigine), EX = c.Repere(TmodeCourbe::bsEchelleX),
                   EY = c.Repere(TmodeCourbe::bsEchelleY);
  EXPECT_EQ(O.x, 250);
  EXPECT_EQ(EX.y, 600);
  EXPECT_EQ(EY.x, 250);
  EXPECT_EQ(O.y - EY.y, EX.x - O.x);
}

TEST_F(LectureCourbe, MeilleurCandidat) {
  EXPECT_EQ(MeilleurCandidat(10, {200, 100, 60, 40, 60}, 0), 13);
  EXPECT_EQ(MeilleurCandidat(10, {200, 100, 60}, 0), 0);  // nothing under 50
  // Two matches within 4 of each other: the one nearest the previous line.
  EXPECT_EQ(MeilleurCandidat(10, {10, 300, 300, 300, 12}, 14), 14);
  EXPECT_EQ(MeilleurCandidat(10, {10, 300, 300, 300, 12}, 9), 10);
  // A candidate 0 never counts.
  EXPECT_EQ(MeilleurCandidat(0, {0, 300}, 0), 0);
}

// A thick curve y = f(x) drawn on the picture is followed from one end of
// the search rectangle to the other, every point on it.
TEST_F(LectureCourbe, SuiviCartesien) {
  TimageRGB im = aide::imageBlanche(600, 500);
  auto f = [](double x) { return 450 - (x - 50) * (x - 50) / 600.0; };
  for (int x = 40; x <= 560; ++x) aide::disque(im, x, static_cast<int>(std::lround(f(x))), 2);
  charge(std::move(im));
  reperes({50, 450}, {550, 450}, {50, 30});
  c.CalculeRectangle();
  c.DebutSuivi();
  EXPECT_EQ(c.BorneSelect, TmodeCourbe::bsChronoInit);
  EXPECT_FALSE(c.ChoixCible({10, 10}));  // outside the rectangle
  // On the white background: said, nothing followed, still waiting.
  std::string erreur;
  EXPECT_FALSE(c.ChoixCible({300, 100}, &erreur));
  EXPECT_EQ(erreur, messageCibleFond);
  EXPECT_EQ(c.NbrePoints(), 0);
  EXPECT_EQ(c.BorneSelect, TmodeCourbe::bsChronoInit);
  ASSERT_TRUE(c.ChoixCible({300, static_cast<int>(std::lround(f(300)))}));
  EXPECT_EQ(c.BorneSelect, TmodeCourbe::bsNone);
  ASSERT_GE(c.NbrePoints(), 60);
  EXPECT_EQ(c.Points().Point(0).x, 52);
  EXPECT_GE(c.Points().Point(c.NbrePoints() - 1).x, 540);
  for (int i = 0; i < c.NbrePoints(); ++i) {
    const TpixelImage p = c.Points().Point(i);
    // On the stroke: its half-thickness in a column grows with the slope.
    const double pente = std::abs(f(p.x + 0.5) - f(p.x - 0.5));
    EXPECT_NEAR(p.y, f(p.x), 2.5 + 2 * pente) << p.x;
    if (i > 0) {
      EXPECT_GT(p.x, c.Points().Point(i - 1).x);
    }
  }
}

TEST_F(LectureCourbe, SuiviPolaire) {
  TimageRGB im = aide::imageBlanche(500, 500);
  for (int k = 0; k < 2000; ++k) {
    const double t = k * 2 * 3.14159265358979 / 2000;
    aide::disque(im, static_cast<int>(std::lround(250 + 120 * std::cos(t))),
                 static_cast<int>(std::lround(250 + 120 * std::sin(t))), 1);
  }
  charge(std::move(im));
  c.echelle.polaire = true;
  c.echelle.Maxi = {1, 2};
  reperes({250, 250}, {450, 250}, {250, 50});
  std::string erreur;
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  c.CalculeRectangle();
  c.DebutSuivi();
  ASSERT_TRUE(c.ChoixCible({370, 250}));
  EXPECT_EQ(c.NbrePoints(), 128);
  for (int i = 0; i < c.NbrePoints(); ++i) EXPECT_NEAR(c.ValeurBrute(i, 1), 1.2, 0.02) << i;
  // Directions from -π + π/64 upwards.
  EXPECT_NEAR(c.ValeurBrute(0, 0), -180 + 180.0 / 64, 1);
}

TEST_F(LectureCourbe, TableauTransfereEtModulePython) {
  charge();
  c.echelle.Maxi = {10, 100};
  c.echelle.Mini = {0, 1};
  c.echelle.echelleLog[1] = true;
  reperes({100, 700}, {600, 700}, {100, 300});
  std::string erreur;
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  c.noms = {"t", "N", "s", "", "temps", "nombre"};
  for (TpixelImage p : {TpixelImage{100, 700}, TpixelImage{350, 500}, TpixelImage{600, 300}})
    c.AjoutePointImage(p.x, p.y);
  const std::vector<std::string> l = c.LignesTransfert("/usr/bin/korvanel", true);
  const std::vector<std::string> attendu = {"/usr/bin/korvanel", "Lecture de courbes", "Lecture de courbes",
                                            "index\tt\tN", "\ts\t", "index\ttemps\tnombre",
                                            "1\t" + c.ValeurX(0) + "\t" + c.ValeurY(0),
                                            "2\t" + c.ValeurX(1) + "\t" + c.ValeurY(1),
                                            "3\t" + c.ValeurX(2) + "\t" + c.ValeurY(2),
                                            "&1 NOMX", "t", "&1 NOMY", "N", "&1 LOGY", "1",
                                            "&1 FICHIER", "/images/graphe.png"};
  EXPECT_EQ(l, attendu);
  // Whole numbers of single-precision steps (500 x 0.01f and 100 x 0.1f)
  // with the 7 digits of the steps, not their noise (5.00000007450581).
  EXPECT_EQ(c.ValeurX(1), "5");
  EXPECT_EQ(c.ValeurY(1), "10");
  EXPECT_EQ(c.ValeurX(2), "10");
  EXPECT_EQ(c.ValeurY(2), "100");
  // The window's table: the user's separator, `precision` digits, not the
  // single-precision noise (5.00000007450581 for 5).
  for (char sep : {',', '.'}) {
    separateurDecimal = sep;
    EXPECT_EQ(c.TexteValeur(1, 0), "5");
    EXPECT_EQ(c.TexteValeur(1, 1), "10");
    EXPECT_EQ(c.TexteValeur(3, 0), "");
  }
  const std::vector<std::string> ajout = c.LignesTransfert("/usr/bin/korvanel", false);
  EXPECT_EQ(ajout.size(), 9u);
  EXPECT_EQ(ajout[1], "");

  // The table becomes the document.
  bool nouveau = false;
  ASSERT_TRUE(TransfereTableauImage(l, nouveau));
  EXPECT_TRUE(nouveau);
  ASSERT_EQ(NbrePages, 1);
  const Tpage& p = *pages[1];
  ASSERT_EQ(p.nmes(), 3);
  const int n = IndexNom("N");
  ASSERT_NE(n, GrandeurInconnue);
  EXPECT_EQ(p.ValeurVar[static_cast<std::size_t>(n)][1], 10);
  EXPECT_EQ(p.NomFichierBitMapStocke(), "/images/graphe.png");
  // A second table is a new page.
  ASSERT_TRUE(TransfereTableauImage(c.LignesTransfert("/usr/bin/korvanel", false), nouveau));
  EXPECT_FALSE(nouveau);
  EXPECT_EQ(NbrePages, 2);

  const std::vector<std::string> m = c.LignesPython();
  ASSERT_GE(m.size(), 7u);
  EXPECT_EQ(m[4], "# Unité de t=s");
  EXPECT_EQ(m[5], "# Unité de N=");
  EXPECT_EQ(m[7], "tList=[" + c.ValeurX(0) + "," + c.ValeurX(1) + "," + c.ValeurX(2) + "]");
  if (!aide::pythonPresent()) GTEST_SKIP() << "python3 et numpy absents";
  EXPECT_EQ(aide::verifiePython(m, {{"t", {0, 5, 10}}, {"N", {1, 10, 100}}}), 0);
}

// Twelve values: eleven on the first line; names that are not identifiers
// are mangled; no point gives empty lists that still import.
TEST_F(LectureCourbe, ModulePythonListesEtNoms) {
  charge();
  reperes({0, 700}, {600, 700}, {0, 100});
  std::string erreur;
  c.echelle.Maxi = {600, 600};
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  c.noms.NomX = "x'";
  c.noms.NomY = "lambda";
  std::vector<std::string> m = c.LignesPython();
  EXPECT_EQ(m[4], "# x' est nommée x_ (nom Python)");
  EXPECT_EQ(m[5], "# lambda est nommée lambda_ (nom Python)");
  EXPECT_EQ(m[9], "x_List=[]");
  if (aide::pythonPresent()) {
    EXPECT_EQ(aide::verifiePython(m, {{"x_", {}}, {"lambda_", {}}}), 0);
  }
  for (int i = 0; i < 12; ++i) c.AjoutePointImage(i + 1, 700);
  m = c.LignesPython();
  EXPECT_EQ(m[9], "x_List=[1,2,3,4,5,6,7,8,9,10,11,");
  EXPECT_EQ(m[10], "12]");
  EXPECT_EQ(m[11], "x_=np.array(x_List)");
}

// Names and units of the window (a document's settings carry them) with
// line breaks stay inside their comments: the module runs none of them.
TEST_F(LectureCourbe, ModulePythonSansCodeDesNoms) {
  charge();
  reperes({0, 700}, {600, 700}, {0, 100});
  std::string erreur;
  c.echelle.Maxi = {600, 600};
  ASSERT_TRUE(c.CalculeEchelle(erreur));
  c.noms.NomX = "x\nimport sys; sys.exit(3)\n#";
  c.noms.UniteX = "m\r\nimport sys; sys.exit(4)";
  c.noms.UniteY = "s\rimport sys; sys.exit(5)";
  for (int i = 0; i < 3; ++i) c.AjoutePointImage(i + 1, 700);
  const std::vector<std::string> m = c.LignesPython();
  for (const std::string& l : m) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
  if (aide::pythonPresent()) {
    EXPECT_EQ(aide::verifiePython(m, {{NomPython(c.noms.NomX), {c.Valeur(0, 0), c.Valeur(1, 0), c.Valeur(2, 0)}}}),
              0);
  }
}

// The "CourbesBMP" settings; equal or unreadable axis values come back
// usable.
TEST_F(LectureCourbe, Reglages) {
  TiniMemoire ini;
  ini.ChargeTexte("[CourbesBMP]\nPolaire=1\nNomX=t\nUniteY=V\nMaxiX=5\nMiniX=5\nMaxiY=abc\nModifPoint=0\n");
  c.LitReglages(ini);
  EXPECT_TRUE(c.echelle.polaire);
  EXPECT_EQ(c.noms.NomX, "t");
  EXPECT_EQ(c.noms.NomY, "y");
  EXPECT_EQ(c.noms.UniteY, "V");
  EXPECT_EQ(c.echelle.Maxi[0], 6);
  EXPECT_EQ(c.echelle.Maxi[1], 1);
  EXPECT_FALSE(c.echelle.modifierPointCourant);
  TiniMemoire sortie;
  c.EcritReglages(sortie);
  EXPECT_EQ(sortie.ReadString("CourbesBMP", "NomX", ""), "t");
  EXPECT_FALSE(sortie.ReadBool("CourbesBMP", "ModifPoint", true));
}

}  // namespace
