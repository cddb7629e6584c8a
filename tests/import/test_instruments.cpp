/*
 * Feeds small files, built in memory to imitate the exports of measuring instruments, to the
 * import entry points and checks what lands in the document. Each test assembles its text, writes
 * it with ecrit, opens it, then reads the shared document through noms, G, V, N and pages, or
 * erreurLecture after a refusal. Rows count from 0 and pages from 1, so V("d", 9, 2) is the tenth
 * value on the second page. A test that merges, or that expects a failed opening to leave the
 * document alone, must first open a base file.
 */
#include "import/aide_import.h"
#include "import/ouverture.h"

namespace {

class InstrumentTest : public ImportTest {
protected:
  // Calls f with 0 to n-1 in order and ends each result with CRLF, so f returns a row without its
  // line break.
  static std::string lignes(int n, const std::function<std::string(int)>& f) {
    std::string r;
    for (int i = 0; i < n; ++i) r += f(i) + "\r\n";
    return r;
  }
};

TEST_F(InstrumentTest, ExportMultiSeries) {
  std::string t = "Run #1;Run #1;Run #2;Run #2\r\nTime (s);Position (m);Time (s);Position (m)\r\n";
  // The runs differ only in their position column, i+1 against 2i+1: row 9 gives 10 in the first
  // and 19 in the second, so the 19 expected below proves that page 2 took its own columns.
  t += lignes(10, [](int i) { return std::to_string(i) + ";" + std::to_string(i + 1) + ";" + std::to_string(i) + ";" + std::to_string(2 * i + 1); });
  ASSERT_TRUE(OuvreFichierImport(ecrit("p.txt", t), true)) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "d"}));
  EXPECT_EQ(G("d")->nomUnite(), "m");
  EXPECT_EQ(G("d")->fonct.expression, "position");
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1]->CommentaireP, "Run #1");
  EXPECT_EQ(pages[2]->CommentaireP, "Run #2");
  EXPECT_EQ(N(2), 10);
  EXPECT_DOUBLE_EQ(V("d", 9, 2), 19);
}

// All four columns bear the same run name, so only the repeated time column can start the second
// page.
TEST_F(InstrumentTest, ExportUneSerieAvecDeuxColonnesDeTemps) {
  std::string t = "Run #1;Run #1;Run #1;Run #1\r\nTime (s);Position (m);Time (s);Position (m)\r\n";
  t += lignes(10, [](int i) { return std::to_string(i) + ";1;" + std::to_string(i) + ";2"; });
  ASSERT_TRUE(OuvreFichierImport(ecrit("p.txt", t), true)) << erreurLecture;
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->CommentaireP, "C");
  EXPECT_DOUBLE_EQ(V("d", 3, 2), 2);
}

TEST_F(InstrumentTest, OscilloscopeMemoryLength) {
  std::string t = "Memory Length,200\r\nVertical Scale,0.5,\r\nSource,CH1\r\nWaveform Data,\r\n0\r\n25\r\n50\r\n";
  // Three samples above plus these 197 make the 200 the header announces.
  t += lignes(197, [](int) { return "1"; });
  ASSERT_TRUE(OuvreFichierImport(ecrit("m.csv", t))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "CH1"}));
  EXPECT_EQ(N(), 200);
  // A raw 25 at a vertical scale of 0.5 reads 0.5 and a raw 50 reads 1, hence 25 counts to a
  // division.
  EXPECT_DOUBLE_EQ(V("CH1", 1), 0.5);
  EXPECT_DOUBLE_EQ(V("CH1", 2), 1);
  EXPECT_DOUBLE_EQ(V("t", 2), 2e-6);
}

TEST_F(InstrumentTest, OscilloscopeRecordLength) {
  const char* cles[] = {"Record Length,2500", "Horizontal Scale,100", "Vertical Scale,1000", "Probe Atten,10",
                        "Yzero,0", "Vertical Offset,0"};
  // The settings share the first six rows with samples 0 to 5; later rows leave those two cells
  // empty, so the samples keep the same place throughout.
  std::string t = lignes(2500, [&](int i) {
    return std::string(i < 6 ? cles[i] : ",") + ",," + std::to_string(i) + ",000," + std::to_string(i % 50);
  });
  ASSERT_TRUE(OuvreFichierImport(ecrit("r.csv", t))) << erreurLecture;
  EXPECT_EQ(N(), 2500);
  // A horizontal scale of 100 counts as 100e-6 s spread over 250 samples, a step of 4e-7 s; the
  // tolerance has to be far below that.
  EXPECT_NEAR(V("t", 1), 100e-6 / 250, 1e-18);
  EXPECT_DOUBLE_EQ(V("V", 49), 49 * 0.5 / 10);
}

TEST_F(InstrumentTest, Conductimetre) {
  std::string t = "SOMMAIRE\r\nBUTER ARR\r\nx\r\nENREGISTREMENT DES DONNEES\r\nHeure,Conductivite [\u00B5S/cm]\r\n"
                  "10:00:00,12.5\r\n10:00:30,13\r\n10:01:00,14\r\n";
  ASSERT_TRUE(OuvreFichierImport(ecrit("c.csv", t))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "sigma"}));
  EXPECT_EQ(G("sigma")->nomUnite(), "\u00B5S/cm");
  // The clock column becomes seconds counted from the first row: 10:00:30 gives 30, not a time of
  // day.
  EXPECT_NEAR(V("t", 1), 30, 1e-6);
  EXPECT_NEAR(V("t", 2), 60, 1e-6);
  EXPECT_FALSE(OuvreFichierImport(ecrit("c2.csv", "SOMMAIRE\r\nBUTER ARR\r\nENREGISTREMENT DONN\r\nHeure,Conduct\r\n10:00:00,1\r\n")));
  EXPECT_EQ(erreurLecture, "Pas assez de données");
}

TEST_F(InstrumentTest, Spectrophotometre) {
  std::string t = "Date,01/01/2024\r\nUviLine 9400\r\nMesure\r\nLambda [nm]\tAbsorption\r\n400\t0,1\r\n410\t0,2\r\nfin\r\n420\t0,3\r\n";
  ASSERT_TRUE(OuvreFichierImport(ecrit("u.csv", t))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"Lambda", "Absorption"}));
  EXPECT_EQ(G("Lambda")->nomUnite(), "nm");
  // The "fin" line between the rows does not end the table: the row at 420 after it is still the
  // third point.
  EXPECT_EQ(N(), 3);
  EXPECT_DOUBLE_EQ(V("Absorption", 2), 0.3);
}

// The instrument's own export is UTF-16 (little-endian), with or without
// its byte order mark: the names are those of the 8-bit file.
TEST_F(InstrumentTest, SpectrophotometreUtf16) {
  const std::string t = "Date,01/01/2024\r\nUviLine 9400\r\nMesure\r\nLambda [nm]\tAbsorption\r\n400\t0,1\r\n410\t0,2\r\n420\t0,3\r\n";
  for (const bool bom : {false, true}) {
    SCOPED_TRACE(bom);
    std::string u = bom ? std::string("\xFF\xFE") : std::string();
    // A zero byte after each character makes valid little-endian UTF-16 only because the text is
    // pure ASCII.
    for (const char c : t) {
      u += c;
      u += '\0';
    }
    ASSERT_TRUE(OuvreFichierImport(ecrit(bom ? "u16bom.csv" : "u16.csv", u))) << erreurLecture;
    EXPECT_EQ(noms(), (std::vector<std::string>{"Lambda", "Absorption"}));
    EXPECT_EQ(G("Lambda")->nomUnite(), "nm");
    EXPECT_EQ(N(), 3);
    EXPECT_DOUBLE_EQ(V("Absorption", 2), 0.3);
  }
}

TEST_F(InstrumentTest, CameraInfrarouge) {
  std::string t = "IR Camera 1;x\r\nindex;heure;T\r\n1;2024-01-01 10:00:00;20,5\r\n2;2024-01-01 10:00:06;21\r\n";
  ASSERT_TRUE(OuvreFichierImport(ecrit("i.csv", t))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"index", "t", "T"}));
  EXPECT_EQ(G("t")->FormatU, fTime);
  // Here the time stays a clock, held as a fraction of a day without its date: 10:00:06 is 36006 /
  // 86400, about 0.41674.
  EXPECT_NEAR(V("t", 1), (10 * 3600 + 6) / 86400.0, 1e-12);
  EXPECT_DOUBLE_EQ(V("T", 0), 20.5);
  EXPECT_EQ(pages[1]->CommentaireP, "IR Camera 1;x");
}

TEST_F(InstrumentTest, FusionDUnOscilloscopeDansLesDeuxPremieresVariables) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  std::string t = "Memory Length,200\r\nWaveform Data,\r\n";
  t += lignes(200, [](int) { return "1"; });
  ASSERT_TRUE(FusionneFichierImport(ecrit("m.csv", t)));
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  // With no vertical scale in the header, a raw 1 reads 0.001.
  EXPECT_DOUBLE_EQ(V("x", 0, 2), 0.001);
}

TEST_F(InstrumentTest, EchantillonIllisible) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  EXPECT_FALSE(OuvreFichierImport(ecrit("m.csv", "Memory Length,200\r\nWaveform Data,\r\n1\r\nabc\r\n")));
  EXPECT_EQ(erreurLecture, "Erreur de lecture du fichier");
  // The second sample fails after the first was read, yet the names are still those of the base
  // document.
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
}

}  // namespace
