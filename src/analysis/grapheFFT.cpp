/*
 * Turns the rows of the pages into the spectrum window's two graphs: amplitude against frequency,
 * or a spectrogram, and the matching time signal. Changes raise flags in GrapheFrequence.modif;
 * the next PreparePeinture sees them and calls MajCourbes, which rebuilds the curves, clears the
 * flags and sets majRaiesAfaire so that the peak labels are redone by MajRaies. The builders leave
 * behind what the mouse commands read later: indexFonction, CourbeCourante, freqMaxi and the peak
 * lists. Window function, ordinate kind and decibel settings are globals shared with the transform
 * code. Reglages and AppliqueReglages carry the settings between this state and both document
 * formats.
 */
#include "analysis/grapheFFT.h"

#include <algorithm>
#include <cmath>

#include "computation/feuille.h"
#include "analysis/intervallefourier.h"
#include "analysis/optionsfourier.h"
#include "computation/fourierpage.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/sonagramme.h"
#include "graph/latexgraphe.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/entier.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/vecteur.h"

// When set, construitSpectres drops the highest bins whose amplitude stays under PrecisionFFT
// times the fundamental, so the frequency axis ends near the last useful line.
bool OptimiseNbreHarm = false;
bool harmoniquesAff = false;
bool ReglePeriode = false;
bool periodeAjustee = false;
// Offset added after each spectrum drawn: with 2, successive spectra get offsets 0, 2, 4 and so
// on, and an envelope shares the offset of its spectrum.
int decalageSpectres = 2;

// Must give the same values as the initialisers above; a new global of this file needs its line in
// both places.
void RazGrapheFFT() {
  OptimiseNbreHarm = false;
  harmoniquesAff = false;
  ReglePeriode = false;
  periodeAjustee = false;
  decalageSpectres = 2;
}

namespace {

// The constant is never read: it exists so that the call runs during static initialisation, before
// any window is built.
[[maybe_unused]] const bool razEnregistreGrapheFFT = EnregistreRaz(RazGrapheFFT);

// Gives nullptr for an index out of range, so callers can pass the result of a failed name search
// and test the pointer alone.
Tgrandeur* grandeur(int i) { return (i >= 0 && i < NbreGrandeurs) ? grandeurs[i] : nullptr; }

// Falls back to quantity 0 when the sort index lies past the known quantities; a negative index is
// passed through, and grandeur() then answers nullptr.
int indexTri() {
  const int t = indexVarTri;
  return t < NbreGrandeurs ? t : 0;
}

// Index 0 is refused even when its kind is Variable, so it cannot stay among the ordinates after
// NettoieListeY.
bool estVariable(int i) {
  const Tgrandeur* g = grandeur(i);
  return g && i != 0 && g->genreG == Variable;
}

// Quantities defined by a filter keep the page's own spectrum in construitSpectres and get neither
// envelope nor time curve.
bool estFiltre(int i) {
  const Tgrandeur* g = grandeur(i);
  return g && g->fonct.genreC == g_definitionFiltre;
}

// The ordinate transform of the spectra.
void transforme(TVecteur& a, int debut, int n, TordonneeFFT o, double F) {
  // Bounding n by the array lets callers pass a bin count larger than what was computed.
  n = std::min(n, static_cast<int>(a.size()));
  // With F = 4 an amplitude of 2 becomes 0.5 in the reduced form and 4 in the power form. The
  // reduced form starts at debut, so a caller passing 1 leaves the continuous term undivided; the
  // power form squares from index 0 whatever debut is. A fundamental of 0 leaves the values as
  // they are.
  if (o == oReduite && F > 0)
    for (int i = debut; i < n; ++i) a[static_cast<std::size_t>(i)] /= F;
  else if (o == oPuissance)
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] *= a[static_cast<std::size_t>(i)];
}

}  // namespace

TgrapheFFT::TgrapheFFT() {
  GrapheFrequence.OptionGraphe.set(OgPseudo3D);
  GrapheFrequence.modif.set(gmXY);
  // The time signal's ordinate axis need not include zero, so a small variation around a large
  // mean still fills the graph.
  GrapheTemps.monde[1].zeroInclus = false;
  // A frequency quantity left at "f" takes the inverse of the sort's name.
  if (NbreGrandeurs > 0) {
    Tgrandeur* f = grandeurs[IndexFrequence];
    Tgrandeur* t = grandeur(indexTri());
    if (f && t && f->nom == "f") {
      // A signal sorted by "f" has its transform in "t", and one sorted by wavelength has it in
      // wave number. Only a frequency quantity still called "f" is renamed, so a name already
      // changed is kept.
      if (t->nom == "f") f->nom = "t";
      else if (t->nom == "\u03BB") f->nom = "\u03C3";
    }
  }
}

// ---- Quantities ------------------------------------------------------------------------

std::vector<std::string> TgrapheFFT::GrandeursBoutons() {
  // At most 12 names, in the order of indexVariab, without the sort variable since it is the
  // abscissa of the time graph.
  std::vector<std::string> r;
  for (int k = 0; k < NbreVariab && r.size() < 12; ++k) {
    const int i = indexVariab[static_cast<std::size_t>(k)];
    if (i == indexVarTri) continue;
    if (const Tgrandeur* g = grandeur(i)) r.push_back(g->nom);
  }
  return r;
}

void TgrapheFFT::NettoieListeY() {
  // Names are looked up again on every call because quantities may have been deleted, renamed or
  // redefined since the list was filled.
  std::erase_if(ListeY, [](const std::string& n) {
    const int i = IndexNom(n);
    return i == GrandeurInconnue || !estVariable(i);
  });
  if (ListeY.size() > MaxOrdonnees) ListeY.resize(MaxOrdonnees);
  // An empty list falls back to the second variable, so with two variables or more there is
  // normally something to draw.
  if (ListeY.empty() && NbreVariab > 1)
    if (const Tgrandeur* g = grandeur(indexVariab[1])) ListeY.push_back(g->nom);
}

// A press adds the name at the end of the list, a release takes it out. Pressing a name already
// listed leaves the list alone but still asks for a full rebuild.
void TgrapheFFT::ClicGrandeur(const std::string& nom, bool presse) {
  if (presse) {
    if (std::find(ListeY.begin(), ListeY.end(), nom) == ListeY.end()) {
      // A seventh name pushes out the oldest, which is also the first ordinate, so the one after
      // it becomes the main one.
      if (ListeY.size() > 5) ListeY.erase(ListeY.begin());
      ListeY.push_back(nom);
    }
  } else {
    std::erase(ListeY, nom);
  }
  // Releasing the last name brings back the second variable; if that was the very name released,
  // it therefore stays selected.
  if (ListeY.empty() && NbreVariab > 1)
    if (const Tgrandeur* g = grandeur(indexVariab[1])) ListeY.push_back(g->nom);
  GrapheFrequence.modif.set(gmXY);
}

// Makes the dropped quantity the first ordinate, the one that indexFonction, the cursor table and
// the spectrogram follow. Returns false with nothing changed for a name without a button or one
// that is already first.
bool TgrapheFFT::DeposeGrandeur(const std::string& nom) {
  const std::vector<std::string> boutons = GrandeursBoutons();
  if (std::find(boutons.begin(), boutons.end(), nom) == boutons.end()) return false;
  if (!ListeY.empty() && ListeY.front() == nom) return false;
  // Erasing before inserting moves a listed name to the front rather than duplicating it;
  // NettoieListeY then cuts the list from its end if it has grown too long.
  std::erase(ListeY, nom);
  ListeY.insert(ListeY.begin(), nom);
  NettoieListeY();
  GrapheFrequence.modif.set(gmXY);
  return true;
}

// ---- Curves --------------------------------------------------------------------------------

bool TgrapheFFT::SonagrammePermis() {
  // The row count must exceed PointsSonagramme strictly; a page with exactly that many rows gets
  // no spectrogram.
  const Tpage* p = PageCouranteOuRien();
  return p && p->nmes() > PointsSonagramme;
}

// Returns false when there is nothing to build. The old curves are already gone by then, so the
// caller must not paint.
bool TgrapheFFT::MajCourbes() {
  ++nbreConstructions;
  AffecteVarTri();
  if (!SonagrammePermis()) sonagramme = false;
  // A change of quantities resets both graphs entirely; other changes clear the curves alone,
  // which keeps the axis settings such as a range moved by Deplace.
  if (GrapheFrequence.modif.test(gmXY)) {
    if (sonagramme) tempsBtn = true;
    GrapheFrequence.raz();
    GrapheTemps.raz();
    if (sonagramme) {
      GrapheFrequence.monde[0].zeroInclus = false;
      GrapheFrequence.monde[1].zeroInclus = true;
    }
  } else {
    GrapheFrequence.courbes.clear();
    GrapheTemps.courbes.clear();
  }
  if (NbreVariab < 2) {
    AfficheErreur(messageDeuxVariables);
    return false;
  }
  // Must come before either builder: both read ListeY.front() or its names and rely on the list
  // being free of deleted quantities.
  NettoieListeY();
  if (ListeY.empty()) return false;
  if (sonagramme)
    construitSonagramme();
  else
    construitSpectres();
  return true;
}

// Adds up to two curves to the time graph: the windowed signal in a lighter colour, when fenetre
// is true and the window function visibly reshapes the signal, then the raw column on top. tSignal
// and ySignal, when given, are moved from, so the caller must copy beforehand whatever it still
// needs.
void TgrapheFFT::courbesTemps(Tpage& p, int q, TCouleur couleur, bool fenetre, TVecteur* tSignal,
                              TVecteur* ySignal) {
  const int tri = indexTri();
  Tgrandeur* t = grandeur(tri);
  Tgrandeur* y = grandeur(q);
  if (fenetre && (FenetreFFT == fenHamming || FenetreFFT == fenToitPlat || FenetreFFT == fenBlackman)) {
    // The curve holds its own copy: the next transform rewrites the
    // Fourier times.
    TVecteur tl, yf;
    if (tSignal && ySignal) {
      tl = std::move(*tSignal);
      yf = std::move(*ySignal);
    } else {
      const TVecteur& t0 = TempsFourier();
      const TVecteur& y0 = p.FenetreFourier[static_cast<std::size_t>(q)];
      // The count is the smallest of the transform size and both arrays, since a page may hold
      // fewer windowed values than NbreFFT announces.
      const int m = std::max(0, std::min({p.NbreFFT, static_cast<int>(t0.size()), static_cast<int>(y0.size())}));
      tl.assign(t0.begin(), t0.begin() + m);
      yf.assign(y0.begin(), y0.begin() + m);
    }
    const int n = static_cast<int>(std::min(tl.size(), yf.size()));
    if (n > 1) {
      TCourbe* c = GrapheTemps.AjouteCourbe(tl, yf, 1, n, t, y, p.Numero);
      c->valX.propre() = std::move(tl);
      c->valY.propre() = std::move(yf);
      c->setStyle(CouleurClaire(couleur), psSolid, mCroix);
      c->trace.reset();
      c->trace.set(trLigne);
    }
  }
  // The columns may be shorter than the page's row count, so the smallest of the three bounds the
  // curve; under two points there is no line to draw.
  const int n = std::min({p.nmes(), static_cast<int>(p.ValeurVar[static_cast<std::size_t>(tri)].size()),
                          static_cast<int>(p.ValeurVar[static_cast<std::size_t>(q)].size())});
  if (n < 2) return;
  TCourbe* c = GrapheTemps.AjouteCourbe(p.ValeurVar[static_cast<std::size_t>(tri)],
                                        p.ValeurVar[static_cast<std::size_t>(q)], 1, n, t, y, p.Numero);
  c->setStyle(couleur, psSolid, mCroix);
  c->trace.reset();
  c->trace.set(trLigne);
}

void TgrapheFFT::construitSpectres() {
  // The spectrogram forced a linear ordinate on world 1. The graduation it had set aside is put
  // back here, once, before the new curves copy it.
  if (sonagrammeConstruit) {
    GrapheFrequence.monde[1].Graduation = graduationSpectre;
    sonagrammeConstruit = false;
  }
  // Two columns per ordinate, a frequency and a height; RemplitTableauRaies fills the pair of rank
  // i - 1.
  tableauRaies.dimensionne(2 * static_cast<int>(std::min<std::size_t>(ListeY.size(), MaxOrdonnees)), 3);
  CourbeCourante = 0;
  freqMaxi = 0;
  texteContinu.clear();
  int decalage = 0;
  for (int i = 1; i <= MaxOrdonnees; ++i) GrapheFrequence.coordonnee[static_cast<std::size_t>(i)].iMondeC = 1;
  GrapheFrequence.NbreOrdonnee = static_cast<int>(std::min<std::size_t>(ListeY.size(), MaxOrdonnees));
  Tgrandeur* fq = grandeurs[IndexFrequence];
  const bool superpose = GrapheFrequence.superposePage && NbrePages > 1;
  const bool separe = GrapheFrequence.OptionGraphe.test(OgAnalyseurLogique);
  // World that receives the curves. It stays 1 when the ordinates share an axis; with separate
  // axes it advances after an ordinate has been handled.
  int Am = 1;
  for (int i = 1; i <= GrapheFrequence.NbreOrdonnee; ++i) {
    const std::string& nom = ListeY[static_cast<std::size_t>(i) - 1];
    GrapheFrequence.coordonnee[static_cast<std::size_t>(i)].nomY = nom;
    const int q = IndexNom(nom);
    if (i == 1) indexFonction = q;
    // The page columns are indexed by q below, so an unknown name or an index beyond the slots
    // must be skipped here.
    if (q == GrandeurInconnue || q >= NbreSlots) continue;
    std::vector<int> listePages;
    // Superposed pages are drawn when they exist and are active; otherwise the current page alone
    // is used.
    if (superpose) {
      for (int j = 1; j <= NbrePages; ++j)
        if (pages[j] && pages[j]->Active) listePages.push_back(j);
    } else if (PageCouranteOuRien()) {
      listePages.push_back(pageCourante);
    }
    for (int j : listePages) {
      Tpage& p = *pages[j];
      // Superposed pages are told apart by the page's colour, a single page's curves by the
      // ordinate's rank.
      const TCouleur couleur = superpose ? GetCouleurPage(j) : static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(i)]);
      p.Tri();
      GenereSpectreFourierP(p, q);
      // A page skipped here, or just below for want of bins, does not advance the offset, so no
      // gap shows between the remaining spectra.
      if (!SpectreExisteP(p, q) || !fq || p.NbreFFT < 4) continue;
      const bool filtre = estFiltre(q);
      // With "Interpolation" the curve, its peaks and its files show the
      // bins 0..N/2 of one transform of the N samples of the span (a
      // resampling to the next power of two would shift and spread the
      // lines); zero filling and filter definitions show the page's
      // spectrum, whose power-of-two size the filters rely on.
      const bool exact = !filtre && !complementZeroFFT;
      TVecteur ampl, freq, tSignal, ySignal;
      double periode = p.PeriodeFFT;
      int n = 0;
      if (exact) {
        const int tri = indexTri();
        // n counts the bins, and periode is replaced by the duration matching this exact
        // transform, which need not be p.PeriodeFFT; the envelope below must use the same one.
        n = SpectreExact(p.debutFFT, p.finFFT, p.ValeurVar[static_cast<std::size_t>(tri)],
                         p.ValeurVar[static_cast<std::size_t>(q)], periode, freq, ampl, tSignal, ySignal);
        if (n < 3) continue;
        // One entry beyond the n bins is needed because the trimming loop starts by reading
        // ampl[n].
        ampl.resize(static_cast<std::size_t>(n) + 1, 0.0);
        freq.resize(ampl.size(), 0.0);
        // Bins are 1 / periode apart: with periode = 0.5 and n = 100 the extra entry stands at
        // 200.
        freq[static_cast<std::size_t>(n)] = n / periode;
      } else {
        n = p.NbreFFT / 2;
        const TVecteur& A = p.FFTampl[static_cast<std::size_t>(q)];
        // Only the n bins drawn are copied (the page's columns hold the
        // whole capacity).
        const TVecteur& F0 = fq->valeur.vecteur();
        ampl.assign(A.begin(), A.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(A.size())));
        ampl.resize(static_cast<std::size_t>(n) + 1, 0.0);
        freq.assign(F0.begin(), F0.begin() + std::min<std::ptrdiff_t>(n + 1, static_cast<std::ptrdiff_t>(F0.size())));
        freq.resize(ampl.size(), 0.0);
      }
      // Keeps the number of bins available, because n may shrink below and must not grow past it
      // again.
      const int nBins = n;
      // Taken from the raw amplitudes before transforme changes them; the same F then scales the
      // envelope, so that it passes at the height of the lines.
      const double F = AmplitudeFondamental(n, ampl);
      const bool courante = j == pageCourante;
      Tgrandeur* y = grandeur(q);
      if (i == 1 && courante) {
        // The continuous term is worth a mention only above 1/128 of the fundamental: with F =
        // 1.28 it must exceed 0.01.
        if (ampl[0] > F / 128 && y)
          texteContinu = "Continu " + y->formatNomEtUnite(ampl[0], false);
        // Uneven times: the spectrum is that of values put on an even step,
        // which a lesson must not read as the signal's own.
        if (!EchantillonnageRegulier(p.ValeurVar[static_cast<std::size_t>(indexTri())], p.debutFFT, p.finFFT))
          texteContinu = std::string(messageEchantillonnageIrregulier) +
                         (texteContinu.empty() ? std::string() : " ; " + texteContinu);
      }
      // The envelope is given up for very long signals, as the zero-filled transform it needs
      // would be too heavy.
      const bool avecEnveloppe = enveloppeSpectre && p.NbreFFT < 524288 && !filtre;
      // Walks down from the top while a bin is under the threshold: with PrecisionFFT = 0.01 and F
      // = 5, bins under 0.05 go. It must run before transforme, since F is a raw amplitude and the
      // comparison would mean nothing on reduced or squared values.
      if (!filtre && OptimiseNbreHarm) {
        while (n > 2 && PrecisionFFT * F > ampl[static_cast<std::size_t>(n)]) --n;
        n = std::min(Puissance2Sup(n), nBins);
      }
      // The last bin drawn, not the last one computed, sets the range, and the widest spectrum
      // wins.
      freqMaxi = std::max(freqMaxi, freq[static_cast<std::size_t>(n) - 1]);
      // Starting at 1 keeps the continuous term undivided in the reduced form.
      transforme(ampl, 1, n, ordonneeFFTgr, F);
      // Peaks of the current page, on the ordinate shown: the table, the
      // labels and the saved lines give the heights the graph draws.
      if (courante && y && fq) {
        TlistePic& l = listePic[static_cast<std::size_t>(i)];
        l.index = q;
        const bool rectangle = FenetreFFT == fenRectangle;
        // The adjusted period is passed on only with the rectangular window; with another window
        // the peaks are searched as if no adjustment had been made.
        ChercheRaies(l, ampl, freq, n, freq[static_cast<std::size_t>(n) - 1], periodeAjustee && rectangle);
        const int puissF = PuissanceFrequence(freq[static_cast<std::size_t>(n) - 1]);
        RemplitTableauRaies(tableauRaies, i - 1, l, ampl[0], *fq, *y, puissF);
        puissancesTableau[static_cast<std::size_t>(i) - 1] = {puissF, y->PuissAff};
        // Sorted after the table is filled: the table keeps the order of the search, while
        // MajRaies takes the first entries of the list as the highest peaks.
        l.TriValeurDecroissante();
      }
      TCourbe* c = GrapheFrequence.AjouteCourbe(freq, ampl, Am, n, fq, y, j);
      c->valX.propre() = std::move(freq);
      c->valY.propre() = std::move(ampl);
      c->setStyle(couleur, psSolid, mCroix);
      c->DebutC = ContinuInclus ? 0 : 1;
      c->decalage = decalage;
      c->trace.reset();
      // An ordinate with its own world still follows the first one's graduation and decibel floor,
      // so one setting governs all the spectra.
      GrapheFrequence.monde[static_cast<std::size_t>(Am)].Graduation = GrapheFrequence.monde[1].Graduation;
      GrapheFrequence.monde[static_cast<std::size_t>(Am)].MinidB = GrapheFrequence.monde[1].MinidB;
      // Decibel scales and filters are drawn as a continuous line; otherwise separate spectrum
      // sticks are used.
      if (filtre || GrapheFrequence.monde[1].Graduation == gdB) {
        c->trace.set(trLigne);
      } else {
        c->trace.set(trPoint);
        c->Motif = mSpectre;
      }
      // Recorded before the envelope is added, so that the cursor in Valeurs reads true bins. With
      // several ordinates the last one drawn for the current page is kept.
      if (courante) CourbeCourante = static_cast<int>(GrapheFrequence.courbes.size()) - 1;
      // The envelope from the signal the curve was transformed from.
      TVecteur signalEnveloppe;
      // The copy must be made before courbesTemps, which may move ySignal away.
      if (avecEnveloppe && exact) signalEnveloppe = ySignal;
      if (!filtre) courbesTemps(p, q, couleur, true, exact ? &tSignal : nullptr, exact ? &ySignal : nullptr);
      if (avecEnveloppe) {
        // Sixteen times the transform size within bounds: 512 gives 8192, 128 is raised to 4096
        // and 131072 is held at 1048576.
        const int nbre = std::clamp(16 * p.NbreFFT, 4096, 1048576);
        TVecteur X, Y;
        const std::uint8_t fenetre = FenetreFFT;
        if (exact) {
          // The corrected natural window leaves the signal as it is.
          SpectreComplementZero(static_cast<int>(signalEnveloppe.size()), nbre, periode, signalEnveloppe, X, Y);
        } else {
          // The envelope needs the signal without this window's correction, so the page is
          // transformed again as rectangular. The global and the page's spectrum are both put back
          // afterwards; leaving between the two would change the window function for the whole
          // program.
          if (fenetre == fenNaturelleCorrigee) {
            FenetreFFT = fenRectangle;
            GenereSpectreFourierP(p, q);
          }
          SpectreComplementZero(p.NbreFFT, nbre, p.PeriodeFFT, p.FenetreFourier[static_cast<std::size_t>(q)], X, Y);
          if (fenetre == fenNaturelleCorrigee) {
            FenetreFFT = fenetre;
            GenereSpectreFourierP(p, q);
          }
        }
        const int m = std::min({nbre / 2, static_cast<int>(X.size()), static_cast<int>(Y.size())});
        if (m > 2) {
          transforme(Y, 0, m, ordonneeFFTgr, F);
          int premier = 0;
          if (!ContinuInclus) {
            // Skips the lobe of the continuous term: the start moves on until the curve rises
            // again, falls under F or passes index nbre / 128. With nbre = 8192 the walk ends at
            // index 65 at the latest.
            premier = 1;
            while (premier < m - 1 && !(premier > nbre / 128 || Y[static_cast<std::size_t>(premier)] > Y[static_cast<std::size_t>(premier) - 1] ||
                                        Y[static_cast<std::size_t>(premier)] < F))
              ++premier;
          }
          X.resize(static_cast<std::size_t>(m));
          Y.resize(static_cast<std::size_t>(m));
          TCourbe* e = GrapheFrequence.AjouteCourbe(X, Y, Am, m, fq, y, j);
          e->valX.propre() = std::move(X);
          e->valY.propre() = std::move(Y);
          e->setStyle(couleur, psSolid, mLosange);
          e->trace.reset();
          e->trace.set(trLigne);
          e->DebutC = premier;
          e->decalage = decalage;
        }
      }
      decalage += decalageSpectres;
    }
    if (separe) ++Am;
  }
  GrapheFrequence.grapheOK = !GrapheFrequence.courbes.empty();
  const double M = freqMaxi;
  if (M > 0) {
    Tmonde& w = GrapheFrequence.monde[0];
    // New quantities take the full range 0 to M, also stored as the default. This test is why the
    // flags are cleared only at the end of the method.
    if (GrapheFrequence.modif.test(gmXY)) {
      w.defini = false;
      w.mini = 0;
      w.maxi = M;
      w.minDefaut = 0;
      w.maxDefaut = M;
      GrapheFrequence.useDefautX = false;
      MaJTempsAfaire = tempsBtn;
    } else if (!GrapheFrequence.useDefautX || w.mini >= M) {
      // A range the spectra no longer reach (fewer rows, a lower sampling
      // frequency) goes back to theirs.
      w.mini = 0;
      w.maxi = M;
      GrapheFrequence.useDefautX = false;
    }
    if (!GrapheFrequence.useDefautX)
      for (auto& c : GrapheFrequence.courbes) {
        // Curves that run beyond the common range, such as an envelope going up to half the
        // sampling frequency, are shortened in proportion: finC = 4000 at x = 1000 with M = 250
        // becomes 1000. The minimum keeps a shorter curve from being stretched.
        if (c->finC < 0 || static_cast<std::size_t>(c->finC) >= c->valX.size()) continue;
        const double x = c->valX[static_cast<std::size_t>(c->finC)];
        if (x > 0) c->finC = std::min(c->finC, static_cast<int>(std::lround(c->finC * M / x)));
      }
  }
  // Cleared last, once the curves match the data; PreparePeinture then repaints without rebuilding
  // until a new flag is set.
  GrapheFrequence.modif.reset();
  GrapheTemps.modif.reset();
  GrapheTemps.grapheOK = !GrapheTemps.courbes.empty();
  majRaiesAfaire = true;
}

void TgrapheFFT::construitSonagramme() {
  Tpage* p = PageCouranteOuRien();
  GrapheFrequence.NbreOrdonnee = 1;
  GrapheFrequence.coordonnee[1].nomY = ListeY.front();
  GrapheFrequence.coordonnee[1].iMondeC = 1;
  const int q = IndexNom(ListeY.front());
  // MajSonagramme takes its quantity from indexFonction, so this must be set before the call
  // below.
  indexFonction = q;
  if (!p || q == GrandeurInconnue || q >= NbreSlots) return;
  if (!decibelSonagramme) DecadedB = 0;
  // The spectrogram covers the whole page: a narrower span chosen for the spectrum is replaced and
  // does not come back on its own.
  p->debutFFT = 0;
  p->finFFT = p->nmes() - 1;
  MajSonagramme();
  const int tri = indexTri();
  Tgrandeur* fq = grandeurs[IndexFrequence];
  const int n = p->nmes();
  // The curve starts with zeros as ordinates; PreparePeinture writes the frequency steps into them
  // before the paint.
  TVecteur freq(static_cast<std::size_t>(n), 0.0);
  TCourbe* c = GrapheFrequence.AjouteCourbe(p->ValeurVar[static_cast<std::size_t>(tri)], freq, 1, n,
                                            grandeur(tri), fq, p->Numero);
  c->valY.propre() = std::move(freq);
  c->trace.reset();
  c->trace.set(trSonagramme);
  // The graduation is saved only on passing from spectrum to spectrogram. Saving it on each
  // rebuild would store the linear scale set just below and lose the user's decibel choice.
  if (!sonagrammeConstruit) {
    graduationSpectre = GrapheFrequence.monde[1].Graduation;
    sonagrammeConstruit = true;
  }
  GrapheFrequence.monde[1].Graduation = gLin;
  GrapheFrequence.useDefautX = false;
  GrapheFrequence.OptionGraphe.reset(OgAnalyseurLogique);
  GrapheFrequence.grapheOK = true;
  c->finC = n - 1;
  GrapheFrequence.modif.reset();
  // No windowed curve here: the time graph shows the raw signal.
  courbesTemps(*p, q, static_cast<TCouleur>(couleurCourbe[1]), false);
  GrapheTemps.grapheOK = !GrapheTemps.courbes.empty();
  GrapheTemps.modif.reset();
  majRaiesAfaire = true;
}

// Recomputes the spectrogram of indexFonction on the current page, without touching the curves, so
// the step and calculation commands can call it directly.
void TgrapheFFT::MajSonagramme() {
  Tpage* p = PageCouranteOuRien();
  const int q = indexFonction;
  if (!p || q == GrandeurInconnue || q < 0 || q >= NbreSlots) return;
  const TVecteur& t = p->ValeurVar[static_cast<std::size_t>(indexTri())];
  const int n = std::min(p->nmes(), static_cast<int>(t.size()));
  if (n < 2) return;
  const double duree = t[static_cast<std::size_t>(n) - 1] - t[0];
  // Written as a negation so that a NaN duration is rejected too, along with a zero or descending
  // one.
  if (!(duree > 0)) return;
  // n rows bound n - 1 intervals: 1001 rows over 0.5 s give 2000 Hz, and freqSonMaxi, half of it,
  // is then 1000.
  const double fe = (n - 1) / duree;
  CalculSonagramme(n, p->ValeurVar[static_cast<std::size_t>(q)], fe);
  freqSonMaxi = arrondiEntier(fe / 2);
  // PreparePeinture rebuilds the curves at each paint for as long as PeriodeFFT is 0.
  p->PeriodeFFT = t[static_cast<std::size_t>(n) - 1];
  p->NbreFFT = 1024;
}

// Gives the rectangle joining the signal's first and last points between two abscissas of the time
// graph. Top and Bottom are the heights of those two points, so Top is greater than Bottom when
// the signal rises.
bool TgrapheFFT::Reference(int xDebut, int xFin, TRect& r) const {
  const Tpage* p = PageCouranteOuRien();
  const int q = indexFonction;
  if (!p || !GrapheTemps.grapheOK || q == GrandeurInconnue || q < 0 || q >= NbreSlots) return false;
  const TVecteur& t = p->ValeurVar[static_cast<std::size_t>(indexTri())];
  const TVecteur& y = p->ValeurVar[static_cast<std::size_t>(q)];
  const int n = std::min({p->nmes(), static_cast<int>(t.size()), static_cast<int>(y.size())});
  double t1 = 0, t2 = 0, v = 0;
  GrapheTemps.MondeRT(xDebut, 0, 1, t1, v);
  GrapheTemps.MondeRT(xFin, 0, 1, t2, v);
  // Both scans rely on ascending times: i stops at the first row not before t1, j at the last one
  // not after t2.
  int i = 0;
  while (i < n && t[static_cast<std::size_t>(i)] < t1) ++i;
  int j = n - 1;
  while (j > i && t[static_cast<std::size_t>(j)] > t2) --j;
  // At least two distinct rows are required; r is left untouched otherwise.
  if (i >= n || j <= i) return false;
  int x = 0;
  r.Left = xDebut;
  r.Right = xFin;
  GrapheTemps.WindowRT(t[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 1, x, r.Top);
  GrapheTemps.WindowRT(t[static_cast<std::size_t>(j)], y[static_cast<std::size_t>(j)], 1, x, r.Bottom);
  return true;
}

bool TgrapheFFT::ChangePasSonAff(const std::string& texte) {
  const double v = GetFloat(texte);
  // The negated comparison refuses NaN as well as zero and negative steps; the previous step then
  // stays in force.
  if (!(v > 0) || !std::isfinite(v)) {
    AfficheErreur(messagePasPositif);
    return false;
  }
  PasSonAff = v;
  if (sonagramme) MajSonagramme();
  return true;
}

void TgrapheFFT::ChangePasSonCalcul(int pas) {
  PasSonCalcul = std::clamp(pas, 1, 3);
  if (sonagramme) MajSonagramme();
}

bool TgrapheFFT::ChangeFreqSonMax(double f) {
  // The new limit may be refused by FixeFreqSonMax; the axes are marked undefined only once it has
  // been accepted, so a refusal changes nothing on screen.
  if (!std::isfinite(f) || !FixeFreqSonMax(f)) return false;
  GrapheFrequence.monde[0].defini = false;
  GrapheFrequence.monde[1].defini = false;
  return true;
}

void TgrapheFFT::ChangeDecibelSonagramme(bool avec, int decades) {
  decibelSonagramme = avec;
  // The decades are remembered even when the decibel scale is off, while DecadedB, read by the
  // calculation, is 0 in that case.
  decadeSonagramme = std::clamp(decades, 1, 4);
  DecadedB = avec ? decadeSonagramme : 0;
}

// Returns true when the graphs can be painted. With false, texteImpossible tells a page unfit for
// a spectrum, which deserves a message, from a mere absence of anything to draw.
bool TgrapheFFT::PreparePeinture(bool& texteImpossible) {
  texteImpossible = false;
  Tpage* p = PageCouranteOuRien();
  if (!p || NbrePages == 0 || majFichierEnCours) return false;
  if (p->nmes() < 16) {
    texteImpossible = true;
    return false;
  }
  // Rows may have been removed since the last paint. The full rebuild is needed because the axes
  // change from time and frequency to frequency and amplitude.
  if (!SonagrammePermis() && sonagramme) {
    sonagramme = false;
    GrapheFrequence.modif.set(gmXY);
  }
  if (GrapheFrequence.superposePage && NbrePages <= 1) GrapheFrequence.superposePage = false;
  const auto& m = GrapheFrequence.modif;
  // Any pending change, or a page not yet transformed, triggers the rebuild; without this call the
  // curves would still show the old data.
  if (m.test(gmXY) || m.test(gmEchelle) || m.test(gmValeurs) || p->PeriodeFFT == 0)
    if (!MajCourbes()) return false;
  // Still zero after the rebuild: no transform could be made for this page.
  if (p->PeriodeFFT == 0 && !sonagramme) {
    texteImpossible = true;
    return false;
  }
  if (!GrapheFrequence.grapheOK || GrapheFrequence.courbes.empty()) return false;
  Tgrandeur* fq = grandeurs[IndexFrequence];
  if (sonagramme && fq) {
    TCourbe& c = *GrapheFrequence.courbes.front();
    TVecteur& v = c.valY.propre();
    // Number of the highest step shown: FreqSonMax = 1000 with steps of 20 gives 50, and the loop
    // below writes 0, 20, up to 1000. Entries past it stay 0.
    const int kMax = pasFreqSonagramme > 0 ? static_cast<int>(std::lround(FreqSonMax / pasFreqSonagramme)) : 0;
    v.assign(std::max<std::size_t>(v.size(), static_cast<std::size_t>(p->nmes())), 0.0);
    for (int k = 0; k <= kMax && static_cast<std::size_t>(k) < v.size(); ++k) v[static_cast<std::size_t>(k)] = k * pasFreqSonagramme;
  }
  texteDelta.clear();
  if (fq) {
    // The distance between two bins is the inverse of the duration analysed.
    double v = sonagramme ? pasFreqSonagramme : (p->PeriodeFFT != 0 ? 1 / p->PeriodeFFT : NAN);
    if (!sonagramme && v > 0 && std::isfinite(v)) {
      // Keeps two significant digits: 1.7241 gives e = 0.1, then 17 steps of 0.1, hence 1.7.
      const double e = std::pow(10.0, std::floor(std::log10(v)) - 1);
      v = std::round(v / e) * e;
    }
    // The step's own digits and the unit prefix: "Δf=1,7 Hz", never
    // "1,700 Hz", which reads as a thousand and seven hundred where ","
    // groups digits.
    if (std::isfinite(v)) texteDelta = "\u0394" + fq->FormatNomPenteUnite(v, true);
  }
  return true;
}

// Rescales the spectrogram's frequency axis so that the frequency under the pointer follows the
// drag from yold to ynew, the bottom staying fixed.
bool TgrapheFFT::ChangeFreqMaxSon(int ynew, int yold) {
  Tmonde& w = GrapheFrequence.monde[1];
  const int B = GrapheFrequence.LimiteCourbe.Bottom, T = GrapheFrequence.LimiteCourbe.Top;
  // Close to the bottom the scale would run away, and yold on the bottom line would divide by
  // zero.
  if (B - ynew <= 15 || B == yold || w.a == 0) return false;
  // With B = 500, moving from 300 to 400 multiplies the scale by 100 / 200, so the axis shows
  // twice the range.
  w.a *= static_cast<double>(B - ynew) / (B - yold);
  w.maxi = w.mini + (T - B) / w.a;
  // 1024 steps are the most the axis may show; beyond that the maximum is held there and the scale
  // recomputed from it.
  const double limite = 1024 * pasFreqSonagramme;
  FreqSonMax = std::min(w.maxi, limite);
  if (w.maxi > limite) {
    w.maxi = limite;
    w.a = (T - B) / (w.maxi - w.mini);
  }
  // Computed last, because the limit above may have changed the scale.
  w.b = B - w.mini * w.a;
  return true;
}

// Shows or removes the banner naming the animated parameters. At most one is kept: asking for it
// again leaves the existing one with its text and place.
void TgrapheFFT::BandeauAnimation(bool avec, int x, int y) {
  TgrapheKor& g = GrapheFrequence;
  bandeau = avec;
  Tdessin* present = nullptr;
  for (auto& d : g.Dessins)
    if (d->Identification == identAnimation) {
      present = d.get();
      break;
    }
  if (!avec) {
    if (present) SupprimeDessin(g, present);
    return;
  }
  if (present) return;
  std::string texte;
  for (std::size_t k = 0; k < paramAnim.size(); ++k) {
    if (!paramAnim[k].active) continue;
    if (!texte.empty()) texte += " ; ";
    // Numbered by position in paramAnim, not among the active ones: with the first and third
    // active the text is "%C1 ; %C3".
    texte += "%C" + std::to_string(k + 1);
  }
  Tdessin* d = AjouteDessin(g);
  d->isTexte = true;
  d->avecCadre = true;
  d->isOpaque = true;
  d->hauteur = 6;
  d->Identification = identAnimation;
  d->vertical = false;
  d->pen.couleur = static_cast<TCouleur>(couleurCourbe[1]);
  d->Texte = {texte};
  // Pixels can be converted only when both axes have a scale; before a first paint the drawing
  // keeps the position it was created with.
  if (PageCouranteOuRien() && g.monde[0].a != 0 && g.monde[1].a != 0) g.MondeRT(x, y, 1, d->x1, d->y1);
  d->x2 = d->x1;
  d->y2 = d->y1;
}

bool TgrapheFFT::RelacheIntervalleTemps(int x1, int x2) {
  Tpage* p = PageCouranteOuRien();
  const int t = indexTri();
  if (!p || t < 0 || t >= NbreSlots) return false;
  double t1 = 0, t2 = 0, y = 0;
  // The two ends are put in order, so the span can be dragged in either direction.
  GrapheTemps.MondeRT(std::min(x1, x2), 0, 1, t1, y);
  GrapheTemps.MondeRT(std::max(x1, x2), 0, 1, t2, y);
  return RelacheIntervalle(*p, p->ValeurVar[static_cast<std::size_t>(t)], t1, t2);
}

// Shifts the frequency range by a drag from x0 to x, keeping its width. Moves under 9 pixels are
// taken for a plain click.
bool TgrapheFFT::Deplace(int x, int x0) {
  Tmonde& w = GrapheFrequence.monde[0];
  if (std::abs(x - x0) < 9 || w.a == 0) return false;
  double d = (x - x0) / w.a;
  // The range may not start below 0: with mini = 100 and d = 150, d becomes 100 and the range
  // stops at 0.
  if (w.mini - d < 0) d = w.mini;
  w.mini -= d;
  w.maxi -= d;
  w.b = GrapheFrequence.LimiteCourbe.Left - w.mini * w.a;
  w.defini = true;
  w.minDefaut = w.mini;
  w.maxDefaut = w.maxi;
  // Makes construitSpectres keep this range at the next rebuild, as long as it still meets the
  // spectra, instead of returning to the full one.
  GrapheFrequence.useDefautX = true;
  return true;
}

// Rate of the selected span, or 0 when it has 2048 intervals or fewer, which RaisonSonIndisponible
// reports as too few points. For example 4410 intervals over 0.1 s give 44100.
double TgrapheFFT::FrequenceEchantillonnage() {
  const Tpage* p = PageCouranteOuRien();
  if (!p) return 0;
  const TVecteur& t = p->ValeurVar[static_cast<std::size_t>(indexTri())];
  const int d = std::max(p->debutFFT, 0), f = std::min(p->finFFT, p->nmes() - 1);
  // The length test comes first: once it has passed, f is positive and may be converted to an
  // unsigned index.
  if (f - d <= 2048 || static_cast<std::size_t>(f) >= t.size()) return 0;
  const double duree = t[static_cast<std::size_t>(f)] - t[static_cast<std::size_t>(d)];
  return duree > 0 ? (f - d) / duree : 0;
}

// An empty answer means that the sound can be played, that is for a rate above 2000 and up to
// 100000 included.
std::string TgrapheFFT::RaisonSonIndisponible(double r) {
  if (r == 0) return "Indisponible : trop peu de points";
  if (r < 2000) return "Indisponible : fréquence échantillonnage < 2 kHz";
  if (r > 100000) return "Indisponible : fréquence échantillonnage > 100 kHz";
  if (r == 2000) return "Indisponible : fréquence échantillonnage < 2 kHz";
  return {};
}

// ---- Peaks on the graph ------------------------------------------------------------------

void TgrapheFFT::MajRaies() {
  // Cleared on entry, so the harmonic buttons, which ignore clicks while a refresh is pending,
  // respond again even if no label is drawn.
  majRaiesAfaire = false;
  tableauCurseur.vide();
  TgrapheKor& g = GrapheFrequence;
  // Runs backwards because a removal shifts the drawings that follow. Labels placed by MarquePic
  // carry the same identification and go too.
  for (std::size_t k = g.Dessins.size(); k-- > 0;)
    if (g.Dessins[k]->Identification == identRaie) SupprimeDessin(g, g.Dessins[k].get());
  if (!(NbreHarmAff > 0 && harmoniquesAff && !sonagramme)) return;
  Tgrandeur* fq = grandeurs[IndexFrequence];
  if (!fq) return;
  const bool dB = g.monde[1].Graduation == gdB;
  // Labels stand a little above their line: by 1/32 of the axis maximum on a linear scale, by a
  // factor of 1.03 in decibels, where an equal factor gives an equal rise.
  const double decal = g.monde[1].maxi / 32;
  const TlistePic& l1 = listePic[1];
  tableauCurseur.dimensionne(2, l1.nbreAff() + 2);
  tableauCurseur.ecrit(0, 0, fq->nom);
  // The list is sorted by height, so the highest frequency has to be searched for rather than read
  // at the end.
  const double fDerniere = l1.nbre() > 0 ? *std::max_element(l1.picsF.begin(), l1.picsF.end()) : 1;
  const int puissF = PuissanceFrequence(fDerniere);
  try {
    // A unit that cannot be written with this prefix leaves its cell empty instead of stopping the
    // labels.
    tableauCurseur.ecrit(0, 1, fq->NomAff(static_cast<std::int8_t>(puissF)));
  } catch (...) {
  }
  Tgrandeur* y1 = grandeur(l1.index);
  if (y1) {
    tableauCurseur.ecrit(1, 0, y1->nom);
    try {
      tableauCurseur.ecrit(1, 1, y1->NomAff(y1->PuissAff));
    } catch (...) {
    }
  }
  for (int i = 1; i <= g.NbreOrdonnee; ++i) {
    const TlistePic& l = listePic[static_cast<std::size_t>(i)];
    for (int j = 0; j < l.nbreAff(); ++j) {
      const double f = l.picsF[static_cast<std::size_t>(j)];
      const double h = l.picsH[static_cast<std::size_t>(j)];
      // A peak beyond the visible range gets no label, and its row in the cursor table stays blank
      // since rows follow the peak's rank.
      if (f > g.monde[0].maxi) continue;
      const double y = dB ? h * 1.03 : h + decal;
      Tdessin* d = AjouteDessin(g);
      d->MotifTexte = mtNone;
      d->hauteur = 2;
      d->NumPage = 0;
      d->vertical = false;
      d->pen.couleur = static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(i)]);
      d->Identification = identRaie;
      d->x1 = d->x2 = f;
      d->y1 = d->y2 = y;
      d->isTexte = true;
      d->Texte = {TexteRaie(f, grandeur(indexTri()), fq)};
      if (g.OptionGraphe.test(OgAnalyseurLogique)) d->iMonde = i;
      if (i == 1 && y1) {
        // The column's unit carries the prefix, so the value is divided by it: 1500 with puissF =
        // 3 is written as 1.5.
        tableauCurseur.ecrit(0, j + 2, fq->formatNombre(f * std::pow(10.0, -puissF)));
        tableauCurseur.ecrit(1, j + 2, y1->formatNombre(h * std::pow(10.0, -y1->PuissAff)));
      }
    }
  }
}

void TgrapheFFT::NbreHarmPlus() {
  // A click is ignored while the labels of the previous one have not been redrawn, and the count
  // stops at 32.
  if (majRaiesAfaire || NbreHarmAff >= 32) return;
  ++NbreHarmAff;
  harmoniquesAff = true;
  majRaiesAfaire = true;
}

void TgrapheFFT::NbreHarmMoins() {
  if (majRaiesAfaire || NbreHarmAff <= 0) return;
  --NbreHarmAff;
  // Coming down to zero also switches the display off, and the next NbreHarmPlus turns it on
  // again.
  harmoniquesAff = NbreHarmAff > 0;
  majRaiesAfaire = true;
}

// Works as a toggle: a click near a label removes it, elsewhere it labels the first ordinate's
// peak nearest to f.
void TgrapheFFT::MarquePic(double f, int xi, int yi) {
  TgrapheKor& g = GrapheFrequence;
  for (auto& d : g.Dessins) {
    if (d->Identification != identRaie) continue;
    int x = 0, y = 0;
    g.WindowRT(d->x1, d->y1, 1, x, y);
    if (std::abs(x - xi) < 16 && std::abs(y - yi) < 32) {
      // The loop must be left at once, since the removal alters the list being walked.
      SupprimeDessin(g, d.get());
      majRaiesAfaire = false;
      return;
    }
  }
  // Only peaks between 0 and the visible maximum are candidates; a negative index means there are
  // none.
  const int i = listePic[1].proche(f, 0, g.monde[0].maxi);
  if (i < 0) return;
  const double fp = listePic[1].picsF[static_cast<std::size_t>(i)];
  const double h = listePic[1].picsH[static_cast<std::size_t>(i)];
  etiquetteFrequence(fp, h + g.monde[1].maxi / 64, fp, clBlue);
  // A refresh by MajRaies would erase the label just placed, so the pending one is cancelled.
  majRaiesAfaire = false;
}

// The position and the frequency written are separate arguments: on the spectrogram x is a time
// and f belongs to the ordinate. The drawing stays owned by the graph, the pointer serving to
// adjust it.
Tdessin* TgrapheFFT::etiquetteFrequence(double x, double y, double f, TCouleur couleur) {
  Tdessin* d = AjouteDessin(GrapheFrequence);
  d->MotifTexte = mtNone;
  d->hauteur = 2;
  d->NumPage = 0;
  d->pen.couleur = couleur;
  d->Identification = identRaie;
  d->x1 = d->x2 = x;
  d->y1 = d->y2 = y;
  d->isTexte = true;
  Tgrandeur* fq = grandeurs[IndexFrequence];
  d->Texte = {fq ? fq->formatValeurEtUnite(f) : FormatValeur(f)};
  return d;
}

// Toggles a label like MarquePic, except that the search covers all the drawings of the graph,
// whatever their identification.
bool TgrapheFFT::MarqueSonagramme(int xi, int yi) {
  TgrapheKor& g = GrapheFrequence;
  for (auto& d : g.Dessins) {
    int x = 0, y = 0;
    g.WindowRT(d->x1, d->y1, d->iMonde, x, y);
    if (std::abs(x - xi) < 16 && std::abs(y - yi) < 32) {
      SupprimeDessin(g, d.get());
      return true;
    }
  }
  double t = 0, f = 0;
  g.MondeRT(xi, yi, 1, t, f);
  int it = 0, ifreq = 0;
  double freq = f;
  // A click that matches no cell of the spectrogram places nothing.
  if (!getIndexSonagramme(g, t, f, it, ifreq, freq)) return false;
  etiquetteFrequence(t, freq + g.monde[1].maxi / 64, freq, clBlack)->isOpaque = true;
  return true;
}

// Reads the graph under the pointer: texts for both axes, and in xs and ys the pixel where the
// cursor should stand, which remains the pointer's own when no bin is close enough.
bool TgrapheFFT::Valeurs(int xi, int yi, std::string& texteX, std::string& texteY, int& xs, int& ys) {
  TgrapheKor& g = GrapheFrequence;
  xs = xi;
  ys = yi;
  if (!g.monde[0].defini || !g.monde[1].defini || g.courbes.empty()) return false;
  double f = 0, a = 0;
  g.MondeRT(xi, yi, 1, f, a);
  const auto ic = static_cast<std::size_t>(std::clamp(CourbeCourante, 0, static_cast<int>(g.courbes.size()) - 1));
  TCourbe& c = *g.courbes[ic];
  if (sonagramme) {
    // Snaps to the nearest frequency step: 47 with steps of 20 gives 40.
    if (pasFreqSonagramme > 0) a = std::round(a / pasFreqSonagramme) * pasFreqSonagramme;
    if (c.varX) texteX = c.varX->formatNomEtUnite(f, false);
    if (c.varY) texteY = c.varY->formatNomEtUnite(a, false);
    return true;
  }
  // Bins are searched within 1/256 of the axis width on either side, so an axis of 2560 looks 10
  // each way, and the highest one wins rather than the nearest.
  const double l = (g.monde[0].maxi - g.monde[0].mini) / 256;
  int meilleur = -1;
  const int fin = std::min(c.finC, static_cast<int>(std::min(c.valX.size(), c.valY.size())) - 1);
  for (int j = std::max(c.DebutC, 0); j <= fin; ++j) {
    const double x = c.valX[static_cast<std::size_t>(j)];
    if (x < f - l || x > f + l || x < g.monde[0].mini || x > g.monde[0].maxi) continue;
    if (meilleur < 0 || c.valY[static_cast<std::size_t>(j)] > c.valY[static_cast<std::size_t>(meilleur)]) meilleur = j;
  }
  if (meilleur >= 0) {
    f = c.valX[static_cast<std::size_t>(meilleur)];
    a = c.valY[static_cast<std::size_t>(meilleur)];
    const Tmonde& w = g.monde[static_cast<std::size_t>(c.iMondeC)];
    // On a decibel scale the axis bounds are converted back to amplitudes before comparing: 40 dB
    // is 100.
    const double maxi = w.Graduation == gdB ? std::pow(10.0, w.maxi / 20) : w.maxi;
    // A bin under 1/128 of the maximum is brought to the bottom of the axis, which puts the cursor
    // on the axis line.
    if (a < maxi / 128) a = w.Graduation == gdB ? std::pow(10.0, w.mini / 20) : w.mini;
    g.WindowRT(f, a, c.iMondeC, xs, ys);
  }
  frequenceLue = f;
  amplitudeLue = a;
  Tgrandeur* fq = grandeurs[IndexFrequence];
  if (fq) texteX = fq->formatNomEtUnite(f, false);
  if (c.varY) {
    if (g.monde[1].Graduation == gdB) {
      char tampon[32];
      const double db = 20 * std::log10(a);
      // A zero amplitude has no finite logarithm and is shown as "?".
      texteY = c.varY->nom + "=" + (std::isfinite(db) ? FormatValeur3(db) : std::string("?")) + " dB";
      (void)tampon;
    } else {
      texteY = c.varY->formatNomEtUnite(a, false);
    }
  }
  return true;
}

// ---- Commands ----------------------------------------------------------------------------

void TgrapheFFT::ChangeFenetre(std::uint8_t fenetre) {
  FenetreFFT = std::min<std::uint8_t>(fenetre, fenNaturelleCorrigee);
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j]) RecalculFourierP(*pages[j]);
  // The scale flag rebuilds the curves without resetting the graphs, so the axes keep their
  // settings.
  GrapheFrequence.modif.set(gmEchelle);
  GrapheTemps.modif.set(gmEchelle);
  majRaiesAfaire = true;
  // The document keeps the window function.
  FixeModifFichier(true);
}

void TgrapheFFT::EchelleAuto() {
  TgrapheKor& g = GrapheFrequence;
  CurMovePermis = false;
  g.monde[0].defini = false;
  g.monde[0].zeroInclus = true;
  g.useDefautX = false;
  g.useDefaut = false;
  for (auto& c : g.courbes) {
    c->DebutC = ContinuInclus ? 0 : 1;
    // Line curves are shown to their end; stick spectra stop just before the first zero after
    // index 0, so values 3, 5, 2, 0 end at index 2.
    if (c->trace.test(trLigne)) {
      c->finC = static_cast<int>(c->valY.size()) - 1;
      continue;
    }
    int fin = static_cast<int>(c->valY.size()) - 1;
    for (std::size_t i = 1; i < c->valY.size(); ++i)
      if (c->valY[i] == 0) {
        fin = static_cast<int>(i) - 1;
        break;
      }
    c->finC = std::max(fin, 0);
  }
}

// ---- Notifications -----------------------------------------------------------------------

// ---- Exports --------------------------------------------------------------------------------

bool TgrapheFFT::VersLatex(const std::string& nomFichier) {
  if (tempsBtn) {
    // The span marks are part of the time graph while it is exported.
    struct TmarquesIntervalle {
      // Restores the graph's own setting on leaving the block, including by the early return when
      // the export fails.
      TgrapheKor& g;
      bool avant;
      explicit TmarquesIntervalle(TgrapheKor& gr) : g(gr), avant(gr.withDebutFin) { g.withDebutFin = true; }
      ~TmarquesIntervalle() { g.withDebutFin = avant; }
    } marques(GrapheTemps);
    if (!::VersLatex(GrapheTemps, nomFichier, 'T')) return false;
  }
  // A spectrogram has no LaTeX form here, so success then depends on the time graph alone.
  if (sonagramme) return true;
  return ::VersLatex(GrapheFrequence, nomFichier, 'F');
}

TgrilleTexte TgrapheFFT::GrilleRaies() const {
  // The cell reader captures this object and must not be called after it has been destroyed.
  return TgrilleTexte(tableauRaies.colonnes(), tableauRaies.lignes(),
                      [this](int c, int r) { return tableauRaies.lit(c, r); });
}

// Ends a document load: PreparePeinture may draw again, and the first paint rebuilds everything
// from the new data.
void TgrapheFFT::FinChargement() {
  GrapheFrequence.modif.reset();
  GrapheFrequence.modif.set(gmXY);
  periodeAjustee = false;
  majFichierEnCours = false;
  configCharge = true;
}

// Translates a notification into rebuild flags and returns whether a repaint is needed. Flags
// still pending are dropped first, so m holds what this notification asks for.
bool TgrapheFFT::Notification(int code, std::intptr_t argument, bool fenetreActive) {
  TsetModifGraphe& m = GrapheFrequence.modif;
  m.reset();
  bool razSon = true;
  // Loading ends at the first data notification that arrives once the file is no longer being
  // read.
  auto finit = [this] {
    if (majFichierEnCours && !lectureFichier) FinChargement();
  };
  switch (code) {
    case MajGrandeur:
      finit();
      // FinChargement may have set flags as well; starting afresh leaves the full rebuild alone.
      m.reset();
      m.set(gmXY);
      break;
    case MajValeur:
    case 30:
      finit();
      m.set(gmValeurs);
      break;
    case MajFichier: finit(); break;
    case MajPage:
    case MajSupprPage:
      // With superposed pages a change of current page calls for no rebuild.
      if (!GrapheFrequence.superposePage) m.set(gmValeurs);
      break;
    case MajCalculPage: m.set(gmValeurs); break;
    // Rows added, removed or spread again (a new page, resampling): the
    // frequency range is the new rows'.
    case MajAjoutPage: m.set(gmXY); break;
    case MajNouveau:
      // The curves share the pages' columns: none is kept past a new document.
      GrapheFrequence.courbes.clear();
      GrapheTemps.courbes.clear();
      GrapheFrequence.grapheOK = GrapheTemps.grapheOK = false;
      GrapheFrequence.modif.set(gmXY);
      // Blocks PreparePeinture until FinChargement, because the pages are not yet consistent.
      majFichierEnCours = true;
      animationBtn = false;
      return false;
    case MajTri:
      if (fenetreActive) return false;
      m.set(gmValeurs);
      break;
    case 13: return true;
    case MajSelectPage:
      // 0 changes nothing, 1 shows a single page and a higher value superposes the pages on both
      // graphs.
      if (argument != 0) {
        GrapheFrequence.superposePage = argument > 1;
        GrapheTemps.superposePage = argument > 1;
        m.set(gmValeurs);
      }
      break;
    default: break;
  }
  const bool repeint = m.any() || code == MajFichier;
  // The time graph is rebuilt together with the spectrum, so it receives the same flags.
  if (m.any()) GrapheTemps.modif = m;
  if (razSon) RazSon = true;
  return repeint;
}

// ---- Settings ------------------------------------------------------------------------------

TreglagesFourier TgrapheFFT::Reglages() const {
  TreglagesFourier r;
  r.ListeY = ListeY;
  if (NbreGrandeurs > 0 && grandeurs[IndexFrequence]) r.nomFrequence = grandeurs[IndexFrequence]->nom;
  r.superposePage = GrapheFrequence.superposePage;
  // While the spectrogram is shown world 1 is forced to linear, so the graduation set aside for
  // the spectrum is the one to store.
  r.graduation = sonagrammeConstruit ? graduationSpectre : GrapheFrequence.monde[1].Graduation;
  r.MinidB = GrapheFrequence.monde[1].MinidB;
  const Tpage* p = PageCouranteOuRien();
  r.nmes = p ? p->nmes() : 0;
  r.fenetre = FenetreFFT;
  r.precision = PrecisionFFT;
  r.enveloppe = enveloppeSpectre;
  r.sonagramme = sonagramme;
  r.optimiseNbreHarm = OptimiseNbreHarm;
  r.ordonnee = OrdonneeDialogue;
  r.continuInclus = ContinuInclus;
  r.temps = tempsBtn;
  r.tableau = tableauBtn;
  r.harmoniques = harmoniquesAff;
  r.hauteurTemps = hauteurTemps;
  // 0 stands for a linear scale, which is how AppliqueReglages recognises it.
  r.decadedB = decibelSonagramme ? decadeSonagramme : 0;
  r.nbreHarmAff = NbreHarmAff;
  r.pasSonAff = PasSonAff;
  r.pasSonCalcul = PasSonCalcul;
  r.freqSonMax = FreqSonMax;
  r.animation = animationBtn;
  r.paramAnim = paramAnim;
  r.vitesseAnim = vitesseAnim;
  r.bandeau = bandeau;
  // A placement is written only when it holds a window.
  r.avecPlacement = (avecPlacement || DispositionFenetres == 4) && largeur > 0 && hauteur > 0;
  r.etat = etat;
  r.haut = haut;
  r.gauche = gauche;
  r.largeur = largeur;
  r.hauteur = hauteur;
  return r;
}

// Values from a document may be out of range: enumerations are clamped, and a precision, step or
// floor that makes no sense leaves the present one in place.
void TgrapheFFT::AppliqueReglages(const TreglagesFourier& r) {
  ListeY = r.ListeY;
  if (NbreGrandeurs > 0 && grandeurs[IndexFrequence] && !r.nomFrequence.empty())
    grandeurs[IndexFrequence]->nom = r.nomFrequence;
  GrapheFrequence.superposePage = GrapheTemps.superposePage = r.superposePage;
  GrapheFrequence.monde[1].Graduation = static_cast<Tgraduation>(std::clamp(r.graduation, 0, 4));
  if (r.MinidB > 0) GrapheFrequence.monde[1].MinidB = r.MinidB;
  FenetreFFT = static_cast<std::uint8_t>(std::clamp(r.fenetre, 0, 4));
  if (r.precision > 0 && r.precision <= 1) PrecisionFFT = r.precision;
  enveloppeSpectre = r.enveloppe;
  sonagramme = r.sonagramme;
  OptimiseNbreHarm = r.optimiseNbreHarm;
  // The stored ordinate is the one shown: the spectra are drawn with it and
  // the options dialog opens on it.
  OrdonneeDialogue = static_cast<TordonneeFFT>(std::clamp(r.ordonnee, 0, 2));
  ordonneeFFTgr = OrdonneeDialogue;
  ContinuInclus = r.continuInclus;
  tempsBtn = r.temps;
  tableauBtn = r.tableau;
  harmoniquesAff = r.harmoniques;
  hauteurTemps = r.hauteurTemps;
  // The box and its decades show the stored scale.
  decibelSonagramme = r.decadedB > 0;
  if (decibelSonagramme) decadeSonagramme = std::clamp(r.decadedB, 1, 4);
  DecadedB = decibelSonagramme ? decadeSonagramme : 0;
  NbreHarmAff = r.nbreHarmAff;
  if (r.pasSonAff > 0) PasSonAff = r.pasSonAff;
  PasSonCalcul = std::clamp(r.pasSonCalcul, 1, 3);
  if (r.freqSonMax > 0) FreqSonMax = r.freqSonMax;
  animationBtn = r.animation;
  paramAnim = r.paramAnim;
  vitesseAnim = r.vitesseAnim;
  bandeau = r.bandeau;
  avecPlacement = r.avecPlacement;
  etat = r.etat;
  haut = r.haut;
  gauche = r.gauche;
  largeur = r.largeur;
  hauteur = r.hauteur;
}

void TgrapheFFT::EcritConfig(TecrivainKw3& f) {
  // Lets the owner update the placement fields before Reglages copies them.
  if (lisPlacement) lisPlacement(*this);
  EcritConfigFourier(f, Reglages(), GrapheFrequence);
}

void TgrapheFFT::LitConfig(TlecteurKw3& f) {
  majFichierEnCours = true;
  // Starts from the present settings, then empties what must not survive when the section says
  // nothing of it: the ordinates, the placement and the animation.
  TreglagesFourier r = Reglages();
  r.ListeY.clear();
  r.avecPlacement = false;
  r.animation = false;
  // The section holds every annotation of the window: none is kept from
  // an earlier document.
  GrapheFrequence.Dessins.clear();
  // It may point at one of the drawings just cleared.
  GrapheFrequence.DessinCourant = nullptr;
  LitConfigFourier(f, r, GrapheFrequence);
  AppliqueReglages(r);
  GrapheFrequence.modif.set(gmXY);
  if (apresLecture) apresLecture(*this);
}

void TgrapheFFT::EcritConfigXML(pugi::xml_node element) {
  // Without ordinates the element stays empty.
  if (ListeY.empty()) return;
  EcritConfigFourierXML(element, Reglages());
}

void TgrapheFFT::LitConfigXML(pugi::xml_node element) {
  majFichierEnCours = true;
  TreglagesFourier r = Reglages();
  LitConfigFourierXML(element, r);
  AppliqueReglages(r);
  GrapheFrequence.modif.set(gmXY);
  if (apresLecture) apresLecture(*this);
}

// Forgets what belongs to the document: ordinates, annotations, animation and placement. The
// display settings stay as they are for the next one.
void TgrapheFFT::VideConfig() {
  ListeY.clear();
  GrapheFrequence.Dessins.clear();
  GrapheFrequence.DessinCourant = nullptr;
  animationBtn = false;
  paramAnim.clear();
  avecPlacement = false;
}
