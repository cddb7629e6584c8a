#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "numeric/filtres.h"
#include "numeric/systeme.h"

namespace {

const double pi = std::numbers::pi;

double moyenneDirecte(const TVecteur& s, int debut, int fin) {
  double somme = 0;
  for (int k = debut; k <= fin; ++k) somme += s[k];
  return somme / (fin - debut + 1);
}

TEST(Filtres, PasseBasReponseIndicielle) {
  // Step at index 1: after k samples the output is 1 - exp(-k/c).
  struct Cas {
    int constante;
    double effective;
  };
  for (const Cas c : {Cas{0, 1}, Cas{1, 1}, Cas{5, 5}, Cas{100, 32}}) {
    TVecteur src(60, 1.0), dest;
    src[0] = 0;
    FiltrePasseBas(src, dest, c.constante, 60);
    ASSERT_EQ(dest.size(), 60u);
    EXPECT_EQ(dest[0], 0);
    for (int k = 1; k < 60; ++k)
      EXPECT_NEAR(dest[k], 1 - std::exp(-k / c.effective), 1e-12) << c.constante << " " << k;
  }
}

TEST(Filtres, MoyenneGlissante) {
  TVecteur src{1, 2, 3, 4, 5, 6, 7}, dest;
  MoyenneGlissante(src, dest, 2, 7);
  const double attendu[] = {2, 2.5, 3, 4, 5, 5.5, 6};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(dest[i], attendu[i]) << i;
  TVecteur meme = src;
  MoyenneGlissante(meme, meme, 2, 7);
  EXPECT_EQ(meme, dest);
  // Half-width 0 behaves as 1.
  MoyenneGlissante(src, dest, 0, 7);
  EXPECT_DOUBLE_EQ(dest[3], 4);
  EXPECT_DOUBLE_EQ(dest[0], 1.5);
  // Short columns narrow the window instead of reading past the end.
  TVecteur court{1, 2, 6}, d2;
  MoyenneGlissante(court, d2, 5, 3);
  EXPECT_DOUBLE_EQ(d2[0], 1.5);
  EXPECT_DOUBLE_EQ(d2[1], 3);
  EXPECT_DOUBLE_EQ(d2[2], 4);
  TVecteur un{7}, d1;
  MoyenneGlissante(un, d1, 3, 1);
  EXPECT_EQ(d1[0], 7);
}

TEST(Filtres, MoyenneGlissanteLongueColonneEtNaN) {
  const int n = 20000, r = 3;
  TVecteur src(n), dest;
  for (int i = 0; i < n; ++i) src[i] = 1e6 + std::sin(0.01 * i) + (i % 7) * 1e-3;
  src[100] = std::numeric_limits<double>::quiet_NaN();
  src[5000] = std::numeric_limits<double>::infinity();
  MoyenneGlissante(src, dest, r, n);
  for (int i = r + 1; i < n - r; ++i) {
    if (i >= 100 - r && i <= 100 + r) {
      EXPECT_TRUE(std::isnan(dest[i])) << i;
    } else if (i >= 5000 - r && i <= 5000 + r) {
      EXPECT_EQ(dest[i], std::numeric_limits<double>::infinity()) << i;
    } else {
      ASSERT_NEAR(dest[i], moyenneDirecte(src, i - r, i + r), 1e-8) << i;
    }
  }
  EXPECT_NEAR(dest[n - 1], moyenneDirecte(src, n - 1 - r, n - 1), 1e-9);
}

TEST(Filtres, ExtremumsDuSinus) {
  RazDerivee();
  const int n = 400;
  TVecteur x(n), y(n), xe, ye;
  for (int i = 0; i < n; ++i) {
    x[i] = 4 * pi * i / (n - 1);
    y[i] = std::sin(x[i]);
  }
  int nbre = 0;
  ChercheExtremums(x, y, n, true, nbre, xe, ye);
  ASSERT_EQ(nbre, 2);
  EXPECT_EQ(xe.size(), static_cast<std::size_t>(n));
  EXPECT_NEAR(xe[0], pi / 2, 1e-3);
  EXPECT_NEAR(xe[1], 5 * pi / 2, 1e-3);
  EXPECT_NEAR(ye[0], 1, 1e-3);
  ChercheExtremums(x, y, n, false, nbre, xe, ye);
  ASSERT_EQ(nbre, 2);
  EXPECT_NEAR(xe[0], 3 * pi / 2, 1e-3);
  EXPECT_NEAR(xe[1], 7 * pi / 2, 1e-3);
  EXPECT_NEAR(ye[1], -1, 1e-3);
  TVecteur vide(n, std::numeric_limits<double>::quiet_NaN());
  ChercheExtremums(x, vide, n, true, nbre, xe, ye);
  EXPECT_EQ(nbre, 0);
}

// Sampled circle of radius r and centre (cx, cy), N points per turn, over
// `tours` turns; sens +1 counter-clockwise.
void cercle(double r, double cx, double cy, int N, double tours, double phase, int sens,
            TVecteur& x, TVecteur& y) {
  const int n = static_cast<int>(N * tours);
  x.resize(n);
  y.resize(n);
  for (int i = 0; i < n; ++i) {
    const double a = phase + sens * 2 * pi * i / N;
    x[i] = cx + r * std::cos(a);
    y[i] = cy + r * std::sin(a);
  }
}

TEST(Filtres, AireDuCercle) {
  struct Cas {
    double r, cx, cy;
    int N;
    double tours, phase;
    int sens;
  };
  const Cas cas[] = {{1, 0, 0, 200, 1.3, 0, -1},     {2, 100, 50, 200, 1.0, 0.3, -1},
                     {0.5, -3, 7, 157, 1.6, 1.0, -1}, {1, 0, 0, 360, 1.25, 2.0, 1},
                     {3, 1e4, 0, 500, 2.2, 0.1, 1}};
  for (const auto& c : cas) {
    TVecteur x, y;
    cercle(c.r, c.cx, c.cy, c.N, c.tours, c.phase, c.sens, x, y);
    // Area of the inscribed polygon (closed form) and of the circle: the
    // sampling error is pi r^2 - polygon ~ (2 pi^3/3) r^2 / N^2.
    const double polygone = c.N / 2.0 * c.r * c.r * std::sin(2 * pi / c.N);
    const double attendu = -c.sens * pi * c.r * c.r;
    const double a = AireCourbeFermee(x, y, static_cast<int>(x.size()));
    EXPECT_NEAR(a, -c.sens * polygone, 2 * pi * c.r * c.r / c.N) << c.N << " " << c.tours;
    EXPECT_NEAR(a / attendu, 1, 1e-2) << c.N << " " << c.tours;
  }
}

TEST(Filtres, AireCarreEtArcOuvert) {
  // Unit square, 10 points per side, travelled clockwise then
  // counter-clockwise, a little more than once.
  TVecteur x, y;
  auto cote = [&](double x0, double y0, double x1, double y1) {
    for (int k = 0; k < 10; ++k) {
      x.push_back(x0 + (x1 - x0) * k / 10);
      y.push_back(y0 + (y1 - y0) * k / 10);
    }
  };
  cote(0, 0, 0, 1);
  cote(0, 1, 1, 1);
  cote(1, 1, 1, 0);
  cote(1, 0, 0, 0);
  cote(0, 0, 0, 1);
  EXPECT_NEAR(AireCourbeFermee(x, y, static_cast<int>(x.size())), 1, 1e-12);
  TVecteur xr(x.rbegin(), x.rend()), yr(y.rbegin(), y.rend());
  EXPECT_NEAR(AireCourbeFermee(xr, yr, static_cast<int>(xr.size())), -1, 1e-12);
  // An open arc of 10 points: the plain trapezoid sum.
  TVecteur xa(10), ya(10);
  double trapezes = 0;
  for (int i = 0; i < 10; ++i) {
    xa[i] = i;
    ya[i] = i * i;
    if (i > 0) trapezes += (xa[i] - xa[i - 1]) * (ya[i] + ya[i - 1]) / 2;
  }
  EXPECT_DOUBLE_EQ(AireCourbeFermee(xa, ya, 10), trapezes);
  EXPECT_EQ(AireCourbeFermee(xa, ya, 1), 0);
  EXPECT_EQ(AireCourbeFermee(xa, ya, 0), 0);
}

TEST(Filtres, ChercheUneDureeDePeriodesEntieres) {
  std::vector<double> court(9, 1.0);
  int debut = -1, fin = -1;
  CherchePeriode(court, 9, debut, fin);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(fin, 8);
  const int n = 1000;
  const double periode = n / 4.3;
  std::vector<double> y(n);
  for (int i = 0; i < n; ++i) y[i] = std::sin(2 * pi * i / periode + 1);
  CherchePeriode(y, n, debut, fin);
  // First mid-level crossing: phase pi, i = (pi - 1) periode / (2 pi).
  EXPECT_EQ(debut, static_cast<int>(std::ceil((pi - 1) * periode / (2 * pi))));
  const double duree = fin + 1 - debut;
  const double nbrePeriodes = duree / periode;
  EXPECT_NEAR(nbrePeriodes, std::round(nbrePeriodes), 1.5 / periode);
  EXPECT_GE(std::round(nbrePeriodes), 1);
  EXPECT_LT(fin, n);
}

// A signal whose first sample lies on the mid level (a sine or a square
// wave started at t = 0, as a sound card or a generator gives them): the
// span still starts at a crossing of the mid level and holds whole
// periods, whatever the number of samples and the phase of the start.
TEST(Filtres, PeriodesEntieresDepuisLeNiveauMoyen) {
  struct Signal {
    const char* nom;
    double (*y)(double);  // of the phase, in turns
  };
  const Signal signaux[] = {
      {"sinus", [](double u) { return std::sin(2 * pi * u); }},
      {"carré nul au départ",
       [](double u) {
         const double s = std::sin(2 * pi * u);
         return s > 0 ? 1.0 : (s < 0 ? -1.0 : 0.0);
       }},
      {"triangle", [](double u) { return 2 / pi * std::asin(std::sin(2 * pi * u)); }},
  };
  // 10 kHz: 50 Hz and 37 Hz (200 and 270.27 samples per period).
  for (const Signal& s : signaux)
    for (const double periode : {200.0, 10000.0 / 37})
      for (const int n : {1030, 1500, 2050, 2100, 4096})
        for (const double dephasage : {0.0, 0.5, 0.25}) {
          SCOPED_TRACE(std::string(s.nom) + ", " + std::to_string(n) + " échantillons, période " +
                       std::to_string(periode) + ", départ " + std::to_string(dephasage));
          std::vector<double> y(static_cast<std::size_t>(n));
          for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = s.y(dephasage + i / periode);
          int debut = -1, fin = -1;
          CherchePeriode(y, n, debut, fin);
          EXPECT_LT(debut, periode);
          const double nbrePeriodes = (fin + 1 - debut) / periode;
          EXPECT_GE(std::round(nbrePeriodes), 1);
          EXPECT_NEAR(nbrePeriodes, std::round(nbrePeriodes), 1.5 / periode);
          EXPECT_LT(fin, n);
        }
}

}  // namespace
