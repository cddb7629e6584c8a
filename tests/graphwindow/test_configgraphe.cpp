// The variables graph window's settings and model text in the documents:
// written, read back in both formats, and kept when a file is refused.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/ouverture.h"
#include "docfiles/xmldoc.h"
#include "document/indicateur.h"
#include "graph/annotations.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "numeric/strliste.h"
#include "graphwindow/aide_graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"

namespace {

namespace fs = std::filesystem;

std::string contenuFichier(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class ConfigGrapheTest : public GrapheVariabTest {
protected:
  fs::path dossier;

  void SetUp() override {
    GrapheVariabTest::SetUp();
    InstalleFenetresSansFenetre();
    fenetresDocument.grapheVariab = f.get();
    // The update codes reach the window, as the shell relays them.
    hooks().notifieMaj = [this](int code, std::intptr_t argument) {
      if (f) f->WMKorMaj(code, argument);
    };
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dossier = fs::temp_directory_path() / ("kcg-" + std::string(test->name()));
    fs::create_directories(dossier);
  }
  void TearDown() override {
    fenetresDocument.grapheVariab = nullptr;
    std::error_code e;
    fs::remove_all(dossier, e);
    GrapheVariabTest::TearDown();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // File > New, then a new document typed: the window takes it.
  void nouveau() {
    RazDocument();
    f->WMKorMaj(MajNouveau, 0);
    f->majFichierEnCours = false;
    calculsPostes.clear();
  }
  // The fit the window posted at the end of a read, run as its event would.
  void ajustementPoste() {
    EXPECT_NE(std::find(calculsPostes.begin(), calculsPostes.end(), TcodeCalcul::ajusteLu), calculsPostes.end());
    f->WMCalcul(TcodeCalcul::ajusteLu);
  }

  // t, y, z over one page; y = a*t + b fitted; graph 1 shows y on the left
  // axis and z on the right one, with colours, markers, a grid, a log
  // scale, a manual scale and two annotations.
  void documentRegle() {
    std::vector<double> t, y, z;
    for (int k = 0; k < 8; ++k) {
      t.push_back(k);
      y.push_back(2.5 * k + 1 + (k % 2 ? 0.1 : -0.1));
      z.push_back(1 + k * k);
    }
    pageDe({"t", "y", "z"}, {"s", "m", "V"}, {t, y, z});
    ajuste({"y=a*t+b"});
    ASSERT_TRUE(pages[1]->ModeleCalcule) << (erreurs.empty() ? "" : erreurs.back().first);
    TgrapheKor& g = f->G(1);
    slot(1, "t", "y", 1);
    slot(2, "t", "z", 2);
    TCoordonnee& c1 = g.coordonnee[1];
    c1.couleur = 0x0000FF;
    c1.Motif = mCarre;
    c1.Ligne = LiSpline;
    c1.Trace = TsetTrace().set(trPoint);
    TCoordonnee& c2 = g.coordonnee[2];
    c2.couleur = 0x008000;
    c2.Motif = mCercle;
    c2.Trace = TsetTrace().set(trLigne).set(trPoint);
    g.OptionGraphe.set(OgQuadrillage);
    g.monde[2].Graduation = gLog;
    g.monde[2].zeroInclus = false;
    g.useDefaut = g.useDefautX = true;
    g.monde[0].SetMinMaxDefaut(-1, 11);
    g.monde[1].SetMinMaxDefaut(0, 50);
    g.monde[2].SetMinMaxDefaut(1, 100);
    Tdessin* titre = AjouteDessin(g);
    titre->Texte = {"Chute libre", "essai 1"};
    titre->isTitre = true;
    titre->x1 = 0.25;
    titre->y1 = 0.75;
    Tdessin* ligne = AjouteDessin(g);
    ligne->isTexte = false;
    ligne->x1 = 1;
    ligne->y1 = 2;
    ligne->x2 = 7;
    ligne->y2 = 40;
    ligne->pen.couleur = 0xFF0000;
    a = valeurParam(1);
    b = valeurParam(2);
  }
  double a = 0, b = 0;
  static double valeurParam(int k) { return pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)]; }

  // What documentRegle set, as the window and the document hold it now.
  void verifie(const std::string& cas) {
    SCOPED_TRACE(cas);
    EXPECT_EQ(f->modelisation.lignesModele, std::vector<std::string>{"y=a*t+b"});
    ASSERT_EQ(NbrePages, 1);
    // The text document keeps 15 significant digits.
    EXPECT_NEAR(valeurParam(1), a, 1e-13 * std::fabs(a));
    EXPECT_NEAR(valeurParam(2), b, 1e-13 * std::fabs(b));
    TgrapheKor& g = f->G(1);
    const TCoordonnee& c1 = g.coordonnee[1];
    const TCoordonnee& c2 = g.coordonnee[2];
    EXPECT_EQ(c1.nomX, "t");
    EXPECT_EQ(c1.nomY, "y");
    EXPECT_EQ(c2.nomY, "z");
    EXPECT_EQ(c1.iMondeC, 1);
    EXPECT_EQ(c2.iMondeC, 2);
    EXPECT_EQ(c1.couleur, 0x0000FFu);
    EXPECT_EQ(c2.couleur, 0x008000u);
    EXPECT_EQ(c1.Motif, mCarre);
    EXPECT_EQ(c2.Motif, mCercle);
    EXPECT_EQ(c1.Ligne, LiSpline);
    EXPECT_EQ(c1.Trace, TsetTrace().set(trPoint));
    EXPECT_EQ(c2.Trace, TsetTrace().set(trLigne).set(trPoint));
    EXPECT_TRUE(g.OptionGraphe.test(OgQuadrillage));
    EXPECT_EQ(g.monde[0].Graduation, gLin);
    EXPECT_EQ(g.monde[2].Graduation, gLog);
    EXPECT_TRUE(g.useDefaut);
    const double limites[3][2] = {{-1, 11}, {0, 50}, {1, 100}};
    for (int m = 0; m < 3; ++m) {
      EXPECT_DOUBLE_EQ(g.monde[static_cast<std::size_t>(m)].minDefaut, limites[m][0]) << m;
      EXPECT_DOUBLE_EQ(g.monde[static_cast<std::size_t>(m)].maxDefaut, limites[m][1]) << m;
    }
    ASSERT_EQ(g.Dessins.size(), 2u);
    const Tdessin& titre = *g.Dessins[0];
    EXPECT_EQ(titre.Texte, (std::vector<std::string>{"Chute libre", "essai 1"}));
    EXPECT_TRUE(titre.isTitre);
    EXPECT_DOUBLE_EQ(titre.x1, 0.25);
    const Tdessin& ligne = *g.Dessins[1];
    EXPECT_FALSE(ligne.isTexte);
    EXPECT_DOUBLE_EQ(ligne.x2, 7);
    EXPECT_DOUBLE_EQ(ligne.y2, 40);
    EXPECT_EQ(ligne.pen.couleur, 0xFF0000u);
  }

  // Saved under nom (its extension gives the format), then opened as the
  // shell does: the windows told of a new document, the file read, the end
  // of the opening sent to them.
  void sauveEtRouvre(const std::string& nom) {
    if (GenreFichier(nom) == TgenreFichier::kxml) {
      EcritDocumentXML(chemin(nom));
    } else {
      std::string erreur;
      ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    }
    f->WMKorMaj(MajNouveau, 0);
    EXPECT_TRUE(f->modelisation.lignesModele.empty());
    ASSERT_TRUE(LitFichier(chemin(nom), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  }
  // A document of one page whose window section is replaced by section.
  void fichierAvecSection(const std::string& nom, const std::string& sousSections) {
    if (NbrePages == 0) pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2}, {0, 1, 4}});
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur));
    std::string texte = contenuFichier(chemin(nom));
    const std::string section = "\xA3" "0 GRAPHE VAR\r\n";
    const std::size_t debut = texte.find(section);
    ASSERT_NE(debut, std::string::npos);
    const std::size_t fin = texte.find("\xA3", debut + section.size());
    texte.replace(debut, fin - debut, section + sousSections);
    std::ofstream o(chemin(nom), std::ios::binary);
    o << texte;
  }
};

// A model typed in the modelling panel is written, comes back on reading,
// and a model changed in the reopened document replaces it in the file.
TEST_F(ConfigGrapheTest, ModeleTapeEcritEtRelu) {
  for (const std::string nom : {"chute.kw3", "chute.kxml"}) {
    SCOPED_TRACE(nom);
    pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2, 3, 4}, {1, 2.2, 4.9, 10.1, 17}});
    ajuste({"y=a*t^2+b*t+c", ""});
    ASSERT_TRUE(pages[1]->ModeleCalcule);
    TexteModele.Clear();  // nothing but the panel holds the model
    sauveEtRouvre(nom);
    EXPECT_NE(contenuFichier(chemin(nom)).find("y=a*t^2+b*t+c"), std::string::npos);
    EXPECT_EQ(f->modelisation.lignesModele, std::vector<std::string>{"y=a*t^2+b*t+c"});
    EXPECT_TRUE(f->panneauModele);

    ajuste({"y=a*t+b"});
    if (GenreFichier(nom) == TgenreFichier::kxml) {
      EcritDocumentXML(chemin(nom));
    } else {
      std::string erreur;
      ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    }
    const std::string texte = contenuFichier(chemin(nom));
    EXPECT_NE(texte.find("y=a*t+b"), std::string::npos);
    EXPECT_EQ(texte.find("y=a*t^2"), std::string::npos);
    nouveau();
  }
}

// A document with a fitted model, annotations, two curves and a manual
// scale gives back, in both formats, the model text, the parameters and
// what the graph showed.
TEST_F(ConfigGrapheTest, AllerRetourDesReglages) {
  for (const std::string nom : {"reglages.kw3", "reglages.kxml"}) {
    documentRegle();
    sauveEtRouvre(nom);
    verifie(nom);
    // The refit asked at the end of the read finds the same parameters.
    ajustementPoste();
    EXPECT_TRUE(pages[1]->ModeleCalcule);
    EXPECT_NEAR(valeurParam(1), a, 1e-9 * std::fabs(a));
    nouveau();
  }
}

// A refused file (an empty table) leaves the open document as it was,
// model, parameters and graph settings included, whether the windows were
// told of a new document before the read (the shell) or not (a macro).
TEST_F(ConfigGrapheTest, FichierRefuseGardeLeDocument) {
  {
    std::ofstream vide(chemin("vide.csv"));
  }
  for (bool avecNouveau : {false, true}) {
    documentRegle();
    journalHooks().entrees.clear();
    calculsPostes.clear();
    if (avecNouveau) f->WMKorMaj(MajNouveau, 0);
    EXPECT_FALSE(LitFichier(chemin("vide.csv"), false));
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
    verifie(avecNouveau ? "après le code de nouveau document" : "sans lui");
    ajustementPoste();
    EXPECT_TRUE(pages[1]->ModeleCalcule);
    EXPECT_NEAR(valeurParam(1), a, 1e-9 * std::fabs(a));
    nouveau();
  }
}

// Older window sections: a short MONDE section leaves the next header to
// be read, unknown sub-sections are passed over, a tangent construction of
// page 32 is kept and one of page 33 dropped.
TEST_F(ConfigGrapheTest, SectionsAnciennes) {
  pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2}, {0, 1, 4}});
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("base.kw3"), erreur));
  std::string texte = contenuFichier(chemin("base.kw3"));
  const std::string section = "\xA3" "0 GRAPHE VAR\r\n";
  const std::size_t debut = texte.find(section);
  ASSERT_NE(debut, std::string::npos);
  const std::size_t fin = texte.find("\xA3", debut + section.size());
  // slope, volume, pH, their pixels, world, kind, flag, comment, colour
  const std::string equivalence =
      " 1.00000000000000E+0000\r\n 2.00000000000000E+0000\r\n 7.00000000000000E+0000\r\n"
      "10\r\n20\r\n1\r\n0\r\n0\r\neq\r\n255\r\n";
  const std::string ancienne = section +
                               "&1 X\r\nt\r\n&1 Y\r\ny\r\n&3 MONDE\r\n2\r\n"
                               "&2 INCONNUE\r\nun\r\ndeux\r\n&12 OPTIONS\r\n1\r\n0\r\n1\r\n3\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n" +
                               std::string("&10 TANGENTE32\r\n") + equivalence + "&10 TANGENTE33\r\n" + equivalence;
  texte.replace(debut, fin - debut, ancienne);
  {
    std::ofstream o(chemin("ancien.kw3"), std::ios::binary);
    o << texte;
  }
  f->WMKorMaj(MajNouveau, 0);
  ASSERT_TRUE(LitFichier(chemin("ancien.kw3"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  TgrapheKor& g = f->G(1);
  EXPECT_EQ(g.coordonnee[1].nomY, "y");
  EXPECT_EQ(g.coordonnee[1].iMondeC, 2);
  EXPECT_TRUE(g.OptionGraphe.test(OgQuadrillage));
  EXPECT_EQ(g.Equivalences[32].size(), 1u);
  for (int p = 1; p < 32; ++p) EXPECT_TRUE(g.Equivalences[static_cast<std::size_t>(p)].empty()) << p;
}

// A hostile "Graphe" element: indexes and values out of their tables are
// passed over, groups nested thousands deep are not walked.
TEST_F(ConfigGrapheTest, ElementGrapheHostile) {
  std::string profond;
  for (int k = 0; k < 20000; ++k) profond += "<COORD Index=\"1\">";
  for (int k = 0; k < 20000; ++k) profond += "</COORD>";
  {
    std::ofstream o(chemin("hostile.kxml"), std::ios::binary);
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvanel>"
         "<VARIABLE Nom=\"t\"><Valeur Page=\"1\">0 1 2</Valeur></VARIABLE>"
         "<VARIABLE Nom=\"y\"><Valeur Page=\"1\">0 1 4</Valeur></VARIABLE><Graphe>"
         "<COORD Index=\"99\"><X>t</X></COORD>"
         "<COORD Index=\"1\"><X>t</X><Y>y</Y><MONDE>77</MONDE><LIGNE>9</LIGNE><Couleur>bleu?</Couleur></COORD>"
      << profond
      << "<Tangente Page=\"40\"/><MODELECALC Page=\"0\">1</MODELECALC>"
         "<DEFAUT Index=\"55\"><MinD>3</MinD><MaxD>4</MaxD></DEFAUT></Graphe></Korvanel>";
  }
  f->WMKorMaj(MajNouveau, 0);
  ASSERT_TRUE(LitFichier(chemin("hostile.kxml"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  const TgrapheKor& g = f->G(1);
  EXPECT_EQ(g.coordonnee[1].nomY, "y");
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
  EXPECT_EQ(g.coordonnee[1].Ligne, LiDroite);
  EXPECT_FALSE(g.useDefaut);
  for (const auto& liste : g.Equivalences) EXPECT_TRUE(liste.empty());
}


// The whole window: two graphs, annotations, constructions of graph 1
// (pages 1 and 32) and graph 2, data cursors of both, the animation, the
// placement, per-page settings and the pages' model flags: written, read,
// written again, the same file but for its date.
TEST_F(ConfigGrapheTest, FenetreEntiereIdentiqueApresRelecture) {
  for (const std::string nom : {"entier.kw3", "entier.kxml"}) {
    SCOPED_TRACE(nom);
    documentRegle();
    // An animation by parameters releases an imposed scale.
    f->G(1).useDefaut = f->G(1).useDefautX = false;
    for (int p = 2; p <= 32; ++p) nouvellePage(3);
    lie(1);
    f->nbreGraphe = DeuxGrVert;
    TgrapheKor& g2 = f->G(2);
    g2.coordonnee[1].nomX = "t";
    g2.coordonnee[1].nomY = "z";
    AjouteDessin(g2)->Texte = {"second"};
    Tequivalence e;
    e.pente = 2;
    e.ve = 3;
    e.phe = 4;
    e.mondepH = 1;
    e.commentaire = "eq";
    for (int p : {1, 32}) f->G(1).Equivalences[static_cast<std::size_t>(p)].push_back(e);
    e.ve = 5;
    g2.Equivalences[32].push_back(e);
    f->Curseur = curReticuleData;
    for (int i : {1, 2}) {
      TCurseurOsc& c = f->G(i).CurseurOsc[4];
      c.xi = 10 * i;
      c.grandeur = grandeurs[1];
      c.monde = 1;
      c.xr = 1.5 * i;
      f->G(i).CurseurOsc[5].monde = 0;  // a cursor without quantity has no world
    }
    f->etat.animation = animManuelle;
    f->etat.NbreParamAnim = 2;
    f->etat.nbreTick = 12;
    f->etat.titreAnim = false;
    for (int i = 0; i < 2; ++i) {
      if (!paramAnimes[i]) paramAnimes[i] = new TparamAnimation;
      TparamAnimation& a = *paramAnimes[i];
      a.nomA = i ? "k" : "m";
      a.DebutA = 1;
      a.FinA = 10 + i;
      a.PasA = 0.5;
      a.ValeurA = 2;
      a.Active = i == 1;
    }
    DispositionFenetres = 4;
    f->etat.haut = 20;
    f->etat.gauche = 30;
    f->etat.largeur = 640;
    f->etat.hauteur = 480;
    f->ConfigPage = true;
    f->transfertPages[1] = std::make_unique<TtransfertGraphe>();
    f->transfertPages[1]->AssignEntree(f->G(1));
    f->panneauModele = true;

    const std::string premier = "1-" + nom, second = "2-" + nom;
    const bool xml = GenreFichier(nom) == TgenreFichier::kxml;
    auto ecrit = [&](const std::string& n) {
      std::string erreur;
      if (xml) EcritDocumentXML(chemin(n));
      else ASSERT_TRUE(EcritDocumentKw3(chemin(n), erreur)) << erreur;
    };
    ecrit(premier);
    f->WMKorMaj(MajNouveau, 0);
    RazParamAnimes();
    ASSERT_TRUE(LitFichier(chemin(premier), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    EXPECT_EQ(f->etat.animation, animManuelle);
    EXPECT_EQ(f->etat.NbreParamAnim, 2);
    ASSERT_TRUE(paramAnimes[1]);
    EXPECT_EQ(paramAnimes[1]->nomA, "k");
    EXPECT_DOUBLE_EQ(paramAnimes[1]->FinA, 11);
    if (!xml) {
      EXPECT_EQ(f->nbreGraphe, DeuxGrVert);
      EXPECT_EQ(f->G(2).Equivalences[32].size(), 1u);
      EXPECT_EQ(f->G(1).Equivalences[32].size(), 1u);
      EXPECT_EQ(f->G(2).CurseurOsc[4].xi, 20);
      EXPECT_EQ(f->G(1).CurseurOsc[4].xi, 10);
      EXPECT_TRUE(f->etat.placementLu);
      EXPECT_EQ(f->etat.largeur, 640);
      EXPECT_TRUE(f->transfertPages[1] != nullptr);
    }
    ajustementPoste();
    // Reading brings the cursors back, not the tool: the user takes it again.
    EXPECT_EQ(f->Curseur, curSelect);
    f->Curseur = curReticuleData;
    ecrit(second);
    // The window's part: its section of a text document, the element
    // "Graphe" of an XML one.
    auto partie = [xml](const std::string& t) {
      const std::string debut = xml ? "<Graphe>" : "\xA3" "0 GRAPHE VAR";
      const std::size_t d = t.find(debut);
      const std::size_t fin = xml ? t.find("</Graphe>", d) : t.find("\xA3", d + 1);
      return d == std::string::npos ? std::string() : t.substr(d, fin - d);
    };
    const std::string a = partie(contenuFichier(chemin(premier))), b = partie(contenuFichier(chemin(second)));
    EXPECT_NE(a.find(xml ? "ParamAnim" : "TANGENTE32Bis"), std::string::npos);
    auto lignes = [](const std::string& t) {
      std::istringstream in(t);
      std::vector<std::string> r;
      for (std::string l; std::getline(in, l);) r.push_back(l);
      return r;
    };
    const std::vector<std::string> la = lignes(a), lb = lignes(b);
    EXPECT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
      if (la[i] != lb[i]) {
        ADD_FAILURE() << "ligne " << i << " après " << la[i >= 2 ? i - 2 : 0] << " | " << la[i >= 1 ? i - 1 : 0]
                      << " : " << la[i] << " / " << lb[i];
        break;
      }
    nouveau();
    RazParamAnimes();
    f->etat = TetatFenetreGraphe{};
    DispositionFenetres = 0;
  }
}

// A value outside its type refuses the document, which is kept; the
// parameters beyond the thirteenth of an animation are read and dropped.
TEST_F(ConfigGrapheTest, ValeursHorsDeLeurType) {
  const std::string curseur = "10\r\n20\r\n1\r\n 1.0E+0000\r\n 1.0E+0000\r\n0\r\n";
  const struct {
    const char* nom;
    std::string section;
    bool refuse;
  } cas[] = {
      {"monde 12", "&1 MONDE\r\n12\r\n", true},
      {"monde 10", "&1 MONDE\r\n10\r\n", false},
      {"ligne 9", "&1 LIGNE\r\n9\r\n", true},
      {"graduation 7", "&1 GRADUATION\r\n7\r\n", true},
      {"curseur monde 11", "&17 CURSEUR\r\n" + curseur + "11\r\nt\r\n" + curseur + "1\r\nt\r\n3\r\n", true},
      {"curseur monde 1", "&17 CURSEUR\r\n" + curseur + "1\r\nt\r\n" + curseur + "1\r\nt\r\n3\r\n", false},
      {"repère 5", "&26 OPTIONS\r\n0\r\n0\r\n1\r\n3\r\n3\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n6\r\n0\r\n"
                   "1\r\n1\r\n0\r\n0\r\n0\r\n32\r\n32\r\n1\r\n0\r\n0\r\n0\r\n5\r\n",
       true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    nouveau();
    pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2}, {0, 1, 4}});
    fichierAvecSection("hors.kw3", "&1 X\r\nt\r\n&1 Y\r\ny\r\n" + c.section);
    // An open document with its own settings.
    slot(1, "t", "gardé");
    journalHooks().entrees.clear();
    EXPECT_EQ(LitFichier(chemin("hors.kw3"), false), !c.refuse);
    if (c.refuse) {
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Données du fichier incorrectes");
      EXPECT_EQ(f->G(1).coordonnee[1].nomY, "gardé");
    } else {
      EXPECT_EQ(f->G(1).coordonnee[1].nomY, "y");
    }
  }
  // Fifteen parameters: thirteen kept, the tick position and the next
  // sub-section still read.
  nouveau();
  pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2}, {0, 1, 4}});
  std::string anim = "&" + std::to_string(7 * 15 + 3) + " ANIMATION manuelle\r\n7\r\n";
  for (int i = 0; i < 15; ++i)
    anim += " 1.0E+0000\r\np" + std::to_string(i) + "\r\n 0.0E+0000\r\n 1.0E+0001\r\n1\r\n0\r\n 2.0E+0000\r\n";
  anim += "9\r\n1\r\n&1 Y\r\ny\r\n";
  fichierAvecSection("anim.kw3", "&1 X\r\nt\r\n" + anim);
  ASSERT_TRUE(LitFichier(chemin("anim.kw3"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  EXPECT_EQ(f->etat.NbreParamAnim, NbreParamAnimes);
  ASSERT_TRUE(paramAnimes[12]);
  EXPECT_EQ(paramAnimes[12]->nomA, "p12");
  EXPECT_EQ(f->etat.nbreTick, 9);
  EXPECT_TRUE(f->etat.titreAnim);
  EXPECT_EQ(f->etat.animation, animManuelle);
  EXPECT_EQ(f->G(1).coordonnee[1].nomY, "y");
  RazParamAnimes();
}

// Older files: TANGENTE without suffix goes to graph 1, with "Bis" to
// graph 2; an animation in time reads its two lines.
TEST_F(ConfigGrapheTest, SuffixesDesConstructions) {
  const std::string equivalence =
      " 1.00000000000000E+0000\r\n 2.00000000000000E+0000\r\n 7.00000000000000E+0000\r\n"
      "10\r\n20\r\n1\r\n0\r\n0\r\neq\r\n255\r\n";
  fichierAvecSection("suffixes.kw3", "&1 X\r\nt\r\n&1 Y\r\ny\r\n&10 TANGENTE1\r\n" + equivalence +
                                         "&1 XBis\r\nt\r\n&1 YBis\r\ny\r\n&10 TANGENTE1Bis\r\n" + equivalence +
                                         "&10 TANGENTE1Bis\r\n" + equivalence + "&2 ANIMATION temporelle\r\n40\r\n1\r\n");
  f->WMKorMaj(MajNouveau, 0);
  ASSERT_TRUE(LitFichier(chemin("suffixes.kw3"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  EXPECT_EQ(f->G(1).Equivalences[1].size(), 1u);
  EXPECT_EQ(f->G(2).Equivalences[1].size(), 2u);
  EXPECT_EQ(f->etat.animation, animTemporelle);
  EXPECT_EQ(f->etat.nbreTick, 40);
  EXPECT_TRUE(f->etat.lignePoint);
}

}  // namespace

// The window's state record and the curve options of the coordinates
// dialog through an XML document: the animation (by time and by
// parameters), the placement kept per window, the vector, grey-level,
// spectrum and indicator traces, the point colouring and the inverted
// axes come back as written, and a second writing is the same.
TEST_F(ConfigGrapheTest, EtatDeLaFenetreEnXml) {
  const struct {
    TanimationEtat animation;
    int nbreParam, nbreTick;
    bool lignePoint, titreAnim;
    int disposition;
    int placement[5];
  } cas[] = {
      {animTemporelle, 0, 7, true, false, 4, {2, 10, 20, 800, 600}},
      {animManuelle, 2, 3, false, true, 4, {0, -5, 0, 640, 480}},
      {animAucune, 0, 0, false, false, 0, {0, 0, 0, 0, 0}},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(n);
    documentRegle();
    f->G(1).useDefaut = f->G(1).useDefautX = false;
    TCoordonnee& c1 = f->G(1).coordonnee[1];
    c1.Trace.set(trVitesse).set(trAcceleration).set(trIntensite).set(trCouleursSpectre);
    c1.couleurPoint = "z";
    c1.codeCouleur = tHue;
    f->G(1).monde[0].axeInverse = true;
    f->etat = TetatFenetreGraphe{};
    f->etat.animation = c.animation;
    f->etat.NbreParamAnim = c.nbreParam;
    f->etat.nbreTick = c.nbreTick;
    f->etat.lignePoint = c.lignePoint;
    f->etat.titreAnim = c.titreAnim;
    for (int i = 0; i < c.nbreParam; ++i) {
      if (!paramAnimes[i]) paramAnimes[i] = new TparamAnimation;
      paramAnimes[i]->nomA = i ? "b" : "a";
      paramAnimes[i]->FinA = 5;
    }
    DispositionFenetres = c.disposition;
    f->etat.etatFenetre = c.placement[0];
    f->etat.haut = c.placement[1];
    f->etat.gauche = c.placement[2];
    f->etat.largeur = c.placement[3];
    f->etat.hauteur = c.placement[4];
    const std::string premier = chemin("etat-1.kxml"), second = chemin("etat-2.kxml");
    EcritDocumentXML(premier);
    f->WMKorMaj(MajNouveau, 0);
    RazParamAnimes();
    f->etat = TetatFenetreGraphe{};
    DispositionFenetres = 0;
    ASSERT_TRUE(LitFichier(premier, false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    const TetatFenetreGraphe& e = f->etat;
    EXPECT_EQ(e.animation, c.animation);
    EXPECT_EQ(e.NbreParamAnim, c.nbreParam);
    EXPECT_EQ(e.nbreTick, c.nbreTick);
    EXPECT_EQ(e.lignePoint, c.lignePoint);
    EXPECT_EQ(e.titreAnim, c.titreAnim);
    EXPECT_EQ(e.InitManuelleAfaire, c.animation != animAucune);
    EXPECT_EQ(e.placementLu, c.disposition == 4);
    EXPECT_EQ(DispositionFenetres, c.disposition);
    if (c.disposition == 4) {
      EXPECT_EQ(e.etatFenetre, c.placement[0]);
      EXPECT_EQ(e.haut, c.placement[1]);
      EXPECT_EQ(e.gauche, c.placement[2]);
      EXPECT_EQ(e.largeur, c.placement[3]);
      EXPECT_EQ(e.hauteur, c.placement[4]);
    }
    if (c.nbreParam > 0) {
      ASSERT_TRUE(paramAnimes[1]);
      EXPECT_EQ(paramAnimes[1]->nomA, "b");
    }
    const TCoordonnee& l1 = f->G(1).coordonnee[1];
    for (Ttrace t : {trVitesse, trAcceleration, trIntensite, trCouleursSpectre, trPoint})
      EXPECT_TRUE(l1.Trace.test(t)) << t;
    EXPECT_EQ(l1.couleurPoint, "z");
    EXPECT_EQ(l1.codeCouleur, tHue);
    EXPECT_TRUE(f->G(1).monde[0].axeInverse);
    ajustementPoste();
    EcritDocumentXML(second);
    auto graphe = [](const std::string& t) {
      const std::size_t d = t.find("<Graphe>");
      return d == std::string::npos ? std::string() : t.substr(d, t.find("</Graphe>", d) - d);
    };
    const std::string a = graphe(contenuFichier(premier));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, graphe(contenuFichier(second)));
    EXPECT_EQ(a.find("<FENETRE>") != std::string::npos, c.disposition == 4);
    nouveau();
    RazParamAnimes();
    f->etat = TetatFenetreGraphe{};
    DispositionFenetres = 0;
    ++n;
  }
}

// A placement out of range in an XML document is passed over whole.
TEST_F(ConfigGrapheTest, PlacementXmlHorsBornes) {
  documentRegle();
  DispositionFenetres = 4;
  f->etat.largeur = 700;
  EcritDocumentXML(chemin("p.kxml"));
  std::string t = contenuFichier(chemin("p.kxml"));
  const std::size_t i = t.find("<Etat>0</Etat>");
  ASSERT_NE(i, std::string::npos);
  t.replace(i, 14, "<Etat>7</Etat>");
  std::ofstream(chemin("q.kxml"), std::ios::binary) << t;
  f->WMKorMaj(MajNouveau, 0);
  f->etat = TetatFenetreGraphe{};
  DispositionFenetres = 0;
  ASSERT_TRUE(LitFichier(chemin("q.kxml"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  EXPECT_FALSE(f->etat.placementLu);
  EXPECT_EQ(f->etat.largeur, 0);
  EXPECT_EQ(DispositionFenetres, 0);
  ajustementPoste();
  DispositionFenetres = 0;
}

// The grey contrast and the pen width the coordinates dialog sets come back
// whole from both formats, the ends of the contrast bar included.
TEST_F(ConfigGrapheTest, ContrasteEtEpaisseurRelus) {
  const double contrastes[] = {std::exp(-1.0), 1.0, std::exp(0.5), std::exp(1.0)};
  int largeur = 1;
  for (const std::string nom : {"c.kw3", "c.kxml"}) {
    for (double contraste : contrastes) {
      SCOPED_TRACE(nom + " " + std::to_string(contraste));
      documentRegle();
      ExposantGris = contraste;
      WidthEcran = largeur = largeur % 5 + 1;
      std::string erreur;
      if (GenreFichier(nom) == TgenreFichier::kxml) EcritDocumentXML(chemin(nom));
      else ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
      f->WMKorMaj(MajNouveau, 0);
      ExposantGris = 1.5;
      WidthEcran = 9;
      ASSERT_TRUE(LitFichier(chemin(nom), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
      EXPECT_NEAR(ExposantGris, contraste, 1e-12);
      EXPECT_EQ(WidthEcran, largeur);
      ajustementPoste();
      nouveau();
    }
  }
}

// What the coordinates dialog's sheets set on a curve comes back from both
// formats: vector, grey-level, indicator and spectrum traces, the point
// colouring, inverted axes, the indicator of the graph, superposed pages,
// the wire frame, the point step and the page identification.
TEST_F(ConfigGrapheTest, OptionsDeCourbeRelues) {
  listeIndicateurs.AjouteStandard();
  ASSERT_GT(listeIndicateurs.Count(), 3);
  for (const std::string nom : {"o.kw3", "o.kxml"}) {
    SCOPED_TRACE(nom);
    documentRegle();
    TgrapheKor& g = f->G(1);
    g.useDefaut = g.useDefautX = false;
    TCoordonnee& c1 = g.coordonnee[1];
    const TsetTrace trace = TsetTrace()
                                .set(trPoint)
                                .set(trVitesse)
                                .set(trAcceleration)
                                .set(trIntensite)
                                .set(trIndicateur)
                                .set(trCouleursSpectre);
    c1.Trace = trace;
    c1.couleurPoint = "z";
    c1.codeCouleur = tHue;
    g.monde[0].axeInverse = true;
    g.monde[1].axeInverse = true;
    g.indicateur = listeIndicateurs.Item(3);
    g.superposePage = true;
    g.FilDeFer = true;
    g.PasPoint = 3;
    ReperePage = 1;
    OrdreLissage = 6;
    NbreTexte = 50;
    std::string erreur;
    if (GenreFichier(nom) == TgenreFichier::kxml) EcritDocumentXML(chemin(nom));
    else ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    f->WMKorMaj(MajNouveau, 0);
    ReperePage = 2;
    OrdreLissage = 3;
    NbreTexte = 32;
    ASSERT_TRUE(LitFichier(chemin(nom), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
    const TCoordonnee& l1 = f->G(1).coordonnee[1];
    EXPECT_EQ(l1.Trace, trace);
    EXPECT_EQ(l1.couleurPoint, "z");
    EXPECT_EQ(l1.codeCouleur, tHue);
    EXPECT_TRUE(f->G(1).monde[0].axeInverse);
    EXPECT_TRUE(f->G(1).monde[1].axeInverse);
    EXPECT_EQ(f->G(1).indicateur, listeIndicateurs.Item(3));
    EXPECT_TRUE(f->G(1).superposePage);
    EXPECT_TRUE(f->G(1).FilDeFer);
    EXPECT_EQ(f->G(1).PasPoint, 3);
    EXPECT_EQ(ReperePage, 1);
    EXPECT_EQ(OrdreLissage, 6);
    EXPECT_EQ(NbreTexte, 50);
    ajustementPoste();
    nouveau();
  }
}
