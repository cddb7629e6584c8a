// Annotations: the text block written byte for byte and read back (older
// short lines keep their defaults, bad enumerations refused), the XML round
// trip, the %-codes, the TikZ lines and the handles of the mouse.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/annotations.h"
#include "graph/aide_graphe.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"
#include "numeric/xmlnoeud.h"

using namespace aide_graphe;

namespace {

class AnnotationsTest : public ::testing::Test {
protected:
  TgrapheKor g;
  std::string fichier;
  void SetUp() override {
    DemarreCoeur();
    fichier = (std::filesystem::temp_directory_path() /
               ("korvanel_annot_" + std::to_string(::getpid()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kw3"))
                  .string();
    aide_graphe::MondeLineaire(g, 0, 2, 100, 0, 100);
    aide_graphe::MondeLineaire(g, 1, -2, 300, 0, 100);
    g.LimiteFenetre = TRect{0, 0, 400, 400};
    g.LimiteCourbe = TRect{100, 50, 350, 300};
  }
  void TearDown() override {
    std::remove(fichier.c_str());
    RazCoeur();
  }
  std::string ecrit(const Tdessin& d) {
    TecrivainKw3 f;
    EXPECT_TRUE(f.ouvre(fichier));
    f.sousSection(d.NbreData(), "DESSIN");
    d.Store(f);
    f.termine();
    std::ifstream in(fichier, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void ecritBrut(const std::string& contenu) {
    std::ofstream out(fichier, std::ios::binary);
    out << contenu;
  }
  void relit(Tdessin& d) {
    TlecteurKw3 f;
    ASSERT_TRUE(f.ouvre(fichier));
    f.LitLigne();
    const int n = f.NbreSection(100000);
    d.Load(f, n);
  }
};

TEST_F(AnnotationsTest, BlocTexteOctetPourOctet) {
  Tdessin d(&g);
  d.x1 = 1.5;
  d.y1 = -0.00012345678901234567;
  d.x2 = std::nan("");
  d.y2 = Inf;
  d.hauteur = 4;
  d.NumPage = 2;
  d.iMonde = 1;
  d.Identification = identNone;
  d.TexteLigne = tlPente;
  d.NumPoint = 7;
  d.couleurFond = 0xFFFFFF;
  d.NumCoord = 0;
  d.pen = TPlume{psDash, 2, clRed, false};
  d.isTitre = false;
  d.isOpaque = true;
  d.avecCadre = true;
  d.MotifTexte = mtFleche;
  d.Texte = {"pH = 7", "%X"};
  const std::string attendu =
      "&16 DESSIN\r\n"
      " 1.50000000000000E+0000\r\n"
      "-1.23456789012346E-0004\r\n"
      "                    Nan\r\n"
      "                   +Inf\r\n"
      "4\r\n"
      "2 1 0 1 7 16777215 0\r\n"
      "255 1 2 0 1\r\n"
      "0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n"
      "2\r\n"
      "pH = 7\r\n"
      "%X\r\n";
  EXPECT_EQ(ecrit(d), attendu);
  Tdessin r(&g);
  relit(r);
  EXPECT_DOUBLE_EQ(r.x1, 1.5);
  EXPECT_NEAR(r.y1, d.y1, 1e-18);
  EXPECT_TRUE(std::isnan(r.x2));
  EXPECT_EQ(r.y2, Inf);
  EXPECT_EQ(r.NumPage, 2);
  EXPECT_EQ(r.TexteLigne, tlPente);
  EXPECT_EQ(r.NumPoint, 7);
  EXPECT_EQ(r.pen.style, psDash);
  EXPECT_EQ(r.pen.largeur, 2);
  EXPECT_EQ(r.pen.couleur, clRed);
  EXPECT_TRUE(r.isOpaque);
  EXPECT_TRUE(r.avecCadre);
  EXPECT_TRUE(r.centre);
  EXPECT_FALSE(r.souligne);
  EXPECT_EQ(r.MotifTexte, mtFleche);
  EXPECT_EQ(r.Texte, d.Texte);
}

// Older documents end lines 6 and 7 early: the fields not read keep their
// defaults. Counts and enumerations out of range are refused.
TEST_F(AnnotationsTest, LignesCourtesEtErreurs) {
  const std::string corps =
      " 1.0E+0000\r\n2\r\n3\r\n4\r\n3\r\n"
      "%s\r\n"
      "%s\r\n"
      "0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n0\r\nbonjour\r\n";
  auto bloc = [&](const std::string& l6, const std::string& l7, int n = 15) {
    char t[512];
    std::snprintf(t, sizeof t, corps.c_str(), l6.c_str(), l7.c_str());
    return "&" + std::to_string(n) + " DESSIN\r\n" + t;
  };
  ecritBrut(bloc("3", "16711680"));
  Tdessin d(&g);
  relit(d);
  EXPECT_EQ(d.NumPage, 3);
  EXPECT_EQ(d.iMonde, 1);
  EXPECT_EQ(d.Identification, identNone);
  EXPECT_EQ(d.pen.couleur, clBlue);
  EXPECT_EQ(d.pen.style, psSolid);
  EXPECT_EQ(d.pen.largeur, 1);
  EXPECT_EQ(d.Texte, std::vector<std::string>{"bonjour"});
  ecritBrut(bloc("3 2 0", "255 2 3 1"));
  Tdessin e(&g);
  relit(e);
  EXPECT_EQ(e.iMonde, 2);
  EXPECT_EQ(e.pen.style, psDot);
  EXPECT_EQ(e.pen.largeur, 3);
  EXPECT_TRUE(e.isTitre);
  EXPECT_FALSE(e.isOpaque);
  // A page identification label takes its curve's default colour; outside
  // the six slots it keeps the stored one.
  ecritBrut(bloc("3 1 2 0 5 0 2", "255 0 1"));
  Tdessin c(&g);
  relit(c);
  EXPECT_EQ(c.pen.couleur, static_cast<TCouleur>(couleurCourbe[2]));
  ecritBrut(bloc("3 1 2 0 5 0 9", "255 0 1"));
  Tdessin c9(&g);
  relit(c9);
  EXPECT_EQ(c9.pen.couleur, clRed);
  for (auto [l6, l7, n] : {std::tuple{"3 11", "0", 15}, std::tuple{"3 0", "0", 15}, std::tuple{"3 1 5", "0", 15},
                           std::tuple{"3 1 0 5", "0", 15}, std::tuple{"3", "0 9 1", 15},
                           std::tuple{"3", "0", 13}}) {
    ecritBrut(bloc(l6, l7, n));
    Tdessin x(&g);
    TlecteurKw3 f;
    ASSERT_TRUE(f.ouvre(fichier));
    f.LitLigne();
    const int nn = f.NbreSection(100000);
    try {
      x.Load(f, nn);
      ADD_FAILURE() << l6 << " / " << l7 << " / " << n;
    } catch (const ELectureKw3& err) {
      EXPECT_STREQ(err.what(), messageDonneesIncorrectes);
    }
  }
  // A bad motif too.
  ecritBrut("&15 DESSIN\r\n1\r\n2\r\n3\r\n4\r\n3\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n7\r\nx\r\n");
  Tdessin m(&g);
  TlecteurKw3 f;
  ASSERT_TRUE(f.ouvre(fichier));
  f.LitLigne();
  EXPECT_THROW(m.Load(f, f.NbreSection(1000)), ELectureKw3);
}

TEST_F(AnnotationsTest, XmlAllerRetour) {
  Tdessin d(&g);
  d.x1 = 0.1;
  d.y1 = 2;
  d.x2 = 3;
  d.y2 = -4;
  d.avecCadre = true;
  d.centre = false;
  d.Identification = identCoord;
  d.NumCoord = 3;
  d.NumPoint = 12;
  d.pen.couleur = clRed;
  d.MotifTexte = mtHoriz;
  d.Texte = {"un", "deux mots", "avec \"guillemets\"", ""};
  pugi::xml_document doc;
  pugi::xml_node n = doc.append_child("Dessin");
  d.StoreXML(n);
  EXPECT_STREQ(n.child("withCadre").text().get(), "1");
  EXPECT_TRUE(n.child("NumCoord"));
  Tdessin r(&g);
  r.LoadXML(n);
  EXPECT_DOUBLE_EQ(r.x1, 0.1);
  EXPECT_DOUBLE_EQ(r.y2, -4);
  EXPECT_TRUE(r.avecCadre);
  EXPECT_FALSE(r.centre);
  EXPECT_EQ(r.NumCoord, 3);
  EXPECT_EQ(r.NumPoint, 12);
  EXPECT_EQ(r.pen.couleur, clRed);
  EXPECT_EQ(r.MotifTexte, mtHoriz);
  EXPECT_EQ(r.Texte, d.Texte);
  // The frame from the older name, and nothing else changes without children.
  pugi::xml_node ancien = doc.append_child("Ancien");
  EcritNoeudBool(ancien, "isCadre", true);
  Tdessin a(&g);
  a.LoadXML(ancien);
  EXPECT_TRUE(a.avecCadre);
  Tdessin vide(&g);
  vide.LoadXML(doc.append_child("Vide"));
  EXPECT_EQ(vide.hauteur, 3);
  EXPECT_TRUE(vide.centre);
}

TEST_F(AnnotationsTest, CodesPourCent) {
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("u", Variable);
  grandeurs[0]->setNomUnite("s");
  g.monde[0].Axe = grandeurs[0];
  g.monde[1].Axe = grandeurs[1];
  auto* p = new Tpage;
  NbrePages = 1;
  p->Numero = 1;
  pages[1] = p;
  pageCourante = 1;
  p->CommentaireP = "essai 3";
  Tdessin d(&g);
  d.x1 = 2.5;
  d.NumeroPage = 1;
  auto developpe = [&](std::string s) {
    std::vector<std::string> l{std::move(s)};
    int i = 0;
    d.SetPourCent(i, l);
    return l[0];
  };
  const std::string x = developpe("%X");
  EXPECT_EQ(x, grandeurs[0]->formatNomEtUnite(2.5, false));
  EXPECT_EQ(x.rfind("t=", 0), 0u);
  EXPECT_NE(x.find('s'), std::string::npos);
  EXPECT_EQ(developpe("%x"), x);
  EXPECT_EQ(developpe("page %s."), "page essai 3.");
  // Only the first occurrence of a code is replaced.
  EXPECT_EQ(developpe("%S %S"), "essai 3 %S");
  // A model code beyond the models is removed whole.
  NbreModele = 2;
  EXPECT_EQ(developpe("a%M3b"), "ab");
  NbreModele = 0;
  // %P1 never matches the start of %P10.
  // (Ten parameters named by quantities of the table, which owns them.)
  auto& table = parametres[rangParam(ParamNormal)];
  for (int k = 1; k <= 10; ++k) {
    const int i = AjouteExperimentale("a" + std::to_string(k), Variable);
    table[static_cast<std::size_t>(k)] = grandeurs[static_cast<std::size_t>(i)];
    p->ValeurParam[ParamNormal][k] = k;
  }
  NbreParametres[ParamNormal] = 10;
  const std::string p1 = p->ParamEtPrec(1, true), p10 = p->ParamEtPrec(10, true);
  EXPECT_NE(p1, p10);
  EXPECT_EQ(developpe("%P10;%P1"), p10 + ";" + p1);
  for (int k = 1; k <= 10; ++k) table[static_cast<std::size_t>(k)] = nullptr;
  NbreParametres[ParamNormal] = 0;
}

TEST_F(AnnotationsTest, LignesTikz) {
  Tdessin t(&g);
  t.x1 = 10;
  t.y1 = 20;
  t.pen.couleur = clRed;
  t.Texte = {"A_1 & 50%", "", "b"};
  const auto l = LignesTikzAnnotation(t);
  ASSERT_EQ(l.size(), 2u);
  // s = (100 - 0) / 20 = 5: lines at y1 - s/2 and y1 - s - s/2.
  EXPECT_EQ(l[0], "\\draw[red] (axis cs:10,17.5) node {A\\_1 \\& 50\\%} ;");
  EXPECT_EQ(l[1], "\\draw[red] (axis cs:10,12.5) node {b} ;");
  Tdessin d(&g);
  d.isTexte = false;
  d.x1 = 10;
  d.y1 = 10;
  d.x2 = 80;
  d.y2 = 20;
  d.pen = TPlume{psDot, 1, clBlue, false};
  d.MotifTexte = mtDoubleFleche;
  const auto m = LignesTikzAnnotation(d);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "\\draw[blue,dotted,<->,thick](axis cs:10,10) -- (axis cs:80,20);");
  // With a gap label at the midpoint (45 is not beyond 50: right).
  d.TexteLigne = tlEcartX;
  d.MotifTexte = mtFleche;
  d.x1i = 120;
  d.x2i = 260;
  const auto e = LignesTikzAnnotation(d);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], "\\draw[blue,dotted,->,thick](axis cs:10,10) -- (axis cs:80,20);");
  EXPECT_EQ(e[1].rfind("\\draw[blue] (axis cs:45,15) node[right] {$\\delta$70", 0), 0u) << e[1];
}

TEST_F(AnnotationsTest, PoigneesEtDeplacements) {
  Tdessin* ligne = AjouteDessin(g);
  ligne->isTexte = false;
  ligne->x1i = 100;
  ligne->y1i = 100;
  ligne->x2i = 200;
  ligne->y2i = 100;
  // 10 px from the infinite line but beyond both ends: nothing.
  SetDessinCourant(g, 300, 110);
  EXPECT_EQ(g.DessinCourant, nullptr);
  SetDessinCourant(g, 103, 105);
  EXPECT_EQ(g.DessinCourant, ligne);
  EXPECT_EQ(g.posDessinCourant, sdPoint1);
  SetDessinCourant(g, 150, 104);
  EXPECT_EQ(g.posDessinCourant, sdCentre);
  SetDessinCourant(g, 198, 95);
  EXPECT_EQ(g.posDessinCourant, sdPoint2);
  // A text grabbed by its frame.
  Tdessin* texte = AjouteDessin(g);
  texte->cadre = TRect{10, 10, 60, 30};
  texte->x1i = texte->y1i = 300;
  SetDessinCourant(g, 60, 30);
  EXPECT_EQ(g.DessinCourant, texte);
  EXPECT_EQ(g.posDessinCourant, sdCadre);
  // A line shorter than 3 px becomes a 2 px diagonal before it moves.
  Tdessin* court = AjouteDessin(g);
  court->isTexte = false;
  court->x1i = court->x2i = 150;
  court->y1i = court->y2i = 150;
  court->AffectePosition(160, 170, sdPoint1, false);
  EXPECT_EQ(court->x2i, 152);
  EXPECT_EQ(court->y2i, 152);
  EXPECT_EQ(court->x1i, 160);
  EXPECT_DOUBLE_EQ(court->x1, 30);  // (160 - 100) / 2
  EXPECT_DOUBLE_EQ(court->y1, 65);  // (170 - 300) / -2
  // Shift keeps a line horizontal.
  court->AffectePosition(250, 165, sdPoint2, true);
  EXPECT_EQ(court->y2i, court->y1i);
  SupprimeDessin(g, texte);
  EXPECT_EQ(g.Dessins.size(), 2u);
  // A title keeps fractions of the area.
  Tdessin* titre = AjouteDessin(g);
  titre->isTitre = true;
  titre->AffectePosition(100, 100, sdCadre, false);
  EXPECT_DOUBLE_EQ(titre->x2, 0.25);
  EXPECT_DOUBLE_EQ(titre->y2, -0.25);
}

// The marks of the current page become texts at the top of the plot with a
// vertical dotted line; the previous mark annotations are taken out.
TEST_F(AnnotationsTest, ReperesDeLaPage) {
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("u", Variable);
  auto* p = new Tpage;
  NbrePages = 1;
  p->Numero = 1;
  pages[1] = p;
  pageCourante = 1;
  p->AjouteRepere(12.5, "début");
  p->AjouteRepere(40, "fin");
  g.coordonnee[1].codeX = 0;
  g.coordonnee[1].codeY = 1;
  SetRepere(g);
  ASSERT_EQ(g.Dessins.size(), 2u);
  const Tdessin& d = *g.Dessins[0];
  EXPECT_DOUBLE_EQ(d.x1, 12.5);
  EXPECT_DOUBLE_EQ(d.y1, 100);
  EXPECT_EQ(d.MotifTexte, mtVert);
  EXPECT_EQ(d.pen.style, psDot);
  EXPECT_EQ(d.Texte, std::vector<std::string>{"début"});
  EXPECT_EQ(d.NumPage, 1);
  SetRepere(g);
  EXPECT_EQ(g.Dessins.size(), 2u);
}

// Records the font heights asked for.
class TsurfaceHauteurs : public TsurfaceFixe {
public:
  int setHauteurFonte(int h) override {
    hauteurs.push_back(h);
    return 14;
  }
  std::vector<int> hauteurs;
};

TEST_F(AnnotationsTest, DessinDUnTexte) {
  TsurfaceHauteurs s;
  g.canvas = &s;
  Tdessin* d = AjouteDessin(g);
  d->x1 = 10;
  d->y1 = 10;
  d->x2 = 50;
  d->y2 = 50;
  d->Texte = {"un", "deux", "trois"};
  d->MotifTexte = mtCroix;
  d->Draw();
  ASSERT_EQ(s.textes.size(), 3u);
  // Centred: three lines of 14 px around y2i = 200.
  EXPECT_EQ(s.textes[0].s, "un");
  EXPECT_EQ(s.textes[0].x, 200 - 7);
  EXPECT_EQ(d->cadre.Left, 200 - 17 - 3);
  EXPECT_GT(s.lignes, 0);
  // 3 % of the mean size of a 400 x 400 graph, then the old height back.
  EXPECT_EQ(s.hauteurs, (std::vector<int>{12, 14}));
  // Not centred: the frame spans the lines written downward from y2i.
  Tdessin* n = AjouteDessin(g);
  n->x2 = 50;
  n->y2 = 50;
  n->centre = false;
  n->Texte = {"a", "b"};
  n->Draw();
  EXPECT_EQ(n->cadre.Top, 200);
  EXPECT_EQ(n->cadre.Bottom, 200 + 28);
  // A text of page 2 is not drawn on a page that is not active.
  g.canvas = nullptr;
}

}  // namespace
