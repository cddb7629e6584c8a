/*
 * Shows the lines of coeur, a TanimParam, in a grid where row r stands for coeur.lignes[r].
 * active() has coeur prepare its lines and then fills the grid; exec() calls it before each modal
 * run. A click in the last two columns changes coeur at once and rewrites the row, while accept()
 * reads the typed start, end and step back before coeur's OK step.
 */
#include "graph/ui/animparamdlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TAnimParamDlg::TAnimParamDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AnimParamDlg"));
  setWindowTitle(QStringLiteral("Réglage des paramètres d'animation"));
  auto* v = new QVBoxLayout(this);
  ParamGrid = new QTableWidget(0, 6, this);
  ParamGrid->setObjectName(QStringLiteral("ParamGrid"));
  // The column order is shared: ecritLigne writes columns 0 to 5, accept reads 1 to 3, and the
  // click handler reacts from 4 on. Moving a column means changing all of them.
  ParamGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Début"), QStringLiteral("Fin"),
                                        QStringLiteral("Pas"), QStringLiteral("Actif"), QStringLiteral("Exp.")});
  ParamGrid->verticalHeader()->hide();
  ParamGrid->setMinimumWidth(480);
  v->addWidget(ParamGrid);
  auto* note = new QPlainTextEdit(this);
  note->setReadOnly(true);
  note->setFocusPolicy(Qt::NoFocus);
  note->setPlainText(QStringLiteral("Si  Exp. est à :\n"
                                    "-oui : la variation est exponentielle et le pas est le coefficient multiplicateur (>1)\n"
                                    "-non: la variation est linéaire et le pas la valeur ajoutée (>0)"));
  note->setMaximumHeight(70);
  v->addWidget(note);
  auto* boutons = BoutonsDialogue(this, {.nomAbandon = QStringLiteral("DesactiveBtn")});
  v->addWidget(boutons);
  connect(ParamGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
    if (c < 4) return;
    coeur.Bascule(r, c);
    ecritLigne(r);
  });
}

void TAnimParamDlg::ecritLigne(int r) {
  const TanimParam::Tligne& l = coeur.lignes[static_cast<std::size_t>(r)];
  const QString textes[6] = {QString::fromStdString(l.nom),   QString::fromStdString(l.debut),
                             QString::fromStdString(l.fin),   QString::fromStdString(l.pas),
                             l.actif ? QStringLiteral("Oui") : QStringLiteral("Non"),
                             l.exp ? QStringLiteral("Oui") : QStringLiteral("Non")};
  for (int c = 0; c < 6; ++c) {
    auto* item = new QTableWidgetItem(textes[c]);
    // The name and the two Oui/Non cells are enabled but not editable; a click on them still
    // reaches cellClicked. Columns 1 to 3 keep the default flags and can be typed in.
    if (c == 0 || c >= 4) item->setFlags(Qt::ItemIsEnabled);
    // The table takes ownership of the item and deletes the one it replaces.
    ParamGrid->setItem(r, c, item);
  }
}

void TAnimParamDlg::active() {
  coeur.FormActivate();
  // The line count is read after FormActivate, and the rows must exist before ecritLigne puts
  // items into them.
  ParamGrid->setRowCount(static_cast<int>(coeur.lignes.size()));
  for (int r = 0; r < ParamGrid->rowCount(); ++r) ecritLigne(r);
  ParamGrid->resizeColumnsToContents();
}

int TAnimParamDlg::exec() {
  active();
  return QDialog::exec();
}

void TAnimParamDlg::accept() {
  for (int r = 0; r < ParamGrid->rowCount(); ++r) {
    TanimParam::Tligne& l = coeur.lignes[static_cast<std::size_t>(r)];
    // item() is not null here because ecritLigne gave every row its six items. The texts must be
    // in coeur before OKBtnClick runs on it.
    l.debut = ParamGrid->item(r, 1)->text().toStdString();
    l.fin = ParamGrid->item(r, 2)->text().toStdString();
    l.pas = ParamGrid->item(r, 3)->text().toStdString();
  }
  coeur.OKBtnClick();
  QDialog::accept();
}
