/*
 * Moves lines, words and numbers between one shared disk file and the program's UTF-8 strings.
 * Reading goes through a block buffer that is cut into raw bytes, which the line routines then
 * decode with Windows-1252 or the document code page, or parse as numbers. Writing runs the other
 * way: text is encoded, CR LF is appended and the bytes go to an atomic writer whose result takes
 * effect only on ferme(). The line routines share fichierTexte, ligneLue and finFichier, so the
 * file must be opened first and finFichier must be false before lines are read.
 */
#include "numeric/litnombre.h"
#include "numeric/caracteres.h"
#include "numeric/fichiertexte.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"

TfichierTexte fichierTexte;
std::string ligneLue;
// Once true it stays true: neither opening nor closing a file resets it, only RazFichierTexte does
// in this code. While it is set, LitLigne, LitChaineCodePage and LitCouleur read nothing.
bool finFichier = false;
std::string erreurLecture;

namespace {

// 65536 bytes are requested from the file at each refill.
constexpr std::size_t tailleTampon = 1 << 16;
const char* const messageEntreeSortie = "Erreur d'entrée-sortie du fichier";

// ---- Windows-1252 --------------------------------------------------------

// Code points of bytes 0x80..0x9F; the five undefined bytes keep their own
// value (as the system's conversion does) so that they read back unchanged.
constexpr std::array<char32_t, 32> cp1252Haut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F a Windows-1252 byte equals its code point, so only that range needs the
// table: 0x80 gives U+20AC, 0xE9 stays U+00E9.
char32_t cp1252VersCar(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return cp1252Haut[b - 0x80];
  return b;
}

// Inverse of cp1252VersCar; -1 means the code page has no such character. U+20AC is found at index
// 0 and gives 0x80, whereas U+0080 is neither in the direct ranges nor in the table and gives -1.
int carVersCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (cp1252Haut[static_cast<std::size_t>(i)] == c) return 0x80 + i;
  return -1;
}

// ---- Document code page --------------------------------------------------

// Characters of bytes 123..188.
constexpr std::array<char32_t, 66> codePageLecture = {
    U'a', U'b', 0x03C3, U'c', U'd',                                   // 123-127
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7,   // 128-135
    0x03BB, 0x2030, 0x03BD, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4,   // 136-143
    0x03C9, 0x2018, 0x2019, 0x03BE, 0x03C8, 0x03B6, 0x0394, 0x03A6,   // 144-151
    0x0393, 0x039B, 0x03A0, 0x0398, 0x03A3, 0x03A9, 0x039E, 0x03A8,   // 152-159
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00B3, 0x00A5, 0x00A6, 0x00A7,   // 160-167
    0x00A8, 0x2074, 0x207B, 0x00AB, 0x2076, 0x2077, 0x2078, 0x00AF,   // 168-175
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x03BC, 0x00B6, 0x00B7,   // 176-183
    0x207A, 0x00B9, 0x2070, 0x00BB, U'y'};                            // 184-188

// Writing needs its own table because the reading one is not one-to-one: bytes 125 and 142 both
// read as U+03C3, which is written as 142, and U+03BA is written as 107, the plain letter k.
struct Correspondance {
  char32_t car;
  unsigned char octet;
};
// Characters above U+00FF that the code page carries.
constexpr Correspondance codePageEcriture[] = {
    {0x03B1, 128}, {0x03B2, 129}, {0x03C7, 130}, {0x03B4, 131}, {0x03B5, 132},
    {0x03C6, 133}, {0x03B3, 134}, {0x03B7, 135}, {0x03BB, 136}, {0x03BD, 138},
    {0x03C0, 139}, {0x03B8, 140}, {0x03C1, 141}, {0x03C3, 142}, {0x03C4, 143},
    {0x03C9, 144}, {0x03BE, 147}, {0x03C8, 148}, {0x03B6, 149}, {0x0394, 150},
    {0x03A6, 151}, {0x0393, 152}, {0x039B, 153}, {0x03A0, 154}, {0x0398, 155},
    {0x03A3, 156}, {0x03A9, 157}, {0x039E, 158}, {0x03A8, 159},
    {0x03BC, 181}, {0x03BA, 107},
    {0x2070, 186}, {0x00B9, 185}, {0x00B2, 178}, {0x00B3, 179}, {0x2074, 169},
    {0x2076, 172}, {0x2077, 173}, {0x2078, 174}, {0x207A, 184}, {0x207B, 170},
    // Signs whose byte reads back as themselves.
    {0x2030, 137}, {0x2018, 145}, {0x2019, 146}};

void ajouteCar(std::string& r, char32_t c) {
  if (c < 0x80)
    r += static_cast<char>(c);
  else
    r += utf8::encode(c);
}

bool estBlanc(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }


// One line read for the line routines: handles finFichier as they do.
bool litLigneBrute(std::string& octets, std::size_t maxOctets) {
  octets.clear();
  // The end is tested before the read, so after the last line finFichier is still false and turns
  // true on the next call.
  if (!finFichier) finFichier = fichierTexte.eof();
  if (finFichier) return false;
  // Since eof() has just found a byte, a failure here is a read error; the partial line is dropped
  // and reading ends as at the end of the file.
  if (!fichierTexte.litOctets(octets, maxOctets)) {
    finFichier = true;
    octets.clear();
    return false;
  }
  return true;
}

// Works on the text already converted to UTF-8, where U+00C2 is the pair C3 82. File bytes C2 A3
// 31 32 first become four characters, then lose the first one and leave "£12". A line made of that
// character alone is kept.
std::string sansAccentInitial(std::string s) {
  // "Â£12 NOM VAR": the UTF-8 bytes of '£' read in the system code page.
  if (s.size() > 2 && static_cast<unsigned char>(s[0]) == 0xC3 &&
      static_cast<unsigned char>(s[1]) == 0x82 && utf8::longueur(s) > 1)
    s.erase(0, 2);
  return s;
}

}  // namespace

// ---- TfichierTexte -------------------------------------------------------

TfichierTexte::TfichierTexte() = default;

// Defined here because the header only declares TEcritureAtomique, and destroying the unique_ptr
// needs the full type. A write that ferme() has not committed is discarded.
TfichierTexte::~TfichierTexte() { abandonne(); }

// The previous file is closed even if the new one cannot be opened; nom_ then keeps the old name.
// Binary mode leaves line ends untouched for litOctets to handle.
bool TfichierTexte::ouvreLecture(const std::string& nom) {
  abandonne();
  lecture_ = std::fopen(nom.c_str(), "rb");
  if (!lecture_) return false;
  nom_ = nom;
  return true;
}

// ecriture_ is set only once the writer has opened, so after a failure ouvert() is false.
bool TfichierTexte::ouvreEcriture(const std::string& nom) {
  abandonne();
  auto e = std::make_unique<TEcritureAtomique>();
  if (!e->ouvre(nom)) return false;
  ecriture_ = std::move(e);
  nom_ = nom;
  return true;
}

// The object is back in its closed state before the exception can leave, so it can be reopened
// after a failed commit.
void TfichierTexte::ferme() {
  // The write is taken out first: abandonne() then only ends the reading.
  const std::unique_ptr<TEcritureAtomique> e = std::move(ecriture_);
  abandonne();
  if (e && !e->valide()) throw EEntreeSortie("Erreur d'écriture du fichier");
}

// Also clears the read error flag, so erreur() must be consulted before closing. nom_ and the
// global finFichier are left as they are.
void TfichierTexte::abandonne() {
  if (lecture_) {
    std::fclose(lecture_);
    lecture_ = nullptr;
  }
  tampon_.clear();
  pos_ = 0;
  erreurLecture_ = false;
  if (ecriture_) {
    ecriture_->abandonne();
    ecriture_.reset();
  }
}

bool TfichierTexte::ouvert() const { return lecture_ != nullptr || ecriture_ != nullptr; }
bool TfichierTexte::enEcriture() const { return ecriture_ != nullptr; }

// Replaces the buffer only when it is used up, which makes pointers into tampon_ invalid. False
// means no byte is available; erreurLecture_ tells a read error from the plain end of the file.
bool TfichierTexte::remplit() {
  if (!lecture_) return false;
  if (pos_ < tampon_.size()) return true;
  tampon_.resize(tailleTampon);
  std::size_t n = std::fread(tampon_.data(), 1, tailleTampon, lecture_);
  tampon_.resize(n);
  pos_ = 0;
  if (n == 0 && std::ferror(lecture_)) erreurLecture_ = true;
  return n > 0;
}

int TfichierTexte::lisOctet() {
  if (pos_ >= tampon_.size() && !remplit()) return -1;
  // The cast keeps byte 0xFF as 255, distinct from the -1 that marks the end.
  return static_cast<unsigned char>(tampon_[pos_++]);
}

int TfichierTexte::regardeOctet() {
  if (pos_ >= tampon_.size() && !remplit()) return -1;
  return static_cast<unsigned char>(tampon_[pos_]);
}

// May read a block from disk, since it has to look for a next byte. It is also true when no file
// is open for reading or when that read fails.
bool TfichierTexte::eof() {
  if (!lecture_) return true;
  return regardeOctet() < 0;
}

bool TfichierTexte::litOctets(std::string& octets, std::size_t maxOctets) {
  octets.clear();
  if (!lecture_) {
    erreurLecture_ = true;
    return false;
  }
  if (pos_ >= tampon_.size() && !remplit()) return false;
  // Whole runs of the buffer up to the line end (memchr), not byte by byte.
  for (;;) {
    const char* debut = tampon_.data() + pos_;
    const std::size_t reste = tampon_.size() - pos_;
    const char* fin = static_cast<const char*>(std::memchr(debut, '\n', reste));
    // The CR is searched only before the first LF, so the earlier of the two ends the line. For
    // "ab\r\ncd", avantLf is 3, the CR is found at 2 and longueur is 2.
    const std::size_t avantLf = fin ? static_cast<std::size_t>(fin - debut) : reste;
    const char* cr = static_cast<const char*>(std::memchr(debut, '\r', avantLf));
    const std::size_t longueur = cr ? static_cast<std::size_t>(cr - debut) : avantLf;
    // Past maxOctets nothing more is stored, but pos_ still advances, so the next call starts on
    // the next line.
    if (octets.size() < maxOctets)
      octets.append(debut, std::min(longueur, maxOctets - octets.size()));
    pos_ += longueur;
    // A run shorter than the remaining bytes means a line end was found in this block; otherwise
    // the line goes on in the next one.
    if (longueur < reste) {
      const char c = tampon_[pos_++];
      // The look-ahead may refill the buffer, so a CR LF pair split between two blocks still
      // counts as one line end.
      if (c == '\r' && regardeOctet() == '\n') lisOctet();
      return !erreurLecture_;
    }
    // A last line without a line end is returned as a normal line.
    if (!remplit()) return !erreurLecture_;
  }
}

// Leading line ends count as blanks, so empty lines are skipped. From "\n 12.5 m\r\n" it returns
// "12.5" and leaves the position at the start of the next line. It neither consults nor updates
// finFichier and ligneLue.
bool TfichierTexte::litMot(std::string& mot, std::size_t maxOctets) {
  mot.clear();
  int c = lisOctet();
  while (c >= 0 && estBlanc(c)) c = lisOctet();
  if (c < 0) return false;
  while (c >= 0 && !estBlanc(c) && mot.size() < maxOctets) {
    mot += static_cast<char>(c);
    c = lisOctet();
  }
  // The rest of the line is skipped.
  while (c >= 0 && c != '\n' && c != '\r') c = lisOctet();
  if (c == '\r' && regardeOctet() == '\n') lisOctet();
  return true;
}

void TfichierTexte::ecritOctets(std::string_view octets) {
  // Writing with no file open for writing raises the same exception as a failed write.
  if (!ecriture_ || !ecriture_->ecrit(octets)) throw EEntreeSortie("Erreur d'écriture du fichier");
}

void RazFichierTexte() {
  fichierTexte.abandonne();
  ligneLue.clear();
  erreurLecture.clear();
  finFichier = false;
}

// ---- Code pages ----------------------------------------------------------

std::string Cp1252VersUtf8(std::string_view octets) {
  std::string r;
  r.reserve(octets.size() + octets.size() / 8);
  for (char o : octets) ajouteCar(r, cp1252VersCar(static_cast<unsigned char>(o)));
  return r;
}

std::string Utf8VersCp1252(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    // utf8::lit moves i past the character it decodes, which is what makes the loop advance.
    char32_t c = utf8::lit(texte, i);
    int b = carVersCp1252(c);
    r += b < 0 ? '?' : static_cast<char>(b);
  }
  return r;
}

std::string CodePageVersUtf8(std::string_view octets) {
  std::string r;
  r.reserve(octets.size() + octets.size() / 4);
  for (char o : octets) {
    unsigned char b = static_cast<unsigned char>(o);
    // 194 is 0xC2, the UTF-8 lead byte of U+0080..U+00BF. Dropping it lets the UTF-8 pair C2 B2
    // read as the single byte 178, a superscript two.
    if (b == 194) continue;
    if (b >= 123 && b <= 188)
      ajouteCar(r, codePageLecture[b - 123]);
    else
      ajouteCar(r, b);
  }
  return r;
}

std::string Utf8VersCodePage(std::string_view texte, std::size_t maxOctets) {
  std::string r;
  r.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size() && r.size() < maxOctets) {
    char32_t c = utf8::lit(texte, i);
    // These keep their own code without consulting the table, so the text read back can differ:
    // U+00B5 is written as 181, which CodePageVersUtf8 turns into U+03BC.
    if (c <= 0xFF) {
      r += static_cast<char>(c);
      continue;
    }
    if (c == 0x2264 || c == 0x2265) {  // ≤ ≥
      r += c == 0x2264 ? '<' : '>';
      // With a single byte of room left, only the first sign of the pair is written.
      if (r.size() < maxOctets) r += '=';
      continue;
    }
    char b = '?';
    for (const auto& k : codePageEcriture)
      if (k.car == c) {
        b = static_cast<char>(k.octet);
        break;
      }
    r += b;
  }
  return r;
}

std::string RemplaceComparaisons(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    // The start is kept so that other characters are copied as their original bytes rather than
    // encoded again.
    std::size_t debut = i;
    char32_t c = utf8::lit(texte, i);
    if (c == 0x2264)
      r += "<=";
    else if (c == 0x2265)
      r += ">=";
    else
      r.append(texte.substr(debut, i - debut));
  }
  return r;
}

// ---- Line routines -------------------------------------------------------

bool VerifEnTete() {
  ligneLue.clear();
  std::string octets;
  // An empty but readable file passes this test: litOctets fails without an error, ligneLue
  // becomes empty and the result is false.
  if (!fichierTexte.litOctets(octets) && (fichierTexte.erreur() || !fichierTexte.enLecture())) {
    finFichier = true;
    return false;
  }
  ligneLue = sansAccentInitial(Cp1252VersUtf8(octets));
  // Unlike the other line routines, this one looks ahead at once, so finFichier is already true
  // after a file of one line.
  if (!finFichier) finFichier = fichierTexte.eof();
  return ligneLue.find("KORVANEL WINDOWS") != std::string::npos;
}

std::string LitLigne() {
  std::string octets;
  // An empty result can be a blank line or the end of the file; finFichier tells them apart.
  if (!litLigneBrute(octets, std::string::npos)) {
    ligneLue.clear();
    return {};
  }
  ligneLue = sansAccentInitial(Cp1252VersUtf8(octets));
  return ligneLue;
}

std::string LitChaineCodePage() {
  std::string octets;
  // The limit counts raw bytes before conversion, so the UTF-8 result may be longer than 255
  // bytes.
  if (!litLigneBrute(octets, 255)) {
    ligneLue.clear();
    return {};
  }
  ligneLue = CodePageVersUtf8(octets);
  return ligneLue;
}

void EcritChaineCodePage(std::string_view s) {
  // CR LF comes on top of the 255 bytes, so LitChaineCodePage can read back the whole string.
  std::string octets = Utf8VersCodePage(s, 255);
  octets += "\r\n";
  fichierTexte.ecritOctets(octets);
}

void EcritLigne(std::string_view s) {
  std::string octets = Utf8VersCp1252(s);
  octets += "\r\n";
  fichierTexte.ecritOctets(octets);
}

double LitReel(double& x) {
  std::string mot;
  if (!fichierTexte.litMot(mot, 64)) {
    x = 0;
    return x;
  }
  double v;
  // The test order matters: v is compared only once TexteReel has succeeded.
  if (!TexteReel(mot, '.', v) || v == 1e-26) v = std::numeric_limits<double>::quiet_NaN();
  x = v;
  return x;
}

int LitEntier() {
  std::string mot;
  if (!fichierTexte.litMot(mot, 64)) return 0;
  int v = 0;
  // The word and the rest of its line are already consumed when this throws.
  if (!TexteEntier(mot, v)) throw EEntreeSortie(messageEntreeSortie);
  return v;
}

bool LitBooleen() {
  std::string l = LitLigne();
  // Only the first byte counts, without trimming: "0" and "05" are false, " 0" is true. The end of
  // the file gives false.
  return !l.empty() && l[0] != '0';
}

TCouleur LitCouleur(TCouleur defaut) {
  std::string octets;
  if (!litLigneBrute(octets, std::string::npos)) return defaut;
  std::string t(RogneBlancs(octets));
  for (char& c : t)
    if (c == ',') c = '.';
  double v;
  // 9.2e18 lies just under 2^63, about 9.223e18, so the rounded value fits in 64 bits.
  if (!TexteReel(t, '.', v) || !std::isfinite(v) || std::fabs(v) >= 9.2e18) return defaut;
  int64_t n = arrondiEntier64(v);
  // The mask wraps values instead of refusing them: -1 gives 0xFFFFFF and 16777216 gives 0.
  return static_cast<TCouleur>(n & 0xFFFFFF);
}

namespace {

// The digits of the count of a section line, after its first character.
std::string_view chiffresSection(std::string_view ligne) {
  // The first character is measured in bytes because '£' takes two in UTF-8 and '&' one. For "£12
  // NOM VAR" the digits run from 2 to 4.
  const std::size_t debut = utf8::tailleCar(ligne, 0);
  std::size_t fin = debut;
  while (fin < ligne.size() && ligne[fin] >= '0' && ligne[fin] <= '9') ++fin;
  return ligne.substr(debut, fin - debut);
}

}  // namespace

// Only digits reach from_chars, so the count cannot be negative; "&99999999999" overflows int and
// gives nullopt.
std::optional<int> NbreSection(std::string_view ligne) {
  const std::string_view chiffres = chiffresSection(ligne);
  int v = 0;
  if (chiffres.empty() ||
      std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), v).ec != std::errc())
    return std::nullopt;
  return v;
}

// The digits are skipped even when their count is too large for NbreSection. The view is valid
// only as long as the caller's line.
std::string_view MotSection(std::string_view ligne) {
  return RogneBlancs(ligne.substr(utf8::tailleCar(ligne, 0) + chiffresSection(ligne).size()));
}

std::string TexteReelDocument(double x) {
  if (std::isnan(x)) return std::string(20, ' ') + "Nan";
  if (std::isinf(x)) return std::string(19, ' ') + (x > 0 ? "+Inf" : "-Inf");
  char tampon[64];
  // The magnitude alone is converted, the sign being added below. -1234.5 gives
  // "1.23450000000000e+03" here and "-1.23450000000000E+0003" at the end.
  auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x), std::chars_format::scientific, 14);
  std::string_view t(tampon, static_cast<std::size_t>(r.ptr - tampon));
  std::size_t e = t.find('e');
  std::string_view mantisse = t.substr(0, e);
  int exposant = 0;
  // from_chars accepts a '-' but not a '+', so a plus sign is stepped over.
  std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exposant);
  std::string s;
  s.reserve(23);
  // Negative zero gets a blank, like zero.
  s += std::signbit(x) && x != 0 ? '-' : ' ';
  s.append(mantisse);
  s += 'E';
  s += exposant < 0 ? '-' : '+';
  int a = exposant < 0 ? -exposant : exposant;
  // Zero padding to four digits keeps the width at 23; the exponent of a double never needs more
  // than three.
  char chiffres[4] = {static_cast<char>('0' + a / 1000 % 10), static_cast<char>('0' + a / 100 % 10),
                      static_cast<char>('0' + a / 10 % 10), static_cast<char>('0' + a % 10)};
  s.append(chiffres, 4);
  return s;
}

void EcritLigneReel(double x) {
  std::string s = TexteReelDocument(x);
  s += "\r\n";
  fichierTexte.ecritOctets(s);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Its initialisation at program start registers the reset; nothing reads the value, hence the
// attribute.
[[maybe_unused]] const bool razEnregistreFichiertexte = EnregistreRaz(RazFichierTexte);
}  // namespace
