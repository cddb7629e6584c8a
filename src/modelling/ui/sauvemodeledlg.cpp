// The saving dialogs of a modelling.
#include "modelling/ui/sauvemodeledlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

// The buttons that save first call litNoms, because the names typed in the grid reach the core
// only through it. The dialog closes after a save, except when SauveValeurs returns false.
TSaveModeleDlg::TSaveModeleDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(titreSauveModele));
  auto* l = new QVBoxLayout(this);
  ModeleGrid = new QTableWidget(0, 2);
  ModeleGrid->setHorizontalHeaderLabels({QStringLiteral("Modèle"), QStringLiteral("Nom")});
  ModeleGrid->horizontalHeader()->setStretchLastSection(false);
  ModeleGrid->setColumnWidth(1, 6 * fontMetrics().height());
  ModeleGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  l->addWidget(ModeleGrid);
  auto* BtnPanel = new QVBoxLayout;
  // Created without text: its caption depends on the names and comes from the core, in
  // FormActivate and after each edit of the first name.
  SauveValeurBtn = new QPushButton;
  SauveParamBtn = new QPushButton(QString::fromUtf8(texteSauveParamPage));
  SauveParamGlbBtn = new QPushButton(QString::fromUtf8(texteSauveParamGlb));
  CancelBtn = new QPushButton(QStringLiteral("Annuler"));
  HelpBtn = new QPushButton(QStringLiteral("Aide"));
  for (auto* b : {SauveValeurBtn, SauveParamBtn, SauveParamGlbBtn, CancelBtn, HelpBtn}) BtnPanel->addWidget(b);
  l->addLayout(BtnPanel);
  // Reacts to the name cell of the first row alone. The new name must be in the core before
  // TexteBoutonValeurs is asked for the caption.
  connect(ModeleGrid, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (c == 1 && r == 0) {
      litNoms();
      SauveValeurBtn->setText(enQt(sauve.TexteBoutonValeurs()));
    }
  });
  connect(SauveValeurBtn, &QPushButton::clicked, this, [this] {
    litNoms();
    if (sauve.SauveValeurs()) {
      accept();
    } else {
      // On refusal the dialog stays open with the first name selected, ready to be corrected.
      ModeleGrid->setCurrentCell(0, 1);
      ModeleGrid->setFocus();
    }
  });
  connect(SauveParamBtn, &QPushButton::clicked, this, [this] {
    litNoms();
    sauve.SauveParametres();
    accept();
  });
  connect(SauveParamGlbBtn, &QPushButton::clicked, this, [this] {
    litNoms();
    sauve.SauveParametresGlobal();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideSauveModele); });
  FormActivate();
}

// Asks the core for its current models and names, then rebuilds the grid. The lists noms and
// textesModeles are read with the same index, so textesModeles must be at least as long as noms.
void TSaveModeleDlg::FormActivate() {
  sauve.Active();
  // Each setItem would emit cellChanged. On a second call, filling the first name would run
  // litNoms while the lower rows still hold old items, and their text would overwrite the fresh
  // names in the core.
  const QSignalBlocker bloque(ModeleGrid);
  ModeleGrid->setRowCount(static_cast<int>(sauve.noms.size()));
  for (int r = 0; r < static_cast<int>(sauve.noms.size()); ++r) {
    auto* modele = new QTableWidgetItem(enQt(sauve.textesModeles[static_cast<std::size_t>(r)]));
    // Model texts are read-only; the names in column 1 stay editable.
    modele->setFlags(modele->flags() & ~Qt::ItemIsEditable);
    ModeleGrid->setItem(r, 0, modele);
    ModeleGrid->setItem(r, 1, new QTableWidgetItem(enQt(sauve.noms[static_cast<std::size_t>(r)])));
  }
  // Set by hand, as the blocked signals did not update it.
  SauveValeurBtn->setText(enQt(sauve.TexteBoutonValeurs()));
}

// Copies the typed names to the core without their outer blanks. The loop stops at the shorter of
// grid and list, and a cell without an item leaves the core's name as it was.
void TSaveModeleDlg::litNoms() {
  for (int r = 0; r < ModeleGrid->rowCount() && r < static_cast<int>(sauve.noms.size()); ++r)
    if (QTableWidgetItem* it = ModeleGrid->item(r, 1))
      sauve.noms[static_cast<std::size_t>(r)] = it->text().trimmed().toStdString();
}

TSaveParamDlg::TSaveParamDlg(bool modeleParPage, QWidget* parent) : QDialog(parent) {
  // Set before FormActivate, at the end of this constructor, calls sauve.Active().
  sauve.modeleParPage = modeleParPage;
  setWindowTitle(QString::fromUtf8(titreSauveParam));
  auto* l = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QStringLiteral("Paramètres à sauver"));
  auto* lg = new QVBoxLayout(groupe);
  ParamListBox = new QListWidget;
  ParamListBox->setToolTip(QStringLiteral("Cocher les paramètres à sauvegarder"));
  lg->addWidget(ParamListBox);
  l->addWidget(groupe);
  auto* memo = new QLabel(QStringLiteral("Transforme\nles paramètres de modélisation \nen paramètres expérimentaux."));
  l->addWidget(memo);
  TboutonsFaits faits;
  QDialogButtonBox* barre = BoutonsDialogue(
      this, {.aide = aideSauveModele,
             .surOK =
                 [this] {
                   // Row i of the list stands for parametres[i], the order in which FormActivate
                   // filled it; second holds the tick. The ticks must be copied before Valide
                   // runs.
                   for (int i = 0; i < ParamListBox->count() && i < static_cast<int>(sauve.parametres.size()); ++i)
                     sauve.parametres[static_cast<std::size_t>(i)].second =
                         ParamListBox->item(i)->checkState() == Qt::Checked;
                   sauve.Valide();
                   accept();
                 },
             .libelleAide = QStringLiteral("Aide")},
      &faits);
  OKBtn = faits.ok;
  CancelBtn = faits.abandon;
  HelpBtn = faits.aide;
  l->addWidget(barre);
  FormActivate();
}

// Rebuilds the list from the core, so ticks not confirmed by OK are lost. Giving the list to the
// item's constructor appends the item and makes the list its owner.
void TSaveParamDlg::FormActivate() {
  sauve.Active();
  ParamListBox->clear();
  for (const auto& [nom, coche] : sauve.parametres) {
    auto* it = new QListWidgetItem(enQt(nom), ParamListBox);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
  }
}
