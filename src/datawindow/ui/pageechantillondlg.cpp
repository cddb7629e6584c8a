/*
 * Changes the point count of the current page in place. The constructor shows the first variable
 * and the page's title for reading only, and gives the present count to the point count box.
 * accept looks the current page up again, resamples it, recomputes it and then notifies the
 * windows. Without a current page, OK just closes the dialog.
 */
#include "datawindow/ui/pageechantillondlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datawindow/ui/nombrepointsbox.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/pagescalculees.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {
}  // namespace

TPageEchantillonDlg::TPageEchantillonDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageEchantillonDlg");
  setWindowTitle("Rééchantillonnage");
  auto* l = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  EditX = new QLineEdit(this);
  EditX->setObjectName("EditX");
  EditX->setReadOnly(true);
  if (NbreVariab > 0 && grandeurs[indexVariab[0]]) EditX->setText(QString::fromStdString(grandeurs[indexVariab[0]]->nom));
  g->addWidget(new QLabel("Rééchantillonnage selon ", this), 0, 0);
  g->addWidget(EditX, 0, 1);
  LabelPage = new QLabel("de la page ", this);
  EditComment = new QLineEdit(this);
  EditComment->setObjectName("EditComment");
  EditComment->setReadOnly(true);
  // May be null: the title then stays empty and the old point count is 0.
  Tpage* p = PageCouranteOuRien();
  if (p) EditComment->setText(QString::fromStdString(p->TitrePage()));
  g->addWidget(LabelPage, 1, 0);
  g->addWidget(EditComment, 1, 1);
  LabelPage->setVisible(NbrePages > 1);
  EditComment->setVisible(NbrePages > 1);
  l->addLayout(g);
  GroupBox1 = new TnombrePointsBox(this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setAncien(p ? p->nmes() : 0);
  l->addWidget(GroupBox1);
  auto* boutons = BoutonsDialogue(this, {.aide = 82});
  l->addWidget(boutons);
}

void TPageEchantillonDlg::accept() {
  if (Tpage* p = PageCouranteOuRien()) {
    ChangeNombrePoints(*p, GroupBox1->nouveau(), GroupBox1->unSurN());
    // RecalculP is a hook that may be unset, hence the test. It runs after the change of point
    // count, so the computed quantities are worked out on the new points, and before the
    // notifications, so the windows redraw finished values.
    if (calculsPage.RecalculP) calculsPage.RecalculP(*p);
    p->AffecteVariableP(false);
    NotifieMaj(MajAjoutPage);
    // Rows changed as by any edit of the table: the page's fit is dropped
    // (the other pages' kept), the results ask for "Mise à jour".
    NotifieMaj(MajEfface);
  }
  QDialog::accept();
}
