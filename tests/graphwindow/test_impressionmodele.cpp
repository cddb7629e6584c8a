// The modelling printout's text: which lines it holds (the model, then the
// current page or every active page) and their paging below the graph by
// the line printer, on a recording device (lines 20 pixels high).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/aide_document.h"
#include "graphwindow/impressionmodele.h"
#include "numeric/impression.h"

namespace {

class Enregistreur : public TperipheriqueImpression {
public:
  void debutTravail(const std::string&, bool) override {}
  void finTravail() override {}
  void nouvellePage() override { lignes.emplace_back("<page>"); }
  int largeurPage() const override { return 2100; }
  int hauteurPage() const override { return 420; }
  int largeurZone() const override { return 2100; }
  int hauteurZone() const override { return 420; }
  bool paysage() const override { return false; }
  void choisitPolice(const std::string&, int) override {}
  int hauteurLigne() const override { return 20; }
  int largeurTexte(const std::string& s) const override { return 10 * static_cast<int>(s.size()); }
  void texte(int, int y, const std::string& s) override {
    lignes.push_back(s);
    ordonnees.push_back(y);
  }
  void trait(int, int, int, int) override {}
  std::vector<std::string> lignes;
  std::vector<int> ordonnees;
};

class ImpressionModeleTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    for (int k = 1; k <= 3; ++k) {
      Tpage* p = nouvellePage(4);
      p->CommentaireP = "essai " + std::to_string(k);
      p->TexteResultatModele = {"a = " + std::to_string(k)};
    }
    pages[2]->Active = false;
    pageCourante = 2;
  }
  void TearDown() override {
    ChoisitPeripheriqueImpression(nullptr);
    DocumentTest::TearDown();
  }
};

}  // namespace

TEST_F(ImpressionModeleTest, LignesChoisies) {
  const std::vector<std::string> modele{"y = a*t", "", "z = b"};
  EXPECT_EQ(LignesImpressionModele(modele, false),
            (std::vector<std::string>{"Modélisation", "y = a*t", "z = b", "N°2 essai 2", "a = 2"}));
  EXPECT_EQ(LignesImpressionModele(modele, true),
            (std::vector<std::string>{"Modélisation", "y = a*t", "z = b", "N°1 essai 1", "a = 1", "N°3 essai 3",
                                      "a = 3"}));
  pageCourante = 0;
  EXPECT_EQ(LignesImpressionModele({}, false), std::vector<std::string>{"Modélisation"});
}

// Below the graph the lines follow each other and go on to a new page at
// the bottom margin (the margin is 2100/21 = 100: 420 - 100 = 320).
TEST_F(ImpressionModeleTest, LignesPagineesSousLeGraphe) {
  Enregistreur e;
  ChoisitPeripheriqueImpression(&e);
  int y = 0;
  ImprDebut(false, y);
  e.lignes.clear();
  e.ordonnees.clear();
  y = 300;  // the graph's bottom
  const std::vector<std::string> lignes{"1", "2", "3", "4", "5", "6", "7"};
  ImprimeLignesModele(lignes, y);
  ImprFin();
  EXPECT_EQ(e.lignes, (std::vector<std::string>{"1", "2", "<page>", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(e.ordonnees, (std::vector<int>{300, 320, 100, 120, 140, 160, 180}));
  EXPECT_EQ(y, 200);
}
