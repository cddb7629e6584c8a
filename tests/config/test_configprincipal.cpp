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
