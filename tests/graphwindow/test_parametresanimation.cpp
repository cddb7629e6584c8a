// The animation parameters dialog's logic: the ranges OK makes usable, the
// cells that are not numbers, the toggles applied at once.
#include <cmath>

#include "graphwindow/aide_graphevariab.h"
#include "graph/parametresanimation.h"
#include "numeric/strliste.h"

namespace {

// Plays the dialog without a window: un fills row 0 and presses OK, and the tests read the result
// back from paramAnimes.
class ParametresAnimationTest : public GrapheVariabTest {
protected:
  TanimParam d;
  TparamAnimation& a0() { return *paramAnimes[0]; }
  void un(bool log, const char* debut, const char* fin, const char* pas) {
    d.NbreParamAnim = 1;
    d.FormActivate();
    a0().VariationLog = log;
    a0().Active = true;
    a0().ValeurA = 5;
    d.lignes[0].debut = debut;
    d.lignes[0].fin = fin;
    d.lignes[0].pas = pas;
    // Emptied just before OK, so an error found afterwards comes from this case alone.
    journalHooks().entrees.clear();
    d.OKBtnClick();
  }
};

}  // namespace

TEST_F(ParametresAnimationTest, PlagesRendues) {
  // Expected steps bound the number of values: linear 0 to 10 with 0.001 becomes 10/8192, and with
  // 6 becomes 2, a fifth of the range. Logarithmic steps are ratios: 1 to 2 with 10 gives the
  // fourth root of 2, and 10^(1/4096) crosses 0.1 to 10 in 8192 steps.
  const struct {
    bool log;
    const char* debut;
    const char* fin;
    const char* pas;
    double debutA, finA, pasA;
    bool message;
  } cas[] = {
      {true, "1", "1000", "1", 1, 1000, 1.05, false},
      {true, "1", "2", "10", 1, 2, std::pow(2.0, 0.25), false},
      {true, "0", "10", "2", 0.1, 10, std::pow(10.0, 1.0 / 4096), true},
      {false, "10", "0", "1", 0, 10, 1, false},
      {false, "0", "10", "0.001", 0, 10, 10.0 / 8192, false},
      {false, "0", "10", "6", 0, 10, 2, false},
      {false, "0", "10", "-0.5", 0, 10, 0.5, false},
      {false, "zz", "10", "1", 0, 10, 1, false},  // not a number: the start stays
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.debut) + " " + c.fin + " " + c.pas);
    // The "zz" case expects the start already held, so the previous case's start must not remain.
    if (paramAnimes[0]) a0().DebutA = 0;
    un(c.log, c.debut, c.fin, c.pas);
    EXPECT_NEAR(a0().DebutA, c.debutA, 1e-12);
    EXPECT_NEAR(a0().FinA, c.finA, 1e-12);
    EXPECT_NEAR(a0().PasA, c.pasA, 1e-12);
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), c.message ? messageExponentielNegatif : "");
    // ValeurA was set to 5, outside the 1 to 2 case, so OK has to bring it into the range.
    EXPECT_GE(a0().ValeurA, a0().DebutA);
    EXPECT_LE(a0().ValeurA, a0().FinA);
  }
}

TEST_F(ParametresAnimationTest, ActifsEtBascules) {
  d.NbreParamAnim = 3;
  d.FormActivate();
  for (int i = 0; i < 3; ++i) {
    paramAnimes[i]->Active = false;
    paramAnimes[i]->DebutA = 0;
    paramAnimes[i]->FinA = 10;
    paramAnimes[i]->PasA = 1;
  }
  d.FormActivate();
  d.OKBtnClick();
  EXPECT_FALSE(paramAnimes[0]->Active);
  EXPECT_TRUE(paramAnimes[2]->Active);  // none active: the last one
  // Column 4 flips Active, column 5 VariationLog; row 0 was inactive after OK, so one flip
  // activates it.
  d.Bascule(0, 4);
  d.Bascule(1, 5);
  EXPECT_TRUE(paramAnimes[0]->Active);  // at once, before any OK
  EXPECT_TRUE(paramAnimes[1]->VariationLog);
  EXPECT_TRUE(d.lignes[0].actif);
  d.Bascule(7, 4);  // no such row: nothing
}
