// One cell of a text table read the one way every reader of tables reads
// it (the .csv and .txt files, the clipboard, the macro commands): what it
// holds and its value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/litnombre.h"

// What a cell holds. Dates and times are day numbers (days from 30 December
// 1899, the time of day as the fraction of a day).
enum class TgenreValeur : std::uint8_t { vide, nombre, date, heure, dateHeure, texte };

// The cell read:
// - blank, "NaN", "INF", a spreadsheet's error value ("#DIV/0!",
//   "#VALEUR!", "#N/A", "Err:502"): vide (NaN);
// - a number: sign (a hyphen, or the typeset minus U+2212), digits, a decimal point or comma, an exponent; its
//   digits may be grouped by three with a blank, a no-break space (U+00A0)
//   or a narrow no-break space (U+202F) ("12 000", "2 250,5");
// - a date dd/mm/yyyy (or dd/mm/yy, dd-mm-yyyy), yyyy-mm-dd or yyyy/mm/dd;
// - a time of day hh:mm, hh:mm:ss, hh:mm:ss.fff (or with a comma);
// - a date then a time, between them a blank or a "T" (ISO 8601), a final
//   "Z" allowed, or an offset from UTC after the seconds ("+01:00",
//   "-0500"): the instant is then read in UTC;
// - degrees and minutes 12°30', 12°30'15"; with angle (a quantity in
//   degrees) also 12 30 15: LitAngle, the rule of a typed angle too;
// - anything else: texte (NaN).
TgenreValeur LitCelluleTableau(std::string_view cellule, double& valeur, bool angle = false);

// A value read: a number, a date or a time.
inline bool EstValeur(TgenreValeur g) { return g != TgenreValeur::vide && g != TgenreValeur::texte; }

// The kind of a column, from its cells as they come: the first value or
// text met decides; empty cells decide nothing. A text cell in a column of
// values (a summary line "Moyenne;3,4", a note under the table) is not a
// row of the table: the reader ends the table there.
struct TgenreColonne {
  TgenreValeur genre = TgenreValeur::vide;
  // Notes the cell of a row; false when it cannot belong to this column (a
  // text in a column of values, a number in a column of dates or times).
  bool note(TgenreValeur g) {
    if (g == TgenreValeur::vide) return true;
    if (genre == TgenreValeur::vide) {
      genre = g;
      return true;
    }
    if (genre == TgenreValeur::texte) return true;  // a notes column takes anything
    if (g == TgenreValeur::texte) return false;
    return true;
  }
  bool texte() const { return genre == TgenreValeur::texte; }
};

// The lines a reader did not read after the rows of its table (a summary,
// notes): the user is told how many, and the first of them.
inline constexpr const char* messageLignesNonLues =
    "Fin du tableau avant la fin du texte : %d ligne(s) non lue(s), à partir de « %s »";
void SignaleLignesNonLues(long long lignes, std::string_view premiere);

// The quantity name of a column's title, alike on every reader of tables:
// ASCII and Greek letters and digits kept; the accented Latin letters
// without their accents (é è ê ë -> e, À -> A, î -> i, ç -> c...), which
// are no letters of a name; every other character dropped. "Température"
// names the quantity Temperature whichever way the table came in.
std::string NomAlphaNum(std::string_view s);
// The letter of an accented Latin letter without its accent (é: e, Ç: C);
// 0 for any other character.
char LettreSansAccent(char32_t c);

// The field of a line that starts at debut, up to the separator sep (its
// position is returned, or the line's size): a field in double quotes may
// hold the separator, and a doubled quote stands for one (the field is
// then copied into tampon).
std::size_t ChampSuivant(std::string_view ligne, char sep, std::size_t debut, std::string_view& champ,
                         std::string& tampon);

// The separator of one row of a table whose separator is sep and whose
// rows have `colonnes` cells: a row edited by hand may hold commas where
// the others hold semicolons or tabs; it is read by its commas when they
// cut it into the table's columns, the first one a value.
char SeparateurDeLigne(std::string_view ligne, char sep, int colonnes);

// A line of a table's rows: numbers alone (between blanks or separators),
// or cells between ';', tabs or ',' (quoted or not) of which one at least
// holds a value, the others texts or nothing; a line of ';' or tabs cut at
// its commas only when its first cell is then a value. A heading, a units
// row, a title hold no value ("\u00B10,01;\u00B10,1" neither).
bool LigneDeValeurs(std::string_view ligne);

// The separator a line holds outside double quotes: ';', then tab, then
// ','; 0 when none.
char SeparateurHorsGuillemets(std::string_view ligne);

// A title a spreadsheet writes in the first cell of a line over its table
// ("Chute libre;;"): the line's first cell a text, its other cells empty,
// and the next line that is not blank (suivante) names two columns or
// more, no value among them. Not the names of the table.
bool TitreSurUneCellule(std::string_view ligne, std::string_view suivante);

// The lines at the top of a text that are none of its table's: an
// instrument's settings or a title block ("Source,CH1", "Vertical
// Scale,5.00E-01"), then a blank line, then the table's names over its
// first row (a row begins with a value; a blank line between the names
// and the rows parts nothing). Their count, from the first lines of the
// text; 0 when no blank line parts such lines from the names.
int LignesAuDessusDesNoms(const std::vector<std::string_view>& lignes);

// Cells of a row that hold a text under a column's values, its first cell
// aside (a label there ends the table): read without a value, and told once
// with their count and the first of them.
inline constexpr const char* messageCellulesIllisibles =
    "%d cellule(s) illisible(s) lue(s) sans valeur, à partir de « %s »";
void SignaleCellulesIllisibles(long long cellules, std::string_view premiere);

// The records of a table's text: a field in double quotes may hold line
// breaks (a spreadsheet's cell typed over several lines), and its record
// goes on over the next lines until the field closes. A field opens at the
// start of the line or after ';', a tab or ','; a doubled quote inside
// stands for one. Every text reader of tables cuts its records so
// (TlignesFichier, TlignesTableau), at most MaxLignesEnregistrement lines
// each: a quote never closed leaves its line alone.
inline constexpr int MaxLignesEnregistrement = 64;
struct TguillemetsEnregistrement {
  bool dedans = false;      // the piece read ends inside a quoted field
  bool saut = false;        // a line break met inside a quoted field
  bool debutChamp = true;   // at the start of a field
  // Reads the next piece of the record (a line, without its break).
  void lit(std::string_view morceau);
};
// The lines of one record joined in place: each line break inside (CR LF,
// LF, CR) becomes one blank. The record's new size.
std::size_t JointLignes(char* texte, std::size_t taille);

// The name and unit of a column's title, read alike by every reader of
// tables: "name (unit)", "name [unit]", "name en unit", "name in unit"
// (the unit one word, at the end or before a comment in brackets: "y en mV
// (voie 2)"); the unit words of instruments' exports
// read as units (Second: s, Volt: V, degrees: °; undefined: none). True
// when the title gives its unit so; "(max)" is no unit. Without a unit the
// title is the name.
// Names and units trimmed; the readers clean the names their own way.
bool LitTitreColonne(std::string_view titre, std::string& nom, std::string& unite);
// A cell of a units row under the names, read alike by every reader of
// tables: trimmed, out of its brackets ("(s)", "[V]"), the unit words of
// instruments' exports read as units as in a title (second: s, Volt: V,
// Volt²: V2, degrees: °; undefined: none).
std::string UniteDeCellule(std::string_view cellule);
