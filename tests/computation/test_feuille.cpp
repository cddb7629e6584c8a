// Calculation sheet: compile of whole sheets (units, derivative, smoothing,
// statistics, loops, differential equations), loop headers, older syntax,
// error messages and positions, the Fourier axis.
#include <limits>
#include <numbers>

#include "computation/aide_feuille.h"
#include "computation/systdiff.h"

namespace {

constexpr double h = 0.01;

}  // namespace

// The sheet of a falling body: units, a derivative, a smoothing, a whole
// column statistic, a for loop and a second-order differential equation,
// each column checked against its closed form.
TEST_F(FeuilleTest, FeuilleCompleteCalculeChaqueColonne) {
  const int n = 201;
  Tpage* p = pageTX(n, h, [](double t) { return 4.9 * t * t; });
  const TresultatFeuille r = compile({
      "",
      "' chute libre",
      "v=diff(x,t)",
      "lc=LISSEC(x,2)",
      "m=MOY(x)",
      "w=2_rad/s",
      "y''=-w^2*y",
      "for i:=1 to Npoints-1 do",
      "z=z[i-1]+1",
      "end",
      "q=2*x+3",
      "",
      "",
      "",
  });
  ASSERT_TRUE(r.succes) << r.message << " line " << r.ligne;
  // y0 and y'0 were created as constants of the page: give them values.
  ASSERT_NE(Q("y0"), nullptr);
  const int iy0 = indexDe("y0");
  const int iyp0 = IndexNom("y'0") < NbreGrandeurs ? IndexNom("y'0") : IndexNom("y'[0]");
  ASSERT_LT(iyp0, NbreGrandeurs);
  p->ValeurConst[iy0] = 1;
  p->ValeurConst[iyp0] = 0;
  RecalculGeneral();

  // v = d(4.9 t²)/dt = 9.8 t (a degree-2 window is exact on a parabola).
  for (int k = 2; k < n - 2; ++k) EXPECT_NEAR(val(p, "v", k), 9.8 * k * h, 1e-9) << k;
  EXPECT_TRUE(memesDimensions(*Q("v"), {1, 0, -1}));
  EXPECT_TRUE(Q("v")->Correct);
  // Centred mean over 5 points of 4.9 t²: 4.9 (t² + 2h²).
  for (int k = 2; k < n - 2; ++k)
    EXPECT_NEAR(val(p, "lc", k), 4.9 * (k * h * k * h + 2 * h * h), 1e-12) << k;
  EXPECT_TRUE(memesDimensions(*Q("lc"), {1}));
  // Mean of 4.9 (k h)², k = 0..200: 4.9 h² 200·401/6.
  const int im = indexDe("m");
  EXPECT_EQ(Q("m")->genreG, Constante);
  EXPECT_NEAR(p->ValeurConst[im], 4.9 * h * h * 200.0 * 401.0 / 6.0, 1e-12);
  EXPECT_TRUE(memesDimensions(*Q("m"), {1}));
  // y'' = -4 y, y(0) = 1, y'(0) = 0: cos 2t (RK4, step 0.01).
  for (int k = 0; k < n; ++k) EXPECT_NEAR(val(p, "y", k), std::cos(2 * k * h), 1e-7) << k;
  EXPECT_NEAR(val(p, "y'", n - 1), -2 * std::sin(2 * (n - 1) * h), 1e-7);
  // The loop counts the rows from the first.
  for (int k = 2; k < n; ++k) EXPECT_DOUBLE_EQ(val(p, "z", k) - val(p, "z", k - 1), 1) << k;
  // Quantities after the system are computed.
  for (int k = 0; k < n; k += 20) EXPECT_DOUBLE_EQ(val(p, "q", k), 2 * 4.9 * k * h * k * h + 3);
  // q = 2x+3 adds a number to metres: the number is in metres too.
  EXPECT_TRUE(Q("q")->Correct);
  EXPECT_TRUE(memesDimensions(*Q("q"), {1}));
  // Trailing empty lines shrunk to one, leading ones dropped.
  EXPECT_TRUE(r.lignesModifiees);
}

// Units of the inference rules, each line on its own.
TEST_F(FeuilleTest, UnitesInferees) {
  pageTX(5, 1, [](double t) { return t + 1; });
  G(AjouteExperimentale("A", Variable))->setNomUnite("m^2");
  struct Cas {
    const char* ligne;
    bool correct;
    std::initializer_list<int> dim;
  };
  const Cas cas[] = {
      {"v=x/t", true, {1, 0, -1}},   {"b=2*x", true, {1}},
      {"c=x^2", true, {2}},          {"r=A^0.5", true, {1}},
      {"s=sin(x)", true, {}},        {"e=x+2", true, {1}},
      {"g=x^1.5", false, {}},        {"k=x^t", false, {}},
      {"d=SQRT(A*x)", false, {}},    {"o=SQR(SQRT(A))", true, {2}},
      {"f=1/t", true, {0, 0, -1}},   {"u=IF(t>1,x,2*x)", true, {1}},
      {"a=IF(t>1,x,t)", false, {}},  {"n=RAND(1)*x+x", true, {1}},
  };
  for (const Cas& c : cas) {
    const TresultatFeuille r = compile({c.ligne});
    ASSERT_TRUE(r.succes) << c.ligne << " : " << r.message;
    const std::string nom = std::string(c.ligne).substr(0, std::string(c.ligne).find('='));
    const Tgrandeur* g = Q(nom);
    ASSERT_NE(g, nullptr) << c.ligne;
    EXPECT_EQ(g->Correct, c.correct) << c.ligne;
    if (c.correct) { EXPECT_TRUE(memesDimensions(*g, c.dim)) << c.ligne; }
  }
  // An arc tangent is an angle of the current mode.
  ASSERT_TRUE(compile({"ang=atan(x)"}).succes);
  EXPECT_EQ(Q("ang")->sansDim, tuRadian);
  // A typed unit after "_" (a comment after it is not part of the unit).
  ASSERT_TRUE(compile({"y=2*t_cm 'en centimètres"}).succes);
  EXPECT_EQ(Q("y")->nomUnite(), "cm");
  EXPECT_TRUE(Q("y")->UniteDonnee);
}

// A row that fails gives NaN on that row only; a derivative of a column
// with NaN rows is NaN on exactly those rows.
TEST_F(FeuilleTest, EchecsDeLigneLocaux) {
  const int n = 12;
  Tpage* p = pageTX(n, 0.5, [](double t) { return t * t; });
  p->ValeurVar[1][6] = NaNd;
  ASSERT_TRUE(compile({"r=7 MOD (i-3)", "v=DIFF(x,t)"}).succes);
  for (int k = 0; k < n; ++k) {
    if (k == 3)
      EXPECT_TRUE(std::isnan(val(p, "r", k)));
    else
      EXPECT_DOUBLE_EQ(val(p, "r", k), std::fmod(7.0, k - 3.0)) << k;
  }
  for (int k = 2; k < n - 2; ++k) {
    if (k == 6)
      EXPECT_TRUE(std::isnan(val(p, "v", k)));
    else
      EXPECT_NEAR(val(p, "v", k), 2 * 0.5 * k, 1e-9) << k;
  }
}

// Loop headers: accepted forms and each message of a refused one.
TEST_F(FeuilleTest, EnTetesDeBoucle) {
  pageTX(5, 1, [](double t) { return t; });
  DebutCompilation();
  int pos = 0, lon = 0;
  ASSERT_TRUE(CompileBoucleFor("for i:=1 to Npoints-2 do begin", pos, lon)) << messageErreurCompile;
  ASSERT_EQ(listeBoucles.size(), 1u);
  EXPECT_EQ(listeBoucles[0]->PvariabI, grandeurs[IndexNumeroLigne]);
  AffecteLigne(0);
  grandeurs[IndexNpoints]->valeurCourante = 5;
  EXPECT_DOUBLE_EQ(CalculElement(listeBoucles[0]->Istart), 1);
  EXPECT_DOUBLE_EQ(CalculElement(listeBoucles[0]->Iend), 3);
  EXPECT_TRUE(boucleOuverte);
  EXPECT_TRUE(FinBoucleFor());
  EXPECT_FALSE(boucleOuverte);
  const int avant = NbreGrandeurs;
  ASSERT_TRUE(CompileBoucleFor("for k:=0 to 10 do", pos, lon)) << messageErreurCompile;
  ASSERT_EQ(NbreGrandeurs, avant + 1);
  EXPECT_EQ(Q("k")->genreG, indiceBoucle);
  EXPECT_DOUBLE_EQ(CalculElement(listeBoucles[1]->Iend), 10);
  ASSERT_TRUE(CompileBoucleFor("for i=-(2+3) to 10 DO", pos, lon)) << messageErreurCompile;
  EXPECT_DOUBLE_EQ(CalculElement(listeBoucles[2]->Istart), -5);
  // A bound beyond the doubles reads as the formulas read it: +infinity.
  ASSERT_TRUE(CompileBoucleFor("for i:=1 to 1" + std::string(400, '0') + " do", pos, lon)) << messageErreurCompile;
  EXPECT_EQ(CalculElement(listeBoucles[3]->Iend), std::numeric_limits<double>::infinity());

  struct Cas {
    const char* ligne;
    const char* message;
    int pos;
  };
  const Cas refus[] = {
      {"for i:=1.5 to 3 do", messageSyntaxeBoucle, 9},
      {"for i:1 to 3 do", messageSyntaxeBoucle, 6},
      {"for i:=1 to 3", messageSyntaxeBoucle, 0},
      {"for i:=1 to 3 do x", messageSyntaxeBoucle, 18},
      {"for i:=1 jusque 3 do", messageSyntaxeBoucle, 10},
      {"for i:=(1 to 3 do", "Manque )", 11},
      {"for i:=) to 3 do", "Expression vide", 8},
      {"for i:= to 3 do", "Erreur interne", 0},
      {"for i:=n to 3 do", "Erreur interne", 0},
      {"for i:=1+(1+(1+(1+(1+(1+(1+(1+(1+1)))))))) to 3 do", "Expression trop compliquée", 0},
      {"for i:=1 to 3# do", "Caractère interdit", 14},
      {"for abcdefghijabcdefghijabcdefghijabc:=1 to 3 do", "Identificateur trop long", 0},
      {"for 2x:=1 to 3 do", messageSyntaxeBoucle, 0},
  };
  const std::size_t boucles = listeBoucles.size();
  const int grandeursAvant = NbreGrandeurs;
  for (const Cas& c : refus) {
    EXPECT_FALSE(CompileBoucleFor(c.ligne, pos, lon)) << c.ligne;
    EXPECT_EQ(messageErreurCompile, c.message) << c.ligne;
    if (c.pos) { EXPECT_EQ(pos, c.pos) << c.ligne; }
    EXPECT_EQ(listeBoucles.size(), boucles) << c.ligne;
    EXPECT_EQ(NbreGrandeurs, grandeursAvant) << c.ligne;
  }
  // A loop variable that names an existing quantity is refused by the name rules.
  EXPECT_FALSE(CompileBoucleFor("for x:=1 to 3 do", pos, lon));
  EXPECT_EQ(messageErreurCompile, "Nom interdit (déjà existant) : x");
  // Closing with no loop open changes nothing.
  for (Pelement& e : listeBoucles) LibereElement(e);
  listeBoucles.clear();
  EXPECT_FALSE(FinBoucleFor());
  FinCompilation();
}

TEST_F(FeuilleTest, ConversionSyntaxeAncienne) {
  struct Cas {
    const char* avant;
    const char* apres;
    bool change;
  };
  const Cas cas[] = {
      {"y=BRUIT(0.1)", "y=Noise(0.1)", true},
      {"y=bruit(0.1,2)", "y=Noise(0.1)", true},
      {"y=NOISE(0.1,2)+1", "y=NOISE(0.1)+1", true},
      {"y=NOISE(0.1)", "y=NOISE(0.1)", false},
      {"y=TRIANGLE(50)", "y=TRIANGLE(t,50)", true},
      {"y=creneau(50,0.2)", "y=creneau(t,50,0.2)", true},
      {"y=CRENEAU(t,50)", "y=CRENEAU(t,50)", false},
      {"y=CRENEAU(t,50,0.5)", "y=CRENEAU(t,50,0.5)", false},
      {"y=2*x", "y=2*x", false},
  };
  std::string l = "y=BRUIT(1)";
  EXPECT_FALSE(ConvertitSyntaxe(l));  // no variable yet
  pageTX(3, 1, [](double t) { return t; });
  for (const Cas& c : cas) {
    std::string s = c.avant;
    EXPECT_EQ(ConvertitSyntaxe(s), c.change) << c.avant;
    EXPECT_EQ(s, c.apres) << c.avant;
  }
}

// Messages of the sheet, the failing span, and what is kept after a failure.
TEST_F(FeuilleTest, ErreursDeFeuille) {
  pageTX(4, 1, [](double t) { return t; });
  struct Cas {
    std::vector<std::string> lignes;
    const char* message;
    int ligne;
    int position;  // offset in the sheet
    int longueur;
    int contexte;
  };
  const Cas cas[] = {
      {{"'=2"}, nullptr, -1, 0, 0, 0},  // a comment
      {{"a=1", "'=2", "' =2", "\"=3"}, messagePasDeNom, 3, 13, 1, 0},
      {{"a=2*t", "end"}, messageEndSansBoucle, 1, 6, 3, 0},
      {{"y[i+1]=y[i]+1"}, messageSyntaxeRecurrence, 0, 0, 6, contexteAideRecurrence},
      {{"b=t", "c=2*+"}, "Deux opérateurs à la suite : *+", 1, 4 + 4, 1, 0},
      {{"é=3"}, "Un nom doit commencer par une lettre", 0, 0, 1, 0},
  };
  for (const Cas& c : cas) {
    auto lignes = c.lignes;
    const TresultatFeuille r = CompileFeuille(lignes);
    if (!c.message) {
      EXPECT_TRUE(r.succes);
      continue;
    }
    ASSERT_FALSE(r.succes) << c.lignes.back();
    EXPECT_EQ(r.message, c.message) << c.lignes.back();
    EXPECT_EQ(messageErreurCompile, c.message);
    EXPECT_EQ(r.ligne, c.ligne) << c.lignes.back();
    if (c.ligne >= 0 && c.position) { EXPECT_EQ(r.position, c.position) << c.lignes.back(); }
    EXPECT_EQ(r.longueur, c.longueur) << c.lignes.back();
    EXPECT_EQ(r.contexteAide, c.contexte) << c.lignes.back();
  }
  // Earlier lines stay compiled; the failing line leaves nothing behind.
  std::vector<std::string> l = {"a=2*t", "y''=bidule", "b=3"};
  const int exp = NbreGrandeurs;
  const TresultatFeuille r = CompileFeuille(l);
  EXPECT_FALSE(r.succes);
  EXPECT_NE(Q("a"), nullptr);
  EXPECT_EQ(Q("y"), nullptr);
  EXPECT_EQ(Q("y'"), nullptr);
  EXPECT_EQ(Q("b"), nullptr);
  EXPECT_EQ(NbreGrandeurs, exp + 1);
  // A calculator line compiles in the scratch quantity.
  l = {"2*pi"};
  EXPECT_TRUE(CompileFeuille(l).succes);
  EXPECT_EQ(NbreGrandeurs, exp);
  // Operator words stay operators once the blanks are removed.
  l = {"z = t AND x", "w = t MOD 3"};
  ASSERT_TRUE(CompileFeuille(l).succes) << messageErreurCompile;
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("w")][2], 2);
}

// An initial value declares its quantity; left undefined it is reported.
TEST_F(FeuilleTest, DeclarationAnticipee) {
  Tpage* p = pageTX(6, 1, [](double t) { return t; });
  TresultatFeuille r = compile({"u[0]=1"});
  EXPECT_TRUE(r.succes);
  EXPECT_TRUE(r.predefinieRestante);
  EXPECT_EQ(messageErreurCompile, messagePredefinie);
  ASSERT_NE(Q("u"), nullptr);
  EXPECT_EQ(Q("u")->fonct.genreC, g_forward);
  r = compile({"u[0]=1", "u=u[i-1]*2"});
  ASSERT_TRUE(r.succes) << r.message;
  EXPECT_FALSE(r.predefinieRestante);
  EXPECT_EQ(Q("u")->fonct.genreC, g_euler);
  EXPECT_EQ(indexDe("u"), NbreGrandeurs - 1);
  for (int k = 1; k < 6; ++k) EXPECT_DOUBLE_EQ(val(p, "u", k), 2 * val(p, "u", k - 1)) << k;
}

// A sheet compiled again keeps each quantity's settings through the ring of
// removed quantities; parameters warn once.
TEST_F(FeuilleTest, RecompilationGardeLesReglages) {
  pageTX(4, 1, [](double t) { return t; });
  std::vector<std::string> l = {"y=3*x"};
  ASSERT_TRUE(CompileFeuille(l).succes);
  Q("y")->IncertCalcB.expression = "0.1";
  Q("y")->FormatU = fExponent;
  Q("y")->PrecisionU = 7;
  Q("y")->UniteGraphe = "km";
  ASSERT_TRUE(CompileFeuille(l).succes);
  EXPECT_EQ(Q("y")->IncertCalcB.expression, "0.1");
  EXPECT_EQ(Q("y")->FormatU, fExponent);
  EXPECT_EQ(Q("y")->PrecisionU, 7);
  EXPECT_EQ(Q("y")->UniteGraphe, "km");
}

// With unit prefixes taken into account a document constant of 5 ms is
// computed as 0.005 s.
TEST_F(FeuilleTest, ConstanteDocumentPrefixee) {
  pageTX(3, 1, [](double t) { return t; });
  UniteSI = true;
  ASSERT_TRUE(compile({"c=5_ms"}).succes);
  const Tgrandeur* c = Q("c");
  EXPECT_EQ(c->genreG, ConstanteGlb);
  EXPECT_NEAR(static_cast<double>(c->valeurCourante), 0.005, 1e-15);
  EXPECT_EQ(c->puissance, 0);
  EXPECT_TRUE(memesDimensions(*c, {0, 0, 1}));
  EXPECT_EQ(c->nomUnite(), "s");
}

// Axis of frequencies: 1000 points 1 ms apart give 512 values 1 Hz apart;
// a page of 0 or 1 point gives none (and reads nothing).
TEST_F(FeuilleTest, AxeFrequences) {
  Tpage* p = pageTX(1000, 0.001, [](double t) { return t; });
  ASSERT_TRUE(compile({}).succes);
  AffecteNbreFFT(*p);
  EXPECT_EQ(p->NbreFFT, 512);
  EXPECT_NEAR(p->PeriodeFFT, 1.0, 1e-12);
  EXPECT_NEAR(grandeurs[IndexFrequence]->valeur[3], 3.0, 1e-9);
  EXPECT_TRUE(memesDimensions(*grandeurs[IndexFrequence], {0, 0, -1}));
  for (int n : {0, 1}) {
    p->setNmes(n);
    AffecteNbreFFT(*p);
    EXPECT_EQ(p->NbreFFT, 0) << n;
    EXPECT_EQ(p->finFFT, n - 1);
  }
}

// Kinds of SOLVE by what they read; a per-page constant is stored on its
// page, a document constant in its current value; a page of no point.
TEST_F(FeuilleTest, GenresEtPagesVides) {
  Tpage* p1 = pageTX(4, 1, [](double t) { return t; });
  Tpage* p2 = pageTX(3, 1, [](double t) { return 10 * t; });
  G(AjouteExperimentale("c", Constante));
  p1->ValeurConst[2] = 2;
  p2->ValeurConst[2] = 3;
  Tpage* vide = nouvellePage(0);
  ASSERT_TRUE(compile({"k=1.5", "m=MOY(x)", "s1=SOLVE(s1^2-c,0,10)", "s2=SOLVE(s2-x,-100,100)",
                       "s3=SOLVE(s3^3-8,0,10)"})
                  .succes)
      << messageErreurCompile;
  EXPECT_EQ(Q("s1")->genreG, Constante);
  EXPECT_EQ(Q("s2")->genreG, Variable);
  EXPECT_EQ(Q("s3")->genreG, ConstanteGlb);
  EXPECT_NEAR(static_cast<double>(Q("s3")->valeurCourante), 2, 1e-6);
  EXPECT_NEAR(p1->ValeurConst[indexDe("s1")], std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(p2->ValeurConst[indexDe("s1")], std::sqrt(3.0), 1e-6);
  EXPECT_NEAR(val(p2, "s2", 2), 20, 1e-6);
  EXPECT_DOUBLE_EQ(p1->ValeurConst[indexDe("m")], 1.5);
  EXPECT_DOUBLE_EQ(p2->ValeurConst[indexDe("m")], 10);
  EXPECT_TRUE(std::isnan(vide->ValeurConst[indexDe("m")]));
  EXPECT_DOUBLE_EQ(static_cast<double>(Q("k")->valeurCourante), 1.5);
}
