// Row deletion with undo, graph eraser, row sort, fit intervals.
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "editing/lignes.h"
#include "document/modeles.h"
#include "editing/operationspages.h"
#include "numeric/enumerations.h"

namespace {

class Lignes : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    DataTrieDoc = false;
    t = AjouteExperimentale("t", Variable);
    y = AjouteExperimentale("y", Variable);
    s = AjouteExperimentale("s", Variable);
    grandeurs[s]->fonct.genreC = g_texte;
    ConstruitListes();
  }
  void TearDown() override {
    DataTrieDoc = false;
    DocumentTest::TearDown();
  }
  // One page: t = r, y = 10 r, uncertainty of y = r / 10, text "L<r>".
  Tpage* page(int n) {
    EXPECT_TRUE(AjoutePage());
    Tpage* p = pages[NbrePages];
    p->setNmes(n);
    for (int r = 0; r < n; ++r) {
      p->ValeurVar[t][r] = r;
      p->ValeurVar[y][r] = 10 * r;
      p->incertitudeEcrite(y)[r] = r / 10.0;
      p->setTexteVar(s, r, "L" + std::to_string(r));
    }
    lie(NbrePages);
    return p;
  }
  std::vector<double> colonne(const Tpage* p, int v) const {
    return std::vector<double>(p->ValeurVar[v].begin(), p->ValeurVar[v].begin() + p->nmes());
  }
  int t = 0, y = 0, s = 0;
};

TEST_F(Lignes, SuppressionBornesEtDecalage) {
  struct Cas {
    int debut, fin, restant, ligne4;  // expected count and t at row 4 (-1: no row 4)
  };
  const Cas cas[] = {
      {5, 2, 6, 8}, {2, 5, 6, 8}, {3, 1000, 3, -1}, {-1, 3, 10, 4}, {12, 15, 10, 4}, {0, 0, 9, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.debut) + ".." + std::to_string(c.fin));
    RazDocument();
    SetUp();
    Tpage* p = page(10);
    const std::size_t pile = pileSauvegarde.size();
    p->SupprimeLignes(c.debut, c.fin);
    EXPECT_EQ(p->nmes(), c.restant);
    EXPECT_EQ(pileSauvegarde.size(), pile + (c.restant != 10 ? 1u : 0u));
    if (c.ligne4 >= 0) {
      EXPECT_EQ(p->ValeurVar[t][4], c.ligne4);
      EXPECT_EQ(p->ValeurVar[y][4], 10 * c.ligne4);
      EXPECT_EQ(p->getTexteVar(s, 4), "L" + std::to_string(c.ligne4));
    }
    // The freed rows are NaN.
    for (int r = c.restant; r < 10; ++r) EXPECT_TRUE(std::isnan(p->ValeurVar[y][r]));
  }
}

TEST_F(Lignes, AnnulationRemetLesLignesEnPlace) {
  Tpage* p = page(10);
  DataTrieDoc = true;  // rows kept in their order: undo must not rely on a sort
  p->ValeurVar[t][3] = 50;
  const std::vector<double> avant = colonne(p, t);
  p->SupprimeLignes(2, 4);
  EXPECT_EQ(p->getTexteVar(s, 4), "L7");  // the text of row 7 is now at row 4
  ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(colonne(p, t), avant);
  EXPECT_EQ(p->IncertVar[y][3], 0.3);
  EXPECT_EQ(p->getTexteVar(s, 3), "L3");
  EXPECT_EQ(p->getTexteVar(s, 9), "L9");
  EXPECT_EQ(journalHooks().entrees.back().contexte, MajEfface);
}

TEST_F(Lignes, AnnulationApresChangementAjouteEtTrie) {
  Tpage* p = page(10);
  p->SupprimeLignes(0, 2);
  p->SupprimeLignes(0, 0);  // the page changed since the first deletion
  pileSauvegarde.pop_back();  // drop the second snapshot
  ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(p->nmes(), 9);
  EXPECT_EQ(colonne(p, t), (std::vector<double>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(p->getTexteVar(s, 0), "L0");
}

TEST_F(Lignes, AnnulationSurUnePageDisparue) {
  page(5);
  Tpage* p2 = page(6);
  p2->SupprimeLignes(0, 1);
  SupprimePage(2, false);
  EXPECT_FALSE(AnnuleDerniereOperation());
  EXPECT_EQ(pages[1]->nmes(), 5);
}

TEST_F(Lignes, GrandeSuppressionAuDelaDe2048) {
  Tpage* p = page(5000);
  p->SupprimeLignes(100, 3099);
  EXPECT_EQ(p->nmes(), 2000);
  EXPECT_EQ(p->ValeurVar[t][100], 3100);
  ASSERT_TRUE(AnnuleDerniereOperation());
  ASSERT_EQ(p->nmes(), 5000);
  for (int r = 0; r < 5000; ++r) ASSERT_EQ(p->ValeurVar[y][r], 10 * r) << r;
  EXPECT_EQ(p->getTexteVar(s, 2500), "L2500");
}

TEST_F(Lignes, GommeDuGraphe) {
  Tpage* p = page(6);
  p->ValeurVar[y][5] = NaNd;  // deleted even outside the rectangle
  p->ValeurVar[t][4] = NaNd;  // NaN abscissa: not inside, kept
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(p->EffacePage(0.5, 5, 3.5, 40, t, y));
  EXPECT_EQ(p->nmes(), 6);
  journalHooks().reponseConfirmation = true;
  p->CommentaireP = "essai";
  // Points (1,10), (2,20), (3,30) strictly inside; (0,0) outside.
  // The border x = 3 is excluded: x < 3 keeps (3,30).
  EXPECT_TRUE(p->EffacePage(3, 40, 0.5, 5, t, y));
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::confirmation).find("essai"),
            std::string::npos);
  EXPECT_EQ(p->nmes(), 3);
  EXPECT_EQ(p->ValeurVar[y][0], 0);
  EXPECT_EQ(p->ValeurVar[y][1], 30);
  EXPECT_TRUE(std::isnan(p->ValeurVar[t][2]));
  EXPECT_EQ(p->getTexteVar(s, 1), "L3");
  EXPECT_EQ(p->getTexteVar(s, 2), "L4");
  EXPECT_TRUE(std::isnan(p->ValeurVar[y][3]));
  EXPECT_FALSE(p->EffacePage(100, 100, 200, 200, t, y));
}

TEST_F(Lignes, TriNumeriqueStableNaNALaFin) {
  Tpage* p = page(6);
  const double cles[] = {3, NaNd, 1, 2, 1, NaNd};
  for (int r = 0; r < 6; ++r) p->ValeurVar[t][r] = cles[r];
  p->TriAfaire = true;
  p->Tri();
  EXPECT_FALSE(p->TriAfaire);
  // Keys 1 (row 2), 1 (row 4), 2, 3, then NaN (row 1), NaN (row 5).
  EXPECT_EQ(colonne(p, y), (std::vector<double>{20, 40, 30, 0, 10, 50}));
  EXPECT_EQ(p->IncertVar[y][1], 0.4);
  EXPECT_EQ(p->getTexteVar(s, 0), "L2");
  EXPECT_EQ(p->getTexteVar(s, 5), "L5");
  EXPECT_EQ(journalHooks().entrees.back().contexte, MajTri);
  // Nothing without TriAfaire, nor on a document whose rows stay unsorted.
  p->ValeurVar[t][0] = 99;
  p->Tri();
  EXPECT_EQ(p->ValeurVar[t][0], 99);
  DataTrieDoc = true;
  p->TriAfaire = true;
  p->Tri();
  EXPECT_EQ(p->ValeurVar[t][0], 99);
}

// t has no uncertainty column, y has one: deleting rows, undoing, sorting,
// eraser and growth keep t without a column and y's column as long as the
// values, its rows moved with them.
TEST_F(Lignes, ColonnesDIncertitudeAbsentesOuPresentes) {
  Tpage* p = page(10);
  auto longueurs = [&](const char* quand) {
    SCOPED_TRACE(quand);
    EXPECT_EQ(p->incertitude(t), nullptr);
    EXPECT_EQ(p->IncertVar[t].capacity(), 0u);
    ASSERT_NE(p->incertitude(y), nullptr);
    EXPECT_EQ(p->IncertVar[y].size(), p->ValeurVar[y].size());
    for (int r = 0; r < p->nmes(); ++r) {
      const double u = p->incertPoint(y, r), v = p->ValeurVar[y][r];
      if (std::isnan(v)) EXPECT_TRUE(std::isnan(u)) << r;
      else EXPECT_DOUBLE_EQ(u, v / 100) << r;
    }
  };
  longueurs("page");
  p->SupprimeLignes(2, 4);
  EXPECT_EQ(p->nmes(), 7);
  longueurs("suppression");
  ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(p->nmes(), 10);
  longueurs("annulation");
  for (int r = 0; r < 10; ++r) p->ValeurVar[t][r] = 10 - r;
  p->TriAfaire = true;
  p->Tri();
  EXPECT_EQ(p->ValeurVar[y][0], 90);
  longueurs("tri");
  journalHooks().reponseConfirmation = true;
  EXPECT_TRUE(p->EffacePage(0.5, 15, 3.5, 75, t, y));
  longueurs("gomme");
  p->setNmes(5000);
  EXPECT_EQ(p->IncertVar[y].size(), 8193u);
  longueurs("agrandie");
}

TEST_F(Lignes, TriTexteOrdinal) {
  Tpage* p = page(3);
  p->setTexteVar(s, 0, "a");
  p->setTexteVar(s, 1, "B");
  p->setTexteVar(s, 2, "\u00e9");
  nomVarTri = "s";
  p->TriAfaire = true;
  p->Tri();
  EXPECT_EQ(p->getTexteVar(s, 0), "B");
  EXPECT_EQ(p->getTexteVar(s, 1), "a");
  EXPECT_EQ(p->getTexteVar(s, 2), "\u00e9");
  EXPECT_EQ(colonne(p, y), (std::vector<double>{10, 0, 20}));
}

TEST_F(Lignes, IntervallesRamenesDansLaPage) {
  Tpage* p = page(10);
  p->Debut[1] = 12;
  p->Fin[1] = -1;
  p->Debut[2] = 7;
  p->Fin[2] = 3;
  p->Debut[3] = 4;
  p->Fin[3] = 4;
  p->VerifIntervalles();
  EXPECT_EQ(p->Debut[1], 0);
  EXPECT_EQ(p->Fin[1], 9);
  EXPECT_EQ(p->Debut[2], 3);
  EXPECT_EQ(p->Fin[2], 7);
  EXPECT_EQ(p->Debut[3], 0);
  EXPECT_EQ(p->Fin[3], 9);
  // A model in use: leading and trailing NaN rows of Y, then X, are skipped.
  NbreModele = 1;
  modeles[1]->indexX = static_cast<TcodeGrandeur>(t);
  modeles[1]->indexY = static_cast<TcodeGrandeur>(y);
  p->ValeurVar[y][0] = NaNd;
  p->ValeurVar[t][1] = NaNd;
  p->ValeurVar[y][9] = NaNd;
  p->ValeurVar[t][8] = NaNd;
  p->Debut[1] = 12;
  p->Fin[1] = -1;
  p->VerifIntervalles();
  EXPECT_EQ(p->Debut[1], 2);
  EXPECT_EQ(p->Fin[1], 7);
  p->ResetDebutFin(1);
  EXPECT_EQ(p->Debut[1], 2);
  EXPECT_EQ(p->Fin[1], 7);
  NbreModele = 0;
  Tpage* vide = page(0);
  vide->Debut[1] = 3;
  vide->VerifIntervalles();
  EXPECT_EQ(vide->Debut[1], 0);
  EXPECT_EQ(vide->Fin[1], -1);
}

}  // namespace

// The model's values stay with their rows through every edit of the rows
// (deletion, the graph's eraser, a sort, undo): on every row that has one,
// the model value is the model's at that row's abscissa, so the model curve
// is drawn over the data it was computed for.
TEST_F(Lignes, ValeursDuModeleSuiventLesLignes) {
  auto modele = [this](Tpage* p) {
    TVecteur& m = p->valeurTheoriqueEcrite(1);
    for (int r = 0; r < p->nmes(); ++r) m[static_cast<std::size_t>(r)] = 3 * p->ValeurVar[t][r] + 1;
  };
  auto verifie = [this](const Tpage* p, const std::string& quoi) {
    const TVecteur* m = p->valeurTheorique(1);
    ASSERT_NE(m, nullptr) << quoi;
    for (int r = 0; r < p->nmes(); ++r) {
      if (!std::isnan((*m)[static_cast<std::size_t>(r)])) {
        EXPECT_EQ((*m)[static_cast<std::size_t>(r)], 3 * p->ValeurVar[t][r] + 1) << quoi << " ligne " << r;
      }
    }
  };
  Tpage* p = page(10);
  modele(p);
  p->SupprimeLignes(2, 4);
  verifie(p, "suppression");
  ASSERT_TRUE(AnnuleDerniereOperation());
  verifie(p, "annulation");
  modele(p);
  EXPECT_TRUE(p->EffacePage(0.5, -1, 3.5, 100, t, y));
  verifie(p, "gomme");
  for (int r = 0; r < p->nmes(); ++r) p->ValeurVar[t][r] = p->nmes() - r;
  modele(p);
  p->TriAfaire = true;
  p->Tri();
  ASSERT_EQ(p->ValeurVar[t][0], 1);
  verifie(p, "tri");
}
