// The Fourier window's settings in text and XML documents.
#include <cmath>

#include "analysis/configfourier.h"
#include "analysis/grapheFFT.h"
#include "docfiles/aide_fusion_xml.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "graph/annotations.h"
#include "numeric/pics.h"

namespace {

using aide::contenu;
using aide::ecrit;

// Gives each test its own folder and a window built on first opening. Documents are written from
// the window and the global settings, then read back into both, so the tests compare what was
// written with what came back.
class ConfigFourierTest : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("fourier");
    // The documents' readers open this window instead of a headless one.
    fenetresDocument.FourierOpen = [this] {
      // The window is built once per test and reused: a document read later in the same test lands
      // in the object that was filled before the write.
      if (!fenetre) fenetre = std::make_unique<TgrapheFFT>();
      fenetresDocument.fourier = fenetre.get();
    };
  }
  void TearDown() override {
    std::error_code e;
    // The error_code overload does not throw, so a folder that can't be deleted does not fail the
    // test.
    aide::fs::remove_all(dossier, e);
    RazCoeur();
    fenetre.reset();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  // A page of t and three signals.
  static void documentSignaux() {
    auto* p = new Tpage;
    NbrePages = 1;
    pages[1] = p;
    pageCourante = 1;
    p->setNmes(64);
    for (const char* n : {"t", "u", "v", "w"}) AjouteExperimentale(n, Variable);
    p->AffecteVariableP(false);
    // Column 0 is t in steps of 1 ms, from 0 to 0.063; the others are sin(0.1 k q), so v (q = 2)
    // at k = 5 is sin(1).
    for (int k = 0; k < 64; ++k)
      for (int q = 0; q < 4; ++q) p->ValeurVar[q][k] = q == 0 ? k * 1e-3 : std::sin(k * q * 0.1);
  }

  // Goes through FourierOpen rather than building the window itself, because the hook set in SetUp
  // both creates it and registers it in fenetresDocument.
  TgrapheFFT& ouvre() {
    FourierOpen();
    return *fenetre;
  }

  // The Fourier section of a text document, or the FOURIER element of an XML one.
  static std::string section(const std::string& texte, const std::string& debut, const std::string& fin) {
    const std::size_t a = texte.find(debut);
    if (a == std::string::npos) return {};
    // The search for the end starts past the opening text: in the text form both begin with \xA3,
    // and searching from a would give an empty section. The result keeps debut and leaves fin out;
    // with no end found it runs to the end of the text.
    const std::size_t b = texte.find(fin, a + debut.size());
    return texte.substr(a, b == std::string::npos ? std::string::npos : b - a);
  }

  // The settings saved with a document live in several places: the window, its frequency graph,
  // and globals such as PrecisionFFT or the name of the frequency quantity. This fills some of
  // each, so a round trip has to carry them all.
  void fenetreComplete() {
    documentSignaux();
    TgrapheFFT& w = ouvre();
    w.ListeY = {"u", "v", "w"};
    w.animationBtn = true;
    w.paramAnim = {TparamAnimFourier{"a", 0.5, 1, 2, 1.5, true, false},
                   TparamAnimFourier{"b", 2, 1, 100, 10, false, true}};
    w.vitesseAnim = 12;
    w.bandeau = true;
    Tdessin* d = AjouteDessin(w.GrapheFrequence);
    d->Texte = {"pic"};
    d->x1 = d->x2 = 440;
    d->y1 = d->y2 = 0.5;
    w.ContinuInclus = true;
    w.tempsBtn = true;
    w.hauteurTemps = 120;
    w.enveloppeSpectre = true;
    w.OrdonneeDialogue = oReduite;
    w.GrapheFrequence.monde[1].Graduation = gdB;
    w.GrapheFrequence.monde[1].MinidB = 1e-4;
    PrecisionFFT = 0.02;
    NbreHarmAff = 7;
    PasSonCalcul = 2;
    FreqSonMax = 5000;
    // This letter has no Latin-1 code, so the name also checks how the text form carries such
    // characters.
    grandeurs[IndexFrequence]->nom = "\u03C3";
  }

  aide::fs::path dossier;
  std::unique_ptr<TgrapheFFT> fenetre;
};

// Writes, reads, then writes again. Comparing the two sections covers the settings that have no
// check of their own.
TEST_F(ConfigFourierTest, AllerRetourDocumentTexte) {
  fenetreComplete();
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("a.kw3"), erreur)) << erreur;
  // The literal is cut in two because a hex escape takes every hex digit after it: "\xA30" would
  // be read as one escape.
  const std::string premier = section(contenu(chemin("a.kw3")), "\xA3" "0 FOURIER", "\xA3");
  EXPECT_NE(premier.find("&3 Y\r\nu\r\nv\r\nw\r\n"), std::string::npos) << premier;
  // The number after & counts the lines that follow: the 7, two blocks of seven for the
  // parameters, the speed and the banner, 1 + 14 + 2 = 17.
  EXPECT_NE(premier.find("&17 ANIMATION\r\n7\r\n"), std::string::npos) << premier;
  EXPECT_NE(premier.find("&18 OPTIONS\r\n"), std::string::npos);
  EXPECT_NE(premier.find("DESSIN"), std::string::npos);
  EXPECT_EQ(premier.find("FENETRE"), std::string::npos);
  ASSERT_TRUE(OuvreDocumentKw3(chemin("a.kw3"))) << erreurLecture;
  TgrapheFFT& w = *fenetre;
  EXPECT_EQ(w.ListeY, (std::vector<std::string>{"u", "v", "w"}));
  ASSERT_EQ(w.paramAnim.size(), 2u);
  EXPECT_EQ(w.paramAnim[1].nom, "b");
  EXPECT_TRUE(w.paramAnim[1].log);
  EXPECT_EQ(w.vitesseAnim, 12);
  EXPECT_TRUE(w.bandeau);
  // The window already held this drawing before the read, so a size of 1 shows that reading
  // replaces the drawings instead of adding to them.
  EXPECT_EQ(w.GrapheFrequence.Dessins.size(), 1u);
  EXPECT_EQ(grandeurs[IndexFrequence]->nom, "\u03C3");
  EXPECT_DOUBLE_EQ(PrecisionFFT, 0.02);
  EXPECT_EQ(PasSonCalcul, 2);
  ASSERT_TRUE(EcritDocumentKw3(chemin("b.kw3"), erreur)) << erreur;
  EXPECT_EQ(section(contenu(chemin("b.kw3")), "\xA3" "0 FOURIER", "\xA3"), premier);
}

TEST_F(ConfigFourierTest, AllerRetourDocumentXML) {
  fenetreComplete();
  FenetreFFT = fenBlackman;
  PrecisionFFT = 0.002;
  EcritDocumentXML(chemin("a.kxml"));
  const std::string premier = section(contenu(chemin("a.kxml")), "<FOURIER>", "</FOURIER>");
  EXPECT_NE(premier.find("<Y>u v w</Y>"), std::string::npos) << premier;
  // This element holds thousandths: 0.002 is written as 2.
  EXPECT_NE(premier.find("<PrecisionFFT>2</PrecisionFFT>"), std::string::npos) << premier;
  // Both globals are moved away from the saved values, so the checks below can pass only if the
  // reader sets them.
  FenetreFFT = fenRectangle;
  PrecisionFFT = 0.05;
  ASSERT_TRUE(OuvreDocumentXML(chemin("a.kxml"))) << erreurLecture;
  EXPECT_EQ(fenetre->ListeY, (std::vector<std::string>{"u", "v", "w"}));
  EXPECT_EQ(FenetreFFT, fenBlackman);
  // The fraction is written last and kept as it is.
  EXPECT_DOUBLE_EQ(PrecisionFFT, 0.002);
  EcritDocumentXML(chemin("b.kxml"));
  EXPECT_EQ(section(contenu(chemin("b.kxml")), "<FOURIER>", "</FOURIER>"), premier);
}

TEST_F(ConfigFourierTest, ListeVideNEcritQueLaSection) {
  documentSignaux();
  ouvre();
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("a.kw3"), erreur)) << erreur;
  const std::string t = contenu(chemin("a.kw3"));
  const std::size_t k = t.find("\xA3" "0 FOURIER\r\n");
  ASSERT_NE(k, std::string::npos);
  // The heading takes 12 bytes: \xA3, the nine of "0 FOURIER" and the line end. The next byte must
  // already open another section, with no subsection between.
  EXPECT_EQ(t.compare(k + 12, 1, "\xA3"), 0) << t.substr(k, 40);
}

TEST_F(ConfigFourierTest, OptionsCourtesEtPrecisionTropFaible) {
  struct Cas {
    std::string sousSections;
    double precision;
    bool enveloppe;
    int pasCalcul;
  };
  // The sixth line of OPTIONS is the precision in thousandths: 20 gives 0.02, and the 0.03 further
  // down does not replace it.
  const Cas cas[] = {
      // Four lines: precision, envelope and the rest left as they were.
      {"&4 OPTIONS\r\n1\r\n3\r\n0\r\n1.0E-0004\r\n", 0.05, true, 2},
      // 2 per mille reads as 10.
      {"&6 OPTIONS\r\n0\r\n0\r\n0\r\n1E-3\r\n100\r\n2\r\n", 0.01, true, 2},
      {"&18 OPTIONS\r\n0\r\n0\r\n0\r\n1E-3\r\n100\r\n20\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n50\r\n2\r\n0\r\n0.03\r\n7\r\n5000\r\n",
       0.02, false, 3},
  };
  for (const Cas& c : cas) {
    const std::string nom = chemin("s.txt");
    ecrit(nom, "&1 Y\r\nu\r\n" + c.sousSections + "fin\r\n");
    TreglagesFourier r;
    // Set beforehand so that a short OPTIONS can be seen to leave them alone, while the full one
    // must change them to false and 3.
    r.enveloppe = true;
    r.pasSonCalcul = 2;
    TgrapheKor g;
    TlecteurKw3 f;
    ASSERT_TRUE(f.ouvre(nom));
    // LitConfigFourier starts from the line already in ligneLue, so the first one is read here. It
    // stops at a line that is not a subsection and leaves it there for the caller; finding "fin"
    // shows that no line was skipped or left over.
    f.LitLigne();
    LitConfigFourier(f, r, g);
    EXPECT_EQ(f.ligneLue, "fin");
    EXPECT_EQ(r.ListeY, std::vector<std::string>{"u"});
    EXPECT_DOUBLE_EQ(r.precision, c.precision) << c.sousSections;
    EXPECT_EQ(r.enveloppe, c.enveloppe) << c.sousSections;
    EXPECT_EQ(r.pasSonCalcul, c.pasCalcul) << c.sousSections;
    f.ferme();
  }
}

TEST_F(ConfigFourierTest, SeptNomsEnGardentSixEtAnimationADeuxParametres) {
  const std::string nom = chemin("s.txt");
  // The seventh name is dropped but its line must still be consumed, or ANIMATION would not be
  // recognised. In each block of seven the name comes second and fin fourth, hence "m" and 9 for
  // the second parameter. MEMO is passed over, and FENETRE after it is still read.
  ecrit(nom,
        "&7 Y\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n&17 ANIMATION\r\n7\r\n"
        "0.5\r\nk\r\n1\r\n2\r\n1\r\n0\r\n1.5\r\n"
        "1\r\nm\r\n0\r\n9\r\n0\r\n1\r\n3\r\n"
        "4\r\n1\r\n&1 MEMO\r\nx\r\n&5 FENETRE\r\n2\r\n10\r\n20\r\n300\r\n200\r\nfin\r\n");
  TreglagesFourier r;
  TgrapheKor g;
  TlecteurKw3 f;
  ASSERT_TRUE(f.ouvre(nom));
  f.LitLigne();
  LitConfigFourier(f, r, g);
  EXPECT_EQ(f.ligneLue, "fin");
  EXPECT_EQ(r.ListeY.size(), 6u);
  ASSERT_EQ(r.paramAnim.size(), 2u);
  EXPECT_EQ(r.paramAnim[0].nom, "k");
  EXPECT_DOUBLE_EQ(r.paramAnim[1].fin, 9);
  EXPECT_EQ(r.vitesseAnim, 4);
  EXPECT_TRUE(r.bandeau);
  EXPECT_TRUE(r.animation);
  EXPECT_TRUE(r.avecPlacement);
  EXPECT_EQ(r.etat, 2);
  EXPECT_EQ(r.largeur, 300);
  f.ferme();
}

TEST_F(ConfigFourierTest, XMLValeursIlLisibles) {
  struct Cas {
    const char* texte;
    int pasCalcul;
  };
  // Out of range values go to the nearest bound, 7 to 3 and 0 to 1; text that is not a number
  // gives 1.
  for (const Cas& c : {Cas{"7", 3}, Cas{"x", 1}, Cas{"0", 1}, Cas{"2", 2}}) {
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string((std::string("<FOURIER><PasSonCalcul>") + c.texte +
                               "</PasSonCalcul><MinidB>?</MinidB><Inconnu>1</Inconnu>"
                               "<Y>a \"b c\"</Y></FOURIER>").c_str()));
    TreglagesFourier r;
    LitConfigFourierXML(d.child("FOURIER"), r);
    EXPECT_EQ(r.pasSonCalcul, c.pasCalcul) << c.texte;
    EXPECT_DOUBLE_EQ(r.MinidB, TreglagesFourier{}.MinidB);
    // Names are separated by spaces, so one that contains a space is kept whole by its quotes.
    EXPECT_EQ(r.ListeY, (std::vector<std::string>{"a", "b c"}));
  }
}

}  // namespace

// The window function is the document's in both forms: a text document
// keeps it as an XML one does.
TEST_F(ConfigFourierTest, FenetreGardeeDansLesDeuxFormes) {
  fenetreComplete();
  // The loop variable hides the fixture's window of the same name: here fenetre is a window
  // function.
  for (std::uint8_t fenetre : {fenBlackman, fenToitPlat, fenHamming}) {
    FenetreFFT = fenetre;
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3(chemin("f.kw3"), erreur)) << erreur;
    // A value outside the list, so a reader that left the global alone would fail on each pass.
    FenetreFFT = fenNaturelleCorrigee;
    ASSERT_TRUE(OuvreDocumentKw3(chemin("f.kw3"))) << erreurLecture;
    EXPECT_EQ(FenetreFFT, fenetre);
    // Written from the state the text document has just restored, so the value crosses both forms
    // in turn.
    EcritDocumentXML(chemin("f.kxml"));
    FenetreFFT = fenNaturelleCorrigee;
    ASSERT_TRUE(OuvreDocumentXML(chemin("f.kxml"))) << erreurLecture;
    EXPECT_EQ(FenetreFFT, fenetre);
  }
}
