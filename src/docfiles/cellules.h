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
//   mm/dd/yyyy when only that reading gives a date ("12/17/2026"; a column
//   of dates is read one way, TordreDates);
// - a time of day hh:mm, hh:mm:ss, hh:mm:ss.fff (or with a comma), or on a
//   12-hour clock with its marker ("10:15:30 PM", "7:04 am", "11:59 p.m.";
//   12 AM is midnight, 12 PM noon);
// - a date then a time, between them a blank or a "T" (ISO 8601), a final
//   "Z" allowed, or an offset from UTC after the seconds ("+01:00",
//   "-0500"): the instant is then read in UTC;
// - degrees and minutes 12°30', 12°30'15"; with angle (a quantity in
//   degrees) also 12 30 15: LitAngle, the rule of a typed angle too;
// - anything else: texte (NaN).
TgenreValeur LitCelluleTableau(std::string_view cellule, double& valeur, bool angle = false);

// A value read: a number, a date or a time.
inline bool EstValeur(TgenreValeur g) { return g != TgenreValeur::vide && g != TgenreValeur::texte; }

// The next cell of a line whose cells are parted by blanks (a run of
// blanks or tabs parts two cells, as a terminal program or a logger
// writes them), from debut: the position after it is returned, and
// cellule what it holds (empty at the line's end). A time of day followed
// by the marker of a 12-hour clock ("11:59:58 PM") is one cell; so is a
// date followed by a time of day ("2026-12-17 23:59:00", "17/12/2026
// 23:59:58", "12/17/2026 11:59:58 PM"), the instant a logger writes,
// unless heuresAPart (a heading names the date and the time apart: "Date
// Heure Température"). Every reader of such lines cuts its cells so.
std::size_t CelluleEntreBlancs(std::string_view ligne, std::size_t debut, std::string_view& cellule,
                               bool heuresAPart = false);
// A row of a table whose cells are parted by blanks alone, as a terminal
// program or a logger writes it: no ';' nor tab, two cells or more
// (CelluleEntreBlancs), each a value, one of them a date or a time
// ("2026-12-17 23:59:00 25,0", "12/17/2026 11:59:58 PM 25.0"). The reader
// of such tables reads it, whichever way it came in (a .csv too).
bool LigneHorlogeEntreBlancs(std::string_view ligne);
// The kinds of a row's cells (LitCelluleTableau), cut as every reader
// cuts them: at sep (';', tab or ','; a field in double quotes as
// ChampSuivant reads it), or between blanks when sep is ' '
// (CelluleEntreBlancs, a date with its time one cell unless heuresAPart).
std::vector<TgenreValeur> GenresDesCellules(std::string_view ligne, char sep, bool heuresAPart = false);
// A kind of a clock: a date, a time of day or a date with time.
inline bool GenreHorloge(TgenreValeur g) {
  return g == TgenreValeur::date || g == TgenreValeur::heure || g == TgenreValeur::dateHeure;
}
// A row of values alone (cells without a value aside), a date or a time
// among them, cut at the separator it holds, else between blanks: a
// logger's row ("2026-12-17 23:59:00;25,0"; not a label beside a date,
// "Date,01/01/2024").
bool LigneAvecHorloge(std::string_view ligne);
// A decimal point in a line: a '.' outside its dates and times (not the
// milliseconds of "7:34:48.250 PM", nor the marker "p.m.").
bool PointDecimal(std::string_view ligne);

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

// The order of day and month in a column of dates written day and month
// first, alike on every reader of tables: day/month, the French way,
// unless only month/day makes every cell a date (a second field above 12,
// as phones and English spreadsheets write "12/17/2026 10:15:30 PM").
// When both readings make every cell a date and the column differs
// between them, the reading under which the rows' dates increase is taken
// when only one does; else a column of one day is read day/month (its
// times are the same either way), else the reading whose dates span fewer
// days (a logger records a stretch of days: 3/5..3/9 spans 4 days read
// month/day, 4 months read day/month); only when both span as many days
// is the user asked (questionDatesMoisJour, with
// the column's name, a cell and its two dates: yes month/day, no the
// day/month the program reads). When neither reading makes every cell a
// date, the column is read day/month and the cells that only read
// month/day are cells without value, told (SignaleCellulesIllisibles). A
// column holding a date written year first, or with an offset from UTC,
// is left as read.
inline constexpr const char* questionDatesMoisJour =
    "Les dates de « %s » se lisent de deux façons : « %s » est le %s (jour/mois) ou le %s (mois/jour, à "
    "l'américaine).\nLire ces dates mois/jour/année ?\n(Non : jour/mois/année)";
class TordreDates {
public:
  // A cell that LitCelluleTableau read as a date or a date with time, in
  // the row ligne of the column's values.
  void note(std::string_view cellule, std::size_t ligne);
  // The column's n values, as LitCelluleTableau read them, turned to
  // month/day when the column reads so; nom names the column in the
  // question.
  void applique(double* valeurs, std::size_t n, std::string_view nom) const;

private:
  bool jourMois_ = false, deux_ = false, autre_ = false;
  std::string exemple_, exempleMoisJour_;
  std::vector<std::size_t> lignesMoisJour_;  // rows of the cells that only read month/day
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
// names the quantity Temperature whichever way the table came in. A word
// of the formulas (a function's name in any case, j, pi) takes a 1 after
// it: "Abs" names Abs1.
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
// cut it into the table's columns, the first one a value (a comma
// ending it, as a separator may end every row, cuts none).
char SeparateurDeLigne(std::string_view ligne, char sep, int colonnes);

// A line of a table's rows: numbers alone (between blanks or separators,
// cells without a value among them: ValeursEntreBlancs),
// or cells between ';', tabs or ',' (quoted or not) of which one at least
// holds a value, the others texts or nothing; a line of ';' or tabs cut at
// its commas only when its first cell is then a value. A heading, a units
// row, a title hold no value ("\u00B10,01;\u00B10,1" neither).
bool LigneDeValeurs(std::string_view ligne);
// Cells between blanks, two or more, each a value or a cell without one
// ("nan", as numpy's savetxt writes it), one value at least, no ';' nor
// tab: a row of numbers between blanks.
bool ValeursEntreBlancs(std::string_view ligne);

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

// The names and units of a heading whose titles stand between blanks
// ("Température Période", "t (s) x (m)", "t/s x[m]", numpy's "# t x"),
// read alike by every reader of tables: each name from a letter on, its
// letters and digits (accented ones too), its unit in brackets or after
// '/' right after it; what stands between (a comment's '#', quotes,
// signs) passed over. At most maximum names, as written (each reader
// then makes its quantity's name of it).
void NomsEntreBlancs(std::string_view ligne, std::vector<std::string>& noms, std::vector<std::string>& unites,
                     std::size_t maximum);

// A line of a table typeset in LaTeX, as a teacher copies it from a
// document's source: cells between '&', each row ended by "\\" (the last
// row may go without, its cells then between " & "), several rows on a
// line or one, rules before or after them. Every text reader of tables
// reads such a row as the row of a tab table: its cells between tabs (a
// row of one cell: a tab after it, the one column of its table), each out
// of its math and its marks ("$t$ (s)": t (s); "$0{,}52$": 0,52;
// "12\,000" and "12~000": 12 000; "\%": %; "$\sigma$": σ; "$^\circ$C":
// °C; "\textbf{t}": t), siunitx's units and numbers read so
// ("\si{\metre\per\second}" and "\unit{...}": m/s; "\num{1,2e-3}":
// 1,2e-3; "\SI{12}{\milli\ampere}": 12, the unit being the heading's).
// The rows of a line come one per line of the text written ('\n' between
// them: the readers make each a line). A row of headings over groups of
// columns ("\multicolumn{2}{c}{Mesures}") is a title line (its texts
// between blanks); "\caption{...}" is a title line of its text. The
// frame's other lines (\begin, \end, \hline, \toprule, \midrule,
// \bottomrule, \cline, \label, \centering) are blank lines: none of the
// table's. The line is rewritten in place; its new size, never larger, is
// returned, the line of no LaTeX table left as it is.
std::size_t LigneLatex(char* texte, std::size_t taille);
// The line holds a backslash or an '&': LigneLatex may change it (the
// readers look no further at the others).
inline bool PeutEtreLatex(std::string_view ligne) {
  return ligne.find('\\') != std::string_view::npos || ligne.find('&') != std::string_view::npos;
}

// A comment's line of a table's text, as numpy's savetxt writes its header
// ("# Mesures du 17/12", "# t x", "# s m"; "% t x" with comments="%"): the
// mark, first on the line, then a blank or a tab or nothing. Every text
// reader of tables reads the line without the mark and the blanks after it
// (where the lines are cut, as LigneLatex), its words then a title, the
// names or the units as in any table. The line is rewritten in place; its
// new size is returned.
inline bool LigneCommentaire(std::string_view ligne) {
  return !ligne.empty() && (ligne[0] == '#' || ligne[0] == '%') &&
         (ligne.size() == 1 || ligne[1] == ' ' || ligne[1] == '\t');
}
std::size_t SansMarqueCommentaire(char* texte, std::size_t taille);

// The name and unit of a column's title, read alike by every reader of
// tables: "name (unit)" (not a function's argument, "ln(k)"), "name
// [unit]", "name en unit", "name in unit"
// (the unit one word, at the end or before a comment in brackets: "y en mV
// (voie 2)"); the unit words of instruments' exports
// read as units (Second: s, Volt: V, degrees: °; undefined: none); a
// comment's "# " before it passed over (numpy's "# t (s)"). True
// when the title gives its unit so; "(max)" is no unit. Without a unit the
// title is the name.
// Names and units trimmed; the readers clean the names their own way.
bool LitTitreColonne(std::string_view titre, std::string& nom, std::string& unite);
// A cell of a units row under the names, read alike by every reader of
// tables: trimmed, out of its brackets ("(s)", "[V]"), the unit words of
// instruments' exports read as units as in a title (second: s, Volt: V,
// Volt²: V2, degrees: °; undefined: none); a logger's clock mark, s.
std::string UniteDeCellule(std::string_view cellule);
// The words of a line between runs of blanks.
void DecoupeEntreBlancs(std::string_view ligne, std::vector<std::string_view>& mots);
// Under the names of a table whose blanks separate its columns ("t x",
// or one name over such rows), a line of as many units ("s m", "(s)"):
// its units row, neither a title over the names nor a row of values.
bool LigneDUnitesSousLesNoms(std::string_view noms, std::string_view unites);
// A line of names between blanks over a row of cells between blanks names
// its columns: one name (the first column's), or as many as the row has
// cells, or one fewer (the last left without a name). Else it is a title
// over the table ("Mesures du 26 mai" over 29 numbers).
bool NomsDesCellulesEntreBlancs(std::string_view noms, std::string_view rangee);
// A heading between blanks whose first cell is empty, as a data frame
// written with its index writes it (" t x", " \"t (s)\" \"x (m)\"" over "0
// 0.0 1.25"): the line begins with a blank and names one column fewer than
// the row has cells. The first column is the one without a name.
bool PremiereColonneSansNom(std::string_view noms, std::string_view rangee);
// A units row's cell that marks a logger's clock column ("_Time_1"): the
// column is t, in seconds.
bool CelluleDeLHorloge(std::string_view cellule);
// The names of a table's columns, with the cells of its units row: the
// first column marked as the logger's clock is named t, unless a column
// is named so already. Every reader names the columns so before it
// places or makes them.
void NommeColonneDeLHorloge(std::vector<std::string>& noms, const std::vector<std::string>& unites);
