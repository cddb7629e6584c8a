// The video window's keys: which pointer move each asks, which keys go no
// further, and when Enter or Space record a point.
#include <gtest/gtest.h>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/touchespointage.h"

namespace {

class TouchesPointage : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

struct Cas {
  TtoucheVideo touche;
  bool majuscule;
  TstyleDrag mode;
  bool surImage;
  int dx, dy;
  bool consommee, enregistre;
};

constexpr Cas cas[] = {
    // Arrows and the numeric pad: 1 pixel, 8 with Shift, in every mode.
    {TtoucheVideo::gauche, false, bsNone, true, -1, 0, true, false},
    {TtoucheVideo::droite, false, bsMesure, true, 1, 0, true, false},
    {TtoucheVideo::haut, false, bsNone, false, 0, -1, true, false},
    {TtoucheVideo::bas, false, bsOrigine, true, 0, 1, true, false},
    {TtoucheVideo::gauche, true, bsNone, true, -8, 0, true, false},
    {TtoucheVideo::droite, true, bsNone, true, 8, 0, true, false},
    {TtoucheVideo::haut, true, bsMesure, true, 0, -8, true, false},
    {TtoucheVideo::bas, true, bsNone, true, 0, 8, true, false},
    {TtoucheVideo::pave4, false, bsNone, true, -1, 0, true, false},
    {TtoucheVideo::pave6, false, bsNone, true, 1, 0, true, false},
    {TtoucheVideo::pave8, false, bsNone, true, 0, -1, true, false},
    {TtoucheVideo::pave2, false, bsNone, true, 0, 1, true, false},
    {TtoucheVideo::pave4, true, bsNone, true, -8, 0, true, false},
    {TtoucheVideo::pave2, true, bsMesure, true, 0, 8, true, false},
    // Page Up / Page Down: 8 pixels up or down, left or right with Shift.
    {TtoucheVideo::pageHaut, false, bsNone, true, 0, -8, true, false},
    {TtoucheVideo::pageBas, false, bsNone, true, 0, 8, true, false},
    {TtoucheVideo::pageHaut, true, bsNone, true, -8, 0, true, false},
    {TtoucheVideo::pageBas, true, bsMesure, true, 8, 0, true, false},
    // Enter and Space: a point while measuring with the pointer over the
    // frame; never consumed.
    {TtoucheVideo::entree, false, bsMesure, true, 0, 0, false, true},
    {TtoucheVideo::espace, false, bsMesure, true, 0, 0, false, true},
    {TtoucheVideo::espace, true, bsMesure, true, 0, 0, false, true},
    {TtoucheVideo::entree, false, bsNone, true, 0, 0, false, false},
    {TtoucheVideo::espace, false, bsChronoInit, true, 0, 0, false, false},
    {TtoucheVideo::entree, false, bsMesure, false, 0, 0, false, false},
    // Any other key passes unchanged.
    {TtoucheVideo::autre, false, bsMesure, true, 0, 0, false, false},
    {TtoucheVideo::autre, true, bsNone, true, 0, 0, false, false},
};

TEST_F(TouchesPointage, Table) {
  int i = 0;
  for (const Cas& c : cas) {
    const TactionTouche a = ActionTouche(c.touche, c.majuscule, c.mode, c.surImage);
    EXPECT_EQ(a.dx, c.dx) << "cas " << i;
    EXPECT_EQ(a.dy, c.dy) << "cas " << i;
    EXPECT_EQ(a.consommee, c.consommee) << "cas " << i;
    EXPECT_EQ(a.enregistrePoint, c.enregistre) << "cas " << i;
    ++i;
  }
}

}  // namespace
