// File linked to a page: search beside the document, copy when the document
// is saved under another name, never a user's file deleted or moved.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/aide_document.h"
#include "editing/fichierlie.h"
#include "editing/operationspages.h"

namespace fs = std::filesystem;

namespace {

class FichierLie : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    racine = fs::temp_directory_path() /
             ("korvanel-fichierlie-" + std::to_string(::getpid()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(racine);
    fs::create_directories(racine / "a");
    fs::create_directories(racine / "b");
    ASSERT_TRUE(AjoutePage());
  }
  void TearDown() override {
    fs::remove_all(racine);
    DocumentTest::TearDown();
  }
  std::string chemin(const std::string& relatif) const { return (racine / relatif).string(); }
  static void ecrit(const std::string& nom, const std::string& contenu) {
    std::ofstream(nom, std::ios::binary) << contenu;
  }
  static std::string lit(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  fs::path racine;
};

TEST_F(FichierLie, ExtensionsEtNoms) {
  EXPECT_TRUE(ExtensionLieeAcceptee("/x/film.AVI"));
  EXPECT_TRUE(ExtensionLieeAcceptee("son.wav"));
  EXPECT_FALSE(ExtensionLieeAcceptee("notes.txt"));
  EXPECT_FALSE(ExtensionLieeAcceptee("/x.avi/film"));
  EXPECT_TRUE(ExtensionVideo("a.mp4"));
  EXPECT_FALSE(ExtensionVideo("a.png"));
  EXPECT_EQ(InsereAvantPoint("/home/u/mes.docs/mesure.kw3", "-2"), "/home/u/mes.docs/mesure-2.kw3");
  EXPECT_EQ(InsereAvantPoint("/d/mesure", "-2"), "/d/mesure-2");
  EXPECT_EQ(ChangeExtension("/d.x/mesure.kw3", ".avi"), "/d.x/mesure.avi");
  EXPECT_TRUE(MemeFichier("/tmp/./a.avi", "/tmp/a.avi"));
  EXPECT_FALSE(MemeFichier("/tmp/A.avi", "/tmp/a.avi"));  // Linux names are case-sensitive
  Tpage* p = pages[1];
  p->setNomFichierBitMap("/x/film.avi");
  EXPECT_TRUE(p->AcquisitionAVI());
  p->setNomFichierBitMap("/x/image.png");
  EXPECT_FALSE(p->AcquisitionAVI());
}

TEST_F(FichierLie, RechercheAupresDuDocument) {
  Tpage* p = pages[1];
  nomFichierDocument = chemin("b/doc.kw3");
  p->setNomFichierBitMap("/ailleurs/a/film.avi");
  EXPECT_EQ(p->NomFichierBitMap(), "");
  // Not found: the stored link is kept as it was.
  EXPECT_EQ(p->NomFichierBitMapStocke(), "/ailleurs/a/film.avi");
  ecrit(chemin("b/doc-1.avi"), "v");
  EXPECT_EQ(p->NomFichierBitMap(), chemin("b/doc-1.avi"));
  ecrit(chemin("b/film.avi"), "v");
  p->setNomFichierBitMap("/ailleurs/a/film.avi");
  EXPECT_EQ(p->NomFichierBitMap(), chemin("b/film.avi"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("b/film.avi"));
  // A link to a file of another kind: empty, link untouched.
  ecrit(chemin("b/notes.txt"), "t");
  p->setNomFichierBitMap(chemin("b/notes.txt"));
  EXPECT_EQ(p->NomFichierBitMap(), "");
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("b/notes.txt"));
}

TEST_F(FichierLie, EnregistrerSousCopieLeFichier) {
  Tpage* p = pages[1];
  nomFichierDocument = chemin("a/doc.kw3");
  ecrit(chemin("a/doc-1.avi"), "video");
  p->setNomFichierBitMap(chemin("a/doc-1.avi"));
  p->VerifNomBitmap(chemin("a/essai.kw3"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/essai-1.avi"));
  EXPECT_EQ(lit(chemin("a/essai-1.avi")), "video");
  EXPECT_TRUE(fs::exists(chemin("a/doc-1.avi")));
  // Into another folder: copied too, the original stays.
  nomFichierDocument = chemin("a/essai.kw3");
  p->VerifNomBitmap(chemin("b/autre.kw3"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("b/autre-1.avi"));
  EXPECT_TRUE(fs::exists(chemin("a/essai-1.avi")));
  EXPECT_EQ(lit(chemin("b/autre-1.avi")), "video");
  // Saving under the same name does nothing.
  nomFichierDocument = chemin("b/autre.kw3");
  p->VerifNomBitmap(chemin("b/autre.kw3"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("b/autre-1.avi"));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
}

// Two transfers of one clip, in a document saved for the first time (no
// name yet): the clip is copied once beside it, both pages link to the copy,
// and saving again copies nothing more.
TEST_F(FichierLie, UnClipPourDeuxPagesCopieUneFois) {
  ASSERT_TRUE(NouvellePage());
  ASSERT_EQ(NbrePages, 2);
  ecrit(chemin("b/clip.mp4"), "clip");
  pages[1]->setNomFichierBitMap(chemin("b/clip.mp4"));
  pages[2]->setNomFichierBitMap(chemin("b/clip.mp4"));
  nomFichierDocument.clear();
  for (int fois = 0; fois < 2; ++fois) {
    for (int k : {1, 2}) pages[k]->VerifNomBitmap(chemin("a/cours.kw3"));
    nomFichierDocument = chemin("a/cours.kw3");
    EXPECT_EQ(pages[1]->NomFichierBitMapStocke(), chemin("a/cours-1.mp4"));
    EXPECT_EQ(pages[2]->NomFichierBitMapStocke(), chemin("a/cours-1.mp4"));
    EXPECT_FALSE(fs::exists(chemin("a/cours-2.mp4")));
  }
  EXPECT_EQ(lit(chemin("a/cours-1.mp4")), "clip");
  EXPECT_EQ(lit(chemin("b/clip.mp4")), "clip");
  // Saved under another name: the copy follows, once.
  for (int k : {1, 2}) pages[k]->VerifNomBitmap(chemin("b/autre.kw3"));
  EXPECT_EQ(pages[2]->NomFichierBitMapStocke(), chemin("b/autre-1.mp4"));
  EXPECT_FALSE(fs::exists(chemin("b/autre-2.mp4")));
}

// A clip of the user's already in the folder the document is saved into
// is linked as it is: no copy beside it.
TEST_F(FichierLie, FichierDejaDansLeDossierPasCopie) {
  Tpage* p = pages[1];
  nomFichierDocument.clear();
  ecrit(chemin("a/mire.mp4"), "clip");
  p->setNomFichierBitMap(chemin("a/mire.mp4"));
  p->VerifNomBitmap(chemin("a/cours.kw3"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/mire.mp4"));
  EXPECT_FALSE(fs::exists(chemin("a/cours-1.mp4")));
  nomFichierDocument = chemin("a/cours.kw3");
  p->VerifNomBitmap(chemin("a/autre.kw3"));
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/mire.mp4"));
  EXPECT_FALSE(fs::exists(chemin("a/autre-1.mp4")));
}

TEST_F(FichierLie, FichierExistantRemplaceSeulementSurAccord) {
  Tpage* p = pages[1];
  nomFichierDocument = chemin("a/doc.kw3");
  ecrit(chemin("a/doc-1.wav"), "nouveau");
  ecrit(chemin("a/essai-1.wav"), "precieux");
  p->setNomFichierBitMap(chemin("a/doc-1.wav"));
  journalHooks().reponseConfirmation = false;
  p->VerifNomBitmap(chemin("a/essai.kw3"));
  EXPECT_EQ(lit(chemin("a/essai-1.wav")), "precieux");
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/doc-1.wav"));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 1u);
  journalHooks().reponseConfirmation = true;
  p->VerifNomBitmap(chemin("a/essai.kw3"));
  EXPECT_EQ(lit(chemin("a/essai-1.wav")), "nouveau");
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/essai-1.wav"));
}

TEST_F(FichierLie, SauvegardesInternesNeTouchentRien) {
  Tpage* p = pages[1];
  nomFichierDocument = chemin("a/doc.kw3");
  nomFichierAutoSauvegarde = chemin("b/auto.kw3");
  nomFichierAvantGroupement = chemin("b/groupe.kw3");
  ecrit(chemin("a/doc-1.png"), "img");
  p->setNomFichierBitMap(chemin("a/doc-1.png"));
  p->VerifNomBitmap(nomFichierAutoSauvegarde);
  p->VerifNomBitmap(nomFichierAvantGroupement);
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/doc-1.png"));
  EXPECT_FALSE(fs::exists(chemin("b/auto-1.png")));
  EXPECT_FALSE(fs::exists(chemin("b/groupe-1.png")));
  // A file reached through another spelling of its own name stays alone.
  p->VerifNomBitmap(chemin("a/./doc.kw3"));
  EXPECT_EQ(lit(chemin("a/doc-1.png")), "img");
  EXPECT_EQ(p->NomFichierBitMapStocke(), chemin("a/doc-1.png"));
}

}  // namespace
