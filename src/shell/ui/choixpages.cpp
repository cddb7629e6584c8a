/*
 * Shows the document's pages as a checkable list and turns the ticks back into active pages.
 * prepare fills the list before the dialog is shown; applique reads it afterwards. Closing with OK
 * changes no page by itself: the caller must then call applique.
 */
#include "shell/ui/choixpages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/commandespages.h"

TChoixPagesDlg::TChoixPagesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectPageDlg");
  auto* l = new QVBoxLayout(this);
  liste_ = new QListWidget(this);
  liste_->setObjectName("ListePages");
  l->addWidget(liste_);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKBtn");
  QPushButton* annuler = boutons->addButton("Annuler", QDialogButtonBox::RejectRole);
  annuler->setObjectName("CancelBtn");
  // ActionRole emits neither accepted nor rejected, so this button ticks every page and leaves the
  // dialog open.
  auto* tout = boutons->addButton("&Tout", QDialogButtonBox::ActionRole);
  tout->setObjectName("ToutBtn");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tout, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(Qt::Checked);
  });
  l->addWidget(boutons);
  statut_ = new QLabel(this);
  statut_->setObjectName("StatusBar");
  l->addWidget(statut_);
  resize(320, 360);
}

void TChoixPagesDlg::prepare(const QString& titre, bool avecStatut) {
  setWindowTitle(titre);
  // The dialog can be prepared again: old rows go first, or they would shift the positions
  // applique relies on.
  liste_->clear();
  for (const TligneChoixPage& p : LignesChoixPages()) {
    auto* item = new QListWidgetItem(QString::fromStdString(p.texte), liste_);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(p.active ? Qt::Checked : Qt::Unchecked);
  }
  statut_->setText(avecStatut ? QString::fromUtf8(avertissementGrouper) : QString());
  statut_->setVisible(avecStatut);
}

// Sends one flag per row, in list order: with rows 1 and 3 of three ticked, the vector is true,
// false, true.
bool TChoixPagesDlg::applique() const {
  std::vector<bool> actives;
  for (int i = 0; i < liste_->count(); ++i) actives.push_back(liste_->item(i)->checkState() == Qt::Checked);
  return AppliqueChoixPages(actives);
}
