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
    const char* nom;
    const char* court;  // tool tip
    const char* long_;  // status tip
    QStyle::StandardPixmap image;
  };
  // Page choice and new page come with the rest of the page commands.
  const Tbouton boutons[] = {
      {"PageDebutBtn", "Première page", "Première page", QStyle::SP_MediaSkipBackward},
      {"PagePrecBtn", "Page précédente F7", "Page précédente F7", QStyle::SP_ArrowLeft},
      {"PageFinBtn", "Dernière page", "Dernière page", QStyle::SP_MediaSkipForward},
      {"PagesBtn", "Choix des pages", "Choix des pages à superposer ou à activer", QStyle::SP_FileDialogListView},
      {"PageSuivBtn", "Page suivante F8", "Page suivante F8", QStyle::SP_ArrowRight},
      {"PageAddBtn", "Ajouter une page", "Ajouter une page", QStyle::SP_FileDialogNewFolder},
  };
  for (const Tbouton& b : boutons) {
    QAction* a = panelPage_->addAction(QApplication::style()->standardIcon(b.image), QString::fromUtf8(b.court));
    a->setObjectName(b.nom);
    a->setToolTip(QString::fromUtf8(b.court));
    a->setStatusTip(QString::fromUtf8(b.long_));
    a->setEnabled(false);
    actions_.insert(b.nom, a);
  }
  const std::pair<const char*, TdeplacementPage> deplacements[] = {
      {"PageDebutBtn", TdeplacementPage::premiere}, {"PagePrecBtn", TdeplacementPage::precedente},
      {"PageFinBtn", TdeplacementPage::derniere},   {"PageSuivBtn", TdeplacementPage::suivante},
      {"PageSuivItem", TdeplacementPage::suivante}, {"PagePrecItem", TdeplacementPage::precedente}};
  for (const auto& [nom, d] : deplacements)
    connect(action(nom), &QAction::triggered, this, [this, d = d] { ChangePage(d); });
  // Opening "&Pages" recomputes its items (MenuPageClick).
  connect(menuPages_, &QMenu::aboutToShow, this, [this] { majNavigationPages(); });
}

void TFKorvanelMain::majNavigationPages() { majNavigationPages(EtatNavigationPages(pageCourante, NbrePages)); }

void TFKorvanelMain::majNavigationPages(const TetatNavigationPages& e) {
  const std::pair<const char*, bool> etats[] = {
      {"PageSuivItem", e.suivante}, {"PagePrecItem", e.precedente}, {"PageSuivBtn", e.suivante},
      {"PagePrecBtn", e.precedente}, {"PageDebutBtn", e.premiere}, {"PageFinBtn", e.derniere}};
  for (const auto& [nom, actif] : etats)
    if (QAction* a = action(nom)) a->setEnabled(actif);
}

void TFKorvanelMain::ChangePage(TdeplacementPage deplacement) {
  const int cible = PageCible(deplacement, pageCourante, NbrePages);
  if (cible == 0) return;
  // The windows finish with the page they leave, then bind the new one.
  EnvoieMaj(MajChangePage);
  pageCourante = cible;
  EnvoieMaj(MajPage);
  majNavigationPages();
}
