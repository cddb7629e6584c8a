// The data window's commands that open the quantity dialogs: "Ajouter",
// "Sup. colonne", "Trier", "Continuité", the page sort of the Paramètres
// tab and a double click on a header. Each changes the document: refused
// under a computation before its dialog opens.
#include <QCoreApplication>
#include <QTableView>
#include <QTimer>

#include "computation/feuille.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modifdlg.h"
#include "datawindow/ui/nouvellegrandeurdlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"

namespace {

// The quantity of the current column of the value table (first quantity when none).
int grandeurColonneCourante(const TtableauVariab& t, const QTableView* vue) {
  bool incertitude = false;
  // The view counts columns from 0 and GrandeurColonne is asked from 1, so current column 2
  // becomes 3. Without a view or a current cell, column 1 is asked.
  const int c = vue && vue->currentIndex().isValid() ? vue->currentIndex().column() + 1 : 1;
  const int g = t.GrandeurColonne(c, incertitude);
  // The fallback 0 is a usable index only when the document has at least one quantity, so callers
  // test NbreGrandeurs or IndexGrandeurValide before using it on grandeurs.
  return IndexGrandeurValide(g) ? g : 0;
}

}  // namespace

void TFValeurs::AddBtnClick() {
  if (!DocumentLibre()) return;
  TNewVarDlg d(this);
  d.Initialise(GenreInitialNouvelle(coeur_.onglet == Tonglet::parametres, coeur_.onglet == Tonglet::expressions));
  if (d.exec() != QDialog::Accepted) return;
  // Stopped only once the dialog is accepted: a cancel leaves a pending timer as it was.
  majTimer_->stop();
  AjouteNouvelleGrandeur(coeur_, d.donnees);
  // Nothing is compiled here: the result already kept in derniereCompilation is shown, and only
  // when the new quantity called for a compile.
  if (d.donnees.Arecompiler) afficheCompilation(coeur_.derniereCompilation);
  coeur_.tableau.MajGridVariab = true;
  TraceGrid();
}

void TFValeurs::DeleteBtnClick() {
  if (!DocumentLibre()) return;
  // The quantity under the current column, taken before the pending sheet is
  // applied (that rebuilds the table and its selection).
  int k = 0;
  if (coeur_.onglet == Tonglet::parametres) {
    const int c = grilleParam_->currentIndex().isValid() ? grilleParam_->currentIndex().column() : 0;
    // Each quantity takes k() neighbouring columns. With k() at 2, columns 0 and 1 give position
    // 0, columns 2 and 3 position 1.
    const int pos = c / coeur_.grilles.k();
    k = pos < NbreConst ? indexConst[static_cast<std::size_t>(pos)] : 0;
  } else if (coeur_.onglet == Tonglet::tableau) {
    k = grandeurColonneCourante(coeur_.tableau, grilleVariab_);
  }
  // The name is carried over rather than the index, because applying the sheet can renumber the
  // quantities or remove this one. It is looked up again afterwards, and the command stops if it
  // no longer exists.
  const std::string nom = IndexGrandeurValide(k) ? grandeurs[k]->nom : std::string();
  MajBtnClick();
  // Lets events already posted run before the name is looked up and the dialog opens.
  QCoreApplication::processEvents();
  k = IndexNom(nom);
  if (!IndexGrandeurValide(k)) return;
  TSuppressionDlg& d = SuppressionDlg(this);
  d.lireMemo = [this] { return Memo(); };
  d.ecrireMemo = [this](const std::vector<std::string>& m) { setMemo(m); };
  if (!d.Execute(Toperation::oSuppression, grandeurs[k]->nom)) return;
  // Set before CompileExpressions, and the grid is drawn last so that it shows the state after the
  // compile.
  coeur_.feuille.Recompiler = true;
  coeur_.tableau.MajGridVariab = true;
  afficheCompilation(coeur_.CompileExpressions());
  TraceGrid();
}

void TFValeurs::TriBtnClick() {
  if (!DocumentLibre()) return;
  // The same command serves two tabs: it sorts pages on the parameters tab, sorts by the current
  // column's quantity on the table tab, and does nothing on the expressions tab.
  if (coeur_.onglet == Tonglet::parametres) {
    TriPageBtnClick();
    return;
  }
  if (coeur_.onglet != Tonglet::tableau || NbreGrandeurs == 0) return;
  const int k = grandeurColonneCourante(coeur_.tableau, grilleVariab_);
  TSuppressionDlg& d = SuppressionDlg(this);
  d.lireMemo = [this] { return Memo(); };
  d.ecrireMemo = [this](const std::vector<std::string>& m) { setMemo(m); };
  if (!d.Execute(Toperation::oTriVariable, grandeurs[k]->nom)) return;
  coeur_.tableau.MajGridVariab = true;
  TraceGrid();
}

void TFValeurs::TriPageBtnClick() {
  if (!DocumentLibre()) return;
  const int c = grilleParam_->currentIndex().isValid() ? grilleParam_->currentIndex().column() : 0;
  const int pos = c / coeur_.grilles.k();
  std::string nom;
  // Constants come first in the grid. Past them the name comes from slot 1, parameters being
  // counted from 1. With neither, nom stays empty and the dialog still opens.
  if (pos < NbreConst) nom = grandeurs[indexConst[static_cast<std::size_t>(pos)]]->nom;
  else if (NbreParametres[ParamNormal] > 0 && parametres[rangParam(ParamNormal)][1])
    nom = parametres[rangParam(ParamNormal)][1]->nom;
  TSuppressionDlg& d = SuppressionDlg(this);
  // The page sort gets no access to the sheet's text. The dialog is obtained by reference, so
  // callbacks set by another command are cleared rather than left in place.
  d.lireMemo = {};
  d.ecrireMemo = {};
  if (d.Execute(Toperation::oTriPage, nom)) TraceGrid();
}

void TFValeurs::PhaseBtnClick() {
  if (!DocumentLibre()) return;
  // Needed before grandeurs[k] below: with no quantity at all, even the fallback index 0 would be
  // out of range.
  if (NbreGrandeurs == 0) return;
  const int k = grandeurColonneCourante(coeur_.tableau, grilleVariab_);
  TSuppressionDlg& d = SuppressionDlg(this);
  d.lireMemo = [this] { return Memo(); };
  d.ecrireMemo = [this](const std::vector<std::string>& m) { setMemo(m); };
  if (!d.Execute(Toperation::oPhase, grandeurs[k]->nom)) return;
  coeur_.tableau.MajGridVariab = true;
  TraceGrid();
}

// The header handlers pass g for a parameter and leave it null for a quantity or a constant. True
// means the dialog was accepted, even if it reports no modification.
bool TFValeurs::ModifGrandeur(int index, Tgrandeur* g) {
  if (!DocumentLibre()) return false;
  TModifDlg d(this);
  d.lireMemo = [this] { return Memo(); };
  d.ecrireMemo = [this](const std::vector<std::string>& m) { setMemo(m); };
  d.Prepare(index, g);
  if (d.exec() != QDialog::Accepted) return false;
  coeur_.tableau.MajGridVariab = true;
  // Quantity 0 gets this extra step, done before the compile and the redraw. The sheet is compiled
  // again only if the dialog reports a modification.
  if (index == 0) AffecteVarTri();
  if (d.modification()) afficheCompilation(coeur_.CompileExpressions());
  TraceGrid();
  return true;
}

void TFValeurs::EnteteVariabDoubleClic(int section) {
  bool incertitude = false;
  // Header sections start at 0, hence the + 1. The uncertainty flag is required by the call but
  // not used: only the quantity counts here.
  const int g = coeur_.tableau.GrandeurColonne(section + 1, incertitude);
  if (IndexGrandeurValide(g)) ModifGrandeur(g);
}

void TFValeurs::EnteteParamDoubleClic(int section) {
  // With k() at 2 and 3 constants, section 5 gives position 2, the last constant, while section 7
  // gives position 3 and so p = 1, the first parameter.
  const int pos = section / coeur_.grilles.k();
  if (pos < NbreConst) {
    ModifGrandeur(indexConst[static_cast<std::size_t>(pos)]);
    return;
  }
  const int p = pos - NbreConst + 1;
  if (p < 1 || p > NbreParametres[ParamNormal]) return;
  ModifGrandeur(IndexParam(ParamNormal, p), parametres[rangParam(ParamNormal)][static_cast<std::size_t>(p)]);
}

void TFValeurs::EnteteParamGlbDoubleClic(int section) {
  // Same layout as the page parameters, with the global counts and tables. With k() at 1 and 2
  // global constants, section 3 gives p = 2. A section past the last parameter is ignored.
  const int pos = section / coeur_.grilles.k();
  if (pos >= 0 && pos < NbreConstGlb) {
    ModifGrandeur(indexConstGlb[static_cast<std::size_t>(pos)]);
    return;
  }
  const int p = pos - NbreConstGlb + 1;
  if (p < 1 || p > NbreParametres[ParamGlb]) return;
  ModifGrandeur(IndexParam(ParamGlb, p), parametres[rangParam(ParamGlb)][static_cast<std::size_t>(p)]);
}
