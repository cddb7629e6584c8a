// The program's own text document (".kw3"): its layout and its writer.
//
// A document is a file of CR LF lines in the system code page (Windows-1252):
// the header line, the header sections (quantities, constants, parameters,
// memos, options), the windows' settings sections and one group of sections
// per page. A section line is the marker '£' (or '&' for a sub-section), the
// count of data lines that follow, a blank and the keyword.
//
// Texts (names, units, meanings, comments, memo lines) are written in the
// document's own single-byte code page. A text keeps all its characters
// (older readers kept only 255 bytes of a line) and its line breaks travel
// inside the line as the control character VT (0x0B), which older readers
// take as an ordinary character: a text is still one line of the file.
//
// A working copy (the open document kept aside while a file is read into
// it, the auto-save, a copy sent) must come back as it was: it is written
// in UTF-8, every character kept, and says so by the UTF-8 mark before its
// header line. The reader reads such a file in UTF-8 (a line that is not
// valid UTF-8, from a raw settings section, in the code page as usual).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"

// ---- Document options kept in the file ----------------------------------------------

extern bool TraceIncertitude;  // uncertainty ellipses drawn (ELLIPSE)
// Fits weighted by the uncertainties, chi2 (CHI2): a choice kept with the
// document, set through FixeAvecChi2 (docfiles/etatfichier.h); the
// settings file gives its value for a new document.
extern bool AvecChi2;
// ModifFichier, the document changed since it was saved: numeric/etatdocument.h.
extern bool lectureFichier;    // a document is being read
extern bool ajoutFichier;      // a document is being appended
// The user gave the reading up on a question of the reader (nothing more is
// told, the file is not struck from the recent ones); set by the reader,
// cleared by the shell before each reading.
extern bool lectureAbandonnee;

inline constexpr int NbreModesAcquisition = 12;
// Names of the origins of the data (index = ModeAcquisition).
extern const std::array<std::string, NbreModesAcquisition> NomModeAcquisition;

// Back to the start values (the flags above false).
void RazOptionsDocument();

inline constexpr const char* enTeteKw3 = "PALOMIDE KORVANEL WINDOWS 1.0";
// Before the header line of a document written in UTF-8.
inline constexpr std::string_view marqueUtf8Kw3 = "\xEF\xBB\xBF";
inline constexpr const char* messageErreurEcriture = "Erreur d'écriture du fichier";
// Line-break character of a text inside its line.
inline constexpr char sautLigneTexte = '\x0B';

// ---- Writer -----------------------------------------------------------------------

// A document written to memory, to be put in a file later by any thread:
// its lines, and the rows of its pages kept as copies of their columns
// (formatted only when the file is written, the bulk of the work). It reads
// nothing of the document once made, nor of the settings (the private
// temporary folder is taken with the copy).
class TinstantaneKw3 {
public:
  TinstantaneKw3() = default;
  TinstantaneKw3(TinstantaneKw3&&) = default;
  TinstantaneKw3& operator=(TinstantaneKw3&&) = default;
  TinstantaneKw3(const TinstantaneKw3&) = delete;
  TinstantaneKw3& operator=(const TinstantaneKw3&) = delete;
  // Its columns go to a reserve the next copy takes from.
  ~TinstantaneKw3();
  // Writes the document to nom (atomic save); false with the system's error
  // number in raison (0 when unknown) when it could not.
  bool ecrit(const std::string& nom, int& raison) const;
  // Bytes of the columns copied (what the copy cost to make).
  std::size_t octetsCopies() const;

private:
  friend class TecrivainKw3;
  friend TinstantaneKw3 InstantaneDocumentKw3();
  // The private temporary folder as it stood when the copy was taken: the
  // write notes its temporary file there, whatever the settings are then.
  std::string dossierPrive_;
  // Bytes, then `lignes` rows of the columns, each value written in the
  // document's form followed by a blank.
  struct Tbloc {
    std::string octets;
    std::vector<std::vector<double>> colonnes;
    int lignes = 0;
  };
  std::vector<Tbloc> blocs_{1};
};

// The file being written. Lines go to a temporary file beside the target,
// renamed over it by termine(): a failed save leaves the older file whole.
// Every write raises EEntreeSortie on failure.
class TecrivainKw3 {
public:
  // Creates the temporary file; false when it cannot.
  bool ouvre(const std::string& nom);
  // Commits the file (EEntreeSortie on failure).
  void termine();
  // Drops the file being written.
  void abandonne();

  // A line in the system code page (characters it lacks become '?').
  void ecritLigne(std::string_view s);
  // A text in the document's code page (≤ and ≥ as "<=" and ">="), whole,
  // its line breaks as VT.
  void ecritTexte(std::string_view s);
  // A plain text (system code page), its line breaks as VT.
  void ecritTextePlain(std::string_view s);
  // One real in the document's 23-character form.
  void ecritReel(double x);
  void ecritEntier(long long n);
  void ecritBooleen(bool b);
  // "£<n> <mot>" and "&<n> <mot>".
  void section(int n, std::string_view mot);
  void sousSection(int n, std::string_view mot);
  // Raw bytes (a line already in the file's encoding, with its end).
  void ecritOctets(std::string_view octets);
  // The lines and texts that follow in UTF-8, whole (a working copy).
  void enUtf8() { utf8_ = true; }
  // Everything written goes to instantane instead of a file (ouvre,
  // termine and abandonne are then not called).
  void enMemoire(TinstantaneKw3& instantane) { memoire_ = &instantane; }
  // n rows of the columns given (a value beyond a column's end reads NaN),
  // each value in the document's form followed by a blank.
  void ecritLignesReels(const std::vector<const std::vector<double>*>& colonnes, int n);

private:
  TfichierTexte fichier_;
  TinstantaneKw3* memoire_ = nullptr;
  bool utf8_ = false;
};

// The text of a code-page text as stored in a line (line breaks as VT,
// other control characters but TAB as blanks).
std::string TexteVersLigne(std::string_view texte);

// Writes the whole document to nom with its extension replaced by ".kw3"
// (a name already ending in .kw3, in any case, is kept as given). False with
// the French message in erreur when the file could not be written; the
// older file is then untouched. ModifFichier is cleared on success.
// copieDeTravail: a working copy of the open document (kept aside during a
// read): written in UTF-8 (every character kept), the linked files are not
// copied beside it, their names are kept whole and ModifFichier is left as
// it is.
bool EcritDocumentKw3(const std::string& nom, std::string& erreur, bool copieDeTravail = false);
// The open document as the auto-save keeps it, in memory: a working copy
// whose calculation sheet is the text last applied (a line being typed is
// not taken). Quick: the pages' values are copied, not formatted.
TinstantaneKw3 InstantaneDocumentKw3();
// The shell's writer: EcritDocumentKw3, a failure shown in the error box
// ("Erreur d'écriture du fichier").
void EcritDocument(const std::string& nom);

// Number of model parameters written (every named one up to 10 when each
// page has its own model).
int NbreParamModeleEcrits();

// The name a document is saved under.
std::string NomDocumentKw3(const std::string& nom);

// The name of the file linked to page p (a picture, a clip) as a document
// saved as nomDocument writes it: the file copied beside the document when
// it lies elsewhere, and its name alone once beside it (its whole name when
// it stays elsewhere). A working copy (copieDeTravail)
// keeps the file where it is and its whole name. Empty without a file.
class Tpage;
std::string NomFichierLieEcrit(Tpage& p, const std::string& nomDocument, bool copieDeTravail);
