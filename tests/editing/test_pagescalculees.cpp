// Pages made from other pages: the computed page (common range, linear
// interpolation, the combinations and their NaN cases, page(n)), the change
// of a page's point count (rows spread again, one in N), the copy
// of a page and the distribution of columns into pages.
#include <cmath>
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "editing/operationspages.h"
#include "editing/pagescalculees.h"
#include "numeric/enumerations.h"

namespace {

class PagesCalculees : public DocumentTest {
protected:
  // Experimental variables named in order; pages appended by page().
  static void variables(std::initializer_list<const char*> noms) {
    for (const char* n : noms) AjouteExperimentale(n, Variable);
    ConstruitListes();
  }
  // A page whose column c holds f(c, i).
  template <class F>
  static Tpage* page(int n, F f) {
    EXPECT_TRUE(NouvellePage());
    Tpage* p = pages[NbrePages];
    p->setNmes(n);
    for (int c = 0; c < NbreGrandeurs; ++c)
      if (grandeurs[c]->genreG == Variable)
        for (int i = 0; i < n; ++i) p->ValeurVar[c][i] = f(c, i);
    return p;
  }
  static std::vector<int> codes() {
    std::vector<int> r;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::maj) r.push_back(e.contexte);
    return r;
  }
};

TEST(CombineValeurs, Cas) {
  const double N = NaNd;
  struct Cas {
    TcalculPage op;
    std::vector<double> v;
    double attendu;  // NaN: NaN expected
  };
  const Cas cas[] = {
      {TcalculPage::somme, {1, 2, 3}, 6},
      {TcalculPage::moyenne, {1, 2, 3}, 2},
      {TcalculPage::maximum, {1, 5, 3}, 5},
      {TcalculPage::minimum, {4, -5, 3}, -5},
      {TcalculPage::ecartType, {2, 4, 4, 4, 5, 5, 7, 9}, std::sqrt(32.0 / 7)},
      {TcalculPage::ecartType, {0.1, 0.1, 0.1}, 0},  // never the root of a tiny negative
      {TcalculPage::maximum, {N, 2, N}, 2},
      {TcalculPage::minimum, {N, 2, 1}, 1},
      {TcalculPage::maximum, {N, N}, N},  // never -1e36
      {TcalculPage::minimum, {N, N}, N},  // never +1e36
      {TcalculPage::somme, {1, N}, N},
      {TcalculPage::moyenne, {N, 1}, N},
      {TcalculPage::ecartType, {3}, N},  // one page: n - 1 = 0
      {TcalculPage::somme, {}, N},
  };
  for (const Cas& c : cas) {
    const double r = CombineValeurs(c.op, c.v.data(), static_cast<int>(c.v.size()));
    if (std::isnan(c.attendu)) EXPECT_TRUE(std::isnan(r)) << static_cast<int>(c.op);
    else EXPECT_NEAR(r, c.attendu, 1e-12) << static_cast<int>(c.op);
  }
}

TEST(InterpoleLineaire, Cas) {
  const TVecteur x = {0, 2, 3, 5}, y = {0, 20, 40, 0};
  EXPECT_DOUBLE_EQ(InterpoleLineaire(x, y, 4, 2, 2.5), 30);
  EXPECT_DOUBLE_EQ(InterpoleLineaire(x, y, 4, 0, -1), 0);
  EXPECT_DOUBLE_EQ(InterpoleLineaire(x, y, 4, 1, 2), 20);
  EXPECT_DOUBLE_EQ(InterpoleLineaire(x, y, 4, 4, 9), 0);
}

// Pages 0..10 and 2..12 give a page over 2..10 with the first page's points.
TEST_F(PagesCalculees, ZoneCommuneEtMoyenne) {
  variables({"t", "y"});
  page(11, [](int c, int i) { return c == 0 ? i : 10.0 * i; });
  page(11, [](int c, int i) { return c == 0 ? i + 2.0 : 100.0; });
  journalHooks().entrees.clear();
  ASSERT_EQ(CalculePage(TcalculPage::moyenne, "").etat, TresultatCalculPage::cree);
  ASSERT_EQ(NbrePages, 3);
  Tpage& q = *pages[3];
  EXPECT_FALSE(q.Experimentale);
  ASSERT_EQ(q.nmes(), 9);
  for (int k = 0; k < 9; ++k) {
    EXPECT_DOUBLE_EQ(q.ValeurVar[0][k], k + 2);
    EXPECT_DOUBLE_EQ(q.ValeurVar[1][k], (10.0 * (k + 2) + 100) / 2);
  }
  EXPECT_EQ(q.CommentaireP, "Mo&yenne(1..2)");
  EXPECT_EQ(codes(), std::vector<int>{MajAjoutPage});
  // The computed page takes no part in the next one.
  ASSERT_EQ(CalculePage(TcalculPage::somme, "").etat, TresultatCalculPage::cree);
  EXPECT_EQ(pages[4]->nmes(), 9);
  EXPECT_EQ(pages[4]->CommentaireP, "&Somme(1..2)");
}

TEST_F(PagesCalculees, Interpolation) {
  variables({"t", "y"});
  const double t1[] = {0, 1, 2.5, 4};
  page(4, [&](int c, int i) { return c == 0 ? t1[i] : 0.0; });
  const double t2[] = {0, 2, 3, 4}, y2[] = {0, 20, 40, 60};
  page(4, [&](int c, int i) { return c == 0 ? t2[i] : y2[i]; });
  ASSERT_EQ(CalculePage(TcalculPage::maximum, "").etat, TresultatCalculPage::cree);
  EXPECT_DOUBLE_EQ(pages[3]->ValeurVar[1][2], 30);  // page 2 at 2.5, between 2 and 3
  EXPECT_DOUBLE_EQ(pages[3]->ValeurVar[1][1], 10);
}

TEST_F(PagesCalculees, ExpressionEtErreurs) {
  variables({"t", "y"});
  for (int k = 1; k <= 3; ++k) page(5, [k](int c, int i) { return c == 0 ? i : k * 10.0 + i; });
  pages[1]->Experimentale = false;  // page(n) uses the pages it names whatever their flag
  ASSERT_EQ(CalculePage(TcalculPage::autres, "page(1)-page(2)").etat, TresultatCalculPage::cree);
  EXPECT_DOUBLE_EQ(pages[4]->ValeurVar[1][3], -10);
  EXPECT_EQ(pages[4]->CommentaireP, "page(1)-page(2)");
  ASSERT_EQ(CalculePage(TcalculPage::autres, "y(3)*2").etat, TresultatCalculPage::cree);
  EXPECT_DOUBLE_EQ(pages[5]->ValeurVar[1][1], 62);
  // A page number beyond the pages marks nothing: an empty page.
  ASSERT_EQ(CalculePage(TcalculPage::autres, "page(40)").etat, TresultatCalculPage::cree);
  EXPECT_EQ(pages[6]->nmes(), 0);
  EXPECT_EQ(pages[6]->CommentaireP, "page(40)");
  // A faulty expression keeps the dialog open; page() is refused again afterwards.
  const int avant = NbrePages;
  EXPECT_EQ(CalculePage(TcalculPage::autres, "page(1)*+").etat, TresultatCalculPage::erreurExpression);
  EXPECT_EQ(NbrePages, avant);
  EXPECT_FALSE(fonctionPagePermise);
  // Ranges that do not meet.
  page(3, [](int c, int i) { return c == 0 ? 100.0 + i : 1.0; });
  EXPECT_EQ(CalculePage(TcalculPage::somme, "").etat, TresultatCalculPage::pasDeZone);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messagePasDeZoneCommune);
  // Standard deviation over one page: NaN, no trap.
  for (int p = 1; p <= NbrePages; ++p) pages[p]->Experimentale = p == 2;
  ASSERT_EQ(CalculePage(TcalculPage::ecartType, "").etat, TresultatCalculPage::cree);
  EXPECT_TRUE(std::isnan(pages[NbrePages]->ValeurVar[1][0]));
}

TEST_F(PagesCalculees, MaximumDesNaN) {
  variables({"t", "y"});
  for (int k = 0; k < 2; ++k) page(3, [](int c, int i) { return c == 0 ? i : NaNd; });
  ASSERT_EQ(CalculePage(TcalculPage::maximum, "").etat, TresultatCalculPage::cree);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(pages[3]->ValeurVar[1][i]));
}

TEST_F(PagesCalculees, Decimation) {
  variables({"t", "y"});
  Tpage* q = page(10, [](int, int i) { return i; });
  DecimeUnSurN(*q, 4);
  ASSERT_EQ(q->nmes(), 2);
  EXPECT_DOUBLE_EQ(q->ValeurVar[0][1], 4);
  EXPECT_EQ(PasNombrePoints(100, true), 128);
  EXPECT_EQ(PasNombrePoints(128, true), 256);
  EXPECT_EQ(PasNombrePoints(100, false), 64);
  EXPECT_EQ(PasNombrePoints(64, false), 32);
  EXPECT_EQ(PasNombrePoints(16, false), 16);
  EXPECT_EQ(PasNombrePoints(MaxPoints, true), MaxPoints);
}

// Rows spread again, up and down, on curves of known value: the count
// asked, the abscissa at equal steps from the data's first to its last
// value, and every value on the curve at its abscissa (a straight line
// exactly; a parabola and a sine sampled 16 times a period within the
// interpolation's accuracy).
TEST_F(PagesCalculees, ReechantillonnageSurLesDonnees) {
  struct Courbe {
    const char* nom;
    double (*f)(double);
    double tolerance;  // of the values' range, rows coming or going
  };
  constexpr double deuxPi = 2 * 3.14159265358979323846;
  const Courbe courbes[] = {
      {"droite", [](double t) { return 2 * t + 1; }, 1e-12},
      {"parabole", [](double t) { return t * t; }, 0.002},
      {"sinus", [](double t) { return std::sin(deuxPi * t / 8); }, 0.005},
  };
  const struct {
    int ancien, nouveau;
  } tailles[] = {{10, 16}, {10, 5}, {10, 11}, {64, 1024}, {100, 37}, {100, 128}, {37, 16}, {16, 100}};
  variables({"t", "x", "y"});
  for (const Courbe& c : courbes)
    for (const auto& [ancien, nouveau] : tailles) {
      // t = 0, 0.5 ... on ancien rows (the report's 10 rows end at 4.5).
      Tpage* p = page(ancien, [&](int k, int i) { return k == 0 ? 0.5 * i : k == 1 ? c.f(0.5 * i) : -c.f(0.5 * i); });
      const double fin = 0.5 * (ancien - 1);
      double mini = 1e300, maxi = -1e300;
      for (int i = 0; i < ancien; ++i) {
        mini = std::min(mini, c.f(0.5 * i));
        maxi = std::max(maxi, c.f(0.5 * i));
      }
      ChangeNombrePoints(*p, nouveau, 0);
      const std::string cas = std::string(c.nom) + " " + std::to_string(ancien) + "->" + std::to_string(nouveau);
      ASSERT_EQ(p->nmes(), nouveau) << cas;
      // The same interpolation, and so the same accuracy, both ways.
      const double tolerance = c.tolerance * std::max(1.0, maxi - mini);
      for (int m = 0; m < nouveau; ++m) {
        const double t = fin * m / (nouveau - 1);
        EXPECT_NEAR(p->ValeurVar[0][m], t, 1e-12 * fin) << cas << " ligne " << m;
        EXPECT_NEAR(p->ValeurVar[1][m], c.f(t), tolerance) << cas << " ligne " << m;
        EXPECT_NEAR(p->ValeurVar[2][m], -c.f(t), tolerance) << cas << " ligne " << m;
      }
    }
  // The same count changes nothing.
  Tpage* r = page(10, [](int, int i) { return i * i; });
  ChangeNombrePoints(*r, 10, 0);
  ASSERT_EQ(r->nmes(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r->ValeurVar[1][i], i * i);
}

// A sampled sine upsampled: within 1e-3 of its amplitude of the sine away from the ends.
TEST_F(PagesCalculees, SurechantillonnageSinc) {
  variables({"t", "y"});
  const double w = 2 * 3.14159265358979323846 / 16;  // 16 points a period
  Tpage* p = page(200, [w](int c, int i) { return c == 0 ? i : std::sin(w * i); });
  ReechantillonnePage(*p, 800);
  ASSERT_EQ(p->nmes(), 800);
  EXPECT_DOUBLE_EQ(p->ValeurVar[0][799], 199);
  for (int m = 100; m < 700; ++m) EXPECT_NEAR(p->ValeurVar[1][m], std::sin(w * p->ValeurVar[0][m]), 1e-3) << m;
}

// Every quantity is interpolated, however many there are (the report's
// table: t, a1 ... a7 with ak = k·t + k, 10 rows to 16 and back to 7).
TEST_F(PagesCalculees, ToutesLesGrandeursInterpolees) {
  variables({"t", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"});
  Tpage* p = page(10, [](int c, int i) { return c == 0 ? i : c * i + c; });
  for (const int nouveau : {16, 7}) {
    const int ancien = p->nmes();
    const double fin = p->ValeurVar[0][ancien - 1];
    ReechantillonnePage(*p, nouveau);
    ASSERT_EQ(p->nmes(), nouveau);
    for (int c = 1; c <= 12; ++c)
      for (int m = 0; m < nouveau; ++m) {
        const double t = fin * m / (nouveau - 1);
        EXPECT_NEAR(p->ValeurVar[c][m], c * t + c, 1e-9) << "a" << c << " ligne " << m << " sur " << nouveau;
      }
  }
}

// Each model's fit range covers the same stretch of the abscissa after the
// rows are spread again: 10 rows t = 0..9 to 19 rows t = 0, 0.5 ... 9.
TEST_F(PagesCalculees, BornesDesModelesGardees) {
  variables({"t", "y"});
  Tpage* p = page(10, [](int c, int i) { return c == 0 ? i : 2.0 * i; });
  p->Debut[1] = 2;
  p->Fin[1] = 6;
  p->Debut[2] = 0;
  p->Fin[2] = 9;
  ChangeNombrePoints(*p, 19, 0);
  ASSERT_EQ(p->nmes(), 19);
  EXPECT_EQ(p->Debut[1], 4);  // t = 2
  EXPECT_EQ(p->Fin[1], 12);   // t = 6
  EXPECT_EQ(p->Debut[2], 0);
  EXPECT_EQ(p->Fin[2], 18);
  EXPECT_EQ(p->Fin[3], -1);  // no range set stays so
  // Down to 4 rows t = 0, 3, 6, 9: the rows within t = 2..6 are t = 3 and 6.
  ChangeNombrePoints(*p, 4, 0);
  EXPECT_EQ(p->Debut[1], 1);
  EXPECT_EQ(p->Fin[1], 2);
}

TEST_F(PagesCalculees, Copie) {
  variables({"t", "x", "z"});
  page(10, [](int c, int i) { return (c + 1) * i; });
  TcopiePage c;
  c.expressionX = "t";
  c.expressionY = "x";
  ASSERT_EQ(CopiePage(c).etat, TresultatCopie::copiee);
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->CommentaireP, "Recopie de la page1 : t=t x=x");
  for (int k = 0; k < 10; ++k)
    for (int g = 0; g < 3; ++g) EXPECT_DOUBLE_EQ(pages[2]->ValeurVar[g][k], pages[1]->ValeurVar[g][k]);
  c.expressionY = "2*x";
  c.nbrePages = 2;
  c.nouveauNmes = 5;
  ASSERT_EQ(CopiePage(c).pagesCreees, 2);
  EXPECT_EQ(NbrePages, 4);
  EXPECT_EQ(pageCourante, 4);
  EXPECT_EQ(pages[4]->nmes(), 5);  // 10 rows spread to 5: t = 0, 2.25, 4.5, 6.75, 9
  EXPECT_DOUBLE_EQ(pages[4]->ValeurVar[0][3], 6.75);
  EXPECT_DOUBLE_EQ(pages[4]->ValeurVar[1][3], 2 * 2 * 6.75);
  EXPECT_DOUBLE_EQ(pages[4]->ValeurVar[2][3], 3 * 6.75);
  c.expressionX = "t*+";
  EXPECT_EQ(CopiePage(c).etat, TresultatCopie::erreurX);
  EXPECT_EQ(NbrePages, 4);
  // The page table fills: the pages made so far stay.
  c.expressionX = "t";
  c.nbrePages = 16;
  for (int k = 0; k < 2; ++k) CopiePage(c);
  EXPECT_EQ(NbrePages, MaxPages);
  EXPECT_EQ(CopiePage(c).etat, TresultatCopie::pagesPleines);
}

TEST_F(PagesCalculees, Distribution) {
  variables({"t", "x1", "x2", "x3"});
  for (int k = 1; k <= 2; ++k) page(4, [k](int c, int i) { return 100.0 * k + 10 * c + i; });
  pages[1]->CommentaireP = "A";
  pages[2]->CommentaireP = "B";
  ASSERT_TRUE(DistribuePages({true, false, false, false}));
  ASSERT_EQ(NbrePages, 6);
  const int xxx = IndexNom("XXX");
  ASSERT_LT(xxx, NbreGrandeurs);
  EXPECT_EQ(IndexNom("x1"), GrandeurInconnue);
  const char* commentaires[] = {"A grandeur=x1", "A grandeur=x2", "A grandeur=x3",
                                "B grandeur=x1", "B grandeur=x2", "B grandeur=x3"};
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(pages[p]->CommentaireP, commentaires[p - 1]);
    const int k = p <= 3 ? 1 : 2, u = (p - 1) % 3 + 1;
    EXPECT_DOUBLE_EQ(pages[p]->ValeurVar[IndexNom("t")][2], 100.0 * k + 2);
    EXPECT_DOUBLE_EQ(pages[p]->ValeurVar[xxx][2], 100.0 * k + 10 * u + 2);
  }
}

TEST_F(PagesCalculees, DistributionCasLimites) {
  variables({"t", "x"});
  page(3, [](int c, int i) { return c * 10.0 + i; });
  // Every variable kept: nothing to distribute, nothing lost.
  EXPECT_FALSE(DistribuePages({true, true}));
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 3);
  // Nothing checked: the first variable is kept.
  ASSERT_TRUE(DistribuePages({false, false}));
  EXPECT_EQ(NbrePages, 1);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("XXX")][1], 11);
  EXPECT_NE(IndexNom("t"), GrandeurInconnue);
}

}  // namespace

// Resampling puts the chosen quantity (the first variable) on a regular
// step from its first value to its last, however uneven its rows, and every
// other quantity at the same places the same way: a quantity proportional
// to another on every row stays so (Rc = U/I = 0.1 on every measured row,
// so on every resampled row). With U itself chosen as with t chosen, rows
// coming and going.
TEST_F(PagesCalculees, ReechantillonnageSurUnPasRegulier) {
  const struct {
    std::initializer_list<const char*> noms;
    double (*choisie)(int);
  } documents[] = {
      {{"U", "I"}, [](int i) { return 1 + 0.3 * i + 0.05 * i * i; }},
      {{"t", "U", "I"}, [](int i) { return i + 0.4 * std::sin(1.3 * i); }},
  };
  for (const auto& d : documents)
    for (const auto& [ancien, nouveau] : {std::pair{20, 7}, {20, 53}, {20, 20 * 3 - 1}}) {
      SCOPED_TRACE(std::string(*d.noms.begin()) + " " + std::to_string(ancien) + "->" + std::to_string(nouveau));
      TearDown();
      SetUp();
      variables(d.noms);
      const int iU = IndexNom("U"), iI = IndexNom("I");
      Tpage* p = page(ancien, [&](int c, int i) {
        const double x = d.choisie(i);
        if (c == 0) return x;
        const double u = iU == 0 ? x : 2 + std::sin(x);
        return c == iU ? u : u / 0.1;
      });
      const double premier = d.choisie(0), dernier = d.choisie(ancien - 1);
      ChangeNombrePoints(*p, nouveau, 0);
      ASSERT_EQ(p->nmes(), nouveau);
      for (int m = 0; m < nouveau; ++m) {
        EXPECT_NEAR(p->ValeurVar[0][m], premier + (dernier - premier) * m / (nouveau - 1), 1e-12 * dernier) << m;
        EXPECT_NEAR(p->ValeurVar[iU][m] / p->ValeurVar[iI][m], 0.1, 1e-12) << m;
      }
    }
}

// Fewer rows: no value of the old rows stays past the new last row (the
// table's entry row shows nothing), by resampling as by one row in N.
TEST_F(PagesCalculees, ReechantillonnageSansLigneAncienne) {
  variables({"t", "x", "y"});
  for (const auto& [nouveau, unSurN] : {std::pair{7, 0}, {10, 2}, {6, 3}}) {
    Tpage* p = page(20, [](int c, int i) { return c + 10.0 * i; });
    ChangeNombrePoints(*p, nouveau, unSurN);
    ASSERT_EQ(p->nmes(), nouveau);
    for (int c = 0; c < 3; ++c)
      for (int r = nouveau; r <= 20; ++r)
        EXPECT_TRUE(std::isnan(p->ValeurVar[c][r])) << "colonne " << c << " ligne " << r << " sur " << nouveau;
  }
}
