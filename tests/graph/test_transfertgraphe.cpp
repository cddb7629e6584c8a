// The graph settings block: copies between a graph and the block, the
// "DEBUT PAGE" block written byte for byte as the document layout gives it,
// read back, and the reader's answer to unknown sections, extra items and
// values outside their type.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cheminsessai.h"
#include "aide_graphe.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/transfertgraphe.h"
#include "numeric/fichiertexte.h"
#include "numeric/uniteker.h"

using namespace aide_graphe;
namespace fs = std::filesystem;

namespace {

// Takes the graph settings through TtransfertGraphe in both directions: Ecrit and Lit carry them
// to and from a text file, AssignSortie and AssignEntree to and from a graph. One reference block,
// reglagesFixture, is written, read or copied, and compareReglages checks the outcome. Lit also
// sets drawing options held in globals such as TracePoint, so the tests give these other values
// first, to see them change or survive a failed read. The variables t, x, v and the constant k
// must exist in the core before a block is written, because a curve is written only if both its
// names are variables.
const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/graph/";

// Binary mode keeps the CR LF line ends as they are, which a byte for byte comparison needs. A
// file that cannot be opened gives an empty string.
std::string contenu(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

class TransfertTest : public GrapheTest {
protected:
  void SetUp() override {
    DemarreCoeur();
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("x", Variable);
    AjouteExperimentale("v", Variable);
    AjouteExperimentale("k", Constante);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep test programs running side by side out of each other's
    // directory.
    dossier = fs::temp_directory_path() /
              ("graphe-" + std::to_string(::getpid()) + "-" + test->name());
    fs::create_directories(dossier);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal without throwing, so the base
    // TearDown still runs.
    std::error_code e;
    fs::remove_all(dossier, e);
    GrapheTest::TearDown();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  // The settings of the layout fixture (tests/data/graph/bloc_page3.kw3).
  static TtransfertGraphe reglagesFixture() {
    TtransfertGraphe t;
    t.nomX[1] = "t";
    t.nomY[1] = "x";
    t.nomX[2] = "t";
    t.nomY[2] = "v";
    t.nomX[3] = "k";  // a constant: not written
    t.nomY[3] = "x";
    t.Ligne[1] = LiSpline;
    t.Ligne[2] = LiDroite;
    t.Couleur[1] = clRed;
    t.Couleur[2] = clWindow;
    t.Motif[1] = mCarre;
    t.Motif[2] = mCroix;
    t.couleurPoint[2] = "x";
    t.codecouleur[1] = tSigne;
    t.codecouleur[2] = tHue;
    t.Trace[1] = TsetTrace().set(trLigne).set(trPoint);
    t.Trace[2] = TsetTrace().set(trPoint).set(trVitesse);
    t.iMonde[1] = 1;
    t.iMonde[2] = 2;
    t.Grad[1] = gLog;
    t.Grad[2] = gdB;
    t.Zero[1] = t.Zero[2] = false;
    t.AxeInverse[1] = true;
    t.optionGr = TsetOptionGraphe().set(OgQuadrillage).set(OgMemeZero);
    t.optionModele = TsetOptionModele().set(OmExtrapole);
    t.UseDefaut = true;
    t.SuperposePage = true;
    t.PasPoint = 2;
    return t;
  }

  // Returns void because the ASSERT_ macros require it; a failed one leaves this helper, not the
  // test that called it.
  void ecritBloc(const TtransfertGraphe& t, int numero, const std::string& nom) {
    TecrivainKw3 f;
    ASSERT_TRUE(f.ouvre(chemin(nom)));
    t.Ecrit(f, numero);
    f.termine();
  }

  // Reads the block of a file as the window's section reader does: the
  // "DEBUT PAGE" line, its number, then Lit from the next line.
  void litBloc(TtransfertGraphe& t, TlecteurKw3& f, const std::string& fichier) {
    ASSERT_TRUE(f.ouvre(fichier));
    f.LitLigne();
    ASSERT_NE(f.ligneLue.find("DEBUT PAGE"), std::string::npos);
    f.LitDonnee();
    f.LitLigne();
    // Lit starts from the section header already in ligneLue and leaves there the first line after
    // the block, which callers check through f.
    t.Lit(f);
  }

  fs::path dossier;
};

// Compares curve slots 1 to n only: 2 after reading the fixture's block, whose third curve is not
// written, and 6 after a full copy. AutoTick, ZeroPolaire and MinidB are not compared here, so
// tests that depend on them check them separately; a new setting goes unnoticed until it is added.
void compareReglages(const TtransfertGraphe& a, const TtransfertGraphe& b, int n) {
  for (int i = 1; i <= n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    EXPECT_EQ(a.nomX[s], b.nomX[s]) << i;
    EXPECT_EQ(a.nomY[s], b.nomY[s]) << i;
    EXPECT_EQ(a.Ligne[s], b.Ligne[s]) << i;
    EXPECT_EQ(a.Couleur[s], b.Couleur[s]) << i;
    EXPECT_EQ(a.Motif[s], b.Motif[s]) << i;
    EXPECT_EQ(a.couleurPoint[s], b.couleurPoint[s]) << i;
    EXPECT_EQ(a.codecouleur[s], b.codecouleur[s]) << i;
    EXPECT_EQ(a.Trace[s], b.Trace[s]) << i;
    EXPECT_EQ(a.iMonde[s], b.iMonde[s]) << i;
  }
  // Axis settings are indexed from 0, the abscissa, unlike the curve slots above, which start at
  // 1.
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(a.Grad[j], b.Grad[j]) << j;
    EXPECT_EQ(a.Zero[j], b.Zero[j]) << j;
    EXPECT_EQ(a.AxeInverse[j], b.AxeInverse[j]) << j;
  }
  EXPECT_EQ(a.optionGr, b.optionGr);
  EXPECT_EQ(a.optionModele, b.optionModele);
  EXPECT_EQ(a.UseDefaut, b.UseDefaut);
  EXPECT_EQ(a.UseDefautX, b.UseDefautX);
  EXPECT_EQ(a.SuperposePage, b.SuperposePage);
  EXPECT_EQ(a.FilDeFer, b.FilDeFer);
  EXPECT_EQ(a.PasPoint, b.PasPoint);
  // Compares addresses: both blocks must point to the same indicator object, or both to none.
  EXPECT_EQ(a.indicateur, b.indicateur);
}

TEST_F(TransfertTest, BlocEcritSelonLaDisposition) {
  ecritBloc(reglagesFixture(), 3, "bloc.kw3");
  EXPECT_EQ(contenu(chemin("bloc.kw3")), contenu(donnees + "bloc_page3.kw3"));
}

TEST_F(TransfertTest, BlocRelu) {
  TtransfertGraphe lu;
  // These four globals start away from the values in the block, so that each check after the read
  // proves that Lit set them: 2 becomes 1, 5 becomes 3, 7 becomes 3 and true becomes false.
  TracePoint = 2;
  OrdreLissage = 5;
  TaillePoint = 7;
  TraceIncertitude = true;
  TlecteurKw3 f;
  litBloc(lu, f, donnees + "bloc_page3.kw3");
  EXPECT_TRUE(f.ligneLue.empty());
  compareReglages(lu, reglagesFixture(), 2);
  EXPECT_EQ(TracePoint, 1);
  EXPECT_EQ(OrdreLissage, 3);
  EXPECT_EQ(TaillePoint, 3);
  EXPECT_FALSE(TraceIncertitude);
  // Slots beyond the block keep their values.
  EXPECT_EQ(lu.nomX[3], "X");
}

TEST_F(TransfertTest, DeuxBlocsSuccessifs) {
  // Two blocks and a line of the window's own after them.
  TtransfertGraphe a = reglagesFixture(), b = reglagesFixture();
  // The second block differs in one name and in the point step, so settings leaking from one block
  // to the other would show.
  b.nomY[1] = "v";
  b.PasPoint = 5;
  {
    TecrivainKw3 f;
    ASSERT_TRUE(f.ouvre(chemin("deux.kw3")));
    a.Ecrit(f, 1);
    b.Ecrit(f, 2);
    f.sousSection(0, "SUITE");
    f.termine();
  }
  TlecteurKw3 f;
  TtransfertGraphe la, lb;
  litBloc(la, f, chemin("deux.kw3"));
  // The first Lit has stopped on the second block's header. Only its number and the next line are
  // left to read before Lit can be called again; litBloc would reopen the file at its start.
  ASSERT_NE(f.ligneLue.find("DEBUT PAGE2"), std::string::npos);
  f.LitDonnee();
  f.LitLigne();
  lb.Lit(f);
  EXPECT_EQ(f.ligneLue, "&0 SUITE");
  compareReglages(la, a, 2);
  compareReglages(lb, b, 2);
}

TEST_F(TransfertTest, PasDeBlocSansVariables) {
  TtransfertGraphe t;
  // Curve 1 has a constant as abscissa and curve 2 an unknown ordinate. With no curve left, not
  // even the block's header is written.
  t.nomX[1] = "k";
  t.nomY[1] = "x";
  t.nomX[2] = "t";
  t.nomY[2] = "inconnue";
  ecritBloc(t, 1, "vide.kw3");
  EXPECT_EQ(contenu(chemin("vide.kw3")), "");
}

TEST_F(TransfertTest, SectionsEtElementsEnTrop) {
  // A header "&n NAME" announces n lines. Surplus items and unknown sections are read past by that
  // count, so the next section is still found, while a header met early ends the section and
  // leaves the remaining slots as they were. In the twelve graduations, items fill indexes from 0:
  // the tenth, 1, reaches Grad[9] as gLog, the eleventh, 4, reaches Grad[10] as gBits, and the
  // twelfth is dropped.
  struct Cas {
    const char* nom;
    std::string bloc;
    std::function<void(const TtransfertGraphe&)> verifie;
  } cas[] = {
      {"huit noms",
       "&8 X\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n&1 Y\r\nz\r\n",
       [](const TtransfertGraphe& t) {
         EXPECT_EQ(t.nomX[6], "f");
         EXPECT_EQ(t.nomY[1], "z");
       }},
      {"section inconnue", "&2 ECHELLE\r\n1\r\n2\r\n&1 LIGNE\r\n3\r\n",
       [](const TtransfertGraphe& t) { EXPECT_EQ(t.Ligne[1], LiSinc); }},
      {"douze graduations",
       "&12 GRADUATION\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n4\r\n3\r\n",
       [](const TtransfertGraphe& t) {
         EXPECT_EQ(t.Grad[9], gLog);
         EXPECT_EQ(t.Grad[10], gBits);
       }},
      {"monde interrompu", "&3 MONDE\r\n4\r\n&1 MOTIF\r\n2\r\n",
       [](const TtransfertGraphe& t) {
         EXPECT_EQ(t.iMonde[1], 4);
         EXPECT_EQ(t.iMonde[2], 1);
         EXPECT_EQ(t.Motif[1], mCercle);
       }},
      {"options en plus et point illisible",
       "&14 OPTIONS\r\n0\r\n0\r\nx\r\n4\r\n5\r\n0\r\n1\r\n0\r\n1\r\n7\r\n1\r\n0\r\n9\r\nreste\r\n",
       [](const TtransfertGraphe& t) {
         EXPECT_TRUE(t.UseDefautX);
         EXPECT_TRUE(t.FilDeFer);
         EXPECT_EQ(t.PasPoint, 9);
         EXPECT_EQ(t.indicateur, nullptr);  // no indicator list
         EXPECT_EQ(TracePoint, 1);
         EXPECT_EQ(OrdreLissage, 4);
         EXPECT_EQ(TaillePoint, 5);
         EXPECT_TRUE(TraceIncertitude);
       }},
      {"treize zeros", "&13 ZERO\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
       [](const TtransfertGraphe& t) { EXPECT_FALSE(t.Zero[10]); }},
      {"fin de page", "&1 FIN PAGE\r\n4\r\n&1 LIGNE\r\n3\r\n",
       [](const TtransfertGraphe& t) { EXPECT_EQ(t.Ligne[1], LiDroite); }},
  };
  int k = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string nom = chemin("cas" + std::to_string(k++) + ".kw3");
    {
      std::ofstream o(nom, std::ios::binary);
      o << "&1 DEBUT PAGE1\r\n1\r\n" << c.bloc << "&1 FIN\r\n1\r\n&0 SUITE\r\n";
    }
    TtransfertGraphe t;
    TlecteurKw3 f;
    litBloc(t, f, nom);
    // A FIN PAGE section closes the block at once, so the LIGNE section behind it stays unread; in
    // the other cases reading runs to the final FIN.
    EXPECT_EQ(f.ligneLue, std::string(c.nom) == "fin de page" ? "&1 LIGNE" : "&0 SUITE");
    c.verifie(t);
    // Lit has changed global options; they are reset after the checks so that the next case starts
    // from defaults.
    RazConfigFenetres();
    RazOptionsDocument();
    RazReglagesGraphe();
  }
}

TEST_F(TransfertTest, ValeursHorsDeLeurTypeRefusees) {
  // A number that reads well but does not fit its type gives one message; text that is no integer,
  // or a file that ends too soon, gives the other. 16384, 256 and 8 are single bits outside their
  // option sets, and the last OPTIONS case fails on a point step of 0.
  struct Cas {
    std::string bloc;
    const char* message;
  } cas[] = {
      {"&1 MONDE\r\n12\r\n", messageDonneesIncorrectes},
      {"&1 MONDE\r\n-1\r\n", messageDonneesIncorrectes},
      {"&1 GRADUATION\r\n5\r\n", messageDonneesIncorrectes},
      {"&1 LIGNE\r\n4\r\n", messageDonneesIncorrectes},
      {"&1 MOTIF\r\n17\r\n", messageDonneesIncorrectes},
      {"&1 PointCodeCl\r\n2\r\n", messageDonneesIncorrectes},
      {"&1 TRACE\r\n16384\r\n", messageDonneesIncorrectes},
      {"&13 OPTIONS\r\n256\r\n0\r\n1\r\n3\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n1\r\n",
       messageDonneesIncorrectes},
      {"&13 OPTIONS\r\n0\r\n8\r\n1\r\n3\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n1\r\n",
       messageDonneesIncorrectes},
      {"&13 OPTIONS\r\n0\r\n0\r\n1\r\n3\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n",
       messageDonneesIncorrectes},
      {"&1 TRACE\r\nabc\r\n", messageErreurLectureFichier},
      {"&1 Couleur\r\n1.5\r\n", messageErreurLectureFichier},
      {"&1 MONDE\r\nun\r\n", messageErreurLectureFichier},
      {"&3 X\r\na\r\n", messageErreurLectureFichier},  // the file ends
      {"&X\r\n", messageDonneesIncorrectes},           // a section without count
  };
  int k = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.bloc);
    const std::string nom = chemin("faux" + std::to_string(k++) + ".kw3");
    {
      std::ofstream o(nom, std::ios::binary);
      // Valid sections come before the faulty one. The 255 differs from the fixture's graph
      // options, so the comparison after the failure shows that values already read are discarded
      // too.
      o << "&1 DEBUT PAGE1\r\n1\r\n&2 X\r\nt\r\nt\r\n&1 OPTIONS\r\n255\r\n" << c.bloc;
      // The case that announces three names must meet the end of the file. With the FIN section
      // behind it, the header would merely cut the list short, as in the interrupted MONDE section
      // above, and no error would come.
      if (std::string(c.message) != messageErreurLectureFichier || c.bloc.find("&3 X") == std::string::npos)
        o << "&1 FIN\r\n1\r\n";
    }
    TtransfertGraphe t = reglagesFixture();
    TracePoint = 2;
    TlecteurKw3 f;
    try {
      litBloc(t, f, nom);
      ADD_FAILURE() << "no error";
    } catch (const ELectureKw3& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // A failed Lit leaves both the block and the globals untouched.
    compareReglages(t, reglagesFixture(), 6);
    EXPECT_EQ(TracePoint, 2);
  }
}

TEST_F(TransfertTest, CopiesAvecLeGraphe) {
  TgrapheKor g;
  TtransfertGraphe t = reglagesFixture();
  t.Grad[0] = gLog;
  t.Zero[0] = true;
  t.AxeInverse[0] = true;
  t.ZeroPolaire = -10;
  t.FilDeFer = true;
  t.AutoTick = false;
  t.MinidB[2] = 1e-4;
  t.AssignSortie(g);
  EXPECT_EQ(g.monde[0].Graduation, gLog);
  EXPECT_FALSE(g.monde[0].zeroInclus);
  // A logarithmic axis has no zero, so gLog on axis 0 overrules the Zero flag set above.
  // AssignSortie clears the flag in t as well as in the graph: it changes its source.
  EXPECT_FALSE(t.Zero[0]);
  EXPECT_TRUE(g.monde[0].axeInverse);  // kept with the common zero
  EXPECT_EQ(g.coordonnee[2].couleur, clWindow);
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
  EXPECT_EQ(g.monde[2].MinidB, 1e-4);
  EXPECT_EQ(g.zeroPolaire, -10);
  EXPECT_FALSE(g.AutoTick);
  EXPECT_TRUE(g.FilDeFer);
  EXPECT_EQ(g.PasPoint, 2);
  TtransfertGraphe retour;
  retour.AssignEntree(g);
  // Copied after AssignSortie on purpose: a copy taken before it would still have Zero[0] true and
  // differ from what the graph gives back.
  TtransfertGraphe attendu = t;
  compareReglages(retour, attendu, 6);
  EXPECT_EQ(retour.MinidB[2], 1e-4);
  EXPECT_FALSE(retour.AutoTick);
  // With or without the common zero or orthonormal option, reversed axes stay.
  t.optionGr.reset(OgMemeZero);
  t.AssignSortie(g);
  EXPECT_TRUE(g.monde[0].axeInverse);
  t.optionGr.set(OgOrthonorme);
  t.AssignSortie(g);
  EXPECT_TRUE(g.monde[0].axeInverse);
}

TEST_F(TransfertTest, IndicateurDeLaPageCourante) {
  Tpage* p = new Tpage;
  ++NbrePages;
  // Pages are numbered from 1, so the counter is raised first and then serves as the index of the
  // new page.
  pages[static_cast<std::size_t>(NbrePages)] = p;
  pageCourante = NbrePages;
  Tindicateur i;
  TtransfertGraphe t;
  t.indicateur = &i;
  TgrapheKor g;
  t.AssignSortie(g);
  EXPECT_EQ(g.indicateur, &i);
  // AssignSortie hands the pointer to the current page as well as to the graph.
  EXPECT_EQ(p->indicateurP, &i);
  // The indicator is a local of this test while the page stays in the table, so the page must drop
  // the address before the indicator is destroyed.
  p->indicateurP = nullptr;
}

}  // namespace
