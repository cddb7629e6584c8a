/*
 * Runs the Fourier analysis window: a time graph above a spectrum, beside a table of peaks and an
 * animation panel, with tool bars, sonagram controls and a status line around them. State lives
 * mostly in coeur_, with some settings in globals such as NbreHarmAff and FenetreFFT. A command
 * typically changes that state, marks what is stale in modif, then calls MajAffichage or
 * invalidates a view; Prepare has coeur_ rebuild and queues the refresh of the controls.
 * enCoursMaj_ is raised while code writes to the controls, so that their signals are not taken for
 * user input.
 */
#include "analysis/ui/fenetrefourier.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/controlesfourier.h"
#include "analysis/intervallefourier.h"
#include "analysis/optionsfourier.h"
#include "analysis/ui/optionsfourierdlg.h"
#include "analysis/ui/panneauanimation.h"
#include "analysis/ui/sauvefrequencedlg.h"
#include "analysis/ui/sonfourier.h"
#include "analysis/ui/vuefourier.h"
#include "datawindow/ui/filtrestouches.h"
#include "datawindow/ui/modifdlg.h"
#include "computation/fourierpage.h"
#include "docfiles/rtf.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/reglagestrace.h"
#include "graph/sonwav.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/ui/impressiongraphe.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/litnombre.h"
#include "numeric/ui/impressionqt.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/cadrefenetre.h"

namespace {


// Size of the fixed pool of quantity buttons. MajBoutonsGrandeurs relabels and hides them as
// needed, and a thirteenth quantity would get no button.
constexpr int NbreBoutonsGrandeurs = 12;
// In milliseconds: the playback mark moves about 18 times a second.
constexpr int PeriodeTimerSon = 55;

}  // namespace

TFGrapheFFT::TFGrapheFFT(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FGrapheFFT"));
  setWindowTitle(QStringLiteral("Fourier"));
  // Without a focus policy the window would not take the keyboard by a click or Tab, and
  // keyPressEvent depends on it.
  setFocusPolicy(Qt::StrongFocus);
  // The headless window of a document read before this one came: its raw
  // sections are dropped, the real window reads the settings itself.
  fenetresDocument.fourier = &coeur_;
  auto* vbox = new QVBoxLayout(this);
  vbox->setContentsMargins(0, 0, 0, 0);
  vbox->setSpacing(0);
  // Must come before creeSonagramme, which installs a key filter on the duration edit created
  // here.
  creeOutils();
  vbox->addWidget(outils_);
  barreGrandeurs_ = new QToolBar(this);
  barreGrandeurs_->setObjectName(QStringLiteral("ToolBarGrandeurs"));
  barreGrandeurs_->setToolTip(QStringLiteral("Glisser déplacer pour définir les coordonnées"));
  for (int k = 0; k < NbreBoutonsGrandeurs; ++k) {
    auto* b = new QToolButton(barreGrandeurs_);
    b->setCheckable(true);
    b->setToolTip(QStringLiteral("Cliquer pour afficher le spectre de la grandeur"));
    b->setObjectName(QStringLiteral("BoutonGrandeur%1").arg(k));
    // The name is read from the button at the click, not captured now, because the buttons are
    // still blank and their labels change with the document.
    connect(b, &QToolButton::clicked, this, [this, b](bool c) { ToolButtonClick(b->text(), c); });
    // The filter lets eventFilter turn a press followed by a move into a drag of the quantity.
    b->installEventFilter(this);
    barreGrandeurs_->addWidget(b);
    boutonsGrandeurs_.push_back(b);
  }
  vbox->addWidget(barreGrandeurs_);

  splitterGrid_ = new QSplitter(Qt::Horizontal, this);
  splitterTemps_ = new QSplitter(Qt::Vertical, splitterGrid_);
  vueT_ = new TvueFFT(*this, false, splitterTemps_);
  vueF_ = new TvueFFT(*this, true, splitterTemps_);
  splitterTemps_->addWidget(vueT_);
  splitterTemps_->addWidget(vueF_);
  vueT_->hide();
  vueT_->setContextMenuPolicy(Qt::ActionsContextMenu);
  {
    // The time graph's pictures show the analysed span.
    auto avecBornes = [this](auto f) {
      return [this, f] {
        TgrapheKor& g = coeur_.GrapheTemps;
        // The flag is put back to its earlier value after the copy or the save, so the graph on
        // screen keeps its own setting.
        const bool avant = g.withDebutFin;
        g.withDebutFin = true;
        f();
        g.withDebutFin = avant;
      };
    };
    actionsTemps_ = new TactionsGraphe(*this, {[this] { return &coeur_.GrapheTemps; }, {}, {}});
    actionsTemps_->setObjectName(QStringLiteral("ActionsTemps"));
    actionsTemps_->fixeSecondaire();
    auto* enregistrer = new QAction(QStringLiteral("Enregistrer"), vueT_);
    enregistrer->setObjectName(QStringLiteral("EnregistrerTempsItem"));
    connect(enregistrer, &QAction::triggered, this, avecBornes([this] { actionsTemps_->Enregistre(); }));
    auto* copier = new QAction(QStringLiteral("Copier"), vueT_);
    copier->setObjectName(QStringLiteral("CopierTempsItem"));
    connect(copier, &QAction::triggered, this, avecBornes([this] { actionsTemps_->Copie(gcPng); }));
    auto* fermer = new QAction(QStringLiteral("Fermer"), vueT_);
    connect(fermer, &QAction::triggered, this, [this] { TempsItemClick(false); });
    vueT_->addActions({enregistrer, copier, fermer});
    // Only the time graph's menu offers them.
    for (QAction* a : {actionsTemps_->copier, actionsTemps_->enregistrer, actionsTemps_->imprimer}) removeAction(a);
  }
  // A child of the spectrum view and not of a layout: it floats over the drawing, and
  // majCurseurGrid sets its place and size.
  curseurGrid_ = new QTableWidget(vueF_);
  curseurGrid_->setObjectName(QStringLiteral("CurseurGrid"));
  curseurGrid_->horizontalHeader()->hide();
  curseurGrid_->verticalHeader()->hide();
  curseurGrid_->hide();
  tableau_ = new QTableWidget(splitterGrid_);
  tableau_->setObjectName(QStringLiteral("ValeursGrid"));
  tableau_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableau_->horizontalHeader()->hide();
  tableau_->verticalHeader()->hide();
  tableau_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copier = new QAction(QStringLiteral("Copier tableau"), tableau_);
  copier->setObjectName(QStringLiteral("CopierTableauItem"));
  connect(copier, &QAction::triggered, this, [this] { CopierTableauItemClick(); });
  tableau_->addAction(copier);
  auto* cacher = new QAction(QStringLiteral("Cacher"), tableau_);
  connect(cacher, &QAction::triggered, this, [this] { TableauItemClick(false); });
  tableau_->addAction(cacher);
  auto* imprimer = new QAction(QStringLiteral("Imprimer"), tableau_);
  imprimer->setObjectName(QStringLiteral("ImprimeTableauItem"));
  connect(imprimer, &QAction::triggered, this, [this] { ImprimeTableau(); });
  tableau_->addAction(imprimer);
  auto* ligne = new QAction(QStringLiteral("Enregistrer la ligne"), tableau_);
  ligne->setObjectName(QStringLiteral("SauverLigneItem"));
  connect(ligne, &QAction::triggered, this, [this] { SauverLigneItemClick(); });
  tableau_->addAction(ligne);
  // Hidden until a cell is selected; from then on each change of the current cell decides whether
  // the row can be saved.
  ligne->setVisible(false);
  connect(tableau_, &QTableWidget::currentCellChanged, this,
          [ligne](int rangee, int) { ligne->setVisible(LigneRaiesSauvable(rangee)); });
  // A double click on a name or a unit: the quantity's properties.
  connect(tableau_, &QTableWidget::cellDoubleClicked, this, [this](int rangee, int colonne) {
    // Cells that do not stand for a quantity give GrandeurInconnue, and the double click is then
    // ignored.
    const int index = GrandeurEnteteRaies(coeur_, rangee, colonne);
    if (index == GrandeurInconnue) return;
    TModifDlg d(this);
    d.Prepare(index);
    if (d.exec() != QDialog::Accepted) return;
    // The mark is set before the call because MajAffichage copies the spectrum's marks to the time
    // graph.
    coeur_.GrapheFrequence.modif.set(gmXY);
    MajAffichage();
  });
  tableau_->hide();
  splitterGrid_->addWidget(splitterTemps_);
  splitterGrid_->addWidget(tableau_);
  panneauAnim_ = new TpanneauAnimFFT(coeur_, splitterGrid_);
  splitterGrid_->addWidget(panneauAnim_);
  panneauAnim_->hide();
  connect(panneauAnim_, &TpanneauAnimFFT::bandeau, this, [this](bool avec) {
    // The banner is given half the view's width and a twentieth of its height: a view of 600 by
    // 400 passes 300 and 20.
    coeur_.BandeauAnimation(avec, vueF_->width() / 2, vueF_->height() / 20);
    vueF_->invalide();
  });
  connect(panneauAnim_, &TpanneauAnimFFT::applique, this, [this] {
    coeur_.GrapheFrequence.modif.set(gmValeurs);
    MajAffichage();
  });
  // Dragging a handle cannot shrink a pane to nothing, so a visible pane keeps some width.
  splitterGrid_->setChildrenCollapsible(false);
  // When the window grows, the graphs take four parts of the extra width for one part given to the
  // table.
  splitterGrid_->setStretchFactor(0, 4);
  splitterGrid_->setStretchFactor(1, 1);
  vbox->addWidget(splitterGrid_, 1);

  creeSonagramme();
  vbox->addWidget(optionsSonagramme_);

  auto* barreStatut = new QWidget(this);
  auto* h = new QHBoxLayout(barreStatut);
  h->setContentsMargins(4, 1, 4, 1);
  // Four labels shared by two writers: majControles fills the first two, majSouris the last two
  // with the pointer's readings. statut() reads them by the same index.
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(barreStatut);
    l->setObjectName(QStringLiteral("ValeurCouranteH%1").arg(i));
    h->addWidget(l, 1);
    statuts_.push_back(l);
  }
  vbox->addWidget(barreStatut);

  // The mouse logic knows no widget and reaches the views through these callbacks. repeint
  // invalidates the spectrum view, while the two actualise callbacks merely ask Qt to repaint.
  TrappelsSourisFourier& r = souris_.rappels;
  r.repeint = [this] { vueF_->invalide(); };
  r.actualise = [this] { vueF_->update(); };
  r.actualiseTemps = [this] { vueT_->update(); };
  r.relacheIntervalle = [this](int x1, int x2) { RelacheSpan(x1, x2); };
  r.freqMaxSon = [this] { MajFreqMaxSon(); };
  r.outilChange = [this] { outilChange(); };
  r.majAffichage = [this] { majSouris(); };

  son_ = std::make_unique<TsonFourier>();
  connect(son_.get(), &TsonFourier::fini, this, [this] { finSon(); });
  auto* timerSon = new QTimer(this);
  timerSon->setObjectName(QStringLiteral("TimerWav"));
  timerSon->setInterval(PeriodeTimerSon);
  connect(timerSon, &QTimer::timeout, this, [this] {
    // Converts the sound position into a place on the time graph. A negative result, when playback
    // is over or the position has no place there, leaves the mark where it was.
    const int x = son_->enCours() ? PositionLecture(coeur_, son_->position()) : -1;
    if (x < 0) return;
    vueT_->positionSon = x;
    vueT_->update();
  });
  connect(son_.get(), &TsonFourier::fini, timerSon, &QTimer::stop);
  // Qt calls slots in the order they were connected. PlayBtnClick was connected in creeOutils, so
  // enCours() already tells the outcome of the click when this runs; connected earlier, it would
  // read the state before the click.
  connect(commandes_.play, &QAction::triggered, timerSon, [this, timerSon] {
    if (son_->enCours()) timerSon->start();
    else timerSon->stop();
  });

  // The placement kept in documents is the MDI frame's.
  coeur_.lisPlacement = [this](TgrapheFFT& c) {
    // When the window sits in a frame, the frame's geometry is what counts; a window without a
    // parent describes itself.
    QWidget* cadre = parentWidget() ? parentWidget() : this;
    // State codes: 1 minimised, 2 maximised, 0 normal. PlaceCadreLu receives the same value when a
    // document is read.
    c.etat = cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0;
    c.haut = cadre->y();
    c.gauche = cadre->x();
    c.largeur = cadre->width();
    c.hauteur = cadre->height();
    // A hidden time graph has no useful height, so the one kept earlier stays in place for its
    // next showing.
    if (vueT_->isVisible()) c.hauteurTemps = vueT_->height();
  };
  coeur_.apresLecture = [this](TgrapheFFT& c) {
    // Put off until control is back in the event loop, once the reading that called this has
    // returned. Passing this as context drops the call if the window is destroyed meanwhile. The
    // lambda reads coeur_ and not c, since c is a reference from the finished call.
    QTimer::singleShot(0, this, [this] {
      MajBoutonsGrandeurs();
      majControles();
      majSonagrammeControles();
      commandes_.animation->setChecked(coeur_.animationBtn);
      panneauAnim_->setVisible(coeur_.animationBtn);
      // Placed after the visibility of both side panes is settled, because the widths depend on
      // which of them are shown.
      placeVolets();
      if (coeur_.animationBtn) panneauAnim_->Initialise(true);
      // A document without a placement, or with a size of zero or less, leaves the window where it
      // is.
      if (!coeur_.avecPlacement || coeur_.largeur <= 0 || coeur_.hauteur <= 0) return;
      PlaceCadreLu(*this, coeur_.etat, coeur_.gauche, coeur_.haut, coeur_.largeur, coeur_.hauteur, 200, 150);
    });
    (void)c;
  };
  MajBoutonsGrandeurs();
  resize(800, 560);
}

TFGrapheFFT::~TFGrapheFFT() {
  if (son_) son_->arrete();
  // Cleared only if the global still points at this window's data: another window may have
  // registered itself since, and its entry must stay.
  if (fenetresDocument.fourier == &coeur_) fenetresDocument.fourier = nullptr;
}

// Brings the graphs up to date directly, without waiting for a paint. The time graph is left out
// when its button is off.
void TFGrapheFFT::ConstruitPourExport() {
  // The spectrum first: the time graph and the peaks follow it.
  vueF_->AJour();
  if (coeur_.tempsBtn) vueT_->AJour();
}

void TFGrapheFFT::closeEvent(QCloseEvent* e) {
  // Closing a widget does not necessarily destroy it, so the sound is stopped here as well as in
  // the destructor.
  if (son_) son_->arrete();
  QWidget::closeEvent(e);
}

// Finds a command by its object name, or gives null when no child has that name. The names set in
// creeOutils and the constructor are therefore part of the interface, and renaming one breaks its
// callers.
QAction* TFGrapheFFT::action(const char* nom) const {
  return findChild<QAction*>(QString::fromLatin1(nom));
}

// An index outside the labels gives an empty text.
QString TFGrapheFFT::statut(int i) const {
  return i >= 0 && i < static_cast<int>(statuts_.size()) ? statuts_[static_cast<std::size_t>(i)]->text() : QString();
}

// Builds the main tool bar, then the commands of the spectrum's local menu. The pointers kept in
// commandes_ are those whose state or visibility changes later, mainly in majControles, MajPlayBtn
// and outilChange.
void TFGrapheFFT::creeOutils() {
  outils_ = new QToolBar(this);
  outils_->setObjectName(QStringLiteral("FFTToolBar"));
  outils_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Makes a tool bar command. Its parent is the window, which lets action() find it and ties its
  // life to the window's.
  auto ajoute = [this](const char* nom, const QString& texte, const QString& bulle = {}) {
    auto* a = new QAction(texte, this);
    a->setObjectName(QString::fromLatin1(nom));
    if (!bulle.isEmpty()) a->setToolTip(bulle);
    outils_->addAction(a);
    return a;
  };
  // Mouse tools.
  auto* souris = new QMenu(this);
  // The group keeps the mouse tools exclusive: checking one unchecks the others, which outilChange
  // relies on when it checks a single action.
  auto* groupe = new QActionGroup(this);
  const std::pair<const char*, TcurseurFrequence> outils[] = {
      {"Standard", curSelectF}, {"Texte", curTexteF}, {"Ligne", curLigneF}, {"Reticule", curReticuleF}};
  for (const auto& [texte, o] : outils) {
    if (o == curReticuleF) souris->addSeparator();
    QAction* a = souris->addAction(QString::fromUtf8(texte));
    a->setObjectName(QString::fromLatin1(texte) + QStringLiteral("Item"));
    a->setCheckable(true);
    a->setChecked(o == curSelectF);
    if (o == curSelectF) commandes_.standard = a;
    if (o == curReticuleF) commandes_.reticule = a;
    groupe->addAction(a);
    connect(a, &QAction::triggered, this, [this, o] { setOutil(o); });
  }
  QAction* select = ajoute("SelectBtn", QStringLiteral("Curseur"));
  select->setMenu(souris);
  QAction* options = ajoute("OptionsBtn", QStringLiteral("Options"));
  connect(options, &QAction::triggered, this, [this] { OptionsFourierItemClick(); });
  // Span.
  auto* duree = new QMenu(this);
  QAction* periode = duree->addAction(QStringLiteral("Période"));
  periode->setObjectName(QStringLiteral("PeriodeItem"));
  periode->setStatusTip(QStringLiteral("Ajustement automatique sur une période"));
  connect(periode, &QAction::triggered, this, [this] { PeriodeBtnClick(); });
  QAction* tout = duree->addAction(QStringLiteral("Tout"));
  tout->setObjectName(QStringLiteral("ToutItem"));
  tout->setStatusTip(QStringLiteral("FFT sur toutes les données"));
  connect(tout, &QAction::triggered, this, [this] { ToutBtnClick(); });
  QAction* limites = ajoute("limitesBtn", QStringLiteral("Limite"), QStringLiteral("Zone de calcul de la FFT"));
  limites->setMenu(duree);
  // Window functions.
  auto* fenetrage = new QMenu(this);
  fenetres_ = new QActionGroup(this);
  const std::tuple<const char*, int, const char*> items[] = {
      {"Hamming", fenHamming, "Fenêtre de Hamming : meilleure résolution en fréquence"},
      {"Naturelle", fenRectangle, "Fenêtre naturelle rectangulaire"},
      {"Toit plat", fenToitPlat, "Flat top : meilleure résolution en amplitude"},
      {"Blackman", fenBlackman, ""},
      {"Naturelle corrigée", fenNaturelleCorrigee,
       "Corrige les fuites s'il y a un nombre suffisant de périodes "}};
  for (const auto& [texte, valeur, bulle] : items) {
    QAction* a = fenetrage->addAction(QString::fromUtf8(texte));
    a->setObjectName(QStringLiteral("Fenetre%1").arg(valeur));
    a->setCheckable(true);
    a->setChecked(valeur == FenetreFFT);
    a->setStatusTip(QString::fromUtf8(bulle));
    // The value is kept with the action because majControles compares it with FenetreFFT to move
    // the check mark, for instance after a document has changed the window function.
    a->setData(valeur);
    fenetres_->addAction(a);
    connect(a, &QAction::triggered, this, [this, v = valeur] { FenetreBtnClick(v); });
  }
  QAction* fenetrageBtn = ajoute("FenetrageBtn", QStringLiteral("Fenêtre"), QStringLiteral("Choix de la fenétre"));
  fenetrageBtn->setMenu(fenetrage);
  QAction* sonag = commandes_.sonagramme = ajoute("SonagrammeBtn", QStringLiteral("Sonag."));
  sonag->setCheckable(true);
  connect(sonag, &QAction::triggered, this, [this](bool c) { SonagrammeBtnClick(c); });
  QAction* zoom = ajoute("ZoomBtn", QStringLiteral("Loupe"));
  // The magnifier is a tool like those of the menu but has no entry there, so outilChange shows
  // "Standard" as checked while it is in use.
  connect(zoom, &QAction::triggered, this, [this] { setOutil(curZoomF); });
  QAction* autoBtn = ajoute("ZoomAutoBtn", QStringLiteral("Auto"), QStringLiteral("Echelle automatique"));
  connect(autoBtn, &QAction::triggered, this, [this] { zoomAutoItemClick(); });
  QAction* manuel = ajoute("ZoomManuelBtn", QStringLiteral("Manuel"), QStringLiteral("Echelle manuelle"));
  connect(manuel, &QAction::triggered, this, [this] { ZoomManuelBtnClick(); });
  QAction* tableau = commandes_.tableau = ajoute("TableauBtn", QStringLiteral("Tableau"), QStringLiteral("Affiche un tableau des harmoniques"));
  tableau->setCheckable(true);
  connect(tableau, &QAction::triggered, this, [this](bool c) { TableauItemClick(c); });
  QAction* temps = commandes_.temps = ajoute("TempsBtn", QStringLiteral("Temps"), QStringLiteral("Graphe temporel"));
  temps->setCheckable(true);
  connect(temps, &QAction::triggered, this, [this](bool c) { TempsItemClick(c); });
  QAction* play = commandes_.play = ajoute("PlayBtn", QStringLiteral("Jouer"));
  // Stays hidden until MajPlayBtn has asked whether there is something to play and a device to
  // play it.
  play->setVisible(false);
  connect(play, &QAction::triggered, this, [this] { PlayBtnClick(); });
  QAction* anim = commandes_.animation = ajoute("AnimationBtn", QStringLiteral("Animation"));
  anim->setCheckable(true);
  connect(anim, &QAction::triggered, this, [this](bool c) { AnimationBtnClick(c); });
  QAction* impr = commandes_.imprime = ajoute("ImprimeBtn", QStringLiteral("Impr."), QStringLiteral("Imprime (Alt+I)"));
  impr->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
  connect(impr, &QAction::triggered, this, [this] { ImprimeBtnClick(); });
  // A click on these buttons opens their menu.
  commandes_.outilsSpectre = {options, fenetrageBtn, tableau, limites, zoom, autoBtn};
  for (QAction* a : {select, limites, fenetrageBtn})
    if (auto* b = qobject_cast<QToolButton*>(outils_->widgetForAction(a)))
      b->setPopupMode(QToolButton::InstantPopup);
  nbreHarmSpin_ = new QSpinBox(outils_);
  nbreHarmSpin_->setObjectName(QStringLiteral("NbreHarmAffSpin"));
  nbreHarmSpin_->setRange(0, 32);
  nbreHarmSpin_->setValue(NbreHarmAff);
  nbreHarmSpin_->setToolTip(QStringLiteral("Réglage du nombre de pics affichés"));
  connect(nbreHarmSpin_, &QSpinBox::valueChanged, this, [this](int v) {
    // valueChanged also fires when the program sets the value. Without this test, refreshing the
    // box would count as a request from the user.
    if (enCoursMaj_) return;
    // Just the direction counts: typing 20 while 5 peaks are shown asks for one step up, not
    // fifteen. NbreHarm then writes the number really in force back into the box.
    NbreHarm(v > NbreHarmAff);
  });
  outils_->addWidget(nbreHarmSpin_);
  outils_->addSeparator();
  // Makes one of the four arrows around the duration. debut chooses the start or the end of the
  // span, monte the direction.
  auto spin = [this](const char* nom, const QString& texte, bool debut, bool monte) {
    auto* a = new QAction(texte, this);
    a->setObjectName(QString::fromLatin1(nom));
    connect(a, &QAction::triggered, this, [this, debut, monte] { SpinClick(debut, monte); });
    outils_->addAction(a);
    return a;
  };
  // The first two arrows move the start of the span and the last two its end. majControles shows,
  // hides and enables the four together, with the duration edit between them.
  commandes_.bornes[0] = spin("DebutFFTmoins", QStringLiteral("◀"), true, false);
  commandes_.bornes[1] = spin("DebutFFTplus", QStringLiteral("▶"), true, true);
  periodeEdit_ = new QLineEdit(outils_);
  periodeEdit_->setObjectName(QStringLiteral("PeriodeFFTEdit"));
  periodeEdit_->setMaximumWidth(110);
  // Enter or leaving the edit applies the typed duration.
  connect(periodeEdit_, &QLineEdit::editingFinished, this, [this] { ValidePeriode(periodeEdit_->text()); });
  // The action returned by the tool bar is kept because a widget placed in a tool bar is shown or
  // hidden through its action, not through the widget.
  actionPeriode_ = outils_->addWidget(periodeEdit_);
  commandes_.bornes[2] = spin("FinFFTmoins", QStringLiteral("◀"), false, false);
  commandes_.bornes[3] = spin("FinFFTplus", QStringLiteral("▶"), false, true);
  // Commands of the spectrum's local menu.
  actionsFrequence_ = new TactionsGraphe(*this, {[this] { return &coeur_.GrapheFrequence; }, {},
                                                 [this] { return ImprimeBtnClick(); }});
  actionsFrequence_->imprimer->setObjectName(QStringLiteral("ImprimerItem"));
  actionsFrequence_->imprimer->setText(QStringLiteral("&Imprimer"));
  actionsFrequence_->AppliqueModuleImpression({impr});
  // Ctrl+C (keyPressEvent; the main window's Copy, when there is one, takes
  // the key first and copies this graph too).
  auto local = [this](const char* nom, const QString& texte, auto f) {
    auto* a = new QAction(texte, this);
    a->setObjectName(QString::fromLatin1(nom));
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  // Opens the same options dialog as the "Options" button, but on its ordinate page.
  QAction* coordonnees = local("CoordonneesItem", QStringLiteral("&Coordonnées"), [this] { OptionsFourierItemClick(true); });
  commandes_.echelleManuelle = local("EchelleManuelleItem", QStringLiteral("Echelle &manuelle"), [this] { ZoomManuelBtnClick(); });
  commandes_.sauveFrequence = local("SaveFreqItem", QStringLiteral("Enregistrer la fréquence"), [this] { SaveFreqItemClick(); });
  commandes_.sauveRaies = local("SaveHarmItem", QStringLiteral("Enregistrer les raies"), [this] { SaveHarmItemClick(); });
  QList<QAction*> menu;
  menu << commandes_.echelleManuelle
       << local("OptionsFourierItem", QStringLiteral("Options Fourier"), [this] { OptionsFourierItemClick(); })
       << local("CouleursItem", QStringLiteral("Options graphiques"), [this] { CouleursItemClick(); })
       << coordonnees
       << actionsFrequence_->enregistrer << actionsFrequence_->copier << actionsFrequence_->imprimer
       << commandes_.sauveFrequence << commandes_.sauveRaies
       << local("EnregistrerSpectreItem", QStringLiteral("Enregistrer le spectre"), [this] { EnregistrerSpectreItemClick(); });
  QAction* harm = commandes_.harmoniques = local("harmoniqueAffItem", QStringLiteral("Affichage des \"harmoniques\""), [this](bool c) {
    harmoniquesAff = c;
    // The peaks are marked for a new pass, as the display of the harmonics has just changed, and
    // the view is invalidated to show it.
    coeur_.majRaiesAfaire = true;
    vueF_->invalide();
  });
  harm->setCheckable(true);
  menu << harm;
  coordonnees->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
  commandes_.sauveFrequence->setShortcut(QKeySequence(Qt::Key_F10));
  // outilChange shows this command with the crosshair, the tool that supplies the frequency to
  // save. SaveFreqItemClick tests the tool again before acting.
  commandes_.sauveFrequence->setVisible(false);
  // Attaching the actions to the window makes their shortcuts work even when no menu is open.
  addActions(menu);
  menuLocal_ = menu;
}

void TFGrapheFFT::creeSonagramme() {
  optionsSonagramme_ = new QWidget(this);
  optionsSonagramme_->setObjectName(QStringLiteral("OptionsSonagramme"));
  auto* h = new QHBoxLayout(optionsSonagramme_);
  h->setContentsMargins(4, 2, 4, 2);
  decibelCB_ = new QCheckBox(QStringLiteral("en dB"), optionsSonagramme_);
  decibelCB_->setObjectName(QStringLiteral("DecibelCB"));
  decibelCB_->setToolTip(QStringLiteral("décibel"));
  decadeSE_ = new QSpinBox(optionsSonagramme_);
  decadeSE_->setObjectName(QStringLiteral("DecadeSE"));
  decadeSE_->setRange(1, 4);
  decadeSE_->setToolTip(QStringLiteral("Nombre de décades de représentation des niveaux de gris"));
  decadesLabel_ = new QLabel(QStringLiteral("décades"), optionsSonagramme_);
  connect(decibelCB_, &QCheckBox::toggled, this, [this](bool) {
    // toggled fires for program changes as well as clicks, so majSonagrammeControles raises
    // enCoursMaj_ to keep its own setChecked from coming back here.
    if (enCoursMaj_) return;
    coeur_.ChangeDecibelSonagramme(decibelCB_->isChecked(), decadeSE_->value());
    // The refresh shows or hides the decades box, which has a meaning in decibels only.
    majSonagrammeControles();
    vueF_->invalide();
  });
  connect(decadeSE_, &QSpinBox::valueChanged, this, [this](int v) {
    if (enCoursMaj_) return;
    coeur_.ChangeDecibelSonagramme(decibelCB_->isChecked(), v);
    vueF_->invalide();
  });
  h->addWidget(decibelCB_);
  h->addWidget(decadeSE_);
  h->addWidget(decadesLabel_);
  // A number edit with its label, applied when left or by Enter; only
  // numbers are typed into it.
  auto nombre = [this, h](const QString& etiquette, const char* nom, const QString& bulle,
                          void (TFGrapheFFT::*sortie)()) {
    h->addWidget(new QLabel(etiquette, optionsSonagramme_));
    auto* e = new QLineEdit(optionsSonagramme_);
    e->setObjectName(QString::fromLatin1(nom));
    e->setToolTip(bulle);
    e->setMaximumWidth(80);
    InstalleFiltreTouches(e, FiltreReel);
    // The method given by the caller runs on Enter and when the edit loses the focus. It must
    // therefore accept a text that has not changed.
    connect(e, &QLineEdit::editingFinished, this, sortie);
    h->addWidget(e);
    return e;
  };
  // Time step of the columns and computation step.
  pasSonAffEdit_ = nombre(QStringLiteral("Pas de calcul (s) = pas de tracé"), "PasSonAffEdit",
                          QStringLiteral("durée de l'intervalle sur laquelle est tracé le spectre"),
                          &TFGrapheFFT::PasSonAffEditExit);
  h->addWidget(new QLabel(QStringLiteral("x"), optionsSonagramme_));
  pasSonCalculSE_ = new QSpinBox(optionsSonagramme_);
  pasSonCalculSE_->setObjectName(QStringLiteral("PasSonCalculSE"));
  pasSonCalculSE_->setRange(1, 3);
  connect(pasSonCalculSE_, &QSpinBox::valueChanged, this, [this](int v) {
    if (enCoursMaj_) return;
    coeur_.ChangePasSonCalcul(v);
    majSonagrammeControles();
    vueF_->invalide();
  });
  h->addWidget(pasSonCalculSE_);
  // Top frequency: typed, stepped by the up-down, or dragged on the axis.
  freqMaxEdit_ = nombre(QStringLiteral("Fréquence maxi (Hz)"), "FreqmaxEdit",
                        QStringLiteral("Fréquence maxi de tracé (aussi modifiable à la souris)"),
                        &TFGrapheFFT::FreqmaxEditExit);
  freqMaxSonUD_ = new QSpinBox(optionsSonagramme_);
  freqMaxSonUD_->setObjectName(QStringLiteral("FreqMaxSonUD"));
  freqMaxSonUD_->setRange(110, 11000);
  freqMaxSonUD_->setToolTip(QStringLiteral("Fréquence maxi de tracé (aussi modifiable à la souris)"));
  connect(freqMaxSonUD_, &QSpinBox::valueChanged, this, [this](int v) {
    // Does nothing when the core reports no change, which spares a redraw. The test order matters
    // too: during a program update the core is not even called.
    if (enCoursMaj_ || !coeur_.ChangeFreqSonMax(v)) return;
    MajFreqMaxSon();
  });
  h->addWidget(freqMaxSonUD_);
  // The span's duration takes numbers only, as the sonagram's edits.
  InstalleFiltreTouches(periodeEdit_, FiltreReel);
  faussesCouleursCB_ = new QCheckBox(QStringLiteral("Fausses couleurs"), optionsSonagramme_);
  faussesCouleursCB_->setObjectName(QStringLiteral("FaussesCouleursCB"));
  connect(faussesCouleursCB_, &QCheckBox::toggled, this, [this](bool c) {
    if (enCoursMaj_) return;
    FixeFaussesCouleurs(c);
    vueF_->invalide();
  });
  h->addWidget(faussesCouleursCB_);
  h->addStretch(1);
  optionsSonagramme_->hide();
  majSonagrammeControles();
}

// Writes the core's sonagram state into the controls. The flag is restored to its former value and
// not simply lowered, so a call made while it is already raised does not end the caller's
// protection.
void TFGrapheFFT::majSonagrammeControles() {
  const bool avant = enCoursMaj_;
  enCoursMaj_ = true;
  const TetatSonagramme e = EtatSonagramme(coeur_);
  decibelCB_->setChecked(e.decibel);
  decibelCB_->setText(enQt(e.texteDecibel));
  decadeSE_->setValue(e.decades);
  decadeSE_->setVisible(e.decibel);
  decadesLabel_->setVisible(e.decibel);
  // An edit being typed in keeps its text.
  if (!pasSonAffEdit_->hasFocus()) pasSonAffEdit_->setText(enQt(e.pasAff));
  // The maximum goes before the value: with an old maximum of 2, setting 3 first would be cut to
  // 2. Lowering a maximum can itself change the value, which the raised flag keeps from reaching
  // the core.
  pasSonCalculSE_->setMaximum(e.pasCalculMaxi);
  pasSonCalculSE_->setValue(e.pasCalcul);
  if (!freqMaxEdit_->hasFocus()) freqMaxEdit_->setText(enQt(e.freqMax));
  // A top of zero or less gives no usable range, so the previous maximum stays.
  if (e.freqMaxiPas > 0) freqMaxSonUD_->setMaximum(e.freqMaxiPas);
  freqMaxSonUD_->setValue(e.freqMaxPas);
  freqMaxSonUD_->setSingleStep(e.freqMaxSaut);
  faussesCouleursCB_->setChecked(e.faussesCouleurs);
  enCoursMaj_ = avant;
}

// Applies the typed column step. A text that is not a number raises EGetFloatError, shown to the
// user with the setting unchanged; false from the core ends the call without a redraw.
void TFGrapheFFT::PasSonAffEditExit() {
  try {
    if (!coeur_.ChangePasSonAff(pasSonAffEdit_->text().toStdString())) return;
  } catch (const EGetFloatError& e) {
    AfficheErreur(e.what());
    return;
  }
  majSonagrammeControles();
  vueF_->invalide();
}

// Here the text is converted before the core is asked, so the try block covers the conversion
// alone. The core may still refuse the number, and nothing is redrawn then.
void TFGrapheFFT::FreqmaxEditExit() {
  double f = 0;
  try {
    f = GetFloat(freqMaxEdit_->text().toStdString());
  } catch (const EGetFloatError& e) {
    AfficheErreur(e.what());
    return;
  }
  if (!coeur_.ChangeFreqSonMax(f)) return;
  MajFreqMaxSon();
}

// ---- Building and refreshing --------------------------------------------------------

bool TFGrapheFFT::Prepare(bool& impossible) {
  // Given a value before the first return so that the caller finds it defined on every path.
  impossible = false;
  // A call arriving while the controls or the curves are being updated gets the present state of
  // the graph and does not start a second build.
  if (enCoursMaj_) return coeur_.GrapheFrequence.grapheOK;
  enCoursMaj_ = true;
  const int constructions = coeur_.nbreConstructions;
  // The marks are read before PreparePeinture, which may use them up. The count of constructions
  // catches a rebuild made for another reason: either sign is enough.
  bool reconstruire = coeur_.GrapheFrequence.modif.any();
  const bool ok = coeur_.PreparePeinture(impossible);
  reconstruire = reconstruire || coeur_.nbreConstructions != constructions;
  enCoursMaj_ = false;
  if (reconstruire) {
    // The time graph and the controls follow the rebuilt curves.
    vueT_->invalide();
    // The controls are refreshed from the event loop, after the caller has finished and
    // enCoursMaj_ is down again. Done on the spot, showing or resizing panes could disturb the
    // operation that asked for the curves.
    QTimer::singleShot(0, this, [this] {
      majTableau();
      majControles();
      majSonagrammeControles();
      majPeriodeEdit();
      MajBoutonsGrandeurs();
    });
  }
  return ok;
}

// The common end of most commands. Callers set their marks on the spectrum graph first, since
// those are copied to the time graph here. Without a current page nothing is touched.
void TFGrapheFFT::MajAffichage() {
  if (!PageCouranteOuRien()) return;
  coeur_.GrapheTemps.modif = coeur_.GrapheFrequence.modif;
  coeur_.majRaiesAfaire = true;
  vueF_->invalide();
  if (vueT_->isVisible()) vueT_->invalide();
  majPeriodeEdit();
  majControles();
}

void TFGrapheFFT::majPeriodeEdit() {
  // While the user is typing, the text in the edit is left alone; it is rewritten at a refresh
  // that finds the focus elsewhere.
  if (!periodeEdit_->hasFocus()) periodeEdit_->setText(enQt(TexteDureeIntervalle()));
}

// Brings buttons, panes and status texts in line with the core. The flag is lowered at the end
// whatever its earlier value, unlike in majSonagrammeControles, so this must not be called from
// inside a section that still needs it raised.
void TFGrapheFFT::majControles() {
  enCoursMaj_ = true;
  const TetatControlesFourier e = EtatControles(coeur_);
  QAction* s = commandes_.sonagramme;
  s->setEnabled(e.sonagrammePermis);
  s->setChecked(e.sonagramme);
  s->setToolTip(enQt(e.bulleSonagramme));
  for (QAction* a : commandes_.outilsSpectre) a->setEnabled(e.outilsSpectre);
  nbreHarmSpin_->setEnabled(e.outilsSpectre);
  nbreHarmSpin_->setToolTip(enQt(e.bulleHarmoniques));
  nbreHarmSpin_->setValue(NbreHarmAff);
  optionsSonagramme_->setVisible(e.sonagramme);
  commandes_.temps->setChecked(coeur_.tempsBtn);
  commandes_.tableau->setChecked(coeur_.tableauBtn);
  commandes_.harmoniques->setChecked(harmoniquesAff);
  commandes_.sauveRaies->setVisible(e.sauveRaies);
  commandes_.echelleManuelle->setCheckable(true);
  commandes_.echelleManuelle->setChecked(e.echelleManuelle);
  // The global is compared with the value stored in each action, so the right entry is checked
  // even if the change came from outside the menu.
  for (QAction* a : fenetres_->actions()) a->setChecked(a->data().toInt() == FenetreFFT);
  for (QAction* a : commandes_.bornes) {
    a->setVisible(e.boutonsIntervalle);
    a->setEnabled(e.intervalleActif);
  }
  periodeEdit_->setEnabled(e.intervalleActif);
  actionPeriode_->setVisible(e.boutonsIntervalle);
  vueT_->setVisible(coeur_.tempsBtn);
  // A size of 1 or less means that the time graph has just been given a pane without any room; a
  // height already set by the user is left alone.
  if (coeur_.tempsBtn && splitterTemps_->sizes().value(0) <= 1) {
    // Takes the kept height or a third of the splitter, whichever is greater: 400 pixels high with
    // nothing kept gives 133. With a handle of 5 the spectrum gets 400 - 133 - 5 = 262, and at
    // least 50 is asked for it.
    const int h = std::max(coeur_.hauteurTemps, splitterTemps_->height() / 3);
    // The handle's room left out: the time graph gets h itself, as kept.
    splitterTemps_->setSizes({h, std::max(splitterTemps_->height() - h - splitterTemps_->handleWidth(), 50)});
  }
  // Noted before setVisible, which would make the test false. The widths are shared out anew when
  // the table appears, and a refresh with the table already visible keeps the user's layout.
  const bool montre = coeur_.tableauBtn && !tableau_->isVisible();
  tableau_->setVisible(coeur_.tableauBtn);
  if (montre) placeVolets();
  statuts_[0]->setText(enQt(coeur_.texteContinu));
  statuts_[1]->setText(enQt(coeur_.texteDelta));
  MajPlayBtn();
  enCoursMaj_ = false;
}

void TFGrapheFFT::placeVolets() {
  // Room for three and a half columns and a small margin: with sections of 100 pixels, 350 + 8 =
  // 358.
  const int tableau = static_cast<int>(3.5 * tableau_->horizontalHeader()->defaultSectionSize()) + 8;
  const std::array<int, 3> l = LargeursVolets(splitterGrid_->width(), coeur_.tableauBtn, tableau,
                                              coeur_.animationBtn, panneauAnim_->sizeHint().width());
  // The widths follow the order in which the panes were added to the splitter: graphs, table,
  // animation.
  splitterGrid_->setSizes({l[0], l[1], l[2]});
}

void TFGrapheFFT::majTableau() {
  const TtableauTexte& t = coeur_.tableauRaies;
  tableau_->setColumnCount(t.colonnes());
  // At least three rows are kept, so an empty result still shows the grid under the two heading
  // rows.
  tableau_->setRowCount(std::max(t.lignes(), 3));
  for (int c = 0; c < t.colonnes(); ++c)
    for (int r = 0; r < t.lignes(); ++r) {
      auto* item = new QTableWidgetItem(enQt(t.lit(c, r)));
      if (r < 2) item->setBackground(palette().button());
      // The table widget takes ownership of the item and deletes the one it replaces, so
      // refreshing does not pile up items.
      tableau_->setItem(r, c, item);
    }
  majCurseurGrid();
}

// Lays the cursor's readings over the spectrum. With no readings, or in sonagram mode, the grid is
// hidden and its old contents do not matter.
void TFGrapheFFT::majCurseurGrid() {
  const TtableauTexte& t = coeur_.tableauCurseur;
  if (t.lignes() == 0 || coeur_.sonagramme) {
    curseurGrid_->hide();
    return;
  }
  curseurGrid_->setColumnCount(2);
  curseurGrid_->setRowCount(t.lignes());
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < t.lignes(); ++r) curseurGrid_->setItem(r, c, new QTableWidgetItem(enQt(t.lit(c, r))));
  // The columns are fitted to their text before their widths are read below; in the other order
  // the grid would get the size of the previous contents.
  curseurGrid_->resizeColumnsToContents();
  // The height of the first row stands for all the rows; row 0 exists because an empty table has
  // already returned.
  const int h = curseurGrid_->rowHeight(0) * (t.lignes()) + 4;
  const int w = curseurGrid_->columnWidth(0) + curseurGrid_->columnWidth(1) + 4;
  // Placed in the top right corner, two pixels from the edges: a grid 150 wide in a view of 600
  // starts at x = 448.
  curseurGrid_->setGeometry(vueF_->width() - w - 2, 2, w, h);
  curseurGrid_->show();
}

// Reuses the fixed buttons: the first ones take the names and states given by the core, the rest
// are hidden. setChecked does not emit clicked, so this cannot come back through ToolButtonClick.
void TFGrapheFFT::MajBoutonsGrandeurs() {
  const std::vector<TboutonSpectre> boutons = BoutonsGrandeurs(coeur_);
  for (std::size_t k = 0; k < boutonsGrandeurs_.size(); ++k) {
    QToolButton* b = boutonsGrandeurs_[k];
    b->setVisible(k < boutons.size());
    if (k >= boutons.size()) continue;
    b->setText(enQt(boutons[k].nom));
    b->setChecked(boutons[k].coche);
  }
}

// Carries the name twice: under the program's own type, which tells a quantity from any other
// text, and as plain text for other targets. The caller must hand the object to a QDrag or delete
// it.
QMimeData* TFGrapheFFT::donneesGlisser(const QToolButton& b) {
  auto* d = new QMimeData;
  d->setData(typeGlisserGrandeur, b.text().toUtf8());
  d->setText(b.text());
  return d;
}

bool TFGrapheFFT::eventFilter(QObject* objet, QEvent* e) {
  auto* b = qobject_cast<QToolButton*>(objet);
  const bool presse = e->type() == QEvent::MouseButtonPress, deplace = e->type() == QEvent::MouseMove;
  // Events other than a press or a move on one of the quantity buttons go to the base class
  // unchanged.
  if (!b || b->parent() != barreGrandeurs_ || !(presse || deplace)) return QWidget::eventFilter(objet, e);
  const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
  // The press is remembered and still passed on to the button, so a plain click goes on working.
  if (presse) departGlisser_ = p;
  // A drag needs the left button held and enough distance. With a start distance of 10, a move of
  // 6 and 3 pixels makes 9 and is left to the button, while 6 and 4 starts the drag.
  if (!deplace || !(static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton) ||
      (p - departGlisser_).manhattanLength() < QApplication::startDragDistance())
    return QWidget::eventFilter(objet, e);
  // The button is let go of: no click when the drag ends.
  b->setDown(false);
  auto* glisser = new QDrag(b);
  glisser->setMimeData(donneesGlisser(*b));
  // The button itself follows the pointer.
  glisser->setPixmap(b->grab());
  // exec returns when the drop is over or cancelled. The move is then reported as handled, so the
  // button does not see it.
  glisser->exec(Qt::CopyAction);
  return true;
}

void TFGrapheFFT::DeposeGrandeur(const QString& nom) {
  // When the core does not take the quantity, buttons and graphs stay as they are.
  if (!coeur_.DeposeGrandeur(nom.toStdString())) return;
  MajBoutonsGrandeurs();
  MajAffichage();
}

// ---- Notifications ----------------------------------------------------------------------

void TFGrapheFFT::WMKorMaj(const TWMKorMessage& message) {
  const int code = static_cast<int>(message.TypeMaJ);
  // The core sees every message first, so the refreshes below work on its updated state. Whether
  // this window is the active one is passed along because the core cannot know it.
  const bool repeint = coeur_.Notification(code, static_cast<std::intptr_t>(message.CodeMaj), isActiveWindow());
  if (code == MajGrandeur) MajBoutonsGrandeurs();
  if (code == MajMenus) actionsFrequence_->AppliqueModuleImpression({commandes_.imprime});
  // A new document ends what was running on the old one, sound and animation, and returns without
  // a redraw.
  if (code == MajNouveau) {
    son_->arrete();
    panneauAnim_->Arrete();
    panneauAnim_->hide();
    commandes_.animation->setChecked(false);
    return;
  }
  if (repeint) MajAffichage();
}

// ---- Commands ---------------------------------------------------------------------------

void TFGrapheFFT::ToolButtonClick(const QString& nom, bool presse) {
  coeur_.ClicGrandeur(nom.toStdString(), presse);
  // The core decides what a click does to the selection. Reading the states back corrects a button
  // that Qt has already toggled in a different way.
  MajBoutonsGrandeurs();
  MajAffichage();
}

void TFGrapheFFT::FenetreBtnClick(int fenetre) {
  // The spectra alone change: the pages' values, and the other windows'
  // fits and scales, stay as they are.
  coeur_.ChangeFenetre(static_cast<std::uint8_t>(fenetre));
  MajAffichage();
}

void TFGrapheFFT::SonagrammeBtnClick(bool presse) {
  // The mode is entered only where it is permitted; otherwise the request counts as off, and the
  // refresh unchecks the button.
  coeur_.sonagramme = presse && TgrapheFFT::SonagrammePermis();
  coeur_.GrapheFrequence.modif.set(gmXY);
  bool impossible = false;
  // The curves are prepared at once so that the controls refreshed next describe the new mode. The
  // out value is not needed here.
  Prepare(impossible);
  MajAffichage();
}

void TFGrapheFFT::TempsItemClick(bool presse) {
  coeur_.tempsBtn = presse;
  coeur_.GrapheTemps.modif.set(gmXY);
  // The pane is shown and given its height before the view is invalidated.
  majControles();
  vueT_->invalide();
}

void TFGrapheFFT::TableauItemClick(bool presse) {
  coeur_.tableauBtn = presse;
  // Marks monde[0] of the spectrum graph as not defined before the view is invalidated.
  coeur_.GrapheFrequence.monde[0].defini = false;
  majTableau();
  majControles();
  vueF_->invalide();
}

void TFGrapheFFT::RecalculPageCourante() {
  // The :: reaches the free function, which the member of the same name hides here. The display
  // follows if it reports a change.
  if (::RecalculPageCourante(coeur_)) MajAffichage();
}

void TFGrapheFFT::commandeIntervalle(TcommandeIntervalle c) {
  if (CommandeIntervalle(coeur_, c)) MajAffichage();
}

void TFGrapheFFT::PeriodeBtnClick() { commandeIntervalle(TcommandeIntervalle::periode); }

void TFGrapheFFT::ToutBtnClick() { commandeIntervalle(TcommandeIntervalle::tout); }

void TFGrapheFFT::SpinClick(bool debut, bool monte) {
  using enum TcommandeIntervalle;
  // The left arrow of the first pair, SpinClick(true, false), gives debutMoins; the right arrow of
  // the second, SpinClick(false, true), gives finPlus.
  commandeIntervalle(debut ? (monte ? debutPlus : debutMoins) : (monte ? finPlus : finMoins));
}

// Applies a typed duration and returns true only if it was accepted. A refused text brings the
// focus back to the edit for correction; any other outcome leaves the display unchanged.
bool TFGrapheFFT::ValidePeriode(const QString& texte) {
  const TvalideDuree v = ValideDuree(coeur_, texte.toStdString());
  if (v == TvalideDuree::refusee) periodeEdit_->setFocus();
  if (v != TvalideDuree::acceptee) return false;
  MajAffichage();
  return true;
}

void TFGrapheFFT::RelacheSpan(int x1, int x2) {
  // The two ends come from the mouse in the time graph. The page is recalculated only if the core
  // reports that the span was taken.
  if (coeur_.RelacheIntervalleTemps(x1, x2)) RecalculPageCourante();
}

void TFGrapheFFT::OptionsFourierItemClick(bool pageOrdonnee) {
  TOptionsFFTDlg d(coeur_, this);
  if (pageOrdonnee) d.choisitPageOrdonnee();
  if (d.exec() != QDialog::Accepted) return;
  d.applique();
  // The options concern every page, so all are recalculated and not just the current one. Pages
  // are numbered from 1, and empty slots are skipped.
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[j]) RecalculFourierP(*pages[j]);
  MajAffichage();
}

void TFGrapheFFT::CouleursItemClick() {
  TOptionCouleurDlg d(this);
  // The curve choices apply to the spectrum at once.
  d.coeur.DlgGraphique = &coeur_.GrapheFrequence;
  if (d.exec() != QDialog::Accepted) return;
  coeur_.GrapheFrequence.modif.set(gmXY);
  MajAffichage();
}

void TFGrapheFFT::ZoomManuelBtnClick() {
  TZoomManuelFFTdlg d(coeur_.GrapheFrequence, this);
  const bool accepte = d.exec() == QDialog::Accepted;
  // Called after a cancel too, with accepte false, so the function receives both outcomes; a test
  // placed before it would take the cancelled case away from it.
  AppliqueEchelleManuelle(coeur_.GrapheFrequence, accepte, d.automatique(), d.texteMini(), d.texteMaxi());
  vueF_->invalide();
}

void TFGrapheFFT::zoomAutoItemClick() {
  coeur_.EchelleAuto();
  vueF_->invalide();
}

// Moves the number of peaks by one request to the core, then shows the number in force. The flag
// is needed because writing the box fires the signal that leads back here.
void TFGrapheFFT::NbreHarm(bool plus) {
  if (plus) coeur_.NbreHarmPlus();
  else coeur_.NbreHarmMoins();
  enCoursMaj_ = true;
  nbreHarmSpin_->setValue(NbreHarmAff);
  enCoursMaj_ = false;
  commandes_.harmoniques->setChecked(harmoniquesAff);
  commandes_.sauveRaies->setVisible(TgrapheFFT::SauveRaiesPermis());
  vueF_->invalide();
}

// Follows a change of mouse tool, whether it came from the menu or from the mouse logic itself,
// and then refreshes cursor and hints.
void TFGrapheFFT::outilChange() {
  const TcurseurFrequence outil = souris_.outil();
  commandes_.sauveFrequence->setVisible(outil == curReticuleF);
  (outil == curReticuleF ? commandes_.reticule : commandes_.standard)->setChecked(true);
  majSouris();
}

void TFGrapheFFT::majSouris() {
  // The crosshair hides the mouse cursor.
  vueF_->setCursor(souris_.outil() == curReticuleF ? QCursor(Qt::BlankCursor) : CurseurSouris(souris_.forme));
  // One hint carries two texts: the short part becomes the tool tip and the help part the status
  // tip.
  vueF_->setToolTip(QString::fromStdString(BulleCourte(souris_.hint)));
  vueF_->setStatusTip(QString::fromStdString(BulleAide(souris_.hint)));
  statuts_[2]->setText(QString::fromStdString(souris_.texteX));
  statuts_[3]->setText(QString::fromStdString(souris_.texteY));
}

void TFGrapheFFT::keyPressEvent(QKeyEvent* e) {
  // Copy is tested first because it must work wherever the pointer is, unlike the keys below.
  if (e->matches(QKeySequence::Copy)) {
    actionsFrequence_->copier->trigger();
    return;
  }
  // The keys act with the pointer over the spectrum.
  const QPoint p = vueF_->mapFromGlobal(QCursor::pos());
  const TtoucheFourier t = e->key() == Qt::Key_Space    ? TtoucheFourier::espace
                           : e->key() == Qt::Key_Escape ? TtoucheFourier::echap
                                                        : TtoucheFourier::autre;
  // The mouse tool has the first say; a key it does not use may then move the pointer. Anything
  // left over goes to the base class, so the keys still reach the parents.
  if (vueF_->underMouse() && (souris_.Touche(t, p.x(), p.y()) || vueF_->DeplacePointeur(e))) return;
  QWidget::keyPressEvent(e);
}

// ---- Files, pictures, printing ------------------------------------------------------------

bool TFGrapheFFT::EnregistrerRaies(const std::string& nom) { return EcritCSVRaies(coeur_.listePic[1], nom); }

bool TFGrapheFFT::EnregistrerSpectre(const std::string& nom) {
  // The graph's superposePage setting goes along, so the file is written with the page overlay
  // choice in force on screen.
  return EcritCSVSpectre(coeur_.GrapheFrequence, coeur_.GrapheFrequence.superposePage, nom);
}

void TFGrapheFFT::SaveHarmItemClick() {
  const std::string nom = ChoixFichierRemplacable(this, QStringLiteral("Sauvegarde des raies (\"harmoniques\")"),
                                                  QString(), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  // An empty name means that no file was chosen, and nothing is written.
  if (!nom.empty()) EnregistrerRaies(nom);
}

void TFGrapheFFT::EnregistrerSpectreItemClick() {
  const std::string nom = ChoixFichierRemplacable(this, QStringLiteral("Sauvegarde du spectre"), QString(),
                                                  QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  if (!nom.empty()) EnregistrerSpectre(nom);
}

void TFGrapheFFT::CopierTableauItemClick() {
  // The order counts: the shared RTF text is cleared, filled with the grid and then sent. Without
  // the first step an earlier copy could remain in front of the table.
  RazRTF();
  AjouteGrid(coeur_.GrilleRaies());
  EnvoieRTF();
}

bool TFGrapheFFT::ImprimeTableau() {
  // The table alone is printed upright, with false for landscape.
  return ImprimeAvecDialogue(this, false, [this](QPrinter&, QPainter&, int& y) { return ImprGrille(coeur_.GrilleRaies(), y); });
}

// Prints the chosen parts down the page: time graph, spectrum, table. bas is the running height,
// which each part receives from the one before. After a failure the parts that follow are skipped
// and false is returned.
bool TFGrapheFFT::imprimeParties(const TimpressionFourier& parties, QPrinter& imprimante, QPainter& p, int& bas,
                                 int marge) {
  bool ok = true;
  if (parties.temps) {
    // The time graph printed with its span marks.
    TgrapheKor& g = coeur_.GrapheTemps;
    const bool avant = g.withDebutFin;
    g.withDebutFin = true;
    ok = VersImprimante(g, imprimante, p, parties.hauteur, bas, marge, false);
    // Put back even if the printing failed, as the result is tested afterwards.
    g.withDebutFin = avant;
  }
  if (ok && parties.spectre) ok = VersImprimante(coeur_.GrapheFrequence, imprimante, p, parties.hauteur, bas, marge, false);
  if (ok && parties.tableau) ok = ImprGrille(coeur_.GrilleRaies(), bas);
  return ok;
}

// Adds the graphs to a print job that the caller has already opened. In landscape they start on a
// page of their own, with the height back at 0; upright they go on below what is printed. A
// refused page is reported and stops the job here.
bool TFGrapheFFT::ImprimerGraphe(QPrinter& imprimante, QPainter& p, int& bas, int marge) {
  if (imprimante.pageLayout().orientation() == QPageLayout::Landscape) {
    if (!imprimante.newPage()) {
      AfficheErreur("Impossible d'imprimer : nouvelle page refusée");
      return false;
    }
    bas = 0;
  }
  return imprimeParties(PartiesImpressionGraphe(coeur_), imprimante, p, bas, marge);
}

bool TFGrapheFFT::ImprimeBtnClick() {
  if (!Confirmation("Impression du graphe")) return false;
  // The question about the tables is asked only when the table is shown, since && stops at a false
  // tableauBtn.
  const TimpressionFourier parties = PartiesImpression(coeur_, coeur_.tableauBtn && Confirmation("Impression des tableaux"));
  // parties and this are used by reference, so the function given here must run before the method
  // returns.
  return ImprimeAvecDialogue(this, parties.paysage, [&](QPrinter& imprimante, QPainter& p, int& y) {
    return imprimeParties(parties, imprimante, p, y, etatImpression.marge);
  });
}

void TFGrapheFFT::SauveFrequence(double f, double a) {
  TSaveHarmoniqueDlg d(PrepareSauveFrequence(f, a, grandeurs[IndexFrequence], GrandeurAmplitude(coeur_)), this);
  // Sends MajGrandeur, the code on which WMKorMaj lists the quantity buttons again, so that a
  // newly saved quantity can appear.
  if (d.exec() == QDialog::Accepted) NotifieMaj(MajGrandeur, 0);
}

void TFGrapheFFT::SaveFreqItemClick() {
  if (souris_.outil() == curReticuleF) SauveFrequence(coeur_.frequenceLue, coeur_.amplitudeLue);
}

// Saves the peak on the current row. A row without usable values ends the call silently; a cell
// that does not read as a number shows the error, and in both cases the dialog is not opened.
void TFGrapheFFT::SauverLigneItemClick() {
  double f = 0, a = 0;
  try {
    if (!ValeursLigneRaies(coeur_, tableau_->currentRow(), tableau_->currentColumn(), f, a)) return;
  } catch (const EGetFloatError& e) {
    AfficheErreur(e.what());
    return;
  }
  SauveFrequence(f, a);
}

// ---- Playback ------------------------------------------------------------------------------

bool TFGrapheFFT::sonDisponible() const { return TsonFourier::PeripheriqueDisponible(); }

// Called from majControles, so the button follows each refresh of the window as well as the
// presence of an audio device.
void TFGrapheFFT::MajPlayBtn() {
  QAction* play = commandes_.play;
  const TetatLecture e = EtatLecture(coeur_, sonDisponible());
  play->setVisible(e.visible);
  play->setEnabled(e.actif);
  play->setToolTip(enQt(e.bulle));
}

// The same button starts and stops. Stopping calls finSon directly, so the label and the mark are
// reset at once without counting on the fini signal.
void TFGrapheFFT::PlayBtnClick() {
  if (son_->enCours()) {
    son_->arrete();
    finSon();
    return;
  }
  TdonneesSon son;
  std::string erreur;
  int x = -1;
  // Playing is tried only if the preparation succeeded. Either step may fail with an empty
  // message, and then nothing is shown.
  if (!PrepareLecture(coeur_, son, erreur, x) || !son_->joue(son, erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);
    return;
  }
  coeur_.RazSon = false;
  // x is the starting place found by PrepareLecture; the timer moves the mark from there.
  vueT_->positionSon = x;
  commandes_.play->setText(QStringLiteral("Stop"));
  vueT_->update();
}

void TFGrapheFFT::AnimationBtnClick(bool presse) {
  QAction* a = commandes_.animation;
  if (presse && !AnimationPermise()) {
    // Qt has already checked the action when this runs, so a refused start must uncheck it.
    a->setChecked(false);
    return;
  }
  coeur_.animationBtn = presse;
  a->setChecked(presse);
  // Stops a running animation in both directions: when the panel is being hidden, and before its
  // constants are set up again.
  panneauAnim_->Arrete();
  panneauAnim_->setVisible(presse);
  placeVolets();
  // Constants just given their bounds from the pages: their ranges are
  // offered for setting; otherwise the current slider applies.
  if (presse && (!panneauAnim_->Initialise(false) || !panneauAnim_->OptionsAnimBtnClick())) panneauAnim_->AppliqueCourant();
  coeur_.GrapheFrequence.modif.set(gmXY);
  MajAffichage();
}

// Shared by the typed value, the spin box and the drag on the axis, so the three ways show the
// same top frequency.
void TFGrapheFFT::MajFreqMaxSon() {
  majSonagrammeControles();
  vueF_->invalide();
}

// Returns the button and the mark to rest; -1 means no mark. It runs after a manual stop and when
// the sound ends, and running twice changes nothing more.
void TFGrapheFFT::finSon() {
  commandes_.play->setText(QStringLiteral("Jouer"));
  vueT_->positionSon = -1;
  vueT_->update();
  // The spectrum is repainted too, except in sonagram mode.
  if (!coeur_.sonagramme) vueF_->update();
}
