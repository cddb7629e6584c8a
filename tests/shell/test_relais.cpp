// Routing of the update codes by the main window, and the menu state
// computed from the document.
#include <gtest/gtest.h>

#include "document/aide_document.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "shell/menus.h"
#include "shell/reglages.h"
#include "shell/relais.h"

// Compares two computed results with tables of expected values: the flags RouteMaj returns for an
// update code, and the menu state EtatMenus returns for a document. Routing needs only the code,
// so its rows set up no document. The menu tests first shape the shared globals (pages, constant
// and variable counts, settings, acquisition mode) and then call EtatMenus, whose result is a
// snapshot to be taken again after a change. Because those globals outlive a call, the tests reset
// them between table rows and at teardown.
TEST(Relais, RouteDesCodes) {
  struct Cas {
    int code;
    bool page, sauve, apres, menus, donnees, autres, constantes;
  };
  const Cas cas[] = {
      {MajModele, false, false, true, true, true, true, false},
      {MajGrandeur, true, false, true, true, true, true, false},
      {MajFichier, true, false, false, false, true, false, false},
      {MajPage, true, false, false, true, true, true, false},
      {MajAjoutPage, true, true, true, true, true, true, false},
      {MajSupprPage, true, true, true, true, true, true, false},
      {MajNouveau, false, false, false, false, false, false, false},
      {MajTri, false, true, true, true, true, true, false},
      {MajPointCourant, false, false, false, false, true, false, false},
      {MajSelectPage, true, false, false, true, true, true, false},
      {MajCalculPage, true, false, true, true, true, true, false},
      {MajOptionsGraphe, false, false, false, false, false, false, false},
      {MajValeurConst, false, false, true, true, true, true, true},
      {MajValeur, false, false, true, true, true, true, true},
      {MajOrigine, false, false, true, true, true, true, true},
      {MajLissage, false, false, true, true, true, true, false},
      {13, false, false, false, true, true, true, false},
      {32, false, false, false, false, false, false, false},
      {-1, false, false, false, false, false, false, false},
  };
  for (const Cas& c : cas) {
    const TrouteMaj r = RouteMaj(c.code);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(r.affichePage, c.page);
    EXPECT_EQ(r.sauveEtat, c.sauve);
    EXPECT_EQ(r.sauveApres, c.apres);
    EXPECT_EQ(r.majMenus, c.menus);
    EXPECT_EQ(r.versDonnees, c.donnees);
    EXPECT_EQ(r.versAutres, c.autres);
    EXPECT_EQ(r.afficheConstantes, c.constantes);
  }
}

class Menus : public DocumentTest {
protected:
  // The tests write both counts directly, so they are zeroed here, before the base class's own
  // teardown runs.
  void TearDown() override {
    NbreConst = 0;
    NbreVariab = 0;
    DocumentTest::TearDown();
  }
  // Page 1 is made current whatever page creation left selected. Pages are numbered from 1: after
  // pagesDe(2, 10) the last one is pages[2].
  void pagesDe(int n, int points) {
    for (int i = 0; i < n; ++i) nouvellePage(points);
    pageCourante = 1;
  }
};

TEST_F(Menus, DocumentVide) {
  const TetatMenus e = EtatMenus();
  EXPECT_FALSE(e.donnees);
  EXPECT_FALSE(e.graphe);
  EXPECT_FALSE(e.statistique);
  EXPECT_FALSE(e.EnvoyerVisible);
  EXPECT_FALSE(e.RecevoirVisible);
}

TEST_F(Menus, BoutonsSelonLesPagesEtLesConstantes) {
  struct Cas {
    int pages, constantes, variables, points;
    bool grapheConst, graphe3D, python, statistique;
  };
  // Neighbouring rows pin the limits. With one constant, three pages show the constants graph and
  // two do not; nine pages without a constant do not either. Python export holds at 1024 points
  // and stops at 1025, while statistics is refused at 4 points and allowed at 10.
  const Cas cas[] = {
      {3, 1, 2, 10, true, false, true, true},
      {2, 1, 2, 10, false, false, true, true},
      {9, 0, 3, 10, false, true, true, true},
      {1, 0, 2, 10, false, false, true, true},
      {9, 0, 4, 10, false, true, true, true},
      {9, 1, 2, 4, true, true, true, false},
      {1, 0, 2, 1024, false, false, true, true},
      {1, 0, 2, 1025, false, false, false, true},
  };
  for (const Cas& c : cas) {
    // Without this reset pages would pile up from row to row: the second row would run on 3 + 2 =
    // 5 pages instead of 2.
    RazDocument();
    pagesDe(c.pages, c.points);
    NbreConst = c.constantes;
    NbreVariab = c.variables;
    const TetatMenus e = EtatMenus();
    SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.points << " points");
    EXPECT_TRUE(e.donnees);
    EXPECT_EQ(e.GrapheConstVisible, c.grapheConst);
    EXPECT_EQ(e.Graphe3DVisible, c.graphe3D);
    EXPECT_EQ(e.ExporterPython, c.python);
    EXPECT_EQ(e.statistique, c.statistique);
    NbreConst = 0;
    NbreVariab = 0;
  }
}

TEST_F(Menus, ModulesEtDossierDeGroupe) {
  pagesDe(1, 10);
  // Each module has its own bit, at the position given by its number. All 31 low bits are set,
  // then the two under test are cleared.
  reglages.MenuPermis = 0x7FFFFFFF & ~(1u << moduleStatistique) & ~(1u << moduleEuler);
  RepertoireGroupe = "/tmp/groupe/";
  TetatMenus e = EtatMenus();
  EXPECT_FALSE(e.statistique);
  EXPECT_FALSE(e.GrapheEulerVisible);
  EXPECT_TRUE(e.EnvoyerVisible);
  EXPECT_TRUE(e.RecevoirVisible);
  RepertoireGroupe.clear();
  reglages.MenuPermis = 0x7FFFFFFF;
  // The first snapshot does not follow the globals, so the state is computed again.
  e = EtatMenus();
  EXPECT_TRUE(e.GrapheEulerVisible);
  EXPECT_FALSE(e.EnvoyerVisible);
}

TEST_F(Menus, AcquisitionSelonLOrigine) {
  pagesDe(2, 10);
  const std::pair<int, const char*> cas[] = {{4, "&Image"}, {6, "&Video"}, {7, "&Son"},
                                             {8, "&Chronophotographie"}, {9, "&Courbes"},
                                             {2, "&Acquisition"}, {10, "&Acquisition"},
                                             {11, "&Acquisition"}};
  for (const auto& [mode, libelle] : cas) {
    ModeAcquisition = static_cast<std::uint8_t>(mode);
    const TetatMenus e = EtatMenus();
    EXPECT_TRUE(e.AcquisitionVisible) << mode;
    EXPECT_EQ(e.AcquisitionCaption, libelle);
  }
  ModeAcquisition = 1;
  EXPECT_FALSE(EtatMenus().AcquisitionVisible);
  ModeAcquisition = 5;
  EXPECT_FALSE(EtatMenus().PageCalculer);
  EXPECT_FALSE(EtatMenus().PageCopy);
  // Same pages, other mode: this shows that the refusal above came from mode 5.
  ModeAcquisition = 0;
  EXPECT_TRUE(EtatMenus().PageCalculer);
  // Page 1 is still current, so one non-experimental page elsewhere in the document is enough to
  // refuse the calculation.
  pages[2]->Experimentale = false;
  EXPECT_FALSE(EtatMenus().PageCalculer);
}
