/*
 * Builds the tangent dialog's widgets by hand and moves values between them and coeur, the
 * TchoixTangente that holds the choices. exec() first calls active(), which loads coeur into the
 * widgets; accept() copies the widgets back and then calls coeur.OKBtnClick. The method box and
 * the options button write to coeur as soon as they change, because disposition() asks coeur which
 * parts to show. The other choices are read only in accept().
 */
#include "graphwindow/ui/choixtangentedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "graph/ui/boitesgraphe.h"
#include "numeric/systeme.h"
#include "numeric/ui/boutonsdialogue.h"

// The signals are connected last: filling TangenteCB already changes its current index, and
// disposition() would then use widgets that do not exist yet.
TChoixTangenteDlg::TChoixTangenteDlg(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ChoixTangenteDlg"));
  setWindowTitle(QStringLiteral("Tracé de tangentes"));
  auto* v = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  TangenteCB = new QComboBox(this);
  TangenteCB->setObjectName(QStringLiteral("TangenteCB"));
  // The item order is the value of coeur.methode, which is this box's index; moving an item
  // changes the meaning of the stored choice.
  TangenteCB->addItems({QStringLiteral("Méthode des tangentes (avec clic)"),
                        QStringLiteral("Méthode des tangentes (déplaçables)"), QStringLiteral("Tangente simple")});
  haut->addWidget(TangenteCB, 1);
  OptionsBtn = new QToolButton(this);
  OptionsBtn->setObjectName(QStringLiteral("OptionsBtn"));
  OptionsBtn->setText(QStringLiteral("Options"));
  OptionsBtn->setToolTip(QStringLiteral("Stoechiométrie, couleur ..."));
  OptionsBtn->setCheckable(true);
  haut->addWidget(OptionsBtn);
  v->addLayout(haut);
  SupprCB = new QCheckBox(QStringLiteral("Suppression des tangentes existantes"), this);
  SupprCB->setObjectName(QStringLiteral("SupprCB"));
  v->addWidget(SupprCB);

  Options = new QTabWidget(this);
  auto* calcul = new QWidget;
  auto* fc = new QHBoxLayout(calcul);
  fc->addWidget(new QLabel(QStringLiteral("Nombre de points utilisés\npour le calcul de la dérivée"), calcul));
  NbreEdit = new QLineEdit(calcul);
  NbreEdit->setObjectName(QStringLiteral("NbreEdit"));
  // The number changes only through the two arrow buttons, which go through coeur and then show
  // NbreDerivee again.
  NbreEdit->setReadOnly(true);
  NbreEdit->setMaximumWidth(40);
  fc->addWidget(NbreEdit);
  auto* plus = new QToolButton(calcul);
  plus->setObjectName(QStringLiteral("NbreHautBtn"));
  plus->setArrowType(Qt::UpArrow);
  auto* moins = new QToolButton(calcul);
  moins->setObjectName(QStringLiteral("NbreBasBtn"));
  moins->setArrowType(Qt::DownArrow);
  fc->addWidget(plus);
  fc->addWidget(moins);
  Options->addTab(calcul, QStringLiteral("Calcul"));
  // Kept as a member because disposition() finds the tab by its page, not by a fixed number.
  pageStoech_ = new QWidget;
  auto* fs = new QFormLayout(pageStoech_);
  Burette = new QSpinBox(pageStoech_);
  Burette->setObjectName(QStringLiteral("Burette"));
  // A spin box clamps what it is given: a loaded value of 8 would show as 6 and be stored as 6 by
  // accept().
  Burette->setRange(1, 6);
  Becher = new QSpinBox(pageStoech_);
  Becher->setObjectName(QStringLiteral("Becher"));
  Becher->setRange(1, 6);
  fs->addRow(QStringLiteral("Burette"), Burette);
  fs->addRow(QStringLiteral("Bécher"), Becher);
  Options->addTab(pageStoech_, QStringLiteral("Stoechiomètrie"));
  auto* affichage = new QWidget;
  auto* fa = new QFormLayout(affichage);
  TraitCB = CreeBoiteTrait(affichage, QStringLiteral("TraitCB"));
  fa->addRow(QStringLiteral("Trait"), TraitCB);
  TangenteColor = CreeBoiteCouleur(affichage, QStringLiteral("TangenteColor"));
  fa->addRow(QStringLiteral("Couleur"), TangenteColor);
  LargeurCB = new QComboBox(affichage);
  LargeurCB->setObjectName(QStringLiteral("LargeurCB"));
  // The index is coeur.extension, from 0 for "Sans limite" to 4 for "Très petite".
  LargeurCB->addItems({QStringLiteral("Sans limite"), QStringLiteral("Grande"), QStringLiteral("Moyenne"),
                       QStringLiteral("Petite"), QStringLiteral("Très petite")});
  auto* ll = new QLabel(QStringLiteral("Extension"), affichage);
  labelLargeur_ = ll;
  fa->addRow(ll, LargeurCB);
  GridCB = new QCheckBox(QStringLiteral("Tableau de valeurs"), affichage);
  GridCB->setObjectName(QStringLiteral("GridCB"));
  fa->addRow(GridCB);
  Options->addTab(affichage, QStringLiteral("Affichage"));
  v->addWidget(Options);

  v->addWidget(BoutonsDialogue(this, {.ok = QStringLiteral("OK"), .abandon = QStringLiteral("Annuler")}));

  connect(plus, &QToolButton::clicked, this, [this] {
    coeur.NbreHaut();
    NbreEdit->setText(QString::number(NbreDerivee));
  });
  connect(moins, &QToolButton::clicked, this, [this] {
    coeur.NbreBas();
    NbreEdit->setText(QString::number(NbreDerivee));
  });
  connect(TangenteCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A combo box without a selection reports -1, which is taken as the first method.
    coeur.methode = std::max(0, i);
    disposition();
  });
  connect(OptionsBtn, &QToolButton::toggled, this, [this](bool b) {
    coeur.optionsVisibles = b;
    disposition();
  });
}

// Shows only what the current method and the options button call for, then fits the dialog to it;
// it must run after each change of coeur that affects these tests.
void TChoixTangenteDlg::disposition() {
  Options->setVisible(coeur.optionsVisibles);
  Options->setTabVisible(Options->indexOf(pageStoech_), coeur.stoechiometrieVisible());
  LargeurCB->setVisible(coeur.extensionVisible());
  labelLargeur_->setVisible(coeur.extensionVisible());
  adjustSize();
}

void TChoixTangenteDlg::active() {
  coeur.FormActivate();
  const TchoixTangente& c = coeur;
  TangenteCB->setCurrentIndex(c.methode);
  OptionsBtn->setChecked(c.optionsVisibles);
  LargeurCB->setCurrentIndex(c.extension);
  NbreEdit->setText(QString::number(NbreDerivee));
  GridCB->setChecked(c.tableau);
  ChoisitCouleur(TangenteColor, c.couleur);
  TraitCB->setCurrentIndex(c.style);
  Burette->setValue(c.burette);
  Becher->setValue(c.becher);
  // Called even if the setters above already did so: Qt sends no signal when a value stays the
  // same, so the layout could otherwise be left unset.
  disposition();
}

// Reloads the widgets at each opening, so edits abandoned in an earlier run are replaced by
// coeur's values.
int TChoixTangenteDlg::exec() {
  active();
  return QDialog::exec();
}

void TChoixTangenteDlg::accept() {
  TchoixTangente& c = coeur;
  c.methode = std::max(0, TangenteCB->currentIndex());
  c.suppression = SupprCB->isChecked();
  c.tableau = GridCB->isChecked();
  // The line style is the box's index cast to TPenStyle, so the box must list the styles in the
  // enumeration's order; index 2 becomes the style of value 2.
  c.style = static_cast<TPenStyle>(std::max(0, TraitCB->currentIndex()));
  c.burette = Burette->value();
  c.becher = Becher->value();
  c.extension = std::max(0, LargeurCB->currentIndex());
  c.couleur = CouleurChoisie(TangenteColor);
  // Runs once all the fields are copied, and before the dialog closes with Accepted.
  c.OKBtnClick();
  QDialog::accept();
}
