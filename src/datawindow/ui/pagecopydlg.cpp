/*
 * Collects a source page, a number of copies, two expressions and a point count into a TcopiePage,
 * which CopiePage carries out. The constructor reads the document's tables once for the names, the
 * page range and the first point count; afterwards only the old point count follows the chosen
 * page. accept keeps the dialog open when either expression is refused, and otherwise closes it.
 */
#include "datawindow/ui/pagecopydlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "datawindow/ui/nombrepointsbox.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "editing/pagescalculees.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {
// Gives the name of the variable of rank k, or an empty string when there is none. The rank is
// tested before the tables are indexed; with a single variable the Y label is just "=" and its
// field is empty.
QString nomVariable(int k) {
  return k < NbreVariab && grandeurs[indexVariab[static_cast<std::size_t>(k)]]
             ? QString::fromStdString(grandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom)
             : QString();
}
}  // namespace

TPageCopyDlg::TPageCopyDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageCopyDlg");
  setWindowTitle("Recopie d'une page");
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  LabelPage = new QLabel("Numéro de la page à recopier", this);
  PageSE = new QSpinBox(this);
  PageSE->setObjectName("PageSE");
  // Without any page the range is still 1 to 1, never an inverted one.
  PageSE->setRange(1, std::max(1, NbrePages));
  f->addRow(LabelPage, PageSE);
  NbrePageSE = new QSpinBox(this);
  NbrePageSE->setObjectName("NbrePageSE");
  NbrePageSE->setRange(1, 16);
  f->addRow("Nombre de pages à créer", NbrePageSE);
  LabelX = new QLabel(nomVariable(0) + "=", this);
  // The field starts as the variable's own name, so an untouched dialog sends that name as the
  // expression.
  EditX = new QLineEdit(nomVariable(0), this);
  EditX->setObjectName("EditX");
  LabelY = new QLabel(nomVariable(1) + "=", this);
  EditY = new QLineEdit(nomVariable(1), this);
  EditY->setObjectName("EditY");
  f->addRow(LabelX, EditX);
  f->addRow(LabelY, EditY);
  l->addLayout(f);
  PageSE->setVisible(NbrePages > 1);
  LabelPage->setVisible(NbrePages > 1);
  OptionsGB = new TnombrePointsBox(this);
  OptionsGB->setObjectName("OptionsGB");
  // Pages are numbered from 1, and the spin box starts at its minimum, 1: the count of page 1 is
  // set here because no valueChanged comes for the first value.
  OptionsGB->setAncien(NbrePages >= 1 && pages[1] ? pages[1]->nmes() : 0);
  l->addWidget(OptionsGB);
  connect(PageSE, &QSpinBox::valueChanged, this, [this](int p) {
    if (PageNumero(p)) OptionsGB->setAncien(pages[p]->nmes());
  });
  auto* boutons = BoutonsDialogue(this, {.aide = 10});
  l->addWidget(boutons);
}

void TPageCopyDlg::accept() {
  TcopiePage c;
  c.source = PageSE->value();
  c.nbrePages = NbrePageSE->value();
  c.expressionX = EditX->text().toStdString();
  c.expressionY = EditY->text().toStdString();
  c.nouveauNmes = OptionsGB->nouveau();
  c.unSurN = OptionsGB->unSurN();
  const TcopieResultat r = CopiePage(c);
  if (r.etat == TresultatCopie::erreurX || r.etat == TresultatCopie::erreurY) {
    // The two error states differ only by the field at fault; X and Y then share the same focus
    // and selection.
    QLineEdit* e = r.etat == TresultatCopie::erreurX ? EditX : EditY;
    e->setFocus();
    // The core's position counts from 1, the field's from 0: position 1 selects from the first
    // character.
    if (r.posErreur > 0) e->setSelection(r.posErreur - 1, r.longErreur);
    return;
  }
  if (r.pagesCreees > 0) FixeModifFichier(true);
  QDialog::accept();
}
