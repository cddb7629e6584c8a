/*
 * Offers six page operations as radio buttons and hands the chosen one, with the expression text,
 * to CalculePage. The button ids, the indexes of CalculRG and the values cast to TcalculPage are
 * the same numbers, so the order of the buttons carries their meaning. The expression box shows
 * for the last kind alone. On an expression error the dialog stays open with the faulty text
 * selected; any other result closes it.
 */
#include "datawindow/ui/pagecalcdlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "editing/pagescalculees.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

TPageCalcDlg::TPageCalcDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageCalcDlg");
  setWindowTitle("Création d'une page calculée");
  auto* l = new QVBoxLayout(this);
  auto* type = new QGroupBox("Type de calcul", this);
  type->setObjectName("CalculRG");
  auto* lt = new QVBoxLayout(type);
  auto* groupe = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    CalculRG[static_cast<std::size_t>(i)] = new QRadioButton(itemsCalculPage[i], type);
    groupe->addButton(CalculRG[static_cast<std::size_t>(i)], i);
    lt->addWidget(CalculRG[static_cast<std::size_t>(i)]);
  }
  // Checked before the box is first shown, so operation() finds a button without any click.
  CalculRG[0]->setChecked(true);
  l->addWidget(type);
  GroupBox = new QGroupBox("Expression de la nouvelle page", this);
  GroupBox->setObjectName("GroupBox");
  auto* lg = new QVBoxLayout(GroupBox);
  EditExp = new QLineEdit(GroupBox);
  EditExp->setObjectName("EditExp");
  lg->addWidget(EditExp);
  lg->addWidget(new QLabel("par ex. : page(1)/page(2)+2*page(3)", GroupBox));
  l->addWidget(GroupBox);
  auto* commune = new QHBoxLayout;
  commune->addWidget(new QLabel("Grandeur commune : ", this));
  EditFixe = new QLineEdit(this);
  EditFixe->setObjectName("EditFixe");
  EditFixe->setReadOnly(true);
  EditFixe->setText(NbreGrandeurs > 0 && grandeurs[0] ? QString::fromStdString(grandeurs[0]->nom) : QString());
  commune->addWidget(EditFixe);
  l->addLayout(commune);
  auto* boutons = BoutonsDialogue(this, {.aide = 1});
  l->addWidget(boutons);
  GroupBox->setVisible(false);
  // idClicked comes from a user's click, not from setChecked: code that checks button 5 itself
  // must show the box too.
  connect(groupe, &QButtonGroup::idClicked, this, [this] { GroupBox->setVisible(operation() == 5); });
}

int TPageCalcDlg::operation() const {
  for (int i = 0; i < 6; ++i)
    if (CalculRG[static_cast<std::size_t>(i)]->isChecked()) return i;
  return 0;
}

void TPageCalcDlg::accept() {
  const TcalculPageResultat r = CalculePage(static_cast<TcalculPage>(operation()), EditExp->text().toStdString());
  if (r.etat == TresultatCalculPage::erreurExpression) {
    EditExp->setFocus();
    // posErreur counts from 1 and setSelection from 0: position 3 with length 2 selects the
    // characters at indexes 2 and 3. A position of 0 leaves just the focus in the field.
    if (r.posErreur > 0) EditExp->setSelection(r.posErreur - 1, r.longErreur);
    return;
  }
  // A result other than cree still closes the dialog, but the document is not marked as modified.
  if (r.etat == TresultatCalculPage::cree) FixeModifFichier(true);
  QDialog::accept();
}
