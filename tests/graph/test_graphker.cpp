// The graph object: pixel conversions and their sentinels, page styles and
// colour functions, trace codes, pens and text anchors, curves and worlds.
#include "aide_graphe.h"

using namespace aide_graphe;

namespace {

class GraphkerTest : public GrapheTest {};

// The pixel is a * x + b rounded half to even, so 45 gives 100, still inside. Three sentinels
// replace a pixel: -100 for a value that is not finite or too large to convert, -200 above maxiInt
// (45.5 gives 101) and -300 below miniInt (-5.5 gives -1).
TEST_F(GraphkerTest, PixelEtSentinelles) {
  Tmonde w;
  w.a = 2;
  w.b = 10;
  w.miniInt = 0;
  w.maxiInt = 100;
  struct Cas {
    double x;
    int pixel;
  } cas[] = {
      {NaN, -100}, {Inf, -100}, {-Inf, -100}, {1e300, -100}, {-1e300, -100},
      {45, 100},   {45.5, -200}, {-5, 0},     {-5.5, -300}, {20, 50},
      {0.25, 10},  // 10.5 rounds to even
      {0.75, 12},  // 11.5 rounds to even
  };
  for (const Cas& c : cas) EXPECT_EQ(w.affecteEntier(c.x), c.pixel) << c.x;
}

// WindowRT applies the graduation before the pixel conversion, so a value with no logarithm or no
// reciprocal must end as -100. The wide pixel limits keep the -200 and -300 sentinels out of the
// way.
TEST_F(GraphkerTest, ValeursTransformeesSansPixel) {
  TgrapheKor g;
  g.monde[0].a = 1;
  g.monde[0].miniInt = -1000;
  g.monde[0].maxiInt = 1000;
  Tmonde& w = g.monde[1];
  w.miniInt = -1000;
  w.maxiInt = 1000;
  w.a = -2;
  w.b = 0;
  int xi, yi;
  w.Graduation = gLog;
  g.WindowRT(1, 0, 1, xi, yi);
  EXPECT_EQ(yi, -100);
  g.WindowRT(1, -3, 1, xi, yi);
  EXPECT_EQ(yi, -100);
  w.Graduation = gdB;
  g.WindowRT(1, 1e-9, 1, xi, yi);
  EXPECT_EQ(yi, w.affecteEntier(-120));
  // 1e-9 is -180 dB, raised to the floor of -120, and -2 x -120 = 240.
  EXPECT_EQ(yi, 240);
  w.Graduation = gInv;
  g.WindowRT(1, 0, 1, xi, yi);
  EXPECT_EQ(yi, -100);
  // Back from pixels.
  w.Graduation = gLog;
  double xr, yr;
  // The way back undoes the scale, then the graduation: -4 / -2 = 2, and 10 to the power 2 is 100.
  g.MondeRT(3, -4, 1, xr, yr);
  EXPECT_DOUBLE_EQ(xr, 3);
  EXPECT_DOUBLE_EQ(yr, 100);
}

// RTversXY overwrites its arguments: angle and radius come in, x and y go out. The radius counts
// from zeroPolaire, so 3 - 1 = 2 at pi / 2 lands on (0, 2), and MondeRT adds the 1 back.
TEST_F(GraphkerTest, ConversionPolaire) {
  TgrapheKor g;
  g.OptionGraphe.set(OgPolaire);
  g.zeroPolaire = 1;
  double x = M_PI / 2, y = 3;
  g.RTversXY(x, y, 1);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  x = 1;
  y = NaN;
  g.RTversXY(x, y, 1);
  // A missing radius collapses to the origin instead of passing NaN on.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  for (auto& w : g.monde) {
    w.a = 1;
    w.b = 0;
  }
  double t, r;
  g.MondeRT(0, 2, 1, t, r);
  EXPECT_NEAR(t, M_PI / 2, 1e-12);
  EXPECT_NEAR(r, 3, 1e-12);
}

// Page styles repeat every 13 pages: multiples of 13 take slot 0 and page 14 starts again at slot
// 1.
TEST_F(GraphkerTest, TablesDePages) {
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(IndiceStylePage(p), p);
  EXPECT_EQ(IndiceStylePage(13), 0);
  EXPECT_EQ(IndiceStylePage(14), 1);
  EXPECT_EQ(IndiceStylePage(26), 0);
  EXPECT_EQ(GetCouleurPage(13), clGray);
  EXPECT_EQ(GetCouleurPage(2), clRed);
  couleurPage[3] = clWindow;
  EXPECT_EQ(GetCouleurPage(3), clActiveCaption);
  // The lookup also writes: a page colour equal to the window background would be invisible, so
  // the replacement is stored in the table itself.
  EXPECT_EQ(couleurPage[3], clActiveCaption);
  ImpressionMonochrome = true;
  EXPECT_EQ(GetCouleurPage(2), clBlack);
  EXPECT_EQ(stylePage[13], psDashDot);
  EXPECT_EQ(motifPage[13], mCarrePlein);
  EXPECT_EQ(CouleurCourbe(6), clNavy);
  EXPECT_EQ(MotifCourbe(6), mCerclePlein);
  // Negative model numbers are valid and have colours of their own.
  EXPECT_EQ(couleurModele(-4), clTeal);
  EXPECT_EQ(couleurModele(4), clGreen);
}

TEST_F(GraphkerTest, CouleursClairesEtDegrade) {
  struct Cas {
    TCouleur c, claire;
  } claires[] = {
      {couleurRGB(1, 0, 0), couleurRGB(65, 64, 64)}, {clSilver, clWhite},
      {clBlack, clGray}, {clAqua, clSkyBlue},        {couleurRGB(200, 10, 190), couleurRGB(255, 74, 254)},
  };
  // 64 is added to each channel and capped at 255: (200, 10, 190) gives (255, 74, 254), and silver
  // reaches white. Black and aqua are exceptions; plain addition would turn black into (64, 64,
  // 64), not clGray.
  for (const Cas& c : claires) EXPECT_EQ(CouleurClaire(c.c), c.claire) << c.c;
  struct CasD {
    double x;
    TCouleur c;
  } degrade[] = {{-1, clBlue}, {0, clBlue}, {0.25, 0xFFFF00}, {0.5, clLime}, {0.75, clYellow},
                 {1, clRed},   {2, clRed}};
  // The scale runs through blue, aqua, lime, yellow and red at quarter steps and is clamped
  // outside 0..1. Red is the low byte of a colour, so 0xFFFF00 is blue plus green.
  for (const CasD& c : degrade) EXPECT_EQ(CouleurDegrade(c.x), c.c) << c.x;
}

TEST_F(GraphkerTest, CodesDeTrace) {
  TsetTrace t;
  t.set(trLigne).set(trTexte);
  // trTexte has no bit in the code, so it is lost when a trace is stored.
  EXPECT_EQ(CodeTrace(t), 1);
  EXPECT_EQ(CodeTrace(TsetTrace().set(trStat)), 8);
  EXPECT_EQ(DecodeTrace(4), TsetTrace().set(trResidus));
  EXPECT_EQ(DecodeTrace(1024), TsetTrace());
  // Ten bits are in use, and each combination must survive decoding and coding again; 1024, the
  // first bit beyond them, decodes to nothing.
  for (unsigned code = 0; code < 1024; ++code)
    EXPECT_EQ(CodeTrace(DecodeTrace(static_cast<std::uint16_t>(code))), code);
}

TEST_F(GraphkerTest, PlumesEtPinceaux) {
  TgrapheKor g;
  TsurfaceFixe s;
  g.canvas = &s;
  g.CreatePen(psDash, 2, clRed);
  // A pen is geometric when it is both wider than 1 and not solid; the solid pen of width 3 below
  // stays ordinary.
  EXPECT_EQ(s.plumes.back(), (TPlume{psDash, 2, clRed, true}));
  g.CreatePen(psSolid, 3, clRed);
  EXPECT_EQ(s.plumes.back(), (TPlume{psSolid, 3, clRed, false}));
  g.CreatePen(psDot, 1, clBlue);
  EXPECT_FALSE(s.plumes.back().geometrique);
  g.penWidth = 3;
  g.CreatePen(psDot, 1, clBlue);
  // penWidth widens the requested width of 1 to 3, which makes the dotted pen geometric as well.
  EXPECT_EQ(s.plumes.back(), (TPlume{psDot, 3, clBlue, true}));
  ImpressionMonochrome = true;
  g.CreatePenFin(psDash, clRed);
  // The thin pen ignores penWidth, still 3 here, and turns black in monochrome; the hatch brush
  // after it keeps its green.
  EXPECT_EQ(s.plumes.back(), (TPlume{psDash, 1, clBlack, false}));
  g.createHatchBrush(bsCross, clGreen);
  EXPECT_EQ(s.pinceau, (TPinceau{bsCross, clGreen}));
}

TEST_F(GraphkerTest, AncrageDesTextes) {
  TgrapheKor g;
  TsurfaceFixe s;
  g.canvas = &s;
  // "abcd": 28 x 14 pixels.
  struct Cas {
    int alignement, orientation, x, y;
  } cas[] = {
      {taGauche, 0, 100, 50},         {taDroite, 0, 72, 50},         {taCentre, 0, 86, 50},
      {taBas, 0, 100, 36},            {taCentre | taLigneBase, 0, 86, 36},
      {taDroite | taBas, 0, 72, 36},  {taBas, 900, 86, 50},          {taCentre, 900, 100, 64},
      {taDroite, 900, 100, 78},
  };
  // The surface receives the top left corner, so right alignment subtracts the width (100 - 28 =
  // 72) and bottom the height (50 - 14 = 36). At 900, a quarter turn, the text runs up the screen:
  // the height shifts x (100 - 14 = 86) and the width shifts y downwards (50 + 28 = 78).
  for (const Cas& c : cas) {
    s.orientation = c.orientation;
    g.SetTextAlign(c.alignement);
    g.MyTextOut(100, 50, "abcd");
    EXPECT_EQ(s.textes.back().x, c.x) << c.alignement << " " << c.orientation;
    EXPECT_EQ(s.textes.back().y, c.y) << c.alignement << " " << c.orientation;
  }
}

TEST_F(GraphkerTest, TexteSurFond) {
  TgrapheKor g;
  TsurfaceFixe s;
  g.canvas = &s;
  g.MyTextOutFond(0, 0, "x", clYellow);
  EXPECT_TRUE(s.textes.back().opaque);
  EXPECT_EQ(s.textes.back().pinceau.couleur, clYellow);
  // The background and opaque mode serve this one text; both must be restored, or later texts
  // would be drawn on yellow.
  EXPECT_FALSE(s.opaque);
  EXPECT_EQ(s.pinceau.couleur, clWindow);
  ImpressionEnCours = true;
  ImpressionMonochrome = true;
  // Printing in monochrome drops the background altogether.
  g.MyTextOutFond(0, 0, "x", clYellow);
  EXPECT_FALSE(s.textes.back().opaque);
  EXPECT_EQ(s.textes.back().pinceau.couleur, clWindow);
}

TEST_F(GraphkerTest, CreationEtCourbes) {
  TracePoint = 2;
  TgrapheKor g;
  EXPECT_TRUE(g.modif.test(gmXY));
  EXPECT_EQ(g.modif.count(), 1u);
  EXPECT_TRUE(g.monde[0].horizontal);
  EXPECT_FALSE(g.mondeVecteur[2].vitesse);
  EXPECT_EQ(g.coordonnee[3].couleur, clRed);
  EXPECT_EQ(g.coordonnee[3].Motif, mCercle);
  EXPECT_EQ(g.CurseurOsc[2].index, 30);
  EXPECT_EQ(g.optionCurseur.to_ulong(), 0b11011u);
  EXPECT_EQ(g.OptionGraphe, OptionGrapheDefaut);
  EXPECT_TRUE(g.OptionModele.test(OmExtrapole));
  EXPECT_TRUE(g.AutoTick && g.avecAxeX && g.avecAxeY && g.borneVisible);

  const TVecteur x{1, 2, 3}, y{4, 5, 6};
  // Both flags are raised first to show that adding a curve invalidates its ordinate world and the
  // shared abscissa world, which must then be scaled again.
  g.monde[0].defini = g.monde[3].defini = true;
  TCourbe* c = g.AjouteCourbe(x, y, 3, 3, nullptr, nullptr, 14);
  EXPECT_EQ(c->iMondeC, 3);
  EXPECT_FALSE(g.monde[3].defini);
  EXPECT_FALSE(g.monde[0].defini);
  EXPECT_EQ(c->Couleur, clBlue);
  EXPECT_EQ(c->StyleT, psDash);
  EXPECT_EQ(c->finC, 2);
  // The curve refers to the caller's vector without copying it, so x and y must outlive the curve.
  EXPECT_EQ(c->valX.ptr(), &x);
  EXPECT_EQ(c->trace, TsetTrace().set(trLigne).set(trPoint));
  // A world number out of range, 11 here, falls back to world 1.
  EXPECT_EQ(g.AjouteCourbe(x, y, 11, 3, nullptr, nullptr, 1)->iMondeC, 1);
  g.raz();
  EXPECT_TRUE(g.courbes.empty());
}

TEST_F(GraphkerTest, MondesVecteurs) {
  TmondeVecteur v;
  double x, y;
  // The arguments are r, the angle, their first derivatives, then their second ones. At angle 0
  // the velocity is (r', r x angle') = (1, 2 x 0.5).
  v.GetPolaire(2, 0, 1, 0.5, 0, 0, x, y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  v.vitesse = false;
  v.GetPolaire(2, 0, 1, 0.5, 3, 0.25, x, y);
  // With vitesse off the result is the acceleration. This 0.25 is the squared angular speed, 0.5 x
  // 0.5; the one in the next line is the angular acceleration, which happens to be equal.
  EXPECT_DOUBLE_EQ(x, 3 - 2 * 0.25);
  EXPECT_DOUBLE_EQ(y, 2 * 1 * 0.5 + 2 * 0.25);
  v.ax = 10;
  v.ay = -10;
  int xi, yi;
  v.GetEntier(0.25, NaN, xi, yi);
  // 2.5 rounds to the even 2, and each component gets its own sentinel: the missing ordinate
  // leaves the abscissa usable.
  EXPECT_EQ(xi, 2);
  EXPECT_EQ(yi, -100);
  v.GetEntier(1e300, 1, xi, yi);
  EXPECT_EQ(xi, -100);
  EXPECT_EQ(yi, -10);
  struct Cas {
    double maxi, echelle;
  } cas[] = {{3.7, 2}, {0.3, 0.2}, {10, 10}, {0.07, 0.05}, {600, 500}};
  // The scale is the largest 1, 2 or 5 times a power of ten that does not exceed the longest
  // component: 3.7 gives 2 and 600 gives 500. The NaN among the ordinates is skipped.
  for (const Cas& c : cas) {
    TmondeVecteur w;
    w.Trouve(TVecteur{c.maxi, -1e-3, 0}, TVecteur{0, NaN, 0}, 3);
    EXPECT_TRUE(w.defini);
    EXPECT_DOUBLE_EQ(w.echelle, c.echelle) << c.maxi;
  }
  TmondeVecteur w;
  // Two points are too few to define a vector scale, even with valid values.
  w.Trouve(TVecteur{1, 2}, TVecteur{1, 2}, 2);
  EXPECT_FALSE(w.defini);
}

}  // namespace
