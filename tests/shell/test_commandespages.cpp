// The "&Pages" commands on a document of two pages with the constant m:
// adding a page by origin, a simulated page, deletion with its question,
// grouping with the copy its undo reads back, comments, the page choice.
#include <gtest/gtest.h>

#include <cmath>

#include "cheminsessai.h"
#include "docfiles/aide_fusion_xml.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/tables.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "shell/commandespages.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/docfiles/";

// Every test works on its own copy of mesures.kw3, loaded into the global document (pages,
// NbrePages, pageCourante), so it may change pages freely. The tests below count on the two pages
// that SetUp asserts; the next page added is therefore number 3.
class CommandesPages : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    dossier = aide::dossierTest("pages");
    // The settings paths are globals too; pointing them into the test folder before any command
    // runs keeps the tests off the user's own settings.
    FichierIniUtilisateur = chemin("Korvanel.ini");
    FichierIniGeneral = chemin("absent/Korvanel.ini");
    // The grouping commands write their copy to this path and the undo reads it back, so it must
    // be set before either runs.
    nomFichierAvantGroupement = chemin("grouper.kw3");
    fs::copy_file(donnees + "mesures.kw3", chemin("mesures.kw3"));
    ASSERT_TRUE(commandes.LitFichier(chemin("mesures.kw3"), false));
    ASSERT_EQ(NbrePages, 2);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so RazCoeur still
    // resets the shared state for the next test.
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // Pages are numbered from 1. The result of IndexNom is used as an index unchecked, so nom must
  // be a quantity of the document.
  static double constante(int page, const std::string& nom) { return pages[page]->ValeurConst[IndexNom(nom)]; }

  fs::path dossier;
  // Must stay declared before commandes, which is initialised with it: members are built in
  // declaration order.
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
};

}  // namespace

TEST(ActionAjoutPage, ParOrigine) {
  struct Cas {
    int mode;
    TajoutPage genre;
    std::string fenetre;
    bool maximise, restaure;
  };
  // Modes 3 and 12 are expected to give a blank page just as 0 does. Of the modes that open a
  // window, only 10 and 11 also set restaure.
  const Cas cas[] = {
      {0, TajoutPage::pageVierge, "", false, false},
      {1, TajoutPage::fusion, "", false, false},
      {2, TajoutPage::programmeAcquisition, "", false, false},
      {3, TajoutPage::pageVierge, "", false, false},
      {4, TajoutPage::fenetre, "OptiqueForm", true, false},
      {5, TajoutPage::simulation, "", false, false},
      {6, TajoutPage::video, "", false, false},
      {7, TajoutPage::fenetre, "WaveForm", true, false},
      {8, TajoutPage::fenetre, "ChronoForm", true, false},
      {9, TajoutPage::fenetre, "CourbesForm", true, false},
      {10, TajoutPage::fenetre, "ArduinoForm", true, true},
      {11, TajoutPage::fenetre, "ArduinoOscilloForm", true, true},
      {12, TajoutPage::pageVierge, "", false, false},
  };
  for (const Cas& c : cas) {
    const TactionAjoutPage a = ActionAjoutPage(c.mode);
    EXPECT_EQ(a.genre, c.genre) << c.mode;
    EXPECT_EQ(a.fenetre, c.fenetre) << c.mode;
    EXPECT_EQ(a.maximise, c.maximise) << c.mode;
    EXPECT_EQ(a.restaure, c.restaure) << c.mode;
  }
}

TEST_F(CommandesPages, PageViergeGardeLesConstantes) {
  // Set on page 2 alone, so finding it on page 3 shows that the constants come from page 2 and not
  // from the first page.
  pages[2]->ValeurConst[IndexNom("m")] = 0.25;
  const TpageAjoutee r = AjoutePageVierge();
  EXPECT_TRUE(r.ajoutee);
  EXPECT_TRUE(r.constantes);
  ASSERT_EQ(NbrePages, 3);
  EXPECT_EQ(pageCourante, 3);
  EXPECT_EQ(pages[3]->nmes(), 0);
  EXPECT_DOUBLE_EQ(constante(3, "m"), 0.25);
}

TEST_F(CommandesPages, PasDePageAuDelaDuMaximum) {
  // The assertion also ends the loop: if a page were refused before the maximum, NbrePages would
  // stop growing and the loop would never finish.
  while (NbrePages < MaxPages) {
    ASSERT_TRUE(NouvellePage());
    pages[NbrePages]->setNmes(1);
  }
  EXPECT_FALSE(AjoutePageVierge().ajoutee);
  EXPECT_FALSE(AjoutePageSimulee().ajoutee);
  EXPECT_EQ(NbrePages, MaxPages);
}

TEST_F(CommandesPages, PageSimuleeReprendLaVariableDeLaPremiere) {
  const int n = pages[1]->nmes();
  ASSERT_GT(n, 0);
  // Bounds given to page 1 only; the simulated page must take them from there, along with the
  // number of points.
  pages[1]->miniSimulation = -2;
  pages[1]->maxiSimulation = 7;
  ASSERT_TRUE(AjoutePageSimulee().ajoutee);
  ASSERT_EQ(NbrePages, 3);
  EXPECT_EQ(pages[3]->nmes(), n);
  EXPECT_EQ(pages[3]->Numero, 3);
  EXPECT_DOUBLE_EQ(pages[3]->miniSimulation, -2);
  EXPECT_DOUBLE_EQ(pages[3]->maxiSimulation, 7);
  // Only the first variable is compared, and exactly, without tolerance: its values must be
  // copied, not computed again.
  const auto x = static_cast<std::size_t>(indexVariab[0]);
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(pages[3]->ValeurVar[x][static_cast<std::size_t>(i)], pages[1]->ValeurVar[x][static_cast<std::size_t>(i)]);
}

TEST_F(CommandesPages, SuppressionApresLaQuestion) {
  pageCourante = 2;
  // The hook answers in place of the user, so the reply must be set before the command that asks.
  // A refusal has to leave both pages in place.
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(SupprimePageCourante());
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "Suppression de la page n°2");
  journalHooks().reponseConfirmation = true;
  EXPECT_TRUE(SupprimePageCourante());
  EXPECT_EQ(NbrePages, 1);
  ASSERT_FALSE(pileSauvegarde.empty());
  EXPECT_EQ(pileSauvegarde.back()->undo, UsupprPage);
}

TEST_F(CommandesPages, GrouperPuisAnnulerRendLeDocument) {
  // Counts are taken first because grouping puts the points of both pages into page 1.
  const int n1 = pages[1]->nmes(), n2 = pages[2]->nmes();
  // Cleared so that the true expected below can only come from the grouping.
  ModifFichier = false;
  ASSERT_TRUE(GroupePagesAvecCopie());
  EXPECT_TRUE(fs::exists(nomFichierAvantGroupement));
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), n1 + n2);
  EXPECT_TRUE(ModifFichier);
  ASSERT_TRUE(AnnuleDerniereOperation());
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1]->nmes(), n1);
  EXPECT_EQ(pages[2]->nmes(), n2);
}

TEST_F(CommandesPages, SansCopieLesPagesNeSontPasGroupees) {
  // The parent folders do not exist, so the copy cannot be written. Grouping must then stop before
  // it touches the pages, since its undo would have nothing to read.
  nomFichierAvantGroupement = chemin("absent/dossier/grouper.kw3");
  EXPECT_FALSE(GroupePagesAvecCopie());
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageCopieGroupement);
}

TEST_F(CommandesPages, GrouperColonnesApresLaQuestion) {
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(GroupeColonnesAvecCopie());
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "Transformer les pages en colonnes");
  journalHooks().reponseConfirmation = true;
  EXPECT_TRUE(GroupeColonnesAvecCopie());
  EXPECT_EQ(NbrePages, 1);
  EXPECT_TRUE(fs::exists(nomFichierAvantGroupement));
}

TEST_F(CommandesPages, Commentaires) {
  // With page 2 current the two edits part: the first goes to the current page, the second to page
  // 1.
  pageCourante = 2;
  CommentaireEditChange("deuxième essai");
  CommPageEditChange("document");
  EXPECT_EQ(pages[2]->CommentaireP, "deuxième essai");
  EXPECT_EQ(pages[1]->CommentaireP, "document");
}

TEST_F(CommandesPages, NouvelleSimulation) {
  commandes.NouveauDocument();
  ASSERT_TRUE(NouvelleSimulation());
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(ModeAcquisition, acqSimulation);
  EXPECT_TRUE(nomFichierDocument.empty());
  const TcodeGrandeur t = IndexNom("t");
  // Checked before the index is used, as an unknown name would give no valid entry in grandeurs.
  ASSERT_TRUE(IndexGrandeurValide(t));
  EXPECT_EQ(grandeurs[t]->nomUnite(), "s");
  EXPECT_EQ(NbreVariab, 1);
}
