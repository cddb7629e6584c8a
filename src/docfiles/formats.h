// The file formats by extension: one table that File > Open, the merge
// ("&Fusionner"), the foreign readers, the macro server and the file
// dialogs all follow. It names readers by kind only; each layer maps a kind
// to its own function (the document readers here, the foreign readers in
// import/, the video, sound and picture windows in the shell).
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Reader of a file, by kind.
enum class Tlecteur {
  kw3, kvd, kxml, tableur,       // this program's documents and text tables
  csv,                           // delimited tables and instrument exports (.csv)
  csvPasco,                      // the interface-export layout of .csv/.txt
  cpt, eps, lab, cmbl, votable, fits, xlsx, hdf5,  // foreign formats
  video, son, image              // the video, sound and light-intensity windows
};

// One row: the extensions (upper case, with their dot) and their readers.
struct Tformat {
  std::vector<std::string_view> extensions;
  Tlecteur ouverture;       // File > Open
  Tlecteur ouverturePasco;  // File > Open with the "Pasco capstone" filter
  Tlecteur fusion;          // "&Fusionner" (lab: refused with its message)
  bool majuscules = false;  // the dialogs also list the upper-case pattern
};
// Every row, in the order of the opening's choice. An extension found in no
// row (.dat, none...) is a text table for both opening and merging.
const std::vector<Tformat>& TableFormats();
// The row of an extension given with its dot, in any case; nullptr when none.
const Tformat* FormatExtension(std::string_view extension);
// Reader of a whole-document opening, of a merge (extension in any case).
Tlecteur LecteurOuverture(std::string_view extension, bool isPasco);
Tlecteur LecteurAjout(std::string_view extension);
// Upper-case extension with its dot (".KW3"), "" when the name has none.
std::string ExtensionMaj(const std::string& nom);

// A file dialog filter: its French description and its patterns, written
// without "*." ("kw3", "?mbl": '?' stands for any one character).
struct TfiltreFichier {
  std::string_view description;
  std::vector<std::string_view> motifs;
  bool pasco = false;     // an opening through it reads the interface-export layout
  bool ecriture = false;  // a Save As filter: lower-case patterns only
};
// The Open dialog's filters (index from 1), the merge dialog's, the one of
// "Importer traitements" and the Save As dialog's (1 document, 2 tab text,
// 3 CSV, 4 XML document, 5 Python).
const std::vector<TfiltreFichier>& FiltresOuverture();
const std::vector<TfiltreFichier>& FiltresFusion();
const TfiltreFichier& FiltreTraitements();
const std::vector<TfiltreFichier>& FiltresSauvegarde();
// The dialog text: "Korvanel Windows (*.kw3 *.kxml *.KW3 *.KXML)": the
// patterns in lower case, then, except for writing, in upper case those of
// the rows marked so.
std::string TexteFiltre(const TfiltreFichier& f);
std::vector<std::string> TextesFiltres(const std::vector<TfiltreFichier>& f);
// True when the pattern ("?mbl") matches the extension (".CMBL", any case).
bool MotifCorrespond(std::string_view motif, std::string_view extension);

// A file inside the program's examples folder: the shipped examples, which
// are the program's and never written over.
bool EstExemple(const std::string& nom);
// The file an export of the open document proposes (".tex", ".py"): the
// document's base name in its folder; the data folder for an example;
// the data folder alone for a document without a name.
std::string NomExportPropose(std::string_view extension);
