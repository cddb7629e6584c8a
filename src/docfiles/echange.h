// The data exchange of the document: text tables that become a new
// document, new pages, points or columns of the current page, and tables
// that leave as text. Every table import meets in TFormDDE: the caller (the
// clipboard commands, the macro server, the acquisition and imaging windows)
// fills `donnees` with the table's lines and calls ImporteDonnees (a new
// document) or AjouteDonnees (new pages of the open document).
//
// Reading rules of a table (lecturetableau.cpp), sections written after the
// data by acquisition programs (sectionstableau.cpp), import into a new
// document (importetableau.cpp), import as new pages and into the current
// page (ajoutetableau.cpp), ephemerides (ephemerides.cpp), export
// (exporttableau.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Tpage;

#include "docfiles/cellules.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/entrees.h"

// Field separator of the text being imported (ordinals stored nowhere).
enum TformatSepare : std::uint8_t { sTab, sBlanc, sComma, sSemiColon };

inline constexpr int MaxColonnesEntete = 32;
inline constexpr int TailleCarteColonnes = 128;

inline constexpr const char* messageFormatFichierIncorrect = "Format fichier incorrect";
inline constexpr const char* messageFichierTropGrand = "Fichier trop volumineux";
inline constexpr const char* messageSansTableau = "Aucune ligne de valeurs : ce texte n'est pas un tableau";
inline constexpr const char* messageFichierBinaire = "Ce fichier n'est pas un tableau de texte (contenu binaire)";
inline constexpr const char* messagePageComplete =
    "Nombre maximum de points atteint (1048576) : la suite du tableau est ignorée";
// A table longer than a page: the user is asked whether to keep its first
// rows, and told how many are left out.
inline constexpr const char* questionLignesIgnorees =
    "Le tableau compte %d lignes de valeurs ; une page en contient au plus %d : les %d dernières lignes "
    "ne seront pas lues.\nLire les %d premières lignes ?";
// The question for a table of `lues` + `ignorees` rows of which the first
// `lues` fit on the page. True when the user keeps them; on No erreurLecture
// is emptied (the user has answered, nothing more is told) and the reader
// gives up.
bool ConfirmeLignesIgnorees(long long lues, long long ignorees);
// The user kept none of a table longer than a page: the text readers give
// up (erreurLecture empty, lectureAbandonnee set).
struct TlectureAbandonneeTableau : std::exception {
  const char* what() const noexcept override { return "lecture abandonnée"; }
};
inline constexpr const char* messageImpossibleDecoder = "Impossible de décoder";
inline constexpr const char* enTeteOrphy = "Données acquises par ORPHY GTS";

// Quantity index of the last column read as a date, a time of day, a date
// with time (127: none).
extern int colonneDate, colonneHeure, colonneDateHeure;

// Colour and marker of each ordinate curve 1..6 (option variables that the
// graph-options section of an imported table writes).
extern std::array<int, 7> couleurCourbe;
extern std::array<int, 7> motifCourbe;

// Scales of the main graph's worlds (0: abscissa, 1..10: ordinates) that an
// imported table sets (graph-options sections, date and time columns). The
// scales belong to the graph engine's graph: the variables graph window
// applies these at the end of the load when `mondesImportes.modifie` is set,
// and clears it.
struct TreglageMonde {
  Tgraduation Graduation = gLin;
  bool zeroInclus = false;
};
struct TmondesImportes {
  std::array<TreglageMonde, 11> monde{};
  bool modifie = false;
};
extern TmondesImportes mondesImportes;

// ---- Dialogs of the imports (hooks with headless defaults) ---------------------------

// Adding a page whose columns do not match the document (TAddPageExpDlg):
// the names of the experimental and text variables, the headings of the
// table. Answers 1 (add), 2 (cancel) or 6 (open as a new document).
// Headless default: 1.
using TdialogueAjoutPage = std::function<int(const std::vector<std::string>& actuelles,
                                             const std::vector<std::string>& ajoutees)>;
extern TdialogueAjoutPage dialogueAjoutPage;

// The column-naming dialog, dialogueNomsColonnes: numeric/entrees.h.

// Back to the headless dialogs and the start state of the import module.
void RazEchange();

// ---- The exchange form ---------------------------------------------------------------

// The lines of a table to import: one block of text and the place of each
// line in it, so that a file of a million lines makes no string per line.
class TlignesTableau {
public:
  TlignesTableau();
  TlignesTableau(const std::vector<std::string>& lignes);
  TlignesTableau(std::initializer_list<std::string_view> lignes);
  TlignesTableau(TlignesTableau&&) noexcept;
  TlignesTableau& operator=(TlignesTableau&&) noexcept;
  ~TlignesTableau();
  // The lines of a text (CR LF, LF or CR ends; no empty last line for a
  // final end), the text kept as it is; a field in double quotes holding
  // line breaks makes one line of its record, each break in it one blank
  // (TguillemetsEnregistrement).
  void decoupe(std::string texte);
  // What chargeFichier did. entier: the file is not a plain file, holds
  // a NUL byte or a double quote (a quoted field may hold line breaks),
  // nothing was kept (the caller reads it whole, its own way).
  enum class Tchargement : unsigned char { lu, illisible, tropDeLignes, entier };
  // The lines of a text file cut as decoupe cuts them, read in blocks: a
  // first pass counts them and checks the text (UTF-8 when the file is
  // valid UTF-8, a byte-order mark dropped, else Windows-1252); then the
  // first 256 KB of lines stay in memory and the others are read again, a
  // block at a time, as they are asked for. repere: a text whose absence
  // from the file the first pass notes (sansRepere).
  Tchargement chargeFichier(const std::string& nom, std::string_view repere = {});
  std::size_t size() const { return nombre_; }
  bool empty() const { return nombre_ == 0; }
  void clear();
  // Line i; read from the file, the line stays valid until a line of
  // another block is asked for.
  std::string_view operator[](std::size_t i) const {
    if (i < lignes_.size()) return std::string_view(texte_).substr(lignes_[i].debut, lignes_[i].taille);
    return ligneFichier(i);
  }
  // Bytes of the text from line i to the end (of a file read in blocks:
  // from the start of the block that holds line i).
  std::size_t octetsDepuis(std::size_t i) const;
  // More lines than MaxLignesTableau: the text was not cut (size() is 0).
  bool tropDeLignes() const { return trop_; }
  // The file read by chargeFichier does not hold its repere (false when
  // that is not known).
  bool sansRepere() const;
  // Every line rewritten by f.
  void transforme(const std::function<void(std::string&)>& f);

private:
  template <class Liste>
  void assemble(const Liste& lignes);
  std::string_view ligneFichier(std::size_t i) const;
  struct Tplace {
    std::size_t debut, taille;
  };
  struct Tlecture;
  std::string texte_;
  std::vector<Tplace> lignes_;  // all the lines, or the first ones of a file
  std::size_t nombre_ = 0;
  bool trop_ = false;
  std::unique_ptr<Tlecture> lecture_;  // the file whose other lines are read on demand
};

// A table of one number a line where numbers hold a comma ("0,25"): the
// comma separates two columns of integers, or it is a decimal comma. Asked
// only when the text reads both ways: no name over the rows, every row two
// whole numbers around a comma (or one whole number).
inline constexpr const char* messageVirgulesColonnes =
    "Les virgules de ce tableau séparent-elles deux colonnes ?\n"
    "(Non : ce sont des virgules décimales d'une seule colonne)";
enum class TvirgulesTableau { sansObjet, colonnes, decimales };
// The reading of the commas of a table's lines, fed a line at a time (the
// text readers and the .csv reader alike, so that no two entries read one
// table two ways). Blank lines pass; the lines above the first number
// that are not numbers are its headings. sansObjet unless every other line
// is one number with at most one comma and no other separator, and one
// line at least holds a comma. A comma before a part that is no whole
// number (1,5E3): decimales. A comma before nothing or a sign ("329,",
// "86,-341"): colonnes, asked when a decimal or a name says one column.
// A heading that names one quantity with its
// unit ("T (s)", "m [g]"), or a name alone ("pH", "Période", "t/s",
// "Temps en s"), says the table is one column: decimales. Names between
// commas above the pairs, or a quoted cell beside a row's comma:
// colonnes. Else (no heading, or a title of several words) both readings
// hold, and the user is asked
// (messageVirgulesColonnes: yes colonnes, no decimales).
class TvirgulesLignes {
public:
  // False once the lines cannot be a table of one number a line.
  bool note(std::string_view ligne);
  TvirgulesTableau lecture() const;
  // Index, among the lines noted, of the heading that names the one
  // quantity (NomDUneColonne; the lines above it are the title); -1 when none.
  int ligneNom() const { return nom_; }

private:
  int lignes_ = 0, nom_ = -1, entetes_ = 0;
  // Fields of the names' line between commas outside double quotes (0 when
  // it holds none): a row that its commas cut into as many is cut so.
  int champsEntete_ = 0;
  bool paires_ = false, simples_ = false, decimales_ = false, autre_ = false, separateurs_ = false, nomUnite_ = false;
  bool cellules_ = false;  // a row of two cells that cannot be one decimal ("329,")
  bool guillemets_ = false;  // a row of two cells, one quoted beside the comma
};
// Rows whose commas stand between numbers grouped by thousands with
// blanks ("765 510,35 725", "241,-85 076"): the commas separate the cells.
// Rows that each read as one number with its decimal comma, as French
// numbers are written ("648 850,348", "3 035,4"), are not of this reading
// (TvirgulesLignes reads them). When every row reads as well as numbers
// between single blanks with decimal commas, as many on each ("344,2 258":
// 344 and 2 258, or 344,2 and 258), the text reads two ways and the user
// is asked (messageVirgulesMilliers: yes the commas separate, no the blanks
// do). Commas in a heading say they separate. Fed a line at a time, as
// TvirgulesLignes, by the text readers and the .csv reader alike.
inline constexpr const char* messageVirgulesMilliers =
    "Les virgules de ce tableau séparent-elles ses colonnes, les blancs groupant les milliers (« 2 258 ») ?\n"
    "(Non : ce sont des virgules décimales, et les blancs séparent les colonnes)";
// lecture(): sansObjet, colonnes or deuxLectures; the answer to the
// question: colonnes or blancs (the blanks separate).
enum class TvirgulesMilliers { sansObjet, colonnes, deuxLectures, blancs };
class TlignesMilliers {
public:
  // False once the rows are read (a line after them that is not a row).
  bool note(std::string_view ligne);
  TvirgulesMilliers lecture() const;

private:
  bool valeurs_ = false, autre_ = false, groupes_ = false, virgule_ = false, enteteVirgules_ = false;
  bool blancs_ = true, unNombre_ = true;
  int mots_ = -1, lignes_ = 0;
};
// deuxLectures asked: colonnes or blancs as answered; the others as they are.
TvirgulesMilliers LectureMilliersChoisie(TvirgulesMilliers lecture);
// The reading over lines held in memory, asked when it reads two ways.
template <class Lignes>
TvirgulesMilliers LectureMilliers(const Lignes& lignes) {
  TlignesMilliers m;
  for (std::size_t i = 0; i < lignes.size(); ++i)
    if (!m.note(std::string_view(lignes[i]))) break;
  return LectureMilliersChoisie(m.lecture());
}
// A line whose commas separate its fields: one of its words (between
// blanks) holds two commas, or a comma beside a date or a time, or a comma
// outside double quotes next to a quoted field, which no decimal comma
// does (a number's blanks, "84 448", and a note's, "élève A", cut the
// words of a row, not its fields).
bool TableauAVirgules(std::string_view ligne);
// A heading "name (unit)" or "name [unit]" of one column (no separator).
bool EnteteNomUnite(std::string_view ligne);
// A heading that names one column: "name (unit)", one word ("pH", "t/s"),
// or "name en unit"; not a title of several words.
bool NomDUneColonne(std::string_view ligne);
// Above a table of one column, a line of several words (its unit aside) is
// its title, not the column's name ("Mesures du 5 mai" over "F (N)").
bool TitreDUneColonne(std::string_view ligne);
// The same reading over lines held in memory.
template <class Lignes>
TvirgulesTableau LectureVirgules(const Lignes& lignes, int* ligneNom = nullptr);
TvirgulesTableau LectureVirgulesChoisie(bool paires, bool simples, bool decimales);
// One line's part in it: 0 nothing to say (blank, heading), 1 a number
// without comma, 2 two whole numbers around a comma, 3 a number with a
// decimal comma, 4 a whole number and a comma before nothing or a signed
// whole number (two cells), 5 two cells, one in double quotes beside the
// comma (`95,"#VALEUR!"`: the comma separates), -1 anything else.
int GenreLigneVirgule(std::string_view ligne);

template <class Lignes>
TvirgulesTableau LectureVirgules(const Lignes& lignes, int* ligneNom) {
  TvirgulesLignes v;
  for (std::size_t i = 0; i < lignes.size(); ++i)
    if (!v.note(std::string_view(lignes[i]))) break;
  if (ligneNom) *ligneNom = v.ligneNom();
  return v.lecture();
}

// ---- Columns of a table merged as a new page -----------------------------------------

// A column of a merged table that no quantity of the document names, stored
// under another quantity: its title as the file writes it, and that
// quantity's name.
struct TcolonnePlacee {
  std::string titre;
  std::string grandeur;
};
inline constexpr const char* messageColonnesPlacees =
    "Colonnes sans grandeur du même nom dans le document, rangées sous une autre grandeur "
    "(leur nom et leur unité ne sont pas repris) :";
inline constexpr const char* questionColonnesPlacees = "Fusionner quand même ?";
// Before a merge is final: the columns stored under another quantity, one
// line each ("σ (mS/cm) → pH"), and the question whether to merge. True
// when there is none or the user says yes; on No the reader gives up
// with erreurLecture empty (the user has said it, nothing more is told)
// and lectureAbandonnee set (docfiles/ecritkw3.h).
bool ConfirmeColonnesPlacees(const std::vector<TcolonnePlacee>& colonnes);

// Where each column of a table merged as a new page goes, decided once for
// every reader (.txt and .csv, the menus, the data table's button, the
// macro command, the clipboard):
// - a name an earlier column bears is first named as File > Open names it,
//   with its column's number ("U (V);U (V)": U and U1), in noms;
// - a column goes under the experimental or text variable of its name
//   (x; the second column titled x under x1), wherever it stands;
// - "sigma_x" is the uncertainty of x;
// - a column with no namesake goes under the first experimental variable
//   that no column takes, told in placees (the user is asked once,
//   ConfirmeColonnesPlacees);
// - when none is left, a new experimental variable of its name (nouvelle).
// A column without a name (a table without heading) goes by its place.
// - a namesake whose title gives another unit, commensurable with its
//   quantity's (L for mL), is converted into the quantity's unit (facteur);
//   in a unit that is not, it is told in placees and the user asked.
// - the table's clock (genres: the kinds of its first row's cells; a date,
//   a time, a date with time) fills the document's time when no column is
//   named so (TempsPourLHorloge, TempsDeLHorlogeFusion): no column goes
//   under it. A clock column never goes under a quantity of numbers: under
//   its namesake, else a quantity of the document of its kind that no
//   column takes (the clock's text of a document opened from a logger's
//   table), else one of its own; nothing asked.
struct TcolonneFusion {
  int grandeur = GrandeurInconnue;
  bool incertitude = false;
  bool nouvelle = false;  // no quantity left: a new one of its name
  double facteur = 1;     // the column's values × facteur: in the quantity's unit
  TgenreValeur genre = TgenreValeur::vide;  // its first row's cell: a clock's when a date or a time
};
std::vector<TcolonneFusion> PlaceColonnesFusion(std::vector<std::string>& noms,
                                                const std::vector<std::string>& titres,
                                                std::vector<TcolonnePlacee>& placees,
                                                const std::vector<TgenreValeur>& genres = {});
// Of the columns placed, how many more the page holds than the document's
// quantities it fills, the clock counted: its columns made new, less the
// document's time it fills (a page's columns that match the document).
int ColonnesEnPlusDeLHorloge(const std::vector<TcolonneFusion>& place);
// The columns of page p read under their placement: each converted into its
// quantity's unit (TcolonneFusion::facteur).
void ConvertitColonnesFusion(Tpage& p, const std::vector<TcolonneFusion>& place);
// The experimental variable nom (unit unite) made for a merged column: the
// pages already there have no value of it (NaN). GrandeurInconnue when the
// table of quantities is full.
int NouvelleColonneFusion(const std::string& nom, const std::string& unite);
// Quantity q holds notes: a text variable other than a clock's (whose
// merged column is read as instants, TempsDeLHorlogeFusion). A column
// placed under it keeps its cells as written, numbers too.
bool ColonneDeNotes(int q);

class TFormDDE {
public:
  // The text lines to import (filled by the caller, emptied by the imports).
  TlignesTableau donnees;

  // ---- Reading rules ----
  void DetecteSeparateur();
  // Names and units of a heading line, one entry per column (32 at most).
  void DecodeEntete(std::string_view ligne, std::vector<std::string>& noms,
                    std::vector<std::string>& unites, bool nomsParDefaut) const;
  // One data line: a new point of the current page (constantes false, through
  // DecodeVariab) or the page's constants (through DecodeConst). False when
  // the line is not a data line.
  bool LitLigneValeurs(bool constantes, std::string_view ligne, int nombre);
  void LitNoms(bool constantes, std::string_view ligne);
  void LitUnites(bool constantes, std::string_view ligne);
  // The cells of a units row: between blanks in a table whose blanks
  // separate its columns, else between its separators.
  void champsUnites(std::string_view ligne, std::vector<std::string_view>& champs) const;
  void LitSignifications(bool constantes, std::string_view ligne);

  // ---- Sections after the data (i: index of the current line of donnees) ----
  bool LitIncertitudes(int& i);
  bool LitVariabTexte(int& i);
  bool LitSectionFichier(int& i);
  bool LitOrigineTemps(int& i);
  bool LitReperes(int& i);
  bool LitOptionsGraphe(int& i);
  // The six readers in their order; false when none handled the line.
  bool LitSection(int& i);

  // ---- Import into a new document ----
  bool ImportePressePapier();
  bool ImporteDonnees();
  // The text file becomes the document; the caller has emptied the document
  // and shows erreurLecture on failure. UTF-8 when the file is valid UTF-8,
  // else Windows-1252.
  bool ImporteFichierTableur(const std::string& NomFichier);
  bool CreeDocumentDonnees();
  // Ephemerides of the IMCCE services (text listing or Miriade form).
  bool ImporteEphemeride(bool Miriade);

  // ---- Import as new pages ----
  void AjoutePressePapier();
  void AjouteDonnees();
  bool AjouteFichierTableur(const std::string& NomFichier);
  // 1: pages added, 2: nothing done, 6: a new document was asked for.
  int AjoutePagesDonnees();
  // The body of AjoutePagesDonnees, without the guard that takes back what a
  // failed append made.
  int ajoutePagesDonnees();

  // An append of an acquisition window's table: each column goes to the
  // quantity of its name, a name the document lacks makes a new variable
  // (with the table's unit), no column is matched by its place.
  bool colonnesParNom = false;
  // The caller asked already whether to add the page: not asked again.
  bool questionPosee = false;

  // ---- Points and columns of the current page ----
  void AjoutePointsPressePapier();
  void AjouteColonnesPressePapier();

  // ---- State of the table being read ----
  TformatSepare avecTab = sBlanc;
  char separateurCSV = '\t';
  std::array<int, TailleCarteColonnes> DecodeVariab{};
  std::array<int, TailleCarteColonnes> DecodeConst{};
  std::array<bool, TailleCarteColonnes> isPrecVariab{};
  std::array<bool, TailleCarteColonnes> isPrecConst{};
  int NbrePrecVariab = 0, NbrePrecConst = 0;
  int NbreVariabAlire = 0;
  bool isOrphy = false;
  double CoeffTempsVellman = 1, CoeffCH1Vellman = 1, CoeffCH2Vellman = 1;
  int ZeroVellman = 0;
  // The page was full during the last read (the message was given).
  bool pageComplete = false;

  void raz();

private:
  // Heading reading shared by the new document and the new pages.
  std::vector<std::string> noms_, unites_;
  std::string titre_;
  // Numbers alone on their lines read as pairs around a comma (two columns,
  // LectureVirgules): a line without one above them is the table's title.
  bool virgulesEnColonnes_ = false;
  // One number a line with decimal commas under a heading "name (unit)":
  // that heading's line (the lines above it are the title), else -1.
  int ligneNom_ = -1;
  // Lines at the top that are none of the table's (LignesAuDessusDesNoms):
  // titles.
  int lignesAuDessus_ = 0;
  // The separator the data lines hold (0: none, one column or blanks).
  char separateurDonnees_ = 0;
  // The data lines hold one number each.
  bool uneColonne_ = false;
  // Numbers with decimal commas between blanks, as the user answered
  // (TlignesMilliers): every blank separates two cells, the cells beyond
  // the names are columns of their own.
  bool blancsSeparent_ = false;
  // The heading being read leaves its first column without a name
  // (PremiereColonneSansNom).
  bool premiereSansNom_ = false;
  // The rows' cells stand between blanks (no separator, more than one
  // column): the cells beyond the names are columns of their own, the
  // lines above the names titles.
  bool cellulesEntreBlancs() const {
    return blancsSeparent_ || (avecTab == sBlanc && separateurDonnees_ == 0 && !uneColonne_);
  }
  // Cells between blanks: the heading names a date and its time apart
  // ("Date Heure Température" over "17/12/2026 23:59:58 25,0"), each its
  // own cell (CelluleEntreBlancs); else a date and its time are one.
  bool heuresAPart_ = false;
  // Sets heuresAPart_ from the count of names of the heading and the table's
  // first row, line i.
  void noteNomsEntete(std::size_t noms, int i);
  // The date, time or date with time (CelluleEntreBlancs) that starts at
  // debut of a line of cells between blanks: its kind and value, fin the
  // position after it; texte when none starts there.
  TgenreValeur celluleHorloge(std::string_view ligne, std::size_t debut, std::size_t& fin, double& v) const;
  // The line i is one of the title lines above the names of a table (a
  // line without the separator of the tab and comma-pair tables, a line
  // above the named heading of one column).
  bool ligneTitre(int i, std::string_view ligne) const;
  // Numbers alone on their lines, some with a comma: two columns of whole
  // numbers or one of decimals (LectureVirgules), read alike by every reader.
  void lisVirgules();
  bool LitEntete(int& i);
  bool SansEntete(int& i);
  // The columns of a data line, counted as they will be read.
  int ColonnesDeLigne(std::string_view ligne) const;
  // The rows from line i are one number each, grouped by thousands or not
  // ("2 190 500"), under one name, a title or nothing: one column.
  bool nombresGroupes(std::size_t i) const;
  // The columns of a table's rows from line i: the most cells the first
  // rows hold (a row whose last cells are empty writes fewer of them).
  int ColonnesDesLignes(int i) const;
  bool LitEnteteVellman();
  void LitDonneesVellman();
  bool EstFormatMinMax() const;
  void LitDefinitions();
  bool LitEntetePointages();
  bool LitEnteteVernier();
  void LitDonnees(int& i, int nombre);
  void LitConstantes(int& i);
  void DateEtHeure();
  void LitDonneesPage(int& i);
  // The columns placed (PlaceColonnesFusion); premiere: the table's first
  // row, whose cells tell the clock's columns.
  void AssocieColonnes(int& nbCol, int premiere);
  // The columns by name (colonnesParNom); false (erreurLecture) when a name
  // is a quantity the document computes.
  bool ColonnesParNom(int& nbCol);
  // The variables named by the columns ColonnesParNom left unmatched.
  void CreeColonnesParNom();
  std::array<bool, TailleCarteColonnes> colonneCreee_{};
  std::vector<TcolonnePlacee> placees_;
  std::vector<TcolonneFusion> placeFusion_;  // the placement of the last merged table
  void cartesExperimentales();
  void stockeValeurs(bool constantes, const double* valeurs, int k);
  // The cells of the notes columns of the row just stored, as texts.
  void stockeTextes(const std::string_view* textes, int k);
  // Each column's kind from the rows read (LitDonnees starts it again).
  std::array<TgenreColonne, TailleCarteColonnes> genresColonnes_{};
  std::array<TordreDates, TailleCarteColonnes> ordresDates_{};  // per column: day and month of its dates
  int premiereLigneDates_ = 0;  // the page's row where they start
  std::size_t ligneDates() const;
  // The table ended at a text under a column's values.
  bool finParTexte_ = false;
  // Cells read without value (a text under values, not first in its row).
  long long illisibles_ = 0;
  std::string premiereIllisible_;
  // Cells of the table's rows (the first row's), for a row written with
  // other separators.
  int colonnesTableau_ = 0;
  // The table read is a merged page (its notes columns get quantities of
  // their own when they fall under quantities of numbers).
  bool fusion_ = false;
  // LitDonnees asks about a table longer than a page (stockeValeurs then
  // says nothing).
  bool questionLimite_ = false;
  // Columns the names line of a new document named.
  int colonnesNommees_ = 0;
  // The line i begins a block of the page's constants (names, units,
  // meanings, then their values), not lines of notes.
  bool blocConstantes(int i) const;
  // The lines from i to the end that no reader took, told to the user.
  void signaleReste(int i, int fin);
};

extern TFormDDE FormDDE;

// How the table of an acquisition window went to the document.
enum class TtransfertTable { ajoutee, nouveauDocument, abandon, echec };

// The table of an acquisition window (lines as `donnees` holds them, its
// columns' names in noms) handed to the document: a new document when none
// is open. Otherwise, when demander, the user first chooses a new page, a
// new document or nothing (dialogueAjoutPage); a page added takes its
// columns by name (colonnesParNom) and, from the page before it, the
// experimental constants its table gives no value for
// (ConstantesPagePrecedente). abandon: the user gave up (at that
// question or at the save question of the open document), nothing changed;
// echec: erreurLecture says why (empty when nothing was said).
TtransfertTable TransfereTableAcquisition(const std::vector<std::string>& lignes,
                                          const std::vector<std::string>& noms, bool demander);
// The names of the document's experimental variables, then of its text
// variables, in order (what dialogueAjoutPage shows as the document's).
std::vector<std::string> NomsVariablesDocument();
// A merged column named as quantity q of the document goes under it, in
// whatever place: q is an experimental or a text variable (a text one
// receives the clock of a table, horloge.h).
bool ColonneHomonyme(int q);

// ---- Helpers shared by the exchange files ----------------------------------------------

// The fields of a line between sep characters; a separator ending the line
// gives no empty last field.
void DecoupeChamps(std::string_view ligne, char sep, std::vector<std::string_view>& champs);
// The number of a field as StrToReel reads it; digits with one '.' or ','
// and an exponent are read directly, without a copy.
double ReelChamp(std::string_view champ);
// A line that holds no cell: characters up to the blank, and the
// separators of a spreadsheet's empty row (";;", ",,").
bool LigneVide(std::string_view ligne);
// The page's comment made of a table's title lines, alike on every way in
// (opened, merged, pasted; .txt and .csv): each line trimmed (blanks, and
// the separators of empty cells at its end), the blank ones left out,
// joined by " - ".
void AjouteTitre(std::string& commentaire, std::string_view ligne);
// Appends "'" + ligne to the data window's calculation memo (when not empty).
void AjouteCommentaire(const std::string& ligne);
// Appends a line to the data window's calculation memo.
void AjouteLigneMemo(const std::string& ligne);
// Reserves room in the page's columns once for that many rows in all (at
// most MaxPoints), so that rows are added without copying the columns again;
// the room is address space only until rows fill it, so an estimate a little
// too large costs no memory. octets: the bytes of text those rows come from; no more rows are
// reserved than they can hold (two bytes per cell), so that a file of empty
// lines reserves nothing large.
void ReserveLignes(Tpage& p, std::size_t lignes,
                   std::size_t octets = std::numeric_limits<std::size_t>::max());
// Largest text file any reader loads (tables, listings, exports): with the
// places of its lines it stays well under 1 GB above the document.
inline constexpr std::uint64_t TailleMaxFichierTexte = 512ull << 20;
// Most lines a text table is cut into (32 pages of a few hundred thousand
// rows; 16 bytes of places each).
inline constexpr std::size_t MaxLignesTableau = std::size_t{1} << 24;

// The bytes of a file, read in one block; false (and no byte) when it
// cannot be read or holds more than tailleMax bytes.
bool LitOctetsFichier(const std::string& nom, std::string& octets,
                      std::uint64_t tailleMax = std::numeric_limits<std::uint64_t>::max());
// A file's text as UTF-8: kept when it is valid UTF-8 (a byte-order mark
// dropped), else read as Windows-1252. False when the file cannot be read.
bool LitFichierTexteUtf8(const std::string& nom, std::string& texte);
// Notes the acquisition program named by a table's first line: nothing
// when the line contains "ORPHY GTS" or names no existing executable file;
// otherwise ProgrammeAcquisition := the line as written. The user's list
// (ListeAcquisition) is never touched: only the options dialog adds to it,
// and a program outside it starts only once the user said yes.
// "Vulmo" in the line sets TracePoint := 1. True when the program was noted.
bool EnregistreAcquisition(const std::string& ligne);
// The bytes of a binary file rather than a text table: a NUL byte, or more
// than one byte in a hundred a control character (other than TAB, line
// ends, form feeds and the end-of-file mark 1A).
bool ContenuBinaire(std::string_view texte);
// Repairs a line of UTF-8 text read as Windows-1252 (Ã© back to é...).
void CorrigeUTF8(std::string& ligne);
// The first 8 lines hold more than 4 markers of the IMCCE ephemerides;
// miriade: "Miriade" met in one of the lines read.
bool EstFichierEphemerides(const TlignesTableau& lignes, bool& miriade);
