/*
 * Converts strings, numbers, dates and colours to the text of XML elements, and back for all but
 * dates. Each writer makes the text of its value and passes it to ajoute, which alone touches the
 * tree. For reals, TexteReelExact finds the digits and formeGenerale lays them out. One colour
 * table serves both directions, so a name that is written can be read again. A colour that cannot
 * be read raises an exception.
 */
#include "numeric/caracteres.h"
#include "numeric/xmlnoeud.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "numeric/litnombre.h"
#include "numeric/utf8.h"

namespace {

// Red sits in the lowest byte of valeur: clRed is 0x0000FF and clBlue 0xFF0000.
struct CouleurNommee {
  TCouleur valeur;
  const char* nom;
};

// The high byte FF keeps system colours apart from the standard ones, whose high byte is 0:
// systeme(5) is 0xFF000005, not a very dark red.
constexpr TCouleur systeme(unsigned n) { return 0xFF000000u | n; }

// The platform's colour names: standard colours, then system colours.
constexpr CouleurNommee couleursNommees[] = {
    {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"},
    {0x008080, "clOlive"}, {0x800000, "clNavy"}, {0x800080, "clPurple"},
    {0x808000, "clTeal"}, {0x808080, "clGray"}, {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"}, {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    {systeme(0), "clScrollBar"}, {systeme(1), "clBackground"},
    {systeme(2), "clActiveCaption"}, {systeme(3), "clInactiveCaption"},
    {systeme(4), "clMenu"}, {systeme(5), "clWindow"}, {systeme(6), "clWindowFrame"},
    {systeme(7), "clMenuText"}, {systeme(8), "clWindowText"}, {systeme(9), "clCaptionText"},
    {systeme(10), "clActiveBorder"}, {systeme(11), "clInactiveBorder"},
    {systeme(12), "clAppWorkSpace"}, {systeme(13), "clHighlight"},
    {systeme(14), "clHighlightText"}, {systeme(15), "clBtnFace"},
    {systeme(16), "clBtnShadow"}, {systeme(17), "clGrayText"}, {systeme(18), "clBtnText"},
    {systeme(19), "clInactiveCaptionText"}, {systeme(20), "clBtnHighlight"},
    {systeme(21), "cl3DDkShadow"}, {systeme(22), "cl3DLight"}, {systeme(23), "clInfoText"},
    {systeme(24), "clInfoBk"}, {systeme(26), "clHotLight"},
    {systeme(27), "clGradientActiveCaption"}, {systeme(28), "clGradientInactiveCaption"},
    {systeme(29), "clMenuHighlight"}, {systeme(30), "clMenuBar"},
    {0x1FFFFFFF, "clNone"}, {0x20000000, "clDefault"}};


pugi::xml_node ajoute(pugi::xml_node parent, const char* tag, const std::string& texte) {
  pugi::xml_node n = parent.append_child(tag);
  // An empty value leaves the element without a text node, and pugixml reads that back as an empty
  // string. The text is passed up to its first NUL; TexteXmlValide has already replaced any NUL in
  // strings.
  if (!texte.empty()) n.text().set(texte.c_str());
  return n;
}

// Digits d (no leading zero) and exponent e of x = 0.d1d2... × 10^e laid out
// in the general form with '.', scientific when e > p or e < -3.
std::string formeGenerale(bool negatif, std::string_view d, int e, int p) {
  std::string r;
  if (negatif) r += '-';
  // d must hold at least one digit. With d = "15" and e = -6, the printed exponent is e - 1
  // because one digit moves before the point: 1.5E-7.
  if (e > p || e < -3) {
    r += d[0];
    if (d.size() > 1) {
      r += '.';
      r.append(d.substr(1));
    }
    r += 'E';
    int x = e - 1;
    if (x < 0) {
      r += '-';
      x = -x;
    }
    r += std::to_string(x);
  } else if (e <= 0) {
    // Here e is between -3 and 0, and -e zeros follow the point: "12" with e = -3 gives 0.00012.
    r += "0.";
    r.append(static_cast<std::size_t>(-e), '0');
    r.append(d);
  } else {
    std::size_t ue = static_cast<std::size_t>(e);
    // With e = 4, "15" is padded to 1500; with e = 2, "125" is cut into 12.5.
    if (d.size() <= ue) {
      r.append(d);
      r.append(ue - d.size(), '0');
    } else {
      r.append(d.substr(0, ue));
      r += '.';
      r.append(d.substr(ue));
    }
  }
  return r;
}

}  // namespace

std::string TexteReelExact(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";
  char tampon[64];
  // Shortest digits that read back exactly (at most 17).
  auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x), std::chars_format::scientific);
  std::string_view t(tampon, static_cast<std::size_t>(r.ptr - tampon));
  std::size_t pe = t.find('e');
  std::string chiffres;
  // Only the digits before 'e' are kept, without their point; the sign was removed by fabs and
  // comes back through signbit.
  for (char c : t.substr(0, pe))
    if (c != '.') chiffres += c;
  while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
  int exposant = 0;
  std::string_view te = t.substr(pe + 1);
  // from_chars accepts a leading '-' but not a '+', which to_chars writes for exponents that are
  // not negative.
  if (!te.empty() && te.front() == '+') te.remove_prefix(1);
  std::from_chars(te.data(), te.data() + te.size(), exposant);
  // Numbers stay in plain notation up to 15 digits before the point, or up to their own digit
  // count if it is larger. 1E20 has one digit and e = 21, so it turns scientific.
  int p = chiffres.size() > 15 ? static_cast<int>(chiffres.size()) : 15;
  // to_chars puts one digit before the point, formeGenerale none, hence the + 1: 1.5e-7 has
  // exponent -7 and is passed as -6.
  return formeGenerale(std::signbit(x), chiffres, exposant + 1, p);
}

std::string CouleurVersTexte(TCouleur couleur) {
  for (const auto& c : couleursNommees)
    if (c.valeur == couleur) return c.nom;
  static const char hex[] = "0123456789ABCDEF";
  std::string r = "$";
  // Takes four bits at a time from the top, so the eight digits include leading zeros: 0x00123456
  // gives $00123456.
  for (int i = 7; i >= 0; --i) r += hex[(couleur >> (4 * i)) & 0xF];
  return r;
}

bool TexteVersCouleur(std::string_view texte, TCouleur& couleur) {
  std::string_view t = RogneBlancs(texte);
  for (const auto& c : couleursNommees)
    if (egalSansCasse(t, c.nom)) {
      couleur = c.valeur;
      return true;
    }
  bool negatif = false;
  // The sign is taken before the base prefix, so "-$10" is accepted.
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negatif = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  std::uint64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // The whole text must be consumed: "12px" is refused, and so is "0x" alone, which stays decimal
  // and stops at the x. from_chars reads no sign into an unsigned value, so "--5" fails as well.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  // A 32-bit integer, as the platform's colours are.
  if (negatif ? v > 0x80000000ull : v > 0xFFFFFFFFull) return false;
  // A negative number becomes its 32-bit two's complement: -1 gives 0xFFFFFFFF. couleur is left
  // untouched on every failure.
  couleur = static_cast<TCouleur>(negatif ? (0u - static_cast<std::uint32_t>(v)) : v);
  return true;
}

std::string TexteXmlValide(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    std::size_t debut = i;
    // lit moves i past the character, so debut and i delimit its original bytes.
    char32_t c = utf8::lit(texte, i);
    bool valide = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                  (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    // A stray byte decodes as itself but is not the UTF-8 of that character.
    if (valide && c >= 0x80 && utf8::encode(c) != texte.substr(debut, i - debut)) valide = false;
    // A refused character gives a single '?', whatever its length: the three bytes of U+FFFF
    // become one.
    if (valide)
      r.append(texte.substr(debut, i - debut));
    else
      r += '?';
  }
  return r;
}

pugi::xml_node EcritNoeudStr(pugi::xml_node parent, const char* tag, std::string_view valeur) {
  return ajoute(parent, tag, TexteXmlValide(valeur));
}

pugi::xml_node EcritNoeudInt(pugi::xml_node parent, const char* tag, long long valeur) {
  return ajoute(parent, tag, std::to_string(valeur));
}

pugi::xml_node EcritNoeudFloat(pugi::xml_node parent, const char* tag, double valeur) {
  return ajoute(parent, tag, TexteReelExact(valeur));
}

pugi::xml_node EcritNoeudDate(pugi::xml_node parent, const char* tag,
                              std::chrono::system_clock::time_point valeur) {
  std::time_t t = std::chrono::system_clock::to_time_t(valeur);
  std::tm tm{};
  // localtime_r fills the local tm, where localtime would use a buffer shared by its callers. The
  // text carries neither the time zone nor fractions of a second.
  localtime_r(&t, &tm);
  char tampon[32];
  std::strftime(tampon, sizeof tampon, "%d/%m/%Y %H:%M:%S", &tm);
  return ajoute(parent, tag, tampon);
}

pugi::xml_node EcritNoeudBool(pugi::xml_node parent, const char* tag, bool valeur) {
  // LitNoeudBool compares with this exact "0"; another spelling such as "00" reads as true.
  return ajoute(parent, tag, valeur ? "1" : "0");
}

pugi::xml_node EcritNoeudCouleur(pugi::xml_node parent, const char* tag, TCouleur valeur) {
  return ajoute(parent, tag, CouleurVersTexte(valeur));
}

std::string LitNoeudStr(pugi::xml_node noeud) { return noeud.text().get(); }

bool LitNoeudBool(pugi::xml_node noeud) { return std::string_view(noeud.text().get()) != "0"; }

int LitNoeudInt(pugi::xml_node noeud) {
  int v = 0;
  TexteEntier(noeud.text().get(), v);
  return v;
}

double LitNoeudFloat(pugi::xml_node noeud) {
  std::string_view t = RogneBlancs(noeud.text().get());
  double x = 0;
  // The words for NaN and the infinities are tried before the ordinary number reading.
  if (LitValeurSpeciale(t, x)) return x;
  return StrToReel(t);
}

TCouleur LitNoeudCouleur(pugi::xml_node noeud) {
  TCouleur c = 0;
  std::string t = noeud.text().get();
  // An empty element raises too, since no name matches and no digits are left to read.
  if (!TexteVersCouleur(t, c)) throw EConvertError("'" + t + "' n'est pas une valeur entière correcte");
  return c;
}
