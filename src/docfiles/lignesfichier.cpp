#include "docfiles/lignesfichier.h"

#include <cstring>

#include "numeric/fichiertexte.h"
#include "numeric/utf8.h"

TlignesFichier::TlignesFichier() = default;

TlignesFichier::~TlignesFichier() {
  if (fichier_) std::fclose(fichier_);
}

bool TlignesFichier::charge(const std::string& nom, std::uint64_t tailleMax, TsautsLignes sauts) {
  chargeTexte({});
  sauts_ = sauts;
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  if (!f) return false;
  long taille = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) taille = std::ftell(f);
  if (taille < 0 || static_cast<std::uint64_t>(taille) > tailleMax || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  // A UTF-16 text is read whole, as UTF-8: its lines are cut as any other's.
  std::string debut(std::min<std::size_t>(static_cast<std::size_t>(taille), 4096), '\0');
  debut.resize(std::fread(debut.data(), 1, debut.size(), f));
  if (const utf8::Tutf16 ordre = utf8::ordreUtf16(debut); ordre != utf8::Tutf16::aucun) {
    std::string octets(static_cast<std::size_t>(taille), '\0');
    const bool lu = std::fseek(f, 0, SEEK_SET) == 0 &&
                    std::fread(octets.data(), 1, octets.size(), f) == octets.size() && !std::ferror(f);
    std::fclose(f);
    if (!lu) return false;
    chargeTexte(utf8::depuisUtf16(octets, ordre));
    return true;
  }
  if (std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  fichier_ = f;
  nom_ = nom;
  taille_ = static_cast<std::size_t>(taille);
  finFichier_ = false;
  tampon_.reserve(BlocLectureTexte);
  choisitSaut();
  return !std::ferror(f);
}

void TlignesFichier::chargeTexte(std::string contenu) {
  if (fichier_) std::fclose(fichier_);
  fichier_ = nullptr;
  utf8_ = -1;
  nom_.clear();
  tampon_ = std::move(contenu);
  taille_ = tampon_.size();
  debut_ = lus_ = position_ = 0;
  suiteRangees_ = std::string::npos;
  guillemet_ = std::string::npos;
  guillemetsVus_ = 0;
  finFichier_ = true;
  choisitSaut();
}

bool TlignesFichier::remplit() {
  if (finFichier_ || !fichier_) return false;
  // The bytes not cut yet (and a record's first lines) move to the front;
  // the block is read after them.
  const std::size_t garde = std::min(debut_, ancre_);
  lus_ += garde;
  tampon_.erase(0, garde);
  debut_ -= garde;
  if (ancre_ != std::string::npos) ancre_ -= garde;
  // The block fills what the held bytes leave of BlocLectureTexte, so that
  // the buffer does not grow unless a line is longer than a block.
  const std::size_t avant = tampon_.size();
  const std::size_t lire = avant < BlocLectureTexte ? BlocLectureTexte - avant : BlocLectureTexte;
  tampon_.resize(avant + lire);
  const std::size_t n = std::fread(tampon_.data() + avant, 1, lire, fichier_);
  tampon_.resize(avant + n);
  if (n < lire) finFichier_ = true;
  return n > 0;
}

void TlignesFichier::choisitSaut() {
  // The first break decides: CR LF and LF CR are two-byte breaks, a lone CR
  // or LF a one-byte break. A break at the end of a block waits for the
  // next byte.
  // A break inside a quoted field (a spreadsheet's cell typed over two
  // lines, often a LF alone in a CR LF file) does not decide.
  saut_ = "\r\n";
  if (sauts_ == TsautsLignes::chaqueSaut) return;
  TguillemetsEnregistrement g;
  std::size_t de = 0, premier = std::string_view::npos;
  for (int n = 0;;) {
    const std::string_view c = std::string_view(tampon_).substr(debut_);
    const std::size_t p = c.find_first_of("\r\n", de);
    if ((p == std::string_view::npos || p + 1 == c.size()) && remplit()) continue;
    if (p != std::string_view::npos) {
      const std::size_t d = de == 0 && c.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : de;
      g.lit(c.substr(d, p - d));
      if (premier == std::string_view::npos) premier = p;
      if (g.dedans && ++n < MaxLignesEnregistrement) {
        de = p + 1;
        continue;
      }
    }
    // A quote never closed: the first break decides.
    const std::size_t q = p == std::string_view::npos || g.dedans ? premier : p;
    if (q != std::string_view::npos) {
      const char a = c[q];
      const char b = q + 1 < c.size() ? c[q + 1] : 0;
      saut_.assign(c.substr(q, (a == '\r' && b == '\n') || (a == '\n' && b == '\r') ? 2 : 1));
    }
    return;
  }
}

bool TlignesFichier::fin() {
  return suiteRangees_ == std::string::npos && debut_ >= tampon_.size() && (finFichier_ || !remplit());
}

TlignesFichier::Tplace TlignesFichier::place() const {
  Tplace p{decalage(), position_, suiteRangees_, {}};
  if (suiteRangees_ != std::string::npos) p.rangees = rangees_;
  return p;
}

void TlignesFichier::retourne(const Tplace& place) {
  repositionne(place.octet, place.ligne);
  suiteRangees_ = place.suite;
  if (place.suite != std::string::npos) rangees_ = place.rangees;
}

void TlignesFichier::rembobine() { repositionne(0, 0); }

void TlignesFichier::repositionne(std::size_t octet, std::size_t ligne) {
  position_ = ligne;
  suiteRangees_ = std::string::npos;
  guillemet_ = std::string::npos;
  guillemetsVus_ = 0;
  if (!fichier_) {
    debut_ = std::min(octet, tampon_.size());
    return;
  }
  tampon_.clear();
  debut_ = 0;
  lus_ = octet;
  finFichier_ = std::fseek(fichier_, static_cast<long>(octet), SEEK_SET) != 0;
}

bool TlignesFichier::lit(std::string_view& ligne) {
  if (suiteRangees_ != std::string::npos) {
    // The next row of a LaTeX line.
    const std::size_t f = rangees_.find('\n', suiteRangees_);
    ligne = std::string_view(rangees_).substr(suiteRangees_, f == std::string::npos ? f : f - suiteRangees_);
    suiteRangees_ = f == std::string::npos ? f : f + 1;
    return true;
  }
  if (!litLigne(ligne)) return false;
  if (enregistrements_ && LigneCommentaire(ligne)) {
    // A comment's line: read without its mark, in a copy.
    enregistrement_.assign(ligne);
    enregistrement_.resize(SansMarqueCommentaire(enregistrement_.data(), enregistrement_.size()));
    ligne = enregistrement_;
    return true;
  }
  if (enregistrements_ && PeutEtreLatex(ligne)) {
    // A row of a table typeset in LaTeX, rewritten (shorter) in a copy:
    // the file's bytes stay as read. Several rows on the line: one at a
    // time.
    rangees_.assign(ligne);
    if (const std::size_t n = LigneLatex(rangees_.data(), rangees_.size()); n < ligne.size()) {
      rangees_.resize(n);
      const std::size_t f = rangees_.find('\n');
      ligne = std::string_view(rangees_).substr(0, f);
      if (f != std::string::npos) suiteRangees_ = f + 1;
      return true;
    }
  }
  if (!enregistrements_ || !guillemetDans(ligne)) return true;
  TguillemetsEnregistrement g;
  // The byte-order mark before the first field.
  g.lit(position_ == 1 && ligne.substr(0, 3) == "\xEF\xBB\xBF" ? ligne.substr(3) : ligne);
  if (g.dedans) {
    litSuiteEnregistrement(ligne, g);
  } else if (g.saut) {
    // A break of another kind than the file's inside a quoted field.
    enregistrement_.assign(ligne);
    enregistrement_.resize(JointLignes(enregistrement_.data(), enregistrement_.size()));
    ligne = enregistrement_;
  }
  return true;
}

bool TlignesFichier::guillemetDans(std::string_view ligne) {
  const std::size_t debut = lus_ + static_cast<std::size_t>(ligne.data() - tampon_.data());
  const std::size_t fin = debut + ligne.size();
  if (guillemet_ != std::string::npos && guillemet_ < debut) {
    guillemet_ = std::string::npos;
    guillemetsVus_ = debut;
  }
  if (guillemet_ == std::string::npos && guillemetsVus_ < fin) {
    const std::size_t de = std::max(guillemetsVus_, debut) - lus_;
    const void* q = std::memchr(tampon_.data() + de, '"', tampon_.size() - de);
    guillemetsVus_ = lus_ + tampon_.size();
    if (q) guillemet_ = lus_ + static_cast<std::size_t>(static_cast<const char*>(q) - tampon_.data());
  }
  return guillemet_ != std::string::npos && guillemet_ < fin;
}

void TlignesFichier::litSuiteEnregistrement(std::string_view& ligne, TguillemetsEnregistrement& g) {
  ancre_ = static_cast<std::size_t>(ligne.data() - tampon_.data());
  const std::size_t taille = ligne.size();
  const std::size_t apres = lus_ + debut_;  // the file offset after the first line
  const std::size_t position = position_;
  std::string_view l;
  bool ferme = false;
  for (int n = 1; n < MaxLignesEnregistrement && g.dedans && litLigne(l); ++n) {
    g.lit(l);
    ferme = !g.dedans;
  }
  if (ferme) {
    const std::size_t fin = static_cast<std::size_t>(l.data() + l.size() - tampon_.data());
    enregistrement_.assign(tampon_, ancre_, fin - ancre_);
    enregistrement_.resize(JointLignes(enregistrement_.data(), enregistrement_.size()));
    ligne = enregistrement_;
  } else {
    // A quote never closed: its line alone.
    debut_ = apres - lus_;
    ligne = std::string_view(tampon_).substr(ancre_, taille);
  }
  ancre_ = std::string::npos;
  position_ = position;
}

bool TlignesFichier::litLigne(std::string_view& ligne) {
  if (sauts_ == TsautsLignes::chaqueSaut) return litChaqueSaut(ligne);
  std::size_t cherche = debut_;
  for (;;) {
    const std::string_view c = tampon_;
    const std::size_t fin = c.find(saut_, cherche);
    if (fin != std::string_view::npos) {
      ligne = c.substr(debut_, fin - debut_);
      debut_ = fin + saut_.size();
      break;
    }
    // No break in what is held: the rest of the line is in the next block
    // (a two-byte break may straddle the two).
    const std::size_t dejaVus = c.size() - debut_;
    if (remplit()) {
      cherche = debut_ + (dejaVus >= saut_.size() ? dejaVus - saut_.size() + 1 : 0);
      continue;
    }
    if (debut_ >= c.size()) {
      ligne = {};
      return false;
    }
    ligne = c.substr(debut_);
    debut_ = c.size();
    break;
  }
  ++position_;
  return true;
}

bool TlignesFichier::litChaqueSaut(std::string_view& ligne) {
  std::size_t cherche = debut_;  // no LF before this byte
  for (;;) {
    const char* base = tampon_.data();
    const std::size_t n = tampon_.size();
    const void* lf = std::memchr(base + cherche, '\n', n - cherche);
    const std::size_t e = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : n;
    const void* cr = std::memchr(base + debut_, '\r', e - debut_);
    if (cr) {
      const std::size_t c = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
      // A CR ending what is held waits for the next byte (LF or not).
      if (c + 1 == n) {
        const std::size_t dejaVus = n - debut_;
        if (remplit()) {
          cherche = debut_ + dejaVus;
          continue;
        }
      }
      ligne = std::string_view(tampon_).substr(debut_, c - debut_);
      debut_ = c + 1 + (c + 1 < tampon_.size() && tampon_[c + 1] == '\n');
      break;
    }
    if (lf) {
      ligne = std::string_view(tampon_).substr(debut_, e - debut_);
      debut_ = e + 1;
      break;
    }
    const std::size_t dejaVus = n - debut_;
    if (remplit()) {
      cherche = debut_ + dejaVus;
      continue;
    }
    if (debut_ >= n) {
      ligne = {};
      return false;
    }
    ligne = std::string_view(tampon_).substr(debut_);
    debut_ = n;
    break;
  }
  ++position_;
  return true;
}

bool TlignesFichier::enUtf8() {
  if (utf8_ >= 0) return utf8_ == 1;
  bool valide = true;
  if (!fichier_) {
    valide = utf8::valide(tampon_);
  } else {
    // Read apart, so that the lines already given stay where they are.
    // Lines are cut at ASCII bytes, which no UTF-8 sequence holds: the file
    // is valid when each of its lines is.
    TlignesFichier autre;
    valide = autre.charge(nom_, TailleMaxFichierTexte, sauts_);
    std::string_view l;
    while (valide && autre.lit(l)) valide = utf8::valide(l);
  }
  utf8_ = valide ? 1 : 0;
  return valide;
}

std::string TlignesFichier::texteUtf8(std::string_view brute) {
  const bool ascii = std::none_of(brute.begin(), brute.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return ascii || enUtf8() ? std::string(brute) : Cp1252VersUtf8(brute);
}

std::string_view TlignesFichier::sansMarque(std::string_view ligne) {
  if (position_ == 1 && ligne.substr(0, 3) == "\xEF\xBB\xBF" && enUtf8()) ligne.remove_prefix(3);
  return ligne;
}
