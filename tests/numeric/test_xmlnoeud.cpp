// XML node helpers: values read back identical, special values included, and
// the saved document is well-formed XML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/xmlnoeud.h"
#include "numeric/modules.h"

namespace {

// Fixture giving each test its own empty document, written through racine and read back through
// docRelu. The parameter is the decimal separator of the options.
class Xml : public ::testing::TestWithParam<char> {
protected:
  void SetUp() override {
    RazCoeur();
    // Set after RazCoeur, so that nothing done there can replace the parameter.
    separateurDecimal = GetParam();
    racine = doc.append_child("Korvanel");
  }
  void TearDown() override { RazCoeur(); }

  // The document saved and parsed again (strictly), its root returned.
  pugi::xml_node relu() {
    // Nodes returned by an earlier call die when docRelu is loaded again. A failed parse is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::ostringstream o;
    doc.save(o);
    texte = o.str();
    auto r = docRelu.load_string(texte.c_str(), pugi::parse_default);
    EXPECT_TRUE(r) << r.description();
    return docRelu.child("Korvanel");
  }

  pugi::xml_document doc, docRelu;
  pugi::xml_node racine;
  std::string texte;
};

// Compares representations, since == would take -0.0 for 0.0 and never match two NaN. Any NaN
// matches any other, whatever its payload.
bool memesBits(double a, double b) {
  if (std::isnan(a)) return std::isnan(b);
  std::uint64_t x, y;
  std::memcpy(&x, &a, 8);
  std::memcpy(&y, &b, 8);
  return x == y;
}

}  // namespace

TEST_P(Xml, ReelsRelusIdentiques) {
  std::vector<double> valeurs = {0.1, 1.5, -2.0, 1e20, 1.5e-7, 0.0001234, 123456789012345678.0,
                                 1.0 / 3.0, std::nextafter(1.0, 2.0), -0.0, 0.0,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL};
  // A fixed seed gives the same values at each run. Random bit patterns spread over the whole
  // exponent range, subnormals included; NaN patterns are dropped.
  std::mt19937_64 alea(12345);
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t b = alea();
    double x;
    std::memcpy(&x, &b, 8);
    if (!std::isnan(x)) valeurs.push_back(x);
  }
  // Nodes share one name and follow the order of valeurs, so the reading loop pairs them by
  // position.
  for (double x : valeurs) EcritNoeudFloat(racine, "v", x);
  pugi::xml_node r = relu();
  std::size_t i = 0;
  for (pugi::xml_node n = r.child("v"); n; n = n.next_sibling("v"), ++i) {
    // Stops before indexing past the end if there are too many nodes; the count after the loop
    // catches missing ones.
    ASSERT_LT(i, valeurs.size());
    // A zero may come back with the other sign; every other value must match bit for bit.
    EXPECT_TRUE(memesBits(LitNoeudFloat(n), valeurs[i]) || (valeurs[i] == 0 && LitNoeudFloat(n) == 0))
        << n.text().get();
  }
  EXPECT_EQ(i, valeurs.size());
}

TEST_P(Xml, FormeDesReels) {
  struct {
    double x;
    const char* texte;
  } cas[] = {{0.1, "0.1"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {1.5, "1.5"}, {-1234.5, "-1234.5"},
             {0.0001234, "0.0001234"}, {1e14, "100000000000000"}, {1e15, "1E15"},
             {std::numeric_limits<double>::quiet_NaN(), "NAN"}, {HUGE_VAL, "INF"}, {-HUGE_VAL, "-INF"}};
  // The point is written whatever the separator option. Plain digits go up to 1e14, and the
  // exponent form appears at 1e15.
  for (const auto& c : cas) EXPECT_STREQ(EcritNoeudFloat(racine, "v", c.x).text().get(), c.texte);
  // The sum is not the double nearest to 0.3, so it takes 17 significant digits to read back
  // identical.
  EXPECT_EQ(TexteReelExact(0.1 + 0.2), "0.30000000000000004");
}

TEST_P(Xml, LectureDesTextes) {
  // Both separators are read under either option, in any case shown and with blanks around. Text
  // that is not a number, or no text, gives NaN.
  struct {
    const char* texte;
    double attendu;
  } reels[] = {{"0,1", 0.1}, {"0.1", 0.1}, {"Nan", NAN}, {"+Inf", HUGE_VAL}, {"-Inf", -HUGE_VAL},
               {"inf", HUGE_VAL}, {"abc", NAN}, {"", NAN}, {" 2.5 ", 2.5}};
  for (const auto& c : reels) {
    pugi::xml_node n = racine.append_child("x");
    n.text().set(c.texte);
    double v = LitNoeudFloat(n);
    EXPECT_TRUE(memesBits(v, c.attendu)) << c.texte << " -> " << v;
  }
  // An integer has no NaN to signal failure: a trailing letter, empty text or a value too large
  // for int gives 0, with no partial or saturated result.
  struct {
    const char* texte;
    int attendu;
  } entiers[] = {{"12a", 0}, {"-17", -17}, {"42", 42}, {"", 0}, {"99999999999", 0}};
  for (const auto& c : entiers) {
    pugi::xml_node n = racine.append_child("i");
    n.text().set(c.texte);
    EXPECT_EQ(LitNoeudInt(n), c.attendu) << c.texte;
  }
  struct {
    const char* texte;
    bool attendu;
  } bools[] = {{"1", true}, {"2", true}, {"true", true}, {"0", false}, {"", true}};
  for (const auto& c : bools) {
    pugi::xml_node n = racine.append_child("b");
    // The empty case leaves the node without any text child, and that reads as true; only "0"
    // reads as false here.
    if (*c.texte) n.text().set(c.texte);
    EXPECT_EQ(LitNoeudBool(n), c.attendu) << c.texte;
  }
}

TEST_P(Xml, EntiersBooleensChainesCouleursDates) {
  EXPECT_STREQ(EcritNoeudBool(racine, "b", true).text().get(), "1");
  EcritNoeudBool(racine, "b", false);
  // Written as a subtraction because 2147483648 does not fit in an int literal.
  EcritNoeudInt(racine, "i", -2147483647 - 1);
  const std::string chaine = "Δt < 2 & \"x\" 'y' é\ttab\r\nligne\x01";
  EcritNoeudStr(racine, "s", chaine);
  EcritNoeudStr(racine, "vide", "");
  // Red is the low byte. A colour with a name is written by that name, another as $ and eight
  // hexadecimal digits.
  EXPECT_STREQ(EcritNoeudCouleur(racine, "c", 0x0000FF).text().get(), "clRed");
  EXPECT_STREQ(EcritNoeudCouleur(racine, "c", 0x123456).text().get(), "$00123456");
  EXPECT_STREQ(EcritNoeudCouleur(racine, "c", 0xFF00000F).text().get(), "clBtnFace");
  pugi::xml_node d = EcritNoeudDate(racine, "d", std::chrono::system_clock::now());
  // Only the length is checked, as the current time differs at each run.
  EXPECT_EQ(std::string(d.text().get()).size(), 19u);

  pugi::xml_node r = relu();
  pugi::xml_node b = r.child("b");
  EXPECT_TRUE(LitNoeudBool(b));
  EXPECT_FALSE(LitNoeudBool(b.next_sibling("b")));
  EXPECT_EQ(LitNoeudInt(r.child("i")), -2147483647 - 1);
  // The control character XML cannot carry is replaced; the rest survives
  // (XML reads a CR LF line end as LF).
  EXPECT_EQ(LitNoeudStr(r.child("s")), "Δt < 2 & \"x\" 'y' é\ttab\nligne?");
  EXPECT_EQ(LitNoeudStr(r.child("vide")), "");
  pugi::xml_node c = r.child("c");
  EXPECT_EQ(LitNoeudCouleur(c), 0x0000FFu);
  EXPECT_EQ(LitNoeudCouleur(c.next_sibling("c")), 0x123456u);
  EXPECT_EQ(LitNoeudCouleur(c.next_sibling("c").next_sibling("c")), 0xFF00000Fu);

  // Added after the rereading, so it is read straight from the original document. Unlike the
  // number readers, the colour reader throws on unknown text; it accepts decimal numbers and names
  // in lower case.
  pugi::xml_node autre = racine.append_child("c");
  autre.text().set("pas une couleur");
  EXPECT_THROW(LitNoeudCouleur(autre), EConvertError);
  autre.text().set("255");
  EXPECT_EQ(LitNoeudCouleur(autre), 255u);
  autre.text().set("clwhite");
  EXPECT_EQ(LitNoeudCouleur(autre), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Separateurs, Xml, ::testing::Values(',', '.'));
