// The data window's logic ("Grandeurs"): its tabs, its reaction to each
// update code, "Recalculer", the angle and unit-prefix modes, and its layout
// section "FenetreTxt" in the text document. The Qt window (ui/fvaleurs.h)
// holds the widgets and asks this for every rule; tests drive it headless.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "datawindow/feuillecalcul.h"
#include "datawindow/grillesparam.h"
#include "datawindow/simulation.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/configfenetres.h"
#include "numeric/entrees.h"

// Tabs of the window, in their order.
enum class Tonglet { parametres, tableau, expressions, mathplayer, python };
inline constexpr const char* texteOnglets[] = {"Paramètres", "Tableau", "Expressions", "MathPlayer", "Python"};

// What the window does on an update code.
struct TactionMaj {
  bool majGrid = false;            // MajGridVariab := True
  bool traceGrid = false;          // the active tab's grid redrawn (TraceGrid)
  bool grillesParam = false;       // the parameter grids redrawn
  bool ongletExpressions = false;  // the Expressions tab becomes active
  bool compile = false;            // the sheet compiled (MajBtnClick with no sender)
  bool lieVariables = false;       // the current page's variables bound
  bool simulation = false;         // the simulation box initialised or hidden, then refreshed
  bool afficheSimulation = false;  // the simulation box refreshed
  bool videFeuille = false;        // the sheet emptied
  bool selectionPoint = false;     // the table selects the point of the argument
  bool policeMemo = false;         // the sheet's text format again
  bool majMenus = false;           // print button, MathPlayer tab, prefix buttons
  bool affValeurParametre = false; // the main window's parameter display
  bool triPage = false;            // the current page sorted when marked
  bool nomDelta = false;           // the step quantity renamed
  bool boutonsAngle = false;
  bool listeGrandeurs = false;     // the list of the quantities' names again
  bool redessine() const { return traceGrid || grillesParam; }
};
// The table of the update codes (animation: the graph window animates a
// parameter).
TactionMaj ActionMaj(int code, Tonglet onglet, bool animation);

// The window's layout as written in "FenetreTxt": state (0 normal,
// 1 minimised, 2 maximised), top, left, width, height.
struct TdispositionFenetre {
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
  bool lue = false;
};
void EcritDispositionFenetre(TecrivainKw3& f, const TdispositionFenetre& d);
// Reads the '&' sub-sections from f.ligneLue; "FENETRE" gives the layout
// (DispositionFenetres := 4), others are passed over.
void LitDispositionFenetre(TlecteurKw3& f, TdispositionFenetre& d);
// The data lines of one "FENETRE" sub-section of n lines (its header read):
// the layout when n >= 5 (DispositionFenetres := 4), the lines beyond passed
// over. Every window's placement is read by it.
void LitSousSectionDisposition(TlecteurKw3& f, int n, TdispositionFenetre& d);

// A window's placement in the document, given and applied by the Qt window.
struct TplacementFenetre {
  std::function<TdispositionFenetre()> lis;                 // the frame as it is
  std::function<void(const TdispositionFenetre&)> place;    // a layout read
  // Writes the "FENETRE" sub-section while each window keeps its own
  // placement (DispositionFenetres 4).
  void Ecrit(TecrivainKw3& f) const;
  // Reads the data lines of a "FENETRE" sub-section of n lines and applies
  // the layout.
  void Lit(TlecteurKw3& f, int n) const;
  // The same in the XML document: a child "PlacementFenetre" of the
  // window's element, its values as attributes (Etat, Haut, Gauche,
  // Largeur, Hauteur), written while each window keeps its own placement;
  // read, it is applied as the text document's (DispositionFenetres := 4).
  void EcritXML(pugi::xml_node element) const;
  void LitXML(pugi::xml_node element) const;
};

// Caption of the page-add command by the document's origin: "Fusionner un
// fichier" for a file, "Acquisition par " and the acquisition program's
// name (no folder, no extension) for an outside program, else "Nouvelle page".
std::string TexteAjoutPage(int mode, const std::string& programme);
// The main window's page-add command, commandeAjoutPage: numeric/entrees.h.

// Texts of the unit-prefix buttons and of the Tableau tab's warning.
std::string TexteBoutonUniteSI();
inline constexpr const char* messageAttentionUniteSI =
    "Attention : les calculs ne prennent pas en compte les coefficients d'unité (Options/Calcul)";
// The warning shows: UniteSI off and a quantity whose unit has an SI
// coefficient other than 1.
bool AttentionUniteSIVisible();
// Hint of the angle buttons ("Clic : passage en degrée" in radians).
std::string AideBoutonAngle();

class TvaleursCoeur {
public:
  explicit TvaleursCoeur(TinterfaceValeurs& fenetre);

  TinterfaceValeurs& fenetre;
  TtableauVariab tableau;
  TfeuilleCalcul feuille;
  TgrillesParam grilles{tableau};
  TboiteSimulation simulation{feuille};
  Tonglet onglet = Tonglet::tableau;
  bool prevenirPi = true;
  bool modifPython = false;
  TcompilationFeuille derniereCompilation;
  // The sheet as last compiled or set by the program (MemoApplique).
  std::vector<std::string> memoApplique;

  // The update code: the core's part of the reaction; the returned actions
  // tell the window what to show.
  TactionMaj WMKorMaj(int code, std::intptr_t argument);
  // WM_Calcul: 1 compiles the sheet, 2 applies the simulation box.
  void WMKorCalcul(int code);
  // "Mise à jour": with parBouton (the button, "RàZ" or nil) always compiles;
  // otherwise applies a pending simulation box, or only redraws random draws
  // when the sheet is not pending.
  void MajBtnClick(bool parBouton);
  // The whole sheet compiled from the window's memo.
  const TcompilationFeuille& CompileExpressions();
  // "Recalculer".
  void RandomBtnClick();
  // Angle mode.
  void ChangeAngle(bool isDegre);
  void TrigoBtnClick();
  void PassageEnRadian(bool force);
  // "Préfixe": true when UniteSI was switched (the sheet compiles next).
  bool UniteSIBtnClick();
  // A tab change: false (refused) without a current page.
  bool ChangeOnglet(Tonglet nouveau);
  // A typed page constant: a missing value given recompiles the sheet;
  // codes 5 or 30.
  TvalidationParam ValideCelluleParam(int c, int r, const std::string& texte);
  // Leaving the simulation box's unit field ("°" or "rad" switch the angles).
  bool ValideUniteSimulation();
};

// A calculator line of the sheet: after Enter, line `ligne` just left
// (texte) shows its value on the same line of the results panel (lines
// separated by LF, empty lines added below as needed). False, the panel
// untouched, for a negative line, a comment, an assignment or a line
// without a value.
bool LigneCalculatrice(const std::string& texte, int ligne, std::string& panneau);

// A new random draw: the current page computed again and its variables
// bound ("Recalculer" here, "Tirage" of the graph window).
void NouveauTirage();

inline constexpr const char* messagePassageRadian = "Passage en radian";
inline constexpr const char* questionPassageRadian = "Actuellement en degré. Passage en radian ?";
