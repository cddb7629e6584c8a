// The lines of a text file read in blocks of 256 KB: the one reader of the
// text tables (.csv, .txt) and of the foreign formats' text files.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "docfiles/cellules.h"
#include "docfiles/echange.h"  // TailleMaxFichierTexte

// Bytes read at a time: small enough that a table's text never sits whole
// beside its values, large enough that reading costs nothing.
inline constexpr std::size_t BlocLectureTexte = std::size_t{1} << 18;

// How lines end. premierSaut: CR LF, LF CR, LF or CR, the first break met
// deciding for the file. chaqueSaut: CR LF, CR or LF wherever met (a CR
// before LF makes one break with it).
enum class TsautsLignes : unsigned char { premierSaut, chaqueSaut };

// Lines are raw bytes, cut one at a time as they are read, never written
// back; the readers decode them. Only the block being cut is in memory, so
// a large table costs its values, not its text.
class TlignesFichier {
public:
  TlignesFichier();
  ~TlignesFichier();
  TlignesFichier(const TlignesFichier&) = delete;
  TlignesFichier& operator=(const TlignesFichier&) = delete;

  // False when the file cannot be read or is larger than tailleMax.
  bool charge(const std::string& nom, std::uint64_t tailleMax = TailleMaxFichierTexte,
              TsautsLignes sauts = TsautsLignes::premierSaut);
  // Lines of a text held in memory.
  void chargeTexte(std::string contenu);
  bool fin();
  // Next line; false (and an empty line) at the end or on a read error. The
  // line stays valid until the next call of lit, rembobine, repositionne or
  // charge.
  bool lit(std::string_view& ligne);
  // From now on lit gives records, not lines: a field in double quotes
  // holding line breaks is one cell of one record, each break read as one
  // blank (TguillemetsEnregistrement, docfiles/cellules.h).
  void litParEnregistrements() { enregistrements_ = true; }
  // Back to the first line.
  void rembobine();
  // To the line starting at byte octet of the file, numbered ligne (a place
  // given by decalage and position before).
  void repositionne(std::size_t octet, std::size_t ligne);
  // Lines read since the start.
  std::size_t position() const { return position_; }
  // File offset of the next line.
  std::size_t decalage() const { return lus_ + debut_; }
  // Where the reading is, the rows a LaTeX line holds after the one given
  // (several rows typeset on one line) with it: a look further on goes
  // back there with retourne.
  struct Tplace {
    std::size_t octet = 0, ligne = 0, suite = std::string::npos;
    std::string rangees;
  };
  Tplace place() const;
  void retourne(const Tplace& place);
  // Rows of a LaTeX line are still to be given after the one given.
  bool rangeesEnAttente() const { return suiteRangees_ != std::string::npos; }
  // Bytes of the file.
  std::size_t taille() const { return taille_; }
  // Bytes not read yet.
  std::size_t octetsRestants() const { return taille_ - std::min(taille_, lus_ + debut_); }
  // The text of the lines: UTF-8 when the whole file is valid UTF-8 (a
  // UTF-16 file is, once decoded), else Windows-1252. One decision for the
  // file, as every reader of text tables makes it; taken at the first call
  // by reading the file through on its own (the lines given stay valid),
  // then remembered.
  bool enUtf8();
  // A raw line of the file (or a part of one) as UTF-8, by that decision.
  std::string texteUtf8(std::string_view brute);
  // The first line of a UTF-8 file without the mark (EF BB BF) that may
  // open it; any other line as it is.
  std::string_view sansMarque(std::string_view ligne);

private:
  // Reads the next block after the bytes not cut yet; false when none.
  bool remplit();
  void choisitSaut();
  bool litChaqueSaut(std::string_view& ligne);
  // The next line as the file cuts it.
  bool litLigne(std::string_view& ligne);
  // The line held in tampon_ holds a double quote (the next one is looked
  // for once per block, not per line).
  bool guillemetDans(std::string_view ligne);
  // The record that starts with ligne, open at its end: the next lines
  // while its field stays open.
  void litSuiteEnregistrement(std::string_view& ligne, TguillemetsEnregistrement& g);

  std::FILE* fichier_ = nullptr;
  std::string tampon_;           // bytes of the file from offset lus_
  std::size_t debut_ = 0;        // first byte of tampon_ not cut yet
  std::size_t lus_ = 0;          // file offset of tampon_[0]
  std::size_t taille_ = 0;       // bytes of the file
  bool finFichier_ = true;       // no byte left to read into tampon_
  TsautsLignes sauts_ = TsautsLignes::premierSaut;
  std::string saut_ = "\r\n";
  std::size_t position_ = 0;
  signed char utf8_ = -1;        // enUtf8: -1 not known yet
  std::string nom_;              // the file read, for enUtf8
  bool enregistrements_ = false;
  // Bytes of tampon_ from ancre_ on are kept by remplit (a record being
  // read); npos: none.
  std::size_t ancre_ = std::string::npos;
  // File offset of the next double quote (npos: none before guillemetsVus_).
  std::size_t guillemet_ = std::string::npos, guillemetsVus_ = 0;
  std::string enregistrement_;   // a record joined from several lines
  // The rows of a LaTeX line, one per line of the text, and where the next
  // one to give starts (npos: none left).
  std::string rangees_;
  std::size_t suiteRangees_ = std::string::npos;
};
