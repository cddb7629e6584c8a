// Colour indicators: colour at a pH, the indicator file, the editor's list.
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/aide_document.h"
#include "document/indicateur.h"

namespace fs = std::filesystem;

// Checks the colour an indicator takes at a given pH, and the list of indicators read from and
// saved to ini files. Each test gets its own temporary folder with a program side and a user side,
// and the shared listeIndicateurs is pointed at one file in each. Neither file exists at first, so
// a test writes the text it needs before calling Initialise, or calls it directly to get the
// standard set. Saved files are then checked as raw text or by loading them into a second list.
class IndicateurTest : public DocumentTest {
protected:
  fs::path dossier;
  void SetUp() override {
    DocumentTest::SetUp();
    // Process id and test name keep tests that run in parallel out of each other's files.
    dossier = fs::temp_directory_path() /
              ("korvanel-indic-" + std::to_string(::getpid()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dossier / "prog");
    fs::create_directories(dossier / "user");
    listeIndicateurs.nomIni = (dossier / "prog" / "indicateur.ini").string();
    listeIndicateurs.nomIniBis = (dossier / "user" / "indicateur.ini").string();
  }
  void TearDown() override {
    // Errors go into e, which is ignored, so a failed cleanup does not throw out of TearDown.
    std::error_code e;
    fs::permissions(dossier / "prog", fs::perms::owner_all, e);
    fs::remove_all(dossier, e);
    DocumentTest::TearDown();
  }
  static void ecrit(const std::string& nom, const std::string& texte) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Initialise reads it. Binary mode keeps line ends and non-UTF-8 bytes as given.
    std::ofstream(nom, std::ios::binary) << texte;
  }
  static std::string lit(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static int teinte(TCouleur c) {
    int h = 0, l = 0, s = 0;
    CouleurVersTLS(c, h, l, s);
    return h;
  }
};

TEST_F(IndicateurTest, CouleurSelonLePH) {
  Tindicateur ind;  // pKa 7, dpka 1, base yellow, acid blue
  EXPECT_EQ(ind.nom, "BBT");
  // The change of colour spans pKa ± dpka, here 6 to 8: 5.9 gives the pure acid colour and 8.1 the
  // pure base colour. TCouleur holds blue in the high byte and red in the low one.
  EXPECT_EQ(ind.couleurph(5.9), 0x00FF0000u);
  EXPECT_EQ(ind.couleurph(8.1), 0x0000FFFFu);
  // pH 7: r = 0.5, hue halfway between yellow (40) and blue (160).
  EXPECT_NEAR(teinte(ind.couleurph(7)), 100, 1);
  EXPECT_FALSE(ind.incolore());

  // Red (0) and magenta (200): the short way round, pH 7 gives hue 220.
  Tindicateur rm;
  rm.setCouleurBase(0x00FF00FF);
  rm.setCouleurAcide(0x000000FF);
  // Hues run on a circle of 240, so red is stored as 240 instead of 0. The midpoint with 200 is
  // then 220; from 0 it would be 100, a green.
  EXPECT_EQ(rm.Ha, 240);
  EXPECT_EQ(rm.Hb, 200);
  EXPECT_NEAR(teinte(rm.couleurph(7)), 220, 1);
  // A pH that is not a number colours nothing.
  rm.couleurph(NaNd);
  EXPECT_TRUE(rm.incolore());
  // A zero half-width does not divide by zero.
  rm.dpka = 0;
  EXPECT_NEAR(teinte(rm.couleurph(7)), 220, 1);
}

TEST_F(IndicateurTest, IndicateursStandard) {
  listeIndicateurs.Initialise();
  ASSERT_EQ(listeIndicateurs.Count(), NbreIndicateursStandard);
  EXPECT_EQ(listeIndicateurs.Item(0)->nom, "Bleu de thymol A");
  EXPECT_EQ(listeIndicateurs.Item(10)->nom, "Jaune d'alizarine");
  Tindicateur* phph = listeIndicateurs.Cherche("Phénolphtaléine");
  ASSERT_NE(phph, nullptr);
  EXPECT_DOUBLE_EQ(phph->pKa, 9.1);
  EXPECT_TRUE(phph->FincoloreB);  // white
  EXPECT_TRUE(phph->AcideBaseIncolore());
  phph->couleurph(12);
  EXPECT_TRUE(phph->incolore());
  EXPECT_FALSE(listeIndicateurs.Cherche("Hélianthine")->AcideBaseIncolore());
}

TEST_F(IndicateurTest, FichierRelu) {
  for (char sep : {',', '.'}) {
    SCOPED_TRACE(sep);
    separateurDecimal = sep;
    RazIndicateurs();
    listeIndicateurs.nomIni = (dossier / "prog" / "indicateur.ini").string();
    listeIndicateurs.nomIniBis = (dossier / "user" / "indicateur.ini").string();
    // Without this the second turn would load the file saved by the first, added indicator
    // included.
    fs::remove(listeIndicateurs.nomIni);
    listeIndicateurs.Initialise();
    Tindicateur* n = listeIndicateurs.Ajoute();
    n->nom = "Mon indicateur";
    // Fifteen significant digits, compared with EXPECT_EQ below: the text form must give back the
    // same double.
    n->pKa = 3.14159265358979;
    n->dpka = 0.35;
    n->setCouleurAcide(0x00123456);
    ASSERT_TRUE(listeIndicateurs.Sauve());
    const std::string texte = lit(listeIndicateurs.nomIni);
    EXPECT_NE(texte.find(std::string("pka=3") + sep + "14159265358979"), std::string::npos);

    TlisteIndicateurs relue;
    relue.nomIni = listeIndicateurs.nomIni;
    separateurDecimal = sep == ',' ? '.' : ',';  // read with either separator
    relue.Initialise();
    ASSERT_EQ(relue.Count(), listeIndicateurs.Count());
    for (int i = 0; i < relue.Count(); ++i) {
      const Tindicateur& a = *listeIndicateurs.Item(i);
      const Tindicateur& b = *relue.Item(i);
      EXPECT_EQ(a.nom, b.nom);
      EXPECT_EQ(a.pKa, b.pKa);
      EXPECT_EQ(a.dpka, b.dpka);
      EXPECT_EQ(a.couleurAcide(), b.couleurAcide());
      EXPECT_EQ(a.couleurBase(), b.couleurBase());
    }
  }
}

TEST_F(IndicateurTest, ValeursParDefautEtPriorite) {
  ecrit(listeIndicateurs.nomIni,
        "[Rouge]\npka=4,5\nCouleurBase=65280\n[Vide]\n[Mauvais]\npka=abc\nCouleurAcide=-5\n");
  ecrit(listeIndicateurs.nomIniBis, "[Rouge]\npka=9\n[Autre]\ndpka=0.5\n");
  listeIndicateurs.Initialise();
  // Three sections from the program's file plus two from the user's, with Rouge in both counted
  // once.
  ASSERT_EQ(listeIndicateurs.Count(), 4);
  const Tindicateur* r = listeIndicateurs.Cherche("Rouge");
  EXPECT_DOUBLE_EQ(r->pKa, 4.5);  // the program's file wins
  EXPECT_DOUBLE_EQ(r->dpka, 1);
  EXPECT_EQ(r->couleurBase(), 65280u);
  EXPECT_EQ(r->couleurAcide(), 16711680u);
  const Tindicateur* v = listeIndicateurs.Cherche("Vide");
  EXPECT_DOUBLE_EQ(v->pKa, 7);
  EXPECT_EQ(v->couleurBase(), 255u);
  const Tindicateur* m = listeIndicateurs.Cherche("Mauvais");
  // Unreadable text and a negative colour fall back to the same defaults as a missing key.
  EXPECT_DOUBLE_EQ(m->pKa, 7);
  EXPECT_EQ(m->couleurAcide(), 16711680u);
  EXPECT_DOUBLE_EQ(listeIndicateurs.Cherche("Autre")->dpka, 0.5);
  // Sections found only in the user's file come after those of the program's file.
  EXPECT_EQ(listeIndicateurs.IndexOf(listeIndicateurs.Cherche("Autre")), 3);
}

TEST_F(IndicateurTest, RazGardeLesAutresSectionsEtLibereLesPages) {
  ecrit(listeIndicateurs.nomIni, "[Perso]\npka=5\n");
  listeIndicateurs.Initialise();
  auto* p = nouvellePage(0);
  // The page points into the list, whose entries RaZ replaces, so the pointer has to be cleared.
  p->indicateurP = listeIndicateurs.Cherche("Perso");
  ASSERT_NE(p->indicateurP, nullptr);
  ASSERT_TRUE(listeIndicateurs.RaZ());
  EXPECT_EQ(p->indicateurP, nullptr);
  EXPECT_EQ(listeIndicateurs.Count(), NbreIndicateursStandard);
  const std::string texte = lit(listeIndicateurs.nomIni);
  // Perso leaves the list in memory, but its section stays in the file.
  EXPECT_NE(texte.find("[Perso]"), std::string::npos);
  EXPECT_NE(texte.find("[Hélianthine]"), std::string::npos);
}

TEST_F(IndicateurTest, SauvegardeDeRepli) {
  listeIndicateurs.Initialise();
  // The program folder cannot be written: the user folder takes the file.
  listeIndicateurs.nomIni = (dossier / "absent" / "indicateur.ini").string();
  ASSERT_TRUE(listeIndicateurs.Sauve());
  EXPECT_TRUE(fs::exists(listeIndicateurs.nomIniBis));
  listeIndicateurs.nomIniBis = (dossier / "absent2" / "indicateur.ini").string();
  EXPECT_FALSE(listeIndicateurs.Sauve());
}

TEST_F(IndicateurTest, FichierWindows1252) {
  ecrit(listeIndicateurs.nomIni, "[H\xE9lianthine]\r\npka=3,8\r\n");
  listeIndicateurs.Initialise();
  // An existing file replaces the standard set instead of adding to it. The byte E9 is é in
  // Windows-1252 and comes back as UTF-8.
  ASSERT_EQ(listeIndicateurs.Count(), 1);
  EXPECT_EQ(listeIndicateurs.Item(0)->nom, "Hélianthine");
  EXPECT_DOUBLE_EQ(listeIndicateurs.Item(0)->pKa, 3.8);
}
