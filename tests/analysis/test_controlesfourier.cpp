// The Fourier window's controls without widgets: a quantity dropped on a
// graph shown first, the span commands, the duration edit's round trip,
// what the tool bar, the play button and the printout are made of, a row
// of the peaks table read back, and the animation's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/animationfourier.h"
#include "analysis/controlesfourier.h"
#include "analysis/grapheFFT.h"
#include "computation/feuille.h"
#include "document/aide_document.h"
#include "numeric/fft.h"
#include "numeric/litnombre.h"
#include "numeric/pics.h"

namespace {

constexpr double pi = 3.141592653589793;

class ControlesFourierTest : public DocumentTest {
protected:
  Tpage* page = nullptr;
  Tgrandeur* t = nullptr;
  TgrapheFFT w;

  void SetUp() override {
    DocumentTest::SetUp();
    w.majFichierEnCours = false;
  }
  // A page of n samples at 4096 Hz and one sine per frequency given,
  // named u, v, x, y, z, r, s (in that order).
  void page4096(int n, const std::vector<double>& frequences) {
    page = nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    t->setNomUnite("s");
    lie(1);
    for (int k = 0; k < n; ++k) t->valeur[k] = k / 4096.0;
    const char* noms[] = {"u", "v", "x", "y", "z", "r", "s"};
    for (std::size_t i = 0; i < frequences.size(); ++i) {
      Tgrandeur* g = G(AjouteExperimentale(noms[i], Variable));
      lie(1);
      for (int k = 0; k < n; ++k) g->valeur[k] = std::sin(2 * pi * frequences[i] * t->valeur[k]);
    }
    AffecteVarTri();
    FenetreFFT = fenRectangle;
  }
  // The frequency of the highest point of the first spectrum drawn.
  double picPremierSpectre() const {
    const TCourbe& c = *w.GrapheFrequence.courbes.at(0);
    int m = c.DebutC;
    for (int k = c.DebutC; k <= c.finC; ++k)
      if (c.valY[k] > c.valY[m]) m = k;
    return c.valX[m];
  }
};

// ---- Drag and drop of a quantity -----------------------------------------------------------

// A quantity dropped on a graph is shown first: its spectrum is the first
// drawn (its peak at its own frequency), its signal is on the time graph,
// the others are kept after it.
TEST_F(ControlesFourierTest, GrandeurDeposeeMontreeEnPremier) {
  page4096(4096, {256, 512, 1024});
  w.tempsBtn = true;
  w.ListeY = {"u", "v"};
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  // Bins of 1 Hz: each peak falls on its own frequency.
  EXPECT_NEAR(picPremierSpectre(), 256, 1e-9);

  ASSERT_TRUE(w.DeposeGrandeur("x"));
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"x", "u", "v"}));
  ASSERT_TRUE(w.PreparePeinture(impossible));
  EXPECT_EQ(w.indexFonction, IndexNom("x"));
  EXPECT_NEAR(picPremierSpectre(), 1024, 1e-9);
  ASSERT_FALSE(w.GrapheTemps.courbes.empty());
  const TCourbe& temps = *w.GrapheTemps.courbes.front();
  // x(t) = sin(2 pi 1024 t): 1 a quarter period (1 sample) in.
  EXPECT_NEAR(temps.valY[temps.DebutC + 1], 1.0, 1e-12);

  // One already shown moves to the front, the order of the rest kept.
  ASSERT_TRUE(w.DeposeGrandeur("v"));
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"v", "x", "u"}));
  // Already first, the sort quantity, or no quantity: nothing changes.
  w.GrapheFrequence.modif.reset();
  for (const char* nom : {"v", "t", "inconnue", ""}) EXPECT_FALSE(w.DeposeGrandeur(nom)) << nom;
  EXPECT_FALSE(w.GrapheFrequence.modif.any());
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"v", "x", "u"}));
}

// The list holds six quantities: a seventh dropped pushes out the last.
TEST_F(ControlesFourierTest, ListePleineOteLaDerniere) {
  page4096(64, {1, 2, 3, 4, 5, 6, 7});
  w.ListeY = {"u", "v", "x", "y", "z", "r"};
  ASSERT_TRUE(w.DeposeGrandeur("s"));
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"s", "u", "v", "x", "y", "z"}));
  // The buttons tell which are shown.
  const std::vector<TboutonSpectre> b = BoutonsGrandeurs(w);
  ASSERT_EQ(b.size(), 7u);
  EXPECT_EQ(b[5].nom, "r");
  EXPECT_FALSE(b[5].coche);
  EXPECT_TRUE(b[6].coche);
}

// ---- The span --------------------------------------------------------------------------------

TEST_F(ControlesFourierTest, CommandesDeLIntervalle) {
  EXPECT_FALSE(CommandeIntervalle(w, TcommandeIntervalle::tout));
  EXPECT_EQ(ValideDuree(w, "1"), TvalideDuree::sansPage);
  page4096(4096, {100});
  w.ListeY = {"u"};
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  page->debutFFT = 10;
  page->finFFT = 500;
  w.RazSon = false;
  w.GrapheFrequence.modif.reset();
  ASSERT_TRUE(CommandeIntervalle(w, TcommandeIntervalle::tout));
  EXPECT_EQ(page->debutFFT, 0);
  EXPECT_EQ(page->finFFT, 4095);
  EXPECT_FALSE(periodeAjustee);
  // The spectrum is computed again and rescaled, the sound built anew.
  EXPECT_TRUE(w.RazSon);
  EXPECT_TRUE(w.GrapheFrequence.modif.test(gmEchelle));
  // 4096 samples of 1/4096 s.
  EXPECT_DOUBLE_EQ(page->PeriodeFFT, 1.0);
  // A refused step computes nothing.
  w.RazSon = false;
  EXPECT_FALSE(CommandeIntervalle(w, TcommandeIntervalle::debutMoins));
  EXPECT_FALSE(w.RazSon);
  ASSERT_TRUE(CommandeIntervalle(w, TcommandeIntervalle::debutPlus));
  EXPECT_EQ(page->debutFFT, 1);
  // "Période": a whole number of periods of 4096/100 samples.
  ASSERT_TRUE(CommandeIntervalle(w, TcommandeIntervalle::periode));
  EXPECT_TRUE(periodeAjustee);
  const double periodes = (page->finFFT - page->debutFFT) * 100 / 4096.0;
  EXPECT_NEAR(periodes, std::round(periodes), 0.05) << page->debutFFT << " " << page->finFFT;
}

// The duration edit shows the span with its unit (and SI prefix), and
// that text typed back gives the same span; bad text is refused with
// its message and the span kept.
TEST_F(ControlesFourierTest, DureeAfficheeRelueTelleQuelle) {
  page4096(4096, {100});
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  ASSERT_EQ(ValideDuree(w, "0,25 s"), TvalideDuree::acceptee);
  EXPECT_EQ(page->finFFT, 1023);
  // The spectrum rebuilt at the next paint gives the span's duration.
  ASSERT_TRUE(w.PreparePeinture(impossible));
  const std::string texte = TexteDureeIntervalle();
  EXPECT_EQ(texte, "250 ms");
  page->finFFT = 3000;
  ASSERT_EQ(ValideDuree(w, texte), TvalideDuree::acceptee);
  EXPECT_EQ(page->finFFT, 1023);
  EXPECT_EQ(ValideDuree(w, "abc"), TvalideDuree::refusee);
  EXPECT_EQ(page->finFFT, 1023);
}

// ---- What the controls show -----------------------------------------------------------------

TEST_F(ControlesFourierTest, BarreDOutilsSelonLeMode) {
  page4096(9000, {100});
  ReglePeriode = true;
  struct Cas {
    bool sonagramme, temps;
    bool outils, intervalle;
  };
  const Cas cas[] = {{false, false, true, false}, {false, true, true, true}, {true, true, false, false}};
  for (const Cas& c : cas) {
    w.sonagramme = c.sonagramme;
    w.tempsBtn = c.temps;
    const TetatControlesFourier e = EtatControles(w);
    EXPECT_TRUE(e.sonagrammePermis);
    EXPECT_EQ(e.outilsSpectre, c.outils) << c.sonagramme << c.temps;
    EXPECT_EQ(e.intervalleActif, c.intervalle) << c.sonagramme << c.temps;
    EXPECT_EQ(e.bulleHarmoniques, c.sonagramme ? "Indisponible pour le sonagramme"
                                               : "Nombre de valeurs d'harmoniques affichées");
  }
  // 8192 points or fewer: no sonagram, and the hint says why.
  page->setNmes(8192);
  EXPECT_FALSE(EtatControles(w).sonagrammePermis);
  EXPECT_EQ(EtatControles(w).bulleSonagramme, "Sonagramme non disponible : nombre de points < 8192");
}

TEST_F(ControlesFourierTest, BoutonJouer) {
  page4096(4096, {100});
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  w.tempsBtn = false;
  EXPECT_FALSE(EtatLecture(w, true).visible);
  w.tempsBtn = true;
  const TetatLecture avec = EtatLecture(w, true);
  EXPECT_TRUE(avec.visible && avec.actif);
  EXPECT_EQ(avec.bulle, "Jouer");
  const TetatLecture sans = EtatLecture(w, false);
  EXPECT_FALSE(sans.actif);
  EXPECT_EQ(sans.bulle, "Indisponible : pas de sortie son");
}

// The sound of the span: a WAV whose samples follow its 44-byte header,
// one 16-bit sample per input point at 4096 Hz rounded to the standard
// 4000 Hz; the playback line starts at the span's first pixel.
TEST_F(ControlesFourierTest, SonDeLIntervalle) {
  page4096(4096, {100});
  w.ListeY = {"u"};
  w.tempsBtn = true;
  bool impossible = false;
  ASSERT_TRUE(w.PreparePeinture(impossible));
  page->debutFFT = 0;
  page->finFFT = 4095;
  TdonneesSon son;
  std::string erreur;
  int x = -1;
  ASSERT_TRUE(PrepareLecture(w, son, erreur, x)) << erreur;
  EXPECT_EQ(x, w.GrapheTemps.WindowX(0));
  EXPECT_EQ(PositionLecture(w, 0.5), w.GrapheTemps.WindowX(0.5));
  std::size_t debut = 0, taille = 0;
  ASSERT_TRUE(EchantillonsSon(son, debut, taille, erreur));
  EXPECT_EQ(debut, 44u);
  EXPECT_EQ(taille, 2u * static_cast<std::size_t>(son.nbre));
  son.octets.resize(20);
  EXPECT_FALSE(EchantillonsSon(son, debut, taille, erreur));
  EXPECT_EQ(erreur, "Son incorrect");
}

TEST_F(ControlesFourierTest, PartiesDeLImpression) {
  struct Cas {
    bool temps, tableauBtn, confirme;
    bool imprimeTemps, imprimeTableau, paysage;
    double hauteur;
  };
  const Cas cas[] = {
      {false, false, true, false, false, true, 1.0},  // the spectrum alone, landscape
      {true, false, false, true, false, false, 0.43},
      {false, true, true, false, true, false, 0.43},
      {false, true, false, false, false, true, 1.0},  // table refused
  };
  w.GrapheFrequence.grapheOK = true;
  w.GrapheTemps.grapheOK = true;
  for (const Cas& c : cas) {
    w.tempsBtn = c.temps;
    w.tableauBtn = c.tableauBtn;
    const TimpressionFourier p = PartiesImpression(w, c.confirme);
    EXPECT_TRUE(p.spectre);
    EXPECT_EQ(p.temps, c.imprimeTemps);
    EXPECT_EQ(p.tableau, c.imprimeTableau);
    EXPECT_EQ(p.paysage, c.paysage);
    EXPECT_DOUBLE_EQ(p.hauteur, c.hauteur);
  }
  // Within a longer printout: no table, 0.32 of the page each.
  w.tempsBtn = true;
  const TimpressionFourier g = PartiesImpressionGraphe(w);
  EXPECT_TRUE(g.temps && g.spectre && !g.tableau);
  EXPECT_DOUBLE_EQ(g.hauteur, 0.32);
}

// "Enregistrer la ligne": the values shown times their display powers.
// The graphs keep at least half of the width beside the table and the
// animation panel.
TEST_F(ControlesFourierTest, LargeursCoteACote) {
  using L = std::array<int, 3>;
  EXPECT_EQ(LargeursVolets(800, false, 358, false, 300), (L{800, 0, 0}));
  EXPECT_EQ(LargeursVolets(800, true, 358, false, 300), (L{442, 358, 0}));
  EXPECT_EQ(LargeursVolets(600, true, 358, false, 300), (L{300, 300, 0}));
  EXPECT_EQ(LargeursVolets(800, false, 358, true, 300), (L{500, 0, 300}));
  // 400 pixels shared as 358 : 300.
  EXPECT_EQ(LargeursVolets(800, true, 358, true, 300), (L{400, 217, 183}));
  EXPECT_EQ(LargeursVolets(60, true, 358, true, 300), (L{50, 16, 14}));
}

TEST_F(ControlesFourierTest, LigneDuTableauDesRaies) {
  TtableauTexte& t = w.tableauRaies;
  t.dimensionne(4, 3);
  t.ecrit(2, 0, "f");
  t.ecrit(2, 2, "1,5");
  t.ecrit(3, 2, "2");
  t.ecrit(0, 2, "x");
  w.puissancesTableau[1] = {3, -3};
  double f = 0, a = 0;
  ASSERT_TRUE(ValeursLigneRaies(w, 2, 3, f, a));
  EXPECT_DOUBLE_EQ(f, 1500);
  EXPECT_DOUBLE_EQ(a, 0.002);
  EXPECT_FALSE(ValeursLigneRaies(w, 1, 2, f, a));
  EXPECT_THROW(ValeursLigneRaies(w, 2, 0, f, a), EGetFloatError);
}

TEST_F(ControlesFourierTest, EchelleManuelle) {
  TgrapheKor& g = w.GrapheFrequence;
  AppliqueEchelleManuelle(g, true, false, "200", "50");
  EXPECT_TRUE(g.useDefautX && g.monde[0].defini);
  EXPECT_DOUBLE_EQ(g.monde[0].minDefaut, 50);
  EXPECT_DOUBLE_EQ(g.monde[0].maxDefaut, 200);
  EXPECT_TRUE(g.modif.test(gmEchelle));
  AppliqueEchelleManuelle(g, false, true, "", "");
  EXPECT_FALSE(g.useDefautX || g.monde[0].defini);
  EXPECT_TRUE(g.modif.test(gmXY));
}

TEST_F(ControlesFourierTest, PasDeLAnimation) {
  struct Cas {
    int s, maxi;
    bool avance, boucle;
    int apres;
  };
  const Cas cas[] = {{5, 10, true, false, 6},  {10, 10, true, false, -1}, {10, 10, true, true, 0},
                     {0, 10, false, true, 10}, {0, 10, false, false, -1}, {4, 10, false, false, 3}};
  for (const Cas& c : cas) EXPECT_EQ(PasAnimation(c.s, c.maxi, c.avance, c.boucle), c.apres) << c.s << c.avance;
}

}  // namespace
