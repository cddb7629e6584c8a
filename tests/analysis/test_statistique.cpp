// The statistics window without its window: pattern detection, classes and
// summaries against numpy, overlays against scipy.stats
// (reference_statistique.py, run once with Debian's numpy and scipy), the
// number formats, the eraser's band, the options dialog's lists and the
// section of the text document.
#include "analysis/statistique.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docfiles/ecritkw3.h"
#include "docfiles/ouverture.h"
#include "document/aide_document.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"
#include "graph/aide_graphe.h"
#include "graph/annotations.h"
#include "graph/tracegraphe.h"

namespace {

namespace fs = std::filesystem;

const std::vector<double> donnees = {10.12, 9.87, 10.33, 10.05, 9.64, 10.41, 10.27, 9.93, 10.18, 9.79,
                                     10.56, 9.98, 10.09, 10.22, 9.71, 10.36, 9.89, 10.02, 10.47, 9.95};

class StatistiqueTest : public DocumentTest {
protected:
  std::unique_ptr<Tstatistique> f;
  void SetUp() override {
    DocumentTest::SetUp();
    separateurDecimal = '.';
    f = std::make_unique<Tstatistique>();
  }
  void TearDown() override {
    fenetresDocument.statistique = nullptr;
    f.reset();
    DocumentTest::TearDown();
  }
  // Variables named noms, one page holding the columns.
  static Tpage* pageDe(const std::vector<std::string>& noms, const std::vector<std::vector<double>>& colonnes) {
    for (const auto& n : noms) AjouteExperimentale(n, Variable);
    const int n = static_cast<int>(colonnes[0].size());
    Tpage* p = nouvellePage(n);
    for (std::size_t c = 0; c < colonnes.size(); ++c)
      for (int k = 0; k < n; ++k) p->ValeurVar[IndexNom(noms[c])][static_cast<std::size_t>(k)] = colonnes[c][static_cast<std::size_t>(k)];
    return p;
  }
};

}  // namespace

// Value and count columns in either order, frequencies summing to 1 or
// 100, and two plain columns.
TEST(DetecteMotif, Colonnes) {
  const struct {
    TVecteur a, b;
    bool trouve;
    int mode;
    bool valeursA;
  } cas[] = {
      {{1.5, 2.5, 3.5}, {4, 7, 2}, true, csEffectifDonne, true},
      {{4, 7, 2}, {1.5, 2.5, 3.5}, true, csEffectifDonne, false},
      {{1.5, 2.5, 3.5}, {0.2, 0.5, 0.3}, true, csFrequenceDonnee, true},
      {{1.5, 2.5, 3.5}, {20.5, 49.5, 30}, true, csFrequenceDonnee, true},
      {{1.5, 1.5, 3.5}, {4, 7, 2}, false, 0, true},
      {{1.5, 2.7, 3.5}, {4.2, 7.1, 2.3}, false, 0, true},
  };
  for (const auto& c : cas) {
    const TmotifStat m = DetecteMotif(c.a, c.b, 3);
    EXPECT_EQ(m.trouve, c.trouve);
    if (!c.trouve) continue;
    EXPECT_EQ(m.mode, c.mode);
    EXPECT_EQ(m.valeursA, c.valeursA);
  }
}

// The display precision and the scale of the table values.
TEST(FormatStatistique, PrecisionEtPuissance) {
  EXPECT_EQ(PrecisionStat(12.34, 0.5, 4), 3);
  EXPECT_EQ(PrecisionStat(1000, 0.001, 4), 7);
  EXPECT_EQ(PrecisionStat(1000, 1e-6, 4), 8);
  EXPECT_EQ(PrecisionStat(0, 1, 4), 4);
  const TformatTable f = FormatTableStat(0.0028, 0.0033, 0.003, 0.0002);
  EXPECT_EQ(f.E, -3);
  // 2 digits of s (its first digit below 3): three decimals of 10⁻³.
  EXPECT_EQ(f.decimales, 3);
  separateurDecimal = ',';
  EXPECT_EQ(TexteTableStat(0.00305, f, false), "3,050");
  EXPECT_EQ(TexteTableStat(0.00305, f, true), "3,050·10⁻³");
  separateurDecimal = '.';
}

// Overlays: Poisson and binomial bars as scipy.stats' pmf times the total
// count, the Gauss curve starting at zero for positive data.
TEST(Superpositions, PoissonBinomialeGauss) {
  const double poisson[] = {0.090717953289412526, 0.21772308789459, 0.26126770547350797, 0.20901416437880638,
                            0.12540849862728379};
  const double binomiale[] = {0.073145782610367596, 0.20898795031533612, 0.27865060042044815,
                              0.2299973209819571, 0.1314270405611184};
  TVecteur x, y;
  PointsPoisson(2.4, 5, 15, 1, false, 15, x, y);
  ASSERT_EQ(y.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(y[k], 15 * poisson[k], 1e-12);
  PointsPoisson(2.4, 5, 15, 1, true, 15, x, y);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(y[k], 15 * binomiale[k], 1e-12);
  PointsGauss(5.5, 3.03, 10, 1, true, x, y);
  EXPECT_GE(x.front(), 0);
  EXPECT_LT(x.front() - 3.03 / 10, 0);
  EXPECT_DOUBLE_EQ(y[y.size() - 31], 2 * 10 / 3.03 * 0.19945);
}

// The band selects the values between its edges, drawn either way.
TEST(SelectionBande, DansLesDeuxSens) {
  const std::vector<int> xs = {10, 20, 30, 40, 50};
  for (const auto& [a, b] : {std::pair{15, 45}, std::pair{45, 15}}) {
    int premier = 0, dernier = 0;
    ASSERT_TRUE(SelectionBande(xs, a, b, premier, dernier));
    EXPECT_EQ(premier, 1);
    EXPECT_EQ(dernier, 3);
  }
  int p = 0, d = 0;
  EXPECT_FALSE(SelectionBande(xs, 41, 49, p, d));
}

// Classes of imposed width against numpy.histogram on the same edges;
// mean, standard deviation and median against numpy.
TEST_F(StatistiqueTest, ClassesEtResumeCommeNumpy) {
  Tpage* p = pageDe({"x"}, {donnees});
  f->reglages.NomStat = "x";
  f->reglages.classe = csEcartImpose;
  f->reglages.amplitude = "0.25";
  f->reglages.debut = "9.525";
  f->Reconstruit();
  ASSERT_TRUE(f->dessinable);
  const TcalculStatistique& s = p->Stat;
  EXPECT_NEAR(s.Moyenne, 10.091999999999999, 1e-12);
  EXPECT_NEAR(s.Sigma, 0.25603453714396879, 1e-12);
  EXPECT_NEAR(s.Mediane, 10.07, 1e-12);
  const int numpy[] = {2, 7, 6, 4, 1};
  ASSERT_EQ(f->tableClasses.size(), 6u);
  EXPECT_EQ(f->tableClasses[0][0], "Minimum");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(f->tableClasses[k + 1][2], std::to_string(numpy[k])) << k;
  EXPECT_EQ(f->caption, "Statistique : x");
  ASSERT_EQ(f->tableResume.size(), 7u);
  EXPECT_EQ(f->tableResume[0][1], "20");
  EXPECT_EQ(f->tableResume[4][0], "Moyenne ");
  EXPECT_FALSE(f->PoissonPermis);
}

// Few values: s is shown to the decimals of its own uncertainty
// s/sqrt(2(n-1)), which with these values needs no more than the spread's
// two (with s/sqrt(2n) it would need three).
TEST_F(StatistiqueTest, DecimalesDeSAvecPeuDeValeurs) {
  struct Cas {
    std::vector<double> valeurs;
    const char* s;
  };
  const Cas cas[] = {
      {{5, 5.7, 6.4}, "0.70"},              // s/2 = 0,35
      {{5, 5.6, 6.2, 6.8}, "0.77"},         // s/sqrt(6) = 0,32
      {{5, 5.55, 6.1, 6.65, 7.2}, "0.87"},  // s/sqrt(8) = 0,31
  };
  for (const Cas& c : cas) {
    if (&c != cas) {  // a fresh document and window for each case
      TearDown();
      SetUp();
    }
    pageDe({"x"}, {c.valeurs});
    f->reglages.NomStat = "x";
    f->Reconstruit();
    ASSERT_TRUE(f->dessinable) << c.valeurs.size();
    ASSERT_EQ(f->tableResume.size(), 7u);
    EXPECT_EQ(f->tableResume[5][0], "Ecart-type  s");
    EXPECT_EQ(f->tableResume[5][1], c.s) << c.valeurs.size() << " valeurs";
  }
}

// Integer data with class width 1 give a table of rounded centres; a
// reference value adds three rows.
TEST_F(StatistiqueTest, ValeursEntieresEtReference) {
  pageDe({"n"}, {{0, 1, 1, 2, 2, 2, 3, 3, 4, 5}});
  f->reglages.NomStat = "n";
  f->reglages.classe = csEcartImpose;
  f->reglages.amplitude = "1";
  f->reglages.debut = "-0.5";
  f->reglages.cible = "2";
  f->reglages.incertCible = "0.5";
  f->reglages.poisson = f->reglages.binome = f->reglages.gauss = f->reglages.moyenne = true;
  f->Reconstruit();
  ASSERT_TRUE(f->dessinable);
  EXPECT_EQ(f->tableClasses[0][0], "Valeur ");
  EXPECT_EQ(f->tableClasses[1][0], "0");
  EXPECT_EQ(f->tableClasses[3][1], "3");
  EXPECT_EQ(f->tableResume.size(), 10u);
  EXPECT_TRUE(f->PoissonPermis);
  int modeles = 0;
  for (const auto& c : f->Graphe.courbes) modeles += c->IndexModele == 1 ? 1 : 0;
  EXPECT_EQ(modeles, 2);
  EXPECT_FALSE(f->Graphe.Dessins.empty());
  // A rebuilding replaces its own labels and lines and keeps the user's text.
  Tdessin* texte = AjouteDessin(f->Graphe);
  texte->Texte = {"série A"};
  const std::size_t avant = f->Graphe.Dessins.size();
  f->Reconstruit();
  EXPECT_EQ(f->Graphe.Dessins.size(), avant);
  int utilisateur = 0;
  for (const auto& d : f->Graphe.Dessins) utilisateur += d->Deplacable ? 1 : 0;
  EXPECT_EQ(utilisateur, 1);
}

// Typed scale bounds replace those found; an unreadable one keeps its
// bound.
TEST_F(StatistiqueTest, EchelleManuelle) {
  pageDe({"x"}, {donnees});
  f->reglages.NomStat = "x";
  f->Reconstruit();
  const auto trouvees = f->TexteBornes();
  f->echelleManuelle = true;
  f->bornesEchelle = {"9", "11.5", "0", "abc"};
  f->Reconstruit();
  EXPECT_DOUBLE_EQ(f->Graphe.monde[0].minDefaut, 9);
  EXPECT_DOUBLE_EQ(f->Graphe.monde[0].maxDefaut, 11.5);
  EXPECT_EQ(f->TexteBornes()[3], trouvees[3]);
}

// Value and count columns open in "Effectif et moyenne donnés".
TEST_F(StatistiqueTest, OuvertureEnEffectifsDonnes) {
  pageDe({"v", "n"}, {{1.5, 2.5, 3.5, 4.5}, {3, 8, 5, 1}});
  f->Reconstruit();
  EXPECT_EQ(f->reglages.classe, csEffectifDonne);
  EXPECT_EQ(f->reglages.NomStat, "v");
  EXPECT_EQ(f->reglages.NomEffectif, "n");
  EXPECT_EQ(f->tableClasses[0][1], "Taille ");
  EXPECT_EQ(f->tableClasses[2][1], "8");
  EXPECT_EQ(f->tableResume[0][1], "17");
}

// A column is taken for counts only when it counts something: whole, none
// negative, not all zero. Opened on a logger's table whose second column
// reads 0 on every row (an axis at rest), the window studies a column and
// shows its mean, never an empty summary; values beside real counts still
// open in counts.
TEST_F(StatistiqueTest, EffectifsQuiComptent) {
  const struct {
    std::vector<std::vector<double>> colonnes;
    bool effectifs;
  } cas[] = {
      {{{0, 0.01, 0.02, 0.03}, {0, 0, 0, 0}, {9.81, 9.8, 9.82, 9.81}}, false},
      {{{0, 0.01, 0.02, 0.03}, {0, 0, 0, 0}}, false},
      {{{0, 0, 0, 0}, {1.5, 2.5, 3.5, 4.5}}, false},
      {{{1.5, 2.5, 3.5, 4.5}, {0, 2, 0, 1}}, true},
      {{{0, 2, 0, 1}, {1.5, 2.5, 3.5, 4.5}}, true},
  };
  for (const auto& c : cas) {
    TearDown();
    SetUp();
    std::vector<std::string> noms = {"t", "ax", "az"};
    noms.resize(c.colonnes.size());
    pageDe(noms, c.colonnes);
    f->Reconstruit();
    const std::string quoi = f->reglages.NomStat + " (effectifs " + f->reglages.NomEffectif + ")";
    EXPECT_EQ(f->reglages.classe == csEffectifDonne, c.effectifs) << quoi;
    EXPECT_TRUE(f->dessinable) << quoi;
    EXPECT_TRUE(f->statCourante().StatOK) << quoi;
    EXPECT_TRUE(std::isfinite(f->statCourante().Moyenne)) << quoi;
  }
}

// The eraser removes the values under a band drawn from right to left as
// from left to right; a band off the data line removes nothing.
TEST_F(StatistiqueTest, GommeDeDroiteAGauche) {
  pageDe({"x"}, {donnees});
  f->reglages.NomStat = "x";
  f->Reconstruit();
  TgrapheKor& g = f->Graphe;
  Tmonde& w0 = g.monde[0];
  w0.a = 100;
  w0.b = -900;  // x pixel = 100 v - 900
  w0.miniInt = -100000;
  w0.maxiInt = 100000;
  w0.mini = 9;
  w0.maxi = 11;
  Tmonde& w1 = g.monde[1];
  w1.a = -10;
  w1.b = 300;  // y pixel = 300 - 10 n
  w1.miniInt = -100000;
  w1.maxiInt = 100000;
  w1.mini = 0;
  w1.maxi = 10;
  journalHooks().entrees.clear();
  EXPECT_FALSE(f->Gomme(150, 10, 200, 50));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageBandeAbscisses);
  // From 10.3 back to 10.0: 10.02, 10.05, 10.09, 10.12, 10.18, 10.22, 10.27.
  EXPECT_TRUE(f->Gomme(130, 310, 100, 290));
  f->Reconstruit();
  EXPECT_EQ(pages[1]->Stat.Ntotal(), 13);
  // The value nearest to the click is marked, then removed by Delete.
  ASSERT_EQ(f->MarquePoint(100 * 9.64 - 900 + 2, 298), 0);
  EXPECT_TRUE(f->SupprimePointCourant());
  f->Reconstruit();
  EXPECT_EQ(pages[1]->Stat.Ntotal(), 12);
  EXPECT_NEAR(pages[1]->Stat.Min, 9.71, 1e-12);
  EXPECT_EQ(f->MarquePoint(5000, 298), -1);
}

// The names of the options dialog by class mode; OK with a name missing.
TEST_F(StatistiqueTest, ListesDuDialogue) {
  pageDe({"x", "y"}, {{1, 2, 3}, {4, 5, 6}});
  AjouteExperimentale("m", Constante);
  ToptionsStat d(f->reglages);
  f->reglages.classe = csEffectifDonne;
  f->reglages.NomStat = "absent";
  d.Activation();
  EXPECT_EQ(d.noms, (std::vector<std::string>{"x", "y", "m"}));
  EXPECT_EQ(d.choixNom, 1);
  EXPECT_EQ(d.nombreMaxi, 32);
  EXPECT_TRUE(d.effectifVisible);
  EXPECT_EQ(d.effectifTitre, "Effectif");
  d.ClicClasse(csFrequenceDonnee);
  EXPECT_EQ(d.noms, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(d.effectifTitre, "Fréquence");
  d.ClicClasse(csNombreImpose);
  EXPECT_TRUE(d.nombreVisible);
  d.choixNom = 2;
  d.OK();
  EXPECT_EQ(f->reglages.NomStat, "m");
  EXPECT_EQ(f->reglages.NomEffectif, "x");
}

// The section of the text document keeps every option, the two boxes of
// lines independently, and the reference.
// Every value of the column: 2205 samples of a 440 Hz sine at 44.1 kHz
// (reference_statistique.py, numpy 1.24: mean -4.5e-17, std(ddof=1)
// 0.70726717741888989, median 0; the first 2048 alone have a mean of
// 0.0148), shown, and kept by the
// document (its statistics section holds the 2205 values).
TEST_F(StatistiqueTest, ToutesLesValeursDeLaColonne) {
  const double pi = 3.141592653589793;
  std::vector<double> x(2205);
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = std::sin(2 * pi * 440 * static_cast<double>(k) / 44100);
  Tpage* p = pageDe({"u"}, {x});
  fenetresDocument.statistique = f.get();
  f->reglages.NomStat = "u";
  f->Reconstruit();
  ASSERT_TRUE(f->dessinable);
  const TcalculStatistique& s = p->Stat;
  EXPECT_EQ(s.Nbre(), 2205);
  EXPECT_NEAR(s.Moyenne, 0, 1e-15);
  EXPECT_NEAR(s.Sigma, 0.70726717741888989, 1e-14);
  EXPECT_NEAR(s.Mediane, 0, 1e-12);
  EXPECT_EQ(f->tableResume[0][1], "2205");
  double total = 0;
  for (double c : s.NbreDist) total += c;
  EXPECT_EQ(total, 2205);
  const fs::path nom = fs::temp_directory_path() / "kstat-toutes.kw3";
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(nom.string(), erreur)) << erreur;
  std::ifstream lu(nom);
  const std::string texte((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_NE(texte.find("&2205 VALEUR STAT"), std::string::npos);
  RazDocument();
  ASSERT_TRUE(LitFichier(nom.string(), false));
  ASSERT_GE(NbrePages, 1);
  EXPECT_EQ(pages[1]->Stat.Nbre(), 2205);
  fs::remove(nom);
}

TEST_F(StatistiqueTest, SectionAllerRetour) {
  pageDe({"x"}, {donnees});
  fenetresDocument.statistique = f.get();
  TreglagesStat& r = f->reglages;
  r.NomStat = "x";
  r.NomEffectif = "x";
  r.gauss = true;
  r.classe = csEcartImpose;
  r.binome = true;
  r.sigmaMoy = true;
  r.amplitude = "0.25";
  r.debut = "9.5";
  r.cible = "10";
  r.incertCible = "0.1";
  const fs::path nom = fs::temp_directory_path() / "kstat-section.kw3";
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(nom.string(), erreur)) << erreur;
  const TreglagesStat avant = r;
  f = std::make_unique<Tstatistique>();
  fenetresDocument.statistique = f.get();
  RazDocument();
  ASSERT_TRUE(LitFichier(nom.string(), false));
  const TreglagesStat& l = f->reglages;
  EXPECT_EQ(l.NomStat, avant.NomStat);
  EXPECT_EQ(l.gauss, true);
  EXPECT_EQ(l.distribution, false);
  EXPECT_EQ(l.classe, csEcartImpose);
  EXPECT_EQ(l.binome, true);
  EXPECT_EQ(l.sigma, false);
  EXPECT_EQ(l.sigmaMoy, true);
  EXPECT_EQ(l.amplitude, "0.25");
  EXPECT_EQ(l.debut, "9.5");
  EXPECT_EQ(l.cible, "10");
  EXPECT_EQ(l.incertCible, "0.1");
  fs::remove(nom);
}

// Every value of the summary that is a quantity's value shows its unit (the
// median did alone), under each way of making classes.
TEST_F(StatistiqueTest, UniteDeChaqueValeurDuResume) {
  pageDe({"x"}, {donnees});
  grandeurs[IndexNom("x")]->setNomUnite("cm");
  for (const int classe : {csAuto, csNombreImpose, csSigma}) {
    f->reglages.NomStat = "x";
    f->reglages.classe = classe;
    f->reglages.cible = "10";
    f->reglages.incertCible = "0.1";
    f->Reconstruit();
    ASSERT_TRUE(f->dessinable);
    int vus = 0;
    for (const auto& ligne : f->tableResume) {
      ASSERT_GE(ligne.size(), 2u);
      const std::string& nom = ligne[0];
      if (nom.rfind("Taille", 0) == 0 || nom.rfind("Z-score", 0) == 0 || nom.empty()) continue;
      ++vus;
      EXPECT_TRUE(ligne[1].size() > 3 && ligne[1].compare(ligne[1].size() - 3, 3, " cm") == 0)
          << nom << " : " << ligne[1];
    }
    EXPECT_GE(vus, 8);
  }
}

// The labels of the lines (the mean, m±2s, m±2u(m), the reference and
// its ±2u, the Poisson and binomial names) never run into one another nor
// into the axes' names and graduations, and lie wholly inside the graph,
// whatever its size: over narrow and wide ranges, few and many values,
// integer counts, values scaled by a power of ten, with a unit and
// without; each set also shifted so that zero falls inside the abscissa
// range (the ordinate drawn through it) at m-2s, at m-2u(m), at the mean
// and at m+s.
namespace {

struct TcasEtiquettes {
  const char* nom;
  std::string unite;
  std::vector<double> valeurs;
};

// n values a + b·z, z spread as a sum of twelve uniform draws (seeded).
std::vector<double> tirage(int n, double a, double b, unsigned graine) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) {
    double z = -6;
    for (int j = 0; j < 12; ++j) {
      graine = graine * 1103515245u + 12345u;
      z += static_cast<double>((graine >> 8) & 0xFFFF) / 65536.0;
    }
    v.push_back(a + b * z);
  }
  return v;
}

std::vector<TcasEtiquettes> casEtiquettes() {
  std::vector<double> entiers, large;
  for (int k = 0; k < 120; ++k) entiers.push_back(static_cast<double>((k * 7 + k / 5) % 6));
  for (int k = 0; k < 40; ++k) large.push_back(250.0 * k);
  return {
      {"releve", "cm", donnees},
      {"etroite", "cm", tirage(30, 10, 0.0004, 7)},
      {"large", "", large},
      {"trois", "s", {9.81, 9.79, 9.84}},
      {"nombreuses", "mm", tirage(5000, 5, 0.5, 11)},
      {"comptages", "", entiers},
      {"milliemes", "m", tirage(60, 0.003, 0.0002, 3)},
      {"milliers", "", tirage(200, 52000, 1500, 5)},
  };
}

}  // namespace

TEST_F(StatistiqueTest, EtiquettesSansChevauchement) {
  for (const TcasEtiquettes& base : casEtiquettes())
  for (const auto& [decalage, zero] : {std::pair{"", 0.0}, std::pair{" zéro en m-2s", -2.0}, std::pair{" zéro en m-2u(m)", -0.5},
                                       std::pair{" zéro en m", 0.0}, std::pair{" zéro en m+s", 1.0}}) {
    TcasEtiquettes cas = base;
    if (*decalage) {
      // Zero at m + zero·s (zero·u(m) for m-2u(m)).
      double somme = 0, carres = 0;
      const double n = static_cast<double>(cas.valeurs.size());
      for (double v : cas.valeurs) somme += v;
      for (double v : cas.valeurs) carres += (v - somme / n) * (v - somme / n);
      const double s = std::sqrt(carres / std::max(n - 1, 1.0));
      const double ecart = zero == -0.5 ? -2 * s / std::sqrt(n) : zero * s;
      const double origine = somme / n + ecart;
      for (double& v : cas.valeurs) v -= origine;
    }
    const std::string nomCas = std::string(base.nom) + decalage;
    RazDocument();
    pageDe({"x"}, {cas.valeurs});
    grandeurs[IndexNom("x")]->setNomUnite(cas.unite);
    f = std::make_unique<Tstatistique>();
    f->reglages.NomStat = "x";
    f->reglages.moyenne = true;
    f->reglages.sigmaMoy = true;
    f->reglages.sigma = true;
    f->reglages.poisson = true;
    f->reglages.binome = true;
    double somme = 0;
    for (double v : cas.valeurs) somme += v;
    const double m = somme / static_cast<double>(cas.valeurs.size());
    const double e = std::fabs(cas.valeurs.front() - cas.valeurs.back()) + std::fabs(m) * 1e-4;
    f->reglages.cible = FormatValeur(m + e / 50);
    f->reglages.incertCible = FormatValeur(e / 100);
    for (const auto& [l, h] : {std::pair{300, 200}, std::pair{640, 400}, std::pair{1400, 900}}) {
      f->Reconstruit();
      ASSERT_TRUE(f->dessinable) << nomCas;
      aide_graphe::TsurfaceFixe s;
      f->Graphe.canvas = &s;
      f->Graphe.LimiteFenetre = TRect{0, 0, l, h};
      f->Graphe.grapheOK = false;
      DessineGraphe(f->Graphe);
      f->Graphe.canvas = nullptr;
      // The labels, and the other texts: the axes' names and graduations.
      std::vector<std::pair<std::string, TRect>> etiquettes, axes;
      for (const auto& t : s.textes) {
        const TRect r{t.x, t.y, t.x + 7 * static_cast<int>(t.s.size()), t.y + 14};
        bool etiquette = false;
        for (const char* debut : {" Moyenne", " m-", " m+", " Réf", " Poisson", " Binomiale"})
          etiquette = etiquette || t.s.rfind(debut, 0) == 0;
        (etiquette ? etiquettes : axes).push_back({t.s, r});
      }
      const std::string ou = nomCas + " " + std::to_string(l) + "x" + std::to_string(h);
      EXPECT_GE(etiquettes.size(), 5u) << ou;
      for (std::size_t i = 0; i < etiquettes.size(); ++i) {
        const TRect& a = etiquettes[i].second;
        EXPECT_TRUE(a.Left >= 0 && a.Right <= l && a.Top >= 0 && a.Bottom <= h)
            << ou << " : \"" << etiquettes[i].first << "\" hors du graphe " << a.Left << "," << a.Top << "," << a.Right << "," << a.Bottom;
        for (std::size_t j = i + 1; j < etiquettes.size(); ++j) {
          const TRect& b = etiquettes[j].second;
          EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
              << ou << " : \"" << etiquettes[i].first << "\" sur \"" << etiquettes[j].first << "\"";
        }
        for (const auto& [texte, b] : axes)
          EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
              << ou << " : \"" << etiquettes[i].first << "\" sur le texte d'axe \"" << texte << "\" " << b.Left << ","
              << b.Top << "," << b.Right << "," << b.Bottom;
      }
    }
  }
}
