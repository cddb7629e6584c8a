// Predefined-model commands and fit bounds: the menu items, fit or first
// estimate, a template that does not suit the data, "Autres", bounds set by
// a rectangle, by a marker drag, and their reset.
#include <cmath>

#include "document/modeles.h"
#include "modelling/aide_modelisation.h"
#include "modelling/bornes.h"
#include "modelling/choixmodele.h"
#include "numeric/hooks.h"

namespace {

class BornesTest : public ModelisationTest {
protected:
  TcommandesModeleGr* cmd = nullptr;
  int repeints = 0;
  Tpage* page = nullptr;
  void SetUp() override {
    ModelisationTest::SetUp();
    // y = 2x + 1 on x = 0..99.
    page = pageDe({"x", "y"}, {"", ""}, {suite(100, 0, 1), suite(100, 1, 2)});
    cmd = new TcommandesModeleGr(*mod);
    cmd->nomAxe = {"x", "y", "", ""};
    cmd->coordonnee[1].nomX = "x";
    cmd->coordonnee[1].nomY = "y";
    cmd->rappels.repeint = [this] { ++repeints; };
  }
  void TearDown() override {
    delete cmd;
    ModelisationTest::TearDown();
  }
  int actifs(int d, int f) const {
    int n = 0;
    for (int i = d; i <= f; ++i) n += page->getPointActif(i);
    return n;
  }
};

}  // namespace

TEST_F(BornesTest, LineaireAjusteOuEstimeSeulement) {
  EXPECT_EQ(ItemsModeleGr[0].titre, std::string("Linéaire"));
  EXPECT_EQ(ItemsModeleGr[3].titre, std::string("Décroissance exp."));
  page->ValeurVar[IndexNom("y")][50] = 110;  // one point off the line y = 2x + 1
  AjustageAutoGr = false;
  cmd->ChoisitModelePredefini(mgLineaire);
  EXPECT_EQ(mod->lignesModele, (std::vector<std::string>{"y=a*x"}));
  EXPECT_TRUE(cmd->IsModeleMagnum);
  EXPECT_EQ(page->Debut[1], 0);
  EXPECT_EQ(page->Fin[1], 99);
  EXPECT_FALSE(page->ParamAjustes);
  // The first estimate: the least-squares slope through the origin, Σxy/Σx².
  double sxy = 0, sxx = 0;
  for (int i = 0; i < 100; ++i) {
    sxy += i * page->ValeurVar[IndexNom("y")][i];
    sxx += static_cast<double>(i) * i;
  }
  EXPECT_DOUBLE_EQ(valeur("a"), sxy / sxx);
  EXPECT_GT(repeints, 0);
  AjustageAutoGr = true;
  cmd->ChoisitModelePredefini(mgAffine);
  EXPECT_EQ(mod->lignesModele, (std::vector<std::string>{"y=a*x+b"}));  // names of the replaced model free
  EXPECT_TRUE(page->ParamAjustes);
}

TEST_F(BornesTest, ModeleNonCoherent) {
  AjustageAutoGr = true;
  cmd->ChoisitModelePredefini(mgRadio);  // a decay on growing data
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageDonneesNonCoherentes);
  EXPECT_EQ(NbreModele, 0);
  EXPECT_TRUE(mod->lignesModele.empty());
}

TEST_F(BornesTest, AutresAvecQuatreModelesRemplaceLeQuatrieme) {
  modele({"y=a*x", "y=b*x+c", "y=d*x", "y=e*x+f"});
  cmd->rappels.montreDialogue = [](TchoixModele& c) {
    c.Active();
    c.ClicBouton(mgParabolique);
    return c.Ajoute();
  };
  cmd->ModelGrClick();
  EXPECT_EQ(NbreModele, 4);
  ASSERT_EQ(mod->lignesModele.size(), 5u);
  EXPECT_EQ(mod->lignesModele[4], "y=a4+b4*x+c4*x^2");
}

TEST_F(BornesTest, RectangleAutourDesPoints10a20) {
  modele({"y=a*x+b"});
  cmd->ChoisitBornes(1);
  EXPECT_EQ(cmd->MondeBornes(), 1);
  // Corners in world values, around x = 10..20 (y = 21..41).
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  EXPECT_EQ(page->Debut[1], 10);
  EXPECT_EQ(page->Fin[1], 20);
  EXPECT_EQ(actifs(0, 9), 0);
  EXPECT_EQ(actifs(10, 20), 11);
  EXPECT_EQ(actifs(21, 99), 0);
  EXPECT_TRUE(cmd->borneVisible);
  // A point inside the range but outside the rectangle: shown by activity.
  cmd->BornesRectangle(9.5, 20, 20.5, 30);
  EXPECT_EQ(page->Debut[1], 10);
  EXPECT_EQ(page->Fin[1], 14);
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  page->ValeurVar[IndexNom("y")][15] = 100;
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  EXPECT_FALSE(page->getPointActif(15));
  EXPECT_FALSE(cmd->borneVisible);
  // RàZ des bornes.
  cmd->RazBornes();
  EXPECT_EQ(actifs(0, 99), 100);
  EXPECT_EQ(page->Debut[1], 0);
  EXPECT_EQ(page->Fin[1], 99);
  EXPECT_TRUE(cmd->borneVisible);
}

TEST_F(BornesTest, RectangleAvecDeuxModeles) {
  modele({"y=a*x+b", "y=c*x"});
  cmd->ChoisitBornes(2);
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  EXPECT_EQ(page->Debut[2], 10);
  EXPECT_EQ(page->Fin[2], 20);
  EXPECT_EQ(page->Debut[1], 0);
  EXPECT_EQ(actifs(0, 99), 100);
}

TEST_F(BornesTest, RectangleVideOuPlat) {
  modele({"y=a*exp(x/b)"});  // not linear: no fit at once
  page->ResetDebutFin(1);
  cmd->BornesRectangle(9.5, 20, 9.5, 42);  // zero width: nothing
  EXPECT_EQ(page->Debut[1], 0);
  EXPECT_EQ(page->Fin[1], 99);
  // No point inside, or a single one: the bounds stay as they were, and
  // the user is told why.
  for (const double xb : {10.8, 11.5}) {
    journalHooks().entrees.clear();
    cmd->BornesRectangle(10.2, 0, xb, 500);
    EXPECT_EQ(page->Debut[1], 0);
    EXPECT_EQ(page->Fin[1], 99);
    EXPECT_EQ(actifs(0, 99), 100);
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), FormateMessage(formatRectangleSansPoints, {"y"}));
  }
}

TEST_F(BornesTest, MenuDesBornes) {
  modele({"y=a*x+bbbbbbbbbbbbbbb"});
  const auto items = cmd->MenuBornes();
  // Cut after ten characters of the expression, the cut marked.
  EXPECT_EQ(items[1].titre, "Bornes de y=a*x+bbbbbb…");
  EXPECT_EQ(items[1].aide, aideBornesModele);
  EXPECT_EQ(items[2].titre, texteBornesNouveauModele);
  EXPECT_EQ(items[2].aide, aideBornesNouveauModele);
  EXPECT_EQ(cmd->AideBornes(1), items[1].aide);
  EXPECT_EQ(cmd->AideBornes(2), items[2].aide);
  EXPECT_TRUE(items[2].visible);
  EXPECT_FALSE(items[3].visible);
}

TEST_F(BornesTest, RectanglePuisNouveauModele) {
  modele({"y=a*x+b"});
  cmd->rappels.montreDialogue = [](TchoixModele& c) {
    c.Active();
    c.texte = "y(x)=c*x";
    return c.Ajoute();
  };
  cmd->ChoisitBornes(2);
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  EXPECT_EQ(NbreModele, 2);
  EXPECT_EQ(mod->lignesModele.back(), "y(x)=c*x");
  EXPECT_EQ(page->Debut[2], 10);
}

TEST_F(BornesTest, DeplacementDUneBorne) {
  modele({"y=a*x+b"});
  cmd->FinDeplaceBorne(1, bsDebut, 30, 20);  // start past the end: nothing
  EXPECT_EQ(page->Debut[1], 0);
  cmd->FinDeplaceBorne(1, bsFinVert, 5, 40);
  EXPECT_EQ(page->Fin[1], 40);
  EXPECT_EQ(page->Debut[1], 0);
  cmd->FinDeplaceBorne(1, bsDebut, 5, 40);
  EXPECT_EQ(page->Debut[1], 5);
  cmd->FinDeplaceBorne(1, bsAucune, 7, 30);
  EXPECT_EQ(page->Debut[1], 5);
  EXPECT_EQ(page->Fin[1], 40);
}

TEST_F(BornesTest, NouvellePageEstimee) {
  AjustageAutoGr = false;
  cmd->ChoisitModelePredefini(mgAffine);
  Tpage* p2 = pageDe({"x", "y"}, {"", ""}, {suite(10, 0, 1), suite(10, 5, -3)});
  (void)p2;
  cmd->InitModele();
  EXPECT_NEAR(valeur("a"), -3, 1e-12);
  EXPECT_NEAR(valeur("b"), 5, 1e-12);
}

namespace {

class PagesSuiviesTest : public ModelisationTest {
protected:
  // A tracked motion: t, x(t) = x0 + vx t, y(t) = y0 + vy t - 4.9 t^2 over
  // n frames of pas seconds, current page.
  static Tpage* pageSuivie(int n, double pas, double x0, double vx, double y0, double vy) {
    std::vector<double> t, x, y;
    for (int i = 0; i < n; ++i) {
      t.push_back(pas * i);
      x.push_back(x0 + vx * t.back());
      y.push_back(y0 + vy * t.back() - 4.9 * t.back() * t.back());
    }
    return pageDe({"t", "x", "y"}, {"s", "m", "m"}, {t, x, y});
  }
  // The graph of x(t) and y(t): x on the left axis, y on the right one.
  static void grapheXYdeT(TcommandesModeleGr& cmd) {
    cmd.nomAxe = {"t", "x", "y", ""};
    cmd.NbreOrdonnee = 2;
    for (int s : {1, 2}) {
      TCoordonnee& c = cmd.coordonnee[static_cast<std::size_t>(s)];
      c.nomX = "t";
      c.nomY = s == 1 ? "x" : "y";
      c.iMondeC = s;
    }
  }
  // "Autres" of the predefined-model menu, answered by choix.
  static void autres(TcommandesModeleGr& cmd, std::function<bool(TchoixModele&)> choix) {
    cmd.rappels.montreDialogue = std::move(choix);
    cmd.ModelGrClick();
  }
};

}  // namespace

// x(t) and y(t) of a tracked motion, each with its predefined model (slots
// 1 and 2 of the graph), then a second tracked page: both models take the
// new page's estimates and fit, with no "Données non cohérentes avec le
// modèle". The data are exact: the fit gives the page's own motion.
TEST_F(PagesSuiviesTest, DeuxModelesSurUnePageAjoutee) {
  pageSuivie(20, 0.04, 0.1, 0.8, 0.2, 3);
  TcommandesModeleGr cmd(*mod);
  grapheXYdeT(cmd);
  AjustageAutoGr = true;
  NbreModele = 0;
  for (auto [genre, index] : {std::pair{mgAffine, 0}, std::pair{mgParabolique, 1}})
    autres(cmd, [genre = genre, index = index](TchoixModele& c) {
      c.ModeleChoisi = genre;
      c.coordIndex = index;
      return index == 0 ? c.Remplace() : c.Ajoute();
    });
  ASSERT_TRUE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  ASSERT_EQ(NbreModele, 2);
  EXPECT_EQ(mod->lignesModele, (std::vector<std::string>{"x=a*t+b", "y=a2+b2*t+c*t^2"}));
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  EXPECT_NEAR(valeur("a"), 0.8, 1e-9);
  // The second tracked page.
  pageSuivie(15, 0.05, -0.3, 1.2, 1, 2);
  ASSERT_EQ(pageCourante, 2);
  cmd.InitModele();
  EXPECT_TRUE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  EXPECT_EQ(NbreModele, 2);
  EXPECT_TRUE(pages[2]->ModeleCalcule && !pages[2]->ModeleErrone);
  for (const auto& [nom, attendu] : {std::pair{"a", 1.2}, {"b", -0.3}, {"a2", 1.0}, {"b2", 2.0}, {"c", -4.9}})
    EXPECT_NEAR(valeur(nom), attendu, 1e-9) << nom;
}

// A template left from an earlier model of its slot does not apply to the
// model typed over it: "Décroissance exp." on x(t), replaced by the typed
// x=vx*t+x0, then the parabola of y(t) added from the templates. On a new
// page where x is negative (no decay fits it) both models fit, with no
// "Données non cohérentes avec le modèle".
TEST_F(PagesSuiviesTest, GabaritRemplaceSansEffetSurPageAjoutee) {
  pageSuivie(20, 0.04, 2, -1, 0.2, 3);
  TcommandesModeleGr cmd(*mod);
  grapheXYdeT(cmd);
  AjustageAutoGr = true;
  cmd.ChoisitModelePredefini(mgRadio);
  ASSERT_EQ(mod->lignesModele.front().substr(0, 2), "x=");
  autres(cmd, [](TchoixModele& c) {
    c.Active();
    c.onglet = ongletManuel;
    c.texte = "x=vx*t+x0";
    return c.Remplace();
  });
  autres(cmd, [](TchoixModele& c) {
    c.ModeleChoisi = mgParabolique;
    c.coordIndex = 1;
    return c.Ajoute();
  });
  ASSERT_EQ(mod->lignesModele, (std::vector<std::string>{"x=vx*t+x0", "y=a+b*t+c*t^2"}));
  ASSERT_TRUE(cmd.IsModeleMagnum);
  ASSERT_TRUE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  pageSuivie(15, 0.05, -0.3, -1.2, 1, 2);
  cmd.InitModele();
  EXPECT_TRUE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  EXPECT_EQ(NbreModele, 2);
  EXPECT_TRUE(pages[2]->ModeleCalcule && !pages[2]->ModeleErrone);
  for (const auto& [nom, attendu] : {std::pair{"vx", -1.2}, {"x0", -0.3}, {"a", 1.0}, {"b", 2.0}, {"c", -4.9}})
    EXPECT_NEAR(valeur(nom), attendu, 1e-9) << nom;
}

// A conductimetric titration, two lines before and after the equivalence
// (9.7 mL): model 1 bounded by its rectangle, then "Bornes et nouveau
// modèle" around the points after it and the second line typed. Each line
// is fitted on its rectangle's points alone, as numpy.polyfit on the same
// points (references: /usr/bin/python3 with Debian's numpy 1.24, the data
// written as here), and the lines cross at 9.6924 mL. The same with the
// second rectangle drawn through "Bornes de" the second model.
TEST_F(ModelisationTest, BornesEtNouveauModeleSurLeRectangle) {
  std::vector<double> V, s;
  for (int i = 0; i < 41; ++i) {
    V.push_back(0.5 * i);
    const double bruit = 0.01 * std::sin(1.7 * i);
    s.push_back((V.back() < 9.7 ? 2.0 - 0.08 * V.back() : 2.0 - 0.08 * 9.7 + 0.12 * (V.back() - 9.7)) + bruit);
  }
  for (const int chemin : {0, 1, 2, 3, 4}) {
    const bool parBornesDe = chemin == 1;
    SCOPED_TRACE(chemin == 1 ? "Bornes de" : chemin == 0 ? "Bornes et nouveau modèle" : "deux nouveaux modèles");
    TearDown();
    SetUp();
    Tpage* page = pageDe({"V", "s"}, {"mL", "mS"}, {V, s});
    mod->ParamCommuns = chemin == 3;
    TcommandesModeleGr cmd(*mod);
    cmd.nomAxe = {"V", "s", "", ""};
    cmd.coordonnee[1].nomX = "V";
    cmd.coordonnee[1].nomY = "s";
    if (chemin == 2) {
      cmd.rappels.montreDialogue = [](TchoixModele& c) {
        c.Active();
        c.texte = "s(V)=a*V+b";
        return c.Ajoute();
      };
    } else if (chemin == 4) {
      AjustageAutoGr = true;
      cmd.ChoisitModelePredefini(mgAffine);
      AjustageAutoGr = false;
      ASSERT_EQ(mod->lignesModele, std::vector<std::string>{"s=a*V+b"});
    } else {
      modele({"s=a*V+b"});
    }
    cmd.ChoisitBornes(1);
    cmd.BornesRectangle(-0.25, 1.0, 8.25, 2.5);
    ASSERT_EQ(NbreModele, 1);
    ASSERT_EQ(page->Debut[1], 0);
    ASSERT_EQ(page->Fin[1], 16);
    if (parBornesDe) {
      modele({"s=a*V+b", "s=a2*V+b2"});
      mod->Modelise(true);
      cmd.ChoisitBornes(2);
    } else {
      cmd.rappels.montreDialogue = [](TchoixModele& c) {
        c.Active();
        c.texte = "s(V)=a2*V+b2";
        return c.Ajoute();
      };
      cmd.ChoisitBornes(2);
      EXPECT_EQ(cmd.MenuBornes()[2].titre, texteBornesNouveauModele);
    }
    cmd.BornesRectangle(11.25, 1.0, 20.25, 2.6);
    ASSERT_EQ(NbreModele, 2);
    EXPECT_EQ(page->Debut[2], 23);
    EXPECT_EQ(page->Fin[2], 40);
    if (!page->ModeleCalcule) mod->Modelise(true);
    ASSERT_TRUE(page->ModeleCalcule);
    EXPECT_NEAR(valeur("a"), -0.07989870698392593, 1e-9);
    EXPECT_NEAR(valeur("b"), 2.0002348825445098, 1e-9);
    EXPECT_NEAR(valeur("a2"), 0.11954122338594081, 1e-9);
    EXPECT_NEAR(valeur("b2"), 0.06718394283186004, 1e-9);
    EXPECT_NEAR((valeur("b2") - valeur("b")) / (valeur("a") - valeur("a2")), 9.69239678397277, 1e-7);
  }
}

// A fit interval drawn on each page stays when a template is chosen
// afterwards, from the menu or from "Autres": the template estimates and
// fits on the interval drawn, and no page's interval has to be drawn
// again. Two pages, y a straight line only within the interval drawn
// (x² elsewhere).
namespace {

struct TcasGabarit {
  TgenreModeleGr genre;
  bool autres;  // chosen in "Autres" rather than the menu
};

class IntervalleGabaritTest : public BornesTest, public ::testing::WithParamInterface<TcasGabarit> {};

}  // namespace

TEST_P(IntervalleGabaritTest, IntervalleTraceGarde) {
  const TcasGabarit cas = GetParam();
  const int iX = IndexNom("x"), iY = IndexNom("y");
  // Page 1 (SetUp): y = 2x + 1 on x = 10..20; page 2: y = 3x - 2 on x = 30..50.
  for (int i = 0; i < 100; ++i) page->ValeurVar[iY][i] = i >= 10 && i <= 20 ? 2.0 * i + 1 : 1.0 * i * i;
  Tpage* p2 = nouvellePage(100);
  for (int i = 0; i < 100; ++i) {
    p2->ValeurVar[iX][i] = i;
    p2->ValeurVar[iY][i] = i >= 30 && i <= 50 ? 3.0 * i - 2 : 1.0 * i * i;
  }
  modele({"y=a*x+b"});
  cmd->ChoisitBornes(1);
  pageCourante = 1;
  cmd->BornesRectangle(9.5, 20, 20.5, 42);
  pageCourante = 2;
  cmd->BornesRectangle(29.5, 80, 50.5, 150);
  ASSERT_EQ(p2->Debut[1], 30);
  ASSERT_EQ(p2->Fin[1], 50);
  AjustageAutoGr = true;
  if (cas.autres) {
    cmd->rappels.montreDialogue = [genre = cas.genre](TchoixModele& c) {
      c.Active();
      c.ModeleChoisi = genre;
      c.coordIndex = 0;
      return c.Remplace();
    };
    cmd->ModelGrClick();
  } else {
    cmd->ChoisitModelePredefini(cas.genre);
  }
  EXPECT_TRUE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  ASSERT_EQ(NbreModele, 1);
  EXPECT_EQ(pages[1]->Debut[1], 10);
  EXPECT_EQ(pages[1]->Fin[1], 20);
  EXPECT_EQ(p2->Debut[1], 30);
  EXPECT_EQ(p2->Fin[1], 50);
  ASSERT_TRUE(p2->ModeleCalcule);
  // The line fitted on the interval: y = 3x - 2 exactly.
  if (cas.genre == mgAffine) {
    EXPECT_NEAR(valeur("a"), 3, 1e-9);
    EXPECT_NEAR(valeur("b"), -2, 1e-9);
  }
  if (cas.genre == mgParabolique) {
    EXPECT_NEAR(p2->PrecisionModele[1], 0, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Gabarits, IntervalleGabaritTest,
                         ::testing::Values(TcasGabarit{mgLineaire, false}, TcasGabarit{mgAffine, false},
                                           TcasGabarit{mgParabolique, false}, TcasGabarit{mgLineaire, true},
                                           TcasGabarit{mgAffine, true}, TcasGabarit{mgParabolique, true}));
