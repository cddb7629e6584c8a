/*
 * Builds the dialog in code and carries values between its fields and plain structures. Montre
 * fills the fields from the model; Saisie and Noms hand the text back unchecked, and the caller
 * decides what to apply. Montre leaves the names and the number of series alone, so these keep
 * what was last typed or given to FixeNoms.
 */
#include "video/ui/dialogueechellechrono.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"


TEchelleMecaBmpDlg::TEchelleMecaBmpDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("EchelleMecaBmpDlg");
  setWindowTitle("Détermination de l'échelle");
  auto* principal = new QVBoxLayout(this);
  auto* g = new QGridLayout();
  auto edit = [&](const char* nom, const QString& texte) {
    auto* e = new QLineEdit(texte, this);
    e->setObjectName(nom);
    return e;
  };
  NomX = edit("NomX", "X");
  NomY = edit("NomY", "Y");
  NomX->setMaxLength(8);
  NomY->setMaxLength(8);
  UniteEdit = edit("UniteEdit", "m");
  EchelleEdit = edit("EchelleEdit", "");
  nomT = edit("nomT", "t");
  nomT->setMaxLength(8);
  EditT = edit("EditT", "");
  UniteT = edit("UniteT", "s");
  g->addWidget(new QLabel("Noms", this), 0, 0);
  g->addWidget(NomX, 0, 1);
  g->addWidget(NomY, 0, 2);
  g->addWidget(new QLabel("Unité", this), 1, 0);
  g->addWidget(UniteEdit, 1, 1);
  g->addWidget(new QLabel("Echelle", this), 2, 0);
  g->addWidget(EchelleEdit, 2, 1);
  ReferenceCB = new QCheckBox("Référence", this);
  ReferenceCB->setObjectName("ReferenceCB");
  // Ticked before the connection below is made, so majReference does not run here; the time
  // widgets are visible by default, which already matches.
  ReferenceCB->setChecked(true);
  g->addWidget(ReferenceCB, 3, 0, 1, 3);
  labelT = new QLabel("Temps", this);
  g->addWidget(labelT, 4, 0);
  g->addWidget(nomT, 4, 1);
  g->addWidget(UniteT, 4, 2);
  labelIntervalle = new QLabel("Intervalle", this);
  g->addWidget(labelIntervalle, 5, 0);
  g->addWidget(EditT, 5, 1);
  NbreSE = new QSpinBox(this);
  NbreSE->setObjectName("NbreSE");
  // A new spin box holds 0, which this range raises to 1, the starting value.
  NbreSE->setRange(1, 3);
  g->addWidget(new QLabel("séries de points", this), 6, 0);
  g->addWidget(NbreSE, 6, 1);
  signeYCB = new QCheckBox("Axe Y vers le bas", this);
  signeYCB->setObjectName("signeYCB");
  g->addWidget(signeYCB, 7, 0, 1, 3);
  principal->addLayout(g);
  connect(ReferenceCB, &QCheckBox::toggled, this, [this] { majReference(); });
  principal->addWidget(BoutonsDialogue(this, {.ok = QStringLiteral("OK"), .abandon = QStringLiteral("Annuler")}));
}

// Shows or hides the time widgets with the box. Hidden fields keep their text, and Saisie and Noms
// still return it.
void TEchelleMecaBmpDlg::majReference() {
  const bool t = ReferenceCB->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(nomT), static_cast<QWidget*>(EditT), static_cast<QWidget*>(UniteT),
                     static_cast<QWidget*>(labelT), static_cast<QWidget*>(labelIntervalle)})
    w->setVisible(t);
}

void TEchelleMecaBmpDlg::Montre(const TmodeleChrono& m) {
  const TsaisieEchelleChrono s = m.Saisie();
  ReferenceCB->setChecked(s.reference);
  EchelleEdit->setText(enQt(s.EchelleEdit));
  EditT->setText(enQt(s.EditT));
  signeYCB->setChecked(s.axeBas);
  // Called explicitly because setChecked emits toggled only when the state changes.
  majReference();
}

TsaisieEchelleChrono TEchelleMecaBmpDlg::Saisie() const {
  // The values are matched by position with the members of TsaisieEchelleChrono. The two texts
  // have the same type, so swapping them would still compile.
  return {enStd(EchelleEdit), enStd(EditT), ReferenceCB->isChecked(), signeYCB->isChecked()};
}

TnomsChrono TEchelleMecaBmpDlg::Noms() const {
  // Five texts in member order, with the same need for care.
  return {enStd(NomX), enStd(NomY), enStd(UniteEdit), enStd(nomT), enStd(UniteT)};
}

void TEchelleMecaBmpDlg::FixeNoms(const TnomsChrono& n) {
  NomX->setText(enQt(n.NomX));
  NomY->setText(enQt(n.NomY));
  UniteEdit->setText(enQt(n.UniteEdit));
  nomT->setText(enQt(n.nomT));
  UniteT->setText(enQt(n.UniteT));
}
