// The mouse tools of the variables graph window without its widgets: which
// tool is current and what that shows (status bar, floating labels, value
// grid, mouse cursor of the paint boxes), and what a press, a move and a
// release of the mouse do on a graph with each tool: annotations placed,
// grabbed and dropped, points selected or erased, the free and data
// reticles with their readouts, the zoom box, the pan, the axis-end drags,
// the origin line and the right-click menus. The window maps its mouse
// events onto these handlers and shows the state they leave.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graph/graphker.h"
#include "graph/outilsvue.h"
#include "graph/saisiedessin.h"

class TgrapheVariab;

// Where the value grid (largeur x hauteur pixels) goes over graph g: the
// corner of the curves' area that the fewest drawn points of the current
// page fall in (top right, top left, bottom right, bottom left on a tie),
// so that it does not hide where a curve starts or ends. Its top left
// corner, in the graph's pixels.
TPoint PlaceGrilleCurseur(const TgrapheKor& g, int largeur, int hauteur);

// Where graph g draws the current page's curves, in its pixels: a box
// around each drawn point and around each piece (a few pixels long) of the
// line joining two of them, within the curves' area; with bornes, only a
// strip across that area at each fit bound shown. A table kept clear of
// them hides no part of a curve (nor a bound).
std::vector<TRect> TraitsDesCourbes(const TgrapheKor& g, bool bornes = false);

// Place of a table of size largeur × hauteur opened beside a graph window
// (screen pixels): right of the window, else left of it, else right of its
// curves' area trace, left of it, below, above; each place slid into the
// screen and kept only when clear of the curves and of the window's other
// zones (its menu bar and toolbars: `zones`; its model box: `souples`).
// Else the table is made smaller, down to largeurMin × hauteurMin, in the
// largest place of the screen clear of them all, nearest the curves. When
// the screen leaves no such room (a maximised window on a small screen),
// it goes inside the curves' area where no curve is drawn (`traits`,
// TraitsDesCourbes), clear of the fit bounds (`bornes`) when it can, still
// clear of the zones and the model box. Failing that, the model box is
// given up first, then the menus; the curves last (the screen's bottom
// right corner).
TRect PlaceACoteDuGraphe(const TRect& fenetre, const TRect& trace, const TRect& ecran, int largeur, int hauteur,
                         int largeurMin, int hauteurMin, const std::vector<TRect>& zones = {},
                         const std::vector<TRect>& souples = {}, const std::vector<TRect>& traits = {},
                         const std::vector<TRect>& bornes = {});

// Popup menu opened by a right click.
enum TmenuLocal : std::uint8_t { mlAucun, mlDessin, mlIndicateur, mlReticule, mlAxes };

// An item of the annotation menu (MenuDessin).
enum TactionDessin : std::uint8_t { adProprietes, adCouleur, adStyle, adSupprime };

// A label floating over the graph (LabelX, LabelY, LabelDeltaX, LabelDeltaY,
// LabelDistance): shown or not, its text and place in the paint box's
// pixels. centreX: left is the abscissa its text is centred on.
struct TlabelFlottant {
  bool visible = false;
  std::string texte;
  int left = 0, top = 0;
  bool centreX = false;
};

// What the window does for the tools.
struct TrappelsOutils {
  // The marks of graph i changed: its overlay is painted again (the cached
  // picture stays).
  std::function<void(int i)> actualise;
  // The status bar, the labels, the grid or the mouse cursor changed.
  std::function<void()> majAffichage;
  // A popup menu at (x, y) of graph i.
  std::function<void(TmenuLocal menu, int i, int x, int y)> menuLocal;
  // The coordinates command and the manual scale dialog of the current graph.
  std::function<void()> coordonnees;
  std::function<void()> zoomManuel;
  // The bounds rectangle zone (pixels of graph 1) ends the bounds tool.
  std::function<void(const TRect& zone)> bornesRectangle;
  // A grabbed fit bound was dropped.
  std::function<void(const Tborne& borne)> finDeplacementBorne;
  // WM_Origine posted (xOrigine set).
  std::function<void()> posteOrigine;
  // The model cursor table shown (the smoothing reticle on a model curve).
  std::function<void()> afficheTableauModele;
  // Width in pixels of a label's text (headless: character width × length).
  std::function<int(const std::string& texte)> largeurTexte;
};

// Hints of the tools.
inline constexpr const char* hintSupprDesactive =
    "|Suppr : suppression du point cliqué ; barre : désactivation du point";
inline constexpr const char* hintSupprActive =
    "|Suppr : suppression du point cliqué ; barre : activation du point";
inline constexpr const char* hintDeplacementZoom = "|Cliquer-glisser pour modification de la position du zoom";
inline constexpr const char* hintReticule1 =
    "F10:enregistre la position courante ; ESC=fin\r\nBarre d'espace:laisse une trace (cf. clic droit "
    "tableau)\r\nclic:mesure d'écart";
inline constexpr const char* hintReticule2 = "F10:enregistre la position courante ; ESC=fin\r\nclic:fixe l'écart";
inline constexpr const char* hintReticule3 =
    "F10:enregistre la position courante ; ESC=fin\r\nclic:suppression deuxième curseur";
inline constexpr const char* hintReticuleData =
    "|Cliquer à l'intersection du réticule puis faire glisser\r\nF10:enregistre la position courante ; ESC=fin";
inline constexpr const char* hintReticuleLissage =
    "F10:enregistre la position courante ; ESC=fin\r\nBarre d'espace:laisse une trace (cf. clic droit tableau)";
inline constexpr const char* hintOrigine = "|Positionner la verticale à la nouvelle origine puis cliquer";

// Messages of the tools.
inline constexpr const char* messageOrigineExperimentale = "Modification uniquement pour grandeur expérimentale";
inline constexpr const char* messageUneSeulePage = "Nécessite une seule page active";
inline constexpr const char* messagePlacerOrigine = "Placer le curseur sur la nouvelle origine";
inline constexpr const char* messageToutesPagesActives = "Suppresssion des points de toutes les pages actives";

class ToutilsGraphe {
public:
  explicit ToutilsGraphe(TgrapheVariab& f) : f_(f) {}
  ToutilsGraphe(const ToutilsGraphe&) = delete;
  ToutilsGraphe& operator=(const ToutilsGraphe&) = delete;

  TrappelsOutils rappels;

  // ---- Choosing a tool ----
  // Makes a tool current: the origin tool refused (computed abscissa,
  // superposed pages) for curSelect, curModeleGr taken as curSelect, the
  // status bar, labels, grid and mouse cursors of the tool.
  void SetCurseur(Tcurseur outil);
  // An item of the tools menu: Effaces from Ctrl, then the tool made
  // current; a new text or line annotation prepared for curTexte and
  // curLigne, the three reticle cursors started at (x, y) of the current
  // graph for curReticule. The smoothing reticle (curReticuleDataNew) puts
  // data cursor 4 of graph 1 on the world of its first curve, shows X and Y
  // only, hides the value grid and leaves lrXdeY marks; its graphs are
  // drawn again, which lays the pixel path its cursor follows, and the
  // model cursor table opens when a model curve is followed.
  void ChoixOutil(Tcurseur outil, bool ctrl, int x, int y);
  // "Loupe": the zoom box when the current graph is built.
  void ZoomAvantItemClick();
  // The annotation prepared by the tools menu and not yet placed is freed
  // (Escape while drawing it).
  void LibereDessinNouveau();
  Tdessin* dessinNouveau() const { return vue_.nouveau(); }
  // The gestures shared with every graph view.
  ToutilsVue& vue() { return vue_; }

  // ---- The annotation menu ----
  // d is still one of graph i's annotations (a key may have removed it while
  // its menu was open).
  bool DessinExiste(int i, const Tdessin* d);
  // An item of the annotation menu on d of graph i; nothing when d is gone.
  // adProprietes: the annotation's dialog (the document changed when it is
  // confirmed); adCouleur: the colour couleur; adStyle: the line style style;
  // adSupprime: the annotation removed. Properties and removal leave no
  // annotation current; the graph is painted again. True when d was there.
  bool ActionDessin(int i, Tdessin* d, TactionDessin action, TCouleur couleur = 0,
                    TPenStyle style = psSolid);

  // ---- The mouse over graph i (1..3; 0 or less: graph 1) ----
  void PaintBoxMouseDown(int i, TboutonSouris bouton, const TetatSouris& etat, int x, int y);
  void PaintBoxMouseMove(int i, const TetatSouris& etat, int x, int y);
  void PaintBoxMouseUp(int i, TboutonSouris bouton, const TetatSouris& etat, int x, int y);
  // End of an eraser rectangle at (x, y): the nearest point deleted on a
  // click; the points inside the rectangle deleted on the current page (and
  // on every active page when the graph superposes pages and the user
  // agrees); otherwise the nearest reticle mark removed.
  void GommeRectangle(int x, int y);

  // ---- The one-finger pan gesture over graph i (x, y: the finger in its pixels) ----
  // Its start chooses what it does (panEffect): a fit bound under the
  // finger is dragged along its curve; with "Loupe" a band zooms; with the
  // modelling panel folded a band sets the fit bounds; otherwise the graph
  // moves with the finger. Its end zooms, sets the bounds or ends the drag,
  // and the graph is scaled again.
  void DebutPan(int i, int x, int y);
  void SuitPan(int i, int x, int y);
  void FinPan(int i, int x, int y);
  TpanEffect panEffect = panDeplace;
  bool panEnCours = false;

  // ---- State of the tools ----
  bool Effaces = false;           // the eraser stays after each use (chosen with Ctrl)
  bool CurMovePermis = false;     // a zoom happened: dragging the empty graph pans
  bool mouseMoving = false;
  bool mesureDelta = false;       // the gap readout is shown
  int DeltaXcadre = 0, DeltaYcadre = 0;
  int XorigineInt = 0;
  double xOrigine = 0;
  Tborne BorneSelect;
  TselectEquivalence selectEqCourant = seNone;
  int Ydrag = 0;
  Tgrandeur* varXPos = nullptr;
  Tgrandeur* varYPos = nullptr;
  bool AvecTableauCurseur = false;  // the value grid follows the data reticle
  bool ResidusNormalisesCB = false; // the residual readout adds the normalised residual

  // ---- What the window shows ----
  // Status bar HeaderXY: panels 0..2 readouts, 3 the hint.
  bool barreEtatVisible = true;
  std::array<std::string, 4> panneaux;
  // Hint of each paint box (1..3).
  std::array<std::string, 4> hints;
  std::array<TformeSouris, 4> formes{};
  TlabelFlottant LabelX, LabelY, LabelDeltaX, LabelDeltaY, LabelDistance;
  // Value grid CurseurGrid: shown or not, rows of (name, value).
  bool grilleVisible = false;
  std::vector<std::array<std::string, 2>> grille;
  // The last popup menu asked for.
  TmenuLocal dernierMenu = mlAucun;

  // The grid takes the data cursors' readouts (SetStatusReticuleData) of
  // graph g, or the rows of its StatusSegment lists as they are.
  void GrilleReticuleData(TgrapheKor& g);
  void GrilleDepuisStatut(const TgrapheKor& g);
  void SetPanel(int i, const std::string& texte);
  void RazPanel(int i) { SetPanel(i, {}); }
  void RazPanneaux();
  // The panels, the paint boxes' hints and the floating labels' texts
  // emptied (a tool or document left).
  void OublieTextes();

private:
  TgrapheKor& graphe(int i);
  void actualise(int i);
  void redessine(int i);
  void majAffichage();
  void saisitDessin(TgrapheKor& g, int x, int y);
  void deplaceDessin(TgrapheKor& g, const TetatSouris& etat, int x, int y);
  void lectPosition(TgrapheKor& g, int x, int y);
  // On a fitted model's curve the reticle reads the model itself: the
  // abscissa of the nearest place of the line as its readout shows it, and
  // the model's value there (not the nearest pixel's ordinate).
  void reticuleSurModele(TgrapheKor& g);
  void lectEcart(TgrapheKor& g);
  void lectResidu(TgrapheKor& g, int x, int y);
  void lectResiduGraphe(TgrapheKor& g, int x, int y);
  void masqueEcart();
  void selectionVecteur(TgrapheKor& g, int x, int y);
  void finDessin(TgrapheKor& g, const TetatSouris& etat, int x, int y);
  void marquesOutil(bool avec);
  int largeur(const std::string& texte, const TgrapheKor& g) const;

  TgrapheVariab& f_;
  bool dessinSaisi_ = false;  // an annotation grabbed with curSelect
  ToutilsVue vue_;
  bool equivalenceSaisie_ = false;
  bool gommeEnCours_ = false;  // the eraser's rectangle was begun by the press
};
