/*
 * Carries out the commands that add, delete and group pages, on a shared table where pages[1] is
 * the first page and pages[NbrePages] the last. The commands that change this list refuse a busy
 * document (DocumentOccupe) before they ask a question or change anything. AjoutePageVierge and
 * AjoutePageSimulee add the page first, then fill in the constants of what is now the last page.
 * The two grouping commands write a copy of the document first and stop when that fails.
 */
#include "shell/commandespages.h"

#include <cmath>
#include <limits>

#include "computation/recalcul.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "graph/stylesgraphe.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/operationspages.h"
#include "numeric/etatdocument.h"
#include "numeric/filtres.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "shell/reglages.h"

TactionAjoutPage ActionAjoutPage(int mode) {
  switch (mode) {
    case 1: return {TajoutPage::fusion};
    case 2: return {TajoutPage::programmeAcquisition};
    case 4: return {TajoutPage::fenetre, "OptiqueForm", true, false};
    case 5: return {TajoutPage::simulation};
    case 6: return {TajoutPage::video};
    case 7: return {TajoutPage::fenetre, "WaveForm", true, false};
    case 8: return {TajoutPage::fenetre, "ChronoForm", true, false};
    case 9: return {TajoutPage::fenetre, "CourbesForm", true, false};
    case 10: return {TajoutPage::fenetre, "ArduinoForm", true, true};
    case 11: return {TajoutPage::fenetre, "ArduinoOscilloForm", true, true};
    default: return {TajoutPage::pageVierge};
  }
}

namespace {

// An empty file name counts as a failure, and the && then skips the writer. An exception from the
// writer gives the same false result, so callers have one case to handle. The user sees the fixed
// message, not the text in erreur.
bool ecritCopieGroupement() {
  std::string erreur;
  bool ok = false;
  try {
    ok = !nomFichierAvantGroupement.empty() && EcritDocumentKw3(nomFichierAvantGroupement, erreur, true);
  } catch (...) {
    ok = false;
  }
  if (!ok) AfficheErreur(messageCopieGroupement);
  return ok;
}

// The last page has no points but its constants were typed for it (they
// differ from the page before, or are set on a first page): it is a page of
// its own, which the new page must not take over.
bool constantesSaisiesDerniere() {
  if (NbrePages < 1 || !pages[NbrePages] || pages[NbrePages]->nmes() > 0) return false;
  const Tpage& derniere = *pages[NbrePages];
  const Tpage* avant = NbrePages > 1 ? pages[NbrePages - 1] : nullptr;
  for (int k = 0; k < NbreConstExp; ++k) {
    const auto i = static_cast<std::size_t>(indexConstExp[static_cast<std::size_t>(k)]);
    if (i >= derniere.ValeurConst.size()) continue;
    const double v = derniere.ValeurConst[i];
    // With no earlier value to compare, NaN means a constant that is not set, so any number here
    // was typed.
    if (!avant || i >= avant->ValeurConst.size()) {
      if (!std::isnan(v)) return true;
      continue;
    }
    const double a = avant->ValeurConst[i];
    // NaN differs from itself, so two unset values need their own test: 9.8 against NaN is a
    // change, NaN against NaN is not.
    if (v != a && !(std::isnan(v) && std::isnan(a))) return true;
  }
  return false;
}

}  // namespace

TpageAjoutee AjoutePageVierge() {
  TpageAjoutee r;
  if (DocumentOccupe()) return r;
  // Asked before the add, because it examines the last page. When true, NouvellePage is called
  // directly and the MaxPages limit is tested here; otherwise AjoutePage does the work.
  const bool nouvelle = constantesSaisiesDerniere();
  if (nouvelle ? NbrePages >= MaxPages || !NouvellePage() : !AjoutePage()) return r;
  r.ajoutee = true;
  ConstantesPagePrecedente(NbrePages, false);
  r.constantes = NbreConstExp > 0;
  return r;
}

TpageAjoutee AjoutePageSimulee() {
  TpageAjoutee r;
  if (DocumentOccupe() || NbrePages < 1 || !pages[1] || !AjoutePage()) return r;
  r.ajoutee = true;
  ConstantesPagePrecedente(NbrePages, false);
  r.constantes = NbreConstExp > 0;
  Tpage& p = *pages[NbrePages];
  // When the page obtained is page 1 itself, there is nothing to copy.
  if (&p != pages[1]) {
    const Tpage& premiere = *pages[1];
    const int n = premiere.nmes();
    p.setNmes(n);
    const auto x = static_cast<std::size_t>(indexVariab[0]);
    if (NbreVariab > 0 && x < p.ValeurVar.size()) {
      TVecteur& cible = p.ValeurVar[x];
      const TVecteur& source = premiere.ValeurVar[x];
      // Only lengthens the column, and the added places hold NaN until a value is copied. With 5
      // source values and n = 3, the column has at least 5 places and the first 3 are copied.
      if (cible.size() < source.size()) cible.resize(source.size(), std::numeric_limits<double>::quiet_NaN());
      for (std::size_t i = 0; i < source.size() && i < static_cast<std::size_t>(n); ++i) cible[i] = source[i];
    }
    p.miniSimulation = premiere.miniSimulation;
    p.maxiSimulation = premiere.maxiSimulation;
  }
  p.Numero = static_cast<TCodePage>(NbrePages);
  // Comes last, once the points, the simulation range and the number it may depend on are in
  // place.
  RecalculP(p);
  return r;
}

bool NouvelleSimulation() {
  if (DocumentOccupe()) return false;
  nomFichierDocument.clear();
  FixeModeAcquisition(acqSimulation);
  OrdreLissage = 3;
  OrdreFiltrage = 2;
  if (!AjoutePage()) return false;
  ResetConfig();
  const TcodeGrandeur t = AjouteExperimentale("t", Variable);
  if (IndexGrandeurValide(t)) {
    grandeurs[t]->setNomUnite("s");
    grandeurs[t]->fonct.genreC = g_experimentale;
  }
  ConstruitListes();
  pages[pageCourante]->AffecteVariableP(false);
  return true;
}

bool SupprimePageCourante() {
  if (!NumeroPageValide(pageCourante) || DocumentOccupe()) return false;
  if (!ConfirmationFmt("Suppression de la page n°%s", pageCourante)) return false;
  SupprimePage(pageCourante, true);
  return true;
}

bool GroupePagesAvecCopie() {
  if (NbrePages < 1 || DocumentOccupe()) return false;
  if (!ecritCopieGroupement()) return false;
  GroupePages();
  FixeModifFichier(true);
  return true;
}

bool GroupeColonnesAvecCopie() {
  if (NbrePages < 2 || DocumentOccupe()) return false;
  if (!Confirmation("Transformer les pages en colonnes")) return false;
  // The copy follows the question, so a refusal writes no file, and precedes the change, so it
  // holds the pages as they were.
  if (!ecritCopieGroupement()) return false;
  GroupePagesColonnes();
  FixeModifFichier(true);
  return true;
}

void CommentaireEditChange(const std::string& texte) {
  if (Tpage* p = PageCouranteOuRien()) p->CommentaireP = texte;
}

void CommPageEditChange(const std::string& texte) {
  if (NbrePages >= 1 && pages[1]) pages[1]->CommentaireP = texte;
}
