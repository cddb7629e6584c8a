// Reader of the program's own text document (".kw3"): header sections,
// windows' settings sections and page groups, then compilation of the
// calculation sheet and computation of the pages.
//
// The reader follows one rule: `ligneLue` always holds the line it is
// looking at. A section handler is entered with its section line there and
// leaves the next unread line there. Every count, index and number read from
// the file is checked; a bad file raises ELectureKw3 with the French message
// that the reader then puts in `erreurLecture`.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/tables.h"
#include "numeric/erreurs.h"
#include "numeric/fichiertexte.h"

KORVANEL_ERREUR(ELectureKw3);

inline constexpr const char* messageDonneesIncorrectes = "Données du fichier incorrectes";
inline constexpr const char* messageErreurLectureFichier = "Erreur de lecture du fichier";
// Refuses the file being read: its data are not what its sections say.
[[noreturn]] inline void DonneesIncorrectes() { throw ELectureKw3(messageDonneesIncorrectes); }
inline constexpr const char* messageFormatIncorrect = "Format fichier incorrect";
// Said when a document of more than 32 pages is read (the others are left).
inline constexpr const char* messagePagesIgnorees = "Pages au-delà de 32 ignorées";

// The file being read.
class TlecteurKw3 {
public:
  bool ouvre(const std::string& nom);
  void ferme();

  // The line being looked at, decoded.
  std::string ligneLue;
  // The end of the file was met.
  bool finFichier = false;
  // The file ends with a line end (every file the writer makes does; a
  // file cut short in the middle of a line does not).
  bool finLigneFinale() const { return finLigneFinale_; }
  // Bytes of the last line read, as they stand in the file.
  const std::string& octetsLus() const { return octets_; }

  // Reads line 1; true when it contains "KORVANEL WINDOWS". A line 1 that
  // starts with the UTF-8 mark (marqueUtf8Kw3) makes the file's lines read
  // in UTF-8 (each line that is not valid UTF-8 still in the code page).
  bool VerifEnTete();
  // Next line in the system code page (a leading 'Â' before '£' dropped);
  // "" and finFichier at the end.
  const std::string& LitLigne();
  // Next line as a code-page text (whole, VT back to line breaks).
  const std::string& LitTexte();
  // Next line as a plain text (system code page, VT back to line breaks).
  const std::string& LitTextePlain();

  // Data lines: ELectureKw3 when the file ends before them.
  const std::string& LitDonnee();
  const std::string& LitDonneeTexte();
  const std::string& LitDonneeTextePlain();
  // A data line holding a unit. In the code page byte 181 is the Greek
  // letter μ; in a unit it is the micro sign µ the units write (a prefix),
  // so that a unit comes back as it was written.
  const std::string& LitDonneeUnite();
  // A line holding one real ("Nan", "+Inf", "-Inf" too); ELectureKw3 when
  // it is not one.
  double LitReel();
  // A line holding one integer; ELectureKw3 when it is not one.
  int LitEntier();
  // The same within mini..maxi: ELectureKw3 when the line holds no integer,
  // "Données du fichier incorrectes" when it is out of the range.
  int LitEntierBorne(long long mini, long long maxi);
  // A line; true unless it is empty or begins with '0'.
  bool LitBooleen();

  // Count of the section line in ligneLue; ELectureKw3 when it has none or
  // when it exceeds maxi.
  int NbreSection(int maxi) const;
  // Skips n data lines.
  void PasseLignes(int n);
  // From a sub-section line in ligneLue: skips every '&' sub-section and
  // leaves the first other line in ligneLue.
  void PasseSousSections();

  // Cuts a value row at blanks (successive blanks make no empty field).
  static void Decoupe(std::string_view ligne, std::vector<std::string_view>& champs);
  // A field as a real: ELectureKw3 when it is not a number.
  static double ChampReel(std::string_view champ);

private:
  TfichierTexte fichier_;
  std::string octets_;
  bool finLigneFinale_ = true;
  bool utf8_ = false;  // a file written in UTF-8 (a working copy)
  bool litBrut();
  // The line read is taken in UTF-8.
  bool enUtf8() const;
};

// True when a line holding the real text t is a number the writer could
// have written (decimal point, exponent, Nan, Inf).
bool TexteReelKw3(std::string_view t, double& x);

// Reads the document named by nomFichierDocument into the (empty) open
// document. True when at least one page was read; on False the French
// message is in erreurLecture (a wrong header is also shown in the error
// box). The calculation sheet is compiled and the pages computed.
bool LitDocument();
// The same for a named file, without touching nomFichierDocument.
bool LitDocumentKw3(const std::string& nom);

// Rewrites a calculation-memo line of an older file (for ... nombre,
// ENVNEG(u)).
std::string ConvertitLigneMemo(const std::string& ligne);

// Result of the compilation of the calculation sheet after the last read.
struct TcompilationLecture {
  bool faite = false;
  bool succes = true;
  std::string message;
};
extern TcompilationLecture compilationLecture;
// Compiles the memo of the data window as its update command does and keeps
// the outcome in compilationLecture (left reset without a data window).
void CompileMemoLu();

// Reads one page group into a new page; entered with the comment line in
// the reader's ligneLue, leaves the first line after the group there (used
// by the reader and by the append of a document). Field j of a value row
// goes to the j-th experimental variable (indexVariabExp). incertGlb takes
// the uncertainties of the document-wide constants (INCERT GLB) and
// expressionsGlb the expressions of some (INCERT FEUILLE), given to them
// once the sheet is compiled (RendIncertitudesGlb).
struct TincertitudeGlbLue;
void LitPageKw3(TlecteurKw3& f, std::vector<double>* incertGlb = nullptr,
                std::vector<TincertitudeGlbLue>* expressionsGlb = nullptr);

class Tpage;
// A simulation document's page read from a file (either form): its range
// (miniSimulation, maxiSimulation) taken from the first and last values of
// quantity 0 (Tpage::BornesSimulationDeValeurs), so that the
// abscissa computed again is the one the file holds. Nothing outside the
// simulation origin or below two rows.
void BornesSimulationLues(Tpage& p);
