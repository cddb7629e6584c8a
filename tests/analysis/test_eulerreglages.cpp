// Settings of the Euler window in documents: the sub-sections of the text
// document and the elements of the XML document, read back as written, and
// whole documents written, read and written again the same but for the date.
#include "analysis/euler.h"

#include <fstream>
#include <regex>

#include "docfiles/aide_fusion_xml.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "document/modeles.h"
#include "docfiles/sauvegardedoc.h"
#include "numeric/xmlnoeud.h"

using namespace aide;

namespace {

class EulerReglagesTest : public DocFichiersTest {
protected:
  TgrapheEuler* e = nullptr;
  void SetUp() override {
    DocFichiersTest::SetUp();
    CreeModeles();
    e = new TgrapheEuler;
    fenetresDocument.euler = e;
    e->rappels.placement = [] { return TplacementEuler{0, 12, 34, 560, 420}; };
    e->rappels.place = [this](const TplacementEuler& p) { place = p; };
  }
  void TearDown() override {
    delete e;
    LibereModeles();
    DocFichiersTest::TearDown();
  }
  TplacementEuler place{-1, -1, -1, -1, -1};

  // The settings written by f into a sub-section file and read back.
  TreglagesEuler allerRetourKw3(const TreglagesEuler& r) {
    const std::string nom = chemin("reglages.txt");
    TecrivainKw3 w;
    EXPECT_TRUE(w.ouvre(nom));
    EcritReglagesEuler(w, r);
    w.ecritLigne("£0 FIN");
    w.termine();
    TlecteurKw3 l;
    EXPECT_TRUE(l.ouvre(nom));
    l.LitLigne();
    TreglagesEuler lu;
    LitReglagesEuler(l, lu);
    EXPECT_EQ(l.ligneLue, "£0 FIN");
    return lu;
  }
  // Lines written raw into a file, then read as the window's section.
  TreglagesEuler litLignes(const std::vector<std::string>& lignes) {
    const std::string nom = chemin("brut.txt");
    {
      std::ofstream o(nom, std::ios::binary);
      for (const auto& l : lignes) o << l << "\r\n";
    }
    TlecteurKw3 l;
    EXPECT_TRUE(l.ouvre(nom));
    l.LitLigne();
    TreglagesEuler lu;
    LitReglagesEuler(l, lu);
    return lu;
  }
  static std::string sansDate(std::string s) {
    return std::regex_replace(s, std::regex("<Date>[^<]*</Date>"), "<Date/>");
  }
  static std::string sansDateKw3(std::string s) {
    // The save date is the line after the header.
    return std::regex_replace(s, std::regex("\\d\\d/\\d\\d/\\d{4}[^\r]*"), "DATE");
  }
  std::string image(const std::string& nom) {
    std::string erreur;
    EXPECT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    return contenu(chemin(nom));
  }
};

TreglagesEuler reglagesType() {
  TreglagesEuler r;
  r.ordonnees[1].nomX = "t";
  r.ordonnees[1].nomY = "θ";
  r.avecPlacement = true;
  r.etatFenetre = 2;
  r.haut = 10;
  r.gauche = 20;
  r.largeur = 600;
  r.hauteur = 400;
  r.avecModele = true;
  r.modele = {"t[i]=t[i-1]+Δt", "", "'ω au carré", "θ[i] = θ[i-1] + ω[i-1]*Δt", ""};
  return r;
}

}  // namespace

// The model text survives line for line, empty lines and Greek letters
// included; names and the placement too.
TEST_F(EulerReglagesTest, SousSectionsTexte) {
  const TreglagesEuler r = reglagesType();
  const TreglagesEuler lu = allerRetourKw3(r);
  EXPECT_EQ(lu.ordonnees[1].nomX, "t");
  EXPECT_EQ(lu.ordonnees[1].nomY, "θ");
  EXPECT_TRUE(lu.avecPlacement);
  EXPECT_EQ(lu.etatFenetre, 2);
  EXPECT_EQ(lu.largeur, 600);
  EXPECT_EQ(lu.hauteur, 400);
  EXPECT_TRUE(lu.avecModele);
  EXPECT_EQ(lu.modele, r.modele);
  // Without a placement or a model, neither is written.
  TreglagesEuler sans = r;
  sans.avecPlacement = false;
  sans.avecModele = false;
  const TreglagesEuler lu2 = allerRetourKw3(sans);
  EXPECT_FALSE(lu2.avecPlacement);
  EXPECT_FALSE(lu2.avecModele);
  EXPECT_TRUE(lu2.modele.empty());
}

// The steps and the values typed in the panels come back from both
// formats; a section of an older writer holds neither.
TEST_F(EulerReglagesTest, PasEtParametres) {
  TreglagesEuler r = reglagesType();
  r.nbrePas = 64;
  r.parametres = {{"k", 2527.0}, {"θ0", -0.125}};
  const TreglagesEuler lu = allerRetourKw3(r);
  EXPECT_EQ(lu.nbrePas, 64);
  EXPECT_EQ(lu.parametres, r.parametres);
  EXPECT_EQ(lu.modele, r.modele);
  pugi::xml_document d;
  pugi::xml_node element = d.append_child("EULER");
  EcritReglagesEulerXML(element, r);
  TreglagesEuler lx;
  LitReglagesEulerXML(element, lx);
  EXPECT_EQ(lx.nbrePas, 64);
  EXPECT_EQ(lx.parametres, r.parametres);
  const TreglagesEuler ancien = litLignes({"&1 X", "t", "&1 Y", "v", "&1 MODELE", "v[i]=v[i-1]", "£0 FIN"});
  EXPECT_EQ(ancien.nbrePas, 0);
  EXPECT_TRUE(ancien.parametres.empty());
  EXPECT_EQ(ancien.modele, std::vector<std::string>{"v[i]=v[i-1]"});
}

TEST_F(EulerReglagesTest, GenresDesSousSections) {
  // A header holding X and Y is a Y sub-section; an unknown one is skipped
  // by its count.
  const TreglagesEuler lu = litLignes({"&1 XY", "v", "&2 AUTRE", "a", "b", "&1 X", "t", "£0 FIN"});
  EXPECT_EQ(lu.ordonnees[1].nomY, "v");
  EXPECT_EQ(lu.ordonnees[1].nomX, "t");
  EXPECT_FALSE(lu.avecModele);
}

TEST_F(EulerReglagesTest, TexteCoupeRefuse) {
  EXPECT_THROW(litLignes({"&3 MODELE", "y[i]=y[i-1]"}), ELectureKw3);
}

// Only the names: the window's memo is empty, the names bound and the
// update button blinks.
TEST_F(EulerReglagesTest, SectionAvecNomsSeulement) {
  documentType();
  e->memo = {"x[i]=x[i-1]"};
  const std::string nom = chemin("noms.txt");
  {
    std::ofstream o(nom, std::ios::binary);
    o << "&1 X\r\nx\r\n&1 Y\r\ny\r\n\r\n";
  }
  TlecteurKw3 l;
  ASSERT_TRUE(l.ouvre(nom));
  l.LitLigne();
  e->LitConfig(l);
  EXPECT_TRUE(e->memo.empty());
  EXPECT_EQ(e->GraphePrinc.coordonnee[1].codeX, IndexNom("x"));
  EXPECT_EQ(e->GraphePrinc.monde[1].Axe, grandeurs[IndexNom("y")]);
  EXPECT_TRUE(e->majBtnActif);
  EXPECT_TRUE(e->etatModele.none());
}

TEST_F(EulerReglagesTest, ElementsXML) {
  // The XML element holds no placement.
  TreglagesEuler r = reglagesType();
  r.avecPlacement = false;
  r.etatFenetre = r.haut = r.gauche = r.largeur = r.hauteur = 0;
  r.nbreOrdonnee = 2;
  r.ordonnees[1].couleur = 0xFF0000;
  r.ordonnees[1].Motif = mCarre;
  r.ordonnees[1].Trace.set(trLigne);
  r.ordonnees[2].nomX = "t";
  r.ordonnees[2].nomY = "ω";
  r.mondes[1].Graduation = gLog;
  r.mondes[1].zeroInclus = false;
  r.optionGraphe.set(OgQuadrillage);
  r.optionModele.set(OmEchelle);
  r.traceIncertitude = true;
  r.reperePage = 3;
  pugi::xml_document doc;
  pugi::xml_node n = doc.append_child("EULER");
  EcritReglagesEulerXML(n, r);
  // The text with blanks is quoted; the reader accepts the older elements.
  EXPECT_NE(std::string(n.child("MODELE").text().get()).find("\"θ[i] = θ[i-1] + ω[i-1]*Δt\""),
            std::string::npos);
  EcritNoeudBool(n.child("OPTIONS"), "SuperPage", true);
  TreglagesEuler lu;
  LitReglagesEulerXML(n, lu);
  EXPECT_TRUE(lu.superposePage);
  lu.superposePage = false;
  EXPECT_EQ(lu, r);
  // A trace with the text or sonagram flags loses them.
  n.child("COORD").child("TRACE").text().set((1 << 10) | 1);
  LitReglagesEulerXML(n, lu);
  EXPECT_FALSE(lu.ordonnees[1].Trace.test(trTexte));
}

// Whole documents: written, read, written again, the same but for the date,
// in both formats; the model text comes back in the window. (The first
// writing also holds the fit bounds of the models that the compile here
// made; a document read has none until a compile: the window's section is
// compared there, the whole file from the second writing on.)
TEST_F(EulerReglagesTest, DocumentsEcritsLusIdentiques) {
  documentType();
  DispositionFenetres = 4;
  const std::vector<std::string> texte = {"x[i]=x[i-1]+Δx", "y[i]=q*y[i-1]", "", "'fin"};
  e->memo = texte;
  e->poste(CalculCompile);
  e->TraiteMessages();
  ASSERT_TRUE(e->etatModele.test(ModeleDefini)) << messageErreurCompile;
  e->GraphePrinc.coordonnee[1].nomX = "x";
  e->GraphePrinc.coordonnee[1].nomY = "y";
  auto sectionEuler = [](const std::string& s) {
    const std::size_t d = s.find("\xA3" "0 EULER");
    return d == std::string::npos ? std::string() : s.substr(d, s.find('\xA3', d + 1) - d);
  };

  const std::string premier = image("a.kw3");
  EXPECT_EQ(sectionEuler(premier),
            "\xA3" "0 EULER\r\n&1 X\r\nx\r\n&1 Y\r\ny\r\n&5 FENETRE\r\n0\r\n12\r\n34\r\n560\r\n420\r\n"
            "&4 MODELE\r\nx[i]=x[i-1]+\x96x\r\ny[i]=q*y[i-1]\r\n\r\n'fin\r\n"
            "&1 PAS\r\n16\r\n&6 PARAMETRES\r\nq\r\n 1.00000000000000E+0000\r\n"
            "x0\r\n 3.25000000000000E+0000\r\ny0\r\n 1.00000000000000E+0000\r\n");
  ASSERT_TRUE(OuvreDocumentKw3(chemin("a.kw3"))) << erreurLecture;
  ASSERT_EQ(fenetresDocument.euler, e);
  EXPECT_EQ(e->memo, texte);
  EXPECT_EQ(place.largeur, 560);
  EXPECT_TRUE(e->majBtnActif);
  const std::string second = image("b.kw3");
  EXPECT_EQ(sectionEuler(second), sectionEuler(premier));
  ASSERT_TRUE(OuvreDocumentKw3(chemin("b.kw3"))) << erreurLecture;
  EXPECT_EQ(sansDateKw3(image("c.kw3")), sansDateKw3(second));

  const std::string nom = chemin("a.kxml");
  EcritDocumentXML(nom);
  const std::string xml = contenu(nom);
  ASSERT_TRUE(OuvreDocumentXML(nom)) << erreurLecture;
  EXPECT_EQ(e->memo, texte);
  EXPECT_EQ(e->Curseur, curSelect);
  const std::string nom2 = chemin("b.kxml");
  EcritDocumentXML(nom2);
  EXPECT_EQ(sansDate(contenu(nom2)), sansDate(xml));
}
