// Display of units and values: prefix choice, power-of-ten forms, LaTeX
// (siunitx), and the value texts of every display format.
#include "numeric/uniteaffiche.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/latexcar.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "numeric/vecteur.h"

bool UnitePar = false;

namespace {

std::string texteEntier(long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string deuxChiffres(long long v) {
  std::string s = texteEntier(v);
  return s.size() < 2 ? "0" + s : s;
}


bool lettreAscii(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The leading word of s (first character and the ASCII letters after it) is
// the symbol of a table unit: its first letter is then no prefix (cd, Pl, ppm).
bool motInitialEstSymbole(const std::u32string& s) {
  if (s.empty()) return false;
  std::size_t fin = 1;
  while (fin < s.size() && lettreAscii(s[fin])) ++fin;
  return uniteTableParSymbole(utf8::encode(s.substr(0, fin))) != nullptr;
}

// Units no prefix goes with: a thousandth of a year is 10⁻³ an, never
// "man" (nor "mh", "kj", "m°").
bool motInitialSansPrefixe(const std::u32string& s) {
  if (s.empty()) return false;
  std::size_t fin = 1;
  while (fin < s.size() && lettreAscii(s[fin])) ++fin;
  // A word raised to a power takes no prefix letter: the letter would be
  // raised too (ks³ is 10⁹ s³).
  if (fin < s.size() && (chiffreDeExposant(s[fin]) >= 0 || s[fin] == codeExposantMoins)) return true;
  static constexpr std::u32string_view sansPrefixe[] = {U"an",  U"j",  U"d",  U"h",       U"min",     U"ua",
                                                        U"tr",  U"%",  U"ppm",     U"\u00B0", U"\u00B0C",
                                                        U"dB",  U"\u00C5"};
  const std::u32string_view mot(s.data(), fin);
  for (const std::u32string_view u : sansPrefixe)
    if (mot == u) return true;
  return false;
}

// Splits a general-form text at its "E": mantissa and exponent.
bool separeExposant(const std::string& t, std::string& mantisse, int& exposant) {
  const auto i = t.find('E');
  if (i == std::string::npos) return false;
  mantisse = t.substr(0, i);
  std::string_view e(t.data() + i + 1, t.size() - i - 1);
  if (!e.empty() && e.front() == '+') e.remove_prefix(1);
  exposant = 0;
  std::from_chars(e.data(), e.data() + e.size(), exposant);
  return true;
}

// "·10" + superscript exponent in place of an "E" part.
std::string exposantEnPuissance(const std::string& t) {
  std::string m;
  int e = 0;
  if (!separeExposant(t, m, e)) return t;
  return m + "\u00B7" + "10" + TexteExposant(e);
}

// floor(log10|x|), taken as 0 for 0 and for values that are not finite.
int plancherLog(double x) {
  const double a = std::fabs(x);
  if (!(a > 0) || !std::isfinite(a)) return 0;
  return plancherEntier(std::log10(a));
}

// 3 × floor(log10|x| / 3), with the same convention.
int puissanceIngenieur(double x) {
  const double a = std::fabs(x);
  if (!(a > 0) || !std::isfinite(a)) return 0;
  return 3 * plancherEntier(std::log10(a) / 3.0);
}

std::int8_t enPuissance(int p) {
  return static_cast<std::int8_t>(std::clamp(p, -128, 127));
}

bool presqueEgal(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

// Date of a day number (days since 30 December 1899).
void dateDeJour(long long jours, int& annee, int& mois, int& jour) {
  // Kept within ±7E11 days, whose years fit an int: the sums below never
  // overflow.
  jours = std::clamp(jours, -700000000000LL, 700000000000LL);
  // Days since 1970-01-01, then the civil calendar.
  long long z = jours - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  annee = static_cast<int>(yoe + era * 400 + (mois <= 2 ? 1 : 0));
}

// The calendar of the date formats covers the years 1 to 9999 (day numbers
// -693593 to 2958465); a value outside it has no date.
bool dateAffichable(double x) { return x >= -693593.0 && x < 2958466.0; }

std::string texteDate(double x) {
  int a, m, j;
  dateDeJour(tronqueEntier64(x), a, m, j);
  std::string an = texteEntier(a);
  while (an.size() < 4) an = "0" + an;
  return deuxChiffres(j) + "/" + deuxChiffres(m) + "/" + an;
}

std::string texteHeure(double x) {
  const double f = std::fabs(x - std::trunc(x));
  long long ms = arrondiEntier64(f * 86400000.0);
  if (ms >= 86400000) ms = 86400000 - 1;
  const long long s = ms / 1000;
  return deuxChiffres(s / 3600) + ":" + deuxChiffres((s / 60) % 60) + ":" + deuxChiffres(s % 60);
}

}  // namespace

// ---- Free functions ----------------------------------------------------------------

void DateDeJour(long long jours, int& annee, int& mois, int& jour) {
  dateDeJour(jours, annee, mois, jour);
}

bool PuissancePrefixable(int n) {
  if (n < -18 || n > 18) return false;
  return n % 3 == 0 || n == 2 || n == -1 || n == -2;
}

std::string_view LettrePrefixeDe(int n) {
  switch (n) {
    case 2: return "h";
    case 3: return "k";
    case 6: return "M";
    case 9: return "G";
    case 12: return "T";
    case 15: return "P";
    case 18: return "E";
    case -1: return "d";
    case -2: return "c";
    case -3: return "m";
    case -6: return "\u00B5";
    case -9: return "n";
    case -12: return "p";
    case -15: return "f";
    case -18: return "a";
    default: return {};
  }
}

std::string_view MacroPrefixeDe(int n) {
  switch (n) {
    case 2: return "\\hecto ";
    case 3: return "\\kilo ";
    case 6: return "\\mega ";
    case 9: return "\\giga ";
    case 12: return "\\tera ";
    case 15: return "\\peta ";
    case 18: return "\\exa ";
    case 21: return "\\zetta ";
    case 24: return "\\yotta ";
    case -1: return "\\deci ";
    case -2: return "\\centi ";
    case -3: return "\\milli ";
    case -6: return "\\micro ";
    case -9: return "\\nano ";
    case -12: return "\\pico ";
    case -15: return "\\femto ";
    case -18: return "\\atto ";
    case -21: return "\\zepto ";
    default: return {};
  }
}

std::string TexteExposant(int n) {
  if (n == 0) return {};
  if (!modeLatex) return IntToExposant(n);
  const std::string t = texteEntier(n);
  return t.size() == 1 ? "^" + t : "^{" + t + "}";
}

std::string ExposantToLatex(std::string_view s) {
  std::string r;
  bool ouvert = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t debut = i;
    const char32_t c = utf8::lit(s, i);
    const int chiffre = chiffreDeExposant(c);
    if (chiffre >= 0) {
      if (!ouvert) r += "^{";
      ouvert = true;
      r += static_cast<char>('0' + chiffre);
    } else if (c == codeExposantMoins) {
      if (ouvert) r += "}";
      r += "^{-";
      ouvert = true;
    } else if (c == codeExposantPlus) {
      if (ouvert) r += "}";
      r += "^{";
      ouvert = true;
    } else {
      if (ouvert) r += "}";
      ouvert = false;
      r.append(s.substr(debut, i - debut));
    }
  }
  if (ouvert) r += "}";
  return r;
}

std::string PrefixeDix(std::string_view s, int n) {
  if (n == 0) return std::string(s);
  // Without a unit the factor stands alone (no trailing blank).
  const std::string blanc = s.empty() ? "" : " ";
  if (n == 1) return "10" + blanc + std::string(s);
  if (modeLatex) {
    const std::string t = texteEntier(n);
    if (t.size() == 1) return "10^" + t + "\\cdot " + std::string(s);
    return "10^{" + t + "}\\cdot " + std::string(s);
  }
  return "10" + TexteExposant(n) + blanc + std::string(s);
}

bool SeparePrefixeDix(std::string_view t, int& n, std::string& reste) {
  if (t.substr(0, 3) != "10^") return false;
  std::string_view r = t.substr(3);
  const bool accolade = !r.empty() && r[0] == '{';
  if (accolade) r.remove_prefix(1);
  std::size_t k = 0;
  while (k < r.size() && (r[k] == '-' || (r[k] >= '0' && r[k] <= '9'))) ++k;
  if (k == 0 || !TexteEntier(r.substr(0, k), n)) return false;
  r.remove_prefix(k);
  if (accolade) {
    if (r.empty() || r[0] != '}') return false;
    r.remove_prefix(1);
  }
  constexpr std::string_view point = "\\cdot ";
  if (r.substr(0, point.size()) != point) return false;
  reste = std::string(r.substr(point.size()));
  return true;
}

std::string AjoutePrefixe(std::string_view s, int n) {
  if (s.empty()) return PrefixeDix(s, n);
  std::u32string u = utf8::decode(s);
  // 1/s at a power of ten reads 10³ /s; at its own power it stays 1/s.
  if (n != 0 && u.size() > 2 && u[0] == U'1' && u[1] == U'/') return PrefixeDix(s.substr(1), n);
  int pp = 0;
  if (u.size() >= 2 && PuissancePrefixeLettre(u[0], pp) && EstPremiereLettreUnite(u[1]) &&
      !motInitialEstSymbole(u)) {
    u.erase(0, 1);
    n += pp;
  }
  const std::string reste = utf8::encode(u);
  if (n == 0) return reste;
  if (motInitialSansPrefixe(u)) return PrefixeDix(reste, n);
  if (n == 1) return "10 " + reste;
  if (modeLatex && PuissancePrefixable(n)) {
    const std::string_view macro = MacroPrefixeDe(n);
    if (!macro.empty()) return std::string(macro) + reste;
    return PrefixeDix(reste, n);
  }
  const std::string_view lettre = LettrePrefixeDe(n);
  if (!lettre.empty()) return std::string(lettre) + reste;
  return PrefixeDix(reste, n);
}

std::string NombreToStr(double x, TnombreFormat format, int precision) {
  if (!std::isfinite(x)) return {};
  const char sep = separateurDecimal;
  switch (format) {
    case fDefaut:
      return FormatValeur(x);
    case fExponent: {
      const int p = std::max(precision, 1);
      const int minExp = (std::fabs(x) >= 1e-10 && std::fabs(x) < 1e10) ? 1 : 2;
      std::string mantisse;
      int e = 0;
      const std::string t = FormatExposant(x, p, minExp, sep);
      if (!separeExposant(t, mantisse, e)) return t;
      if (e == 0) return mantisse;
      return mantisse + "\u00B7" + "10" + TexteExposant(e);
    }
    case fFixed:
      return FormatFixe(x, 10, std::max(precision, 0), sep);
    case fLongueDuree: {
      // The magnitude is rounded (saturated for huge values), never negated.
      long long s = arrondiEntier64(std::fabs(x));
      const std::string signe = s > 0 && x < 0 ? "-" : "";
      const long long j = s / 86400;
      s %= 86400;
      const long long h = s / 3600, m = (s / 60) % 60, sec = s % 60;
      if (j > 0) return signe + texteEntier(j) + "j " + deuxChiffres(h) + ":" + deuxChiffres(m);
      return signe + deuxChiffres(h) + ":" + deuxChiffres(m) + ":" + deuxChiffres(sec);
    }
    case fDateTime:
      if (!dateAffichable(x)) return NombreToStr(x, fDefaut, precision);
      return texteDate(x) + " " + texteHeure(x);
    case fDate:
      if (!dateAffichable(x)) return NombreToStr(x, fDefaut, precision);
      return texteDate(x);
    case fTime:
      return texteHeure(x);
    case fDegreMinute: {
      // From 1E15° on, minutes and seconds mean nothing: the degrees are
      // written as a number.
      if (std::fabs(x) >= 1e15) return NombreToStr(x, fDefaut, precision) + "\u00B0";
      long long a = tronqueEntier64(x);
      const double f = std::fabs(x - std::trunc(x));
      std::string r;
      int m = 0, s = 0;
      if (f > 0) {
        m = tronqueEntier(60 * f);
        s = arrondiEntier((f - m / 60.0) * 3600);
        // 59'59.7" rounds to the next minute, never to 60".
        if (s >= 60) {
          s -= 60;
          ++m;
        }
        if (m >= 60) {
          m -= 60;
          a += x < 0 ? -1 : 1;
        }
      }
      // A negative angle above -1° keeps its sign.
      if (x < 0 && a == 0) r += "-";
      r += texteEntier(a) + "\u00B0";
      if (f > 0) {
        r += texteEntier(m) + "'";
        if (s > 0) r += texteEntier(s) + "\"";
      }
      return r;
    }
    case fBinary: {
      const auto v = static_cast<std::uint16_t>(arrondiEntier64(x));
      const int n = std::max(precision, 1);
      std::string r;
      for (int i = n - 1; i >= 0; --i) r += (i < 16 && ((v >> i) & 1u)) ? '1' : '0';
      return r;
    }
    case fHexa: {
      const auto v = static_cast<std::uint16_t>(arrondiEntier64(x));
      const int n = std::clamp(precision, 1, 4);
      static constexpr char chiffres[] = "0123456789ABCDEF";
      std::string r;
      for (int i = n - 1; i >= 0; --i) r += chiffres[(v >> (4 * i)) & 0xF];
      return r;
    }
  }
  return FormatValeur(x);
}

// ---- Methods of Tunite ------------------------------------------------------------

std::string Tunite::UniteLatex() const {
  if (!FUniteLatex.empty()) return FUniteLatex;
  return ExposantToLatex(EchappeLatex(FnomUnite));
}

void Tunite::reconstruitParties() {
  const auto& dp = DimensionPart;
  // The parts (days, hours, minutes, years, astronomical units) are written
  // as such; the seconds and metres beyond them as s and m (km/h times ms
  // is m.s/h, d over min is d/min).
  const int temps = dp[partJour] + dp[partHeure] + dp[partMinute] + dp[partAn];
  struct Tfacteur {
    std::string_view nom;
    int exposant;
  };
  Tfacteur facteurs[14];
  int nf = 0;
  for (int i = 0; i < nbreDimension; ++i)
    facteurs[nf++] = {i == partJour && JourEnJ ? std::string_view("j") : nomDimensionPart[i], dp[i]};
  for (int i = 0; i < nbreDimension; ++i) {
    int e = Dimension[i];
    if (i == dimMetre) e -= dp[partUA];
    if (i == dimSeconde) e -= temps;
    facteurs[nf++] = {nomDimension[i], e};
  }
  std::string numerateur;
  int nDen = 0;
  for (int i = 0; i < nf; ++i) {
    if (facteurs[i].exposant > 0) {
      if (!numerateur.empty()) numerateur += ".";
      numerateur += facteurs[i].nom;
      if (facteurs[i].exposant > 1) numerateur += IntToExposant(facteurs[i].exposant);
    } else if (facteurs[i].exposant < 0) {
      ++nDen;
    }
  }
  std::string denominateur;
  for (int i = 0; i < nf; ++i) {
    const int e = facteurs[i].exposant;
    if (e >= 0) continue;
    if (nDen == 1) {
      denominateur = std::string(facteurs[i].nom);
      if (e < -1) denominateur += IntToExposant(-e);
    } else {
      if (!denominateur.empty()) denominateur += ".";
      denominateur += std::string(facteurs[i].nom) + IntToExposant(e);
    }
  }
  if (nDen == 1) FnomUnite = (numerateur.empty() ? std::string("1") : numerateur) + "/" + denominateur;
  else if (nDen > 1) FnomUnite = numerateur + (numerateur.empty() ? "" : ".") + denominateur;
  else FnomUnite = numerateur;
  UnitePart = true;
}

std::string Tunite::NomAff(std::int8_t puissValeur) {
  // For LaTeX, the symbol the user wrote is escaped before the program adds
  // its own macros (prefixes, powers of ten) around it: a unit never becomes
  // a LaTeX command. A symbol the program writes again is kept. The mark of
  // a typed power ("m^2" is kept as m^²) goes: the exponent is written as
  // one.
  if (!modeLatex) return nomAff(puissValeur);
  std::string sansMarque;
  for (std::size_t i = 0; i < FnomUnite.size();) {
    const std::size_t debut = i;
    const char32_t c = utf8::lit(FnomUnite, i);
    std::size_t j = i;
    const char32_t suivant = j < FnomUnite.size() ? utf8::lit(FnomUnite, j) : 0;
    if (c == U'^' && (chiffreDeExposant(suivant) >= 0 || suivant == codeExposantMoins || suivant == codeExposantPlus))
      continue;
    sansMarque.append(FnomUnite, debut, i - debut);
  }
  if (EchappeLatex(sansMarque) == FnomUnite) return nomAff(puissValeur);
  const std::string ecrit = FnomUnite;
  FnomUnite = EchappeLatex(sansMarque);
  const std::string echappe = FnomUnite;
  struct Tretour {
    Tunite& u;
    const std::string& ecrit;
    const std::string& echappe;
    ~Tretour() {
      if (u.FnomUnite == echappe) u.FnomUnite = ecrit;
    }
  } retour{*this, ecrit, echappe};
  return nomAff(puissValeur);
}

std::string Tunite::nomAff(std::int8_t puissValeur) {
  const int p = puissValeur;
  UnitePart = false;
  // 1. The unit "1".
  if (FnomUnite == "1") return PrefixeDix("", p);
  // 2. A given unit at its own power.
  // (FnomUnite is escaped already for LaTeX: UniteLatex would escape it
  // twice.)
  if (UniteDonnee && p == 0)
    return !modeLatex ? FnomUnite : !FUniteLatex.empty() ? FUniteLatex : ExposantToLatex(FnomUnite);
  // 3. Imposed writing.
  if (UniteImposee) {
    const std::u32string u = utf8::decode(FnomUnite);
    // A prefix is folded into the power only on a first factor that
    // multiplies (kHz⁻¹ at 10³ is Hz⁻¹, not 10⁶ Hz⁻¹).
    std::size_t finMot = 1;
    while (finMot < u.size() && lettreAscii(u[finMot])) ++finMot;
    const bool exposantNegatif = finMot < u.size() && u[finMot] == codeExposantMoins;
    if (p != 0 && u.size() >= 2 && !exposantNegatif && !motInitialEstSymbole(u)) {
      int pp = 0;
      switch (u[0]) {
        case 'G': pp = 9; break;
        case 'M': pp = 6; break;
        case 'k': pp = 3; break;
        case 'n': pp = -9; break;
        case 'p': pp = -12; break;
        case 0x00B5: pp = -6; break;
        default: break;
      }
      if (pp != 0) return PrefixeDix(utf8::encode(u.substr(1)), p + pp);
    }
    return PrefixeDix(FnomUnite, p);
  }
  // 4. An incorrect unit.
  if (!Correct) {
    if (!UniteDonnee) FnomUnite.clear();
    return PrefixeDix(FnomUnite, p);
  }
  // 5. Non-coherent parts.
  for (std::int8_t v : DimensionPart) {
    if (v != 0) {
      reconstruitParties();
      return AjoutePrefixe(FnomUnite, p + puissance);
    }
  }
  // 6. Dimensionless.
  bool sansDimension = true;
  for (std::int8_t v : Dimension) sansDimension = sansDimension && v == 0;
  if (sansDimension) {
    if (UniteDonnee) return AjoutePrefixe(FnomUnite, p);
    FnomUnite = std::string(texteSansDim[sansDim]);
    return AjoutePrefixe(FnomUnite, p + puissance);
  }
  const int q = p + puissance;
  // 7a. Power of the metre.
  {
    const int k = Dimension[dimMetre];
    bool seulMetre = k != 0 && k != 1;
    for (int i = 1; i < nbreDimension; ++i) seulMetre = seulMetre && Dimension[i] == 0;
    // A negative power keeps the prefix of its own power and takes the
    // display power as a factor (10⁻³ cm⁻¹, never 10⁻¹ m⁻¹ nor dm⁻³ for a
    // thousandth of a cm⁻¹).
    if (seulMetre && k < 0 && p != 0 && puissance % k == 0 && PuissancePrefixable(puissance / k))
      return PrefixeDix(AjoutePrefixe("m", puissance / k) + TexteExposant(k), p);
    if (seulMetre && q % k == 0 && PuissancePrefixable(q / k))
      return AjoutePrefixe("m", q / k) + TexteExposant(k);
  }
  if (sansDim == tuVide) {
    // 7b. A principal unit with the same exponents.
    for (const Tunite* u : unitesPrincipales) {
      if (u->Dimension != Dimension) continue;
      if (isCelsius && q == u->puissance) return uniteCelsius->FnomUnite;
      return AjoutePrefixe(u->FnomUnite, q - u->puissance);
    }
    // 7c. A principal unit per second or per second squared.
    for (int j = 0; j < NbreUnitesPrincipales - 1; ++j) {
      const Tunite* u = unitesPrincipales[j];
      if (u->FnomUnite == "Hz") continue;
      bool egal = true;
      for (int i = 0; i < nbreDimension; ++i)
        if (i != dimSeconde && u->Dimension[i] != Dimension[i]) egal = false;
      const int d = Dimension[dimSeconde] - u->Dimension[dimSeconde];
      if (!egal || (d != -1 && d != -2)) continue;
      if (isCelsius && u == uniteKelvin) u = uniteCelsius;
      const std::string t = AjoutePrefixe(u->FnomUnite, q - u->puissance);
      // mmol/L per second: mmol.L⁻¹.s⁻¹ (a second "/" or a blank would
      // read as another unit).
      if (const std::size_t barre = t.find('/'); barre != std::string::npos)
        return t.substr(0, barre) + "." + t.substr(barre + 1) + TexteExposant(-1) + ".s" + TexteExposant(d);
      return t + "/s" + (d == -2 ? TexteExposant(2) : std::string());
    }
  }
  // 7d. No table unit.
  if (UniteDonnee) {
    if (modeLatex)
      return ExposantToLatex(PuissancePrefixable(p) ? AjoutePrefixe(FnomUnite, p)
                                                    : PrefixeDix(FnomUnite, p));
    return PrefixeDix(FnomUnite, p);
  }
  std::string positifs, negatifs;
  for (int i = 0; i < nbreDimension; ++i) {
    const int e = Dimension[i];
    if (e > 0) {
      if (!positifs.empty()) positifs += ".";
      positifs += nomDimension[i];
      if (e > 1) positifs += IntToExposant(e);
    } else if (e < 0) {
      if (!negatifs.empty()) negatifs += ".";
      negatifs += std::string(nomDimension[i]) + IntToExposant(e);
    }
  }
  std::string symbole(texteSansDim[sansDim]);
  if (!symbole.empty() && !positifs.empty()) symbole += ".";
  symbole += positifs;
  if (!symbole.empty() && !negatifs.empty()) symbole += ".";
  symbole += negatifs;
  FnomUnite = symbole;
  if (modeLatex)
    return ExposantToLatex(PuissancePrefixable(q) ? AjoutePrefixe(FnomUnite, q)
                                                  : PrefixeDix(FnomUnite, q));
  return PrefixeDix(FnomUnite, q);
}

std::string Tunite::UniteAxe(double exposant, double Arrondi) {
  std::string t;
  switch (FormatU) {
    case fLongueDuree:
      if (presqueEgal(Arrondi, 86400)) t = "jour";
      else if (presqueEgal(Arrondi, 3600)) t = "heure";
      else if (presqueEgal(Arrondi, 60)) t = "min";
      else if (presqueEgal(Arrondi, 1)) t = "s";
      break;
    case fDateTime:
    case fDate:
    case fTime:
      if (presqueEgal(Arrondi, 1.0 / 24)) t = "heure";
      else if (presqueEgal(Arrondi, 1.0 / 1440)) t = "min";
      else if (presqueEgal(Arrondi, 1.0 / 86400)) t = "s";
      else if (presqueEgal(Arrondi, 1)) t = "jour";
      break;
    default: {
      const double l = std::log10(exposant);
      const int p = std::isfinite(l) ? arrondiEntier(l) : 0;
      try {
        t = NomAff(enPuissance(p));
      } catch (const EUniteError&) {
        t = modeLatex ? EchappeLatex(FnomUnite) : FnomUnite;
      }
      break;
    }
  }
  if (t.empty()) return t;
  if (modeLatex) t = "\\si{" + PuissancesLatex(t) + "}";
  if (UnitePar || t.find('/') != std::string::npos) return "(" + t + ")";
  return "/" + t;
}

std::string Tunite::formatNombre(double Anombre) const {
  return NombreToStr(Anombre, FormatU, PrecisionU);
}

std::string Tunite::formatValeurEtUnite(double Anombre) {
  if (std::isnan(Anombre)) return {};
  auto nomSur = [&](int p) {
    try {
      return NomAff(enPuissance(p));
    } catch (const EUniteError&) {
      return modeLatex ? EchappeLatex(FnomUnite) : FnomUnite;
    }
  };
  std::string unite = nomSur(0);
  const std::string u = unite.empty() ? unite : " " + unite;
  switch (FormatU) {
    case fFixed:
      return NombreToStr(Anombre, fFixed, PrecisionU) + u;
    case fDefaut:
    case fExponent:
      break;
    default:
      return NombreToStr(Anombre, FormatU, PrecisionU);
  }
  if (!std::isfinite(Anombre)) return {};
  const int chiffres = FormatU == fDefaut ? precision : PrecisionU;
  // Numbers written for LaTeX use '.'.
  const char sep = modeLatex ? '.' : separateurDecimal;
  if (FnomUnite == uniteCelsius->FnomUnite)
    return FormatFixe(Anombre, 10, std::max(PrecisionU, 0), sep) + " " + uniteCelsius->FnomUnite;
  const double a = std::fabs(Anombre);
  if (a <= 1e-27 || a >= 1e27) {
    std::string t = FormatGeneral(Anombre, chiffres, 2, sep);
    std::string m;
    int e = 0;
    if (separeExposant(t, m, e)) {
      if (modeLatex) t = m + "E" + texteEntier(e);
      else t = m + "\u00B7" + "10" + TexteExposant(e);
    }
    if (modeLatex) return "\\SI{" + t + "}{" + PuissancesLatex(unite) + "}";
    return t + u;
  }
  double c = a;
  int i = 9;
  while (c >= 999 && i < 18) {
    c /= 1000;
    ++i;
  }
  while (c < 0.999 && i > 0) {
    c *= 1000;
    --i;
  }
  std::string t = FormatGeneral(c, chiffres, 0, sep);
  const int k = chiffres - static_cast<int>(utf8::longueur(t)) + 1;
  if (k > 0 && t.find(sep) != std::string::npos && t.find('E') == std::string::npos)
    t.append(static_cast<std::size_t>(k), '0');
  t = exposantEnPuissance(t);
  if (Anombre < 0) t = "-" + t;
  const std::string v = nomSur(3 * (i - 9));
  if (modeLatex) {
    // A power of ten that no prefix takes belongs to the number: siunitx
    // writes 4.887e-3 as 4.887×10⁻³, while "10^{-3}\cdot" among the units
    // comes out as a unit of its own.
    int n = 0;
    std::string reste;
    if (SeparePrefixeDix(v, n, reste)) return "\\SI{" + t + "e" + texteEntier(n) + "}{" + PuissancesLatex(reste) + "}";
    return "\\SI{" + t + "}{" + PuissancesLatex(v) + "}";
  }
  if (v.empty()) return t;
  if (v[0] == '1') return t + "\u00B7" + v;
  return t + " " + v;
}

double Tunite::valeurAffichee(double Anombre) const {
  if (!std::isfinite(Anombre)) return Anombre;
  std::string t;
  switch (FormatU) {
    // Significant digits, whatever the engineering power the text takes.
    case fDefaut: t = FormatGeneral(Anombre, precision, 2, '.'); break;
    case fExponent: t = FormatGeneral(Anombre, std::max(PrecisionU, 1), 2, '.'); break;
    case fFixed: t = FormatFixe(Anombre, 10, std::max(PrecisionU, 0), '.'); break;
    default: return Anombre;
  }
  double v = Anombre;
  return TexteReel(t, '.', v) && std::isfinite(v) ? v : Anombre;
}

std::string Tunite::formatNomEtUnite(double Anombre, bool ecart) {
  const std::string v = formatValeurEtUnite(Anombre);
  // The value and its unit are the program's LaTeX; the name is escaped.
  if (modeLatex) return "$" + std::string(ecart ? "\\delta " : "") + StrToLatex(nom) + "=" + LatexEnMath(v) + "$";
  const std::string s = nom + "=" + v;
  return ecart ? "\u03B4" + s : s;
}

std::string Tunite::nomIncertitude() const {
  const std::string s = "u(" + nom + ")";
  if (modeLatex) return "$" + StrToLatex(s) + "$";
  return s;
}

std::string Tunite::formatIncert(double Anombre) const {
  if (std::isnan(Anombre) || std::isinf(Anombre)) return {};
  if (Anombre < 1e-15) return "0";
  const char sep = separateurDecimal;
  std::string t = Anombre < 1e-4 ? FormatExposant(Anombre, 3, 2, sep)
                                 : FormatFixe(Anombre, 2, 18, sep);
  std::string suffixe;
  std::string m;
  int e = 0;
  if (separeExposant(t, m, e)) {
    t = m;
    suffixe = "\u00B7" + std::string("10") + TexteExposant(e);
  }
  // Cut after the second significant digit.
  const auto premier = t.find_first_of("123456789");
  if (premier != std::string::npos && premier + 1 < t.size()) {
    std::size_t garde = premier + 2;
    if (t[premier + 1] == sep) garde = premier + 3;
    if (garde < t.size()) t.resize(garde);
  }
  return t + suffixe;
}

std::string Tunite::formatNomPrecisionUnite(double Anombre, double U95) {
  const int pe = puissanceIngenieur(Anombre);
  const double coef = PuissanceDix(-pe);
  const int pu = plancherLog(U95);
  const int pv = plancherLog(Anombre);
  int dec = pv - pu;
  const double premier = std::isfinite(U95) ? std::floor(U95 * PuissanceDix(-pu)) : 0;
  if (premier < 3) ++dec;
  dec = std::min(dec, 6);
  dec = std::max(dec + pe - pv, 0);
  const char sep = modeLatex ? '.' : separateurDecimal;
  std::string v = FormatFixe(Anombre * coef, dec + 3, dec, sep);
  v += modeLatex ? "+-" : " \u00B1";
  v += FormatFixe(U95 * coef, dec + 3, dec, sep);
  std::string unite;
  if (Correct) {
    try {
      unite = NomAff(enPuissance(pe));
    } catch (const EUniteError&) {
      unite = modeLatex ? EchappeLatex(FnomUnite) : FnomUnite;
    }
  }
  if (modeLatex) {
    if (!Correct) unite = pe != 0 ? "10^{" + texteEntier(pe) + "}" : std::string();
    return "$" + StrToLatex(nom) + "=" + LatexEnMath("\\SI{" + v + "}{" + PuissancesLatex(unite) + "}") + "$";
  }
  // No unit is known: none is written (a made-up "S.I." reads as one).
  if (!Correct) unite = pe != 0 ? "\u00B7" + std::string("10") + TexteExposant(pe) : std::string();
  return nom + "=" + "(" + v + ")" + unite;
}

std::string Tunite::FormatNomPente(double x) const {
  return nom + "=" + (std::isnan(x) ? std::string("?") : FormatChiffres(x * CoeffAff, 3));
}

namespace {
// A number and the unit written after it: a power of ten that leads the
// unit (no prefix letter for it) is joined to the number, which would
// otherwise read as two numbers; no unit, no blank.
std::string NombrePuisUnite(const std::string& nombre, const std::string& unite) {
  if (unite.empty()) return nombre;
  if (unite.rfind("10", 0) == 0) return nombre + "\u00B7" + unite;
  return nombre + " " + unite;
}
}  // namespace

std::string Tunite::FormatValeurPente(double x) {
  const int pe = puissanceIngenieur(x);
  std::string u;
  try {
    u = NomAff(enPuissance(pe));
  } catch (const EUniteError&) {
    u = FnomUnite;
  }
  return NombrePuisUnite(FormatChiffres(x * PuissanceDix(-pe), 3), u);
}

std::string Tunite::FormatNomPenteUnite(double x, bool sansZerosFinaux) {
  const int pe = puissanceIngenieur(x);
  std::string m = FormatChiffres(x * PuissanceDix(-pe), 3);
  if (sansZerosFinaux) {
    if (const std::size_t sep = m.find(separateurDecimal); sep != std::string::npos) {
      std::size_t fin = m.size();
      while (fin > sep + 1 && m[fin - 1] == '0') --fin;
      m.erase(fin == sep + 1 ? sep : fin);
    }
  }
  std::string u;
  try {
    u = NomAff(enPuissance(pe));
  } catch (const EUniteError&) {
    u = modeLatex ? EchappeLatex(FnomUnite) : FnomUnite;
  }
  if (modeLatex) return "$" + StrToLatex(nom) + "=" + LatexEnMath("\\SI{" + m + "}{" + PuissancesLatex(u) + "}") + "$";
  return nom + "=" + NombrePuisUnite(m, u);
}
