// VOTables, Logger Pro, LAB, counting and CCD files.
#include "import/aide_import.h"
#include "import/ouverture.h"

namespace {

// Opens or merges small inputs, built as strings or taken from the test data, and compares the
// names, units, pages, values and sheet lines left in the global document. Builder functions
// beside the formats assemble the text or bytes, so that a test spells out little more than what
// matters to it. Merges come after a successful open, since they add pages to the document already
// there. Refusals are checked both by their message and by the document staying as it was, which
// is why several tests load a good file first.
class AutreTest : public ImportTest {};

// ---- VOTable ---------------------------------------------------------------------

TEST_F(AutreTest, VotableEphemerides) {
  ASSERT_TRUE(OuvreFichierImport(donnee("ephemerides.xml"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "tLever", "aLever", "tMeridien", "eMeridien", "tCoucher",
                                              "aCoucher", "N", "Date"}));
  EXPECT_EQ(G("t")->nomUnite(), "jour");
  EXPECT_DOUBLE_EQ(V("t", 1), 3);
  EXPECT_EQ(pages[1]->getTexteVar(IndexGrandeur("Date"), 0), "20 mars 2024");
  EXPECT_EQ(G("tLever")->fonct.expression, "instant de lever du soleil");
  // An hour is worth 15 degrees: 12 h 30 min is 12.5 h, and 12.5 * 15 = 187.5.
  EXPECT_DOUBLE_EQ(V("tMeridien", 0), 187.5);  // 12 30 00 in degrees
  EXPECT_DOUBLE_EQ(V("aLever", 0), -10.5);
  EXPECT_DOUBLE_EQ(V("eMeridien", 1), 42.5);
  EXPECT_EQ(G("eMeridien")->nomUnite(), "\u00B0");
  // The column keeps its name in the list above but its cells are NaN, which needs isnan because
  // NaN never compares equal, even to itself.
  EXPECT_TRUE(std::isnan(V("N", 0)));  // integer columns are not read
  EXPECT_EQ(pages[1]->CommentaireP, "Soleil");
}

TEST_F(AutreTest, VotableRefusees) {
  // The document the refused files must leave alone: t and x, with an empty page comment.
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  // Two foreign namespaces, one as the default and one behind a prefix, then a table with no rows,
  // then XML cut off before its closing tags. Each kind of failure has its own message.
  struct Cas {
    std::string nom, contenu, message;
  } cas[] = {
      {"autre.xml", "<VOTABLE xmlns=\"http://example.org/autre\"><TABLE/></VOTABLE>", "N'est pas un fichier Votable"},
      {"prefixe.xml", "<v:VOTABLE xmlns:v=\"http://example.org/autre\"/>", "N'est pas un fichier Votable"},
      {"vide.xml", "<vot:VOTABLE><vot:TABLE><vot:FIELD name=\"x\" datatype=\"double\"/><vot:DATA><vot:TABLEDATA/></vot:DATA></vot:TABLE></vot:VOTABLE>",
       "Données du fichier incorrectes"},
      {"pasxml.xml", "<vot:VOTABLE><vot:TR>", "Erreur de lecture du fichier"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A stale message is planted so that the comparison below passes only if this refusal wrote
    // its own.
    erreurLecture = "ancien message";
    EXPECT_FALSE(OuvreFichierImport(ecrit("v.xml", c.contenu)));
    EXPECT_EQ(erreurLecture, c.message);
    EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
    EXPECT_EQ(pages[1]->CommentaireP, "");
  }
}

// A VOTable is known by its namespace, whatever the prefix: the default
// namespace (as archives write it), a prefix of the writer's choice, the
// ephemeris service's "vot:" and the namespace-less first version all
// read the same 200 rows with their units.
TEST_F(AutreTest, VotableLueParSonEspaceDeNoms) {
  // racine is the whole opening tag and pf the prefix with its colon, or empty. The two must
  // agree, because the closing VOTABLE tag is built from pf alone. Row 7 reads 407.25 and 7e-3.
  auto table = [](const std::string& racine, const std::string& pf) {
    std::string t = "<?xml version=\"1.0\"?>\n" + racine + "\n<" + pf + "RESOURCE><" + pf + "TABLE>";
    t += "<" + pf + "FIELD name=\"lambda\" datatype=\"double\" unit=\"nm\"/>";
    t += "<" + pf + "FIELD name=\"flux\" datatype=\"float\" unit=\"W\"/>";
    t += "<" + pf + "DATA><" + pf + "TABLEDATA>";
    for (int i = 0; i < 200; ++i)
      t += "<" + pf + "TR><" + pf + "TD>" + std::to_string(400 + i) + ".25</" + pf + "TD><" + pf + "TD>" +
           std::to_string(i) + "e-3</" + pf + "TD></" + pf + "TR>\n";
    const std::string fin = pf + "VOTABLE>";
    return t + "</" + pf + "TABLEDATA></" + pf + "DATA></" + pf + "TABLE></" + pf + "RESOURCE></" + fin;
  };
  const struct {
    const char* nom;
    std::string texte;
  } cas[] = {
      {"defaut", table("<VOTABLE version=\"1.4\" xmlns=\"http://www.ivoa.net/xml/VOTable/v1.3\">", "")},
      {"vot", table("<vot:VOTABLE xmlns:vot=\"http://www.ivoa.net/xml/VOTable/v1.2\">", "vot:")},
      {"autre prefixe", table("<v:VOTABLE xmlns:v=\"http://www.ivoa.net/xml/VOTable/v1.3\">", "v:")},
      {"sans espace", table("<VOTABLE version=\"1.0\">", "")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The engine restarts for each spelling, so the 200 rows of the previous case cannot pass for
    // those of this one.
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    ASSERT_TRUE(OuvreFichierImport(ecrit("v.xml", c.texte))) << erreurLecture;
    EXPECT_EQ(noms(), (std::vector<std::string>{"lambda", "flux"}));
    EXPECT_EQ(G("lambda")->nomUnite(), "nm");
    EXPECT_EQ(G("flux")->nomUnite(), "W");
    ASSERT_EQ(N(), 200);
    for (int i = 0; i < 200; ++i) {
      EXPECT_DOUBLE_EQ(V("lambda", i), 400 + i + 0.25);
      // EXPECT_DOUBLE_EQ allows 4 units in the last place, which absorbs the difference between
      // reading "7e-3" and computing 7 * 1e-3.
      EXPECT_DOUBLE_EQ(V("flux", i), i * 1e-3);
    }
  }
  // The astropy writer's file: default namespace, two rows.
  ASSERT_TRUE(OuvreFichierImport(donnee("astropy.xml"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"x", "y"}));
  EXPECT_DOUBLE_EQ(V("y", 1), 4);
}

TEST_F(AutreTest, VotablePolaireEtFusion) {
  // LONG is a text column in degrees, minutes and seconds, written once with spaces and once with
  // bars; both separators must be read.
  const std::string v =
      "<vot:VOTABLE><vot:TABLE><vot:FIELD name=\"Target\" datatype=\"char\"/><vot:FIELD name=\"LONG\" datatype=\"char\" unit=\"d:m:s\"/>"
      "<vot:FIELD name=\"DIST\" datatype=\"double\" unit=\"au\"/><vot:DATA><vot:TABLEDATA>"
      "<vot:TR><vot:TD>Mars</vot:TD><vot:TD>-10 30 00</vot:TD><vot:TD>1.5</vot:TD></vot:TR>"
      "<vot:TR><vot:TD>Mars</vot:TD><vot:TD>11|15|00</vot:TD><vot:TD>1.6</vot:TD></vot:TR></vot:TABLEDATA></vot:DATA></vot:TABLE></vot:VOTABLE>";
  ASSERT_TRUE(OuvreFichierImport(ecrit("p.xml", v))) << erreurLecture;
  // The sign covers the whole angle: -(10 + 30/60) = -10.5, not -10 + 0.5 = -9.5. The next row
  // gives 11 + 15/60 = 11.25.
  EXPECT_DOUBLE_EQ(V("LONG", 0), -10.5);
  EXPECT_DOUBLE_EQ(V("LONG", 1), 11.25);
  EXPECT_EQ(G("DIST")->nomUnite(), "ua");
  TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
  // Nothing in the test asks for a polar graph: reading the LONG and DIST columns is enough to set
  // the option and the two coordinates.
  EXPECT_TRUE(g.OptionGraphe.test(OgPolaire));
  EXPECT_EQ(g.coordonnee[1].nomX, "LONG");
  EXPECT_EQ(g.coordonnee[1].nomY, "DIST");
  ASSERT_TRUE(FusionneFichierImport(ecrit("p2.xml", v)));
  EXPECT_EQ(NbrePages, 2);
  // Row 1 of page 2: the merge put the same table on a page of its own.
  EXPECT_DOUBLE_EQ(V("DIST", 1, 2), 1.6);
}

// The ephemeris service's units come between double quotes ("h:m:s",
// "d:m:s", "deg"): read as the same units, with the polar graph of LONG
// and DIST.
TEST_F(AutreTest, VotableUnitesEntreGuillemets) {
  // The XML parser turns &quot; into a real quote character, so the reader receives the unit with
  // its quotes and has to see through them.
  const std::string v =
      "<vot:VOTABLE><vot:TABLE><vot:FIELD name=\"RA\" datatype=\"char\" unit=\"&quot;h:m:s&quot;\"/>"
      "<vot:FIELD name=\"LONG\" datatype=\"char\" unit=\"&quot;d:m:s&quot;\"/>"
      "<vot:FIELD name=\"EL\" datatype=\"char\" unit=\"&quot;deg&quot;\"/>"
      "<vot:FIELD name=\"DIST\" datatype=\"double\" unit=\"au\"/><vot:DATA><vot:TABLEDATA>"
      "<vot:TR><vot:TD>12 30 00</vot:TD><vot:TD>-10 30 00</vot:TD><vot:TD>42.5</vot:TD><vot:TD>1.5</vot:TD></vot:TR>"
      "<vot:TR><vot:TD>06 00 00</vot:TD><vot:TD>11|15|00</vot:TD><vot:TD>-3</vot:TD><vot:TD>1.6</vot:TD></vot:TR>"
      "</vot:TABLEDATA></vot:DATA></vot:TABLE></vot:VOTABLE>";
  ASSERT_TRUE(OuvreFichierImport(ecrit("g.xml", v))) << erreurLecture;
  // Only the h:m:s column is multiplied by 15: 12.5 h gives 187.5 and 6 h gives 90, while LONG
  // stays at -10.5.
  EXPECT_DOUBLE_EQ(V("RA", 0), 187.5);
  EXPECT_DOUBLE_EQ(V("RA", 1), 90);
  EXPECT_DOUBLE_EQ(V("LONG", 0), -10.5);
  // EL is declared as text too, but its cells are plain decimal numbers, with no minutes or
  // seconds to add.
  EXPECT_DOUBLE_EQ(V("EL", 1), -3);
  for (const char* q : {"RA", "LONG", "EL"}) EXPECT_EQ(G(q)->nomUnite(), "\u00B0") << q;
  TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
  EXPECT_TRUE(g.OptionGraphe.test(OgPolaire));
  EXPECT_EQ(g.coordonnee[1].nomX, "LONG");
  EXPECT_EQ(g.coordonnee[1].nomY, "DIST");
}

// ---- Logger Pro --------------------------------------------------------------------

std::string cmbl(const std::string& ensembles) {
  // The equation names its arguments by their long names and its result by column ID. ID 3 is the
  // Velocity column written by ensemble(), so changing an ID or a name in one function breaks the
  // link with the other. Of the two constants, only g has units.
  return "<?xml version=\"1.0\"?><Document>"
         "<MathConstantValue>9.8</MathConstantValue><MathConstantUnits>m/s2</MathConstantUnits>"
         "<MathConstantEditable>1</MathConstantEditable><MathConstantName>g</MathConstantName>"
         "<MathConstantValue>3.14</MathConstantValue><MathConstantEditable>1</MathConstantEditable>"
         "<MathConstantName>pi</MathConstantName>" +
         ensembles +
         "<DataSourceServer><CalcColumnSource2><CalcEquation>\"derivative\"(\"Position\",\"Time\")</CalcEquation>"
         "<CalcOutColumnID>3</CalcOutColumnID></CalcColumnSource2></DataSourceServer></Document>";
}

std::string ensemble(const std::string& nom, const std::string& cellules) {
  // The same cells serve Time, Position and Inverse, so x equals t on every row. The other columns
  // are special cases: a short name, 1/V, that cannot serve as a quantity name, clock times that
  // are not numbers, and a Velocity column with no values, left to its equation.
  return "<DataSet><DataSetName>" + nom +
         "</DataSetName>"
         "<DataColumn><DataObjectName>Time</DataObjectName><DataObjectShortName>t</DataObjectShortName><ID>1</ID>"
         "<ColumnUnits>second</ColumnUnits><ColumnCells>" + cellules + "</ColumnCells></DataColumn>"
         "<DataColumn><DataObjectName>Position</DataObjectName><DataObjectShortName>x</DataObjectShortName><ID>2</ID>"
         "<ColumnUnits>m</ColumnUnits><ColumnCells>" + cellules + "</ColumnCells></DataColumn>"
         "<DataColumn><DataObjectName>Inverse</DataObjectName><DataObjectShortName>1/V</DataObjectShortName><ID>4</ID>"
         "<ColumnCells>" + cellules + "</ColumnCells></DataColumn>"
         "<DataColumn><DataObjectName>Heure</DataObjectName><DataObjectShortName>h</DataObjectShortName><ID>5</ID>"
         "<ColumnCells>10:00:00Z 10:00:01Z</ColumnCells></DataColumn>"
         "<DataColumn><DataObjectName>Velocity</DataObjectName><DataObjectShortName>v</DataObjectShortName><ID>3</ID>"
         "<ColumnCells></ColumnCells></DataColumn></DataSet>";
}

TEST_F(AutreTest, LoggerPro) {
  // The second set separates its cells with a line feed and a tab, and must still give three rows.
  ASSERT_TRUE(OuvreFichierImport(ecrit("l.cmbl", cmbl(ensemble("Essai 1", "0 1 2 3") + ensemble("Essai 2", "4\n5\t6"))))) << erreurLecture;
  // 1/V is renamed invV; the clock column h and the constant pi are not taken. v has no cells in
  // the file and comes after the constant.
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "invV", "g", "v"}));
  EXPECT_EQ(G("t")->nomUnite(), "s");
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->CommentaireP, "Essai 2");
  EXPECT_DOUBLE_EQ(V("x", 2, 2), 6);
  // Constants are kept per page, in an array indexed by the quantity's own index.
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[IndexGrandeur("g")], 9.8);
  // The quoted long names are the columns' names, however short.
  EXPECT_EQ(memo(), (std::vector<std::string>{"v=diff(x,t)"}));
  ASSERT_TRUE(FusionneFichierImport(ecrit("l2.cmbl", cmbl(ensemble("Essai 3", "7 8 9")))));
  EXPECT_EQ(NbrePages, 3);
  // Emptied so that the last error found below can only come from the refused merge.
  journalHooks().entrees.clear();
  EXPECT_FALSE(FusionneFichierImport(ecrit("l3.cmbl", "pas du xml")));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Erreur de lecture du fichier");
  EXPECT_EQ(NbrePages, 3);
  // A failed merge adds neither a page nor a quantity.
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "invV", "g", "v"}));
}

// Calculated columns: one whose values the file holds is read as data, its
// equation kept as a comment (not a second definition of v); one without
// values becomes a sheet line in the program's names.
TEST_F(AutreTest, LoggerProColonnesCalculees) {
  ASSERT_TRUE(OuvreFichierImport(donnee("calculee.cmbl"))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "v", "a"}));
  ASSERT_EQ(N(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(V("v", i), 0.2 * i) << i;
  EXPECT_EQ(G("v")->nomUnite(), "m/s");
  // The leading apostrophe makes a line a comment. v has it because its values came from the file;
  // a has none, so it is computed.
  EXPECT_EQ(memo(), (std::vector<std::string>{"'v=diff(x,t)", "a=diff(v,t)"}));
  // v grows by 0.2 a row while t grows by 0.1, a slope of 2 on every row, ends included. The
  // tolerance covers the rounding left by the numerical derivative.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(V("a", i), 2, 1e-9) << i;  // v = 2t
}

// ---- LAB ---------------------------------------------------------------------------

std::string vecteur(int id, int unite, const std::string& nom, const std::string& valeurs, int n) {
  // \xE9 is é as a single Latin-1 byte, not UTF-8. The count n is written as given, without being
  // compared with valeurs, which lets a test announce more points than it supplies.
  return "[vecteur]\r\noid=" + std::to_string(id) + "\r\nunit\xE9=" + std::to_string(unite) + "\r\nnom=\"" + nom +
         "\"\r\npoints=" + std::to_string(n) + "\r\n" + valeurs + "\r\n";
}
// a and b are the oid of the vectors for x and y, so the vectors must carry those same numbers.
std::string courbe(int id, int a, int b) {
  return "[courbe]\r\noid=" + std::to_string(id) + "\r\nvx=" + std::to_string(a) + "\r\nvy=" + std::to_string(b) + "\r\n";
}
std::string unite(int id, const std::string& symbole, const std::string& grandeur) {
  return "[unit\xE9]\r\noid=" + std::to_string(id) + "\r\nsymbole=\"" + symbole + "\"\r\ngrandeur=\"" + grandeur + "\"\r\n";
}

TEST_F(AutreTest, LabDeuxCourbesPartageantT) {
  // The curves point to separate time vectors, 2 and 3, holding the same values, so a single t and
  // a single page come out. The description mixes two encodings of é, \x82 from the DOS code pages
  // and \xE9 from Latin-1, and both become a plain e. The final e is written \x65 because a letter
  // e right after \xE9 would be taken as another hexadecimal digit.
  const std::string f = unite(1, "s", "") + unite(2, "m", "x") + unite(3, "m", "y") +
                        vecteur(1, 2, "x", "1 2 3 0", 4) + vecteur(2, 1, "temps", "0 1 2 0", 4) +
                        vecteur(3, 1, "temps", "0 1 2 0", 4) + vecteur(4, 3, "y", "4 5 6 0", 4) + courbe(1, 2, 1) +
                        courbe(2, 3, 4) + "[mod\xE8le]\r\ndescription=\"chute \x82tudi\xE9\x65\"\r\n[Calcul]\r\nv;dx/dt;commentaire\r\n";
  ASSERT_TRUE(OuvreFichierImport(ecrit("a.lab", f))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_EQ(G("t")->nomUnite(), "s");
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(N(), 3);  // the trailing row of zeros is removed
  EXPECT_DOUBLE_EQ(V("y", 2), 6);
  // The calculation line v;dx/dt;commentaire has its first semicolon turned into an equals sign
  // and its second into an underscore, and is kept as a comment.
  EXPECT_EQ(memo(), (std::vector<std::string>{"'chute etudiee", "'v=dx/dt_commentaire"}));
}

TEST_F(AutreTest, LabDeuxEssais) {
  // Same names but different times, 0 1 against 0 2: the curves cannot share one t, so each gets
  // its own page.
  const std::string f = unite(1, "s", "t") + unite(2, "m", "x") + vecteur(1, 1, "t", "0 1", 2) + vecteur(2, 2, "x", "1 2", 2) +
                        vecteur(3, 1, "t", "0 2", 2) + vecteur(4, 2, "x", "3 4", 2) + courbe(1, 1, 2) + courbe(2, 3, 4);
  ASSERT_TRUE(OuvreFichierImport(ecrit("b.lab", f))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"}));
  ASSERT_EQ(NbrePages, 2);
  EXPECT_DOUBLE_EQ(V("x", 1, 2), 4);
}

TEST_F(AutreTest, LabEndommages) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;2\n")));
  // Announces a billion points but holds two values, then stops.
  const std::string coupe = unite(1, "s", "t") + "[vecteur]\r\noid=1\r\nunit\xE9=1\r\npoints=1000000000\r\n1 2";
  // After the cut file come a text that is not LAB at all, a vector with a high oid and no curve,
  // and a curve whose second vector holds one value where two are announced.
  for (const std::string& f : {coupe, std::string("rien"), unite(1, "s", "t") + vecteur(700, 1, "t", "1 2", 2),
                               vecteur(1, 0, "t", "1 2", 2) + vecteur(2, 0, "x", "1", 2) + courbe(1, 1, 2)}) {
    const bool ok = OuvreFichierImport(ecrit("c.lab", f));
    // Either answer is accepted in this loop: the reader has to return, and after a refusal the
    // names must still be t and x.
    if (!ok) { EXPECT_EQ(noms(), (std::vector<std::string>{"t", "x"})); }
  }
  EXPECT_FALSE(OuvreFichierImport(ecrit("d.lab", coupe)));
  journalHooks().entrees.clear();
  EXPECT_FALSE(FusionneFichierImport(ecrit("e.lab", coupe)));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Impossible de fusionner des fichiers LAB");
}

TEST_F(AutreTest, LabVecteursSansUnite) {
  // Unit 0 matches no unit record, and the vectors' own names are kept whole: temps stays temps
  // here, where the test with two curves gets t.
  const std::string f = vecteur(1, 0, "temps", "0 1 2", 3) + vecteur(2, 0, "posi", "1 2 3", 3) + courbe(1, 1, 2);
  ASSERT_TRUE(OuvreFichierImport(ecrit("f.lab", f))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"temps", "posi"}));
  EXPECT_DOUBLE_EQ(V("posi", 2), 3);
}

// ---- Counting and CCD ---------------------------------------------------------------

std::string records(std::initializer_list<unsigned> v) {
  // Writes 16-bit words, low byte first: 100 becomes 64 00 in hexadecimal. Values must not exceed
  // 65535, as higher bits are lost.
  std::string r;
  for (unsigned x : v) {
    r += static_cast<char>(x & 0xFF);
    r += static_cast<char>(x >> 8);
  }
  return r;
}

TEST_F(AutreTest, Comptage) {
  // The first two words are d and dt. The sixth is the N of the first count and the counts follow,
  // so 3 then 12 make a single row with N = 3 and F = 12.
  ASSERT_TRUE(OuvreFichierImport(ecrit("a.cpt", records({100, 60, 0, 0, 0, 3, 12})))) << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"N", "F", "d", "dt"}));
  EXPECT_EQ(G("d")->nomUnite(), "mm");
  // Indexes 2 and 3 are the places of d and dt in the list of names above.
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[2], 100);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[3], 60);
  EXPECT_EQ(N(), 1);
  EXPECT_DOUBLE_EQ(V("N", 0), 3);
  EXPECT_DOUBLE_EQ(V("F", 0), 12);
  // Four counts starting from N = 0, so the last row has N = 0 + 3 = 3. Its count, 65535, must
  // stay positive, and the odd byte at the end is ignored.
  ASSERT_TRUE(FusionneFichierImport(ecrit("b.cpt", records({1, 2, 0, 0, 0, 0, 5, 6, 7, 65535}) + "x")));
  EXPECT_EQ(N(2), 4);
  EXPECT_DOUBLE_EQ(V("N", 3, 2), 3);
  EXPECT_DOUBLE_EQ(V("F", 3, 2), 65535);
  // Six words are a header without any count, which is refused.
  EXPECT_FALSE(FusionneFichierImport(ecrit("c.cpt", records({1, 2, 0, 0, 0, 0}))));
  EXPECT_EQ(erreurLecture, "Impossible d'ajouter le fichier");
  EXPECT_EQ(NbrePages, 2);
}

TEST_F(AutreTest, ComptageFusionIncompatible) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x;y;z\n0;1;2;3\n1;2;3;4\n")));
  // Both sides have four quantities, so an equal number of them is not enough for a merge.
  EXPECT_FALSE(FusionneFichierImport(ecrit("b.cpt", records({1, 2, 0, 0, 0, 0, 5}))));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Fichiers incompatibles");
  EXPECT_EQ(NbrePages, 1);
}

std::string eps(const std::string& signature, const std::string& sommets) {
  std::string r = "%!PS\r\n%%\r\n%%\r\n%% " + signature + "\r\n";
  for (int i = 0; i < 15; ++i) r += "%\r\n";
  return r + sommets;
}

TEST_F(AutreTest, ProfilCCD) {
  // 302 and 303 give pixels 0 and 1; 304 gives 1 again (skipped); 322 gives 10.
  ASSERT_TRUE(OuvreFichierImport(ecrit("a.eps", eps("Vesmar", "302 1712 l\r\n303 2315 l\r\n304 2000 l\r\nx y\r\n322 1800 l\r\n330 1800 l\r\n"))))
      << erreurLecture;
  EXPECT_EQ(noms(), (std::vector<std::string>{"x", "L"}));
  // The line "x y" is passed over as well, so the vertices at 302, 303, 322 and 330 are the four
  // stored.
  ASSERT_EQ(N(), 3);  // four stored, the last one not kept
  EXPECT_DOUBLE_EQ(V("x", 1), 1);
  // The height 2315 is shifted and scaled into L: 602.0758 / 6.024724314, about 99.93.
  EXPECT_NEAR(V("L", 1), (2315 - 1712.9242) / 6.024724314, 1e-12);
  EXPECT_DOUBLE_EQ(V("x", 2), 10);
  journalHooks().entrees.clear();
  EXPECT_FALSE(FusionneFichierImport(ecrit("b.eps", eps("autre", "302 1712\r\n"))));
  // No box of its own: the caller shows erreurLecture, one box saying why.
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::message), "");
  EXPECT_EQ(erreurLecture, "Ce n'est pas un fichier CCD\nImpossible d'ajouter le fichier");
  // Opened, not merged: the same box.
  EXPECT_FALSE(OuvreFichierImport(ecrit("d.eps", eps("autre", "302 1712\r\n"))));
  EXPECT_EQ(erreurLecture, "Ce n'est pas un fichier CCD\nImpossible d'ajouter le fichier");
  // The right signature does not suffice: a lone vertex line without its final l is refused, and
  // the document keeps its one page.
  EXPECT_FALSE(FusionneFichierImport(ecrit("c.eps", eps("Vesmar", "302 1712\r\n"))));
  EXPECT_EQ(NbrePages, 1);
}

}  // namespace
