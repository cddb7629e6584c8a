// The predefined-model menu, the bounds menu and the bounds commands of the
// variables graph window (kept apart from the window's other dialogs).
#include <QAction>
#include <QMetaObject>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "graphwindow/menusgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "modelling/ui/choixmodeledlg.h"
#include "numeric/caracteres.h"
#include "numeric/ui/chaineqt.h"

void TFgrapheVariab::SupprimeCommandes::operator()(TcommandesModeleGr* c) const { delete c; }

void TFgrapheVariab::construitMenusModele() {
  // Predefined models and fit bounds.
  QMenu* menuModeles = new QMenu(this);
  menuModeles->setObjectName(QStringLiteral("ModeleGrMenu"));
  for (const TitemModeleGr& it : ItemsModeleGr) {
    QAction* a = menuModeles->addAction(QString::fromUtf8(it.titre));
    a->setObjectName(QStringLiteral("ModeleGr%1").arg(static_cast<int>(it.genre)));
    const TgenreModeleGr genre = it.genre;
    connect(a, &QAction::triggered, this, [this, genre] {
      commandesModele().ChoisitModelePredefini(genre);
      coeur_.IsModeleMagnum = commandes_->IsModeleMagnum;
    });
  }
  QAction* autres = menuModeles->addAction(QString::fromUtf8(texteModelesAutres));
  autres->setObjectName(QStringLiteral("ModeleGrAutres"));
  connect(autres, &QAction::triggered, this, [this] {
    commandesModele().ModelGrClick();
    coeur_.IsModeleMagnum = commandes_->IsModeleMagnum;
    coeur_.G(1).borneVisible = commandes_->borneVisible;
  });
  // On the modelling panel's tool bar: "Options", "Modèles", "Equa. diff.",
  // "Bornes", "Angles".
  QToolBar* barre = panneau_->barreModele();
  QAction* avantBornes = panneau_->trigoBtn();
  QAction* avantModeles = boutons_.equaDiff ? boutons_.equaDiff : avantBornes;
  auto* modeleGrBtn = new QToolButton(barre);
  modeleGrBtn->setObjectName(QStringLiteral("ModeleGrBtn"));
  modeleGrBtn->setText(QStringLiteral("Modèles"));
  // One ordinate: the predefined models' menu under the button; two or
  // more: the model dialog.
  connect(modeleGrBtn, &QToolButton::clicked, this, [this, modeleGrBtn, menuModeles] {
    if (ModelesParDialogue(coeur_.G(coeur_.indexGrCourant))) {
      commandesModele().ModelGrClick();
      coeur_.IsModeleMagnum = commandes_->IsModeleMagnum;
      coeur_.G(1).borneVisible = commandes_->borneVisible;
    } else {
      menuModeles->exec(modeleGrBtn->mapToGlobal(QPoint(0, modeleGrBtn->height())));
    }
  });
  boutons_.modelesGr = barre->insertWidget(avantModeles, modeleGrBtn);
  QMenu* menuBornes = new QMenu(this);
  menuBornes->setObjectName(QStringLiteral("BornesMenu"));
  std::array<QAction*, MaxModeles + 1> itemsBornes{};
  for (int b = 1; b <= MaxModeles; ++b) {
    QAction* a = menuBornes->addAction(QString());
    a->setObjectName(QStringLiteral("Bornes%1").arg(b));
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, b] { BornesClick(b); });
    itemsBornes[static_cast<std::size_t>(b)] = a;
  }
  QAction* razBornes = menuBornes->addAction(QString::fromUtf8(texteRazBornes));
  razBornes->setObjectName(QStringLiteral("RazBornesItem"));
  razBornes->setToolTip(enQt(BulleAide(aideRazBornes)));
  connect(razBornes, &QAction::triggered, this, &TFgrapheVariab::RazBornesClick);
  connect(menuBornes, &QMenu::aboutToShow, this, [this, itemsBornes] {
    const auto items = commandesModele().MenuBornes();
    for (int b = 1; b <= MaxModeles; ++b) {
      QAction* a = itemsBornes[static_cast<std::size_t>(b)];
      const TitemBornes& it = items[static_cast<std::size_t>(b)];
      a->setText(enQt(it.titre));
      a->setToolTip(enQt(BulleAide(it.aide)));
      a->setVisible(it.visible);
    }
  });
  auto* bornesBtn = new QToolButton(barre);
  bornesBtn->setObjectName(QStringLiteral("BornesBtn"));
  bornesBtn->setText(QStringLiteral("Bornes"));
  bornesBtn->setMenu(menuBornes);
  bornesBtn->setPopupMode(QToolButton::InstantPopup);
  boutons_.bornes = barre->insertWidget(avantBornes, bornesBtn);
}

TcommandesModeleGr& TFgrapheVariab::commandesModele() {
  if (!commandes_) {
    commandes_.reset(new TcommandesModeleGr(coeur_.modelisation));
    TrappelsModeleGr& r = commandes_->rappels;
    r.montreDialogue = [this](TchoixModele& c) { return MontreChoixModele(c, this); };
    r.repeint = [this] {
      panneau_->chargeMemo();
      panneau_->AfficheParametres();
      panneau_->MajResultat();
      coeur_.G(1).modif.set(gmModele);
      coeur_.G(1).modif.set(gmValeurModele);
      vues_[1]->invalide();
    };
    r.miseEnPage = [this] {
      if (!panneauVisible()) AffichePanelModele(true);
      panneau_->DimensionnePanelModele();
    };
    r.outilStandard = [this] { SetCurseur(curSelect); };
    r.focusParametre = [this] {
      if (QLineEdit* e = panneau_->edit(1)) e->setFocus();
    };
  }
  // Graph 1's slots and the quantities of its worlds.
  TcommandesModeleGr& c = *commandes_;
  const TgrapheKor& g = coeur_.G(1);
  c.coordonnee = g.coordonnee;
  c.NbreOrdonnee = std::max(1, g.NbreOrdonnee);
  c.nomAxe = {};
  c.nomAxe[0] = g.coordonnee[1].nomX;
  for (int s = c.NbreOrdonnee; s >= 1; --s) {
    const TCoordonnee& co = g.coordonnee[static_cast<std::size_t>(s)];
    if (co.iMondeC >= 1 && co.iMondeC <= 3 && !co.nomY.empty())
      c.nomAxe[static_cast<std::size_t>(co.iMondeC)] = co.nomY;
  }
  c.borneVisible = g.borneVisible;
  // A model typed in the panel since the last template ends the template.
  c.IsModeleMagnum = coeur_.IsModeleMagnum;
  return c;
}

// WM_InitModele: a page that has just become current gets the templates'
// first estimates, after the notification that asked for them.
void TFgrapheVariab::posteInitModele() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        commandesModele().InitModele();
        panneau_->AfficheParametres();
        panneau_->MajResultat();
        vues_[1]->invalide();
      },
      Qt::QueuedConnection);
}

void TFgrapheVariab::BornesClick(int b) {
  commandesModele().ChoisitBornes(b);
  SetCurseur(curBornes);
  // The item's hint in the status bar's first panel.
  coeur_.outils.SetPanel(0, BulleAide(commandesModele().AideBornes(b)));
  majAffichageOutils();
  // The rectangle is drawn on the graph: it takes the keys (Escape) too.
  vues_[1]->setFocus();
}

void TFgrapheVariab::RazBornesClick() {
  commandesModele().RazBornes();
  coeur_.G(1).borneVisible = commandes_->borneVisible;
}

