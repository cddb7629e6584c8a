/*
 * Adds, removes, groups and sorts the document's pages, and undoes the last recorded operation.
 * Pages fill places 1 to NbrePages of the table without gaps; as places shift, snapshots recognise
 * a page by its Identifiant. Deletions and groupings push a Tsauvegarde on pileSauvegarde.
 * AnnuleDerniereOperation pops the newest one, then lets Restaure choose the routine that puts the
 * data back or, for a grouping, has the earlier document read again through
 * relitDocumentAvantGroupement. Whatever the snapshot gives back changes owner, so its pointer is
 * set to null at that moment.
 */
#include "editing/operationspages.h"

#include "numeric/etatdocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "editing/lignes.h"
#include "document/page.h"
#include "computation/recalcul.h"
#include "document/repertoire.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/vecteur.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

// Reads the named document in place of the open one and returns whether it succeeded. While none
// is installed, a grouping cannot be undone.
std::function<bool(const std::string& nomFichier)> relitDocumentAvantGroupement;

namespace {


void recalcule(Tpage& p) { RecalculP(p); }

bool pageValide(int i) { return PageNumero(i) != nullptr; }

// Place of the page whose identity is id, 0 when it no longer exists.
int placeIdentite(std::uint64_t id) {
  // Identity 0 stands for no page, so it must not match anything.
  if (id == 0) return 0;
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p] && pages[p]->Identifiant == id) return p;
  return 0;
}

// Entry of a snapshot's per-page arrays that holds the data of page pg, 0
// when the snapshot has none for it.
int entreeDePage(const Tsauvegarde& S, const Tpage& pg) {
  // Goes through every entry, not just NbrePages of them, because pages may have been removed
  // since the snapshot was taken.
  for (int k = 1; k <= MaxPages; ++k)
    if (S.IdentPage[k] != 0 && S.IdentPage[k] == pg.Identifiant) return k;
  return 0;
}

// NbrePages grows only once the allocation has succeeded, so a failure leaves the table as it was.
// pageCourante is left to the caller.
bool creePage() {
  if (NbrePages >= MaxPages) return false;
  Tpage* p = nullptr;
  try {
    p = new Tpage;
  } catch (const std::bad_alloc&) {
    return false;
  }
  pages[++NbrePages] = p;
  return true;
}

// An empty page taken again as a new page: nothing of its former use stays.
void reutilisePage(Tpage& p) {
  p.razPage();
  // razPage is followed by a slot for each quantity of the table, as the page must match the
  // current list of quantities.
  for (int i = 0; i < NbreGrandeurs; ++i) p.AjouteGrandeurP(i);
  p.ResetPointActif();
  p.setNomFichierBitMap("");
  p.origineTemps = 0;
  p.reperesVideo = {};
  p.ParamAjustes = false;
  // With a new identity, snapshots taken of the former page no longer find this one.
  p.Identifiant = NouvelIdentifiantPage();
}

// Keeps only the identities of the pages in their order, 0 for an empty place. The data itself
// comes back from a file, so this must run before any page is merged or removed.
Tsauvegarde* snapshotGroupement() {
  auto S = std::make_unique<Tsauvegarde>();
  S->undo = Ugrouper;
  for (int p = 1; p <= NbrePages; ++p)
    S->IdentPagesGroupees.push_back(pages[p] ? pages[p]->Identifiant : 0);
  Tsauvegarde* r = S.get();
  pileSauvegarde.push_back(std::move(S));
  return r;
}

// Gives the kept page the slot layout of the quantity table of the moment:
// each quantity gets back the data the page held for it (matched by object
// and name, else by name and kind), the others a fresh slot.
void realignePage(Tpage& pg, const std::vector<Tsauvegarde::TgrandeurSlot>& slots) {
  const int nAncien = static_cast<int>(std::min<std::size_t>(slots.size(), MaxGrandeurs));
  // source[i] is the old slot whose data goes to quantity i, -1 when there is none; pris keeps one
  // old slot from serving two quantities.
  std::vector<int> source(static_cast<std::size_t>(NbreGrandeurs), -1);
  std::vector<bool> pris(static_cast<std::size_t>(nAncien), false);
  // The first pass matches the same object and finishes for the whole table before the second
  // accepts another object of equal name and kind. A substitute therefore cannot take the slot of
  // a quantity that still exists.
  for (int passe = 0; passe < 2; ++passe)
    for (int i = 0; i < NbreGrandeurs; ++i) {
      const Tgrandeur* g = grandeurs[i];
      if (!g || source[i] >= 0) continue;
      for (int j = 0; j < nAncien; ++j) {
        const auto& s = slots[static_cast<std::size_t>(j)];
        if (pris[j] || s.nom != g->nom) continue;
        const bool ok = passe == 0 ? s.identifiant == g->Identifiant : s.genre == g->genreG;
        if (!ok) continue;
        source[i] = j;
        pris[j] = true;
        break;
      }
    }
  const int n = std::max(NbreGrandeurs, nAncien);
  // quoi[s] is the old slot whose data now lies in s, and ou[j] the place where the data of old
  // slot j now lies. Old slots A, B, C with a table now B, C: exchanging 0 and 1 gives B, A, C,
  // then exchanging 1 and 2 gives B, C, A, and A is freed at the end.
  std::vector<int> quoi(static_cast<std::size_t>(n), -1), ou(static_cast<std::size_t>(n), -1);
  for (int j = 0; j < nAncien; ++j) quoi[j] = ou[j] = j;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const int j = source[i];
    if (j < 0) continue;
    // The place is read from ou, not taken as j, because an earlier exchange may have moved the
    // data. The bookkeeping below relies on TransfereVariabP exchanging the two slots.
    const int s = ou[j];
    if (s == i) continue;
    pg.TransfereVariabP(i, s);
    std::swap(quoi[i], quoi[s]);
    if (quoi[i] >= 0) ou[quoi[i]] = i;
    if (quoi[s] >= 0) ou[quoi[s]] = s;
  }
  const std::size_t taille = static_cast<std::size_t>(pg.NmesMax) + 1;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[i];
    // A slot is made anew when no old data matches the quantity, or when a variable's column is
    // shorter than the page's capacity plus one. An empty uncertainty column is accepted, since a
    // variable may have none.
    const bool neuf = source[i] < 0 ||
                      (g->genreG == Variable &&
                       (pg.ValeurVar[i].size() < taille ||
                        (!pg.IncertVar[i].empty() && pg.IncertVar[i].size() < taille)));
    if (neuf) {
      pg.LibereGrandeurP(i);
      pg.AjouteGrandeurP(i);
    }
  }
  // Slots past the table are emptied so that a quantity added there later does not find the data
  // of another.
  for (int s = NbreGrandeurs; s < n; ++s) {
    pg.LibereGrandeurP(s);
    pg.ValeurConst[s] = pg.IncertConst[s] = pg.ValeurConstLisse[s] = NaN;
    pg.TexteConst[s].clear();
  }
}

// Restores a deleted quantity: back at the end of the table, then each page
// that still exists gets its own saved data.
bool restaureGrandeur(Tsauvegarde& S) {
  Tgrandeur* g = S.GrandeurSauvee;
  if (!g) return false;
  // A quantity of the same name made since would give two of one name.
  if (IndexGrandeur(g->nom) != GrandeurInconnue) return false;
  // The quantity may come back at another index than before, so idx is used from here on. Until
  // this call succeeds the snapshot remains the owner.
  const TcodeGrandeur idx = AjouteGrandeur(g);
  if (idx == GrandeurInconnue) return false;
  S.GrandeurSauvee = nullptr;  // the document owns it again
  for (int p = 1; p <= NbrePages; ++p) {
    if (!pages[p]) continue;
    Tpage& pg = *pages[p];
    const int k = entreeDePage(S, pg);
    if (k == 0) continue;
    // The page may have gained or lost rows since: with 10 rows saved and 8 now, 8 are copied.
    const int lignes = std::min(pg.nmes(), S.LignesSauvees[k]);
    switch (S.undo) {
      case UsupprVariab:
      case UsupprVariabTexte: {
        TVecteur& v = pg.ValeurVar[idx];
        const TVecteur& sv = S.ValeurVect[k];
        const TVecteur& su = S.IncertVect[k];
        // A negative count is raised to 0 before the conversion, which would otherwise turn it
        // into a huge unsigned number.
        const std::size_t nv = std::min({static_cast<std::size_t>(std::max(lignes, 0)), sv.size(), v.size()});
        std::copy_n(sv.begin(), nv, v.begin());
        if (!su.empty()) {  // the quantity had uncertainties
          TVecteur& u = pg.incertitudeEcrite(idx);
          const std::size_t nu = std::min({static_cast<std::size_t>(std::max(lignes, 0)), su.size(), u.size()});
          std::copy_n(su.begin(), nu, u.begin());
        }
        const auto& texte = S.SauveTexte[k];
        const std::size_t nt = std::min(static_cast<std::size_t>(std::max(lignes, 0)), texte.size());
        for (std::size_t r = 0; r < nt; ++r) pg.setTexteVar(idx, static_cast<int>(r), texte[r]);
        break;
      }
      // Constants have one saved value per page, which also goes into the smoothed constant.
      case UsupprConst:
      case UsupprConstTexte:
        pg.ValeurConst[idx] = S.ValeurUnique[k];
        pg.IncertConst[idx] = S.IncertUnique[k];
        pg.ValeurConstLisse[idx] = S.ValeurUnique[k];
        if (S.undo == UsupprConstTexte && static_cast<std::size_t>(k) < S.SauveTexteUnique.size())
          pg.TexteConst[idx] = S.SauveTexteUnique[static_cast<std::size_t>(k)];
        break;
      default: break;
    }
  }
  for (int k = 0; k <= MaxPages; ++k) {
    TVecteur().swap(S.ValeurVect[k]);
    TVecteur().swap(S.IncertVect[k]);
    std::vector<std::string>().swap(S.SauveTexte[k]);
  }
  S.SauveTexteUnique.clear();
  RelieePageCourante();
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) recalcule(*pages[p]);
  // The loop has gone through every page, so the link is made again for the current one.
  RelieePageCourante();
  return true;
}

// The page comes back at the end of the table, whatever its former place, and becomes the current
// one. A full table makes the undo fail before anything is changed.
bool restaurePage(Tsauvegarde& S) {
  if (!S.PageSauvee || NbrePages >= MaxPages) return false;
  Tpage* pg = S.PageSauvee;
  // Quantities may have been added, removed or moved while the page was out of the document, so
  // its slots are put in order before the page joins the table.
  realignePage(*pg, S.SlotsPage);
  // From here the document owns the page; a pointer left in the snapshot would let it free a page
  // in use.
  S.PageSauvee = nullptr;
  pages[++NbrePages] = pg;
  pageCourante = NbrePages;
  RelieePageCourante();
  recalcule(*pg);
  RelieePageCourante();
  return true;
}

bool restaureLignes(Tsauvegarde& S) {
  const int place = placeIdentite(S.IdentPageLignes);
  if (place == 0) return false;
  Tpage& pg = *pages[place];
  const int colonnes = std::clamp(S.NbreGrandeursSauvees, 0, MaxPages);
  int n = std::min(S.nbre(), S.NbreMax);
  // The count is limited to the shortest saved column, so that sv[r] below stays within each of
  // them.
  for (int k = 1; k <= colonnes; ++k)
    n = std::min(n, static_cast<int>(S.ValeurVect[k].size()));
  if (n <= 0) return false;
  const int ancien = pg.nmes();
  pg.setNmes(ancien + n);
  // setNmes may refuse the new size, so the count is read back before any row is moved.
  if (pg.nmes() != ancien + n) return false;
  // Back at their place when the page has not changed since, else appended
  // and sorted.
  const bool enPlace = S.NmesApres == ancien && S.LigneDebut >= 0 && S.LigneDebut <= ancien;
  const int pos = enPlace ? S.LigneDebut : ancien;
  // Starting with the last row keeps each one intact until it is copied: for 7 rows, pos = 3 and n
  // = 3, rows 6 to 3 go to 9 to 6.
  for (int r = ancien - 1; r >= pos; --r) CopieLigne(pg, r, r + n);
  // The opened rows still hold what was there before the move. All the variables are blanked,
  // because only the saved columns are filled again below.
  for (int k = 0; k < NbreVariab; ++k) {
    const int v = indexVariab[k];
    TVecteur& val = pg.ValeurVar[v];
    TVecteur& inc = pg.IncertVar[v];
    for (int r = pos; r < pos + n; ++r) {
      if (static_cast<std::size_t>(r) < val.size()) val[r] = NaN;
      if (static_cast<std::size_t>(r) < inc.size()) inc[r] = NaN;
      if (pg.TexteVar(v)) pg.setTexteVar(v, r, "");
    }
  }
  // The rows back have no model value until the model is computed again.
  for (TVecteur* t : ValeursModeleLignes(pg))
    for (int r = pos; r < pos + n && static_cast<std::size_t>(r) < t->size(); ++r) (*t)[static_cast<std::size_t>(r)] = NaN;
  for (int k = 1; k <= colonnes; ++k) {
    // A saved column whose name no longer designates a variable of the table is skipped; the
    // others are still restored.
    const TcodeGrandeur idx = IndexNom(S.nomData[k]);
    if (idx >= NbreGrandeurs || !grandeurs[idx] || grandeurs[idx]->genreG != Variable) continue;
    TVecteur& val = pg.ValeurVar[idx];
    const TVecteur& sv = S.ValeurVect[k];
    const TVecteur& si = S.IncertVect[k];
    for (int r = 0; r < n; ++r) {
      const std::size_t d = static_cast<std::size_t>(pos + r);
      if (d < val.size()) val[d] = sv[r];
      if (static_cast<std::size_t>(r) < si.size()) pg.setIncertPoint(idx, pos + r, si[r]);
    }
    const auto& texte = S.SauveTexte[k];
    const int nt = std::min(n, static_cast<int>(texte.size()));
    for (int r = 0; r < nt; ++r) pg.setTexteVar(idx, pos + r, texte[r]);
  }
  if (!enPlace) {
    pg.TriAfaire = true;
    // Tri may decline, for instance when the document keeps its order of entry; the rows then stay
    // at the end.
    pg.Tri();
  }
  pg.ModifiedP = true;
  if (place == pageCourante) RelieePageCourante();
  recalcule(pg);
  RelieePageCourante();
  return true;
}

}  // namespace

// ---- Snapshot ------------------------------------------------------------------

void Tsauvegarde::setNbre(int a) {
  // Growth goes through Puissance2Sup. A count above MaxPoints, or a failed allocation, returns
  // before Fnbre is written, so the caller has to look at NbreMax to know how many rows can be
  // kept.
  if (a > NbreMax) {
    if (a > MaxPoints) return;
    const int nouveau = Puissance2Sup(a);
    const int colonnes = std::clamp(NbreGrandeursSauvees, 0, MaxPages);
    try {
      for (int k = 1; k <= colonnes; ++k) {
        ValeurVect[k].resize(static_cast<std::size_t>(nouveau) + 2, NaN);
        IncertVect[k].resize(static_cast<std::size_t>(nouveau) + 2, NaN);
      }
    } catch (const std::bad_alloc&) {
      // After a failed allocation the columns return to the initial capacity, which may cut off
      // rows they already held.
      NbreMax = PointsInitiaux;
      for (int k = 1; k <= colonnes; ++k) {
        ValeurVect[k].resize(static_cast<std::size_t>(NbreMax) + 2, NaN);
        ValeurVect[k].shrink_to_fit();
        IncertVect[k].resize(static_cast<std::size_t>(NbreMax) + 2, NaN);
        IncertVect[k].shrink_to_fit();
      }
      return;
    }
    NbreMax = nouveau;
  }
  Fnbre = std::max(a, 0);
}

// Returns whether the data went back into the document. The four deletions of a quantity share one
// routine, which tells them apart by undo.
bool Tsauvegarde::Restaure() {
  switch (undo) {
    case UsupprVariab:
    case UsupprConst:
    case UsupprVariabTexte:
    case UsupprConstTexte: return restaureGrandeur(*this);
    case UsupprPage: return restaurePage(*this);
    case uSupprPoint: return restaureLignes(*this);
    case Ugrouper: return true;  // the caller rereads the document
  }
  return false;
}

// ---- Pages ---------------------------------------------------------------------

bool AjoutePage() {
  // An empty last page is taken again instead of leaving a blank one behind. Callers that need a
  // page of its own in every case use NouvellePage. With MaxPages pages the answer is false, even
  // if the last is empty.
  if (NbrePages >= MaxPages) return false;
  if (NbrePages == 0 || !pages[NbrePages] || pages[NbrePages]->nmes() > 0) {
    if (!creePage()) return false;
  } else {
    reutilisePage(*pages[NbrePages]);
  }
  pageCourante = NbrePages;
  return true;
}

bool NouvellePage() {
  if (!creePage()) return false;
  pageCourante = NbrePages;
  return true;
}

// Copies the values of the experimental constants from page p - 1 to page p, without their
// uncertainties. With vides, only those still NaN on page p are filled. Page 1 has no page before
// it and is left alone.
void ConstantesPagePrecedente(int p, bool vides) {
  if (p < 2 || p > NbrePages || !pages[static_cast<std::size_t>(p)] || !pages[static_cast<std::size_t>(p - 1)]) return;
  Tpage& nouvelle = *pages[static_cast<std::size_t>(p)];
  const Tpage& avant = *pages[static_cast<std::size_t>(p - 1)];
  for (int k = 0; k < NbreConstExp; ++k) {
    const auto i = static_cast<std::size_t>(indexConstExp[static_cast<std::size_t>(k)]);
    if (i >= nouvelle.ValeurConst.size() || i >= avant.ValeurConst.size()) continue;
    if (!vides || std::isnan(nouvelle.ValeurConst[i])) nouvelle.ValeurConst[i] = avant.ValeurConst[i];
  }
}

void SupprimePage(int index, bool sauve) {
  if (DocumentOccupe()) return;
  if (!pageValide(index)) return;
  // The last remaining page is emptied instead of removed, so the document keeps one. No snapshot
  // is made in this case, whatever sauve says.
  if (NbrePages == 1) {
    pages[1]->razPage();
    return;
  }
  Tpage* p = pages[index];
  if (sauve) {
    auto S = std::make_unique<Tsauvegarde>();
    S->undo = UsupprPage;
    S->NumeroPage = p->Numero;
    // The layout of the slots goes with the page, for realignePage to match them with the table at
    // the time of the undo.
    for (int i = 0; i < NbreGrandeurs; ++i)
      S->SlotsPage.push_back({grandeurs[i]->nom, grandeurs[i]->genreG, grandeurs[i]->Identifiant});
    Tsauvegarde* s = S.get();
    pileSauvegarde.push_back(std::move(S));
    // Set only after push_back: if that call threw with the pointer already in place, the snapshot
    // would free a page still in the table.
    s->PageSauvee = p;  // owned by the snapshot once it is on the stack
  } else {
    delete p;
  }
  for (int k = index; k < NbrePages; ++k) pages[k] = pages[k + 1];
  pages[NbrePages] = nullptr;
  --NbrePages;
  // The current page stays the same page.
  if (index < pageCourante) --pageCourante;
  // Removing page 1 while page 3 is current makes it page 2. Removing the current page 3 of 3
  // leaves a number past the end, which becomes 1.
  if (pageCourante > NbrePages || pageCourante < 1) pageCourante = 1;
  RelieePageCourante();
}

void GroupePages() {
  if (DocumentOccupe()) return;
  snapshotGroupement();
  if (NbrePages == 0) return;
  int i = 1;
  while (i < NbrePages && !pages[i]->Active) ++i;
  // The search stops on the last page even if that one is inactive, hence this second test.
  if (!pages[i]->Active) return;
  int j = i + 1;
  // i is the page that receives the rows and j the one examined. After a merge j stays put,
  // because the removal brings the next page to that place.
  while (j <= NbrePages) {
    Tpage& pj = *pages[j];
    if (!pj.Active) {
      ++j;
      continue;
    }
    Tpage& pi = *pages[i];
    const int ni = pi.nmes(), nj = pj.nmes();
    if (ni + nj >= MaxPoints) {
      // When the sum reaches MaxPoints the pages are not merged, and page j becomes the one that
      // receives the following rows.
      i = j++;
      continue;
    }
    pi.setNmes(ni + nj);
    if (pi.nmes() != ni + nj) {
      i = j++;
      continue;
    }
    for (int k = 0; k < NbreVariab; ++k) {
      const int v = indexVariab[k];
      const TVecteur& sv = pj.ValeurVar[v];
      TVecteur& dv = pi.ValeurVar[v];
      for (int r = 0; r < nj; ++r) {
        const std::size_t s = static_cast<std::size_t>(r), d = static_cast<std::size_t>(ni + r);
        // A column shorter than its page is completed with NaN, so the added rows do not keep old
        // contents.
        if (d < dv.size()) dv[d] = s < sv.size() ? sv[s] : NaN;
        pi.setIncertPoint(v, ni + r, pj.incertPoint(v, r));
      }
      if (pj.TexteVar(v) || pi.TexteVar(v))
        for (int r = 0; r < nj; ++r) pi.setTexteVar(v, ni + r, pj.getTexteVar(v, r));
    }
    // No snapshot here, as the one of the grouping covers the whole operation. pj designates a
    // freed page after this call.
    SupprimePage(j, false);  // the next page takes its place
  }
  pages[i]->TriAfaire = true;
  pageCourante = i;
  for (int p = 1; p <= NbrePages; ++p) pages[p]->Active = true;
  RelieePageCourante();
  recalcule(*pages[i]);
  RelieePageCourante();
  NotifieMaj(MajCalculPage);
}

void GroupePagesColonnes() {
  if (DocumentOccupe()) return;
  snapshotGroupement();
  if (NbrePages == 0) return;
  // The experimental variables of the document before any column is added.
  std::vector<Tgrandeur*> variables;
  for (int k = 0; k < NbreVariabExp; ++k) variables.push_back(grandeurs[indexVariabExp[k]]);
  // Going from the last page down to 2 keeps the numbers of the pages still to be treated, and
  // each number serves as the suffix of the new names.
  for (int n = NbrePages; n >= 2; --n) {
    for (Tgrandeur* g : variables) {
      // Looked up again each time because columns are added along the way. The comparison with g
      // makes sure that the name still designates the same object.
      const TcodeGrandeur source = IndexGrandeur(g->nom);
      if (source == GrandeurInconnue || grandeurs[source] != g) continue;
      // The values of U on page 3 go to a new variable U3 of page 1.
      const TcodeGrandeur dest = AjouteExperimentale(g->nom + std::to_string(n), Variable);
      if (dest >= NbreGrandeurs) continue;  // table full
      Tpage& p1 = *pages[1];
      const Tpage& pn = *pages[n];
      const int m = std::min(p1.nmes(), pn.nmes());
      TVecteur& dv = p1.ValeurVar[dest];
      const TVecteur& sv = pn.ValeurVar[source];
      // Page 1 keeps its number of rows. If it has 5, a page of 8 gives its first 5, and a page of
      // 3 leaves NaN in the last two.
      for (int r = 0; r < p1.nmes(); ++r) {
        const std::size_t d = static_cast<std::size_t>(r);
        if (d >= dv.size()) break;
        const bool copie = r < m && d < sv.size();
        dv[d] = copie ? sv[d] : NaN;
        p1.setIncertPoint(dest, r, r < m ? pn.incertPoint(source, r) : NaN);
      }
    }
    SupprimePage(n, false);
  }
  pageCourante = 1;
  RelieePageCourante();
  NotifieMaj(MajPage);
  NotifieMaj(MajGrandeur);
}

namespace {
template <class Cle>
void triePages(Cle cle) {
  if (DocumentOccupe()) return;
  // Insertion sort: equal values keep their order; a NaN value compares as
  // not greater and does not move.
  for (int j = 2; j <= NbrePages; ++j) {
    Tpage* p = pages[j];
    // The key is read once, before pages[j] is overwritten by the shift. Keys 2, 3, 1 end as 1, 2,
    // 3 after the third page has passed the two others.
    const double c = cle(*p);
    int i = j - 1;
    while (i >= 1 && cle(*pages[i]) > c) {
      pages[i + 1] = pages[i];
      --i;
    }
    pages[i + 1] = p;
  }
  // pageCourante keeps its number, so the page now at that place is the one linked.
  RelieePageCourante();
}
}  // namespace

void TriPagesConst(int i) {
  if (i < 0 || i >= NbreSlots) return;
  triePages([i](const Tpage& p) { return p.ValeurConst[i]; });
}

void TriPagesParam(int i) {
  // Parameters are numbered from 1, unlike the slots of the constants above.
  if (i < 1 || i > MaxParametres) return;
  triePages([i](const Tpage& p) { return p.ValeurParam[ParamNormal][i]; });
}

// ---- Undo ------------------------------------------------------------------------

namespace {
bool annuleGroupement(const Tsauvegarde& S) {
  if (!relitDocumentAvantGroupement || nomFichierAvantGroupement.empty()) return false;
  // The reader clears the document, undo stack included: the older
  // snapshots are kept aside and put back.
  std::vector<std::unique_ptr<Tsauvegarde>> reste = std::move(pileSauvegarde);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the reader
  // uses it.
  pileSauvegarde.clear();
  // Reading a document replaces its quantities, so a saved quantity must not keep a pointer to one
  // of them.
  for (const auto& s : reste)
    if (s && s->GrandeurSauvee) s->GrandeurSauvee->varInit = nullptr;
  bool ok = false;
  // An exception from the reader counts as a failure; letting it through would skip the line that
  // gives the older snapshots back.
  try {
    ok = relitDocumentAvantGroupement(nomFichierAvantGroupement);
  } catch (...) {
    ok = false;
  }
  pileSauvegarde = std::move(reste);
  // The pages read back are the pages of before the grouping: they take
  // their identities again, so older snapshots still find them.
  if (ok && S.IdentPagesGroupees.size() == static_cast<std::size_t>(NbrePages))
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p] && S.IdentPagesGroupees[static_cast<std::size_t>(p - 1)] != 0)
        pages[p]->Identifiant = S.IdentPagesGroupees[static_cast<std::size_t>(p - 1)];
  return ok;
}
}  // namespace

bool AnnuleDerniereOperation() {
  if (pileSauvegarde.empty() || DocumentOccupe()) return false;
  // What is not given back to the document is freed with the snapshot.
  std::unique_ptr<Tsauvegarde> S = std::move(pileSauvegarde.back());
  // The entry leaves the stack before the attempt, so a failed undo is not tried again and the
  // next call goes to the one before it.
  pileSauvegarde.pop_back();
  if (!S) return false;
  bool ok = false;
  int code = -1;
  if (S->undo == Ugrouper) {
    ok = annuleGroupement(*S);
    code = MajAjoutPage;
  } else {
    try {
      ok = S->Restaure();
    } catch (...) {
      ok = false;
    }
    // The notification depends on what came back: a page, rows, or else a quantity.
    switch (S->undo) {
      case UsupprPage: code = MajAjoutPage; break;
      case uSupprPoint: code = MajEfface; break;
      default: code = MajGrandeur; break;
    }
  }
  if (ok) {
    // An undo changes the document back: a change of its own.
    AvanceRevision();
    NotifieMaj(code);
  }
  return ok;
}

void RazOperationsPages() { relitDocumentAvantGroupement = nullptr; }

// Part of the core's one reset (numeric/modules.h).
namespace {
// Initialised for its effect at program start, which adds this module to the common reset.
[[maybe_unused]] const bool razEnregistreOperationspages = EnregistreRaz(RazOperationsPages);
}  // namespace
