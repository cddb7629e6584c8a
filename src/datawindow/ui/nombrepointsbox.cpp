/*
 * Lets the user choose a new number of points, either stepped with two arrows or taken as one
 * point in N of the current number. The two text fields are themselves the state: ancien() and
 * nouveau() parse them back, and both give 0 until setAncien has filled them. rafraichit switches
 * between the two ways of choosing.
 */
#include "datawindow/ui/nombrepointsbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "editing/pagescalculees.h"

TnombrePointsBox::TnombrePointsBox(QWidget* parent) : QGroupBox("Changement du nombre de points", parent) {
  auto* g = new QGridLayout(this);
  OldNmesEdit = new QLineEdit(this);
  OldNmesEdit->setObjectName("OldNmesEdit");
  OldNmesEdit->setReadOnly(true);
  OldNmesEdit->setEnabled(false);
  NewNmesEdit = new QLineEdit(this);
  NewNmesEdit->setObjectName("NewNmesEdit");
  NewNmesEdit->setReadOnly(true);
  g->addWidget(new QLabel("Nombre actuel", this), 0, 0);
  g->addWidget(OldNmesEdit, 0, 1);
  g->addWidget(new QLabel("Nouveau nombre", this), 1, 0);
  g->addWidget(NewNmesEdit, 1, 1);
  NmesSpinHaut = new QToolButton(this);
  NmesSpinHaut->setObjectName("NmesSpinHaut");
  NmesSpinHaut->setArrowType(Qt::UpArrow);
  NmesSpinBas = new QToolButton(this);
  NmesSpinBas->setObjectName("NmesSpinBas");
  NmesSpinBas->setArrowType(Qt::DownArrow);
  g->addWidget(NmesSpinHaut, 1, 2);
  g->addWidget(NmesSpinBas, 1, 3);
  UnsurNCB = new QCheckBox("Un point sur", this);
  UnsurNCB->setObjectName("UnsurNCB");
  UnsurNSE = new QSpinBox(this);
  UnsurNSE->setObjectName("UnsurNSE");
  UnsurNSE->setRange(2, 16);
  g->addWidget(UnsurNCB, 2, 0);
  g->addWidget(UnsurNSE, 2, 1);
  for (QToolButton* b : {NmesSpinHaut, NmesSpinBas})
    connect(b, &QToolButton::clicked, this, [this, b] {
      // Steps from the number on display, so repeated clicks add up; the button identity gives the
      // direction.
      NewNmesEdit->setText(QString::number(PasNombrePoints(nouveau(), b == NmesSpinHaut)));
    });
  connect(UnsurNCB, &QCheckBox::toggled, this, &TnombrePointsBox::rafraichit);
  connect(UnsurNSE, &QSpinBox::valueChanged, this, &TnombrePointsBox::rafraichit);
  // Matches the unchecked box at the start, as rafraichit has not run yet.
  UnsurNSE->setVisible(false);
}

void TnombrePointsBox::setAncien(int n) {
  OldNmesEdit->setText(QString::number(n));
  NewNmesEdit->setText(QString::number(n));
  // Needed after the reset: if "Un point sur" is still checked, the new count must be divided
  // again from n.
  rafraichit();
}

int TnombrePointsBox::ancien() const { return OldNmesEdit->text().toInt(); }
int TnombrePointsBox::nouveau() const { return NewNmesEdit->text().toInt(); }
int TnombrePointsBox::unSurN() const { return UnsurNCB->isChecked() ? UnsurNSE->value() : 0; }

void TnombrePointsBox::rafraichit() {
  const bool un = UnsurNCB->isChecked();
  NmesSpinHaut->setVisible(!un);
  NmesSpinBas->setVisible(!un);
  NewNmesEdit->setEnabled(!un);
  UnsurNSE->setVisible(un);
  // Integer division drops the remainder: 100 points with N = 16 give 6. The spin box minimum of 2
  // rules out a zero divisor. Unchecking the box leaves the last result as the starting point for
  // the arrows.
  if (un) NewNmesEdit->setText(QString::number(ancien() / UnsurNSE->value()));
}
