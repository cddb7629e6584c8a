// The simulation box: the control variable's range and point count.
#include "datawindow/aide_valeurs.h"

namespace {

using aide::NaNv;
using aide::ValeursTest;

// Drives the simulation box, whose fields are texts, against a page that starts with no points.
// InitSimulation prepares the page and fills the fields; ValideSimulation reads one field,
// corrects the range or the count and stores them in the page; AppliqueSimulation generates the
// control variable's values. The box works on the current page, or on all of them when the pages
// are not independent. The box belongs to the shared coeur object, so tests call InitSimulation
// before relying on its fields.
class SimulationTest : public ValeursTest {
protected:
  void SetUp() override {
    ValeursTest::SetUp();
    ModeAcquisition = acqSimulation;
    document({{"t", "s"}}, 1, 0);
    // Overwrites the whole allocated column, since nmes() is 0 here and a loop over the points
    // would touch nothing.
    pages[1]->ValeurVar[0].assign(pages[1]->ValeurVar[0].size(), NaNv);
  }
  TboiteSimulation& boite() { return coeur->simulation; }
  Tpage& page() { return *pages[1]; }
};

TEST_F(SimulationTest, NouvellePage256Points) {
  boite().InitSimulation();
  EXPECT_TRUE(boite().visible);
  EXPECT_EQ(page().nmes(), 256);
  EXPECT_EQ(boite().NmesEdit, "256");
  EXPECT_EQ(boite().MiniEdit, "0");
  EXPECT_EQ(boite().MaxiEdit, "1");
  EXPECT_EQ(boite().NomEdit, "t");
  EXPECT_EQ(boite().DeltaLabel, "Δt");
  boite().AppliqueSimulation();
  EXPECT_DOUBLE_EQ(page().ValeurVar[0][0], 0);
  // The step is (1-0)/256, so the last point falls one step short of Maxi.
  EXPECT_DOUBLE_EQ(page().ValeurVar[0][255], 255.0 / 256);
}

TEST_F(SimulationTest, ValideSimulation) {
  boite().InitSimulation();
  struct Cas {
    TboiteSimulation::Tchamp champ;
    const char* texte;
    bool ok;
    int points;
    double mini, maxi;
  };
  using C = TboiteSimulation::Tchamp;
  // Worked rows: a step of 0,1 over 0..1 gives 10 points, raised to 16, and Maxi follows as 16*0.1
  // = 1.6. Mini 3 above Maxi 1 makes Maxi 6. Maxi -2 below Mini 0 makes Mini -1, and ordering the
  // two gives -2..-1. A refused text leaves the page at the values set before each case.
  const Cas cas[] = {
      {C::delta, "0,1", true, 16, 0, 1.6},           // 10 points raised to 16
      {C::delta, "0", false, 256, 0, 1},             // no step: refused
      {C::delta, "1e-9", true, MaxPoints, 0, 1e-9 * MaxPoints},  // capped before Maxi
      {C::delta, "abc", false, 256, 0, 1},
      {C::mini, "3", true, 256, 3, 6},               // Mini above Maxi doubles Maxi
      {C::maxi, "-2", true, 256, -2, -1},            // Mini := Maxi/2, then the range ordered
      {C::nmes, "0", true, 16, 0, 1},
      {C::nmes, "-300", true, 300, 0, 1},
  };
  for (const Cas& c : cas) {
    page().setNmes(256);
    page().miniSimulation = 0;
    page().maxiSimulation = 1;
    // Must follow the three resets and precede the typed text: it reloads the fields from the
    // page, so that nothing from the previous case remains and only the tested field differs.
    boite().AfficheSimulation();
    switch (c.champ) {
      case C::delta: boite().DeltaEdit = c.texte; break;
      case C::mini: boite().MiniEdit = c.texte; break;
      case C::maxi: boite().MaxiEdit = c.texte; break;
      case C::nmes: boite().NmesEdit = c.texte; break;
      default: break;
    }
    EXPECT_EQ(boite().ValideSimulation(c.champ), c.ok) << c.texte;
    EXPECT_EQ(page().nmes(), c.points) << c.texte;
    EXPECT_DOUBLE_EQ(page().miniSimulation, c.mini) << c.texte;
    EXPECT_DOUBLE_EQ(page().maxiSimulation, c.maxi) << c.texte;
  }
  // Mini 0 typed with Maxi 0 makes Maxi 1.
  page().maxiSimulation = 0;
  boite().MiniEdit = "0";
  EXPECT_TRUE(boite().ValideSimulation(C::mini));
  EXPECT_DOUBLE_EQ(page().maxiSimulation, 1);
}

TEST_F(SimulationTest, DeltaAfficheMaxi) {
  boite().InitSimulation();
  boite().DeltaEdit = "0,1";
  ASSERT_TRUE(boite().ValideSimulation(TboiteSimulation::Tchamp::delta));
  // The box rewrites Maxi from the typed step and the raised count, 16*0.1.
  EXPECT_EQ(boite().MaxiEdit, "1,6");
  EXPECT_EQ(boite().NmesEdit, "16");
  EXPECT_TRUE(coeur->feuille.MajSimulation);
}

// The point count applied follows the box's rule: |n|, at least 16.
TEST_F(SimulationTest, AppliqueNbre) {
  boite().InitSimulation();
  struct Cas {
    const char* texte;
    int points;
  };
  for (const Cas& c : {Cas{"0", 16}, Cas{"-5", 16}, Cas{"-300", 300}, Cas{"2000000", MaxPoints}, Cas{"1024", 1024}}) {
    // ValideSimulation is not called here, so AppliqueSimulation has to enforce the limits itself.
    boite().NmesEdit = c.texte;
    // Emptied in each round, because exactly one code is expected per application.
    videJournal();
    boite().AppliqueSimulation();
    EXPECT_EQ(page().nmes(), c.points) << c.texte;
    EXPECT_EQ(codesSeuls(), std::vector<int>{MajValeur}) << c.texte;
  }
}

TEST_F(SimulationTest, DemiDeSeizeRevientASeize) {
  boite().InitSimulation();
  boite().NmesEdit = "16";
  // Half of 16 is 8, which the minimum brings back to 16; the step up then doubles it to 32.
  boite().Spin(false);
  EXPECT_EQ(page().nmes(), 16);
  EXPECT_EQ(boite().NmesEdit, "16");
  boite().Spin(true);
  EXPECT_EQ(page().nmes(), 32);
}

TEST_F(SimulationTest, PagesIndependantes) {
  ASSERT_TRUE(NouvellePage());
  pageCourante = 2;
  // Each page is initialised while it is the current one, which gives page 2 its own 256 points;
  // page 1 is then made current again for the rest.
  boite().InitSimulation();
  pageCourante = 1;
  boite().InitSimulation();
  boite().PagesIndependantesCB = true;
  boite().NmesEdit = "64";
  boite().AppliqueSimulation();
  EXPECT_EQ(pages[1]->nmes(), 64);
  EXPECT_EQ(pages[2]->nmes(), 256);
  boite().PagesIndependantesCB = false;
  // The field still holds 64; with the box unticked the same count now reaches page 2 as well.
  boite().AppliqueSimulation();
  EXPECT_EQ(pages[2]->nmes(), 64);
}

TEST_F(SimulationTest, NomEtUnite) {
  boite().InitSimulation();
  boite().NomEdit = "2x";
  EXPECT_FALSE(boite().ValideNom());
  EXPECT_FALSE(derniereErreur().empty());
  boite().NomEdit = "x";
  EXPECT_TRUE(boite().ValideNom());
  // A valid name is given to the quantity at once, without AppliqueSimulation.
  EXPECT_EQ(grandeurs[0]->nom, "x");
  EXPECT_EQ(boite().DeltaLabel, "Δx");
  boite().UniteEdit = "zorglub";
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(coeur->ValideUniteSimulation());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), messageUniteNonReconnue);
}

}  // namespace
