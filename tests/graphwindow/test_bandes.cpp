// Confidence and prediction bands of a straight-line model: their curves
// in the build, their values at paint time against the closed form of the
// least-squares line.
#include <cmath>

#include "graphwindow/aide_graphevariab.h"
#include "numeric/lois.h"

namespace {

const std::vector<double> tB = {0, 1, 2, 3, 4, 5};
const std::vector<double> yB = {1.2, 2.8, 5.3, 6.9, 9.2, 10.8};

class BandesTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "y"}, {"s", "m"}, {tB, yB});
    slot(1, "t", "y");
  }
  // Curves of band b.
  std::vector<TCourbe*> bandes(int b) {
    std::vector<TCourbe*> r;
    for (auto& c : f->G(1).courbes)
      if (c->IndexBande == b) r.push_back(c.get());
    return r;
  }
  // Half width of the 95 % band of the least-squares line at x, written
  // out from its textbook form: t(n-2) s sqrt(1/n + (x - xm)^2 / Sxx),
  // with 1 more under the root for a new point.
  static double demiLargeur(double x, bool prediction) {
    const double n = static_cast<double>(tB.size());
    double xm = 0, ym = 0;
    for (std::size_t i = 0; i < tB.size(); ++i) {
      xm += tB[i] / n;
      ym += yB[i] / n;
    }
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < tB.size(); ++i) {
      sxx += (tB[i] - xm) * (tB[i] - xm);
      sxy += (tB[i] - xm) * (yB[i] - ym);
    }
    const double a = sxy / sxx, b = ym - a * xm;
    double sse = 0;
    for (std::size_t i = 0; i < tB.size(); ++i) sse += std::pow(yB[i] - a * tB[i] - b, 2);
    const double s = std::sqrt(sse / (n - 2));
    return StudentT95(static_cast<int>(n) - 2) * s *
           std::sqrt((prediction ? 1.0 : 0.0) + 1 / n + (x - xm) * (x - xm) / sxx);
  }
  void echelle() {
    Tmonde& w = f->G(1).monde[0];
    w.Graduation = gLin;
    w.mini = -1;
    w.maxi = 6;
  }
};

}  // namespace

// Which band curves a straight-line model gets, by option.
TEST_F(BandesTest, CourbesSelonLesOptions) {
  const struct {
    bool confiance, prediction;
    std::size_t b1, b2, b3, b4;
  } cas[] = {{true, false, 1, 1, 0, 0}, {false, true, 0, 0, 1, 1}, {true, true, 1, 1, 1, 1}, {false, false, 0, 0, 0, 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.confiance << c.prediction);
    BandeConfiance = c.confiance;
    BandePrediction = c.prediction;
    ajuste({"y=a*t+b"});
    ASSERT_TRUE(pages[1]->ModeleCalcule);
    construit();
    EXPECT_EQ(bandes(1).size(), c.b1);
    EXPECT_EQ(bandes(2).size(), c.b2);
    EXPECT_EQ(bandes(3).size(), c.b3);
    EXPECT_EQ(bandes(4).size(), c.b4);
    for (int b = 1; b <= 4; ++b)
      for (TCourbe* k : bandes(b)) {
        EXPECT_EQ(k->IndexModele, 1);
        EXPECT_FALSE(k->CourbeExp);
        EXPECT_TRUE(k->trace.test(trLigne));
        EXPECT_TRUE(k->Adetruire);
        EXPECT_EQ(k->valX.size(), 256u);
        EXPECT_EQ(k->Couleur, b <= 2 ? clGreen : clLime);
        EXPECT_EQ(k->StyleT, b <= 2 ? psDot : psDash);
      }
  }
}

// A model that is not a straight line has no band.
TEST_F(BandesTest, PasDeBandeHorsDroite) {
  BandeConfiance = BandePrediction = true;
  ajuste({"y=a*t^2+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  construit();
  for (int b = 1; b <= 4; ++b) EXPECT_TRUE(bandes(b).empty());
}

// The bands' values around the fitted line equal the closed form at three
// abscissas, and the prediction band is wider than the confidence band.
TEST_F(BandesTest, ValeursDeLaFormeFermee) {
  BandeConfiance = BandePrediction = true;
  ajuste({"y=a*t+b"});
  construit();
  echelle();
  f->GenereBandes(1);
  const double a = valeur("a"), b = valeur("b");
  TCourbe* haut = bandes(1).at(0);
  TCourbe* bas = bandes(2).at(0);
  TCourbe* hautP = bandes(3).at(0);
  TCourbe* basP = bandes(4).at(0);
  ASSERT_GT(haut->finC, 100);
  EXPECT_EQ(bas->finC, haut->finC);
  EXPECT_EQ(hautP->finC, haut->finC);
  EXPECT_DOUBLE_EQ(haut->valX[0], -1);
  EXPECT_NEAR(haut->valX[static_cast<std::size_t>(haut->finC)], 6, 1e-12);
  const int fin = haut->finC;
  for (int i : {0, fin / 3, fin}) {
    SCOPED_TRACE(i);
    const auto k = static_cast<std::size_t>(i);
    const double x = haut->valX[k];
    EXPECT_DOUBLE_EQ(bas->valX[k], x);
    const double y = a * x + b;
    EXPECT_NEAR(haut->valY[k], y + demiLargeur(x, false), 1e-9);
    EXPECT_NEAR(bas->valY[k], y - demiLargeur(x, false), 1e-9);
    EXPECT_NEAR(hautP->valY[k], y + demiLargeur(x, true), 1e-9);
    EXPECT_NEAR(basP->valY[k], y - demiLargeur(x, true), 1e-9);
    EXPECT_GT(hautP->valY[k] - basP->valY[k], haut->valY[k] - bas->valY[k]);
  }
}

// The band follows the model's fit range: a range of two points leaves no
// spread to measure and no band is drawn.
TEST_F(BandesTest, IntervalleTropCourt) {
  BandeConfiance = true;
  ajuste({"y=a*t+b"});
  pages[1]->Debut[1] = 0;
  pages[1]->Fin[1] = 1;
  construit();
  echelle();
  f->GenereBandes(1);
  EXPECT_EQ(bandes(1).at(0)->finC, -1);
  EXPECT_EQ(bandes(2).at(0)->finC, -1);
}
