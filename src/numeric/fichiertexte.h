// The shared text file of the document and of the windows' sections: line
// reading and writing, the system code page (Windows-1252) of whole text
// lines and the document's own single-byte code page for names, units and
// comments. Text is UTF-8 inside the program; the conversions happen here,
// at the file boundary.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/erreurs.h"
#include "numeric/latexcar.h"

// Input-output error of the text file (write failure, malformed integer).
KORVANEL_ERREUR(EEntreeSortie);

class TEcritureAtomique;

// A text file opened for reading, or for writing through an atomic save
// (the target is replaced only when fermeture() succeeds).
class TfichierTexte {
public:
  TfichierTexte();
  ~TfichierTexte();
  TfichierTexte(const TfichierTexte&) = delete;
  TfichierTexte& operator=(const TfichierTexte&) = delete;

  // Opens for reading (closing whatever was open); false when it cannot.
  bool ouvreLecture(const std::string& nom);
  // Opens for writing; the file appears under its name when ferme() commits.
  bool ouvreEcriture(const std::string& nom);
  // Closes; a file being written is committed (renamed over the target).
  // Raises EEntreeSortie when the write or the commit failed.
  void ferme();
  // Closes without committing a file being written.
  void abandonne();
  bool ouvert() const;
  bool enLecture() const { return lecture_ != nullptr; }
  bool enEcriture() const;
  const std::string& nom() const { return nom_; }

  // Reading. True when no byte is left.
  bool eof();
  // Reads one line (without its end: CR LF, LF or CR) as raw bytes; at most
  // maxOctets are kept, the rest of the line is skipped. False at the end
  // of the file or on a read error (erreur() then true).
  bool litOctets(std::string& octets, std::size_t maxOctets = std::string::npos);
  bool erreur() const { return erreurLecture_; }
  // Skips blanks, tabs and line ends, then reads the next word (at most
  // maxOctets bytes up to a blank, tab or line end) and skips the rest of
  // its line. False at the end of the file.
  bool litMot(std::string& mot, std::size_t maxOctets = 64);

  // Writing: raw bytes; EEntreeSortie on failure.
  void ecritOctets(std::string_view octets);

private:
  int lisOctet();      // next byte or -1
  int regardeOctet();  // next byte without consuming it, or -1
  bool remplit();

  std::FILE* lecture_ = nullptr;
  std::unique_ptr<TEcritureAtomique> ecriture_;
  std::string nom_;
  std::string tampon_;
  std::size_t pos_ = 0;
  bool erreurLecture_ = false;
};

// ---- Shared state ----------------------------------------------------------

extern TfichierTexte fichierTexte;
extern std::string ligneLue;       // last line read by the line routines
extern bool finFichier;            // end of file or read error met
extern std::string erreurLecture;  // message of the last failed file read

inline constexpr std::string_view marqueSection = "£";     // U+00A3
inline constexpr std::string_view marqueSousSection = "&";

// Closes fichierTexte without committing, empties ligneLue and erreurLecture,
// clears finFichier.
void RazFichierTexte();

// ---- Code pages ------------------------------------------------------------

// Windows-1252 (the system code page of text lines) to UTF-8 and back;
// characters the code page lacks become '?'.
std::string Cp1252VersUtf8(std::string_view octets);
std::string Utf8VersCp1252(std::string_view texte);
// The document code page: bytes to UTF-8 (byte 194 dropped, bytes 123..188
// translated) and UTF-8 to bytes (Greek letters and superscripts to their
// bytes, other characters up to U+00FF their own code, ≤ and ≥ as "<=" and
// ">=", anything else '?'), cut to maxOctets bytes.
std::string CodePageVersUtf8(std::string_view octets);
std::string Utf8VersCodePage(std::string_view texte, std::size_t maxOctets = 255);
// ≤ becomes "<=" and ≥ ">=" (formulas are stored with the operators the
// lexer reads back).
std::string RemplaceComparaisons(std::string_view texte);

// ---- Line routines on fichierTexte -----------------------------------------

// Reads line 1 into ligneLue; true when it contains "KORVANEL WINDOWS".
bool VerifEnTete();
// Next line (system code page), a leading 'Â' removed when the line has more
// than one character; also in ligneLue; "" at the end (finFichier set).
std::string LitLigne();
// Next line, at most 255 bytes of it, in the document code page.
std::string LitChaineCodePage();
// Writes s in the document code page (cut to 255 bytes) and CR LF.
void EcritChaineCodePage(std::string_view s);
// Writes s in the system code page and CR LF.
void EcritLigne(std::string_view s);
// Next real of the file ('.' separator; "Nan", "+Inf", "-Inf" read in any
// case); 0 at the end of the file; NaN for a text that is not a real and for
// the exact value 1E-26. Skips the rest of its line.
double LitReel(double& x);
// Next integer of the file (blanks and line ends skipped, the rest of its
// line skipped); 0 at the end of the file; EEntreeSortie when malformed.
int LitEntier();
// LitLigne; true unless the line is empty or begins with '0'.
bool LitBooleen();
// A line read as a number (',' or '.'), rounded (halves to even), low 24
// bits kept; defaut on any error.
TCouleur LitCouleur(TCouleur defaut);
// Count of a section line: the digits from its second character; nothing
// when there are none or when they are too large.
std::optional<int> NbreSection(std::string_view ligne);
// Keyword of a section line: what follows its count, without the blanks
// around it ("&3 DEBUT PAGE" gives "DEBUT PAGE"). A view into the line.
std::string_view MotSection(std::string_view ligne);

// The real in the document's form: 23 characters, sign (blank or '-'), one
// digit, '.', 14 digits, 'E', exponent sign and 4 digits; NaN as 20 blanks
// and "Nan", ±∞ as 19 blanks and "+Inf" / "-Inf".
std::string TexteReelDocument(double x);
// Writes TexteReelDocument(x) and CR LF.
void EcritLigneReel(double x);
