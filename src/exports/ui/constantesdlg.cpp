/*
 * Edits the list constantesUniv in a three-column grid. remplit copies the list into the cells;
 * SaveBtnClick goes the other way, reading the cells into a fresh vector that it hands to
 * EnregistreConstantes. Text typed in a cell goes nowhere before that, whereas DefautBtnClick
 * replaces the list at once and fills the grid again.
 */
#include "exports/ui/constantesdlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "exports/constantes.h"
#include "numeric/hooks.h"
#include "numeric/ui/chaineqt.h"

TConstanteUnivDlg::TConstanteUnivDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ConstanteUnivDlg");
  setWindowTitle("Constantes universelles");
  auto* l = new QVBoxLayout(this);
  tableau_ = new QTableWidget(20, 3, this);
  tableau_->setObjectName("Tableau");
  tableau_->setHorizontalHeaderLabels({"Titre", "Aide", "Valeur"});
  tableau_->setColumnWidth(0, 130);
  tableau_->setColumnWidth(1, 252);
  tableau_->setColumnWidth(2, 262);
  l->addWidget(tableau_);
  auto* note = new QLabel("La valeur doit être écrite sous la forme\nnom=valeur_unit", this);
  note->setObjectName("Memo1");
  l->addWidget(note);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* save = boutons->addButton("Enregistrer", QDialogButtonBox::AcceptRole);
  save->setObjectName("SaveBtn");
  save->setDefault(true);
  QPushButton* defaut = boutons->addButton("&Défaut", QDialogButtonBox::ResetRole);
  defaut->setObjectName("DefautBtn");
  l->addWidget(boutons);
  // The button box's own accepted signal is connected to nothing, so a refused save keeps the
  // dialog and the typed text on screen.
  connect(save, &QPushButton::clicked, this, [this] {
    if (SaveBtnClick()) accept();
  });
  connect(defaut, &QPushButton::clicked, this, &TConstanteUnivDlg::DefautBtnClick);
  resize(700, 560);
  remplit();
}

void TConstanteUnivDlg::remplit() {
  tableau_->clearContents();
  const int n = static_cast<int>(constantesUniv.size());
  // Rows are added but not taken away: 25 constants stretch the 20 rows to 25, while 12 leave 8
  // blank rows for new entries.
  if (tableau_->rowCount() < n) tableau_->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    const TconstanteUniv& c = constantesUniv[static_cast<std::size_t>(i)];
    tableau_->setItem(i, 0, new QTableWidgetItem(enQt(c.titre)));
    tableau_->setItem(i, 1, new QTableWidgetItem(enQt(c.hint)));
    tableau_->setItem(i, 2, new QTableWidgetItem(enQt(c.valeur)));
  }
}

bool TConstanteUnivDlg::SaveBtnClick() {
  std::vector<TconstanteUniv> lignes;
  auto cellule = [this](int r, int c) {
    const QTableWidgetItem* it = tableau_->item(r, c);
    // A cell that was never filled has no item, so a null pointer reads as an empty text; blank
    // rows are handed over with the others.
    return it ? it->text().trimmed().toStdString() : std::string();
  };
  for (int r = 0; r < tableau_->rowCount(); ++r) lignes.push_back({cellule(r, 0), cellule(r, 1), cellule(r, 2)});
  std::string erreur;
  if (EnregistreConstantes(lignes, erreur)) return true;
  AfficheErreur(erreur);
  return false;
}

void TConstanteUnivDlg::DefautBtnClick() {
  constantesUniv = ConstantesParDefaut();
  remplit();
}
