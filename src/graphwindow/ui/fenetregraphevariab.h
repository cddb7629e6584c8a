// The variables graph window ("Graphe"): an MDI child holding up to three
// graph views beside the modelling panel, which a QSplitter folds away. The
// window's logic is its core (graphwindow/graphevariab.h); this class holds
// the widgets, posts the fits to itself, shows the messages of a paint once
// the paint is over and takes its function keys.
#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "graph/ui/actionsgraphe.h"
#include "graphwindow/graphevariab.h"
#include "graphwindow/touchesgraphe.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QLabel;
class QMenu;
class QMouseEvent;
class QStatusBar;
class QTableWidget;
class QVBoxLayout;
class QPainter;
class QPrinter;
class QSplitter;
class QToolBar;
class QComboBox;
class TpanneauModele;
class TvueGraphe;
class TOptionsAffModeleDlg;
class TFcoordonneesPhys;
class TZoomManuelDlg;
class TcommandesModeleGr;
class TCurseurModeleDlg;
class TChoixTangenteDlg;
class TcommandesGraphe;

class TFgrapheVariab : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  // actionsDocument: the main window's document toggles; without them the
  // window makes its own.
  explicit TFgrapheVariab(QWidget* parent = nullptr, const TactionsDocument* actionsDocument = nullptr);
  ~TFgrapheVariab() override;

  TgrapheVariab& coeur() { return coeur_; }
  const TactionsDocument& actionsDocument() const { return actionsDocument_; }
  TtouchesGraphe& touches() { return touches_; }
  TpanneauModele& panneau() { return *panneau_; }
  // Animation, Monte-Carlo, residuals, vectors, marks, origin, picture
  // (graphwindow/ui/commandesgraphe.h).
  TcommandesGraphe& commandesGraphe() { return *commandesGraphe_; }
  bool aCommandesGraphe() const { return commandesGraphe_ != nullptr; }
  TvueGraphe& vue(int i) { return *vues_[static_cast<std::size_t>(i)]; }
  QSplitter& splitter() { return *splitter_; }
  // The action of that object name (for the tests).
  QAction* action(const char* nom) const;
  // The window's own commands that its parts update.
  struct Tboutons {
    QAction *modele = nullptr, *zoomAuto = nullptr, *zoomManuel = nullptr, *copier = nullptr,
            *modeleItem = nullptr, *equaDiff = nullptr, *tirage = nullptr, *origine = nullptr;
    // "Modèles" and "Bornes" on the modelling panel's tool bar.
    QAction *modelesGr = nullptr, *bornes = nullptr;
    // "Standard" and "Réticule &lissage" of the "Outils" menu.
    QAction *standard = nullptr, *reticuleLissage = nullptr;
    // "&1 graphe", "2ième graphe à côté", "2ième graphe en-dessous".
    std::array<QAction*, 3> dispositions{};
  };
  const Tboutons& boutons() const { return boutons_; }
  // The window's tool bar, its "Outils" and "Graphes" menus, the modelling
  // panel's menu and the status bar, which the window's commands complete.
  QToolBar* barreOutils() const { return outils_; }
  QMenu* menuOutils() const { return menuOutils_; }
  QMenu* menuGraphes() const { return menuGraphes_; }
  QMenu* menuModele() const { return menuModele_; }
  QStatusBar* barreEtat() const { return HeaderXY_; }
  // The model cursor table, null until first opened.
  TCurseurModeleDlg* tableauCurseur() const { return curseurModele_; }

  // TrecepteurMaj
  void WMKorMaj(const TWMKorMessage& message) override;
  // The model box shown in the decimal separator now chosen.
  void ChangeSeparateur(char ancien) override;

  // Unfolds (true) or folds the modelling panel.
  void AffichePanelModele(bool visible);
  bool panneauVisible() const;
  // WM_Calcul posted to the window itself.
  void posteCalcul(TcodeCalcul code);
  // Posts the templates' first estimates for the current page (WM_InitModele).
  void posteInitModele();
  // The fit of the "Ajuster" button (F3): a typed value taken, then fitted.
  void AjusteBtnClick();
  // "Sauver modèle" and "&Sauver paramètres": the saving dialogs, modal.
  void SauverModeleItemClick();
  void SaveParamItemClick();
  // "Calcul avec incertitudes, χ²": the fit uses the uncertainties (or not)
  // and the model text is applied again.
  void IncertChi2ItemClick(bool coche);
  // "Modèle en titre du graphe": the display options dialog, then the title.
  void addModeleItemClick();
  // Layout of one graph, a second beside or below.
  void DeuxGraphes(TnbreGraphe n);
  // The mouse tool of the graphs.
  void SetCurseur(Tcurseur outil);
  // Back to automatic scaling of the current graph.
  void ZoomAutoItemClick();
  // "Coord." (Alt+C, a double click on a title): the coordinates dialog of
  // the current graph.
  void CoordonneesItemClick();
  // "Manuel" (a double click on an axis): the manual scale dialog.
  void ZoomManuelItemClick();
  // "Manuel" pressed while graph i's scale is imposed; hints of "Manuel" and "Auto".
  void MajBoutonsEchelle(int i);
  // The two dialogs, created on first use and kept.
  TFcoordonneesPhys& dialogueCoordonnees();
  TZoomManuelDlg& dialogueZoomManuel();
  void CopierItemClick();
  // Prints the visible graphs one below the other from bas (printer
  // pixels), 0.9 of the page each in landscape, 0.32 in portrait; false at
  // the first failure (shown by the graph printing with its reason).
  bool ImprimerGraphe(QPrinter& imprimante, QPainter& p, int& bas, int marge, bool monochrome);
  // Format of "Copier gr." (the shell sets it from its settings).
  TgrapheClipBoard formatCopie = gcPng;
  // The current graph (the last one clicked).
  int indexGrCourant() const { return coeur_.indexGrCourant; }
  // "&Imprimer modélisation": after "Impression de la modélisation", graph 1
  // on 43 % of a portrait page, then "Modélisation", the model text and the
  // results of the current page (of every active page when pages are
  // superposed). A failure is shown with its reason ("Impossible
  // d'imprimer : "); false then.
  bool ImprModeleBtnClick();
  // The pointer moved to p in the current graph (keys): the mouse position
  // set, or a move sent to the graph where the platform refuses it.
  void DeplacePointeur(const QPoint& p);
  // Predefined models and fit bounds of graph 1, its axes filled in first.
  TcommandesModeleGr& commandesModele();
  // "Bornes de ..." / "Bornes et nouveau modèle": the next rectangle of the
  // bounds tool sets the bounds of model b.
  void BornesClick(int b);
  // "RàZ des bornes".
  void RazBornesClick();
  // Messages of a paint, shown once after it through the event loop.
  void messagesApresPeinture(const std::vector<std::string>& messages);
  // ---- Mouse tools (outilsfenetre.cpp) ----
  // An item of the "Outils" menu (Ctrl held keeps the eraser); the tangent
  // and data cursor tools first open their dialogs ("Tracé de tangentes",
  // "Curseur données"), Abandon going back to the selection.
  void ChoixCurseurClick(Tcurseur outil);
  bool dialogueOutil(Tcurseur outil);
  // The status bar, floating labels, hints and mouse cursors follow the core.
  void majAffichageOutils();
  // The mouse over paint box i, handed to the core's handlers.
  void sourisEnfoncee(int i, QMouseEvent* e, bool doubleClic);
  void sourisDeplacee(int i, QMouseEvent* e);
  void sourisRelachee(int i, QMouseEvent* e);
  // The popup menu of a right click at (x, y) of graph i.
  void menuLocal(TmenuLocal menu, int i, int x, int y);
  // The last popup menu opened (null once closed).
  QMenu* menuOuvert() const;
  // The paint of graph i is over: the uncertainty and vectors buttons,
  // "Identifier les courbes" and the abscissa list (over graph 1's
  // abscissa title) follow the core.
  void majControles(int i);
  // "Tracé des incertitudes" (the document's action, "Incert." on the tool
  // bar): uncertainties drawn or not. Pressed on the tool bar, the fit
  // uses them too.
  void AffIncertClick(bool coche);
  // The model cursor table with the constructions of the main graph.
  // Opens the cursor table beside the window (never over the curves when
  // the screen leaves room); the reticle's keys pressed there come back here.
  void OuvreTableauEquivalence();
  // A key of the cursor table given to the current tool: true when taken.
  bool toucheDuTableau(const QKeyEvent& e);
  // "&Options de modélisation" for the current graph; on OK the model is
  // computed again (WM_Calcul 1).
  void OptionsModeleBtnClick();
  // "Tirage" (F4): new random values of the current page.
  void RandomBtnClick();
  // A click on paint box index: with two graphs it becomes the current one.
  void PaintBoxClick(int index);
  // The tool buttons allowed by the settings, the "Tirage" button, the
  // graphs the layout shows.
  void FormActivate();
  void FormPaint();

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  TactionsDocument actionsDocument_;
  // The key belongs to this window, not to the main menu.
  bool toucheAcceptee(const QKeyEvent& e) const;
  TcontexteTouche contexteTouche(const QKeyEvent& e) const;
  void executeTouche(const TeffetTouche& effet);
  void installeTouches();
  void majBoutonsOrdonnees();
  void appliqueEffets();

  TgrapheVariab coeur_;
  TtouchesGraphe touches_{coeur_};
  QSplitter* splitter_ = nullptr;
  TpanneauModele* panneau_ = nullptr;
  std::array<TvueGraphe*, 4> vues_{};
  QToolBar* outils_ = nullptr;
  QToolBar* ordonnees_ = nullptr;
  QComboBox* abscisseCB_ = nullptr;
  int largeurPanneau_ = 300;
  TOptionsAffModeleDlg* optionsAffModele_ = nullptr;
  TFcoordonneesPhys* coordonneesDlg_ = nullptr;
  TZoomManuelDlg* zoomManuelDlg_ = nullptr;
  void construitMenusModele();
  void construitMenuOutils(QMenu* menuOutils);
  void construitBarreEtat(QVBoxLayout* vbox);
  QMenu* menuOutils_ = nullptr;
  QMenu* menuGraphes_ = nullptr;
  QMenu* menuModele_ = nullptr;
  // "Tracé de tangentes", made on first use and kept.
  TChoixTangenteDlg* choixTangente_ = nullptr;
  QStatusBar* HeaderXY_ = nullptr;
  std::array<QLabel*, 4> panneauxXY_{};
  std::array<QLabel*, 5> labels_{};  // LabelX, LabelY, LabelDeltaX, LabelDeltaY, LabelDistance
  QTableWidget* CurseurGrid_ = nullptr;  // value grid of the data reticle and tangent tools
  void majGrilleCurseur();
  QPointer<QMenu> menuOuvert_;
  void construitCommandesCourbes();
  void redessineGraphes();
  TCurseurModeleDlg* curseurModele_ = nullptr;
  TcommandesGraphe* commandesGraphe_ = nullptr;
  Tboutons boutons_;
  struct SupprimeCommandes {
    void operator()(TcommandesModeleGr* c) const;
  };
  std::unique_ptr<TcommandesModeleGr, SupprimeCommandes> commandes_;
};
