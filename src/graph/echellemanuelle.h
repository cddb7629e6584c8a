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
#include <string>
#include <vector>

#include "graph/graphker.h"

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

// What the graph windows do after the dialog: on mrOk or mrNo the scale is
// to be searched again (gmEchelle), world 0 defined only after OK; true when
// the graph is to be drawn again.
bool ApresZoomManuel(TgrapheKor& g, TresultatModal resultat);
