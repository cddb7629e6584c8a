// The main window's page bar as the document makes it: page number and its
// colour, comment, navigation commands, and the constants shown.
#include <gtest/gtest.h>

#include "docfiles/ecritkw3.h"
#include "document/aide_document.h"
#include "graph/stylesgraphe.h"
#include "shell/navigation.h"

namespace {

class BarrePages : public DocumentTest {
protected:
  static void pagesDe(int n) {
    for (int i = 0; i < n; ++i) {
      nouvellePage(3)->CommentaireP = "page " + std::to_string(i + 1);
    }
  }
  // A constant of the document, value v on every page.
  static TcodeGrandeur constante(const std::string& nom, const std::string& unite, double v) {
    const TcodeGrandeur k = AjouteExperimentale(nom, Constante);
    grandeurs[k]->setNomUnite(unite);
    ConstruitListes();
    for (int p = 1; p <= NbrePages; ++p) pages[p]->ValeurConst[k] = v;
    return k;
  }
};

TEST(Navigation, CommandesPermises) {
  struct Cas {
    int courante, nombre;
    bool suivante, premiere, derniere;  // precedente follows suivante
  };
  const Cas cas[] = {
      {0, 0, false, false, false}, {1, 1, false, false, false},  // no page, one page
      {0, 3, false, false, false},                               // no current page
      {1, 3, true, false, true},   {2, 3, true, true, true},   {3, 3, true, true, false},
      {1, 2, true, false, true},   {2, 2, true, true, false},
  };
  for (const Cas& c : cas) {
    const TetatNavigationPages e = EtatNavigationPages(c.courante, c.nombre);
    SCOPED_TRACE(testing::Message() << c.courante << "/" << c.nombre);
    EXPECT_EQ(e.suivante, c.suivante);
    EXPECT_EQ(e.precedente, c.suivante);
    EXPECT_EQ(e.premiere, c.premiere);
    EXPECT_EQ(e.derniere, c.derniere);
  }
}

TEST_F(BarrePages, SelonLesPages) {
  couleurPage[1] = clRed;
  couleurPage[2] = clBlue;
  couleurPage[3] = clWindowText;  // a system colour: the bar's own
  struct Cas {
    int pages, courante;
    bool visible;
    const char *numero, *couleur, *commentaire;
    bool suivante, premiere, derniere;
  };
  const Cas cas[] = {
      {0, 0, false, "0/0", "", "", false, false, false},
      {1, 1, true, "1/1", "#ff0000", "page 1", false, false, false},
      {3, 1, true, "1/3", "#ff0000", "page 1", true, false, true},
      {3, 2, true, "2/3", "#0000ff", "page 2", true, true, true},
      {3, 3, true, "3/3", "", "page 3", true, true, false},
      {2, 5, true, "2/2", "#0000ff", "page 2", true, true, false},  // past the last page: the last
  };
  for (const Cas& c : cas) {
    RazDocument();
    pagesDe(c.pages);
    pageCourante = c.courante;
    lectureFichier = ajoutFichier = true;
    RecadrePages();
    ChoisitParamAffiches();
    const TetatBarrePages e = EtatBarrePages();
    SCOPED_TRACE(testing::Message() << c.courante << "/" << c.pages);
    EXPECT_FALSE(lectureFichier || ajoutFichier);
    EXPECT_EQ(e.visible, c.visible);
    EXPECT_EQ(e.numero, c.numero);
    EXPECT_EQ(e.couleurNumero, c.couleur);
    EXPECT_EQ(e.commentaire, c.commentaire);
    EXPECT_EQ(e.navigation.suivante, c.suivante);
    EXPECT_EQ(e.navigation.precedente, c.suivante);
    EXPECT_EQ(e.navigation.premiere, c.premiere);
    EXPECT_EQ(e.navigation.derniere, c.derniere);
    EXPECT_TRUE(e.parametres.empty());
    EXPECT_EQ(e.texteParametres, "");
  }
}

TEST_F(BarrePages, PagesRenumerotees) {
  pagesDe(3);
  for (int p = 1; p <= 3; ++p) pages[p]->Numero = 7;
  RecadrePages();
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(pages[p]->Numero, p);
}

TEST_F(BarrePages, ChoixDesParametres) {
  pagesDe(2);
  pageCourante = 2;
  for (const char* n : {"a", "b", "c", "d", "e"}) constante(n, "", 1);
  AjouteExperimentale("t", Variable);
  ConstruitListes();
  pages[2]->ValeurConst[IndexNom("a")] = 2.5;
  struct Cas {
    std::vector<std::string> choix, retenus;
  };
  const Cas cas[] = {
      {{}, {"a", "b", "c"}},                        // nothing chosen: the first three constants
      {{"d", "b"}, {"d", "b"}},                     // the choice kept, in its order
      {{"x", "e", "t"}, {"e"}},                     // unknown names and variables dropped
      {{"x"}, {"a", "b", "c"}},                     // nothing left: the first three
  };
  for (const Cas& c : cas) {
    ParamAffiches = c.choix;
    ChoisitParamAffiches();
    EXPECT_EQ(ParamAffiches, c.retenus);
    EXPECT_EQ(EtatBarrePages().parametres.size(), c.retenus.size());
  }
  ParamAffiches = {"a", "b"};
  const TetatBarrePages e = EtatBarrePages();
  // The values of the current page, in the program's number format.
  ASSERT_EQ(e.parametres.size(), 2u);
  EXPECT_EQ(e.parametres[0], " a=2,500 ");
  EXPECT_EQ(e.texteParametres, e.parametres[0] + "│" + e.parametres[1]);
  pageCourante = 1;
  EXPECT_EQ(EtatBarrePages().parametres[0], " a=1 ");
}

TEST_F(BarrePages, SansConstanteNiPage) {
  ParamAffiches = {"a"};
  ChoisitParamAffiches();
  EXPECT_TRUE(ParamAffiches.empty());
  EXPECT_EQ(EtatBarrePages().texteParametres, "");
}

}  // namespace
