// The options dialog's logic: derivative spin rules, module presets, the
// acquisition list, what OK writes into the user file, and what the main
// window does after OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "shell/optionsdialogue.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own settings folder and an already loaded dialog. The settings live in
// global variables that outlast a test, so they are reset both before and after it.
class OptionsDialogue : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    // The folder carries the name of the running test, so two different tests run side by side do
    // not write into the same settings files.
    dossier = fs::temp_directory_path() /
              ("options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left a settings file here, and its values would mix with
    // the defaults the tests expect.
    fs::remove_all(dossier);
    fs::create_directories(dossier / "prog");
    // Both files have the same name and differ only by folder. Neither is created here, so every
    // test starts without saved settings.
    FichierIniUtilisateur = (dossier / "Korvanel.ini").string();
    FichierIniGeneral = (dossier / "prog" / "Korvanel.ini").string();
    RepertoireTempSysteme = dossier.string() + "/";
    RepertoireTemp = RepertoireTempSysteme;
    // The paths above come first, then the settings are read, and the dialog is loaded last so
    // that it starts from this test's state.
    LitMenusEtAcquisition();
    LitConfigUtilisateur();
    LitConfigGenerale();
    dialogue.Charge();
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  // Creates a small script and returns its full path. The temporary stream closes at the end of
  // its statement, so the file is complete before the path is used. The same name gives the same
  // path again, which the duplicate check relies on.
  std::string programme(const std::string& nom) {
    const std::string c = (dossier / "prog" / nom).string();
    std::ofstream(c) << "#!/bin/sh\n";
    return c;
  }
  // Binary mode keeps line endings as they were written. A file that cannot be opened gives an
  // empty string, so a failed save shows up as missing keys.
  static std::string lis(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  fs::path dossier;
  ToptionsDialogue dialogue;
};

}  // namespace

// The count moves by steps of two and stays odd, up to 15. The minimum depends on the degree: 3
// for the first, 5 for the second, 7 for the third.
TEST_F(OptionsDialogue, NombreDePointsDeLaDerivee) {
  struct Cas {
    int degreItem, points;
    bool haut;  // up or down
    int attendu;
    bool change;
  };
  const Cas cas[] = {
      {1, 5, false, 5, false},  // parabolic: 5 is the least
      {2, 7, false, 7, false},  // cubic: 7
      {0, 5, false, 3, true},   // affine goes down to 3
      {0, 3, false, 3, false},
      {0, 13, true, 15, true},
      {0, 15, true, 15, false},
  };
  for (const Cas& c : cas) {
    // The list item counts from zero and the degree from one: item 2 is degree 3.
    DegreDerivee = c.degreItem + 1;
    NbreDerivee = c.points;
    // Cleared for each row, otherwise a flag raised by an earlier row would hide a step that
    // changed nothing.
    dialogue.modifs = {};
    EXPECT_EQ(c.haut ? dialogue.NbreDeriveeHaut() : dialogue.NbreDeriveeBas(), c.change);
    EXPECT_EQ(NbreDerivee, c.attendu);
    EXPECT_EQ(dialogue.modifs.Derivee, c.change);
  }
  // Choosing the cubic degree with 5 points raises them to 7 at once.
  NbreDerivee = 5;
  dialogue.ChoisitDegre(2);
  EXPECT_EQ(DegreDerivee, 3);
  EXPECT_EQ(NbreDerivee, 7);
  // A typed value obeys the same minimum as the arrows: 4 is too low for degree 3, so the count
  // ends at 7.
  dialogue.NbreDeriveeTape(4);
  EXPECT_EQ(NbreDerivee, 7);
}

// The permitted modules are one bit mask, with bits 0 to 30 set when everything is allowed.
// Physique clears bit 12 only, which gives 0x7FFFEFFF; Biochimie clears bits 0, 11, 13 and 14,
// which gives 0x7FFF97FE.
TEST_F(OptionsDialogue, PreselectionsDesModules) {
  struct Cas {
    void (ToptionsDialogue::*preset)();
    std::uint32_t attendu;
  };
  const Cas cas[] = {
      {&ToptionsDialogue::Tous, 0x7FFFFFFFu},
      {&ToptionsDialogue::Aucun, 0u},
      {&ToptionsDialogue::Biochimie, 0x7FFFFFFFu & ~((1u << 0) | (1u << 11) | (1u << 13) | (1u << 14))},
      {&ToptionsDialogue::Physique, 0x7FFFFFFFu & ~(1u << 12)},
  };
  for (const Cas& c : cas) {
    dialogue.modifs = {};
    (dialogue.*c.preset)();
    EXPECT_EQ(reglages.MenuPermis, c.attendu);
    EXPECT_TRUE(dialogue.modifs.Preferences);
  }
  // The mask still holds the last preset of the table, Physique, where bit 2 is already set.
  // Ticking it changes nothing, hence the same mask expected two lines below.
  dialogue.CocheModule(2, true);
  EXPECT_TRUE(dialogue.ModuleCoche(2));
  dialogue.CocheModule(40, true);  // beyond the bits: nothing
  EXPECT_EQ(reglages.MenuPermis, (0x7FFFFFFFu & ~(1u << 12)));
  // "&Aucun" then Cancel: applied at once, the modules stay unavailable.
  dialogue.Aucun();
  EXPECT_FALSE(ModulePermis(moduleFourier));
}

// A program is accepted only if its file exists, it is not yet listed and there is room left.
TEST_F(OptionsDialogue, ListeDesProgrammesDAcquisition) {
  ASSERT_TRUE(dialogue.AjouteAcquisition(programme("m.sh")));
  ASSERT_TRUE(dialogue.AjouteAcquisition(programme("b.sh")));
  EXPECT_FALSE(dialogue.AjouteAcquisition(programme("b.sh")));  // already there
  EXPECT_FALSE(dialogue.AjouteAcquisition((dossier / "absent.sh").string()));
  // The new program sorts first: removing the first line removes it.
  EXPECT_EQ(dialogue.NomsAcquisition(), (std::vector<std::string>{"b", "m"}));
  EXPECT_TRUE(dialogue.EnleveAcquisition(0));
  EXPECT_EQ(dialogue.NomsAcquisition(), std::vector<std::string>{"m"});
  // One entry remains, so index 3 is out of range and must be refused without touching the list.
  EXPECT_FALSE(dialogue.EnleveAcquisition(3));
  // Starts from one entry and adds p0 to p11 to reach 13, the limit. The assertion also ends the
  // loop: if an addition failed, the size would stop growing and the loop would never finish.
  for (int i = 0; ListeAcquisition.size() < 13; ++i) ASSERT_TRUE(dialogue.AjouteAcquisition(programme("p" + std::to_string(i))));
  EXPECT_FALSE(dialogue.AjoutAcquisitionPermis());
  // The file exists and its name is new, so only the full list can explain the refusal.
  EXPECT_FALSE(dialogue.AjouteAcquisition(programme("z.sh")));
  EXPECT_TRUE(dialogue.RetraitAcquisitionPermis());
}

// Follows the edited values through OK into the global settings, then into the user file,
// including those that OK corrects on the way.
TEST_F(OptionsDialogue, OKEcritLesClesExactes) {
  ASSERT_TRUE(dialogue.AjouteAcquisition(programme("b.sh")));
  ASSERT_TRUE(dialogue.AjouteAcquisition(programme("a.sh")));
  dialogue.valeurs.Levenberg = true;
  dialogue.valeurs.Permute = false;
  dialogue.valeurs.precision = 6;
  dialogue.valeurs.AvecChi2 = true;
  // Deliberately contradicts the chi2 choice above, to show which of the two wins.
  dialogue.valeurs.TraceIncertitude = false;
  // The final slash is dropped when the value is applied. Unlike the temporary folder, this one is
  // accepted although the test does not create it.
  dialogue.valeurs.Groupe = "/srv/classe/";
  dialogue.valeurs.DispositionFenetres = 2;
  dialogue.valeurs.Temp = (dossier / "absent").string();
  ASSERT_TRUE(dialogue.AppliqueOK());
  EXPECT_TRUE(TraceIncertitude);  // the chi2 weighting draws the uncertainties
  EXPECT_EQ(RepertoireGroupe, "/srv/classe");
  EXPECT_EQ(RepertoireTemp, RepertoireTempSysteme);  // a missing folder is not taken
  EXPECT_EQ(DispositionFenetres, 2);
  const std::string texte = lis(FichierIniUtilisateur);
  // The newline is part of the search, so "Chiffres=6" cannot match a longer number such as 60.
  // Ellipse and FondReticule are not set by this test: OK also writes settings that were left
  // alone.
  for (const char* ligne : {"Levenberg=1", "Permute=0", "Chiffres=6", "Chi2=1", "Ellipse=1", "Groupe=/srv/classe",
                            "Disposition=2", "FondReticule=-16777192"})
    EXPECT_NE(texte.find(std::string(ligne) + "\n"), std::string::npos) << ligne;
  TiniMemoire ini;
  ASSERT_TRUE(ini.Charge(FichierIniUtilisateur));
  // Keys are numbered from 0 in list order. b.sh was added first, but a.sh sorts before it and
  // takes key 0.
  EXPECT_EQ(ini.ReadSection("Acquisition"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(ini.ReadString("Acquisition", "0", ""), (dossier / "prog" / "a.sh").string());
  // After an OK the files are not read again before a document.
  AjustementLevenberg = false;
  // The file now says Levenberg=1, so reading it again would turn the global back to true. Staying
  // false proves that it was not read.
  ResetConfig();
  EXPECT_FALSE(AjustementLevenberg);
}

// The counterpart of the previous case: without an OK, ResetConfig does read again, and with no
// saved key the setting falls back to false.
TEST_F(OptionsDialogue, ResetConfigRelitAvantUnOK) {
  AjustementLevenberg = true;
  ResetConfig();
  EXPECT_FALSE(AjustementLevenberg);
}

TEST_F(OptionsDialogue, ChoixDeLEllipse) {
  struct Cas {
    int item;
    double coeff;
  };
  for (const Cas c : {Cas{0, 1.0}, Cas{1, 1.96}, Cas{2, 2.58}}) {
    dialogue.ChoisitEllipse(c.item);
    EXPECT_DOUBLE_EQ(CoeffEllipse, c.coeff);
    // The reverse lookup must find the item from the stored coefficient, so both directions have
    // to share the same three values.
    EXPECT_EQ(ToptionsDialogue::ItemEllipse(c.coeff), c.item);
  }
}

// The result depends on the two arguments alone, so no fixture is needed. Without data only the
// recent-files menu is refreshed; with data the precision step is present even when nothing was
// modified.
TEST(ActionsApresOptions, DansLOrdre) {
  using A = TactionOptions;
  struct Cas {
    // Filled by position in the table: reordering the fields of TmodifsOptions would silently
    // change what each row means.
    TmodifsOptions m;
    bool donnees;
    std::vector<A> attendu;
  };
  // When the second and third flags are both set, recalculUnites takes the place of
  // recalculDerivees, and the derivative graph is still updated once, after it.
  const Cas cas[] = {
      {{}, false, {}},
      {{true, false, false, false, false}, false, {A::majMenuMru}},
      {{}, true, {A::precisionGrandeurs}},
      {{false, true, false, false, false}, true, {A::precisionGrandeurs, A::recalculDerivees, A::majDeriveeGraphe}},
      {{false, true, true, false, false}, true, {A::precisionGrandeurs, A::recalculUnites, A::majDeriveeGraphe}},
      {{true, false, false, true, true}, true,
       {A::majMenuMru, A::precisionGrandeurs, A::majPolice, A::majGraphe, A::majPreferences}},
  };
  for (const Cas& c : cas) EXPECT_EQ(ActionsApresOptions(c.m, c.donnees), c.attendu);
}
