// Text tables into documents: separator detection, headings, data lines,
// dates and times, constants, sections, the recognised sources, tables added
// as pages, points and columns, and the faults of the older importer.
#include "docfiles/aide_echange.h"
#include "numeric/litnombre.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "docfiles/cellules.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/utf8.h"

namespace {

namespace fs = std::filesystem;
using aide::EchangeTest;
using aide::NaNd;
using aide::Q;
using aide::val;

// ---- Separator ------------------------------------------------------------------------

TEST_F(EchangeTest, DetectionDuSeparateur) {
  const struct {
    std::vector<std::string> lignes;
    TformatSepare mode;
    char sep;
  } cas[] = {
      {{"t x", "1,5;2,0", "3;4"}, sSemiColon, ';'},
      {{"t x", "1.5,2.0", "3,4"}, sComma, ','},
      // Semicolons whatever the decimal mark (a names line in blank mode
      // would be cut at its accented letters).
      {{"t x", "1;2", "3;4"}, sSemiColon, ';'},
      {{"t x", "1.5;2.5", "3;4"}, sSemiColon, ';'},
      {{"t x", "1,5 2,0", "3 4"}, sBlanc, ' '},
      {{"t\tx", "1\t2", "3\t4"}, sTab, '\t'},
      // A names line and one row: a table too.
      {{"t\tx", "1\t2"}, sTab, '\t'},
      {{"t;x", "1.5;2"}, sSemiColon, ';'},
      {{"t"}, sBlanc, '\t'},
  };
  for (const auto& c : cas) {
    FormDDE.donnees = c.lignes;
    FormDDE.DetecteSeparateur();
    EXPECT_EQ(FormDDE.avecTab, c.mode) << c.lignes[1];
    EXPECT_EQ(FormDDE.separateurCSV, c.sep) << c.lignes[1];
  }
}

// ---- Headings -------------------------------------------------------------------------

TEST_F(EchangeTest, LignesDEntete) {
  const struct {
    TformatSepare mode;
    char sep;
    const char* ligne;
    bool parDefaut;
    std::vector<std::string> noms, unites;
  } cas[] = {
      {sTab, '\t', "t (s)\tx (m)", false, {"t", "x"}, {"s", "m"}},
      {sTab, '\t', "t[s]\tx[m]", false, {"t", "x"}, {"s", "m"}},
      {sTab, '\t', "Temps in s", false, {"Temps"}, {"s"}},
      {sTab, '\t', "\tU", true, {"x0", "U"}, {"", ""}},
      {sTab, '\t', "Magnum\ty", false, {"x", "y"}, {"", ""}},
      {sBlanc, ' ', "t/s", true, {"t"}, {"s"}},
      {sBlanc, ' ', "t (s) x (m)", true, {"t", "x"}, {"s", "m"}},
      {sBlanc, ' ', "t/s x/m", true, {"t"}, {"s x/m"}},
      // A trailing separator gives no empty last field in every mode.
      {sSemiColon, ';', "t;x;y;", true, {"t", "x", "y"}, {"", "", ""}},
      {sComma, ',', "t(s),x(m),", true, {"t", "x"}, {"s", "m"}},
      {sTab, '\t', "t\tx\t", true, {"t", "x"}, {"", ""}},
  };
  for (const auto& c : cas) {
    FormDDE.avecTab = c.mode;
    FormDDE.separateurCSV = c.sep;
    std::vector<std::string> noms, unites;
    FormDDE.DecodeEntete(c.ligne, noms, unites, c.parDefaut);
    EXPECT_EQ(noms, c.noms) << c.ligne;
    EXPECT_EQ(unites, c.unites) << c.ligne;
  }
}

TEST_F(EchangeTest, NomsEnDoubleEtIncertitudes) {
  ASSERT_TRUE(importe({"x|y|x|sigma_x|sigma_z", "1|2|3|0,1|5", "4|5|6|0,2|7", "7|8|9|0,3|9"}));
  EXPECT_TRUE(Q("x2"));
  EXPECT_TRUE(Q("sigma_z"));
  EXPECT_EQ(NbreVariabExp, 4);
  EXPECT_DOUBLE_EQ(val(1, "x2", 1), 6);
  EXPECT_DOUBLE_EQ(pages[1]->IncertVar[IndexNom("x")][1], 0.2);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 4);
  EXPECT_DOUBLE_EQ(val(1, "sigma_z", 2), 9);
}

// Numbers alone on their lines, some with a comma, read alike from a .txt
// file and from the clipboard: one name over them is one column of
// decimals, nothing asked; without a name (nothing, or a title) pairs of
// whole numbers read two ways and the user is asked (yes: two columns, a
// plain line's second value missing; no: one column of decimals); a
// decimal that cannot be a pair gives one column.
TEST_F(EchangeTest, VirgulesLuesDeLaMemeFacon) {
  const double nan = std::nan("");
  const struct {
    std::vector<std::string> lignes;
    bool demande, reponse;
    std::vector<std::vector<double>> colonnes;
  } cas[] = {
      {{"Comptages", "0,25", "10,31", "20,28", "30,22"}, false, true, {{0.25, 10.31, 20.28, 30.22}}},
      {{"pH", "4,52", "5,10", "6,75", "7,02"}, false, true, {{4.52, 5.10, 6.75, 7.02}}},
      {{"Mesures du 5 mai", "0,25", "10,31", "7", "20,28"}, true, true, {{0, 10, 7, 20}, {25, 31, nan, 28}}},
      {{"Mesures du 5 mai", "0,25", "10,31", "7", "20,28"}, true, false, {{0.25, 10.31, 7, 20.28}}},
      {{"0,25", "10,31"}, true, true, {{0, 10}, {25, 31}}},
      {{"m", "4,5", "5,25", "6"}, false, true, {{4.5, 5.25, 6}}},
      {{"m", "4,5", "5,25E3", "6"}, false, true, {{4.5, 5250, 6}}},
  };
  for (const auto& c : cas)
    for (const bool parFichier : {true, false}) {
      TearDown();
      SetUp();
      journalHooks().reponseConfirmation = c.reponse;
      std::string t;
      for (const std::string& l : c.lignes) t += l + "\r\n";
      const std::string nom = JoinChemin(RepertoireTempPrive(), "virgules.txt");
      bool lu;
      if (parFichier) {
        FILE* f = std::fopen(nom.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
        lu = FormDDE.ImporteFichierTableur(nom);
      } else {
        journalHooks().pressePapier = t;
        lu = FormDDE.ImportePressePapier();
      }
      const std::string quoi = c.lignes.front() + " " + c.lignes.back() + (parFichier ? " fichier" : " presse-papiers") + (c.reponse ? " oui" : " non");
      ASSERT_TRUE(lu) << quoi;
      EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation) > 0, c.demande) << quoi;
      ASSERT_EQ(NbreVariabExp, static_cast<int>(c.colonnes.size())) << quoi;
      ASSERT_EQ(pages[1]->nmes(), static_cast<int>(c.colonnes[0].size())) << quoi;
      for (std::size_t k = 0; k < c.colonnes.size(); ++k)
        for (std::size_t i = 0; i < c.colonnes[k].size(); ++i) {
          const double v = pages[1]->ValeurVar[indexVariabExp[k]][i], attendu = c.colonnes[k][i];
          EXPECT_TRUE(std::isnan(attendu) ? std::isnan(v) : std::fabs(v - attendu) < 1e-12)
              << quoi << " colonne " << k << " ligne " << i << " : " << v;
        }
    }
}

// ---- Import into a new document ------------------------------------------------------

TEST_F(EchangeTest, PressePapierNouveauDocument) {
  journalHooks().pressePapier = texte({"t|x", "s|m", "0|1", "1|2"});
  ASSERT_TRUE(FormDDE.ImportePressePapier());
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_EQ(Q("t")->nomUnite(), "s");
  EXPECT_EQ(Q("x")->nomUnite(), "m");
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 2);
  EXPECT_EQ(ModeAcquisition, acqPressePapier);
  EXPECT_TRUE(FormDDE.donnees.empty());
  EXPECT_TRUE(ModifFichier);
}

TEST_F(EchangeTest, LigneDeProgrammeEnregistree) {
  const std::string prog = chemin("ACQ.EXE");
  aide::ecrit(prog, "#!/bin/sh\n");
  fs::permissions(prog, fs::perms::owner_all);
  const std::string premiere = prog;
  FormDDE.donnees = {premiere, "t\tx", "s\tm", "0\t1", "1\t2"};
  ASSERT_TRUE(FormDDE.ImporteDonnees());
  EXPECT_EQ(ProgrammeAcquisition, prog);
  EXPECT_TRUE(ListeAcquisition.empty());  // the user's list is the options' alone
  EXPECT_EQ(pages[1]->nmes(), 2);
  // A line ending in .exe that names no executable is not a program.
  ProgrammeAcquisition.clear();
  FormDDE.donnees = {"C:\\PROG\\ACQ.EXE", "t\tx", "0\t1", "1\t2"};
  ASSERT_TRUE(FormDDE.ImporteDonnees());
  EXPECT_TRUE(ProgrammeAcquisition.empty());
  EXPECT_EQ(pages[1]->nmes(), 2);
}

// A text under values: further in a row, a cell without value (told); as
// the row's first cell, a label that ends the table (the lines left told).
TEST_F(EchangeTest, LignesDeDonnees) {
  ASSERT_TRUE(importe({"a|b|c", "0|0|0", "1,5|2k|abc", "3|3,5 mV|1", "abc|2|3", "x|y|z", "4|4|4"}));
  ASSERT_EQ(pages[1]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(1, "a", 1), 1.5);
  EXPECT_DOUBLE_EQ(val(1, "b", 1), 2000);
  EXPECT_TRUE(std::isnan(val(1, "c", 1)));
  EXPECT_DOUBLE_EQ(val(1, "b", 2), 3.5);
  bool illisible = false, nonLues = false;
  for (const auto& e : journalHooks().entrees) {
    illisible = illisible || e.texte.find("1 cellule(s) illisible(s)") != std::string::npos;
    nonLues = nonLues || e.texte.find("3 ligne(s) non lue(s)") != std::string::npos;
  }
  EXPECT_TRUE(illisible);
  EXPECT_TRUE(nonLues);
}

TEST_F(EchangeTest, ModeBlancTexteApresLeDernierNombre) {
  ASSERT_TRUE(importe({"a b c", "0 0 0", "1 2 x", "3 4 5"}));
  ASSERT_EQ(pages[1]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(1, "b", 1), 2);
  EXPECT_TRUE(std::isnan(val(1, "c", 1)));
}

// A date column and a time column: the date's column becomes t, in
// seconds from the first row, a text quantity Date keeps the dates, the
// time stays; the sheet gets no line (a second t would not compile) and
// the graph shows T against t.
TEST_F(EchangeTest, DatesEtHeures) {
  ASSERT_TRUE(importe({"Date|Heure|T", "12/03/2024|10:15:00|3,2", "13/03/2024|10:16:00|3,4",
                       "14/03/2024|12:00:00|3,5"}));
  EXPECT_EQ(grandeurs[0]->nom, "t");
  EXPECT_EQ(Q("t")->nomUnite(), "s");
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 86400 + 60);
  EXPECT_DOUBLE_EQ(val(1, "t", 2), 2 * 86400 + 6300);
  EXPECT_EQ(Q("Date")->fonct.genreC, g_texte);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("Date"), 0), "12 mars 2024");
  EXPECT_NEAR(val(1, "Heure", 2), 0.5, 1e-12);
  EXPECT_EQ(Q("Heure")->FormatU, fTime);
  EXPECT_EQ(memo().find("t="), std::string::npos) << memo();
  auto& g = fenetresDocument.grapheVariab->Graphe(1);
  EXPECT_EQ(g.coordonnee[1].nomX, "t");
  EXPECT_EQ(g.coordonnee[1].nomY, "T");
  EXPECT_TRUE(mondesImportes.modifie);
}

// "12/03/2024" reads as well 3 December (month/day), but every row is the
// same day (t the same either way): read day/month without a question (a
// "yes" would have turned it month/day).
TEST_F(EchangeTest, DateEtHeureCollees) {
  journalHooks().reponseConfirmation = true;
  const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
  ASSERT_TRUE(importe({"d|y", "12/03/2024 10:15:00|3,2", "12/03/2024 12:00:00|3,4", "x|y"}));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), questions);
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 6300);
  EXPECT_EQ(Q("d")->FormatU, fDateTime);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("d"), 1), "12 mars 2024 12:00:00");
}

TEST_F(EchangeTest, BlocDeConstantes) {
  ASSERT_TRUE(importe({"t|x", "0|1", "1|2", "", "m", "g", "0,25"}));
  ASSERT_TRUE(Q("m"));
  EXPECT_EQ(Q("m")->genreG, Constante);
  EXPECT_EQ(Q("m")->nomUnite(), "g");
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[IndexNom("m")], 0.25);
}

TEST_F(EchangeTest, SansEnteteDialogueEtDictionnaire) {
  int appels = 0;
  dialogueNomsColonnes = [&] { ++appels; };
  ASSERT_TRUE(importe({"1|2|3", "4|5|6"}));
  EXPECT_EQ(appels, 1);
  ASSERT_EQ(NbreVariabExp, 3);
  EXPECT_EQ(grandeurs[0]->nom, "var1");
  EXPECT_EQ(grandeurs[2]->nom, "var3");
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_DOUBLE_EQ(val(1, "var3", 1), 6);
}

TEST_F(EchangeTest, TitreSansTabulationCommentaire) {
  // The tab-separated table whose only heading is a title without TAB: its
  // columns without names, the title the page's comment (as the .csv
  // reader reads it).
  documentType();
  EXPECT_TRUE(importe({"Mesures du jour", "1\t2", "3\t4"}));
  ASSERT_EQ(NbreVariabExp, 2);
  EXPECT_EQ(pages[1]->CommentaireP, "Mesures du jour");
  EXPECT_DOUBLE_EQ(val(1, "var2", 1), 4);
}

// ---- Sections ------------------------------------------------------------------------

TEST_F(EchangeTest, Sections) {
  ASSERT_TRUE(importe({"x|y", "m|V", "1|2", "2|3", "3|4", "&2 REPERE", "12,5\tdébut", "5\tfin",
                       "&9 INCERT", "0,1 0,2", "0,3 0,4", "0,5 0,6", "7", "8", "9", "10", "11", "12",
                       "&2 INCERT FONCT", "0.1", "0.2", "&5 INCERT FONCT", "a", "b", "c", "d", "e",
                       "&2 NOMY", "x", "y", "&1 Grille", "1", "&2 ECHELLE", "a", "b", "&1 ORTHO", "1"}));
  Tpage& p = *pages[1];
  ASSERT_EQ(p.ListeRepere.size(), 1u);
  EXPECT_DOUBLE_EQ(p.ListeRepere[0].Valeur, 12.5);
  EXPECT_EQ(p.ListeRepere[0].Texte, "début");
  EXPECT_DOUBLE_EQ(p.IncertVar[IndexNom("y")][1], 0.4);
  EXPECT_EQ(p.nmes(), 3);  // the uncertainties past the page are not stored
  // Only the quantities that exist take an expression: x then y of the 5.
  EXPECT_EQ(Q("x")->IncertCalcA.expression, "a");
  EXPECT_EQ(Q("y")->IncertCalcA.expression, "b");
  auto& g = fenetresDocument.grapheVariab->Graphe(1);
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
  EXPECT_TRUE(g.coordonnee[3].nomY.empty());
  EXPECT_TRUE(g.OptionGraphe.test(OgQuadrillage));
  EXPECT_TRUE(g.OptionGraphe.test(OgOrthonorme));
}

TEST_F(EchangeTest, VariableTexte) {
  ASSERT_TRUE(importe({"x|n", "1|0", "2|0", "3|0", "&4 VARIAB_TEXTE", "n", "un", "deux", "trois",
                       "&4 VARIAB_TEXTE", "w", "a", "b", "c", "&1 Grille", "0"}));
  EXPECT_EQ(Q("n")->fonct.genreC, g_texte);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("n"), 2), "trois");
  EXPECT_FALSE(fenetresDocument.grapheVariab->Graphe(1).OptionGraphe.test(OgQuadrillage));
}

// ---- Recognised sources --------------------------------------------------------------

TEST_F(EchangeTest, ExportOscilloscope) {
  ASSERT_TRUE(importe({"Essai", "TIME STEP:", "50=1ms", "VOLTAGE STEP:", "CH1:32=1V", "CH2:32=2V",
                       "0 40 64", "1 48 72", "2 56 80"}));
  EXPECT_DOUBLE_EQ(FormDDE.CoeffTempsVellman, 0.001 / 50);
  EXPECT_EQ(FormDDE.ZeroVellman, 128);
  EXPECT_DOUBLE_EQ(val(1, "t", 2), 2 * 0.001 / 50);
  EXPECT_DOUBLE_EQ(val(1, "V1", 1), (48 - 128) * (1.0 / 32));
  EXPECT_DOUBLE_EQ(val(1, "V2", 1), (72 - 128) * (2.0 / 32));
  EXPECT_EQ(Q("V1")->nomUnite(), "V");
}

TEST_F(EchangeTest, ExportMinMax) {
  ASSERT_TRUE(importe({"MIN=0", "MAX=5 SCALE=1", "DEF=\"temps\" t / s \"tension\" U / V", "0 1",
                       "1 2", "2 4"}));
  EXPECT_EQ(Q("U")->nomUnite(), "V");
  EXPECT_EQ(Q("t")->fonct.expression, "temps");
  EXPECT_DOUBLE_EQ(val(1, "U", 2), 4);
}

TEST_F(EchangeTest, Pointages) {
  ASSERT_TRUE(importe({"Pointages du 3 mars", "t;x;y;", "0;1,5;2", "0,04;1,6;2,1"}));
  EXPECT_EQ(NbreVariabExp, 3);  // no x3 from the trailing separator
  EXPECT_EQ(Q("x")->nomUnite(), "m");
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 0.04);
  EXPECT_EQ(pages[1]->CommentaireP, "Pointages du 3 mars");
}

TEST_F(EchangeTest, LoggerPro) {
  ASSERT_TRUE(importe({"Vernier Format 2", "Essai", "Classe", "t|P", "Temps|Pression", "s|kPa",
                       "", "0|101", "1|102"}));
  EXPECT_EQ(Q("P")->nomUnite(), "kPa");
  EXPECT_EQ(Q("P")->fonct.expression, "Pression");
  EXPECT_DOUBLE_EQ(val(1, "P", 1), 102);
  EXPECT_NE(memo().find("'Essai"), std::string::npos);
}

TEST_F(EchangeTest, TableauIndex) {
  ASSERT_TRUE(importe({"Mesures", "---------------------", "Index  v (V)  i (mA)", "---------------",
                       "1 0.5 10", "2 1.0 20", "Index", "3 1.5 30"}));
  EXPECT_EQ(NbreVariabExp, 2);  // the index column was removed
  ASSERT_TRUE(Q("vV"));
  EXPECT_EQ(Q("vV")->nomUnite(), "V");
  EXPECT_EQ(Q("imA")->nomUnite(), "A");
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(1, "imA", 2), 30);
  // The same table in a file of several blocks, its first run of dashes
  // across the first block boundary (the first pass looks for it).
  std::string octets = "Mesures" + std::string((std::size_t{1} << 18) - 12, ' ') +
                       "\n---------------------\nIndex  v (V)  i (mA)\n----------\n";
  ASSERT_LT(octets.find("------------"), std::size_t{1} << 18);
  ASSERT_GT(octets.find("------------") + 12, std::size_t{1} << 18);
  ASSERT_EQ(octets.find("------------", octets.find("Index")), std::string::npos);
  for (int k = 1; k <= 40000; ++k)
    octets += std::to_string(k) + " " + std::to_string(k) + ".5 " + std::to_string(10 * k) + "\n";
  aide::ecrit(chemin("index.txt"), octets);
  ASSERT_TRUE(LitFichier(chemin("index.txt"), false));
  EXPECT_EQ(NbreVariabExp, 2);
  ASSERT_TRUE(Q("imA"));
  EXPECT_EQ(pages[1]->nmes(), 40000);
  EXPECT_DOUBLE_EQ(val(1, "imA", 39999), 400000);
  EXPECT_DOUBLE_EQ(val(1, "vV", 39999), 40000.5);
}

// ---- Files -----------------------------------------------------------------------------

TEST_F(EchangeTest, FichierUtf8OuWindows1252) {
  const std::string utf8 = chemin("a.txt"), ansi = chemin("b.csv");
  aide::ecrit(utf8, "T\t\xC3\xA9tat\n\xC2\xB0" "C\t\n1\t2\n3\t4\n");
  aide::ecrit(ansi, "T;\xE9tat\n\xB0" "C;\n1,5;2\n3;4\n");
  for (const auto& nom : {utf8, ansi}) {
    ASSERT_TRUE(LitFichier(nom, false)) << nom;
    ASSERT_TRUE(Q("etat")) << nom;  // é is no letter of a name
    EXPECT_EQ(Q("T")->nomUnite(), "\u00B0C") << nom;
    EXPECT_EQ(ModeAcquisition, acqFichier);
    EXPECT_EQ(nomFichierDocument, nom);
  }
}

// A table of numbers written in every usual way, through File > Open: each
// value is std::from_chars's to the bit (the exact reading of the usual
// numbers and the general one agree), and the rows are counted whatever
// break ends them (CR LF, LF, a CR alone, on any byte of a 16-byte group).
TEST_F(EchangeTest, ValeursAuBitPresEtSautsDeLigne) {
  const char* formes[] = {"%.17g", "%.3f", "%.15E", "%.6e", "%.0f", "%.12f", "%.1f"};
  std::string texte = "a;b;c\r\n";
  std::vector<std::array<std::string, 3>> lignes;
  const char* sauts[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 3000; ++i) {
    std::array<std::string, 3> l;
    for (int c = 0; c < 3; ++c) {
      char t[64];
      const double x = (i % 2 ? -1 : 1) * std::ldexp(1.0 + 0.37 * ((i * 7 + c) % 101), (i * 13 + c * 5) % 90 - 45);
      std::snprintf(t, sizeof t, formes[(i + c) % 7], x);
      std::string champ = t;
      std::erase(champ, '+');  // a '+' takes the reader's other way
      l[static_cast<std::size_t>(c)] = champ;
    }
    texte += l[0] + ";" + l[1] + ";" + l[2] + std::string(i % 5 == 0 ? "" : " ") + sauts[i % 3];
    lignes.push_back(l);
  }
  aide::ecrit(chemin("valeurs.csv"), texte);
  ASSERT_TRUE(LitFichier(chemin("valeurs.csv"), false));
  ASSERT_EQ(pages[1]->nmes(), 3000);
  for (int i = 0; i < 3000; ++i)
    for (int c = 0; c < 3; ++c) {
      const std::string& t = lignes[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
      double attendu = 0;
      std::from_chars(t.data(), t.data() + t.size(), attendu);
      const double lu = val(1, std::string(1, static_cast<char>('a' + c)), i);
      ASSERT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0) << t;
    }
}

TEST_F(EchangeTest, FichierSpectrometreEnMemoire) {
  std::string octets = std::string("VSPEC\0\0", 7) + "data.spc\r\nlambda\tI\r\r\n400\t0.5\r\n500\t0.7\r\n";
  aide::ecrit(chemin("s.dat"), octets);
  ASSERT_TRUE(LitFichier(chemin("s.dat"), false));
  EXPECT_DOUBLE_EQ(val(1, "I", 1), 0.7);
  EXPECT_FALSE(fs::exists("vspeckorvanel.txt"));
}

TEST_F(EchangeTest, FichierIncorrectGardeLeDocument) {
  documentType();
  aide::ecrit(chemin("vide.txt"), std::string("Mesures du jour\n1\t2\n3\t\0\n", 23));
  EXPECT_FALSE(LitFichier(chemin("vide.txt"), false));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageFichierBinaire);
  EXPECT_EQ(NbrePages, 2);
  EXPECT_TRUE(Q("k"));
}

// Binary files (a Matroska video header, an MP4 box read as a .m4v, a
// plain text with one NUL byte) are refused with their message; the open
// document stays.
TEST_F(EchangeTest, FichierBinaireRefuse) {
  documentType();
  const std::string mkv = std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\xF7\x81\x01", 13) +
                          std::string("\x42\x82\x84webm\0\0\x18\x53\x80\x67\x01\0\0\0\0\0\0\0", 22) +
                          "t\tx\n1\t2\n";
  const std::string m4v = std::string("\0\0\0\x20" "ftypM4V \0\0\0\x01", 16) + "t\tx\n1\t2\n";
  const std::string nul = std::string("t\tx\n1\t2\n3\t\0\n", 13);
  for (const auto& [nom, octets] : {std::pair{"v.dat", mkv}, std::pair{"v.m4v", m4v}, std::pair{"n.txt", nul}}) {
    journalHooks().entrees.clear();
    aide::ecrit(chemin(nom), octets);
    EXPECT_FALSE(LitFichier(chemin(nom), false)) << nom;
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageFichierBinaire) << nom;
    EXPECT_EQ(NbrePages, 2) << nom;
    EXPECT_TRUE(Q("k")) << nom;
  }
}

TEST_F(EchangeTest, EphemeridesMiriade) {
  aide::ecrit(chemin("mars.txt"),
              "# Miriade, Planetary_Theory: INPOP\n# targetType: planet, targetName: Mars\n"
              "# Time_Scale: UTC, frameCentre: heliocentre\n# Coordinates: spherical, Coordinate: ecliptic\n"
              "# Nb rows: 3\n#, Date, RA (deg), DEC (deg), Distance (au)\n"
              "1,2024-01-01T00:00:00,12 34 56.78,+10 30 00.0,1.5\n"
              "2,2024-01-02T00:00:00,12 35 00.00,-0 30 00.0,1.6\n"
              "3,2024-01-03T12:00:00,12 36 00.00,+11 00 00.0,1.7\n");
  ASSERT_TRUE(LitFichier(chemin("mars.txt"), false));
  ASSERT_TRUE(Q("t") && Q("\u03B1") && Q("\u03B4") && Q("r"));
  EXPECT_EQ(Q("t")->nomUnite(), "jour");
  EXPECT_EQ(Q("\u03B1")->nomUnite(), "\u00B0");
  EXPECT_EQ(Q("r")->nomUnite(), "ua");
  EXPECT_DOUBLE_EQ(val(1, "t", 2), 2.5);
  // 12 h 34 min 56 s: (12 × 3600 + 34 × 60 + 56) / 86400 × 360 degrees.
  EXPECT_NEAR(val(1, "\u03B1", 0), 45296.0 / 240, 1e-9);
  EXPECT_NEAR(val(1, "\u03B4", 0), 10.5, 1e-12);
  EXPECT_NEAR(val(1, "\u03B4", 1), -0.5, 1e-12);
  EXPECT_EQ(Q("Date")->fonct.genreC, g_texte);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("Date"), 0), "01 janv. 2024");
  auto& g = fenetresDocument.grapheVariab->Graphe(1);
  EXPECT_EQ(g.coordonnee[1].nomX, "\u03B1");
  EXPECT_EQ(g.coordonnee[1].nomY, "r");
  EXPECT_EQ(g.coordonnee[2].nomY, "Date");
  EXPECT_TRUE(g.OptionGraphe.test(OgPolaire) && g.OptionGraphe.test(OgOrthonorme));
  EXPECT_NE(memo().find("'Donn\u00E9es de l'institut"), std::string::npos);
}

TEST_F(EchangeTest, EphemeridesListe) {
  aide::ecrit(chemin("liste.TXT"),
              "\u00C9ph\u00E9m\u00E9rides\nCorps du syst\u00E8me solaire : Mars\n"
              "Syst\u00E8me de coordonn\u00E9es : h\u00E9liocentre\n\u00C9poque : J2000\nColonnes\n"
              "1: Date\n2: Longitude (deg)\n3: Distance (au)\n30: ignor\u00E9e\n$$SOE\n"
              "2024-01-01T00:00:00 120.5 1.52 99\n2024-01-02T00:00:00 121.5 1.53 99\n"
              "2024-01-03T12:00:00 122.5 1.54 99\nfin\n");
  ASSERT_TRUE(LitFichier(chemin("liste.TXT"), false));
  ASSERT_TRUE(Q("\u03BB") && Q("r"));
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(1, "\u03BB", 1), 121.5);
  EXPECT_DOUBLE_EQ(val(1, "r", 2), 1.54);
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 1);
  EXPECT_EQ(Q("r")->fonct.expression, "distance au soleil en unit\u00E9 astronomique");
  // Four markers only: not ephemerides (read as a table).
  bool miriade = true;
  EXPECT_FALSE(EstFichierEphemerides({"\u00C9ph\u00E9m\u00E9rides", "Colonnes", "\u00C9poque", "Miriade", "t x"}, miriade));
  EXPECT_TRUE(miriade);
  EXPECT_TRUE(EstFichierEphemerides({"\u00C9ph\u00E9m\u00E9rides", "Colonnes", "\u00C9poque", "Miriade", "Time_Scale"}, miriade));
}

// An angle with its seconds mark ends at the item's end (the quote opens
// nothing), and the primes ′ ″ read as ' and ".
TEST_F(EchangeTest, EphemeridesAnglesEnDegresMinutesSecondes) {
  aide::ecrit(chemin("angles.TXT"),
              "\u00C9ph\u00E9m\u00E9rides\nCorps du syst\u00E8me solaire : Mars\n"
              "Syst\u00E8me de coordonn\u00E9es : h\u00E9liocentre\n\u00C9poque : J2000\nColonnes\n"
              "1: Date\n2: Longitude (deg)\n3: Distance (au)\n$$SOE\n"
              "2024-01-01T00:00:00 10\u00B030'00\" 1.52\n"
              "2024-01-02T00:00:00 10\u00B030\u203236\u2033 1.53\n"
              "2024-01-03T12:00:00 -0\u00B030'00\" 1.54\n");
  ASSERT_TRUE(LitFichier(chemin("angles.TXT"), false));
  ASSERT_TRUE(Q("\u03BB") && Q("r"));
  ASSERT_EQ(pages[1]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(1, "\u03BB", 0), 10.5);
  EXPECT_NEAR(val(1, "\u03BB", 1), 10.51, 1e-12);
  EXPECT_DOUBLE_EQ(val(1, "\u03BB", 2), -0.5);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(val(1, "r", i), 1.52 + 0.01 * i);
  // A doubly repaired degree sign, and a long line of marks read in linear time.
  std::string l = "\u00C2\u00C2\u00B0";
  CorrigeUTF8(l);
  EXPECT_EQ(l, "\u00B0");
  std::string longue;
  for (int i = 0; i < 200000; ++i) longue += "\u00C2\u00B0\u2032";
  CorrigeUTF8(longue);
  EXPECT_EQ(longue.size(), 200000u * 3);
}

// Each angle of an ephemerides file reads as a table's cell in degrees
// reads: the same value, or no value and the user told; the right
// ascension stays in hours, minutes and seconds.
TEST_F(EchangeTest, EphemeridesAnglesCommeDansUnTableau) {
  const char* angles[] = {"+10 30 00.0", "-0 30 00.0", "10 30", "12.25", "+10 75 00.0",
                          "10 30 75", "10 030 00", "10 30.5 15", "10\u00B030'36\"", "10\u00B075'"};
  std::string texte =
      "# Miriade, Planetary_Theory: INPOP\n# targetType: planet, targetName: Mars\n"
      "# Time_Scale: UTC, frameCentre: heliocentre\n# Coordinates: spherical, Coordinate: ecliptic\n"
      "# Nb rows: 10\n#, Date, RA (deg), DEC (deg), Distance (au)\n";
  int n = 0;
  for (const char* a : angles) {
    texte += std::to_string(n + 1) + ",2024-01-" + (n < 9 ? "0" : "") + std::to_string(n + 1) +
             "T00:00:00,12 00 00.00," + a + ",1.5\n";
    ++n;
  }
  aide::ecrit(chemin("angles.txt"), texte);
  journalHooks().entrees.clear();
  ASSERT_TRUE(LitFichier(chemin("angles.txt"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  ASSERT_TRUE(Q("\u03B1") && Q("\u03B4"));
  ASSERT_EQ(pages[1]->nmes(), n);
  int refuses = 0;
  for (int i = 0; i < n; ++i) {
    double attendue = 0;
    if (LitCelluleTableau(angles[i], attendue, true) != TgenreValeur::nombre) {
      ++refuses;
      EXPECT_TRUE(std::isnan(val(1, "\u03B4", i))) << angles[i] << " : " << val(1, "\u03B4", i);
    } else {
      EXPECT_EQ(val(1, "\u03B4", i), attendue) << angles[i];
    }
    EXPECT_NEAR(val(1, "\u03B1", i), 180, 1e-9) << angles[i];
  }
  ASSERT_GT(refuses, 0);
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::message).find(std::to_string(refuses) + " cellule(s) illisible(s)"),
            std::string::npos)
      << journalHooks().dernier(TJournalHooks::Genre::message);
}

// Text files beyond the size every text reader takes, or cut into more
// lines than a table holds, are refused before anything large is made; the
// open document stays.
TEST_F(EchangeTest, TableauxTropGrandsRefuses) {
  ASSERT_TRUE(importe({"t|x", "0|1", "1|2"}));
  {
    std::ofstream f(chemin("gros.txt"));
    f << "t\tx\n";
  }
  fs::resize_file(chemin("gros.txt"), TailleMaxFichierTexte + 1);  // sparse
  EXPECT_FALSE(LitFichier(chemin("gros.txt"), false));
  aide::ecrit(chemin("lignes.txt"), "t\tx\n0\t1\n" + std::string(MaxLignesTableau, '\n'));
  EXPECT_FALSE(LitFichier(chemin("lignes.txt"), false));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Fichier trop volumineux");
  ASSERT_TRUE(Q("x"));
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 2);
}

// A file's lines read in blocks are the lines of its whole decoded text:
// every break (CR LF, CR, LF, LF CR, mixed, a CR LF across two blocks), a
// line longer than a block, a byte-order mark, a Windows-1252 byte after the
// first blocks (the whole file then read as Windows-1252), a last line
// without a break; read forward, then again going back.
TEST_F(EchangeTest, LignesDUnFichierCommeSonTexteEntier) {
  const std::string sauts[] = {"\r\n", "\r", "\n", "\n\r"};
  for (int cas = 0; cas < 4; ++cas) {
    std::string octets = cas == 1 ? "\xEF\xBB\xBF" : "";
    for (int i = 0; octets.size() < 900000; ++i) {
      octets += std::string(static_cast<std::size_t>(i % 41), static_cast<char>('a' + i % 26)) + std::to_string(i);
      if (i == 3000) octets += std::string(300000, 'z');
      if (i % 7 == 0) octets += "\xC3\xA9";
      octets += sauts[static_cast<std::size_t>(cas == 3 ? i % 4 : cas)];
    }
    // A CR LF, then a lone CR, across the first two block boundaries.
    octets.replace((std::size_t{1} << 18) - 1, 2, "\r\n");
    octets.replace((std::size_t{1} << 19) - 1, 2, "\rx");
    if (cas >= 2) octets += "fin \xE9t\xE9";
    const std::string nom = chemin("blocs.txt");
    aide::ecrit(nom, octets);
    std::string texte = octets;
    if (!utf8::valide(texte)) texte = Cp1252VersUtf8(texte);
    else if (texte.rfind("\xEF\xBB\xBF", 0) == 0) texte.erase(0, 3);
    EXPECT_EQ(utf8::valide(octets), cas < 2) << cas;
    TlignesTableau entier, blocs;
    entier.decoupe(texte);
    ASSERT_EQ(blocs.chargeFichier(nom), TlignesTableau::Tchargement::lu) << cas;
    ASSERT_EQ(blocs.size(), entier.size()) << cas;
    for (std::size_t i = 0; i < entier.size(); ++i) ASSERT_EQ(blocs[i], entier[i]) << cas << " ligne " << i;
    for (std::size_t i = entier.size(); i-- > 0;) {
      ASSERT_EQ(blocs[i], entier[i]) << cas << " ligne " << i;
      i -= std::min<std::size_t>(i, 1009);
    }
    EXPECT_EQ(blocs.octetsDepuis(0), octets.size());
    EXPECT_GT(blocs.octetsDepuis(entier.size() - 1), 0u);
  }
}

// A table of several blocks opened with File > Open makes the document that
// its whole text makes: names, units, meanings, every value to the bit (the
// values written by std::to_chars, read back exactly), the constants and the
// section after the data; and again when a byte after the data makes the
// whole file Windows-1252.
TEST_F(EchangeTest, GrandTableauParBlocsCommeSonTexteEntier) {
  struct Tetat {
    std::vector<std::string> grandeurs;
    std::vector<std::vector<double>> valeurs;
    std::vector<double> constantes;
  };
  const auto etat = [] {
    Tetat e;
    for (int k = 0; k < NbreGrandeurs; ++k) {
      const Tgrandeur* g = grandeurs[static_cast<std::size_t>(k)];
      e.grandeurs.push_back(g->nom + "|" + g->nomUnite() + "|" + g->fonct.expression);
      if (g->genreG == Variable) {
        const TVecteur& v = pages[1]->ValeurVar[static_cast<std::size_t>(k)];
        e.valeurs.emplace_back(v.begin(), v.begin() + pages[1]->nmes());
      } else if (g->genreG == Constante) {
        e.constantes.push_back(pages[1]->ValeurConst[static_cast<std::size_t>(k)]);
      }
    }
    return e;
  };
  constexpr int n = 60000;
  std::vector<double> x(n);
  std::string octets = "t\tx\ty\n(s)\t(m)\t(V)\ntemps\t\xC3\xA9" "cart\ttension\n";
  char tampon[64];
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = std::ldexp(static_cast<double>(i * 2654435761u % 1000003u), -7) - 3.5;
    octets += std::to_string(i) + "\t";
    octets.append(tampon, std::to_chars(tampon, tampon + sizeof tampon, x[static_cast<std::size_t>(i)]).ptr);
    octets += i % 3 ? "\t1,25\n" : "\t-2e-3\n";
  }
  octets += "\nk\tm0\nN\tkg\n2,5\t0.125\n";
  for (const std::string fin : {"", "'commentaire \xB0\n"}) {
    const std::string tout = octets + fin;
    aide::ecrit(chemin("grand.txt"), tout);
    FormDDE.donnees.decoupe(utf8::valide(tout) ? tout : Cp1252VersUtf8(tout));
    ASSERT_TRUE(FormDDE.ImporteDonnees());
    const Tetat memoire = etat();
    ASSERT_TRUE(LitFichier(chemin("grand.txt"), false));
    const Tetat fichier = etat();
    EXPECT_EQ(fichier.grandeurs, memoire.grandeurs);
    ASSERT_EQ(fichier.valeurs.size(), 3u);
    ASSERT_EQ(fichier.valeurs[1].size(), static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(std::memcmp(fichier.valeurs[k].data(), memoire.valeurs[k].data(), n * sizeof(double)), 0) << k;
    EXPECT_EQ(std::memcmp(fichier.valeurs[1].data(), x.data(), n * sizeof(double)), 0);
    EXPECT_EQ(fichier.valeurs[2][1], 1.25);
    EXPECT_EQ(fichier.constantes, memoire.constantes);
    EXPECT_EQ(fichier.constantes, (std::vector<double>{2.5, 0.125}));
  }
}

// ---- Pages added ---------------------------------------------------------------------

class AjoutPagesTest : public EchangeTest {
protected:
  void SetUp() override {
    EchangeTest::SetUp();
    ASSERT_TRUE(importe({"t|x", "0|1", "1|2"}));
  }
  void ajoute(std::initializer_list<const char*> l) {
    FormDDE.donnees = lignes(l);
    FormDDE.AjouteDonnees();
  }
};

TEST_F(AjoutPagesTest, MemesColonnes) {
  int dialogues = 0;
  dialogueAjoutPage = [&](const auto&, const auto&) { return ++dialogues, 1; };
  ajoute({"t|x", "0|5", "1|6", "2|7", "3|8", "4|9"});
  EXPECT_EQ(dialogues, 0);
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->nmes(), 5);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::maj), 2u);  // MajFichier then MajAjoutPage
}

TEST_F(AjoutPagesTest, ColonnesParNom) {
  ajoute({"x|t", "5|0", "6|1"});
  ASSERT_EQ(NbrePages, 2);
  EXPECT_DOUBLE_EQ(val(2, "t", 1), 1);
  EXPECT_DOUBLE_EQ(val(2, "x", 1), 6);
}

TEST_F(AjoutPagesTest, DialogueRepondu1_2_6) {
  std::vector<std::string> actuelles, ajoutees;
  dialogueAjoutPage = [&](const auto& a, const auto& b) {
    actuelles = a;
    ajoutees = b;
    return 2;
  };
  ajoute({"t|x|y", "0|5|1", "1|6|2"});
  EXPECT_EQ(NbrePages, 1);
  EXPECT_FALSE(Q("y"));
  EXPECT_EQ(actuelles, (std::vector<std::string>{"t", "x"}));
  EXPECT_EQ(ajoutees, (std::vector<std::string>{"t", "x", "y"}));

  dialogueAjoutPage = [](const auto&, const auto&) { return 1; };
  ajoute({"t|x|y", "0|5|1", "1|6|2"});
  ASSERT_EQ(NbrePages, 2);
  EXPECT_DOUBLE_EQ(val(2, "y", 1), 2);

  dialogueAjoutPage = [](const auto&, const auto&) { return 6; };
  ajoute({"a|b|c|d", "0|5|1|0", "1|6|2|0", "2|7|3|0"});
  EXPECT_EQ(NbrePages, 1);
  EXPECT_TRUE(Q("d"));
  EXPECT_FALSE(Q("t"));
  EXPECT_EQ(pages[1]->nmes(), 3);
}

TEST_F(AjoutPagesTest, IncertitudeEtColonneLibre) {
  ajoute({"t|sigma_x|x", "0|0,1|5", "1|0,2|6"});
  ASSERT_EQ(NbrePages, 2);
  EXPECT_DOUBLE_EQ(pages[2]->IncertVar[IndexNom("x")][1], 0.2);
  ajoute({"t|u", "0|7", "1|8"});
  ASSERT_EQ(NbrePages, 3);
  EXPECT_FALSE(Q("u"));
  EXPECT_DOUBLE_EQ(val(3, "x", 1), 8);
}

TEST_F(AjoutPagesTest, ConstantesEtCommentaire) {
  AjouteExperimentale("m", Constante);
  ajoute({"Essai", "2", "t|x", "0|5", "1|6", "", "m|V0", "g|mL", "0,25|12"});
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->CommentaireP, "Essai - 2");  // the title lines, as an opening gives them
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[IndexNom("m")], 0.25);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[IndexNom("V0")], 12);
  EXPECT_EQ(Q("V0")->nomUnite(), "mL");
}

TEST_F(AjoutPagesTest, TableSansDonneesNAjouteRien) {
  ajoute({"t|x", "a|b"});
  EXPECT_EQ(NbrePages, 1);
}

// An append that adds no page takes back the columns it made on the way:
// here a table with blank names, read as the document, then appended to it.
TEST_F(EchangeTest, AjoutEchoueSansLaisserDeColonnes) {
  ASSERT_TRUE(importe({"", "|", "|x", "|0|1,5|"}));
  const int pages = NbrePages, quantites = NbreGrandeurs;
  const std::string nomsAvant = Q("x") ? Q("x")->nom : "";
  FormDDE.donnees = lignes({"", "|", "|x", "|0|1,5|"});
  FormDDE.AjouteDonnees();
  if (NbrePages == pages) {
    EXPECT_EQ(NbreGrandeurs, quantites);
  }
  EXPECT_EQ(Q("x") ? Q("x")->nom : "", nomsAvant);
}

// ---- Points and columns --------------------------------------------------------------

TEST_F(AjoutPagesTest, PointsDuPressePapier) {
  journalHooks().pressePapier = texte({"t|x", "10|3,5", "11|3,7"});
  FormDDE.AjoutePointsPressePapier();
  EXPECT_EQ(pages[1]->nmes(), 4);
  EXPECT_DOUBLE_EQ(val(1, "x", 3), 3.7);
  journalHooks().pressePapier = "1 2\n3 4\n";
  FormDDE.AjoutePointsPressePapier();
  EXPECT_EQ(pages[1]->nmes(), 4);
}

TEST_F(AjoutPagesTest, ColonnesDuPressePapier) {
  journalHooks().pressePapier = texte({"t|v", "s|m/s", "0|1", "1|2", "2|4"});
  FormDDE.AjouteColonnesPressePapier();
  ASSERT_TRUE(Q("v"));
  EXPECT_EQ(Q("v")->nomUnite(), "m/s");
  EXPECT_EQ(Q("t")->nomUnite(), "s");
  EXPECT_EQ(pages[1]->nmes(), 2);  // rows past the page dropped
  EXPECT_DOUBLE_EQ(val(1, "v", 1), 2);
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 1);
}

TEST_F(AjoutPagesTest, ColonnesNiConstanteNiParametre) {
  const int k = AjouteExperimentale("k", Constante);
  pages[1]->ValeurConst[k] = 7;
  journalHooks().pressePapier = texte({"k|i|w", "1|2|3", "4|5|6"});
  FormDDE.AjouteColonnesPressePapier();
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[k], 7);
  EXPECT_DOUBLE_EQ(val(1, "w", 1), 6);
  journalHooks().pressePapier = texte({"t|x", "5|6"});
  FormDDE.AjouteColonnesPressePapier();  // every heading exists: nothing written
  EXPECT_DOUBLE_EQ(val(1, "t", 0), 0);
}

TEST_F(EchangeTest, PageCompleteArreteLaLecture) {
  ASSERT_TRUE(importe({"t|x", "0|1", "1|2"}));
  pages[1]->setNmes(MaxPoints - 1);
  journalHooks().pressePapier = texte({"t|x", "10|3,5", "11|3,7", "12|3,9"});
  FormDDE.AjoutePointsPressePapier();
  EXPECT_EQ(pages[1]->nmes(), MaxPoints);
  EXPECT_DOUBLE_EQ(val(1, "x", MaxPoints - 1), 3.5);  // the last row is not overwritten
  // The rows left are counted, and the user asked.
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::confirmation).find("les 2 dernières lignes"), std::string::npos);
}

}  // namespace
