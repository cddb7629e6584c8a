// Generated documents (tests/document/generateur_document.h) written in
// both document forms and read back into an emptied program: every
// quantity comes back with its kind, values, texts, format (date, time of
// day, date with time), precision, unit and uncertainties, every page with
// its constants, the global parameters and the options; and the text
// document written again from what was read is the first one, line for line.
#include "docfiles/aide_fusion_xml.h"

#include "docfiles/etatfichier.h"
#include "docfiles/xmldoc.h"
#include "document/generateur_document.h"

#include <memory>
#include <thread>

#include "docfiles/ecritkw3.h"
#include "editing/moteur.h"

using namespace aide;

namespace {

class DocumentsGeneres : public DocFichiersTest {
protected:
  // The unit prefixes choice a document brought is not the next test's.
  void TearDown() override {
    DocFichiersTest::TearDown();
    UniteSI = false;
  }
  generateur::TdocumentGenere genere(unsigned graine, const generateur::Tforme& forme) {
    auto d = generateur::GenereDocument(graine, forme, [this](const std::vector<std::string>& l) { valeurs().memo = l; });
    FixeAvecChi2(d.chi2);
    FixeTraceIncertitude(d.ellipses);
    return d;
  }
  // The program started again, its options other than the document's.
  void redemarre(const generateur::TdocumentGenere& d) {
    RazCoeur();
    demarreSansFenetre();
    AngleEnDegre = !d.degres;
    FixeAvecChi2(!d.chi2);
    NbreDerivee = d.nbreDerivee == 9 ? 11 : 9;
    DegreDerivee = d.degreDerivee == 2 ? 3 : 2;
    ExtrapoleDerivee = !d.extrapole;
    OrdreFiltrage = d.ordreFiltrage == 4 ? 5 : 4;
    Periodique = !d.periodique;
    FixeTraceIncertitude(!d.ellipses);
    UniteSI = !d.uniteSI;
  }
  static std::string premiereDifference(const std::string& a, const std::string& b) {
    std::istringstream fa(a), fb(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
      const bool ea = static_cast<bool>(std::getline(fa, la)), eb = static_cast<bool>(std::getline(fb, lb));
      if (!ea && !eb) return {};
      if (!ea || !eb || la != lb) return "ligne " + std::to_string(n) + ": '" + la + "' / '" + lb + "'";
    }
  }

  // Seed graine's document saved as .kw3 and .kxml, each read back. The
  // document is first read back once from a text document, as a user
  // meets it (the reader puts the experimental variables first).
  void allerRetour(unsigned graine, const generateur::Tforme& forme) {
    const auto d = genere(graine, forme);
    ASSERT_EQ(generateur::Texte(generateur::EcartsDocument(d)), "") << "le document construit";
    const std::string kw3 = chemin("g" + std::to_string(graine) + ".kw3");
    const std::string kxml = chemin("g" + std::to_string(graine) + ".kxml");
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3(kw3, erreur)) << erreur;
    redemarre(d);
    ASSERT_TRUE(OuvreDocumentKw3(kw3)) << erreurLecture;
    ASSERT_EQ(generateur::Texte(generateur::EcartsDocument(d)), "") << "le document lu une fois";
    ASSERT_TRUE(EcritDocumentKw3(kw3, erreur)) << erreur;
    EcritDocumentXML(kxml);
    const std::string premier = contenu(kw3);
    for (const std::string& nom : {kw3, kxml}) {
      redemarre(d);
      const bool xml = nom == kxml;
      ASSERT_TRUE(xml ? OuvreDocumentXML(nom) : OuvreDocumentKw3(nom)) << erreurLecture;
      EXPECT_EQ(generateur::Texte(generateur::EcartsDocument(d)), "") << nom;
      EXPECT_EQ(AvecChi2, d.chi2) << nom;
      EXPECT_EQ(TraceIncertitude, d.ellipses) << nom;
      const std::string relu = chemin("relu.kw3");
      ASSERT_TRUE(EcritDocumentKw3(relu, erreur)) << erreur;
      EXPECT_EQ(premiereDifference(premier, contenu(relu)), "") << nom;
    }
    redemarre(d);
  }
};

// Documents of up to 32 pages and 30 quantities of every kind.
TEST_F(DocumentsGeneres, AllerRetourDesDeuxFormes) {
  generateur::Tforme forme;
  forme.lignesMax = 40;
  forme.manquantes = true;
  for (unsigned graine : generateur::GrainesDocuments({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    allerRetour(graine, forme);
    if (HasFatalFailure()) return;
  }
}

// A few pages up to the page's limit among short ones.
TEST_F(DocumentsGeneres, AllerRetourPagesLongues) {
  generateur::Tforme forme;
  forme.pagesMax = 4;
  forme.grandeursMax = 8;
  forme.partLongue = 2;
  forme.lignesLongues = MaxPoints;
  for (unsigned graine : generateur::GrainesDocuments({21, 22})) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    allerRetour(graine, forme);
    if (HasFatalFailure()) return;
  }
}

// The auto-save's copy of the document, written later by another thread,
// is the working copy written at once, byte for byte, whatever the
// document becomes between the copy and its write (the values changed, the
// document emptied): the copy reads nothing of the document once taken.
TEST_F(DocumentsGeneres, CopieEcriteCommeLeDocumentAuMomentDeLaCopie) {
  generateur::Tforme forme;
  forme.lignesMax = 40;
  for (unsigned graine : generateur::GrainesDocuments({1, 2, 3, 4, 5, 6})) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    genere(graine, forme);
    const std::string direct = chemin("direct.kw3"), differe = chemin("differe.kw3");
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3(direct, erreur, true)) << erreur;
    const auto copie = std::make_shared<const TinstantaneKw3>(InstantaneDocumentKw3());
    for (int p = 1; p <= NbrePages; ++p)
      for (auto& colonne : pages[static_cast<std::size_t>(p)]->ValeurVar) std::fill(colonne.begin(), colonne.end(), 7.0);
    valeurs().memo = {"autre=1"};
    int raison = -1;
    std::thread ecrivain([&] { copie->ecrit(differe, raison); });
    EXPECT_TRUE(RazDocument());
    ecrivain.join();
    EXPECT_EQ(raison, 0);
    EXPECT_EQ(premiereDifference(contenu(direct), contenu(differe)), "");
    EXPECT_EQ(contenu(direct).size(), contenu(differe).size());
    redemarre(generateur::DecritDocument(graine, forme));
  }
}

// Copies one after the other on long pages, each taken from the columns the
// one before left behind (the rows shortened, then lengthened, the values
// changed between them): each writes the document as it stood when it was
// taken, never a value or a row of an earlier copy.
TEST_F(DocumentsGeneres, CopiesSuccessivesDesColonnesRendues) {
  generateur::Tforme forme;
  forme.pagesMax = 3;
  forme.partLongue = 1;
  forme.lignesLongues = 20000;
  for (unsigned graine : {1u, 2u}) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    genere(graine, forme);
    for (int fois = 0; fois < 4; ++fois) {
      SCOPED_TRACE("copie " + std::to_string(fois));
      const std::string direct = chemin("direct.kw3"), differe = chemin("differe.kw3");
      std::string erreur;
      ASSERT_TRUE(EcritDocumentKw3(direct, erreur, true)) << erreur;
      {
        const TinstantaneKw3 copie = InstantaneDocumentKw3();
        int raison = -1;
        ASSERT_TRUE(copie.ecrit(differe, raison));
      }
      EXPECT_EQ(premiereDifference(contenu(direct), contenu(differe)), "");
      for (int p = 1; p <= NbrePages; ++p) {
        Tpage& page = *pages[static_cast<std::size_t>(p)];
        if (fois == 0) page.setNmes(page.nmes() / 3);
        if (fois == 1) page.setNmes(page.nmes() * 2);
        for (auto& colonne : page.ValeurVar)
          for (std::size_t i = 0; i < colonne.size(); ++i) colonne[i] = fois + 0.5 * static_cast<double>(i % 97);
      }
    }
  }
}

}  // namespace
