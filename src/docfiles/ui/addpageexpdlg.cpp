/*
 * Builds a modal question that shows two lists of variable names one above the other, the
 * document's and those to add, and lets the user choose between three outcomes. The caller fills
 * the grid with remplit, then runs exec, whose result is the code that the clicked button passed
 * to done.
 */
#include "docfiles/ui/addpageexpdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TAddPageExpDlg::TAddPageExpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ajout d'une page expérimentale"));
  auto* panel1 = new QLabel(QStringLiteral("Variables expérimentales actuelles"), this);
  Grid = new QTableWidget(2, 0, this);
  Grid->setObjectName("Grid");
  // The grid is for reading only: disabled, it takes neither focus nor edits.
  Grid->setEnabled(false);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(128);
  Grid->verticalHeader()->setDefaultSectionSize(48);
  auto* panel2 = new QLabel(QStringLiteral("Variables expérimentales à ajouter comme nouvelle page"), this);
  OKbtn = new QPushButton(QStringLiteral("&OK"), this);
  OKbtn->setObjectName("OKbtn");
  AddBtn = new QPushButton(QStringLiteral("Ajouter comme nouveau &fichier"), this);
  AddBtn->setObjectName("AddBtn");
  escBtn = new QPushButton(QStringLiteral("&Abandon"), this);
  escBtn->setObjectName("escBtn");
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(OKbtn);
  boutons->addWidget(AddBtn);
  boutons->addWidget(escBtn);
  auto* l = new QVBoxLayout(this);
  l->addWidget(panel1);
  l->addWidget(Grid);
  l->addWidget(panel2);
  l->addLayout(boutons);
  // Each button ends exec with its own code. Closing the window or pressing Escape goes through
  // QDialog's reject instead and returns 0, not resultatAbandon.
  connect(OKbtn, &QPushButton::clicked, this, [this] { done(resultatOK); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { done(resultatNouveauFichier); });
  connect(escBtn, &QPushButton::clicked, this, [this] { done(resultatAbandon); });
}

void TAddPageExpDlg::remplit(const std::vector<std::string>& actuelles,
                             const std::vector<std::string>& ajoutees) {
  // The grid starts without columns, so they are created before any cell is set. The longer list
  // decides: 3 current names and 5 added ones give 5 columns, the last two empty in row 0. The
  // table owns the items it is given.
  Grid->setColumnCount(static_cast<int>(std::max(actuelles.size(), ajoutees.size())));
  for (std::size_t c = 0; c < actuelles.size(); ++c)
    Grid->setItem(0, static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(actuelles[c])));
  for (std::size_t c = 0; c < ajoutees.size(); ++c)
    Grid->setItem(1, static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(ajoutees[c])));
}
