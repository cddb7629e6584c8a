/*
 * Shows the pages as a check list and hands the user's choice to coeur. The ticks exist twice, in
 * the list widget and in coeur.coches: versCoeur copies them to the core before a button's action,
 * and depuisCoeur copies the result back when the dialog stays open. The constructor builds an
 * empty list, so active() has to fill it before the dialog appears, which exec() sees to.
 * ChoixDesPages sets the caption, the print flag and the status text first, because active() takes
 * them into account.
 */
#include "graph/ui/selectpagedlg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

TSelectPageDlg::TSelectPageDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectPageDlg"));
  setWindowTitle(QStringLiteral("Choix des pages actives"));
  auto* grille = new QGridLayout(this);
  PageListBox = new QListWidget(this);
  PageListBox->setObjectName(QStringLiteral("PageListBox"));
  grille->addWidget(PageListBox, 0, 0, 7, 1);
  // Row 6 holds no button, so it absorbs the spare height while the list spans rows 0 to 6.
  grille->setRowStretch(6, 1);  // the buttons together at the top
  auto bouton = [&](const QString& texte, const char* nom, int ligne) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QString::fromLatin1(nom));
    grille->addWidget(b, ligne, 1);
    boutons_.push_back(b);
    return b;
  };
  QPushButton* tout = bouton(QStringLiteral("Cocher &tout"), "AllBtn", 0);
  QPushButton* une = bouton(QStringLiteral("Cocher &une"), "OneBtn", 1);
  QPushButton* ok = bouton(QStringLiteral("&OK"), "OKBtn", 2);
  QPushButton* abandon = bouton(QStringLiteral("&Abandon"), "CancelBtn", 3);
  QPushButton* okToutes = bouton(QStringLiteral("OK pour toutes"), "AllOKBtn", 4);
  QPushButton* okUne = bouton(QStringLiteral("OK pour une"), "OneOKBtn", 5);
  ok->setDefault(true);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setStyleSheet(QStringLiteral("QStatusBar { background: red; color: white; }"));
  StatusBar->setSizeGripEnabled(false);
  StatusBar->hide();
  grille->addWidget(StatusBar, 7, 0, 1, 2);

  connect(tout, &QPushButton::clicked, this, [this] {
    versCoeur();
    coeur.AllBtnClick();
    depuisCoeur();
  });
  connect(une, &QPushButton::clicked, this, [this] {
    versCoeur();
    coeur.OneBtnClick();
    depuisCoeur();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    versCoeur();
    coeur.OKBtnClick();
    accept();
  });
  // Unlike OK, this button and the next skip versCoeur: ticks changed by hand since the last copy
  // do not reach coeur.coches.
  connect(okToutes, &QPushButton::clicked, this, [this] {
    coeur.AllOKBtnClick();
    accept();
  });
  connect(okUne, &QPushButton::clicked, this, [this] {
    coeur.OneOKBtnClick();
    accept();
  });
  connect(abandon, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectPageDlg::depuisCoeur() {
  // The shorter of the two lengths rules: with 5 entries and 3 marks, the first 3 items are set.
  // An item gets its check box from setCheckState, as the checkable flag alone shows none.
  for (int i = 0; i < PageListBox->count() && i < static_cast<int>(coeur.coches.size()); ++i)
    PageListBox->item(i)->setCheckState(coeur.coches[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

void TSelectPageDlg::versCoeur() {
  coeur.coches.resize(static_cast<std::size_t>(PageListBox->count()));
  for (int i = 0; i < PageListBox->count(); ++i)
    coeur.coches[static_cast<std::size_t>(i)] = PageListBox->item(i)->checkState() == Qt::Checked;
}

void TSelectPageDlg::active() {
  // isHidden() tells whether show() was called on the bar; isVisible() would still be false here,
  // since the dialog itself is not on screen yet.
  coeur.statusVisible = !StatusBar->isHidden();
  coeur.FormActivate();
  // Emptied first, so that a second exec() does not list the pages twice.
  PageListBox->clear();
  for (const std::string& t : coeur.items) {
    auto* item = new QListWidgetItem(QString::fromStdString(t), PageListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  depuisCoeur();
  PageListBox->setMinimumWidth(largeurListe());
  // An empty list has no row hint (-1), so the row height then comes from the font.
  const int ligne = PageListBox->sizeHintForRow(0) > 0 ? PageListBox->sizeHintForRow(0) : fontMetrics().height() + 4;
  resize(std::max(width(), sizeHint().width()), coeur.hauteurDialogue(ligne, StatusBar->sizeHint().height()));
}

int TSelectPageDlg::largeurListe() const {
  // Each entry: its check box, then its text between the item's margins.
  const QStyle* style = PageListBox->style();
  const int coche = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, PageListBox);
  const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, PageListBox) + 1;
  const QFontMetrics fm = PageListBox->fontMetrics();
  int texte = 0;
  for (int i = 0; i < PageListBox->count(); ++i)
    texte = std::max(texte, fm.horizontalAdvance(PageListBox->item(i)->text()));
  // With a 13 pixel box, 100 of text, a margin of 3 and an average character of 6, this gives 13 +
  // 100 + 12 + 6 = 131, unless the view's own hint is larger.
  const int entree = std::max(coche + texte + 4 * marge + fm.averageCharWidth(), PageListBox->sizeHintForColumn(0));
  // The frame and room for the vertical scroll bar of a long document.
  int largeur = entree + 2 * PageListBox->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageListBox);
  // Never wider than the screen beside the buttons: a longer entry scrolls.
  if (const QScreen* ecran = screen()) {
    int colonne = 0;
    for (const QPushButton* b : boutons_) colonne = std::max(colonne, b->sizeHint().width());
    const QMargins m = layout()->contentsMargins();
    const int place = ecran->availableGeometry().width() - colonne - m.left() - m.right() - 2 * layout()->spacing();
    // The floor of 100 keeps the list usable when the buttons leave little or no room.
    largeur = std::min(largeur, std::max(place, 100));
  }
  return largeur;
}

int TSelectPageDlg::exec() {
  active();
  return QDialog::exec();
}

bool ChoixDesPages(QWidget* parent, const QString& titre, bool appelPrint, const QString& statut) {
  TSelectPageDlg d(parent);
  d.setWindowTitle(titre);
  d.coeur.appelPrint = appelPrint;
  if (!statut.isEmpty()) {
    d.StatusBar->showMessage(statut);
    d.StatusBar->show();
  }
  return d.exec() == QDialog::Accepted;
}
