// Equivalence constructions of titration curves (Tequivalence, declared with
// the graph settings in docfiles/configfenetres.h): the automatic and hand-
// placed parallel-tangent methods, single tangents, reminder lines and gap
// arrows. Their search (ChercheVpH), the automatic construction rebuilt at
// each paint, drawing, hit test and dragging, TikZ lines, the two storage
// forms, and the table of constructions of the current page.
#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "graph/graphker.h"
#include "numeric/vecteur.h"

class TecrivainKw3;
class TlecteurKw3;

// Half length of a single tangent as a fraction of each axis range: 0.33.
extern double largeurTangente;
// Colour of the local curves of the automatic method.
extern TCouleur couleurMethTangente;
// Factor applied to slopes read from the derivative under UniteSI.
extern double coeffPente;

// An empty construction for a reader: ve = phe = 10, slope 1, points at 1.
Tequivalence EquivalenceVide();

// ---- Search and automatic construction (pure: values in, points out) -----------------------

// Parallel-tangent search from point i on x, y (the curve) and d (its
// slopes), N points, world 0's range mini..maxi (graduation space values
// compared with ve as given). True with the construction in e (points,
// equivalence point, slope, index1 < index2).
bool ChercheVpH(const TVecteur& x, const TVecteur& y, const TVecteur& d, int N, int i,
                double mini, double maxi, Tequivalence& e);

// A local curve drawn by the automatic construction: 41 samples and the
// sample marked by a dot.
struct TcourbeLocale {
  TVecteur X, Y;
  int marque = 20;
};
// What the automatic construction found.
struct TconstructionAuto {
  bool correcte = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ve = 0, phe = 0, pente = 0;
  std::vector<TcourbeLocale> courbes;  // parabolas or log models, then the cubic
  bool pointRouge = false;             // the segment crossing marked by a dot
};
// Rebuilds the construction from index1 and index2 on x, y (N points,
// finC the last fitted point); logpH: the ordinate is a pH (log models
// first, cubic refinement).
TconstructionAuto ConstructionAutomatique(const TVecteur& x, const TVecteur& y, int N, int finC,
                                          int index1, int index2, bool logpH);

// ---- Graph operations ------------------------------------------------------------------------------

// Chooses the tool curve (first curve of the current page on world 1) and
// makes its derivative quantity (CreeDeriveeOutil).
void setCourbeDerivee(TgrapheKor& g);
// The derivative of the tool ordinate by the abscissa, made when missing:
// the line NomDerivee + "=d(" + y + ")/d(" + x + ")" appended to the data
// window's sheet, which is compiled and computed (without a data window the
// document's own derivative is made). ajoute tells the window that a
// quantity was added for the graph. GrandeurInconnue when none can be made.
// A command's work: painting never calls it.
int CreeDeriveeOutil(TgrapheKor& g, bool* ajoute = nullptr);
// Picks a smoother curve of the same quantity when there is one, sets the
// slope unit. Never creates a quantity (CreeDeriveeOutil does).
void resetCourbeDerivee(TgrapheKor& g);
// Name of a new derivative quantity of the quantity nommed nom: "der" + nom,
// then "der" + nom + 0, 1, ...; "der" + a counter when nom cannot form a
// valid name.
std::string NomDerivee(const std::string& nom);
// The tool curve's abscissa, ordinate and slopes on the current page (the
// curve's own slopes for a model or smoothed curve, the sliding derivative
// of the points otherwise). False when there is no tool curve.
bool DonneesOutil(const TgrapheKor& g, TVecteur& x, TVecteur& y, TVecteur& d, int& N);
// Adds a construction at point i of the tool curve, or near an existing one
// toggles it off (effaceDouble).
void AjouteEquivalence(TgrapheKor& g, int i, bool effaceDouble);
// The handle of a hand-placed construction under the pixel.
void GetEquivalence(TgrapheKor& g, int x, int y, Tequivalence*& AEquivalence,
                    TselectEquivalence& selectEq);
// Drags a handle; true when the construction changed.
bool Modif(TgrapheKor& g, Tequivalence& e, int x, int y, TselectEquivalence selectEq);
// The tangent tool: the scratch construction at point i of the tool curve.
void SetValeurEquivalence(TgrapheKor& g, int i);
// Draws one construction of the current page (kind 0 rebuilt first).
void DrawEquivalence(TgrapheKor& g, Tequivalence& e);
// The tangent preview (marques.tangente).
void DrawFugitif(TgrapheKor& g, const Tequivalence& e);
// Line through (x, y) of slope pente clipped to the box and the worlds.
void TraceDroite(TgrapheKor& g, double x, double y, double pente, double xMin, double yMin,
                 double xMax, double yMax, TindiceMonde mondePH);
// Sorts a page's list by increasing ve.
void TriEquivalence(std::vector<Tequivalence>& liste);
// Abscissa range of model curves (miniMod, maxiMod).
void chercheMinMax(TgrapheKor& g);

// TikZ lines of a construction.
std::vector<std::string> LignesTikzEquivalence(const TgrapheKor& g, const Tequivalence& e);

// The names of the construction modes (TligneRappel), as the print and
// LaTeX dialogs caption their table.
inline constexpr const char* NomLigneRappel[] = {"Equivalences", "Tangentes", "Valeurs du modèle", "Réticules",
                                                 "Equivalences", "Delta X",   "Delta Y",           "Pente"};

// The table of the model cursor dialog: 3 columns, rows 0 (names), 1
// (units), then one row per construction of the current page.
std::vector<std::array<std::string, 3>> TableauEquivalences(TgrapheKor& g);

// ---- Storage ------------------------------------------------------------------------------------------

// Lines of a " TANGENTE" block (its section count).
inline constexpr int NbreLignesTangente = 12;
void StoreEquivalence(TecrivainKw3& f, const Tequivalence& e);
// Reads a block of n lines (n >= 10; 10 for older documents): ELectureKw3
// with the reader's message for a count below 10, a world outside 1..10 or
// a kind outside 0..7.
void LoadEquivalence(TlecteurKw3& f, int n, Tequivalence& e);
void StoreXMLEquivalence(pugi::xml_node ANode, const Tequivalence& e);
void LoadXMLEquivalence(pugi::xml_node ANode, Tequivalence& e);
// Marks e not drawable when index1 < index2 does not hold inside 0..N-1.
void VerifieIndexEquivalence(Tequivalence& e, int N);
