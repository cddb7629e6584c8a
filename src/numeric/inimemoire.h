// A small in-memory ini file: the settings files and the other ini files of
// the program (indicators, examples) are read and written through it.
//
// Files are written in UTF-8; reading accepts UTF-16, CRLF and CR line
// ends, and reads a line that is not valid UTF-8 as Windows-1252 (the other
// lines stay as they are). A file edited by hand keeps what the program did
// not change: its comments (';' or '#') and blank lines where they were,
// its byte-order mark, each line's end (LF, CRLF or CR; lines written anew
// end as the file's first line does), every line of a key given twice and
// every header of a section given again, and every line whose value the
// program did not change as the bytes read (a line in another encoding
// too: a file name in it still names its file); only the lines of changed
// values are written anew. A file with lines that are not understood (a
// NUL byte outside UTF-16 among them) is never written over.
// Two ways of writing: a TiniMemoire image loaded, changed and written back
// in one atomic write, or a TiniFichier that writes each key into the file
// as it is set.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "<file> : fichier trop grand, seuls ses N premiers octets sont lus ;
// M octets ignorés".
inline constexpr const char* messageIniTropGrand = " : fichier trop grand, seuls ses ";
// "<file> : lignes non comprises, le fichier est gardé tel quel ; la première
// : ligne K (N en tout)".
inline constexpr const char* messageIniIncompris =
    " : lignes non comprises, le fichier est gardé tel quel ; la première : ligne ";

// Sections and keys compared without regard to ASCII case; values kept as
// written; order of sections and keys kept. A key given twice reads as its
// last line, the headers of a section given again as one section; writing
// changes that last line, deleting removes every line of the key.
class TiniMemoire {
public:
  // Reads the file (missing file: empty): UTF-8 or UTF-16 (with its mark or
  // told by its NUL bytes), lines ending with LF, CRLF or CR alone. A line
  // that is not UTF-8 is read as Windows-1252. An ini file holds a few
  // kilobytes: of a larger one, only the whole lines of its first
  // TailleMaxIni bytes and its first SectionsMaxIni sections are read, and
  // the user is told once in the run (messageIniTropGrand) what was
  // ignored. A line that is neither blank, a comment (';' or '#'), a section
  // nor an entry of a section is not understood, nor is a line holding a
  // NUL byte in a file that is not UTF-16: the user is told once in the run
  // (messageIniIncompris). Such an image is never written (Ecrit is
  // false): it would replace what was not read.
  bool Charge(const std::string& nomFichier);
  static constexpr std::size_t TailleMaxIni = std::size_t{2} << 20;
  static constexpr std::size_t SectionsMaxIni = 10000;
  // Parses a text (within the same bounds); returns the number of bytes
  // left unread.
  std::size_t ChargeTexte(const std::string& texte);
  // Lines of the text read that were not understood.
  std::size_t LignesIncomprises() const { return incomprises_; }
  std::string Texte() const;
  // Writes the file atomically; false on failure, or when the image was
  // read in part or held lines not understood (the file is untouched). A
  // symbolic link is written through: its target is replaced, the link kept.
  bool Ecrit(const std::string& nomFichier) const;

  std::string ReadString(const std::string& section, const std::string& cle,
                         const std::string& defaut) const;
  // The value as the file's bytes wrote it: it differs from ReadString only
  // for a line that was not UTF-8 (read as Windows-1252 there) and whose
  // value was not changed since. A file name kept by the program in another
  // encoding names its file only as those bytes.
  std::string ReadStringBrut(const std::string& section, const std::string& cle,
                             const std::string& defaut) const;
  // Decimal integer; the default when missing or not an integer.
  long long ReadInteger(const std::string& section, const std::string& cle, long long defaut) const;
  // Refused (false, nothing changed) when the entry would not read back as
  // itself: a line end in the section, the key or the value (a file name
  // with line feeds would write keys of its own), a ']' in the section, a
  // '=' in the key or a key starting with '[' or ';'; a NUL byte anywhere.
  bool WriteString(const std::string& section, const std::string& cle, const std::string& valeur);
  static bool EntreeSure(const std::string& section, const std::string& cle, const std::string& valeur);
  void WriteInteger(const std::string& section, const std::string& cle, long long valeur);
  // Shortest text that reads back the same value, with the user's decimal
  // separator.
  void WriteFloat(const std::string& section, const std::string& cle, double valeur);
  // "1" / "0"; reading: any non-zero integer is true, anything that is not
  // an integer gives the default.
  bool ReadBool(const std::string& section, const std::string& cle, bool defaut) const;
  void WriteBool(const std::string& section, const std::string& cle, bool valeur);
  // Integer held within mini..maxi (a value outside is brought to the
  // nearest bound); the default when missing or not an integer.
  long long ReadIntegerBorne(const std::string& section, const std::string& cle, long long defaut,
                             long long mini, long long maxi) const;
  // A 32-bit colour written as a signed decimal integer (system colours
  // 0xFF0000nn are negative); a value outside the 32 bits gives the default.
  std::uint32_t ReadCouleur(const std::string& section, const std::string& cle,
                            std::uint32_t defaut) const;
  void WriteCouleur(const std::string& section, const std::string& cle, std::uint32_t valeur);

  std::vector<std::string> Sections() const;
  bool SectionExiste(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& cle) const;
  // Names of the keys of a section, in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // "key=value" lines of a section, in file order.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  void DeleteKey(const std::string& section, const std::string& cle);
  void EraseSection(const std::string& section);

private:
  // Places in a list of names, found by the name in any ASCII case through
  // open addressing (no allocation per name), so that loading and reading
  // stay linear in the file whatever its size.
  class Tindex {
  public:
    // The place of nom among noms(i), or -1.
    template <class Nom>
    long long cherche(std::string_view nom, std::size_t nombre, Nom&& noms) const;
    // Adds place i (its name noms(i)); n places are listed after it.
    template <class Nom>
    void ajoute(std::size_t i, std::size_t n, Nom&& noms);
    void vide() { cases_.clear(); }

  private:
    std::vector<std::uint32_t> cases_;  // place + 1, 0 for an empty case
  };
  // An entry, and what the file held of it: the comment and blank lines
  // before it, its line as read (its bytes; empty for an entry the program
  // added) and its value as read.
  struct Tentree {
    std::string nom, valeur;
    std::string avant, ligne, lu;
    std::string fin;        // the line's end as read (empty: the file's)
    std::size_t bloc = 0;   // under which header of its section
    bool masquee = false;   // a line of the key that a later line overrides
    // Written back as its line: read, and its value not changed since.
    bool inchangee() const;
    // The value as the line's bytes hold it.
    std::string valeurBrute() const;
  };
  // A header of a section: the comment and blank lines before it, its line
  // as read (empty for a section the program added) and that line's end;
  // the lines after its last entry (at the end of the file, or of a
  // deleted last entry); its place in the file among all headers.
  struct Tbloc {
    std::string avant, ligne, fin, suite;
    std::size_t rang = 0;
  };
  // A section, under one header or several (a header given again): its
  // entries in file order, those of each header together.
  struct Section {
    std::string nom;
    std::vector<Tentree> cles;
    Tindex index;
    std::vector<Tbloc> blocs;
    Tentree* cle(std::string_view nom);
    const Tentree* cle(std::string_view nom) const;
    Tentree& ecrit(std::string_view nom, std::string_view valeur);
    // A line of its own for the key, under the section's last header.
    Tentree& ajoute(std::string_view nom, std::string_view valeur);
    void indexe();
  };
  std::vector<Section> sections_;
  Tindex index_;
  std::string fin_;       // the comment and blank lines of a file without a section
  std::string eol_ = "\n"; // the file's line end: its first line's
  bool marque_ = false;   // the file began with a UTF-8 byte-order mark
  std::size_t rangs_ = 0; // headers placed so far
  bool partiel_ = false;  // the file was read in part, or held lines not understood
  std::size_t incomprises_ = 0, premiereIncomprise_ = 0;  // their count, the first's number
  Section* trouve(std::string_view section);
  const Section* trouve(std::string_view section) const;
  Section& section(std::string_view nom);
  void indexe();
};

// Key-by-key writing into a file: every Write reads the file as it is now,
// sets the key and writes the file back (atomically), while no other copy
// of the program reads and writes it (each such turn holds a lock on the
// file's folder): two copies changing one file at once keep each other's
// changes. A write that fails returns false and leaves the file as it was.
// Reads see the file as it was at construction or at the last write.
class TiniFichier {
public:
  explicit TiniFichier(std::string nomFichier);
  const std::string& nom() const { return nom_; }
  const TiniMemoire& image() const { return image_; }

  std::string ReadString(const std::string& section, const std::string& cle,
                         const std::string& defaut) const {
    return image_.ReadString(section, cle, defaut);
  }
  long long ReadInteger(const std::string& section, const std::string& cle, long long defaut) const {
    return image_.ReadInteger(section, cle, defaut);
  }
  bool ReadBool(const std::string& section, const std::string& cle, bool defaut) const {
    return image_.ReadBool(section, cle, defaut);
  }
  bool WriteString(const std::string& section, const std::string& cle, const std::string& valeur);
  bool WriteInteger(const std::string& section, const std::string& cle, long long valeur);
  bool WriteBool(const std::string& section, const std::string& cle, bool valeur);
  bool WriteCouleur(const std::string& section, const std::string& cle, std::uint32_t valeur);
  bool DeleteKey(const std::string& section, const std::string& cle);
  // Any change in the same turn: the file as it is now, given to changement,
  // written back when changement returns true (false: nothing to write).
  bool Modifie(const std::function<bool(TiniMemoire&)>& changement);

private:
  template <class F>
  bool modifie(F&& changement);
  std::string nom_;
  TiniMemoire image_;
};
