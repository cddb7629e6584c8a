/*
 * Classifies characters for names, units and numbers, trims and cleans text, and measures the time
 * of day. The character tests work on code points; their string forms decode the first UTF-8
 * character and return false on empty text. The tests on whole lines are built from these and from
 * the trims, which share one template. The trims return views into the caller's text, so that text
 * must outlive the result.
 */
#include "numeric/caracteres.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "numeric/utf8.h"

namespace {

// Greek letters of the program's letter list (μ is U+03BC).
constexpr char32_t lettresGrecques[] = {
    U'α', U'β', U'γ', U'Γ', U'δ', U'Δ', U'ε', U'χ', U'ζ', U'η', U'θ', U'Θ', U'κ', U'λ', U'Λ', U'μ',
    U'ν', U'ξ', U'Ξ', U'π', U'Π', U'ρ', U'σ', U'Σ', U'τ', U'φ', U'Φ', U'ψ', U'Ψ', U'ω', U'Ω'};

bool isAsciiLettre(char32_t ch) { return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z'); }
bool isChiffre(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

char32_t premier(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t i = 0;
  return utf8::lit(s, i);
}

}  // namespace

bool isLettre(char32_t ch) {
  if (isAsciiLettre(ch)) return true;
  for (char32_t g : lettresGrecques)
    if (g == ch) return true;
  return false;
}

// Tests one character without regard to its place, so a digit passes even where a name would
// start.
bool isCarNom(char32_t ch) {
  return isLettre(ch) || isChiffre(ch) || ch == U'"' || ch == U'%' || ch == U'\'';
}

// Both code points for mu are accepted, the micro sign U+00B5 and the Greek letter U+03BC, since
// typed or imported units may hold either.
bool isCarUnite(char32_t ch) {
  if (isAsciiLettre(ch) || isChiffre(ch)) return true;
  switch (ch) {
    case U'+': case U'-': case U'^': case U'/': case U'.': case U'*': case U' ':
    case U':': case U'%':
    case U'\u00B0':  // degree sign
    case U'\u00B5':  // micro sign
    case U'\u03BC':  // Greek mu
    case U'\u03A9':  // Omega
    case U'\u00C5':  // Angström
    case U'\u03B4':  // delta (dioptre)
    case U'\u207A': case U'\u207B':
      return true;
    default:
      break;
  }
  for (char32_t c : {U'\u2070', U'\u00B9', U'\u00B2', U'\u00B3', U'\u2074', U'\u2075',
                     U'\u2076', U'\u2077', U'\u2078', U'\u2079'})
    if (c == ch) return true;
  return false;
}

bool isCaracNombre(char32_t ch) {
  return isChiffre(ch) || ch == U'+' || ch == U',' || ch == U'-' || ch == U'.' || ch == U'/' ||
         ch == U':' || ch == U'E' || ch == U'e';
}

bool isCaracPrefixe(char32_t ch) {
  switch (ch) {
    case U'E': case U'G': case U'M': case U'P': case U'T': case U'Y': case U'Z':
    case U'a': case U'f': case U'k': case U'm': case U'n': case U'p': case U'y': case U'z':
    case U'\u00B5':
      return true;
    default:
      return false;
  }
}

bool isSeparateurNumerique(char32_t ch) {
  return ch == U'\t' || ch == U' ' || ch == U',' || ch == U';';
}

bool isLettre(std::string_view ch) { return !ch.empty() && isLettre(premier(ch)); }
bool isCarNom(std::string_view ch) { return !ch.empty() && isCarNom(premier(ch)); }
bool isCarUnite(std::string_view ch) { return !ch.empty() && isCarUnite(premier(ch)); }

bool isLigneNumerique(std::string_view ligne) {
  // A digit at least: "E" alone is a name (an energy), not an exponent.
  bool numerique = false, chiffre = false;
  char32_t precedent = 0;
  std::size_t i = 0;
  bool premierCar = true;
  while (i < ligne.size()) {
    char32_t c = utf8::lit(ligne, i);
    // A prefix letter counts right after a digit and nowhere else: "5k" passes, while "5 k" fails
    // because the character before k is a space. E and e pass anywhere, which is why a digit is
    // also required at the end.
    bool nombre = isCaracNombre(c) || (!premierCar && isCaracPrefixe(c) && isChiffre(precedent));
    if (nombre)
      numerique = true;
    else if (!isSeparateurNumerique(c))
      return false;
    chiffre = chiffre || isChiffre(c);
    precedent = c;
    premierCar = false;
  }
  return numerique && chiffre;
}

bool isCommentaire(std::string_view ligne) {
  const std::string_view t = RogneBlancs(ligne);
  return t.empty() || t.front() == '\'' || t.front() == ';';
}

namespace {

// The cast to unsigned char matters: as signed values, UTF-8 bytes above 127 would be negative and
// pass a test such as c <= 32.
template <class Blanc>
std::string_view rogneSelon(std::string_view s, Blanc blanc) {
  while (!s.empty() && blanc(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && blanc(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string_view RogneBlancs(std::string_view s) {
  return rogneSelon(s, [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string_view RogneEspaces(std::string_view s) {
  return rogneSelon(s, [](unsigned char c) { return c == ' '; });
}

std::string_view RogneControles(std::string_view s) {
  return rogneSelon(s, [](unsigned char c) { return c <= 32; });
}

bool LigneBlanche(std::string_view ligne) { return RogneBlancs(ligne).empty(); }

// Removes all the leading blank lines but keeps one trailing blank line after text. The lines "",
// "a", "", "", "" become "a", "": the first loop drops one, the second drops two and stops at two
// lines. Returns true when something was removed.
bool RogneMemo(std::vector<std::string>& lignes) {
  const std::size_t avant = lignes.size();
  std::size_t debut = 0;
  while (debut < lignes.size() && LigneBlanche(lignes[debut])) ++debut;
  lignes.erase(lignes.begin(), lignes.begin() + static_cast<std::ptrdiff_t>(debut));
  while (lignes.size() >= 3 && LigneBlanche(lignes.back()) && LigneBlanche(lignes[lignes.size() - 2]))
    lignes.pop_back();
  return lignes.size() != avant;
}

void SupprimeBlancs(std::string& s) {
  // Bytes of multi-byte UTF-8 characters are all above 127: a byte test is exact.
  std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Keeps the bytes from '!' to 'z'. Accented and Greek letters go entirely, as all their UTF-8
// bytes exceed 122: "Δx_1" becomes "x_1".
void NettoieNom(std::string& s) {
  std::erase_if(s, [](char c) {
    auto o = static_cast<unsigned char>(c);
    return o < 33 || o > 122;
  });
}

// Counts without overlap: "aa" is found once in "aaa". An empty sub must return early, since p
// would never advance and the loop would not end.
int NbreOccurrences(std::string_view s, std::string_view sub) {
  if (sub.empty()) return 0;
  int n = 0;
  std::size_t p = s.find(sub);
  while (p != std::string_view::npos) {
    ++n;
    p = s.find(sub, p + sub.size());
  }
  return n;
}

std::string SansPrefixeCte(std::string_view nom) {
  if (nom.find("Cte:") == std::string_view::npos) return std::string(nom);
  return utf8::sousChaine(nom, 4);
}

// Without a bar, find gives npos and substr keeps the whole hint. "Ouvrir|Ouvre un fichier" gives
// "Ouvrir" here and "Ouvre un fichier" from BulleAide.
std::string BulleCourte(std::string_view hint) { return std::string(hint.substr(0, hint.find('|'))); }

std::string BulleAide(std::string_view hint) {
  const std::size_t barre = hint.find('|');
  return std::string(barre == std::string_view::npos ? hint : hint.substr(barre + 1));
}

// Gives exactly n characters, cutting or padding on the right, and counts characters rather than
// bytes: "é" with n = 3 gets two fill characters although it takes two bytes.
std::string CompleteChaine(std::string_view s, int n, char32_t c) {
  if (n <= 0) return {};
  std::size_t longueur = utf8::longueur(s);
  auto voulu = static_cast<std::size_t>(n);
  if (longueur >= voulu) return utf8::sousChaine(s, 0, voulu);
  std::string r(s);
  std::string remplissage = utf8::encode(c);
  for (std::size_t i = longueur; i < voulu; ++i) r += remplissage;
  return r;
}

std::string FormatLargeur(std::string_view s, int n) { return CompleteChaine(s, n, U' '); }

double HeureDuJour() {
  using namespace std::chrono;
  auto maintenant = system_clock::now();
  std::time_t t = system_clock::to_time_t(maintenant);
  // localtime_r fills this local structure instead of the static one that localtime shares between
  // threads.
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(maintenant.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0;
}

double SecondesEcoulees(double t0) {
  double ecart = HeureDuJour() - t0;
  // A negative difference means midnight has passed: from 86399.5 to 0.25 gives -86399.25, then
  // 0.75 s. The result holds for spans shorter than a day.
  if (ecart < 0) ecart += 86400.0;
  // Whole milliseconds, as the time-of-day difference gives them.
  return std::round(ecart * 1000.0) / 1000.0;
}

// Folds ASCII letters only, so "É" and "é" differ. Lengths are compared in bytes.
bool egalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto majuscule = [](char x) { return (x >= 'a' && x <= 'z') ? static_cast<char>(x - 32) : x; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (majuscule(a[i]) != majuscule(b[i])) return false;
  return true;
}

std::string majusculeAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}
