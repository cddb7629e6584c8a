/*
 * Adds commands to the variables graph window f_: vectors, animation, copy, print, save,
 * residuals, Monte-Carlo, curve labels, marks and the change of origin. The constructor builds the
 * menus and buttons; a click then changes the window's core, f_.coeur(), and has the views
 * concerned painted again. Menus bring their items up to date from the core when they open, so a
 * change elsewhere need not notify them. Several dialogs are reached through replaceable callables
 * set in the constructor, such as choixOrigine and choixFichierGraphe. An event filter on the
 * window and its three views handles the Space key and what has to follow each paint or resize.
 */
#include "graphwindow/ui/commandesgraphe.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "computation/feuille.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/indicateur.h"
#include "graph/curseurs.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/animparamdlg.h"
#include "graphwindow/ui/identpagesdlg.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "graphwindow/ui/originedlg.h"
#include "graphwindow/ui/propcourbeform.h"
#include "graphwindow/menusgraphe.h"
#include "graphwindow/montecarlo.h"
#include "graphwindow/residus.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"
#include "numeric/ui/chaineqt.h"

namespace {

// The "Copier gr." menu's formats, in its order.
constexpr TgrapheClipBoard formatsCopie[4] = {gcSvg, gcJpeg, gcBitmap, gcPng};

// Place of a format in formatsCopie, which is also its place in the menu: gcBitmap gives 2. A
// format that is not in the table falls back on 3, gcPng.
int indexFormat(TgrapheClipBoard f) {
  for (int k = 0; k < 4; ++k)
    if (formatsCopie[k] == f) return k;
  return 3;
}

}  // namespace

// The window is the parent, so this object is destroyed with it. The menus are built before the
// event filters are installed, because eventFilter uses the residuals check box they create.
TcommandesGraphe::TcommandesGraphe(TFgrapheVariab& f) : QObject(&f), f_(f) {
  setObjectName(QStringLiteral("CommandesGraphe"));
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("TimerAnim"));
  // Fires once for each start, so a slow frame cannot pile up timeouts: the next one comes only
  // when the timer is started again.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TcommandesGraphe::TimerAnimTimer);
  construitMenus();
  construitPanneauAnimation();
  f_.installEventFilter(this);
  for (int i = 1; i <= 3; ++i) {
    vues_[static_cast<std::size_t>(i)] = &f_.vue(i);
    f_.vue(i).installEventFilter(this);
  }
  // The origin tool's click.
  f_.coeur().outils.rappels.posteOrigine = [this] {
    // Queued, so the dialog opens once the click has been fully handled and not inside the mouse
    // event. With this as context, the call is dropped if the object is gone by then.
    QMetaObject::invokeMethod(this, [this] { WMOrigine(); }, Qt::QueuedConnection);
  };
  if (QAction* origine = f_.boutons().origine) origine->setEnabled(true);
  choixOrigine = [this](const std::string& nom) {
    TOrigineDlg d(&f_);
    // Closing the dialog without a choice falls in the default case, and coAnnule makes WMOrigine
    // leave everything as it was.
    switch (d.execute(IndexNom(nom))) {
      case TOrigineDlg::tempsCourant: return coDecale;
      case TOrigineDlg::nouveauTemps: return coCree;
      default: return coAnnule;
    }
  };
  dialogueAnimation = [this] {
    TAnimParamDlg d(&f_);
    d.coeur.NbreParamAnim = animateur.NbreParamAnim;
    return d.exec() == QDialog::Accepted;
  };
  // The page identification choices live for the run: one dialog kept.
  choixIdentPages = [this](TidentificationPages& choix) {
    if (!identPages_) identPages_ = new TChoixIdentPagesDlg(&f_);
    TChoixIdentPagesDlg* d = identPages_;
    const bool accepte = d->exec() == QDialog::Accepted;
    // Copied even when the dialog is abandoned; IdentifierCourbes ignores choix when this returns
    // false.
    choix = d->coeur.Identification();
    return accepte;
  };
  f_.coeur().rappels.remplitEtat = [this] { RemplitEtat(); };
  choixFichierGraphe = [this] { return ChoixFichierImage(&f_); };
}

// The flag is set before the view is invalidated, so the paint that follows finds it. Commands
// that change only marks or labels invalidate the view without setting gmXY.
void TcommandesGraphe::redessine(int i) {
  f_.coeur().G(i).modif.set(gmXY);
  f_.vue(i).invalide();
}

// ---- Menus ----------------------------------------------------------------------------------

void TcommandesGraphe::construitMenus() {
  // "Enregistrer la position" (F10), offered with the reticle tools.
  savePos = new QAction(QStringLiteral("Enregistrer la position"), &f_);
  savePos->setObjectName(QStringLiteral("SavePosItem"));
  savePos->setShortcut(QKeySequence(Qt::Key_F10));
  savePos->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only for an action attached to a widget. Attached to the window, F10 answers
  // even though the context menu holding the item is closed.
  f_.addAction(savePos);
  connect(savePos, &QAction::triggered, this, &TcommandesGraphe::SavePosItemClick);
  TgrapheVariab& c = f_.coeur();
  // The modelling panel's menu: Monte-Carlo and the residuals.
  if (QMenu* menuModele = f_.menuModele()) {
    QAction* mc = menuModele->addAction(QStringLiteral("Monte-Carlo"));
    mc->setObjectName(QStringLiteral("MonteCarloItem"));
    connect(mc, &QAction::triggered, this, &TcommandesGraphe::MonteCarloItemClick);
    residusItem_ = menuModele->addAction(QStringLiteral("&Résidus"));
    residusItem_->setObjectName(QStringLiteral("ResidusItem"));
    residusItem_->setCheckable(true);
    connect(residusItem_, &QAction::triggered, this, &TcommandesGraphe::ResidusItemClick);
    connect(menuModele, &QMenu::aboutToShow, this, [this, mc] {
      const Tpage* p = PageCouranteOuRien();
      mc->setVisible(MonteCarloPossible());
      // Needs a current page whose model has been calculated, and no fit in progress; without a
      // page the item is greyed.
      mc->setEnabled(p && p->ModeleCalcule && !f_.coeur().modelisation.AjustementEnCours());
      majItemsResidus();
    });
  }
  // A child of view 3, so it is hidden and moved with the residual graph.
  residusNormalisesCB_ = new QCheckBox(QString::fromUtf8(TexteResidusNormalises(true)), &f_.vue(3));
  residusNormalisesCB_->setObjectName(QStringLiteral("ResidusNormalisesCB"));
  residusNormalisesCB_->hide();
  // toggled also fires on setChecked, unlike triggered; code that sets this box must block its
  // signals, as ResidusItemClick does.
  connect(residusNormalisesCB_, &QCheckBox::toggled, this, &TcommandesGraphe::ResidusNormalisesCBClick);

  QToolBar* barre = f_.barreOutils();
  // Vectors.
  auto* menuV = new QMenu(&f_);
  menuV->setObjectName(QStringLiteral("VecteursMenu"));
  auto* groupeV = new QActionGroup(this);
  const std::tuple<const char*, const char*, TchoixVecteurs> vecteurs[] = {
      {"Vitesse", "VitesseItem", vecVitesse},
      {"Accélération", "AccelerItem", vecAcceleration},
      {"Vitesse et accélération", "VitesseAccItem", vecVitesseAcc},
      {"Pas de vecteurs", "NoVecteursItem", vecAucun}};
  for (const auto& [texte, nom, choix] : vecteurs) {
    QAction* a = menuV->addAction(QString::fromUtf8(texte));
    a->setObjectName(QString::fromUtf8(nom));
    a->setCheckable(true);
    a->setChecked(choix == vecVitesseAcc);
    a->setActionGroup(groupeV);
    // A plain copy for the lambda, which outlives the local table; capturing the structured
    // binding itself needs C++20.
    const TchoixVecteurs ch = choix;
    connect(a, &QAction::triggered, this, [this, ch] { VecteursItemClick(ch); });
  }
  menuV->addSeparator();
  QAction* filDeFer = menuV->addAction(QStringLiteral("Fil de fer"));
  filDeFer->setObjectName(QStringLiteral("FildeferItem"));
  filDeFer->setCheckable(true);
  // triggered does not answer setChecked, so ticking the item when the menu opens does not come
  // back here and repaint the graph.
  connect(filDeFer, &QAction::triggered, this, [this](bool coche) {
    TgrapheKor& g = f_.coeur().G(f_.coeur().indexGrCourant);
    g.FilDeFer = coche;
    redessine(f_.coeur().indexGrCourant);
  });
  // Filled before the aboutToShow connection below, whose lambda copies the two pointers.
  std::array<QAction*, 2> optionsV{};
  for (int k = 1; k <= 2; ++k) {
    QAction* a = menuV->addAction(QStringLiteral("Options"));
    a->setObjectName(k == 1 ? QStringLiteral("OptionsItem") : QStringLiteral("OptionsItemBis"));
    connect(a, &QAction::triggered, this, [this, k] { OptionsVecteursClick(k); });
    optionsV[static_cast<std::size_t>(k - 1)] = a;
  }
  connect(menuV, &QMenu::aboutToShow, this, [this, filDeFer, optionsV] {
    const TgrapheKor& g = f_.coeur().G(f_.coeur().indexGrCourant);
    // The wire frame links two trajectories, so it needs a second curve whose abscissa is known
    // and differs from the first one's. With x1,y1 and x2,y2 it is offered, and the items read
    // "Options x1,y1" and "Options x2,y2"; with t as the abscissa of both, it is hidden and one
    // plain "Options" is left.
    filDeFer->setVisible(g.courbes.size() > 1 && g.coordonnee[2].nomX != g.coordonnee[1].nomX &&
                         g.coordonnee[2].codeX != GrandeurInconnue);
    filDeFer->setChecked(g.FilDeFer);
    // With two trajectories, one options item for each.
    const bool deux = filDeFer->isVisible();
    for (int k = 1; k <= 2; ++k) {
      const TCoordonnee& co = g.coordonnee[static_cast<std::size_t>(k)];
      optionsV[static_cast<std::size_t>(k - 1)]->setText(
          deux ? enQt("Options " + co.nomX + "," + co.nomY) : QStringLiteral("Options"));
    }
    optionsV[1]->setVisible(deux);
  });
  auto* vBtn = new QToolButton(barre);
  vBtn->setText(QStringLiteral("Vecteurs"));
  vBtn->setMenu(menuV);
  vBtn->setPopupMode(QToolButton::InstantPopup);
  // A widget in a tool bar is shown or hidden through the action addWidget returns, not through
  // the button, so that action is what is kept.
  QAction* vAction = this->vecteurs = barre->addWidget(vBtn);
  vAction->setObjectName(QStringLiteral("VecteursBtn"));
  // Hidden until the window's majControles finds that the graph built can have vectors.
  vAction->setVisible(false);

  // Animation.
  auto* menuA = new QMenu(&f_);
  menuA->setObjectName(QStringLiteral("AnimationMenu"));
  auto* groupeA = new QActionGroup(this);
  animNone_ = menuA->addAction(QStringLiteral("Pas d'animation"));
  animNone_->setObjectName(QStringLiteral("AnimationNone"));
  animTemps_ = menuA->addAction(QStringLiteral("Animation=f(&temps)"));
  animTemps_->setObjectName(QStringLiteral("AnimationTemps"));
  animParam_ = menuA->addAction(QStringLiteral("Animation=f(&param)"));
  animParam_->setObjectName(QStringLiteral("AnimationParam"));
  for (QAction* a : {animNone_, animTemps_, animParam_}) {
    a->setCheckable(true);
    a->setActionGroup(groupeA);
  }
  animNone_->setChecked(true);
  connect(animNone_, &QAction::triggered, this, &TcommandesGraphe::AnimationNoneClick);
  connect(animTemps_, &QAction::triggered, this, &TcommandesGraphe::AnimationTempsClick);
  connect(animParam_, &QAction::triggered, this, &TcommandesGraphe::AnimationParamClick);
  connect(menuA, &QMenu::aboutToShow, this, [this] {
    const bool permis = AnimationPermise();
    // A parameter animation needs at least one experimental constant to vary.
    animParam_->setVisible(NbreConstExp > 0 && permis);
    animTemps_->setVisible(!f_.coeur().G(1).superposePage && permis);
  });
  auto* aBtn = new QToolButton(barre);
  aBtn->setText(QStringLiteral("Animation"));
  aBtn->setMenu(menuA);
  aBtn->setPopupMode(QToolButton::InstantPopup);
  QAction* aAction = this->animation = barre->addWidget(aBtn);
  aAction->setObjectName(QStringLiteral("AnimBtn"));
  animBtn_ = aBtn;

  // The copy format under "Copier gr.": the button copies in the chosen one.
  if (QAction* copier = f_.boutons().copier) {
    auto* menuC = new QMenu(&f_);
    menuC->setObjectName(QStringLiteral("CopyMenu"));
    auto* groupeC = new QActionGroup(this);
    // Same order as formatsCopie: the row k serves for both, and for formatClip.
    const char* formats[] = {"SVG (vectoriel)", "Jpeg", "bitmap", "Png"};
    for (int k = 0; k < 4; ++k) {
      QAction* a = menuC->addAction(QString::fromUtf8(formats[k]));
      a->setObjectName(QStringLiteral("CopyFormat%1").arg(k));
      a->setCheckable(true);
      a->setActionGroup(groupeC);
      connect(a, &QAction::triggered, this, [this, k] {
        // Choosing a format also copies at once. From then on formatClip takes precedence over the
        // window's formatCopie, which serves only while formatClip is negative.
        formatClip = k;
        CopierGraphe();
      });
    }
    connect(menuC, &QMenu::aboutToShow, this, [this, menuC] {
      const int k = formatClip >= 0 ? formatClip : indexFormat(f_.formatCopie);
      const QList<QAction*> items = menuC->actions();
      if (k < items.size()) items[k]->setChecked(true);
    });
    copier->setMenu(menuC);
    // Removes the window's own connections to this action; without this a click would also run its
    // copy.
    disconnect(copier, &QAction::triggered, &f_, nullptr);
    connect(copier, &QAction::triggered, this, &TcommandesGraphe::CopierGraphe);
  }
  imprime = new QAction(QStringLiteral("Imprimer graphe"), &f_);
  imprime->setObjectName(QStringLiteral("ImprimeGrItem"));
  imprime->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
  imprime->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  f_.addAction(imprime);
  connect(imprime, &QAction::triggered, this, &TcommandesGraphe::ImprimeGraphe);

  // Saving the graph, identifying the curves: window actions, also in the
  // axes menu.
  enregistre = new QAction(QStringLiteral("Enregistrer graphe"), &f_);
  enregistre->setObjectName(QStringLiteral("EnregistrerGrapheItem"));
  f_.addAction(enregistre);
  connect(enregistre, &QAction::triggered, this, &TcommandesGraphe::EnregistrerGrapheItemClick);
  QAction* ident = identifier = new QAction(QStringLiteral("Identifier les courbes"), &f_);
  ident->setObjectName(QStringLiteral("IdentAction"));
  // Checkable, so a click has already changed the tick when IdentifierCourbes receives it.
  ident->setCheckable(true);
  f_.addAction(ident);
  connect(ident, &QAction::triggered, this, &TcommandesGraphe::IdentifierCourbes);
  // The same action in the "Outils" and "Graphes" menus, offered as in the
  // axes menu; "Residus" beside the layouts follows "&Résidus".
  ident->setVisible(false);
  QMenu* menuOutils = f_.menuOutils();
  // Hidden and shown with the item, so that no stray line ends the menu when the labels are not
  // offered.
  QAction* separeIdent = menuOutils->addSeparator();
  separeIdent->setVisible(false);
  // One action serves several menus, so its state is computed again each time one of them opens,
  // for the graph that is current then. Both connections below use a copy of this lambda.
  auto identSelonGraphe = [this, ident, separeIdent] {
    TgrapheVariab& g = f_.coeur();
    const bool permis = EtatMenuAxes(g.G(1), g.G(g.indexGrCourant), g.Curseur).identPermis;
    ident->setVisible(permis);
    ident->setEnabled(permis);
    ident->setChecked(CourbesIdentifiees(g.G(g.indexGrCourant)));
    separeIdent->setVisible(permis);
  };
  menuOutils->addAction(ident);
  connect(menuOutils, &QMenu::aboutToShow, this, identSelonGraphe);
  if (QMenu* menuGraphes = f_.menuGraphes()) {
    residusItemBis_ = menuGraphes->addAction(QStringLiteral("Residus"));
    residusItemBis_->setObjectName(QStringLiteral("ResidusItemBis"));
    residusItemBis_->setCheckable(true);
    connect(residusItemBis_, &QAction::triggered, this, &TcommandesGraphe::ResidusItemClick);
    menuGraphes->addAction(ident);
    connect(menuGraphes, &QMenu::aboutToShow, this, [this, identSelonGraphe] {
      identSelonGraphe();
      majItemsResidus();
    });
  }
  (void)c;
}

// Brings both residuals items to the core's state. Either may be null, when the window lacks the
// menu it belongs to, and a hidden item is never left ticked.
void TcommandesGraphe::majItemsResidus() {
  const bool visible = f_.coeur().ResidusPossibles();
  for (QAction* a : {residusItem_, residusItemBis_}) {
    if (!a) continue;
    a->setVisible(visible);
    a->setChecked(visible && f_.coeur().residusItem);
  }
}

// Adds to the local menu m the items that suit graph i and the pointer's place (x, y). Items made
// with a text belong to m and go when it is cleared; identifier, savePos, enregistre and imprime
// belong to the window and are only lent to it.
void TcommandesGraphe::completeMenu(QMenu* m, TmenuLocal menu, int i, int x, int y) {
  TgrapheVariab& c = f_.coeur();
  // "Caractéristiques de  y=f(x)" for the ordinate slot nearest the pointer.
  auto ajouteProprietes = [this, m, i, x, y](const char* nom) {
    TgrapheKor& g = f_.coeur().G(i);
    if (!g.grapheOK) return;
    // The slot is found while the menu is being filled and kept in the lambda, so the click acts
    // on the curve named in the item, wherever the pointer is by then.
    const int s = CoordProche(g, x, y);
    QAction* a = m->addAction(enQt(TexteProprieteCourbe(g.coordonnee[static_cast<std::size_t>(s)])));
    a->setObjectName(QString::fromUtf8(nom));
    connect(a, &QAction::triggered, this, [this, i, s] { ProprieteCourbeClick(i, s); });
  };
  if (menu == mlAxes || menu == mlAucun) {
    const TetatMenuAxes e = EtatMenuAxes(c.G(1), c.G(i), c.Curseur);
    m->addSeparator();
    if (e.tableauVisible) {
      QAction* tableau = m->addAction(enQt(e.tableauTexte));
      tableau->setObjectName(QStringLiteral("TableauXYItem"));
      connect(tableau, &QAction::triggered, &f_, &TFgrapheVariab::OuvreTableauEquivalence);
      QAction* vider = m->addAction(enQt(e.viderTexte));
      vider->setObjectName(QStringLiteral("ViderXYItem"));
      // The item's text decides what it clears: this string must stay identical to the one
      // EtatMenuAxes gives, otherwise the click clears the tangents instead of the marks.
      const bool valeurs = e.viderTexte == "Rà&Z des valeurs";
      connect(vider, &QAction::triggered, this, [this, valeurs] {
        for (int k = 1; k <= 3; ++k) {
          if (valeurs)
            ViderReperes(f_.coeur().G(k));
          else
            ViderTangentes(f_.coeur().G(k));
          f_.vue(k).invalide();
        }
      });
    }
    if (e.identPermis) {
      // The shared action may still be hidden from the last "Outils" or "Graphes" menu, and would
      // then not appear in this one.
      identifier->setVisible(true);
      identifier->setEnabled(true);
      identifier->setChecked(CourbesIdentifiees(f_.coeur().G(i)));
      m->addAction(identifier);
    }
    ajouteProprietes("ProprieteCourbe");
    if (e.savePosVisible) m->addAction(savePos);
    m->addAction(enregistre);
    m->addAction(imprime);
  } else if (menu == mlIndicateur) {
    // The indicators: one item each, "name (pKa)"; a click colours graph 1
    // and the current page with it.
    m->setObjectName(QStringLiteral("MenuIndicateur"));
    // The list is built afresh, otherwise each filling would add the indicators once more.
    m->clear();
    for (std::size_t k = 0; k < listeIndicateurs.indicateurs.size(); ++k) {
      // A bare pointer: listeIndicateurs keeps the ownership, so an item is valid only as long as
      // its indicator stays in the list.
      Tindicateur* ind = listeIndicateurs.indicateurs[k].get();
      QAction* a = m->addAction(enQt(ind->nom + " (" + FormatValeur(ind->pKa) + ")"));
      a->setData(static_cast<int>(k));
      connect(a, &QAction::triggered, this, [this, ind] {
        f_.coeur().G(1).indicateur = ind;
        if (Tpage* p = PageCouranteOuRien()) p->indicateurP = ind;
        redessine(1);
      });
    }
  } else if (menu == mlReticule) {
    const TetatMenuAxes e = EtatMenuAxes(c.G(1), c.G(i), c.Curseur);
    if (e.tableauBisVisible) {
      QAction* t = m->addAction(enQt(e.tableauBisTexte));
      t->setObjectName(QStringLiteral("tableauXYItemBis"));
      connect(t, &QAction::triggered, &f_, &TFgrapheVariab::OuvreTableauEquivalence);
    }
    if (e.viderTangenteVisible) {
      QAction* v = m->addAction(QStringLiteral("RàZ tangentes"));
      v->setObjectName(QStringLiteral("ViderTangenteItem"));
      connect(v, &QAction::triggered, this, [this] {
        for (int k = 1; k <= 3; ++k) {
          ViderTangentes(f_.coeur().G(k));
          f_.vue(k).invalide();
        }
      });
    }
    if (e.tableauVisible) {
      QAction* v = m->addAction(QStringLiteral("RàZ repères"));
      v->setObjectName(QStringLiteral("ViderXYItemBis"));
      connect(v, &QAction::triggered, this, [this] {
        for (int k = 1; k <= 3; ++k) {
          ViderReperes(f_.coeur().G(k));
          f_.vue(k).invalide();
        }
      });
    }
    ajouteProprietes("ProprieteCourbeBis");
    m->addAction(savePos);
    m->addAction(enregistre);
  }
}

// The form is created at the first call and used again afterwards, so its repaint callback is set
// at each opening for the graph now described.
void TcommandesGraphe::ProprieteCourbeClick(int i, int s) {
  if (!propCourbe_) propCourbe_ = new TPropCourbeForm(&f_);
  TPropCourbeForm* form = propCourbe_;
  TgrapheKor& g = f_.coeur().G(i);
  form->redessineGraphe = [this, i] { redessine(i); };
  const std::size_t p = static_cast<std::size_t>(pageCourante);
  // The range test comes first and stops the expression before Equivalences is indexed, which
  // matters for a negative page number, turned into a huge value by the cast above. The marks
  // looked at are those of graph 1, whatever i is.
  const bool marques = pageCourante >= 0 && pageCourante <= MaxPages && !f_.coeur().G(1).Equivalences[p].empty();
  form->Ouvre(g, s, f_.coeur().Curseur == curEquivalence || marques);
}

void TcommandesGraphe::SavePosItemClick() {
  TgrapheVariab& c = f_.coeur();
  if (!savePosition_) savePosition_ = new TSavePositionDlg(&f_);
  TSavePositionDlg* d = savePosition_;
  // When the core has no position to offer, the dialog is not opened.
  if (!c.PrepareSauvePosition(d->coeur)) return;
  if (d->exec() == QDialog::Accepted) c.AppliqueSauvePosition();
}

void TcommandesGraphe::OptionsVecteursClick(int slot) {
  TgrapheKor& g = f_.coeur().G(f_.coeur().indexGrCourant);
  const TCoordonnee& co = g.coordonnee[static_cast<std::size_t>(slot)];
  TOptionsVitesseDlg d(&f_);
  // A slot may have no valid quantity; the index is tested before the table is read, and the
  // dialog then receives a null pointer.
  d.coeur.grandeurX = IndexGrandeurValide(co.codeX) ? grandeurs[co.codeX] : nullptr;
  d.coeur.grandeurY = IndexGrandeurValide(co.codeY) ? grandeurs[co.codeY] : nullptr;
  if (d.exec() == QDialog::Accepted) redessine(1);
}

// ---- Monte-Carlo ------------------------------------------------------------------------------

void TcommandesGraphe::MonteCarloItemClick() {
  TgrapheVariab& c = f_.coeur();
  // The progress callback below processes events, so this command could be asked for again during
  // a run; MonteCarloActif stops the second one.
  if (c.modelisation.AjustementEnCours() || c.modelisation.MonteCarloActif) return;
  // At least one draw, even if the setting is zero or negative.
  const int n = std::max(NbreMonteCarlo, 1);
  QProgressDialog progres(QStringLiteral("Méthode de Monte-Carlo (Échap : arrêt)"), QStringLiteral("Arrêt"), 0, n, &f_);
  progres.setObjectName(QStringLiteral("MonteCarloProgres"));
  progres.setWindowModality(Qt::WindowModal);
  progres.setMinimumDuration(300);
  QStatusBar* barre = f_.barreEtat();
  std::uint64_t graine = graineMonteCarlo;
  // A nonzero setting is used as the seed, so a run can be repeated. Zero asks for a random one:
  // one draw fills the upper 32 bits and another the lower 32.
  if (graine == 0) graine = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  const TresultatMonteCarlo r = MonteCarlo(c.modelisation, n, graine, [&](int k, int total) {
    progres.setValue(k);
    // The status bar is written every 16 draws and at the last one: with 100 draws, at 16, 32 and
    // so on to 96, then at 100.
    if (barre && (k % 16 == 0 || k == total))
      barre->showMessage(QStringLiteral("Monte-Carlo : %1 / %2").arg(k).arg(total));
    // Lets the click on "Arrêt" arrive during the calculation; the value returned next tells
    // MonteCarlo whether to go on.
    QCoreApplication::processEvents();
    return !progres.wasCanceled();
  });
  progres.reset();
  if (barre) barre->clearMessage();
  // A refused run leaves the panel and the graph untouched.
  if (r.refuse) return;
  f_.panneau().AfficheParametres();
  f_.panneau().MajResultat();
  redessine(1);
}

// ---- Residuals ------------------------------------------------------------------------------

void TcommandesGraphe::ResidusItemClick(bool coche) {
  // The choice is kept in the core and in the modelling, and both menu items follow it, whichever
  // was clicked.
  TgrapheVariab& c = f_.coeur();
  c.residusItem = coche;
  c.modelisation.ResidusAffiches = coche;
  for (QAction* a : {residusItem_, residusItemBis_})
    if (a) a->setChecked(coche);
  if (coche) {
    // Models are counted from 1. Normalised residuals are the first choice when model 1 has
    // uncertainties on the ordinate.
    const bool avecIncertY = NbreModele >= 1 && modeles[1] && modeles[1]->ResiduStat.avecIncertY;
    {
      // Without the blocker, setChecked would run ResidusNormalisesCBClick and ask for a repaint
      // before the state below is complete.
      const QSignalBlocker bloque(residusNormalisesCB_);
      residusNormalisesCB_->setChecked(avecIncertY);
    }
    c.residusNormalises = avecIncertY;
    residusNormalisesCB_->setText(QString::fromUtf8(TexteResidusNormalises(avecIncertY)));
    residusNormalisesCB_->adjustSize();
    // Placed after adjustSize, since the text just set changes the width. In a view 400 pixels
    // wide a box of 120 goes to x = 272; in one of 100 the result would be -28 and is brought to
    // 0.
    residusNormalisesCB_->move(std::max(f_.vue(3).width() - residusNormalisesCB_->width() - 8, 0), 2);
    residusNormalisesCB_->show();
    if (!f_.panneauVisible()) f_.AffichePanelModele(true);
  } else {
    residusNormalisesCB_->hide();
  }
  c.indexGrCourant = 1;
  f_.FormPaint();
  for (int i = 1; i <= 3; ++i) redessine(i);
}

void TcommandesGraphe::ResidusNormalisesCBClick(bool coche) {
  f_.coeur().residusNormalises = coche;
  redessine(3);
}

// ---- Vectors ---------------------------------------------------------------------------------

void TcommandesGraphe::VecteursItemClick(TchoixVecteurs choix) {
  TgrapheVariab& c = f_.coeur();
  const int i = c.indexGrCourant;
  // A copy, not a reference: ChoixVecteurs changes the coordinates, and LibereEchelle needs the
  // ones from before.
  const TListeY avant = c.G(i).coordonnee;
  std::vector<std::string> lignes = ChoixVecteurs(c.G(i), choix);
  // The trajectory y(x) in place of x(t), y(t): a scale set for those goes.
  c.LibereEchelle(i, avant);
  // While the document is busy the lines are not added, but the graph is still redrawn with its
  // new coordinates.
  if (!lignes.empty() && !DocumentOccupe()) {
    std::vector<std::string> memo;
    if (fenetresDocument.valeurs) memo = fenetresDocument.valeurs->Memo();
    for (std::string& l : lignes) memo.push_back(std::move(l));
    const TresultatFeuille r = CompileFeuille(memo);
    // Written back even when the compile fails, so the user sees the lines the error message
    // refers to.
    if (fenetresDocument.valeurs) fenetresDocument.valeurs->setMemo(memo);
    if (!r.succes && !r.message.empty()) AfficheErreur(r.message);
    // Set before the notification, so that whoever handles it already finds the flag.
    c.ajoutGrandeurGraphe = true;
    NotifieMaj(MajGrandeur);
    // Lets pending updates run before the redraw below.
    QCoreApplication::processEvents();
  }
  redessine(i);
}

// ---- Saving and identification ---------------------------------------------------------------------

bool TcommandesGraphe::EnregistreGraphe(const std::string& nom) {
  TgrapheVariab& c = f_.coeur();
  if (!c.G(1).grapheOK) return false;
  // The residuals get a file only if they are asked for and their view is shown.
  const bool residus = c.residusItem && f_.vue(3).isVisible();
  const auto fichiers = FichiersEnregistrement(nom, c.nbreGraphe, residus);
  for (const auto& [i, fichier] : fichiers)
    if (f_.vue(i).isVisible() && c.G(i).grapheOK && !RemplacementPermis(fichier)) return false;
  for (const auto& [i, fichier] : fichiers) {
    if (!f_.vue(i).isVisible() || !c.G(i).grapheOK) continue;
    if (!VersFichier(c.G(i), fichier)) return false;
  }
  return true;
}

void TcommandesGraphe::EnregistrerGrapheItemClick() {
  const std::string nom = choixFichierGraphe ? choixFichierGraphe() : std::string();
  // An empty name means the choice was given up, or that no chooser is set.
  if (!nom.empty()) EnregistreGraphe(nom);
}

void TcommandesGraphe::CopierGraphe() {
  TgrapheVariab& c = f_.coeur();
  const int k = formatClip >= 0 ? formatClip : indexFormat(f_.formatCopie);
  TgrapheKor& g = c.G(c.indexGrCourant);
  // Leaves the clipboard as it was when the graph has not been built.
  if (!g.grapheOK) return;
  VersPressePapier(g, formatsCopie[std::clamp(k, 0, 3)]);
}

bool TcommandesGraphe::ImprimeGraphe() {
  TgrapheVariab& c = f_.coeur();
  if (!c.G(1).grapheOK) return false;
  // The question is put only when a second graph is shown below the first; a refusal prints graph
  // 1 alone.
  const bool tous = c.nbreGraphe == DeuxGrVert && f_.vue(2).isVisible() && Confirmation("Impression du graphe");
  if (tous) ImprimanteCourante().setPageOrientation(QPageLayout::Portrait);
  return ImprimeAvecDialogue(&f_, false, [&](QPrinter& imprimante, QPainter& p, int& y) {
    // Read from the printer handed to the callback, so an orientation changed in the dialog
    // counts.
    const bool paysage = imprimante.pageLayout().orientation() == QPageLayout::Landscape;
    if (!tous) return VersImprimante(c.G(1), imprimante, p, paysage ? 0.9 : 0.43, y, etatImpression.marge, false);
    bool ok = true;
    // Goes through the views in order, skips those hidden or not built, and stops at the first
    // failure, which becomes the result.
    for (int i = 1; i <= 3 && ok; ++i)
      if (f_.vue(i).isVisible() && c.G(i).grapheOK)
        ok = VersImprimante(c.G(i), imprimante, p, 0.43, y, etatImpression.marge, false);
    return ok;
  });
}

// With several pages superposed the labels name the pages, otherwise they name the curves of the
// current graph. Only the first case asks for choices, and only when the labels are switched on.
void TcommandesGraphe::IdentifierCourbes(bool coche) {
  TgrapheVariab& c = f_.coeur();
  const int i = c.indexGrCourant;
  TgrapheKor& g = c.G(i);
  if (g.superposePage && NbrePages > 1) {
    // The pages' labels: the dialog chooses what they show.
    if (!g.grapheOK) return;
    TidentificationPages choix;
    choix.commentaire = true;
    // "Abandon" gives up switching the labels on: the graph and the
    // command's tick stay as they were.
    if (coche && choixIdentPages && !choixIdentPages(choix)) {
      // The click had already ticked the action. setChecked does not send triggered, so this does
      // not call the method again.
      if (identifier) identifier->setChecked(false);
      return;
    }
    IdentifiePages(g, f_.vue(i).width(), coche, choix, c.modelisation.etatModele.test(ModeleDefini));
    // The three graphs share one set of page labels, so the others receive the choice made on the
    // current one.
    for (int k = 1; k <= 3; ++k) {
      c.G(k).identificationPages = g.identificationPages;
      f_.vue(k).invalide();
    }
    return;
  }
  IdentifieCourbes(g, coche);
  f_.vue(i).invalide();
}

// ---- Marks and origin ---------------------------------------------------------------------------

bool TcommandesGraphe::MarquePosition() {
  TgrapheVariab& c = f_.coeur();
  const Tcurseur outil = c.Curseur;
  if (outil != curReticule && outil != curReticuleData && outil != curReticuleDataNew) return false;
  const int i = c.indexGrCourant;
  TvueGraphe& v = f_.vue(i);
  // A key event carries no pointer position, so it is asked for on the screen and converted: with
  // the view's corner at (200, 100), a pointer at (250, 130) gives (50, 30).
  const QPoint p = v.mapFromGlobal(QCursor::pos());
  bool retire = false;
  // The leading :: calls the free function; without it the name would be this method.
  const auto lignes = ::MarquePosition(c.G(i), outil, p.x(), p.y(), v.rect().contains(p), retire);
  // The cursor table, when shown, lists the page's marks again.
  TCurseurModeleDlg* table = f_.tableauCurseur();
  // Refreshed only when a mark was added or removed, and only if the table is already open.
  if (table && table->isVisible() && (retire || !lignes.empty())) table->FormActivate();
  v.invalide();
  return true;
}

// Second half of the origin tool, run after its click: asks what to do with the abscissa of the
// current graph, then applies it from outils.xOrigine. A cancelled choice returns early and keeps
// the tool.
void TcommandesGraphe::WMOrigine() {
  TgrapheVariab& c = f_.coeur();
  TgrapheKor& g = c.G(c.indexGrCourant);
  const int x = g.coordonnee[1].codeX;
  if (!IndexGrandeurValide(x) || !grandeurs[x]) return;
  const TchoixOrigine choix = choixOrigine ? choixOrigine(grandeurs[x]->nom) : coAnnule;
  if (choix == coAnnule) return;
  const TresultatOrigine r = ChangeOrigine(x, c.outils.xOrigine, choix);
  // A created quantity is announced before the change of origin, so the windows learn of it first.
  if (r.grandeurCreee) {
    c.ajoutGrandeurGraphe = true;
    NotifieMaj(MajGrandeur);
  }
  if (r.fait) NotifieMaj(MajOrigine);
  c.SetCurseur(curSelect);
  for (int k = 1; k <= 3; ++k) redessine(k);
}

// Returns true, which stops the event, only for Space with a reticle tool; the other events
// watched here go on to their widget.
bool TcommandesGraphe::eventFilter(QObject* o, QEvent* e) {
  // Only pointers are compared here: the window sends events while it is
  // destroyed, when its methods may no longer be called.
  // Each paint of graph 1 tells whether an animation is allowed.
  if (o == vues_[1] && e->type() == QEvent::Paint) {
    autoriseAnimation();
    // The value banner asked for waits for the graph drawn at its size.
    if (bandeauAPlacer_) QMetaObject::invokeMethod(this, [this] { placeBandeau(); }, Qt::QueuedConnection);
    // The characteristics window follows the graph while it shows.
    if (propCourbe_) propCourbe_->Rafraichit();
  }
  // The check box stays at the top right of the residual graph, clear of its axis title.
  if (o == vues_[3] && e->type() == QEvent::Resize)
    residusNormalisesCB_->move(std::max(vues_[3]->width() - residusNormalisesCB_->width() - 8, 0), 2);
  // A parameter group: a click makes it current, a double click opens the ranges.
  for (int i = 0; i < NbreParamAnimes; ++i) {
    if (o != groupes_[static_cast<std::size_t>(i)]) continue;
    if (e->type() == QEvent::MouseButtonPress) {
      animateur.ChoisitParametre(i);
      majGroupes();
    } else if (e->type() == QEvent::MouseButtonDblClick && dialogueAnimation) {
      // The animation is stopped before the dialog changes the ranges its sliders run over.
      StopBtnClick();
      if (dialogueAnimation()) {
        // New ranges can change the number of slider steps, so the maximum is copied again for
        // each parameter in use.
        for (int k = 0; k < animateur.NbreParamAnim; ++k)
          if (paramAnimes[k]) animateur.maxCurseur[static_cast<std::size_t>(k)] = paramAnimes[k]->sliderMaxValue();
        majGroupes();
      }
    }
    return QObject::eventFilter(o, e);
  }
  if ((o == &f_ || o == vues_[1] || o == vues_[2] || o == vues_[3]) &&
      (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
    const Tcurseur t = f_.coeur().Curseur;
    if (t == curReticule || t == curReticuleData || t == curReticuleDataNew) {
      // Qt first sends ShortcutOverride; accepting it makes Space arrive as a normal KeyPress
      // instead of firing a shortcut. The mark is made only on the KeyPress, otherwise one press
      // would count twice.
      e->accept();
      if (e->type() == QEvent::KeyPress) MarquePosition();
      return true;
    }
  }
  return QObject::eventFilter(o, e);
}

// Runs at each paint of graph 1, so the button follows changes of layout, pages or panel without
// being told of them.
void TcommandesGraphe::autoriseAnimation() {
  const bool permis = AnimationPermise();
  // Stopping is queued because this runs before a paint. The permission is tested again when the
  // call is carried out, as it may have come back in the meantime.
  if (!permis && animateur.mode != maAucune)
    QMetaObject::invokeMethod(this, [this] { if (!AnimationPermise()) AnimationNoneClick(); }, Qt::QueuedConnection);
  if (QAction* a = animation) {
    a->setEnabled(permis);
    // The open panel is tested first, so its message wins over the one about pages and graphs.
    const char* hint = f_.panneauVisible()                     ? "Modélisation active => pas d'animation"
                       : permis                                ? "Animation"
                                                               : "Plus d'une page ou d'un graphe => pas d'animation";
    // The button was put in the bar as a widget and has its own tooltip, so the action's text is
    // not enough.
    a->setToolTip(QString::fromUtf8(hint));
    if (animBtn_) animBtn_->setToolTip(QString::fromUtf8(hint));
  }
}
