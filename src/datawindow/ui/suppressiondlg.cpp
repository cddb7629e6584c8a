/*
 * Runs one modal dialog for several operations on quantities, with the state and the rules held in
 * the operation member. Execute sets the operation and the default name, active refreshes the
 * widgets from them, and accept or reject writes the sort box back before telling the core. The
 * calculation sheet is reached through lireMemo and ecrireMemo, which the owner must both set for
 * it to be updated.
 */
#include "datawindow/ui/suppressiondlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include "numeric/ui/chaineqt.h"
#include "document/tables.h"

TSuppressionDlg::TSuppressionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SuppressionDlg");
  setWindowTitle("Suppression");
  auto* l = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  l->addWidget(Label1);
  l->addWidget(Label2);
  ListeVariableBox = new QListWidget(this);
  ListeVariableBox->setObjectName("ListeVariableBox");
  ListeVariableBox->setSelectionMode(QAbstractItemView::SingleSelection);
  l->addWidget(ListeVariableBox);
  TriCB = new QCheckBox(texteTriCB, this);
  TriCB->setObjectName("TriCB");
  l->addWidget(TriCB);
  auto* boutons = BoutonsDialogue(this);
  // QDialog::accept is virtual, so a double click runs the override below, just as OK does.
  connect(ListeVariableBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  l->addWidget(boutons);
  resize(280, 320);
}

// Refills the widgets for the present operation. operation.Active() goes first, as the sort box,
// the list and the selection are read from operation after it; the selection is set last because
// clear() drops it.
void TSuppressionDlg::active() {
  operation.Active();
  const TtextesOperation& t = TextesOperation(operation.Operation);
  setWindowTitle(t.caption);
  Label1->setText(t.label1);
  Label2->setText(t.label2);
  TriCB->setVisible(operation.TriVisible());
  TriCB->setChecked(operation.TriCB);
  ListeVariableBox->clear();
  for (const std::string& n : operation.Liste()) ListeVariableBox->addItem(enQt(n));
  ListeVariableBox->setCurrentRow(operation.Selection());
}

bool TSuppressionDlg::Execute(Toperation o, const std::string& nomDefaut) {
  operation.Operation = o;
  operation.nomDefaut = nomDefaut;
  active();
  return exec() == QDialog::Accepted;
}

void TSuppressionDlg::accept() {
  operation.TriCB = TriCB->isChecked();
  const QListWidgetItem* i = ListeVariableBox->currentItem();
  // A list can have a current row that is not selected; the core then gets an empty name instead
  // of a quantity the user did not choose.
  const std::string nom = i && i->isSelected() ? i->text().toStdString() : std::string();
  // A phase copy adds a line to the sheet; a deletion removes the lines
  // that use the quantity.
  const bool feuille = (operation.Operation == Toperation::oPhase || operation.Operation == Toperation::oSuppression) &&
                       lireMemo && ecrireMemo;
  std::vector<std::string> memo = feuille ? lireMemo() : std::vector<std::string>{};
  const bool fait = operation.OK(nom, memo);
  // The sheet is written back only after a successful operation, so a refusal leaves its text
  // untouched.
  if (fait && feuille) ecrireMemo(memo);
  // Refused under a computation (and told): the caller has nothing to show.
  if (!fait && DocumentOccupe()) {
    // The base reject is called directly: the override would also run operation.Annule(). Execute
    // returns false.
    QDialog::reject();
    return;
  }
  QDialog::accept();
}

void TSuppressionDlg::reject() {
  operation.TriCB = TriCB->isChecked();
  operation.Annule();
  QDialog::reject();
}

TSuppressionDlg& SuppressionDlg(QWidget* parent) {
  // Kept while its owner lives (the data window or the main window).
  static QPointer<TSuppressionDlg> d;
  // QPointer turns null when the parent destroys the dialog, and the next call makes a new one.
  // While the dialog lives, the parent passed in is ignored.
  if (!d) d = new TSuppressionDlg(parent);
  return *d;
}
