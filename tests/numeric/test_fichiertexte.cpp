// Shared text file: line routines, system code page and the document's
// single-byte code page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "numeric/fichiertexte.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

namespace {

// Checks the shared text file through the global fichierTexte, along with the code page
// conversions and number formats its line routines rely on. Reading tests put exact bytes on disk
// with ecritBrut, open them with ouvreLecture and take one line after another, so the order of the
// expectations is the order of the lines. Writing tests go the other way and look at the closed
// file with litBrut, which bypasses the routines under test. State shared by the routines, such as
// finFichier and ligneLue, is reset by RazCoeur around each test.
class FichierTexte : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    // The process id keeps test processes running at the same time out of each other's directory.
    dossier = fs::temp_directory_path() / ("korvanel-test-ft-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    nom = (dossier / "doc.kw3").string();
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  // Binary mode keeps CR, LF and bytes above 127 exactly as given. The stream closes on return, so
  // the bytes are on disk before the file is reopened.
  void ecritBrut(const std::string& octets) {
    std::ofstream f(nom, std::ios::binary);
    f << octets;
  }
  std::string litBrut() {
    std::ifstream f(nom, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void ouvreLecture() {
    ASSERT_TRUE(fichierTexte.ouvreLecture(nom));
    // The flag is global and stays true after a read past the end, so a second opening in one test
    // has to clear it.
    finFichier = false;
  }

  fs::path dossier;
  std::string nom;
};

// Taking int lets a test list bytes above 127, which would be a narrowing error in a list of
// signed char.
std::string octets(std::initializer_list<int> l) {
  std::string s;
  for (int b : l) s += static_cast<char>(b);
  return s;
}

}  // namespace

TEST(CodePage, ExemplesDuFormat) {
  EXPECT_EQ(Utf8VersCodePage("Δt"), octets({150, 't'}));
  EXPECT_EQ(CodePageVersUtf8(octets({150, 't'})), "Δt");
  EXPECT_EQ(Utf8VersCodePage("m·s⁻²"), octets({'m', 183, 's', 170, 178}));
  EXPECT_EQ(CodePageVersUtf8(octets({'m', 183, 's', 170, 178})), "m·s⁻²");
  // κ does not survive the trip: it comes back as the Latin letter k.
  EXPECT_EQ(CodePageVersUtf8(Utf8VersCodePage("κ")), "k");
  // Bytes 249 and 250 are ù and ú, as in "où".
  EXPECT_EQ(CodePageVersUtf8(octets({'o', 249, ' ', 250})), "où ú");
  EXPECT_EQ(CodePageVersUtf8(Utf8VersCodePage("où")), "où");
  // ≤ and ≥ are stored as the operators the lexer reads.
  EXPECT_EQ(Utf8VersCodePage("x≤1 ou y≥2"), "x<=1 ou y>=2");
  EXPECT_EQ(RemplaceComparaisons("si(t≥0,1,0)≤a"), "si(t>=0,1,0)<=a");
  // Byte 194 is dropped; characters the page lacks become '?'.
  EXPECT_EQ(CodePageVersUtf8(octets({194, 163, '1'})), "£1");
  // One '?' per character, not per UTF-8 byte: these two characters take three bytes each.
  EXPECT_EQ(Utf8VersCodePage("€✓"), "??");
  EXPECT_EQ(CodePageVersUtf8(Utf8VersCodePage("10⁴ ‰ ‘a’")), "10⁴ ‰ ‘a’");
}

TEST(CodePage, CaracteresDontLOctetSeRelitLuiMeme) {
  // Every character whose byte reads back as itself survives the round trip:
  // Latin-1 (less the bytes the page reuses), the Greek letters of the
  // program and the superscripts.
  std::u32string tous;
  for (char32_t c = 1; c <= 0xFF; ++c) {
    std::string b = Utf8VersCodePage(utf8::encode(c));
    if (CodePageVersUtf8(b) == utf8::encode(c)) tous += c;
  }
  // Added without the filter above, so a letter here that loses its byte fails the comparison.
  for (char32_t c : std::u32string(U"αβγΓδΔεχζηθΘλΛμνξΞπΠρσΣτφΦψΨωΩ⁰¹²³⁴⁶⁷⁸⁺⁻")) tous += c;
  std::string texte = utf8::encode(tous);
  EXPECT_EQ(CodePageVersUtf8(Utf8VersCodePage(texte, 100000)), texte);
  // The format's own substitutions stay as they are.
  EXPECT_EQ(CodePageVersUtf8(Utf8VersCodePage("{|}~µÂ")), "abσcμ");
  EXPECT_EQ(tous.find(U'{'), std::u32string::npos);
  // Shows that the filter did keep accented letters; an empty selection would pass the round trip
  // unnoticed.
  EXPECT_NE(tous.find(U'é'), std::u32string::npos);
  EXPECT_NE(tous.find(U'ù'), std::u32string::npos);
}

TEST(CodePage, Windows1252) {
  // Windows-1252 assigns no character to 0x81; it maps to U+0081 and back instead of becoming '?'.
  EXPECT_EQ(Cp1252VersUtf8(octets({0x80, 0xE9, 0x9C, 0x81})), "€éœ\u0081");
  EXPECT_EQ(Utf8VersCp1252("€éœ\u0081Δ"), octets({0x80, 0xE9, 0x9C, 0x81, '?'}));
}

TEST_F(FichierTexte, LignesEtFinDeFichier) {
  // The literal is split after \xA3 because a hex escape would swallow the digits 12. The lines
  // end in CRLF, LF and a lone CR, and the last has no ending at all.
  ecritBrut("PALOMIDE KORVANEL WINDOWS 1.0\r\n\xC2\xA3" "12 NOM VAR\r\n\xC2\r\nsans fin\nCR seul\rder");
  ouvreLecture();
  EXPECT_TRUE(VerifEnTete());
  EXPECT_FALSE(finFichier);
  EXPECT_EQ(LitLigne(), "£12 NOM VAR");
  EXPECT_EQ(NbreSection(ligneLue), 12);
  EXPECT_EQ(LitLigne(), "Â");  // a lone Â stays
  EXPECT_EQ(LitLigne(), "sans fin");
  EXPECT_EQ(LitLigne(), "CR seul");
  EXPECT_EQ(LitLigne(), "der");
  // Reading the last line does not raise the flag, even without a line ending; only the next read,
  // which finds nothing, does.
  EXPECT_FALSE(finFichier);
  EXPECT_EQ(LitLigne(), "");
  EXPECT_TRUE(finFichier);
  EXPECT_EQ(ligneLue, "");
  EXPECT_EQ(LitChaineCodePage(), "");
  EXPECT_TRUE(finFichier);

  ecritBrut("autre chose\r\n");
  ouvreLecture();
  EXPECT_FALSE(VerifEnTete());
  EXPECT_TRUE(finFichier);  // nothing after the first line
}

TEST(NbreSection, Comptes) {
  struct {
    const char* ligne;
    // No digits, or a count too large for int, gives nullopt, which stays distinct from a real
    // count of 0 as in "&0 FOURIER".
    std::optional<int> attendu;
  } cas[] = {{"£12 NOM VAR", 12}, {"£ NOM", std::nullopt}, {"&0 FOURIER", 0}, {"&25 VALEUR VAR", 25},
             {"", std::nullopt}, {"£99999999999 X", std::nullopt}, {"£7", 7}, {"&", std::nullopt}};
  for (const auto& c : cas) EXPECT_EQ(NbreSection(c.ligne), c.attendu) << c.ligne;
}

// The keyword after the marker and the count, blanks around it dropped.
TEST(NbreSection, MotDeLaSection) {
  struct {
    const char* ligne;
    const char* mot;
  } cas[] = {{"&3 DEBUT PAGE", "DEBUT PAGE"}, {"£12 NOM VAR", "NOM VAR"}, {"&1  Y \r", "Y"},
             {"&0 FOURIER", "FOURIER"}, {"& X", "X"}, {"&7", ""}, {"", ""}, {"&12ANIMATION", "ANIMATION"}};
  for (const auto& c : cas) EXPECT_EQ(MotSection(c.ligne), c.mot) << c.ligne;
}

TEST_F(FichierTexte, EcritureEtRelectureEnCodePage) {
  // 300 characters, 45 more than the 255 that are read back below.
  std::string commentaire;
  for (int i = 0; i < 300; ++i) commentaire += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(fichierTexte.ouvreEcriture(nom));
  EcritLigne("PALOMIDE KORVANEL WINDOWS 1.0");
  EcritChaineCodePage("Δt en µs · ω₀");
  EcritChaineCodePage(commentaire);
  EcritLigne("£3 VALEUR é");
  EcritLigneReel(123.456);
  EXPECT_FALSE(fs::exists(nom));  // appears only when closed
  fichierTexte.ferme();
  std::string brut = litBrut();
  // £ and é must each be a single byte on disk, A3 and E9, not their two-byte UTF-8 forms.
  EXPECT_NE(brut.find("\r\n\xA3" "3 VALEUR \xE9\r\n"), std::string::npos);
  EXPECT_NE(brut.find(" 1.23456000000000E+0002\r\n"), std::string::npos);

  ouvreLecture();
  EXPECT_TRUE(VerifEnTete());
  // The micro sign returns as the Greek letter μ, and the subscript zero, which has no byte, as
  // '?'.
  EXPECT_EQ(LitChaineCodePage(), "Δt en μs · ω?");
  EXPECT_EQ(LitChaineCodePage(), commentaire.substr(0, 255));
  // The cut comment must not spill over: the line after it is still read whole.
  EXPECT_EQ(LitLigne(), "£3 VALEUR é");
  double x;
  EXPECT_DOUBLE_EQ(LitReel(x), 123.456);
}

TEST(TexteReelDocument, Forme) {
  // 23 columns: sign or blank, one digit, the point, 14 decimals, E, the exponent's sign and four
  // digits. Nan and the infinities are padded on the left to the same width.
  EXPECT_EQ(TexteReelDocument(123.456), " 1.23456000000000E+0002");
  EXPECT_EQ(TexteReelDocument(-2.5e-7), "-2.50000000000000E-0007");
  EXPECT_EQ(TexteReelDocument(0.0), " 0.00000000000000E+0000");
  EXPECT_EQ(TexteReelDocument(1e300), " 1.00000000000000E+0300");
  EXPECT_EQ(TexteReelDocument(NAN), std::string(20, ' ') + "Nan");
  EXPECT_EQ(TexteReelDocument(INFINITY), std::string(19, ' ') + "+Inf");
  EXPECT_EQ(TexteReelDocument(-INFINITY), std::string(19, ' ') + "-Inf");
  EXPECT_EQ(TexteReelDocument(123.456).size(), 23u);
}

TEST_F(FichierTexte, LitReelEtLitEntier) {
  ecritBrut("  1.00000000000000E-0026\r\nabc\r\n\r\n\t-2.5E+0003 reste ignoré\r\n"
            "                    Nan\r\n                   +Inf\r\n                   -Inf\r\n"
            "1e400\r\n 12\r\n-3 x\r\n1.5\r\n");
  ouvreLecture();
  double x;
  // The stored value 1E-26 reads as NaN, just as the text "abc" does on the next line.
  EXPECT_TRUE(std::isnan(LitReel(x)));
  EXPECT_TRUE(std::isnan(LitReel(x)));
  EXPECT_TRUE(std::isnan(x));
  // The empty line before this value is skipped, and the text after the number is ignored.
  EXPECT_EQ(LitReel(x), -2500.0);
  EXPECT_TRUE(std::isnan(LitReel(x)));
  EXPECT_EQ(LitReel(x), INFINITY);
  EXPECT_EQ(LitReel(x), -INFINITY);
  // 1e400 exceeds the range of double and becomes infinity.
  EXPECT_EQ(LitReel(x), INFINITY);
  EXPECT_EQ(LitEntier(), 12);
  EXPECT_EQ(LitEntier(), -3);
  // 1.5 is not an integer. The failed read still consumes its line, so the next read meets the end
  // of the file.
  EXPECT_THROW(LitEntier(), EEntreeSortie);
  EXPECT_EQ(LitReel(x), 0.0);  // end of file
  EXPECT_EQ(LitEntier(), 0);
}

TEST_F(FichierTexte, LitBooleenEtLitCouleur) {
  ecritBrut("1\r\n0\r\n\r\nx\r\n255\r\n16711680,4\r\n-16777201\r\n2.5\r\nrouge\r\n");
  ouvreLecture();
  EXPECT_TRUE(LitBooleen());
  EXPECT_FALSE(LitBooleen());
  // An empty line counts as false here, whereas LitReel skips it.
  EXPECT_FALSE(LitBooleen());
  EXPECT_TRUE(LitBooleen());
  EXPECT_EQ(LitCouleur(7), 255u);
  EXPECT_EQ(LitCouleur(7), 16711680u);
  // -16777201 is -2^24 + 15, so its low 24 bits hold 15.
  EXPECT_EQ(LitCouleur(7), 0x00000Fu);  // low 24 bits of a system colour
  EXPECT_EQ(LitCouleur(7), 2u);         // halves to even
  // Text that is not a number gives the default passed in.
  EXPECT_EQ(LitCouleur(7), 7u);
  EXPECT_EQ(LitCouleur(7), 7u);         // end of file
}

TEST_F(FichierTexte, EcritureEchoueeLaisseLAncienFichier) {
  ecritBrut("ancien");
  ASSERT_TRUE(fichierTexte.ouvreEcriture(nom));
  EcritLigne("nouveau");
  fichierTexte.abandonne();
  EXPECT_EQ(litBrut(), "ancien");
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dossier)) ++n;
  // Only doc.kw3 remains: the abandoned text leaves no second file in the directory.
  EXPECT_EQ(n, 1u);

  // Writing on a closed file raises the input-output error.
  EXPECT_THROW(EcritLigne("x"), EEntreeSortie);
  // A missing parent directory is reported by the return value, not by an exception.
  EXPECT_FALSE(fichierTexte.ouvreEcriture((dossier / "absent" / "x.kw3").string()));
}
