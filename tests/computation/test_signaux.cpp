// Signal families of a column and spectra of a page.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "document/aide_document.h"
#include "computation/signaux.h"
#include "computation/fourierpage.h"
#include "numeric/fft.h"

namespace {

constexpr double pi = 3.141592653589793;

// The tests call the helpers in order: pageTemps creates page 1 and its time column, signal
// samples a function of that time, famille adds a computed variable from a hand-built tree, and
// calcule fills it. Quantities are numbered as they are added: with t first, t is 0, the first
// signal 1 and the next variable 2, which is how the tests index the spectra.
class SignauxTest : public DocumentTest {
protected:
  Tpage* page = nullptr;
  Tgrandeur* t = nullptr;

  void TearDown() override {
    DocumentTest::TearDown();
  }

  // Page of n rows, t = k*dt.
  void pageTemps(int n, double dt) {
    page = nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    // Binds the quantities to page 1; without it the new t has no column of that page to write
    // into.
    lie(1);
    for (int k = 0; k < n; ++k) t->valeur[k] = k * dt;
  }
  // Reads t->valeur row by row, so pageTemps must have run first; the new column is bound before
  // it is written.
  Tgrandeur* signal(const std::string& nom, const std::function<double(double)>& s) {
    Tgrandeur* g = G(AjouteExperimentale(nom, Variable));
    lie(1);
    for (int k = 0; k < page->nmes(); ++k) g->valeur[k] = s(t->valeur[k]);
    return g;
  }
  // A computed variable whose definition is the global-function element racine.
  Tgrandeur* famille(const std::string& nom, TgenreCalcul genre, Pelement racine) {
    auto* g = new Tgrandeur;
    g->init(nom, "", "", Variable);
    AjouteGrandeur(g);
    g->fonct.calcul = racine;
    g->fonct.genreC = genre;
    ConstruitListes();
    lie(1);
    return g;
  }
  static Pelement glb(TCodeFonctionGlb code, Tgrandeur* x, Pelement op = nullptr,
                      Pelement debut = nullptr, Pelement fin = nullptr, Tgrandeur* y = nullptr) {
    // The argument order differs from glb: the signal comes first in the helper because nearly
    // every test gives one, but fifth in ElementGlb.
    return ElementGlb(code, op, debut, fin, x, y);
  }
  // Finds the index of g, which CalculFamilleSignalP takes in place of the pointer. The ASSERT
  // leaves only this helper, so the calling test runs on after a failure.
  void calcule(Tgrandeur* g) {
    lie(1);
    for (int k = 0; k < NbreGrandeurs; ++k)
      if (grandeurs[k] == g) {
        ASSERT_TRUE(CalculFamilleSignalP(*page, k));
      }
  }
  // The index is read at each call, so the element refers to the frequency quantity of the engine
  // now running, even after a restart inside a test.
  static Pelement f() { return ElementGrandeur(grandeurs[IndexFrequence]); }
  static Pelement nb(double x) { return ElementNombre(x); }
  static Pelement op(char16_t c, Pelement a, Pelement b) { return ElementOperateur(c, a, b); }
  // 1/(1 + j f/fc)
  static Pelement passeBas(double fc) {
    return op(opDivise, nb(1), op(opPlus, nb(1), op(opDivise, op(opFois, elementJ, f()), nb(fc))));
  }
};

// ---- Instantaneous frequency and RMS -----------------------------------------------

TEST_F(SignauxTest, FrequenceEtEfficaceInstantanees) {
  pageTemps(2000, 1e-3);
  Tgrandeur* s = signal("s", [](double x) { return 2 * std::sin(2 * pi * 5 * x + 0.1); });
  Tgrandeur* fr = famille("fr", g_FreqInst, glb(TCodeFonctionGlb::FrequenceInstantanee, s));
  Tgrandeur* e = famille("e", g_RmsInst, glb(TCodeFonctionGlb::RmsInstantanee, s));
  calcule(fr);
  calcule(e);
  for (int r : {250, 1000, 1700}) EXPECT_NEAR(fr->valeur[r], 5, 1e-6) << r;
  // A/sqrt(2) over each whole period of 200 rows (the first block, from
  // row 0 to the second crossing, is not a whole period).
  for (int r : {1000, 1700}) EXPECT_NEAR(e->valeur[r], std::sqrt(2.0), 1e-9) << r;
}

// A constant never crosses its level; a ramp crosses it once: no period.
TEST_F(SignauxTest, FrequenceSansPeriodeEstNulle) {
  pageTemps(50, 0.1);
  Tgrandeur* c = signal("c", [](double) { return 1; });
  Tgrandeur* s = signal("s", [](double x) { return x; });
  Tgrandeur* fc = famille("fc", g_FreqInst, glb(TCodeFonctionGlb::FrequenceInstantanee, c));
  Tgrandeur* fr = famille("fr", g_FreqInst, glb(TCodeFonctionGlb::FrequenceInstantanee, s));
  calcule(fc);
  calcule(fr);
  for (int r = 0; r < 50; ++r) {
    EXPECT_EQ(fc->valeur[r], 0);
    EXPECT_EQ(fr->valeur[r], 0);
  }
}

// A page of one point has no period: NaN, and no row outside the page read.
TEST_F(SignauxTest, PageDUnPointOuVide) {
  pageTemps(1, 1);
  Tgrandeur* s = signal("s", [](double) { return 1; });
  Tgrandeur* fr = famille("fr", g_FreqInst, glb(TCodeFonctionGlb::FrequenceInstantanee, s));
  Tgrandeur* e = famille("e", g_RmsInst, glb(TCodeFonctionGlb::RmsInstantanee, s));
  calcule(fr);
  calcule(e);
  EXPECT_TRUE(std::isnan(fr->valeur[0]));
  EXPECT_TRUE(std::isnan(e->valeur[0]));
  page->setNmes(0);
  // A marker value: with no row left in the page, the computation must leave it as it is.
  fr->valeur[0] = 7;
  calcule(fr);
  calcule(e);
  EXPECT_EQ(fr->valeur[0], 7);
}

TEST(NiveauPassage, CentreOuZero) {
  EXPECT_EQ(NiveauPassage({-1, 1.05}, 2), 0);     // mean 0.025 < 2.05/32
  EXPECT_EQ(NiveauPassage({1, 3}, 2), 2);         // one sign
  // The range is 5 and 5/32 = 0.156; the mean, -1.5, is farther than that from 0, so it is kept as
  // the level.
  EXPECT_EQ(NiveauPassage({-4, 1}, 2), -1.5);     // far from 0
}

// ---- Phase, delay, integral ----------------------------------------------------------

TEST_F(SignauxTest, PhaseContinueRadiansEtDegres) {
  pageTemps(3, 1);
  const double v[3] = {0, 6.2, 12.5};
  // With a step of 1, t is exactly 0, 1, 2 and serves as the index into v.
  Tgrandeur* s = signal("s", [&](double x) { return v[static_cast<int>(x)]; });
  Tgrandeur* ph = famille("ph", g_phaseContinue, glb(TCodeFonctionGlb::PhaseContinue, s));
  calcule(ph);
  EXPECT_EQ(ph->valeur[0], 0);
  // The jump from 0 to 6.2 exceeds half a turn, so one turn is taken off, leaving -0.083. The next
  // raw step, 6.3, takes off a second turn: 12.5 - 4 pi = -0.066.
  EXPECT_NEAR(ph->valeur[1], 6.2 - 2 * pi, 1e-15);
  EXPECT_NEAR(ph->valeur[2], 12.5 - 4 * pi, 1e-14);
  // This flag is global, hence the return to radians at the end. The same variable is computed
  // again, now with turns of 360: 350 - 360 = -10 and 710 - 720 = -10.
  AngleEnDegre = true;
  const double d[3] = {0, 350, 710};
  for (int r = 0; r < 3; ++r) s->valeur[r] = d[r];
  calcule(ph);
  EXPECT_EQ(ph->valeur[1], -10);
  EXPECT_EQ(ph->valeur[2], -10);
  AngleEnDegre = false;
}

TEST_F(SignauxTest, AxeDesRetards) {
  pageTemps(11, 0.5);
  t->valeur[3] = 99;  // only the ends count
  Tgrandeur* d = famille("d", g_retardCorr, glb(TCodeFonctionGlb::RetardCorr, nullptr));
  calcule(d);
  // The step comes from the ends, (5 - 0) / 10 = 0.5, so the 99 in row 3 has no effect.
  for (int j = 0; j < 11; ++j) EXPECT_DOUBLE_EQ(d->valeur[j], 0.5 * j);
}

// Trapezoids of 3t+1 are exact (1.5t^2 + t); a row whose integrand fails is
// NaN and the sum goes on from the last good row.
TEST_F(SignauxTest, IntegraleCumulee) {
  pageTemps(8, 1);
  Pelement lineaire = op(opPlus, op(opFois, nb(3), ElementGrandeur(t)), nb(1));
  // Adds 0 to the integrand except at t = 3, where 1 MOD 0 raises an error; that makes row 3 the
  // failing one.
  Pelement piege = op(opFois, nb(0), op(opModulo, nb(1), op(opMoins, ElementGrandeur(t), nb(3))));
  // t is passed in the signal's place as the variable of integration; the integrand is the op
  // argument.
  Tgrandeur* I = famille("I", g_integrale,
                         glb(TCodeFonctionGlb::Integrale, t, op(opPlus, lineaire, piege)));
  calcule(I);
  for (int r = 0; r < 8; ++r) {
    if (r == 3) {
      EXPECT_TRUE(std::isnan(I->valeur[r]));
      continue;
    }
    // Row 4 shows the bridge over row 3: the integrand is 7 at t = 2 and 13 at t = 4, so the
    // trapezoid of width 2 adds 20 to the 8 of row 2, giving 28 = 1.5 * 16 + 4.
    EXPECT_DOUBLE_EQ(I->valeur[r], 1.5 * r * r + r) << r;
  }
  // The error met at row 3 is still reported although the later rows were computed.
  EXPECT_FALSE(messageErreurCalcul.empty());
}

// ---- Envelope ----------------------------------------------------------------------

TEST_F(SignauxTest, EnveloppeDesMaximums) {
  pageTemps(2000, 1e-3);
  // A slow amplitude at 0.5 Hz on a 20 Hz carrier: 40 carrier periods in the page give enough
  // maxima to follow it.
  auto A = [](double x) { return 1 + 0.5 * std::sin(2 * pi * 0.5 * x); };
  Tgrandeur* s = signal("s", [&](double x) { return A(x) * std::sin(2 * pi * 20 * x); });
  Pelement r = glb(TCodeFonctionGlb::Enveloppe, s);
  r->modeGlb = 0;
  Tgrandeur* env = famille("env", g_enveloppe, r);
  calcule(env);
  // These rows are whole numbers of 50-row carrier periods, where the signal itself is 0. A copy
  // of the signal would therefore fail; at row 1000 the envelope expected is 1.
  for (int k : {300, 1000, 1500}) EXPECT_NEAR(env->valeur[k], A(k * 1e-3), 0.01) << k;
}

TEST_F(SignauxTest, EnveloppeAvecTropPeuDExtremumsCopieLeSignal) {
  pageTemps(100, 0.01);
  Tgrandeur* s = signal("s", [](double x) { return std::sin(2 * pi * 2 * x); });  // 2 maxima
  Pelement r = glb(TCodeFonctionGlb::Enveloppe, s);
  r->modeGlb = 0;
  Tgrandeur* env = famille("env", g_enveloppe, r);
  calcule(env);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(env->valeur[k], s->valeur[k]);
}

// ---- Fourier filtering ---------------------------------------------------------------

// 5 Hz + 50 Hz over one second of 1024 points: IF(f<20;1;0) keeps 5 Hz.
TEST_F(SignauxTest, FiltragePasseBasIdeal) {
  // One second of data puts the bins 1 Hz apart, so 5 Hz and 50 Hz fall exactly on bins and
  // nothing leaks across the cut. This is what allows the 1e-9 tolerance.
  pageTemps(1024, 1.0 / 1024);
  Tgrandeur* s = signal("s", [](double x) {
    return std::sin(2 * pi * 5 * x) + std::sin(2 * pi * 50 * x);
  });
  Tgrandeur* fl = famille("fl", g_filtrage,
                          glb(TCodeFonctionGlb::Filtrage, s, ElementSi(op(opInf, f(), nb(20)), nb(1), nb(0))));
  calcule(fl);
  for (int k : {0, 100, 512, 1000}) EXPECT_NEAR(fl->valeur[k], std::sin(2 * pi * 5 * k / 1024.0), 1e-9) << k;
  EXPECT_EQ(FenetreFFT, fenRectangle);
  EXPECT_EQ(page->finFFT, -1);  // range given back
}

// An error at bin 0 drops that bin only.
TEST_F(SignauxTest, ErreurDuFiltreAuBinZero) {
  pageTemps(1024, 1.0 / 1024);
  Tgrandeur* s = signal("s", [](double x) { return 3 + std::sin(2 * pi * 5 * x); });
  // 1 MOD f raises at f = 0 only.
  Pelement H = op(opPlus, nb(1), op(opFois, nb(0), op(opModulo, nb(1), f())));
  Tgrandeur* fl = famille("fl", g_filtrage, glb(TCodeFonctionGlb::Filtrage, s, H));
  calcule(fl);
  // The filter is 1 at the other bins, so the sine comes back whole and only the mean, 3, is lost
  // with bin 0.
  for (int k : {3, 700}) EXPECT_NEAR(fl->valeur[k], std::sin(2 * pi * 5 * k / 1024.0), 1e-9) << k;
}

// A filter definition used in a filtering: its bins are read where its
// frequency axis is the signal's, its transfer function is evaluated at the
// signal's frequencies where it is not (zero-padded spectrum of 1000 points).
TEST_F(SignauxTest, DefinitionDeFiltreAuxFrequencesDuSignal) {
  for (bool complement : {false, true}) {
    SCOPED_TRACE(complement);
    // Starting again from an empty document gives the second pass the same numbering, t 0, s 1, H
    // 2, a 3, b 4, on which the spectrum indices below rely.
    ArreteMoteur();
    DemarreMoteur();
    complementZeroFFT = complement;
    // The signal lasts 1 s, which gives bins 1 Hz apart like those of H. Padded to 1024 points
    // they are 1000/1024 = 0.977 Hz apart, so bin 30 is at 29.3 Hz and the bins of H no longer
    // match.
    pageTemps(1000, 1e-3);
    Tgrandeur* s = signal("s", [](double x) {
      return std::sin(2 * pi * 7 * x) + 0.5 * std::cos(2 * pi * 90 * x);
    });
    Tgrandeur* H = famille("H", g_definitionFiltre, glb(TCodeFonctionGlb::DefinitionFiltre, nullptr, passeBas(30)));
    Tgrandeur* a = famille("a", g_filtrage, glb(TCodeFonctionGlb::Filtrage, s, ElementGrandeur(H)));
    Tgrandeur* b = famille("b", g_filtrage, glb(TCodeFonctionGlb::Filtrage, s, passeBas(30)));
    // H comes first because a refers to it and may read its bins.
    calcule(H);
    // The transfer spectrum on its own axis: f_j = j/1 s.
    EXPECT_EQ(page->NbreFFT, 1024);
    EXPECT_NEAR(page->FFTreel[2][30], 0.5, 1e-12);
    EXPECT_NEAR(page->FFTimag[2][30], -0.5, 1e-12);
    calcule(a);
    calcule(b);
    // a goes through the definition H and b evaluates the same formula directly, so both paths
    // must agree, in the filtered rows and in the spectra.
    for (int k : {10, 400, 900}) EXPECT_NEAR(a->valeur[k], b->valeur[k], 1e-12) << k;
    for (int j = 0; j <= page->NbreFFT / 2; ++j)
      ASSERT_NEAR(page->FFTreel[3][j], page->FFTreel[4][j], 1e-12) << j;
  }
  complementZeroFFT = false;
}

// ---- Harmonics and correlation ------------------------------------------------------

TEST_F(SignauxTest, SelectionDUnHarmonique) {
  pageTemps(1024, 1.0 / 1024);
  Tgrandeur* s = signal("s", [](double x) {
    return std::sin(2 * pi * 32 * x) + 0.5 * std::sin(2 * pi * 64 * x) + 0.25 * std::sin(2 * pi * 96 * x);
  });
  Tgrandeur* h = famille("h", g_harmonique, glb(TCodeFonctionGlb::cHarmonique, s, nb(2), nb(2)));
  calcule(h);
  // The line recorded is that of the fundamental, 32 Hz at 1 Hz per bin, and not that of the
  // selected harmonic at 64.
  EXPECT_EQ(page->iRaie1[2], 32);
  for (int k : {5, 300, 1000}) EXPECT_NEAR(h->valeur[k], 0.5 * std::sin(2 * pi * 64 * k / 1024.0), 1e-9) << k;
  EXPECT_EQ(FenetreFFT, fenRectangle);
}

// Reference: numpy, r[k] = sum x[n] y[n+k] / sqrt(sum x^2 sum y^2) and the
// same of x with itself over sum x^2.
TEST_F(SignauxTest, CorrelationContreNumpy) {
  const int N = 64;
  pageTemps(N, 1);
  auto fx = [](double n) {
    return std::sin(2 * pi * 3 * n / 64) + 0.3 * std::cos(2 * pi * 7 * n / 64) + 0.1 * n / 64;
  };
  Tgrandeur* x = signal("x", fx);
  Tgrandeur* y = signal("y", [&](double n) {
    // y holds x delayed by 5 rows, wrapped round the page; adding 64 keeps the argument of fmod
    // positive, so n = 2 reads row 61. The largest value of rxy is accordingly at k = 5.
    const double m = std::fmod(n - 5 + 64, 64.0);
    return 0.5 * fx(m) + 0.2 * std::sin(2 * pi * 11 * n / 64);
  });
  Tgrandeur* cxy = famille("cxy", g_correlation, glb(TCodeFonctionGlb::cCorrelation, x, nullptr, nullptr, nullptr, y));
  Tgrandeur* cxx = famille("cxx", g_correlation, glb(TCodeFonctionGlb::cCorrelation, x, nullptr, nullptr, nullptr, x));
  calcule(cxy);
  calcule(cxx);
  const double rxy[8] = {0.013436475170054312, 0.2593953295419325, 0.4960475291032751,
                         0.6941389740128103,   0.8223002118217382, 0.8565946662116288,
                         0.7913438851447555,   0.6432323004719296};
  const double rxx[8] = {1.0, 0.9414632641736229, 0.7823429268857183, 0.5570606747672431,
                         0.3061621540528192, 0.06396868549802914, -0.14936994241394486,
                         -0.3286499569198323};
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(cxy->valeur[k], rxy[k], 1e-9) << k;
    EXPECT_NEAR(cxx->valeur[k], rxx[k], 1e-9) << k;
  }
}

// ---- Spectra of a page ----------------------------------------------------------------

TEST_F(SignauxTest, SpectreSurUnIntervalleTropCourtPrendToutLaPage) {
  pageTemps(64, 1.0 / 64);
  Tgrandeur* s = signal("s", [](double x) { return std::sin(2 * pi * 4 * x); });
  // Rows 3 to 8 are only 6 points, too few for a spectrum; the range must be widened to rows 0 to
  // 63 and written back to the page.
  page->debutFFT = 3;
  page->finFFT = 8;
  GenereSpectreFourierP(*page, 1);
  EXPECT_EQ(page->debutFFT, 0);
  EXPECT_EQ(page->finFFT, 63);
  EXPECT_EQ(page->NbreFFT, 64);
  // 4 Hz over one second falls on bin 4, and the amplitude there is that of the sine, not half of
  // it.
  EXPECT_NEAR(page->FFTampl[1][4], 1, 1e-9);
  // After the call the signal's amplitude vector is bound to the page's own storage for index 1.
  EXPECT_EQ(s->valeurA.ptr(), &page->FFTampl[1]);
}

TEST_F(SignauxTest, AxeDUneDefinitionDeFiltre) {
  pageTemps(100, 0.01);
  famille("H", g_definitionFiltre, glb(TCodeFonctionGlb::DefinitionFiltre, nullptr, nb(1)));
  GenereSpectreFourierP(*page, 1);
  // The 100 rows are raised to the next power of two, 128, while the period stays 100 * 0.01 = 1
  // s. The frequencies are thus 1 Hz apart, from 0 to 64.
  EXPECT_EQ(page->NbreFFT, 128);
  EXPECT_DOUBLE_EQ(page->PeriodeFFT, 1);
  for (int i = 0; i <= 64; ++i) EXPECT_NEAR(G(IndexFrequence)->valeur[i], i, 1e-12);
}

TEST_F(SignauxTest, NouveauSpectreGardeLesPremiersVecteurs) {
  pageTemps(10, 1);
  NewFourierP(*page, 0);
  // The address and the 5 written below show that a second call neither reallocates nor clears
  // vectors that already exist.
  const double* d = page->FFTreel[0].data();
  page->FFTreel[0][1] = 5;
  NewFourierP(*page, 0);
  EXPECT_EQ(page->FFTreel[0].data(), d);
  EXPECT_EQ(page->FFTreel[0][1], 5);
  EXPECT_EQ(page->FFTreel[0].size(), static_cast<std::size_t>(page->NmesMax) + 1);
  LibereFourierP(*page, 0);
  EXPECT_FALSE(SpectreExisteP(*page, 0));
}

}  // namespace
