/*
 * Lets the user tick the variables that a table export writes and choose two format options.
 * FormActivate must be called before the dialog is shown, with the lines in the order of
 * indexVariab, because choix() finds a variable by the row of its line. The buttons only accept or
 * reject; the caller then reads the choice.
 */
#include "docfiles/ui/selectcolonnedlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/tables.h"

TSelectColonneDlg::TSelectColonneDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Choix des grandeurs exportées"));
  // With CustomizeWindowHint the window gets just the decorations named here: a title bar without
  // a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  GrandeursListBox = new QListWidget(this);
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setObjectName("OKBtn");
  CancelBtn = new QPushButton(QStringLiteral("&Abandon"), this);
  CancelBtn->setObjectName("CancelBtn");
  CSVCB = new QCheckBox(QStringLiteral("\"Vrai\" CSV"), this);
  ValeursSeulesCB = new QCheckBox(QStringLiteral("Valeurs seules "), this);
  ValeursSeulesCB->setToolTip(QStringLiteral("Pas d'en tête (pour Maple, Mathematica ...)"));
  auto* droite = new QVBoxLayout;
  droite->addWidget(OKBtn);
  droite->addWidget(CancelBtn);
  droite->addWidget(CSVCB);
  droite->addWidget(ValeursSeulesCB);
  droite->addStretch();
  auto* l = new QHBoxLayout(this);
  l->addWidget(GrandeursListBox);
  l->addLayout(droite);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from an empty list with every line ticked, so ticks removed during an earlier export do
// not carry over.
void TSelectColonneDlg::FormActivate(const std::vector<std::string>& lignes, bool csv) {
  GrandeursListBox->clear();
  for (const auto& l : lignes) {
    auto* item = new QListWidgetItem(QString::fromStdString(l), GrandeursListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  CSVCB->setVisible(csv);
  resize(width(), HauteurSelectionColonnes());
}

TchoixExport TSelectColonneDlg::choix() const {
  TchoixExport c;
  // Row k stands for indexVariab[k]: with rows 0 and 2 ticked, SelVariab receives indexVariab[0]
  // and indexVariab[2]. The second bound stops the loop when the list has more rows than there are
  // variables.
  for (int k = 0; k < GrandeursListBox->count() && k < NbreVariab; ++k)
    if (GrandeursListBox->item(k)->checkState() == Qt::Checked) c.SelVariab.push_back(indexVariab[static_cast<std::size_t>(k)]);
  c.csvVrai = CSVCB->isChecked();
  c.valeursSeules = ValeursSeulesCB->isChecked();
  return c;
}
