/*
 * Turns UTF-8 text and colours into LaTeX, computes colours on an integer hue, luminance and
 * saturation scale, and rewrites a GIF picture as a bitmap file. The text functions decode one
 * character at a time and try a chain of helpers whose order matters: controls and reserved signs
 * come first, and a visible code is the last resort. Colour changes go through CouleurVersTLS and
 * TLSVersCouleur. GifToBmp hands the bytes to litGif, which reads blocks through TlecteurOctets
 * and has decodeLZW expand the pixels; bad data raises EImageError. The tables are constant, so no
 * state survives a call.
 */
#include "numeric/latexcar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "numeric/entier.h"
#include "numeric/enumerations.h"
#include "numeric/utf8.h"

namespace {

struct TcarLatex {
  char32_t car;
  const char* commande;  // without the final blank
};

// Greek letters and signs written as a LaTeX command in both modes.
constexpr TcarLatex commandesGrecques[] = {
    {U'Γ', "\\Gamma"},  {U'Δ', "\\Delta"},   {U'Θ', "\\Theta"},  {U'Λ', "\\Lambda"},
    {U'Ξ', "\\Xi"},     {U'Π', "\\Pi"},      {U'Σ', "\\Sigma"},  {U'Φ', "\\Phi"},
    {U'Ψ', "\\Psi"},    {U'Ω', "\\Omega"},   {U'α', "\\alpha"},  {U'β', "\\beta"},
    {U'γ', "\\gamma"},  {U'δ', "\\delta"},   {U'ε', "\\epsilon"}, {U'ζ', "\\zeta"},
    {U'η', "\\eta"},    {U'θ', "\\theta"},   {U'κ', "\\kappa"},  {U'λ', "\\lambda"},
    {U'μ', "\\mu"},     {U'ν', "\\nu"},      {U'ξ', "\\xi"},     {U'π', "\\pi"},
    {U'ρ', "\\rho"},    {U'σ', "\\sigma"},   {U'τ', "\\tau"},    {U'φ', "\\phi"},
    {U'χ', "\\chi"},    {U'ψ', "\\psi"},     {U'ω', "\\omega"},  {U'±', "\\pm"},
    {U'\u00B7', "\\cdot"}, {U'\u22C5', "\\cdot"}, {U'≤', "\\leq"}, {U'≥', "\\geq"}};

// The other Greek letters, the signs of science and the subscript digits:
// math mode as well (a Latin capital for a Greek one that looks the same).
constexpr TcarLatex commandesMath[] = {
    {U'ι', "\\iota"},      {U'ο', "o"},             {U'υ', "\\upsilon"},    {U'ς', "\\varsigma"},
    {U'ϑ', "\\vartheta"},  {U'ϕ', "\\phi"},        {U'ϵ', "\\epsilon"},    {U'ϖ', "\\varpi"},
    {U'ϱ', "\\varrho"},    {U'Υ', "\\Upsilon"},    {U'Α', "A"},             {U'Β', "B"},
    {U'Ε', "E"},            {U'Ζ', "Z"},             {U'Η', "H"},             {U'Ι', "I"},
    {U'Κ', "K"},            {U'Μ', "M"},             {U'Ν', "N"},             {U'Ο', "O"},
    {U'Ρ', "P"},            {U'Τ', "T"},             {U'Χ', "X"},             {U'\u2206', "\\Delta"},
    {U'\u2126', "\\Omega"}, {U'∇', "\\nabla"},       {U'∂', "\\partial"},
    {U'√', "\\surd"},      {U'∝', "\\propto"},     {U'∞', "\\infty"},       {U'≈', "\\approx"},
    {U'≃', "\\simeq"},     {U'≅', "\\cong"},       {U'∼', "\\sim"},         {U'≠', "\\neq"},
    {U'≡', "\\equiv"},     {U'≪', "\\ll"},         {U'≫', "\\gg"},          {U'\u2212', "-"},
    {U'∓', "\\mp"},        {U'′', "'"},              {U'″', "''"},             {U'‴', "'''"},
    {U'∑', "\\sum"},       {U'∏', "\\prod"},       {U'∫', "\\int"},         {U'∬', "\\int\\!\\!\\int"},
    {U'∮', "\\oint"},      {U'←', "\\leftarrow"},  {U'→', "\\rightarrow"},  {U'↔', "\\leftrightarrow"},
    {U'↑', "\\uparrow"},   {U'↓', "\\downarrow"},  {U'⇐', "\\Leftarrow"},   {U'⇒', "\\Rightarrow"},
    {U'⇔', "\\Leftrightarrow"}, {U'⇌', "\\rightleftharpoons"}, {U'↦', "\\mapsto"}, {U'∀', "\\forall"},
    {U'∃', "\\exists"},    {U'∅', "\\emptyset"},   {U'∈', "\\in"},          {U'∉', "\\notin"},
    {U'⊂', "\\subset"},    {U'⊃', "\\supset"},     {U'∪', "\\cup"},         {U'∩', "\\cap"},
    {U'∧', "\\wedge"},     {U'∨', "\\vee"},        {U'⊥', "\\perp"},        {U'∥', "\\parallel"},
    {U'∠', "\\angle"},     {U'∘', "\\circ"},       {U'∙', "\\bullet"},
    {U'…', "\\ldots"},     {U'ℏ', "\\hbar"},       {U'ℓ', "\\ell"},         {U'\u212B', "\\mbox{\\AA}"},
    {U'℃', "{}^{\\circ}\\mathrm{C}"}, {U'ℕ', "\\mathbf{N}"}, {U'ℤ', "\\mathbf{Z}"}, {U'ℚ', "\\mathbf{Q}"},
    {U'ℝ', "\\mathbf{R}"}, {U'ℂ', "\\mathbf{C}"},  {U'⟨', "\\langle"},      {U'⟩', "\\rangle"},
    {U'₀', "{}_{0}"},       {U'₁', "{}_{1}"},        {U'₂', "{}_{2}"},        {U'₃', "{}_{3}"},
    {U'₄', "{}_{4}"},       {U'₅', "{}_{5}"},        {U'₆', "{}_{6}"},        {U'₇', "{}_{7}"},
    {U'₈', "{}_{8}"},       {U'₉', "{}_{9}"},        {U'₊', "{}_{+}"},        {U'₋', "{}_{-}"}};

// Scans both tables in order and returns the first match, a literal that stays valid for the whole
// run. nullptr sends the callers on to their later cases.
const char* commandeDe(char32_t ch) {
  for (const auto& c : commandesGrecques)
    if (c.car == ch) return c.commande;
  for (const auto& c : commandesMath)
    if (c.car == ch) return c.commande;
  return nullptr;
}

// Characters that LaTeX's UTF-8 input with T1 fonts sets as they stand:
// ASCII, Latin-1, Latin Extended-A but for nine letters, and the usual
// punctuation.
bool texteLatin(char32_t ch) {
  // 0x80 to 0x9F fall through to false. ASCII controls and signs such as % pass, so callers test
  // controleLatex and the escape functions before this one.
  if (ch < 0x80 || (ch >= 0xA0 && ch < 0x180))
    return ch != 0x126 && ch != 0x127 && ch != 0x138 && ch != 0x13F && ch != 0x140 && ch != 0x149 &&
           ch != 0x166 && ch != 0x167 && ch != 0x17F;
  switch (ch) {
    case U'\u2013': case U'\u2014': case U'\u2018': case U'\u2019': case U'\u201A': case U'\u201C':
    case U'\u201D': case U'\u201E': case U'\u2020': case U'\u2021': case U'\u2022': case U'\u2039':
    case U'\u203A': case U'\u20AC':
      return true;
    default:
      return false;
  }
}

// Marks that only change the look of a neighbour (combining accents,
// joiners, direction marks, variation selectors, the byte order mark):
// nothing of them is written, the characters they go with are.
bool sansTrace(char32_t ch) {
  return (ch >= 0x300 && ch <= 0x36F) || (ch >= 0x1AB0 && ch <= 0x1AFF) || (ch >= 0x1DC0 && ch <= 0x1DFF) ||
         (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0xFE20 && ch <= 0xFE2F) || (ch >= 0x200B && ch <= 0x200F) ||
         (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x206F) || (ch >= 0xFE00 && ch <= 0xFE0F) ||
         (ch >= 0xE0100 && ch <= 0xE01EF) || ch == 0xFEFF || ch == 0x34F || ch == 0x180E;
}

// Any other character (an emoji, a letter of another script): its code,
// "[U+1F600]", which every LaTeX sets.
std::string codeVisible(char32_t ch) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string r;
  // The four low digits are written even when zero, the two high ones only when something stands
  // there: U+5D0 gives 05D0, and U+1F600 gives five digits.
  for (int d = 20; d >= 0; d -= 4)
    if (d < 16 || (ch >> d) != 0) r += hex[(ch >> d) & 0xF];
  return "[U+" + r + "]";
}

// Plain text of a superscript digit or sign, empty for any other character.
std::string exposantEnClair(char32_t ch) {
  if (ch == codeExposantPlus) return "+";
  if (ch == codeExposantMoins) return "-";
  // A negative value means that ch is not a superscript digit.
  int c = chiffreDeExposant(ch);
  if (c >= 0) return std::string(1, static_cast<char>('0' + c));
  return {};
}

std::string echappe(char32_t ch) {
  switch (ch) {
    case U'#': return "\\#";
    case U'%': return "\\%";
    case U'&': return "\\&";
    case U'§': return "\\S";
    default: return {};
  }
}

// The other characters TeX reads as commands, in a form that holds in math
// mode, in text mode and inside siunitx's units alike.
std::string echappeMath(char32_t ch) {
  switch (ch) {
    case U'\\': return "\\mbox{\\textbackslash}";
    case U'{': return "\\{";
    case U'}': return "\\}";
    case U'$': return "\\$";
    case U'_': return "\\_";
    case U'^': return "\\mbox{\\textasciicircum}";
    case U'~': return "\\mbox{\\textasciitilde}";
    default: return {};
  }
}

// A control character (line ends, tabulation, NUL...): a blank, so that no
// text ends a comment line or a paragraph of the LaTeX file.
bool controleLatex(char32_t ch) { return ch < 0x20 || ch == 0x7F; }

// Characters that LaTeX reads as commands in text mode.
std::string echappeTexte(char32_t ch) {
  switch (ch) {
    case U'_': return "\\_";
    case U'{': return "\\{";
    case U'}': return "\\}";
    case U'$': return "\\$";
    // The empty braces end the command's name; without them a letter that follows would be read as
    // part of it.
    case U'^': return "\\textasciicircum{}";
    case U'~': return "\\textasciitilde{}";
    case U'\\': return "\\textbackslash{}";
    default: return {};
  }
}

// Hue, luminance and saturation all run from 0 to 240. 240 divides evenly by 3, 6 and 12, so the
// sector bounds (40, 80, 120, 160) and the rounding term 20 are exact integers.
constexpr int tlsMax = 240;
constexpr int rgbMax = 255;
// Hue given to greys, which have none: 160. Blue has the same hue, so only a saturation of 0 tells
// the two apart.
constexpr int teinteIndefinie = tlsMax * 2 / 3;

// One colour channel from its lowest value n1, its highest n2 and a hue: it climbs from n1 to n2
// over 0 to 40, stays at n2 up to 120, falls back until 160, then rests at n1. With n1 = 0, n2 =
// 240 and hue 20 the result is (240 * 20 + 20) / 40 = 120.
int teinteVersRGB(int n1, int n2, int teinte) {
  // One turn is enough, since TLSVersCouleur passes a hue of 0 to 240 shifted by at most 80 either
  // way.
  if (teinte < 0) teinte += tlsMax;
  if (teinte > tlsMax) teinte -= tlsMax;
  if (teinte < tlsMax / 6) return n1 + (((n2 - n1) * teinte + tlsMax / 12) / (tlsMax / 6));
  if (teinte < tlsMax / 2) return n2;
  if (teinte < tlsMax * 2 / 3)
    return n1 + (((n2 - n1) * (tlsMax * 2 / 3 - teinte) + tlsMax / 12) / (tlsMax / 6));
  return n1;
}

}  // namespace

// Form of one character for math mode. The reserved signs are tested before texteLatin because
// they are ASCII and would pass it unescaped; the command tables also come before it, so that ±, a
// Latin-1 character, becomes \pm.
std::string CarToLatex(char32_t ch) {
  if (controleLatex(ch)) return " ";
  if (std::string e = echappe(ch); !e.empty()) return e;
  if (std::string e = echappeMath(ch); !e.empty()) return e;
  // The blank ends the command's name: α followed by x gives "\alpha x", not the unknown command
  // \alphax.
  if (const char* c = commandeDe(ch)) return std::string(c) + " ";
  if (ch == U'\u2030') return "\\textperthousand ";
  if (std::string x = exposantEnClair(ch); !x.empty()) return x;
  if (texteLatin(ch)) return utf8::encode(ch);
  // An empty result is a valid answer here: the mark disappears and its base letter has been
  // written on its own.
  if (sansTrace(ch)) return {};
  return "\\mbox{" + codeVisible(ch) + "}";
}

// Form of one character for text mode. For a superscript it returns the bare digit or sign and
// sets exposant; the caller has to add the raising itself, which lets StrToLatexTexte group
// neighbours.
std::string CarToLatexTexte(char32_t ch, bool& exposant) {
  exposant = false;
  if (controleLatex(ch)) return " ";
  if (std::string e = echappe(ch); !e.empty()) return e;
  if (std::string e = echappeTexte(ch); !e.empty()) return e;
  // The closing dollar ends the command's name, so no blank is needed as in CarToLatex.
  if (const char* c = commandeDe(ch)) return "$" + std::string(c) + "$";
  if (ch == U'\u2030') return "\\textperthousand";
  if (std::string x = exposantEnClair(ch); !x.empty()) {
    exposant = true;
    return x;
  }
  if (texteLatin(ch)) return utf8::encode(ch);
  if (sansTrace(ch)) return {};
  return codeVisible(ch);
}

// Takes the name without its backslash and searches only the first table. A command listed twice
// gives its first character: "cdot" returns U+00B7, not U+22C5. 0 means unknown.
char32_t CaractereDeCommande(std::string_view nom) {
  for (const auto& c : commandesGrecques)
    if (c.commande[0] == '\\' && std::string_view(c.commande + 1) == nom) return c.car;
  return 0;
}

bool CommandeDeCaractere(std::string_view nom) {
  // Names that the conversions write around or beside the table entries, so the search below might
  // not find them.
  if (nom == "ensuremath" || nom == "mbox" || nom == "textperthousand") return true;
  // Compares whole command names inside an entry, each running from a backslash to the first
  // non-letter. The entry for ℃ thus answers to "circ" and "mathrm", but not to "math".
  auto contient = [nom](std::string_view texte) {
    for (std::size_t i = texte.find('\\'); i != std::string_view::npos; i = texte.find('\\', i + 1)) {
      std::size_t j = i + 1;
      while (j < texte.size() && ((texte[j] >= 'a' && texte[j] <= 'z') || (texte[j] >= 'A' && texte[j] <= 'Z'))) ++j;
      if (texte.substr(i + 1, j - i - 1) == nom) return true;
    }
    return false;
  };
  for (const auto& c : commandesGrecques)
    if (contient(c.commande)) return true;
  for (const auto& c : commandesMath)
    if (contient(c.commande)) return true;
  return false;
}

std::string StrToLatex(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) r += CarToLatex(utf8::lit(s, i));
  return r;
}

namespace {

// The length of the form EchappeLatex writes for a character
// (\ensuremath{\surd}, \mbox{[U+1F600]}) at the start of s, 0 when there is
// none: written again as it stands, so that escaping twice changes nothing.
std::size_t formeDeCaractere(std::string_view s) {
  // With these prefixes, \ensuremath{\surd} measures 12 + 5 + 1 = 18 bytes and \mbox{[U+1F600]}
  // measures 9 + 5 + 2 = 16.
  constexpr std::string_view math = "\\ensuremath{", code = "\\mbox{[U+";
  if (s.substr(0, math.size()) == math) {
    const std::string_view reste = s.substr(math.size());
    auto forme = [&](const char* c) {
      const std::string_view v(c);
      // The strict size test guarantees a byte after the command, which must be the closing brace.
      // A longer content that merely starts with a known command is therefore not taken for a
      // form.
      return reste.size() > v.size() && reste.substr(0, v.size()) == v && reste[v.size()] == '}';
    };
    for (const auto& c : commandesGrecques)
      if (forme(c.commande)) return math.size() + std::strlen(c.commande) + 1;
    for (const auto& c : commandesMath)
      if (forme(c.commande)) return math.size() + std::strlen(c.commande) + 1;
  } else if (s.substr(0, code.size()) == code) {
    // Accepts one to six upper-case hexadecimal digits, the range codeVisible can write.
    std::size_t j = code.size();
    while (j < s.size() && j < code.size() + 6 && ((s[j] >= '0' && s[j] <= '9') || (s[j] >= 'A' && s[j] <= 'F'))) ++j;
    if (j > code.size() && s.substr(j, 2) == "]}") return j + 2;
  }
  return 0;
}

}  // namespace

// Escapes text while leaving what already is a character form of this function untouched. Unlike
// CarToLatex it tries texteLatin before the command tables, so ± and · stay as they are, and
// superscripts stay as characters that PuissancesLatex can still raise.
std::string EchappeLatex(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    // Only a backslash can open a form, so other characters skip the table search. This must
    // precede decoding, or the form's own backslash and braces would be escaped.
    if (const std::size_t n = s[i] == '\\' ? formeDeCaractere(s.substr(i)) : 0; n > 0) {
      r.append(s.substr(i, n));
      i += n;
      continue;
    }
    const char32_t ch = utf8::lit(s, i);
    // Order of the chain: a reserved ASCII sign has to meet its escape before texteLatin accepts
    // it. Symbols are wrapped in \ensuremath so that they hold in text and math alike, and a mark
    // without trace adds nothing.
    if (controleLatex(ch)) r += ' ';
    else if (std::string e = echappe(ch); !e.empty()) r += e;
    else if (std::string m = echappeMath(ch); !m.empty()) r += m;
    else if (texteLatin(ch) || !exposantEnClair(ch).empty()) r += utf8::encode(ch);
    else if (const char* c = commandeDe(ch)) r += "\\ensuremath{" + std::string(c) + "}";
    else if (!sansTrace(ch)) r += "\\mbox{" + codeVisible(ch) + "}";
  }
  return r;
}

// Converts the characters of a string that already is LaTeX math: commands, braces, ^, _ and $
// keep their meaning, where StrToLatex would escape them. "\frac{α}{2}" becomes "\frac{\alpha
// }{2}".
std::string LatexEnMath(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      // A command: its name (letters) or its one character, as it stands.
      std::size_t j = i + 1;
      while (j < s.size() && ((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z'))) ++j;
      // After a backslash without letters, one whole UTF-8 character is taken, so "\%" passes as a
      // unit and its % is not escaped again. A backslash that ends the string is copied alone.
      if (j == i + 1 && j < s.size()) j = i + 1 + utf8::tailleCar(s, i + 1);
      r.append(s.substr(i, j - i));
      i = j;
    } else if (c == '{' || c == '}' || c == '^' || c == '_' || c == '$') {
      r += c;
      ++i;
    } else {
      r += CarToLatex(utf8::lit(s, i));
    }
  }
  return r;
}

namespace {

// s with each run of exponent characters between ouvre and ferme; car
// gives a character's text and tells whether it is an exponent.
template <class Fcar>
std::string exposantsEnveloppes(std::string_view s, const char* ouvre, const char* ferme, Fcar car) {
  std::string r;
  r.reserve(s.size() + 8);
  // True while a group is open in r. Grouping a run matters because TeX refuses two superscripts
  // in a row on one base: ^{1}^{2} is an error, ^{12} is not.
  bool ouvert = false;
  std::size_t i = 0;
  while (i < s.size()) {
    bool exposant = false;
    std::string t = car(s, i, exposant);
    // The marker goes in before the character's text: an opening one ahead of the first exponent,
    // a closing one ahead of the first character after the run.
    if (exposant && !ouvert) r += ouvre;
    if (!exposant && ouvert) r += ferme;
    ouvert = exposant;
    r += t;
  }
  // A string that ends on an exponent has no later character to close the group.
  if (ouvert) r += ferme;
  return r;
}

}  // namespace

// Changes superscripts only: "x¹²" becomes "x^{12}", and the rest is copied byte for byte without
// escaping.
std::string PuissancesLatex(std::string_view s) {
  return exposantsEnveloppes(s, "^{", "}", [](std::string_view t, std::size_t& i, bool& exposant) {
    // lit moves i past the character, so debut and i bound its original bytes.
    const std::size_t debut = i;
    std::string x = exposantEnClair(utf8::lit(t, i));
    exposant = !x.empty();
    return exposant ? x : std::string(t.substr(debut, i - debut));
  });
}

// Each run of superscripts gets its own piece of math, as the surrounding text is not in math
// mode: "x¹²" becomes "x$^{12}$".
std::string StrToLatexTexte(std::string_view s) {
  return exposantsEnveloppes(s, "$^{", "}$", [](std::string_view t, std::size_t& i, bool& exposant) {
    return CarToLatexTexte(utf8::lit(t, i), exposant);
  });
}

// Maps a fixed set of colour values to LaTeX colour names. There is no search for the nearest one:
// a value off by a single unit falls to "black".
std::string CouleurLatex(TCouleur couleur) {
  // The mask drops the top byte. Red is the low byte and blue the third, hence 0x0000FF for red.
  switch (couleur & 0xFFFFFF) {
    case 0x000080: return "brown";
    case 0x0000FF: case 0x800080: return "red";
    case 0x008000: case 0xC0DCC0: return "green";
    case 0x008080: return "olive";
    case 0x00FF00: return "lime";
    case 0x00FFFF: return "yellow";
    case 0x800000: case 0xF0CAA6: case 0xFF0000: case 0xFFFF00: return "blue";
    case 0x808000: return "teal";
    case 0x808080: return "gray";
    case 0xA4A0A0: return "darkgray";
    case 0xC0C0C0: case 0xF0FBFF: return "lightgray";
    case 0xFF00FF: return "purple";
    case 0xFFFFFF: return "white";
    default: return "black";
  }
}

// Averages 64 points, the inner crossings of a 9 by 9 grid, so the cost does not grow with the
// picture and the edges are left out. A missing or too small picture, or a row step shorter than
// its pixels, gives 0, the same value as black.
TCouleur CouleurMoyenne(const TimageBGR& image) {
  if (image.pixels == nullptr || image.largeur < 9 || image.hauteur < 9 ||
      image.pas < 3 * image.largeur)
    return 0;
  long somme[3] = {0, 0, 0};
  // At least 1 each, thanks to the minimum of 9 pixels. A height of 90 samples rows 10, 20, up to
  // 80.
  const int pasY = image.hauteur / 9, pasX = image.largeur / 9;
  for (int i = 1; i <= 8; ++i) {
    const std::uint8_t* ligne = image.pixels + static_cast<std::size_t>(pasY * i) * image.pas;
    for (int j = 1; j <= 8; ++j) {
      const std::uint8_t* p = ligne + static_cast<std::size_t>(pasX * j) * 3;
      somme[0] += p[0];  // blue
      somme[1] += p[1];  // green
      somme[2] += p[2];  // red
    }
  }
  // The pixels are stored blue first, so the sums are handed over in reverse order.
  return couleurRGB(static_cast<int>(somme[2] / 64), static_cast<int>(somme[1] / 64),
                    static_cast<int>(somme[0] / 64));
}

// RGB to hue, luminance and saturation in rounded integers. Pure red gives 0, 120, 240; green has
// hue 80 and blue 160.
void CouleurVersTLS(TCouleur couleur, int& teinte, int& luminance, int& saturation) {
  const int r = rougeDe(couleur), g = vertDe(couleur), b = bleuDe(couleur);
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  luminance = ((cMax + cMin) * tlsMax + rgbMax) / (2 * rgbMax);
  // Greys leave here, which also keeps ecart, the divisor further down, from being zero.
  if (cMax == cMin) {
    saturation = 0;
    teinte = teinteIndefinie;
    return;
  }
  const int somme = cMax + cMin, ecart = cMax - cMin;
  // The divisor is the widest spread of channels possible at this brightness: the sum itself in
  // the dark half, its distance to 510 in the light half. For (255, 128, 128), luminance 180, that
  // is (127 * 240 + 63) / 127 = 240, full saturation.
  if (luminance <= tlsMax / 2)
    saturation = (ecart * tlsMax + somme / 2) / somme;
  else
    saturation = (ecart * tlsMax + (2 * rgbMax - somme) / 2) / (2 * rgbMax - somme);
  // Distance of each channel from the highest one, scaled to 0 to 40; the highest channel itself
  // gets 0.
  const int dr = ((cMax - r) * (tlsMax / 6) + ecart / 2) / ecart;
  const int dg = ((cMax - g) * (tlsMax / 6) + ecart / 2) / ecart;
  const int db = ((cMax - b) * (tlsMax / 6) + ecart / 2) / ecart;
  // The highest channel fixes the third of the circle and the other two the offset within it.
  // Orange (255, 128, 0) has dg = 20 and db = 40, so its hue is 20, halfway between red and
  // yellow.
  if (r == cMax)
    teinte = db - dg;
  else if (g == cMax)
    teinte = tlsMax / 3 + dr - db;
  else
    teinte = 2 * tlsMax / 3 + dg - dr;
  // Colours between blue and red come out negative: magenta gives 0 - 40, which becomes 200.
  if (teinte < 0) teinte += tlsMax;
  if (teinte > tlsMax) teinte -= tlsMax;
}

// Inverse of CouleurVersTLS up to rounding. Arguments outside 0 to 240 are clamped, so a hue of
// 250 becomes 240 and does not wrap to 10.
TCouleur TLSVersCouleur(int teinte, int luminance, int saturation) {
  teinte = std::clamp(teinte, 0, tlsMax);
  luminance = std::clamp(luminance, 0, tlsMax);
  saturation = std::clamp(saturation, 0, tlsMax);
  // Without saturation the hue is ignored, whatever value it holds. The division truncates:
  // luminance 120 gives 127.
  if (saturation == 0) {
    int v = luminance * rgbMax / tlsMax;
    return couleurRGB(v, v, v);
  }
  // Highest channel value on the 240 scale; m1 below is the lowest, placed so that their mean is
  // the luminance. For pure red, m2 = 240 and m1 = 0.
  int m2 = luminance <= tlsMax / 2
               ? (luminance * (tlsMax + saturation) + tlsMax / 2) / tlsMax
               : luminance + saturation - (luminance * saturation + tlsMax / 2) / tlsMax;
  int m1 = 2 * luminance - m2;
  auto canal = [&](int t) {
    return std::clamp((teinteVersRGB(m1, m2, t) * rgbMax + tlsMax / 2) / tlsMax, 0, rgbMax);
  };
  // The three channels follow the same curve a third of a turn apart. For hue 0, red reads it at
  // 80 (full), green at 0 and blue at 160 (both at the minimum).
  return couleurRGB(canal(teinte + tlsMax / 3), canal(teinte), canal(teinte - tlsMax / 3));
}

// Gives a contrasting colour. The luminance is pushed to an end of the scale, where TLSVersCouleur
// yields white or black whatever the hue and saturation.
TCouleur CouleurComplementaire(TCouleur couleur, bool quantifie) {
  int t = 0, l = 0, s = 0;
  CouleurVersTLS(couleur, t, l, s);
  t = t <= 120 ? t + 120 : t - 120;
  // Dark colours give white, the others black; pure red, at exactly 120, gives black.
  l = l < 120 ? 240 : 0;
  TCouleur c = TLSVersCouleur(t, l, s);
  if (!quantifie) return c;
  // Rounds a channel to one of four levels: 0 to 63 gives 0, up to 127 gives 128, up to 191 gives
  // 192, the rest 255.
  auto palier = [](int v) { return v < 64 ? 0 : v < 128 ? 128 : v < 192 ? 192 : 255; };
  return couleurRGB(palier(rougeDe(c)), palier(vertDe(c)), palier(bleuDe(c)));
}

// Follows the hue circle at full saturation for x from 0 to 1: 0.5 is hue 120, cyan, and 1 is hue
// 240, red again. NaN gives 0, and has to be caught first because clamp would let it through.
TCouleur CouleurArcEnCiel(double x) {
  if (std::isnan(x)) return 0;
  x = std::clamp(x, 0.0, 1.0);
  int teinte = arrondiEntier(240 * x);
  // Hues up to 17 are left out, so the lowest values of x show as black.
  if (teinte > 17) return TLSVersCouleur(teinte, 120, 240);
  return 0;
}

// Diverging scale: -1 is pure blue, 0 white, 1 pure red. Values beyond are clamped, and NaN takes
// the neutral white.
TCouleur CouleurBleuRouge(double x) {
  if (std::isnan(x)) return couleurRGB(255, 255, 255);
  x = std::clamp(x, -1.0, 1.0);
  int a = arrondiEntier((1 - std::fabs(x)) * 255);
  return x < 0 ? couleurRGB(a, a, 255) : couleurRGB(255, a, a);
}

// ---- GIF picture to bitmap file --------------------------------------------

namespace {

struct TimageGif {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel: red, green, blue
};

// Reading position over the bytes of a file, with the bounds checked before each advance so that a
// truncated picture raises EImageError. It keeps a reference: the vector must outlive the reader.
class TlecteurOctets {
public:
  explicit TlecteurOctets(const std::vector<std::uint8_t>& d) : d_(d) {}
  std::uint8_t octet() {
    if (p_ >= d_.size()) throw EImageError("Image GIF incomplète");
    return d_[p_++];
  }
  int mot() {
    // The low byte is read in its own statement, because the order of two octet() calls in one
    // expression is not fixed. Bytes 0x2C, 0x01 give 300.
    int a = octet();
    return a | (octet() << 8);
  }
  void saute(std::size_t n) {
    if (d_.size() - p_ < n) throw EImageError("Image GIF incomplète");
    p_ += n;
  }
  // Concatenated data sub-blocks up to the block terminator.
  void sousBlocs(std::vector<std::uint8_t>* sortie) {
    // Each block is a length byte and its data, and a length of 0 ends the series. A null sortie
    // steps over the data without keeping it.
    for (;;) {
      std::size_t n = octet();
      if (n == 0) return;
      // p_ never exceeds the size, so this subtraction cannot wrap.
      if (d_.size() - p_ < n) throw EImageError("Image GIF incomplète");
      if (sortie) sortie->insert(sortie->end(), d_.begin() + static_cast<long>(p_),
                                 d_.begin() + static_cast<long>(p_ + n));
      p_ += n;
    }
  }

private:
  const std::vector<std::uint8_t>& d_;
  std::size_t p_ = 0;
};

// LZW decoding of the image data into colour indices.
void decodeLZW(const std::vector<std::uint8_t>& donnees, int tailleMin,
               std::vector<std::uint8_t>& indices) {
  // At most 11, so that the first code width, one bit more, stays within 12 bits and every code
  // fits the 4096 entries of the tables.
  if (tailleMin < 2 || tailleMin > 11) throw EImageError("Image GIF illisible");
  // The two codes after the colours are reserved. With tailleMin 8, 256 resets the table, 257 ends
  // the data, and new entries start at 258 with 9-bit codes.
  const int efface = 1 << tailleMin, fin = efface + 1;
  // An entry stands for a string of colours: the string of the code in prefixe, then the byte in
  // suffixe.
  std::vector<std::uint16_t> prefixe(4096, 0);
  std::vector<std::uint8_t> suffixe(4096, 0), pile;
  pile.reserve(4096);
  for (int i = 0; i < efface; ++i) suffixe[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  int taille = tailleMin + 1, suivant = efface + 2, ancien = -1;
  std::uint8_t premier = 0;
  std::size_t sortie = 0;
  std::uint32_t tampon = 0;
  int nbBits = 0;
  std::size_t pos = 0;
  while (sortie < indices.size()) {
    // Codes are packed from the low bits up and may straddle bytes. At most 11 bits wait before a
    // byte is added, so tampon never overflows.
    while (nbBits < taille && pos < donnees.size()) {
      tampon |= static_cast<std::uint32_t>(donnees[pos++]) << nbBits;
      nbBits += 8;
    }
    if (nbBits < taille) break;  // data ended early: the rest stays colour 0
    int code = static_cast<int>(tampon & ((1u << taille) - 1));
    tampon >>= taille;
    nbBits -= taille;
    // A reset does not erase the tables; lowering suivant is enough, since codes above it are
    // refused.
    if (code == efface) {
      taille = tailleMin + 1;
      suivant = efface + 2;
      ancien = -1;
      continue;
    }
    if (code == fin) break;
    // The first code after a reset must be a plain colour. It adds no entry, as there is no
    // previous string to extend.
    if (ancien < 0) {
      if (code >= efface) throw EImageError("Image GIF illisible");
      premier = static_cast<std::uint8_t>(code);
      indices[sortie++] = premier;
      ancien = code;
      continue;
    }
    const int entree = code;
    pile.clear();
    // The code may name the entry this very step will create. Its string is the previous one
    // followed by that string's first byte: after a reset, codes 1 then 258 (tailleMin 8) give
    // colour 1 three times in all.
    if (code == suivant) {
      pile.push_back(premier);
      code = ancien;
    } else if (code > suivant) {
      throw EImageError("Image GIF illisible");
    }
    // Walks the chain from its last byte to its first, hence the reversed copy below. It ends
    // because an entry's prefix is a lower code than its own.
    while (code >= efface) {
      if (pile.size() >= 4096) throw EImageError("Image GIF illisible");
      pile.push_back(suffixe[static_cast<std::size_t>(code)]);
      code = prefixe[static_cast<std::size_t>(code)];
    }
    premier = static_cast<std::uint8_t>(code);
    pile.push_back(premier);
    // The limit on sortie drops whatever a string holds beyond the last pixel.
    for (auto it = pile.rbegin(); it != pile.rend() && sortie < indices.size(); ++it)
      indices[sortie++] = *it;
    // The new entry is the previous string plus the first byte of this one. At 4096 the table is
    // full and decoding goes on without new entries until a reset.
    if (suivant < 4096) {
      prefixe[static_cast<std::size_t>(suivant)] = static_cast<std::uint16_t>(ancien);
      suffixe[static_cast<std::size_t>(suivant)] = premier;
      ++suivant;
      // Codes widen as soon as the next entry would not fit: after entry 511 is stored, suivant is
      // 512 and reading passes from 9 to 10 bits. 12 is the limit.
      if (suivant == (1 << taille) && taille < 12) ++taille;
    }
    // entree, not code, because code was changed while walking the chain.
    ancien = entree;
  }
}

// Reads up to the first image and returns it on a canvas of the full screen size; later frames are
// not read. Extensions are stepped over, so transparency and delays have no effect.
TimageGif litGif(const std::vector<std::uint8_t>& d) {
  TlecteurOctets l(d);
  char entete[6];
  for (char& c : entete) c = static_cast<char>(l.octet());
  if (std::string_view(entete, 6) != "GIF87a" && std::string_view(entete, 6) != "GIF89a")
    throw EImageError("Ce fichier n'est pas une image GIF");
  TimageGif image;
  image.largeur = l.mot();
  image.hauteur = l.mot();
  // The limit of 100 million pixels bounds the canvas to 300 MB and keeps the sizes GifToBmp
  // computes within 32 bits.
  if (image.largeur <= 0 || image.hauteur <= 0 ||
      static_cast<long long>(image.largeur) * image.hauteur > 100'000'000LL)
    throw EImageError("Image GIF illisible");
  const int drapeaux = l.octet();
  const int fond = l.octet();
  l.octet();  // aspect ratio
  std::vector<std::uint8_t> palette;
  if (drapeaux & 0x80) {
    // The low three bits give the number of colours as a power of two: 7 means 256 colours, 768
    // bytes.
    palette.resize(static_cast<std::size_t>(3 << ((drapeaux & 7) + 1)));
    for (auto& c : palette) c = l.octet();
  }
  image.rgb.assign(static_cast<std::size_t>(image.largeur) * image.hauteur * 3, 0);
  // The canvas takes the background colour when the global palette has it, and stays black
  // otherwise.
  if (static_cast<std::size_t>(fond) * 3 + 2 < palette.size())
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
      for (int k = 0; k < 3; ++k) image.rgb[i + static_cast<std::size_t>(k)] = palette[static_cast<std::size_t>(fond * 3 + k)];
  for (;;) {
    const int bloc = l.octet();
    if (bloc == 0x3B) throw EImageError("Image GIF sans image");
    if (bloc == 0x21) {
      l.octet();  // extension label
      l.sousBlocs(nullptr);
      continue;
    }
    if (bloc != 0x2C) throw EImageError("Image GIF illisible");
    const int gauche = l.mot(), haut = l.mot(), larg = l.mot(), haute = l.mot();
    const int drap = l.octet();
    std::vector<std::uint8_t> paletteLocale;
    if (drap & 0x80) {
      paletteLocale.resize(static_cast<std::size_t>(3 << ((drap & 7) + 1)));
      for (auto& c : paletteLocale) c = l.octet();
    }
    // An image's own palette replaces the global one entirely. With neither, pal is empty and the
    // canvas stays as it was filled.
    const auto& pal = paletteLocale.empty() ? palette : paletteLocale;
    const int tailleMin = l.octet();
    std::vector<std::uint8_t> donnees;
    l.sousBlocs(&donnees);
    if (larg <= 0 || haute <= 0) return image;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(larg) * haute, 0);
    decodeLZW(donnees, tailleMin, indices);
    // Row order of an interlaced image: four passes.
    std::vector<int> lignes;
    lignes.reserve(static_cast<std::size_t>(haute));
    // lignes[r] is the place of the r-th decoded row. For 10 interlaced rows the order is 0, 8,
    // then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (drap & 0x40) {
      for (int y = 0; y < haute; y += 8) lignes.push_back(y);
      for (int y = 4; y < haute; y += 8) lignes.push_back(y);
      for (int y = 2; y < haute; y += 4) lignes.push_back(y);
      for (int y = 1; y < haute; y += 2) lignes.push_back(y);
    } else {
      for (int y = 0; y < haute; ++y) lignes.push_back(y);
    }
    for (int r = 0; r < haute; ++r) {
      const int y = haut + lignes[static_cast<std::size_t>(r)];
      // Not a break: in an interlaced image a row below the canvas may be followed by one inside
      // it.
      if (y >= image.hauteur) continue;
      for (int x = 0; x < larg; ++x) {
        const int xi = gauche + x;
        if (xi >= image.largeur) break;
        const std::size_t c = static_cast<std::size_t>(indices[static_cast<std::size_t>(r) * larg + x]) * 3;
        // An index without a colour in the palette leaves the background pixel.
        if (c + 2 >= pal.size()) continue;
        auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.largeur + xi) * 3];
        p[0] = pal[c];
        p[1] = pal[c + 1];
        p[2] = pal[c + 2];
      }
    }
    return image;
  }
}

// Writes the low byte first on any machine, as the bitmap format requires; ajoute16 does the same.
void ajoute32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void ajoute16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

}  // namespace

// Reads nom with its extension replaced by .gif and writes the bitmap beside it: "photo.gif" gives
// "photo.bmp". nom is changed only after success, so an exception leaves the caller's name as it
// was.
void GifToBmp(std::string& nom) {
  std::filesystem::path chemin(nom);
  chemin.replace_extension(".gif");
  std::ifstream entree(chemin, std::ios::binary);
  if (!entree) throw EImageError("Fichier introuvable : " + chemin.string());
  std::vector<std::uint8_t> octets((std::istreambuf_iterator<char>(entree)),
                                   std::istreambuf_iterator<char>());
  entree.close();
  TimageGif image = litGif(octets);

  // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const std::uint32_t ligne = (static_cast<std::uint32_t>(image.largeur) * 3 + 3) & ~3u;
  const std::uint32_t tailleImage = ligne * static_cast<std::uint32_t>(image.hauteur);
  std::string bmp;
  bmp.reserve(54 + tailleImage);
  bmp += "BM";
  // 54 is the 14-byte file header plus the 40-byte picture header, so it is also the offset of the
  // pixels written two fields later.
  ajoute32(bmp, 54 + tailleImage);
  ajoute32(bmp, 0);
  ajoute32(bmp, 54);
  ajoute32(bmp, 40);
  ajoute32(bmp, static_cast<std::uint32_t>(image.largeur));
  ajoute32(bmp, static_cast<std::uint32_t>(image.hauteur));  // rows bottom-up
  ajoute16(bmp, 1);
  ajoute16(bmp, 24);
  ajoute32(bmp, 0);
  ajoute32(bmp, tailleImage);
  ajoute32(bmp, 2835);  // 72 dpi
  ajoute32(bmp, 2835);
  ajoute32(bmp, 0);
  ajoute32(bmp, 0);
  // A positive height in the header means that the bottom row comes first. Each pixel is turned
  // from red, green, blue to blue, green, red.
  for (int y = image.hauteur - 1; y >= 0; --y) {
    const auto* p = &image.rgb[static_cast<std::size_t>(y) * image.largeur * 3];
    std::uint32_t ecrits = 0;
    for (int x = 0; x < image.largeur; ++x, p += 3, ecrits += 3) {
      bmp += static_cast<char>(p[2]);
      bmp += static_cast<char>(p[1]);
      bmp += static_cast<char>(p[0]);
    }
    for (; ecrits < ligne; ++ecrits) bmp += '\0';
  }

  std::filesystem::path cible = chemin;
  cible.replace_extension(".bmp");
  // The bitmap is written under a temporary name in the same folder and then renamed, so a failed
  // write leaves an earlier .bmp intact.
  std::filesystem::path temporaire = cible;
  temporaire += ".tmp";
  {
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    sortie.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only at that
    // point.
    sortie.close();
    if (!sortie) {
      std::error_code ec;
      std::filesystem::remove(temporaire, ec);
      throw EImageError("Erreur d'écriture du fichier " + cible.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporaire, cible, ec);
  if (ec) {
    std::filesystem::remove(temporaire, ec);
    throw EImageError("Erreur d'écriture du fichier " + cible.string());
  }
  nom = cible.string();
}
