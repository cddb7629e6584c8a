/*
 * Checks how a file's extension selects the reader that opens or merges it, and that the file
 * dialogs agree with that choice. The expected readers are listed here by hand and compared with
 * the program's table, both in its entries and through the functions that look them up. The
 * dialogs' patterns are then matched back against the same table, so a format added to one side
 * alone makes a test fail. The last test covers the name proposed for an export, which depends on
 * the document's path and on two global folders. The core is started before each test and reset
 * after it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "docfiles/formats.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "editing/moteur.h"
#include "numeric/modules.h"

namespace {

using L = Tlecteur;

class Formats : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// The cast to unsigned char is needed because tolower is undefined for a negative char, which a
// byte above 127 can be.
std::string minuscules(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ext is in capitals with its dot; the lower-case form is made from it in the test. The three
// readers are those of a plain opening, of an opening through the Pasco filter, and of a merge.
struct Cas {
  const char* ext;
  Tlecteur ouverture, ouverturePasco, fusion;
};

// What File > Open (plain and through "Pasco capstone") and the merge read,
// extension by extension.
const Cas cas[] = {
    {".KW3", L::kw3, L::kw3, L::kw3},        {".KVD", L::kvd, L::kvd, L::tableur},
    {".CSV", L::csv, L::csvPasco, L::csv},   {".CPT", L::cpt, L::cpt, L::cpt},
    {".EPS", L::eps, L::eps, L::eps},        {".KXML", L::kxml, L::kxml, L::kxml},
    {".LAB", L::lab, L::lab, L::lab},        {".XMBL", L::cmbl, L::cmbl, L::cmbl},
    {".CMBL", L::cmbl, L::cmbl, L::cmbl},    {".QMBL", L::cmbl, L::cmbl, L::cmbl},
    {".AVI", L::video, L::video, L::video},  {".MP4", L::video, L::video, L::video},
    {".MPG", L::video, L::video, L::video},  {".ASF", L::video, L::video, L::video},
    {".WMV", L::video, L::video, L::video},  {".MOV", L::video, L::video, L::video},
    {".MPEG", L::video, L::video, L::video}, {".M4V", L::tableur, L::tableur, L::video},
    {".MKV", L::video, L::video, L::video},  {".WEBM", L::video, L::video, L::video},
    {".OGV", L::video, L::video, L::video},
    {".WAV", L::son, L::son, L::son},        {".MP3", L::son, L::son, L::son},
    {".AAC", L::son, L::son, L::son},        {".M4A", L::son, L::son, L::son},
    {".XML", L::votable, L::votable, L::votable},
    {".BMP", L::image, L::image, L::tableur}, {".JPG", L::image, L::image, L::tableur},
    {".PNG", L::image, L::image, L::tableur}, {".JPEG", L::image, L::image, L::tableur},
    {".FIT", L::fits, L::fits, L::fits},     {".FITS", L::fits, L::fits, L::fits},
    {".XLSX", L::xlsx, L::xlsx, L::tableur}, {".TXT", L::tableur, L::csvPasco, L::tableur},
    {".H5", L::hdf5, L::hdf5, L::tableur},
};

TEST_F(Formats, ChaqueExtensionOuvreEtFusionneSelonLaTable) {
  std::size_t extensions = 0;
  for (const Tformat& f : TableFormats()) extensions += f.extensions.size();
  // The loop below finds only rows that the table lacks. Comparing the counts catches the reverse,
  // an extension added to the table without a row here.
  EXPECT_EQ(extensions, std::size(cas));
  for (const Cas& c : cas) {
    for (const std::string& e : {std::string(c.ext), minuscules(c.ext)}) {
      const Tformat* f = FormatExtension(e);
      // Fatal, because f is dereferenced on the next lines.
      ASSERT_NE(f, nullptr) << e;
      EXPECT_EQ(f->ouverture, c.ouverture) << e;
      EXPECT_EQ(f->ouverturePasco, c.ouverturePasco) << e;
      EXPECT_EQ(f->fusion, c.fusion) << e;
      // The lookup functions must give what the entry's fields say, for capitals and small letters
      // alike.
      EXPECT_EQ(LecteurOuverture(e, false), c.ouverture) << e;
      EXPECT_EQ(LecteurOuverture(e, true), c.ouverturePasco) << e;
      EXPECT_EQ(LecteurAjout(e), c.fusion) << e;
      // Through a file name, as the commands see it.
      const std::string nom = "/d.x/essai" + e;
      // The folder "d.x" has a dot of its own: the extension must come from the file's name,
      // ".KW3" for "/d.x/essai.kw3".
      EXPECT_EQ(LecteurOuverture(ExtensionMaj(nom), false), c.ouverture) << nom;
      EXPECT_EQ(LecteurAjout(ExtensionMaj(nom)), c.fusion) << nom;
    }
  }
}

TEST_F(Formats, AutreExtensionLueCommeTableau) {
  // An extension must match whole and with its dot: neither ".KW", shorter, nor ".KW3X", longer,
  // nor "KW3" is the document's. The lookup then gives null, and both reading functions fall back
  // on the table reader instead of failing, even for an empty extension.
  for (const char* e : {".DAT", ".dat", "", ".", ".KW", ".KW3X", "KW3"}) {
    EXPECT_EQ(FormatExtension(e), nullptr) << e;
    EXPECT_EQ(LecteurOuverture(e, false), L::tableur) << e;
    EXPECT_EQ(LecteurOuverture(e, true), L::tableur) << e;
    EXPECT_EQ(LecteurAjout(e), L::tableur) << e;
  }
  // The only dot is in the folder's name, so the file has no extension.
  EXPECT_EQ(ExtensionMaj("/a.b/essai"), "");
  EXPECT_EQ(ExtensionMaj("/a/essai.Kw3"), ".KW3");
}

TEST_F(Formats, TextesDesFiltres) {
  // The order counts as well as the texts: the Pasco filter is expected in seventh place by
  // another test too. Patterns in capitals appear only for the program's own documents, after all
  // the small ones of the same filter.
  const std::vector<std::string> ouverture = {
      "Korvanel Windows (*.kw3 *.kxml *.KW3 *.KXML)", "Tableur txt ou csv (*.txt *.csv)", "Excel (*.xlsx)",
      "Tracker (*.txt)", "Audio (*.wav *.mp3 *.aac *.m4a)", "Video (*.avi *.mpg)", "Pasco capstone (*.csv *.txt)",
      "Jeulin (*.lab)", "CRAB (*.cpt)", "Logger (*.?mbl)", "CCD Micrelec (*.eps)", "Spectre FITS (*.fit *.fits)",
      "Votable IMCE (*.xml)", "Korvanel Dos (*.kvd *.KVD)", "Keysight HDF (*.h5)"};
  EXPECT_EQ(TextesFiltres(FiltresOuverture()), ouverture);
  const std::vector<std::string> fusion = {"Fichiers fusionnables (*.kw3 *.kxml *.txt *.csv *.kvd *.xlsx *.h5 *.?mbl "
                                           "*.eps *.cpt *.fit *.fits *.xml *.KW3 *.KXML *.KVD)",
                                           "Korvanel Windows (*.kw3 *.kxml *.KW3 *.KXML)",
                                           "Tableur txt ou csv (*.txt *.csv)", "Spectre FITS (*.fit *.fits)",
                                           "Votable IMCE (*.xml)"};
  EXPECT_EQ(TextesFiltres(FiltresFusion()), fusion);
  EXPECT_EQ(TexteFiltre(FiltreTraitements()), "Korvanel (*.kw3 *.KW3)");
  const std::vector<std::string> sauvegarde = {"Korvanel (*.kw3)", "Texte avec tabulation (*.txt)",
                                               "OpenOffice, CSV (*.csv)", "Korvanel XML (*.kxml)",
                                               "Python (*.py)"};
  EXPECT_EQ(TextesFiltres(FiltresSauvegarde()), sauvegarde);
}

// The merge dialog's first kind takes a name of every extension the merge
// reads (a document, a table, a foreign file it merges; not the pictures),
// so that a typed name is never refused for the kind shown.
TEST_F(Formats, FusionPremierFiltreDeTouteExtensionFusionnee) {
  const TfiltreFichier& premier = FiltresFusion().front();
  for (const Tformat& f : TableFormats()) {
    // Pictures are told by their opening reader: their merge reader is the table's, as for .XLSX,
    // so fusion alone would count them as merged.
    const bool lue = f.fusion != L::lab && f.fusion != L::video && f.fusion != L::son && f.ouverture != L::image;
    for (std::string_view e : f.extensions) {
      bool prise = false;
      for (std::string_view m : premier.motifs) prise = prise || MotifCorrespond(m, e);
      // Equality works both ways: an extension the merge reads must be accepted, and one it does
      // not read, such as .LAB, must not be.
      EXPECT_EQ(prise, lue) << e;
    }
  }
}

// Every pattern a reading dialog offers names formats of the table, and
// the dialog's command reads them.
TEST_F(Formats, FiltresFaitsDeLaTable) {
  // Turns a pattern into the extensions of the table it accepts; an empty set means that a dialog
  // offers files no format claims.
  auto extensionsDu = [](std::string_view motif) {
    std::set<std::string_view> r;
    for (const Tformat& f : TableFormats())
      for (std::string_view e : f.extensions)
        if (MotifCorrespond(motif, e)) r.insert(e);
    return r;
  };
  int pasco = 0;
  for (std::size_t i = 0; i < FiltresOuverture().size(); ++i) {
    const TfiltreFichier& f = FiltresOuverture()[i];
    if (f.pasco) {
      ++pasco;
      // The place counted from one, as a dialog numbers its filters.
      EXPECT_EQ(i + 1, 7u);
    }
    for (std::string_view m : f.motifs) {
      const auto ext = extensionsDu(m);
      EXPECT_FALSE(ext.empty()) << f.description << " " << m;
      for (std::string_view e : ext)
        if (f.pasco) {
          // The same .CSV and .TXT go to other readers in a plain opening, csv and tableur, so the
          // filter chosen has to reach LecteurOuverture as its second argument.
          EXPECT_EQ(LecteurOuverture(e, true), L::csvPasco) << e;
        }
    }
  }
  EXPECT_EQ(pasco, 1);
  EXPECT_EQ(extensionsDu("?mbl"), (std::set<std::string_view>{".XMBL", ".CMBL", ".QMBL"}));
  // The merge has no use for a .LAB, so none of its patterns may let one through.
  for (const TfiltreFichier& f : FiltresFusion())
    for (std::string_view m : f.motifs)
      for (std::string_view e : extensionsDu(m)) EXPECT_NE(LecteurAjout(e), L::lab) << e;
  for (std::string_view m : FiltreTraitements().motifs)
    for (std::string_view e : extensionsDu(m)) EXPECT_EQ(LecteurOuverture(e, false), L::kw3) << e;
  // The upper-case patterns are those of the program's own documents.
  for (const Tformat& f : TableFormats())
    EXPECT_EQ(f.majuscules, f.ouverture == L::kw3 || f.ouverture == L::kxml || f.ouverture == L::kvd)
        << f.extensions.front();
  // The '?' takes exactly one character, and .MBL has none to give it. A pattern is written
  // without the dot, but what it is compared with must have one, in capitals or not.
  EXPECT_FALSE(MotifCorrespond("?mbl", ".MBL"));
  EXPECT_FALSE(MotifCorrespond("kw3", "KW3"));
  EXPECT_TRUE(MotifCorrespond("kw3", ".Kw3"));
}

}  // namespace

// An export proposes the document's own name beside it, never the data
// folder's empty name; an example's copy goes to the data folder (the
// examples are never written over), a document without a name to the data
// folder.
TEST_F(Formats, ExportProposeLeNomDuDocument) {
  // Both folders are globals read when the name is proposed, so they are set before the loop.
  RepertoireData = "/donnees";
  RepertoireExemples = "/programme/Exemples/";
  // Only the last extension is replaced: "charge.rc.kxml" gives "charge.rc.tex". Without a
  // document the proposal is the bare folder, with no file name and no extension.
  const struct {
    const char *document, *extension, *propose;
  } lignes[] = {
      {"", ".tex", "/donnees"},
      {"/home/prof/tp/pendule.kw3", ".tex", "/home/prof/tp/pendule.tex"},
      {"/home/prof/tp/decrois.txt", ".py", "/home/prof/tp/decrois.py"},
      {"/home/prof/tp/charge.rc.kxml", ".tex", "/home/prof/tp/charge.rc.tex"},
      {"/programme/Exemples/Pendule.kw3", ".tex", "/donnees/Pendule.tex"},
  };
  for (const auto& l : lignes) {
    nomFichierDocument = l.document;
    EXPECT_EQ(NomExportPropose(l.extension), l.propose) << l.document;
  }
  // The document's name is global too, and is emptied so that it does not outlast the test.
  nomFichierDocument.clear();
}
