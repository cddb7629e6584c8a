/*
 * Shows the parameters given by ListeParamAffiches as a checklist, each with its present state,
 * and hands the names left checked to ChoisitParametresAffiches on OK. Cancelling changes nothing,
 * since the choice is sent from accept alone.
 */
#include "datawindow/ui/selparamdlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "datawindow/paramaffiches.h"
#include "numeric/ui/boutonsdialogue.h"

TselParamDlg::TselParamDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("selParamDlg");
  setWindowTitle("Paramètres à afficher");
  auto* l = new QVBoxLayout(this);
  ParamListBox = new QListWidget(this);
  ParamListBox->setObjectName("ParamListBox");
  for (const auto& [nom, coche] : ListeParamAffiches()) {
    auto* i = new QListWidgetItem(QString::fromStdString(nom), ParamListBox);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
  }
  l->addWidget(ParamListBox);
  auto* boutons = BoutonsDialogue(this);
  l->addWidget(boutons);
  // sizeHintForRow gives -1 for an empty list; the font height then stands in, so the dialog's
  // height is computed from a positive row height.
  const int hauteurItem = ParamListBox->sizeHintForRow(0) > 0 ? ParamListBox->sizeHintForRow(0) : fontMetrics().height();
  resize(220, HauteurSelParam(ParamListBox->count(), hauteurItem));
}

void TselParamDlg::accept() {
  std::vector<std::string> coches;
  for (int k = 0; k < ParamListBox->count(); ++k)
    if (ParamListBox->item(k)->checkState() == Qt::Checked) coches.push_back(ParamListBox->item(k)->text().toStdString());
  // The whole choice is sent, not the changes: with nothing checked an empty list goes out.
  ChoisitParametresAffiches(coches);
  QDialog::accept();
}
