// The open document kept aside during a read: after a failed opening the
// very pages come back (moved, not written and read), after a failed merge
// what the reader added is undone and the document is the one that was
// there; nothing of the rows goes to the disk.
#include <bit>
#include <cstdint>

#include "docfiles/aide_fusion_xml.h"
#include "docfiles/sauvegardedoc.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"

namespace fs = std::filesystem;

namespace {

using aide::ecrit;
using aide::Q;

class SauvegardeDoc : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("sauvegardedoc");
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  std::string image(const std::string& nom) {
    std::string erreur;
    EXPECT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    return aide::contenu(chemin(nom));
  }

  // Two pages of x, y and a text column, one constant, the sheet z=2*x+y;
  // values that text would round (thirds, tiny and huge numbers).
  void document() {
    const std::string kw3 = chemin("doc.kw3");
    std::string erreur;
    ASSERT_TRUE(RazDocument());
    const int x = AjouteExperimentale("x", Variable);
    const int y = AjouteExperimentale("y", Variable);
    AjouteExperimentale("m", Constante);
    Q("x")->setNomUnite("m");
    for (int p = 1; p <= 2; ++p) {
      ASSERT_TRUE(AjoutePage());
      Tpage& page = *pages[static_cast<std::size_t>(p)];
      page.setNmes(3000);
      for (int i = 0; i < 3000; ++i) {
        page.ValeurVar[static_cast<std::size_t>(x)][static_cast<std::size_t>(i)] = (i + p) / 3.0;
        page.ValeurVar[static_cast<std::size_t>(y)][static_cast<std::size_t>(i)] = 1e-300 * i + 1e300 * p;
        page.incertitudeEcrite(y)[static_cast<std::size_t>(i)] = 0.1 / (i + 7);
      }
      page.ValeurConst[2] = p + 0.5;
      page.CommentaireP = "page " + std::to_string(p);
    }
    pageCourante = 2;
    pages[2]->AffecteConstParam(false);
    pages[2]->AffecteVariableP(false);
  }

  static bool memes(const TVecteur& a, const TVecteur& b, int n) {
    for (int i = 0; i < n; ++i)
      if (std::bit_cast<std::uint64_t>(a[static_cast<std::size_t>(i)]) !=
          std::bit_cast<std::uint64_t>(b[static_cast<std::size_t>(i)]))
        return false;
    return true;
  }

  fs::path dossier;
};

// A failed opening: the pages are the same objects with the same rows,
// bit for bit; the document's name and current page come back.
TEST_F(SauvegardeDoc, OuvertureRateeRendLesMemesPages) {
  document();
  nomFichierDocument = "mesures.kw3";
  Tpage* p1 = pages[1];
  Tpage* p2 = pages[2];
  const TVecteur x1 = p1->ValeurVar[0];
  const TVecteur u2 = p2->IncertVar[1];
  const std::string avant = image("avant.kw3");
  ecrit(chemin("mauvais.kw3"), "PALOMIDE KORVANEL WINDOWS 1.0\r\n\xA3" "2 NOM VAR\r\nx\r\n");
  EXPECT_FALSE(OuvreDocumentKw3(chemin("mauvais.kw3")));
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1], p1);
  EXPECT_EQ(pages[2], p2);
  EXPECT_TRUE(memes(pages[1]->ValeurVar[0], x1, 3000));
  EXPECT_TRUE(memes(pages[2]->IncertVar[1], u2, 3000));
  EXPECT_EQ(pages[2]->nmes(), 3000);
  EXPECT_EQ(pageCourante, 2);
  EXPECT_EQ(nomFichierDocument, "mesures.kw3");
  EXPECT_EQ(image("apres.kw3"), avant);
  // The quantities read back are bound to the pages put back.
  EXPECT_EQ(Q("x")->valeur.data(), pages[2]->ValeurVar[0].data());
  EXPECT_EQ(Q("x")->nomUnite(), "m");
}

// A reader that throws after emptying the document: the same.
TEST_F(SauvegardeDoc, LecteurQuiLeveApresLeVidage) {
  document();
  Tpage* p1 = pages[1];
  const std::string avant = image("avant.kw3");
  EXPECT_FALSE(OuvreDocumentProtege([] {
    AjouteExperimentale("w", Variable);
    AjoutePage();
    throw std::runtime_error("panne");
    return true;
  }));
  EXPECT_EQ(pages[1], p1);
  EXPECT_EQ(image("apres.kw3"), avant);
}

// A failed merge: the pages and quantities added are freed, the names,
// units and meanings of the quantities that were there come back, and the
// objects are the same.
TEST_F(SauvegardeDoc, FusionRateeAnnuleLesAjouts) {
  document();
  Tpage* p1 = pages[1];
  Tgrandeur* x = Q("x");
  const int quantites = NbreGrandeurs;
  const std::string avant = image("avant.kw3");
  {
    TdocumentMisDeCote garde;
    ASSERT_TRUE(garde.garde());
    const int w = AjouteExperimentale("w", Variable);
    ASSERT_TRUE(IndexGrandeurValide(w));
    EXPECT_FALSE(pages[1]->ValeurVar[static_cast<std::size_t>(w)].empty());
    ASSERT_TRUE(AjoutePage());
    x->setNomUnite("km");
    x->fonct.expression = "autre sens";
    EXPECT_TRUE(garde.restaure());
    EXPECT_TRUE(pages[1]->ValeurVar[static_cast<std::size_t>(w)].empty());
  }
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(NbreGrandeurs, quantites);
  EXPECT_EQ(pages[1], p1);
  EXPECT_EQ(Q("x"), x);
  EXPECT_EQ(x->nomUnite(), "m");
  EXPECT_EQ(pageCourante, 2);
  EXPECT_EQ(image("apres.kw3"), avant);
}

// A merge into an empty document that fails leaves it empty.
TEST_F(SauvegardeDoc, FusionRateeDansUnDocumentVide) {
  ASSERT_TRUE(RazDocument());
  {
    TdocumentMisDeCote garde;
    AjouteExperimentale("w", Variable);
    AjoutePage();
    EXPECT_TRUE(garde.restaure());
  }
  EXPECT_EQ(NbrePages, 0);
  EXPECT_EQ(NbreGrandeurs, 0);
}

// The guard given up after the emptying frees the pages it held (the
// sanitizer builds check that nothing leaks); a later emptying takes
// nothing.
TEST_F(SauvegardeDoc, AbandonLibereLesPagesGardees) {
  document();
  {
    TdocumentMisDeCote garde;
    ASSERT_TRUE(garde.garde());
    ASSERT_TRUE(ViderDocumentPourLecture());
    EXPECT_EQ(NbrePages, 0);
    garde.abandonne();
    AjouteExperimentale("w", Variable);
    ASSERT_TRUE(AjoutePage());
    ASSERT_TRUE(ViderDocumentPourLecture());
  }
  EXPECT_EQ(NbrePages, 0);
  EXPECT_EQ(NbreGrandeurs, 0);
}

}  // namespace
