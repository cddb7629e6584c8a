// The model definition dialog's rules: buttons offered, tabs, ordinate
// slots, header, the derivative quantity of order 2, adding and replacing,
// and compile errors that leave the models as they were.
#include "document/lexeur.h"
#include "document/modeles.h"
#include "modelling/aide_modelisation.h"
#include "modelling/choixmodele.h"
#include "numeric/hooks.h"

namespace {

// Each test starts from a page of ten rows, t = 0 to 9 and y = 1, 3, ... 19, with the dialog's
// slot 1 already set to y against t. Active() therefore finds a valid ordinate unless a test
// empties that slot. Slots are numbered from 1.
class ChoixModeleTest : public ModelisationTest {
protected:
  TchoixModele choix;
  void SetUp() override {
    ModelisationTest::SetUp();
    pageDe({"t", "y"}, {"s", "m"}, {suite(10, 0, 1), suite(10, 1, 2)});
    choix.coordonnee[1].nomX = "t";
    choix.coordonnee[1].nomY = "y";
  }
  // The model being defined draws y against t.
  void axes() {
    // A failed ASSERT leaves this helper only, not the test that called it. The tests call axes()
    // before Active().
    Tmodele* m = TchoixModele::ModeleDefini();
    ASSERT_NE(m, nullptr);
    m->indexX = IndexNom("t");
    m->indexY = IndexNom("y");
  }
};

}  // namespace

TEST_F(ChoixModeleTest, BoutonsSelonLesModeles) {
  struct Cas {
    std::vector<std::string> lignes;
    bool magnum;
    bool ajouteVisible;
    std::string ajoute;
    bool nouveauVisible;
    std::string nouveau;
  };
  // With no model, a single "&OK" button creates the first one. With one model, AppelMagnum offers
  // both adding and replacing, while without it only adding remains, under the title "&OK". At
  // four models adding is hidden and replacing stays.
  const Cas cas[] = {
      {{}, true, false, "", true, "&OK"},
      {{}, false, false, "", true, "&OK"},
      {{"y=a*t"}, true, true, "&Ajouter modèle", true, "&Remplacer modèle"},
      {{"y=a*t"}, false, true, "&OK", false, ""},
      {{"y=a*t", "y=b*t", "y=c*t", "y=d*t"}, true, false, "&Ajouter modèle", true, "&Remplacer modèle"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes.size());
    // Cleared first so that the rows without lines, which skip modele(), really run with no model.
    NbreModele = 0;
    if (!c.lignes.empty()) modele(c.lignes);
    // A new dialog for each row keeps titles and visibility from carrying over; only the slots are
    // copied from the fixture.
    TchoixModele ch;
    ch.coordonnee = choix.coordonnee;
    ch.AppelMagnum = c.magnum;
    ch.Active();
    EXPECT_EQ(ch.ajouteVisible, c.ajouteVisible);
    // The last row gives a title for a hidden button: it is still checked there, whereas an empty
    // title on a hidden button is not.
    if (c.ajouteVisible || !c.ajoute.empty()) {
      EXPECT_EQ(ch.ajouteTitre, c.ajoute);
    }
    EXPECT_EQ(ch.nouveauVisible, c.nouveauVisible);
    if (c.nouveauVisible) {
      EXPECT_EQ(ch.nouveauTitre, c.nouveau);
    }
  }
}

// The existing models are functions of t, so adding is offered only while the kind being typed is
// a function too. Choosing a first order differential equation withdraws the button, and going
// back restores it.
TEST_F(ChoixModeleTest, TypesNonMelanges) {
  modele({"y=a*t+b", "y=c*t"});
  choix.onglet = ongletManuel;
  choix.Active();
  choix.ChangeOnglet(ongletManuel);
  EXPECT_TRUE(choix.ajouteVisible);
  choix.ChangeGenre(saisieDiff1);
  EXPECT_FALSE(choix.ajouteVisible);
  choix.ChangeGenre(saisieFonction);
  EXPECT_TRUE(choix.ajouteVisible);
  choix.ChangeOnglet(ongletSpeciales);
  EXPECT_TRUE(choix.ajouteVisible);
}

TEST_F(ChoixModeleTest, OngletSuitLeGenreChoisi) {
  modele({"y=a*t"});
  choix.AppelMagnum = true;
  choix.onglet = ongletManuel;
  for (const auto& [genre, onglet] : {std::pair{mgSinusAmorti, ongletOscillations},
                                      {mgPasseBas2, ongletFiltres},
                                      {mgPuissance, ongletClassiques},
                                      {mgGauss, ongletClassiques}}) {
    // Set back at each turn: mgPuissance and mgGauss share a tab, so the last case would pass on
    // the previous turn's tab even if Active() changed nothing.
    choix.onglet = ongletManuel;
    choix.ModeleChoisi = genre;
    choix.Active();
    EXPECT_EQ(choix.onglet, onglet) << NomGenreModeleGr(genre);
  }
  // A tab without the chosen kind gives its pressed button's kind.
  choix.ModeleChoisi = mgGauss;
  choix.ChangeOnglet(ongletFiltres);
  EXPECT_EQ(choix.ModeleChoisi, mgPasseBas2);
}

TEST_F(ChoixModeleTest, SlotsDesOrdonnees) {
  // Makes v a known quantity, so that slot 4 is valid while slot 5, naming "inconnue", is not.
  compile({"v=2*t"});
  choix.coordonnee[1] = {};
  choix.coordonnee[2].nomX = "t";
  choix.coordonnee[2].nomY = "y";
  choix.coordonnee[4].nomX = "t";
  choix.coordonnee[4].nomY = "v";
  choix.coordonnee[5].nomX = "t";
  choix.coordonnee[5].nomY = "inconnue";
  axes();
  choix.Active();
  EXPECT_TRUE(choix.coordVisible);
  // Active() packs the valid slots to the front: y(t) goes from slot 2 to 1 and v(t) from 4 to 2,
  // which leaves slot 3 empty.
  EXPECT_EQ(choix.coordItems, (std::vector<std::string>{"y(t)", "v(t)"}));
  EXPECT_EQ(choix.codeY[3], GrandeurInconnue);
  EXPECT_EQ(choix.coordonnee[3].nomY, "");
  // Items count from 0 and slots from 1, so item 1 is slot 2. The choice also moves the defined
  // model's ordinate to v and rewrites the prefix of the text.
  choix.ChoisitCoord(1);
  EXPECT_EQ(choix.SlotChoisi(), 2);
  EXPECT_EQ(TchoixModele::ModeleDefini()->indexY, IndexNom("v"));
  EXPECT_EQ(choix.texte, "v(t)=");
  // No valid slot: the first two columns.
  TchoixModele autre;
  autre.Active();
  EXPECT_FALSE(autre.coordVisible);
  EXPECT_EQ(autre.coordonnee[1].nomX, "t");
  EXPECT_EQ(autre.coordonnee[1].nomY, "y");
}

TEST_F(ChoixModeleTest, DoubleClicDefinitUnSeulModele) {
  modele({"y=a*t", "y=b*t"});
  choix.AppelMagnum = true;
  choix.Active();
  // The double click both chooses the kind and validates it as a replacement: the two models give
  // way to one, and EffaceModele tells the caller so.
  EXPECT_TRUE(choix.DoubleClicBouton(mgGauss));
  EXPECT_EQ(choix.ModeleChoisi, mgGauss);
  EXPECT_TRUE(choix.EffaceModele);
  EXPECT_EQ(NbreModele, 1);
  // Adding a predefined kind counts one more model; options follow the boxes.
  choix.decibelCoche = true;
  choix.cosinusCoche = false;
  choix.qualiteIndex = 0;
  choix.onglet = ongletFiltres;
  choix.ClicBouton(mgPasseHaut1);
  EXPECT_TRUE(choix.Ajoute());
  EXPECT_EQ(NbreModele, 2);
  EXPECT_FALSE(choix.EffaceModele);
  EXPECT_TRUE(Decibel);
  EXPECT_FALSE(Cosinus);
  EXPECT_FALSE(Qualite);
}

TEST_F(ChoixModeleTest, EquationTapeeAjouteeOuErronee) {
  axes();
  choix.onglet = ongletManuel;
  choix.Active();
  EXPECT_EQ(choix.texte, "y(t)=");
  choix.texte = "y(t)=a*";
  EXPECT_FALSE(choix.Remplace());
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
  EXPECT_FALSE(journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
  EXPECT_EQ(NbreModele, 0);
  // The prefix "y(t)=" fills positions 0 to 4 and the whole text has 7 characters, so the selected
  // error must lie within "a*", at positions 5 and 6.
  EXPECT_GE(choix.selectionDebut, 5);
  EXPECT_GE(choix.selectionLongueur, 1);
  EXPECT_LE(choix.selectionDebut + choix.selectionLongueur, 7);
  choix.texte = "y(t)=a*t+b";
  EXPECT_TRUE(choix.Remplace());
  EXPECT_EQ(NbreModele, 1);
  EXPECT_EQ(choix.ModeleChoisi, mgManuel);
  // The expression is kept without the "y(t)=" prefix.
  EXPECT_EQ(modeles[1]->expression, "a*t+b");
}

TEST_F(ChoixModeleTest, RemplacementErroneLaisseLeModele1) {
  modele({"y=a*t+b", "y=c*t"});
  // The pointer is kept to check that the failed replacement leaves the very same object in place,
  // not a rebuilt equal one.
  Tmodele* ancien = modeles[1];
  NbreModele = 2;
  axes();
  choix.onglet = ongletManuel;
  choix.Active();
  choix.texte = "y(t)=a*";
  EXPECT_FALSE(choix.Remplace());
  EXPECT_EQ(NbreModele, 2);
  EXPECT_EQ(modeles[1], ancien);
  EXPECT_EQ(modeles[1]->expression, "a*t+b");
  EXPECT_NE(modeles[1]->calcul, nullptr);
  // Then a good text takes model 1's place.
  choix.texte = "y(t)=k*t^2";
  // Replacing drops every earlier model, not just the first: the count goes from 2 to 1.
  EXPECT_TRUE(choix.Remplace());
  EXPECT_EQ(NbreModele, 1);
  EXPECT_EQ(modeles[1]->expression, "k*t^2");
}

TEST_F(ChoixModeleTest, OrdreDeuxCreeLaDerivee) {
  axes();
  choix.onglet = ongletManuel;
  choix.Active();
  EXPECT_FALSE(choix.deriveeVisible);
  // Counted after Active(), so that the one extra quantity can come only from the change to order
  // 2.
  const int avant = NbreGrandeurs;
  choix.ChangeGenre(saisieDiff2);
  EXPECT_TRUE(choix.deriveeVisible);
  EXPECT_EQ(NbreGrandeurs, avant + 1);
  const Tmodele* m = TchoixModele::ModeleDefini();
  // Must hold before indexYp is used as an index into grandeurs just below.
  ASSERT_TRUE(IndexGrandeurValide(m->indexYp));
  EXPECT_EQ(choix.deriveeTexte, "Dérivée=" + grandeurs[m->indexYp]->nom);
  EXPECT_EQ(choix.texte, "y''=");
  choix.ChangeGenre(saisieDiff1);
  EXPECT_EQ(choix.texte, "y'=");
  EXPECT_FALSE(choix.deriveeVisible);
}
