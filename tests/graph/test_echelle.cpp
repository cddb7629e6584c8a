// Automatic scaling: the world search and its widening, the layout of the
// plot, stacked lanes, orthonormal and common-zero frames, the messages the
// scaling leaves for its owner, and the zoom and tick-drag operations.
#include "aide_graphe.h"
#include "document/grandeur.h"

using namespace aide_graphe;

namespace {

// Fixture shared by the scaling tests: each test adds curves to g through courbe(), runs
// ChercheMonde() and then reads the resulting worlds, layout and flags. In g.monde, index 0 is the
// abscissa and the indices from 1 are the ordinate worlds.
class EchelleTest : public GrapheTest {
protected:
  // A graph of 600 x 368 pixels with 7 x 14 characters and a margin of 5.
  void SetUp() override {
    GrapheTest::SetUp();
    // These sizes are what the pixel values expected below are computed from, so changing one of
    // them shifts the layout assertions.
    g.LimiteFenetre = TRect{0, 0, 600, 368};
    g.LargCarac = 7;
    g.HautCarac = 14;
    g.Marge = 5;
    g.OptionGraphe.reset();
    gx.nom = "x";
    gy.nom = "y";
  }
  // Stores copies of x and y, x first, then hands references to those copies to the graph. For the
  // first curve vecteurs[0] is therefore x and vecteurs[1] is y, which some tests rely on to reuse
  // or alter the data.
  TCourbe* courbe(const TVecteur& x, const TVecteur& y, int m = 1) {
    vecteurs.push_back(std::make_unique<TVecteur>(x));
    const TVecteur& vx = *vecteurs.back();
    vecteurs.push_back(std::make_unique<TVecteur>(y));
    const TVecteur& vy = *vecteurs.back();
    return g.AjouteCourbe(vx, vy, m, static_cast<int>(x.size()), &gx, &gy, 1);
  }
  TgrapheKor g;
  Tgrandeur gx, gy;
  // Held by pointer so that growth of this vector doesn't move the TVecteur objects whose
  // references were passed to AjouteCourbe.
  std::vector<std::unique_ptr<TVecteur>> vecteurs;
};

// A linear range gains 1/25 of its span on each side: 2..8 has a span of 6, hence 1.76..8.24. The
// widening doesn't cross zero: 0.2..10 would start at 0.2 - 0.392, so it starts at 0, while
// 0.5..10 starts at 0.5 - 0.38 = 0.12. Negative ranges mirror this.
TEST_F(EchelleTest, RechercheEtElargissement) {
  struct Cas {
    Tgraduation grad;
    bool zero, incertitudes;
    TVecteur v;
    double mini, maxi;
  } cas[] = {
      {gLin, false, false, {2, 5, 8}, 1.76, 8.24},
      {gLin, true, false, {2, 5, 8}, 0, 8.32},
      {gLin, false, false, {0.2, 10}, 0, 10.392},
      {gLin, false, false, {0.5, 10}, 0.12, 10.38},
      {gLin, false, false, {-8, -2}, -8.24, -1.76},
      {gLin, false, false, {-10, -0.2}, -10.392, 0},
      {gLog, false, false, {1.05, 30, 950}, -0.05, 3.05},
      // Room for the extreme points inside the frame: 1/50 of the span.
      {gLog, false, false, {2, 50}, std::log10(2.0) - std::log10(25.0) / 50, std::log10(50.0) + std::log10(25.0) / 50},
      {gdB, false, false, {1e-9, 0.5, 1}, -120, 0},
      {gdB, false, false, {1e-9, 1e-8}, -120, 20 * std::log10(1e-4)},
      {gInv, false, false, {2, 8}, 2, 8},
  };
  for (const Cas& c : cas) {
    Tmonde w;
    w.Graduation = c.grad;
    w.zeroInclus = c.zero;
    w.raz(false);
    // The last index goes 5 past the data on purpose: the search has to stop at the end of the
    // vector.
    EXPECT_TRUE(w.Trouve(c.v, nullptr, 0, static_cast<int>(c.v.size()) + 5));
    EXPECT_NEAR(w.mini, c.mini, 1e-9) << c.grad << " " << c.v[0];
    EXPECT_NEAR(w.maxi, c.maxi, 1e-9) << c.grad << " " << c.v[0];
  }
  // Bars of uncertainty count; TraceIncertitude widens an unchanged range.
  Tmonde w;
  w.zeroInclus = false;
  w.raz(false);
  // With uncertainties of 1 the extremes become 2 - 1 = 1 and 8 + 1 = 9; the span of 8 then adds
  // 8/25 = 0.32 on each side.
  const TVecteur v{2, 8}, u{1, 1};
  w.Trouve(v, &u, 0, 1);
  EXPECT_NEAR(w.mini, 1 - 0.32, 1e-12);
  EXPECT_NEAR(w.maxi, 9 + 0.32, 1e-12);
  const double l = w.maxi - w.mini;
  // 5 lies inside the range already found, so without TraceIncertitude a further search leaves the
  // width alone. With it, the same call adds 1/25 of the width at each end.
  w.Trouve(TVecteur{5}, nullptr, 0, 0);
  EXPECT_DOUBLE_EQ(w.maxi - w.mini, l);
  TraceIncertitude = true;
  w.Trouve(TVecteur{5}, nullptr, 0, 0);
  EXPECT_NEAR(w.maxi - w.mini, l * (1 + 2.0 / 25), 1e-9);
  // Empty or reversed ranges change nothing.
  const double mini = w.mini;
  w.Trouve(TVecteur{}, nullptr, 0, 3);
  w.Trouve(v, nullptr, 1, 0);
  w.Trouve(TVecteur{NaN, NaN}, nullptr, 0, 1);
  EXPECT_EQ(w.mini, mini);
}

// A zero has no logarithm: the world falls back to a linear graduation and raises the global
// LogImpossible, which MessagesEchelle later turns into a message.
TEST_F(EchelleTest, LogarithmeImpossible) {
  Tmonde w;
  w.Graduation = gLog;
  w.raz(false);
  w.Trouve(TVecteur{0, 10}, nullptr, 0, 1);
  EXPECT_EQ(w.Graduation, gLin);
  EXPECT_TRUE(LogImpossible);
}

// setDefaut opens a range that is too narrow by moving maxi only. The least width depends on the
// graduation: 0.001 for equal linear or inverse limits at 3, one decade for gLog (1 to 2), 20 for
// gdB (-10 to 10), 8 for gBits. A wide enough range such as 1..5 is untouched.
TEST_F(EchelleTest, ValeursParDefaut) {
  struct Cas {
    Tgraduation grad;
    double mini, maxi, attendu;
  } cas[] = {{gLin, 3, 3, 3.001}, {gInv, 3, 3, 3.001}, {gLog, 1, 1.05, 2},
             {gdB, -10, -9.5, 10}, {gBits, 0, 0.5, 8}, {gLin, 1, 5, 5}};
  for (const Cas& c : cas) {
    Tmonde w;
    w.Graduation = c.grad;
    w.mini = c.mini;
    w.maxi = c.maxi;
    w.setDefaut();
    EXPECT_DOUBLE_EQ(w.maxi, c.attendu) << c.grad;
  }
  // After raz with no search at all, the range becomes 1..2.
  Tmonde w;
  w.zeroInclus = false;
  w.raz(false);
  w.setDefaut();
  EXPECT_EQ(w.mini, 1);
  EXPECT_EQ(w.maxi, 2);
}

// SetMinMaxDefaut takes plain values and stores them in the space of the graduation, in increasing
// order: 5, -2 is swapped, and 2..4 on gInv becomes 1/4..1/2. The gdB range -20..20 spans 0 but
// doesn't set zeroInclus, because that 0 stands for the plain value 1.
TEST_F(EchelleTest, LimitesImposees) {
  struct Cas {
    Tgraduation grad;
    double min, max, mini, maxi;
    bool zero;
  } cas[] = {{gLin, 5, -2, -2, 5, true},     {gLin, 2, 5, 2, 5, false},
             {gLog, 10, 1000, 1, 3, false},  {gInv, 2, 4, 0.25, 0.5, false},
             {gdB, 0.1, 10, -20, 20, false}, {gBits, -3, 2000, 0, 255, true}};
  for (const Cas& c : cas) {
    Tmonde w;
    w.Graduation = c.grad;
    w.SetMinMaxDefaut(c.min, c.max);
    EXPECT_TRUE(w.defini);
    EXPECT_NEAR(w.mini, c.mini, 1e-12) << c.grad;
    EXPECT_NEAR(w.maxi, c.maxi, 1e-12) << c.grad;
    EXPECT_EQ(w.zeroInclus, c.zero) << c.grad;
    // gBits is left out of the round trip because its limits were cut to 0..255, so -3 and 2000
    // can't be recovered.
    if (c.grad != gBits) {
      w.GetMinMaxDefaut();
      EXPECT_NEAR(w.minDefaut, std::min(c.min, c.max), 1e-9) << c.grad;
      EXPECT_NEAR(w.maxDefaut, std::max(c.min, c.max), 1e-9) << c.grad;
    }
  }
  Tmonde w;
  // The pair 0, 1 isn't taken as imposed limits, and the world stays undefined.
  w.SetMinMaxDefaut(0, 1);
  EXPECT_FALSE(w.defini);
}

// A trStat curve gets more headroom than a plain one: 40 x 1.1 = 44, then the usual 1/25 gives
// 45.76, where a plain curve would stop at 41.6.
TEST_F(EchelleTest, CourbeStatistique) {
  TVecteur x{0, 1, 2, 3}, y{0, 40, 10, 20};
  courbe(x, y)->trace.set(trStat);
  g.ChercheMonde();
  EXPECT_TRUE(g.grapheOK);
  EXPECT_NEAR(g.monde[1].mini, 0, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 45.76, 1e-9);
}

TEST_F(EchelleTest, PlanEtConversions) {
  courbe({0, 10}, {0, 100});
  g.ChercheMonde();
  ASSERT_TRUE(g.grapheOK);
  // In pixels: Top is 19, Bottom 330 and Right 595. Left isn't checked against a constant.
  const TRect& r = g.LimiteCourbe;
  EXPECT_EQ(r.Top, 14 + 5);
  EXPECT_EQ(r.Bottom, 368 - 5 - 2 * 14 - 5);
  EXPECT_EQ(r.Right, 600 - 5);
  int xi, yi;
  // Pixel ordinates grow downwards, so the origin falls on Left and Bottom, and the largest values
  // are read back at Right and Top.
  g.WindowRT(0, 0, 1, xi, yi);
  EXPECT_EQ(xi, r.Left);
  EXPECT_EQ(yi, r.Bottom);
  double xr, yr;
  g.MondeRT(r.Right, r.Top, 1, xr, yr);
  EXPECT_NEAR(xr, g.monde[0].maxi, 1e-9);
  EXPECT_NEAR(yr, g.monde[1].maxi, 1e-9);
  EXPECT_EQ(g.monde[0].maxiInt, r.Right + 5);
  // Integer division: 311 / 32 = 9, so the limit lies at pixel 10, slightly above the frame.
  EXPECT_EQ(g.monde[1].miniInt, r.Top - (r.Bottom - r.Top) / 32);
  // Too small a graph draws nothing.
  g.LimiteFenetre = TRect{0, 0, 600, 40};
  // A world still marked as defined keeps its limits, so the flag is cleared to force a new
  // search. With a height of 40, Bottom would be 2, above Top at 19.
  g.monde[0].defini = false;
  g.ChercheMonde();
  EXPECT_FALSE(g.grapheOK);
  TgrapheKor vide;
  vide.LimiteFenetre = g.LimiteFenetre;
  vide.ChercheMonde();
  EXPECT_FALSE(vide.grapheOK);
}

TEST_F(EchelleTest, ColonnesEmpilees) {
  g.OptionGraphe.set(OgAnalyseurLogique);
  courbe({0, 1}, {0, 1}, 1);
  courbe({0, 1}, {0, 2}, 2);
  courbe({0, 1}, {0, 3}, 3);
  g.ChercheMonde();
  ASSERT_EQ(g.LimiteCourbe.Bottom - g.LimiteCourbe.Top, 330);
  const int haut = g.LimiteCourbe.Top;
  // The 330 pixels are shared into three lanes of 110. Each lane starts with 19 pixels (a
  // character height plus the margin) and leaves 91 for its curve, so the last one ends at 239 +
  // 91 = 330.
  const int lignes[] = {19, 129, 239};
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(g.monde[static_cast<std::size_t>(m)].courbeTop, haut + lignes[m - 1]) << m;
    EXPECT_EQ(g.monde[static_cast<std::size_t>(m)].courbeBottom, haut + lignes[m - 1] + 91) << m;
  }
  EXPECT_EQ(g.mondeDebut, 1);
  EXPECT_NEAR(g.monde[2].maxi, 2 + 2.0 / 25, 1e-12);
  // With a common scale, all three lanes take the largest maximum: 3 + 3/25 = 3.12.
  g.OptionGraphe.set(OgMemeEchelle);
  g.monde[0].defini = false;
  g.ChercheMonde();
  for (int m = 1; m <= 3; ++m) EXPECT_NEAR(g.monde[static_cast<std::size_t>(m)].maxi, 3.12, 1e-12);
}

// Equal scales only make sense for equal units. With seconds against metres, ChercheMonde drops
// the option itself and keeps two very different values of a, the number of pixels per unit.
TEST_F(EchelleTest, RepereOrthonorme) {
  g.OptionGraphe.set(OgOrthonorme);
  gx.setNomUnite("s");
  gy.setNomUnite("m");
  courbe({0, 0.1}, {0, 10});
  g.ChercheMonde();
  EXPECT_FALSE(g.OptionGraphe.test(OgOrthonorme));
  EXPECT_FALSE(g.verifierOrtho);
  EXPECT_GT(std::fabs(g.monde[0].a / g.monde[1].a), 100);
  // Same unit: one unit has the same length on both axes, the abscissa
  // compressed about its middle value.
  g.OptionGraphe.set(OgOrthonorme);
  gx.setNomUnite("m");
  g.monde[0].defini = false;
  g.ChercheMonde();
  EXPECT_TRUE(g.OptionGraphe.test(OgOrthonorme));
  EXPECT_NEAR(std::fabs(g.monde[0].a), std::fabs(g.monde[1].a), 1e-9);
  EXPECT_TRUE(g.monde[0].Orthonorme);
  EXPECT_FALSE(g.monde[1].Orthonorme);
  const double milieu = (g.monde[0].mini + g.monde[0].maxi) / 2;
  // The middle value must stay on the pixel it had before compression, when the range filled the
  // frame from Left to Right.
  EXPECT_NEAR(g.monde[0].a * milieu + g.monde[0].b,
              g.LimiteCourbe.Left + (g.LimiteCourbe.Right - g.LimiteCourbe.Left) * (milieu - 0) / g.monde[0].maxi, 1e-6);
  // The compressed range no longer fills the frame, so miniOrtho and maxiOrtho reach beyond the
  // searched limits on both sides.
  EXPECT_LT(g.monde[0].miniOrtho, g.monde[0].mini);
  EXPECT_GT(g.monde[0].maxiOrtho, g.monde[0].maxi);
  EXPECT_TRUE(g.verifierOrtho);  // a ratio beyond 100 asks the owner to check
  EXPECT_EQ(g.MessagesEchelle(), std::vector<std::string>({messageVerifierOrtho}));
  // The ordinate stretched: the ordinate is compressed instead.
  TgrapheKor h;
  h.LimiteFenetre = g.LimiteFenetre;
  h.OptionGraphe.reset();
  h.OptionGraphe.set(OgOrthonorme);
  const TVecteur x{0, 10}, y{0, 0.1};
  h.AjouteCourbe(x, y, 1, 2, &gx, &gx, 1);
  h.ChercheMonde();
  EXPECT_NEAR(std::fabs(h.monde[0].a), std::fabs(h.monde[1].a), 1e-9);
  EXPECT_TRUE(h.monde[1].Orthonorme);
  EXPECT_LT(h.monde[1].miniOrtho, h.monde[1].mini);
}

// A pixel is a * value + b, so b is the pixel of zero and an equal b puts both zeros at the same
// height. To allow it the ranges are extended: world 1 still meets the bottom of the frame and
// world 2 the top, with no data cut off.
TEST_F(EchelleTest, ZeroCommun) {
  g.OptionGraphe.set(OgMemeZero);
  courbe({0, 10}, {0, 10}, 1);
  courbe({0, 10}, {-5, 5}, 2);
  g.ChercheMonde();
  EXPECT_EQ(g.monde[1].b, g.monde[2].b);
  EXPECT_NEAR(g.monde[1].a * g.monde[1].mini + g.monde[1].b, g.monde[1].courbeBottom, 1e-9);
  EXPECT_NEAR(g.monde[2].a * g.monde[2].maxi + g.monde[2].b, g.monde[2].courbeTop, 1e-9);
  EXPECT_LE(g.monde[2].mini, -5);
  EXPECT_GE(g.monde[1].maxi, 10);
}

TEST_F(EchelleTest, GraduationDuZero) {
  g.OptionGraphe.set(OgZeroGradue);
  g.useDefaut = true;
  // The limits are imposed before the search, which uses them because useDefaut is set.
  g.monde[1].SetMinMaxDefaut(0.5, 100);
  courbe({-5, 5}, {1, 10});
  g.ChercheMonde();
  EXPECT_TRUE(g.GraduationZeroX);
  EXPECT_TRUE(g.GraduationZeroY);
  EXPECT_EQ(g.monde[1].mini, 0);  // 0.5 is below 1/100 of 100: stretched to zero
  // A second ordinate world clears the flag unless zeros are shared.
  courbe({-5, 5}, {1, 10}, 2);
  g.ChercheMonde();
  EXPECT_FALSE(g.GraduationZeroY);
  g.OptionGraphe.set(OgMemeZero);
  g.ChercheMonde();
  EXPECT_TRUE(g.GraduationZeroY);
}

TEST_F(EchelleTest, MessagesGardesPourLeProprietaire) {
  // An imposed step of 1 on 0..100 (0..104 once widened): 104 ticks. A new
  // search resets the worlds to automatic steps, so the step is imposed on
  // the found limits, as the manual scale does.
  courbe({0, 100}, {0, 100});
  g.ChercheMonde();
  EXPECT_FALSE(g.erreurGraduation);
  g.AutoTick = false;
  for (auto& w : g.monde) w.deltaAxe = 1;
  g.ChercheMonde();
  EXPECT_TRUE(g.grapheOK);
  // The imposed step isn't fatal: the world returns to automatic ticks, the graph is still drawn
  // and only the flag records the problem.
  EXPECT_TRUE(g.monde[0].autoTick);
  EXPECT_TRUE(g.erreurGraduation);
  // Values at or below zero on a logarithmic world.
  TgrapheKor h;
  h.LimiteFenetre = g.LimiteFenetre;
  h.HautCarac = 14;
  h.LargCarac = 7;
  h.monde[1].Graduation = gLog;
  h.AjouteCourbe(*vecteurs[0], *vecteurs[1], 1, 2, &gx, &gy, 1);
  h.ChercheMonde();
  EXPECT_EQ(h.monde[1].Graduation, gLin);
  // An inverse world through zero.
  TgrapheKor i;
  i.LimiteFenetre = g.LimiteFenetre;
  i.monde[1].Graduation = gInv;
  // The values cross zero, where 1/y has no bound, so the search gives up on them and uses 0.1..1.
  const TVecteur x{1, 2}, y{-2, 5};
  i.AjouteCourbe(x, y, 1, 2, &gx, &gy, 1);
  i.ChercheMonde();
  EXPECT_TRUE(i.verifierInv);
  EXPECT_DOUBLE_EQ(i.monde[1].mini, 0.1);
  EXPECT_DOUBLE_EQ(i.monde[1].maxi, 1);

  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  // The order of these reads matters. LogImpossible is global, so g reports the failure raised by
  // h. Reading also clears the flags, which is why i then lists only its own message and a second
  // read of g is empty.
  EXPECT_EQ(g.MessagesEchelle(), std::vector<std::string>({messageLogImpossible, messageNombreGraduations}));
  EXPECT_EQ(i.MessagesEchelle(), std::vector<std::string>({messageVerifierInv}));
  EXPECT_TRUE(g.MessagesEchelle().empty());
  EXPECT_FALSE(LogImpossible);
}

// The search works on plain values 2..8; the reciprocals reverse their order, so the limits are
// swapped to keep mini below maxi.
TEST_F(EchelleTest, InverseEchangeEtReciproques) {
  g.monde[1].Graduation = gInv;
  courbe({1, 2}, {2, 8});
  g.ChercheMonde();
  EXPECT_FALSE(g.verifierInv);
  EXPECT_NEAR(g.monde[1].mini, 1 / 8.0, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 1 / 2.0, 1e-12);
}

// A pinch counts only from 12 pixels up to a quarter of the frame's width plus height; outside
// that, affecteZoom returns false and changes nothing. A positive distance lowers a, the pixels
// per unit, and so shows a wider range. An accepted zoom replaces the imposed scale.
TEST_F(EchelleTest, Pincement) {
  courbe({0, 10}, {0, 10});
  g.ChercheMonde();
  const double a = g.monde[0].a;
  const TPoint centre{300, 150};
  EXPECT_FALSE(g.affecteZoom(centre, 11, true));
  EXPECT_FALSE(g.affecteZoom(centre, -11, true));
  EXPECT_DOUBLE_EQ(g.monde[0].a, a);
  EXPECT_FALSE(g.affecteZoom(centre, (g.LimiteCourbe.Width() + g.LimiteCourbe.Height()) / 4 + 1, true));
  g.useDefaut = true;
  EXPECT_TRUE(g.affecteZoom(centre, 12, true));
  EXPECT_DOUBLE_EQ(g.monde[0].a, a * (1 - 12.0 / g.LimiteCourbe.Width()));
  EXPECT_TRUE(g.useZoom);
  EXPECT_FALSE(g.useDefaut);
  EXPECT_TRUE(g.monde[0].defini);
  // The fixed point (the location moved by half the distance) keeps its pixel.
  EXPECT_LT(g.monde[0].mini, g.monde[0].maxi);
}

TEST_F(EchelleTest, GlissementDesGraduationsExtremes) {
  courbe({0, 10}, {0, 10});
  g.ChercheMonde();
  const int L = g.LimiteCourbe.Left, R = g.LimiteCourbe.Right;
  const double maxi = g.monde[0].maxi;
  // The tick dragged from R must end at least 16 pixels from the origin. The old maximum then sits
  // at the drop point, so the range grows by (R - L) / 16: for a frame 560 pixels wide, 35 times.
  // The new limit is also saved as imposed.
  g.changeEchelleX(L + 15, R, true);
  EXPECT_EQ(g.monde[0].maxi, maxi);
  EXPECT_FALSE(g.useDefautX);
  g.changeEchelleX(L + 16, R, true);
  EXPECT_NEAR(g.monde[0].maxi, g.monde[0].mini + (maxi - g.monde[0].mini) * (R - L) / 16.0, 1e-9);
  EXPECT_TRUE(g.useDefautX);
  EXPECT_DOUBLE_EQ(g.monde[0].maxDefaut, g.monde[0].maxi);
  // Read after the abscissa drag, so that the expected values use the layout then in force.
  const int T = g.LimiteCourbe.Top, B = g.LimiteCourbe.Bottom;
  const double maxiY = g.monde[1].maxi;
  g.changeEchelleY(B - 15, T, true);
  EXPECT_EQ(g.monde[1].maxi, maxiY);
  g.changeEchelleY(B - 16, T, true);
  EXPECT_NEAR(g.monde[1].maxi, maxiY * (B - T) / 16.0, 1e-9);
  EXPECT_TRUE(g.useDefaut);
  EXPECT_NEAR(g.monde[1].a * g.monde[1].mini + g.monde[1].b, B, 1e-9);
}

TEST_F(EchelleTest, ZoomArriereEtAvant) {
  courbe({0, 10}, {0, 10});
  g.ChercheMonde();
  const double milieu = (g.monde[0].mini + g.monde[0].maxi) / 2;
  const double largeur = g.monde[0].maxi - g.monde[0].mini;
  g.AffecteZoomArriere();
  EXPECT_NEAR(g.monde[0].maxi - g.monde[0].mini, 2 * largeur, 1e-9);
  EXPECT_NEAR((g.monde[0].mini + g.monde[0].maxi) / 2, milieu, 1e-9);
  EXPECT_TRUE(g.useZoom);
  const TRect r = g.LimiteCourbe;
  // The middle half of the frame in both directions. Zooming into it undoes the doubling of
  // AffecteZoomArriere; the tolerance of 0.1 covers the rounding to whole pixels.
  TRect z{r.Left + r.Width() / 4, r.Top + r.Height() / 4, r.Right - r.Width() / 4,
          r.Bottom - r.Height() / 4};
  const double miniY = g.monde[1].mini, maxiY = g.monde[1].maxi;
  g.AffecteZoomAvant(z, true);
  EXPECT_TRUE(g.useDefautX);
  EXPECT_NEAR(g.monde[0].maxi - g.monde[0].mini, largeur, 0.1);
  EXPECT_GT(g.monde[1].mini, miniY);
  EXPECT_LT(g.monde[1].maxi, maxiY);
  // The next scaling keeps the zoomed limits (no new search).
  const double maxi = g.monde[0].maxi;
  g.ChercheMonde();
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, maxi);
}

TEST_F(EchelleTest, ElargissementProgressif) {
  TVecteur x{0, 1}, y{0, 1};
  courbe(x, y);
  g.ChercheMonde();
  EXPECT_FALSE(g.AjusteMonde());
  TVecteur& vy = *vecteurs[1];
  // Changes the data the curve refers to, as if a measurement had arrived. AjusteMonde returns
  // true only when it had to widen, here by 1/64 of the new span (50.78125) rather than the 1/25
  // of a full search.
  vy[1] = 50;
  EXPECT_TRUE(g.AjusteMonde());
  EXPECT_NEAR(g.monde[1].maxi, 50 + 50.0 / 64, 1e-9);
  EXPECT_EQ(g.monde[1].mini, 0);  // a zero limit stays
  // A single added point moves the limits exactly onto itself, with no extra room.
  g.AjoutePoint(1, -3, -7);
  EXPECT_EQ(g.monde[0].mini, -3);
  EXPECT_EQ(g.monde[1].mini, -7);
}

// SetMonde takes the world, then the lower x and y, then the upper x and y. It defines both worlds
// with no curve or search, and Bottom is 335 here, 5 pixels lower than after ChercheMonde.
TEST_F(EchelleTest, MondeDirect) {
  g.SetMonde(1, 0, -1, 10, 1);
  EXPECT_TRUE(g.monde[0].defini && g.monde[1].defini);
  int xi, yi;
  g.WindowXY(10, -1, 1, xi, yi);
  EXPECT_EQ(xi, g.LimiteCourbe.Right);
  EXPECT_EQ(yi, g.LimiteCourbe.Bottom);
  EXPECT_EQ(g.LimiteCourbe.Bottom, 368 - 5 - 28);
}

TEST_F(EchelleTest, RecherchePolaire) {
  g.OptionGraphe.set(OgPolaire);
  // A centre of -1 would give the value -25 a negative radius, so the search has to move it below
  // the data.
  g.zeroPolaire = -1;
  courbe({0, M_PI / 2, M_PI}, {-25, 5, 5});
  g.ChercheMonde();
  EXPECT_EQ(g.zeroPolaire, -30);
  // Radii 5, 35, 35 from the centre: x from -35 to 5, y from 0 to 35.
  EXPECT_NEAR(g.monde[0].mini, -35, 1e-9);
  EXPECT_NEAR(g.monde[0].maxi, 5, 1e-9);
  EXPECT_NEAR(g.monde[1].maxi, 35, 1e-9);
  double t, r;
  int xi, yi;
  // The round trip passes through whole pixels, hence the loose tolerances on angle and radius.
  g.WindowRT(M_PI / 2, 5, 1, xi, yi);
  g.MondeRT(xi, yi, 1, t, r);
  EXPECT_NEAR(t, M_PI / 2, 0.05);
  EXPECT_NEAR(r, 5, 0.2);
}

// Imposed abscissa limits are used exactly, without widening, while the ordinate is still
// searched: 10 + 10/25 = 10.4.
TEST_F(EchelleTest, AbscisseImposee) {
  g.useDefautX = true;
  g.monde[0].SetMinMaxDefaut(-1, 20);
  courbe({0, 10}, {0, 10});
  g.ChercheMonde();
  EXPECT_EQ(g.monde[0].mini, -1);
  EXPECT_EQ(g.monde[0].maxi, 20);
  EXPECT_NEAR(g.monde[1].maxi, 10.4, 1e-12);
}

TEST_F(EchelleTest, RenommageDansLesCoordonnees) {
  // The table of quantities is shared beyond this fixture, so entry 5 is saved here and put back
  // at the end.
  Tgrandeur* avant = grandeurs[5];
  grandeurs[5] = &gx;
  g.coordonnee[2].codeX = 5;
  g.coordonnee[4].codeY = 5;
  g.coordonnee[4].nomX = "t";
  // Only names whose own code is 5 are refreshed: the abscissa of entry 2 and the ordinate of
  // entry 4. The "t" of entry 4 has another code and must survive.
  g.MajNomGr(5);
  EXPECT_EQ(g.coordonnee[2].nomX, "x");
  EXPECT_EQ(g.coordonnee[4].nomY, "x");
  EXPECT_EQ(g.coordonnee[4].nomX, "t");
  grandeurs[5] = avant;
}

}  // namespace
