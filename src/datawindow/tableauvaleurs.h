// The value table of the data window (its Tableau tab): one column per
// variable (two when uncertainties are shown), row 0 the titles, row 1 the
// units, row r >= 2 the point r - 2, column 0 the point numbers; in entry
// mode one more row where a new point is typed. Every cell is formatted from
// the current page when asked for and parsed back into the page when left:
// nothing is kept here but the layout of the last rebuild. The data window
// shows this grid; the macro GET|GRID copies it.
#pragma once
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "numeric/grilletexte.h"

class Tgrandeur;
class Tpage;

// Options of the table: "Permission de modifier les données" (DataModif)
// and the automatic proposal of the next value of a keyboard document
// (IncrementAuto). The shell sets them from the settings.
extern bool DataModif;
void FixeDataModif(bool permis);
extern bool IncrementAuto;

// Entry mode: keyboard (0), file (1) or pasted (3) documents, or DataModif.
bool ModeSaisie();

// Columns 0..255 of a grid that accept editing.
using TcolonnesPermises = std::bitset<256>;

// The key filter of the grids (value table and page constants) for a cell
// of quantity g: false when the key is dropped; touche may be rewritten (the
// numeric filter turns ',' and '.' into the decimal separator). triAfaire
// is set when the key may change the order of the rows.
bool FiltreToucheGrille(char32_t& touche, const Tgrandeur& g, bool& triAfaire);
// The message of a text typed in a number cell that is not a number.
inline std::string MessageValeurIncorrecte(const std::string& texte) {
  return "'" + texte + "' n'est pas une valeur numérique correcte";
}

// Why a value typed as the uncertainty of g is not taken, and where that
// uncertainty is given instead; empty when a typed uncertainty is kept (an
// experimental quantity without an uncertainty expression, a document-wide
// constant set by a number in the sheet). Every grid of the window asks it.
std::string RefusIncertitude(const Tgrandeur& g);

// The display scaling of g brought back to none (PuissAff 0, CoeffAff 1).
void RazPrefixe(Tgrandeur& g);
// A prefix may be chosen for g: a unit that is correct, has a symbol, is
// neither given by the data nor partial, a number format other than fDefaut
// and the four date and duration formats, and g not a text quantity.
bool PrefixePossible(const Tgrandeur& g);
// PuissAff and CoeffAff from the largest absolute value m (see
// PuissanceAffichage), corrected by the unit's own power when asked.
void FixePrefixe(Tgrandeur& g, double m, bool correctionUnite = true);

// The first editable column after c (below colonnes) of a grid; -1 when none.
int ColonneEditableSuivante(const TcolonnesPermises& permises, int c, int colonnes);

// Largest absolute value among the valid numbers of v[0..n-1] (NaN and
// infinities left out); 0 when none.
double MaxAbsValide(const double* v, int n);
// Display power of ten of a largest value m of a quantity whose unit carries
// its own power p: 3 × ⌊log10(1.001·m)/3⌋, corrected by p (0 for m ≤ 0).
int PuissanceAffichage(double m, int p);

// What the validation of a cell did.
struct TvalidationCellule {
  bool stocke = false;   // a value or text went into the page
  bool ajout = false;    // a point was appended
  bool erreur = false;   // the text did not parse: the cell shows its stored text again
  std::string message;   // the parse error, for the user
  int codeMaj = -1;      // update code sent (-1: none)
};

class TtableauVariab {
public:
  // Uncertainty columns shown (DeltaBtn / DeltaParamBtn down).
  bool delta = false;
  // Editable columns of the parameter grid (0) and of this table (1).
  std::array<TcolonnesPermises, 2> ColPermise;
  int DerniereColVariab = 0;
  bool MajGridVariab = true;
  bool MajWidthsVariab = false;
  bool triTexte = false;
  int MesureCourante = 0;
  // Texts of the entry row kept across one rebuild after a deletion.
  std::vector<std::string> SauveLigne;
  bool SauveLigneCourante = false;

  // Layout of the last rebuild.
  bool saisie = false;
  bool tousChiffres = false;  // values with their own digits (TreglagesTableau)
  int colonnes = 0;
  int lignes = 0;
  int largeurCol0 = 2;  // in units of largeurCar
  int generation = 0;   // counts the rebuilds (a view resets when it changes)

  int k() const { return delta ? 2 : 1; }
  // The quantity of column c (127 for column 0 or none); incertitude: the
  // column holds its uncertainties.
  int GrandeurColonne(int c, bool& incertitude) const;
  // Editable columns and display prefixes, one pass over each column.
  void PrepareColonnesVariab();
  // The rebuild, when MajGridVariab is set: column preparation, sizes.
  // True when rebuilt.
  bool TraceGridVariab();
  // Number of the entry row (-1 outside entry mode).
  int LigneSaisie() const;
  // The text of cell (c, r): titles and units in rows 0 and 1, point
  // numbers (or the sort text) in column 0, values and uncertainties below;
  // the entry row shows the kept texts after a deletion, else the value
  // stored after the last point (a proposal).
  std::string TexteCelluleVariab(int c, int r) const;
  bool ColonneEditable(int c) const { return c >= 0 && c < 256 && ColPermise[1].test(static_cast<std::size_t>(c)); }
  // The hint over cell (c, r): the point rows tell the popup menu and F2
  // (and the header's double click for an editable column); the headers
  // the double click, and the quantity's expression when it has one.
  std::string AideCelluleVariab(int c, int r) const;
  // The key filter of the table for cell (c, r).
  bool ToucheAcceptee(char32_t& touche, int c, int r) const;
  // Validation of cell (c, r) holding texte (the cell editor's text).
  TvalidationCellule ValideCelluleVariab(int c, int r, const std::string& texte);
  // Stores a text as the cell would (Paste); false when nothing was stored,
  // refus then telling why when typing would (RefusIncertitude).
  bool SetValeurVariab(int c, int r, const std::string& texte, std::string* refus = nullptr);
  // Where Enter goes from (c, r); pointsChanges: the validation appended.
  void CelluleSuivante(int& c, int& r, bool pointsChanges) const;

  // Selection with the mouse: press cell (cp, rp), current cell (c, r).
  struct Tselection {
    bool vide = true;
    int colonne1 = 0, ligne1 = 0, colonne2 = 0, ligne2 = 0;
  };
  Tselection SelectionneLignes(int cp, int rp, int c, int r) const;
  // Deletes rows ligne1..ligne2 of the grid (after the confirmation
  // "Suppression des données sélectionnées"); keeps the entry row's texts
  // in keyboard origin; code 23. False when refused.
  bool SupprimeLignesGrille(int ligne1, int ligne2);
  // "RàZ": the current page emptied after "Effacement de la page courante",
  // its entry row too (nothing typed before stays shown there).
  bool RazPage();
  // Leaving the grid: no sort held any more, the current page sorted when
  // it is marked to be; code 2. True when sorted.
  bool QuitteGrille();
  // The cursor on row r of the grid. While it stays in the grid the page's
  // sort waits (pageTriRetenu, editing/lignes.h): the rows keep their
  // places under the cursor, so that rows typed over one after the other
  // are each the one the user sees; leaving the grid sorts them.
  void LigneCourante(int r);
  // The table no longer holds a sort (the window goes), nothing sorted.
  void LacheLigne();
  // The row the cursor was last reported on (-1: none).
  int ligneCourante = -1;
  // Update code 14: the grid row of point, -1 when it does not exist.
  int SelectionPoint(int point);

  // The whole table as texts.
  TgrilleTexte Grille();

private:
  // Rows deleted or the page emptied: code 23, the table rebuilt, the
  // document modified.
  void apresEffacement();
  // The entry row of page p (its point `point`, just after the last)
  // emptied in every variable.
  static void videLigneSaisie(Tpage& p, int point);
};

// The value table with the uncertainties shown or not (entry row left out).
struct TreglagesTableau {
  bool delta = false;
  bool saisie = false;
  // Every value with its own digits (up to 15 significant), in the table's
  // form otherwise: what the table's "Copier" hands on.
  bool tousChiffres = false;
  // A column whose neighbouring values, different, would be written alike
  // (times 2460300.123, 2460300.373 d at 4 digits) is written with the
  // digits that tell them apart: what a LaTeX table keeps.
  bool distincts = false;
};
TgrilleTexte TableauValeurs(const TreglagesTableau& r = {});

// Sorts every page by quantity index (sort dialog, graph window): an
// experimental quantity becomes the first column; update code 9.
void TrierVariables(int index);

// Installs the value table as the table that the macro GET|GRID copies.
void InstalleTableauValeurs();

inline constexpr const char* messageSuppressionSelection = "Suppression des données sélectionnées";
inline constexpr const char* messageEffacementPage = "Effacement de la page courante";
