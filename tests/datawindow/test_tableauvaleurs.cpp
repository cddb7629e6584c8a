// The value table of the data window as texts, and its copy by GET|GRID.
#include "docfiles/aide_echange.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/macros.h"
#include "docfiles/rtf.h"

namespace {

using aide::EchangeTest;

TEST_F(EchangeTest, TableauDesValeurs) {
  ASSERT_TRUE(importe({"t|x", "s|m", "0|1,5", "0,1|2"}));
  pages[1]->incertitudeEcrite(1)[0] = 0.05;
  separateurDecimal = ',';
  const TgrilleTexte g = TableauValeurs();
  ASSERT_EQ(g.ColCount(), 3);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cells(0, 0), "i");
  EXPECT_EQ(g.Cells(1, 0), "t");
  EXPECT_EQ(g.Cells(2, 1), "m");
  EXPECT_EQ(g.Cells(0, 3), "1");
  EXPECT_EQ(g.Cells(2, 2), "1,500");
  const TgrilleTexte d = TableauValeurs({true, false});
  EXPECT_EQ(d.ColCount(), 5);
  EXPECT_EQ(d.Cells(4, 0), "u(x)");
  EXPECT_EQ(d.Cells(4, 2), "0,050");
}

TEST_F(EchangeTest, GetGridCopieLeTableau) {
  RazEtatRTF();
  InstalleTableauValeurs();
  EXPECT_EQ(ExecuteMacro("GET|GRID"), messageGrilleAbsente);  // no page yet
  ASSERT_TRUE(importe({"t|x", "s|m", "0|1", "1|2"}));
  separateurDecimal = '.';
  EXPECT_EQ(ExecuteMacro("GET|GRID"), "OK");
  // "i" above an empty cell: the column of point numbers is left out.
  EXPECT_EQ(journalHooks().pressePapier, "\nt\tx\t\ns\tm\t\n0.000\t1.000\t\n1.000\t2.000\t\n");
  EXPECT_NE(dernierRTF.find("\\fs16 t\\tab x\\tab"), std::string::npos);
  RazMacros();
  RazEtatRTF();
}

}  // namespace

// ---- The data window's value table -----------------------------------------------------

#include "datawindow/aide_valeurs.h"

namespace {

using aide::NaNv;
using aide::ValeursTest;

TEST_F(ValeursTest, LargeurDesNumeros) {
  for (int n : {99, 100}) {
    redemarre();
    document({{"t", "s"}}, 1, n);
    TtableauVariab t;
    t.TraceGridVariab();
    EXPECT_EQ(t.largeurCol0, n == 99 ? 2 : 3);
    EXPECT_EQ(t.lignes, n + 3);  // file origin: entry mode
  }
}

TEST_F(ValeursTest, ColonneIncertitudeCode12) {
  document({{"t", "s"}, {"x", "m"}}, 1, 3);
  TtableauVariab t;
  t.delta = true;
  t.TraceGridVariab();
  EXPECT_EQ(t.colonnes, 5);
  EXPECT_EQ(t.TexteCelluleVariab(2, 0), "u(t)");
  EXPECT_TRUE(t.ColonneEditable(2));
  videJournal();
  const TvalidationCellule v = t.ValideCelluleVariab(2, 3, "0,5");
  EXPECT_TRUE(v.stocke);
  EXPECT_DOUBLE_EQ(pages[1]->IncertVar[0][1], 0.5);
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajIncertitude});
  EXPECT_EQ(t.TexteCelluleVariab(2, 3), "0,50");
  // A bad text: the page keeps its value, the cell its stored text.
  const TvalidationCellule e = t.ValideCelluleVariab(1, 2, "1,2,3");
  EXPECT_TRUE(e.erreur);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][0], 1);
}

// Typing 1, 2, 3 in three new rows proposes 4; 1, 2, 4 proposes nothing.
TEST_F(ValeursTest, ProposeLaValeurSuivante) {
  struct Cas {
    std::vector<const char*> saisies;
    double propose;  // NaN: nothing
  };
  const Cas cas[] = {{{"1", "2", "3"}, 4}, {{"1", "2", "4"}, NaNv}, {{"2,35", "2,40", "2,45"}, 2.5}};
  for (const Cas& c : cas) {
    redemarre();
    ModeAcquisition = 0;
    IncrementAuto = true;
    document({{"x", "m"}}, 1, 0);
    TtableauVariab t;
    t.TraceGridVariab();
    videJournal();
    int r = 2;
    for (const char* s : c.saisies) {
      ASSERT_EQ(t.LigneSaisie(), r);
      const TvalidationCellule v = t.ValideCelluleVariab(1, r, s);
      EXPECT_TRUE(v.ajout) << s;
      ++r;
    }
    EXPECT_EQ(pages[1]->nmes(), 3);
    EXPECT_EQ(codesSeuls(), (std::vector<int>{MajEfface, MajEfface, MajEfface}));
    EXPECT_TRUE(ModifFichier);
    const double p = pages[1]->ValeurVar[0][3];
    if (std::isnan(c.propose)) {
      EXPECT_TRUE(std::isnan(p)) << p;
      EXPECT_EQ(t.TexteCelluleVariab(1, 5), "");
    } else {
      EXPECT_DOUBLE_EQ(p, c.propose);
      EXPECT_EQ(t.TexteCelluleVariab(1, 5), grandeurs[0]->formatNombre(c.propose));
    }
    EXPECT_EQ(t.TexteCelluleVariab(0, 5), "3");
  }
}

// Display prefixes: 12345 m in fFixed shows as km; infinities give no prefix.
TEST_F(ValeursTest, PrefixesAffichage) {
  document({{"x", "m"}}, 1, 5, [](int, int i, int) { return i + 1.0; });
  coeur->feuille.CompileExpressions(memo->memo = {"z = x*12345/5", "w = 1/(x-1)"});
  ASSERT_NE(Q("z"), nullptr);
  struct Cas {
    const char* nom;
    TnombreFormat format;
    int puissance;
    const char* unite;
    int ligne;
    double montre;
  };
  const Cas cas[] = {
      {"z", fFixed, 3, "km", 6, 12.345},
      {"z", fDefaut, 0, "m", 6, 12345},
      {"w", fFixed, 0, "", 3, 1},
  };
  for (const Cas& c : cas) {
    Q(c.nom)->FormatU = c.format;
    TtableauVariab t;
    t.TraceGridVariab();
    const int col = 1 + IndexNom(c.nom);
    EXPECT_EQ(Q(c.nom)->PuissAff, c.puissance) << c.nom;
    if (*c.unite) {
      EXPECT_EQ(t.TexteCelluleVariab(col, 1), c.unite);
    }
    EXPECT_EQ(t.TexteCelluleVariab(col, c.ligne), Q(c.nom)->formatNombre(c.montre)) << c.nom;
    EXPECT_FALSE(t.ColonneEditable(col));
  }
  TtableauVariab t;
  t.TraceGridVariab();
  EXPECT_EQ(t.TexteCelluleVariab(1 + IndexNom("w"), 2), "");  // 1/0: nothing shown
}

TEST_F(ValeursTest, FiltreDesTouches) {
  document({{"x", "m"}, {"d", ""}}, 1, 2);
  grandeurs[1]->FormatU = fDate;
  TtableauVariab t;
  t.TraceGridVariab();
  struct Cas {
    int colonne;
    char32_t touche;
    bool accepte;
  };
  const Cas cas[] = {{1, U'a', false}, {1, U'5', true}, {1, U',', true}, {2, U'/', true},
                     {2, U'.', true},  {2, U'a', false}, {2, U':', false}, {0, U'5', false}};
  for (const Cas& c : cas) {
    char32_t k = c.touche;
    EXPECT_EQ(t.ToucheAcceptee(k, c.colonne, 2), c.accepte) << static_cast<int>(c.touche);
  }
  grandeurs[1]->FormatU = fDateTime;
  char32_t blanc = U' ';
  EXPECT_TRUE(t.ToucheAcceptee(blanc, 2, 2));
}

TEST_F(ValeursTest, SelectionEtSuppression) {
  document({{"x", "m"}, {"y", "V"}}, 1, 5);
  TtableauVariab t;
  t.TraceGridVariab();
  auto s = t.SelectionneLignes(1, 0, 1, 0);  // a header: the whole column
  EXPECT_FALSE(s.vide);
  EXPECT_EQ(s.ligne1, 2);
  EXPECT_EQ(s.ligne2, t.lignes - 1);
  s = t.SelectionneLignes(1, 3, 1, 3);  // one cell: nothing
  EXPECT_TRUE(s.vide);
  s = t.SelectionneLignes(2, 5, 1, 3);
  EXPECT_EQ(s.ligne1, 3);
  EXPECT_EQ(s.ligne2, 5);
  EXPECT_EQ(s.colonne2, 2);
  videJournal();
  ASSERT_TRUE(t.SupprimeLignesGrille(s.ligne1, s.ligne2));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), messageSuppressionSelection);
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajEfface});
}

TEST_F(ValeursTest, TrierVariablesEchangeLaPremiereColonne) {
  document({{"x", "m"}, {"y", "V"}}, 1, 3, [](int c, int i, int) { return c == 0 ? i + 1.0 : 10.0 - i; });
  videJournal();
  TrierVariables(1);
  EXPECT_EQ(grandeurs[0]->nom, "y");
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][0], 8);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[1][0], 3);
  ASSERT_FALSE(codes().empty());
  EXPECT_EQ(codes().back().first, MajTri);
}

}  // namespace

namespace {

using aide::ValeursTest;

// A digit typed marks the page to be sorted; leaving the grid sorts it.
TEST_F(ValeursTest, QuitterLaGrilleTrie) {
  document({{"x", "m"}, {"y", "V"}}, 1, 3, [](int c, int i, int) { return c == 0 ? i + 1.0 : 10.0 * (i + 1); });
  TtableauVariab t;
  t.TraceGridVariab();
  char32_t chiffre = U'9';
  ASSERT_TRUE(t.ToucheAcceptee(chiffre, 1, 2));
  EXPECT_TRUE(pages[1]->TriAfaire);
  t.ValideCelluleVariab(1, 2, "9");
  videJournal();
  EXPECT_TRUE(t.QuitteGrille());
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][0], 2);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][2], 9);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[1][2], 10);  // the rows move whole
  EXPECT_EQ(codes().back().first, MajValeur);
  EXPECT_FALSE(t.QuitteGrille());
}

}  // namespace

namespace {

using aide::ValeursTest;

// Enter: the next editable column, else the first one of the next row; the
// next row's first column after an appended point.
TEST_F(ValeursTest, EntreeVaALaCelluleSuivante) {
  document({{"x", "m"}, {"y", "V"}}, 1, 3);
  compile({"z = 2*x"});
  TtableauVariab t;
  t.TraceGridVariab();
  struct Cas {
    int c, r;
    bool ajout;
    int colonne, ligne;
  };
  const Cas cas[] = {{1, 2, false, 2, 2}, {2, 2, false, 1, 3}, {2, 3, true, 1, 4}, {2, 5, false, 2, 5}};
  for (const Cas& k : cas) {
    int c = k.c, r = k.r;
    t.CelluleSuivante(c, r, k.ajout);
    EXPECT_EQ(c, k.colonne) << k.c << "," << k.r;
    EXPECT_EQ(r, k.ligne) << k.c << "," << k.r;
  }
  EXPECT_FALSE(t.ColonneEditable(3));  // z is computed
  // Hints: the header tells the expression, an editable column the header's double click.
  EXPECT_EQ(t.AideCelluleVariab(3, 0), "|Double-clic dans l'en-tête pour modifier unité ; incertitude ; 2*x");
  EXPECT_NE(t.AideCelluleVariab(1, 2).find("Double-clic dans l'en-tête : modification"), std::string::npos);
  EXPECT_EQ(t.AideCelluleVariab(3, 2), "|Clic droit : menu local ; F2 : édition d'une cellule\n");
}

// A value typed in the table: the quantities that read whole columns
// (derivative, page mean, indexed row, and what depends on them) are
// computed again before they are shown, as the whole page's computation
// would give them.
TEST_F(ValeursTest, SaisieRecalculeCeQuiDependDeLaColonne) {
  const std::vector<std::vector<std::string>> feuilles = {
      {"v=diff(x,t)"}, {"c=x-MOY(x)"}, {"d=x[i]-x[0]"}, {"v=diff(x,t)", "w=2*v+x"}, {"z=2*x"}};
  for (const auto& feuille : feuilles) {
    document({{"t", "s"}, {"x", "m"}}, 1, 6, [](int c, int i, int) { return c == 0 ? i : i * i; });
    ASSERT_TRUE(compile(feuille).succes) << feuille[0];
    TtableauVariab t;
    t.TraceGridVariab();
    const TvalidationCellule v = t.ValideCelluleVariab(2, 2 + 3, "40");
    ASSERT_TRUE(v.stocke) << feuille[0];
    Tpage& p = *pages[1];
    std::vector<TVecteur> vus;
    for (int q = 0; q < NbreGrandeurs; ++q) vus.push_back(p.ValeurVar[q]);
    RecalculP(p);
    for (int q = 0; q < NbreGrandeurs; ++q)
      for (int i = 0; i < p.nmes(); ++i) {
        const double a = vus[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
        const double b = p.ValeurVar[q][static_cast<std::size_t>(i)];
        EXPECT_TRUE((std::isnan(a) && std::isnan(b)) || a == b)
            << feuille.back() << " " << grandeurs[q]->nom << "[" << i << "] " << a << " / " << b;
      }
    RazDocument();
  }
}

}  // namespace
