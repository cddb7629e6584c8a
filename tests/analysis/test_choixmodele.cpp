// The model choice and model display options of the parameters graph.
#include "analysis/choixmodele.h"
#include "document/aide_document.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "graph/stylesgraphe.h"

namespace {

class ChoixModeleTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    CreeModeles();
  }
  void TearDown() override {
    LibereModeles();
    DocumentTest::TearDown();
  }
};

}  // namespace

// First use: only the replace button, captioned "&OK"; a typed line that
// does not compile keeps the dialog open with its faulty part selected.
TEST_F(ChoixModeleTest, PremierUsageEtLigneRefusee) {
  NbreModeleGlb = 0;
  TchoixModeleGlb d;
  d.AppelMagnum = true;
  d.Activation();
  EXPECT_FALSE(d.ajouteVisible);
  EXPECT_TRUE(d.nouveauVisible);
  EXPECT_EQ(d.nouveauTexte, "&OK");
  d.onglet = ongletGlbManuel;
  d.yEdit = "y a*x";
  journalHooks().entrees.clear();
  EXPECT_FALSE(d.Nouveau());
  EXPECT_EQ(NbreModeleGlb, 0);
  EXPECT_EQ(d.ModeleChoisi, mgManuel);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
  EXPECT_GT(d.selectionLongueur, 0);
  EXPECT_LE(d.selectionDebut + d.selectionLongueur, static_cast<int>(d.yEdit.size()));
}

// The buttons by the number of models and the caller.
TEST_F(ChoixModeleTest, BoutonsSelonLesModeles) {
  const struct {
    int modeles;
    bool magnum;
    bool ajoute, nouveau;
    const char *texteAjoute, *texteNouveau;
  } cas[] = {
      {0, true, false, true, "", "&OK"},
      {1, true, true, true, "&Ajouter modèle", "&Remplacer modèle"},
      {3, true, true, true, "&Ajouter modèle", "&Remplacer modèle"},
      {4, true, false, true, "&Ajouter modèle", "&Remplacer modèle"},
      {2, false, true, false, "&OK", ""},
  };
  for (const auto& c : cas) {
    NbreModeleGlb = c.modeles;
    TchoixModeleGlb d;
    d.AppelMagnum = c.magnum;
    d.Activation();
    EXPECT_EQ(d.ajouteVisible, c.ajoute) << c.modeles;
    EXPECT_EQ(d.nouveauVisible, c.nouveau) << c.modeles;
    if (c.ajoute) {
      EXPECT_EQ(d.ajouteTexte, c.texteAjoute);
    }
    if (c.nouveau) {
      EXPECT_EQ(d.nouveauTexte, c.texteNouveau);
    }
  }
  NbreModeleGlb = 0;
}

// "en dB" is the Decibel option, shown at activation and stored by a
// predefined kind's add or replace; the kind itself is never changed.
TEST_F(ChoixModeleTest, DecibelOptionDesFiltres) {
  const struct {
    TgenreModeleGr genre;
    bool remplace, decibel;
  } cas[] = {{mgPasseBas1, true, true}, {mgPasseBas1, false, true}, {mgPasseHaut1, true, false},
             {mgAffine, true, true}, {mgPasseBande, true, true}};
  for (const auto& c : cas) {
    NbreModeleGlb = 1;
    Decibel = !c.decibel;
    TchoixModeleGlb d;
    d.onglet = ongletGlbPredefini;
    d.Activation();
    EXPECT_EQ(d.decibel, !c.decibel);
    d.decibel = c.decibel;
    d.ClicGenre(c.genre);
    EXPECT_TRUE(c.remplace ? d.Nouveau() : d.Ajoute());
    EXPECT_EQ(d.ModeleChoisi, c.genre);
    EXPECT_EQ(Decibel, c.decibel);
    EXPECT_EQ(d.EffaceModele, c.remplace);
    EXPECT_EQ(NbreModeleGlb, c.remplace ? 1 : 2);
  }
  NbreModeleGlb = 0;
}

// The ticks of the parameter list stay while the page's model stays
// computed; a single model hides the model list and is ticked.
TEST_F(ChoixModeleTest, OptionsAffichage) {
  nouvellePage(3);
  NbreParametres[ParamNormal] = 3;
  NbreModele = 1;
  pages[1]->ModeleCalcule = true;
  ToptionsAffModele o;
  o.Activation();
  EXPECT_TRUE(o.paramVisible);
  EXPECT_FALSE(o.modeleVisible);
  ASSERT_EQ(o.modelesCoches.size(), 1u);
  EXPECT_TRUE(o.modelesCoches[0]);
  ASSERT_EQ(o.paramsCoches.size(), 3u);
  o.paramsCoches[1] = true;
  o.Activation();
  EXPECT_TRUE(o.paramsCoches[1]);
  EXPECT_FALSE(o.paramsCoches[0]);
  // Model no longer computed: the ticks are dropped and the list hidden.
  pages[1]->ModeleCalcule = false;
  o.Activation();
  EXPECT_FALSE(o.paramVisible);
  EXPECT_FALSE(o.paramsCoches[1]);
  // Two models: the list is shown; OK stores the options, Cancel (no OK)
  // leaves them.
  NbreModele = 2;
  o.Activation();
  EXPECT_TRUE(o.modeleVisible);
  o.modeleNum = true;
  o.coeffElarg = true;
  EXPECT_FALSE(ModeleNumeriqueAnnotation);
  o.OK();
  EXPECT_TRUE(ModeleNumeriqueAnnotation);
  EXPECT_TRUE(AfficheCoeffElarg);
  NbreModele = 0;
  NbreParametres[ParamNormal] = 0;
}
