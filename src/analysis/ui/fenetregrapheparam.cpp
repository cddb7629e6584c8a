/*
 * Puts a Qt window around a TgrapheParam core, which holds the graph, its variables and the model
 * fitted to it. Mouse, key and button handlers pass each action to the core, mark in GrapheP.modif
 * what must be computed again, then call repeint(); the paint box asks the core to prepare before
 * it draws and clears the marks afterwards. The model text goes from the memo to the core's
 * lignesModele, is compiled or fitted there, and comes back as parameter fields and result lines.
 * Document changes enter through WMKorMaj. The memo must be copied to the core before compiling or
 * fitting, or the core would work on old text.
 */
#include "analysis/ui/fenetregrapheparam.h"

#include <QAction>
#include <QSignalBlocker>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QCursor>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/pasparametres.h"
#include "analysis/ui/placementcadre.h"
#include "analysis/ui/choixmodeleglbdlg.h"
#include "analysis/ui/optionsaffmodeledlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "graph/annotations.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/lecturetextedlg.h"
#include "graph/ui/selectpagedlg.h"
#include "graph/ui/surfacepainter.h"
#include "graph/dialoguesannotation.h"
#include "modelling/etatmodele.h"
#include "modelling/modelespredefinis.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/caracteres.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/litnombre.h"
#include "numeric/ui/formuleqt.h"

namespace {

std::string texte(const QString& s) { return s.toStdString(); }

}  // namespace

// ---- Paint box ----------------------------------------------------------------------------------

TvueGrapheParam::TvueGrapheParam(TfgrapheParam& fenetre) : TvueGrapheKor(&fenetre), fenetre_(fenetre) {
  setObjectName("PaintBox");
  setMinimumSize(200, 150);
  setToolTip("Utiliser le clic droit pour ouvrir le menu local");
}

TgrapheKor* TvueGrapheParam::grapheVue() { return &fenetre_.coeur().GrapheP; }

// The Manuel button is refreshed with each paint, so a scale changed by a zoom, a new axis or a
// document reading shows on it without a call of its own.
bool TvueGrapheParam::avantPeinture() {
  fenetre_.MajBoutonEchelle();
  return fenetre_.coeur().PreparePeinture();
}

void TvueGrapheParam::avantDessin(TgrapheKor& g) {
  TgrapheParam& c = fenetre_.coeur();
  // Stays raised while the scales are searched and the curves drawn; dessine lowers it once the
  // base class has finished.
  c.modelisation.modeleEnCours = true;
  c.AvantDessin();
  g.ChercheMonde();
}

void TvueGrapheParam::dessine(TgrapheKor& g) {
  TvueGrapheKor::dessine(g);
  fenetre_.coeur().modelisation.modeleEnCours = false;
  // The marks set by the handlers (gmXY, gmEchelle, gmModele) are cleared only after the drawing;
  // clearing them sooner would lose the request they carry.
  g.modif.reset();
  ++peintures;
}

void TvueGrapheParam::apresPeinture() {
  fenetre_.MajAbscisse();
  // The track bar follows the variables shown.
  QSlider* temps = fenetre_.TempsTB;
  const bool visible = fenetre_.coeur().TempsVisible();
  // Showing or hiding the slider lays out the window again and resizes the paint box, so the call
  // is queued rather than made inside a paint. The comparison avoids queuing one at each paint.
  if (temps->isVisible() != visible) QMetaObject::invokeMethod(temps, "setVisible", Qt::QueuedConnection, Q_ARG(bool, visible));
}

void TvueGrapheParam::peintDessus(QPainter& p) {
  // The values under the crosshair.
  TgrapheParam& c = fenetre_.coeur();
  if (c.Curseur != curReticule || !rect().contains(reticule_) || !c.GrapheP.grapheOK) return;
  const auto [texteX, texteY] = c.TextesReticule(reticule_.x(), reticule_.y());
  p.setPen(Qt::black);
  const QFontMetrics fm = p.fontMetrics();
  const QString tx = " " + enQt(texteX) + " ", ty = " " + enQt(texteY) + " ";
  // The abscissa label is centred on the pointer, 4 pixels above the bottom edge: with a height of
  // 400 and a font height of 16, its top is at 380.
  const QRect rx(reticule_.x() - fm.horizontalAdvance(tx) / 2, height() - fm.height() - 4, fm.horizontalAdvance(tx), fm.height());
  // The ordinate label sits at the left edge and ends 8 pixels above the pointer: for a pointer at
  // y = 100 and a font height of 16, it covers 76 to 92.
  const QRect ry(0, reticule_.y() - fm.height() - 8, fm.horizontalAdvance(ty), fm.height());
  for (const auto& [r, t] : {std::pair{rx, tx}, std::pair{ry, ty}}) {
    p.fillRect(r, TsurfacePainter::VersQColor(couleurFondReticule));
    p.drawText(r, Qt::AlignCenter, t);
  }
}

void TvueGrapheParam::presse(TboutonSouris bouton, const TetatSouris& e, int x, int y) {
  TgrapheParam& c = fenetre_.coeur();
  // The tool and the number of annotations are noted before Presse, which may change both; the
  // comparisons below then tell how much must be refreshed.
  const Tcurseur avant = c.Curseur;
  const std::size_t dessins = c.GrapheP.Dessins.size();
  if (!c.Presse(bouton, e, x, y)) return;
  // A press that toggled a page changes the data taken by the model, so the results and the
  // parameter fields are read again.
  if (c.pageBasculee) {
    fenetre_.MajResultat();
    fenetre_.MajParametres();
  }
  if (c.Curseur != avant) setCursor(CurseurSouris(c.Forme(x, y)));
  // A toggled page, an annotation added or removed, or a double click goes through invalide(); for
  // any other press that the core handled, a plain Qt update() is enough.
  if (c.pageBasculee || c.GrapheP.Dessins.size() != dessins || e.doubleClic) invalide();
  else update();
}

void TvueGrapheParam::deplace(const TetatSouris& e, int x, int y) {
  TgrapheParam& c = fenetre_.coeur();
  // Stored before the core is asked, because the repaint that follows reads it in peintDessus to
  // place the crosshair labels.
  reticule_ = QPoint(x, y);
  if (c.Deplace(e, x, y)) {
    update();
    return;
  }
  // With a button held, the pointer shape and the hint stay as they were at the start of the drag.
  if (e.gauche || e.droit) return;
  setCursor(CurseurSouris(c.Forme(x, y)));
  const std::string aide = c.Aide(x, y);
  // Keeps what follows the bar of a "court|long" hint: "Page|Cliquer ici" gives "Cliquer ici".
  // Without a bar, find returns npos and npos + 1 wraps to 0, so the whole text is kept.
  setStatusTip(enQt(aide.substr(aide.find('|') + 1)));
  setToolTip(statusTip());
}

void TvueGrapheParam::relache(TboutonSouris bouton, const TetatSouris& e, int x, int y) {
  TgrapheParam& c = fenetre_.coeur();
  if (!c.Relache(bouton, e, x, y)) return;
  setCursor(CurseurSouris(c.Forme(x, y)));
  invalide();
}

void TvueGrapheParam::contextMenuEvent(QContextMenuEvent* e) {
  // Over an annotation, its own items first.
  TgrapheParam& c = fenetre_.coeur();
  const QPoint ici = e->pos();
  // The search for an annotation is made only on a valid graph with the selection tool; in the
  // other cases both annotation items are hidden.
  const bool dessin = c.GrapheP.grapheOK && c.Curseur == curSelect &&
                      ToutilsVue::DessinSous(c.GrapheP, ici.x(), ici.y()) != nullptr;
  fenetre_.ModifierDessinItem->setVisible(dessin);
  fenetre_.SupprimerDessinItem->setVisible(dessin);
  // popup() returns at once and the pointer then moves onto the menu, so the Modifier and
  // Supprimer items read this position instead of asking where the mouse is.
  positionMenu_ = ici;
  if (fenetre_.MenuLocal) fenetre_.MenuLocal->popup(e->globalPos());
}

// ---- The window ------------------------------------------------------------------------------------

TfgrapheParam::TfgrapheParam(QWidget* parent) : QWidget(parent), coeur_(std::make_unique<TgrapheParam>()) {
  setObjectName("fgrapheParam");
  setWindowTitle(enQt(captionGrapheParam));
  // Closing the window deletes it, and the core with it. This is why closeEvent and the destructor
  // withdraw the core from fenetresDocument.
  setAttribute(Qt::WA_DeleteOnClose);
  // Announces the end of a computation as MajModeleParam, the code on which WMKorMaj refreshes the
  // parameter fields and the results.
  coeur_->modelisation.apresCalcul = [] { NotifieMaj(MajModeleParam); };
  coeur_->placement = PlacementCadre(*this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // Must come first: the layout lines below take the two tool bars and the slider it creates.
  creeOutils();
  v->addWidget(ToolBarGr);
  v->addWidget(ToolBarGrandeurs);
  v->addWidget(TempsTB);
  SplitterModele = new QSplitter(Qt::Horizontal, this);
  SplitterModele->setObjectName("SplitterModele");
  SplitterModele->addWidget(creePanneau());
  // Its local menu (creeMenuLocal) holds the shared copy, save and print.
  PaintBox = new TvueGrapheParam(*this);
  SplitterModele->addWidget(PaintBox);
  SplitterModele->setStretchFactor(1, 1);
  v->addWidget(SplitterModele, 1);
  PanelModele->hide();
  MajBoutonsGrandeurs();
  MajBoutonEchelle();
  // Needs both creeOutils and creePanneau done, since it touches ImprimeBtn as well as ModeLinBtn
  // and Chi2CB.
  AppliqueModules();
  InstalleDialoguesAnnotationQt();
  resize(900, 600);
}

void TfgrapheParam::AppliqueModules() {
  actionsGraphe_->AppliqueModuleImpression({ImprimeBtn});
  ModeLinBtn->setVisible(ModuleGraphePermis(moduleModelesPredefinis));
  const bool avancees = ModuleGraphePermis(moduleFonctionsAvancees);
  Chi2CB->setVisible(avancees);
  // The box is set here from the global option. Without the blocker its toggled handler would
  // write the option back: unchecking the box because the module is not permitted would also
  // switch AvecChi2 off.
  const QSignalBlocker bloque(Chi2CB);
  Chi2CB->setChecked(avancees && AvecChi2);
}

void TfgrapheParam::closeEvent(QCloseEvent* e) {
  // Cleared only if it still designates this core, so that closing this window does not withdraw
  // another one registered since.
  if (fenetresDocument.grapheParam == coeur_.get()) fenetresDocument.grapheParam = nullptr;
  QWidget::closeEvent(e);
}

TfgrapheParam::~TfgrapheParam() {
  // Covers a window destroyed without a close event, for example with its parent. The body runs
  // before coeur_ is released, so the comparison is still valid; after a normal close it finds
  // nothing to do.
  if (fenetresDocument.grapheParam == coeur_.get()) fenetresDocument.grapheParam = nullptr;
}

void TfgrapheParam::ConstruitPourExport() { PaintBox->AJour(); }

void TfgrapheParam::creeOutils() {
  ToolBarGr = new QToolBar(this);
  ToolBarGr->setObjectName("ToolBarGr");
  ToolBarGr->setToolButtonStyle(Qt::ToolButtonTextOnly);
  CurseurBtn = new QToolButton(ToolBarGr);
  CurseurBtn->setText("Outils gr.");
  CurseurBtn->setPopupMode(QToolButton::InstantPopup);
  auto* outils = new QMenu(CurseurBtn);
  // The rank of a text is cast to Toutil and then indexes the cursor table in ChoisitOutil:
  // "&Ligne" is k = 2, which gives curLigne. The three orders must change together.
  const char* textesOutils[] = {"Standard", "&Texte", "&Ligne", "&Gomme(s) (Ctrl)", "&Réticule"};
  for (int k = 0; k < 5; ++k)
    outils->addAction(textesOutils[k], this, [this, k] { ChoisitOutil(static_cast<Toutil>(k)); });
  CurseurBtn->setMenu(outils);
  ToolBarGr->addWidget(CurseurBtn);
  CordonneesBtn = ToolBarGr->addAction("Axes");
  CordonneesBtn->setObjectName("CordonneesBtn");
  CordonneesBtn->setStatusTip("Coordonnées");
  connect(CordonneesBtn, &QAction::triggered, this, &TfgrapheParam::CoordonneesItemClick);
  ModelisationBtn = ToolBarGr->addAction("Modélisation");
  ModelisationBtn->setCheckable(true);
  ModelisationBtn->setShortcut(Qt::Key_F9);
  connect(ModelisationBtn, &QAction::toggled, this, [this](bool b) { AffichePanelModele(b); });
  ZoomAvantBtn = ToolBarGr->addAction("Loupe");
  ZoomAvantBtn->setStatusTip("Zoom avant");
  connect(ZoomAvantBtn, &QAction::triggered, this, [this] {
    // The magnifier is not in the tool table, so it is given directly to the core, and only when
    // there is a graph to zoom.
    if (!coeur_->GrapheP.grapheOK) return;
    coeur_->ChoisitOutil(curZoomAv);
    PaintBox->setCursor(CurseurSouris(fsLoupe));
  });
  ZoomArriereBtn = ToolBarGr->addAction("Zoom ar.");
  connect(ZoomArriereBtn, &QAction::triggered, this, [this] {
    coeur_->GrapheP.AffecteZoomArriere();
    coeur_->GrapheP.modif.set(gmEchelle);
    repeint();
  });
  ZoomAutoBtn = ToolBarGr->addAction("Auto");
  ZoomAutoBtn->setStatusTip("Echelle automatique");
  connect(ZoomAutoBtn, &QAction::triggered, this, [this] {
    coeur_->EchelleAuto();
    repeint();
  });
  ZoomManuelBtn = ToolBarGr->addAction("Manuel");
  ZoomManuelBtn->setObjectName("ZoomManuelBtn");
  ZoomManuelBtn->setCheckable(true);
  // Connected to triggered and not to toggled: MajBoutonEchelle calls setChecked from each paint,
  // which emits toggled when the state changes and would then open the scale again.
  connect(ZoomManuelBtn, &QAction::triggered, this, &TfgrapheParam::ZoomManuelItemClick);
  IdentPagesItem = ToolBarGr->addAction("Ident.");
  IdentPagesItem->setCheckable(true);
  IdentPagesItem->setStatusTip("Identifier les points");
  connect(IdentPagesItem, &QAction::toggled, this, [this](bool b) {
    coeur_->identPages = b;
    repeint();
  });
  // Made before the three buttons below, which only trigger its copy, save and print actions.
  // Printing comes back to this window through the last callback, Imprime().
  actionsGraphe_ = new TactionsGraphe(*this, {[this] { return &coeur_->GrapheP; }, {}, [this] { return Imprime(); }});
  CopierBtn = ToolBarGr->addAction("Copier");
  CopierBtn->setStatusTip("Copier graphe");
  connect(CopierBtn, &QAction::triggered, actionsGraphe_->copier, &QAction::trigger);
  EnregistrerGrapheItem = ToolBarGr->addAction("Enregistrer graphe");
  connect(EnregistrerGrapheItem, &QAction::triggered, actionsGraphe_->enregistrer, &QAction::trigger);
  ImprimeBtn = ToolBarGr->addAction("Imprimer");
  ImprimeBtn->setObjectName("ImprimeBtn");
  ImprimeBtn->setStatusTip("Imprimer graphe");
  connect(ImprimeBtn, &QAction::triggered, actionsGraphe_->imprimer, &QAction::trigger);
  // Called once the zoom, copy, save and print actions exist, because the local menu reuses them.
  creeMenuLocal(outils);
  ToolBarGrandeurs = new QToolBar(this);
  ToolBarGrandeurs->setObjectName("ToolBarGrandeurs");
  TempsTB = new QSlider(Qt::Horizontal, this);
  TempsTB->setObjectName("TempsTB");
  TempsTB->hide();
  // The value is the index of a measurement line. The horizontal scale found for the former line
  // no longer fits, so it is marked undefined, and default scales and zoom are dropped before the
  // repaint.
  connect(TempsTB, &QSlider::valueChanged, this, [this](int v) {
    coeur_->ligneTemps = v;
    TgrapheKor& g = coeur_->GrapheP;
    g.monde[0].defini = false;
    g.useDefaut = g.useDefautX = g.useZoom = false;
    g.modif.set(gmXY);
    repeint();
  });
}

QWidget* TfgrapheParam::creePanneau() {
  PanelModele = new QWidget(this);
  PanelModele->setObjectName("PanelModele");
  PanelModele->setMinimumWidth(250);
  PanelModele->setMaximumWidth(700);
  auto* v = new QVBoxLayout(PanelModele);
  auto* boutons = new QHBoxLayout;
  AjusteBtn = new QPushButton("Ajuster", PanelModele);
  AjusteBtn->setObjectName("AjusteBtn");
  AjusteBtn->setShortcut(Qt::Key_F3);
  connect(AjusteBtn, &QPushButton::clicked, this, &TfgrapheParam::Ajuste);
  MajBtn = new QPushButton("Mise à jour", PanelModele);
  MajBtn->setObjectName("MajBtn");
  MajBtn->setShortcut(Qt::Key_F2);
  // Runs after the click has been handled. With the window as context object, Qt drops the pending
  // call if the window is destroyed first.
  connect(MajBtn, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, &TfgrapheParam::ValideModele); });
  ModeLinBtn = new QPushButton("Modèle", PanelModele);
  ModeLinBtn->setObjectName("ModeLinBtn");
  connect(ModeLinBtn, &QPushButton::clicked, this, &TfgrapheParam::ChoixModele);
  TitreModeleBtn = new QPushButton("Titre", PanelModele);
  TitreModeleBtn->setObjectName("TitreModeleBtn");
  connect(TitreModeleBtn, &QPushButton::clicked, this, &TfgrapheParam::TitreModele);
  PagesBtn = new QPushButton("Pages", PanelModele);
  PagesBtn->setObjectName("PagesBtn");
  // The pages the fit takes; their notification asks no superposition.
  connect(PagesBtn, &QPushButton::clicked, this, [this] {
    if (ChoixDesPages(this, "Choix des pages prises en compte dans la modélisation", true)) Ajuste();
  });
  // Hints "court|long": the short part in the tool tip, the long one in the status bar.
  const std::pair<QPushButton*, const char*> bulles[] = {
      {AjusteBtn, "|Ajustage automatique des paramètres(F3)"},
      {MajBtn, "Mise à jour|Prise en compte des modifications du modèle (raccourci clavier F2 ou deux validations) (F2)"},
      {ModeLinBtn, "Modélisation graphique|Modélisation à l'aide de la souris à partir de modèles prédéfinis"},
      {PagesBtn, "Choix des pages"}};
  for (const auto& [b, bulle] : bulles) {
    b->setToolTip(enQt(BulleCourte(bulle)));
    b->setStatusTip(enQt(BulleAide(bulle)));
  }
  for (QPushButton* b : {AjusteBtn, MajBtn, ModeLinBtn, TitreModeleBtn, PagesBtn}) boutons->addWidget(b);
  v->addLayout(boutons);
  auto* options = new QHBoxLayout;
  TraceAutoCB = new QCheckBox("Tracé auto. ", PanelModele);
  // Set before the connection, so the initial check does not start a computation.
  TraceAutoCB->setChecked(true);
  // OmManuel and traceManuel both hold the opposite of the box and must change together. Checking
  // it computes again at once, since parameters changed meanwhile by the step buttons have not
  // been traced.
  connect(TraceAutoCB, &QCheckBox::toggled, this, [this](bool b) {
    coeur_->GrapheP.OptionModele.set(OmManuel, !b);
    coeur_->modelisation.traceManuel = !b;
    if (b) QTimer::singleShot(0, this, &TfgrapheParam::Recalcule);
  });
  Chi2CB = new QCheckBox("Méthode du chi2", PanelModele);
  Chi2CB->setObjectName("Chi2CB");
  // Choosing the chi2 method also switches on the drawing of uncertainties; leaving the method
  // does not switch it off again.
  connect(Chi2CB, &QCheckBox::toggled, this, [](bool b) {
    FixeAvecChi2(b);
    if (b) FixeTraceIncertitude(true);
  });
  // "Options": the modelling menu.
  OptModeleBtn = new QToolButton(PanelModele);
  OptModeleBtn->setObjectName("OptModeleBtn");
  OptModeleBtn->setText("Options");
  OptModeleBtn->setPopupMode(QToolButton::InstantPopup);
  auto* menuModele = new QMenu(OptModeleBtn);
  menuModele->setObjectName("PopupMenuModele");
  QAction* ajuster = menuModele->addAction("&Ajuster paramètres", this, &TfgrapheParam::Ajuste);
  ajuster->setObjectName("AjusterItem");
  AddModeleItem = menuModele->addAction("Modèle en titre du graphe", this, &TfgrapheParam::AddModeleItemClick);
  AddModeleItem->setObjectName("AddModeleItem");
  menuModele->addAction("&Fin modélisation ")->setObjectName("FermerItem");
  OptModeleBtn->setMenu(menuModele);
  options->addWidget(TraceAutoCB);
  options->addWidget(Chi2CB);
  options->addWidget(OptModeleBtn);
  v->addLayout(options);
  MemoModele = new QPlainTextEdit(PanelModele);
  MemoModele->setObjectName("MemoModele");
  MemoModele->setMaximumHeight(110);
  // Lets eventFilter see the keys before the memo does, to catch Enter on the numeric keypad.
  MemoModele->installEventFilter(this);
  connect(MemoModele, &QPlainTextEdit::textChanged, this, [this] {
    // Text put in by coeurVersMemo already comes from the core. Without this test, showing it
    // would count as an edit by the user and clear the results.
    if (memoEnCours_) return;
    // The core gets the new lines before it is told of the change and decides whether the update
    // button is active. The results shown belong to the former text, so they are removed.
    memoVersCoeur();
    coeur_->modelisation.MemoModeleChange();
    MajBtn->setEnabled(coeur_->modelisation.MajBtnActif);
    memoResultat->clear();
  });
  v->addWidget(MemoModele);
  LabelErreur = new QLabel(PanelModele);
  LabelErreur->setStyleSheet("color: red");
  LabelErreur->hide();
  v->addWidget(LabelErreur);
  auto* grille = new QGridLayout;
  // Rows run from 1 to 8 because k is also the parameter number given to ValideParam and
  // ModifieParam. All are built once and hidden; MajParametres shows those the model uses.
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    r.panel = new QWidget(PanelModele);
    auto* h = new QHBoxLayout(r.panel);
    h->setContentsMargins(0, 0, 0, 0);
    r.nom = new QLabel(r.panel);
    r.nom->setMinimumWidth(40);
    h->addWidget(r.nom);
    for (const TpasParametre& pas : PasParametres) {
      auto* b = new QToolButton(r.panel);
      b->setText(QString::fromUtf8(pas.texte));
      const std::string aide = pas.aide;
      b->setToolTip(enQt(aide.substr(0, aide.find('|'))));
      b->setStatusTip(enQt(aide.substr(aide.find('|') + 1)));
      // The loop works on references, so comparing addresses identifies the sign step. It does not
      // repeat: a button held down would flip the sign every 100 ms.
      if (&pas != &PasParametres[PasSigne]) {
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(100);
      }
      const double facteur = pas.coeff;
      connect(b, &QToolButton::clicked, this, [this, k, facteur] { ModifieParam(k, facteur); });
      h->addWidget(b);
    }
    r.edit = new QLineEdit(r.panel);
    r.edit->setObjectName(QString("editValeur%1").arg(k));
    // Typing switches the automatic trace off. textEdited is not emitted by setText, so the
    // refreshes of MajParametres leave the box alone.
    connect(r.edit, &QLineEdit::textEdited, this, [this] {
      TraceAutoCB->setChecked(false);
    });
    connect(r.edit, &QLineEdit::editingFinished, this, [this, k] {
      TrangeeParam& rr = rangees[static_cast<std::size_t>(k)];
      // editingFinished comes on Return and again when the field loses the focus. The modified
      // mark is cleared at the first, so the same value is not validated twice.
      if (!rr.edit->isModified()) return;
      rr.edit->setModified(false);
      if (coeur_->modelisation.ValideParam(k, texte(rr.edit->text())))
        QTimer::singleShot(0, this, &TfgrapheParam::Recalcule);
      else
        rr.edit->setFocus();
    });
    h->addWidget(r.edit, 1);
    grille->addWidget(r.panel, k, 0);
    r.panel->hide();
  }
  v->addLayout(grille);
  auto* resultats = new QGroupBox("Résultats de la modélisation", PanelModele);
  auto* vr = new QVBoxLayout(resultats);
  memoResultat = new QListWidget(resultats);
  memoResultat->setObjectName("memoResultat");
  vr->addWidget(memoResultat);
  v->addWidget(resultats, 1);
  return PanelModele;
}

bool TfgrapheParam::Imprime() {
  if (!Confirmation("Impression du graphe")) return false;
  // y is the height reached on the page and passes by reference from the graph to the text lines,
  // which are therefore printed after it.
  return ImprimeAvecDialogue(this, false, [&](QPrinter& imprimante, QPainter& p, int& y) {
    if (!VersImprimante(coeur_->GrapheP, imprimante, p, 0.43, y, etatImpression.marge, false)) return false;
    // With the panel open, the model lines and the results.
    if (PanelModele->isVisible()) {
      ImprDebutPage(y);
      for (const auto& l : coeur_->modelisation.lignesModele) ImprLigne("  " + FormuleAffichee(l, separateurDecimal), y);
      for (const auto& l : coeur_->modelisation.resultat) ImprLigne("  " + l.texte, y);
    }
    return true;
  });
}

void TfgrapheParam::ChoisitOutil(Toutil o) {
  static const Tcurseur curseurs[] = {curSelect, curTexte, curLigne, curEfface, curReticule};
  // The tool is often chosen from a menu, so the pointer may be outside the paint box and these
  // coordinates may even be negative.
  const QPoint ici = PaintBox->mapFromGlobal(QCursor::pos());
  coeur_->ChoisitOutil(curseurs[o], ici.x(), ici.y());
  PaintBox->setCursor(CurseurSouris(coeur_->Forme(ici.x(), ici.y())));
  PaintBox->update();
}

void TfgrapheParam::repeint() {
  // PaintBox is created late in the constructor, after the bars and the panel whose handlers call
  // this.
  if (PaintBox) PaintBox->invalide();
}

void TfgrapheParam::memoVersCoeur() {
  // Only empty lines at the end are dropped; those in the middle keep their place. A memo with
  // nothing but empty lines thus gives an empty list, which the callers test with empty().
  std::vector<std::string> lignes = FormulesDe(MemoModele->toPlainText());
  while (!lignes.empty() && lignes.back().empty()) lignes.pop_back();
  coeur_->modelisation.lignesModele = lignes;
}

void TfgrapheParam::coeurVersMemo() {
  memoEnCours_ = true;
  MemoModele->setPlainText(FormulesQt(coeur_->modelisation.lignesModele));
  memoEnCours_ = false;
}

void TfgrapheParam::ChoisitAbscisse(const std::string& nom) {
  for (auto& c : coeur_->GrapheP.coordonnee)
    if (!c.nomY.empty()) c.nomX = nom;
  // Curves without an ordinate are skipped above, but the first one gets the name in any case:
  // MajAbscisse reads the abscissa from it.
  coeur_->GrapheP.coordonnee[1].nomX = nom;
  coeur_->GrapheP.monde[0].defini = false;
  coeur_->GrapheP.modif.set(gmXY);
  repeint();
}

void TfgrapheParam::MajBoutonsGrandeurs() {
  const Tpage* p = PageCouranteOuRien();
  // Last index allowed for the slider. A page of 120 measurements gives 119 and a page step of 119
  // / 16 = 7; no page, or an empty one, gives 0 and a step of 1.
  const int n = p ? std::max(p->nmes() - 1, 0) : 0;
  TempsTB->setMaximum(n);
  TempsTB->setPageStep(std::max(n / 16, 1));
  ToolBarGrandeurs->clear();
  // The abscissa: one of the same quantities.
  auto* abscisse = new QComboBox(ToolBarGrandeurs);
  // Kept so that MajAbscisse acts on this new list and not on the one shown before the rebuild.
  abscisseCB_ = abscisse;
  abscisse->setObjectName("AbscisseCB");
  abscisse->setToolTip("Abscisse");
  for (const TboutonGrandeur& b : coeur_->Boutons()) abscisse->addItem(enQt(b.nom));
  // textActivated is emitted only for a choice made by the user, so MajAbscisse can change the
  // current item without setting the abscissa again.
  connect(abscisse, &QComboBox::textActivated, this, [this](const QString& t) { ChoisitAbscisse(texte(t)); });
  ToolBarGrandeurs->addWidget(new QLabel(" Abscisse ", ToolBarGrandeurs));
  ToolBarGrandeurs->addWidget(abscisse);
  MajAbscisse();
  ToolBarGrandeurs->addSeparator();
  for (const TboutonGrandeur& b : coeur_->Boutons()) {
    QAction* a = ToolBarGrandeurs->addAction(enQt(b.nom));
    a->setStatusTip(enQt(b.aide));
    a->setToolTip(enQt(b.aide));
    // Copied because the click may come after b is gone.
    const int tag = b.tag;
    connect(a, &QAction::triggered, this, [this, tag] {
      coeur_->ClicBouton(tag);
      repeint();
    });
  }
}

// The list shows the graph's abscissa, which the first paint may choose.
void TfgrapheParam::MajAbscisse() {
  QComboBox* abscisse = abscisseCB_;
  if (!abscisse) return;
  // findText returns -1 when the abscissa is not among the quantities, and the list then shows no
  // selection. As this runs after each paint, the index is set only if it differs.
  const int i = abscisse->findText(enQt(coeur_->GrapheP.coordonnee[1].nomX));
  if (abscisse->currentIndex() != i) abscisse->setCurrentIndex(i);
}

void TfgrapheParam::MajParametres() {
  // Row k shows the name and value at index k - 1: with three parameters, rows 1 to 3 are visible
  // and 4 to 8 hidden. Parameters beyond the eighth have no row.
  const auto p = coeur_->modelisation.AfficheParametres();
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    const bool vu = static_cast<std::size_t>(k) <= p.size();
    r.panel->setVisible(vu);
    if (!vu) continue;
    r.nom->setText(enQt(p[static_cast<std::size_t>(k - 1)].first));
    // A value being typed, with both focus and modified mark, is not overwritten. Elsewhere
    // setText also clears the mark, so a value shown here does not pass for user input.
    if (!r.edit->hasFocus() || !r.edit->isModified()) r.edit->setText(enQt(p[static_cast<std::size_t>(k - 1)].second));
  }
}

void TfgrapheParam::MajResultat() {
  // The core builds its result lines first; the list is then filled again from them. Each item is
  // made with the list as parent, which adds it and makes the list its owner.
  coeur_->modelisation.MajResultat();
  memoResultat->clear();
  for (const TligneResultat& l : coeur_->modelisation.resultat) {
    auto* item = new QListWidgetItem(enQt(l.texte), memoResultat);
    item->setForeground(TsurfacePainter::VersQColor(l.couleur));
  }
  const std::string& erreur = coeur_->modelisation.labelErreur;
  LabelErreur->setVisible(!erreur.empty());
  LabelErreur->setText(enQt(erreur));
}

void TfgrapheParam::Ajuste() {
  // F3 can arrive while a field still has the focus and has not sent editingFinished, so the model
  // text and the values typed but not yet validated are taken in before the fit.
  memoVersCoeur();
  for (int k = 1; k <= 8; ++k) {
    TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
    if (r.edit->isModified()) {
      coeur_->modelisation.ValideParam(k, texte(r.edit->text()));
      r.edit->setModified(false);
    }
  }
  // The flag exists in the core and in its modelling; both are set, since Recalcule copies the
  // first over the second.
  coeur_->modelisation.panneauVisible = true;
  coeur_->panneauVisible = true;
  // true asks for a fit; ValideModele and Recalcule pass false to compute with the parameters as
  // they are.
  coeur_->modelisation.Modelise(true);
  coeur_->GrapheP.modif.set(gmXY);
  MajParametres();
  MajResultat();
  MajBtn->setEnabled(coeur_->modelisation.MajBtnActif);
  repeint();
}

void TfgrapheParam::ValideModele() {
  memoVersCoeur();
  coeur_->modelisation.CompileModele();
  // Done before the selection below: replacing the text of the memo resets its cursor.
  coeurVersMemo();
  TmodelisationGlb& m = coeur_->modelisation;
  if (m.etatModele.test(ModeleDefini)) {
    // With the automatic option, a linear model is fitted straight away. Ajuste does the whole
    // refresh itself, hence the return.
    if (AjustageAutoLin && m.etatModele.test(ModeleLineaire)) {
      Ajuste();
      return;
    }
    m.Modelise(false);
  } else if (m.MajBtnActif) {
    QTextCursor c = MemoModele->textCursor();
    // Selects the part of the text marked by the compilation. Both ends are limited to the text,
    // since Qt refuses positions outside it: for 20 characters, a start of 15 and a length of 10,
    // the selection runs from 15 to 20.
    c.setPosition(std::min(m.selectionDebut, static_cast<int>(MemoModele->toPlainText().size())));
    c.setPosition(std::min(m.selectionDebut + m.selectionLongueur, static_cast<int>(MemoModele->toPlainText().size())),
                  QTextCursor::KeepAnchor);
    MemoModele->setTextCursor(c);
    MemoModele->setFocus();
  }
  coeur_->GrapheP.modif.set(gmXY);
  MajParametres();
  MajResultat();
  MajBtn->setEnabled(m.MajBtnActif);
  repeint();
}

void TfgrapheParam::Recalcule() {
  coeur_->modelisation.panneauVisible = coeur_->panneauVisible;
  // If the computation does not succeed, the fields, results and curve on screen stay as they
  // were.
  if (coeur_->modelisation.Modelise(false)) {
    coeur_->GrapheP.modif.set(gmModele);
    MajParametres();
    MajResultat();
    repeint();
  }
}

void TfgrapheParam::ModifieParam(int k, double facteur) {
  TrangeeParam& r = rangees[static_cast<std::size_t>(k)];
  // A value typed but not validated is applied first, so the step starts from what the field
  // shows: with 2 typed over 1, it starts from 2.
  if (r.edit->isModified()) {
    coeur_->modelisation.ValideParam(k, texte(r.edit->text()));
    r.edit->setModified(false);
  }
  if (!coeur_->modelisation.ModifieParam(k, facteur)) return;
  if (TraceAutoCB->isChecked())
    QTimer::singleShot(0, this, &TfgrapheParam::Recalcule);
  else
    MajParametres();
}

void TfgrapheParam::AffichePanelModele(bool visible) {
  // The panel can be opened before the first paint, for instance when a document has just been
  // read. The graph is then prepared at once, before the model is compiled.
  if (visible && !coeur_->GrapheP.grapheOK) {
    coeur_->GrapheP.modif.set(gmXY);
    coeur_->PreparePeinture();
  }
  coeur_->panneauVisible = visible;
  coeur_->modelisation.panneauVisible = visible;
  PanelModele->setVisible(visible);
  // setChecked emits toggled, which calls this method again with the same value. The button then
  // agrees with it, so the recursion stops there.
  if (ModelisationBtn->isChecked() != visible) ModelisationBtn->setChecked(visible);
  if (visible) {
    TraceAutoCB->setChecked(!coeur_->GrapheP.OptionModele.test(OmManuel));
    coeur_->modelisation.verifGraphe = false;
    if (!coeur_->modelisation.etatModele.test(ModeleDefini)) {
      // A document read keeps the pages it took.
      if (!panneauDuDocument_) coeur_->ToutesPagesActives();
      memoVersCoeur();
      if (!coeur_->modelisation.lignesModele.empty()) coeur_->modelisation.CompileModele();
    }
    MajParametres();
    MemoModele->setFocus();
  } else {
    LabelErreur->hide();
  }
  coeur_->GrapheP.modif.set(gmXY);
  repeint();
}

void TfgrapheParam::ChoixModele() {
  // Created at first use, then kept with its last choices; the window owns it as parent.
  if (!choixModele_) choixModele_ = new TChoixModeleGlbDlg(this);
  coeur_->ToutesPagesActives();
  TgrapheKor& g = coeur_->GrapheP;
  // Slot NbreModeleGlb + 1 exists only below the maximum. With 4 models, slot 5 receives the
  // quantities of the axes before the dialog opens.
  if (NbreModeleGlb < MaxModeles) {
    Tmodele& m = *modelesGlb[static_cast<std::size_t>(NbreModeleGlb + 1)];
    // Keeps the code within 0 to GrandeurInconnue before the cast: a negative code, such as -1,
    // becomes 0.
    m.indexX = static_cast<TcodeGrandeur>(std::clamp(g.coordonnee[1].codeX, 0, GrandeurInconnue));
    m.indexY = static_cast<TcodeGrandeur>(std::clamp(g.coordonnee[1].codeY, 0, GrandeurInconnue));
  }
  choixModele_->choix.AppelMagnum = true;
  if (choixModele_->exec() != QDialog::Accepted) return;
  const TchoixModeleGlb& c = choixModele_->choix;
  // Takes in the text of the memo first, so that lines already typed are kept when the new one is
  // added.
  memoVersCoeur();
  auto& lignes = coeur_->modelisation.lignesModele;
  // A typed formula is added to the lines, or replaces them, and then goes through Ajuste. A
  // predefined model is built by the core itself, so this branch only shows the outcome and
  // returns.
  if (c.ModeleChoisi == mgManuel) {
    if (c.EffaceModele) lignes.clear();
    lignes.push_back(c.yEdit);
  } else {
    coeur_->modelisation.panneauVisible = coeur_->panneauVisible;
    coeur_->ModeleGraphique(c.ModeleChoisi, c.EffaceModele);
    coeurVersMemo();
    coeur_->GrapheP.modif.set(gmXY);
    MajParametres();
    MajResultat();
    MajBtn->setEnabled(coeur_->modelisation.MajBtnActif);
    repeint();
    return;
  }
  coeurVersMemo();
  // Clears the state left by the former text, since Ajuste does not call CompileModele itself.
  coeur_->modelisation.etatModele.reset();
  Ajuste();
}

void TfgrapheParam::AddModeleItemClick() {
  if (!optionsAff_) optionsAff_ = new TOptionsAffModeleDlg(this);
  optionsAff_->options.isGlobal = true;
  optionsAff_->exec();
  coeur_->TitreModeleGlb(optionsAff_->options.modelesCoches, optionsAff_->options.paramsCoches);
  repeint();
}

void TfgrapheParam::CoordonneesItemClick() {
  if (!coeur_->Coordonnees()) return;
  // New axes bring back the selection tool, dropping whichever one was active.
  ChoisitOutil(outilSelect);
  MajBoutonEchelle();
  repeint();
}

void TfgrapheParam::ZoomManuelItemClick() {
  if (coeur_->EchelleManuelle()) repeint();
  // Called even when the dialog changed nothing: the click has already flipped the checkable
  // button, which must show again whether the scale is really blocked.
  MajBoutonEchelle();
}

void TfgrapheParam::MajBoutonEchelle() {
  const std::string hint = coeur_->HintEchelleManuelle();
  ZoomManuelBtn->setChecked(coeur_->EchelleBloquee());
  ZoomManuelBtn->setToolTip(enQt(hint.substr(0, hint.find('|'))));
  ZoomManuelBtn->setStatusTip(enQt(hint.substr(hint.find('|') + 1)));
}

void TfgrapheParam::creeMenuLocal(QMenu* outils) {
  // The graph's local menu (right click), its items also shortcuts of the
  // window.
  MenuLocal = new QMenu(this);
  MenuLocal->setObjectName("PopupMenuGraphe");
  // An item with a key is also added to the window itself, so that its shortcut works while the
  // menu is closed; the others live only in the menu.
  auto local = [this](const char* nom, const QString& texte, auto action, QKeySequence touche = {}) {
    QAction* a = new QAction(texte, this);
    a->setObjectName(nom);
    if (!touche.isEmpty()) {
      a->setShortcut(touche);
      a->setShortcutContext(Qt::WindowShortcut);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, action);
    MenuLocal->addAction(a);
    return a;
  };
  // Over an annotation: its dialog, or its removal.
  ModifierDessinItem = local("ModifierDessinItem", "&Modifier", [this] {
    const QPoint p = PaintBox->positionMenu();
    if (coeur_->ModifieDessinSous(p.x(), p.y())) repeint();
  });
  SupprimerDessinItem = local("SupprimerDessinItem", "&Supprimer", [this] {
    const QPoint p = PaintBox->positionMenu();
    if (coeur_->SupprimeDessinSous(p.x(), p.y())) repeint();
  });
  MenuLocal->addSeparator();
  CoordonneesItem = local("CoordonneesItem", "&Coordonnées", [this] { CoordonneesItemClick(); },
                          QKeySequence(Qt::ALT | Qt::Key_C));
  // The same menu as under CurseurBtn. It was made without a title, so its entry gets its text
  // here.
  MenuLocal->addMenu(outils)->setText("Outils gr.");
  MenuLocal->addSeparator();
  // These are the tool bar's own actions, so text, check mark and enabled state are the same in
  // both places.
  MenuLocal->addAction(ZoomAvantBtn);
  MenuLocal->addAction(ZoomArriereBtn);
  MenuLocal->addAction(ZoomAutoBtn);
  local("EchelleManuelle", "Echelle &manuelle", [this] { ZoomManuelItemClick(); });
  MenuLocal->addSeparator();
  MenuLocal->addAction(IdentPagesItem);
  SupprReticule = local("SupprReticule", "Suppr. réticule", [this] {
    coeur_->SupprimeReticules();
    repeint();
  });
  MenuLocal->addSeparator();
  MenuLocal->addAction(CopierBtn);
  MenuLocal->addAction(EnregistrerGrapheItem);
  MenuLocal->addAction(ImprimeBtn);
}

void TfgrapheParam::TitreModele() {
  memoVersCoeur();
  TgrapheKor& g = coeur_->GrapheP;
  // The title is placed from the limits of the scales, so it needs a valid graph as well as a
  // model text.
  if (!g.grapheOK || coeur_->modelisation.lignesModele.empty()) return;
  Tdessin* d = AjouteDessin(g);
  d->isTexte = true;
  d->avecCadre = true;
  d->hauteur = 4;
  d->vertical = false;
  d->pen.couleur = clBlack;
  d->Texte = coeur_->modelisation.lignesModele;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& w1 = g.monde[1];
  // Placed in graph coordinates, in the middle of the abscissa and a twentieth of the height below
  // the top: for x from 0 to 8 and y from 0 to 10, the point is (4, 9.5).
  d->x1 = d->x2 = (w0.mini + w0.maxi) / 2;
  d->y1 = d->y2 = w1.maxi - (w1.maxi - w1.mini) / 20;
  repeint();
}

void TfgrapheParam::ChangeSeparateur(char) {
  // Only the display depends on the separator; the memo is written again from the lines held by
  // the core.
  if (MemoModele) coeurVersMemo();
}

void TfgrapheParam::WMKorMaj(const TWMKorMessage& message) {
  const int code = static_cast<int>(message.TypeMaJ);
  if (code == MajMenus) AppliqueModules();
  // These changes can alter the list of quantities or the number of measurements, so the buttons,
  // the abscissa list and the slider range are rebuilt before the core handles the code.
  if (code == MajGrandeur || code == MajValeurConst || code == MajModele || code == MajAjoutPage ||
      code == MajSupprPage)
    MajBoutonsGrandeurs();
  // Read before Maj, which may lower it. The passage from true to false marks the end of a file
  // reading, when the model of the document can be shown.
  const bool chargement = coeur_->majFichierEnCours;
  if (coeur_->Maj(code)) {
    if (chargement && !coeur_->majFichierEnCours) {
      // The memo must be filled before the panel opens, because AffichePanelModele reads the lines
      // back from it.
      coeurVersMemo();
      if (!coeur_->modelisation.lignesModele.empty()) {
        panneauDuDocument_ = true;
        AffichePanelModele(true);
        panneauDuDocument_ = false;
      }
    }
    // ajustementRetabli is a signal from the core, lowered as soon as it is seen so that the
    // refresh happens once.
    if (code == MajModeleParam || coeur_->ajustementRetabli) {
      coeur_->ajustementRetabli = false;
      MajParametres();
      MajResultat();
    }
    repeint();
  }
}

void TfgrapheParam::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F9) {
    AffichePanelModele(!PanelModele->isVisible());
    return;
  }
  // Over the paint box: the arrows move the pointer, Delete removes the
  // annotation under it, Space toggles the page under it (no fit) or, with
  // the crosshair, sets or removes a reticle mark.
  const QPoint souris = PaintBox->mapFromGlobal(QCursor::pos());
  const bool dedans = PaintBox->rect().contains(souris);
  // Asked before the other keys, and only with the pointer over the paint box; a key it handles
  // goes no further.
  if (dedans && PaintBox->DeplacePointeur(e)) return;
  if (e->key() == Qt::Key_Delete && dedans) {
    // Over the paint box the key is consumed even if there is no annotation; elsewhere it goes on
    // to the base class.
    if (coeur_->SupprimeDessinSous(souris.x(), souris.y())) repeint();
    return;
  }
  if (e->key() == Qt::Key_Space) {
    // Called wherever the pointer is, with dedans telling the core whether it is over the graph.
    // The key is consumed in both cases.
    if (coeur_->Espace(souris.x(), souris.y(), dedans)) {
      MajResultat();
      MajParametres();
      repeint();
    }
    return;
  }
  QWidget::keyPressEvent(e);
}

bool TfgrapheParam::eventFilter(QObject* objet, QEvent* e) {
  // Enter of the numeric keypad in the model text applies it.
  if (objet == MemoModele && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Qt reports the main Enter key as Key_Return, so it still starts a new line in the memo.
    // Returning true keeps the keypad key from doing the same.
    if ((k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::KeypadModifier)) {
      ValideModele();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}
