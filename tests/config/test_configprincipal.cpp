// A machine-wide file written by the configuration program, read by the
// main program's settings code: the same modules and values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/configsettings.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/fmath.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "shell/reglages.h"
#include "shell/tablereglages.h"

namespace fs = std::filesystem;

namespace {
class ConfigEtProgramme : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};
}  // namespace

TEST_F(ConfigEtProgramme, FichierMachineLuParLeProgramme) {
  const fs::path dossier = fs::temp_directory_path() / ("kcfgp-" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_DIRS", dossier.c_str(), 1);
  const TfichierIniMachine f = FichierIniMachine("");
  TconfigSettings s;
  s.Biochimie();
  s.DeriveePlus();  // 7 points
  s.setEntier("Format", "Chiffres", 6);
  s.setBooleen("Calcul", "Degre", false);
  ASSERT_TRUE(s.Configure(f.ecrit, ""));

  FichierIniGeneral = f.lu;
  FichierIniUtilisateur = (dossier / "absent.ini").string();
  LitConfigGenerale();
  LitMenusEtAcquisition();
  EXPECT_TRUE(reglages.configGeneraleChargee);
  EXPECT_EQ(reglages.MenuPermis, 0x7FFF97FEu);
  EXPECT_FALSE(ModulePermis(moduleFourier));
  EXPECT_TRUE(ModulePermis(moduleEuler));
  EXPECT_EQ(NbreDerivee, 7);
  EXPECT_EQ(precision, 6);
  EXPECT_FALSE(AngleEnDegre);

  ::unsetenv("XDG_CONFIG_DIRS");
  std::error_code e;
  fs::remove_all(dossier, e);
}

TEST(TableCommune, LesClesDuProgrammeGardentLeurGenreEtSontLuesTellesQuelles) {
  int communes = 0;
  for (const TcleConfig& c : ClesConfig()) {
    const TdescriptionCle* d = DescriptionReglage(c.section, c.cle);
    if (!d) continue;
    ++communes;
    EXPECT_EQ(c.genre, d->genre) << c.section << " " << c.cle;
    if (c.genre != TgenreCle::entier) continue;
    EXPECT_GE(c.mini, d->mini) << c.section << " " << c.cle;
    EXPECT_LE(c.maxi, d->maxi) << c.section << " " << c.cle;
    EXPECT_TRUE(c.defaut >= c.mini && c.defaut <= c.maxi) << c.section << " " << c.cle;
  }
  // Most of the configuration program's keys are the main program's.
  EXPECT_GE(communes, 40);
  // Keys the main program reads under other names are its own.
  EXPECT_EQ(DescriptionReglage("Color", "Reticule"), nullptr);
  ASSERT_NE(DescriptionReglage("color", "réticule"), nullptr);
  EXPECT_EQ(DescriptionReglage("FENETRE", "disposition")->genre, TgenreCle::entier);
}

TEST_F(ConfigEtProgramme, TailleDuTexteGrapheLueCommeEcrite) {
  const fs::path dossier = fs::temp_directory_path() / ("kcfgt-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  TconfigSettings s;
  // Beyond what the main program reads from the machine file (it would
  // then take 3): held to the shared range.
  s.setEntier("Fonte", "TexteGraphe", 20);
  EXPECT_EQ(s.entier("Fonte", "TexteGraphe"), 8);
  ASSERT_TRUE(s.ecritFichier((dossier / "m.ini").string()));
  FichierIniGeneral = (dossier / "m.ini").string();
  LitConfigGenerale();
  EXPECT_EQ(reglages.TailleTexteGraphe, 8);
  // The configuration program's own default is one the main program keeps.
  TconfigSettings neuf;
  ASSERT_TRUE(neuf.ecritFichier((dossier / "n.ini").string()));
  FichierIniGeneral = (dossier / "n.ini").string();
  LitConfigGenerale();
  EXPECT_EQ(reglages.TailleTexteGraphe, neuf.entier("Fonte", "TexteGraphe"));
  std::error_code e;
  fs::remove_all(dossier, e);
}
