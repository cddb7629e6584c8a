// Unit object: tables, parser, combinations, sums, angle mode, slopes.
#include <gtest/gtest.h>

#include <string>

#include "numeric/fmath.h"
#include "numeric/options.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"
#include "numeric/vecteur.h"
#include "numeric/modules.h"

namespace {

// Tests below switch the globals UniteSI, AngleEnDegre or separateurDecimal, and some end without
// switching them back, so RazCoeur runs before and after each one.
class UniteTest : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
  }
  void TearDown() override {
    RazCoeur();
  }
};

Tunite parse(const std::string& s) {
  Tunite u;
  u.setNomUnite(s);
  return u;
}

// Exponents in the order used by Tunite::Dimension. The casts are required, as brace
// initialisation does not accept an int that might not fit in int8_t.
TDimension dims(int m, int kg, int s, int A, int K, int mol, int cd) {
  return TDimension{static_cast<std::int8_t>(m), static_cast<std::int8_t>(kg),
                    static_cast<std::int8_t>(s), static_cast<std::int8_t>(A),
                    static_cast<std::int8_t>(K), static_cast<std::int8_t>(mol),
                    static_cast<std::int8_t>(cd)};
}

// One typed text with the state the parser must leave. The symbol can differ from the text: "m^2"
// comes back as "m²" and "kohm" as "kΩ".
struct CasParse {
  const char* texte;
  bool correct;
  int puissance;
  TDimension dimension;
  const char* symbole;  // symbol after parsing
  bool imposee;
};

TEST_F(UniteTest, ParseurTexteParTexte) {
  // The powers are relative to coherent SI units. A litre is 10⁻³ m³, so mol.L-1 has power 3, and
  // umol/L has -6 + 3 = -3. The gram is 10⁻³ kg, so 1E3g comes out at 0 with the dimension of kg.
  // For km/h the 3 comes from the kilometre alone; the hour adds nothing to it.
  const CasParse cas[] = {
      {"km/h", true, 3, dims(1, 0, -1, 0, 0, 0, 0), "km/h", false},
      {"mol.L-1", true, 3, dims(-3, 0, 0, 0, 0, 1, 0), "mol.L\u207B\u00B9", true},
      {"\u00B5F", true, -6, dims(-2, -1, 4, 2, 0, 0, 0), "\u00B5F", true},
      {"\u03BCF", true, -6, dims(-2, -1, 4, 2, 0, 0, 0), "\u03BCF", true},
      {"kg.m^2.s-2", true, 0, dims(2, 1, -2, 0, 0, 0, 0), "kg.m\u00B2.s\u207B\u00B2", true},
      {"J/kg.K", true, 0, dims(2, 0, -2, 0, -1, 0, 0), "J/kg.K", true},
      {"m2", true, 0, dims(2, 0, 0, 0, 0, 0, 0), "m\u00B2", false},
      {"m^2", true, 0, dims(2, 0, 0, 0, 0, 0, 0), "m\u00B2", false},
      {"m3/s", true, 0, dims(3, 0, -1, 0, 0, 0, 0), "m\u00B3/s", false},
      {"m/s/s", true, 0, dims(1, 0, -2, 0, 0, 0, 0), "m/s/s", false},
      {"m.s-1", true, 0, dims(1, 0, -1, 0, 0, 0, 0), "m.s\u207B\u00B9", false},
      // A blank between factors is a product: "m s-1" is no per millisecond.
      {"m s\u207B\u00B9", true, 0, dims(1, 0, -1, 0, 0, 0, 0), "m.s\u207B\u00B9", false},
      {"m s^-2", true, 0, dims(1, 0, -2, 0, 0, 0, 0), "m.s\u207B\u00B2", false},
      // ASCII for the micro sign, full names after a prefix: their symbols.
      {"uF", true, -6, dims(-2, -1, 4, 2, 0, 0, 0), "\u00B5F", true},
      {"umol/L", true, -3, dims(-3, 0, 0, 0, 0, 1, 0), "\u00B5mol/L", true},
      {"kohm", true, 3, dims(2, 1, -3, -2, 0, 0, 0), "k\u03A9", true},
      {"Mohm", true, 6, dims(2, 1, -3, -2, 0, 0, 0), "M\u03A9", true},
      // The milli of a symbol not in ASCII: no metre.
      {"m\u03A9", true, -3, dims(2, 1, -3, -2, 0, 0, 0), "m\u03A9", true},
      {"mohm", true, -3, dims(2, 1, -3, -2, 0, 0, 0), "m\u03A9", true},
      {"ohm.m", true, 0, dims(3, 1, -3, -2, 0, 0, 0), "\u03A9.m", true},
      {"1E3g", true, 0, dims(0, 1, 0, 0, 0, 0, 0), "1E3g", true},
      {"1E3 g", true, 0, dims(0, 1, 0, 0, 0, 0, 0), "1E3g", true},
      {"1E-3m", true, -3, dims(1, 0, 0, 0, 0, 0, 0), "1E-3m", true},
      {"Zm", true, 21, dims(1, 0, 0, 0, 0, 0, 0), "Zm", true},
      {"ym", true, -24, dims(1, 0, 0, 0, 0, 0, 0), "ym", true},
      {"kN", true, 3, dims(1, 1, -2, 0, 0, 0, 0), "kN", true},
      {"kg", true, 0, dims(0, 1, 0, 0, 0, 0, 0), "kg", false},
      {"Nm", true, 0, dims(2, 1, -2, 0, 0, 0, 0), "Nm", true},
      {"hPa", true, 2, dims(-1, 1, -2, 0, 0, 0, 0), "hPa", true},
      {"mmol", true, -3, dims(0, 0, 0, 0, 0, 1, 0), "mmol", true},
      {"\u03A9m", true, 0, dims(3, 1, -3, -2, 0, 0, 0), "\u03A9m", false},
      {"k m / h", true, 3, dims(1, 0, -1, 0, 0, 0, 0), "km/h", false},
      // A table symbol keeps its first letter inside a product.
      {"cd/m2", true, 0, dims(-2, 0, 0, 0, 0, 0, 1), "cd/m\u00B2", true},
      {"Pl.s", true, 0, dims(-1, 1, 0, 0, 0, 0, 0), "Pl.s", false},
      // Incorrect texts keep their (partly rewritten) text, power 0.
      {"abc", false, 0, dims(0, 0, 0, 0, 0, 0, 0), "abc", false},
      {"Litre", false, 0, dims(0, 0, 0, 0, 0, 0, 0), "Litre", false},
      {"m10", false, 0, dims(1, 0, 0, 0, 0, 0, 0), "m\u00B90", false},
      {"s-", false, 0, dims(0, 0, 0, 0, 0, 0, 0), "s\u207B", false},
      {"m^", false, 0, dims(0, 0, 0, 0, 0, 0, 0), "m^", false},
      {"m.", false, 0, dims(1, 0, 0, 0, 0, 0, 0), "m.", false},
      {"m/", false, 0, dims(1, 0, 0, 0, 0, 0, 0), "m/", false},
      {"1E3", false, 0, dims(0, 0, 0, 0, 0, 0, 0), "1E3", false},
  };
  for (const CasParse& c : cas) {
    SCOPED_TRACE(c.texte);
    Tunite u = parse(c.texte);
    EXPECT_EQ(u.Correct, c.correct);
    EXPECT_EQ(u.puissance, c.puissance);
    // This also holds for incorrect texts, whose power 0 gives a coefficient of 1. For km/h it
    // gives 1000 and not 1/3.6: the factor of the hour is not in coeffSI, so code that converts
    // values cannot rely on this field alone.
    EXPECT_DOUBLE_EQ(u.coeffSI, PuissanceDix(u.puissance));
    // After a parse error the dimension may be half built (the table lists a metre for "m10"), so
    // it is compared for correct texts only.
    if (c.correct) {
      EXPECT_EQ(u.Dimension, c.dimension);
    }
    EXPECT_EQ(u.nomUnite(), c.symbole);
    EXPECT_EQ(u.UniteImposee, c.imposee);
    // A text that fails to parse still counts as given, unlike the empty text, which is correct
    // but not given.
    EXPECT_TRUE(u.UniteDonnee);
  }
}

TEST_F(UniteTest, ParseurCorrespondanceEntiere) {
  Tunite vide = parse("");
  EXPECT_TRUE(vide.Correct);
  EXPECT_FALSE(vide.UniteDonnee);
  EXPECT_EQ(vide.Dimension, dims(0, 0, 0, 0, 0, 0, 0));

  // Full names of principal units, any case; secondary units by symbol only.
  Tunite n = parse("Newton");
  // The full name is replaced by the symbol, and the matching table entry also brings the LaTeX
  // form.
  EXPECT_EQ(n.nomUnite(), "N");
  EXPECT_EQ(n.UniteLatex(), "\\newton");
  Tunite v = parse("VOLT");
  EXPECT_EQ(v.nomUnite(), "V");
  EXPECT_FALSE(parse("litre").Correct);

  // Table copies bring their flags.
  Tunite h = parse("h");
  EXPECT_TRUE(h.UniteImposee);
  // The hour is described twice: as exponent 1 of the second, which serves for dimensions, and as
  // one hour in the parts, which serves for the text. The power stays 0, since 3600 is no power of
  // ten.
  EXPECT_EQ(h.DimensionPart[partHeure], 1);
  EXPECT_EQ(h.Dimension[dimSeconde], 1);
  EXPECT_EQ(h.puissance, 0);
  EXPECT_TRUE(parse("\u00B0C").isCelsius);
  EXPECT_TRUE(parse("mol/L").UniteImposee);
  EXPECT_EQ(parse("%").sansDim, tuPourCent);
  EXPECT_EQ(parse("%").puissance, -2);

  Tunite dms = parse("d:m:s");
  // The degrees, minutes and seconds notation is accepted as another way to write the degree.
  EXPECT_EQ(dms.nomUnite(), "\u00B0");
  EXPECT_EQ(dms.sansDim, tuDegre);

  // km/h: non-coherent part carried by the parts, not by the power.
  Tunite kmh = parse("km/h");
  EXPECT_EQ(kmh.DimensionPart[partHeure], -1);
  // cd alone is the candela.
  EXPECT_EQ(parse("cd").Dimension, dims(0, 0, 0, 0, 0, 0, 1));
}

TEST_F(UniteTest, TablesDesUnites) {
  // Fixed positions tie the test to the order of the tables: a unit inserted before one of these
  // shifts the indices, and both places must then change together.
  EXPECT_EQ(unitesPrincipales[24]->nomUnite(), "J.kg\u207B\u00B9.K\u207B\u00B9");
  EXPECT_EQ(unitesPrincipales[32]->nomUnite(), "1");
  EXPECT_EQ(unitesPrincipales[35]->nomUnite(), "S.m\u00B2.mol\u207B\u00B9");
  EXPECT_EQ(unitesSecondaires[9]->UniteLatex(), "\\percent");
  for (const Tunite* u : unitesPrincipales) {
    EXPECT_TRUE(u->UniteDonnee);
    EXPECT_DOUBLE_EQ(u->coeffSI, PuissanceDix(u->puissance));
  }
  EXPECT_EQ(uniteDegre->sansDim, tuDegre);
  EXPECT_EQ(uniteRadian->sansDim, tuRadian);
  EXPECT_EQ(uniteWatt->nomUnite(), "W");
  EXPECT_EQ(uniteOhm->nomUnite(), "\u03A9");
  EXPECT_EQ(uniteNeutre->nomUnite(), "");
  // The full name of the neutral unit is one blank, not an empty string.
  EXPECT_EQ(uniteNeutre->FnomComplet, " ");
}

TEST_F(UniteTest, NouveauTexteOublieLaFormeLatex) {
  Tunite u = parse("N");
  EXPECT_EQ(u.UniteLatex(), "\\newton");
  u.setNomUnite("kN");
  // Without a table form, the LaTeX text falls back on the plain symbol, so a leftover \newton
  // would show here as a wrong unit.
  EXPECT_EQ(u.UniteLatex(), "kN");
  u.setNomUnite("N");
  EXPECT_EQ(u.UniteLatex(), "\\newton");
  u.imposeNomUnite("daN");
  EXPECT_EQ(u.UniteLatex(), "daN");
  // A Celsius mark does not survive a new text.
  Tunite c = parse("\u00B0C");
  c.setNomUnite("mK");
  EXPECT_FALSE(c.isCelsius);
}

TEST_F(UniteTest, ProduitsQuotientsPuissances) {
  Tunite m = parse("m"), s = parse("s"), rad = parse("rad");
  Tunite v;
  // '-' subtracts the exponents of the second operand from the first and '+' adds them. The result
  // is written into the object the method is called on.
  v.AdUnite('-', m, s);
  EXPECT_EQ(v.Dimension, dims(1, 0, -1, 0, 0, 0, 0));
  EXPECT_FALSE(v.UniteImposee);

  Tunite cm = parse("cm");
  Tunite aire;
  aire.AdUnite('+', cm, cm);
  // Two centimetres multiply to -2 + -2 = -4, that is 10⁻⁴ m².
  EXPECT_EQ(aire.puissance, -4);
  EXPECT_DOUBLE_EQ(aire.coeffSI, 1e-4);
  UniteSI = true;
  aire.AdUnite('+', cm, cm);
  // With UniteSI on, the same product must carry a multiple of three: -4 becomes -3, and coeffSI
  // follows to 1e-3. The switch is then turned off again because the rest of the test expects
  // plain arithmetic.
  EXPECT_EQ(aire.puissance, -3);
  EXPECT_DOUBLE_EQ(aire.coeffSI, 1e-3);
  UniteSI = false;

  // Kinds: an angle kind is carried once, lost when doubled.
  Tunite a = m;
  a.PlusUnite(rad);
  EXPECT_EQ(a.sansDim, tuRadian);
  a.PlusUnite(rad);
  EXPECT_EQ(a.sansDim, tuVide);
  Tunite b;
  b.AdUnite('-', rad, s);
  EXPECT_EQ(b.sansDim, tuRadian);
  // The order matters: an angle per second is still an angular quantity, while a second per radian
  // loses the kind.
  b.AdUnite('-', s, rad);
  EXPECT_EQ(b.sansDim, tuVide);

  // Roots that do not divide.
  Tunite m2 = parse("m2");
  Tunite r = m2;
  // 2 / 3 is no whole exponent. The failure throws and also marks the object incorrect, so r is
  // copied from m2 again before the next root.
  EXPECT_THROW(r.PuissUnite('/', 3), EUniteError);
  EXPECT_FALSE(r.Correct);
  r = m2;
  r.PuissUnite('/', 2);
  EXPECT_EQ(r.Dimension, dims(1, 0, 0, 0, 0, 0, 0));
  Tunite q;
  EXPECT_THROW(q.MulUnite('/', m2, 3), EUniteError);
  // q was the target of the failed call, so it starts over from a new unit.
  q = Tunite();
  // The cube multiplies power and exponent alike: -2 * 3 = -6 and 1 * 3 = 3. InverseUnite then
  // changes the sign of both.
  q.MulUnite('*', cm, 3);
  EXPECT_EQ(q.puissance, -6);
  EXPECT_EQ(q.Dimension[dimMetre], 3);
  q.InverseUnite();
  EXPECT_EQ(q.puissance, 6);
  EXPECT_EQ(q.Dimension[dimMetre], -3);

  // An exponent beyond the 8-bit range is an error, not a wrapped value.
  Tunite grand = parse("km");
  // The metre exponent 100 would still fit in int8_t, whose largest value is 127, but the power 3
  // * 100 = 300 does not.
  EXPECT_THROW(grand.PuissUnite('*', 100), EUniteError);
  EXPECT_FALSE(grand.Correct);

  // An incorrect operand makes the product incorrect.
  Tunite faux = parse("abc");
  Tunite p = m;
  // No exception here: the error travels with the unit through its Correct flag.
  p.PlusUnite(faux);
  EXPECT_FALSE(p.Correct);
}

TEST_F(UniteTest, Sommes) {
  Tunite m = parse("m"), km = parse("km"), s = parse("s");
  Tunite somme;
  // A sum needs the same power as well as the same dimension: 0 for m and 3 for km differ. With
  // UniteSI on, the dimension is enough and the result comes out in coherent units at power 0.
  // Metre with second fails on the dimension.
  EXPECT_THROW(somme.VerifUniteEgale(m, km), EUniteError);
  UniteSI = true;
  Tunite somme2;
  somme2.VerifUniteEgale(m, km);
  EXPECT_EQ(somme2.puissance, 0);
  EXPECT_EQ(somme2.Dimension, m.Dimension);
  UniteSI = false;
  Tunite s3;
  EXPECT_THROW(s3.VerifUniteEgale(m, s), EUniteError);

  // An adaptable operand takes the other's unit.
  Tunite nombre;
  nombre.Adaptable = true;
  Tunite s4;
  // The call changes its operand too: the bare number becomes a quantity in km, as the two checks
  // on nombre show.
  s4.VerifUniteEgale(nombre, km);
  EXPECT_EQ(s4.puissance, 3);
  EXPECT_EQ(nombre.puissance, 3);
  EXPECT_EQ(nombre.Dimension, km.Dimension);
  // Both adaptable: the second.
  Tunite x, y;
  x.Adaptable = y.Adaptable = true;
  y.setNomUnite("s");
  // The flag is set again after the text so that it holds whatever setNomUnite does to it.
  y.Adaptable = true;
  Tunite s5;
  s5.VerifUniteEgale(x, y);
  EXPECT_EQ(s5.Dimension, s.Dimension);
}

TEST_F(UniteTest, ComparaisonsEtAngles) {
  Tunite m = parse("m"), km = parse("km");
  // UniteEgale compares what is measured and ignores the prefix; MemeUnite also wants the same
  // power of ten.
  EXPECT_TRUE(m.UniteEgale(km));
  EXPECT_FALSE(m.MemeUnite(km));
  EXPECT_TRUE(m.MemeUnite(parse("m")));
  EXPECT_TRUE(parse("rad").isAngle());
  // A quantity without unit is accepted as an angle.
  EXPECT_TRUE(parse("").isAngle());
  EXPECT_FALSE(m.isAngle());
  // The hour and the astronomical unit are not powers of ten of an SI unit, so they are reported;
  // km is one and passes.
  EXPECT_TRUE(parse("h").PbUnite());
  EXPECT_TRUE(parse("ua").PbUnite());
  EXPECT_FALSE(km.PbUnite());

  Tunite a;
  AngleEnDegre = true;
  a.assignAngle();
  EXPECT_EQ(a.nomUnite(), "\u00B0");
  AngleEnDegre = false;
  a.assignAngle();
  EXPECT_EQ(a.nomUnite(), "rad");

  Tunite r = parse("rad/s");
  AngleEnDegre = true;
  // The switch rewrites the angle inside a compound text and leaves "/s" in place. It works in
  // both directions, so returning to radians gives the starting text back.
  r.setRadianDegre();
  EXPECT_EQ(r.nomUnite(), "\u00B0/s");
  AngleEnDegre = false;
  r.setRadianDegre();
  EXPECT_EQ(r.nomUnite(), "rad/s");
  // The degree Celsius is no angle.
  Tunite c = parse("\u00B0C");
  c.setRadianDegre();
  EXPECT_EQ(c.nomUnite(), "\u00B0C");
  // A computed angle follows the mode.
  Tunite calc;
  // With no text to rewrite, only the kind changes from radian to degree.
  calc.sansDim = tuRadian;
  AngleEnDegre = true;
  calc.setRadianDegre();
  EXPECT_EQ(calc.sansDim, tuDegre);
}

TEST_F(UniteTest, UniteDeLaPente) {
  Tunite ux = parse("s"), uy = parse("m");
  ux.nom = "t";
  uy.nom = "x";
  Tunite pente;
  // The abscissa comes first, then the ordinate, followed by their axis scales in the same order.
  // The name is assembled from the two nom fields, so they must be set before the call.
  pente.UniteDerivee(ux, uy, gLin, gLin);
  EXPECT_EQ(pente.nom, "dx/dt");
  EXPECT_EQ(pente.nomUnite(), "m/s");
  EXPECT_TRUE(pente.UniteImposee);
  EXPECT_EQ(pente.Dimension, dims(1, 0, -1, 0, 0, 0, 0));

  Tunite ux2 = parse("s"), uy2 = parse("m");
  ux2.nom = "t";
  uy2.nom = "x";
  Tunite pente2;
  pente2.UniteDerivee(ux2, uy2, gLin, gLog);
  EXPECT_EQ(pente2.nom, "dlog(x)/dt");
  // A logarithm has no dimension, so nothing of the metre remains and the slope is per second
  // only.
  EXPECT_EQ(pente2.Dimension, dims(0, 0, -1, 0, 0, 0, 0));

  Tunite ux3 = parse("Hz"), uy3 = parse("V");
  ux3.nom = "f";
  uy3.nom = "G";
  Tunite pente3;
  pente3.UniteDerivee(ux3, uy3, gLog, gdB);
  EXPECT_EQ(pente3.nom, "d(G)/dlog(f)");
  // Decibels against a logarithmic frequency axis: the volt and the hertz both vanish from the
  // unit.
  EXPECT_EQ(pente3.nomUnite(), "dB/d\u00E9cade");

  Tunite ux4 = parse("s"), uy4 = parse("m");
  ux4.nom = "t";
  uy4.nom = "x";
  Tunite pente4;
  pente4.UniteDerivee(ux4, uy4, gInv, gLin);
  EXPECT_EQ(pente4.nom, "dx/d(1/t)");
  // The abscissa is 1/t, and dividing by s⁻¹ multiplies by the second: m.s.
  EXPECT_EQ(pente4.Dimension, dims(1, 0, 1, 0, 0, 0, 0));

  // Rate with a prefixed abscissa.
  Tunite ux5 = parse("km"), uy5 = parse("N");
  Tunite pente5;
  pente5.UniteDerivee(ux5, uy5, gLin, gLin);
  EXPECT_EQ(pente5.nomUnite(), "N/km");
  // Dividing by 10³ m gives power -3. The exponents are kg.m.s⁻² over m, so the metre cancels and
  // kg.s⁻² remains.
  EXPECT_EQ(pente5.puissance, -3);
  EXPECT_EQ(pente5.Dimension, dims(0, 1, -2, 0, 0, 0, 0));

  // Failure gives the neutral unit and no name.
  Tunite ux6 = parse("abc"), uy6 = parse("m");
  Tunite pente6;
  pente6.UniteDerivee(ux6, uy6, gLin, gLin);
  EXPECT_FALSE(pente6.Correct);
  Tunite ux7 = parse("s"), uy7 = parse("m2");
  uy7.DimensionPart[partUA] = 1;  // disagrees with the exponents
  uy7.UniteDonnee = false;
  Tunite pente7;
  EXPECT_NO_THROW(pente7.UniteDerivee(ux7, uy7, gLin, gLin));
}

// Slope of y against x, both axes linear, with prefixed units. With the
// prefixes taken into account the page computation gives the slope in
// coherent SI units, so its unit carries no power of ten; without them the
// slope keeps the prefixes.
TEST_F(UniteTest, PenteAvecPrefixes) {
  struct Cas {
    bool uniteSI;
    const char* y;
    const char* x;
    const char* symbole;
    int puissance;
    TDimension dimension;
  };
  // Without UniteSI the powers subtract: km/ms has 3 - (-3) = 6, and mV/ms has -3 - (-3) = 0 while
  // keeping both prefixes in its text. With UniteSI the prefixes go, and the symbol is the
  // coherent one: g/ms becomes kg/s, because the kilogram is the base unit, and mL/ms becomes
  // m³/s.
  const Cas cas[] = {
      {true, "km", "ms", "m/s", 0, dims(1, 0, -1, 0, 0, 0, 0)},
      {true, "m", "ms", "m/s", 0, dims(1, 0, -1, 0, 0, 0, 0)},
      {true, "km", "s", "m/s", 0, dims(1, 0, -1, 0, 0, 0, 0)},
      {true, "cm", "ms", "m/s", 0, dims(1, 0, -1, 0, 0, 0, 0)},
      {true, "mV", "ms", "V/s", 0, dims(2, 1, -4, -1, 0, 0, 0)},
      {true, "g", "ms", "kg/s", 0, dims(0, 1, -1, 0, 0, 0, 0)},
      {true, "N", "km", "N/m", 0, dims(0, 1, -2, 0, 0, 0, 0)},
      {true, "mL", "ms", "m\u00B3/s", 0, dims(3, 0, -1, 0, 0, 0, 0)},
      {true, "m", "s", "m/s", 0, dims(1, 0, -1, 0, 0, 0, 0)},
      {false, "km", "ms", "km/ms", 6, dims(1, 0, -1, 0, 0, 0, 0)},
      {false, "m", "ms", "m/ms", 3, dims(1, 0, -1, 0, 0, 0, 0)},
      {false, "km", "s", "km/s", 3, dims(1, 0, -1, 0, 0, 0, 0)},
      {false, "N", "km", "N/km", -3, dims(0, 1, -2, 0, 0, 0, 0)},
      {false, "mV", "ms", "mV/ms", 0, dims(2, 1, -4, -1, 0, 0, 0)},
  };
  for (const Cas& c : cas) {
    // The global must be set before the slope is built, since UniteDerivee chooses between the two
    // behaviours when it is called.
    UniteSI = c.uniteSI;
    Tunite ux = parse(c.x), uy = parse(c.y);
    ux.nom = "t";
    uy.nom = "x";
    Tunite pente;
    pente.UniteDerivee(ux, uy, gLin, gLin);
    const std::string quoi = std::string(c.y) + " / " + c.x + (c.uniteSI ? " SI" : "");
    EXPECT_TRUE(pente.Correct) << quoi;
    EXPECT_EQ(pente.nom, "dx/dt") << quoi;
    EXPECT_EQ(pente.nomUnite(), c.symbole) << quoi;
    EXPECT_EQ(pente.puissance, c.puissance) << quoi;
    EXPECT_DOUBLE_EQ(pente.coeffSI, PuissanceDix(c.puissance)) << quoi;
    EXPECT_EQ(pente.Dimension, c.dimension) << quoi;
    // Showing the slope at power 0 must not bring back its own power as an extra prefix.
    EXPECT_EQ(pente.NomAff(0), c.symbole) << quoi;
  }
}

// A rate whose text cannot be written in the power of the rate keeps its
// unit: the rewrite changes the text only, never the value of the unit.
TEST_F(UniteTest, TauxGardeLaValeurDeLUnite) {
  // Computed ordinate in km (not typed), typed abscissa in ms: km/ms.
  Tunite y = parse("m"), x = parse("ms");
  // These lines turn a parsed metre into a computed kilometre. Power and coefficient are two
  // separate fields and must be changed together; the given flag and the text are then cleared.
  y.puissance = 3;
  y.coeffSI = 1000;
  y.UniteDonnee = false;
  y.imposeNomUnite("");
  Tunite taux;
  // AdUnite does the arithmetic, 3 - (-3) = 6, and has to run first. VerifTaux then chooses the
  // text only.
  taux.AdUnite('-', y, x);
  taux.VerifTaux(y, x);
  EXPECT_TRUE(taux.Correct);
  EXPECT_EQ(taux.puissance, 6);
  EXPECT_EQ(taux.Dimension, dims(1, 0, -1, 0, 0, 0, 0));
  EXPECT_EQ(taux.nomUnite(), "km/ms");
  // Computed ordinate in km, computed abscissa in ms: Mm/s.
  Tunite x2 = parse("s");
  x2.puissance = -3;
  x2.coeffSI = 1e-3;
  x2.UniteDonnee = false;
  Tunite taux2;
  taux2.AdUnite('-', y, x2);
  taux2.VerifTaux(y, x2);
  EXPECT_TRUE(taux2.Correct);
  EXPECT_EQ(taux2.puissance, 6);
  // Neither operand is a typed unit now, so the whole power 6 goes to the metre as "M" and the
  // second stays bare.
  EXPECT_EQ(taux2.nomUnite(), "Mm/s");
}

TEST_F(UniteTest, TauxEtUniteDonnee) {
  Tunite y = parse("J"), x = parse("kg");
  Tunite taux;
  taux.AdUnite('-', y, x);
  taux.VerifTaux(y, x);
  EXPECT_EQ(taux.nomUnite(), "J/kg");
  EXPECT_TRUE(taux.Correct);
  // The watt is left alone.
  Tunite j = parse("J"), s = parse("s");
  Tunite w;
  w.AdUnite('-', j, s);
  // "?" is a marker: if VerifTaux rewrote the rate of joule per second, the marker would be gone.
  w.imposeNomUnite("?");
  w.VerifTaux(j, s);
  EXPECT_EQ(w.nomUnite(), "?");

  Tunite calc;
  calc.AdUnite('+', parse("N"), parse("m"));
  // A computed product takes over the text of a given unit that agrees with it. With UniteSI on
  // the text is not taken over, so it stays empty.
  calc.VerifUniteDonnee(parse("N.m"));
  EXPECT_EQ(calc.nomUnite(), "N.m");
  UniteSI = true;
  Tunite calc2;
  calc2.AdUnite('+', parse("N"), parse("m"));
  calc2.VerifUniteDonnee(parse("N.m"));
  EXPECT_EQ(calc2.nomUnite(), "");
}

TEST_F(UniteTest, RecopieEtInit) {
  Tunite u = parse("km");
  u.nom = "d";
  u.FormatU = fFixed;
  Tunite v;
  // RecopieUnite brings the unit but not the name or the number format, which belong to the
  // quantity; Assign brings the name as well.
  v.RecopieUnite(u);
  EXPECT_EQ(v.nomUnite(), "km");
  EXPECT_EQ(v.nom, "");
  EXPECT_EQ(v.FormatU, fDefaut);
  v.Assign(u);
  EXPECT_EQ(v.nom, "d");
  // The precision is set before Init because Init takes the current default, here 6, while
  // clearing the unit.
  fixePrecision(6);
  v.Init();
  EXPECT_EQ(v.PrecisionU, 6);
  EXPECT_EQ(v.nomUnite(), "");
  EXPECT_TRUE(v.Correct);
  Tunite e;
  EXPECT_THROW(e.setErreurUnite(), EUniteError);
  EXPECT_FALSE(e.Correct);
  try {
    // The unit is already incorrect from the call above, and a second call must still throw.
    e.setErreurUnite();
  } catch (const EUniteError& err) {
    EXPECT_STREQ(err.what(), "Unit\u00E9 incorrecte");
  }
}

}  // namespace

// The unit of a slope (tangent tool, derivative) in the quantities' own
// units, simplified, the same at any power of ten it is shown with. The
// reference is the quotient worked out by hand (pH/mL = mL⁻¹, (m/s)/s =
// m.s⁻², cm/cm = 1).
TEST_F(UniteTest, PenteDansLesUnitesPropres) {
  struct Cas {
    const char* y;
    const char* x;
    const char* symbole;
    double valeur;
    const char* affiche;  // FormatValeurPente(valeur)
  };
  // Both spellings m/s and m.s-1 must simplify to m.s⁻², and cm over cm leaves no unit. The prefix
  // of an inverse unit stays as typed: 0.5 mL⁻¹ is scaled to 500·10⁻³, and the power remains with
  // the number because moving it into mL⁻¹ would change the unit the user reads.
  const Cas cas[] = {
      {"", "mL", "mL\u207B\u00B9", 0.5, "500\u00B710\u207B\u00B3 mL\u207B\u00B9"},
      {"", "mL", "mL\u207B\u00B9", 4.2e-3, "4,20\u00B710\u207B\u00B3 mL\u207B\u00B9"},
      {"", "mL", "mL\u207B\u00B9", 2, "2,00 mL\u207B\u00B9"},
      {"m/s", "s", "m.s\u207B\u00B2", 9.81, "9,81 m.s\u207B\u00B2"},
      {"m.s-1", "s", "m.s\u207B\u00B2", 9.81, "9,81 m.s\u207B\u00B2"},
      {"cm", "cm", "", 1.5, "1,50"},
      {"mmol/L", "mL", "mmol.L\u207B\u00B9.mL\u207B\u00B9", 2, "2,00 mmol.L\u207B\u00B9.mL\u207B\u00B9"},
      {"", "kHz", "kHz\u207B\u00B9", 2e-3, "2,00\u00B710\u207B\u00B3 kHz\u207B\u00B9"},
      {"m", "s", "m/s", 2, "2,00 m/s"},
  };
  // The expected texts are written with a comma, so the separator is fixed here and does not
  // depend on the default.
  separateurDecimal = ',';
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.y) + " / " + c.x);
    Tunite ux = parse(c.x), uy = parse(c.y);
    ux.nom = "V";
    uy.nom = "pH";
    Tunite pente;
    pente.UniteDerivee(ux, uy, gLin, gLin);
    EXPECT_TRUE(pente.Correct);
    EXPECT_EQ(pente.nom, "dpH/dV");
    EXPECT_EQ(pente.nomUnite(), c.symbole);
    // The stored symbol and the displayed one must agree, otherwise the slope would change its
    // unit between the two uses.
    EXPECT_EQ(pente.NomAff(0), c.symbole);
    EXPECT_EQ(pente.FormatValeurPente(c.valeur), c.affiche);
  }
}
