/*
 * Two dialogs serve a change of origin: one asks how to apply it, the other which resulting
 * parameters to save and under what names. The first is run through execute(), which prepares the
 * texts for a point index and returns the button chosen. The second shows the offered items of its
 * core as table rows, and accept() reads the rows back in the same order. It closes only once the
 * core takes the entries; otherwise it stays open on the name that was refused.
 */
#include "graphwindow/ui/originedlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

TOrigineDlg::TOrigineDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OrigineDlg"));
  setWindowTitle(QStringLiteral("Changement d'origine"));
  setMinimumWidth(320);  // the buttons' texts hold the quantity's name
  auto* v = new QVBoxLayout(this);
  TempsCourantBtn = new QPushButton(this);
  TempsCourantBtn->setObjectName(QStringLiteral("TempsCourantBtn"));
  NouveauTempsBtn = new QPushButton(this);
  NouveauTempsBtn->setObjectName(QStringLiteral("NouveauTempsBtn"));
  escapeBtn = new QPushButton(QStringLiteral("&Abandon"), this);
  escapeBtn->setObjectName(QStringLiteral("escapeBtn"));
  for (QPushButton* b : {TempsCourantBtn, NouveauTempsBtn, escapeBtn}) v->addWidget(b);
  connect(TempsCourantBtn, &QPushButton::clicked, this, [this] {
    // The answer is stored before accept(), because execute() reads it as soon as exec() returns.
    reponse_ = tempsCourant;
    accept();
  });
  connect(NouveauTempsBtn, &QPushButton::clicked, this, [this] {
    reponse_ = nouveauTemps;
    accept();
  });
  connect(escapeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrigineDlg::active(int index) {
  // The index is set before FormActivate, which prepares the core for the current opening; the
  // button texts are read only afterwards.
  coeur.index = index;
  coeur.FormActivate();
  TempsCourantBtn->setText(QString::fromStdString(coeur.texteTempsCourant));
  NouveauTempsBtn->setText(QString::fromStdString(coeur.texteNouveauTemps));
  reponse_ = abandon;
}

TOrigineDlg::Treponse TOrigineDlg::execute(int index) {
  active(index);
  // Closing the window or pressing Escape rejects the dialog, so it gives abandon just like the
  // button.
  return exec() == QDialog::Accepted ? reponse_ : abandon;
}

// ---- "Sauvegarde de la position" ----------------------------------------------------------

TSavePositionDlg::TSavePositionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SavePositionDlg"));
  setWindowTitle(QStringLiteral("Sauvegarde de la position"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Paramètres à sauver"), this));
  ParamListBox = new QTableWidget(0, 3, this);
  ParamListBox->setObjectName(QStringLiteral("ParamListBox"));
  ParamListBox->setHorizontalHeaderLabels({QString(), QStringLiteral("Nom"), QStringLiteral("Signification")});
  ParamListBox->setToolTip(QStringLiteral("Cocher les paramètres à sauvegarder"));
  ParamListBox->verticalHeader()->hide();
  ParamListBox->horizontalHeader()->setStretchLastSection(true);
  ParamListBox->setMinimumWidth(460);
  v->addWidget(ParamListBox);
  auto* boutons = BoutonsDialogue(this, {.aide = 62});
  v->addWidget(boutons);
}

void TSavePositionDlg::active() {
  coeur.FormActivate();
  ParamListBox->setRowCount(0);
  for (const auto& it : coeur.items) {
    // Items not offered get no row, so row numbers and item indexes can differ; accept() must skip
    // the same items to stay aligned.
    if (!it.offert) continue;
    const int r = ParamListBox->rowCount();
    ParamListBox->insertRow(r);
    auto* libelle = new QTableWidgetItem(QString::fromStdString(it.texte));
    // These flags leave out ItemIsEditable, so the text beside the check box cannot be changed. A
    // row that is not active is also disabled, and its name and meaning are shown blank.
    libelle->setFlags(Qt::ItemIsUserCheckable | (it.actif ? Qt::ItemIsEnabled : Qt::NoItemFlags));
    libelle->setCheckState(it.coche ? Qt::Checked : Qt::Unchecked);
    ParamListBox->setItem(r, 0, libelle);
    for (int c : {1, 2}) {
      auto* e = new QTableWidgetItem(QString::fromStdString(it.actif ? (c == 1 ? it.nom : it.signif) : std::string()));
      if (!it.actif) e->setFlags(Qt::NoItemFlags);
      ParamListBox->setItem(r, c, e);
    }
  }
  ParamListBox->resizeColumnToContents(0);
}

int TSavePositionDlg::exec() {
  active();
  return QDialog::exec();
}

void TSavePositionDlg::accept() {
  int r = 0;
  for (auto& it : coeur.items) {
    if (!it.offert) continue;
    it.coche = ParamListBox->item(r, 0)->checkState() == Qt::Checked;
    // Spaces around the name are dropped before the core checks it; the meaning is kept as typed.
    it.nom = ParamListBox->item(r, 1)->text().trimmed().toStdString();
    it.signif = ParamListBox->item(r, 2)->text().toStdString();
    ++r;
  }
  if (!coeur.OKBtnClick()) {
    int ligne = 0;
    // Turns the refused item's index into its table row by counting the offered items before it.
    // With items offered, not offered, offered and itemRefuse = 2, the sum is 1, the second row.
    for (int i = 0; i < coeur.itemRefuse; ++i) ligne += coeur.items[static_cast<std::size_t>(i)].offert;
    ParamListBox->setCurrentCell(ligne, 1);
    ParamListBox->editItem(ParamListBox->item(ligne, 1));
    // Returning without QDialog::accept() keeps the dialog open, with the refused name being
    // edited.
    return;
  }
  QDialog::accept();
}
