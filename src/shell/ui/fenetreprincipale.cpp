/*
 * Builds the main window and ties the document code to it: menus, tool bars, MDI children, file
 * dialogs, start and close. The constructor creates the actions, then installs callbacks that the
 * destructor withdraws. A change of the document reaches RelaisMaj as a code, through a hook, a
 * posted event or EnvoieMaj, and is spread from there to the page bar, the auto-save, the menus
 * and the child windows. Files to open from outside wait in a queue until no dialog or reading is
 * under way. Demarre runs on the built window, and closeEvent settles the save question before
 * fermeture ends the session.
 */
#include "editing/moteur.h"
#include "shell/ui/fenetreprincipale.h"

#include "numeric/etatdocument.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <set>

#include "datawindow/fenetrevaleurs.h"
#include "datawindow/tableauvaleurs.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/macros.h"
#include "docfiles/ouverture.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/fichierlie.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/ui/coordonneesdlg.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/instanceunique.h"
#include "numeric/options.h"
#include "numeric/ui/gardeinstance.h"
#include "shell/disposition.h"
#include "shell/menus.h"
#include "shell/reglages.h"
#include "shell/relais.h"
#include "shell/sondeacquisition.h"
#include "shell/ui/couleursdefaut.h"
#include "shell/ui/eulerwindow.h"
#include "shell/ui/fenetreenfant.h"
#include "shell/ui/fourierwindow.h"
#include "shell/ui/partiesanalyse.h"
#include "shell/ui/cartes.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/dialoguefichier.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/cadrefenetre.h"
#include "numeric/ui/gardeinstance.h"

// Set by the constructor and cleared by the destructor, there only if it still designates the
// window being destroyed.
TFKorvanelMain* FKorvanelMain = nullptr;

// registerEventType hands out a new number at each call. The static keeps the first one, so that
// the event posted and the test in customEvent agree.
QEvent::Type TevenementMaj::genre() {
  static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}

namespace {


// The File, Page and Window commands built in this version; every other
// item stays disabled until its window or dialog comes.
const std::set<QString> commandesPresentes = {
    "FileOpenItem", "FileSaveItem", "FileSaveAsItem", "FileAddItem", "FileCalcItem",
    "FileExitItem", "EnvoyerItem", "RecevoirItem", "RecupItem", "CascadeItem", "MosaiqueVItem",
    "MosaiqueHItem", "MaximiseItem", "GrandeursItem", "GrapheItem", "PageSuivItem", "PagePrecItem",
    "FileNewClipItem", "FileNewClipItem2", "SonItem", "FourierItem", "ImageItem",
    "ArduinoItem1", "ArduinoItem", "OscilloArduinoItem",  // board windows (cartes.cpp)
    "VideoItem", "AcquisitionItem",
    "CourbesItem", "NumerisationItem",
    // Pages, Edition, Fenêtre, Options and Aide (commandesmenus.cpp)
    "PageNewItem", "PageClipItem", "PageDelItem", "PageSelectItem", "PageGrouperItem", "GrouperColonnesItem",
    "RestaurerItem", "CutItem", "CopyItem", "PasteItem", "AnnulerItem", "DeleteItem", "CollerPageItem",
    "ManuelItem", "NewSimulationItem", "UtilisateurItem", "RandomItem", "RazItem", "TOCitem", "Documentationpdf", "DocModele", "ListeKorAction", "WebItem"};

// An event posted to open a file once the event loop runs.
class TevenementOuvre : public QEvent {
public:
  // A number of its own, distinct from that of TevenementMaj: customEvent needs it to choose the
  // cast.
  static QEvent::Type genre() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  // The event holds its own copy of the name, since it is handled after the poster has returned.
  explicit TevenementOuvre(QString n) : QEvent(genre()), nom(std::move(n)) {}
  QString nom;
};

}  // namespace

// The order counts: mdi_ exists before anything can add a child window, and creeMenus comes before
// the steps that read actions_, such as creePanneaux, which puts the menu actions on the tool bar,
// and creeExports, which enables some of them.
TFKorvanelMain::TFKorvanelMain(QWidget* parent) : QMainWindow(parent) {
  FKorvanelMain = this;
  setObjectName("FKorvanelMain");
  setWindowTitle(titreFenetre);
  actionsDocument_ = CreeActionsDocument(*this);
  mdi_ = new QMdiArea(this);
  mdi_->setActivationOrder(QMdiArea::CreationOrder);
  setCentralWidget(mdi_);
  creeMenus();
  creePanneaux();
  creeCommandes();
  creeExports();
  brancheDialoguesPages();
  connect(actions_.grandeurs, &QAction::triggered, this, [this] { GrandeursOpen(true); });
  connect(actions_.graphe, &QAction::triggered, this, [this] { GrapheBtnClick(); });
  InstalleFourier(*this, *actions_.fourier);
  InstallePartiesAnalyse();
  InstalleDialogueCouleursDefaut(this);
  InstalleDialoguesGrapheQt();
  InstalleCartes(*this, actions_.cartes);
  InstalleImageVideoGraphe();
  connecteFenetresAnalyse();
  statusBar()->showMessage(QString());
  // The list gets its NbreMru empty places at once, because MajMenuMru reads entrees[k] for each k
  // below NbreMru, whatever the settings hold.
  commandes_.mru.entrees.assign(NbreMru, std::string());
  hooks().notifieMaj = [this](int code, std::intptr_t argument) { RelaisMaj(code, argument); };
  // Single shot: each planned save fires once and has to be planned again.
  minuteurSauvegarde_.setSingleShot(true);
  connect(&minuteurSauvegarde_, &QTimer::timeout, this, &TFKorvanelMain::sauvegardeAutoPlanifiee);
  // The imports and the macro server end their openings through the shell.
  TservicesOuverture& s = servicesOuverture();
  s.demandeSauvegarde = [this] { return commandes_.VerifSauve(false); };
  s.ouvreFenetres = [this] { creeFenetresDocument(); };
  s.finOuvertureFichier = [this](bool ok) { commandes_.FinOuvertureFichier(ok); };
  s.sauveEtatCourant = [this] { CopieSauvegardeAuto(); };
  // Once the command that compiled is over: a new document's compile runs
  // before its windows have left the previous one (the graph window's model
  // text), which the auto-save would take.
  s.sauveSiGrandeursAjoutees = [this] {
    QTimer::singleShot(0, this, [this] {
      commandes_.SauveSiGrandeursAjoutees();
      // A save already planned keeps its time. Otherwise start(0) makes the timer fire as soon as
      // the event loop is reached again.
      if (!minuteurSauvegarde_.isActive()) minuteurSauvegarde_.start(0);
    });
  };
  // FILE|LOAD opens as File > Open does.
  s.litFichier = [this](const std::string& nom, bool verif) { return commandes_.LitFichier(nom, verif); };
  s.premierPlan = [this](bool) {
    FinPremierPlan();
    AuPremierPlan();
  };
  ecouteEtatDocument();
  // A linked file copied at a save: its progress, and "Annuler".
  FixeProgressionCopieLiee([this, boite = QPointer<QProgressDialog>()](std::uint64_t fait, std::uint64_t total) mutable {
    // The returned value tells the copy whether to go on. The call where fait reaches total
    // removes the box; a total of 0, the size being unknown, never counts as the end and leaves
    // the bar at 0.
    if (total > 0 && fait >= total) {
      delete boite.data();
      return true;
    }
    // The QPointer turns null once the box is deleted, so the next copy builds a fresh box instead
    // of reusing a dead one.
    if (!boite) {
      boite = new QProgressDialog(QStringLiteral("Copie du fichier lié..."), QStringLiteral("Annuler"), 0, 1000, this);
      boite->setObjectName(QStringLiteral("ProgresCopieLiee"));
      boite->setWindowModality(Qt::WindowModal);
      // No delay before the box appears, and no hiding or resetting by Qt when the bar is full:
      // the box lives until this callback deletes it.
      boite->setMinimumDuration(0);
      boite->setAutoClose(false);
      boite->setAutoReset(false);
    }
    // The bar counts in thousandths: 3 MB copied out of 12 gives 250. The product is made in 64
    // bits and only the quotient is narrowed to int.
    boite->setValue(total > 0 ? static_cast<int>(fait * 1000 / total) : 0);
    // The copy holds the event loop, so a click on "Annuler" is delivered only here. The box may
    // disappear during these events, hence the new test of the pointer before wasCanceled.
    QCoreApplication::processEvents();
    if (!boite || !boite->wasCanceled()) return true;
    delete boite.data();
    return false;
  });
}

// Callbacks installed by the constructor hold this, so they must not outlive the window.
// notifieMaj receives an empty function rather than null, so that a late notification can still be
// called and does nothing.
TFKorvanelMain::~TFKorvanelMain() {
  FixeProgressionCopieLiee(nullptr);
  RazServicesOuverture();
  commandeAjoutPage = nullptr;
  hooks().notifieMaj = [](int, std::intptr_t) {};
  etatDocumentChange = nullptr;
  if (FKorvanelMain == this) FKorvanelMain = nullptr;
}

// Null for an unknown name. A menu item and its tool button have two names that lead to the same
// action.
QAction* TFKorvanelMain::action(const QString& nom) const { return parNom_.value(nom, nullptr); }

// Creates a menu item, disabled unless its name is in commandesPresentes, even when actif is true.
// "StatistiqueItem", for instance, is not in that list and starts greyed. The entry in presentes_
// must precede the call of fixe, which reads it.
QAction* TFKorvanelMain::ajoute(QMenu* menu, const QString& nom, const QString& texte,
                                const QKeySequence& raccourci, bool actif) {
  auto* a = menu->addAction(texte);
  a->setObjectName(nom);
  if (!raccourci.isEmpty()) a->setShortcut(raccourci);
  if (commandesPresentes.count(nom) > 0) presentes_.insert(a);
  fixe(a, actif);
  parNom_.insert(nom, a);
  return a;
}

// Puts the menu's own action on the bar instead of a second one, so enabling, hiding and
// triggering stay common to both. Only the name under which parNom_ finds it is added.
void TFKorvanelMain::partage(QToolBar* barre, QAction* a, const QString& nomBouton, const QString& libelle,
                             const QString& bulle, const QString& aide) {
  barre->addAction(a);
  // The tool button shows the icon text, while the menu keeps its own text with the mnemonic.
  a->setIconText(libelle);
  a->setToolTip(bulle);
  a->setStatusTip(aide);
  parNom_.insert(nomBouton, a);
}

// The gate for enabling commands: whatever the state asks for, an action absent from presentes_
// stays disabled. Calling setEnabled directly on such an action would go round this rule.
void TFKorvanelMain::fixe(QAction* a, bool actif) const { a->setEnabled(actif && presentes_.contains(a)); }

void TFKorvanelMain::creeMenus() {
  QMenuBar* barre = menuBar();
  // ---- Fichier
  menuFichier_ = barre->addMenu("&Fichier");
  menuFichier_->setObjectName("MenuFile");
  // The state is worked out again at each opening, so the items shown match the document at that
  // moment.
  connect(menuFichier_, &QMenu::aboutToShow, this, &TFKorvanelMain::UpdateMenuItems);
  QMenu* nouveau = menuFichier_->addMenu("Nouveau");
  nouveau->setObjectName("FileNewItem");
  ajoute(nouveau, "NewClavierItem", "&Clavier");
  actions_.nouveauSimulation = ajoute(nouveau, "NewSimulationItem", "&Simulation");
  actions_.nouveauPressePapiers = ajoute(nouveau, "FileNewClipItem", "Presse-Papiers");
  connect(ajoute(nouveau, "VideoItem", "Video"), &QAction::triggered, this, &TFKorvanelMain::nouveauVideo);
  QMenu* arduino = nouveau->addMenu("Arduino/micro:bit");
  actions_.cartes.oscillo = ajoute(arduino, "OscilloArduinoItem", "Oscilloscope");
  actions_.cartes.lente = ajoute(arduino, "ArduinoItem1", "Acq. temporelle lente");
  actions_.cartes.point = ajoute(arduino, "ArduinoItem", "Point par point");
  connect(ajoute(nouveau, "SonItem", "Son"), &QAction::triggered, this, &TFKorvanelMain::nouveauSon);
  QMenu* image = nouveau->addMenu("Image");
  connect(ajoute(image, "CourbesItem", "Courbes"), &QAction::triggered, this, &TFKorvanelMain::nouvellesCourbes);
  connect(ajoute(image, "NumerisationItem", "Chronophotographie"), &QAction::triggered, this,
          &TFKorvanelMain::nouvelleChrono);
  connect(ajoute(image, "ImageItem", "Intensité lumineuse"), &QAction::triggered, this,
          &TFKorvanelMain::nouvelleIntensite);
  actions_.ephemerides = ajoute(nouveau, "EphmridesIMCCE1", "Ephémérides IMCCE");
  // The user's acquisition programs, filled each time the menu opens.
  acqSeparateur_ = nouveau->addSeparator();
  acqSeparateur_->setObjectName("AcqSeparator");
  acqSeparateur_->setVisible(false);
  // A fixed set of places, made once and hidden until there is something to show. Object names
  // count from 1 and the data from 0: "AcqItem1" carries 0.
  for (int i = 0; i < NbreAcqItems; ++i) {
    acqItems_[i] = ajoute(nouveau, QString("AcqItem%1").arg(i + 1), QString());
    acqItems_[i]->setData(i);
    acqItems_[i]->setVisible(false);
  }
  connect(nouveau, &QMenu::aboutToShow, this, &TFKorvanelMain::MajMenuAcquisition);
  actions_.ouvrir = ajoute(menuFichier_, "FileOpenItem", "&Ouvrir", QKeySequence(Qt::Key_F3));
  actions_.enregistrer = ajoute(menuFichier_, "FileSaveItem", "&Enregistrer", QKeySequence(Qt::Key_F2));
  actions_.enregistrerSous = ajoute(menuFichier_, "FileSaveAsItem", "Enregistrer sous..");
  actions_.envoyer = ajoute(menuFichier_, "EnvoyerItem", "Envoyer");
  actions_.recevoir = ajoute(menuFichier_, "RecevoirItem", "Recevoir");
  actions_.fusionner = ajoute(menuFichier_, "FileAddItem", "&Fusionner");
  actions_.importerTraitements = ajoute(menuFichier_, "FileCalcItem", "Importer traitements");
  actions_.imprimer = ajoute(menuFichier_, "FilePrintItem", "&Imprimer", QKeySequence("Ctrl+Alt+I"));
  actions_.parametresImprimante = ajoute(menuFichier_, "PrinterSetUpItem", "Param. imprimante");
  actions_.exporterPython = ajoute(menuFichier_, "ExporterPython", "Exporter Python");
  actions_.exporterLatex = ajoute(menuFichier_, "ExporterLatexItem", "Exporter Latex");
  separateurMru_ = menuFichier_->addSeparator();
  for (int k = 0; k < NbreMru; ++k) {
    mru_[k] = menuFichier_->addAction(QString());
    mru_[k]->setObjectName(QString("MRUitem%1").arg(k));
    mru_[k]->setVisible(false);
    // The place k is bound, not a file name, so MajMenuMru can change the texts without connecting
    // anything again.
    connect(mru_[k], &QAction::triggered, this, [this, k] { commandes_.MruItemClick(k); });
  }
  menuFichier_->addSeparator();
  actions_.quitter = ajoute(menuFichier_, "FileExitItem", "&Quitter");
  // A reference, not a copy: actions assigned further down, such as recuperer and collerDocument,
  // are seen through it when they are connected.
  const Tactions& a = actions_;
  connect(a.ouvrir, &QAction::triggered, this, &TFKorvanelMain::ouvrir);
  connect(a.enregistrer, &QAction::triggered, this, [this] { commandes_.FileSaveItemClick(); });
  connect(a.enregistrerSous, &QAction::triggered, this, [this] { commandes_.FileSaveAsItemClick(); });
  connect(a.fusionner, &QAction::triggered, this, &TFKorvanelMain::fusionner);
  connect(a.importerTraitements, &QAction::triggered, this, &TFKorvanelMain::importerTraitements);
  connect(a.quitter, &QAction::triggered, this, &QWidget::close);
  connect(a.envoyer, &QAction::triggered, this, [this] { commandes_.Envoyer(); });
  connect(a.recevoir, &QAction::triggered, this, [this] { commandes_.Recevoir(); });

  // ---- Edition
  QMenu* edition = barre->addMenu("&Edition");
  edition->setObjectName("MenuEdition");
  menuEdition_ = edition;
  actions_.restaurer = ajoute(edition, "RestaurerItem", "&Annuler suppression");
  actions_.couper = ajoute(edition, "CutItem", "Couper", QKeySequence("Ctrl+X"));
  actions_.copier = ajoute(edition, "CopyItem", "Copier", QKeySequence("Ctrl+C"));
  actions_.coller = ajoute(edition, "PasteItem", "Coller", QKeySequence("Ctrl+V"));
  actions_.annuler = ajoute(edition, "AnnulerItem", "Annuler", QKeySequence("Ctrl+Z"));
  actions_.supprimer = ajoute(edition, "DeleteItem", "&Supprimer", QKeySequence("Ctrl+Del"));
  edition->addSeparator();
  actions_.collerPage = ajoute(edition, "CollerPageItem", "Coller page");
  actions_.collerDocument = ajoute(edition, "FileNewClipItem2", "Coller document");
  edition->addSeparator();
  actions_.enTete = ajoute(edition, "UtilisateurItem", "&En-tête d'impression");
  actions_.recuperer = ajoute(edition, "RecupItem", "Récupération sauvegarde auto.");
  actions_.reinitialisation = ajoute(edition, "RazItem", "Réinitialisation");
  actions_.recalculer = ajoute(edition, "RandomItem", "Recalculer", QKeySequence(Qt::Key_F4));
  // Hidden as long as nothing shows it again; Qt does not trigger the shortcut of a hidden action
  // either, so F4 has no effect meanwhile.
  actions_.recalculer->setVisible(false);
  connect(a.recuperer, &QAction::triggered, this, [this] { commandes_.Recupere(); });
  // The same command sits in two menus under two actions, so both are connected, and
  // UpdateMenuItems enables both.
  for (QAction* coller : {a.nouveauPressePapiers, a.collerDocument})
    connect(coller, &QAction::triggered, this, &TFKorvanelMain::FileNewClipItemClick);

  // ---- Fenêtre
  menuFenetre_ = barre->addMenu("Fenêtre");
  menuFenetre_->setObjectName("MenuFenetre");
  connect(menuFenetre_, &QMenu::aboutToShow, this, &TFKorvanelMain::UpdateMenuItems);
  actions_.cascade = ajoute(menuFenetre_, "CascadeItem", "&Cascade");
  actions_.mosaiqueV = ajoute(menuFenetre_, "MosaiqueVItem", "mosaïque &Vert.");
  actions_.mosaiqueH = ajoute(menuFenetre_, "MosaiqueHItem", "mosaïque &Horiz.");
  actions_.maximise = ajoute(menuFenetre_, "MaximiseItem", " Maximisé");
  actions_.manuel = ajoute(menuFenetre_, "ManuelItem", "Disposition manuelle");
  menuFenetre_->addSeparator();
  actions_.grandeurs = ajoute(menuFenetre_, "GrandeursItem", "&Grandeurs");
  actions_.graphe = ajoute(menuFenetre_, "GrapheItem", "graphe &Variables", QKeySequence(Qt::Key_F5));
  actions_.fourier = ajoute(menuFenetre_, "FourierItem", "&Fourier");
  actions_.statistique = ajoute(menuFenetre_, "StatistiqueItem", "&Statistique");
  actions_.grapheConst = ajoute(menuFenetre_, "GrapheConstItem", "graphe &Paramètres");
  actions_.graphe3D = ajoute(menuFenetre_, "Graphe3DItem", "Graphe 3D");
  actions_.acquisition = ajoute(menuFenetre_, "AcquisitionItem", "&Acquisition");

  // ---- Pages
  menuPages_ = barre->addMenu("&Pages");
  menuPages_->setObjectName("MenuPage");
  actions_.pageSuivante = ajoute(menuPages_, "PageSuivItem", "Suivante", QKeySequence(Qt::Key_F8));
  actions_.pagePrecedente = ajoute(menuPages_, "PagePrecItem", "Précédente", QKeySequence(Qt::Key_F7));
  QMenu* nouvelle = menuPages_->addMenu("&Nouvelle");
  nouvelle->setObjectName("PageAddItem");
  actions_.pageNouvelle = ajoute(nouvelle, "PageNewItem", "Créer page &vierge");
  actions_.pageCopier = ajoute(nouvelle, "PageCopyItem", "&Recopier page");
  actions_.pageCalculer = ajoute(nouvelle, "PageCalculerItem", "&Calculer page");
  actions_.pageClip = ajoute(nouvelle, "PageClipItem", "&Presse-papiers");
  ajoute(nouvelle, "DistribuerItem", "&Distribuer");
  actions_.pageSupprimer = ajoute(menuPages_, "PageDelItem", "&Supprimer");
  ajoute(menuPages_, "PageTrierItem", "&Trier");
  ajoute(menuPages_, "EchantillonnerItem", "Rééchantillonner");
  actions_.pageSelectionner = ajoute(menuPages_, "PageSelectItem", "Se&lectionner");
  actions_.pageGrouper = ajoute(menuPages_, "PageGrouperItem", "&Grouper");
  actions_.grouperColonnes = ajoute(menuPages_, "GrouperColonnesItem", "Grouper colonnes");

  // ---- Options
  actions_.options = barre->addAction("&Options");
  actions_.options->setObjectName("OptionsItem");
  actions_.options->setEnabled(false);
  parNom_.insert("OptionsItem", actions_.options);

  // ---- Aide
  QMenu* aide = barre->addMenu("&Aide");
  aide->setObjectName("MenuAide");
  actions_.aideSommaire = ajoute(aide, "TOCitem", "Table des matières");
  actions_.documentation = ajoute(aide, "Documentationpdf", "Documentation pdf");
  actions_.docModele = ajoute(aide, "DocModele", "Doc. modélisation");
  aide->addSeparator();
  actions_.liste = ajoute(aide, "ListeKorAction", "Liste Korvanel");
  actions_.web = ajoute(aide, "WebItem", "Site auteur");
  actions_.apropos = ajoute(aide, "AboutItem", "à &propos");
  menuExemples_ = aide->addMenu("Exemples");
  menuExemples_->setObjectName("ExemplesItem");
  for (int i = 0; i < NbreExemples; ++i) {
    QAction* exemple = menuExemples_->addAction(QString::number(i + 1));
    exemple->setObjectName(QString("Exemple%1").arg(i));
    exemple->setVisible(false);
    // The file name is looked up at the click, not here: exemples_ is filled only by Demarre, and
    // the item stays hidden until then.
    connect(exemple, &QAction::triggered, this, [this, i] {
      commandes_.LitFichier(JoinChemin(RepertoireExemples, exemples_.noms[i]), true);
    });
  }
  // Hides the whole submenu, through the action that stands for it in the "Aide" menu, until
  // Demarre knows whether there are examples.
  menuExemples_->menuAction()->setVisible(false);
}

// Needs the actions made by creeMenus, since most buttons are those same actions. The page bar is
// built here but left hidden: AffichePage decides when it shows.
void TFKorvanelMain::creePanneaux() {
  panelStatut_ = addToolBar("Fenêtres");
  panelStatut_->setObjectName("PanelStatut");
  panelStatut_->setMovable(false);
  // The window buttons are the "Fenêtre" menu's commands; the Euler graph
  // has no menu item.
  struct Tbouton {
    QAction* commande;
    const char* nom;
    const char* libelle;
    const char* aide;
  };
  const Tbouton boutons[] = {
      {actions_.grandeurs, "GrandeursBtn", "Grandeurs",
       "Fenêtre des expressions des grandeurs et des tableaux de valeurs"},
      {actions_.graphe, "GrapheBtn", "Graphe", "Fenêtre graphique des variables (F5)"},
      {actions_.fourier, "FourierBtn", "Fourier", "Fenêtre spectre de Fourier"},
      {actions_.statistique, "StatistiqueBtn", "Statistique", "Fenêtre statistique"},
      {actions_.grapheConst, "GrapheConstBtn", "Graphe param.", "Fenêtre graphique des paramètres"}};
  // The label serves as tooltip too; only the longer text goes to the status bar.
  for (const Tbouton& b : boutons) partage(panelStatut_, b.commande, b.nom, b.libelle, b.libelle, b.aide);
  // Shown with their menu items: the acquisition window of the document's
  // kind, the undoing of the last deletion, the 3D view.
  partage(panelStatut_, actions_.acquisition, "FocusAcquisitionBtn", "Acquisition", "Basculer vers acquisition",
          "Basculer vers le programme d'acquisition (Alt-Tab)");
  panelStatut_->addSeparator();
  partage(panelStatut_, actions_.enregistrer, "EnregistreBtn", "Enregistrer", "Enregistrer",
          "Enregistrer le fichier en cours");
  partage(panelStatut_, actions_.ouvrir, "OpenFileBtn", "Ouvrir", "Ouvrir", "Ouvrir un fichier");
  partage(panelStatut_, actions_.restaurer, "UndoBtn", "Annuler", "Annuler", "Annuler");
  partage(panelStatut_, actions_.graphe3D, "graphe3DBtn", "Graphe 3D", "Graphe 3D", "Graphe 3D");
  actions_.grapheEuler = panelStatut_->addAction("Graphe Euler");
  actions_.grapheEuler->setObjectName("GrapheEulerBtn");
  actions_.grapheEuler->setStatusTip("Graphe Euler");
  // This action is not entered in presentes_: the installer enables it directly, and
  // UpdateMenuItems changes only its visibility. A call of fixe on it would disable it.
  InstalleFenetreEuler(*this, actions_.grapheEuler);
  parNom_.insert("GrapheEulerBtn", actions_.grapheEuler);

  // The break puts the page bar on a row of its own under the window buttons.
  addToolBarBreak();
  panelPage_ = addToolBar("Pages");
  panelPage_->setObjectName("PanelPage");
  panelPage_->setMovable(false);
  creeBarrePages();
  numPage_ = new QLabel(panelPage_);
  numPage_->setObjectName("PanelNumPage");
  numPage_->setMinimumWidth(60);
  numPage_->setAlignment(Qt::AlignCenter);
  panelPage_->addWidget(numPage_);
  constantes_ = new QLabel(panelPage_);
  constantes_->setObjectName("ConstHeader");
  constantes_->setToolTip("clic=choix param.");
  panelPage_->addWidget(constantes_);
  commentaire_ = new QLineEdit(panelPage_);
  commentaire_->setObjectName("CommentaireEdit");
  commentaire_->setToolTip("Commentaire");
  commentaire_->setStatusTip("Commentaire de la page courante (modifiable)");
  commentaire_->setReadOnly(true);
  panelPage_->addWidget(commentaire_);
  panelPage_->setVisible(false);
}

// ---- Update relay ------------------------------------------------------------------------------

QMdiSubWindow* TFKorvanelMain::AjouteEnfant(QWidget* fenetre) {
  // The area takes the window over and wraps it in a frame, which is returned. Closing the frame
  // then destroys it together with its content, so a caller that keeps a pointer to the content
  // has to lift the attribute below, as GrandeursOpen does.
  QMdiSubWindow* s = mdi_->addSubWindow(fenetre);
  s->setAttribute(Qt::WA_DeleteOnClose);
  // Maximised, a window takes the area's size, not its content's least
  // size (a small main window would cut it); restored, the geometry it had.
  s->setMinimumSize(200, 150);
  s->show();
  return s;
}

// Spreads one update code, RouteMaj deciding who is concerned. The main window's own parts come
// first, then the data window, then the other children, so the data window has handled the message
// before the others receive it.
void TFKorvanelMain::RelaisMaj(int code, std::intptr_t argument) {
  const TrouteMaj route = RouteMaj(code);
  // AffichePage refreshes the parameters' text as well, so the lighter call is needed only when
  // the page bar is not redrawn.
  if (route.affichePage) AffichePage();
  else if (route.afficheConstantes) AffValeurParametre();
  // The first flag saves at once, before the child windows have received the message; the second
  // only plans a save for later.
  if (route.sauveEtat) CopieSauvegardeAuto();
  if (route.sauveApres) PlanifieSauvegardeAuto();
  // UpdateMenuItems sets the undo button itself, so the other branch does it only when the menus
  // are left alone.
  if (route.majMenus) UpdateMenuItems();
  // A deletion, or its undoing, is announced: the undo button follows.
  else majAnnulerSuppression(EtatMenuEdition(TfocusEdition::aucun, false, false, actions_.restaurer->text().toStdString()));
  TWMKorMessage m;
  m.Msg = WM_Maj;
  m.TypeMaJ = static_cast<std::uint64_t>(code);
  m.CodeMaj = argument;
  const auto enfants = mdi_->subWindowList(QMdiArea::CreationOrder);
  // The receiver is an interface looked for by dynamic_cast in each child's content; a window that
  // does not implement it is passed over.
  if (route.versDonnees)
    for (QMdiSubWindow* s : enfants)
      if (auto* r = dynamic_cast<TrecepteurMaj*>(s->widget()); r && r->estFenetreDonnees()) r->WMKorMaj(m);
  if (route.versAutres)
    for (QMdiSubWindow* s : enfants)
      if (auto* r = dynamic_cast<TrecepteurMaj*>(s->widget()); r && !r->estFenetreDonnees()) r->WMKorMaj(m);
}

void TFKorvanelMain::EnvoieMaj(int code) {
  // A change of the document told by a window: its revision advances.
  if ((codesMajChangement & bitMaj(code)) != 0) AvanceRevision();
  // On a change of page, the current page's constants and variables are assigned before the relay,
  // so that the page bar and the windows reached by it work with those of the new page.
  // PageCouranteOuRien guards the access to pages.
  if (code == MajPage && PageCouranteOuRien()) {
    pages[pageCourante]->AffecteConstParam(false);
    pages[pageCourante]->AffecteVariableP(false);
  }
  RelaisMaj(code);
}

// Code 7 goes straight to the windows, never through the relay.
void TFKorvanelMain::envoieDirect(int code) {
  // The page bar, the menus and the auto-save are left untouched, and the data window gets no
  // precedence: receivers are served in creation order. CodeMaj is not filled in, as this message
  // has no argument.
  TWMKorMessage m;
  m.Msg = WM_Maj;
  m.TypeMaJ = static_cast<std::uint64_t>(code);
  for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (auto* r = dynamic_cast<TrecepteurMaj*>(s->widget())) r->WMKorMaj(m);
}

void TFKorvanelMain::customEvent(QEvent* e) {
  if (e->type() == TevenementMaj::genre()) {
    const auto* m = static_cast<TevenementMaj*>(e);
    // A posted message enters at the relay itself: it neither advances the revision nor reloads
    // the page, as EnvoieMaj would.
    RelaisMaj(static_cast<int>(m->message.TypeMaJ), static_cast<std::intptr_t>(m->message.CodeMaj));
  } else if (e->type() == TevenementOuvre::genre()) {
    // The name joins the queue even when it could be opened at once, so files open in the order
    // they arrived. It is copied because Qt deletes the event after this call.
    ouverturesEnAttente_.append(static_cast<TevenementOuvre*>(e)->nom);
    ouvreFichiersEnAttente();
  }
}

// Opens at most one file per call. Several calls may be pending together, from timers and from new
// events; a surplus one finds the queue empty and returns.
void TFKorvanelMain::ouvreFichiersEnAttente() {
  if (ouverturesEnAttente_.isEmpty()) return;
  // A file handed over inside a dialog's event loop or a reading would be
  // read into the middle of it (two documents mixed): it waits.
  if (enFermeture_ || QApplication::activeModalWidget() || commandes_.Occupe() || MacroEnCours() || DocumentOccupe()) {
    // Tries again every 50 ms as long as something is in the way; the name stays at the head of
    // the queue.
    QTimer::singleShot(50, this, &TFKorvanelMain::ouvreFichiersEnAttente);
    return;
  }
  // Taken off the queue before the opening, which may run an event loop of its own: a nested call
  // then cannot open the same file twice.
  const QString nom = ouverturesEnAttente_.takeFirst();
  commandes_.OuvreFichierDemande(enStd(nom));
  // The next file goes back through the event loop, so the conditions above are tested afresh for
  // it.
  if (!ouverturesEnAttente_.isEmpty()) QTimer::singleShot(0, this, &TFKorvanelMain::ouvreFichiersEnAttente);
}

void TFKorvanelMain::PosteOuvreFichier(const QString& nom) {
  // An empty name posts nothing, which lets Demarre pass on the command line's result unchecked.
  // Qt owns the posted event and deletes it.
  if (!nom.isEmpty()) QCoreApplication::postEvent(this, new TevenementOuvre(nom));
}

void TFKorvanelMain::AffichePage() {
  // The pages and the displayed parameters are settled first, because EtatBarrePages is read once
  // below and fills the whole bar.
  RecadrePages();
  ChoisitParamAffiches();
  const TetatBarrePages e = EtatBarrePages();
  panelPage_->setVisible(e.visible);
  numPage_->setText(enQt(e.numero));
  // No colour gives an empty style sheet, which removes the colour left by the page shown before.
  numPage_->setStyleSheet(e.couleurNumero.empty() ? QString() : "color: " + enQt(e.couleurNumero));
  majNavigationPages(e.navigation);
  commentaire_->setText(enQt(e.commentaire));
  constantes_->setText(enQt(e.texteParametres));
}

void TFKorvanelMain::AffValeurParametre() {
  ChoisitParamAffiches();
  constantes_->setText(enQt(EtatBarrePages().texteParametres));
}

void TFKorvanelMain::AuPremierPlan() {
  // Not showNormal: a window started maximised has no normal size of its
  // own, and would come back at an arbitrary one.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!isVisible()) show();
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    if (QScreen* ecran = screen()) {
      // Its title bar within reach: the frame's corner on the screen.
      const QRect zone = ecran->availableGeometry();
      const QRect cadre = frameGeometry();
      // At least 100 pixels of width and 50 of height stay between the corner and the far edges.
      // On a screen spanning 0 to 1919, a left edge at 2500 comes back to 1819. The inner max
      // keeps the upper bound from falling below the lower one on a tiny screen, as std::clamp
      // requires.
      const int x = std::clamp(cadre.left(), zone.left(), std::max(zone.left(), zone.right() - 100));
      const int y = std::clamp(cadre.top(), zone.top(), std::max(zone.top(), zone.bottom() - 50));
      if (x != cadre.left() || y != cadre.top()) move(x, y);
    }
  raise();
  activateWindow();
  RameneDialogueModal();
}

void TFKorvanelMain::EcouteInstance(TgardeInstance& garde) {
  // The file is only posted here, so the window comes to the front first and the reading starts
  // later, from the event loop.
  connect(&garde, &TgardeInstance::fichierDemande, this, [this](const QString& nom) {
    PosteOuvreFichier(nom);
    AuPremierPlan();
  });
  connect(&garde, &TgardeInstance::activationDemandee, this, [this] { AuPremierPlan(); });
}

// Applies one snapshot taken by EtatMenus, so all the commands are judged on the same state.
// Enabling goes through fixe, which keeps commands without an implementation greyed whatever the
// document; visibility is set directly.
void TFKorvanelMain::UpdateMenuItems() {
  const TetatMenus e = EtatMenus();
  const Tactions& a = actions_;
  a.parametresImprimante->setVisible(e.PrinterSetUpVisible);
  // A menu item and its tool button are one action.
  for (QAction* c : {a.grandeurs, a.graphe, a.fourier}) fixe(c, e.donnees);
  a.grapheEuler->setVisible(e.GrapheEulerVisible);
  a.grapheConst->setVisible(e.GrapheConstVisible);
  a.graphe3D->setVisible(e.Graphe3DVisible);
  fixe(a.statistique, e.statistique);
  for (QAction* c : {a.enregistrer, a.enregistrerSous, a.fusionner, a.imprimer, a.exporterLatex,
                     a.importerTraitements})
    fixe(c, e.donnees);
  menuPages_->setEnabled(e.donnees);
  menuFenetre_->setEnabled(e.graphe);
  a.envoyer->setVisible(e.EnvoyerVisible);
  a.recevoir->setVisible(e.RecevoirVisible);
  fixe(a.exporterPython, e.ExporterPython);
  // The caption is renewed with the visibility since it depends on the state too; the tool button
  // shares the action but keeps its own icon text.
  a.acquisition->setVisible(e.AcquisitionVisible);
  a.acquisition->setText(enQt(e.AcquisitionCaption));
  fixe(a.pageCalculer, e.PageCalculer);
  fixe(a.pageCopier, e.PageCopy);
  fixe(a.pageSelectionner, e.PageSelect);
  fixe(a.choixPages, e.PageSelect);
  fixe(a.pageAjout, e.donnees);
  // The page bar's button carries the data window's caption.
  a.pageAjout->setText(enQt(TexteAjoutPage(ModeAcquisition, ProgrammeAcquisition)));
  // Commands present whatever the document.
  for (QAction* c : {a.ouvrir, a.quitter, a.recuperer, a.nouveauPressePapiers, a.collerDocument}) fixe(c, true);
  majNavigationPages();
  fixe(a.recevoir, e.RecevoirVisible);
  fixe(a.envoyer, e.EnvoyerVisible);
  // The undo button follows the stack as the "Edition" menu's item does.
  majAnnulerSuppression(
      EtatMenuEdition(TfocusEdition::aucun, false, false, a.restaurer->text().toStdString()));
  for (QAction* c : {a.cascade, a.mosaiqueV, a.mosaiqueH, a.maximise}) fixe(c, true);
}

void TFKorvanelMain::MajMenuMru() {
  const bool permis = ModulePermis(moduleMru);
  // The places stay where they are and only their content changes. The status bar shows the full
  // entry, the menu the label made from it, and without the permission the list and its separator
  // decide their visibility together.
  for (int k = 0; k < NbreMru; ++k) {
    const std::string& e = commandes_.mru.entrees[k];
    mru_[k]->setText(enQt(commandes_.mru.Libelle(k)));
    mru_[k]->setStatusTip(enQt(e));
    mru_[k]->setVisible(commandes_.mru.Visible(k, permis));
  }
  separateurMru_->setVisible(commandes_.mru.SeparateurVisible(permis));
}

// ---- Start and close -----------------------------------------------------------------------

void TFKorvanelMain::Demarre(const std::vector<std::string>& parametres) {
  exemples_ = LitExemples(RepertoireExemples);
  for (int i = 0; i < NbreExemples; ++i) {
    QAction* a = menuExemples_->actions().at(i);
    a->setVisible(exemples_.visible(i));
    a->setText(enQt(exemples_.textes[i]));
  }
  menuExemples_->menuAction()->setVisible(exemples_.menuVisible);
  // Stays false when the settings cannot be read, so a failed reading offers no recovery.
  bool arecuperer = false;
  try {
    arecuperer = LitIniDemarrage(commandes_.mru.entrees);
  } catch (...) {
    // The remaining settings keep their defaults.
  }
  // Written as it changes: a killed run keeps its recent files, and the
  // copies running at once keep each other's.
  commandes_.mru.GardeDansReglages();
  LitMenusEtAcquisition();
  LitConfigUtilisateur();
  LitConfigGenerale();
  // The search for acquisition programs is the fallback, made when the general configuration was
  // not loaded or left the list empty. It precedes MajMenuAcquisition, which then shows what was
  // found.
  if (!reglages.configGeneraleChargee || ListeAcquisition.empty())
    SondeProgrammesAcquisition(DossiersProgrammesAcquisition());
  MajMenuAcquisition();
  actions_.web->setVisible(!reglages.adresseSite.empty());
  actions_.liste->setVisible(!reglages.adresseListe.empty());
  if (arecuperer && PremiereInstance) {
    // The stopped copies' auto-saves, the most recent at the head; else
    // this copy's own.
    const std::vector<std::string> orphelines = AutoSauvegardesOrphelines();
    if (orphelines.empty()) commandes_.mru.AjouteProvisoire(nomFichierAutoSauvegarde);
    // Walked backwards because each addition goes to the head: for A, B, C with A the most recent,
    // C is added first and A last, leaving A, B, C.
    for (auto o = orphelines.rbegin(); o != orphelines.rend(); ++o) commandes_.mru.AjouteProvisoire(*o);
  }
  actions_.options->setVisible(LitSwitch('O', true));
  // Only now, so that the auto-saves added above appear in the menu.
  MajMenuMru();
  // Saves cannot be tracked (the private folder's disk full), or this copy
  // has no auto-save (every place held): said at once.
  for (const std::string& avis : {AvisEcrituresNonSuivies(), AvisSansSauvegardeAuto()})
    if (!avis.empty()) QTimer::singleShot(0, this, [avis] { AfficheErreur(avis); });
  // The session starts on an unnamed, unmodified document, and the data window is made without
  // being activated, ready for the first reading.
  FixeModifFichier(false);
  nomFichierDocument.clear();
  GrandeursOpen(false);
  // Posted rather than read here: the opening begins once the event loop runs, after the rest of
  // this method.
  PosteOuvreFichier(enQt(FichierLigneCommande(parametres)));
  UpdateMenuItems();
  // Filter numbers count from 1, as in ouvrir, so this selects the first one.
  filtreOuverture_ = 1;
}

// The event is only observed: it always goes on to QMainWindow, whose own handling must still take
// place.
bool TFKorvanelMain::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // What the other running copies added meanwhile.
    commandes_.mru.Actualise();
    MajMenuMru();
    // After the activation itself: the question is a modal box.
    QTimer::singleShot(0, this, [this] { VerifRepertoireTemporaire(verifRepTempAFaire_); });
  }
  return QMainWindow::event(e);
}

void TFKorvanelMain::closeEvent(QCloseEvent* e) {
  if (!fermetureAccordee_) {
    // The save question runs its own event loop, in which a file handed over could be opened; this
    // flag makes ouvreFichiersEnAttente put it off until the answer is known.
    enFermeture_ = true;
    const bool accordee = commandes_.VerifSauve();
    // The hand-overs posted before the answer was taken join the waiting ones.
    QCoreApplication::sendPostedEvents(this, TevenementOuvre::genre());
    enFermeture_ = false;
    if (!accordee) {
      e->ignore();
      return;
    }
    // A file handed over while the save question was up (its sender has
    // ended, counting on this copy): the copy stays and opens it. The
    // document was saved or given up by the answer: it is not asked about
    // again.
    if (!ouverturesEnAttente_.isEmpty()) {
      FixeModifFichier(false);
      e->ignore();
      QTimer::singleShot(0, this, &TFKorvanelMain::ouvreFichiersEnAttente);
      return;
    }
    // Set before the closing work, so another close event, during or after it, is accepted
    // directly and fermeture runs only once.
    fermetureAccordee_ = true;
    fermeture();
  }
  e->accept();
}

// The macro server stops before the windows are closed and the session's files put away. Reached
// only once closing has been agreed to, so nothing here asks for confirmation.
void TFKorvanelMain::fermeture() {
  ArreteServeurMacros();
  // subWindowList returns a copy, so closing windows does not disturb the loop. The data window is
  // merely hidden, as its frame is not deleted on closing.
  for (QMdiSubWindow* s : mdi_->subWindowList()) s->close();
  // The auto-saves that Demarre may have listed for recovery leave the recent files, as they are
  // not documents the user chose.
  commandes_.mru.SupprimeMru(nomFichierAutoSauvegarde);
  for (const std::string& o : AutoSauvegardesOrphelines()) commandes_.mru.SupprimeMru(o);
  commandes_.SuitSauvegardeAuto(true);
  FermeAutoSauvegarde();
  // The recent files are in the file already, with the other copies'.
  EcritReglagesFermeture({}, filtreOuverture_);
  EffaceVideosTemporaires();
}

// ---- File dialogs ------------------------------------------------------------------------------

namespace {
// The dialogs' filters, from the formats' table (docfiles/formats.h).
QStringList listeFiltres(const std::vector<TfiltreFichier>& f) {
  QStringList l;
  for (const std::string& t : TextesFiltres(f)) l << enQt(t);
  return l;
}

QString dossierInitial() { return QString::fromStdString(RepertoireData); }

}  // namespace

void TFKorvanelMain::ouvrir() {
  if (!DocumentLibre()) return;
  const QStringList filtresOuverture = listeFiltres(FiltresOuverture());
  QFileDialog d(this, "Ouvrir", dossierInitial());
  d.setNameFilters(filtresOuverture);
  // The stored number counts from 1 and the list from 0. A number out of range yields an empty
  // text here instead of an invalid access.
  d.selectNameFilter(filtresOuverture.value(filtreOuverture_ - 1));
  ListeTypesStable(d);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix("kw3");
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // The second filter has index 1 and is stored as 2. A filter not found gives -1, stored as 0,
  // and the test on the next line then avoids indexing the table with it.
  filtreOuverture_ = static_cast<int>(filtresOuverture.indexOf(d.selectedNameFilter())) + 1;
  const bool pasco = filtreOuverture_ > 0 && FiltresOuverture()[static_cast<std::size_t>(filtreOuverture_ - 1)].pasco;
  commandes_.LitFichier(enStd(d.selectedFiles().first()), true, pasco);
}

void TFKorvanelMain::fusionner() {
  if (!DocumentLibre()) return;
  const QStringList filtres = listeFiltres(FiltresFusion());
  QFileDialog d(this, "Fusionner", dossierInitial());
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres.value(filtreFusion_ - 1));
  ListeTypesStable(d);
  d.setFileMode(QFileDialog::ExistingFiles);
  std::vector<std::string> noms;
  // A cancelled dialog does not return early: AjouteFichiers is called with an empty list. A
  // filter not found falls back to number 1, unlike in ouvrir.
  if (d.exec() == QDialog::Accepted) {
    filtreFusion_ = std::max(static_cast<int>(filtres.indexOf(d.selectedNameFilter())) + 1, 1);
    for (const QString& f : d.selectedFiles()) noms.push_back(enStd(f));
  }
  commandes_.AjouteFichiers(noms);
}

void TFKorvanelMain::importerTraitements() {
  if (!DocumentLibre()) return;
  QFileDialog d(this, "Importer les traitements", dossierInitial());
  d.setNameFilters({enQt(TexteFiltre(FiltreTraitements()))});
  d.setFileMode(QFileDialog::ExistingFile);
  if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
    commandes_.ImporteTraitements(enStd(d.selectedFiles().first()));
}

// Turns the box into one of three answers. Escape and the closing cross count as "Annuler", so
// leaving the box without choosing can neither save nor discard the document.
TreponseSauve TFKorvanelMain::questionSauvegarde(const std::string& message) {
  QMessageBox boite(QMessageBox::Question, "Confirmer", enQt(message), QMessageBox::NoButton, this);
  QPushButton* oui = boite.addButton("&Oui", QMessageBox::YesRole);
  QPushButton* non = boite.addButton("&Non", QMessageBox::NoRole);
  QPushButton* annuler = boite.addButton("Annuler", QMessageBox::RejectRole);
  oui->setObjectName("oui");
  non->setObjectName("non");
  annuler->setObjectName("annuler");
  boite.setDefaultButton(oui);
  boite.setEscapeButton(annuler);
  boite.exec();
  if (boite.clickedButton() == oui) return TreponseSauve::oui;
  if (boite.clickedButton() == non) return TreponseSauve::non;
  return TreponseSauve::annuler;
}

// Both arguments go in and come out: they propose the name and the filter, and are changed only
// when the dialog is accepted. False leaves them as they were.
bool TFKorvanelMain::choisitNomSauvegarde(std::string& nom, int& filtre) {
  // Filters 1..5 of Save As, the Python export the last.
  QStringList filtres;
  QStringList suffixes;
  for (std::size_t i = 0; i < FiltresSauvegarde().size(); ++i) {
    filtres << enQt(TexteFiltre(FiltresSauvegarde()[i]));
    // The two lists run in parallel, so the index of a filter also finds its suffix, taken from
    // the filter's first pattern.
    suffixes << enQt(std::string(FiltresSauvegarde()[i].motifs.front()));
  }
  QFileDialog d(this, "Sauvegarde Korvanel", nom.empty() ? dossierInitial() : enQt(nom));
  d.setObjectName("SaveDialog");
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setNameFilters(filtres);
  // Brings any number into the list: with five filters, 0 gives index 0 and 9 gives index 4. The
  // list must not be empty.
  const int initial = std::clamp(filtre, 1, static_cast<int>(filtres.size())) - 1;
  d.selectNameFilter(filtres[initial]);
  ListeTypesStable(d);
  d.setDefaultSuffix(suffixes[initial]);
  // A name typed without extension takes the suffix of the filter then selected, not of the
  // initial one. The lists are captured by reference, which holds because the dialog ends before
  // this method does.
  connect(&d, &QFileDialog::filterSelected, &d, [&d, &filtres, &suffixes](const QString& f) {
    d.setDefaultSuffix(suffixes.value(static_cast<int>(filtres.indexOf(f)), "kw3"));
  });
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  nom = enStd(d.selectedFiles().first());
  // Back to a number from 1; a filter not found becomes 1.
  filtre = std::max(0, static_cast<int>(filtres.indexOf(d.selectedNameFilter()))) + 1;
  return true;
}

// The message is copied into the delayed call, its reference being valid only now. That call names
// the base class explicitly: through the virtual method it would come back here and be delayed
// again without end.
void TFKorvanelMain::avertitSauvegardeAuto(const std::string& message, bool erreur) {
  // The auto-save runs inside the update relay, before the windows have
  // reacted: the box waits until the relay has ended.
  QTimer::singleShot(0, this,
                     [this, message, erreur] { TinterfaceFichiers::avertitSauvegardeAuto(message, erreur); });
}

void TFKorvanelMain::titre(const std::string& caption) {
  caption_ = caption;
  majTitre();
}

// The windows are told directly, so this step causes no auto-save and no menu update. The page bar
// stays hidden until AffichePage next judges it.
void TFKorvanelMain::nouveauDocumentFenetres() {
  envoieDirect(MajNouveau);
  panelPage_->setVisible(false);
}

// Makes the data window on the first call and reuses it afterwards. With active false the window
// is made ready but not activated, as at the start or after a failed reading.
void TFKorvanelMain::GrandeursOpen(bool active) {
  if (!FValeurs) {
    auto* f = new TFValeurs;
    AjouteOngletsExports(f);
    f->importeTraitements = [this] { importerTraitements(); };
    // The window takes the headless window's place and keeps what it held.
    if (TinterfaceValeurs* avant = fenetresDocument.valeurs) {
      f->setMemo(avant->Memo());
      f->setMemoSource(avant->MemoSource());
      f->setLogBox(avant->LogBox());
      f->setPagesIndependantesCB(avant->PagesIndependantesCB());
    }
    // The texts had to be copied before this line, which overwrites the pointer to their former
    // holder. From here on the document code talks to the real window.
    fenetresDocument.valeurs = f;
    FixeDataModif(reglages.DataModif);
    InstalleTableauValeurs();
    QMdiSubWindow* s = AjouteEnfant(f);
    // Kept for the whole run: closing only hides it.
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    OuvreCadre(s, QSize(760, 500));
    // The size above is provisional. The property remembers that the centring, which depends on
    // the area's size, is still to be done at the first activation.
    s->setProperty("placee", false);
  }
  if (!active) return;
  for (QMdiSubWindow* s : mdi_->subWindowList())
    if (s->widget() == FValeurs) {
      // Done once only, so a window the user has moved is not pulled back to the centre at the
      // next call.
      if (!s->property("placee").toBool() && DispositionFenetres != 4) {
        // Placed at the main window's centre when shown first.
        s->setProperty("placee", true);
        // Capped by the area, with a floor of 200 x 150 for it: a 1000 x 700 area gives 760 x 500
        // at (120, 100).
        const QSize taille(std::min(760, std::max(mdi_->width(), 200)), std::min(500, std::max(mdi_->height(), 150)));
        const QPoint coin(std::max(0, (mdi_->width() - taille.width()) / 2),
                          std::max(0, (mdi_->height() - taille.height()) / 2));
        OuvreCadre(s, taille, &coin);
      }
      RestaureFenetre(s);
      s->show();
      mdi_->setActiveSubWindow(s);
    }
}

void TFKorvanelMain::finOuvertureFenetres(bool succes, bool donnees) {
  // After a reading, the data window when the sheet has errors or fewer
  // than two variables exist, else the variables graph window.
  GrandeursOpen(succes);
  // The graph window opens after the data window and so ends up in front of it; with donnees true
  // the data window stays the one brought forward.
  if (succes && !donnees) GrapheOpen();
  // The windows a document placed stay inside the area, whatever screen it
  // was saved on (the Fourier window places itself once the events run).
  auto rentre = [this] {
    // Hidden windows are left alone. The work is done now and once more from the event loop, for
    // windows whose place is settled only then.
    for (QMdiSubWindow* s : mdi_->subWindowList())
      if (s->isVisible()) RentreDansZone(s, mdi_->viewport()->size());
  };
  rentre();
  QTimer::singleShot(0, this, rentre);
  panelStatut_->setVisible(true);
  // After a failed reading the windows are reduced to icons and no arrangement follows. After a
  // success they are arranged unless the layout is the manual one, which keeps the places as they
  // are.
  if (!succes)
    for (QMdiSubWindow* s : mdi_->subWindowList()) s->showMinimized();
  else if (DispositionFenetres != dispositionManuelle)
    arrangeGardantActive();  // " Maximisé", "&Cascade", "mosaïque &Vert.", "mosaïque &Horiz."
  // Last, so the page bar describes the document just read, or what remains after a failure.
  AffichePage();
}

void TFKorvanelMain::arrangeGardantActive() {
  // The windows arranged as "Fenêtre" says, the window brought forward kept in front.
  QMdiSubWindow* active = mdi_->activeSubWindow();
  // The active window was noted on the line above because arranging can change which one is
  // active.
  WindowClick();
  // Maximised: the area maximises the window activated after a maximised
  // one and gives the other its own geometry back, so the window brought
  // forward fills the area and each one behind comes maximised in its turn.
  if (active && active->isVisible()) {
    // A window hidden in the meantime is not brought back: the activation is restored only for one
    // still visible.
    active->raise();
    mdi_->setActiveSubWindow(active);
  }
}
