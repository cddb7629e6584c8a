// Physical unit object: tables of named units, the unit-text parser and the
// combination of units (products, quotients, powers, sums, slopes).
#include "numeric/uniteker.h"

#include <algorithm>
#include <vector>

#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/uniteaffiche.h"
#include "numeric/utf8.h"
#include "numeric/vecteur.h"
#include "numeric/modules.h"

bool UniteSI = false;
bool modeLatex = false;

Tunite* unitesPrincipales[NbreUnitesPrincipales] = {};
Tunite* unitesSecondaires[NbreUnitesSecondaires] = {};
Tunite* uniteNeutre = nullptr;
Tunite* uniteDegre = nullptr;
Tunite* uniteRadian = nullptr;
Tunite* uniteKelvin = nullptr;
Tunite* uniteCelsius = nullptr;
Tunite* uniteWatt = nullptr;
Tunite* uniteOhm = nullptr;

namespace {

constexpr char32_t carMoinsExp = 0x207B;  // ⁻
constexpr char32_t carPlusExp = 0x207A;   // ⁺

bool estLettreAscii(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool estChiffreAscii(char32_t c) { return c >= '0' && c <= '9'; }

// Power of a prefix letter; false when c is not a prefix letter.
}  // namespace

bool PuissancePrefixeLettre(char32_t c, int& p) {
  switch (c) {
    case 'E': p = 18; return true;
    case 'Z': p = 21; return true;
    case 'Y': p = 24; return true;
    case 'P': p = 15; return true;
    case 'T': p = 12; return true;
    case 'G': p = 9; return true;
    case 'M': p = 6; return true;
    case 'k': p = 3; return true;
    case 'h': p = 2; return true;
    case 'd': p = -1; return true;
    case 'c': p = -2; return true;
    case 'm': p = -3; return true;
    case 0x00B5: case 0x03BC: p = -6; return true;  // µ, μ
    case 'n': p = -9; return true;
    case 'p': p = -12; return true;
    case 'f': p = -15; return true;
    case 'a': p = -18; return true;
    case 'z': p = -21; return true;
    case 'y': p = -24; return true;
    default: return false;
  }
}

// Possible first letter of a unit symbol (after a prefix letter).
bool EstPremiereLettreUnite(char32_t c) {
  switch (c) {
    case 'A': case 'C': case 'F': case 'H': case 'J': case 'K': case 'L': case 'N':
    case 'P': case 'S': case 'T': case 'V': case 'W': case 'b': case 'c': case 'd':
    case 'g': case 'h': case 'l': case 'm': case 'r': case 's': case 't':
    case 0x00B0: case 0x00C5: case 0x03A9: case 0x2126:  // ° Å Ω (and the ohm sign)
      return true;
    default: return false;
  }
}

namespace {

bool estSuperChiffre(char32_t c) { return chiffreDeExposant(c) >= 0; }

std::string enMinuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool estNomPart(TuniteSansDim k) {
  return k == tuDegre || k == tuRadian || k == tuDecibel || k == tuTour;
}

[[noreturn]] void erreurUnite() { throw EUniteError(std::string(messageUniteIncorrecte)); }

}  // namespace

// Writing of u in its coherent SI unit: the text rebuilt from the exponents
// at power 0 (km gives m, g gives kg, mL gives m³).
std::string Tunite::texteUniteSI(const Tunite& u) {
  Tunite si;
  si.RecopieUnite(u);
  si.puissance = 0;
  si.coeffSI = 1;
  si.UniteDonnee = false;
  si.UniteImposee = false;
  return si.NomAff(0);
}

const Tunite* uniteTableParSymbole(std::string_view s) {
  if (s.empty()) return nullptr;
  for (const Tunite* u : unitesPrincipales)
    if (u && u->FnomUnite == s) return u;
  for (const Tunite* u : unitesSecondaires)
    if (u && u->FnomUnite == s) return u;
  return nullptr;
}

// ---- Life cycle ----------------------------------------------------------------

Tunite::Tunite() {
  Init();
  UniteGrapheImposee = false;
  UniteGraphe.clear();
}

Tunite::~Tunite() = default;

void Tunite::Init() {
  FnomUnite.clear();
  FnomComplet.clear();
  nom.clear();
  puissance = 0;
  PuissAff = 0;
  CoeffAff = 1;
  coeffSI = 1;
  sansDim = tuVide;
  Dimension.fill(0);
  DimensionPart.fill(0);
  Correct = true;
  Adaptable = false;
  UniteDonnee = false;
  UniteImposee = false;
  UnitePart = false;
  JourEnJ = false;
  isCelsius = false;
  FormatU = fDefaut;
  PrecisionU = precision;
}

void Tunite::fixePuissance(int p) {
  if (p < INT8_MIN || p > INT8_MAX) setErreurUnite();
  puissance = static_cast<std::int8_t>(p);
  coeffSI = PuissanceDix(puissance);
}

// Stores the exponents of a combination; raises when one does not fit the
// signed 8-bit fields (a wrapped exponent would silently give another unit).
void Tunite::poseExposants(int p, const std::array<int, nbreDimension>& d,
                           const std::array<int, nbreDimension>& dp) {
  auto hors = [](int v) { return v < INT8_MIN || v > INT8_MAX; };
  bool mauvais = hors(p);
  for (int i = 0; i < nbreDimension; ++i) mauvais = mauvais || hors(d[i]) || hors(dp[i]);
  if (mauvais) setErreurUnite();
  for (int i = 0; i < nbreDimension; ++i) {
    Dimension[i] = static_cast<std::int8_t>(d[i]);
    DimensionPart[i] = static_cast<std::int8_t>(dp[i]);
  }
  fixePuissance(p);
}

void Tunite::setUniteComplet(std::string_view nu, std::string_view nc, std::string_view nl,
                             std::int8_t p, std::int8_t d1, std::int8_t d2, std::int8_t d3,
                             std::int8_t d4, std::int8_t d5, std::int8_t d6, std::int8_t d7) {
  std::string symbole(nu);
  // Signs and digits of exponents become superscript; a symbol made only of
  // digits (the unit "1") stays as it is.
  bool queChiffres = !symbole.empty() &&
      std::all_of(symbole.begin(), symbole.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!queChiffres) ChiffresToExposant(symbole);
  FnomUnite = symbole;
  FUniteLatex = std::string(nl);
  FnomComplet = std::string(nc);
  Dimension = {d1, d2, d3, d4, d5, d6, d7};
  UniteDonnee = true;
  fixePuissance(p);
}

void Tunite::RecopieUnite(const Tunite& U) {
  if (&U == this) return;
  FnomUnite = U.FnomUnite;
  FUniteLatex = U.FUniteLatex;
  puissance = U.puissance;
  sansDim = U.sansDim;
  coeffSI = U.coeffSI;
  Dimension = U.Dimension;
  DimensionPart = U.DimensionPart;
  Correct = U.Correct;
  Adaptable = U.Adaptable;
  UniteDonnee = U.UniteDonnee;
  UniteImposee = U.UniteImposee;
  isCelsius = U.isCelsius;
  JourEnJ = U.JourEnJ;
}

void Tunite::Assign(const Tunite& U) {
  RecopieUnite(U);
  nom = U.nom;
}

void Tunite::imposeNomUnite(std::string_view nu) {
  // A LaTeX form belongs to the text it was made for.
  if (nu != FnomUnite) FUniteLatex.clear();
  FnomUnite = std::string(nu);
}

void Tunite::setErreurUnite() {
  Correct = false;
  erreurUnite();
}

// ---- Parser ------------------------------------------------------------------------

namespace {

// A blank between two factors ("m s^-2", "kg m-3") is a product: the text
// with a '.' in its place; empty when no blank stands so.
std::string blancsEnProduits(std::string_view s) {
  const std::u32string u = utf8::decode(s);
  std::u32string r;
  bool produit = false;
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (u[i] != U' ') {
      r.push_back(u[i]);
      continue;
    }
    std::size_t j = i;
    while (j < u.size() && u[j] == U' ') ++j;
    if (r.empty() || j >= u.size()) {
      i = j - 1;
      continue;
    }
    const char32_t avant = r.back(), apres = u[j];
    const bool finFacteur = avant != U'/' && avant != U'.' && avant != U'*' && avant != U'^' && avant != U'+' &&
                            avant != U'-' && avant != carPlusExp && avant != carMoinsExp;
    const bool debutFacteur = estLettreAscii(apres) || EstPremiereLettreUnite(apres) || apres == U'\u00B5' ||
                              apres == U'\u03BC';
    if (finFacteur && debutFacteur) {
      r.push_back(U'.');
      produit = true;
    }
    i = j - 1;
  }
  return produit ? utf8::encode(r) : std::string();
}

}  // namespace

void Tunite::setNomUnite(std::string_view s) {
  // Blanks between factors read as a product when that reading is a unit
  // ("m s^-2" is m.s^-2, not ms^-2); else they are dropped ("k m / h").
  if (const std::string produit = blancsEnProduits(s); !produit.empty()) {
    setNomUnite(produit);
    if (Correct) return;
  }
  std::u32string sym;
  {
    std::string_view texte = (s == "d:m:s") ? std::string_view("\u00B0") : s;
    for (char32_t c : utf8::decode(texte))
      if (c != U' ') sym.push_back(c);
  }
  UniteImposee = false;
  coeffSI = 1;
  // A new text drops the LaTeX form and the Celsius mark of the old one; a
  // table match below brings its own back.
  FUniteLatex.clear();
  isCelsius = false;
  JourEnJ = false;
  puissance = 0;
  Correct = true;
  Dimension.fill(0);
  DimensionPart.fill(0);
  sansDim = tuVide;
  UniteDonnee = !sym.empty();
  FnomUnite = utf8::encode(sym);
  if (sym.empty()) return;

  try {
    // Whole text: principal units by symbol or full name, then secondary units.
    const std::string texte = FnomUnite;
    const std::string minuscule = enMinuscules(texte);
    for (const Tunite* u : unitesPrincipales) {
      if (u->FnomUnite == texte || (!u->FnomComplet.empty() && u->FnomComplet == minuscule)) {
        RecopieUnite(*u);
        return;
      }
    }
    for (const Tunite* u : unitesSecondaires) {
      if (u->FnomUnite == texte) {
        RecopieUnite(*u);
        return;
      }
    }

    std::size_t n = sym.size();
    std::size_t pos = 0;
    // Power prefix 1E<n>.
    if (n >= 2 && sym[0] == U'1' && sym[1] == U'E') {
      pos = 2;
      while (pos + 1 < n && (estChiffreAscii(sym[pos]) || sym[pos] == U'+' || sym[pos] == U'-'))
        ++pos;
      if (pos > 2) {
        std::size_t i = 2;
        int signe = 1;
        if (sym[i] == U'+' || sym[i] == U'-') {
          signe = sym[i] == U'-' ? -1 : 1;
          ++i;
        }
        if (i >= pos) setErreurUnite();
        int v = 0;
        for (; i < pos; ++i) {
          if (!estChiffreAscii(sym[i])) setErreurUnite();
          v = v * 10 + static_cast<int>(sym[i] - U'0');
          if (v > 1000) setErreurUnite();
        }
        fixePuissance(signe * v);
      }
    }

    auto chercheMot = [&](std::size_t debut, std::size_t longueur) -> const Tunite* {
      return uniteTableParSymbole(utf8::encode(sym.substr(debut, longueur)));
    };
    auto finMot = [&](std::size_t debut) {
      std::size_t fin = debut + 1;
      while (fin < n && estLettreAscii(sym[fin])) ++fin;
      return fin;
    };

    bool division = false;
    // Positions of the "^" typed before exponents: the exponent is written
    // as one (m^2 reads m²).
    std::vector<std::size_t> marques;
    // A principal unit by its full name, in lower case.
    auto parNomComplet = [&](std::size_t debut, std::size_t fin) -> const Tunite* {
      const std::string mot = enMinuscules(utf8::encode(sym.substr(debut, fin - debut)));
      for (const Tunite* u : unitesPrincipales)
        if (!u->FnomComplet.empty() && u->FnomComplet == mot) return u;
      return nullptr;
    };
    while (pos < n) {
      Tunite facteur;
      if (sym[pos] == U'/') {
        division = true;
        ++pos;
        if (pos >= n) setErreurUnite();
      }
      // Units written in ASCII letters: 'u' for the micro sign ("uF",
      // "umol/L"), a full name after a prefix or inside a product ("kohm",
      // "ohm.m"), each written as its symbol.
      if (const std::size_t fin = finMot(pos); chercheMot(pos, fin - pos) == nullptr) {
        int pp = 0;
        const bool prefixe = fin - pos >= 2 && (PuissancePrefixeLettre(sym[pos], pp) || sym[pos] == U'u');
        if (sym[pos] == U'u' && fin - pos >= 2 && EstPremiereLettreUnite(sym[pos + 1])) sym[pos] = U'\u00B5';
        const std::size_t debut = prefixe && parNomComplet(pos + 1, fin) ? pos + 1 : pos;
        if (const Tunite* u = parNomComplet(debut, fin)) {
          if (sym[pos] == U'u') sym[pos] = U'\u00B5';
          sym.replace(debut, fin - debut, utf8::decode(u->FnomUnite));
          n = sym.size();
        }
      }
      // Prefix letter, unless the word itself is a table symbol (cd, Pl);
      // the letter alone before a symbol not in ASCII is one ("mΩ").
      int pp = 0;
      if (n - pos >= 2 && PuissancePrefixeLettre(sym[pos], pp) &&
          EstPremiereLettreUnite(sym[pos + 1]) &&
          (finMot(pos) == pos + 1 || chercheMot(pos, finMot(pos) - pos) == nullptr)) {
        facteur.fixePuissance(pp);
        ++pos;
      }
      // Symbol: the whole word, else its shortest leading part that is a symbol.
      const std::size_t fin = finMot(pos);
      const Tunite* u = chercheMot(pos, fin - pos);
      if (u) {
        pos = fin;
      } else {
        for (std::size_t k = 1; k < fin - pos && !u; ++k) {
          u = chercheMot(pos, k);
          if (u) pos += k;
        }
        if (!u) setErreurUnite();
      }
      facteur.PlusUnite(*u);
      // Exponent: optional '^', optional sign, one digit.
      if (pos < n && sym[pos] == U'^') {
        marques.push_back(pos);
        ++pos;
        if (pos >= n) setErreurUnite();
      }
      int signe = 1;
      if (pos < n && (sym[pos] == U'+' || sym[pos] == U'-' || sym[pos] == carPlusExp ||
                      sym[pos] == carMoinsExp)) {
        if (sym[pos] == U'-') sym[pos] = carMoinsExp;
        if (sym[pos] == U'+') sym[pos] = carPlusExp;
        signe = sym[pos] == carMoinsExp ? -1 : 1;
        ++pos;
        if (pos >= n) setErreurUnite();
      }
      int exposant = 1;
      if (pos < n && (estChiffreAscii(sym[pos]) || estSuperChiffre(sym[pos]))) {
        exposant = signe * ValeurChiffre(sym[pos]);
        if (estChiffreAscii(sym[pos]))
          sym[pos] = codeChiffreExposant[sym[pos] - U'0'];
        ++pos;
      }
      if (division) exposant = -exposant;
      facteur.MulUnite('*', facteur, static_cast<std::int8_t>(exposant));
      PlusUnite(facteur);
      if (pos + 1 < n && (sym[pos] == U'.' || sym[pos] == U'*' || sym[pos] == U' ')) ++pos;
      FnomUnite = utf8::encode(sym);
    }
    for (auto i = marques.rbegin(); i != marques.rend(); ++i) sym.erase(*i, 1);
    FnomUnite = utf8::encode(sym);

    // Imposed writing: the text differs from the table symbol of its unit.
    bool trouve = false;
    for (const Tunite* u : unitesPrincipales) {
      if (UniteEgale(*u)) {
        UniteImposee = FnomUnite != u->FnomUnite && FnomUnite != "kg";
        trouve = true;
        break;
      }
    }
    if (!trouve) {
      for (const Tunite* u : unitesSecondaires) {
        if (UniteEgale(*u)) {
          UniteImposee = FnomUnite != u->FnomUnite;
          break;
        }
      }
    }
  } catch (const EUniteError&) {
    Correct = false;
    puissance = 0;
    coeffSI = 1;
    FnomUnite = utf8::encode(sym);
  }
}

// ---- Combinations --------------------------------------------------------------

void Tunite::PlusUnite(const Tunite& U0) {
  Correct = Correct && U0.Correct;
  if (!Correct) return;
  std::array<int, nbreDimension> d{}, dp{};
  for (int i = 0; i < nbreDimension; ++i) {
    d[i] = Dimension[i] + U0.Dimension[i];
    dp[i] = DimensionPart[i] + U0.DimensionPart[i];
  }
  const int p = puissance + U0.puissance;
  const TuniteSansDim k0 = U0.sansDim;
  const bool adapt = Adaptable || U0.Adaptable;
  poseExposants(p, d, dp);
  if (estNomPart(k0)) sansDim = (sansDim != tuVide) ? tuVide : k0;
  Adaptable = adapt;
  JourEnJ = JourEnJ || U0.JourEnJ;
}

void Tunite::MoinsUnite(const Tunite& U0) {
  Correct = Correct && U0.Correct;
  if (!Correct) return;
  std::array<int, nbreDimension> d{}, dp{};
  for (int i = 0; i < nbreDimension; ++i) {
    d[i] = Dimension[i] - U0.Dimension[i];
    dp[i] = DimensionPart[i] - U0.DimensionPart[i];
  }
  const int p = puissance - U0.puissance;
  const bool avecGenre = U0.sansDim != tuVide;
  const bool adapt = Adaptable || U0.Adaptable;
  poseExposants(p, d, dp);
  if (avecGenre) sansDim = tuVide;
  Adaptable = adapt;
  JourEnJ = JourEnJ || U0.JourEnJ;
}

void Tunite::AdUnite(char op, const Tunite& Ug, const Tunite& Ud) {
  const bool correct = Ug.Correct && Ud.Correct;
  Correct = correct;
  if (!correct) return;
  const int s = (op == '-') ? -1 : 1;
  std::array<int, nbreDimension> d{}, dp{};
  for (int i = 0; i < nbreDimension; ++i) {
    d[i] = Ug.Dimension[i] + s * Ud.Dimension[i];
    dp[i] = Ug.DimensionPart[i] + s * Ud.DimensionPart[i];
  }
  int p = Ug.puissance + s * Ud.puissance;
  const TuniteSansDim kg = Ug.sansDim, kd = Ud.sansDim;
  TuniteSansDim genre = tuVide;
  if (op == '-') {
    if (estNomPart(kg) && kd == tuVide) genre = kg;
  } else if ((kg != tuVide) != (kd != tuVide)) {
    const TuniteSansDim k = (kg != tuVide) ? kg : kd;
    if (estNomPart(k)) genre = k;
  }
  const bool adapt = Ug.Adaptable || Ud.Adaptable;
  if (UniteSI) {
    const int r = ((p % 3) + 3) % 3;
    if (r == 1) p -= 1;
    else if (r == 2) p += 1;
  }
  poseExposants(p, d, dp);
  sansDim = genre;
  Adaptable = adapt;
  UniteImposee = false;
  JourEnJ = Ug.JourEnJ || Ud.JourEnJ;
}

void Tunite::PuissUnite(char op, std::int8_t puiss) {
  if (!Correct) return;
  const int n = puiss;
  std::array<int, nbreDimension> d{}, dp{};
  int p = puissance;
  if (op == '/') {
    if (n == 0) setErreurUnite();
    if (p % n != 0) setErreurUnite();
    p /= n;
    for (int i = 0; i < nbreDimension; ++i) {
      if (Dimension[i] % n != 0) setErreurUnite();
      d[i] = Dimension[i] / n;
      dp[i] = DimensionPart[i] / n;
    }
  } else {
    p *= n;
    for (int i = 0; i < nbreDimension; ++i) {
      d[i] = Dimension[i] * n;
      dp[i] = DimensionPart[i] * n;
    }
  }
  poseExposants(p, d, dp);
  if (n != 1) sansDim = tuVide;
}

void Tunite::MulUnite(char op, const Tunite& U0, std::int8_t puiss) {
  Correct = Correct && U0.Correct;
  if (!Correct) return;
  const int n = puiss;
  std::array<int, nbreDimension> d{}, dp{};
  int p = U0.puissance;
  if (op == '/') {
    if (n == 0 || p % n != 0) setErreurUnite();
    p /= n;
    for (int i = 0; i < nbreDimension; ++i) {
      if (U0.Dimension[i] % n != 0 || U0.DimensionPart[i] % n != 0) setErreurUnite();
      d[i] = U0.Dimension[i] / n;
      dp[i] = U0.DimensionPart[i] / n;
    }
  } else {
    p *= n;
    for (int i = 0; i < nbreDimension; ++i) {
      d[i] = U0.Dimension[i] * n;
      dp[i] = U0.DimensionPart[i] * n;
    }
  }
  const TuniteSansDim genre = (n != 1) ? tuVide : U0.sansDim;
  const bool adapt = Adaptable || U0.Adaptable;
  const bool jour = U0.JourEnJ;
  poseExposants(p, d, dp);
  sansDim = genre;
  Adaptable = adapt;
  JourEnJ = jour;
}

void Tunite::InverseUnite() {
  if (!Correct) return;
  std::array<int, nbreDimension> d{}, dp{};
  for (int i = 0; i < nbreDimension; ++i) {
    d[i] = -Dimension[i];
    dp[i] = -DimensionPart[i];
  }
  const int p = -puissance;
  poseExposants(p, d, dp);
  sansDim = tuVide;
}

void Tunite::VerifUniteEgale(Tunite& u1, Tunite& u2) {
  if (!u1.Correct || !u2.Correct) setErreurUnite();
  if (!u1.Adaptable && !u2.Adaptable) {
    if ((!UniteSI && u1.puissance != u2.puissance) || u1.Dimension != u2.Dimension)
      setErreurUnite();
    RecopieUnite(u1);
  } else if (u1.Adaptable != u2.Adaptable) {
    Tunite& fixe = u1.Adaptable ? u2 : u1;
    Tunite& adaptable = u1.Adaptable ? u1 : u2;
    Tunite copie;
    copie.RecopieUnite(fixe);
    adaptable.RecopieUnite(copie);
    RecopieUnite(copie);
  } else {
    RecopieUnite(u2);
  }
}

bool Tunite::UniteEgale(const Tunite& U) const {
  return sansDim == U.sansDim && Dimension == U.Dimension;
}

bool Tunite::MemeUnite(const Tunite& U) const {
  return Correct && U.Correct && puissance == U.puissance && Dimension == U.Dimension;
}

bool Tunite::isAngle() const {
  if (sansDim == tuDegre || sansDim == tuRadian) return true;
  return std::all_of(Dimension.begin(), Dimension.end(), [](std::int8_t v) { return v == 0; });
}

void Tunite::assignAngle() { Assign(AngleEnDegre ? *uniteDegre : *uniteRadian); }

void Tunite::setRadianDegre() {
  const std::string degre = "\u00B0";
  bool change = false;
  if (AngleEnDegre) {
    const auto i = FnomUnite.find("rad");
    if (i != std::string::npos) {
      FnomUnite.replace(i, 3, degre);
      change = true;
    }
  } else if (!isCelsius) {
    // The degree sign of °C is not an angle.
    for (std::size_t i = FnomUnite.find(degre); i != std::string::npos;
         i = FnomUnite.find(degre, i + degre.size())) {
      if (FnomUnite.compare(i + degre.size(), 1, "C") == 0) continue;
      FnomUnite.replace(i, degre.size(), "rad");
      change = true;
      break;
    }
  }
  if (change) {
    // The LaTeX form followed the old text.
    if (FnomUnite == uniteDegre->FnomUnite) FUniteLatex = uniteDegre->FUniteLatex;
    else if (FnomUnite == uniteRadian->FnomUnite) FUniteLatex = uniteRadian->FUniteLatex;
    else FUniteLatex.clear();
  }
  if (!UniteDonnee && !UniteImposee) {
    if (AngleEnDegre && sansDim == tuRadian) sansDim = tuDegre;
    else if (!AngleEnDegre && sansDim == tuDegre) sansDim = tuRadian;
  }
}

bool Tunite::PbUnite() const {
  for (std::string_view s : unitesNonCoherentes)
    if (FnomUnite == s) return true;
  return false;
}

// ---- Slopes --------------------------------------------------------------------

void Tunite::UniteDerivee(Tunite& ux, Tunite& uy, Tgraduation gx, Tgraduation gy) {
  try {
    nom.clear();
    auto partie = [&](Tunite& u, Tgraduation g) {
      switch (g) {
        case gLin: nom += "d" + u.nom; break;
        case gLog: u.RecopieUnite(*uniteNeutre); nom += "dlog("; break;
        case gInv: u.InverseUnite(); nom += "d(1/"; break;
        case gdB: u.setNomUnite("dB"); nom += "d("; break;
        default: break;
      }
      if (g != gLin) nom += u.nom + ")";
    };
    partie(uy, gy);
    nom += "/";
    partie(ux, gx);
    if (gx == gLog && gy == gdB) {
      setNomUnite(texteDecibelDecade);
      return;
    }
    AdUnite('-', uy, ux);
    if (gx == gLin && gy == gLin) {
      // With the prefixes taken into account, the slope of two linear axes is
      // computed from values converted to coherent SI units: it has no power
      // of ten of its own.
      if (UniteSI) fixePuissance(0);
      // In the quantities' own units (mL⁻¹, m.s⁻², L/mmol) when it reads back.
      if (EcritUniteDerivee(uy, ux)) return;
      if (ux.puissance != 0) {
        VerifTaux(uy, ux);
      } else {
        auto premierePrincipale = [](const Tunite& u) -> const Tunite* {
          for (const Tunite* t : unitesPrincipales)
            if (u.UniteEgale(*t)) return t;
          return nullptr;
        };
        auto estSecondaire = [](const Tunite& u) {
          for (const Tunite* t : unitesSecondaires)
            if (t->FnomUnite == u.FnomUnite) return true;
          return false;
        };
        const Tunite* tx = premierePrincipale(ux);
        const Tunite* ty = premierePrincipale(uy);
        const bool xConnu = tx != nullptr || estSecondaire(ux);
        const bool yConnu = (ty != nullptr && ty->FnomUnite.find('/') == std::string::npos) ||
                            estSecondaire(uy);
        if (xConnu && yConnu) {
          // A prefixed ordinate is written in its SI unit when the slope is SI.
          const std::string texteY =
              (UniteSI && uy.puissance != 0) ? texteUniteSI(uy) : uy.FnomUnite;
          std::string texte = texteY.empty() ? std::string("1") : texteY;
          if (!ux.FnomUnite.empty() && ux.FnomUnite != "1") texte += "/" + ux.FnomUnite;
          const std::string nomPente = nom;
          setNomUnite(texte);
          UniteImposee = true;
          nom = nomPente;
        }
      }
    }
  } catch (const std::exception&) {
    RecopieUnite(*uniteNeutre);
    nom.clear();
  }
}

void Tunite::VerifTaux(Tunite& grandeurY, const Tunite& grandeurX) {
  if (!Correct || !grandeurY.Correct || !grandeurX.Correct) return;
  if (grandeurY.UniteEgale(grandeurX)) return;
  if (UniteEgale(*uniteWatt) || UniteEgale(*uniteOhm)) return;
  const TDimension& dx = grandeurX.Dimension;
  if (dx[dimAmpere] != 0) return;
  int b = -1, a = 0;
  auto autresNuls = [&](int garde) {
    for (int i = 0; i < dimCandela; ++i)
      if (i != garde && dx[i] != 0) return false;
    return true;
  };
  if (dx[dimMetre] >= 1 && dx[dimMetre] <= 3 && autresNuls(dimMetre)) {
    b = dimMetre;
    a = dx[dimMetre];
  } else {
    for (int i : {dimKilogramme, dimSeconde, dimKelvin, dimMole}) {
      if (dx[i] == 1 && autresNuls(i)) {
        b = i;
        a = 1;
        break;
      }
    }
  }
  if (b < 0) return;
  TDimension attendu = grandeurY.Dimension;
  attendu[b] = static_cast<std::int8_t>(attendu[b] - a);
  if (Dimension != attendu) return;
  bool autreExposant = false;
  for (int i = 0; i < nbreDimension; ++i)
    if (i != b && grandeurY.Dimension[i] != 0) autreExposant = true;
  if (!autreExposant) return;
  // Text of X and its power of ten: the base unit (no prefix), or X's symbol.
  // With the prefixes taken into account a typed X without prefix is
  // already the unit its values are in (min, h and d are not converted).
  std::string texteX;
  int puissX = 0;
  if ((UniteSI && grandeurX.puissance != 0) || !grandeurX.UniteDonnee) {
    texteX = std::string(nomDimension[b]);
    if (a >= 2) texteX += IntToExposant(a);
  } else {
    texteX = grandeurX.FnomUnite;
    puissX = grandeurX.puissance;
  }
  // Text of Y, chosen so that Y/X has the power of this rate. With the
  // prefixes taken into account the rate is in coherent SI units (its values
  // are computed from SI values, like the base unit written for X): Y is
  // written in its SI unit. Otherwise Y's own writing when it has the right
  // power, else Y shown at the power that makes up the difference.
  const int cible = UniteSI ? 0 : puissance;
  const int puissY = cible + puissX - grandeurY.puissance;
  std::string texteY;
  try {
    if (UniteSI) {
      texteY = grandeurY.puissance == 0 ? grandeurY.NomAff(0) : texteUniteSI(grandeurY);
    } else if (grandeurY.UniteDonnee && puissY == 0) {
      texteY = grandeurY.FnomUnite;
    } else {
      if (puissY < INT8_MIN || puissY > INT8_MAX) return;
      texteY = grandeurY.NomAff(static_cast<std::int8_t>(puissY));
    }
  } catch (const EUniteError&) {
    return;
  }
  // The rewrite changes the writing only, never the unit: a text that does
  // not read back as this rate (a power-of-ten form such as 10⁻³ m, which is
  // no unit text) leaves the unit as it is.
  // Y itself a rate (mS/cm): the whole written with negative exponents
  // (mS.cm⁻¹.mL⁻¹).
  std::string texte = texteY + "/" + texteX;
  if (const std::size_t barre = texteY.find('/'); barre != std::string::npos)
    texte = texteY.substr(0, barre) + "." + texteY.substr(barre + 1) + IntToExposant(-1) + "." +
            texteX + IntToExposant(-1);
  Tunite essai;
  essai.setNomUnite(texte);
  if (!essai.Correct || essai.Dimension != Dimension || essai.puissance != cible) return;
  setNomUnite(texte);
}

namespace {

// One factor of a unit text: its word (prefix and symbol as written: mL,
// mS, °C) and its exponent (negative after a "/").
struct TfacteurUnite {
  std::string mot;
  int exposant;
};

// The factors of a unit text as the parser reads it: words, each with an
// optional "^", sign and one digit; "." or "*" between factors; after a
// "/" every factor is divided. Factors of the same word are summed
// (m/s over s gives m.s⁻²; cm over cm, nothing). barre: the text divides
// or has a negative exponent. False for a text this cannot split (a power
// prefix 1E3, brackets).
bool facteursUnite(const std::string& t, std::vector<TfacteurUnite>& f, bool& barre) {
  f.clear();
  barre = false;
  if (t.empty() || t == "1") return true;
  const std::u32string u = utf8::decode(t);
  if (u.size() >= 2 && u[0] == U'1' && u[1] == U'E') return false;
  const std::size_t n = u.size();
  std::size_t pos = 0;
  bool division = false;
  while (pos < n) {
    if (u[pos] == U'/') {
      division = barre = true;
      ++pos;
    }
    if (pos >= n) return false;
    const char32_t c = u[pos];
    if (c == U'.' || c == U'*' || c == U'^' || c == U'(' || c == U')' || c == U'/' || c == U'+' ||
        c == U'-' || c == carMoinsExp || c == carPlusExp || estChiffreAscii(c) || estSuperChiffre(c))
      return false;
    std::size_t fin = pos + 1;
    while (fin < n && estLettreAscii(u[fin])) ++fin;
    const std::string mot = utf8::encode(u.substr(pos, fin - pos));
    pos = fin;
    if (pos < n && u[pos] == U'^') ++pos;
    int signe = 1;
    if (pos < n && (u[pos] == U'-' || u[pos] == carMoinsExp)) {
      signe = -1;
      barre = true;
      ++pos;
    } else if (pos < n && (u[pos] == U'+' || u[pos] == carPlusExp)) {
      ++pos;
    }
    int exposant = 1;
    if (pos < n && (estChiffreAscii(u[pos]) || estSuperChiffre(u[pos]))) {
      exposant = ValeurChiffre(u[pos]);
      ++pos;
    }
    exposant *= division ? -signe : signe;
    auto meme = std::find_if(f.begin(), f.end(), [&](const TfacteurUnite& x) { return x.mot == mot; });
    if (meme != f.end()) meme->exposant += exposant;
    else f.push_back({mot, exposant});
    if (pos < n && (u[pos] == U'.' || u[pos] == U'*')) {
      ++pos;
      if (pos >= n) return false;
    }
  }
  return true;
}

// Y^a × X^b as factors of their own texts, the same words summed.
bool facteursProduit(const std::string& texteY, int a, const std::string& texteX, int b,
                     std::vector<TfacteurUnite>& f, bool& barreY) {
  std::vector<TfacteurUnite> fy, fx;
  bool barreX = false;
  if (!facteursUnite(texteY, fy, barreY) || !facteursUnite(texteX, fx, barreX)) return false;
  f.clear();
  auto ajoute = [&](const std::vector<TfacteurUnite>& v, int k) {
    for (const TfacteurUnite& x : v) {
      auto meme = std::find_if(f.begin(), f.end(), [&](const TfacteurUnite& y) { return y.mot == x.mot; });
      if (meme != f.end()) meme->exposant += k * x.exposant;
      else f.push_back({x.mot, k * x.exposant});
    }
  };
  ajoute(fy, a);
  ajoute(fx, b);
  std::erase_if(f, [](const TfacteurUnite& x) { return x.exposant == 0; });
  return true;
}

// The text of factors: "hPa/mL", "m/s²" with one divisor when barre is
// allowed, else negative exponents ("mL⁻¹", "m.s⁻²", "mS.cm⁻¹.mL⁻¹");
// empty without factors.
std::string texteFacteurs(const std::vector<TfacteurUnite>& f, bool avecBarre) {
  std::string haut, bas;
  int nBas = 0;
  for (const TfacteurUnite& x : f) {
    if (x.exposant > 0) {
      if (!haut.empty()) haut += ".";
      haut += x.mot + (x.exposant > 1 ? IntToExposant(x.exposant) : std::string());
    } else {
      ++nBas;
    }
  }
  if (avecBarre && nBas == 1 && !haut.empty()) {
    for (const TfacteurUnite& x : f)
      if (x.exposant < 0) bas = x.mot + (x.exposant < -1 ? IntToExposant(-x.exposant) : std::string());
    return haut + "/" + bas;
  }
  for (const TfacteurUnite& x : f) {
    if (x.exposant >= 0) continue;
    if (!bas.empty()) bas += ".";
    bas += x.mot + IntToExposant(x.exposant);
  }
  if (haut.empty()) return bas;
  return bas.empty() ? haut : haut + "." + bas;
}

}  // namespace

bool Tunite::EcritUniteDerivee(const Tunite& grandeurY, const Tunite& grandeurX) {
  if (!Correct || !grandeurY.Correct || !grandeurX.Correct) return false;
  if (UniteEgale(*uniteWatt) || UniteEgale(*uniteOhm)) return false;
  // With the prefixes taken into account the values are in coherent SI
  // units: the quantities' own writing serves only when it has no prefix.
  if (UniteSI && (grandeurY.puissance != 0 || grandeurX.puissance != 0)) return false;
  // Y over X (a slope), Y over X² (the coefficient of a parabola).
  for (const int b : {-1, -2}) {
    bool egale = true;
    for (int i = 0; i < nbreDimension; ++i)
      egale = egale && Dimension[i] == grandeurY.Dimension[i] + b * grandeurX.Dimension[i];
    if (!egale) continue;
    std::vector<TfacteurUnite> f;
    bool barreY = false;
    if (!facteursProduit(grandeurY.FnomUnite, 1, grandeurX.FnomUnite, b, f, barreY)) return false;
    const std::string texte = texteFacteurs(f, !barreY);
    // The writing changes the text only, never the unit: it must read back
    // as this unit, power of ten and non-coherent parts included.
    Tunite essai;
    essai.setNomUnite(texte);
    if (!essai.Correct || essai.Dimension != Dimension || essai.DimensionPart != DimensionPart ||
        essai.puissance != puissance)
      return false;
    setNomUnite(texte);
    // Shown as written at any power of ten (10⁻³ mL⁻¹, never dm⁻³).
    UniteImposee = !texte.empty();
    return true;
  }
  return false;
}

void Tunite::VerifUniteDonnee(const Tunite& grandeurY) {
  if (!Correct || !grandeurY.Correct) return;
  if (UniteSI || !grandeurY.UniteDonnee) return;
  // Same exponents and same kind: a factor without unit (a quality factor)
  // never takes the decibel of a gain.
  if (!UniteEgale(grandeurY)) return;
  const std::string texte = grandeurY.FnomUnite;
  setNomUnite(texte);
}

// ---- Tables ----------------------------------------------------------------------

namespace {

struct TligneUnite {
  const char* symbole;
  const char* nomComplet;
  const char* latex;
  std::int8_t p;
  std::int8_t d[7];
};

constexpr TligneUnite lignesPrincipales[NbreUnitesPrincipales] = {
    {"m", "meter", "\\meter", 0, {1, 0, 0, 0, 0, 0, 0}},
    {"A", "ampere", "\\ampere", 0, {0, 0, 0, 1, 0, 0, 0}},
    {"g", "gramme", "\\gram", -3, {0, 1, 0, 0, 0, 0, 0}},
    {"K", "kelvin", "\\kelvin", 0, {0, 0, 0, 0, 1, 0, 0}},
    {"mol", "mole", "\\mol", 0, {0, 0, 0, 0, 0, 1, 0}},
    {"cd", "candela", "\\candela", 0, {0, 0, 0, 0, 0, 0, 1}},
    {"H", "henry", "\\henry", 0, {2, 1, -2, -2, 0, 0, 0}},
    {"mol/L", "", "\\mol\\per\\liter", 3, {-3, 0, 0, 0, 0, 1, 0}},
    {"F", "farad", "\\farad", 0, {-2, -1, 4, 2, 0, 0, 0}},
    {"N", "newton", "\\newton", 0, {1, 1, -2, 0, 0, 0, 0}},
    {"\u03A9", "ohm", "\\ohm", 0, {2, 1, -3, -2, 0, 0, 0}},
    {"S", "siemens", "\\siemens", 0, {-2, -1, 3, 2, 0, 0, 0}},
    {"T", "tesla", "\\tesla", 0, {0, 1, -2, -1, 0, 0, 0}},
    {"V", "volt", "\\volt", 0, {2, 1, -3, -1, 0, 0, 0}},
    {"Hz", "hertz", "\\hertz", 0, {0, 0, -1, 0, 0, 0, 0}},
    {"s", "second", "\\second", 0, {0, 0, 1, 0, 0, 0, 0}},
    {"Pa", "pascal", "\\pascal", 0, {-1, 1, -2, 0, 0, 0, 0}},
    {"J", "joule", "\\joule", 0, {2, 1, -2, 0, 0, 0, 0}},
    {"W", "watt", "\\watt", 0, {2, 1, -3, 0, 0, 0, 0}},
    {"C", "coulomb", "\\coulomb", 0, {0, 0, 1, 1, 0, 0, 0}},
    {"Wb", "weber", "\\weber", 0, {2, 1, -2, -1, 0, 0, 0}},
    {"lm", "lumen", "\\lumen", 0, {0, 0, 0, 0, 0, 0, 1}},
    {"N/m", "", "\\newton\\per\\meter", 0, {0, 1, -2, 0, 0, 0, 0}},
    {"J/K", "", "\\joule\\per\\kelvin", 0, {2, 1, -2, 0, -1, 0, 0}},
    {"J.kg-1.K-1", "", "\\joule\\per\\kilo\\gram\\per\\kelvin", 0, {2, 0, -2, 0, -1, 0, 0}},
    {"V/m", "", "\\volt\\per\\meter", 0, {1, 1, -3, -1, 0, 0, 0}},
    {"S/m", "", "\\siemens\\per\\meter", 0, {-3, -1, 3, 2, 0, 0, 0}},
    {"W.m-1.K-1", "", "\\watt\\per\\meter\\per\\kelvin", 0, {1, 1, -3, 0, -1, 0, 0}},
    {"C.m", "", "\\coulomb\\meter", 0, {1, 0, 1, 1, 0, 0, 0}},
    {"\u03A9m", "", "\\ohm\\meter", 0, {3, 1, -3, -2, 0, 0, 0}},
    {"N.m", "", "\\newton\\meter", 0, {2, 1, -2, 0, 0, 0, 0}},
    {"A/m", "", "\\ampere\\per\\meter", 0, {-1, 0, 0, 1, 0, 0, 0}},
    {"1", "", "", 0, {0, 0, 0, 0, 0, 0, 0}},
    {"Bq", "becquerel", "\\becquerel", 0, {0, 0, -1, 0, 0, 0, 0}},
    {"Pl", "poiseuille", "", 0, {-1, 1, -1, 0, 0, 0, 0}},
    {"S.m2.mol-1", "", "\\siemens\\meter\\squared\\per\\mol", 0, {0, -1, 3, 2, 0, -1, 0}},
    {"lux", "lux", "\\lux", 0, {-2, 0, 0, 0, 0, 0, 1}},
};

struct TligneSecondaire {
  TligneUnite u;
  TuniteSansDim genre;
  int part;  // index of the non-coherent part set to 1, or -1
  bool imposee;
  bool unitePart;
  bool celsius;
};

constexpr TligneSecondaire lignesSecondaires[NbreUnitesSecondaires] = {
    {{"L", "litre", "\\liter", -3, {3, 0, 0, 0, 0, 0, 0}}, tuVide, -1, true, false, false},
    {{"rad", "radian", "\\radian", 0, {0, 0, 0, 0, 0, 0, 0}}, tuRadian, -1, false, false, false},
    {{"\u00B0C", "celsius", "\\celsius", 0, {0, 0, 0, 0, 1, 0, 0}}, tuVide, -1, false, false, true},
    {{"bar", "", "\\bar", 5, {-1, 1, -2, 0, 0, 0, 0}}, tuVide, -1, false, false, false},
    {{"dB", "decibel", "\\decibel", 0, {0, 0, 0, 0, 0, 0, 0}}, tuDecibel, -1, true, false, false},
    {{"\u00B0", "degr\u00E9", "\\degree", 0, {0, 0, 0, 0, 0, 0, 0}}, tuDegre, -1, false, false, false},
    {{"h", "heure", "\\hour", 0, {0, 0, 1, 0, 0, 0, 0}}, tuVide, partHeure, true, true, false},
    {{"t", "tonne", "\\tonne", 3, {0, 1, 0, 0, 0, 0, 0}}, tuVide, -1, true, false, false},
    {{"tr", "tour", "", 0, {0, 0, 0, 0, 0, 0, 0}}, tuTour, partTour, false, false, false},
    {{"%", "", "\\percent", -2, {0, 0, 0, 0, 0, 0, 0}}, tuPourCent, -1, true, false, false},
    {{"\u03B4", "dioptrie", "\\per\\meter", 0, {-1, 0, 0, 0, 0, 0, 0}}, tuVide, -1, false, false, false},
    {{"ua", "", "\\astronomicalunit", 0, {1, 0, 0, 0, 0, 0, 0}}, tuVide, partUA, false, true, false},
    {{"j", "jour", "\\day", 0, {0, 0, 1, 0, 0, 0, 0}}, tuVide, partJour, false, true, false},
    {{"min", "minute", "\\minute", 0, {0, 0, 1, 0, 0, 0, 0}}, tuVide, partMinute, false, true, false},
    {{"\u00C5", "angstr\u00F6m", "\\angstrom", -10, {1, 0, 0, 0, 0, 0, 0}}, tuVide, -1, true, true, false},
    {{"ppm", "", "", -6, {0, 0, 0, 0, 0, 0, 0}}, tuppm, -1, true, false, false},
    {{"an", "", "\\year", 0, {0, 0, 1, 0, 0, 0, 0}}, tuVide, partAn, false, true, false},
    // The day as astronomers and loggers write it (HJD in d): the day part,
    // its writing kept.
    {{"d", "", "\\day", 0, {0, 0, 1, 0, 0, 0, 0}}, tuVide, partJour, true, true, false},
};

Tunite* creeUnite(const TligneUnite& l) {
  auto* u = new Tunite();
  u->setUniteComplet(l.symbole, l.nomComplet, l.latex, l.p, l.d[0], l.d[1], l.d[2], l.d[3],
                     l.d[4], l.d[5], l.d[6]);
  return u;
}

struct TinitUnites {
  TinitUnites() { InitUnites(); }
  ~TinitUnites() { FinUnites(); }
};

}  // namespace

void InitUnites() {
  FinUnites();
  for (int i = 0; i < NbreUnitesPrincipales; ++i)
    unitesPrincipales[i] = creeUnite(lignesPrincipales[i]);
  unitesPrincipales[7]->UniteImposee = true;  // mol/L
  for (int i = 0; i < NbreUnitesSecondaires; ++i) {
    const TligneSecondaire& l = lignesSecondaires[i];
    Tunite* u = creeUnite(l.u);
    u->sansDim = l.genre;
    if (l.part >= 0) u->DimensionPart[l.part] = 1;
    u->UniteImposee = l.imposee;
    u->UnitePart = l.unitePart;
    u->isCelsius = l.celsius;
    u->JourEnJ = l.u.symbole == std::string_view("j");
    unitesSecondaires[i] = u;
  }
  uniteNeutre = new Tunite();
  uniteNeutre->setUniteComplet("", " ", "", 0, 0, 0, 0, 0, 0, 0, 0);
  uniteDegre = unitesSecondaires[5];
  uniteRadian = unitesSecondaires[1];
  uniteKelvin = unitesPrincipales[3];
  uniteCelsius = unitesSecondaires[2];
  uniteWatt = unitesPrincipales[18];
  uniteOhm = unitesPrincipales[10];
}

void FinUnites() {
  for (Tunite*& u : unitesPrincipales) {
    delete u;
    u = nullptr;
  }
  for (Tunite*& u : unitesSecondaires) {
    delete u;
    u = nullptr;
  }
  delete uniteNeutre;
  uniteNeutre = nullptr;
  uniteDegre = uniteRadian = uniteKelvin = uniteCelsius = uniteWatt = uniteOhm = nullptr;
}

void RazUnites() {
  UniteSI = false;
  modeLatex = false;
  UnitePar = false;
  InitUnites();
}

namespace {
const TinitUnites initUnites;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreUniteker = EnregistreRaz(RazUnites);
}  // namespace

bool FacteurConversion(std::string_view texte, const Tunite& vers, double& facteur) {
  std::string sans;
  for (char c : texte)
    if (c != ' ') sans += c;
  if (sans.empty() || vers.nomUnite().empty() || sans == vers.nomUnite()) {
    facteur = 1;
    return true;
  }
  Tunite u;
  try {
    u.setNomUnite(sans);
  } catch (const std::exception&) {
    return false;
  }
  if (!u.Correct || !vers.Correct || u.Dimension != vers.Dimension || u.DimensionPart != vers.DimensionPart ||
      u.sansDim != vers.sansDim || u.isCelsius || vers.isCelsius || u.UnitePart || vers.UnitePart)
    return false;
  facteur = u.coeffSI / vers.coeffSI;
  return true;
}
