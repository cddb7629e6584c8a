/*
 * Turns the state of a TgrapheFFT and the document's globals into plain values for display, and
 * applies the commands that come back. The page is looked up afresh through PageCouranteOuRien,
 * and the functions that depend on it answer a null page with false, an empty text or -1. Span
 * commands move the bounds held by the page, then go through RecalculPageCourante, which computes
 * the Fourier quantities again and flags the sound and the scale as out of date. Playback and
 * saving read the results without changing the graph.
 */
#include "analysis/controlesfourier.h"

#include <algorithm>
#include <cmath>

#include "analysis/intervallefourier.h"
#include "analysis/optionsfourier.h"
#include "computation/fourierpage.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/reglagestrace.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"

namespace {

// A sort index at or beyond NbreGrandeurs gives a null pointer, which the callers test together
// with the page.
Tgrandeur* grandeurTri() { return indexVarTri < NbreGrandeurs ? grandeurs[indexVarTri] : nullptr; }

// The pointer refers to the page's own column: it is not owned and must not outlive a change of
// the page.
const TVecteur* abscisses(Tpage& p) {
  return indexVarTri < NbreGrandeurs ? &p.ValeurVar[static_cast<std::size_t>(indexVarTri)] : nullptr;
}

// The analysed quantity's values on page p (nullptr when none).
const TVecteur* signal(const TgrapheFFT& g, Tpage& p) {
  // Bounded by the slots of ValeurVar, not by the number of quantities in use, so the column
  // returned may still be empty.
  const int q = g.indexFonction;
  return q >= 0 && q < NbreSlots ? &p.ValeurVar[static_cast<std::size_t>(q)] : nullptr;
}

}  // namespace

// ---- What the controls show -------------------------------------------------------------

TetatControlesFourier EtatControles(const TgrapheFFT& g) {
  TetatControlesFourier e;
  e.sonagrammePermis = TgrapheFFT::SonagrammePermis();
  e.sonagramme = g.sonagramme;
  e.bulleSonagramme = e.sonagrammePermis ? "Sonagramme : représentation fréquence-intensité en fonction du temps"
                                         : "Sonagramme non disponible : nombre de points < 8192";
  e.outilsSpectre = !g.sonagramme;
  e.bulleHarmoniques =
      g.sonagramme ? "Indisponible pour le sonagramme" : "Nombre de valeurs d'harmoniques affichées";
  e.boutonsIntervalle = ReglePeriode;
  e.intervalleActif = g.tempsBtn && !g.sonagramme;
  e.sauveRaies = TgrapheFFT::SauveRaiesPermis();
  // useDefautX is the flag AppliqueEchelleManuelle sets on acceptance and clears for the automatic
  // scale, so the check mark follows the last dialog.
  e.echelleManuelle = g.GrapheFrequence.useDefautX;
  return e;
}

TetatLecture EtatLecture(const TgrapheFFT& g, bool peripherique) {
  TetatLecture e;
  // An empty reason means the signal can be played. A reason tied to the signal is shown in
  // preference to the missing sound output.
  const std::string raison = TgrapheFFT::RaisonSonIndisponible(TgrapheFFT::FrequenceEchantillonnage());
  e.visible = g.tempsBtn;
  e.actif = raison.empty() && peripherique;
  e.bulle = !raison.empty() ? raison : peripherique ? "Jouer" : "Indisponible : pas de sortie son";
  return e;
}

TetatSonagramme EtatSonagramme(const TgrapheFFT& g) {
  TetatSonagramme e;
  e.decibel = g.decibelSonagramme;
  e.texteDecibel = g.decibelSonagramme ? "en dB sur" : "en dB";
  e.decades = g.decadeSonagramme;
  e.pasCalculMaxi = g.sonagramme ? std::clamp(recouvrementSonagramme, 1, 3) : 3;
  e.pasCalcul = PasSonCalcul;
  e.pasAff = FormatValeur(PasSonAff);
  e.freqMax = FormatValeur(FreqSonMax);
  e.freqMaxiPas = g.sonagramme ? std::max(110, g.freqSonMaxi) : 0;
  e.freqMaxPas = static_cast<int>(std::lround(FreqSonMax));
  // A tenth of the frequency, at least 1: 11000 gives jumps of 1100, while 4 rounds to 0 and is
  // raised to 1.
  e.freqMaxSaut = std::max(1, static_cast<int>(std::lround(FreqSonMax / 10)));
  e.faussesCouleurs = FaussesCouleurs;
  return e;
}

std::vector<TboutonSpectre> BoutonsGrandeurs(const TgrapheFFT& g) {
  std::vector<TboutonSpectre> boutons;
  for (const std::string& nom : TgrapheFFT::GrandeursBoutons())
    boutons.push_back({nom, std::find(g.ListeY.begin(), g.ListeY.end(), nom) != g.ListeY.end()});
  return boutons;
}

std::string TexteDureeIntervalle() {
  const Tpage* p = PageCouranteOuRien();
  Tgrandeur* t = grandeurTri();
  return p && t ? t->formatValeurEtUnite(p->PeriodeFFT) : std::string();
}

std::array<int, 3> LargeursVolets(int total, bool tableau, int largeurTableau, bool animation,
                                  int largeurAnimation) {
  int t = tableau ? std::max(largeurTableau, 0) : 0;
  int a = animation ? std::max(largeurAnimation, 0) : 0;
  // Together at most half of the width, shared as they wish.
  const int moitie = total / 2;
  // With total 1000 and wishes of 400 and 600, half is 500: the table gets 400 * 500 / 1000 = 200
  // and the animation the remaining 300. Taking the second share by subtraction keeps the sum at
  // exactly half despite the truncation, and long long keeps the product from overflowing.
  if (t + a > moitie) {
    t = static_cast<int>(static_cast<long long>(t) * moitie / (t + a));
    a = moitie - t;
  }
  // The floor of 50 can make the sum exceed total: 80 pixels with a table of 40 give 50 + 40.
  return {std::max(total - t - a, 50), t, a};
}

// ---- The span -------------------------------------------------------------------------------

bool RecalculPageCourante(TgrapheFFT& g) {
  Tpage* p = PageCouranteOuRien();
  if (!p) return false;
  RecalculFourierP(*p);
  g.RazSon = true;
  g.GrapheFrequence.modif.set(gmEchelle);
  return true;
}

// The two direct commands also record whether the span was fitted to a period and ask for new
// peaks; the arrows leave both flags alone.
bool CommandeIntervalle(TgrapheFFT& g, TcommandeIntervalle c) {
  Tpage* p = PageCouranteOuRien();
  if (!p) return false;
  bool fait = true;
  switch (c) {
    case TcommandeIntervalle::periode: {
      const TVecteur* y = signal(g, *p);
      // Left before anything is changed, so a missing signal keeps the present span and its flags.
      if (!y) return false;
      IntervallePeriode(*p, *y);
      periodeAjustee = true;
      g.majRaiesAfaire = true;
      break;
    }
    case TcommandeIntervalle::tout:
      IntervalleTout(*p);
      periodeAjustee = false;
      g.majRaiesAfaire = true;
      break;
    case TcommandeIntervalle::debutMoins: fait = DebutMoins(*p); break;
    case TcommandeIntervalle::debutPlus: fait = DebutPlus(*p); break;
    case TcommandeIntervalle::finMoins: fait = FinMoins(*p); break;
    case TcommandeIntervalle::finPlus: fait = FinPlus(*p); break;
  }
  // An arrow that could not move its bound returns false, which skips the costly computation.
  return fait && RecalculPageCourante(g);
}

TvalideDuree ValideDuree(TgrapheFFT& g, const std::string& texte) {
  Tpage* p = PageCouranteOuRien();
  Tgrandeur* t = grandeurTri();
  const TVecteur* x = p ? abscisses(*p) : nullptr;
  if (!t || !x) return TvalideDuree::sansPage;
  // The sort quantity's unit is passed with the text. On refusal the function leaves here, so the
  // spectra are not computed again.
  if (!ValidePeriodeFFT(*p, *x, texte, t->nomUnite())) return TvalideDuree::refusee;
  RecalculPageCourante(g);
  return TvalideDuree::acceptee;
}

// ---- Scale ----------------------------------------------------------------------------------

void AppliqueEchelleManuelle(TgrapheKor& g, bool accepte, bool automatique, const std::string& mini,
                             const std::string& maxi) {
  g.modif.reset();
  // The flags are replaced, not added to: acceptance asks for a new scale, refusal for gmXY, even
  // when the limits stay as they were.
  g.modif.set(accepte ? gmEchelle : gmXY);
  Tmonde& w = g.monde[0];
  if (accepte) {
    double a = 0, b = 0;
    LimitesManuelles(mini, maxi, a, b);
    g.useDefautX = true;
    w.SetMinMaxDefaut(a, b);
    w.defini = true;
  } else if (automatique) {
    g.useDefautX = false;
    w.defini = false;
  }
}

// ---- Playback -------------------------------------------------------------------------------

bool PrepareLecture(TgrapheFFT& g, TdonneesSon& son, std::string& erreur, int& xDebut) {
  erreur.clear();
  Tpage* p = PageCouranteOuRien();
  const TVecteur* t = p ? abscisses(*p) : nullptr;
  const TVecteur* y = p ? signal(g, *p) : nullptr;
  if (!t || !y) return false;
  if (!DonneesSon(*t, *y, p->debutFFT, p->finFFT, son, erreur)) return false;
  // Zero seconds played gives the pixel of the span's first point, read after DonneesSon has
  // succeeded.
  xDebut = PositionLecture(g, 0);
  return true;
}

int PositionLecture(const TgrapheFFT& g, double secondes) {
  Tpage* p = PageCouranteOuRien();
  const TVecteur* t = p ? abscisses(*p) : nullptr;
  // A null page and a negative start both give 0; the null page is then caught by the test of t
  // below.
  const auto debut = static_cast<std::size_t>(std::max(p ? p->debutFFT : 0, 0));
  if (!t || debut >= t->size()) return -1;
  // The seconds are added to the abscissa of the span's first point, so the sort quantity must be
  // a time in seconds.
  return g.GrapheTemps.WindowX((*t)[debut] + secondes);
}

bool EchantillonsSon(const TdonneesSon& son, std::size_t& debut, std::size_t& taille, std::string& erreur) {
  // The samples follow the "data" chunk header of the WAV file.
  const std::size_t k = son.octets.find("data");
  // Eight bytes follow from the start of the tag: four letters and a four-byte length. The length
  // field is not read; the samples run to the end of the bytes.
  if (k == std::string::npos || k + 8 > son.octets.size() || son.frequence <= 0) {
    erreur = "Son incorrect";
    return false;
  }
  debut = k + 8;
  taille = son.octets.size() - debut;
  return true;
}

// ---- Animation ------------------------------------------------------------------------------

bool AnimationPermise() { return PageCouranteOuRien() && NbreConstExp > 0; }

// ---- Saving ---------------------------------------------------------------------------------

Tgrandeur* GrandeurAmplitude(const TgrapheFFT& g) {
  if (g.ListeY.empty()) return nullptr;
  // The name is looked up at each call, so a shown name that no longer matches a quantity gives
  // null.
  const int q = IndexNom(g.ListeY.front());
  return q != GrandeurInconnue && q < NbreGrandeurs ? grandeurs[q] : nullptr;
}

bool ValeursLigneRaies(const TgrapheFFT& g, int ligne, int colonne, double& f, double& a) {
  // Rows 0 and 1 hold the names and units.
  if (ligne < 2 || colonne < 0) return false;
  // Clearing the low bit finds the frequency column of the pair: columns 4 and 5 both give 4,
  // hence entry 2 of the powers.
  const int c = colonne & ~1;
  const double vf = GetFloat(g.tableauRaies.lit(c, ligne));
  const double va = GetFloat(g.tableauRaies.lit(c + 1, ligne));
  // The table shows the values with their display powers of ten.
  const auto& p = g.puissancesTableau[static_cast<std::size_t>(std::clamp(c / 2, 0, MaxOrdonnees))];
  // A cell showing 1.5 under a power of 3 gives back 1500.
  f = vf * std::pow(10.0, p[0]);
  a = va * std::pow(10.0, p[1]);
  return true;
}

int GrandeurEnteteRaies(const TgrapheFFT& g, int ligne, int colonne) {
  if (ligne < 0 || ligne > 1 || colonne < 0) return GrandeurInconnue;
  if (colonne == 0) return NbreGrandeurs > 0 && grandeurs[IndexFrequence] ? IndexFrequence : GrandeurInconnue;
  // The name is read in row 0 even when the units row was clicked.
  const std::string& nom = g.tableauRaies.lit(colonne % 2 == 1 ? colonne : colonne - 1, 0);
  return nom.empty() ? GrandeurInconnue : IndexNom(nom);
}

// ---- Printing -------------------------------------------------------------------------------

TimpressionFourier PartiesImpressionGraphe(const TgrapheFFT& g) {
  TimpressionFourier r;
  r.temps = g.tempsBtn && g.GrapheTemps.grapheOK;
  r.spectre = g.GrapheFrequence.grapheOK;
  r.hauteur = 0.32;
  return r;
}

TimpressionFourier PartiesImpression(const TgrapheFFT& g, bool tableauConfirme) {
  TimpressionFourier r = PartiesImpressionGraphe(g);
  r.tableau = g.tableauBtn && tableauConfirme;
  // Landscape needs both the table and the time graph absent; the height set by
  // PartiesImpressionGraphe is replaced in either case.
  r.paysage = !r.tableau && !r.temps;
  r.hauteur = r.paysage ? 1.0 : 0.43;
  return r;
}
