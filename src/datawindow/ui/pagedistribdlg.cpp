/*
 * Shows the experimental variables as a checklist and passes the checks to DistribuePages as one
 * flag per variable. Row k of the list is the variable of rank k in indexVariabExp, and this order
 * is the only link between the two. The dialog closes whatever the core answers; the document is
 * marked as modified only when pages were made.
 */
#include "datawindow/ui/pagedistribdlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "editing/pagescalculees.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

TPageDistribDlg::TPageDistribDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageDistribDlg");
  setWindowTitle("Distribution des variables d'une page en plusieurs pages");
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel("Grandeurs à conserver dans chaque page", this));
  ParamListBox = new QListWidget(this);
  ParamListBox->setObjectName("ParamListBox");
  ParamListBox->setToolTip("Cocher les paramètres à conserver");
  for (int k = 0; k < NbreVariabExp; ++k) {
    auto* i = new QListWidgetItem(QString::fromStdString(grandeurs[indexVariabExp[static_cast<std::size_t>(k)]]->nom),
                                  ParamListBox);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    // The first experimental variable is the one kept by default.
    i->setCheckState(k == 0 ? Qt::Checked : Qt::Unchecked);
  }
  l->addWidget(ParamListBox);
  auto* boutons = BoutonsDialogue(this, {.aide = 10});
  l->addWidget(boutons);
}

void TPageDistribDlg::accept() {
  std::vector<bool> gardee;
  // The flags are pushed in row order, unchecked rows included, so that gardee[k] still speaks of
  // variable k.
  for (int k = 0; k < ParamListBox->count(); ++k) gardee.push_back(ParamListBox->item(k)->checkState() == Qt::Checked);
  if (DistribuePages(gardee)) FixeModifFichier(true);
  QDialog::accept();
}
