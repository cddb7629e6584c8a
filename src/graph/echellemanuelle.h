// The manual scale dialog of a graph without its widgets (TzoomManuel): a
// grid of one row per defined world (and one for the model time range when
// no axis shows the first quantity) where the user types the minimum,
// maximum, graduation step and number of divisions; OK fixes ("blocks") the
// graph's scale with them, "Echelle &Auto." returns it to automatic scaling.
// The Qt dialog shows the cells held here and hands every typed text to
// StockeCellule.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "graph/graphker.h"

class TecrivainKw3;
class TlecteurKw3;

// Result of a modal dialog.
enum TresultatModal : std::uint8_t { mrNone, mrOk, mrCancel, mrNo };

inline constexpr const char* texteAutoGraduation = "Auto";
inline constexpr const char* suffixeTempsModele = " (Mod)";
inline constexpr std::array<const char*, 5> titresEchelleManuelle = {"", "Minimum", "Maximum", "Grad.",
                                                                     "Nbre div."};

class TzoomManuel {
public:
  // The graph edited in place (not owned).
  TgrapheKor* Echelle = nullptr;

  // One row per world 0..10 and the time row, plus the header row 0.
  static constexpr int nbreLignesMax = NbreMondes + 2;
  // X[r][k]: row r, column k = 1 minimum, 2 maximum, 3 step, 4 divisions.
  std::array<std::array<double, 5>, nbreLignesMax> X{};
  // Grid row of each defined world, -1 for the others.
  std::array<int, NbreMondes> Ligne{};
  int LigneTemps = -1;
  // Texts of the grid (rows 0..nbreLignes - 1, columns 0..4).
  std::vector<std::array<std::string, 5>> cellules;
  int nbreLignes() const { return static_cast<int>(cellules.size()); }

  bool autoTick = true;            // "Graduation automatique"
  bool memeZero = false;           // "Zéros Y identiques"
  bool memeZeroVisible = true;
  bool zoomAutoVisible = false;    // "Echelle &Auto."

  // Fills the grid from the graph.
  void FormActivate();
  // Text given to the cell editor.
  std::string TexteEditeur(int colonne, int ligne) const;
  // A data cell left or validated with text: stored in X when it is a
  // number; otherwise the cell shows the last stored value again (column 4
  // as the rounded integer). False when the text was refused.
  bool StockeCellule(int colonne, int ligne, const std::string& texte);
  // A cell may be chosen: with automatic graduation, columns 0..2 only.
  bool SelectionPermise(int colonne, int ligne) const;
  static bool CelluleDonnee(int colonne, int ligne) { return colonne > 0 && ligne > 0; }
  void AutoTickClick(bool coche);
  // OK: the typed limits imposed on the graph's worlds.
  void OKBtnClick();
  // "Echelle &Auto.": the graph back to automatic scaling; mrNo.
  TresultatModal ZoomAutoClick();

private:
  void ecritColonnesGraduation(int ligne);
};

// The manual scale dialog shown modally on a graph, for a window that lies
// below the graph window's layer; its result (mrCancel without it).
// Installed by the graph window's Qt layer.
extern std::function<TresultatModal(TgrapheKor&)> dialogueEchelleManuelle;

// What the graph windows do after the dialog: on mrOk or mrNo the scale is
// to be searched again (gmEchelle), world 0 defined only after OK; true when
// the graph is to be drawn again.
bool ApresZoomManuel(TgrapheKor& g, TresultatModal resultat);

// A manual scale belongs to the quantities it was set for: once the graph
// draws other quantities than avant (its slots before the change), the
// abscissa goes back to automatic scaling when another quantity runs along
// it, the ordinates when another quantity is drawn on one of their worlds.
// A zoom frees the changed axis the same way; the other keeps its limits.
// True when another quantity runs along the abscissa.
bool LibereEchelleAutresGrandeurs(TgrapheKor& g, const TListeY& avant);

// The imposed scale of a graph in the documents: the limits, step and
// divisions of worlds 0..2 and the automatic graduation, as the
// sub-section "DEFAUT" of a text document and the elements "DEFAUT"
// (attribute Index, MinD, MaxD, Delta, NTicks) of an XML document. Written
// only while the scale is imposed or zoomed; read back, it is imposed.
inline constexpr int NbreMondesImposes = 3;
inline bool EchelleImposee(const TgrapheKor& g) { return g.useDefaut || g.useDefautX || g.useZoom; }
void EcritEchelleImposee(TecrivainKw3& f, const TgrapheKor& g);
// The L lines of a DEFAUT sub-section (its line just read). A value
// outside its type raises ELectureKw3.
void LitEchelleImposee(TlecteurKw3& f, TgrapheKor& g, int L);
void EcritEchelleImposeeXML(pugi::xml_node element, const TgrapheKor& g);
// One DEFAUT element into its world (the limits kept in mini and maxi until
// AppliqueEchelleImposeeXML); true when it gave a minimum.
bool LitEchelleImposeeXML(pugi::xml_node defaut, TgrapheKor& g);
// After the DEFAUT elements of a document: the scale imposed on the limits
// read.
void AppliqueEchelleImposeeXML(TgrapheKor& g);
