/*
 * Stores the data of one page: a column of rows for each variable, a single value for each
 * constant, fitted parameters, uncertainties, Fourier results and texts, in arrays indexed by the
 * slot of the quantity in grandeurs. Columns hold NmesMax + 1 entries, of which the first Fnmes
 * count as rows, and setNmes grows both together. Uncertainty, smoothed, text and theoretical
 * columns stay empty until something writes them, so readers must accept their absence.
 * AffecteVariableP and AffecteConstParam publish the page's data into the shared quantities, which
 * is how one page becomes the current one. Removing a quantity shifts later slots down, so the
 * slots here must stay in step with grandeurs.
 */
#include "document/page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "document/grandeur.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


// Vector of n+1 entries, all NaN: a row holds no value of a variable
// until one is written (a reader writes a row before it counts it, so the
// last entry becomes a row when the page grows).
TVecteur vecteurNaN(int n) { return TVecteur(static_cast<std::size_t>(n) + 1, NaN); }

// Swapping with a temporary gives the memory back, whereas clear() would leave the capacity
// allocated.
void libere(TVecteur& v) { TVecteur().swap(v); }

// Bounds the slot arrays, not the quantities in use: a slot past NbreGrandeurs is still accepted.
bool slotValide(int i) { return i >= 0 && i < NbreSlots; }

}  // namespace

// The first call gives 1 and each later call a greater number, so 0 is never handed out.
std::uint64_t NouvelIdentifiantPage() {
  static std::uint64_t dernier = 0;
  return ++dernier;
}

// Without a separate smoothed copy this is the raw column itself, so writing through the reference
// then changes the measured values.
TVecteur& TVecteursLisses::operator[](int index) {
  return separe_[index] ? lisse_[index] : page_.ValeurVar[index];
}

// A new page gets a slot for each quantity that already exists, sized from NmesMax. razPage comes
// last and sets the counters, ranges and parameter values to their empty state.
Tpage::Tpage() {
  for (int i = 0; i < NbreGrandeurs; ++i) AjouteGrandeurP(i);
  FPointActif.assign(static_cast<std::size_t>(NmesMax) + 1, true);
  for (int m = 1; m <= MaxModeles; ++m) {
    PrecisionModele[m] = 0;
    Chi2[m] = 0;
    X_inter[m] = NaN;
    Y_inter[m] = NaN;
    EcartTypeModele[m] = NaN;
    Chi2Relatif[m] = NaN;
  }
  // ValeurTheorique[m] is made when model m is first computed.
  // incertNulle is made by the graph that first draws a curve without
  // uncertainties.
  iRaie1.fill(1);
  StoechBecher = StoechBecherGlb;
  StoechBurette = StoechBuretteGlb;
  razPage();
}

Tpage::~Tpage() = default;

// Empties the page by resetting its count and settings; the columns, their capacity and the point
// flags stay as they are.
void Tpage::razPage() {
  ParamAjustes = false;
  ArretIterations = false;
  Active = true;
  Fnmes = 0;
  // An end of -1 with a start of 0 denotes an empty range; the model ranges Debut and Fin below
  // use the same convention.
  finFFT = -1;
  TriAfaire = false;
  chi2Actif = false;
  debutFFT = 0;
  CommentaireP.clear();
  ModifiedP = false;
  ListeRepere.clear();
  for (auto& t : ValeurParam.v) t.fill(NaN);
  for (int m = 1; m <= MaxModeles; ++m) {
    Debut[m] = 0;
    Fin[m] = -1;
  }
  TexteResultatModele.clear();
  TexteModeleP.clear();
}

// Within the current capacity only the count changes: lowering it leaves the later rows in memory,
// and raising it again brings them back. Beyond NmesMax the columns grow first, and the count is
// changed only once that has succeeded.
void Tpage::setNmes(int valeur) {
  if (valeur < 0) return;  // a negative count is refused
  if (valeur <= NmesMax) {
    Fnmes = valeur;
    return;
  }
  if (valeur > MaxPoints) valeur = MaxPoints;
  const int nouveauMax = Puissance2Sup(valeur);
  // One entry more than the capacity, so that index NmesMax is itself valid.
  const std::size_t taille = static_cast<std::size_t>(nouveauMax) + 1;
  try {
    // Columns not made yet stay empty.
    for (int m = 1; m <= MaxModeles; ++m)
      if (!ValeurTheorique[m].empty()) ValeurTheorique[m].resize(taille, 0.0);
    if (!incertNulle.empty()) incertNulle.resize(taille, 0.0);
    for (int i = 0; i < NbreSlots; ++i) {
      if (ValeurVar[i].empty()) continue;
      // The smoothed copy is dropped rather than grown; ValeurLisse then falls back on the raw
      // column until GenereLisseP makes a copy of the new size.
      LibereLisseP(i);
      // The rows gained hold no value until one is written: a table merged
      // with more rows than the page held leaves the quantities it does
      // not fill empty, never 0.
      ValeurVar[i].resize(taille, NaN);
      if (!IncertVar[i].empty()) IncertVar[i].resize(taille, NaN);
      if (!FFTreel[i].empty()) FFTreel[i].resize(taille, 0.0);
      if (!FFTimag[i].empty()) FFTimag[i].resize(taille, 0.0);
      if (!FFTampl[i].empty()) FFTampl[i].resize(taille, 0.0);
    }
    // Flags of the new points: active; the existing flags are kept.
    FPointActif.resize(taille, true);
  } catch (const std::bad_alloc&) {
    return;  // old capacity and count kept
  }
  // Updated only after the resizes, because the other methods size new columns from NmesMax.
  NmesMax = nouveauMax;
  // Growing a vector can move its storage, so addresses taken before this point may no longer be
  // valid.
  changeAdresse = true;
  Fnmes = valeur;
}

// Prepares a slot according to the genre of the quantity already placed in grandeurs, so that
// entry must be set first. Returns false for an invalid slot or when memory runs out, in which
// case the columns are left empty.
bool Tpage::AjouteGrandeurP(int index) {
  if (!slotValide(index)) return false;
  const Tgrandeur* g = grandeurs[index];
  try {
    if (g && g->genreG == Variable) {
      ValeurVar[index] = vecteurNaN(NmesMax);
      libere(IncertVar[index]);  // made when an uncertainty is written
      libereDerivees(index);
    } else if (g && g->genreG == Constante) {
      ValeurConst[index] = NaN;
      IncertConst[index] = NaN;
      TexteConst[index].clear();
      ValeurConstLisse[index] = ValeurConst[index];
    }
  } catch (const std::bad_alloc&) {
    libere(ValeurVar[index]);
    libere(IncertVar[index]);
    return false;
  }
  FTexteVar[index].reset();
  iRaie1[index] = 1;
  return true;
}

// Frees the vectors and the texts of the rows; the value of a constant is left alone, and
// deplaceSlot or AjouteGrandeurP overwrites it later.
void Tpage::LibereGrandeurP(int index) {
  if (!slotValide(index)) return;
  FTexteVar[index].reset();
  libereDerivees(index);
  libere(ValeurVar[index]);
  libere(IncertVar[index]);
}

void Tpage::libereDerivees(int index) {
  libere(FFTreel[index]);
  libere(FFTimag[index]);
  libere(FFTampl[index]);
  libere(FenetreFourier[index]);
  // The flag must fall together with the copy, otherwise ValeurLisse would return an empty vector
  // instead of the raw column.
  ValeurLisse.separe_[index] = false;
  libere(ValeurLisse.lisse_[index]);
}

// Overwrites dest without saving it, so the caller must have released or moved its contents
// before.
void Tpage::deplaceSlot(int source, int dest) {
  ValeurVar[dest] = std::move(ValeurVar[source]);
  ValeurLisse.lisse_[dest] = std::move(ValeurLisse.lisse_[source]);
  ValeurLisse.separe_[dest] = ValeurLisse.separe_[source];
  ValeurLisse.separe_[source] = false;
  IncertVar[dest] = std::move(IncertVar[source]);
  FenetreFourier[dest] = std::move(FenetreFourier[source]);
  FFTreel[dest] = std::move(FFTreel[source]);
  FFTimag[dest] = std::move(FFTimag[source]);
  FFTampl[dest] = std::move(FFTampl[source]);
  ValeurConst[dest] = ValeurConst[source];
  IncertConst[dest] = IncertConst[source];
  ValeurConstLisse[dest] = ValeurConstLisse[source];
  TexteConst[dest] = std::move(TexteConst[source]);
  FTexteVar[dest] = std::move(FTexteVar[source]);
  iRaie1[dest] = iRaie1[source];
  // The source is left empty.
  libere(ValeurVar[source]);
  libere(IncertVar[source]);
  libereDerivees(source);
  TexteConst[source].clear();
  ValeurConst[source] = NaN;
  IncertConst[source] = NaN;
  ValeurConstLisse[source] = NaN;
}

// Must run while grandeurs[index] still describes the quantity and NbreGrandeurs still counts it:
// the genre decides what is saved, and the count bounds the shift. With a null S, or for a page
// absent from the table, nothing is saved but the slot is removed all the same.
void Tpage::SupprimeGrandeurP(int index, Tsauvegarde* S) {
  if (!slotValide(index)) return;
  const Tgrandeur* g = grandeurs[index];
  // The data are kept under the page's place in the table (numbers may be
  // stale) together with its identity, which the restore matches.
  int n = 0;
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    if (pages[p] == this) n = p;
  if (S && g && n >= 1) {
    const bool texte = g->fonct.genreC == g_texte;
    S->IdentPage[n] = Identifiant;
    S->LignesSauvees[n] = Fnmes;
    if (g->genreG == Variable) {
      // The slot is freed just below: its vectors move into the snapshot.
      S->ValeurVect[n] = std::move(ValeurVar[index]);
      S->IncertVect[n] = std::move(IncertVar[index]);
      if (texte && FTexteVar[index]) S->SauveTexte[n] = *FTexteVar[index];
    } else if (g->genreG == Constante) {
      S->ValeurUnique[n] = ValeurConst[index];
      S->IncertUnique[n] = IncertConst[index];
      if (texte) {
        if (S->SauveTexteUnique.size() <= static_cast<std::size_t>(n))
          S->SauveTexteUnique.resize(static_cast<std::size_t>(n) + 1);
        S->SauveTexteUnique[n] = TexteConst[index];
      }
    }
  }
  LibereGrandeurP(index);
  // Ascending order matters, since each move fills the slot the previous one emptied. Removing
  // slot 2 of 5 moves 3 to 2, then 4 to 3, and leaves 4 empty.
  for (int k = index + 1; k < NbreGrandeurs && k < NbreSlots; ++k) deplaceSlot(k, k - 1);
}

void Tpage::TransfereVariabP(int a, int b) {
  if (!slotValide(a) || !slotValide(b) || a == b) return;
  std::swap(FFTreel[a], FFTreel[b]);
  std::swap(FFTimag[a], FFTimag[b]);
  std::swap(FFTampl[a], FFTampl[b]);
  std::swap(FenetreFourier[a], FenetreFourier[b]);
  std::swap(IncertVar[a], IncertVar[b]);
  std::swap(ValeurVar[a], ValeurVar[b]);
  std::swap(ValeurLisse.lisse_[a], ValeurLisse.lisse_[b]);
  std::swap(ValeurLisse.separe_[a], ValeurLisse.separe_[b]);
  std::swap(ValeurConst[a], ValeurConst[b]);
  std::swap(IncertConst[a], IncertConst[b]);
  std::swap(ValeurConstLisse[a], ValeurConstLisse[b]);
  std::swap(FTexteVar[a], FTexteVar[b]);
  std::swap(TexteConst[a], TexteConst[b]);
  std::swap(iRaie1[a], iRaie1[b]);
}

// Moves the column into the backup and puts a full-length column of zeros in its place, so that it
// can be written row by row at once.
void Tpage::SauveVarP(int indexOrig, int IndexDest) {
  if (!slotValide(indexOrig) || !slotValide(IndexDest)) return;
  OldValeurPython[IndexDest] = std::move(ValeurVar[indexOrig]);
  ValeurVar[indexOrig].assign(static_cast<std::size_t>(NmesMax) + 1, 0.0);
}

// Here indexOrig is the slot of the backup, the IndexDest given to SauveVarP, and IndexDest is the
// column to restore.
void Tpage::RecupereVarP(int indexOrig, int IndexDest) {
  if (!slotValide(indexOrig) || !slotValide(IndexDest)) return;
  if (OldValeurPython[indexOrig].empty()) return;
  // The swap keeps the replaced values in the backup, so the same call made again can bring them
  // back.
  std::swap(OldValeurPython[indexOrig], ValeurVar[IndexDest]);
  // The page may have grown since the values were kept.
  if (ValeurVar[IndexDest].size() < static_cast<std::size_t>(NmesMax) + 1)
    ValeurVar[IndexDest].resize(static_cast<std::size_t>(NmesMax) + 1, 0.0);
}

// The copy starts at zero and has to be filled by the caller. The flag is raised only once the
// allocation has succeeded, and an existing copy is left untouched.
void Tpage::GenereLisseP(int index) {
  if (!slotValide(index) || ValeurLisse.separe_[index]) return;
  try {
    ValeurLisse.lisse_[index].assign(static_cast<std::size_t>(NmesMax) + 1, 0.0);
    ValeurLisse.separe_[index] = true;
  } catch (const std::bad_alloc&) {
    libere(ValeurLisse.lisse_[index]);  // stays shared
  }
}

void Tpage::LibereLisseP(int index) {
  if (!slotValide(index) || !ValeurLisse.separe_[index]) return;
  libere(ValeurLisse.lisse_[index]);
  ValeurLisse.separe_[index] = false;
}

// Links the shared variables to this page's columns. With lisse, a variable that has no smoothed
// copy is linked to its raw column.
void Tpage::AffecteVariableP(bool lisse) {
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    Tgrandeur* g = grandeurs[v];
    if (!g) continue;
    g->valeur.lie(lisse ? ValeurLisse[v] : ValeurVar[v]);
    g->ValIncert.lie(IncertVar[v]);
    g->valeurR.lie(FFTreel[v]);
    g->valeurI.lie(FFTimag[v]);
    g->valeurA.lie(FFTampl[v]);
  }
  NpointsCourant = Fnmes;
  NbreFFTCourant = NbreFFT;
  if (Tgrandeur* n = grandeurs[IndexNpoints]) n->valeurCourante = Fnmes;
}

void Tpage::AffecteConstParam(bool isModele) {
  for (int k = 0; k < NbreConst; ++k) {
    const int c = indexConst[k];
    Tgrandeur* g = grandeurs[c];
    if (!g) continue;
    // Local copies: the conversion to SI affects the published value only, and the page keeps the
    // value in its own unit.
    double v = ValeurConst[c], u = IncertConst[c];
    if (UniteSI && g->fonct.genreC == g_experimentale) {
      v *= g->coeffSI;
      u *= g->coeffSI;
    }
    g->valeurCourante = v;
    g->IncertCourante = u;
  }
  const int rang = rangParam(ParamNormal);
  for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k) {
    Tgrandeur* p = parametres[rang][k];
    if (!p) continue;
    const double s = ValeurParam[ParamNormal][k];
    const double coef = UniteSI ? p->coeffSI : 1.0;
    // An inverted parameter is stored as its inverse, and the model must read the parameter
    // itself: a stored 0.5 with coefficient 1 is published as 2.
    if (isModele && parametreInverse[k])
      p->valeurCourante = 1 / (s * coef);
    else
      p->valeurCourante = s * coef;
    double u = incertParam[k] * coef;
    // An unknown uncertainty is published as 0, so that NaN does not spread into later
    // calculations.
    if (std::isnan(u)) u = 0;
    p->IncertCourante = u;
  }
  if (Tgrandeur* ip = grandeurs[IndexIPage]) ip->valeurCourante = Numero;
  if (Tgrandeur* n = grandeurs[IndexNpoints]) n->valeurCourante = Fnmes;
  if (ModeAcquisition == acqSimulation)
    if (Tgrandeur* d = grandeurs[IndexDeltaT]) d->valeurCourante = DeltaSimulation();
  ValeurConst[IndexNpoints] = Fnmes;
  messageErreurCalcul.clear();
}

// Constants and normal parameters are read from the page, but global parameters come from the
// shared objects, since they do not belong to one page. An index outside these ranges gives NaN.
double Tpage::ValeurParametre(int i) const {
  if (i >= 0 && i < NbreGrandeurs) return ValeurConst[i];
  if (EstSlotParam(i)) return ValeurParam[ParamNormal][i - SlotParam];
  if (EstSlotParamGlb(i)) {
    const Tgrandeur* p = parametres[rangParam(ParamGlb)][i - SlotParamGlb];
    return p ? static_cast<double>(p->valeurCourante) : NaN;
  }
  return NaN;
}

double Tpage::PrecisionParametre(int i) const {
  if (i >= 0 && i < NbreGrandeurs) return IncertConst[i];
  if (EstSlotParam(i)) return incertParam[i - SlotParam];
  if (EstSlotParamGlb(i)) {
    const Tgrandeur* p = parametres[rangParam(ParamGlb)][i - SlotParamGlb];
    return p ? static_cast<double>(p->IncertCourante) : NaN;
  }
  return NaN;
}

void Tpage::setPointActif(int index, bool valeur) {
  if (index >= 0 && static_cast<std::size_t>(index) < FPointActif.size())
    FPointActif[static_cast<std::size_t>(index)] = valeur;
}

bool Tpage::getPointActif(int index) const {
  if (Numero == 0) {
    // On page 0 each point stands for a page: point 0 reports whether pages[1] is active, point 1
    // pages[2], and so on. A point without a page or a flag counts as active.
    if (index >= 0 && index < NbrePages && pages[index + 1]) return pages[index + 1]->Active;
    return true;
  }
  if (index >= 0 && static_cast<std::size_t>(index) < FPointActif.size())
    return FPointActif[static_cast<std::size_t>(index)];
  return true;
}

void Tpage::ResetPointActif() { FPointActif.assign(FPointActif.size(), true); }

std::string Tpage::getTexteVar(int indexV, int indexP) const {
  if (!slotValide(indexV) || indexP < 0 || !FTexteVar[indexV]) return {};
  const TlisteTexte& l = *FTexteVar[indexV];
  return static_cast<std::size_t>(indexP) < l.size() ? l[static_cast<std::size_t>(indexP)]
                                                     : std::string();
}

void Tpage::setTexteVar(int indexV, int indexP, const std::string& valeur) {
  if (!slotValide(indexV) || indexP < 0 || indexP > MaxPoints) return;
  if (!FTexteVar[indexV]) FTexteVar[indexV] = std::make_unique<TlisteTexte>();
  TlisteTexte& l = *FTexteVar[indexV];
  // The list grows only as far as the row written: a text for row 4 in an empty list makes five
  // entries, the first four empty.
  if (l.size() <= static_cast<std::size_t>(indexP)) l.resize(static_cast<std::size_t>(indexP) + 1);
  l[static_cast<std::size_t>(indexP)] = valeur;
}

void Tpage::AjouteRepere(double z, const std::string& s) { ListeRepere.push_back({z, s}); }

std::string Tpage::TitrePage() const {
  if (NbrePages == 1) return CommentaireP;
  return "N\u00B0" + std::to_string(Numero) + " " + CommentaireP;
}

// Returns the step between simulated points, or the ratio between them in exponential filling. It
// also changes the page: the number of points is brought up to at least 8, and bounds that are
// reversed or unusable are rewritten.
double Tpage::DeltaSimulation() {
  if (ModeAcquisition != acqSimulation) {
    FdeltaSimulation = 1;
    return 1;
  }
  if (Fnmes < 8) setNmes(8);
  if (Fnmes > MaxPoints) setNmes(4096);
  const double N = Fnmes;
  double pas;
  if (remplissageExponentiel) {
    miniSimulation = std::fabs(miniSimulation);
    maxiSimulation = std::fabs(maxiSimulation);
    if (miniSimulation > maxiSimulation) std::swap(miniSimulation, maxiSimulation);
    if (miniSimulation == 0) {
      // No ratio from a zero bound: the range is taken as three decades
      // below the upper bound, and the ratio spans them in N steps.
      pas = std::pow(1000.0, 1.0 / N);
      miniSimulation = maxiSimulation / 1000;
      AfficheErreur("Remplissage exponentiel avec valeur <= 0");
    } else {
      // From 1 to 1000 in 300 points the ratio is 10^(3/300), about 1.023.
      pas = std::pow(10.0, std::log10(maxiSimulation / miniSimulation) / N);
      // Equal bounds would repeat one value, so the upper bound is moved to give a ratio of 1.01.
      if (pas == 1) {
        pas = 1.01;
        maxiSimulation = miniSimulation * std::pow(1.01, N);
      }
    }
  } else {
    if (miniSimulation > maxiSimulation) std::swap(miniSimulation, maxiSimulation);
    pas = (maxiSimulation - miniSimulation) / N;
    // A range too narrow gets a step of 1: bounds 3 and 3 with 100 points become 3 and 103.
    if (pas < 1e-12) {
      pas = 1;
      maxiSimulation = miniSimulation + N;
    }
  }
  FdeltaSimulation = pas;
  return pas;
}

// Works back from the first column to the bounds that DeltaSimulation would need to produce it. As
// the step there is the range divided by N, the upper bound lies one step past the last row.
// Returns false, with the bounds unchanged, for fewer than two rows or a first or last value that
// is not finite.
bool Tpage::BornesSimulationDeValeurs() {
  const int n = Fnmes;
  if (n < 2 || NbreGrandeurs <= 0 || ValeurVar[0].size() < static_cast<std::size_t>(n)) return false;
  double premier = ValeurVar[0][0], dernier = ValeurVar[0][static_cast<std::size_t>(n - 1)];
  if (!std::isfinite(premier) || !std::isfinite(dernier)) return false;
  if (premier > dernier) std::swap(premier, dernier);
  double suivant;
  if (remplissageExponentiel && premier > 0 && dernier > premier) {
    // Rows 1, 2, 4 up to 512 make ten points: 512 * 512^(1/9) gives 1024, from which
    // DeltaSimulation finds the ratio 2 again.
    suivant = dernier * std::pow(dernier / premier, 1.0 / (n - 1));
  } else if (dernier > premier) {
    // Ten rows from 0 to 9 give 9 + 9/9 = 10, hence a step of 10/10 = 1.
    suivant = dernier + (dernier - premier) / (n - 1);
  } else {
    suivant = premier + 1;
  }
  // Twelve digits: what the rows' rounding leaves of a typed range.
  if (std::isfinite(suivant)) {
    char t[32];
    const auto fin = std::to_chars(t, t + sizeof t, suivant, std::chars_format::general, 12).ptr;
    std::from_chars(t, fin, suivant);
  }
  miniSimulation = premier;
  maxiSimulation = suivant;
  return true;
}

const TVecteur* Tpage::incertitude(int index) const {
  return slotValide(index) && !IncertVar[index].empty() ? &IncertVar[index] : nullptr;
}

// NaN stands both for a missing column and for a row without an uncertainty.
double Tpage::incertPoint(int index, int r) const {
  const TVecteur* u = incertitude(index);
  return u && r >= 0 && static_cast<std::size_t>(r) < u->size() ? (*u)[static_cast<std::size_t>(r)]
                                                                 : NaN;
}

namespace {
// What an invalid slot or model gives to a writer: empty at each call.
TVecteur& vecteurVide() {
  // Shared by all refused writes, so it is emptied each time to drop what an earlier caller may
  // have put in it.
  static TVecteur vide;
  TVecteur().swap(vide);
  return vide;
}
}  // namespace

// Creates the column on first use, filled with NaN so that rows not yet written still read as
// having no uncertainty.
TVecteur& Tpage::incertitudeEcrite(int index) {
  if (!slotValide(index)) return vecteurVide();
  TVecteur& u = IncertVar[index];
  if (u.empty()) u = vecteurNaN(NmesMax);
  return u;
}

// Accepts rows past Fnmes up to NmesMax, as a row is written before it is counted.
void Tpage::setIncertPoint(int index, int r, double u) {
  if (!slotValide(index) || r < 0 || r > NmesMax) return;
  // Writing "no uncertainty" must not create a column, since an empty column already means that.
  if (IncertVar[index].empty() && std::isnan(u)) return;
  TVecteur& v = incertitudeEcrite(index);
  if (static_cast<std::size_t>(r) < v.size()) v[static_cast<std::size_t>(r)] = u;
}

// Only counted rows are examined, so a page without rows loses its uncertainty column whatever it
// holds.
void Tpage::libereIncertSansValeur(int index) {
  if (!slotValide(index)) return;
  TVecteur& u = IncertVar[index];
  const std::size_t n = std::min(u.size(), static_cast<std::size_t>(Fnmes));
  for (std::size_t r = 0; r < n; ++r)
    if (!std::isnan(u[r])) return;
  libere(u);
}

const TVecteur* Tpage::valeurTheorique(int m) const {
  return m >= 1 && m <= MaxModeles && !ValeurTheorique[m].empty() ? &ValeurTheorique[m] : nullptr;
}

// Model numbers start at 1. The column is created on first use, after which valeurTheorique stops
// returning null for this model.
TVecteur& Tpage::valeurTheoriqueEcrite(int m) {
  if (m < 1 || m > MaxModeles) return vecteurVide();
  TVecteur& v = ValeurTheorique[m];
  if (v.empty()) v = vecteurNaN(NmesMax);
  return v;
}

// One experimental variable with an expression of either kind is enough, whereas IncertCalculee
// requires something of each of them.
bool Tpage::incertDefinie() const {
  for (int k = 0; k < NbreVariab; ++k) {
    const Tgrandeur* g = grandeurs[indexVariab[k]];
    if (!g || g->fonct.genreC != g_experimentale) continue;
    if (!g->IncertCalcA.expression.empty() || !g->IncertCalcB.expression.empty()) return true;
  }
  return false;
}

// True as well when there is no experimental variable, so a true result alone does not show that
// an uncertainty exists.
bool Tpage::IncertCalculee() const {
  for (int k = 0; k < NbreVariab; ++k) {
    const Tgrandeur* g = grandeurs[indexVariab[k]];
    if (!g || g->fonct.genreC != g_experimentale) continue;
    if (!g->IncertCalcA.calcul && !g->IncertCalcB.calcul) return false;
  }
  return true;
}
