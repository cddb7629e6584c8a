// The intersections of successive models shown as reticle marks of the
// current page, and the model cursor table's reading of the data curve.
#include <cmath>

#include "graphwindow/aide_graphevariab.h"
#include "numeric/dossiers.h"

namespace {

class IntersectionsTest : public GrapheVariabTest {
protected:
  // y = |x - 5| on x = 0..10: two lines meeting at (5, 0).
  void SetUp() override {
    GrapheVariabTest::SetUp();
    std::vector<double> x = suite(11, 0, 1), y;
    for (double v : x) y.push_back(std::abs(v - 5));
    pageDe({"x", "y"}, {"", "V"}, {x, y});
    slot(1, "x", "y");
  }
  // The models typed, their ranges set, fitted and reported.
  void deuxDroites(const std::vector<std::string>& lignes) {
    f->panneauModele = true;
    f->setLignesModele(lignes);
    f->WMCalcul(TcodeCalcul::valide);
    pages[1]->Debut[1] = 0;
    pages[1]->Fin[1] = 5;
    pages[1]->Debut[2] = 6;
    pages[1]->Fin[2] = 10;
    f->WMCalcul(TcodeCalcul::ajuste);
    f->modelisation.MajResultat();
  }
  std::vector<Tequivalence>& marques() { return f->G(1).Equivalences[1]; }
  int nbreIntersections(int k) {
    int n = 0;
    for (const Tequivalence& e : marques())
      if (e.ligneRappel == lrReticule && e.indexModele == k) ++n;
    return n;
  }
};

}  // namespace

// Two straight lines: one reticle mark of model 2 at the intersection,
// moved rather than doubled at the next paint; it goes with model 2.
TEST_F(IntersectionsTest, UneMarqueParIntersection) {
  deuxDroites({"y=a*x+b", "y=c*x+d"});
  ASSERT_TRUE(f->modelisation.IntersectionVisible);
  ASSERT_NEAR(pages[1]->X_inter[2], 5, 1e-9);
  construit();
  f->EquivalencesIntersection(1);
  ASSERT_EQ(nbreIntersections(2), 1);
  const Tequivalence& e = marques().front();
  EXPECT_NEAR(e.ve, 5, 1e-9);
  EXPECT_NEAR(e.phe, 0, 1e-9);
  EXPECT_EQ(e.mondepH, 1);
  EXPECT_EQ(e.varY, f->G(1).monde[1].Axe);
  EXPECT_EQ(LigneRappelCourante, lrReticule);
  // A later paint moves it.
  pages[1]->X_inter[2] = 4.5;
  f->EquivalencesIntersection(1);
  ASSERT_EQ(nbreIntersections(2), 1);
  EXPECT_DOUBLE_EQ(marques().front().ve, 4.5);
  // Model 2 deleted: the mark goes.
  f->setLignesModele({"y=a*x+b"});
  f->WMCalcul(TcodeCalcul::ajuste);
  f->modelisation.MajResultat();
  ASSERT_EQ(NbreModele, 1);
  f->EquivalencesIntersection(1);
  EXPECT_EQ(nbreIntersections(2), 0);
}

// When the mark is removed, by case.
TEST_F(IntersectionsTest, RetraitSelonLesCas) {
  const struct {
    const char* cas;
    void (*prepare)(TgrapheVariab&);
  } cas[] = {
      {"point invalide", [](TgrapheVariab&) { pages[1]->X_inter[2] = NAN; }},
      {"intersections cachées", [](TgrapheVariab& f) { f.modelisation.IntersectionVisible = false; }},
      {"article décoché", [](TgrapheVariab& f) { f.IntersectionItemClick(); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    deuxDroites({"y=a*x+b", "y=c*x+d"});
    f->intersectionCochee = true;
    f->EquivalencesIntersection(1);
    ASSERT_EQ(nbreIntersections(2), 1);
    // Another reticle mark, not an intersection, stays.
    Tequivalence autre;
    autre.ligneRappel = lrReticule;
    autre.indexModele = 0;
    marques().push_back(autre);
    c.prepare(*f);
    f->EquivalencesIntersection(1);
    EXPECT_EQ(nbreIntersections(2), 0);
    EXPECT_EQ(nbreIntersections(0), 1);
    marques().clear();
  }
}

// The cursor table reads the drawn data curve: the drawn point nearest to
// the typed coordinate within 16 pixels gives the other one.
TEST_F(IntersectionsTest, LectureSurLaCourbeDeDonnees) {
  construit();
  TgrapheKor& g = f->G(1);
  ASSERT_FALSE(g.courbes.empty());
  TCourbe& c = *g.courbes.front();
  c.trace.set(trLigne);
  // Worlds: x 0..10 over pixels 0..100, y 0..10 over pixels 100..0.
  g.monde[0].a = 10;
  g.monde[0].b = 0;
  g.monde[1].a = -10;
  g.monde[1].b = 100;
  for (int m : {0, 1}) {
    g.monde[static_cast<std::size_t>(m)].miniInt = -1000;
    g.monde[static_cast<std::size_t>(m)].maxiInt = 1000;
  }
  c.valXe = {0, 20, 50, 80};
  c.valYe = {90, 60, 100, 40};
  c.finE = 4;
  double r = 0;
  int monde = 0;
  ASSERT_TRUE(f->ChercheCourbeDonnees(false, 5.1, r, monde));  // pixel 51: point 2
  EXPECT_NEAR(r, 0, 1e-12);
  EXPECT_EQ(monde, 1);
  ASSERT_TRUE(f->ChercheCourbeDonnees(true, 4.2, r, monde));  // pixel 58: point 1
  EXPECT_NEAR(r, 2, 1e-12);
  // Nothing drawn within 16 pixels.
  EXPECT_FALSE(f->ChercheCourbeDonnees(false, -3, r, monde));
  // No drawn point at all.
  c.finE = 0;
  EXPECT_FALSE(f->ChercheCourbeDonnees(true, 4.2, r, monde));
}

// A new document hides the intersections until its own fit reports them.
TEST_F(IntersectionsTest, NouveauDocumentCacheLesIntersections) {
  deuxDroites({"y=a*x+b", "y=c*x+d"});
  ASSERT_TRUE(f->modelisation.IntersectionVisible);
  f->WMKorMaj(MajNouveau, 0);
  EXPECT_FALSE(f->modelisation.IntersectionVisible);
}
