// Uncertainty columns and model values made on demand: a large document
// without uncertainties or models holds no storage for them once read, a
// column that reads only NaN is not kept, and the documents written are the
// bytes written when every page held those columns.
#include "cheminsessai.h"
#include "docfiles/aide_fusion_xml.h"
#include "docfiles/xmldoc.h"

namespace fs = std::filesystem;

namespace {

using aide::contenu;
using aide::NaNd;

const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/docfiles/";

// Document of reference: t and x measured on two pages of 600 rows; x has
// an uncertainty expression, so the documents hold the typed uncertainty
// rows of every measured column. Page 1 has typed uncertainties of t, page 2
// none; the uncertainties of x are not computed yet.
void documentDeReference() {
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("x", Variable);
  grandeurs[1]->IncertCalcA.expression = "0.01";
  ConstruitListes();
  for (int n = 1; n <= 2; ++n) {
    NouvellePage();
    Tpage* p = pages[pageCourante];
    p->CommentaireP = "page " + std::to_string(n);
    p->setNmes(600);
    if (n == 1) p->IncertVar[0].assign(static_cast<std::size_t>(p->NmesMax) + 1, NaNd);
    for (int i = 0; i < 600; ++i) {
      const auto r = static_cast<std::size_t>(i);
      p->ValeurVar[0][r] = i / 64.0;
      p->ValeurVar[1][r] = (i * 37 % 101) / 8.0 - n;
      if (n == 1) p->IncertVar[0][r] = (i % 7) / 100.0;
    }
  }
}

// The date of writing, the one part of a .kxml document that changes.
std::string sansDate(std::string s) {
  const std::size_t a = s.find("<Date>");
  const std::size_t b = s.find("</Date>");
  if (a != std::string::npos && b != std::string::npos && b > a) s.erase(a, b - a);
  return s;
}

class ColonnesALaDemande : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("colonnes");
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  fs::path dossier;
};

// A page holds no storage for what it does not have.
void sansColonnes(const Tpage& p) {
  for (int k = 0; k < NbreSlots; ++k) EXPECT_EQ(p.IncertVar[k].capacity(), 0u) << k;
  for (int m = 1; m <= MaxModeles; ++m) EXPECT_EQ(p.ValeurTheorique[m].capacity(), 0u) << m;
  EXPECT_EQ(p.incertNulle.capacity(), 0u);
}

// The reference files were written when every page made its uncertainty
// columns and model values, with the same document.
TEST_F(ColonnesALaDemande, MemesOctetsQuAvecToutesLesColonnes) {
  documentDeReference();
  // x on both pages and page 2 have no uncertainty column: their rows in the
  // documents come from pages without those columns.
  EXPECT_NE(pages[1]->incertitude(0), nullptr);
  EXPECT_EQ(pages[1]->incertitude(1), nullptr);
  sansColonnes(*pages[2]);
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("d.kw3"), erreur)) << erreur;
  const std::string kw3 = contenu(chemin("d.kw3"));
  EXPECT_NE(kw3.find("&600 INCERT VAR"), std::string::npos);
  EXPECT_TRUE(kw3 == contenu(donnees + "sansincertitude.kw3"));
  EcritDocumentXML(chemin("d.kxml"));
  const std::string xml = contenu(chemin("d.kxml"));
  EXPECT_NE(xml.find("<ValIncert Page=\"2\">"), std::string::npos);
  EXPECT_TRUE(sansDate(xml) == sansDate(contenu(donnees + "sansincertitude.kxml")));
}

// Read back, the columns that held only NaN are not made; typed values are
// kept.
TEST_F(ColonnesALaDemande, ColonnesDeNaNLuesSansStockage) {
  for (const char* nom : {"sansincertitude.kw3", "sansincertitude.kxml"}) {
    const bool xml = std::string(nom).ends_with(".kxml");
    ASSERT_TRUE(xml ? OuvreDocumentXML(donnees + nom) : OuvreDocumentKw3(donnees + nom))
        << nom << " " << erreurLecture;
    ASSERT_EQ(NbrePages, 2) << nom;
    const TcodeGrandeur t = IndexNom("t"), x = IndexNom("x");
    // t: typed on page 1, only NaN on page 2; x: computed by its expression.
    ASSERT_NE(pages[1]->incertitude(t), nullptr) << nom;
    EXPECT_DOUBLE_EQ(pages[1]->incertPoint(t, 9), 0.02) << nom;
    EXPECT_EQ(pages[2]->incertitude(t), nullptr) << nom;
    EXPECT_TRUE(std::isnan(pages[2]->incertPoint(t, 9))) << nom;
    for (int n = 1; n <= 2; ++n) {
      EXPECT_GT(pages[n]->incertPoint(x, 599), 0) << nom;
      EXPECT_EQ(pages[n]->valeurTheorique(1), nullptr) << nom;
    }
    RazDocument();
  }
}

// A 1,048,576-row document without uncertainties and without a model, with
// a computed column: once read and computed, no page holds uncertainty or
// model storage.
TEST_F(ColonnesALaDemande, GrandePageSansIncertitudeNiModele) {
  constexpr int N = 1 << 20;
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("x", Variable);
  ConstruitListes();
  fenetresDocument.valeurs->setMemo({"y=2*x+t"});
  NouvellePage();
  Tpage* p = pages[pageCourante];
  p->setNmes(N);
  ASSERT_EQ(p->nmes(), N);
  for (int i = 0; i < N; ++i) {
    p->ValeurVar[0][static_cast<std::size_t>(i)] = i;
    p->ValeurVar[1][static_cast<std::size_t>(i)] = i % 1000;
  }
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("grand.kw3"), erreur)) << erreur;
  RazDocument();
  ASSERT_TRUE(OuvreDocumentKw3(chemin("grand.kw3"))) << erreurLecture;
  ASSERT_EQ(NbrePages, 1);
  const Tpage& q = *pages[1];
  ASSERT_EQ(q.nmes(), N);
  const TcodeGrandeur y = IndexNom("y");
  ASSERT_TRUE(IndexGrandeurValide(y));
  EXPECT_EQ(q.ValeurVar[y][N - 1], 2.0 * ((N - 1) % 1000) + (N - 1));
  sansColonnes(q);
  sansColonnes(*pages[0]);
}

}  // namespace
