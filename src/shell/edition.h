// The "&Edition" menu of the main window: which items it offers for the
// focused control, the caption of its undo item, and grid blocks through
// the clipboard as comma text (one line per grid row, CR LF between lines).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "numeric/options.h"

class TtableauVariab;
class Tsauvegarde;

// ---- Comma text ---------------------------------------------------------------

// The cells of one row as comma text: cells separated by commas; a cell that
// holds a blank, a comma, a double quote or a control character is enclosed
// in double quotes, its double quotes doubled.
std::string TexteVirgules(const std::vector<std::string>& cellules);
// The cells of one line of comma text: quoted cells as written, unquoted
// blanks and commas separating cells; "a,,b" holds an empty cell, "a," ends
// with one. An empty line is one empty cell.
std::vector<std::string> CellulesVirgules(const std::string& ligne);
// The cells of one line of a clipboard text pasted into a grid, sep being
// the decimal mark. Under the point, the comma text's cells. Under the
// comma: a line with tabs has a cell between two tabs (blanks around it
// dropped, a quoted cell unquoted); a line without tabs that reads as one
// number is one cell; any other line is comma text. A cell that reads as
// one number with a decimal comma loses the blanks between its groups of
// thousands ("12 000,5" gives "12000,5"). "1,2" is so the number 1,2 under
// the comma, two cells under the point.
std::vector<std::string> CellulesCollees(const std::string& ligne, char sep);
// The lines of a clipboard text (CR LF, LF or CR), a final line end adding
// no line.
std::vector<std::string> LignesTexte(const std::string& texte);

// The clipboard text of a grid block: lines top..bottom, each the comma text
// of cells left..right (cellule(c, r) gives a cell's text) or, under the
// decimal comma (sep), those cells between tabs, every line ended by CR LF. Empty when the block has no cell (a negative bound, right < left
// or bottom < top).
std::string TexteBloc(const std::function<std::string(int c, int r)>& cellule, int gauche, int haut,
                      int droite, int bas, char sep = separateurDecimal);

// ---- Paste into the value table ------------------------------------------------

// Where a paste of nLignes lines, the first one of largeur cells, goes from
// the current cell (c0, r0) of a grid of colonnes x lignes: the block is cut
// at the grid's last column and last row, and at the page's last point
// (grid row 2 + MaxPoints - 1). vide: nothing to paste there.
struct TzoneCollage {
  bool vide = true;
  int derniereColonne = -1, derniereLigne = -1;
  bool coupeeAuMaximum = false;  // lines dropped at the page's point cap
};
TzoneCollage ZoneCollage(int nLignes, int largeur, int c0, int r0, int colonnes, int lignes);

// What a paste tells: cells stored, cells refused, and the one message of
// the paste (empty when nothing was refused or cut).
struct TresultatCollage {
  int stockees = 0;
  int refusees = 0;
  std::string message;
};

// One cell of a paste: stored, or refused; refus says why when the cell
// can tell it (an uncertainty that is not typed: RefusIncertitude).
struct TcelluleCollee {
  bool stockee = false;
  std::string refus;
};

// A grid of the data window as a paste sees it: its size, the validation of
// one cell's text, the title of a column and the label of a row (empty for
// a grid of one row), motLigne naming what a row is ("ligne", "page").
struct TgrilleCollage {
  int colonnes = 0, lignes = 0;
  std::function<TcelluleCollee(int c, int r, const std::string& texte)> colle;
  std::function<std::string(int c)> titre;
  std::function<std::string(int r)> ligne;
  std::string motLigne = "ligne";
};

// A paste into grid g at its current cell (c0, r0): each cell of the zone
// takes the cell of the same place in the text; a line shorter than the
// first leaves the cells past its end as they were. The message names the
// cells refused with a reason, grouped under that reason, then counts the
// others (a computed column, a text that does not read as a value).
TresultatCollage ColleDansGrille(const TgrilleCollage& g, const std::string& texte, int c0, int r0);

// The paste into the value table (SetValeurVariab for each cell).
TresultatCollage ColleDansTableau(TtableauVariab& tableau, const std::string& texte, int c0, int r0);

class TvaleursCoeur;
// The paste into the page constants' grid and into the document-wide
// constants' grid of the Paramètres tab: each cell validated as if typed
// (ValideCelluleParam, ValideCelluleParamGlb).
TresultatCollage ColleDansParametres(TvaleursCoeur& valeurs, const std::string& texte, int c0, int r0);
TresultatCollage ColleDansParametresGlb(TvaleursCoeur& valeurs, const std::string& texte, int c0, int r0);

inline constexpr const char* messageCollageRefuse =
    " cellule(s) non collée(s) : colonne calculée ou valeur illisible";
inline constexpr const char* messageCollageCoupe =
    "Collage limité au nombre maximal de points d'une page (1048576)";

// ---- Menu ------------------------------------------------------------------------

// What has the focus when the menu opens.
enum class TfocusEdition { aucun, edition, grille };

struct TetatMenuEdition {
  bool enteteVisible = true;     // "&En-tête d'impression" and its separator
  bool collerPage = false;       // "Coller page"
  bool reinitialisation = false; // "Réinitialisation"
  bool annulerSuppressionVisible = false;
  std::string annulerSuppression;  // its caption (and UndoBtn's hint)
  bool couper = false, copier = false, coller = false, supprimer = false;
};

// MenuEditionClick. libelleAvant: the undo item's caption as it was (kept
// for the text kinds); pressePapierTexte: the clipboard holds non-empty
// text; grapheActif: the active child window is one whose graph can be
// copied as a picture. Reads pileSauvegarde and NbrePages.
TetatMenuEdition EtatMenuEdition(TfocusEdition focus, bool pressePapierTexte, bool grapheActif,
                                 const std::string& libelleAvant);

// The undo item's caption for a snapshot ("&Annuler suppression de x",
// "... de Page", "... de points", "&Annuler grouper"); the text kinds keep
// libelleAvant.
std::string LibelleAnnulation(const Tsauvegarde& s, const std::string& libelleAvant);
inline constexpr const char* libelleAnnulerSuppression = "&Annuler suppression";
