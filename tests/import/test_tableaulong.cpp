// A delimited table longer than a page holds (1,048,576 rows), opened or
// merged, in each layout of the reader (semicolons; commas as decimal
// separators): the user is asked whether to keep the first rows and told how
// many are left out, never cut without a word; "Non" leaves the open
// document as it was, "Oui" keeps exactly the rows a page holds.
#include "import/aide_import.h"

#include <functional>

#include "import/contrat.h"
#include "import/csv.h"
#include "import/ouverture.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"

namespace {

class TableauLongTest : public ImportTest {
protected:
  // A table of `lignes` rows: t = k, x = 2k + 1, as the layout writes them.
  std::string table(const std::string& nom, int lignes, bool virgules) {
    std::string t = virgules ? "t,x\n" : "t;x\n";
    t.reserve(static_cast<std::size_t>(lignes) * 20);
    for (int k = 0; k < lignes; ++k) {
      const std::string a = std::to_string(k), b = std::to_string(2 * k + 1);
      // With commas between the cells, each number carries a decimal comma.
      t += virgules ? a + ",0," + b + ",5\n" : a + ";" + b + "\n";
    }
    return ecrit(nom, t);
  }
  static std::string question(int lignes) {
    return FormateMessage(questionLignesIgnorees, {std::to_string(lignes), std::to_string(MaxPoints),
                                                   std::to_string(lignes - MaxPoints), std::to_string(MaxPoints)});
  }
};

TEST_F(TableauLongTest, OuvertureDemandeEtDitLesLignesIgnorees) {
  const int lignes = MaxPoints + 151424;
  for (const bool virgules : {false, true}) {
    SCOPED_TRACE(virgules ? "virgules décimales" : "points-virgules");
    const std::string nom = table("long.csv", lignes, virgules);
    for (const bool oui : {false, true}) {
      journalHooks().entrees.clear();
      journalHooks().reponseConfirmation = oui;
      lectureAbandonnee = false;
      const bool ok = OuvreFichierImport(nom);
      ASSERT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 1u);
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), question(lignes));
      if (!oui) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(lectureAbandonnee);
        EXPECT_EQ(erreurLecture, "");
        // The document opened before (the fixture's empty one) is back.
        EXPECT_EQ(NbrePages, 0);
        continue;
      }
      ASSERT_TRUE(ok) << erreurLecture;
      ASSERT_EQ(N(1), MaxPoints);
      EXPECT_DOUBLE_EQ(V("x", MaxPoints - 1, 1), 2.0 * (MaxPoints - 1) + 1 + (virgules ? 0.5 : 0));
      EXPECT_DOUBLE_EQ(V("t", MaxPoints - 1, 1), MaxPoints - 1);
    }
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  journalHooks().reponseConfirmation = true;
}

// A table that fits asks nothing.
TEST_F(TableauLongTest, TableauQuiTientNeDemandeRien) {
  journalHooks().entrees.clear();
  ASSERT_TRUE(OuvreFichierImport(table("juste.csv", MaxPoints, false))) << erreurLecture;
  EXPECT_EQ(N(1), MaxPoints);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
}

// Merged into an open document: the same question; "Non" leaves the
// document as it was.
TEST_F(TableauLongTest, FusionDemandeEtDitLesLignesIgnorees) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;3\n")));
  const int lignes = MaxPoints + 10;
  const std::string nom = table("long.csv", lignes, false);
  journalHooks().entrees.clear();
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(FusionneFichierImport(nom));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), question(lignes));
  EXPECT_EQ(erreurLecture, "");
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(N(1), 2);
  journalHooks().reponseConfirmation = true;
  ASSERT_TRUE(FusionneFichierImport(nom)) << erreurLecture;
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(N(2), MaxPoints);
}

}  // namespace

namespace {

// Every reader of a foreign file or an instrument layout, by a file of
// `lignes` rows (samples, values) written the way its source writes it.
struct TsourceLongue {
  const char* nom;
  const char* fichier;
  bool pasco;   // read as an interface-software export
  bool fusion;  // the reader merges too
  std::function<std::string(int)> contenu;
};

std::string lignesDe(const char* entete, int lignes, const char* ligne) {
  std::string t = entete;
  const std::string l = ligne;
  t.reserve(t.size() + static_cast<std::size_t>(lignes) * l.size());
  for (int k = 0; k < lignes; ++k) t += l;
  return t;
}

std::string fitsSpectre(int lignes) {
  std::vector<std::string> cartes = {"SIMPLE  =                    T", "BITPIX  =                    8",
                                     "NAXIS   =                    1", "NAXIS1  = " + std::to_string(lignes),
                                     "CRVAL1  =                  400", "CDELT1  =                    1"};
  std::string h;
  for (const std::string& c : cartes) h += (c + std::string(80, ' ')).substr(0, 80);
  h += (std::string("END") + std::string(80, ' ')).substr(0, 80);
  h.resize((h.size() + 2879) / 2880 * 2880, ' ');
  std::string d(static_cast<std::size_t>(lignes), '\x01');
  d.resize((d.size() + 2879) / 2880 * 2880, 0);
  return h + d;
}

std::string cmblLong(int lignes) {
  std::string cellules = lignesDe("", lignes, "1 ");
  auto colonne = [&](const char* nom, int id) {
    return "<DataColumn><DataObjectName>" + std::string(nom) + "</DataObjectName><DataObjectShortName>" + nom +
           "</DataObjectShortName><ID>" + std::to_string(id) + "</ID><ColumnCells>" + cellules +
           "</ColumnCells></DataColumn>";
  };
  return "<?xml version=\"1.0\"?><Document><DataSet><DataSetName>Essai</DataSetName>" + colonne("t", 1) +
         colonne("x", 2) + "</DataSet></Document>";
}

std::string comptesLongs(int lignes) {
  std::string r(static_cast<std::size_t>(2 * (6 + lignes)), '\0');
  r[0] = 1;  // d, dt, three blank records, N0 = 0, then counts of 1
  r[2] = 2;
  for (int k = 0; k < lignes; ++k) r[static_cast<std::size_t>(2 * (6 + k))] = 1;
  return r;
}

std::string labLong(int lignes) {
  auto vecteur = [&](int id, const char* nom) {
    return "[vecteur]\r\noid=" + std::to_string(id) + "\r\nunit\xE9=0\r\nnom=\"" + nom + "\"\r\npoints=" + std::to_string(lignes) +
           "\r\n" + lignesDe("", lignes, "1 ") + "\r\n";
  };
  return vecteur(1, "t") + vecteur(2, "x") + "[courbe]\r\noid=1\r\nvx=1\r\nvy=2\r\n";
}

const std::vector<TsourceLongue>& sources() {
  static const std::vector<TsourceLongue> l = {
      {"oscilloscope Record Length", "r.csv", false, true,
       [](int n) { return lignesDe("Record Length,10,,0,000,1\r\n", n - 1, ",,0,000,1\r\n"); }},
      {"oscilloscope Memory Length", "m.csv", false, true,
       [](int n) { return lignesDe("Memory Length,10\r\nWaveform Data,\r\n", n, "1\r\n"); }},
      {"oscilloscope DESCRIPTION", "d.csv", false, true,
       [](int n) { return lignesDe("DESCRIPTION\r\nMANUFACTURE,X\r\nPOINT,VALUE\r\n", n, "0,1\r\n"); }},
      {"caméra infrarouge", "i.csv", false, true,
       [](int n) { return lignesDe("IR Camera 1;x\r\nindex;heure;T\r\n", n, "1;2;3\r\n"); }},
      {"conductimètre", "c.csv", false, true,
       [](int n) {
         return lignesDe("SOMMAIRE\r\nBUTER ARR\r\nENREGISTREMENT DONN\r\nHeure,Conduct\r\n", n, "10:00:00,1\r\n");
       }},
      {"spectrophotomètre", "u.csv", false, true,
       [](int n) { return lignesDe("Date,01/01/2024\r\nUviLine 9400\r\nMesure\r\nLambda [nm]\tAbsorption\r\n", n, "1\t2\r\n"); }},
      {"export à séries", "p.txt", true, false,
       [](int n) { return lignesDe("Run #1;Run #1\r\nTime (s);Position (m)\r\n", n, "1;2\r\n"); }},
      {"Logger Pro", "l.cmbl", false, true, cmblLong},
      {"spectre FITS", "s.fits", false, true, fitsSpectre},
      {"VOTable", "v.xml", false, true,
       [](int n) {
         return lignesDe("<VOTABLE version=\"1.0\"><TABLE><FIELD name=\"t\" datatype=\"double\"/><FIELD name=\"x\" datatype=\"double\"/>"
                         "<DATA><TABLEDATA>",
                         n, "<TR><TD>1</TD><TD>2</TD></TR>") +
                "</TABLEDATA></DATA></TABLE></VOTABLE>";
       }},
      {"comptage", "k.cpt", false, true, comptesLongs},
      {"LAB", "b.lab", false, false, labLong},
  };
  return l;
}

}  // namespace

// Every reader, opening and merging: a file a few rows past a page asks
// once with the count; "Non" leaves the document as it was, "Oui" keeps
// exactly a page.
TEST_F(TableauLongTest, ChaqueLecteurDemandeAuDelaDUnePage) {
  const int lignes = MaxPoints + 3;
  for (const TsourceLongue& l : sources()) {
    SCOPED_TRACE(l.nom);
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    // The document the long file comes into: the same source, short.
    journalHooks().entrees.clear();
    ASSERT_TRUE(OuvreFichierImport(ecrit(std::string("court-") + l.fichier, l.contenu(200)), l.pasco))
        << erreurLecture;
    ASSERT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
    const std::vector<std::string> nomsAvant = noms();
    const int pagesAvant = NbrePages, pointsAvant = N(pagesAvant);
    const std::string nom = ecrit(l.fichier, l.contenu(lignes));
    for (const bool fusion : {false, true}) {
      if (fusion && !l.fusion) continue;
      for (const bool oui : {false, true}) {
        SCOPED_TRACE(std::string(fusion ? "Fusionner" : "Ouvrir") + (oui ? ", Oui" : ", Non"));
        journalHooks().entrees.clear();
        journalHooks().reponseConfirmation = oui;
        lectureAbandonnee = false;
        erreurLecture.clear();
        const bool ok = fusion ? FusionneFichierImport(nom) : OuvreFichierImport(nom, l.pasco);
        EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 1u) << erreurLecture;
        EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), question(lignes));
        if (!oui) {
          EXPECT_FALSE(ok);
          EXPECT_EQ(erreurLecture, "");
          EXPECT_EQ(noms(), nomsAvant);
          EXPECT_EQ(NbrePages, pagesAvant);
          EXPECT_EQ(N(pagesAvant), pointsAvant);
          continue;
        }
        EXPECT_TRUE(ok) << erreurLecture;
        if (!ok) continue;
        EXPECT_EQ(N(NbrePages), MaxPoints);
        if (!fusion) {
          // Back to the short document for the merge.
          ASSERT_TRUE(OuvreFichierImport((dossier_ / (std::string("court-") + l.fichier)).string(), l.pasco));
        }
      }
    }
  }
  journalHooks().reponseConfirmation = true;
}
