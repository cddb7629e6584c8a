/*
 * Lets the user choose what identifies pages: a comment, a side panel and a checkable list of
 * parameters. exec() reloads the controls from coeur before showing the dialog, and accept()
 * copies them back and applies them. Edits stay in the widgets until accept(), so an abandoned
 * dialog leaves coeur's choices as active() loaded them.
 */
#include "graphwindow/ui/identpagesdlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TChoixIdentPagesDlg::TChoixIdentPagesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChoixIdentPagesDlg"));
  setWindowTitle(QStringLiteral("Options d'identification de pages"));
  auto* v = new QVBoxLayout(this);
  CommentaireCB = new QCheckBox(QStringLiteral("Commentaire"), this);
  CommentaireCB->setObjectName(QStringLiteral("CommentaireCB"));
  v->addWidget(CommentaireCB);
  auto* groupe = new QGroupBox(QStringLiteral("Paramètres"), this);
  auto* vg = new QVBoxLayout(groupe);
  ListeConstBox = new QListWidget(groupe);
  ListeConstBox->setObjectName(QStringLiteral("ListeConstBox"));
  vg->addWidget(ListeConstBox);
  v->addWidget(groupe);
  NewIdentPageCB = new QCheckBox(QStringLiteral("panneau latéral"), this);
  NewIdentPageCB->setObjectName(QStringLiteral("NewIdentPageCB"));
  v->addWidget(NewIdentPageCB);
  auto* b = BoutonsDialogue(this);
  v->addWidget(b);
}

void TChoixIdentPagesDlg::active() {
  coeur.InitParam();
  CommentaireCB->setChecked(coeur.commentaire);
  NewIdentPageCB->setChecked(coeur.panneau);
  ListeConstBox->clear();
  // Row i of the list stands for items[i] and coches[i], and accept() relies on this order.
  // InitParam must therefore leave coches at least as long as items.
  for (std::size_t i = 0; i < coeur.items.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(coeur.items[i]), ListeConstBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(coeur.coches[i] ? Qt::Checked : Qt::Unchecked);
  }
}

int TChoixIdentPagesDlg::exec() {
  active();
  return QDialog::exec();
}

void TChoixIdentPagesDlg::accept() {
  coeur.commentaire = CommentaireCB->isChecked();
  coeur.panneau = NewIdentPageCB->isChecked();
  // The double bound keeps the copy inside both the list and coches should their lengths differ;
  // entries beyond the shorter one keep their value.
  for (int i = 0; i < ListeConstBox->count() && i < static_cast<int>(coeur.coches.size()); ++i)
    coeur.coches[static_cast<std::size_t>(i)] = ListeConstBox->item(i)->checkState() == Qt::Checked;
  coeur.Applique();
  QDialog::accept();
}
