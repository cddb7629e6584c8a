// The main window: an MDI frame with the whole menu tree, the tool panel,
// the page bar with the constants and the page comment. It relays the
// update codes to its children and runs the File commands of the core
// (shell/fichiers.h) with its dialogs.
#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <memory>
#include <string>

#include "graph/ui/actionsgraphe.h"
#include "numeric/entrees.h"
#include "numeric/enumerations.h"
#include "shell/clavier.h"
#include "shell/edition.h"
#include "shell/exemples.h"
#include "shell/fichiers.h"
#include "shell/navigation.h"
#include "shell/ui/cartes.h"

class QAction;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TgardeInstance;
class TserveurMacros;

class TWaveForm;
class TOptiqueForm;
class TVideoForm;
class TfenetresOptique;
class TffmpegForm;
class TCourbesForm;
class TChronoForm;

class TgardeInstance;

class TFKorvanelMain : public QMainWindow, public TinterfaceFichiers {
  Q_OBJECT
public:
  explicit TFKorvanelMain(QWidget* parent = nullptr);
  ~TFKorvanelMain() override;

  TcommandesFichier& commandes() { return commandes_; }
  // The document's toggles, handed to the windows this window makes.
  const TactionsDocument& actionsDocument() const { return actionsDocument_; }
  QMdiArea* mdi() const { return mdi_; }
  // An action of the menus or tool bars by its object name, or by the name
  // of the tool button it also serves ("GrandeursBtn" is "GrandeursItem");
  // null for an unknown name (tests).
  QAction* action(const QString& nom) const;

  // A child window; its widget may implement TrecepteurMaj.
  QMdiSubWindow* AjouteEnfant(QWidget* fenetre);
  // The relay of an update code (the send of WM_Maj).
  void RelaisMaj(int code, std::intptr_t argument = 0);
  // EnvoieMaj: the current page bound for MajPage, then the relay.
  void EnvoieMaj(int code);
  void UpdateMenuItems();
  // The data window "Grandeurs": created on first use, in the headless
  // window's place; shown and activated when active.
  void GrandeursOpen(bool active);
  // The variables graph window "Graphe": created on first use, shown and
  // activated (graphwindow.cpp).
  void GrapheOpen();
  // The parameters graph, statistics and 3D windows: their commands and
  // their opening from the documents (fenetresanalyse.cpp).
  void connecteFenetresAnalyse();
  // The data window and the variables graph window made when missing, not
  // shown: a document is read into the windows that will show it.
  void creeFenetresDocument();
  void AffichePage();
  void AffValeurParametre();
  // Page navigation ("Suivante" F8, "Précédente" F7, the page bar's
  // buttons): MajChangePage, the new current page, then MajPage.
  void ChangePage(TdeplacementPage deplacement);
  // "Nouveau > Presse-Papiers" and "Coller document": the clipboard's text
  // table becomes the document.
  void FileNewClipItemClick();
  void MajMenuMru();
  // WM_OuvreFichier: opens the file once the event loop runs and nothing
  // else is at work: no modal dialog (a question, the column names of a
  // table), no reading, no macro, no computation. Files handed over
  // meanwhile wait their turn, in order.
  // Brought to the front for a hand-over or a macro: back from the task
  // bar in the state it had (maximised stays maximised), on the screen; an
  // open question stays in front of it (RameneDialogueModal).
  void AuPremierPlan();
  void PosteOuvreFichier(const QString& nom);
  // The auto-save of a changed document, once the command that changed it
  // is over (no dialog, reading, macro or computation at work); a burst of
  // changes is written at most once per interval, ten times the last
  // write's duration and at least a quarter of a second (etatdocumentfenetre.cpp).
  void PlanifieSauvegardeAuto();
  bool SauvegardeAutoEnAttente() const { return commandes_.SauvegardeAutoEnAttente(); }
  // A copy for the auto-save taken now (before the windows react), written
  // off the event loop.
  void CopieSauvegardeAuto();
  // A later start's requests through the single-instance guard: its file
  // posted (PosteOuvreFichier: it waits while a question is open), the
  // window brought forward.
  void EcouteInstance(TgardeInstance& garde);
  // How many files handed over wait for their turn.
  int OuverturesEnAttente() const { return static_cast<int>(ouverturesEnAttente_.size()); }
  // The start reading of the settings file and the command line.
  void Demarre(const std::vector<std::string>& parametres);
  // The macro server "Korvanel64" (macrosfenetre.cpp): started with the
  // window (chemin: CheminSocketMacros() when empty), stopped at close.
  bool DemarreServeurMacros(const QString& chemin = {});
  void ArreteServeurMacros();
  TserveurMacros* serveurMacros() const { return serveurMacros_; }
  bool KeypadReturn = false;
  TclavierGrec clavierGrec;

  // ---- Pages, Edition, Fenêtre, Options and Aide commands (commandesmenus.cpp,
  // editionfenetre.cpp, dispositionfenetre.cpp)
  // A page by the document's origin (the "&Nouvelle" items, PageAddBtn).
  void PageAddClick();
  // Shows and raises the window (an MDI child or a window of its own).
  void rameneFenetre(QWidget* fenetre, bool maximise, bool restaure);
  // The picture, sound or board window of a document of that origin, made
  // when missing (a reopened document has none yet).
  QWidget* fenetreAjoutPage(int mode);
  void PageNewSimulItemClick();
  void PageDelClick();
  void PageSelectItemClick();
  void PageGrouperItemClick();
  void GrouperColonnesItemClick();
  void CollerPageItemClick();
  // "&Simulation": a new simulated document.
  void NewSimulationItemClick();
  // The acquisition programs of the options under "Nouveau": one item per
  // program, captioned with its file name (at start and when the menu opens).
  void MajMenuAcquisition();
  // Item i: that program started or brought to the front.
  void AcqItemClick(int i);
  void OptionsItemClick();
  // The "&Edition" menu opening: the focused edit or grid is taken.
  void MenuEditionClick();
  void CutItemClick();
  void CopyItemClick();
  void PasteItemClick();
  void DeleteItemClick();
  void AnnulerItemClick();
  void RestaurerItemClick();
  // Arrangement: disposition (0..4) from a "Fenêtre" item, -1 the current one.
  void WindowClick(int disposition = -1);
  // WindowClick, the active window kept in front and active.
  void arrangeGardantActive();
  void RestaureFenetre(QMdiSubWindow* s);
  // "graphe &Variables" (F5) and GrapheBtn: the graph window; from the menu
  // or F5 while the graph window is active, the data window (F5 toggles).
  void GrapheBtnClick();
  void RestaureEnfants();
  // A document or web page opened by the desktop; false with the French
  // message when it could not be.
  bool LanceDocument(const QString& chemin);

  // TinterfaceFichiers
  TreponseSauve questionSauvegarde(const std::string& message) override;
  bool choisitNomSauvegarde(std::string& nom, int& filtre) override;
  void titre(const std::string& caption) override;
  void envoieMaj(int code) override { EnvoieMaj(code); }
  void nouveauDocumentFenetres() override;
  void finOuvertureFenetres(bool succes, bool donnees) override;
  void majMenus() override { UpdateMenuItems(); }
  void majMenuMru() override { MajMenuMru(); }
  bool chargeSon(const std::string& nom) override;
  void montreSon() override;
  // The sound window, made at first use (son.cpp).
  TWaveForm* fenetreSon();
  // The light-intensity and webcam windows, made at first use (optique.cpp).
  bool ouvreImage(const std::string& nom) override;
  TOptiqueForm* fenetreOptique();
  TVideoForm* fenetreEnregistrementCamera();
  // The video window's "Webcam" button: the recording window.
  void montreEnregistrementCamera();
  void apresTransfertOptique(bool nouveauDocument);
  bool chargeVideo(const std::string& nom) override;
  void montreVideo() override;
  void documentRemplace() override;
  void avertitSauvegardeAuto(const std::string& message, bool erreur) override;
  // The video window, made at first use (video.cpp).
  TffmpegForm* fenetreVideo();
  // The curve digitising and chronophotograph windows, made at first use
  // (images.cpp).
  TCourbesForm* fenetreCourbes();
  TChronoForm* fenetreChrono();
  // After the video measurements went to the document (transfertvideo.cpp).
  void apresTransfertVideo(bool nouveauDocument);

protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  void customEvent(QEvent* e) override;

private:
  void creeMenus();
  void creePanneaux();
  QAction* ajoute(QMenu* menu, const QString& nom, const QString& texte,
                  const QKeySequence& raccourci = {}, bool actif = true);
  // The tool button of a menu command: the same action in the tool bar,
  // known by the button's name too, with the button's caption and tips.
  void partage(QToolBar* barre, QAction* a, const QString& nomBouton, const QString& libelle,
               const QString& bulle, const QString& aide);
  // Enabled when asked and when the command is built in this version.
  void fixe(QAction* a, bool actif) const;
  // "&Annuler suppression" and its button: shown, captioned, hinted.
  void majAnnulerSuppression(const TetatMenuEdition& etat);
  // An empty clipboard (blanks only) is said, and the command stops.
  bool pressePapierVideRefuse();
  void ouvrir();
  void fusionner();
  void importerTraitements();
  void fermeture();
  void envoieDirect(int code);
  // The page bar's navigation buttons and their state (pagesbarre.cpp).
  void creeBarrePages();
  void majNavigationPages();
  void majNavigationPages(const TetatNavigationPages& e);
  // An update code straight to the variables graph window (graphwindow.cpp).
  void envoieGraphe(int code);
  // Printing, exports, about and ephemerides commands (exports.cpp).
  void creeExports();
  // The page dialogs' and keyboard document's commands (dialoguespages.cpp).
  void brancheDialoguesPages();
  // The title and the controls showing a flag of the document's state follow
  // it, whichever window changed it (etatdocumentfenetre.cpp).
  void ecouteEtatDocument();
  void suitEtatDocument(TetatDocument quoi);
  void majTitre();
  void majDisposition();
  void majIncertitudes();
  std::string caption_ = titreFenetre;

  QMdiArea* mdi_ = nullptr;
  TWaveForm* son_ = nullptr;
  bool dansOuvreSon_ = false;  // File > Open ends the opening itself
  // "Nouveau > Son": an empty document, then the sound window (son.cpp).
  void nouveauSon();
  TfenetresOptique* optique_ = nullptr;
  TfenetresOptique& fenetresOptique();
  // "Nouveau > Image > Intensité lumineuse" (optique.cpp).
  void nouvelleIntensite();
  TffmpegForm* video_ = nullptr;
  // "Nouveau > Video": the video window (video.cpp).
  void nouveauVideo();
  TCourbesForm* courbes_ = nullptr;
  TChronoForm* chrono_ = nullptr;
  // "Nouveau > Image > Courbes" and "Chronophotographie" (images.cpp).
  void nouvellesCourbes();
  void nouvelleChrono();
  void apresTransfertImage(bool nouveauDocument);
  TcommandesFichier commandes_{*this};
  QMap<QString, QAction*> parNom_;  // every action by its names (action())
  QSet<const QAction*> presentes_;  // the commands built in this version
  // The commands the window drives itself; a menu item and its tool button
  // are one action.
  TactionsDocument actionsDocument_;
  struct Tactions {
    QAction *ouvrir = nullptr, *enregistrer = nullptr, *enregistrerSous = nullptr, *envoyer = nullptr,
            *recevoir = nullptr, *fusionner = nullptr, *importerTraitements = nullptr, *imprimer = nullptr,
            *parametresImprimante = nullptr, *exporterPython = nullptr, *exporterLatex = nullptr,
            *quitter = nullptr, *nouveauPressePapiers = nullptr, *collerDocument = nullptr,
            *recuperer = nullptr;
    QAction *cascade = nullptr, *mosaiqueV = nullptr, *mosaiqueH = nullptr, *maximise = nullptr;
    QAction *grandeurs = nullptr, *graphe = nullptr, *fourier = nullptr, *statistique = nullptr,
            *grapheConst = nullptr, *graphe3D = nullptr, *grapheEuler = nullptr, *acquisition = nullptr;
    QAction *pageSuivante = nullptr, *pagePrecedente = nullptr, *pageDebut = nullptr, *pageFin = nullptr,
            *choixPages = nullptr, *pageAjout = nullptr, *pageCopier = nullptr, *pageCalculer = nullptr,
            *pageSelectionner = nullptr;
    QAction* options = nullptr;
    QAction *pageNouvelle = nullptr, *pageClip = nullptr, *pageSupprimer = nullptr, *pageGrouper = nullptr,
            *grouperColonnes = nullptr;
    QAction *restaurer = nullptr, *couper = nullptr, *copier = nullptr, *coller = nullptr, *annuler = nullptr,
            *supprimer = nullptr, *collerPage = nullptr, *reinitialisation = nullptr, *enTete = nullptr;
    QAction *manuel = nullptr, *nouveauSimulation = nullptr, *recalculer = nullptr;
    QAction *aideSommaire = nullptr, *documentation = nullptr, *docModele = nullptr, *liste = nullptr,
            *web = nullptr, *apropos = nullptr, *ephemerides = nullptr;
    TactionsCartes cartes;
  } actions_;
  // Connects the commands of the files named above (at construction).
  void creeCommandes();
  void choixPages(bool grouper);
  // The focused edit or grid, when one has the focus, becomes the target of
  // the Edition commands (a shortcut used without opening the menu).
  void prendFocusEdition();
  void ajouteVierge();
  QMenu* menuEdition_ = nullptr;
  // The edit control or grid the Edition commands act on.
  QPointer<QWidget> EditCtl;
  QPointer<QAbstractItemView> ActiveGrid;
  bool boutonGraphe_ = false;  // GrapheBtn pressed: the command came from the button
  QMenu* menuFichier_ = nullptr;
  QMenu* menuExemples_ = nullptr;
  QMenu* menuPages_ = nullptr;
  QMenu* menuFenetre_ = nullptr;
  QAction* separateurMru_ = nullptr;
  static constexpr int NbreAcqItems = 13;
  QAction* acqSeparateur_ = nullptr;
  QAction* acqItems_[NbreAcqItems] = {};
  QAction* mru_[6] = {};
  QToolBar* panelStatut_ = nullptr;
  QToolBar* panelPage_ = nullptr;
  QLabel* numPage_ = nullptr;
  QLabel* constantes_ = nullptr;
  QLineEdit* commentaire_ = nullptr;
  Texemples exemples_;
  int filtreOuverture_ = 1;
  // The kind the merge dialog opens on: the one last used (from 1).
  int filtreFusion_ = 1;
  bool fermetureAccordee_ = false;
  bool enFermeture_ = false;  // the close's save question is up
  // The auto-save's timer: asks the planner (TcommandesFichier).
  QTimer minuteurSauvegarde_;
  void sauvegardeAutoPlanifiee();
  bool verifRepTempAFaire_ = true;
  TserveurMacros* serveurMacros_ = nullptr;  // child of the window
  // Files handed over, waiting until nothing else is at work.
  QStringList ouverturesEnAttente_;
  void ouvreFichiersEnAttente();
};

extern TFKorvanelMain* FKorvanelMain;

class TFValeurs;
// The data window's formula and Python tabs and its universal constants
// (exports.cpp).
void AjouteOngletsExports(TFValeurs* f);
// The data window's "MathPlayer" tab shown as the option MathPlayer says.
void MontreOngletMathPlayer(TFValeurs* f);
// "Gestion des constantes universelles".
void OuvreConstantesUniv(QWidget* parent);

// Gives the graph window its reader of video frames, for the picture of a
// video page animated in time (video.cpp).
void InstalleImageVideoGraphe();
