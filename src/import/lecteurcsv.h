// The state of one read of a delimited text file, shared by the generic
// table reader and the instrument layouts (internal to the import readers).
#pragma once
#include <array>
#include <bitset>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/tables.h"
#include "docfiles/cellules.h"
#include "import/contrat.h"
#include "numeric/formatregional.h"

inline constexpr int MaxColonnesCSV = 100;
// Bytes kept of one cell (a name, a unit, a number or a date needs far less).
inline constexpr std::size_t LongueurMaxCelluleCSV = 1 << 16;

struct TlecteurCSV {
  TlignesFichier fichier;
  char delimiteur = ',';
  std::vector<std::string> cellules;
  // Per cell of the line at hand: what it holds and its value, read once
  // (LitCelluleTableau).
  std::vector<TgenreValeur> genres;
  std::vector<double> valeurs;
  // Per column: its kind, from the rows read (a notes column is text).
  std::array<TgenreColonne, MaxColonnesCSV + 1> genresColonnes{};
  // Per column: the order of day and month of its dates.
  std::array<TordreDates, MaxColonnesCSV + 1> ordresDates{};
  int nbreCellules = 0;
  // Cells of the table's first row (0 before the rows).
  int colonnesLignes = 0;
  std::size_t octetsLigne = 0;  // bytes of the last line read by litLigne
  bool finDonnees = false;
  bool ligneDonnees = false;
  std::array<std::string, MaxColonnesCSV + 1> noms, unites;
  std::array<int, MaxColonnesCSV + 1> colonne{};
  // Columns of a merged table that hold the uncertainties of their quantity.
  std::bitset<256> colonnesIncertitude;
  // Columns of a merged table read under quantities made for them.
  std::bitset<256> colonnesNouvelles;
  // Columns the heading names (a cell of the heading not blank).
  std::bitset<MaxColonnesCSV + 1> colonnesTitrees;
  bool uniteTrouvee = false;
  TFormatSettings reglagesIso = FormatSettings;
  std::string commentaire;
  bool avecEnTete = false;
  bool uneColonne = false;  // no line holds a separator: one column
  bool enteteUnNom = false;  // the heading names the first column alone
  bool virgulesColonnes = false;  // commas between whole numbers read as separating two columns
  // Numbers between blanks with decimal commas, as the user answered
  // (TlignesMilliers): the delimiter is a run of blanks.
  bool blancsSeparent = false;
  // The names stand on a comment's line ("# t x", numpy's).
  bool enteteCommentaire = false;
  // The heading's names are read: a line of words between blanks under
  // them is cut at its blanks (a units row "° mS/cm"), no more read as
  // titles.
  bool nomsLus = false;
  // The heading between blanks leaves its first column without a name (a
  // data frame's index: PremiereColonneSansNom).
  bool premiereSansNom = false;
  bool nouveau = true;
  bool resultat = false;

  // A raw line decoded as its file's text is (TlignesFichier::enUtf8).
  std::string decode(std::string_view octets);
  // Reads the next raw line decoded, without splitting; false at the end.
  bool litLigneBrute(std::string& ligne);
  // Sets the delimiter from a line (';' then ',' then tab; else unchanged).
  void choisitDelimiteur(std::string_view ligne);
  // Splits a decoded line with the current delimiter and double quotes.
  void decoupe(std::string_view ligne, std::vector<std::string>& cellules) const;
  // A row edited by hand may hold commas where the others hold the
  // table's separator: a row read as one cell is cut again at its commas.
  void decoupeAuxVirgules(std::string_view ligne, std::vector<std::string>& cellules);
  // Reads one line: cells, repairs, what each holds; a data line holds a
  // value (a number, a date, a time) in one cell at least.
  void litLigne();
  // After a row, a blank line (a spreadsheet's empty row): the next line
  // when a row of values of as many cells follows, the table going on;
  // else the blank line, the file where it was.
  std::string_view apresLignesVides(std::string_view vide, int cellules);
  std::string ligneVide;  // the blank line apresLignesVides gives back
  // The lines from the one at hand to the end that are not blank (told as
  // not read when a table ends before its text), the first of them.
  long long lignesRestantes(std::string& premiere);
  // The header fields of cell i into noms[i], unites[i].
  void champsEnTete(int i);
};

// Cell repairs of a UTF-8 text read as Windows-1252 (trimmed first).
std::string ReparationCellule(std::string_view cellule);
// What a cell holds, found in one pass over its bytes: text; a number with
// the marks of dates, times or angles (or an empty cell); a plain number.
enum class TgenreCellule : unsigned char { texte, marquee, nombre };
TgenreCellule GenreCellule(std::string_view cellule);
// A cell made of number characters (and the few marks of dates and angles).
bool CelluleNumerique(std::string_view cellule);

// The instrument layouts; each sets L.resultat.
void LitExportMultiSeries(TlecteurCSV& L);
void LitOscilloRecordLength(TlecteurCSV& L);
void LitCameraInfrarouge(TlecteurCSV& L);
void LitOscilloMemoryLength(TlecteurCSV& L);
void LitOscilloDescription(TlecteurCSV& L);
void LitConductimetre(TlecteurCSV& L);
void LitSpectrophotometre(TlecteurCSV& L);
// ValeurApresVirgule: the field after the first comma of ligne (cut before
// the next comma) read by StrToReel; ligne := that field.
double ValeurApresVirgule(std::string& ligne);
