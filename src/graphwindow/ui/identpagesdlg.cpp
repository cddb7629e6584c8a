#include "graphwindow/ui/identpagesdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

#include "document/grandeur.h"
#include "document/tables.h"

TChoixIdentPagesDlg::TChoixIdentPagesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChoixIdentPagesDlg"));
  setWindowTitle(QStringLiteral("Options d'identification de pages"));
  auto* v = new QVBoxLayout(this);
  CommentaireCB = new QCheckBox(QStringLiteral("Commentaire de la page"), this);
  CommentaireCB->setObjectName(QStringLiteral("CommentaireCB"));
  CommentaireCB->setChecked(true);
  v->addWidget(CommentaireCB);
  ListeConstBox = new QListWidget(this);
  ListeConstBox->setObjectName(QStringLiteral("ListeConstBox"));
  v->addWidget(ListeConstBox);
  NewIdentPageCB = new QCheckBox(QStringLiteral("Identification dans un panneau"), this);
  NewIdentPageCB->setObjectName(QStringLiteral("NewIdentPageCB"));
  v->addWidget(NewIdentPageCB);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(boutons);
  InitParam();
}

void TChoixIdentPagesDlg::InitParam() {
  QSet<QString> coches;
  for (int i = 0; i < ListeConstBox->count(); ++i)
    if (ListeConstBox->item(i)->checkState() == Qt::Checked) coches.insert(ListeConstBox->item(i)->text());
  ListeConstBox->clear();
  auto ajoute = [&](const std::string& nom, bool parametre) {
    auto* item = new QListWidgetItem(QString::fromStdString(nom), ListeConstBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(coches.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, parametre);
  };
  for (int i = 0; i < NbreConst; ++i) {
    const int k = indexConst[static_cast<std::size_t>(i)];
    if (IndexGrandeurValide(k) && grandeurs[k]) ajoute(grandeurs[k]->nom, false);
  }
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
    if (Tgrandeur* p = parametres[rangParam(ParamNormal)][k]) ajoute(p->nom, true);
}

TchoixIdentPages TChoixIdentPagesDlg::choix() const {
  TchoixIdentPages c;
  c.commentaire = CommentaireCB->isChecked();
  c.panneau = NewIdentPageCB->isChecked();
  for (int i = 0; i < ListeConstBox->count(); ++i) {
    const QListWidgetItem* item = ListeConstBox->item(i);
    const bool coche = item->checkState() == Qt::Checked;
    (item->data(Qt::UserRole).toBool() ? c.parametres : c.constantes).push_back(coche);
  }
  return c;
}
