// Display of units and values, with both decimal separators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "numeric/fmath.h"
#include "numeric/options.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"

namespace {

const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Builds a unit the way typed text does, through the parser; calculee() below sets the exponents
// directly and gives no text, so NomAff has to find a name itself.
Tunite parse(const std::string& s) {
  Tunite u;
  u.setNomUnite(s);
  return u;
}

// A computed unit (no text) with the given exponents and power.
Tunite calculee(int m, int kg, int s, int A, int K = 0, int mol = 0, int cd = 0, int p = 0) {
  Tunite u;
  // The casts are needed because brace initialisation refuses to narrow int to int8_t. The order
  // is metre, kilogram, second, ampere, kelvin, mole, candela.
  u.Dimension = {static_cast<std::int8_t>(m), static_cast<std::int8_t>(kg),
                 static_cast<std::int8_t>(s), static_cast<std::int8_t>(A),
                 static_cast<std::int8_t>(K), static_cast<std::int8_t>(mol),
                 static_cast<std::int8_t>(cd)};
  // The power of ten applies to the whole unit: exponent 2 on the metre with power -4 is cm².
  u.puissance = static_cast<std::int8_t>(p);
  return u;
}

class AffichageTest : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
  }
  void TearDown() override {
    RazCoeur();
  }
};

// Value texts run once with ',' and once with '.'; the expected texts are
// written with ',' and take the separator under test.
class SeparateurTest : public AffichageTest, public ::testing::WithParamInterface<char> {
protected:
  void SetUp() override {
    // The reset has to come first, since a separator chosen before it could be lost.
    AffichageTest::SetUp();
    separateurDecimal = GetParam();
  }
  std::string attendu(std::string s) const {
    // Replacing single bytes is enough: in UTF-8 the bytes of "·", "µ" or a superscript never
    // equal an ASCII comma.
    for (char& c : s)
      if (c == ',') c = GetParam();
    return s;
  }
};

TEST_F(AffichageTest, FonctionsLibres) {
  EXPECT_EQ(TexteExposant(0), "");
  EXPECT_EQ(TexteExposant(-2), "\u207B\u00B2");
  EXPECT_EQ(TexteExposant(12), "\u00B9\u00B2");
  EXPECT_EQ(ExposantToLatex("m.s\u207B\u00B2"), "m.s^{-2}");
  EXPECT_EQ(ExposantToLatex("m\u00B3.kg"), "m^{3}.kg");
  EXPECT_EQ(ExposantToLatex("10\u00B9\u00B2 m"), "10^{12} m");
  EXPECT_EQ(PrefixeDix("m", 0), "m");
  EXPECT_EQ(PrefixeDix("m", 1), "10 m");
  EXPECT_EQ(PrefixeDix("m", -5), "10\u207B\u2075 m");
  EXPECT_EQ(PrefixeDix("", 3), "10\u00B3");
  // The prefix already present is added to the requested power: milli (-3) with 3 gives 0, so the
  // letter disappears.
  EXPECT_EQ(AjoutePrefixe("mA", 3), "A");
  EXPECT_EQ(AjoutePrefixe("A", -6), "\u00B5A");
  EXPECT_EQ(AjoutePrefixe("m", 21), "10\u00B2\u00B9 m");
  EXPECT_EQ(AjoutePrefixe("1/s", 3), "10\u00B3 /s");
  EXPECT_EQ(AjoutePrefixe("kg", 0), "kg");
  // The kilogram carries a prefix in its base form, so powers count from there: -3 leaves the
  // gram, and 3 gives 10⁶ g, written Mg.
  EXPECT_EQ(AjoutePrefixe("kg", -3), "g");
  EXPECT_EQ(AjoutePrefixe("kg", 3), "Mg");
  // "1/" only gives way to a power of ten.
  EXPECT_EQ(AjoutePrefixe("1/h", 0), "1/h");
  EXPECT_EQ(AjoutePrefixe("", -4), "10\u207B\u2074");
  // A table symbol is no prefixed unit.
  EXPECT_EQ(AjoutePrefixe("cd", 3), "kcd");
  EXPECT_EQ(AjoutePrefixe("cd", 0), "cd");
  EXPECT_EQ(AjoutePrefixe("Pl", -3), "mPl");
  EXPECT_TRUE(PuissancePrefixable(-2));
  EXPECT_FALSE(PuissancePrefixable(1));
  // 21 has a prefix letter that the parser reads, but the display does not use it, so m at 21 is
  // written with a power of ten. 1 and 4 have no prefix at all.
  EXPECT_FALSE(PuissancePrefixable(21));
  EXPECT_FALSE(PuissancePrefixable(4));

  // The mode is global and stays on to the end of the test, so the plain-text checks must come
  // before it; TearDown then resets it. A one-digit exponent goes without braces, a sign or a
  // second digit needs them.
  modeLatex = true;
  EXPECT_EQ(TexteExposant(2), "^2");
  EXPECT_EQ(TexteExposant(-1), "^{-1}");
  EXPECT_EQ(PrefixeDix("m", 5), "10^5\\cdot m");
  EXPECT_EQ(PrefixeDix("m", -5), "10^{-5}\\cdot m");
  // 21 is not prefixable: the power-of-ten form.
  EXPECT_EQ(AjoutePrefixe("m", 21), "10^{21}\\cdot m");
  EXPECT_EQ(AjoutePrefixe("m", 3), "\\kilo m");
  EXPECT_EQ(AjoutePrefixe("m", 4), "10^4\\cdot m");
}

struct CasNomAff {
  const char* libelle;
  Tunite unite;
  int p;
  const char* attendu;
};

TEST_F(AffichageTest, NomAffParCas) {
  // A degree Celsius has the exponent of the kelvin; only this flag tells the display apart.
  Tunite celsius = calculee(0, 0, 0, 0, 1);
  celsius.isCelsius = true;
  // A requested power is merged with the prefix in the text: km/h at 3 gives Mm/h, while an
  // imposed kN at 3 becomes 10⁶ N. For a computed unit the prefix is raised with the symbol, so
  // the power must divide by the exponent: -4 / 2 = -2 gives cm², -3 / -1 = 3 gives km⁻¹, but -5
  // on m² does not divide and stays as 10⁻⁵ m². One mole per cubic metre is one thousandth of a
  // mole per litre, hence mmol/L at power 0.
  const CasNomAff cas[] = {
      {"km/h tapé", parse("km/h"), 0, "km/h"},
      {"km/h tapé, 10³", parse("km/h"), 3, "Mm/h"},
      {"mètre 3", parse("m"), 3, "km"},
      {"mètre 1", parse("m"), 1, "10 m"},
      {"mètre 4", parse("m"), 4, "10\u2074 m"},
      {"mètre -6", parse("m"), -6, "\u00B5m"},
      {"kN imposé 3", parse("kN"), 3, "10\u2076 N"},
      {"mol.L-1 imposé", parse("mol.L-1"), 0, "mol.L\u207B\u00B9"},
      {"ppm imposé 3", parse("ppm"), 3, "10\u00B3 ppm"},
      {"kg tapé 3", parse("kg"), 3, "Mg"},
      {"unité 1", parse("1"), 3, "10\u00B3"},
      {"incorrecte", parse("abc"), 0, "abc"},
      {"m/s calculé", calculee(1, 0, -1, 0), 0, "m/s"},
      {"m/s² calculé", calculee(1, 0, -2, 0), 0, "m/s\u00B2"},
      {"V calculé", calculee(2, 1, -3, -1), 0, "V"},
      {"mV calculé", calculee(2, 1, -3, -1, 0, 0, 0, -3), 0, "mV"},
      {"V/s calculé", calculee(2, 1, -4, -1), 0, "V/s"},
      {"N/m par seconde", calculee(0, 1, -3, 0), 0, "N.m\u207B\u00B9.s\u207B\u00B9"},
      {"sans table", calculee(1, 1, -2, -1), 0, "m.kg.s\u207B\u00B2.A\u207B\u00B9"},
      {"cm²", calculee(2, 0, 0, 0, 0, 0, 0, -4), 0, "cm\u00B2"},
      {"10⁻⁵ m²", calculee(2, 0, 0, 0, 0, 0, 0, -5), 0, "10\u207B\u2075 m\u00B2"},
      {"km⁻¹", calculee(-1, 0, 0, 0, 0, 0, 0, -3), 0, "km\u207B\u00B9"},
      {"°C", celsius, 0, "\u00B0C"},
      {"kg calculé", calculee(0, 1, 0, 0), 0, "kg"},
      {"candela 3", parse("cd"), 3, "kcd"},
      {"poiseuille -3", parse("Pl"), -3, "mPl"},
      {"mmol/L", calculee(-3, 0, 0, 0, 0, 1, 0, 0), 0, "mmol/L"},
      {"sans dimension calculé", calculee(0, 0, 0, 0, 0, 0, 0, -3), 0, "10\u207B\u00B3"},
  };
  for (const CasNomAff& c : cas) {
    SCOPED_TRACE(c.libelle);
    // A copy leaves the const case as written, whatever NomAff stores in its unit.
    Tunite u = c.unite;
    EXPECT_EQ(u.NomAff(static_cast<std::int8_t>(c.p)), c.attendu);
  }
  // A computed radian keeps its kind's text.
  Tunite r = calculee(0, 0, 0, 0);
  // A radian has no exponents, so this kind alone separates it from a plain number.
  r.sansDim = tuRadian;
  EXPECT_EQ(r.NomAff(-3), "mrad");
}

// A unit no prefix goes with is written with a power of ten at any power
// (a period of 2,4·10⁻³ an, never "man"); the others keep their prefix
// letter. Over the typed units and every power a value can take.
TEST_F(AffichageTest, UnitesSansPrefixe) {
  for (const char* texte : {"an", "j", "h", "min", "tr", "ua", "\u00B0", "%", "ppm", "dB"})
    for (int p = -15; p <= 15; ++p) {
      SCOPED_TRACE(std::string(texte) + " " + std::to_string(p));
      Tunite u = parse(texte);
      const std::string vu = u.NomAff(static_cast<std::int8_t>(p));
      if (p == 0) {
        EXPECT_EQ(vu, texte);
        continue;
      }
      // A power of ten before the unit itself, never a letter glued to it.
      EXPECT_EQ(vu.rfind("10", 0), 0u) << vu;
      EXPECT_GE(vu.size(), std::string(texte).size());
      EXPECT_EQ(vu.substr(vu.size() - std::string(texte).size()), texte) << vu;
      EXPECT_EQ(AjoutePrefixe(texte, p).rfind("10", 0), 0u);
    }
  for (const auto& [texte, attendu] : {std::pair{"m", "mm"}, std::pair{"s", "ms"}, std::pair{"V", "mV"},
                                       std::pair{"Hz", "mHz"}, std::pair{"mol", "mmol"}}) {
    Tunite u = parse(texte);
    EXPECT_EQ(u.NomAff(-3), attendu) << texte;
  }
  // A year per metre, a kilometre per hour: the prefixable word keeps its
  // prefix, the year takes none.
  Tunite an = parse("an");
  an.nom = "T";
  // 0.0024 would be shown as 2,4 with milli, which is exactly where "man" could appear.
  EXPECT_EQ(an.formatNomPrecisionUnite(0.0024, 0.0001).find("man"), std::string::npos);
  Tunite kmh = parse("km/h");
  EXPECT_EQ(kmh.NomAff(0), "km/h");
}

TEST_F(AffichageTest, NomAffParties) {
  Tunite kmh = calculee(1, 0, -1, 0, 0, 0, 0, 3);
  // The hour takes over the s⁻¹ already present in the exponents; it does not add a second one.
  // The remaining power 3 goes to the metre as "k".
  kmh.DimensionPart[partHeure] = -1;
  EXPECT_EQ(kmh.NomAff(0), "km/h");
  EXPECT_TRUE(kmh.UnitePart);
  Tunite parHeure = calculee(0, 0, -1, 0);
  parHeure.DimensionPart[partHeure] = -1;
  EXPECT_EQ(parHeure.NomAff(0), "1/h");
  Tunite plusieurs = calculee(1, 0, -1, 0, -1);
  plusieurs.DimensionPart[partHeure] = -1;
  EXPECT_EQ(plusieurs.NomAff(0), "m.h\u207B\u00B9.K\u207B\u00B9");
  // Exponents beyond the parts are written beside them: m² with one
  // astronomical unit is ua.m, km/h times ms is m.s/h.
  Tunite uaM = calculee(2, 0, 0, 0);
  uaM.DimensionPart[partUA] = 1;
  EXPECT_EQ(uaM.NomAff(0), "ua.m");
  EXPECT_NO_THROW(uaM.formatValeurEtUnite(1.0));
  Tunite kmhMs = calculee(1, 0, 0, 0);
  // What the parts do not cover is the exponent minus the part: for seconds 0 - (-1) = 1, which
  // leaves the extra "s" in m.s/h.
  kmhMs.DimensionPart[partHeure] = -1;
  EXPECT_EQ(kmhMs.NomAff(0), "m.s/h");
}

TEST_F(AffichageTest, FormesLatex) {
  Tunite n = parse("N");
  modeLatex = true;
  EXPECT_EQ(n.NomAff(0), "\\newton");
  EXPECT_EQ(n.NomAff(3), "\\kilo N");
  Tunite kn = parse("N");
  // Parsing a new text over "N" drops the LaTeX form taken from the table, so the display falls
  // back on the typed "kN" and not on \newton.
  kn.setNomUnite("kN");
  EXPECT_EQ(kn.NomAff(0), "kN");
  Tunite v = calculee(1, 1, -2, -1);
  EXPECT_EQ(v.NomAff(0), "m.kg.s^{-2}.A^{-1}");
  Tunite pc = parse("%");
  EXPECT_EQ(pc.NomAff(0), "\\percent");
  Tunite m = parse("m");
  m.nom = "x";
  // 1234.6 is split into 1.2346 and 10³; the number is rounded to four digits and the power
  // becomes \kilo.
  EXPECT_EQ(m.formatValeurEtUnite(1234.6), "\\SI{1.235}{\\kilo m}");
  EXPECT_EQ(m.UniteAxe(1, 1), "/\\si{\\meter}");
  EXPECT_EQ(m.nomIncertitude(), "$u(x)$");
}

TEST_P(SeparateurTest, ValeurEtUnite) {
  Tunite m = parse("m");
  EXPECT_EQ(m.formatValeurEtUnite(0), "0 m");
  // The value is scaled to a power that is a multiple of three, and that power goes to the unit as
  // a prefix: 1234.6 gives 1,235 and k. Beyond the prefixes, as for 1e30, the power is written
  // out. NaN gives an empty text, without the unit.
  EXPECT_EQ(m.formatValeurEtUnite(1234.6), attendu("1,235 km"));
  EXPECT_EQ(m.formatValeurEtUnite(-1234.6), attendu("-1,235 km"));
  EXPECT_EQ(m.formatValeurEtUnite(1e30), "1\u00B710\u00B3\u2070 m");
  EXPECT_EQ(m.formatValeurEtUnite(0.5), "500 mm");
  EXPECT_EQ(m.formatValeurEtUnite(nan_), "");
  Tunite s = parse("s");
  EXPECT_EQ(s.formatValeurEtUnite(0.0000125), attendu("12,50 \u00B5s"));
  Tunite a = parse("A");
  EXPECT_EQ(a.formatValeurEtUnite(0.0005), "500 \u00B5A");
  Tunite sans = parse("");
  EXPECT_EQ(sans.formatValeurEtUnite(1500), attendu("1,500\u00B710\u00B3"));
  Tunite c = parse("\u00B0C");
  c.PrecisionU = 2;
  EXPECT_EQ(c.formatValeurEtUnite(21.456), attendu("21,46 \u00B0C"));
  Tunite f = parse("m");
  f.FormatU = fFixed;
  // PrecisionU changes meaning with the format: 3 is a number of decimals in fFixed (3,142) and of
  // significant digits in fExponent (1,23 km). In fHexa it is the number of digits, and the unit
  // is not written.
  f.PrecisionU = 3;
  EXPECT_EQ(f.formatValeurEtUnite(3.14159), attendu("3,142 m"));
  f.FormatU = fExponent;
  EXPECT_EQ(f.formatValeurEtUnite(1234.5), attendu("1,23 km"));
  f.FormatU = fHexa;
  f.PrecisionU = 2;
  EXPECT_EQ(f.formatValeurEtUnite(255), "FF");

  m.nom = "d";
  EXPECT_EQ(m.formatNomEtUnite(1234.6, false), attendu("d=1,235 km"));
  EXPECT_EQ(m.formatNomEtUnite(1234.6, true), attendu("\u03B4d=1,235 km"));
}

TEST_P(SeparateurTest, Incertitudes) {
  const Tunite u;
  struct {
    double x;
    const char* t;
  } cas[] = {{0, "0"},         {-1, "0"},          {0.0123, "0,012"},
             {1.26, "1,3"},    {12.4, "12"},       {0.000012345, "1,2\u00B710\u207B\u2075"},
             {123, "1,2\u00B710\u00B2"}, {0.00999, "0,010"}, {nan_, ""}};
  // Two significant digits are kept, also when rounding carries over: 0.00999 becomes 0,010. 123
  // moves to 1,2·10² so that no third digit appears. A negative uncertainty reads as "0", and NaN
  // as an empty text.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(u.formatIncert(c.x), attendu(c.t));
  }
}

TEST_P(SeparateurTest, ValeurAvecIncertitude) {
  Tunite m = parse("m");
  m.nom = "x";
  // The uncertainty sets the decimals of the value: 0,12 has two, so -2.5 is written -2,50. Both
  // numbers share one scale: 0.01234 with 0.0005 becomes 12,3 and 0,5 under a single mV.
  EXPECT_EQ(m.formatNomPrecisionUnite(-2.5, 0.12), attendu("x=(-2,50 \u00B10,12)m"));
  Tunite g = parse("m/s2");
  g.nom = "g";
  EXPECT_EQ(g.formatNomPrecisionUnite(9.81, 0.12), attendu("g=(9,81 \u00B10,12)m/s\u00B2"));
  Tunite e = parse("abc");
  e.nom = "E";
  // A unit that could not be parsed is left out here, and the common power 10³ stands outside the
  // parentheses.
  EXPECT_EQ(e.formatNomPrecisionUnite(1234, 21),
            attendu("E=(1,234 \u00B10,021)\u00B710\u00B3"));
  Tunite v = parse("V");
  v.nom = "U";
  EXPECT_EQ(v.formatNomPrecisionUnite(0.01234, 0.0005),
            attendu("U=(12,3 \u00B10,5)mV"));
  EXPECT_EQ(v.formatNomPrecisionUnite(0, 0.5), attendu("U=(0,0 \u00B10,5)V"));
}

TEST_P(SeparateurTest, Pentes) {
  Tunite v = parse("m/s");
  v.nom = "a";
  EXPECT_EQ(v.FormatNomPente(2.5), attendu("a=2,50"));
  EXPECT_EQ(v.FormatNomPente(nan_), "a=?");
  // The coefficient multiplies the slope before it is written: 2.5 * 1000 is shown as 2,50·10³.
  v.CoeffAff = 1000;
  EXPECT_EQ(v.FormatNomPente(2.5), attendu("a=2,50\u00B710\u00B3"));
  Tunite n = parse("N");
  n.nom = "k";
  EXPECT_EQ(n.FormatValeurPente(12345), attendu("12,3 kN"));
  EXPECT_EQ(n.FormatNomPenteUnite(0.0025), attendu("k=2,50 mN"));
  EXPECT_EQ(n.FormatValeurPente(0), attendu("0,00 N"));
}

TEST_P(SeparateurTest, FormatsDeNombre) {
  EXPECT_EQ(NombreToStr(nan_, fFixed, 2), "");
  // The default format does not use the precision passed to it: 9 still gives four significant
  // digits.
  EXPECT_EQ(NombreToStr(1.5, fDefaut, 9), attendu("1,500"));
  EXPECT_EQ(NombreToStr(1234.5, fExponent, 4), attendu("1,235\u00B710\u00B3"));
  EXPECT_EQ(NombreToStr(-0.000004, fExponent, 3), attendu("-4,00\u00B710\u207B\u2076"));
  EXPECT_EQ(NombreToStr(5.0, fExponent, 3), attendu("5,00"));
  EXPECT_EQ(NombreToStr(5.0, fExponent, 1), "5");
  EXPECT_EQ(NombreToStr(3.14159, fFixed, 2), attendu("3,14"));
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(NombreToStr(-0.001, fFixed, 2), attendu("0,00"));
  EXPECT_EQ(NombreToStr(2.0, fFixed, 0), "2");
}

// A slope or step written with its unit reads as its value: a power of ten
// left beside the number is joined to it ("33,3·10⁻³", not "33,3 10⁻³",
// two numbers), whatever the unit, known, unknown or none; no unit, no
// blank after the number.
TEST_P(SeparateurTest, PenteEtSonUniteSeLisentEnsemble) {
  struct Cas {
    const char* unite;
    double x;
    const char* valeur;
  };
  // For km/h the powers combine: -0.00042 is -420·10⁻⁶, and -6 with the 3 of "k" leaves -3, so
  // mm/h. mS/cm and an unknown unit take no further prefix, so the power stays with the number.
  const Cas cas[] = {
      {"", 0.0333, "33,3\u00B710\u207B\u00B3"},
      {"", 2.5, "2,50"},
      {"", 12345, "12,3\u00B710\u00B3"},
      {"", -0.00042, "-420\u00B710\u207B\u2076"},
      {"abc", 12345, "12,3\u00B710\u00B3 abc"},
      {"abc", 2.5, "2,50 abc"},
      {"mS/cm", 0.0333, "33,3\u00B710\u207B\u00B3 mS/cm"},
      {"mS/cm", 2.5, "2,50 mS/cm"},
      {"m", 0.0333, "33,3 mm"},
      {"N", 12345, "12,3 kN"},
      {"km/h", -0.00042, "-420 mm/h"},
  };
  for (const Cas& c : cas) {
    Tunite u = parse(c.unite);
    u.nom = "k";
    EXPECT_EQ(u.FormatValeurPente(c.x), attendu(c.valeur)) << c.unite << " " << c.x;
    EXPECT_EQ(u.FormatNomPenteUnite(c.x), attendu(std::string("k=") + c.valeur)) << c.unite << " " << c.x;
  }
}

// Runs the SeparateurTest cases twice, once per separator; without this line they would not run at
// all.
INSTANTIATE_TEST_SUITE_P(DeuxSeparateurs, SeparateurTest, ::testing::Values(',', '.'));

TEST_F(AffichageTest, FormatsEntiersEtDurees) {
  struct {
    double x;
    TnombreFormat f;
    int p;
    const char* t;
  } cas[] = {
      {255, fHexa, 4, "00FF"},
      {255, fHexa, 9, "00FF"},
      {255, fHexa, 0, "F"},
      {65535 + 16, fHexa, 4, "000F"},
      {5, fBinary, 4, "0101"},
      {5.4, fBinary, 8, "00000101"},
      {-1, fBinary, 4, "1111"},
      {90061, fLongueDuree, 0, "1j 01:01"},
      {3725, fLongueDuree, 0, "01:02:05"},
      {2 * 86400 + 3 * 3600 + 5 * 60, fLongueDuree, 0, "2j 03:05"},
      {-3725, fLongueDuree, 0, "-01:02:05"},
      {12.5, fDegreMinute, 0, "12\u00B030'"},
      {12.0, fDegreMinute, 0, "12\u00B0"},
      {12.5125, fDegreMinute, 0, "12\u00B030'45\""},
      {-12.5, fDegreMinute, 0, "-12\u00B030'"},
      {-0.5, fDegreMinute, 0, "-0\u00B030'"},
      {12.99999, fDegreMinute, 0, "13\u00B00'"},
      // 45000.75 days after 30/12/1899: 15/03/2023 18:00 (Python datetime).
      {45000.75, fDate, 0, "15/03/2023"},
      {45000.75, fTime, 0, "18:00:00"},
      {45000.75, fDateTime, 0, "15/03/2023 18:00:00"},
  };
  // The precision of fHexa sets how many low digits are kept, four at most: 65551 is 1000F and
  // gives 000F. Durations drop the seconds once a day is shown: 90061 = 86400 + 3661 gives 1j
  // 01:01. Degrees are split by sixties: 0.5125 * 60 = 30.75 minutes, then 0.75 * 60 = 45 seconds.
  // 12.99999 rounds up and carries into 13°0', and -0.5 keeps its sign although its whole part is
  // zero.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(NombreToStr(c.x, c.f, c.p), c.t);
  }
}

TEST_F(AffichageTest, UniteDesAxes) {
  Tunite m = parse("m");
  EXPECT_EQ(m.UniteAxe(1, 0.5), "/m");
  EXPECT_EQ(m.UniteAxe(1000, 0.5), "/km");
  Tunite v = parse("m/s");
  // A unit that already contains a slash goes in parentheses, because "/m/s" would read as two
  // divisions. UnitePar asks for parentheses for the other units too.
  EXPECT_EQ(v.UniteAxe(1, 1), "(m/s)");
  UnitePar = true;
  EXPECT_EQ(m.UniteAxe(1, 1), "(m)");
  UnitePar = false;
  Tunite sans = parse("");
  EXPECT_EQ(sans.UniteAxe(1, 1), "");
  Tunite t = parse("s");
  t.FormatU = fLongueDuree;
  // For times, the second argument, the step of the axis, chooses the word. It counts in seconds
  // for fLongueDuree, where 3600 is an hour and 7 matches no word, and in days for fTime, where
  // 1/1440 is a minute.
  EXPECT_EQ(t.UniteAxe(1, 3600), "/heure");
  EXPECT_EQ(t.UniteAxe(1, 7), "");
  t.FormatU = fTime;
  EXPECT_EQ(t.UniteAxe(1, 1.0 / 1440), "/min");
  EXPECT_EQ(t.UniteAxe(1, 1), "/jour");
}

}  // namespace
