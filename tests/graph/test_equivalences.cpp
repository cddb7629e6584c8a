// Equivalence constructions on a page of a strong acid titrated by a strong
// base (closed-form pH, equivalence at 20 mL): adding and toggling, the
// " TANGENTE" block and the XML element with both point indexes, a stored
// automatic construction drawn again at the same point, kept when it no
// longer fits the data, TikZ lines and the table of constructions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/aide_graphe.h"
#include "graph/curseurs.h"
#include "graph/equivalences.h"
#include "numeric/dossiers.h"

using namespace aide_graphe;

namespace {

double pHAcideFort(double V) {
  const double Ca = 0.1, Va = 20, Cb = 0.1, Kw = 1e-14;
  const double delta = (Ca * Va - Cb * V) / (Va + V);
  return -std::log10((delta + std::sqrt(delta * delta + 4 * Kw)) / 2);
}

class EquivalencesTest : public ::testing::Test {
protected:
  TgrapheKor g;
  Tpage* page = nullptr;
  std::string fichier;
  static constexpr int N = 81;

  void SetUp() override {
    DemarreCoeur();
    fichier = (std::filesystem::temp_directory_path() /
               ("korvanel_tangente_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".kw3"))
                  .string();
    AjouteExperimentale("V", Variable);
    AjouteExperimentale("pH", Variable);
    grandeurs[0]->setNomUnite("mL");
    page = new Tpage;
    NbrePages = 1;
    page->Numero = 1;
    pages[1] = page;
    pageCourante = 1;
    page->setNmes(N);
    page->AffecteVariableP(false);
    page->AffecteConstParam(false);
    remplit(false);
    Tmonde& w0 = g.monde[0];
    w0.a = 10, w0.b = 100, w0.mini = 0, w0.maxi = 40;
    Tmonde& w1 = g.monde[1];
    w1.a = -25, w1.b = 400, w1.mini = 0, w1.maxi = 14;
    for (Tmonde* w : {&w0, &w1}) {
      w->miniInt = -100000;
      w->maxiInt = 100000;
      w->defini = true;
    }
    g.LimiteCourbe = TRect{100, 50, 500, 400};
    g.LimiteFenetre = TRect{0, 0, 600, 450};
    TCourbe* c = g.AjouteCourbe(page->ValeurVar[0], page->ValeurVar[1], 1, N, grandeurs[0], grandeurs[1], 1);
    c->CourbeExp = true;
    g.monde[0].defini = true;
    g.monde[1].defini = true;
    LigneRappelCourante = lrEquivalence;
  }
  void TearDown() override {
    std::remove(fichier.c_str());
    RazCoeur();
  }
  void remplit(bool decroissant) {
    for (int i = 0; i < N; ++i) {
      const double v = decroissant ? 40 - 0.5 * i : 0.5 * i;
      page->ValeurVar[0][static_cast<std::size_t>(i)] = v;
      page->ValeurVar[1][static_cast<std::size_t>(i)] = pHAcideFort(v);
    }
  }
  static int indice(double v) { return static_cast<int>(std::lround(v / 0.5)); }
  std::vector<Tequivalence>& liste() { return g.Equivalences[1]; }
};

TEST_F(EquivalencesTest, AjouteEtBascule) {
  setCourbeDerivee(g);
  EXPECT_EQ(g.indexCourbeEquivalence, 0);
  AjouteEquivalence(g, indice(18), true);
  ASSERT_EQ(liste().size(), 1u);
  const Tequivalence& e = liste()[0];
  EXPECT_NEAR(e.ve, 20, 0.25);
  EXPECT_LT(e.index1, e.index2);
  EXPECT_EQ(e.ligneRappel, lrEquivalence);
  // Status: abscissa, ordinate and derivative, names and texts.
  ASSERT_EQ(g.StatusSegment[1].size(), 3u);
  EXPECT_EQ(g.StatusSegment[1][0], "V");
  EXPECT_EQ(g.StatusSegment[1][1], "pH");
  // A second Enter on the same point toggles it off.
  AjouteEquivalence(g, indice(18), true);
  EXPECT_TRUE(liste().empty());
  AjouteEquivalence(g, indice(18), true);
  AjouteEquivalence(g, indice(18), false);
  EXPECT_EQ(liste().size(), 1u);
}

// On a decreasing abscissa a second Enter toggles off too.
TEST_F(EquivalencesTest, BasculeSurAbscisseDecroissante) {
  remplit(true);
  LigneRappelCourante = lrTangente;
  setCourbeDerivee(g);
  AjouteEquivalence(g, 30, true);
  ASSERT_EQ(liste().size(), 1u);
  EXPECT_EQ(liste()[0].ligneRappel, lrTangente);
  EXPECT_DOUBLE_EQ(liste()[0].ve, 25);
  AjouteEquivalence(g, 30, true);
  EXPECT_TRUE(liste().empty());
  // At the first and last points the neighbours are taken inside the data.
  AjouteEquivalence(g, 0, true);
  AjouteEquivalence(g, N - 1, true);
  EXPECT_EQ(liste().size(), 2u);
  AjouteEquivalence(g, N - 1, true);
  EXPECT_EQ(liste().size(), 1u);
}

TEST_F(EquivalencesTest, BlocTangenteEtXml) {
  setCourbeDerivee(g);
  AjouteEquivalence(g, indice(18), true);
  ASSERT_EQ(liste().size(), 1u);
  Tequivalence e = liste()[0];
  e.commentaire = "point é";
  {
    TecrivainKw3 f;
    ASSERT_TRUE(f.ouvre(fichier));
    f.section(NbreLignesTangente, " TANGENTE 1");
    StoreEquivalence(f, e);
    f.termine();
  }
  Tequivalence lu = EquivalenceVide();
  {
    TlecteurKw3 f;
    ASSERT_TRUE(f.ouvre(fichier));
    f.LitLigne();
    LoadEquivalence(f, f.NbreSection(1000), lu);
  }
  // Reals kept to 15 significant digits.
  EXPECT_NEAR(lu.ve, e.ve, 1e-13);
  EXPECT_NEAR(lu.pente, e.pente, 1e-14);
  EXPECT_EQ(lu.index1, e.index1);
  EXPECT_EQ(lu.index2, e.index2);
  EXPECT_EQ(lu.commentaire, "point é");
  EXPECT_EQ(lu.couleur, e.couleur);
  // Drawn again from the stored indexes: the same equivalence point.
  TsurfaceFixe s;
  g.canvas = &s;
  Tequivalence dessin = e;
  DrawEquivalence(g, dessin);
  ASSERT_TRUE(dessin.correcte);
  DrawEquivalence(g, lu);
  ASSERT_TRUE(lu.correcte);
  EXPECT_NEAR(lu.ve, dessin.ve, 1e-12);
  EXPECT_NEAR(lu.ve, 20, 0.25);
  // XML keeps both indexes too.
  pugi::xml_document doc;
  pugi::xml_node n = doc.append_child("Tangente");
  StoreXMLEquivalence(n, e);
  Tequivalence x = EquivalenceVide();
  LoadXMLEquivalence(n, x);
  EXPECT_EQ(x.index1, e.index1);
  EXPECT_EQ(x.index2, e.index2);
  EXPECT_EQ(x.ligneRappel, lrEquivalence);
  DrawEquivalence(g, x);
  EXPECT_TRUE(x.correcte);
  EXPECT_NEAR(x.ve, dessin.ve, 1e-12);
  g.canvas = nullptr;
}

// Older blocks of 10 lines read every stored field; the 12-line count skips
// nothing it does not read; counts below 10, a world outside 1..10 or a kind
// outside 0..7 give the reader's error.
TEST_F(EquivalencesTest, BlocsAnciensEtErreurs) {
  auto bloc = [](int n, const std::string& monde, const std::string& genre, const std::string& suite) {
    return "£" + std::to_string(n) + "  TANGENTE 1\r\n 2.0E+0000\r\n 2.0E+0001\r\n 7.0E+0000\r\n300\r\n225\r\n" +
           monde + "\r\n" + genre + "\r\n0\r\ncommentaire\r\n255\r\n" + suite;
  };
  auto lit = [&](const std::string& contenu, Tequivalence& e) {
    {
      std::ofstream out(fichier, std::ios::binary);
      out << contenu;
    }
    TlecteurKw3 f;
    if (!f.ouvre(fichier)) throw std::runtime_error("ouverture");
    f.LitLigne();
    LoadEquivalence(f, f.NbreSection(1000), e);
    return f.LitLigne();
  };
  Tequivalence e = EquivalenceVide();
  EXPECT_EQ(lit(bloc(10, "1", "2", "suite\r\n"), e), "suite");
  EXPECT_DOUBLE_EQ(e.ve, 20);
  EXPECT_EQ(e.vei, 300);
  EXPECT_EQ(e.ligneRappel, lrXdeY);
  EXPECT_EQ(e.couleur, clRed);
  EXPECT_EQ(e.commentaire, "commentaire");
  // An older automatic construction without indexes is kept, not drawable.
  Tequivalence a = EquivalenceVide();
  lit(bloc(10, "1", "0", ""), a);
  TsurfaceFixe s;
  g.canvas = &s;
  DrawEquivalence(g, a);
  EXPECT_FALSE(a.correcte);
  EXPECT_FALSE(a.dessinable);
  g.canvas = nullptr;
  // Count 12 with its indexes; count 14: two more lines skipped.
  Tequivalence b = EquivalenceVide();
  EXPECT_EQ(lit(bloc(14, "1", "0", "30\r\n44\r\nx\r\ny\r\nsuite\r\n"), b), "suite");
  EXPECT_EQ(b.index1, 30);
  EXPECT_EQ(b.index2, 44);
  for (const std::string& c : {bloc(9, "1", "0", ""), bloc(10, "0", "0", ""), bloc(10, "11", "0", ""),
                               bloc(10, "1", "8", ""), bloc(10, "1", "-1", "")}) {
    Tequivalence f = EquivalenceVide();
    try {
      lit(c, f);
      ADD_FAILURE() << c;
    } catch (const ELectureKw3& err) {
      EXPECT_STREQ(err.what(), messageDonneesIncorrectes);
    }
  }
  // A colour line that is not an integer gives black.
  Tequivalence n = EquivalenceVide();
  std::string c = bloc(10, "1", "1", "");
  c.replace(c.find("255"), 3, "rouge");
  lit(c, n);
  EXPECT_EQ(n.couleur, clBlack);
}

// After an edit of the data the automatic construction no longer fits: it
// is kept (and stored), not drawn.
TEST_F(EquivalencesTest, ConstructionGardeeApresModification) {
  setCourbeDerivee(g);
  AjouteEquivalence(g, indice(18), true);
  ASSERT_EQ(liste().size(), 1u);
  page->setNmes(30);
  g.courbes[0]->finC = 29;
  TsurfaceFixe s;
  g.canvas = &s;
  DrawEquivalence(g, liste()[0]);
  EXPECT_FALSE(liste()[0].correcte);
  EXPECT_EQ(liste().size(), 1u);
  page->setNmes(N);
  g.courbes[0]->finC = N - 1;
  DrawEquivalence(g, liste()[0]);
  EXPECT_TRUE(liste()[0].correcte);
  g.canvas = nullptr;
}

TEST_F(EquivalencesTest, PoigneesManuelles) {
  LigneRappelCourante = lrEquivalenceManuelle;
  setCourbeDerivee(g);
  AjouteEquivalence(g, indice(18), true);
  ASSERT_EQ(liste().size(), 1u);
  ASSERT_EQ(g.EquivalenceCourante, &liste()[0]);
  Tequivalence& e = liste()[0];
  TsurfaceFixe s;
  g.canvas = &s;
  DrawEquivalence(g, e);
  Tequivalence* trouvee = nullptr;
  TselectEquivalence sel = seNone;
  GetEquivalence(g, e.x1i + 2, e.y1i + 2, trouvee, sel);
  EXPECT_EQ(trouvee, &e);
  EXPECT_EQ(sel, sePoint1);
  // Only in the manual tool.
  LigneRappelCourante = lrEquivalence;
  GetEquivalence(g, e.x1i + 2, e.y1i + 2, trouvee, sel);
  EXPECT_EQ(trouvee, nullptr);
  LigneRappelCourante = lrEquivalenceManuelle;
  // Point 1 dragged within 65 px of point 2 is refused.
  const int x1i = e.x1i;
  EXPECT_FALSE(Modif(g, e, e.x2i - 30, e.y2i - 30, sePoint1));
  EXPECT_EQ(e.x1i, x1i);
  // The equivalence point moves both points (10 px: 1 mL); the equivalence
  // point becomes their middle.
  const double x1 = e.x1, x2 = e.x2;
  EXPECT_TRUE(Modif(g, e, e.vei + 10, e.phei, sePointEq));
  EXPECT_NEAR(e.x1, x1 + 1, 0.05);
  EXPECT_NEAR(e.x2, x2 + 1, 0.05);
  EXPECT_NEAR(e.ve, (e.x1 + e.x2) / 2, 1e-12);
  g.canvas = nullptr;
}

TEST_F(EquivalencesTest, TikzEtTableau) {
  Tequivalence e;
  e.ligneRappel = lrXdeY;
  e.ve = 20;
  e.phe = 7;
  e.couleur = clRed;
  const auto l = LignesTikzEquivalence(g, e);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].rfind("\\draw[dash dot,thick] (axis cs:0,7) node[above right] {", 0), 0u) << l[0];
  EXPECT_NE(l[0].find("-- (axis cs:20,7) -- (axis cs:20,0) node[above right] {"), std::string::npos);
  e.ligneRappel = lrTangente;
  e.pente = 0.5;
  const auto t = LignesTikzEquivalence(g, e);
  ASSERT_EQ(t.size(), 2u);
  // Half lengths: 40 x 0.33 = 13.2 and 14 x 0.33 = 4.62; the slope limits the ends.
  EXPECT_EQ(t[0], "\\draw[red,thick] (axis cs:10.76,2.38) -- (axis cs:29.24,11.62);");
  EXPECT_EQ(t[1].rfind("\\draw (axis cs:20,7) node[above right] {", 0), 0u);
  setCourbeDerivee(g);
  AjouteEquivalence(g, indice(18), true);
  const auto tab = TableauEquivalences(g);
  ASSERT_EQ(tab.size(), 4u);
  EXPECT_EQ(tab[0][0], "V");
  EXPECT_EQ(tab[0][1], "pH");
  EXPECT_EQ(tab[1][0], "mL");
  EXPECT_FALSE(tab[2][2].empty());
  EXPECT_EQ(tab[3][0], "");
}

// Choosing the tool with a data window: the derivative is a line of its
// sheet, compiled and computed; a user quantity keeps its name.
TEST_F(EquivalencesTest, DeriveeParLaFeuille) {
  InstalleFenetresSansFenetre();
  ASSERT_NE(fenetresDocument.valeurs, nullptr);
  bool ajoute = false;
  setCourbeDerivee(g);
  const int k = CreeDeriveeOutil(g, &ajoute);
  ASSERT_NE(k, GrandeurInconnue);
  EXPECT_FALSE(ajoute);  // made by the choice of the tool, found now
  EXPECT_EQ(grandeurs[static_cast<std::size_t>(k)]->nom, "derpH");
  const auto memo = fenetresDocument.valeurs->Memo();
  ASSERT_FALSE(memo.empty());
  EXPECT_EQ(memo.back(), "derpH=d(pH)/d(V)");
  EXPECT_EQ(grandeurs[1]->nom, "pH");
  AjouteEquivalence(g, indice(18), true);
  ASSERT_EQ(liste().size(), 1u);
  EXPECT_NEAR(liste()[0].ve, 20, 0.25);
}

// A spline join of the same quantity becomes the tool curve, and the tools
// read that curve's own slopes.
TEST_F(EquivalencesTest, PentesDeLaCourbeLissee) {
  TVecteur xs, ys;
  for (int i = 0; i <= 400; ++i) {
    xs.push_back(0.1 * i);
    ys.push_back(pHAcideFort(0.1 * i));
  }
  TCourbe* lisse = g.AjouteCourbe(xs, ys, 1, 401, grandeurs[0], grandeurs[1], 1);
  lisse->OptionLigne = LiSpline;
  TVecteur& d = lisse->valYder.propre();
  d.assign(401, 0.25);
  setCourbeDerivee(g);
  EXPECT_EQ(g.indexCourbeEquivalence, 1);
  TVecteur x, y, dd;
  int n = 0;
  ASSERT_TRUE(DonneesOutil(g, x, y, dd, n));
  EXPECT_EQ(n, 401);
  EXPECT_DOUBLE_EQ(dd[200], 0.25);
  SetValeurEquivalence(g, 200);
  EXPECT_DOUBLE_EQ(g.EquivalenceTampon.ve, 20);
  EXPECT_DOUBLE_EQ(g.EquivalenceTampon.pente, 0.25);
  // Shown as the tangent preview.
  TraceReticule(g, 1);
  g.marques.tangente = true;
  TsurfaceFixe s;
  g.canvas = &s;
  const int avant = s.lignes;
  DessineMarques(g);
  EXPECT_GT(s.lignes, avant);
  g.canvas = nullptr;
}

TEST_F(EquivalencesTest, NomDeLaDerivee) {
  EXPECT_EQ(NomDerivee("pH"), "derpH");
  AjouteExperimentale("derpH", Variable);
  EXPECT_EQ(NomDerivee("pH"), "derpH0");
}

}  // namespace
