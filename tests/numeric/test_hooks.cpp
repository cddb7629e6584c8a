// Hooks between the core and the shell: headless defaults and replacement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "numeric/modules.h"
#include "numeric/hooks.h"

using G = TJournalHooks::Genre;

// Hooks, journal and help file name are global, so they are reset on both sides of each test.
class Hooks : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(Hooks, DefautsSansFenetre) {
  AfficheErreur("Fichier introuvable", 31);
  // A negative context is journaled as 0; a positive one such as 31 is kept.
  AfficheErreur("Autre", -4);
  auto& j = journalHooks();
  ASSERT_EQ(j.compte(G::erreur), 2u);
  EXPECT_EQ(j.entrees[0].texte, "Fichier introuvable");
  EXPECT_EQ(j.entrees[0].contexte, 31);
  EXPECT_EQ(j.entrees[1].contexte, 0);

  EXPECT_TRUE(Confirmation("Supprimer ?", 0));  // the box's default button
  // Sets the answer given without a window; the question is journaled either way.
  j.reponseConfirmation = false;
  EXPECT_FALSE(Confirmation("Supprimer ?", 12));
  EXPECT_EQ(j.compte(G::confirmation), 2u);

  NotifieMaj(5, 0);
  ASSERT_EQ(j.compte(G::maj), 1u);
  EXPECT_EQ(j.entrees.back().contexte, 5);

  // With no folder prepared in the journal the call counts as cancelled, and the caller's path
  // must stay untouched.
  std::string d = "/depart";
  EXPECT_FALSE(ChoisitDossier("Dossier", d));
  EXPECT_EQ(d, "/depart");
  j.dossierChoisi = "/choisi";
  EXPECT_TRUE(ChoisitDossier("Dossier", d));
  EXPECT_EQ(d, "/choisi");

  EcritPressePapier("a\tb");
  EXPECT_EQ(LitPressePapier(), "a\tb");
  {
    // The wait level follows the object's lifetime: up on construction, down when the block ends.
    TCurseurAttente attente;
    EXPECT_EQ(j.niveauAttente, 1);
  }
  EXPECT_EQ(j.niveauAttente, 0);
  TraiteEvenements();
  AppuieTouche(0x01000031);
  EXPECT_EQ(j.touchesAppuyees, 1);
}

TEST_F(Hooks, AideSansFichierDAide) {
  // With no help file set, both calls turn into messages and no help request is journaled.
  AfficheAide(31);
  AfficheAideMot("dérivée");
  auto& j = journalHooks();
  EXPECT_EQ(j.compte(G::aide), 0u);
  ASSERT_EQ(j.compte(G::message), 2u);
  EXPECT_EQ(j.dernier(G::message), "Korvanel.chm non trouvé. Effectuer l'installation complète");

  // With a name set, the same calls are journaled as help and add no message.
  NomFichierAide = "/opt/korvanel/aide";
  AfficheAide(31);
  AfficheAideMot("dérivée");
  EXPECT_EQ(j.compte(G::aide), 1u);
  EXPECT_EQ(j.dernier(G::aideMot), "dérivée");
  EXPECT_EQ(j.compte(G::message), 2u);
}

TEST_F(Hooks, ConfirmationFmtEtRemplacement) {
  std::string vu;
  // The lambda holds a reference to the local vu, so RazHooks below must remove it before vu goes
  // out of scope.
  hooks().confirmation = [&](const std::string& m, int contexte) {
    vu = m + "|" + std::to_string(contexte);
    return false;
  };
  EXPECT_FALSE(ConfirmationFmt("Supprimer %s (%d points) ? 100%%", std::string("Δt"), 42));
  EXPECT_EQ(vu, "Supprimer Δt (42 points) ? 100%|0");
  // Widths count characters, not bytes: "é" gets three spaces. A missing argument gives empty
  // text.
  EXPECT_EQ(FormateMessage("[%4s][%-4s][%s]", {"é", "ab"}), "[   é][ab  ][]");
  // An unknown specifier and a lone final % are copied unchanged.
  EXPECT_EQ(FormateMessage("%q et %", {"x"}), "%q et %");
  RazHooks();
  EXPECT_TRUE(Confirmation("x"));
}

// The help file is taken only when a regular file lies at the path given.
TEST_F(Hooks, FichierDAideChoisiSeulementSIlExiste) {
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "korvanel_hooks_aide";
  std::filesystem::create_directories(dossier);
  const std::string fichier = (dossier / "Korvanel.html").string();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // chosen.
  std::ofstream(fichier) << "<html/>";
  ChoisitFichierAide(fichier);
  EXPECT_EQ(NomFichierAide, fichier);
  // A folder exists but is not a regular file; the refusal also clears the earlier choice.
  ChoisitFichierAide(dossier.string());
  EXPECT_EQ(NomFichierAide, "");
  ChoisitFichierAide((dossier / "absent.html").string());
  EXPECT_EQ(NomFichierAide, "");
  std::filesystem::remove_all(dossier);
}
