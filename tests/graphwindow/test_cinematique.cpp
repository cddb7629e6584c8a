// The velocity and acceleration quantities of a curve made in the sheet.
#include "docfiles/configfenetres.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/cinematique.h"
#include "modelling/sauvemodele.h"

namespace {

class CinematiqueTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    InstalleFenetresSansFenetre();
    std::vector<double> t, x, y;
    for (int k = 0; k < 20; ++k) {
      t.push_back(0.1 * k);
      x.push_back(2.0 * k);
      y.push_back(0.5 * k * k);
    }
    // Twenty rows 0.1 s apart, x growing linearly and y with the square of k, so t is there as the
    // variable to differentiate by.
    pageDe({"t", "x", "y"}, {"s", "m", "m"}, {t, x, y});
  }
};

}  // namespace

// Order matters: the acceleration lines differentiate vx and vy, so the velocities must be created
// first.
TEST_F(CinematiqueTest, VitessesPuisAccelerations) {
  EXPECT_EQ(LignesCinematiques(*Q("x"), *Q("y"), false),
            (std::vector<std::string>{"vx=Diff(x,t)", "vy=Diff(y,t)", "v=sqrt(vx^2+vy^2)"}));
  ASSERT_TRUE(CreeGrandeursCinematiques(*Q("x"), *Q("y"), false)) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  EXPECT_NE(IndexNom("v"), GrandeurInconnue);
  // Once vx, vy and v exist, no line is proposed for them, so asking again cannot define them
  // twice.
  EXPECT_TRUE(LignesCinematiques(*Q("x"), *Q("y"), false).empty());
  EXPECT_EQ(LignesCinematiques(*Q("x"), *Q("y"), true),
            (std::vector<std::string>{"ax=Diff(vx,t)", "ay=Diff(vy,t)", "a=sqrt(ax^2+ay^2)"}));
  ASSERT_TRUE(CreeGrandeursCinematiques(*Q("x"), *Q("y"), true));
  EXPECT_NE(IndexNom("ay"), GrandeurInconnue);
  const std::vector<std::string> memo = MemoFeuille();
  // Three velocity lines and three acceleration lines, each written once.
  EXPECT_EQ(memo.size(), 6u);
}
