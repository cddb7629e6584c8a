// Calculation sheets a careless user may write: formula lines too long or too
// deeply nested (a sheet error, the document kept), the unit of SQR(SQRT(e)),
// and a differential equation whose initial value comes on a later line.
#include <string>

#include "computation/aide_feuille.h"

namespace {

std::string chaine(const std::string& terme, const std::string& op, int n) {
  std::string s = terme;
  for (int k = 1; k < n; ++k) s += op + terme;
  return s;
}

std::string parentheses(int n) { return std::string(n, '(') + "x" + std::string(n, ')'); }

TEST_F(FeuilleTest, LignesTropCompliquees) {
  Tpage* p = pageTX(4, 1, [](double t) { return t + 1; });
  std::string sinus;
  for (int k = 0; k < 50000; ++k) sinus += "SIN(";
  for (const std::string& ligne : {"y=" + chaine("x", "+", 15000), "y=" + chaine("x", "*", 20000),
                                   "y=" + parentheses(25000), "y=" + sinus + "x"}) {
    const TresultatFeuille r = compile({"z=2*x", ligne, "w=z+1"});
    EXPECT_FALSE(r.succes);
    EXPECT_EQ(r.message, "Expression trop compliquée");
    EXPECT_EQ(r.ligne, 1);
    // The line before the faulty one is compiled and computed.
    ASSERT_NE(Q("z"), nullptr);
    EXPECT_DOUBLE_EQ(val(p, "z", 2), 6.0);
    EXPECT_EQ(Q("y"), nullptr);
  }
  const TresultatFeuille r = compile({"y=" + chaine("x", "+", 1000)});
  ASSERT_TRUE(r.succes) << r.message;
  EXPECT_DOUBLE_EQ(val(p, "y", 1), 2000.0);
}

// SQR(SQRT(e)) has e's unit; SQRT of a unit with an odd exponent stays
// incorrect.
TEST_F(FeuilleTest, UniteDuCarreDUneRacine) {
  pageTX(4, 1, [](double t) { return t + 1; });
  ASSERT_TRUE(compile({"a=SQR(SQRT(x))", "b=SQRT(x)^2", "c=SQRT(x)", "d=SQRT(x*x)",
                       "e=SQR(SQRT(x/t))"})
                  .succes)
      << messageErreurCompile;
  for (const char* nom : {"a", "b"}) {
    ASSERT_NE(Q(nom), nullptr);
    EXPECT_TRUE(Q(nom)->Correct) << nom;
    EXPECT_TRUE(memesDimensions(*Q(nom), {1})) << nom;
    EXPECT_EQ(Q(nom)->nomUnite(), "m") << nom;
  }
  EXPECT_FALSE(Q("c")->Correct);
  EXPECT_TRUE(Q("d")->Correct);
  EXPECT_TRUE(memesDimensions(*Q("d"), {1}));
  EXPECT_TRUE(Q("e")->Correct);
  EXPECT_TRUE(memesDimensions(*Q("e"), {1, 0, -1}));
}

}  // namespace

namespace {

// v' = -v written before v[0] = 1: the initial value is taken whatever its
// line, as when it comes first.
TEST_F(FeuilleTest, ValeurInitialeApresLEquation) {
  Tpage* p = pageTX(11, 0.1, [](double t) { return t; });
  for (const auto& lignes : {std::vector<std::string>{"v[0]=1", "v'=-v"},
                             std::vector<std::string>{"v'=-v", "v[0]=1"}}) {
    const TresultatFeuille r = compile(lignes);
    ASSERT_TRUE(r.succes) << r.message;
    ASSERT_NE(Q("v"), nullptr);
    EXPECT_NEAR(val(p, "v", 0), 1.0, 1e-12) << lignes[0];
    EXPECT_NEAR(val(p, "v", 10), std::exp(-1.0), 1e-4) << lignes[0];
    EXPECT_EQ(MessageValeurManquante(*p), "") << lignes[0];
  }
  // No initial value at all: the message asks for one.
  ASSERT_TRUE(compile({"v'=-v"}).succes);
  EXPECT_EQ(MessageValeurManquante(*p), messageValeurInitiale);
}

}  // namespace
