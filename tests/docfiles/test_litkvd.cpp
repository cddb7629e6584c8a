// Documents of the former DOS version (.KVD).
#include "docfiles/aide_fusion_xml.h"

#include "docfiles/litkvd.h"

using namespace aide;

namespace {

// Takes the DOS reader from single bytes up to whole documents. Each document test writes a small
// file into the test folder, reads it, then looks at the globals the reader fills: quantities,
// memo, pages and settings. LitDocumentDOS reads into the current document, while OuvreDocumentDOS
// is tested for keeping the open one when it refuses a file.
class KvdTest : public DocFichiersTest {};

TEST(DosVersUtf8, TableDesOctets) {
  EXPECT_EQ(DosVersUtf8("\x82t\x82"), "été");
  // Bytes 9C and FB both give £, so the conversion cannot be undone byte for byte.
  EXPECT_EQ(DosVersUtf8("\x9C\xFB\xE0\xE6\xF8\x9F"), "££αµ°Ÿ");
  EXPECT_EQ(DosVersUtf8("a\xB0z"), "a z");  // a byte outside the table
}

TEST_F(KvdTest, DocumentComplet) {
  const std::string nom = chemin("ancien.kvd");
  // The number in a heading tells how many lines belong to it. That is how the unknown AUTRE
  // section is passed over, and why the line £d(x)/d(t) is not taken for a heading. The literals
  // are split after \x9C because the hex escape would otherwise swallow the digit or the d that
  // follows.
  ecrit(nom,
        "KORVANEL DOS 2.0\r\n"
        "Chute libre\r\n"
        "t, x  v' y d\r\n"
        "temps\r\n"
        "\r\n"
        "vitesse\r\n"
        "\r\n"
        "\r\n"
        "\x9C" "5 VARIABLE EXPR\r\n"
        " \r\n"
        " \r\n"
        "\x9C" "d(x)/d(t)\r\n"
        "@v'*2+5k+x1m\r\n"
        "?a=2E5\r\n"
        "\x9C" "1 VARIABLE UNITE\r\n"
        "s\r\n"
        "\x9C" "1 NOM CONST\r\n"
        "g\r\n"
        "\x9C" "1 ACQUISITION\r\n"
        "EXTERNE\r\n"
        "\x7FPremi\x8Are page\r\n"
        "0 1\r\n"
        "1;2\r\n"
        "2\t3\r\n"
        "3 4\r\n"
        "\x9C" "1 CONST\r\n"
        "9.81\r\n"
        "\x9C" "1 DEBUT\r\n"
        "2 5 99\r\n"
        "\x9C" "2 AUTRE\r\n"
        "a\r\n"
        "b\r\n"
        "seconde\r\n"
        "5 6\r\n"
        "7 8");
  ASSERT_TRUE(LitDocumentDOS(nom)) << erreurLecture;
  // The prime is reported, yet the read goes on with v' renamed to vp.
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            "Caractère ' interdit dans les variables (réservé aux équa. différentielles)");
  ASSERT_NE(Q("vp"), nullptr);
  EXPECT_EQ(Q("t")->nomUnite(), "s");
  EXPECT_EQ(Q("t")->fonct.expression, "temps");
  const auto& memo = valeurs().memo;
  ASSERT_GE(memo.size(), 6u);
  EXPECT_EQ(memo[0], "'Chute libre");
  EXPECT_EQ(memo[1], "'t:temps");
  EXPECT_EQ(memo[2], "'vp:vitesse");
  EXPECT_EQ(memo[3], "vp=DIFF(x,t)");
  // Prefixes after a number only; a digit ending a name is not a number;
  // an exponent stays an exponent.
  EXPECT_EQ(memo[4], "y=vp*2+5E+3+x1m");
  EXPECT_EQ(memo[5], "d=SOLVE(a-(2E5))");
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1]->CommentaireP, "Première page");
  EXPECT_EQ(pages[1]->nmes(), 4);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 2);
  EXPECT_DOUBLE_EQ(val(1, "x", 2), 3);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[IndexNom("g")], 9.81);
  // Bounds in the file count from 1: 2 becomes 1.
  EXPECT_EQ(pages[1]->Debut[1], 1);
  EXPECT_EQ(pages[1]->Debut[2], 0);  // row 4 lies outside the 4 rows
  // 99 is brought back to the 4 rows of the page.
  EXPECT_EQ(pages[1]->finFFT, 4);
  // The file's very last line is a row too.
  EXPECT_EQ(pages[2]->nmes(), 2);
  EXPECT_DOUBLE_EQ(val(2, "x", 1), 8);
  EXPECT_EQ(ModeAcquisition, acqFichier);
  EXPECT_EQ(ProgrammeAcquisition, "Acquisition DOS");
}

TEST_F(KvdTest, FichiersRefuses) {
  const struct {
    const char* texte;
    const char* message;
  } cas[] = {
      {"KORVANEL 1.0\r\nx\r\nt x\r\n", "Format fichier incorrect"},
      {"KORVANEL 2.0\r\ntitre\r\n123 ;\r\n", "Impossible d'ajouter le fichier"},
      {"KORVANEL 2.0\r\ntitre\r\nt\r\n\r\n", "Impossible d'ajouter le fichier"},
  };
  for (const auto& c : cas) {
    documentType();
    ecrit(chemin("r.kvd"), c.texte);
    EXPECT_FALSE(OuvreDocumentDOS(chemin("r.kvd"))) << c.texte;
    EXPECT_EQ(erreurLecture, c.message) << c.texte;
    // The open document is as it was.
    EXPECT_EQ(NbrePages, 2);
    ASSERT_NE(Q("y"), nullptr);
    EXPECT_DOUBLE_EQ(val(2, "y", 2), 9e-7);
    // What this case left in the globals is cleared before documentType fills them again for the
    // next one.
    RazDocument();
    valeurs().memo.clear();
    TexteModele.Clear();
  }
}

TEST_F(KvdTest, ModeleEtReglages) {
  const std::string nom = chemin("m.kvd");
  ecrit(nom,
        "KORVANEL 2.0\r\nt\r\nt x\r\n\r\n\r\n"
        "\x9C" "1 CONFIG\r\n"
        "xx1 x t a b c d VRAI\r\n"
        "\x9C" "2 MODELE\r\n"
        "-k*x\r\n"
        "\r\n"
        "p\r\n1 2\r\n");
  ASSERT_TRUE(LitDocumentDOS(nom)) << erreurLecture;
  EXPECT_TRUE(AngleEnDegre);
  // The file holds only the right-hand side -k*x; the reader adds x'(t)=, and the empty second
  // line gives no item.
  EXPECT_EQ(TexteModele.items(), std::vector<std::string>{"x'(t)=-k*x"});
}

}  // namespace
