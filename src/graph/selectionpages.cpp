/*
 * Fills a check list from the document's pages and writes the ticks back to their Active flags.
 * FormActivate builds items and coches in page order, the buttons change coches, and OKBtnClick
 * copies them to the pages. The OK variants end by announcing MajSelectPage with a page count,
 * after the flags are set.
 */
#include "graph/selectionpages.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

std::function<void()> arretSuperpositionPages;

namespace {

void razSelectionPages() { arretSuperpositionPages = nullptr; }
const bool razEnregistreSelectionpages = (EnregistreRaz(razSelectionPages), true);

}  // namespace

void TselectPage::FormActivate() {
  items.clear();
  coches.clear();
  for (int n = 1; n <= NbrePages; ++n) {
    const Tpage* p = PageNumero(n);
    std::string t = std::to_string(n) + " : ";
    for (const std::string& nom : ParamAffiches) {
      const TcodeGrandeur i = IndexNom(nom);
      // A displayed name that is unknown, has no slot in use or has no page to take a value from
      // is left out of the text.
      if (i == GrandeurInconnue || i >= NbreSlots || !grandeurs[i] || !p) continue;
      t += grandeurs[i]->formatNomEtUnite(p->ValeurParametre(i), false) + ";";
    }
    if (p) t += p->CommentaireP;
    // A missing page still gets an entry, unticked, so that index n - 1 stands for page n in both
    // vectors.
    items.push_back(t);
    coches.push_back(p && p->Active);
  }
}

int TselectPage::hauteurDialogue(int hauteurLigne, int hauteurStatus) const {
  int h = NbrePages * hauteurLigne + 60;
  if (statusVisible) return std::max(h + hauteurStatus, 550);
  return std::max(h, 500);
}

void TselectPage::AllBtnClick() { std::fill(coches.begin(), coches.end(), true); }

void TselectPage::OneBtnClick() {
  std::fill(coches.begin(), coches.end(), false);
  if (pageCourante >= 1 && pageCourante <= static_cast<int>(coches.size()))
    coches[static_cast<std::size_t>(pageCourante - 1)] = true;
}

void TselectPage::OKBtnClick() {
  int compte = 0;
  for (int n = 1; n <= NbrePages; ++n)
    if (Tpage* p = PageNumero(n)) {
      // A page beyond the end of the list, for instance one added since FormActivate, becomes
      // inactive.
      p->Active = n <= static_cast<int>(coches.size()) && coches[static_cast<std::size_t>(n - 1)];
      if (p->Active) ++compte;
    }
  Tpage* courante = PageNumero(pageCourante);
  // At least one page stays active as long as the current page exists.
  if (compte == 0 && courante) {
    courante->Active = true;
    compte = 1;
  }
  if (courante && !courante->Active) {
    // The first active page becomes current; when none is found the search stops at NbrePages.
    int n = 1;
    while (n < NbrePages && !(PageNumero(n) && PageNumero(n)->Active)) ++n;
    pageCourante = n;
    if (Tpage* p = PageNumero(n)) {
      p->AffecteVariableP(false);
      p->AffecteConstParam(false);
    }
  }
  NotifieMaj(MajSelectPage, appelPrint ? 0 : compte);
}

void TselectPage::AllOKBtnClick() {
  for (int n = 1; n <= NbrePages; ++n)
    if (Tpage* p = PageNumero(n)) p->Active = true;
  NotifieMaj(MajSelectPage, NbrePages);
}

void TselectPage::OneOKBtnClick() {
  // Calling an empty std::function throws, and the reset leaves this one empty.
  if (arretSuperpositionPages) arretSuperpositionPages();
  NotifieMaj(MajSelectPage, 1);
}
