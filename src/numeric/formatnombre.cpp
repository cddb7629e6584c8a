#include "numeric/formatnombre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "numeric/entier.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {

// Decimal digits of a rounded magnitude: value = 0.d1d2...dk x 10^e, with
// d1 != 0 and no trailing zero; k = 0 stands for zero.
struct TDecimal {
  int k = 0;
  int e = 0;
  char d[24] = {};
};

// Significant digits and decimal exponent of a scientific text "d.ddde±x".
// Returns the number of digits written into chiffres, and the exponent E of
// the form d.ddd x 10^E in exp10.
int litScientifique(const char* debut, const char* fin, char* chiffres, int maxChiffres,
                    int& exp10) {
  int n = 0;
  const char* p = debut;
  for (; p < fin && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < maxChiffres) chiffres[n++] = *p;
  exp10 = 0;
  if (p < fin) {
    ++p;  // 'e'
    bool negatif = (*p == '-');
    if (*p == '-' || *p == '+') ++p;
    int x = 0;
    for (; p < fin; ++p) x = x * 10 + (*p - '0');
    exp10 = negatif ? -x : x;
  }
  return n;
}

void chiffresExacts(double a, char* chiffres, int maxChiffres, int& n, int& exp10);

// Decimal exponent e (a = 0.d1... x 10^e) of a positive finite magnitude.
int exposantDecimal(double a) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 16);
  char chiffres[20];
  int exp10 = 0;
  int n = litScientifique(buf, r.ptr, chiffres, 20, exp10);
  // 1.0000000000000000 may be a rounding up of 9.99999999999999999: check.
  bool puissanceDix = n > 0 && chiffres[0] == '1';
  for (int i = 1; i < n && puissanceDix; ++i) puissanceDix = chiffres[i] == '0';
  if (puissanceDix) {
    char exacts[2];
    chiffresExacts(a, exacts, 2, n, exp10);
  }
  return exp10 + 1;
}

// Leading digits of the exact decimal expansion of a (rounding half away
// from zero goes up exactly when the first dropped digit is 5 or more). The
// expansion of a double has at most 767 significant digits, so a
// conversion with 780 digits is exact.
void chiffresExacts(double a, char* chiffres, int maxChiffres, int& n, int& exp10) {
  char buf[820];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 780);
  n = litScientifique(buf, r.ptr, chiffres, maxChiffres, exp10);
}

// a (> 0, finite) rounded to sig significant digits (1..17); exact decimal
// ties go away from zero, every other value to the nearest.
void arrondiSignificatif(double a, int sig, TDecimal& r) {
  char buf[48];
  auto fin = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig).ptr;
  char chiffres[24];
  int exp10 = 0;
  int n = litScientifique(buf, fin, chiffres, 24, exp10);
  // chiffres holds sig + 1 digits correctly rounded at the last one.
  bool haut;
  char dernier = chiffres[sig];
  if (dernier != '5') {
    haut = dernier > '5';
  } else {
    // The digit may come from a rounding of ...4999 or be an exact 5:
    // look at the exact expansion.
    char exacts[24];
    int ne = 0, expExact = 0;
    chiffresExacts(a, exacts, 24, ne, expExact);
    std::memcpy(chiffres, exacts, static_cast<std::size_t>(std::min(ne, 24)));
    exp10 = expExact;
    haut = exacts[sig] >= '5';
  }
  (void)n;
  r.e = exp10 + 1;
  r.k = sig;
  std::memcpy(r.d, chiffres, static_cast<std::size_t>(sig));
  if (haut) {
    int i = sig - 1;
    while (i >= 0 && r.d[i] == '9') {
      r.d[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++r.d[i];
    } else {
      r.d[0] = '1';
      for (int j = 1; j < sig; ++j) r.d[j] = '0';
      ++r.e;
    }
  }
  while (r.k > 0 && r.d[r.k - 1] == '0') --r.k;
}

// a (> 0, finite) rounded to at most sig significant digits and at most
// decimales digits after the point.
void arrondiDecimales(double a, int sig, int decimales, TDecimal& r) {
  int e0 = exposantDecimal(a);
  long garde = std::min<long>(sig, static_cast<long>(e0) + decimales);
  if (garde >= 1) {
    arrondiSignificatif(a, static_cast<int>(garde), r);
    return;
  }
  r.k = 0;
  r.e = 0;
  if (garde < 0) return;
  // Rounding at the place of the first digit: one unit of 10^e0 when that
  // digit of the exact expansion is 5 or more, else zero.
  char exacts[4];
  int ne = 0, expExact = 0;
  chiffresExacts(a, exacts, 4, ne, expExact);
  (void)expExact;
  if (exacts[0] >= '5') {
    r.k = 1;
    r.d[0] = '1';
    r.e = e0 + 1;
  }
}

void ajouteEntier(std::string& s, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

void ajouteExposant(std::string& s, int x, int minChiffres) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, std::abs(x));
  int n = static_cast<int>(r.ptr - buf);
  for (int i = n; i < minChiffres; ++i) s += '0';
  s.append(buf, r.ptr);
}

bool special(double v, std::string& s) {
  if (std::isnan(v)) {
    s = "NAN";
    return true;
  }
  if (std::isinf(v)) {
    s = v > 0 ? "INF" : "-INF";
    return true;
  }
  return false;
}

// Fixed writing of a rounded decimal with exactly `decimales` decimals
// (-1: as many as the digits need).
void ecritFixe(std::string& s, bool negatif, const TDecimal& r, int decimales, char sep) {
  if (negatif && r.k > 0) s += '-';
  if (r.e <= 0) {
    s += '0';
  } else {
    for (int i = 0; i < r.e; ++i) s += i < r.k ? r.d[i] : '0';
  }
  int reste = r.k - std::max(r.e, 0);           // digits after the point
  int zerosTete = r.e < 0 ? -r.e : 0;          // zeros between the point and d1
  int nDec = decimales >= 0 ? decimales : (reste > 0 ? zerosTete + reste : 0);
  if (nDec <= 0) return;
  s += sep;
  int ecrits = 0;
  for (int i = 0; i < zerosTete && ecrits < nDec; ++i, ++ecrits) s += '0';
  for (int i = std::max(r.e, 0); i < r.k && ecrits < nDec; ++i, ++ecrits) s += r.d[i];
  for (; ecrits < nDec; ++ecrits) s += '0';
}

const std::string_view kPi = "\u03C0";

}  // namespace

std::string FormatGeneral(double v, int p, int minChiffresExp, char separateur) {
  std::string s;
  if (special(v, s)) return s;
  p = std::clamp(p, 2, 17);
  minChiffresExp = std::clamp(minChiffresExp, 0, 4);
  if (v == 0) return "0";
  TDecimal r;
  arrondiSignificatif(std::fabs(v), p, r);
  bool negatif = v < 0;
  if (r.e > p || r.e < -3) {
    if (negatif) s += '-';
    s += r.d[0];
    if (r.k > 1) {
      s += separateur;
      s.append(r.d + 1, r.d + r.k);
    }
    s += 'E';
    if (r.e - 1 < 0) s += '-';
    ajouteExposant(s, r.e - 1, minChiffresExp);
    return s;
  }
  ecritFixe(s, negatif, r, -1, separateur);
  return s;
}

std::string FormatFixe(double v, int p, int decimales, char separateur) {
  std::string s;
  if (special(v, s)) return s;
  p = std::clamp(p, 2, 17);
  decimales = std::clamp(decimales, 0, 18);
  TDecimal r;
  if (v != 0) {
    arrondiDecimales(std::fabs(v), p, decimales, r);
    if (r.k > 0 && r.e > p) return FormatGeneral(v, p, 0, separateur);
  }
  ecritFixe(s, v < 0, r, decimales, separateur);
  return s;
}

std::string FormatExposant(double v, int p, int minChiffresExp, char separateur) {
  std::string s;
  if (special(v, s)) return s;
  p = std::clamp(p, 1, 17);
  minChiffresExp = std::clamp(minChiffresExp, 0, 4);
  TDecimal r;
  if (v != 0) arrondiSignificatif(std::fabs(v), p, r);
  if (v < 0) s += '-';
  s += r.k > 0 ? r.d[0] : '0';
  if (p > 1) {
    s += separateur;
    for (int i = 1; i < p; ++i) s += i < r.k ? r.d[i] : '0';
  }
  int x = r.k > 0 ? r.e - 1 : 0;
  s += 'E';
  s += x < 0 ? '-' : '+';
  ajouteExposant(s, x, std::max(minChiffresExp, 1));
  return s;
}

std::string IntToExposant(std::int64_t n) {
  if (n == 0) return {};
  std::string s;
  ajouteEntier(s, n);
  ChiffresToExposant(s);
  return s;
}

void ChiffresToExposant(std::string& s) {
  std::string r;
  r.reserve(s.size() * 3);
  for (char c : s) {
    if (c == '-')
      r += exposantMoins;
    else if (c == '+')
      r += exposantPlus;
    else if (c >= '0' && c <= '9')
      r += chiffreExposant[c - '0'];
    else
      r += c;
  }
  s = std::move(r);
}

std::string FormatChiffres(double x, int n) {
  if (!std::isfinite(x)) return {};
  const char sep = separateurDecimal;
  std::string t = FormatGeneral(x, n, 2, sep);
  std::string m = t;
  std::string exposant;
  bool avecExposant = false;
  if (auto pe = t.find('E'); pe != std::string::npos) {
    m = t.substr(0, pe);
    exposant = t.substr(pe + 1);
    avecExposant = true;
  }
  const int longueur = static_cast<int>(m.size());  // ASCII text
  if (m.find(sep) != std::string::npos) {
    int compte = n - longueur + 1;
    if (m[0] == '-') {
      ++compte;
      if (m.size() > 1 && m[1] == '0') ++compte;
    } else if (m[0] == '0') {
      ++compte;
    }
    if (compte > 0) m.append(static_cast<std::size_t>(compte), '0');
  } else {
    int compte = n - longueur;
    if (m[0] == '-') ++compte;
    if (compte > 0) {
      m += sep;
      m.append(static_cast<std::size_t>(compte), '0');
    }
  }
  if (!avecExposant) return m;
  int e = 0;
  const char* debut = exposant.data();
  const char* fin = debut + exposant.size();
  if (debut != fin && *debut == '+') ++debut;
  std::from_chars(debut, fin, e);
  m += "\u00B7";
  m += "10";
  m += IntToExposant(e);
  return m;
}

std::string FormatChiffresZeros(double x, int n) {
  if (!std::isfinite(x)) return {};
  std::string t = FormatChiffres(x, n);
  if (t.find(separateurDecimal) != std::string::npos && t.find('E') == std::string::npos) {
    int compte = n - static_cast<int>(t.size()) + 1;
    if (compte > 0) t.append(static_cast<std::size_t>(compte), '0');
  }
  return t;
}

std::string FormatValeur(double x) { return FormatChiffresZeros(x, precision); }

std::string FormatValeur3(double x) { return FormatChiffresZeros(x, 3); }

std::string FloatToStrPoint(double x) { return FormatGeneral(x, 15, 0, '.'); }

std::string FloatSimpleToStrPoint(double x) { return FormatGeneral(x, 7, 0, '.'); }

std::string FloatToStrLatex(double x) { return FloatToStrLatex(x, 4); }

std::string FloatToStrLatex(double x, int n) {
  if (!std::isfinite(x)) return {};
  return FormatGeneral(x, n, 2, '.');
}

int ChiffresDistincts(const std::vector<double>& v, int mini) {
  int n = std::clamp(mini, 2, 17);
  for (; n < 17; ++n) {
    bool distincts = true;
    double avant = NaN;
    std::string texteAvant;
    for (const double x : v) {
      if (!std::isfinite(x)) continue;
      if (std::isfinite(avant) && x != avant) {
        std::string texte = FormatGeneral(x, n, 2, '.');
        if (texteAvant.empty()) texteAvant = FormatGeneral(avant, n, 2, '.');
        if (texte == texteAvant) {
          distincts = false;
          break;
        }
        texteAvant = std::move(texte);
      } else if (!std::isfinite(avant)) {
        texteAvant.clear();
      }
      avant = x;
    }
    if (distincts) return n;
  }
  return n;
}

std::string FloatToStrFPoint(double x, int p, int decimales) {
  return FormatFixe(x, p, decimales, '.');
}

std::string FormatAnglePi(double x) {
  if (!std::isfinite(x)) return {};
  std::string signe = x < 0 ? "-" : "";
  double a = std::fabs(x);
  VersRadian(a);
  if (a < std::numbers::pi / 12) return "0";
  double q = 12 * a / std::numbers::pi;
  // Beyond this the multiple of π/12 means nothing any more.
  if (q > 1e15) return FormatValeur(x);
  std::int64_t k = arrondiEntier64(q);
  std::int64_t d = 12;
  if (k % 2 == 0) {
    k /= 2;
    d = 6;
    if (k % 2 == 0) {
      k /= 2;
      d = 3;
    }
  }
  if (k % 3 == 0) {
    k /= 3;
    d /= 3;
  }
  std::string s = signe;
  if (AngleEnDegre) {
    ajouteEntier(s, k * 180 / d);
    return s;
  }
  if (k != 1) ajouteEntier(s, k);
  s += kPi;
  if (d != 1) {
    s += '/';
    ajouteEntier(s, d);
  }
  return s;
}

std::string FormatProba(double p) {
  if (p >= 1) return " ???";
  if (p > 0.001) return " " + FormatGeneral(100 * p, 2, 0, separateurDecimal) + " %";
  return " <0,1%";
}

std::string FormatDuree(double secondes) {
  if (!std::isfinite(secondes)) return {};
  std::int64_t s = arrondiEntier64(secondes);
  std::string t;
  std::int64_t jours = s / 86400;
  if (jours > 0) {
    ajouteEntier(t, jours);
    t += 'j';
  }
  s %= 86400;
  std::int64_t heures = s / 3600;
  if (heures > 0) {
    ajouteEntier(t, heures);
    t += 'h';
  }
  if (jours == 0) ajouteEntier(t, (s % 3600) / 60);
  return t;
}
