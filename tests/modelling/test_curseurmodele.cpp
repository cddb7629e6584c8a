// The model cursor table: cells read as formulas, y at a typed x on the
// model, x at a typed y on the model's curve, the "Auto" choice by the fit
// ranges, the data-curve fallback, the constructions recorded, the reset
// buttons, the copy and the pens written to the settings.
#include <cmath>
#include <filesystem>

#include "docfiles/rtf.h"
#include "document/modeles.h"
#include "modelling/aide_modelisation.h"
#include "modelling/curseurmodele.h"
#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"

namespace {

class CurseurModeleTest : public ModelisationTest {
protected:
  TreglagesGraphe graphe;
  TcurseurModele c;
  int repeints = 0;
  Tpage* page = nullptr;
  void SetUp() override {
    ModelisationTest::SetUp();
    page = pageDe({"t", "y"}, {"s", "m"}, {suite(10, 0, 1), suite(10, 1, 2)});
    c.graphe = &graphe;
    c.repeint = [this] { ++repeints; };
  }
  std::vector<Tequivalence>& liste() { return graphe.Equivalences[static_cast<std::size_t>(pageCourante)]; }
  void ouvre() {
    c.Remplit();
    c.Active();
  }
};

}  // namespace

TEST_F(CurseurModeleTest, CellulesEvaluees) {
  compile({"k=3"});
  struct Cas {
    const char* texte;
    double v;
  } cas[] = {{"2,5", 2.5}, {"2.5", 2.5}, {"k", 3}, {"2*k+1", 7}, {"1e3", 1000}};
  for (const Cas& x : cas) EXPECT_DOUBLE_EQ(EvalueCellule(x.texte), x.v) << x.texte;
  for (const char* t : {"", "2*", "inconnu", "max(,"}) EXPECT_TRUE(std::isnan(EvalueCellule(t))) << t;
}

TEST_F(CurseurModeleTest, ValeursSurLeModele) {
  modele({"y=a*t+b"});
  ASSERT_TRUE(mod->Modelise(true));
  c.mode = lrXdeY;
  ouvre();
  EXPECT_EQ(c.titre, "Valeurs modélisées");
  EXPECT_EQ(c.aideGrille, aideGrilleCalcul);
  EXPECT_FALSE(c.comboVisible);
  EXPECT_EQ(c.aideStylo, aideStyloRappel);
  EXPECT_EQ(c.grille[0][0], "t");
  EXPECT_EQ(c.grille[1][1], "m");
  ASSERT_EQ(c.grille.size(), 3u);
  // y at a typed x (decimal comma), appended with a new empty row.
  c.grille[2][0] = "3,5";
  EXPECT_TRUE(c.Entree(2, 0));
  EXPECT_EQ(c.grille[2][1], FormatValeur(8));
  ASSERT_EQ(liste().size(), 1u);
  EXPECT_DOUBLE_EQ(liste()[0].ve, 3.5);
  EXPECT_NEAR(liste()[0].phe, 8, 1e-12);
  EXPECT_EQ(liste()[0].ligneRappel, lrXdeY);
  EXPECT_EQ(c.grille.size(), 4u);
  EXPECT_EQ(c.ligneXdeY, 3);
  // x at a typed y.
  c.grille[3][1] = "12";
  EXPECT_TRUE(c.Entree(3, 1));
  EXPECT_TRUE(c.isEquation);
  ASSERT_EQ(liste().size(), 2u);
  EXPECT_NEAR(liste()[1].ve, 5.5, 1e-9);
  // An existing row replaced: a tangent becomes a value mark.
  liste()[0].ligneRappel = lrTangente;
  c.grille[2][0] = "1";
  c.Entree(2, 0);
  EXPECT_EQ(liste().size(), 2u);
  EXPECT_EQ(liste()[0].ligneRappel, lrXdeY);
  EXPECT_NEAR(liste()[0].phe, 3, 1e-12);
  // Column 2 computes nothing; other modes neither.
  EXPECT_FALSE(c.Entree(2, 2));
  c.mode = lrTangente;
  EXPECT_FALSE(c.Entree(2, 0));
  EXPECT_GT(repeints, 0);
}

TEST_F(CurseurModeleTest, InterpolationSurLaCourbeDuModele) {
  // y = exp(t/4): x at y = 2 is 4 ln 2 up to the sampling of the curve.
  for (int i = 0; i < 10; ++i) page->ValeurVar[IndexNom("y")][i] = std::exp(i / 4.0);
  modele({"y=a*exp(t/b)"}, {{"a", 1}, {"b", 4}});
  ASSERT_TRUE(mod->Modelise(true));
  ouvre();
  c.grille[2][1] = "2";
  c.Entree(2, 1);
  ASSERT_EQ(liste().size(), 1u);
  EXPECT_NEAR(liste()[0].ve, 4 * std::log(2.0), 2e-3);
  EXPECT_DOUBLE_EQ(liste()[0].phe, 2);
}

TEST_F(CurseurModeleTest, AutoChoisitLeModeleParSesBornes) {
  // y = 2t + 1 on 0..4, y = 20 - t on 5..9.
  for (int i = 5; i < 10; ++i) page->ValeurVar[IndexNom("y")][i] = 20 - i;
  modele({"y=a*t+b", "y=c*t+d"});
  page->Debut[1] = 0;
  page->Fin[1] = 4;
  page->Debut[2] = 5;
  page->Fin[2] = 9;
  ASSERT_TRUE(mod->Modelise(true));
  c.mondeModele = [](int m) { return m == 2 ? 3 : 1; };
  ouvre();
  EXPECT_TRUE(c.comboVisible);
  EXPECT_EQ(c.itemsCombo, (std::vector<std::string>{"Auto", "y(t)", "y(t)"}));
  c.grille[2][0] = "7";
  c.Entree(2, 0);
  EXPECT_NEAR(liste()[0].phe, 13, 1e-9);
  EXPECT_EQ(c.indexCourbeModele, 2);
  EXPECT_EQ(liste()[0].mondepH, 3);
  c.grille[3][0] = "2";
  c.Entree(3, 0);
  EXPECT_NEAR(liste()[1].phe, 5, 1e-9);
  EXPECT_EQ(c.indexCourbeModele, 1);
  // From an ordinate: the model whose range holds the abscissa found.
  c.grille[4][1] = "14";
  c.Entree(4, 1);
  EXPECT_NEAR(liste()[2].ve, 6, 1e-6);
  EXPECT_EQ(c.indexCourbeModele, 2);
  // A model chosen in the combo.
  c.ChangeModele(1);
  c.grille[5][0] = "7";
  c.Entree(5, 0);
  EXPECT_NEAR(liste()[3].phe, 15, 1e-9);
}

TEST_F(CurseurModeleTest, SansModeleSurLaCourbeDeDonnees) {
  ouvre();
  EXPECT_EQ(c.titre, "Valeurs du réticule");
  c.grille[2][1] = "5";
  c.Entree(2, 1);  // no data curve search installed: nothing
  EXPECT_TRUE(liste().empty());
  c.courbeDonnees = [](bool, double, double&, int&) { return false; };
  c.Entree(2, 1);
  EXPECT_EQ(c.grille[2][0], "?");
  EXPECT_TRUE(liste().empty());
  c.courbeDonnees = [](bool parOrdonnee, double v, double& r, int& w) {
    r = parOrdonnee ? (v - 1) / 2 : 2 * v + 1;
    w = 2;
    return true;
  };
  c.Entree(2, 1);
  ASSERT_EQ(liste().size(), 1u);
  EXPECT_DOUBLE_EQ(liste()[0].ve, 2);
  EXPECT_EQ(liste()[0].mondepH, 2);
}

TEST_F(CurseurModeleTest, BoutonsEtCommentaires) {
  auto construction = [](double ve, TligneRappel l) {
    Tequivalence e;
    e.ve = ve;
    e.ligneRappel = l;
    return e;
  };
  liste() = {construction(5, lrXdeY), construction(1, lrTangente), construction(3, lrReticule),
             construction(2, lrEquivalence)};
  graphe.Equivalences[2] = {construction(9, lrX), construction(8, lrEquivalenceManuelle)};
  c.mode = lrEquivalence;
  ouvre();
  EXPECT_EQ(c.titre, "Equivalence");
  EXPECT_TRUE(c.stylosTangente);
  EXPECT_EQ(c.grille.size(), 7u);
  c.grille[2][2] = "premier";
  c.Ferme();
  EXPECT_EQ(liste()[0].commentaire, "premier");
  c.Trie();
  EXPECT_EQ(liste()[0].ve, 1);
  EXPECT_EQ(liste()[3].ve, 5);
  EXPECT_EQ(graphe.Equivalences[2][0].ve, 8);
  c.Copie();
  EXPECT_NE(TexteEditeur().find("premier"), std::string::npos);
  EXPECT_FALSE(dernierRTF.empty());
  c.RazReperes();
  EXPECT_EQ(liste().size(), 2u);
  EXPECT_EQ(graphe.Equivalences[2].size(), 1u);
  c.RazTangentes();
  EXPECT_TRUE(liste().empty());
  EXPECT_TRUE(graphe.Equivalences[2].empty());
  EXPECT_EQ(c.grille.size(), 3u);
}

TEST_F(CurseurModeleTest, StylosDansLesReglages) {
  const auto nom = (std::filesystem::temp_directory_path() / "korvanel_stylos_test.ini").string();
  std::filesystem::remove(nom);
  TstylosCurseur s;
  s.styleTangente = 3;
  s.couleurTangente = 0x0000FF;
  s.couleurMethTangente = 0x00FF00;
  s.styleReticule = 1;
  s.couleurReticule = 0xFF000018;
  ASSERT_TRUE(EcritStylosCurseur(s, nom));
  TiniMemoire ini;
  ini.Charge(nom);
  EXPECT_EQ(ini.ReadInteger("PenStyle", "Tangente", -1), 3);
  EXPECT_EQ(ini.ReadCouleur("Color", "Tangente", 1), 0x0000FFu);
  EXPECT_EQ(ini.ReadCouleur("Color", "MethTangente", 1), 0x00FF00u);
  EXPECT_EQ(ini.ReadInteger("PenStyle", "Réticule", -1), 1);
  EXPECT_EQ(ini.ReadCouleur("Color", "Réticule", 1), 0xFF000018u);
  std::filesystem::remove(nom);
  EXPECT_FALSE(EcritStylosCurseur(s, "/dossier/inexistant/korvanel.ini"));
}
