// The Fourier window's core: peaks of spectra, the analysis span, the CSV
// files and the curves built from the pages' spectra.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/animationfourier.h"
#include "analysis/grapheFFT.h"
#include "analysis/intervallefourier.h"
#include "analysis/raiesfourier.h"
#include "analysis/sauvefrequence.h"
#include "graph/annotations.h"
#include "graph/latexgraphe.h"
#include "computation/feuille.h"
#include "computation/fourierpage.h"
#include "document/aide_document.h"
#include "editing/pagescalculees.h"
#include "numeric/fft.h"

namespace {

constexpr double pi = 3.141592653589793;

class CoeurFourierTest : public DocumentTest {
protected:
  Tpage* page = nullptr;
  Tgrandeur* t = nullptr;
  std::filesystem::path dossier;

  void SetUp() override {
    DocumentTest::SetUp();
    dossier = std::filesystem::temp_directory_path() /
              ("korvanel_fourier_" + std::to_string(::getpid()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier);
  }
  void TearDown() override {
    std::filesystem::remove_all(dossier);
    DocumentTest::TearDown();
  }

  void pageTemps(int n, double dt) {
    page = nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    t->setNomUnite("s");
    lie(1);
    for (int k = 0; k < n; ++k) t->valeur[k] = k * dt;
  }
  Tgrandeur* signal(const std::string& nom, const std::function<double(double)>& s) {
    Tgrandeur* g = G(AjouteExperimentale(nom, Variable));
    lie(1);
    for (int k = 0; k < page->nmes(); ++k) g->valeur[k] = s(t->valeur[k]);
    return g;
  }
  static std::string lit(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

// ---- Peaks -----------------------------------------------------------------------------

struct CasTroisSinus {
  std::uint8_t fenetre;
  double decalage;  // in bins
  double tolerance; // relative, on the heights
  double exces;     // relative, above them
};

class TroisSinusTest : public CoeurFourierTest, public ::testing::WithParamInterface<CasTroisSinus> {};

TEST_P(TroisSinusTest, HauteursDesPics) {
  const CasTroisSinus c = GetParam();
  FenetreFFT = c.fenetre;
  pageTemps(1024, 1.0 / 1024);
  const double f[3] = {50 + c.decalage, 120 + c.decalage, 200 + c.decalage};
  const double a[3] = {1, 0.5, 0.25};
  Tgrandeur* y = signal("y", [&](double x) {
    return a[0] * std::sin(2 * pi * f[0] * x) + a[1] * std::sin(2 * pi * f[1] * x) +
           a[2] * std::sin(2 * pi * f[2] * x);
  });
  const int q = IndexNom("y");
  GenereSpectreFourierP(*page, q);
  ASSERT_EQ(page->NbreFFT, 1024);
  const int n = page->NbreFFT / 2;
  TVecteur ampl(page->FFTampl[q].begin(), page->FFTampl[q].begin() + n);
  TVecteur freq(grandeurs[IndexFrequence]->valeur.vecteur().begin(),
                grandeurs[IndexFrequence]->valeur.vecteur().begin() + n);
  TlistePic l;
  ChercheRaies(l, ampl, freq, n, freq[n - 1], false);
  ASSERT_EQ(l.nbre(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(l.picsF[k], std::round(f[k]), 1e-9) << k;
    EXPECT_LE(l.picsH[k], a[k] * (1 + c.exces)) << k;
    EXPECT_GE(l.picsH[k], a[k] * (1 - c.tolerance)) << k;
  }
  (void)y;
}

// The rectangle window over whole periods is exact; Hamming on a bin is
// within its length's end effect, a third of a bin off it loses at most its
// scalloping (under 1.8 dB at half a bin).
INSTANTIATE_TEST_SUITE_P(Fenetres, TroisSinusTest,
                         ::testing::Values(CasTroisSinus{fenRectangle, 0, 1e-9, 1e-9},
                                           CasTroisSinus{fenHamming, 0, 1e-9, 1e-4},
                                           CasTroisSinus{fenHamming, 0.3, 0.185, 1e-4}));

TEST_F(CoeurFourierTest, AuPlus128PicsLesPlusHauts) {
  const int n = 2048;
  TVecteur a(n, 0.0), f(n);
  for (int i = 0; i < n; ++i) f[i] = i;
  for (int k = 0; k < 200; ++k) a[10 + 8 * k] = 1 - 0.001 * k;
  TlistePic l;
  ChercheRaies(l, a, f, n, 20, false);
  ASSERT_EQ(l.nbre(), 128);
  EXPECT_DOUBLE_EQ(l.picsF.front(), 10);
  EXPECT_DOUBLE_EQ(l.picsF.back(), 10 + 8 * 127);
}

TEST_F(CoeurFourierTest, PeriodeAjusteeGardeChaqueRaieAuDessusDuSeuil) {
  const int n = 512;
  TVecteur a(n, 0.0), f(n);
  for (int i = 0; i < n; ++i) f[i] = i;
  // A broad line: three bins above the threshold around bin 100.
  a[99] = 0.6;
  a[100] = 1;
  a[101] = 0.7;
  TlistePic maxima, tous;
  ChercheRaies(maxima, a, f, n, 1e6, false);
  EXPECT_EQ(maxima.nbre(), 1);
  // Every bin is a peak, then the close ones merge into the highest.
  PrecisionFFT = 0.05;
  ChercheRaies(tous, a, f, n, 1e6, true);
  ASSERT_EQ(tous.nbre(), 1);
  EXPECT_DOUBLE_EQ(tous.picsF[0], 100);
  EXPECT_DOUBLE_EQ(tous.picsH[0], 1);
}

TEST_F(CoeurFourierTest, PuissanceDesFrequences) {
  EXPECT_EQ(PuissanceFrequence(511), 0);
  EXPECT_EQ(PuissanceFrequence(22050), 3);
  EXPECT_EQ(PuissanceFrequence(0.5), -3);
  EXPECT_EQ(PuissanceFrequence(0), 0);
  EXPECT_EQ(PuissanceFrequence(std::nan("")), 0);
}

// ---- CSV -------------------------------------------------------------------------------

TEST_F(CoeurFourierTest, CSVDesRaiesOctetPourOctet) {
  TlistePic l;
  l.Add(100, 1);
  l.Add(300, 0.25);
  l.Add(200, 0.5);
  l.TriValeurDecroissante();
  NbreHarmAff = 2;
  const auto nom = dossier / "raies.csv";
  ASSERT_TRUE(EcritCSVRaies(l, nom.string()));
  EXPECT_EQ(lit(nom), "f,a\nHz,\n100,1\n200,0.5\n");
  // The list itself is left as it was.
  EXPECT_DOUBLE_EQ(l.picsF[0], 100);
  EXPECT_DOUBLE_EQ(l.picsF[1], 200);
}

TEST_F(CoeurFourierTest, CSVDuSpectreOctetPourOctet) {
  Tgrandeur f, a, b;
  f.init("f", "Hz", "", Variable);
  a.init("u", "V", "", Variable);
  b.init("i", "A", "", Variable);
  TgrapheKor g;
  const TVecteur x{0, 1.5, 3}, y1{0.25, 1, 2}, y2{1, 2, 3};
  g.AjouteCourbe(x, y1, 1, 3, &f, &a, 1)->DebutC = 1;
  g.AjouteCourbe(x, y2, 1, 3, &f, &b, 2);
  const auto nom = dossier / "spectre.csv";
  ASSERT_TRUE(EcritCSVSpectre(g, false, nom.string()));
  EXPECT_EQ(lit(nom), "f,u,i\nHz,V,A\n1.5,1,2\n3,2,3\n");
  ASSERT_TRUE(EcritCSVSpectre(g, true, nom.string()));
  EXPECT_EQ(lit(nom), "f,u\nHz,V\n1.5,1\n3,2\n");
  EXPECT_EQ(lit(dossier / "spectre1.csv"), "f,i\nHz,A\n0,1\n1.5,2\n3,3\n");
}

TEST_F(CoeurFourierTest, CSVImpossibleAEcrireDonneUnMessage) {
  TlistePic l;
  l.Add(1, 1);
  NbreHarmAff = 1;
  const auto nom = dossier / "absent" / "raies.csv";
  EXPECT_FALSE(EcritCSVRaies(l, nom.string()));
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find("Erreur d'écriture"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(nom));
}

// ---- Span ------------------------------------------------------------------------------

struct CasRelache {
  int n;
  double i1, i2;  // the marks, in samples
  int debut, fin;
};

class RelacheTest : public CoeurFourierTest, public ::testing::WithParamInterface<CasRelache> {};

TEST_P(RelacheTest, IntervalleApresLeGlisser) {
  const CasRelache c = GetParam();
  pageTemps(c.n, 1e-3);
  ASSERT_TRUE(RelacheIntervalle(*page, t->valeur.vecteur(), c.i1 * 1e-3, c.i2 * 1e-3));
  EXPECT_EQ(page->debutFFT, c.debut);
  EXPECT_EQ(page->finFFT, c.fin);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RelacheTest,
    ::testing::Values(CasRelache{1000, 10, 20.5, 10, 42},    // widened towards the end
                      CasRelache{100, 80, 90.5, 58, 90},     // widened towards the start
                      CasRelache{1000, 100, 500.5, 100, 500},
                      CasRelache{100, -50, 500, 0, 99},      // past both ends
                      CasRelache{33, 30, 31, 0, 32}));       // the smallest page

TEST_F(CoeurFourierTest, PageTropCourtePourUnIntervalle) {
  pageTemps(32, 1e-3);
  page->debutFFT = 3;
  page->finFFT = 7;
  EXPECT_FALSE(RelacheIntervalle(*page, t->valeur.vecteur(), 0, 0.01));
  EXPECT_EQ(page->debutFFT, 3);
  EXPECT_EQ(page->finFFT, 7);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageIntervalleImpossible);
  EXPECT_FALSE(ValidePeriodeFFT(*page, t->valeur.vecteur(), "10ms", "s"));
}

TEST_F(CoeurFourierTest, BoutonsDeLIntervalle) {
  pageTemps(100, 1e-3);
  struct Cas {
    int debut, fin;
    bool (*action)(Tpage&);
    bool accepte;
    int debutApres, finApres;
  };
  const Cas cas[] = {
      {0, 99, DebutMoins, false, 0, 99},  {5, 99, DebutMoins, true, 4, 99},
      {66, 99, DebutPlus, true, 67, 99},  {67, 99, DebutPlus, false, 67, 99},
      {0, 98, FinPlus, true, 0, 99},      {0, 99, FinPlus, false, 0, 99},
      {0, 33, FinMoins, true, 0, 32},     {0, 32, FinMoins, false, 0, 32},
  };
  for (const Cas& c : cas) {
    page->debutFFT = c.debut;
    page->finFFT = c.fin;
    EXPECT_EQ(c.action(*page), c.accepte) << c.debut << " " << c.fin;
    EXPECT_EQ(page->debutFFT, c.debutApres);
    EXPECT_EQ(page->finFFT, c.finApres);
  }
}

TEST_F(CoeurFourierTest, DureeTapee) {
  pageTemps(1000, 1e-3);
  struct Cas {
    int debut;
    const char* texte;
    bool accepte;
    int debutApres, finApres;
  };
  const Cas cas[] = {
      {0, "50.5ms", true, 0, 49},      // SI prefix, unit cut off
      {100, "0,2505 s", true, 100, 349},
      {900, "0.5005", true, 0, 499},   // past the end: from the first sample
      {0, "abc", false, 0, 0},
      {0, "-1", false, 0, 0},
  };
  for (const Cas& c : cas) {
    page->debutFFT = c.debut;
    page->finFFT = 0;
    EXPECT_EQ(ValidePeriodeFFT(*page, t->valeur.vecteur(), c.texte, "s"), c.accepte) << c.texte;
    EXPECT_EQ(page->debutFFT, c.debutApres) << c.texte;
    EXPECT_EQ(page->finFFT, c.finApres) << c.texte;
  }
}

TEST_F(CoeurFourierTest, ToutEtLargeurMinimale) {
  pageTemps(5000, 1e-3);
  page->debutFFT = 100;
  page->finFFT = 200;
  IntervalleTout(*page);
  EXPECT_EQ(page->debutFFT, 0);
  EXPECT_EQ(page->finFFT, 4999);
  EXPECT_EQ(LargeurMinimaleIntervalle(500, 5000), 2);
  EXPECT_EQ(LargeurMinimaleIntervalle(500, 100), 80);
}

// ---- Window core ---------------------------------------------------------------------------

TEST_F(CoeurFourierTest, CourbesDUnSignalCarre) {
  pageTemps(4096, 1.0 / 4096);
  signal("u", [](double x) { return std::sin(2 * pi * 64 * x) >= 0 ? 1.0 : -1.0; });
  AffecteVarTri();
  FenetreFFT = fenRectangle;
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.tempsBtn = true;
  NbreHarmAff = 5;
  harmoniquesAff = true;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  EXPECT_EQ(w.ListeY, std::vector<std::string>{"u"});
  ASSERT_EQ(w.GrapheFrequence.courbes.size(), 1u);
  EXPECT_EQ(w.GrapheFrequence.courbes[0]->Motif, mSpectre);
  EXPECT_EQ(w.GrapheTemps.courbes.size(), 1u);
  // Odd harmonics 4/(k pi) of the square wave, the strongest first.
  const TlistePic& l = w.listePic[1];
  ASSERT_GE(l.nbre(), 5);
  EXPECT_NEAR(l.picsF[0], 64, 1e-9);
  EXPECT_NEAR(l.picsH[0], 4 / pi, 0.02);
  EXPECT_NEAR(l.picsF[1], 192, 1e-9);
  EXPECT_EQ(w.tableauRaies.lit(0, 0), "f");
  EXPECT_EQ(w.tableauRaies.lit(1, 0), "u");
  EXPECT_EQ(w.tableauRaies.lit(0, 2), "DC");
  // The step (1/duration, 1 Hz here) with its own digits: "1,000 Hz" would
  // read as a thousand hertz.
  EXPECT_EQ(w.texteDelta, "\u0394f=1 Hz");
  w.MajRaies();
  int labels = 0;
  for (const auto& d : w.GrapheFrequence.Dessins) labels += d->Identification == identRaie;
  EXPECT_EQ(labels, 5);
  EXPECT_EQ(w.tableauCurseur.lignes(), 7);
  // A reduced ordinate leaves the DC bin and makes the fundamental 1.
  w.ordonneeFFTgr = oReduite;
  w.GrapheFrequence.modif.set(gmValeurs);
  ASSERT_TRUE(w.PreparePeinture(impossible));
  const TCourbe& c = *w.GrapheFrequence.courbes[0];
  EXPECT_NEAR(c.valY[64], 1, 1e-9);
  // The peaks are those of the ordinate shown: 1, then 1/3 for the third
  // harmonic (4/(3 pi) over 4/pi).
  EXPECT_NEAR(w.listePic[1].picsH[0], 1, 1e-9);
  EXPECT_NEAR(w.listePic[1].picsH[1], 1.0 / 3, 0.01);
}

// A page whose point count is not a power of two: the curve, its peaks and
// its CSV file show the bins 0..N/2 of the N samples as they are. References
// (reference_fourier.py, numpy 1.24: np.fft.rfft of the samples, |X|*2/N,
// bin 0 and the Nyquist bin once): 2205 samples give 1103 bins up to
// 22040 Hz, 4410 give 2206 up to 22050 Hz; the lines are 1.1 at 440 Hz and
// 0.3 at 5000 Hz, every other bin below 1e-14. Resampling to 4096 points
// over the same span showed an axis to 40940 Hz and 128 false peaks.
TEST_F(CoeurFourierTest, SpectreDeNPointsQuelconqueCommeNumpy) {
  struct Cas {
    int n;
    int bins;
    double fMax;
  };
  for (const Cas c : {Cas{2205, 1103, 22040}, Cas{4410, 2206, 22050}}) {
    SCOPED_TRACE(c.n);
    RazCoeur();
    DemarreCoeur();
    pageTemps(c.n, 1.0 / 44100);
    signal("u", [](double x) { return 1.1 * std::sin(2 * pi * 440 * x) + 0.3 * std::sin(2 * pi * 5000 * x); });
    AffecteVarTri();
    FenetreFFT = fenRectangle;
    TgrapheFFT w;
    w.majFichierEnCours = false;
    w.ContinuInclus = true;
    bool impossible = false;
    ASSERT_TRUE(w.PreparePeinture(impossible));
    ASSERT_EQ(w.GrapheFrequence.courbes.size(), 1u);
    const TCourbe& courbe = *w.GrapheFrequence.courbes[0];
    EXPECT_EQ(courbe.finC, c.bins - 1);
    EXPECT_LE(w.freqMaxi, 22050);
    EXPECT_NEAR(w.freqMaxi, c.fMax, 1e-6);
    EXPECT_NEAR(courbe.valX[static_cast<std::size_t>(courbe.finC)], c.fMax, 1e-6);
    const double df = 44100.0 / c.n;
    // Peaks: the two lines, within one bin and 2 % of their heights.
    const TlistePic& l = w.listePic[1];
    ASSERT_EQ(l.nbre(), 2);
    const double fr[2] = {440, 5000}, h[2] = {1.1, 0.3};
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(l.picsF[static_cast<std::size_t>(k)], fr[k], df) << k;
      EXPECT_NEAR(l.picsH[static_cast<std::size_t>(k)], h[k], 0.02 * h[k]) << k;
    }
    // Nothing else above 1 % of the fundamental.
    for (int k = 0; k <= courbe.finC; ++k) {
      const double f = courbe.valX[static_cast<std::size_t>(k)];
      if (std::fabs(f - 440) < df / 2 || std::fabs(f - 5000) < df / 2) continue;
      ASSERT_LT(courbe.valY[static_cast<std::size_t>(k)], 0.011) << f << " Hz";
    }
    EXPECT_EQ(w.tableauRaies.lit(0, 5), "");  // two rows of peaks, no more
    // The CSV file of the spectrum: the same bins.
    const auto nom = dossier / "spectre.csv";
    ASSERT_TRUE(EcritCSVSpectre(w.GrapheFrequence, false, nom.string()));
    std::istringstream csv(lit(nom));
    std::string ligne, derniere;
    int lignes = 0;
    while (std::getline(csv, ligne)) {
      ++lignes;
      derniere = ligne;
    }
    EXPECT_EQ(lignes, c.bins + 2);
    EXPECT_EQ(derniere.substr(0, derniere.find(',')), c.n == 2205 ? "22040" : "22050");
    // The page's own spectrum keeps its power of two for the filters.
    EXPECT_EQ(page->NbreFFT, 4096 * (c.n / 2205));
    EXPECT_NEAR(page->PeriodeFFT, c.n / 44100.0, 1e-12);
  }
  // Zero filling keeps the power-of-two spectrum of the padded samples.
  complementZeroFFT = true;
  TgrapheFFT w;
  w.majFichierEnCours = false;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  EXPECT_EQ(w.GrapheFrequence.courbes[0]->finC, 8192 / 2 - 1);
}

// The spectrum leaves the page's columns as they were: the smoothed column
// of the time (a line drawn through the smoothed values) and its values.
TEST_F(CoeurFourierTest, SpectreSansToucherAuxColonnesDeLaPage) {
  pageTemps(60, 0.05);
  signal("u", [](double x) { return std::exp(-x) * std::cos(12 * x); });
  AffecteVarTri();
  page->GenereLisseP(0);
  page->GenereLisseP(1);
  for (int k = 0; k < 60; ++k) {
    page->ValeurLisse[0][k] = page->ValeurVar[0][k];
    page->ValeurLisse[1][k] = page->ValeurVar[1][k];
  }
  auto lignes = [](const TVecteur& v) { return TVecteur(v.begin(), v.begin() + 60); };
  const TVecteur temps = lignes(page->ValeurVar[0]), lisse = lignes(page->ValeurLisse[0]),
                 u = lignes(page->ValeurVar[1]);
  for (const std::uint8_t f : {fenRectangle, fenHamming}) {
    FenetreFFT = f;
    GenereSpectreFourierP(*page, 1);
    TgrapheFFT w;
    w.majFichierEnCours = false;
    w.tempsBtn = true;
    bool impossible = false;
    ASSERT_TRUE(w.PreparePeinture(impossible));
    EXPECT_EQ(lignes(page->ValeurVar[0]), temps);
    EXPECT_EQ(lignes(page->ValeurLisse[0]), lisse);
    EXPECT_EQ(lignes(page->ValeurVar[1]), u);
    EXPECT_DOUBLE_EQ(page->ValeurLisse[0][59], 2.95);
  }
  // The windowed signal of the time graph spans the samples.
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.tempsBtn = true;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  ASSERT_EQ(w.GrapheTemps.courbes.size(), 2u);
  const TCourbe& fenetree = *w.GrapheTemps.courbes[0];
  EXPECT_EQ(fenetree.finC, 59);
  EXPECT_DOUBLE_EQ(fenetree.valX[59], 2.95);
}

TEST_F(CoeurFourierTest, ChoixDesGrandeurs) {
  pageTemps(64, 1e-3);
  for (const char* n : {"a", "b", "c", "d", "e", "g", "h"}) signal(n, [](double x) { return x; });
  TgrapheFFT w;
  for (const char* n : {"a", "b", "c", "d", "e", "g", "h"}) w.ClicGrandeur(n, true);
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"b", "c", "d", "e", "g", "h"}));
  for (const char* n : {"b", "c", "d", "e", "g", "h"}) w.ClicGrandeur(n, false);
  EXPECT_EQ(w.ListeY, std::vector<std::string>{"a"});
  EXPECT_EQ(TgrapheFFT::GrandeursBoutons().size(), 7u);
}

TEST_F(CoeurFourierTest, DeuxVariablesAuMoins) {
  pageTemps(64, 1e-3);
  TgrapheFFT w;
  w.majFichierEnCours = false;
  EXPECT_FALSE(w.MajCourbes());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageDeuxVariables);
}

TEST_F(CoeurFourierTest, SonagrammeEtLectureSelonLesPoints) {
  pageTemps(8192, 1e-4);
  signal("u", [](double x) { return std::sin(2 * pi * 440 * x); });
  EXPECT_FALSE(TgrapheFFT::SonagrammePermis());
  page->debutFFT = 0;
  page->finFFT = 2048;
  EXPECT_EQ(TgrapheFFT::FrequenceEchantillonnage(), 0);
  EXPECT_EQ(TgrapheFFT::RaisonSonIndisponible(0), "Indisponible : trop peu de points");
  page->finFFT = 8191;
  EXPECT_NEAR(TgrapheFFT::FrequenceEchantillonnage(), 10000, 1e-6);
  EXPECT_EQ(TgrapheFFT::RaisonSonIndisponible(10000), "");
  EXPECT_EQ(TgrapheFFT::RaisonSonIndisponible(1000), "Indisponible : fréquence échantillonnage < 2 kHz");
  EXPECT_EQ(TgrapheFFT::RaisonSonIndisponible(200000), "Indisponible : fréquence échantillonnage > 100 kHz");
}

TEST_F(CoeurFourierTest, SonagrammeDUnChirp) {
  pageTemps(20000, 1e-4);
  signal("u", [](double x) { return std::sin(2 * pi * (200 + 1000 * x) * x); });
  AffecteVarTri();
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.sonagramme = true;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  ASSERT_EQ(w.GrapheFrequence.courbes.size(), 1u);
  EXPECT_TRUE(w.GrapheFrequence.courbes[0]->trace.test(trSonagramme));
  EXPECT_GT(nbreColonnesSonagramme, 0);
  EXPECT_TRUE(w.tempsBtn);
  EXPECT_EQ(page->debutFFT, 0);
  EXPECT_EQ(page->finFFT, 19999);
}

}  // namespace

namespace {

// ---- Saving a frequency as constants ----------------------------------------------------

TEST_F(CoeurFourierTest, SauveFrequenceEtAmplitude) {
  pageTemps(64, 1e-3);
  Tgrandeur* u = signal("u", [](double x) { return x; });
  u->setNomUnite("V");
  Tgrandeur* fq = grandeurs[IndexFrequence];
  fq->setNomUnite("Hz");
  TsauveFrequence s = PrepareSauveFrequence(440, 0.5, fq, u);
  EXPECT_EQ(s.nom[0], fq->nom + "0");
  EXPECT_EQ(s.nom[1], "u0");
  EXPECT_TRUE(s.coche[0]);
  EXPECT_FALSE(s.coche[1]);
  s.coche[1] = true;
  s.signif[0] = "fondamental";
  int echec = 0;
  ASSERT_TRUE(AppliqueSauveFrequence(s, echec));
  const int q = IndexNom(fq->nom + "0");
  ASSERT_NE(q, GrandeurInconnue);
  EXPECT_DOUBLE_EQ(page->ValeurConst[q], 440);
  EXPECT_EQ(grandeurs[q]->nomUnite(), "Hz");
  EXPECT_DOUBLE_EQ(page->ValeurConst[IndexNom("u0")], 0.5);
  // The second opening finds what the first saved.
  const TsauveFrequence t = PrepareSauveFrequence(1, 2, fq, u);
  EXPECT_EQ(t.nom[0], fq->nom + "0");
  EXPECT_EQ(t.signif[0], "fondamental");
  EXPECT_TRUE(t.coche[1]);
  // A name that cannot be a constant: "Nom vide", nothing made.
  TsauveFrequence m = t;
  m.nom[0] = "2x";
  m.coche[1] = false;
  EXPECT_FALSE(AppliqueSauveFrequence(m, echec));
  EXPECT_EQ(echec, 0);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageNomVide);
}

}  // namespace

namespace {

TEST_F(CoeurFourierTest, FrequenceMaxiDuSonagrammeALaSouris) {
  TgrapheFFT w;
  TgrapheKor& g = w.GrapheFrequence;
  g.LimiteCourbe = TRect{40, 10, 600, 410};
  auto monde = [&] {
    g.monde[1].mini = 0;
    g.monde[1].maxi = 4000;
    g.monde[1].a = -0.1;
    g.monde[1].b = 410;
  };
  struct Cas {
    int ynew, yold;
    double pas;
    bool change;
    double freqMax;
  };
  const Cas cas[] = {
      {210, 10, 100, true, 8000},  // half the height: twice the range
      {400, 10, 100, false, 11000}, // within 15 pixels of the bottom
      {400, 10, 5, false, 11000},
      {300, 10, 5, true, 5120},     // far down: 1024 steps of 5 Hz
  };
  for (const Cas& c : cas) {
    monde();
    FreqSonMax = 11000;
    pasFreqSonagramme = c.pas;
    EXPECT_EQ(w.ChangeFreqMaxSon(c.ynew, c.yold), c.change) << c.ynew;
    EXPECT_NEAR(FreqSonMax, c.freqMax, 1e-9) << c.ynew;
  }
}

}  // namespace

namespace {

// ---- Animation -------------------------------------------------------------------------

TEST_F(CoeurFourierTest, AnimationDesConstantes) {
  pageTemps(64, 1e-3);
  signal("u", [](double x) { return x; });
  nouvellePage(64);
  const int a = AjouteExperimentale("a", Constante);
  const int b = AjouteExperimentale("b", Constante);
  ConstruitListes();
  pages[1]->ValeurConst[a] = 2;
  pages[2]->ValeurConst[a] = 4;
  pages[1]->ValeurConst[b] = NaNd;
  pages[2]->ValeurConst[b] = NaNd;
  pageCourante = 2;
  std::vector<TparamAnimFourier> p;
  InitAnimation(p);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].nom, "a");
  EXPECT_DOUBLE_EQ(p[0].debut, 2);
  EXPECT_DOUBLE_EQ(p[0].fin, 4);
  EXPECT_DOUBLE_EQ(p[0].valeur, 4);
  EXPECT_TRUE(p[0].active);
  // A constant without values on the first and last pages stays inactive.
  EXPECT_FALSE(p[1].active);
  EXPECT_DOUBLE_EQ(p[1].debut, 1);
  EXPECT_DOUBLE_EQ(p[1].fin, 2);
  EXPECT_EQ(PositionCurseurAnim(p[0]), 100);
  EXPECT_DOUBLE_EQ(ValeurCurseurAnim(p[0], 50), 3);
  p[0].valeur = 3;
  AppliqueAnimation(p);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[a], 3);
  EXPECT_EQ(IntervalleAnimation(18), 55);
  EXPECT_EQ(IntervalleAnimation(1), 990);
  // When none is active, the last one is.
  pages[1]->ValeurConst[a] = NaNd;
  std::vector<TparamAnimFourier> q;
  InitAnimation(q);
  EXPECT_FALSE(q[0].active);
  EXPECT_TRUE(q[1].active);
  TparamAnimFourier g{"a", 1.5, 1, 10, 2, true, true};
  EXPECT_DOUBLE_EQ(ValeurCurseurAnim(g, 2), 2.25);
}

}  // namespace

namespace {

TEST_F(CoeurFourierTest, DeplacementDeLEchelleDesFrequences) {
  TgrapheFFT w;
  TgrapheKor& g = w.GrapheFrequence;
  g.LimiteCourbe = TRect{40, 10, 640, 410};
  Tmonde& m = g.monde[0];
  struct Cas {
    int x, x0;
    bool bouge;
    double mini, maxi;
  };
  const Cas cas[] = {
      {105, 100, false, 100, 400},  // under 9 pixels
      {80, 100, true, 110, 410},    // left: higher frequencies
      {400, 100, true, 0, 300},     // never below 0
  };
  for (const Cas& c : cas) {
    m.mini = 100;
    m.maxi = 400;
    m.a = 2;
    m.b = 40 - 200;
    EXPECT_EQ(w.Deplace(c.x, c.x0), c.bouge) << c.x;
    EXPECT_DOUBLE_EQ(m.mini, c.mini) << c.x;
    EXPECT_DOUBLE_EQ(m.maxi, c.maxi) << c.x;
  }
  EXPECT_TRUE(g.useDefautX);
}

}  // namespace

namespace {

TEST_F(CoeurFourierTest, BandeauDesConstantesAnimees) {
  TgrapheFFT w;
  w.paramAnim = {TparamAnimFourier{"a", 1, 0, 1, 0, true, false}, TparamAnimFourier{"b", 1, 0, 1, 0, false, false},
                 TparamAnimFourier{"c", 1, 0, 1, 0, true, false}};
  auto bandeaux = [&w] {
    int n = 0;
    for (const auto& d : w.GrapheFrequence.Dessins) n += d->Identification == identAnimation;
    return n;
  };
  w.BandeauAnimation(true, 100, 10);
  w.BandeauAnimation(true, 100, 10);
  ASSERT_EQ(bandeaux(), 1);
  EXPECT_EQ(w.GrapheFrequence.Dessins.front()->Texte.front(), "%C1 ; %C3");
  EXPECT_TRUE(w.bandeau);
  w.BandeauAnimation(false, 0, 0);
  EXPECT_EQ(bandeaux(), 0);
  EXPECT_FALSE(w.bandeau);
}

}  // namespace

namespace {

// ---- LaTeX export ---------------------------------------------------------------------

bool contient(const std::string& ligne) {
  return std::any_of(ListeLatex.begin(), ListeLatex.end(),
                     [&](const std::string& l) { return l.find(ligne) != std::string::npos; });
}

std::size_t position(const std::string& texte) {
  for (std::size_t i = 0; i < ListeLatex.size(); ++i)
    if (ListeLatex[i].find(texte) != std::string::npos) return i;
  return ListeLatex.size();
}

// The time graph first (side files 'T', only when shown), then the spectrum
// ('F'); the span marks are on only during the export.
TEST_F(CoeurFourierTest, LatexDuGrapheTemporelPuisDuSpectre) {
  pageTemps(1024, 1.0 / 1024);
  signal("u", [](double x) { return std::sin(2 * pi * 50 * x); });
  AffecteVarTri();
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.tempsBtn = false;  // the time graph hidden ("Temps" up)
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  const std::string tex = (dossier / "rapport.tex").string();
  RazListeLatex();
  ASSERT_TRUE(w.VersLatex(tex));
  EXPECT_FALSE(contient("rapportT0.txt"));
  EXPECT_TRUE(contient("rapportF0.txt"));
  EXPECT_TRUE(std::filesystem::exists(dossier / "rapportF0.txt"));
  EXPECT_FALSE(std::filesystem::exists(dossier / "rapportT0.txt"));

  w.tempsBtn = true;
  w.GrapheFrequence.modif.set(gmXY);
  ASSERT_TRUE(w.PreparePeinture(impossible));
  RazListeLatex();
  ASSERT_TRUE(w.VersLatex(tex));
  EXPECT_LT(position("rapportT0.txt"), position("rapportF0.txt"));
  EXPECT_LT(position("rapportF0.txt"), ListeLatex.size());
  EXPECT_EQ(std::count(ListeLatex.begin(), ListeLatex.end(), "\\begin{tikzpicture}"), 2);
  EXPECT_FALSE(w.GrapheTemps.withDebutFin);
  // The side file holds the signal: abscissa and value of each point.
  const std::string t0 = lit(dossier / "rapportT0.txt");
  EXPECT_EQ(t0.rfind("0\t0\n", 0), 0u) << t0.substr(0, 80);
  // The peaks table as exported.
  const TgrilleTexte g = w.GrilleRaies();
  ASSERT_GE(g.RowCount(), 4);
  EXPECT_EQ(g.Cells(0, 2), "DC");
  EXPECT_EQ(g.Cells(1, 0), "u");
}

TEST_F(CoeurFourierTest, LatexSansLeSpectreDuSonagramme) {
  pageTemps(10000, 1e-4);
  signal("u", [](double x) { return std::sin(2 * pi * 440 * x); });
  AffecteVarTri();
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.sonagramme = true;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  RazListeLatex();
  ASSERT_TRUE(w.VersLatex((dossier / "s.tex").string()));
  EXPECT_TRUE(contient("sT0.txt"));
  EXPECT_FALSE(contient("sF0.txt"));
  EXPECT_FALSE(std::filesystem::exists(dossier / "sF0.txt"));
}

// A side file that cannot be written stops the export with a message.
TEST_F(CoeurFourierTest, LatexDansUnDossierAbsent) {
  pageTemps(1024, 1.0 / 1024);
  signal("u", [](double x) { return std::sin(2 * pi * 50 * x); });
  AffecteVarTri();
  TgrapheFFT w;
  w.majFichierEnCours = false;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  RazListeLatex();
  EXPECT_FALSE(w.VersLatex((dossier / "absent" / "r.tex").string()));
  EXPECT_TRUE(ListeLatex.empty());
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find("Impossible d'écrire"), std::string::npos);
}

}  // namespace

namespace {

// A page resampled under the Fourier window: the spectrum is the new
// rows', its frequency axis ends at the new rows' highest frequency (about
// 20 Hz for 200 rows over 5 s, never the 200 Hz of the 2000 rows before)
// and its span covers the same stretch of time, with no "Limite > Tout".
TEST_F(CoeurFourierTest, ReechantillonnageSuiviParLeSpectre) {
  pageTemps(2000, 1.0 / 400);
  signal("u", [](double x) { return std::sin(2 * pi * 5 * x); });
  AffecteVarTri();
  FenetreFFT = fenRectangle;
  TgrapheFFT w;
  w.majFichierEnCours = false;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  EXPECT_NEAR(w.GrapheFrequence.monde[0].maxi, 200, 1);
  const double duree = page->ValeurVar[0][1999];
  ChangeNombrePoints(*page, 200, 0);
  page->AffecteVariableP(false);
  w.Notification(MajAjoutPage, 0, false);
  ASSERT_TRUE(w.PreparePeinture(impossible));
  const double nyquist = 199 / duree / 2;
  EXPECT_LE(w.GrapheFrequence.monde[0].maxi, nyquist * 1.01);
  EXPECT_GE(w.GrapheFrequence.monde[0].maxi, nyquist * 0.9);
  EXPECT_EQ(page->debutFFT, 0);
  EXPECT_EQ(page->finFFT, 199);
  ASSERT_GE(w.listePic[1].nbre(), 1);
  EXPECT_NEAR(w.listePic[1].picsF[0], 5, 0.25);
}

// Uneven times (200 observations of a star over 30 days): the spectrum is
// that of values put on an even step, and the window says the sampling is
// uneven; on even times it says nothing of the kind.
TEST_F(CoeurFourierTest, EchantillonnageIrregulierSignale) {
  for (const bool irregulier : {false, true}) {
    TearDown();
    SetUp();
    pageTemps(200, 0.15);
    if (irregulier)
      for (int k = 0; k < 200; ++k) t->valeur[k] = 30.0 * k / 199 + (k % 7 == 3 ? 0.09 : 0) + (k % 11 == 5 ? -0.07 : 0);
    signal("m", [](double x) { return 12 + 0.4 * std::sin(2 * pi * x / 5.366); });
    AffecteVarTri();
    TgrapheFFT w;
    w.majFichierEnCours = false;
    bool impossible = false;
    ASSERT_TRUE(w.PreparePeinture(impossible));
    EXPECT_EQ(w.texteContinu.find(messageEchantillonnageIrregulier) != std::string::npos, irregulier)
        << w.texteContinu;
  }
}

}  // namespace
