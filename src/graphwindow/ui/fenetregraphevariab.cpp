#include "graphwindow/ui/fenetregraphevariab.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/ui/optionsaffmodeledlg.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graphwindow/impressionmodele.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/dialogueoptions.h"
#include "modelling/etatmodele.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "modelling/ui/sauvemodeledlg.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"

namespace {

// A fit shows its progress box once it has lasted this long (ms).
constexpr qint64 DelaiProgresAjustement = 500;

// The headless window's settings taken over by the real window. Slots that
// no document or import gave keep the window's own defaults (the colour
// and marker of their number, from the settings read since the start).
void reprendSansFenetre(TgrapheVariab& coeur) {
  auto* ancien = dynamic_cast<TgrapheVariabSansFenetre*>(fenetresDocument.grapheVariab);
  if (ancien) {
    for (int i = 1; i <= 3; ++i) {
      const TreglagesGraphe& r = ancien->graphes[static_cast<std::size_t>(i)];
      if (ancien->configCharge)
        static_cast<TreglagesGraphe&>(coeur.G(i)) = r;
      else
        coeur.G(i).Equivalences = r.Equivalences;
    }
    coeur.sousSections = ancien->sousSections;
    coeur.modelePagesIndependantes = ancien->modelePagesIndependantes;
    coeur.configCharge = ancien->configCharge;
  }
  fenetresDocument.grapheVariab = &coeur;
}

}  // namespace

TFgrapheVariab::TFgrapheVariab(QWidget* parent, const TactionsDocument* actionsDocument)
    : QWidget(parent), actionsDocument_(actionsDocument ? *actionsDocument : CreeActionsDocument(*this)) {
  // The indicators a document names by their place in the editor's list.
  if (listeIndicateurs.Count() == 0) listeIndicateurs.InitialiseDossiers();
  setObjectName(QStringLiteral("FgrapheVariab"));
  setWindowTitle(QStringLiteral("Graphe"));
  auto* vbox = new QVBoxLayout(this);
  vbox->setContentsMargins(0, 0, 0, 0);
  vbox->setSpacing(0);

  // ---- Tool bar
  outils_ = new QToolBar(this);
  outils_->setObjectName(QStringLiteral("ToolBarGraphe"));
  QMenu* menuOutils = new QMenu(this);
  menuOutils->setObjectName(QStringLiteral("CurseurMenu"));
  construitMenuOutils(menuOutils);
  auto* curseurBtn = new QToolButton(outils_);
  curseurBtn->setObjectName(QStringLiteral("CurseurBtn"));
  curseurBtn->setText(QStringLiteral("Outils"));
  curseurBtn->setMenu(menuOutils);
  curseurBtn->setPopupMode(QToolButton::InstantPopup);
  outils_->addWidget(curseurBtn);
  QAction* modeleBtn = boutons_.modele = outils_->addAction(QStringLiteral("Modèl."));
  modeleBtn->setObjectName(QStringLiteral("ModeleBtn"));
  modeleBtn->setToolTip(QStringLiteral("Affiche la panneau de modélisation -  F9"));
  connect(modeleBtn, &QAction::triggered, this, [this] { AffichePanelModele(!panneauVisible()); });
  QAction* coord = outils_->addAction(QStringLiteral("Coord."));
  coord->setObjectName(QStringLiteral("CoordonneesBtn"));
  coord->setToolTip(QStringLiteral("Coordonnées du graphe"));
  connect(coord, &QAction::triggered, this, &TFgrapheVariab::CoordonneesItemClick);
  QAction* coordItem = new QAction(QStringLiteral("&Coordonnées"), this);
  coordItem->setObjectName(QStringLiteral("CoordonneesItem"));
  addAction(coordItem);
  connect(coordItem, &QAction::triggered, this, &TFgrapheVariab::CoordonneesItemClick);
  QAction* autoBtn = boutons_.zoomAuto = outils_->addAction(QStringLiteral("Auto"));
  autoBtn->setObjectName(QStringLiteral("ZoomAutoBtn"));
  autoBtn->setToolTip(QStringLiteral("Echelle automatique"));
  connect(autoBtn, &QAction::triggered, this, &TFgrapheVariab::ZoomAutoItemClick);
  QAction* loupe = outils_->addAction(QStringLiteral("Loupe"));
  loupe->setObjectName(QStringLiteral("ZoomAvBtn"));
  connect(loupe, &QAction::triggered, this, [this] { coeur_.outils.ZoomAvantItemClick(); });
  QAction* arriere = outils_->addAction(QStringLiteral("Zoom ar."));
  arriere->setObjectName(QStringLiteral("ZoomArBtn"));
  arriere->setToolTip(QStringLiteral("Zoom arrière"));
  connect(arriere, &QAction::triggered, this, [this] { coeur_.ZoomArriere(); });
  QAction* manuel = boutons_.zoomManuel = outils_->addAction(QStringLiteral("Manuel"));
  manuel->setObjectName(QStringLiteral("ZoomManuelBtn"));
  manuel->setCheckable(true);
  // The button shows the state of the scale; a click opens the dialog.
  connect(manuel, &QAction::triggered, this, [this] {
    ZoomManuelItemClick();
    MajBoutonsEchelle(coeur_.indexGrCourant);
  });
  QAction* copier = boutons_.copier = outils_->addAction(QStringLiteral("Copier gr."));
  copier->setObjectName(QStringLiteral("CopierBtn"));
  connect(copier, &QAction::triggered, this, &TFgrapheVariab::CopierItemClick);
  QMenu* menuGraphes = menuGraphes_ = new QMenu(this);
  menuGraphes->setObjectName(QStringLiteral("NgraphesMenu"));
  auto* groupeGr = new QActionGroup(this);
  const std::pair<const char*, TnbreGraphe> dispositions[] = {
      {"&1 graphe", UnGr}, {"2ième graphe à côté", DeuxGrVert}, {"2ième graphe en-dessous", DeuxGrHoriz}};
  const char* nomsDisp[] = {"UngrapheItem", "DeuxGraphesVert", "DeuxGraphesHoriz"};
  int n = 0;
  for (const auto& [texte, d] : dispositions) {
    QAction* a = boutons_.dispositions[static_cast<std::size_t>(n)] = menuGraphes->addAction(QString::fromUtf8(texte));
    a->setObjectName(QString::fromUtf8(nomsDisp[n++]));
    a->setCheckable(true);
    a->setChecked(d == UnGr);
    a->setActionGroup(groupeGr);
    connect(a, &QAction::triggered, this, [this, d] { DeuxGraphes(d); });
  }
  menuGraphes->addSeparator();
  // "Modélisation" (F9): shows a folded modelling panel, folds a shown one.
  QAction* modeleItem = boutons_.modeleItem = menuGraphes->addAction(QStringLiteral("Modélisation"));
  modeleItem->setObjectName(QStringLiteral("ModeleItem"));
  modeleItem->setCheckable(true);
  modeleItem->setShortcut(QKeySequence(Qt::Key_F9));
  modeleItem->setShortcutContext(Qt::WidgetShortcut);  // F9 itself goes through the window's keys
  connect(modeleItem, &QAction::triggered, this, [this](bool coche) { AffichePanelModele(coche); });
  connect(menuGraphes, &QMenu::aboutToShow, this, [this, modeleItem] { modeleItem->setChecked(panneauVisible()); });
  auto* grBtn = new QToolButton(outils_);
  grBtn->setObjectName(QStringLiteral("NGraphesBtn"));
  grBtn->setText(QStringLiteral("Graphes"));
  grBtn->setMenu(menuGraphes);
  grBtn->setPopupMode(QToolButton::InstantPopup);
  outils_->addWidget(grBtn);
  vbox->addWidget(outils_);

  ordonnees_ = new QToolBar(this);
  ordonnees_->setObjectName(QStringLiteral("ToolBarGrandeurs"));
  vbox->addWidget(ordonnees_);

  // ---- Splitter: modelling panel | graphs
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("SplitterModele"));
  splitter_->setChildrenCollapsible(true);
  panneau_ = new TpanneauModele(*this, splitter_);
  auto* centre = new QWidget(splitter_);
  centre->setObjectName(QStringLiteral("PanelCentral"));
  auto* grille = new QGridLayout(centre);
  grille->setContentsMargins(0, 0, 0, 0);
  grille->setSpacing(2);
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)] = new TvueGraphe(*this, i, centre);
  abscisseCB_ = new QComboBox(centre);
  abscisseCB_->setObjectName(QStringLiteral("AbscisseCB"));
  grille->addWidget(vues_[1], 0, 0);
  grille->addWidget(vues_[2], 0, 1);
  grille->addWidget(vues_[3], 1, 0);
  vues_[2]->hide();
  vues_[3]->hide();
  splitter_->addWidget(panneau_);
  splitter_->addWidget(centre);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({0, 1});
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    const bool visible = panneauVisible();
    if (visible != coeur_.panneauModele) AffichePanelModele(visible);
  });
  vbox->addWidget(splitter_, 1);
  construitBarreEtat(vbox);
  connect(abscisseCB_, &QComboBox::activated, this,
          [this](int k) { coeur_.ChoixAbscisse(abscisseCB_->itemText(k).toStdString()); });

  // ---- The panel's menu
  QMenu* menuModele = menuModele_ = new QMenu(this);
  menuModele->setObjectName(QStringLiteral("PopupMenuModele"));
  QAction* raz = menuModele->addAction(QStringLiteral("Rà&Z"));
  raz->setObjectName(QStringLiteral("RaZModeleItem"));
  connect(raz, &QAction::triggered, this, [this] { coeur_.RaZModele(); });
  QAction* titre = menuModele->addAction(QStringLiteral("Modèle en &titre du graphe"));
  titre->setObjectName(QStringLiteral("TitreModeleItem"));
  connect(titre, &QAction::triggered, this, &TFgrapheVariab::addModeleItemClick);
  QAction* equaDiff = boutons_.equaDiff = menuModele->addAction(QStringLiteral("Equa. diff."));
  equaDiff->setObjectName(QStringLiteral("InitEquaDiffBtn"));
  equaDiff->setToolTip(QStringLiteral("Valeurs exp."));
  equaDiff->setStatusTip(QStringLiteral("Initialise les valeurs initiales aux valeurs expérimentales"));
  // Also on the panel's tool bar, before "Angles", while model 1 is a
  // differential equation.
  panneau_->barreModele()->insertAction(panneau_->trigoBtn(), equaDiff);
  equaDiff->setVisible(false);
  connect(equaDiff, &QAction::triggered, this, [this] {
    coeur_.InitEquaDiff();
    if (coeur_.traceAuto) posteCalcul(TcodeCalcul::evalue);
  });
  QAction* sauveModele = menuModele->addAction(QStringLiteral("Sauver modèle"));
  sauveModele->setObjectName(QStringLiteral("SauverModeleItem"));
  connect(sauveModele, &QAction::triggered, this, &TFgrapheVariab::SauverModeleItemClick);
  QAction* sauveParam = menuModele->addAction(QStringLiteral("&Sauver paramètres"));
  sauveParam->setObjectName(QStringLiteral("SaveParamItem"));
  connect(sauveParam, &QAction::triggered, this, &TFgrapheVariab::SaveParamItemClick);
  QAction* chi2 = actionsDocument_.chi2;
  chi2->setChecked(AvecChi2);
  menuModele->addAction(chi2);
  connect(chi2, &QAction::triggered, this, &TFgrapheVariab::IncertChi2ItemClick);
  // Each page fitted with its own parameters (as the options dialog's box).
  QAction* pagesIndependantes = menuModele->addAction(QStringLiteral("&Pages indépendantes"));
  pagesIndependantes->setObjectName(QStringLiteral("ModelePagesIndependantesMenu"));
  pagesIndependantes->setCheckable(true);
  connect(pagesIndependantes, &QAction::triggered, this, [this](bool coche) {
    ToptionsModeleDlg options;
    coeur_.PrepareOptionsModele(options);
    options.pagesIndependantes = coche;
    coeur_.AppliqueOptionsModele(options);
  });
  QAction* imprime = menuModele->addAction(QStringLiteral("&Imprimer modélisation"));
  imprime->setObjectName(QStringLiteral("ImprModeleBtn"));
  connect(imprime, &QAction::triggered, this, &TFgrapheVariab::ImprModeleBtnClick);
  QAction* fermer = menuModele->addAction(QStringLiteral("&Fermer modélisation "));
  fermer->setObjectName(QStringLiteral("FermerItem"));
  connect(fermer, &QAction::triggered, this, [this] { AffichePanelModele(false); });
  connect(menuModele, &QMenu::aboutToShow, this,
          [this, titre, equaDiff, sauveModele, sauveParam, chi2, pagesIndependantes] {
    titre->setEnabled(coeur_.modelisation.etatModele.test(ModeleDefini));
    equaDiff->setVisible(coeur_.modelisation.InitEquaDiffVisible);
    const Tpage* pc = PageCouranteOuRien();
    const bool calcule = pc && pc->ModeleCalcule;
    sauveParam->setEnabled(calcule);
    // The modelled values and the models need a computed model.
    sauveModele->setEnabled(calcule && NbreModele >= 1);
    chi2->setChecked(AvecChi2);
    pagesIndependantes->setChecked(coeur_.modelePagesIndependantes);
  });
  // "Modèles" and "Bornes" on the panel's tool bar.
  construitMenusModele();
  panneau_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(panneau_, &QWidget::customContextMenuRequested, this,
          [this, menuModele](const QPoint& p) { menuModele->popup(panneau_->mapToGlobal(p)); });

  // ---- The core's callbacks
  TrappelsGrapheVariab& r = coeur_.rappels;
  // A hidden view (the window minimised, the graph folded) is marked too:
  // shown again, it draws what the document holds now, never the picture
  // kept from before the change.
  r.redessine = [this](int i) {
    if (i >= 1 && i <= 3) vues_[static_cast<std::size_t>(i)]->invalide();
  };
  r.posteCalcul = [this](TcodeCalcul code) { posteCalcul(code); };
  r.posteInitModele = [this] { posteInitModele(); };
  r.afficheParametres = [this] { panneau_->AfficheParametres(); };
  r.majResultat = [this] { panneau_->MajResultat(); };
  r.affichePanneau = [this](bool v) { AffichePanelModele(v); };
  r.majBoutonsOrdonnees = [this] { majBoutonsOrdonnees(); };
  r.majMemoModele = [this] { panneau_->chargeMemo(); };
  // A fit's message: the results box shows what the modelling holds then
  // (none after a failure) while the message is up.
  coeur_.modelisation.rappels.erreur = [this](const std::string& message, int aide) {
    panneau_->MajResultat();
    AfficheErreur(message, aide);
  };
  coeur_.modelisation.rappels.iteration = [this](int) {
    if (!panneauVisible() || !VisuAjuste) return;
    panneau_->AfficheParametres();
    coeur_.modelisation.MajResultat();
    panneau_->MajResultat();
    coeur_.G(1).modif.set(gmModele);
    coeur_.G(1).modif.set(gmValeurModele);
    vues_[1]->invalide();
  };
  // A fit that lasts shows its iteration in the status bar and in a box
  // whose "Arrêt" (or Échap) stops it at the parameters reached; the window
  // and the menus keep running meanwhile (the box is not modal).
  coeur_.modelisation.rappels.progression = [this, boite = QPointer<QProgressDialog>(),
                                             depuis = QElapsedTimer()](int n) mutable {
    if (n == 0) {
      delete boite.data();
      if (HeaderXY_) HeaderXY_->clearMessage();
      return true;
    }
    if (n == 1 || !depuis.isValid()) depuis.start();
    if (HeaderXY_) HeaderXY_->showMessage(QStringLiteral("Modélisation : itération %1").arg(n));
    if (!boite && depuis.elapsed() >= DelaiProgresAjustement) {
      boite = new QProgressDialog(QString(), QStringLiteral("Arrêt"), 0, 0, this);
      boite->setObjectName(QStringLiteral("ModelisationProgres"));
      boite->setWindowModality(Qt::NonModal);
      boite->setAutoClose(false);
      boite->setAutoReset(false);
      boite->setMinimumDuration(0);
      boite->show();
    }
    if (!boite) return true;
    boite->setLabelText(QStringLiteral("%1 : itération %2 (Échap : arrêt)").arg(QString::fromUtf8(messageAjustementEnCours)).arg(n));
    return !boite->wasCanceled();
  };
  reprendSansFenetre(coeur_);
  // A document already open: its reading is over for this window.
  if (NbrePages > 0) {
    coeur_.majFichierEnCours = true;
    coeur_.WMKorMaj(MajGrandeur, 0);
  }
  construitCommandesCourbes();
  majBoutonsOrdonnees();
  installeTouches();
  commandesGraphe_ = new TcommandesGraphe(*this);
  touches_.animateur = &commandesGraphe_->animateur;
}

TFgrapheVariab::~TFgrapheVariab() {
  if (fenetresDocument.grapheVariab == &coeur_) fenetresDocument.grapheVariab = nullptr;
}

QAction* TFgrapheVariab::action(const char* nom) const {
  return findChild<QAction*>(QString::fromUtf8(nom));
}

void TFgrapheVariab::ChangeSeparateur(char) {
  // The typed lines are in the core already (read at each key).
  if (panneau_) panneau_->chargeMemo();
}

void TFgrapheVariab::WMKorMaj(const TWMKorMessage& message) {
  coeur_.fenetreActive = true;
  const bool lecture = coeur_.majFichierEnCours;
  const int code = static_cast<int>(message.TypeMaJ);
  // The cursor table lists the constructions of the document that goes: it
  // closes with it (its comments written back first).
  if (code == MajNouveau && curseurModele_ && curseurModele_->isVisible()) curseurModele_->close();
  coeur_.WMKorMaj(code, static_cast<std::intptr_t>(message.CodeMaj));
  if (commandesGraphe_) commandesGraphe_->WMKorMaj(code);
  // The document emptied: no picture of its graphs stays drawn until the
  // next one is read.
  if (code == MajNouveau) {
    for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->invalide();
    // Nor do the readouts and hints of its tools, nor the buttons of its
    // quantities (the next document's come with it).
    majAffichageOutils();
    ordonnees_->clear();
    abscisseCB_->clear();
  }
  // A document read, or kept back after a refused file: its quantities' buttons.
  if (code == MajFichier) majBoutonsOrdonnees();
  if (lecture && !coeur_.majFichierEnCours) {
    // A document's reading is over: the graphs it shows, and (the
    // file-read code going to the data window only) its animation and
    // placement.
    boutons_.dispositions[static_cast<std::size_t>(std::clamp<int>(coeur_.nbreGraphe, 0, 2))]->setChecked(true);
    FormPaint();
    if (commandesGraphe_ && code != MajFichier) commandesGraphe_->WMKorMaj(MajFichier);
  }
  appliqueEffets();
  FormActivate();
}

void TFgrapheVariab::appliqueEffets() {
  if (coeur_.effets.abscisseCB >= 0 && coeur_.effets.abscisseCB < abscisseCB_->count())
    abscisseCB_->setCurrentIndex(coeur_.effets.abscisseCB);
}

bool TFgrapheVariab::panneauVisible() const {
  const QList<int> tailles = splitter_->sizes();
  return !tailles.isEmpty() && tailles.first() > 0;
}

void TFgrapheVariab::AffichePanelModele(bool visible) {
  const QList<int> tailles = splitter_->sizes();
  const int total = tailles.value(0) + tailles.value(1);
  if (visible) {
    const int largeur = std::max(largeurPanneau_, std::abs(fontMetrics().height()) * 18);
    splitter_->setSizes({largeur, std::max(total - largeur, 1)});
  } else {
    if (tailles.value(0) > 0) largeurPanneau_ = tailles.value(0);
    splitter_->setSizes({0, std::max(total, 1)});
  }
  coeur_.MajPanelModele(visible);
  for (int i = 1; i <= 3; ++i) coeur_.G(i).modif.set(gmXY);
  boutons_.modeleItem->setChecked(visible);
  if (visible) {
    {
      const QSignalBlocker bloque(panneau_->traceAutoCB());
      panneau_->traceAutoCB()->setChecked(coeur_.traceAuto);
    }
    panneau_->apresCompilation();
    panneau_->AfficheParametres();
    panneau_->MajResultat();
    panneau_->DimensionnePanelModele();
  }
  FormPaint();
  for (int i = 1; i <= 3; ++i) vues_[static_cast<std::size_t>(i)]->invalide();
}

void TFgrapheVariab::posteCalcul(TcodeCalcul code) {
  QMetaObject::invokeMethod(
      this,
      [this, code] {
        const bool memoActif = panneau_->memoModele()->hasFocus();
        coeur_.WMCalcul(code);
        panneau_->apresCompilation();
        panneau_->AfficheParametres();
        panneau_->MajResultat();
        // "Mise à jour" applied: the caret back at the end of the text it
        // was typed in, else on the current parameter.
        const TsetEtatModele& e = coeur_.modelisation.etatModele;
        if ((code == TcodeCalcul::valide || code == TcodeCalcul::miseAJour) && e.test(ModeleDefini)) {
          if (memoActif) {
            panneau_->memoModele()->moveCursor(QTextCursor::End);
            panneau_->memoModele()->setFocus();
          } else if (panneauVisible()) {
            panneau_->FocusParamCourant();
          }
        }
      },
      Qt::QueuedConnection);
}

void TFgrapheVariab::SauverModeleItemClick() {
  TSaveModeleDlg d(this);
  d.setObjectName(QStringLiteral("SaveModeleDlg"));
  d.exec();
}

void TFgrapheVariab::SaveParamItemClick() {
  TSaveParamDlg d(modeleParPage, this);
  d.setObjectName(QStringLiteral("SaveParamDlg"));
  d.exec();
}

void TFgrapheVariab::IncertChi2ItemClick(bool coche) {
  FixeAvecChi2(coche);
  posteCalcul(TcodeCalcul::valide);
}

void TFgrapheVariab::AjusteBtnClick() {
  panneau_->validePendants();
  coeur_.modelisation.CompleteParametres();
  posteCalcul(TcodeCalcul::ajuste);
}

void TFgrapheVariab::addModeleItemClick() {
  if (!optionsAffModele_) optionsAffModele_ = new TOptionsAffModeleDlg(this);
  optionsAffModele_->options.isGlobal = false;
  const bool ok = optionsAffModele_->exec() == QDialog::Accepted;
  coeur_.TitreModele(ok, optionsAffModele_->options.modelesCoches, optionsAffModele_->options.paramsCoches);
  vues_[1]->invalide();
}

void TFgrapheVariab::DeuxGraphes(TnbreGraphe n) {
  coeur_.nbreGraphe = n;
  FormPaint();
  coeur_.indexGrCourant = 1;
  for (int i = 1; i <= 3; ++i) {
    coeur_.G(i).modif.set(gmXY);
    vues_[static_cast<std::size_t>(i)]->invalide();
  }
}

void TFgrapheVariab::SetCurseur(Tcurseur outil) { coeur_.SetCurseur(outil); }

void TFgrapheVariab::ZoomAutoItemClick() {
  TgrapheKor& g = coeur_.G(coeur_.indexGrCourant);
  if (!g.grapheOK) return;
  g.modif.set(gmEchelle);
  g.monde[0].defini = false;
  g.useDefaut = g.useDefautX = g.useZoom = false;
  g.AutoTick = true;
  coeur_.outils.CurMovePermis = false;
  vues_[static_cast<std::size_t>(coeur_.indexGrCourant)]->invalide();
}

void TFgrapheVariab::CopierItemClick() { VersPressePapier(coeur_.G(coeur_.indexGrCourant), formatCopie); }

bool TFgrapheVariab::ImprimerGraphe(QPrinter& imprimante, QPainter& p, int& bas, int marge,
                                    bool monochrome) {
  const bool paysage = imprimante.pageLayout().orientation() == QPageLayout::Landscape;
  for (int i = 1; i <= 3; ++i) {
    if (!vues_[static_cast<std::size_t>(i)]->isVisible() || !coeur_.G(i).grapheOK) continue;
    if (!VersImprimante(coeur_.G(i), imprimante, p, paysage ? 0.9 : 0.32, bas, marge, monochrome))
      return false;
  }
  return true;
}

bool TFgrapheVariab::ImprModeleBtnClick() {
  if (!Confirmation("Impression de la modélisation")) return false;
  // Graph 1 on 43 % of a portrait page, then the lines paged by the
  // program's line printer.
  return ImprimeAvecDialogue(this, false, [&](QPrinter& imprimante, QPainter& p, int& y) {
    // The graph below the user's name that starts every printout.
    if (!VersImprimante(coeur_.G(1), imprimante, p, 0.43, y, etatImpression.marge, false)) return false;
    ImprimeLignesModele(LignesImpressionModele(coeur_.modelisation.lignesModele, coeur_.G(1).superposePage), y);
    return true;
  });
}

void TFgrapheVariab::messagesApresPeinture(const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  // Never a box from inside the paint: each message once, after it.
  QTimer::singleShot(0, this, [messages] {
    for (const std::string& m : messages) AfficheErreur(m);
  });
}

bool TFgrapheVariab::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (toucheAcceptee(*k)) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TFgrapheVariab::DeplacePointeur(const QPoint& p) {
  TvueGraphe* v = vues_[static_cast<std::size_t>(coeur_.indexGrCourant)];
  const QPoint global = v->mapToGlobal(p);
  QCursor::setPos(global);
  // The tool follows the pointer at once, whether or not the platform
  // reports the move (Wayland keeps the pointer: a virtual one moves the
  // tool; others report it later, or not at all offscreen).
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(p), QPointF(global), Qt::NoButton,
                        QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(v, &mouvement);
}
