/*
 * Lets the user edit the meaning, name and unit of data columns in a grid, and links this and two
 * other dialogs to the hooks of the exchange code. The dictionary object does the work:
 * FormActivate loads it and copies its rows into the grid, and OKBtnClick hands the edited cells
 * back for checking. The installed hooks create a new dialog for each call, fill it and run it
 * modally.
 */
#include "docfiles/ui/affectenomdlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "docfiles/echange.h"
#include "docfiles/exporttableau.h"
#include "docfiles/ui/addpageexpdlg.h"
#include "docfiles/ui/selectcolonnedlg.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/ui/boutonsdialogue.h"

TAffecteNomDlg::TAffecteNomDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Définition des noms"));
  StringGrid = new QTableWidget(0, 3, this);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setHorizontalHeaderLabels({QStringLiteral("Signification"), QStringLiteral("Nom"), QStringLiteral("Unité")});
  StringGrid->verticalHeader()->hide();
  StringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Falls back to 8 pixels per character while largeurCar is not set, which makes the first column
  // 14 * 8 = 112 pixels wide.
  const int unite = largeurCar > 0 ? largeurCar : 8;
  StringGrid->setColumnWidth(0, 14 * unite);
  StringGrid->setColumnWidth(1, 8 * unite);
  StringGrid->setColumnWidth(2, 8 * unite);
  TriCB = new QCheckBox(QStringLiteral("Les données sont déjà triées dans le fichier"), this);
  TboutonsFaits faits;
  QDialogButtonBox* boutons =
      BoutonsDialogue(this, {.surAide = [] { AfficheAide(0); }, .surOK = [this] { OKBtnClick(); }}, &faits);
  OKBtn = faits.ok;
  CancelBtn = faits.abandon;
  HelpBtn = faits.aide;
  auto* l = new QVBoxLayout(this);
  l->addWidget(StringGrid);
  l->addWidget(TriCB);
  l->addWidget(boutons);
  HelpBtn->setVisible(AideDisponible());  // no help file: no help button
}

// To be called before exec: the constructor leaves the grid without rows. The dictionary is
// prepared first, since its size sets the row count and its significationEditable decides whether
// the first column can be edited.
void TAffecteNomDlg::FormActivate() {
  dictionnaire.FormCreate(FichierIniUtilisateur);
  dictionnaire.FormActivate();
  TriCB->setChecked(DataTrie);
  StringGrid->setRowCount(static_cast<int>(dictionnaire.grille.size()));
  for (int i = 0; i < StringGrid->rowCount(); ++i) {
    const auto& r = dictionnaire.grille[static_cast<std::size_t>(i)];
    const std::string cellules[3] = {r.signification, r.nom, r.unite};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cellules[c]));
      if (c == 0 && !dictionnaire.significationEditable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      StringGrid->setItem(i, c, item);
    }
  }
}

// Passes all the rows to the dictionary, which accepts or refuses them as a whole; on refusal it
// gives the faulty row in refus.
void TAffecteNomDlg::OKBtnClick() {
  std::vector<TdictionnaireNoms::Tligne> cellules;
  for (int i = 0; i < StringGrid->rowCount(); ++i) {
    auto texte = [&](int c) {
      const QTableWidgetItem* it = StringGrid->item(i, c);
      // A cell without an item reads as empty text.
      return it ? it->text().toStdString() : std::string();
    };
    cellules.push_back({texte(0), texte(1), texte(2)});
  }
  int refus = -1;
  if (!dictionnaire.OKBtnClick(cellules, TriCB->isChecked(), refus)) {
    // Puts the cursor on the name cell of the refused row, for the user to correct it.
    StringGrid->setCurrentCell(refus, 1);
    return;  // the dialog stays open
  }
  accept();
}

// Has to run before the exchange code asks a question through these hooks. The names dialog
// returns nothing to its caller: its outcome goes through the dictionary.
void InstalleDialoguesEchangeQt() {
  dialogueNomsColonnes = [] {
    TAffecteNomDlg dlg;
    dlg.FormActivate();
    dlg.exec();
  };
  dialogueAjoutPage = [](const std::vector<std::string>& actuelles, const std::vector<std::string>& ajoutees) {
    TAddPageExpDlg dlg;
    dlg.remplit(actuelles, ajoutees);
    // The code given to done goes back unchanged: 1, 2 or 6, or 0 when the dialog is dismissed.
    return dlg.exec();
  };
  dialogueSelectionColonnes = [](const std::vector<std::string>& lignes, bool csv) {
    TSelectColonneDlg dlg;
    dlg.FormActivate(lignes, csv);
    TchoixExport c;
    c.ok = dlg.exec() == QDialog::Accepted;
    // The choice is read only after acceptance, and it replaces the whole structure, ok included;
    // after a cancel the caller receives the default values with ok false.
    if (c.ok) c = dlg.choix();
    return c;
  };
}
