/*
 * Deletes, erases, sorts and moves the rows of a page while keeping all that belongs to a row
 * aligned: values, uncertainties, texts, model values and the point's active flag. Quantities are
 * reached through indexVariab, model columns through ValeursModeleLignes. SupprimeLignes records a
 * snapshot on pileSauvegarde for undo, whereas EffacePage asks for confirmation and records none.
 * Tri obeys DataTrieDoc and pageTriRetenu and consumes the page's TriAfaire flag. VerifIntervalles
 * and ResetDebutFin keep the inclusive fit bounds Debut and Fin in step with the row count.
 */
#include "editing/lignes.h"
#include "document/pagecourante.h"
#include "numeric/modules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "editing/operationspages.h"
#include "document/repertoire.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "numeric/reels.h"

bool DataTrieDoc = false;
std::uint64_t pageTriRetenu = 0;

void RazLignes() {
  DataTrieDoc = false;
  pageTriRetenu = 0;
}

namespace {


// Tests the range before reading the table, so a caller may pass the index of a constant or one
// that designates nothing. A variable placed in a slot from NbreGrandeurs on is refused too.
bool estVariable(int index) {
  return index >= 0 && index < NbreGrandeurs && grandeurs[index] &&
         grandeurs[index]->genreG == Variable;
}

// True when the value of quantity index at row r is NaN (a quantity that is
// not a variable of the page never is).
bool nanEn(const Tpage& p, int index, int r) {
  if (!estVariable(index)) return false;
  const TVecteur& v = p.ValeurVar[index];
  // A row past the end of the column gives false: only a stored NaN counts as missing.
  return r >= 0 && static_cast<std::size_t>(r) < v.size() && std::isnan(v[r]);
}

// Key order of the row sort: increasing, NaN last.
bool avantNumerique(double a, double b) {
  // Testing a first makes two NaN equivalent, false both ways. std::stable_sort needs such a
  // consistent order, which a bare a < b does not give once a NaN is among the keys.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

// The pointers designate the page's own columns, so they serve at once and must not be kept across
// a change of its models or smoothed columns.
std::vector<TVecteur*> ValeursModeleLignes(Tpage& p) {
  std::vector<TVecteur*> v;
  for (TVecteur& t : p.ValeurTheorique) v.push_back(&t);
  for (int k = 0; k < NbreVariab; ++k)
    if (p.ValeurLisse.estSepare(indexVariab[k])) v.push_back(&p.ValeurLisse[indexVariab[k]]);
  return v;
}

// Row `de` keeps its contents, so the order of calls matters when several rows move: towards lower
// rows start with the first, towards higher rows with the last. Otherwise a row is overwritten
// before it has been copied.
void CopieLigne(Tpage& p, int de, int vers) {
  if (de == vers || de < 0 || vers < 0) return;
  const std::size_t s = static_cast<std::size_t>(de), d = static_cast<std::size_t>(vers);
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    TVecteur& val = p.ValeurVar[v];
    TVecteur& inc = p.IncertVar[v];
    // Each column is checked against its own size, since uncertainties may be empty where values
    // are not.
    if (s < val.size() && d < val.size()) val[d] = val[s];
    if (s < inc.size() && d < inc.size()) inc[d] = inc[s];
    if (p.TexteVar(v)) p.setTexteVar(v, vers, p.getTexteVar(v, de));
  }
  // The model's values go with their rows: its curve stays over its data.
  for (TVecteur* m : ValeursModeleLignes(p))
    if (s < m->size() && d < m->size()) (*m)[d] = (*m)[s];
  p.setPointActif(vers, p.getPointActif(de));
}

// ---- Row deletion --------------------------------------------------------------

void Tpage::SupprimeLignes(int debutL, int finL) {
  if (DocumentOccupe()) return;
  if (debutL > finL) std::swap(debutL, finL);
  if (debutL < 0) return;
  // Both bounds are inclusive. With 10 rows, a request for 7 to 15 becomes 7 to 9, so n = 3; a
  // request for 12 to 15 ends up with finL = 9 below debutL and is dropped.
  if (finL > Fnmes - 1) finL = Fnmes - 1;
  if (finL < debutL) return;
  const int n = finL - debutL + 1;
  const int ancien = Fnmes;

  auto S = std::make_unique<Tsauvegarde>();
  S->undo = uSupprPoint;
  S->NumeroPage = Numero;
  // The page's place may change before the undo, so the snapshot finds it again by its identity.
  S->IdentPageLignes = Identifiant;
  S->LigneDebut = debutL;
  // Every experimental variable, then the text variables (at most 32
  // columns): restoring needs no computed column, the page is recomputed.
  std::vector<int> colonnes;
  // The snapshot's arrays, used elsewhere with one entry per page, hold one entry per column here.
  // Their entries run from 1 to MaxPages, hence that limit on a number of columns.
  for (int k = 0; k < NbreVariabExp && colonnes.size() < MaxPages; ++k)
    colonnes.push_back(indexVariabExp[k]);
  for (int k = 0; k < NbreVariabTexte && colonnes.size() < MaxPages; ++k)
    colonnes.push_back(indexVariabTexte[k]);
  // This call may raise NbreMax. When it cannot, the count is set again below to what fits.
  S->setNbre(n);
  const int nb = std::min(n, S->NbreMax);  // rows the snapshot can keep
  S->setNbre(nb);
  S->NbreGrandeursSauvees = static_cast<int>(colonnes.size());
  for (std::size_t c = 0; c < colonnes.size(); ++c) {
    const int v = colonnes[c];
    const int k = static_cast<int>(c) + 1;
    // Columns are saved under their names because a quantity's index may have changed by the time
    // of the undo.
    S->nomData[k] = grandeurs[v]->nom;
    const TVecteur& val = ValeurVar[v];
    const TVecteur& inc = IncertVar[v];
    S->ValeurVect[k].assign(static_cast<std::size_t>(nb), NaN);
    // A column without uncertainties keeps none in the snapshot either.
    if (!inc.empty()) S->IncertVect[k].assign(static_cast<std::size_t>(nb), NaN);
    for (int r = 0; r < nb; ++r) {
      const std::size_t src = static_cast<std::size_t>(debutL + r);
      if (src < val.size()) S->ValeurVect[k][r] = val[src];
      if (src < inc.size() && static_cast<std::size_t>(r) < S->IncertVect[k].size())
        S->IncertVect[k][r] = inc[src];
    }
    if (TexteVar(v)) {
      S->SauveTexte[k].reserve(static_cast<std::size_t>(nb));
      for (int r = 0; r < nb; ++r) S->SauveTexte[k].push_back(getTexteVar(v, debutL + r));
    }
  }

  Fnmes = ancien - n;
  // The undo compares this count with the page's own to decide whether the rows can go back to
  // LigneDebut.
  S->NmesApres = Fnmes;
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    for (TVecteur* col : {&ValeurVar[v], &IncertVar[v]}) {
      TVecteur& t = *col;
      // Columns may be longer than the rows in use, so only the old rows are shifted. With 10 rows
      // and 3 to 5 deleted, rows 6 to 9 go to 3 to 6 and rows 7 to 9 become NaN. The forward copy
      // is valid on overlapping ranges because the destination starts first.
      const std::size_t fin = std::min(t.size(), static_cast<std::size_t>(ancien));
      if (static_cast<std::size_t>(finL) + 1 < fin)
        std::copy(t.begin() + finL + 1, t.begin() + static_cast<std::ptrdiff_t>(fin),
                  t.begin() + debutL);
      for (std::size_t r = static_cast<std::size_t>(Fnmes); r < fin; ++r) t[r] = NaN;
    }
    if (TlisteTexte* l = TexteVar(v)) {
      // A text list may be shorter than the page, so both ends of the erased range are limited to
      // its size.
      const std::size_t a = std::min(l->size(), static_cast<std::size_t>(debutL));
      const std::size_t b = std::min(l->size(), static_cast<std::size_t>(finL) + 1);
      l->erase(l->begin() + static_cast<std::ptrdiff_t>(a), l->begin() + static_cast<std::ptrdiff_t>(b));
    }
  }
  for (TVecteur* v : ValeursModeleLignes(*this)) {
    TVecteur& t = *v;
    const std::size_t fin = std::min(t.size(), static_cast<std::size_t>(ancien));
    if (static_cast<std::size_t>(finL) + 1 < fin)
      std::copy(t.begin() + finL + 1, t.begin() + static_cast<std::ptrdiff_t>(fin), t.begin() + debutL);
    for (std::size_t r = static_cast<std::size_t>(Fnmes); r < fin; ++r) t[r] = NaN;
  }
  // Going upwards reads each flag at r + n before the loop overwrites it. The rows left over
  // become active again, so that rows added later do not inherit an old exclusion.
  for (int r = debutL; r < Fnmes; ++r) setPointActif(r, getPointActif(r + n));
  for (int r = Fnmes; r < ancien; ++r) setPointActif(r, true);

  if (ModeAcquisition == acqSimulation && Fnmes > 0 && estVariable(0) && !BornesSimulationDeValeurs()) {
    miniSimulation = ValeurVar[0][0];
    maxiSimulation = ValeurVar[0][0];
  }
  ModifiedP = true;
  calculGlb(*this);
  pileSauvegarde.push_back(std::move(S));
}

// ---- Graph eraser --------------------------------------------------------------

bool Tpage::EffacePage(double xdebut, double ydebut, double xfin, double yfin,
                       TcodeGrandeur indexX, TcodeGrandeur indexY) {
  if (DocumentOccupe()) return false;
  // The confirmation names the page by its comment or, failing that, by its first constant with
  // value and unit.
  std::string texte = CommentaireP;
  if (texte.empty() && NbreConst > 0) {
    const int c = indexConst[0];
    if (grandeurs[c]) texte = grandeurs[c]->formatNomEtUnite(ValeurConst[c], false);
  }
  std::string message = "Suppression des données sélectionnées";
  if (!texte.empty()) message += "\n" + texte;
  if (!Confirmation(message)) return false;
  if (xdebut > xfin) std::swap(xdebut, xfin);
  if (ydebut > yfin) std::swap(ydebut, yfin);
  if (!estVariable(indexY)) return false;
  const TVecteur& vy = ValeurVar[indexY];
  const TVecteur* vx = estVariable(indexX) ? &ValeurVar[indexX] : nullptr;
  // One pass that keeps the rows in order (the same result as deleting the
  // rows one by one, without moving the page once per deleted row).
  const int ancien = Fnmes;
  // Next row to write, never above the row being read, so vx and vy still give the original values
  // at r. With rows 1 and 3 of 0 to 4 erased, row 2 goes to 1, row 4 to 2, and ecrit ends at 3.
  int ecrit = 0;
  for (int r = 0; r < ancien; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    const double y = i < vy.size() ? vy[i] : NaN;
    const double x = vx && i < vx->size() ? (*vx)[i] : NaN;
    // The edges of the rectangle are excluded. When indexX is not a variable x is NaN, every
    // comparison fails, and only the rows without a y value go.
    const bool dedans = xdebut < x && x < xfin && ydebut < y && y < yfin;
    if (std::isnan(y) || dedans) continue;
    if (ecrit != r) CopieLigne(*this, r, ecrit);
    ++ecrit;
  }
  if (ecrit == ancien) return false;
  Fnmes = ecrit;
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    for (TVecteur* col : {&ValeurVar[v], &IncertVar[v]}) {
      const std::size_t fin = std::min(col->size(), static_cast<std::size_t>(ancien));
      for (std::size_t r = static_cast<std::size_t>(ecrit); r < fin; ++r) (*col)[r] = NaN;
    }
    if (TlisteTexte* l = TexteVar(v))
      if (l->size() > static_cast<std::size_t>(ecrit)) l->resize(static_cast<std::size_t>(ecrit));
  }
  for (TVecteur* t : ValeursModeleLignes(*this))
    for (std::size_t r = static_cast<std::size_t>(ecrit); r < std::min(t->size(), static_cast<std::size_t>(ancien)); ++r)
      (*t)[r] = NaN;
  for (int r = ecrit; r < ancien; ++r) setPointActif(r, true);
  ModifiedP = true;
  return true;
}

// ---- Sort ----------------------------------------------------------------------

void Tpage::Tri() {
  // TriAfaire stays set when the sort is refused here, so a later call can still do it.
  if (!TriAfaire || DataTrieDoc || (pageTriRetenu != 0 && pageTriRetenu == Identifiant)) return;
  AffecteVarTri();
  // Smoothed and Fourier columns are dropped, not reordered. Swapping with an empty vector also
  // gives its memory back.
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    LibereLisseP(v);
    TVecteur().swap(FFTreel[v]);
    TVecteur().swap(FFTimag[v]);
    TVecteur().swap(FFTampl[v]);
  }
  TriAfaire = false;
  const int cle = indexVarTri;
  if (!estVariable(cle) || Fnmes < 2) return;
  const TgenreCalcul genre = grandeurs[cle]->fonct.genreC;
  const bool numerique = genre == g_experimentale || genre == g_fonction;
  const bool texte = genre == g_texte;
  if (!numerique && !texte) return;

  // Stable sort of the row numbers, then every column follows.
  std::vector<int> ordre(static_cast<std::size_t>(Fnmes));
  // ordre[r] is the old row that goes to row r. Keys 3, NaN, 1 give ordre = 2, 0, 1 and the column
  // becomes 1, 3, NaN.
  std::iota(ordre.begin(), ordre.end(), 0);
  if (numerique) {
    const TVecteur& c = ValeurVar[cle];
    if (c.size() < static_cast<std::size_t>(Fnmes)) return;
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&c](int a, int b) { return avantNumerique(c[a], c[b]); });
  } else {
    // Texts compare character by character, so "10" comes before "9".
    std::vector<std::string> cles(static_cast<std::size_t>(Fnmes));
    for (int r = 0; r < Fnmes; ++r) cles[r] = getTexteVar(cle, r);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&cles](int a, int b) { return cles[a] < cles[b]; });
  }
  bool bouge = false;
  for (int r = 0; r < Fnmes; ++r)
    if (ordre[r] != r) {
      bouge = true;
      break;
    }
  if (!bouge) return;
  const std::size_t n = static_cast<std::size_t>(Fnmes);
  // Each column is gathered here first, because writing in place would destroy rows still to be
  // read.
  TVecteur tampon(n);
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    for (TVecteur* col : {&ValeurVar[v], &IncertVar[v]}) {
      if (col->size() < n) continue;
      for (std::size_t r = 0; r < n; ++r) tampon[r] = (*col)[static_cast<std::size_t>(ordre[r])];
      std::copy(tampon.begin(), tampon.end(), col->begin());
    }
    if (TlisteTexte* l = TexteVar(v)) {
      TlisteTexte t(n);
      for (std::size_t r = 0; r < n; ++r) {
        const std::size_t s = static_cast<std::size_t>(ordre[r]);
        if (s < l->size()) t[r] = std::move((*l)[s]);
      }
      // Texts beyond the rows in use keep their place after the sorted ones.
      if (l->size() > n)
        for (std::size_t r = n; r < l->size(); ++r) t.push_back(std::move((*l)[r]));
      l->swap(t);
    }
  }
  for (TVecteur& t : ValeurTheorique) {
    if (t.size() < n) continue;
    for (std::size_t r = 0; r < n; ++r) tampon[r] = t[static_cast<std::size_t>(ordre[r])];
    std::copy(tampon.begin(), tampon.end(), t.begin());
  }
  // All flags are read before the first one is written, for the same reason as the columns.
  std::vector<bool> actifs(n);
  for (std::size_t r = 0; r < n; ++r) actifs[r] = getPointActif(ordre[r]);
  for (std::size_t r = 0; r < n; ++r) setPointActif(static_cast<int>(r), actifs[r]);
  if (PageCouranteOuRien() == this)
    NotifieMaj(MajTri);
}

// ---- Fit intervals -------------------------------------------------------------

namespace {
// X and Y of model m when it is in use.
bool modeleEnService(int m, int& x, int& y) {
  // Models are numbered from 1. On false, x and y keep the caller's values.
  if (m < 1 || m > MaxModeles || m > NbreModele || !modeles[m]) return false;
  x = modeles[m]->indexX;
  y = modeles[m]->indexY;
  return true;
}
}  // namespace

void Tpage::VerifIntervalles() {
  for (int m = 1; m <= MaxModeles; ++m) {
    // Without rows the interval 0 to -1 is empty; once rows exist again, the negative Fin is
    // replaced by the last row.
    if (Fnmes <= 0) {
      Debut[m] = 0;
      Fin[m] = -1;
      continue;
    }
    // A bound outside the rows goes to its end of the page, not to the nearest row: with 10 rows,
    // 12 to 15 becomes 0 to 9.
    if (Fin[m] < 0 || Fin[m] > Fnmes - 1) Fin[m] = Fnmes - 1;
    if (Debut[m] < 0 || Debut[m] > Fnmes - 1) Debut[m] = 0;
    if (Fin[m] < Debut[m]) std::swap(Debut[m], Fin[m]);
    // A single-row interval is replaced by the whole page.
    if (Fin[m] == Debut[m]) ResetDebutFin(m);
    int x = GrandeurInconnue, y = GrandeurInconnue;
    if (!modeleEnService(m, x, y)) continue;
    while (Debut[m] < Fnmes - 1 && nanEn(*this, y, Debut[m])) ++Debut[m];
    while (Debut[m] < Fnmes - 1 && nanEn(*this, x, Debut[m])) ++Debut[m];
    while (Fin[m] > Debut[m] && nanEn(*this, y, Fin[m])) --Fin[m];
    while (Fin[m] > Debut[m] && nanEn(*this, x, Fin[m])) --Fin[m];
  }
}

// Starts from all the rows, then moves each bound past the rows where x or y is missing. That
// trimming needs a model in use whose two quantities are both variables.
void Tpage::ResetDebutFin(int i) {
  if (i < 1 || i > MaxModeles) return;
  Debut[i] = 0;
  Fin[i] = Fnmes - 1;
  int x = GrandeurInconnue, y = GrandeurInconnue;
  if (!modeleEnService(i, x, y) || !estVariable(x) || !estVariable(y)) return;
  auto manque = [this, x, y](int r) { return nanEn(*this, x, r) || nanEn(*this, y, r); };
  while (Debut[i] < Fnmes - 1 && manque(Debut[i])) ++Debut[i];
  while (Fin[i] > 0 && manque(Fin[i])) --Fin[i];
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// The initialiser registers the reset during static initialisation; the variable itself is not
// read.
[[maybe_unused]] const bool razEnregistreLignes = EnregistreRaz(RazLignes);
}  // namespace
