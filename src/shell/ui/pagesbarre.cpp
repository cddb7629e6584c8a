// The main window's page bar (first, previous, last, choice, next, new
// page) and the page navigation of the "&Pages" menu.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "document/tables.h"
#include "numeric/enumerations.h"
#include "shell/ui/fenetreprincipale.h"

void TFKorvanelMain::creeBarrePages() {
  struct Tbouton {
    QAction** commande;  // the action, made here or the menu item's
    const char* nom;
    const char* court;  // tool tip
    const char* long_;  // status tip
    QStyle::StandardPixmap image;
    bool presente;  // built in this version
  };
  // Previous and next are the "&Pages" menu's "Précédente" and "Suivante";
  // page choice and new page are connected with the page commands
  // (commandesmenus.cpp).
  Tactions& a = actions_;
  const Tbouton boutons[] = {
      {&a.pageDebut, "PageDebutBtn", "Première page", "Première page", QStyle::SP_MediaSkipBackward, true},
      {&a.pagePrecedente, "PagePrecBtn", "Page précédente F7", "Page précédente F7", QStyle::SP_ArrowLeft, true},
      {&a.pageFin, "PageFinBtn", "Dernière page", "Dernière page", QStyle::SP_MediaSkipForward, true},
      {&a.choixPages, "PagesBtn", "Choix des pages", "Choix des pages à superposer ou à activer",
       QStyle::SP_FileDialogListView, true},
      {&a.pageSuivante, "PageSuivBtn", "Page suivante F8", "Page suivante F8", QStyle::SP_ArrowRight, true},
      {&a.pageAjout, "PageAddBtn", "Ajouter une page", "Ajouter une page", QStyle::SP_FileDialogNewFolder, true},
  };
  for (const Tbouton& b : boutons) {
    const QIcon image = QApplication::style()->standardIcon(b.image);
    const QString court = QString::fromUtf8(b.court);
    if (QAction* menu = *b.commande) {
      menu->setIcon(image);
      menu->setIconVisibleInMenu(false);
      partage(panelPage_, menu, b.nom, court, court, QString::fromUtf8(b.long_));
      continue;
    }
    QAction* bouton = panelPage_->addAction(image, court);
    bouton->setObjectName(b.nom);
    bouton->setToolTip(court);
    bouton->setStatusTip(QString::fromUtf8(b.long_));
    if (b.presente) presentes_.insert(bouton);
    bouton->setEnabled(false);
    parNom_.insert(b.nom, bouton);
    *b.commande = bouton;
  }
  const std::pair<QAction*, TdeplacementPage> deplacements[] = {
      {a.pageDebut, TdeplacementPage::premiere},
      {a.pagePrecedente, TdeplacementPage::precedente},
      {a.pageFin, TdeplacementPage::derniere},
      {a.pageSuivante, TdeplacementPage::suivante}};
  for (const auto& [commande, d] : deplacements)
    connect(commande, &QAction::triggered, this, [this, d = d] { ChangePage(d); });
  // Opening "&Pages" recomputes its items (MenuPageClick).
  connect(menuPages_, &QMenu::aboutToShow, this, [this] { majNavigationPages(); });
}

void TFKorvanelMain::majNavigationPages() { majNavigationPages(EtatNavigationPages(pageCourante, NbrePages)); }

void TFKorvanelMain::majNavigationPages(const TetatNavigationPages& e) {
  const Tactions& a = actions_;
  fixe(a.pageSuivante, e.suivante);
  fixe(a.pagePrecedente, e.precedente);
  fixe(a.pageDebut, e.premiere);
  fixe(a.pageFin, e.derniere);
}

void TFKorvanelMain::ChangePage(TdeplacementPage deplacement) {
  const int cible = PageCible(deplacement, pageCourante, NbrePages);
  if (cible == 0) return;
  // The windows finish with the page they leave, then bind the new one.
  EnvoieMaj(MajChangePage);
  FixePageCourante(cible);
  EnvoieMaj(MajPage);
  majNavigationPages();
}
