// The data cursor dialog's logic: the lists, the cursors set by OK and the
// read-out options that two quantities of different units refuse.
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/curseurdonnees.h"

namespace {

// Runs the data cursor dialog on graph 1 without a window: SetUp puts y (m) and z (s) against t
// there, and actif() hands the graph to a fresh dialog and activates it. FormActivate fills the
// list from the graph, so a test changes curves or cursors before calling actif(). OKBtnClick then
// writes the choices back into cursors 4 and 5 and optionCurseur.
class CurseurDonneesTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "y", "z", "w"}, {"s", "m", "s", "m"}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    slot(1, "t", "y");
    slot(3, "t", "z", 2);
  }
  TreticuleData actif() {
    TreticuleData d;
    d.Agraphe = &f->G(1);
    d.FormActivate();
    return d;
  }
};

}  // namespace

TEST_F(CurseurDonneesTest, Listes) {
  f->G(1).CurseurOsc[4].grandeur = Q("z");
  TreticuleData d = actif();
  EXPECT_EQ(d.ListeVar, (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(d.choix1, 1);
  EXPECT_FALSE(d.deuxCurseurs);
}

TEST_F(CurseurDonneesTest, OK) {
  // Slot 2 falls between the two slots of SetUp, so the list is y, w, z and the choices 0, 1, 2
  // name them in that order.
  slot(2, "t", "w");
  const struct {
    const char* nom;
    int choix1, choix2;
    bool deux;
    bool ok;
    const char* q4;
    const char* q5;
    bool pente, deltaX;
  } cas[] = {
      {"y et z, unités m et s", 0, 2, true, true, "y", "z", false, true},
      {"y et w, même unité", 0, 1, true, true, "y", "w", true, true},
      {"un seul", 0, 1, false, true, "y", nullptr, false, false},
      {"liste 1 hors de la liste", 7, 2, true, true, "z", nullptr, false, false},
      {"aucun", 7, 9, true, false, nullptr, nullptr, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TreticuleData d = actif();
    d.choix1 = c.choix1;
    d.choix2 = c.choix2;
    d.deuxCurseurs = c.deux;
    // Every option is ticked in each case, so a bit found clear was dropped by OKBtnClick.
    d.x = d.pente = d.deltaX = d.deltaY = true;
    EXPECT_EQ(d.OKBtnClick(), c.ok);
    const TgrapheKor& g = f->G(1);
    EXPECT_EQ(g.CurseurOsc[4].grandeur, c.q4 ? Q(c.q4) : nullptr);
    EXPECT_EQ(g.CurseurOsc[5].grandeur, c.q5 ? Q(c.q5) : nullptr);
    EXPECT_TRUE(g.optionCurseur.test(coX));
    EXPECT_EQ(g.optionCurseur.test(coPente), c.pente);
    EXPECT_EQ(g.optionCurseur.test(coDeltaY), c.pente);
    EXPECT_EQ(g.optionCurseur.test(coDeltaX), c.deltaX);
    if (!c.q5) {
      EXPECT_EQ(g.CurseurOsc[5].monde, 0);
    }
  }
}
