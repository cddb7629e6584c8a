// The known acquisition programs looked for at start: executable files
// only, the first folder that holds one wins, a base name already listed
// is not added twice, the list stops at its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/optionsdialogue.h"
#include "shell/sondeacquisition.h"

namespace fs = std::filesystem;

namespace {

class SondeAcquisition : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    racine = fs::temp_directory_path() /
             ("sonde-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(racine);
    for (const char* d : {"prog", "bin", "autre"}) fs::create_directories(racine / d);
  }
  void TearDown() override {
    fs::remove_all(racine);
    RazCoeur();
  }
  // A program file, executable or not.
  std::string programme(const char* dossier, const std::string& nom, bool executable = true) {
    const fs::path p = racine / dossier / nom;
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return p.string();
  }
  std::vector<std::string> dossiers() const {
    return {(racine / "prog").string() + "/", (racine / "bin").string() + "/"};
  }
  fs::path racine;
};

TEST_F(SondeAcquisition, TrouveLesProgrammesExecutablesDansLOrdreDesDossiers) {
  const std::string son = programme("prog", "korvanel-son");
  programme("bin", "korvanel-son");                          // the program's own folder wins
  programme("prog", "korvanel-oscillo", false);              // not executable here...
  const std::string oscillo = programme("bin", "korvanel-oscillo");  // ...but there
  programme("autre", "korvanel-arduino");                    // a folder not looked in
  programme("prog", "inconnu");                              // a name not known
  EXPECT_EQ(SondeProgrammesAcquisition(dossiers()), 2);
  const std::vector<std::string> attendu = std::min(oscillo, son) == oscillo ? std::vector{oscillo, son}
                                                                              : std::vector{son, oscillo};
  EXPECT_EQ(ListeAcquisition, attendu);
}

TEST_F(SondeAcquisition, UnNomDejaListeNEstPasAjoute) {
  const std::string dejaLa = programme("autre", "korvanel-son");
  ListeAcquisition = {dejaLa};
  programme("prog", "korvanel-son");
  EXPECT_EQ(SondeProgrammesAcquisition(dossiers()), 0);
  EXPECT_EQ(ListeAcquisition, std::vector<std::string>{dejaLa});
  // Probing twice adds nothing more.
  programme("prog", "korvanel-ph");
  EXPECT_EQ(SondeProgrammesAcquisition(dossiers()), 1);
  EXPECT_EQ(SondeProgrammesAcquisition(dossiers()), 0);
  EXPECT_EQ(ListeAcquisition.size(), 2u);
}

TEST_F(SondeAcquisition, LaListeSArreteASaLimite) {
  for (const char* nom : programmesAcquisitionConnus) programme("prog", nom);
  EXPECT_EQ(SondeProgrammesAcquisition(dossiers()), MaxProgrammesAcquisition);
  ASSERT_EQ(static_cast<int>(ListeAcquisition.size()), MaxProgrammesAcquisition);
  EXPECT_TRUE(std::is_sorted(ListeAcquisition.begin(), ListeAcquisition.end()));
  // The first names of the table are the ones taken.
  EXPECT_NE(std::find(ListeAcquisition.begin(), ListeAcquisition.end(),
                      (racine / "prog" / programmesAcquisitionConnus[0]).string()),
            ListeAcquisition.end());
  EXPECT_EQ(std::find(ListeAcquisition.begin(), ListeAcquisition.end(),
                      (racine / "prog" / programmesAcquisitionConnus[NbreProgrammesConnus - 1]).string()),
            ListeAcquisition.end());
}

TEST_F(SondeAcquisition, DossiersSansDoublon) {
  RepertoireProgramme = "/opt/korvanel/bin/";
  RepertoireProgrammes = "/opt/korvanel/bin/";
  EXPECT_EQ(DossiersProgrammesAcquisition(),
            (std::vector<std::string>{"/opt/korvanel/bin/", "/opt/korvanel/bin/../lib/korvanel/acquisition/"}));
}

}  // namespace
