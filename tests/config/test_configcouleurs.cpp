// The configuration program's colour dialog without widgets: page, curve
// and model values stored at once under their keys, the working copy of
// the axis, tangent and crosshair values stored by OK only; the help texts.
#include "config/configcouleurs.h"

#include <gtest/gtest.h>

#include "config/aideconfig.h"
#include "editing/moteur.h"
#include "numeric/modules.h"

namespace {

class ConfigCouleurs : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(ConfigCouleurs, TextesDesPagesEtDesModeles) {
  EXPECT_EQ(TconfigCouleurs::textePage(0), "Pages inactives");
  EXPECT_EQ(TconfigCouleurs::textePage(16), "Page n°16");
  EXPECT_EQ(TconfigCouleurs::texteModele(3), "Modéle 3");
  EXPECT_EQ(TconfigCouleurs::texteModele(-2), "Superposition 2");
}

TEST_F(ConfigCouleurs, PagesCourbesEtModelesEcritsAussitot) {
  TconfigSettings s;
  TconfigCouleurs c(s);
  c.active();
  // The built-in tables.
  EXPECT_EQ(c.couleurPage(0), 0x808080);
  EXPECT_EQ(c.couleurPage(1), 0xFF0000);
  c.page = 3;
  EXPECT_EQ(c.stylePage(), 3);
  EXPECT_EQ(c.motifPage(), 3);
  c.setCouleurPage(0x008000);
  c.setStylePage(9);  // held to the five styles
  c.setMotifPage(5);
  EXPECT_EQ(s.entier("Color", "C3"), 0x008000);
  EXPECT_EQ(s.entier("PenStyle", "C3"), 4);
  EXPECT_EQ(s.entier("PointStyle", "C3"), 5);
  c.courbe = 6;
  EXPECT_EQ(c.styleCourbe(), 2);
  c.setStyleCourbe(1);
  c.setCouleurCourbe(0x0000FF);
  c.setMotifCourbe(2);
  EXPECT_EQ(c.styleCourbe(), 1);
  EXPECT_EQ(s.entier("Color", "O6"), 0x0000FF);
  EXPECT_EQ(s.entier("PointStyle", "O6"), 2);
  c.setCouleurModele(-4, 0xFFFFFF);
  EXPECT_EQ(s.entier("Color", "M-4"), 0xFFFFFF);
  // Written with the other drawing keys.
  TiniMemoire ini;
  s.ecrit(ini);
  EXPECT_EQ(ini.ReadInteger("Color", "C3", -1), 0x008000);
  EXPECT_EQ(ini.ReadInteger("PenStyle", "C3", -1), 4);
  EXPECT_EQ(ini.ReadInteger("Color", "M-4", -1), 0xFFFFFF);
}

TEST_F(ConfigCouleurs, AxesTangenteEtReticuleAuOKSeulement) {
  TconfigSettings s;
  TconfigCouleurs c(s);
  c.active();
  EXPECT_EQ(c.copie.fondReticule, 65535);
  c.copie.tangente = 0x0000FF;
  c.copie.styleTangente = 2;
  c.copie.reticule = 0xFF0000;
  c.copie.fondReticule = 0xFFFFFF;
  c.copie.axes = 0x808080;
  EXPECT_EQ(s.entier("Color", "Tangente"), 0);
  c.active();  // shown again without OK: nothing kept
  EXPECT_EQ(c.copie.tangente, 0);
  c.copie.tangente = 0x0000FF;
  c.copie.styleTangente = 2;
  c.copie.fondReticule = 0xFFFFFF;
  c.copie.axes = 0x808080;
  c.OK();
  EXPECT_EQ(s.entier("Color", "Tangente"), 0x0000FF);
  EXPECT_EQ(s.entier("PenStyle", "Tangente"), 2);
  EXPECT_EQ(s.entier("Color", "FondMarque"), 0xFFFFFF);
  EXPECT_EQ(s.entier("Color", "Axes"), 0x808080);
}

TEST_F(ConfigCouleurs, AideNommeLeFichierGeneral) {
  const std::string t = TexteAideConfig("/etc/xdg/Korvanel/Korvanel.ini");
  EXPECT_NE(t.find("/etc/xdg/Korvanel/Korvanel.ini"), std::string::npos);
  EXPECT_NE(t.find("Libère"), std::string::npos);
  EXPECT_NE(TexteAideCouleurs().find("Abandon"), std::string::npos);
}

}  // namespace
