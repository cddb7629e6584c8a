#include "document/texteparam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "document/grandeur.h"
#include "document/page.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/latexcar.h"
#include "numeric/options.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"

std::uint8_t choixChiffresSignif = 0;
std::array<double, MaxParametres + 1> incertParamGlb{};
std::array<double, MaxParametres + 1> incert95ParamGlb{};

void RazTexteParam() {
  choixChiffresSignif = 0;
  incertParamGlb.fill(0);
  incert95ParamGlb.fill(0);
}

namespace {

// Values below this magnitude keep their engineering exponent even without
// uncertainty: six plain decimals would show them as zero.
constexpr double PetiteValeur = 1e-3;

double facteurIncert() { return choixChiffresSignif == 0 ? 1.005 : 1.052; }

// Fixed text with n decimals and p significant digits; '.' in LaTeX.
std::string fixe(double x, int n, int p) {
  return FormatFixe(x, p, n, modeLatex ? '.' : separateurDecimal);
}

int exposantDecimal(double v) { return plancherEntier(std::log10(std::fabs(v))); }

int exposantIngenieur(int l) { return 3 * plancherEntier(l / 3.0); }

// The last digit of the uncertainty text raised by one ("0" and "9" stay)
// when the digit that follows it (x written with n+1 decimals) is 1..4.
void arrondiParExces(std::string& U, double x, int n) {
  if (U.empty()) return;
  const std::string suite = fixe(x, n + 1, n + 5);
  if (suite.empty()) return;
  const char d = suite.back();
  if (d < '1' || d > '4') return;
  char& dernier = U.back();
  if (dernier >= '1' && dernier <= '8') ++dernier;
}

std::string separateurIncert() { return modeLatex ? "+-" : " \u00B1"; }

// Unit part for the power of ten E, then the whole text (steps 7 and 8).
std::string assemble(const Tunite& unite, const std::string& V, int E) {
  Tunite u = unite;
  std::string partie;
  bool correct = u.Correct;
  if (correct) {
    try {
      partie = u.NomAff(static_cast<std::int8_t>(std::clamp(E, -128, 127)));
    } catch (const EUniteError&) {
      correct = false;
    }
  }
  if (modeLatex) {
    if (correct) {
      partie = PuissancesLatex(partie) + "}";
    } else {
      // No unit is known: none is written, only the power of ten.
      partie.clear();
      if (E != 0) partie = "\\cdot 10^{" + std::to_string(E) + "}";
      partie += "}";
    }
    // siunitx reads the first argument of \SI as a number: the marks of an
    // unknown ("??") or negligible ("?!") uncertainty go after the formula,
    // and a value that is not a number is written as text before the unit.
    std::string nombre = V, marque;
    for (const char* m : {"+- ?!", " ??"}) {
      const std::size_t k = nombre.find(m);
      if (k == std::string::npos) continue;
      marque = std::string(" (") + (m[0] == '+' ? "?!" : "??") + ")";
      nombre.erase(k);
    }
    const std::string debut = "$" + StrToLatex(unite.nom + "=");
    if (nombre.empty() || nombre.find_first_not_of("0123456789.+-eE") != std::string::npos)
      return debut + "\\text{" + StrToLatex(nombre) + "}\\,\\si{" + partie + "$" + marque;
    return debut + "\\SI{" + nombre + "}{" + partie + "$" + marque;
  }
  if (!correct) {
    partie.clear();
    if (E != 0) partie = "\u00B7" "10" + IntToExposant(E);
  }
  return unite.nom + "=" + "(" + V + ")" + partie;
}

}  // namespace

std::string TexteParametre(const Tunite& unite, double valeur, double incert, bool avecIncert) {
  const double v = valeur;
  const double u = std::fabs(incert);
  const bool valeurNulle = !std::isfinite(v) || v == 0;
  const bool avecU = avecIncert && std::isfinite(u) && !valeurNulle;
  const int choix = std::min<int>(choixChiffresSignif, 2);
  int E = 0, n = 6;
  double s = 1;
  int premierChiffre = 0;
  if (avecU && u != 0) {
    const int l = exposantDecimal(v);
    E = exposantIngenieur(l);
    s = std::pow(10.0, -E);
    const int g = plancherEntier(std::log10(u * facteurIncert()));
    n = l - g;
    premierChiffre = plancherEntier(u * std::pow(10.0, -g));
    if (choix == 0 || (choix == 1 && premierChiffre < 4)) n += 1;
    n = std::min(n, 6);
    n = std::max(n + E - l, 0);
  } else if (!valeurNulle && std::fabs(v) < PetiteValeur && !(avecU && u == 0)) {
    E = exposantIngenieur(exposantDecimal(v));
    s = std::pow(10.0, -E);
  }
  std::string V = fixe(v * s, n, n + 3);
  if (avecU) {
    std::string U;
    if (u / std::fabs(v) <= 1e-7) {
      U = " ?!";
    } else {
      U = fixe(u * s, n, n + 4);
      if (choix == 2) arrondiParExces(U, u * s, n);
      if (((choix == 1 && premierChiffre >= 4) || choix == 2) && utf8::longueur(U) == 2)
        return TexteValeurIncert(unite, valeur, incert);
    }
    V += separateurIncert() + U;
  } else {
    V += " ??";
  }
  return assemble(unite, V, E);
}

std::string TexteValeurIncert(const Tunite& unite, double valeur, double incert) {
  const double v = valeur;
  const double u = std::fabs(incert);
  if (!std::isfinite(v) || v == 0) return assemble(unite, fixe(v, 6, 9) + " ??", 0);
  const int E = exposantDecimal(v);
  const double s = std::pow(10.0, -E);
  if (!std::isfinite(u)) return assemble(unite, fixe(v * s, 6, 9) + " ??", E);
  int n = 6;
  if (u != 0) {
    const int g = plancherEntier(std::log10(u * 1.052));
    n = std::max(std::min(E - g, 6), 0);
  }
  std::string V = fixe(v * s, n, n + 3);
  std::string U;
  if (u / std::fabs(v) > 1e-7) {
    U = fixe(u * s, n, n + 4);
    arrondiParExces(U, u * s, n);
  } else {
    U = " ?!";
  }
  return assemble(unite, V + separateurIncert() + U, E);
}

std::string Tpage::ParamEtPrec(TCodeParam k, bool incertType) const {
  if (k < 1 || k > MaxParametres || k > NbreParametres[ParamNormal]) return {};
  const Tgrandeur* p = parametres[rangParam(ParamNormal)][k];
  if (!p) return {};
  return TexteParametre(*p, ValeurParam[ParamNormal][k],
                        incertType ? incertParam[k] : incert95Param[k], ParamAjustes);
}

std::string ParamGlbEtPrec(TCodeParam k, bool incertType) {
  if (k < 1 || k > MaxParametres || k > NbreParametres[ParamGlb]) return {};
  const Tgrandeur* p = parametres[rangParam(ParamGlb)][k];
  if (!p) return {};
  return TexteParametre(*p, p->valeurCourante, incertType ? incertParamGlb[k] : incert95ParamGlb[k],
                        true);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreTexteparam = EnregistreRaz(RazTexteParam);
}  // namespace
