// A small in-memory ini file: the settings files and the other ini files of
// the program (indicators, examples) are read and written through it.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Sections and keys compared without regard to ASCII case; values kept as
// written; order of sections and keys kept.
class TiniMemoire {
public:
  // Reads the file (missing file: empty). A file that is not UTF-8 is read
  // as Windows-1252.
  bool Charge(const std::string& nomFichier);
  // Parses a text.
  void ChargeTexte(const std::string& texte);
  std::string Texte() const;
  // Writes the file atomically; false on failure (the file is untouched).
  bool Ecrit(const std::string& nomFichier) const;

  std::string ReadString(const std::string& section, const std::string& cle,
                         const std::string& defaut) const;
  // Decimal integer; the default when missing or not an integer.
  long long ReadInteger(const std::string& section, const std::string& cle, long long defaut) const;
  void WriteString(const std::string& section, const std::string& cle, const std::string& valeur);
  void WriteInteger(const std::string& section, const std::string& cle, long long valeur);
  // Shortest text that reads back the same value, with the user's decimal
  // separator.
  void WriteFloat(const std::string& section, const std::string& cle, double valeur);
  std::vector<std::string> Sections() const;
  bool SectionExiste(const std::string& section) const;

private:
  struct Section {
    std::string nom;
    std::vector<std::pair<std::string, std::string>> cles;
  };
  std::vector<Section> sections_;
  Section* trouve(const std::string& section);
  const Section* trouve(const std::string& section) const;
};
