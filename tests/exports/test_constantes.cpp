// The universal constants: defaults, constante.ini read from the user's
// folder first, "Enregistrer" keeping only complete rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editing/moteur.h"
#include "exports/constantes.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"

namespace {

// Runs the loading, saving and insertion of constants against two temporary folders that stand for
// the user's and the program's. The fixture points the global directory variables at them before
// each test, and the tests then read the outcome in the shared list constantesUniv. A test that
// needs a file writes it before calling ChargeConstantes, since the list changes only on a load or
// a successful save.
class ConstantesTest : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    const std::string base = JoinChemin(RepertoireTempPrive(), "constantes_essai");
    // A constante.ini left by an interrupted run would otherwise be loaded in place of the
    // defaults.
    std::filesystem::remove_all(base);
    RepertoireUtilisateur = JoinChemin(base, "utilisateur") + "/";
    RepertoireProgramme = JoinChemin(base, "programme") + "/";
    std::filesystem::create_directories(RepertoireUtilisateur);
    std::filesystem::create_directories(RepertoireProgramme);
  }
  void TearDown() override {
    // The path is built again because DossierImpossible changes RepertoireUtilisateur.
    std::filesystem::remove_all(JoinChemin(RepertoireTempPrive(), "constantes_essai"));
    RazCoeur();
  }
};

TEST_F(ConstantesTest, DefautsSansFichier) {
  ChargeConstantes();
  ASSERT_EQ(constantesUniv.size(), 13u);
  EXPECT_EQ(constantesUniv[0], (TconstanteUniv{"g", "intensité de la pesanteur à Paris", "g=9.809_m/s2"}));
  EXPECT_EQ(constantesUniv[3].valeur, "μ0=4*π*1e-7_H/m");
  EXPECT_EQ(constantesUniv[12].titre, "ua");
  EXPECT_EQ(InsertionConstante(2), "'vitesse de la lumière dans le vide\nc=299792458_m/s\n");
  // Indices start at 0, so 13 is one past the last default.
  EXPECT_EQ(InsertionConstante(13), "");
}

TEST_F(ConstantesTest, EnregistrerPuisRelire) {
  std::vector<TconstanteUniv> lignes = ConstantesParDefaut();
  lignes.push_back({"x", "", "x=1_m"});  // no explanation: dropped
  for (int i = 0; i < 7; ++i) lignes.push_back({"k" + std::to_string(i), "aide", "k" + std::to_string(i) + "=1"});
  std::string erreur;
  ASSERT_TRUE(EnregistreConstantes(lignes, erreur)) << erreur;
  // 13 defaults + 1 incomplete + 7 added = 21 rows, less the dropped one.
  EXPECT_EQ(constantesUniv.size(), 20u);
  // g and G are two sections: the names keep their case.
  std::ifstream f(FichierConstantesUtilisateur());
  std::vector<std::string> l;
  for (std::string s; std::getline(f, s);) l.push_back(s);
  ASSERT_EQ(l.size(), 60u);
  EXPECT_EQ(l[0], "[g]");
  EXPECT_EQ(l[1], "hint=intensité de la pesanteur à Paris");
  EXPECT_EQ(l[2], "valeur=g=9.809_m/s2");
  EXPECT_EQ(l[3], "[G]");
  EXPECT_EQ(l[38], "valeur=ua=149597870700_m");
  // Emptied so that the rows checked next can only come from the load.
  constantesUniv.clear();
  ChargeConstantes();
  ASSERT_EQ(constantesUniv.size(), 20u);
  EXPECT_EQ(constantesUniv[19].titre, "k6");
}

TEST_F(ConstantesTest, UtilisateurAvantProgramme) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load.
  std::ofstream(FichierConstantesProgramme()) << "[p]\nhint=du programme\nvaleur=p=1\n";
  ChargeConstantes();
  ASSERT_EQ(constantesUniv.size(), 1u);
  EXPECT_EQ(constantesUniv[0].titre, "p");
  std::ofstream(FichierConstantesUtilisateur()) << "[u]\nhint=de l'utilisateur\nvaleur=u=2\n";
  ChargeConstantes();
  // One row, not two: the user's file replaces the program's, with no merging.
  ASSERT_EQ(constantesUniv.size(), 1u);
  EXPECT_EQ(constantesUniv[0].titre, "u");
}

TEST_F(ConstantesTest, DossierImpossible) {
  RepertoireUtilisateur = "/dossier/absent/";
  ChargeConstantes();
  std::string erreur;
  EXPECT_FALSE(EnregistreConstantes({{"a", "b", "a=1"}}, erreur));
  EXPECT_NE(erreur.find("constante.ini"), std::string::npos);
  // The refused list had one row, so 13 shows the defaults still in place.
  EXPECT_EQ(constantesUniv.size(), 13u);  // unchanged
}

}  // namespace
