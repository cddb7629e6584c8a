/*
 * Edits the settings of the data cursors in a modal dialog. exec calls active, which loads the
 * widgets from coeur; accept copies them back and lets OKBtnClick decide how the dialog closes.
 * The widgets that make sense with two cursors alone are shown or hidden together by deuxCurseurs.
 */
#include "graphwindow/ui/reticuledatadlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "graph/ui/boitesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

TReticuleDataDlg::TReticuleDataDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReticuleDataDlg"));
  setWindowTitle(QStringLiteral("Curseur données"));
  auto* v = new QVBoxLayout(this);
  auto* curseurs = new QFormLayout;
  Curseur1CB = new QComboBox(this);
  Curseur1CB->setObjectName(QStringLiteral("Curseur1CB"));
  curseurs->addRow(QStringLiteral("Curseur 1"), Curseur1CB);
  DeuxCurseursCB = new QCheckBox(QStringLiteral("Deux curseurs"), this);
  DeuxCurseursCB->setObjectName(QStringLiteral("DeuxCurseursCB"));
  curseurs->addRow(DeuxCurseursCB);
  Curseur2CB = new QComboBox(this);
  Curseur2CB->setObjectName(QStringLiteral("Curseur2CB"));
  // Kept in a member so that deuxCurseurs can hide the label along with its list.
  labelCurseur2_ = new QLabel(QStringLiteral("Curseur 2"), this);
  curseurs->addRow(labelCurseur2_, Curseur2CB);
  v->addLayout(curseurs);
  auto* aff = new QGroupBox(QStringLiteral("Affichage"), this);
  auto* va = new QVBoxLayout(aff);
  // Takes the member pointer by reference so that the new check box is stored in it. The boxes
  // appear in the order of the calls.
  auto cas = [&](QCheckBox*& c, const char* nom, const char* texte) {
    c = new QCheckBox(QString::fromUtf8(texte), aff);
    c->setObjectName(QString::fromLatin1(nom));
    va->addWidget(c);
  };
  cas(XCB, "XCB", "Abscisse");
  cas(YCB, "YCB", "Ordonnée");
  cas(PenteCB, "PenteCB", "Pente");
  cas(DeltaXCB, "DeltaXCB", "Ecart abscisse");
  cas(deltaYCB, "deltaYCB", "Ecart ordonnée");
  cas(ReticuleCB, "ReticuleCB", "Réticule");
  ReticuleCB->setToolTip(QStringLiteral("Trace ou non un réticule pour repérer"));
  cas(GridCB, "GridCB", "Tableau de valeurs");
  v->addWidget(aff);
  auto* look = new QFormLayout;
  TangenteColor = CreeBoiteCouleur(this, QStringLiteral("TangenteColor"));
  look->addRow(QStringLiteral("Couleur"), TangenteColor);
  LigneCombo = CreeBoiteTrait(this, QStringLiteral("LigneCombo"));
  LigneCombo->setToolTip(QStringLiteral("Lignes de rappel"));
  look->addRow(QStringLiteral("Lignes de rappel"), LigneCombo);
  v->addLayout(look);
  auto* boutons = BoutonsDialogue(this, {.aide = 59});
  v->addWidget(boutons);
  // toggled fires when the state changes, whether by a click or by setChecked.
  connect(DeuxCurseursCB, &QCheckBox::toggled, this, [this](bool b) { deuxCurseurs(b); });
}

// Hiding leaves the check states alone, so accept still reads PenteCB, DeltaXCB and deltaYCB when
// one cursor is chosen.
void TReticuleDataDlg::deuxCurseurs(bool deux) {
  for (QWidget* w : std::initializer_list<QWidget*>{labelCurseur2_, Curseur2CB, PenteCB, DeltaXCB, deltaYCB})
    w->setVisible(deux);
}

// Fills the widgets from coeur, once FormActivate has run.
void TReticuleDataDlg::active() {
  coeur.FormActivate();
  const TreticuleData& c = coeur;
  ReticuleCB->setChecked(c.reticule);
  ChoisitCouleur(TangenteColor, c.couleur);
  // The style's numeric value serves as the list index, and accept casts the index back, so the
  // list order must match TPenStyle.
  LigneCombo->setCurrentIndex(c.style);
  GridCB->setChecked(c.tableau);
  // Cleared first, or a second opening would append the names again. Both lists follow ListeVar,
  // so choix1 and choix2 are positions in it.
  for (QComboBox* b : {Curseur1CB, Curseur2CB}) {
    b->clear();
    for (const std::string& n : c.ListeVar) b->addItem(QString::fromStdString(n));
  }
  // Set after filling, because adding the first entry to an empty list already selects index 0.
  Curseur1CB->setCurrentIndex(c.choix1);
  Curseur2CB->setCurrentIndex(c.choix2);
  DeuxCurseursCB->setChecked(c.deuxCurseurs);
  XCB->setChecked(c.x);
  YCB->setChecked(c.y);
  PenteCB->setChecked(c.pente);
  DeltaXCB->setChecked(c.deltaX);
  deltaYCB->setChecked(c.deltaY);
  // Called directly because setChecked emits nothing when the box already had that state, as at a
  // first opening with one cursor.
  deuxCurseurs(c.deuxCurseurs);
}

int TReticuleDataDlg::exec() {
  active();
  return QDialog::exec();
}

// Everything is copied before OKBtnClick, which judges the values held in coeur. When it returns
// false the dialog closes with the rejected result instead of staying open.
void TReticuleDataDlg::accept() {
  TreticuleData& c = coeur;
  c.tableau = GridCB->isChecked();
  // A list without a selection gives -1, which becomes style 0. The cursor choices below keep
  // their -1.
  c.style = static_cast<TPenStyle>(std::max(0, LigneCombo->currentIndex()));
  c.choix1 = Curseur1CB->currentIndex();
  c.choix2 = Curseur2CB->currentIndex();
  c.deuxCurseurs = DeuxCurseursCB->isChecked();
  c.x = XCB->isChecked();
  c.y = YCB->isChecked();
  c.pente = PenteCB->isChecked();
  c.deltaX = DeltaXCB->isChecked();
  c.deltaY = deltaYCB->isChecked();
  c.couleur = CouleurChoisie(TangenteColor);
  c.reticule = ReticuleCB->isChecked();
  if (c.OKBtnClick()) QDialog::accept();
  else QDialog::reject();
}
