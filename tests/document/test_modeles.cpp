// Fit models: compilation of a model line, inverse and sinusoid detection,
// residuals, chi-square permission.
#include "document/aide_modeles.h"

#include "document/textemodele.h"
#include "numeric/statcalc.h"

namespace {

// One line to compile with its expected outcome. The fields ajuste, genre and indexX are compared
// only on success, and pos and lon only when a message is given.
struct CasCompilation {
  const char* ligne;
  bool succes;
  const char* message;  // when it fails
  int pos, lon;         // error span when it fails (1-based, whole line)
  bool ajuste;
  TgenreCalcul genre;
  // Number of the abscissa quantity: 0 is t, 1 is x.
  int indexX;
};

}  // namespace

TEST_F(ModeleTest, CompilationDesLignes) {
  // With ":=" the model is not fitted. The abscissa is the variable read by the expression or the
  // one named in parentheses. An error span covers the faulty part: in "y(w)=a*t" the w is
  // character 3, length 1. An empty expression is reported just after the equals sign, at 3 for
  // "y=". A null message, as for "y=a*(t", checks the failure alone.
  const CasCompilation cas[] = {
      {"y=a*t+b", true, "", 0, 0, true, g_fonction, 0},
      {"y:=2*t", true, "", 0, 0, false, g_fonction, 0},
      {"y=a*x", true, "", 0, 0, true, g_fonction, 1},
      {"y(x)=a*x+b", true, "", 0, 0, true, g_fonction, 1},
      {"x'=-k*x", true, "", 0, 0, true, g_diff1, 0},
      {"x''=-w0^2*x", true, "", 0, 0, true, g_diff2, 0},
      {"x'(t)=-k*x", true, "", 0, 0, true, g_diff1, 0},
      {"x'(y)=-k*x", false, messagePremiereColonne, 4, 1, true, g_fonction, 0},
      {"t'=-k*t", false, messagePremiereColonne, 1, 1, true, g_fonction, 0},
      {"x'''=-k*x", false, messageOrdreEquaDiff, 1, 4, true, g_fonction, 0},
      {"z=a*t", false, "Variable non reconnue : z", 1, 1, true, g_fonction, 0},
      {"y(w)=a*t", false, "Variable non reconnue : w", 3, 1, true, g_fonction, 0},
      {"y=", false, messageExpressionVide, 3, 1, true, g_fonction, 0},
      {"y=  ", false, messageExpressionVide, 3, 1, true, g_fonction, 0},
      {"y a*t", false, messageSyntaxeModele, 1, 5, true, g_fonction, 0},
      {"y=a*(t", false, nullptr, 0, 0, true, g_fonction, 0},
  };
  for (const CasCompilation& c : cas) {
    SCOPED_TRACE(c.ligne);
    // Compiling creates parameters, so both resets are needed for each line to start without those
    // of the line before.
    RazCompilateur();
    ViderParametres();
    Tmodele& m = *modeles[1];
    // No expected position or length is negative, so a span that compileM did not fill in cannot
    // pass for a right one.
    int pos = -1, lon = -1;
    const bool ok = m.compileM(c.ligne, pos, lon);
    ASSERT_EQ(ok, c.succes) << messageErreurCompile;
    if (ok) {
      EXPECT_TRUE(messageErreurCompile.empty());
      EXPECT_EQ(m.Ajuste, c.ajuste);
      EXPECT_EQ(m.genreC, c.genre);
      EXPECT_EQ(m.indexX, c.indexX);
      EXPECT_FALSE(m.enTete.empty());
      EXPECT_NE(m.calcul, nullptr);
    } else {
      // A failed compilation leaves the header empty, which tells it from a compiled model.
      EXPECT_TRUE(m.enTete.empty());
      EXPECT_FALSE(messageErreurCompile.empty());
      if (c.message) {
        EXPECT_EQ(messageErreurCompile, c.message);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(lon, c.lon);
      }
    }
  }
}

TEST_F(ModeleTest, ModeleCompileCalculeSesParametres) {
  ASSERT_TRUE(compileModele(1, "y=a*t+b"));
  Tmodele& m = *modeles[1];
  EXPECT_EQ(m.enTete, "y");
  EXPECT_EQ(m.expression, "a*t+b");
  // Quantities are numbered from 0 in the order t, x, y.
  EXPECT_EQ(m.indexY, 2);
  EXPECT_EQ(m.addrY, y);
  // Unknown names in the expression become parameters, numbered from 1 in order of appearance: a
  // is 1, b is 2.
  EXPECT_EQ(NbreParametres[ParamNormal], 2);
  EXPECT_EQ(parametres[rangParam(ParamNormal)][1]->nom, "a");
  EXPECT_EQ(parametres[rangParam(ParamNormal)][2]->nom, "b");
  // Reads only its abscissa besides its parameters.
  EXPECT_TRUE(m.Implicite);
  // One bit for each quantity number: t is read, x is not.
  EXPECT_TRUE(m.depend.test(0));
  EXPECT_FALSE(m.depend.test(1));
  fixeParam(1, 3);
  fixeParam(2, -1);
  t->valeurCourante = 2;
  // The tree reads the current values when evaluated: 3*2 - 1 = 5.
  EXPECT_DOUBLE_EQ(CalculElement(m.calcul), 5);
  // A model reading another variable is not a function of its abscissa alone.
  ASSERT_TRUE(compileModele(2, "y=c*t+x"));
  EXPECT_FALSE(modeles[2]->Implicite);
}

TEST_F(ModeleTest, ErreurSitueeDansLaLigne) {
  int pos = 0, lon = 0;
  // The unknown operator position is given in the whole line.
  EXPECT_FALSE(modeles[1]->compileM("y:=a*t*/b", pos, lon));
  // The header "y:=" fills characters 1 to 3, so an error in the expression must lie beyond them.
  // The exact column is left open.
  EXPECT_GT(pos, 3);
  EXPECT_TRUE(modeles[1]->enTete.empty());
}

TEST_F(ModeleTest, ParametreAjusteParSonInverse) {
  // Opens the analysis before compilation, since it is compileModele that records which parameters
  // are inverted.
  DebutAnalyseInversion();
  ASSERT_TRUE(compileModele(1, "y=t/b"));
  FinAnalyseInversion();
  EXPECT_TRUE(parametreInverse[1]);
  EXPECT_TRUE(parametreInversible[1]);
  EXPECT_FALSE(inversionModifiee);
  ASSERT_EQ(modeles[1]->calcul->TypeElement, TCodeElement::Operateur);
  // The division by b has been rewritten as a product, so parameter 1 now holds 1/b. With 0.5 and
  // t = 4 the tree gives 4*0.5 = 2, the same as 4/2.
  EXPECT_EQ(modeles[1]->calcul->CodeOp, opFois);
  fixeParam(1, 0.5);  // the inverse of 2
  t->valeurCourante = 4;
  EXPECT_DOUBLE_EQ(CalculElement(modeles[1]->calcul), 2);

  // Used otherwise than as a divisor: left alone and no longer invertible.
  RazCompilateur();
  ViderParametres();
  DebutAnalyseInversion();
  ASSERT_TRUE(compileModele(1, "y=t/b+b"));
  FinAnalyseInversion();
  EXPECT_FALSE(parametreInverse[1]);
  EXPECT_FALSE(parametreInversible[1]);
  // The root is now the sum; its left operand t/b is still a division, since b also appears
  // outside a divisor.
  EXPECT_EQ(modeles[1]->calcul->OperG->CodeOp, opDivise);

  // Inverted first, withdrawn later in the same line: the window is told.
  RazCompilateur();
  ViderParametres();
  DebutAnalyseInversion();
  // The term t/b inverts b first, then c*b uses it as a factor and cancels that. The tree must go
  // back to the plain b, and inversionModifiee reports the change.
  ASSERT_TRUE(compileModele(1, "y=t/b+c*b"));
  EXPECT_FALSE(parametreInverse[1]);
  EXPECT_TRUE(inversionModifiee);
  // A numerator parameter is never inverted.
  RazCompilateur();
  ViderParametres();
  DebutAnalyseInversion();
  ASSERT_TRUE(compileModele(1, "y=b/t"));
  EXPECT_FALSE(parametreInverse[1]);
  EXPECT_FALSE(parametreInversible[1]);
}

TEST_F(ModeleTest, DetectionSinusoide) {
  struct Cas {
    const char* ligne;
    bool sinus, cosinus;
    // Parameters are given by name because their numbers depend on the order in which each line
    // introduces them.
    const char *amplitude, *phase, *periode;
  };
  // The sine must have a phase to be recognized: A*sin(w*t) is not. The period or frequency
  // parameter is whichever one multiplies or divides t, so w, T and f all qualify, while 2 and pi
  // are passed over.
  const Cas cas[] = {
      {"y=A*SIN(w*t+phi)", true, false, "A", "phi", "w"},
      {"y=A*sin(w*t+phi)", true, false, "A", "phi", "w"},
      {"y=Um*cos(2*pi*t/T-phi)+b", true, true, "Um", "phi", "T"},
      {"y=A*sin(2*pi*f*t+phi)", true, false, "A", "phi", "f"},
      {"y=A*sin(w*t)", false, false, "A", nullptr, nullptr},
      {"y=a*t+b", false, false, nullptr, nullptr, nullptr},
  };
  // Turns a name of the table into the parameter number given by the last compilation, so it must
  // be called after compileModele.
  auto numero = [](const char* nom) -> int {
    if (!nom) return GrandeurInconnue;
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (parametres[rangParam(ParamNormal)][k]->nom == nom) return k;
    return -1;
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    RazCompilateur();
    ViderParametres();
    DebutAnalyseInversion();
    Tmodele& m = *modeles[1];
    // Cleared first, so that numbers found for the previous line cannot satisfy the checks of this
    // one.
    m.Amplitude = m.Phase = m.PeriodeOuFrequence = GrandeurInconnue;
    ASSERT_TRUE(compileModele(1, c.ligne));
    EXPECT_EQ(m.IsSinusoide, c.sinus);
    if (c.sinus) {
      EXPECT_EQ(m.IsCosinus, c.cosinus);
      EXPECT_EQ(m.Amplitude, numero(c.amplitude));
      EXPECT_EQ(m.Phase, numero(c.phase));
      EXPECT_EQ(m.PeriodeOuFrequence, numero(c.periode));
      // Phase and period are never fitted through their inverse.
      EXPECT_FALSE(parametreInversible[m.Phase]);
      EXPECT_FALSE(parametreInversible[m.PeriodeOuFrequence]);
    }
  }
}

TEST_F(ModeleTest, RecurrenceEtEquationDifferentielle) {
  ASSERT_TRUE(compileModele(1, "x''=-w0^2*x"));
  EXPECT_EQ(modeles[1]->genreC, g_diff2);
  EXPECT_NE(modeles[1]->indexYp, GrandeurInconnue);
  // Stops the test before an invalid number is used as an index into grandeurs.
  ASSERT_TRUE(IndexGrandeurValide(modeles[1]->indexYp));
  EXPECT_EQ(grandeurs[modeles[1]->indexYp], modeles[1]->addrYp);
  // The expression reads x, but x is the unknown of the equation itself, so the model still counts
  // as depending on its abscissa alone.
  EXPECT_TRUE(modeles[1]->Implicite);
}

TEST_F(ModeleTest, ResidusSuiventLesDonnees) {
  ASSERT_TRUE(compileModele(1, "y=a*t+b"));
  Tmodele& m = *modeles[1];
  const double theo[5] = {0.5, 2.5, 3.0, 6.5, 8.0};
  page->ValeurTheorique[1].assign(5, 0.0);
  for (int i = 0; i < 5; ++i) page->ValeurTheorique[1][i] = theo[i];
  // Debut and Fin are both included: 1 to 4 keeps four of the five points.
  page->Debut[1] = 1;
  page->Fin[1] = 4;
  m.NbreParamModele = 2;
  m.CalculResidu(1);
  const TcalculStatistiqueResidu& r = m.ResiduStat;
  ASSERT_TRUE(r.StatOK);
  EXPECT_EQ(r.Nbre(), 4);
  EXPECT_EQ(r.NbreParam(), 2);
  EXPECT_FALSE(r.avecIncertY);
  for (int j = 0; j < 4; ++j) {
    // A residual is the measured value minus the theoretical one, and entry 0 is the point at
    // Debut, hence the shift by one. For j = 0 it is 2 - 2.5 = -0.5.
    EXPECT_DOUBLE_EQ(r.Residus[j], 2.0 * (j + 1) - theo[j + 1]) << j;
    EXPECT_DOUBLE_EQ(r.X[j], j + 1) << j;
  }
  // Two points only: no statistics.
  page->Debut[1] = 3;
  m.CalculResidu(1);
  EXPECT_FALSE(m.ResiduStat.StatOK);
}

TEST_F(ModeleTest, ResidusAvecIncertitudes) {
  ASSERT_TRUE(compileModele(1, "y=a*t+b"));
  Tmodele& m = *modeles[1];
  // Only y, quantity 2, is given uncertainties here; t has none, so avecIncertX must stay false.
  page->IncertVar[2].assign(page->NmesMax + 1, 0.25);
  page->ValeurTheorique[1].assign(5, 0.0);
  page->Debut[1] = 0;
  page->Fin[1] = 4;
  m.CalculResidu(1);
  ASSERT_TRUE(m.ResiduStat.avecIncertY);
  EXPECT_FALSE(m.ResiduStat.avecIncertX);
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(m.ResiduStat.incertitudesY[j], 0.25);
  // The theoretical values are 0, so the residual of point 2 is y itself, 4, and dividing by its
  // uncertainty gives 16.
  EXPECT_DOUBLE_EQ(m.ResiduStat.ResidusNormalises[2], 4.0 / 0.25);
}

TEST_F(ModeleTest, Chi2PermisNeModifieRien) {
  ASSERT_TRUE(compileModele(1, "y=a*t+b"));
  Tmodele& m = *modeles[1];
  // y without uncertainty: no chi-square.
  page->IncertVar[2].assign(page->NmesMax + 1, NaNd);
  page->IncertVar[0].assign(page->NmesMax + 1, NaNd);
  EXPECT_FALSE(m.chi2Permis());
  // y with uncertainties, t experimental without any: permitted, and t's
  // uncertainty column is left as it was.
  page->IncertVar[2].assign(page->NmesMax + 1, 0.1);
  EXPECT_TRUE(m.chi2Permis());
  // Asking for the permission must not fill in the missing uncertainties of t, so the first and
  // last points are still NaN.
  EXPECT_TRUE(std::isnan(page->IncertVar[0][0]));
  EXPECT_TRUE(std::isnan(page->IncertVar[0][4]));
  // A computed quantity without uncertainty forbids it.
  std::vector<std::string> feuille = {"z=2*t"};
  ASSERT_TRUE(CompileFeuille(feuille).succes);
  lie(1);
  // y gets its uncertainties again after the sheet is compiled, so that the refusal below can only
  // come from z, computed from t, which has none.
  page->IncertVar[2].assign(page->NmesMax + 1, 0.1);
  page->IncertVar[0].assign(page->NmesMax + 1, NaNd);
  RazCompilateur();
  ASSERT_TRUE(compileModele(2, "y=a*z"));
  EXPECT_FALSE(modeles[2]->chi2Permis());
}

TEST_F(ModeleTest, ModeleParametresGraphe) {
  Tmodele& m = *modelesGlb[1];
  ASSERT_EQ(m.GenreParam, ParamGlb);
  Tgrandeur* k = G(AjouteExperimentale("k", Constante));
  ASSERT_NE(k, nullptr);
  int pos = 0, lon = 0;
  ASSERT_TRUE(m.compileM("y=a*k", pos, lon)) << messageErreurCompile;
  // In the parameters space the abscissa is a constant, with one value per page, instead of a
  // measured variable.
  EXPECT_EQ(m.indexX, indexDeGrandeur(k));
  // The new parameter a is counted with the global ones, ParamGlb, not with those of the page
  // models.
  EXPECT_EQ(NbreParametres[ParamGlb], 1);
  // Only functions in the parameters space.
  EXPECT_FALSE(m.compileM("x'=-a*x", pos, lon));
  EXPECT_EQ(messageErreurCompile, messageFonctionParam);
}

TEST_F(ModeleTest, ValeursDeRecurrencePourLEvaluateur) {
  NbreModele = 2;
  ASSERT_TRUE(compileModele(1, "y=a*t"));
  ASSERT_TRUE(compileModele(2, "x=a*t"));
  EXPECT_EQ(modeleEulerDe(y), 1);
  EXPECT_EQ(modeleEulerDe(x), 2);
  // No model has t on its left side, so the search gives -1.
  EXPECT_EQ(modeleEulerDe(t), -1);
  // The pointer leads into the model itself, so a value written through it is the one the model
  // holds. A number beyond the existing models gives null.
  EXPECT_EQ(valeurYEulerModele(2), &modeles[2]->valeurYEuler);
  EXPECT_EQ(valeurYEulerModele(5), nullptr);
}
