// The tests' own reading of a unit text, kept apart from the program's unit
// arithmetic: the factor that takes a value written in that unit into SI
// and the unit's SI exponents, so that a value and its unit read together
// can be checked against a value computed independently in SI.
#pragma once
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "numeric/utf8.h"

// Exponents of m kg s A K mol cd, then the angle (° and rad count one).
using DimensionsSI = std::array<int, 8>;

struct UniteLue {
  bool lue = true;
  double facteur = 1;  // value in this unit × facteur = value in SI
  DimensionsSI dimension{};
};

inline DimensionsSI operator+(DimensionsSI a, const DimensionsSI& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}
inline DimensionsSI operator*(int n, DimensionsSI a) {
  for (int& d : a) d *= n;
  return a;
}

inline UniteLue litUniteSI(std::string_view texte) {
  static const double pi = std::acos(-1.0);
  struct Symbole {
    double facteur;
    DimensionsSI d;
  };
  static const std::map<std::u32string, Symbole> symboles = {
      {U"m", {1, {1}}}, {U"g", {1e-3, {0, 1}}}, {U"s", {1, {0, 0, 1}}},
      {U"A", {1, {0, 0, 0, 1}}}, {U"K", {1, {0, 0, 0, 0, 1}}}, {U"mol", {1, {0, 0, 0, 0, 0, 1}}},
      {U"L", {1e-3, {3}}}, {U"\u03A9", {1, {2, 1, -3, -2}}}, {U"\u2126", {1, {2, 1, -3, -2}}}, {U"\u03A9m", {1, {3, 1, -3, -2}}},
      {U"V", {1, {2, 1, -3, -1}}}, {U"F", {1, {-2, -1, 4, 2}}}, {U"S", {1, {-2, -1, 3, 2}}},
      {U"Hz", {1, {0, 0, -1}}}, {U"N", {1, {1, 1, -2}}}, {U"J", {1, {2, 1, -2}}},
      {U"W", {1, {2, 1, -3}}}, {U"Pa", {1, {-1, 1, -2}}}, {U"C", {1, {0, 0, 1, 1}}},
      {U"H", {1, {2, 1, -2, -2}}}, {U"T", {1, {0, 1, -2, -1}}}, {U"Wb", {1, {2, 1, -2, -1}}},
      {U"Bq", {1, {0, 0, -1}}}, {U"h", {3600, {0, 0, 1}}}, {U"min", {60, {0, 0, 1}}}, {U"j", {86400, {0, 0, 1}}},
      {U"d", {86400, {0, 0, 1}}}, {U"\u00B0", {pi / 180, {0, 0, 0, 0, 0, 0, 0, 1}}},
      {U"rad", {1, {0, 0, 0, 0, 0, 0, 0, 1}}}, {U"\u00B0C", {1, {0, 0, 0, 0, 1}}},
  };
  static const std::map<char32_t, int> prefixes = {
      {U'G', 9}, {U'M', 6}, {U'k', 3}, {U'h', 2}, {U'd', -1}, {U'c', -2}, {U'm', -3},
      {U'\u00B5', -6}, {U'\u03BC', -6}, {U'n', -9}, {U'p', -12}};
  auto exposant = [](char32_t c) -> int {
    static const std::u32string sup = U"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    const std::size_t k = sup.find(c);
    return k == std::u32string::npos ? -1 : static_cast<int>(k);
  };
  auto estSigne = [](char32_t c) { return c == U'-' || c == U'\u207B' || c == U'+' || c == U'\u207A'; };
  auto separateur = [](char32_t c) { return c == U'.' || c == U'\u00B7' || c == U'*' || c == U'\u22C5' || c == U' '; };

  UniteLue r;
  const std::u32string s = utf8::decode(texte);
  std::size_t i = 0;
  // Exponent: optional '^', sign, digits.
  auto litExposant = [&](int& n) {
    if (i < s.size() && s[i] == U'^') ++i;
    int signe = 1;
    if (i < s.size() && estSigne(s[i])) signe = (s[i] == U'-' || s[i] == U'\u207B') ? -1 : 1, ++i;
    bool chiffre = false;
    n = 0;
    while (i < s.size() && exposant(s[i]) >= 0) n = 10 * n + exposant(s[i++]), chiffre = true;
    n = chiffre ? signe * n : (signe < 0 ? -1 : 1);
  };
  while (i < s.size() && s[i] == U' ') ++i;
  // A leading power of ten: 10⁻³ m³, 10^3.
  if (s.compare(i, 2, U"10") == 0 && i + 2 < s.size() && (s[i + 2] == U'^' || (exposant(s[i + 2]) >= 0 && s[i + 2] > U'9') || estSigne(s[i + 2]))) {
    i += 2;
    int n = 0;
    litExposant(n);
    r.facteur *= std::pow(10.0, n);
  }
  bool divise = false;
  while (i < s.size()) {
    if (separateur(s[i])) { ++i; continue; }
    if (s[i] == U'/') { divise = true; ++i; continue; }
    // "1/d": nothing over the divisor.
    if (s[i] == U'1' && i + 1 < s.size() && s[i + 1] == U'/') { ++i; continue; }
    std::size_t fin = i;
    while (fin < s.size() && !separateur(s[fin]) && s[fin] != U'/' && s[fin] != U'^' && !estSigne(s[fin]) &&
           exposant(s[fin]) < 0)
      ++fin;
    const std::u32string mot = s.substr(i, fin - i);
    i = fin;
    double facteur = 1;
    DimensionsSI d{};
    if (auto u = symboles.find(mot); u != symboles.end()) {
      facteur = u->second.facteur;
      d = u->second.d;
    } else if (auto p = mot.empty() ? prefixes.end() : prefixes.find(mot[0]);
               p != prefixes.end() && symboles.count(mot.substr(1))) {
      const Symbole& b = symboles.at(mot.substr(1));
      facteur = std::pow(10.0, p->second) * b.facteur;
      d = b.d;
    } else {
      r.lue = false;
      return r;
    }
    int n = 1;
    if (i < s.size() && (s[i] == U'^' || estSigne(s[i]) || exposant(s[i]) >= 0)) litExposant(n);
    if (divise) n = -n;
    r.facteur *= std::pow(facteur, n);
    r.dimension = r.dimension + n * d;
  }
  return r;
}
