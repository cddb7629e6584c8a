// Axes, curves and special layers painted on a recording surface: tick
// lists of log, inverse, bit and linear axes, titles, markers and bars,
// clipping and thinning of lines, joins that leave the document alone,
// wavelength colours, intensity bands, sonagram bounds, vectors, wire frame,
// page labels and font sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "graph/aide_graphe.h"
#include "graph/aide_peinture.h"
#include "graph/axesgraphe.h"
#include "graph/couchesgraphe.h"
#include "graph/courbesgraphe.h"
#include "graph/reglagestrace.h"
#include "graph/tracegraphe.h"
#include "numeric/caracteres.h"
#include "numeric/options.h"
#include "numeric/pics.h"

using namespace aide_graphe;

namespace {

class PeintureTest : public GrapheTest {
protected:
  TgrapheKor g;
  Tenregistreur s;
  std::vector<std::unique_ptr<Tgrandeur>> q;
  void SetUp() override {
    GrapheTest::SetUp();
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, 1000, 500};
  }
  Tgrandeur* grandeur(const char* nom, const char* unite) {
    q.push_back(std::make_unique<Tgrandeur>());
    q.back()->nom = nom;
    q.back()->setNomUnite(unite);
    return q.back().get();
  }
  TCourbe* courbe(const TVecteur& x, const TVecteur& y, int monde = 1, Tgrandeur* X = nullptr,
                  Tgrandeur* Y = nullptr) {
    TCourbe* c = g.AjouteCourbe(x, y, monde, static_cast<int>(x.size()), X, Y, 1);
    c->setStyle(clRed, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trLigne);
    return c;
  }
  int nbreTicks(TindiceMonde m, bool grille) {
    const auto t = TicksMonde(g, m, ColonneAxe(g, 1), LigneAxeAbscisse(g));
    return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const TtickAxe& k) {
      return !k.majeur && k.grille == grille;
    }));
  }
};

// ---- Axes ------------------------------------------------------------------------------

struct CasLog {
  double decades;
  int intermediairesGrille, intermediairesCourts;  // per decade
};

TEST_F(PeintureTest, AbscisseLogSelonLesDecades) {
  for (const CasLog cas : {CasLog{3, 8, 0}, CasLog{7, 2, 6}, CasLog{10, 0, 8}}) {
    g.raz();
    TVecteur x, y;
    for (int k = 0; k <= 20; ++k) {
      x.push_back(std::pow(10.0, cas.decades * k / 20));
      y.push_back(k);
    }
    g.monde[0].Graduation = gLog;
    courbe(x, y);
    DessineGraphe(g);
    ASSERT_TRUE(g.grapheOK);
    const Tmonde& w = g.monde[0];
    EXPECT_NEAR(w.maxi - w.mini, cas.decades, 0.5);
    const auto t = TicksMonde(g, 0, ColonneAxe(g, 1), LigneAxeAbscisse(g));
    // Decade 10..100 lies inside the plot in every case.
    int grille = 0, courts = 0, libelles = 0;
    for (const TtickAxe& k : t) {
      if (k.valeur > 1 && k.valeur < 2 && !k.majeur) {
        if (k.grille) ++grille;
        else ++courts;
        if (k.avecLibelle) ++libelles;
      }
    }
    EXPECT_EQ(grille, cas.intermediairesGrille) << cas.decades;
    EXPECT_EQ(courts, cas.intermediairesCourts) << cas.decades;
    if (cas.decades >= 9) {
      EXPECT_EQ(libelles, 0);
    }
    if (cas.decades <= 3) {
      EXPECT_GT(libelles, 0);
    }
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const TtickAxe& k) { return k.libelle == "100"; }));
  }
}

TEST_F(PeintureTest, LibelleZeroSansResidu) {
  TVecteur x{-2, 2}, y{0, 1};
  courbe(x, y);
  DessineGraphe(g);
  Tmonde& w = g.monde[0];
  w.pointDebut = -1 - 1e-17 + 1;  // a tick whose value is a residue of zero
  w.pointDebut = -1e-17;
  w.deltaAxe = 0.5;
  w.Nticks = 1;
  w.TickDebut = 0;
  const auto t = TicksMonde(g, 0, -1, -1);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().libelle, "0");
}

TEST_F(PeintureTest, BoucleDeTicksAuDelaDeLaResolution) {
  TVecteur x{0, 1}, y{1e17, 1e17 + 16};
  courbe(x, y);
  DessineGraphe(g);
  Tmonde& w = g.monde[1];
  w.pointDebut = 1e17;
  w.deltaAxe = 1;  // below the spacing of doubles near 1e17
  w.maxi = 1e17 + 16;
  const auto t = TicksMonde(g, 1, ColonneAxe(g, 1), LigneAxeAbscisse(g));
  EXPECT_LE(t.size(), 2u);
}

TEST_F(PeintureTest, AxeDeBits) {
  TVecteur x{0, 1, 2, 3}, y{0, 5, 15, 9};
  g.monde[1].Graduation = gBits;
  courbe(x, y);
  DessineGraphe(g);
  // Four bits over the plot's height.
  Tmonde& w = g.monde[1];
  w.nombreBits = 4;
  w.ecartBit = (w.courbeTop - w.courbeBottom) / 4;
  w.valeurBit = 3 * w.ecartBit / 4;
  s.lignesFaites.clear();
  s.textes.clear();
  DrawAxis(g, true);
  const auto t = TicksMonde(g, 1, ColonneAxe(g, 1), LigneAxeAbscisse(g));
  ASSERT_EQ(t.size(), 4u);
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(t[static_cast<std::size_t>(b)].libelle, "bit " + std::to_string(b));
    EXPECT_TRUE(std::any_of(s.textes.begin(), s.textes.end(),
                            [&](const auto& e) { return e.s == "bit " + std::to_string(b); }));
  }
  // The solid silver lines of the lanes (the minor grid is dotted silver).
  EXPECT_EQ(std::count_if(s.lignesFaites.begin(), s.lignesFaites.end(),
                          [](const auto& l) { return l.p.couleur == clSilver && l.p.style == psSolid; }),
            8);
  // The lanes: bit b of each value, low or high, as a step line (in the pen
  // in force).
  s.lignesFaites.clear();
  TraceCourbe(g, 0);
  EXPECT_GT(s.lignesFaites.size(), 8u);
  // A value of 300 after the first point: an ordinary curve.
  TVecteur y2{0, 300, 15, 9};
  EXPECT_FALSE(TraceBits(g, *g.AjouteCourbe(x, y2, 1, 4, nullptr, nullptr, 1)));
}

TEST_F(PeintureTest, SecondAxeADroiteEtTitres) {
  TVecteur x{0, 1, 2}, y1{0, 1, 2}, y2{10, 30, 20};
  Tgrandeur* X = grandeur("t", "s");
  Tgrandeur* A = grandeur("U", "V");
  Tgrandeur* B = grandeur("I", "A");
  courbe(x, y1, 1, X, A);
  TCourbe* c2 = courbe(x, y2, 2, X, B);
  c2->setStyle(clBlue, psSolid, mCroix);
  g.coordonnee[2].nomY = "I";
  DessineGraphe(g);
  ASSERT_TRUE(g.monde[2].defini);
  const TRect C = g.LimiteCourbe;
  // The right axis in the colour of its curve.
  EXPECT_TRUE(std::any_of(s.lignesFaites.begin(), s.lignesFaites.end(), [&](const auto& l) {
    return l.x1 == C.Right && l.x2 == C.Right && l.p.couleur == clBlue;
  }));
  // Its labels to the right of the axis, the titles with their units.
  const auto t = TicksMonde(g, 2, C.Right, LigneAxeAbscisse(g));
  ASSERT_FALSE(t.empty());
  for (const auto& k : t)
    if (k.avecLibelle) {
      const auto it = std::find_if(s.textes.begin(), s.textes.end(), [&](const auto& e) { return e.s == k.libelle; });
      ASSERT_NE(it, s.textes.end());
      EXPECT_GT(it->x, C.Right);
    }
  auto texte = [&](const std::string& v) {
    return std::any_of(s.textes.begin(), s.textes.end(), [&](const auto& e) { return e.s == v; });
  };
  EXPECT_TRUE(texte("U /V"));
  EXPECT_TRUE(texte("I /A"));
  EXPECT_TRUE(texte("t /s"));
  EXPECT_EQ(g.coordonnee[2].iCourbe, 1);
  EXPECT_FALSE(g.coordonnee[2].regionTitre.vide());
}

// A stack of one lane, with or without superposed pages: the ordinate title
// lies inside the picture, above its lane.
TEST_F(PeintureTest, PileDUneVoieTitreDansLImage) {
  TVecteur x{0, 1, 2}, y{0, 1, 2};
  Tgrandeur* X = grandeur("t", "s");
  Tgrandeur* U = grandeur("U", "V");
  for (const bool superpose : {false, true}) {
    SCOPED_TRACE(superpose);
    g.raz();
    s.textes.clear();
    g.LimiteFenetre = TRect{0, 0, 1000, 500};
    g.OptionGraphe.set(OgAnalyseurLogique);
    g.superposePage = superpose;
    courbe(x, y, 1, X, U);
    DessineGraphe(g);
    ASSERT_TRUE(g.grapheOK);
    const auto titre = std::find_if(s.textes.begin(), s.textes.end(), [](const auto& e) { return e.s == "U /V"; });
    ASSERT_NE(titre, s.textes.end());
    EXPECT_GE(titre->y, g.LimiteFenetre.Top);
    EXPECT_LE(titre->y + g.HautCarac, g.monde[1].courbeTop);
    EXPECT_GE(g.monde[1].courbeBottom - g.monde[1].courbeTop, g.LimiteCourbe.Height() / 2);
  }
}

TEST_F(PeintureTest, TitreDesResidus) {
  TVecteur x{0, 1, 2}, y{-1, 1, 0};
  Tgrandeur* Y = grandeur("y", "m");
  TCourbe* c = courbe(x, y, 1, grandeur("x", "s"), Y);
  c->trace.reset();
  c->trace.set(trResidus);
  struct Cas {
    tResidu r;
    TtitreAxe t;
  };
  for (const Cas& cas : {Cas{Rsimple, {"\u0394(y)", "/m"}}, Cas{RNormalise, {"\u0394(y)/u(y)", ""}},
                         Cas{rStandardise, {"\u0394(y) standardis\u00E9", ""}}}) {
    g.typeResidu = cas.r;
    const TtitreAxe t = TexteTitreAxe(g, Y, 1);
    EXPECT_EQ(t.nom, cas.t.nom);
    EXPECT_EQ(t.unite, cas.t.unite);
  }
}

TEST_F(PeintureTest, GrandeurTexteSansGraduation) {
  TVecteur x{0, 1}, y{0, 1};
  Tgrandeur* T = grandeur("nom", "");
  T->fonct.genreC = g_texte;
  courbe(x, y, 1, nullptr, T);
  DessineGraphe(g);
  EXPECT_TRUE(TicksMonde(g, 1, ColonneAxe(g, 1), LigneAxeAbscisse(g)).empty());
}


TEST_F(PeintureTest, GrillePolaire) {
  TVecteur teta, r;
  for (int k = 0; k < 36; ++k) {
    teta.push_back(k * 10);
    r.push_back(2 + std::cos(k * 0.3));
  }
  AngleEnDegre = true;
  g.OptionGraphe.set(OgPolaire);
  g.OptionGraphe.set(OgQuadrillage);
  g.zeroPolaire = 0;
  courbe(teta, r, 1, grandeur("theta", "\u00B0"), grandeur("r", "m"));
  DessineGraphe(g);
  ASSERT_TRUE(g.grapheOK);
  // Circles at the ticks, radial lines every 15 degrees but the axes.
  EXPECT_GE(s.ellipses.size(), 2u);
  const TCouleur claire = CouleurClaire(couleurAxe);
  const auto radiales = std::count_if(s.lignesFaites.begin(), s.lignesFaites.end(), [&](const auto& l) {
    return l.p.style == psDashDot && l.p.couleur == claire;
  });
  EXPECT_EQ(radiales, 10);
  // The two axes through the origin, dash-dot black.
  EXPECT_EQ(std::count_if(s.lignesFaites.begin(), s.lignesFaites.end(),
                          [](const auto& l) { return l.p.style == psDashDot && l.p.couleur == clBlack; }),
            2);
}

TEST_F(PeintureTest, PistesEmpilees) {
  TVecteur x{0, 1, 2}, a{0, 1, 2}, b{5, 3, 4}, c{-1, 1, 0};
  g.OptionGraphe.set(OgAnalyseurLogique);
  courbe(x, a, 1, grandeur("t", "s"), grandeur("a", "V"));
  courbe(x, b, 2, nullptr, grandeur("b", "V"));
  courbe(x, c, 3, nullptr, grandeur("c", "V"));
  DessineGraphe(g);
  ASSERT_TRUE(g.grapheOK);
  // Three lanes one above the other, each with its axis at the left.
  const int xAxe = ColonneAxe(g, 1);
  for (int m = 1; m <= 3; ++m) {
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    EXPECT_LT(w.courbeTop, w.courbeBottom);
    EXPECT_TRUE(std::any_of(s.lignesFaites.begin(), s.lignesFaites.end(), [&](const auto& l) {
      return l.x1 == xAxe && l.x2 == xAxe && l.y1 == w.courbeBottom && l.y2 == w.courbeTop;
    })) << m;
    if (m > 1) {
      EXPECT_LE(g.monde[static_cast<std::size_t>(m - 1)].courbeBottom, w.courbeTop);
    }
  }
}

TEST_F(PeintureTest, TitreDecibel) {
  TVecteur x{1, 2, 3}, y{0.1, 1, 10};
  Tgrandeur* G = grandeur("G", "");
  g.monde[1].Graduation = gdB;
  courbe(x, y, 1, grandeur("f", "Hz"), G);
  DessineGraphe(g);
  EXPECT_EQ(TexteTitreAxe(g, G, 1).unite, "/dB");
  EXPECT_TRUE(std::any_of(s.textes.begin(), s.textes.end(), [](const auto& t) { return t.s == "G /dB"; }));
}

// ---- Curves ------------------------------------------------------------------------------

TEST_F(PeintureTest, UnPointDeBarresOuDeSpectre) {
  for (const Tmotif m : {mHisto, mBarreD, mSpectre}) {
    g.raz();
    TVecteur x{1}, y{2};
    TCourbe* c = courbe(x, y);
    c->trace.reset();
    c->trace.set(trPoint);
    c->Motif = m;
    EXPECT_EQ(DemiLargeurBarres(g, *c), 0);
    DessineGraphe(g);
    EXPECT_TRUE(g.grapheOK);
  }
}

TEST_F(PeintureTest, LigneSortantEtRevenantCoupee) {
  // Leaves upwards and comes back: no segment joins the inside points to the
  // border or the border to the re-entry point.
  TVecteur x{0, 1, 2, 3, 4}, y{0, 1, 1, 1, 0};
  courbe(x, y);
  DessineGraphe(g);
  TVecteur yy{0, 1, 1e9, 1, 0};
  g.courbes.clear();
  courbe(x, yy);
  s.lignesFaites.clear();
  TraceCourbe(g, 0);
  const Tmonde& w = g.monde[1];
  int rouges = 0;
  for (const auto& l : s.lignesFaites) {
    if (l.p.couleur != clRed) continue;
    ++rouges;
    EXPECT_NE(l.y1, w.miniInt);
    EXPECT_NE(l.y2, w.miniInt);
  }
  EXPECT_EQ(rouges, 2);
}

TEST_F(PeintureTest, SautDeBordABord) {
  TVecteur x{0, 1, 2, 3}, y{0, 1, 2, 3};
  courbe(x, y);
  DessineGraphe(g);
  TVecteur yy{1.0, -1e3, 1e3, 1.0};
  g.courbes.clear();
  TCourbe* c = courbe(x, yy);
  c->DebutC = 0;
  s.lignesFaites.clear();
  TraceCourbe(g, 0);
  const Tmonde& w = g.monde[1];
  const auto n = std::count_if(s.lignesFaites.begin(), s.lignesFaites.end(), [&](const auto& l) {
    return (l.y1 == w.maxiInt && l.y2 == w.miniInt) || (l.y1 == w.miniInt && l.y2 == w.maxiInt);
  });
  EXPECT_EQ(n, 1);
}

TEST_F(PeintureTest, AminciParColonneQuandTrie) {
  // Abscissa the sort quantity: 3000 points on 1000 pixels keep step 1
  // (clipped line), 5000 points take step 2 (one stroke per column).
  Tgrandeur* X = grandeur("t", "s");
  grandeurs[indexVarTri] = X;
  for (const int n : {3000, 5000}) {
    g.raz();
    TVecteur x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      x[static_cast<std::size_t>(i)] = i;
      y[static_cast<std::size_t>(i)] = std::sin(i * 0.05);
    }
    courbe(x, y, 1, X, nullptr);
    s.lignesFaites.clear();
    DessineGraphe(g);
    const int rouges = s.compte(clRed);
    if (n == 5000) {
      EXPECT_LE(rouges, g.LimiteCourbe.Width() + 2);
    } else {
      EXPECT_GT(rouges, g.LimiteCourbe.Width());
    }
  }
  grandeurs[indexVarTri] = nullptr;
}

TEST_F(PeintureTest, JonctionSplineNeToucheQuAlaCourbe) {
  Tgrandeur* X = grandeur("t", "s");
  grandeurs[indexVarTri] = X;
  TVecteur x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(i);
    y.push_back(i * i);
  }
  const TVecteur avant = y;
  TCourbe* c = courbe(x, y, 1, X, nullptr);
  c->OptionLigne = LiSpline;
  DessineGraphe(g);
  EXPECT_EQ(y, avant);
  EXPECT_EQ(c->valY.ptr(), &y);
  ASSERT_EQ(c->penteJonction.size(), 20u);
  // The slope of the B-spline through y = t² near 2t at the inner points.
  EXPECT_NEAR(c->penteJonction[10], 20, 1.5);
  EXPECT_TRUE(std::isnan(c->penteJonction[0]));
  grandeurs[indexVarTri] = nullptr;
}

TEST_F(PeintureTest, CheminDePixelsDesOutilsDeSuivi) {
  TVecteur x{0, 1, 2}, y{0, 1, 0};
  TCourbe* c = courbe(x, y);
  g.CurseurActif = curReticule;
  DessineGraphe(g);
  int xa, ya, xb, yb;
  g.WindowRT(0, 0, 1, xa, ya);
  g.WindowRT(2, 0, 1, xb, yb);
  EXPECT_EQ(c->finE, xb - xa);
  EXPECT_EQ(c->valXe[0], xa);
  g.CurseurActif = curSelect;
  DessineGraphe(g);
  EXPECT_EQ(c->finE, 0);
}

TEST_F(PeintureTest, MarquesDIncertitude) {
  TraceIncertitude = true;
  TVecteur x{0, 1, 2}, y{0, 1, 2}, u{0.1, 0.1, 0.1};
  TCourbe* c = courbe(x, y, 1, grandeur("x", ""), grandeur("y", ""));
  c->trace.reset();
  c->trace.set(trPoint);
  c->incertX.partage(u);
  c->incertY.partage(u);
  for (const int forme : {0, 2}) {
    IncertRect = forme;
    s.ellipses.clear();
    s.rectangles.clear();
    DessineGraphe(g);
    if (forme == 0) {
      EXPECT_EQ(s.ellipses.size(), 3u);
    } else {
      EXPECT_EQ(s.rectangles.size(), 3u);
    }
  }
  TraceIncertitude = false;
}

// ---- Special layers ------------------------------------------------------------------------

TEST(LambdaVersCouleur, Table) {
  struct Cas {
    double l;
    TCouleur c;
  };
  for (const Cas cas : {Cas{370, 0}, Cas{850, 0}, Cas{440.3, 0xFF0000}, Cas{580, 0x00FFFF},
                        Cas{800, 48}}) {
    EXPECT_EQ(LambdaVersCouleur(cas.l), cas.c) << cas.l;
  }
  EXPECT_EQ(LambdaVersCouleur(0.55), LambdaVersCouleur(550));
}

TEST_F(PeintureTest, IntensiteImprimee) {
  TVecteur x{0, 1, 2, 3, 4}, y{0, 1, 2, 3, 4};
  TCourbe* c = courbe(x, y);
  c->trace.reset();
  c->trace.set(trIntensite);
  ImpressionEnCours = true;
  DessineGraphe(g);
  ImpressionEnCours = false;
  ASSERT_EQ(s.largeur, LargeurImageIntensite);
  ASSERT_EQ(s.hauteur, HauteurImageIntensite);
  ASSERT_EQ(s.image.size(), 5120u);
  // Grey levels between 16 and 255, increasing along the band.
  const int gauche = rougeDe(s.image[10]), droite = rougeDe(s.image[500]);
  EXPECT_GE(gauche, 16);
  EXPECT_EQ(droite, 255);
  EXPECT_LT(gauche, droite);
  EXPECT_EQ(s.dest.Left, g.LimiteCourbe.Left);
  EXPECT_EQ(s.dest.Right, g.LimiteCourbe.Right);
  // No axes for an intensity curve.
  EXPECT_EQ(s.compte(clBlack), 0);
}

TEST_F(PeintureTest, SonagrammeDansSesBornes) {
  // More columns announced than the matrix and the curve hold.
  TVecteur x(100), y(100, 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.01 * static_cast<double>(i);
  y[1] = 100;
  y[2] = 200;
  y[3] = 300;
  matriceSonagramme.assign(3 * tailleSonagramme, 0.5f);
  nbreColonnesSonagramme = 5000;
  decalageSonagramme = 10;
  TCourbe* c = g.AjouteCourbe(x, y, 1, 100, nullptr, nullptr, 1);
  c->trace.reset();
  c->trace.set(trSonagramme);
  DessineGraphe(g);
  // Three columns (the matrix holds three), each of the bins before the
  // zero frequency that fall in the plot.
  std::vector<int> colonnes;
  for (const auto& r : s.rectangles)
    if (std::find(colonnes.begin(), colonnes.end(), r.x1) == colonnes.end()) colonnes.push_back(r.x1);
  EXPECT_EQ(colonnes.size(), 3u);
  EXPECT_EQ(s.rectangles.size() % 3, 0u);
  EXPECT_GE(s.rectangles.size(), 6u);
}

TEST_F(PeintureTest, VecteursTousLesQuatrePoints) {
  TVecteur x(100), y(100), vx(100, 1.0), vy(100, 0.5);
  for (std::size_t i = 0; i < 100; ++i) {
    x[i] = static_cast<double>(i);
    y[i] = static_cast<double>(i);
  }
  TCourbe* c = courbe(x, y);
  c->valXder.partage(vx);
  c->valYder.partage(vy);
  const auto p = PointsVecteurs(g, *c, 1);
  ASSERT_EQ(p.size(), 25u);
  for (int i : p) EXPECT_EQ(i % 4, 0);
}

TEST_F(PeintureTest, FilDeFerAbandonneSurUneAbscisseCommune) {
  TVecteur t{0, 1, 2}, a{0, 1, 2}, b{2, 1, 0};
  Tgrandeur* T = grandeur("t", "s");
  courbe(t, a, 1, T, nullptr);
  courbe(t, b, 1, T, nullptr);
  g.FilDeFer = true;
  DessineGraphe(g);
  EXPECT_FALSE(g.FilDeFer);
}

// ---- Whole graph -----------------------------------------------------------------------------

TEST(HauteurFonte, Cas) {
  struct Cas {
    int l, h, dpi;
    bool image;
    int attendu;
  };
  for (const Cas c : {Cas{800, 400, 96, false, 16}, Cas{300, 200, 96, false, 13},
                      Cas{2000, 800, 96, false, 24}, Cas{1024, 576, 300, true, 41},
                      Cas{1024, 576, 96, true, 24}}) {
    EXPECT_EQ(HauteurFonteGraphe(c.l, c.h, c.dpi, c.image), c.attendu) << c.l << " " << c.dpi;
  }
}

TEST_F(PeintureTest, EtiquettesDePages) {
  for (int p = 1; p <= 4; ++p) {
    auto* page = new Tpage;
    page->Numero = p;
    page->CommentaireP = "page " + std::to_string(p);
    pages[static_cast<std::size_t>(p)] = page;
  }
  NbrePages = 4;
  pages[3]->Active = false;
  TVecteur x{0, 1}, y{0, 1};
  courbe(x, y);
  g.superposePage = true;
  g.identificationPages = true;
  for (const int repere : {0, 1, 2}) {
    ReperePage = repere;
    s.rects.clear();
    DessineGraphe(g);
    ASSERT_EQ(s.rects.size(), 3u);
    const int h = g.LimiteCourbe.Height() / 4;
    EXPECT_EQ(s.rects[2].r.Top, 3 * h + g.HautCarac + 1);
    const std::string prefixe(repere == 0 ? 9 : repere == 1 ? 6 : 0, ' ');
    EXPECT_EQ(s.rects[0].s, prefixe + "page 1\n");
    EXPECT_EQ(s.rects[2].s, prefixe + "page 4\n");
  }
  for (int p = 1; p <= 4; ++p) {
    delete pages[static_cast<std::size_t>(p)];
    pages[static_cast<std::size_t>(p)] = nullptr;
  }
  NbrePages = 0;
}

// ---- Equivalences and cursors --------------------------------------------------------------

class EquivalencesTest : public PeintureTest {
protected:
  TVecteur x, y;
  void SetUp() override {
    PeintureTest::SetUp();
    auto* page = new Tpage;
    page->Numero = 1;
    pages[1] = page;
    NbrePages = 1;
    pageCourante = 1;
    for (int i = 0; i <= 100; ++i) {
      x.push_back(i);
      y.push_back(i);
    }
    courbe(x, y, 1, grandeur("V", "mL"), grandeur("pH", ""));
  }
  void TearDown() override {
    delete pages[1];
    pages[1] = nullptr;
    NbrePages = 0;
    PeintureTest::TearDown();
  }
  Tequivalence rappel(double v) {
    Tequivalence e;
    e.ligneRappel = lrXdeY;
    e.ve = v;
    e.phe = v;
    e.mondepH = 1;
    e.couleur = clBlue;
    return e;
  }
  int libellesAbscisse() {
    return static_cast<int>(std::count_if(s.textes.begin(), s.textes.end(), [&](const auto& t) {
      return t.y == g.LimiteCourbe.Bottom + g.margeCaracY && t.opaque;
    }));
  }
};

TEST_F(EquivalencesTest, ConstructionsNonDessineesGardees) {
  // A construction whose points left the data is kept (not drawable), not deleted.
  Tequivalence e;
  e.ligneRappel = lrEquivalence;
  e.index1 = 90;
  e.index2 = 500;
  g.Equivalences[1].push_back(e);
  g.Equivalences[1].push_back(rappel(50));
  DessineGraphe(g);
  ASSERT_EQ(g.Equivalences[1].size(), 2u);
  EXPECT_FALSE(g.Equivalences[1][0].correcte);
  EXPECT_EQ(g.Equivalences[1][0].index2, 500);
  EXPECT_TRUE(g.Equivalences[1][1].correcte);
  EXPECT_FALSE(g.modif.test(gmEquivalence));
}

TEST_F(EquivalencesTest, LibellesEspacesEtLimites) {
  // Two points 30 pixels apart while "000000" is 42 wide: one abscissa label.
  DessineGraphe(g);
  const double parPixel = 1 / g.monde[0].a;
  g.Equivalences[1].push_back(rappel(20));
  g.Equivalences[1].push_back(rappel(20 + 30 * parPixel));
  s.textes.clear();
  DessineGraphe(g);
  EXPECT_EQ(libellesAbscisse(), 1);
  // Twenty constructions far apart: at most sixteen labels.
  g.Equivalences[1].clear();
  for (int k = 0; k < 20; ++k) g.Equivalences[1].push_back(rappel(2 + k * 45 * parPixel));
  s.textes.clear();
  DessineGraphe(g);
  EXPECT_EQ(libellesAbscisse(), 16);
}

TEST_F(EquivalencesTest, CurseursHorsDeLeurCourbe) {
  // Both data cursors outside their curve's range: cursor 4 goes to the
  // point (DebutC + finC) div 3 and cursor 5 to twice that.
  g.CurseurActif = curReticuleData;
  for (int a : {4, 5}) {
    g.CurseurOsc[static_cast<std::size_t>(a)].grandeur = g.courbes.front()->varY;
    g.CurseurOsc[static_cast<std::size_t>(a)].index = 1000;
  }
  DessineGraphe(g);
  EXPECT_EQ(g.CurseurOsc[4].index, 33);
  EXPECT_EQ(g.CurseurOsc[5].index, 66);
  EXPECT_DOUBLE_EQ(g.valeurCurseur[4], 33);
  EXPECT_DOUBLE_EQ(g.valeurCurseur[1], 66);
}

}  // namespace

// The unit of an axis is the quantity's own unit: a computed cm⁻¹ (1/L with
// L in cm) read in thousandths keeps cm⁻¹ with a factor (never 10⁻¹ m⁻¹);
// a unit typed m^2 reads m².
TEST_F(PeintureTest, UniteDAxeDansLesUnitesPropres) {
  Tgrandeur* inverse = grandeur("\u03C3", "cm");
  // The unit the inference gives 1/L: the inverse, its text from its exponents.
  inverse->InverseUnite();
  inverse->UniteDonnee = false;
  inverse->UniteImposee = false;
  inverse->imposeNomUnite(inverse->NomAff(0));
  ASSERT_EQ(inverse->nomUnite(), "cm\u207B\u00B9");
  struct Cas {
    Tgrandeur* y;
    double echelle;
    std::string titre;
  };
  for (const Cas& c : {Cas{inverse, 1e-3, "\u03C3 /10\u207B\u00B3 cm\u207B\u00B9"},
                       Cas{inverse, 1, "\u03C3 /cm\u207B\u00B9"},
                       Cas{grandeur("A", "m^2"), 1, "A /m\u00B2"},
                       Cas{grandeur("A", "m^2"), 1e3, "A /10\u00B3 m\u00B2"}}) {
    SCOPED_TRACE(c.titre);
    g.raz();
    s.textes.clear();
    TVecteur x{0, 1, 2, 3}, y{1 * c.echelle, 2 * c.echelle, 4 * c.echelle, 5 * c.echelle};
    courbe(x, y, 1, grandeur("t", "s"), c.y);
    DessineGraphe(g);
    ASSERT_TRUE(g.grapheOK);
    std::string titres;
    for (const auto& e : s.textes) titres += "[" + e.s + "]";
    EXPECT_NE(titres.find("[" + c.titre + "]"), std::string::npos) << titres;
  }
}

// A log abscissa whose last decade runs past the plot (100 Hz to 5 kHz)
// labels that decade too: 2 k and 5 k between 1 k and 5 k, as the
// decades inside do (the label texts are the reference: 1·10³, 2·10³...).
TEST_F(PeintureTest, AbscisseLogDerniereDecadeEntamee) {
  for (const double fin : {5000.0, 3500.0}) {
    SCOPED_TRACE(fin);
    g.raz();
    g.LimiteFenetre = TRect{0, 0, 1000, 500};
    TVecteur x, y;
    for (int k = 0; k <= 30; ++k) {
      x.push_back(100 * std::pow(fin / 100, k / 30.0));
      y.push_back(k);
    }
    g.monde[0].Graduation = gLog;
    courbe(x, y, 1, grandeur("f", ""), grandeur("G", ""));
    DessineGraphe(g);
    ASSERT_TRUE(g.grapheOK);
    std::vector<std::string> entre;  // labels strictly between 1 k and the end
    for (const TtickAxe& k : TicksMonde(g, 0, ColonneAxe(g, 1), LigneAxeAbscisse(g)))
      if (k.avecLibelle && k.valeur > 3.01 && k.valeur < std::log10(fin)) entre.push_back(k.libelle);
    EXPECT_FALSE(entre.empty());
    EXPECT_NE(std::find(entre.begin(), entre.end(), "2\u00B710\u00B3"), entre.end());
    std::string tout;
    for (const TtickAxe& k : TicksMonde(g, 0, ColonneAxe(g, 1), LigneAxeAbscisse(g)))
      if (k.avecLibelle) tout += "[" + k.libelle + "]";
    // The same labels painted.
    for (const std::string& l : entre)
      EXPECT_TRUE(std::any_of(s.textes.begin(), s.textes.end(), [&](const auto& t) { return t.s == l; })) << l << " " << tout;
  }
}

// Every number a graph writes takes the one decimal mark of the options:
// log axes (0,01 … 0,1), linear axes, on both sides, for either mark.
TEST_F(PeintureTest, UnSeulSeparateurDecimalDansLeGraphe) {
  struct Cas {
    double debut, fin;  // log ranges: decades shown below 1 too
  } cas[] = {{0.002, 50}, {0.04, 0.9}, {0.00091, 3}, {0.5, 2000}};
  for (const char sep : {',', '.'}) {
    separateurDecimal = sep;
    const char autre = sep == ',' ? '.' : ',';
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(1, sep) + " " + std::to_string(c.debut));
      g.raz();
      s.textes.clear();
      s.rects.clear();
      TVecteur x, y, z;
      for (int k = 0; k <= 25; ++k) {
        x.push_back(c.debut * std::pow(c.fin / c.debut, k / 25.0));
        y.push_back(c.fin * std::pow(c.debut / c.fin, k / 25.0));
        z.push_back(0.1 + 0.03 * k);
      }
      g.monde[0].Graduation = gLog;
      g.monde[1].Graduation = gLog;
      courbe(x, y, 1, grandeur("f", "Hz"), grandeur("G", ""));
      courbe(x, z, 2, nullptr, grandeur("u", "V"));
      DessineGraphe(g);
      ASSERT_TRUE(g.grapheOK);
      std::vector<std::string> tous;
      for (const auto& t : s.textes) tous.push_back(t.s);
      for (const auto& r : s.rects) tous.push_back(r.s);
      bool avecDecimale = false;
      for (const std::string& t : tous)
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
          const bool entreChiffres = chiffreDecimal(t[i - 1]) && chiffreDecimal(t[i + 1]);
          EXPECT_FALSE(entreChiffres && t[i] == autre) << t;
          avecDecimale = avecDecimale || (entreChiffres && t[i] == sep);
        }
      EXPECT_TRUE(avecDecimale);
    }
  }
}

// A log axis shows every point inside its frame, the smallest included (a
// diode's 0,00091 mA among mA, not on the abscissa line): over several
// decades and sizes, the smallest point anywhere in the table and anywhere
// in its decade, on the ordinate and the abscissa.
TEST_F(PeintureTest, AxeLogGardeLePlusPetitPoint) {
  for (const double plusPetit : {0.00091, 0.001, 0.0011, 0.95, 0.99, 1.02, 3.2e-7, 42.0})
    for (const double decades : {0.3, 1.5, 3.0, 4.3, 7.0})
      for (const int n : {3, 8, 40})
        for (const int position : {0, n / 2, n - 1})
          for (const TindiceMonde axe : {0, 1}) {
            SCOPED_TRACE(std::to_string(plusPetit) + " " + std::to_string(decades) + " n " + std::to_string(n) +
                         " en " + std::to_string(position) + " axe " + std::to_string(axe));
            g.raz();
            TVecteur v, k;
            for (int i = 0; i < n; ++i) {
              // The smallest at `position`, the others spread above it.
              const int rang = i == position ? 0 : (i < position ? i + 1 : i);
              v.push_back(plusPetit * std::pow(10.0, decades * rang / (n - 1)));
              k.push_back(i + 1);
            }
            g.monde[axe].Graduation = gLog;
            TCourbe* c = axe == 0 ? courbe(v, k) : courbe(k, v);
            c->trace.reset();
            c->trace.set(trPoint);
            DessineGraphe(g);
            ASSERT_TRUE(g.grapheOK);
            const TRect& r = g.LimiteCourbe;
            for (int i = 0; i < n; ++i) {
              int x = 0, y = 0;
              g.WindowRT(c->valX[static_cast<std::size_t>(i)], c->valY[static_cast<std::size_t>(i)], 1, x, y);
              // Inside the frame, not on an axis line.
              EXPECT_TRUE(x > r.Left && x < r.Right && y > r.Top && y < r.Bottom)
                  << i << " (" << x << ", " << y << ") in [" << r.Left << ", " << r.Right << "] x [" << r.Top << ", "
                  << r.Bottom << "] axis " << g.monde[axe].mini << ".." << g.monde[axe].maxi;
            }
          }
}
