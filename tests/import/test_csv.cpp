#include <cmath>
#include <cstdint>
#include <cstring>

#include "import/aide_import.h"
#include "import/contrat.h"
#include "import/csv.h"
#include "import/lecteurcsv.h"
#include "import/ouverture.h"
#include "docfiles/litkw3.h"
#include "numeric/litnombre.h"

namespace {

class CsvTest : public ImportTest {};

TEST_F(CsvTest, FinsDeLigneLfOuCrLuesCommeCrLfSansReecrireLeFichier) {
  const std::string crlf = "t;x\r\n0;1,5\r\n1;2,5\r\n";
  for (const std::string saut : {"\n", "\r"}) {
    std::string texte = "t;x" + saut + "0;1,5" + saut + "1;2,5" + saut;
    const std::string f = ecrit("lf.csv", texte);
    ASSERT_TRUE(OuvreFichierImport(f)) << erreurLecture;
    EXPECT_EQ(N(), 2);
    EXPECT_DOUBLE_EQ(V("x", 1), 2.5);
    EXPECT_EQ(litTout(f), texte) << "the user's file is never written";
  }
  ASSERT_TRUE(OuvreFichierImport(ecrit("crlf.csv", crlf)));
  EXPECT_DOUBLE_EQ(V("x", 0), 1.5);
}

TEST_F(CsvTest, LigneDesUnitesApresLEnTete) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("u.csv", "t;x;y\r\ns;m;m\r\n0;1,5;2\r\n1;2,5;3\r\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_EQ(G("t")->nomUnite(), "s");
  EXPECT_EQ(G("y")->nomUnite(), "m");
  EXPECT_DOUBLE_EQ(V("x", 1), 2.5);
}

// A meanings line after the units line: its words make no text column, so
// the first column keeps its values.
TEST_F(CsvTest, LigneDesSignificationsApresLesUnites) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("s.csv", "t;x\ns;m\ntemps;position\n0;1\n1;2\n2;3\n"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  EXPECT_EQ(G("t")->nomUnite(), "s");
  EXPECT_EQ(G("x")->nomUnite(), "m");
  EXPECT_EQ(G("t")->fonct.expression, "temps");
  EXPECT_EQ(G("x")->fonct.expression, "position");
  ASSERT_EQ(N(), 3);
  EXPECT_DOUBLE_EQ(V("t", 2), 2);
  EXPECT_DOUBLE_EQ(V("x", 2), 3);
}

// A file is cut in blocks: every line comes back as from the whole text,
// whatever block boundary a line or a two-byte break straddles, a line
// longer than a block included, and again after rewinding.
TEST_F(CsvTest, LignesLuesParBlocsCommeLeTexteEntier) {
  for (const std::string saut : {"\r\n", "\n\r", "\n", "\r"}) {
    std::string texte;
    for (int i = 0; texte.size() < 700000; ++i) {
      texte += std::string(static_cast<std::size_t>(i % 37), 'a' + i % 26) + std::to_string(i);
      if (i == 5000) texte += std::string(600000, 'z');  // longer than a block
      texte += saut;
    }
    texte += "fin sans saut";
    const std::string f = ecrit("blocs.csv", texte);
    TlignesFichier memoire, blocs;
    memoire.chargeTexte(texte);
    ASSERT_TRUE(blocs.charge(f));
    for (int passe = 0; passe < 2; ++passe) {
      std::string_view a, b;
      std::size_t n = 0;
      while (memoire.lit(a)) {
        const std::string attendue(a);
        ASSERT_EQ(blocs.octetsRestants(), memoire.octetsRestants() + attendue.size() + (memoire.fin() ? 0 : saut.size()))
            << "ligne " << n;
        ASSERT_TRUE(blocs.lit(b)) << "ligne " << n;
        ASSERT_EQ(b, attendue) << "ligne " << n;
        ++n;
      }
      EXPECT_FALSE(blocs.lit(b));
      EXPECT_TRUE(blocs.fin());
      EXPECT_EQ(blocs.position(), n);
      memoire.rembobine();
      blocs.rembobine();
    }
  }
}

// A line is split no further than the hundredth cell, and a cell keeps its
// first LongueurMaxCelluleCSV bytes: a huge line costs what is kept.
TEST_F(CsvTest, DecoupeArreteeApresLaDerniereCelluleGardee) {
  TlecteurCSV L;
  L.delimiteur = ';';
  std::vector<std::string> c;
  std::string ligne;
  for (int i = 0; i < 5000; ++i) ligne += "\"" + std::to_string(i) + "\";";
  L.decoupe(ligne, c);
  ASSERT_EQ(c.size(), 100u);
  EXPECT_EQ(c[99], "99");
  L.decoupe(std::string(3 * LongueurMaxCelluleCSV, 'x') + ";\"" + std::string(LongueurMaxCelluleCSV + 5, 'y') + "\";1", c);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].size(), LongueurMaxCelluleCSV);
  EXPECT_EQ(c[1].size(), LongueurMaxCelluleCSV);
  EXPECT_EQ(c[2], "1");
  // A line of a million cells, not ASCII at its end: read as its first
  // hundred cells (the cells beyond the names are columns of their own).
  std::string longue = "t;x\n0;1;";
  for (int i = 0; i < 1000000; ++i) longue += "2;";
  ASSERT_TRUE(OuvreFichierImport(ecrit("longue.csv", longue + "\xE9\n1;2\n"))) << erreurLecture;
  ASSERT_EQ(noms().size(), 100u);
  EXPECT_EQ(noms()[2], "V3");
  ASSERT_EQ(N(), 2);
  EXPECT_DOUBLE_EQ(V("x", 1), 2);
  EXPECT_DOUBLE_EQ(V("V3", 0), 2);
  EXPECT_TRUE(std::isnan(V("V3", 1)));
}

// Every number a cell writes in decimal, whatever its digits, its power of
// ten (beyond the doubles too), its mark and the blanks around it, has on
// File > Open the value of the one number reader, to the bit.
TEST_F(CsvTest, NombresDecimauxLusCommeLeLecteurDeNombres) {
  std::uint64_t graine = 41;
  const auto tire = [&graine](int n) {
    graine = graine * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((graine >> 33) % static_cast<std::uint64_t>(n));
  };
  std::vector<std::string> cellules;
  std::vector<char> marques;
  std::string texte = "a;b;c\n";
  for (int i = 0; i < 9000; ++i) {
    std::string c = tire(2) ? "-" : "";
    for (int k = 1 + tire(14); k > 0; --k) c += static_cast<char>('0' + tire(10));
    const char marque = tire(2) ? ',' : '.';
    const int decimales = tire(4) == 0 ? 0 : tire(24);
    if (decimales > 0 || tire(3) == 0) c += marque;
    for (int k = 0; k < decimales; ++k) c += static_cast<char>('0' + tire(10));
    if (tire(2)) {
      const int e = tire(700) - 350;
      c += tire(2) ? "e" : "E";
      c += e < 0 ? "-" : tire(2) ? "+" : "";
      c += (tire(8) == 0 ? "000" : "") + std::to_string(std::abs(e));
    }
    cellules.push_back(c);
    marques.push_back(marque);
    texte += (tire(10) == 0 ? " " + c + " " : c) + (i % 3 == 2 ? "\n" : ";");
  }
  ASSERT_TRUE(OuvreFichierImport(ecrit("nombres.csv", texte))) << erreurLecture;
  ASSERT_EQ(N(), 3000);
  for (std::size_t i = 0; i < cellules.size(); ++i) {
    double attendue = 0;
    ASSERT_TRUE(TexteReel(cellules[i], marques[i], attendue)) << cellules[i];
    const double lue = V(std::string(1, static_cast<char>('a' + i % 3)), static_cast<int>(i / 3));
    ASSERT_EQ(std::memcmp(&lue, &attendue, sizeof lue), 0) << cellules[i] << " : " << lue << " au lieu de " << attendue;
  }
}

TEST_F(CsvTest, VirguleDecimaleDansUnFichierAVirgules) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("v.csv", "Temps (s),Tension (V)\n0,5,1,2\n1,5,2,25\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"Temps", "Tension"}));
  EXPECT_EQ(G("Tension")->nomUnite(), "V");
  EXPECT_DOUBLE_EQ(V("Temps", 0), 0.5);
  EXPECT_DOUBLE_EQ(V("Tension", 0), 1.2);
  EXPECT_DOUBLE_EQ(V("Tension", 1), 2.25);
}

TEST_F(CsvTest, LignesAvecCellulesIllisibles) {
  // Empty, "NAN" and "INF" cells hold no value; their rows keep the others.
  ASSERT_TRUE(OuvreFichierImport(ecrit("b.csv", "t;x;y\n0;1;2\n1;NAN;inf\n2;;5\n3;4;6\n")));
  ASSERT_EQ(N(), 4);
  EXPECT_DOUBLE_EQ(V("t", 1), 1);
  EXPECT_TRUE(std::isnan(V("x", 1)));
  EXPECT_TRUE(std::isnan(V("y", 1)));
  EXPECT_DOUBLE_EQ(V("t", 2), 2);
  EXPECT_TRUE(std::isnan(V("x", 2)));
  EXPECT_DOUBLE_EQ(V("y", 2), 5);
  EXPECT_DOUBLE_EQ(V("t", 3), 3);
}

// A cell read as a date with time, a date, a time or an angle. A time of
// day is a clock: its column becomes t, in seconds from the first row, and
// a text quantity under its name keeps the clock, of the kind read.
TEST_F(CsvTest, DatesHeuresEtAngles) {
  struct Cas {
    std::string cellule;
    TnombreFormat format;
    double attendu;
    std::string texte;  // the clock's text; empty: a number
  } cas[] = {
      // 17 May 2023 is day 45063 from 30 December 1899.
      {"2023-05-17T10:20:30.5", fDateTime, 0, "17 mai 2023 10:20:30"},
      {"17/05/2023", fDate, 45063, ""},
      {"10:30:00", fTime, 0, "10:30:00"},
      {"12\u00B030'15\"", fDefaut, 12 + 30 / 60.0 + 15 / 3600.0, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cellule);
    std::string t;
    for (int i = 0; i < 2; ++i) t += c.cellule + ";" + std::to_string(i) + "\n";
    ASSERT_TRUE(OuvreFichierImport(ecrit("d.csv", "a;b\n" + Utf8VersCp1252(t))));
    EXPECT_EQ(G("a")->FormatU, c.format);
    if (c.texte.empty()) {
      EXPECT_NEAR(V("a", 0), c.attendu, 1e-9);
      continue;
    }
    EXPECT_EQ(G("a")->fonct.genreC, g_texte);
    EXPECT_EQ(pages[1]->getTexteVar(IndexGrandeur("a"), 0), c.texte);
    EXPECT_EQ(V("t", 1), 0);
    EXPECT_EQ(G("t")->nomUnite(), "s");
  }
}

TEST_F(CsvTest, DegreEnUtf8LuCommeUnAngle) {
  // A UTF-8 file: "°" reads "Â°" in the system code page.
  ASSERT_TRUE(OuvreFichierImport(ecrit("a.csv", "a;b\n12\u00B030';1\n10\u00B0;2\n")));
  ASSERT_EQ(N(), 2);
  EXPECT_DOUBLE_EQ(V("a", 0), 12.5);
  EXPECT_DOUBLE_EQ(V("a", 1), 10);
}

TEST_F(CsvTest, PremiereColonneDate) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("date.csv", "Date;N\n17/05/2023;3\n20/05/2023;4\n")));
  EXPECT_EQ(grandeurs[0]->nom, "t");
  EXPECT_EQ(grandeurs[0]->nomUnite(), "jour");
  EXPECT_DOUBLE_EQ(V("t", 1), 3);
  ASSERT_NE(G("Date"), nullptr);
  EXPECT_EQ(G("Date")->fonct.genreC, g_texte);
  EXPECT_EQ(pages[1]->getTexteVar(IndexGrandeur("Date"), 1), "20 mai 2023");
}

TEST_F(CsvTest, NomsEnTete) {
  struct Cas {
    std::string entete;
    std::vector<std::string> noms;
    std::vector<std::string> unites;
  } cas[] = {
      {"x;x", {"x", "x1"}, {"", ""}},
      {"x en mm;Tension en Volt", {"x", "Tension"}, {"mm", "V"}},
      // "Second" translated before the unit is cut to 4 characters.
      {"Temps en Second;Tension en Volt", {"Temps", "Tension"}, {"s", "V"}},
      {"y en mV (voie 2);Duree en Second (chrono)", {"y", "Duree"}, {"mV", "s"}},
      {"Durée (Second);Angle (degrees)", {"Duree", "Angle"}, {"s", "\u00B0"}},
      {"1abc;xaxis", {"V1abc", "t"}, {"", ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entete);
    ASSERT_TRUE(OuvreFichierImport(ecrit("n.csv", Utf8VersCp1252(c.entete) + "\n1;2\n3;4\n"))) << erreurLecture;
    EXPECT_EQ(noms(), c.noms);
    for (std::size_t i = 0; i < c.unites.size(); ++i) EXPECT_EQ(grandeurs[i]->nomUnite(), c.unites[i]);
  }
}

TEST_F(CsvTest, SansEnTeteEtCommentaires) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("s.csv", "#essai;\n#deux\n0;1;2\n1;2;3\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V2", "V3"}));
  EXPECT_EQ(G("V2")->nomUnite(), "V");
  EXPECT_EQ(pages[1]->CommentaireP, "essai - deux");
  EXPECT_DOUBLE_EQ(V("V3", 1), 3);
}

// A table of one number a line where numbers hold commas: every line a
// pair of whole numbers gives two columns (the title is the page's comment);
// pairs beside numbers without a comma ask (no: decimal commas of one
// column, the heading names the quantity; yes: two columns); commas that do
// separate (two per line, a heading with a comma, decimal points) keep the
// table's columns.
TEST_F(CsvTest, UneColonneAVirgulesDecimales) {
  const struct {
    const char* texte;
    std::vector<std::string> noms;
    const char* colonne;
    std::vector<double> valeurs;
    bool demande = false, reponse = true;
  } cas[] = {
      // One name over the rows: one column of decimal commas, nothing asked.
      {"m\n4,5\n", {"m"}, "m", {4.5}},
      {"pH\n4,52\n5,10\n6,75\n7,02\n", {"pH"}, "pH", {4.52, 5.10, 6.75, 7.02}},
      {"Comptages\n0,25\n10,31\n20,28\n30,22\n", {"Comptages"}, "Comptages", {0.25, 10.31, 20.28, 30.22}},
      {"m\n4\n4,5\n5,25\n-0,5\n", {"m"}, "m", {4, 4.5, 5.25, -0.5}},
      {"m\n4,5\n5,25\n6\n", {"m"}, "m", {4.5, 5.25, 6}},
      // No name: whole numbers around commas read two ways, the user asked.
      {"0,25\n10,31\n", {"t", "V2"}, "V2", {25, 31}, true, true},
      {"Mesures du 5 mai\n0,25\n10,31\n", {"t"}, "t", {0.25, 10.31}, true, false},
      // A heading with its unit names one quantity: decimal commas, nothing asked.
      {"m (kg)\n4\n4,5\n\n", {"m"}, "m", {4, 4.5}, false, true},
      {"m (kg)\n4,5\n5,25\n", {"m"}, "m", {4.5, 5.25}, false, true},
      {"Masses\nm (kg)\n4,5\n5,25\n", {"m"}, "m", {4.5, 5.25}, false, true},
      {"4\n4,5\n1e-3\n", {"t"}, "t", {4, 4.5, 1e-3}, true, false},
      {"Comptages\n0,25\n10,31\n7\n20,28\n", {"Comptages"}, "Comptages", {0.25, 10.31, 7, 20.28}},
      {"Mesures\nt,x\n0,1\n1,2\n", {"t", "x"}, "x", {1, 2}},
      {"m\n4,5\n1,2,3\n", {"t", "V2", "V3"}, "t", {4, 1}},
      {"m\n4,5\n1.5,2\n", {"t", "V2"}, "t", {4, 1.5}},
  };
  for (const auto& c : cas) {
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = c.reponse;
    ASSERT_TRUE(OuvreFichierImport(ecrit("une.csv", c.texte))) << c.texte << erreurLecture;
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation) > 0, c.demande) << c.texte;
    EXPECT_EQ(noms(), c.noms) << c.texte;
    ASSERT_EQ(N(), static_cast<int>(c.valeurs.size())) << c.texte;
    for (std::size_t i = 0; i < c.valeurs.size(); ++i)
      EXPECT_DOUBLE_EQ(V(c.colonne, static_cast<int>(i)), c.valeurs[i]) << c.texte;
  }
  journalHooks().reponseConfirmation = true;
  ASSERT_TRUE(OuvreFichierImport(ecrit("comptages.csv", "Mesures du 5 mai\n0,25\n10,31\n20,28\n30,22\n")));
  EXPECT_EQ(pages[1]->CommentaireP, "Mesures du 5 mai");
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(V("t", i), 10 * i);
}

// A column the heading names is the user's: kept, even with no value; one
// whose values come late stays with them. A column with neither name nor
// value is dropped only after the last one holding either (the separators
// a spreadsheet leaves at the ends of its rows); before it, it keeps the
// place of the columns that follow.
TEST_F(CsvTest, ColonneNommeeSansValeurGardee) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("c.csv", "t;x;y\n0;1;\n1;2;\n2;3;\n3;4;\n4;5;\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_TRUE(std::isnan(V("y", 4)));
  ASSERT_TRUE(OuvreFichierImport(ecrit("c.csv", "t;x;y\n0;1;\n1;2;\n2;3;\n3;4;\n4;5;6\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_DOUBLE_EQ(V("y", 4), 6);
  ASSERT_TRUE(OuvreFichierImport(ecrit("c.csv", "t;x\n0;1;;\n1;2;;\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  ASSERT_TRUE(OuvreFichierImport(ecrit("c.csv", "0\t\t3\t\n1\t\t4\t\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "V2", "V3"}));
  EXPECT_DOUBLE_EQ(V("V3", 1), 4);
}

TEST_F(CsvTest, TableauTranspose) {
  ASSERT_TRUE(OuvreFichierCSVhorizontal(ecrit("h.csv", "x (m);1;2;3\ny (m);4;5;6\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(G("y")->nomUnite(), "m");
  EXPECT_EQ(N(), 3);
  EXPECT_DOUBLE_EQ(V("y", 2), 6);
}

TEST_F(CsvTest, FichierVideOuIllisibleLaisseLeDocument) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  for (const std::string contenu : {"", "\n\n", "texte seul\n", ";\n"}) {
    EXPECT_FALSE(OuvreFichierImport(ecrit("vide.csv", contenu)));
    EXPECT_EQ(erreurLecture, "Données du fichier incorrectes");
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
    EXPECT_EQ(N(1), 2);
  }
  EXPECT_FALSE(OuvreFichierImport(dossier_.string() + "/absent.csv"));
  EXPECT_EQ(NbrePages, 1);
}

// ---- Merge ----------------------------------------------------------------------

class CsvFusionTest : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x;y\n0;1;2\n1;2;4\n2;3;6\n")));
    fenetresDocument.valeurs->setMemo({"v=x*2"});
    CompileMemoLu();
    ASSERT_NE(G("v"), nullptr);
  }
};

TEST_F(CsvFusionTest, LaFusionNeSupprimeRien) {
  ASSERT_TRUE(FusionneFichierImport(ecrit("a.csv", "t;x\n0;5\n1;6\n2;7\n3;8\n"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y", "v"}));
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(N(2), 4);
  EXPECT_DOUBLE_EQ(V("x", 3, 2), 8);
  EXPECT_DOUBLE_EQ(V("v", 3, 2), 16);  // computed on the new page
  EXPECT_TRUE(std::isnan(V("y", 0, 2)));
}

TEST_F(CsvFusionTest, ColonnesSansEnTeteDansLOrdreDesVariablesExperimentales) {
  ASSERT_TRUE(FusionneFichierImport(ecrit("a.csv", "0;10;20\n1;11;21\n")));
  EXPECT_DOUBLE_EQ(V("y", 1, 2), 21);
  EXPECT_DOUBLE_EQ(V("v", 1, 2), 22);
}

// More columns than the document's experimental variables: none is left
// out. A column without a name goes by its place, then to a new quantity;
// a named one goes under a quantity left (the user told and asked, "Non"
// leaves the document as it was), then to a new quantity of its name.
TEST_F(CsvFusionTest, ColonnesEnTropSousDeNouvellesGrandeurs) {
  ASSERT_TRUE(FusionneFichierImport(ecrit("a.csv", "0;1;2;3\n1;2;3;4\n")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y", "v", "var1"}));
  EXPECT_DOUBLE_EQ(V("var1", 1, 2), 4);
  EXPECT_TRUE(std::isnan(V("var1", 0, 1)));  // the page already there has no value of it
  journalHooks().entrees.clear();
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(FusionneFichierImport(ecrit("b.csv", "a;b;c;x\n0;1;2;3\n")));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
            std::string(messageColonnesPlacees) + "\na \u2192 t\nb \u2192 y\nc \u2192 var1\n" + questionColonnesPlacees);
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(erreurLecture, "");
  journalHooks().reponseConfirmation = true;
  ASSERT_TRUE(FusionneFichierImport(ecrit("b.csv", "a;b;c;x\n0;1;2;3\n")));
  EXPECT_EQ(NbrePages, 3);
  EXPECT_DOUBLE_EQ(V("x", 0, 3), 3);
  EXPECT_DOUBLE_EQ(V("t", 0, 3), 0);
  EXPECT_DOUBLE_EQ(V("y", 0, 3), 1);
  EXPECT_DOUBLE_EQ(V("var1", 0, 3), 2);
  ASSERT_TRUE(FusionneFichierImport(ecrit("c.csv", "a;b;c;d;x\n0;1;2;3;4\n")));
  EXPECT_DOUBLE_EQ(V("d", 0, 4), 3);  // no quantity left: its own
}

TEST_F(CsvFusionTest, ExportMultiSeriesRefuseEnFusion) {
  EXPECT_FALSE(FusionneFichierImport(ecrit("p.csv", "Run #1;Run #1;Run #1;Run #2;Run #2;Run #2\nTime (s);Position (m);Force (N);Time (s);Position (m);Force (N)\n0;1;2;0;1;2\n")));
  EXPECT_FALSE(FusionneFichierImport(ecrit("p2.txt", "x")));
  EXPECT_EQ(NbrePages, 1);
}

}  // namespace

// A table longer than a page through the transposed reader and an
// oscilloscope dump: the user is asked with the count of values left, and
// "Non" keeps nothing.
TEST_F(CsvTest, TableAuDelaDUnePageDemandee) {
  std::string ligne = "x (m)";
  for (int i = 0; i < MaxPoints + 2; ++i) ligne += ";1";
  const std::string transpose = ecrit("long.csv", ligne + "\n");
  std::string dump = "Record Length,10\n";
  for (int i = 0; i < MaxPoints + 1; ++i) dump += "0.5\n";
  const std::string oscillo = ecrit("oscillo.csv", dump);
  for (const bool oui : {true, false}) {
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = oui;
    EXPECT_EQ(OuvreFichierCSVhorizontal(transpose), oui);
    EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::confirmation).find("les 2 derni\u00E8res lignes"),
              std::string::npos);
    if (oui) {
      EXPECT_EQ(pages[1]->nmes(), MaxPoints);
    }
    journalHooks().entrees.clear();
    EXPECT_EQ(OuvreFichierImport(oscillo), oui);
    EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::confirmation).find("les 2 derni\u00E8res lignes"),
              std::string::npos);
    if (oui) {
      EXPECT_EQ(pages[1]->nmes(), MaxPoints);
    }
  }
  journalHooks().reponseConfirmation = true;
}
