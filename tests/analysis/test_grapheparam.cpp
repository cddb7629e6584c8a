// The parameters graph without its window: curves over the pages, ordinate
// buttons, the page under the mouse and its toggling, the update codes, and
// its settings written and read back in both document formats.
#include "analysis/grapheparam.h"

#include <regex>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/ouverture.h"
#include "document/compilateur.h"
#include "document/aide_document.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "document/texteparam.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "analysis/statistique.h"
#include "graph/annotations.h"

namespace {

namespace fs = std::filesystem;

class GrapheParamTest : public DocumentTest {
protected:
  std::unique_ptr<TgrapheParam> f;
  fs::path dossier;

  void SetUp() override {
    DocumentTest::SetUp();
    CreeModeles();
    f = std::make_unique<TgrapheParam>();
    f->majFichierEnCours = false;
    f->configCharge = true;
    InstalleFenetresSansFenetre();
    fenetresDocument.grapheParam = f.get();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dossier = fs::temp_directory_path() / ("kgp-" + std::string(test->name()));
    fs::create_directories(dossier);
  }
  void TearDown() override {
    fenetresDocument.grapheParam = nullptr;
    f.reset();
    std::error_code e;
    fs::remove_all(dossier, e);
    LibereModeles();
    DocumentTest::TearDown();
  }
  // Per-page constants m, l and T over n pages: l = 0.1 (i + 1), T = 2 l + 1.
  void pages3(int n) {
    const int im = AjouteExperimentale("m", Constante);
    const int il = AjouteExperimentale("l", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (int i = 0; i < n; ++i) {
      Tpage* p = nouvellePage(1);
      p->ValeurConst[im] = 10 * i;
      p->ValeurConst[il] = 0.1 * (i + 1);
      p->ValeurConst[iT] = 0.2 * (i + 1) + 1;
      p->CommentaireP = "essai " + std::to_string(i + 1);
    }
  }
  // World m set by hand: pixel = a * value + b.
  static void monde(TgrapheKor& g, int m, double a, double b) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    w.a = a;
    w.b = b;
    w.mini = -1000;
    w.maxi = 1000;
    w.miniInt = -100000;
    w.maxiInt = 100000;
    w.defini = true;
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
};

}  // namespace

// The default pair: the first two per-page constants; one point per page.
TEST_F(GrapheParamTest, CourbeParDefaut) {
  pages3(5);
  f->GrapheP.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  const TgrapheKor& g = f->GrapheP;
  EXPECT_EQ(g.coordonnee[1].nomX, "m");
  EXPECT_EQ(g.coordonnee[1].nomY, "l");
  ASSERT_EQ(g.courbes.size(), 1u);
  EXPECT_EQ(g.courbes[0]->finC, 4);
  EXPECT_DOUBLE_EQ(g.courbes[0]->valY[3], 0.4);
  EXPECT_EQ(g.courbes[0]->Page, 0);
}

// Nothing is drawn before the settings arrive, while a document loads, or
// without any per-page quantity.
TEST_F(GrapheParamTest, RienSansDonnees) {
  f->GrapheP.modif.set(gmXY);
  EXPECT_FALSE(f->PreparePeinture());
  pages3(3);
  f->majFichierEnCours = true;
  EXPECT_FALSE(f->PreparePeinture());
  EXPECT_TRUE(f->Maj(MajFichier));
  EXPECT_TRUE(f->PreparePeinture());
  f->Maj(MajNouveau);
  EXPECT_TRUE(f->majFichierEnCours);
}

// The buttons list the constants then the model parameters; a click adds an
// ordinate, a second click on it removes it, a seventh replaces slot 1.
TEST_F(GrapheParamTest, BoutonsDesOrdonnees) {
  pages3(4);
  const auto b = f->Boutons();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[2].nom, "T");
  EXPECT_EQ(b[2].aide, "Clic T=ordonnée");
  f->GrapheP.modif.set(gmXY);
  f->PreparePeinture();
  f->ClicBouton(b[2].tag);
  f->PreparePeinture();
  EXPECT_EQ(f->GrapheP.NbreOrdonnee, 2);
  EXPECT_EQ(f->GrapheP.coordonnee[2].nomX, "m");
  EXPECT_EQ(f->GrapheP.courbes.size(), 2u);
  f->ClicBouton(b[2].tag);
  f->PreparePeinture();
  EXPECT_EQ(f->GrapheP.NbreOrdonnee, 1);
  for (int s = 2; s <= 6; ++s) f->GrapheP.coordonnee[static_cast<std::size_t>(s)].nomY = "T";
  for (int s = 2; s <= 6; ++s) f->GrapheP.coordonnee[static_cast<std::size_t>(s)].nomX = "m";
  f->ClicBouton(b[0].tag);
  EXPECT_EQ(f->GrapheP.coordonnee[1].nomY, "m");
}

// A variable as ordinate, pages of 10 and 20 rows: the track bar at row 15
// gives row 9 on the first page and on every later one.
TEST_F(GrapheParamTest, VariableEnOrdonnee) {
  const int iv = AjouteExperimentale("v", Variable);
  const int ik = AjouteExperimentale("k", Constante);
  for (int i = 0; i < 3; ++i) {
    Tpage* p = nouvellePage(i == 0 ? 10 : 20);
    for (int r = 0; r < p->nmes(); ++r) p->ValeurVar[iv][r] = 100 * i + r;
    p->ValeurConst[ik] = i;
  }
  f->ligneTemps = 15;
  const TVecteur v = f->ValeursPages(iv);
  EXPECT_EQ(v, (TVecteur{9, 109, 209}));
  EXPECT_EQ(f->ValeursPages(ik), (TVecteur{0, 1, 2}));
  f->GrapheP.coordonnee[1].nomX = "k";
  f->GrapheP.coordonnee[1].nomY = "v";
  f->GrapheP.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  EXPECT_TRUE(f->TempsVisible());
  EXPECT_DOUBLE_EQ(f->GrapheP.courbes[0]->valY[2], 209);
}

// The page under the mouse, its hint, and its toggling by double click; a
// built linear model is refitted at once without the page.
TEST_F(GrapheParamTest, PageProcheEtBascule) {
  pages3(6);
  TgrapheKor& g = f->GrapheP;
  g.coordonnee[1].nomX = "l";
  g.coordonnee[1].nomY = "T";
  g.modif.set(gmXY);
  f->PreparePeinture();
  monde(g, 0, 1000, 0);   // x pixel = 1000 l
  monde(g, 1, -100, 500); // y pixel = 500 - 100 T
  // Page 3: l = 0.3, T = 1.6 at (300, 340).
  EXPECT_EQ(f->PageProche(305, 338), 3);
  EXPECT_EQ(f->PageProche(360, 340), 3);
  EXPECT_EQ(f->PageProche(300, 500), -1);
  EXPECT_EQ(f->AidePoint(300, 340), "|Page active(double clic sur le point pour changer l'état)");
  const auto [texteX, texteY] = f->TextesReticule(300, 340);
  EXPECT_EQ(texteX.rfind("l=", 0), 0u) << texteX;
  EXPECT_EQ(texteY.rfind("T=", 0), 0u) << texteY;
  f->modelisation.lignesModele = {"T(l)=a*l+b"};
  f->panneauVisible = true;
  ASSERT_TRUE(f->modelisation.Modelise(true));
  pages[3]->ValeurConst[IndexNom("T")] = 50;
  f->BasculePage(3);
  EXPECT_FALSE(pages[3]->Active);
  EXPECT_NEAR(parametreGlb(1)->valeurCourante, 2, 1e-12);
  EXPECT_EQ(modelesGlb[1]->NbrePointsModele, 3);
  EXPECT_EQ(f->AidePoint(300, 340), "|Page inactive(double clic sur le point pour changer l'état)");
}

// The model curve follows the fitted law; page identification puts each
// page's comment on the first curve.
TEST_F(GrapheParamTest, CourbeModeleEtIdentification) {
  pages3(5);
  TgrapheKor& g = f->GrapheP;
  g.coordonnee[1].nomX = "l";
  g.coordonnee[1].nomY = "T";
  f->panneauVisible = true;
  f->modelisation.lignesModele = {"T(l)=a*l+b"};
  ASSERT_TRUE(f->modelisation.Modelise(true));
  f->identPages = true;
  g.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  ASSERT_EQ(g.courbes.size(), 2u);
  EXPECT_FALSE(g.courbes[0]->trace.test(trLigne));
  EXPECT_EQ(g.courbes[1]->IndexModele, 1);
  EXPECT_NEAR(g.courbes[1]->valY[4], 2.0, 1e-12);
  EXPECT_TRUE(g.courbes[0]->trace.test(trTexte));
  EXPECT_EQ(g.courbes[0]->texteC[1], "essai 2");
  monde(g, 0, 1000, 0);
  g.monde[0].mini = 0;
  g.monde[0].maxi = 1;
  f->AvantDessin();
  EXPECT_GT(g.courbes[1]->finC, 100);
  EXPECT_NEAR(g.courbes[1]->valY[0], 1.0, 1e-9);
}

// Ordinates, worlds, model text and model options come back from both
// document formats; the model text with blanks is kept whole.
TEST_F(GrapheParamTest, AllerRetourDesReglages) {
  for (const std::string nom : {"p.kw3", "p.kxml"}) {
    SCOPED_TRACE(nom);
    pages3(4);
    TgrapheKor& g = f->GrapheP;
    g.coordonnee[1].nomX = "l";
    g.coordonnee[1].nomY = "T";
    g.coordonnee[2].nomX = "l";
    g.coordonnee[2].nomY = "m";
    g.coordonnee[2].iMondeC = 2;
    g.coordonnee[2].couleur = 0x0000FF;
    g.monde[2].Graduation = gLog;
    g.OptionModele.set(OmManuel);
    g.modif.set(gmXY);
    f->PreparePeinture();
    f->modelisation.lignesModele = {"T(l) = a*l+b", "' essai"};
    if (nom.ends_with(".kxml")) {
      EcritDocumentXML(chemin(nom));
    } else {
      std::string erreur;
      ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    }
    f = std::make_unique<TgrapheParam>();
    fenetresDocument.grapheParam = f.get();
    RazDocument();
    ASSERT_TRUE(LitFichier(chemin(nom), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    f->Maj(MajFichier);
    const TgrapheKor& h = f->GrapheP;
    EXPECT_EQ(h.NbreOrdonnee, 2);
    EXPECT_EQ(h.coordonnee[1].nomY, "T");
    EXPECT_EQ(h.coordonnee[2].nomY, "m");
    EXPECT_EQ(h.coordonnee[2].iMondeC, 2);
    EXPECT_EQ(f->modelisation.lignesModele, (std::vector<std::string>{"T(l) = a*l+b", "' essai"}));
    EXPECT_TRUE(f->panneauVisible);
    if (nom.ends_with(".kxml")) {
      EXPECT_EQ(h.coordonnee[2].couleur, 0x0000FFu);
      EXPECT_EQ(h.monde[2].Graduation, gLog);
      EXPECT_TRUE(h.OptionModele.test(OmManuel));
    }
    f->VideConfig();
    RazDocument();
  }
}

namespace {
std::string contenu(const std::string& nom) {
  std::ifstream i(nom, std::ios::binary);
  std::ostringstream o;
  o << i.rdbuf();
  return o.str();
}
}  // namespace

// Written, read back and written again, a document with the parameters
// graph's and the statistics window's settings gives the same file (the
// XML document but for its date).
TEST_F(GrapheParamTest, RelectureIdentique) {
  auto stat = std::make_unique<Tstatistique>();
  for (const std::string nom : {"a.kw3", "a.kxml"}) {
    SCOPED_TRACE(nom);
    pages3(4);
    fenetresDocument.statistique = stat.get();
    stat->reglages.NomStat = "m";
    stat->reglages.gauss = stat->reglages.sigmaMoy = true;
    stat->reglages.cible = "12";
    stat->reglages.incertCible = "1";
    TgrapheKor& g = f->GrapheP;
    g.coordonnee[1].nomX = "l";
    g.coordonnee[1].nomY = "T";
    g.coordonnee[2].nomX = "l";
    g.coordonnee[2].nomY = "m";
    g.coordonnee[2].iMondeC = 2;
    g.monde[2].Graduation = gLog;
    g.modif.set(gmXY);
    f->PreparePeinture();
    f->modelisation.lignesModele = {"T(l)=a*l+b"};
    Tdessin* ligne = AjouteDessin(g);
    ligne->isTexte = false;
    ligne->x1 = 0.1;
    ligne->y1 = 1.2;
    ligne->x2 = 0.3;
    ligne->y2 = 1.6;
    Tdessin* titre = AjouteDessin(g);
    titre->Texte = {"pendules", "série 2"};
    titre->x1 = titre->x2 = 0.2;
    titre->y1 = titre->y2 = 1.4;
    auto ecrit = [&](const std::string& n) {
      if (n.ends_with(".kxml")) {
        EcritDocumentXML(chemin(n));
      } else {
        std::string erreur;
        ASSERT_TRUE(EcritDocumentKw3(chemin(n), erreur)) << erreur;
      }
    };
    ecrit(nom);
    const std::string texte = contenu(chemin(nom));
    for (const char* marque : nom.ends_with(".kxml") ? std::vector<const char*>{"<GrapheP>", "<COORD", "T(l)=a*l+b"}
                                                   : std::vector<const char*>{"GRAPHE CONST", "STATISTIQUE", "&2 Cible", "MODELEGLB"})
      EXPECT_NE(texte.find(marque), std::string::npos) << marque;
    f = std::make_unique<TgrapheParam>();
    stat = std::make_unique<Tstatistique>();
    fenetresDocument.grapheParam = f.get();
    fenetresDocument.statistique = stat.get();
    RazDocument();
    ASSERT_TRUE(LitFichier(chemin(nom), false));
    f->Maj(MajFichier);
    stat->Maj(MajFichier);
    if (nom.ends_with(".kxml")) {
      ASSERT_EQ(f->GrapheP.Dessins.size(), 2u);
      EXPECT_EQ(f->GrapheP.Dessins[1]->Texte, (std::vector<std::string>{"pendules", "série 2"}));
      EXPECT_DOUBLE_EQ(f->GrapheP.Dessins[0]->x2, 0.3);
    }
    ecrit("b" + nom.substr(1));
    const std::regex date("<Date>[^<]*</Date>");
    EXPECT_EQ(std::regex_replace(contenu(chemin(nom)), date, ""),
              std::regex_replace(contenu(chemin("b" + nom.substr(1))), date, ""));
    fenetresDocument.statistique = nullptr;
    f->VideConfig();
    RazDocument();
  }
}

// A sub-section announcing seven names sets slots 1 to 5 and skips the
// other two; an unknown sub-section is skipped by its count.
TEST_F(GrapheParamTest, SousSectionsLongues) {
  const std::string nom = chemin("long.txt");
  {
    std::ofstream o(nom, std::ios::binary);
    o << "&7 X\na\nb\nc\nd\ne\nf\ng\n&2 AUTRE\nu\nv\n&1 MONDE\n2\nFIN\n";
  }
  TlecteurKw3 l;
  ASSERT_TRUE(l.ouvre(nom));
  l.LitLigne();
  f->LitConfig(l);
  EXPECT_EQ(l.ligneLue, "FIN");
  EXPECT_EQ(f->GrapheP.coordonnee[5].nomX, "e");
  EXPECT_TRUE(f->GrapheP.coordonnee[6].nomX.empty());
  EXPECT_EQ(f->GrapheP.coordonnee[1].iMondeC, 2);
}

// The integer lines of the settings are read as whole numbers: blanks
// around and a sign allowed, anything after the digits makes the line
// unreadable and the slot keeps its value.
TEST_F(GrapheParamTest, LignesEntieresDesReglages) {
  const std::string nom = chemin("entiers.txt");
  {
    std::ofstream o(nom, std::ios::binary);
    o << "&3 LIGNE\n\t1 \n+1\n1abc\n&3 COULEUR\n 255\t\n12abc\n-1\nFIN\n";
  }
  auto& co = f->GrapheP.coordonnee;
  co[1].Ligne = co[2].Ligne = co[3].Ligne = LiDroite;
  co[1].couleur = co[2].couleur = co[3].couleur = 7;
  ASSERT_NE(LiDroite, static_cast<Tligne>(1));
  TlecteurKw3 l;
  ASSERT_TRUE(l.ouvre(nom));
  l.LitLigne();
  f->LitConfig(l);
  EXPECT_EQ(l.ligneLue, "FIN");
  EXPECT_EQ(co[1].Ligne, static_cast<Tligne>(1));
  EXPECT_EQ(co[2].Ligne, static_cast<Tligne>(1));
  EXPECT_EQ(co[3].Ligne, LiDroite);
  EXPECT_EQ(co[1].couleur, 255u);
  EXPECT_EQ(co[2].couleur, 7u);
  EXPECT_EQ(co[3].couleur, 7u);
}

// A predefined model starts from values estimated from the points (one per
// page, taken in increasing abscissa), not from 1: on y = 3 x + 2 (pages
// not in the order of x) the straight line starts at a = 3, b = 2 (closed
// form of the exact data); it is fitted at once only when the option of
// the predefined models asks for it.
TEST_F(GrapheParamTest, ModelePredefiniEstimeDesPoints) {
  const int ix = AjouteExperimentale("x", Constante);
  const int iy = AjouteExperimentale("y", Constante);
  for (double x : {1.0, 4.0, 2.0, 6.0, 3.0, 5.0}) {
    Tpage* p = nouvellePage(1);
    p->ValeurConst[ix] = x;
    p->ValeurConst[iy] = 3 * x + 2;
  }
  f->GrapheP.coordonnee[1].nomX = "x";
  f->GrapheP.coordonnee[1].nomY = "y";
  f->GrapheP.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  f->panneauVisible = f->modelisation.panneauVisible = true;
  for (const bool ajuste : {false, true}) {
    SCOPED_TRACE(ajuste);
    AjustageAutoGr = ajuste;
    ParamAjustesGlb = false;
    NbreModeleGlb = 1;  // the choice dialog's replace
    ASSERT_TRUE(f->ModeleGraphique(mgAffine, true));
    ASSERT_EQ(NbreModeleGlb, 1);
    ASSERT_EQ(NbreParametres[ParamGlb], 2);
    const TmodeleGr& t = ModelesGrParam[1];
    auto parametre = [](const std::string& nom) -> const Tgrandeur* {
      for (int k = 1; k <= nbreParamGlb(); ++k)
        if (parametreGlb(k) && parametreGlb(k)->nom == nom) return parametreGlb(k);
      return nullptr;
    };
    const Tgrandeur* a = parametre(t.nomParam[1]);
    const Tgrandeur* b = parametre(t.nomParam[2]);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->valeurCourante, 3, 1e-9);
    EXPECT_NEAR(b->valeurCourante, 2, 1e-9);
    EXPECT_EQ(ParamAjustesGlb, ajuste);
    EXPECT_TRUE(f->modelisation.ModeleCalcule);
  }
}

// Points the kind cannot take (two pages for a parabola): "Données non
// cohérentes avec le modèle", no model, the model text as it was.
TEST_F(GrapheParamTest, ModelePredefiniRefuse) {
  pages3(2);
  f->GrapheP.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  f->modelisation.lignesModele = {"' essai"};
  NbreModeleGlb = 1;
  journalHooks().entrees.clear();
  EXPECT_FALSE(f->ModeleGraphique(mgParabolique, true));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageDonneesNonCoherentes);
  EXPECT_EQ(NbreModeleGlb, 0);
  EXPECT_EQ(f->modelisation.lignesModele, std::vector<std::string>{"' essai"});
}

// The model title: "%M" + (5 + m) for the checked models, "%P" + k for
// the checked global parameters, which the graph shows as the global ones;
// a second title reuses the first annotation.
TEST_F(GrapheParamTest, TitreModele) {
  pages3(4);
  f->GrapheP.modif.set(gmXY);
  ASSERT_TRUE(f->PreparePeinture());
  f->modelisation.lignesModele = {"T(l)=a*l+b"};
  f->modelisation.Modelise(true);
  ASSERT_TRUE(ParamAjustesGlb);
  f->TitreModeleGlb({true}, {false, true});
  f->TitreModeleGlb({true}, {false, true});
  ASSERT_EQ(f->GrapheP.Dessins.size(), 1u);
  Tdessin& d = *f->GrapheP.Dessins.front();
  EXPECT_EQ(d.Texte, (std::vector<std::string>{"%M6", "%P2"}));
  std::vector<std::string> lignes = d.Texte;
  for (int i = 0; i < 2; ++i) d.SetPourCent(i, lignes);
  EXPECT_EQ(lignes[0], "T(l)=a·l + b");
  EXPECT_EQ(lignes[1], ParamGlbEtPrec(2, true));
  EXPECT_EQ(lignes[1].rfind("b", 0), 0u);
}

namespace {

// Pages fitted with x = a*t + b + c*t^2 + G0*exp(-t/τ) + Q*cos(φ)
// (the names the templates would write are those of the pages'
// modelling), constants M and T = 2 M + 1 over six pages, each page with
// its own values of the page parameters (b = 7 + page).
class NomsParametresGlbTest : public GrapheParamTest {
protected:
  void SetUp() override {
    GrapheParamTest::SetUp();
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("x", Variable);
    const int iM = AjouteExperimentale("M", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (int i = 0; i < 6; ++i) {
      Tpage* p = nouvellePage(0);
      p->ValeurConst[iM] = 1 + i;
      p->ValeurConst[iT] = 2 * (1 + i) + 1;
    }
    int pos = 0, lon = 0;
    ASSERT_TRUE(modeles[1]->compileM("x=a*t+b+c*t^2+G0*exp(-t/\u03C4)+Q*cos(\u03C6)", pos, lon))
        << messageErreurCompile;
    NbreModele = 1;
    for (int i = 1; i <= NbrePages; ++i)
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) pages[i]->ValeurParam[ParamNormal][k] = 7 + i + k;
    f->GrapheP.coordonnee[1].nomX = "M";
    f->GrapheP.coordonnee[1].nomY = "T";
    f->GrapheP.modif.set(gmXY);
    ASSERT_TRUE(f->PreparePeinture());
    f->panneauVisible = f->modelisation.panneauVisible = true;
  }
  // The page-modelling parameters the model m reads.
  static std::vector<std::string> parametresDesPages(int m) {
    std::vector<std::string> r;
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (modelesGlb[m]->depend.test(IndexParam(ParamNormal, k))) r.push_back(parametres[rangParam(ParamNormal)][k]->nom);
    return r;
  }
};

}  // namespace

// Every template of the parameters graph writes names of its own: none is
// a page-modelling parameter, none is refused with "Rien à ajuster", and
// the straight line fits both its parameters (T = 2 M + 1 exactly, the
// pages' b never read).
TEST_F(NomsParametresGlbTest, GabaritsAuxNomsLibres) {
  for (const TgenreModeleGr genre : {mgAffine, mgParabolique, mgEchelon, mgRadio, mgPuissance, mgPasseBas1,
                                     mgPasseHaut1, mgPasseBande, mgPasseBas2}) {
    SCOPED_TRACE(NomGenreModeleGr(genre));
    for (const bool remplace : {true, false}) {
      f->modelisation.lignesModele.clear();
      NbreModeleGlb = 1;
      NbreParametres[ParamGlb] = 0;
      if (!remplace) {
        // A model already there whose names the template must not take.
        f->modelisation.lignesModele = {"T(M)=a1*M+b1"};
        f->modelisation.CompileModele();
      }
      journalHooks().entrees.clear();
      AjustageAutoGr = true;
      if (!f->ModeleGraphique(genre, remplace)) {
        // Data this kind cannot take: said so, nothing else.
        EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageDonneesNonCoherentes);
        continue;
      }
      for (const auto& e : journalHooks().entrees) {
        if (e.genre == TJournalHooks::Genre::erreur) {
          EXPECT_EQ(e.texte.find(messageRienAAjuster), std::string::npos) << e.texte;
        }
      }
      ASSERT_TRUE(f->modelisation.etatModele.test(ModeleDefini)) << messageErreurCompile;
      for (int m = 1; m <= NbreModeleGlb; ++m)
        EXPECT_EQ(parametresDesPages(m), std::vector<std::string>{}) << modelesGlb[m]->expression;
      if (genre == mgAffine && remplace) {
        EXPECT_TRUE(ParamAjustesGlb);
        EXPECT_NEAR(parametreGlb(1)->valeurCourante, 2, 1e-9);
        EXPECT_NEAR(parametreGlb(2)->valeurCourante, 1, 1e-9);
      }
    }
  }
  AjustageAutoGr = false;
}

// A typed model that reads a page-modelling parameter (other than its
// axes) is told, naming each such parameter, and nothing is fitted with it
// frozen; with names of its own it fits.
TEST_F(NomsParametresGlbTest, ModeleTapeAvecParametreDesPages) {
  const struct {
    const char* ligne;
    const char* noms;  // nullptr: accepted
  } cas[] = {
      {"T=k*M+b", "b est un param\u00E8tre"},
      {"T=a*M+k", "a est un param\u00E8tre"},
      {"T=a*M+b", "a, b sont des param\u00E8tres"},
      {"T=k*M+Q*c", "c, Q sont des param\u00E8tres"},
      {"T=k*M+d", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    journalHooks().entrees.clear();
    f->modelisation.lignesModele = {c.ligne};
    f->modelisation.etatModele.reset();
    ParamAjustesGlb = false;
    f->modelisation.Modelise(true);
    const std::string erreur = journalHooks().dernier(TJournalHooks::Genre::erreur);
    if (c.noms) {
      EXPECT_NE(erreur.find(c.noms), std::string::npos) << erreur;
      EXPECT_NE(erreur.find(messageParametresDesPages), std::string::npos) << erreur;
      EXPECT_FALSE(f->modelisation.etatModele.test(ModeleDefini));
      EXPECT_FALSE(ParamAjustesGlb);
    } else {
      EXPECT_TRUE(erreur.empty()) << erreur;
      EXPECT_TRUE(ParamAjustesGlb);
      EXPECT_NEAR(parametreGlb(1)->valeurCourante, 2, 1e-9);
      EXPECT_NEAR(parametreGlb(2)->valeurCourante, 1, 1e-9);
    }
  }
}
