// The fit's evaluation by blocks of rows against the row by row evaluation:
// the same values to the bit (NaN and infinities included), and fits that
// end on the same parameters, uncertainties, model values and faulty
// points.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "document/evaluateur.h"
#include "modelling/aide_modelisation.h"
#include "modelling/evaluationajustement.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Abscissae over three blocks (the last one partial), with the values that
// make operators and functions fail sprinkled in.
std::vector<double> abscisses(int n) {
  std::vector<double> x = suite(n, -3, 0.01);
  const std::vector<std::pair<int, double>> speciaux = {
      {0, NaN},    {7, Inf},      {8, -Inf},     {300, 0},   {301, -0.0}, {511, 1e308},
      {512, -1e308}, {513, 4.9e-324}, {700, NaN}, {1023, Inf}, {1099, -1}};
  for (const auto& [i, v] : speciaux)
    if (i < n) x[static_cast<std::size_t>(i)] = v;
  return x;
}

class EvaluationAjustementTest : public ModelisationTest {
protected:
  void TearDown() override {
    TevaluationAjustement::ParBlocs(true);
    ModelisationTest::TearDown();
  }
};

struct CasArbres {
  const char* modele;
  std::vector<std::pair<std::string, double>> parametres;
};

// What a fit leaves, to be compared between both evaluations.
struct Issue {
  std::vector<std::uint64_t> valeurs;  // parameters, uncertainties, model values, flags
  std::vector<std::pair<std::string, int>> erreurs;
};

}  // namespace

// Every tree (the model, its derivatives) at every row of the page, by
// blocks and by AffecteLigne then CalculElement.
TEST_F(EvaluationAjustementTest, ValeursDesBlocsCellesDeLaMarcheLigneParLigne) {
  const std::vector<CasArbres> cas = {
      {"y=a*exp(-x/b)*cos(c*x)+d", {{"a", 3}, {"b", 8}, {"c", 3.9}, {"d", 0.5}}},
      {"y=a*exp(-x/b)*cos(c*x)+d", {{"a", 3}, {"b", 0}, {"c", Inf}, {"d", NaN}}},
      {"y=a*sqrt(x-b)+c*ln(x)", {{"a", 2}, {"b", -1}, {"c", 0.5}}},
      {"y=a/(x-b)+c^2*x^3", {{"a", 1}, {"b", 0.5}, {"c", 1e200}}},
      {"y=a*x^c+b*abs(x)", {{"a", 1.5}, {"b", 2}, {"c", 0.7}}},
      {"y=a*x^2+b*sin(x)^2+c/x", {{"a", 1}, {"b", -2}, {"c", 1e-310}}},
      // Sine and cosine of one operand are computed together.
      {"y=a*sin(b*x)+c*cos(b*x)", {{"a", 1}, {"b", 1e5}, {"c", 2}}},
      {"y=IF(x>1,a*x,b*x*x)+c", {{"a", 2}, {"b", 3}, {"c", 1}}},
      // MOD by zero raises: the block is refused, the rows are walked.
      {"y=a*x+((x)MOD(b))", {{"a", 2}, {"b", 0}}},
  };
  const int n = 1100;
  const std::vector<double> x = abscisses(n);
  pageDe({"x", "y"}, {"", ""}, {x, std::vector<double>(n, 1.0)});
  for (const CasArbres& c : cas) {
    SCOPED_TRACE(c.modele);
    modele({c.modele}, c.parametres);
    Tpage& p = *pages[pageCourante];
    p.AffecteConstParam(true);
    p.AffecteVariableP(false);
    const int np = NbreParametres[ParamNormal];
    std::vector<const Telement*> arbres = {modeles[1]->calcul};
    for (int k = 1; k <= np; ++k) arbres.push_back(mod->derf.dfdp[1][k]);
    arbres.push_back(nullptr);
    TevaluationAjustement ev;
    ASSERT_TRUE(ev.construit(arbres));
    ev.prepare();
    const std::uint32_t tous = (std::uint32_t{1} << arbres.size()) - 1;
    for (int debut = 0; debut < n; debut += TailleBlocLignes) {
      const int m = std::min(TailleBlocLignes, n - debut);
      bool leve = false;
      try {
        ev.calcule(debut, m, tous);
      } catch (const std::exception&) {
        leve = true;
      }
      if (leve) {
        // Some row of the block raises in the row walk.
        bool nan = false;
        for (int r = 0; r < m && !nan; ++r) {
          AffecteLigne(debut + r);
          nan = std::isnan(CalculElement(arbres[0]));
        }
        EXPECT_TRUE(nan) << "bloc " << debut;
        continue;
      }
      for (std::size_t t = 0; t < arbres.size(); ++t) {
        const double* v = ev.valeurs(static_cast<int>(t));
        bool finis = true;
        for (int r = 0; r < m; ++r) {
          AffecteLigne(debut + r);
          const double attendu = arbres[t] ? CalculElement(arbres[t]) : NaN;
          finis = finis && std::isfinite(attendu);
          ASSERT_EQ(bits(v[r]), bits(attendu))
              << "arbre " << t << ", ligne " << debut + r << " (x = " << x[debut + r]
              << "): " << v[r] << " au lieu de " << attendu;
        }
        EXPECT_EQ(ev.finis(static_cast<int>(t)), finis) << "arbre " << t;
      }
    }
  }
}

// Trees that cannot go by blocks are refused (the fit walks the rows).
TEST_F(EvaluationAjustementTest, ArbresRefuses) {
  pageDe({"x", "y"}, {"", ""}, {suite(10, 0, 1), suite(10, 0, 1)});
  modele({"y=a*x+b*RAND(1)"}, {{"a", 1}, {"b", 1}});
  TevaluationAjustement ev;
  EXPECT_FALSE(ev.construit({modeles[1]->calcul}));
  EXPECT_FALSE(ev.construit());
}

// The same fits by blocks and row by row: the same results to the bit.
TEST_F(EvaluationAjustementTest, AjustementsIdentiquesParBlocsEtLigneParLigne) {
  struct Cas {
    const char* nom;
    const char* modele;
    std::vector<std::pair<std::string, double>> depart;
    // y at row i and x (z: a third column)
    double (*y)(int i, double x);
    double (*z)(int i);
    bool chi2;
  };
  const std::vector<Cas> cas = {
      {"sinusoïde amortie", "y=a*exp(-x/b)*cos(c*x)+d", {{"a", 2.5}, {"b", 6}, {"c", 3.8}, {"d", 0}},
       [](int i, double x) { return 3 * std::exp(-x / 8) * std::cos(3.9 * x) + 0.5 + 0.01 * ((i * 7) % 5 - 2); },
       [](int) { return 1.0; }, false},
      {"avec chi2 et incertitude sur x", "y=a*exp(-x/b)+c", {{"a", 1}, {"b", 3}, {"c", 0}},
       [](int i, double x) { return 2 * std::exp(-x / 4) + 0.1 + 0.001 * (i % 3); },
       [](int) { return 1.0; }, true},
      // sqrt(x-z) fails at one row of the second block only.
      {"un point faux", "y=a*sqrt(x-z)+b", {{"a", 1}, {"b", 0}},
       [](int i, double x) { return 2 * std::sqrt(std::max(x, 0.0)) + 1 + 0.001 * (i % 4); },
       [](int i) { return i == 700 ? 1e9 : 0.0; }, false},
      {"deux points faux", "y=a*sqrt(x-z)+b", {{"a", 1}, {"b", 0}},
       [](int, double x) { return 2 * std::sqrt(std::max(x, 0.0)) + 1; },
       [](int i) { return (i == 700 || i == 900) ? 1e9 : 0.0; }, false},
      // MOD by zero raises at one row of the model: that block goes row by
      // row.
      {"division entière par zéro", "y=a*x+b+((x)MOD(z))", {{"a", 1}, {"b", 0}},
       [](int, double x) { return 2 * x + 1; }, [](int i) { return i == 600 ? 0.0 : 1e6; }, false},
      {"condition", "y=IF(x>2,a*x,b*x)+c", {{"a", 1}, {"b", 1}, {"c", 0}},
       [](int i, double x) { return (x > 2 ? 3 * x : -x) + 0.5 + 0.001 * (i % 2); },
       [](int) { return 1.0; }, false},
  };
  const int n = 1200;
  bool premier = true;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (!premier) {
      // A new document for each case.
      TearDown();
      SetUp();
    }
    premier = false;
    std::vector<double> x = suite(n, 0.001, 0.01), y(n), z(n);
    for (int i = 0; i < n; ++i) {
      y[static_cast<std::size_t>(i)] = c.y(i, x[static_cast<std::size_t>(i)]);
      z[static_cast<std::size_t>(i)] = c.z(i);
    }
    y[5] = NaN;  // a point without y takes no part
    Tpage* p = pageDe({"x", "y", "z"}, {"", "", ""}, {x, y, z});
    p->setPointActif(40, false);
    if (c.chi2) {
      incertitude(p, "x", 0.01);
      incertitude(p, "y", 0.02);
      AvecChi2 = true;
    }
    auto ajuste = [&](bool parBlocs) {
      TevaluationAjustement::ParBlocs(parBlocs);
      modele({c.modele}, c.depart);
      std::fill(p->valeurTheoriqueEcrite(1).begin(), p->valeurTheoriqueEcrite(1).end(), -12345.0);
      erreurs.clear();
      mod->Modelise(true);
      Issue r;
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        r.valeurs.push_back(bits(p->ValeurParam[ParamNormal][k]));
        r.valeurs.push_back(bits(p->incertParam[k]));
      }
      for (double v : p->ValeurTheorique[1]) r.valeurs.push_back(bits(v));
      for (double v : mod->ValeurDeriveeX[1]) r.valeurs.push_back(bits(v));
      r.valeurs.push_back(bits(p->Chi2[1]));
      r.valeurs.push_back(static_cast<std::uint64_t>(modeles[1]->PosErreurModele + 2));
      r.valeurs.push_back(modeles[1]->ErreurModele);
      r.valeurs.push_back(p->ParamAjustes);
      r.valeurs.push_back(p->ModeleErrone);
      r.erreurs = erreurs;
      return r;
    };
    const Issue parBlocs = ajuste(true);
    const Issue ligneParLigne = ajuste(false);
    EXPECT_EQ(parBlocs.erreurs, ligneParLigne.erreurs);
    ASSERT_EQ(parBlocs.valeurs.size(), ligneParLigne.valeurs.size());
    for (std::size_t i = 0; i < parBlocs.valeurs.size(); ++i)
      ASSERT_EQ(parBlocs.valeurs[i], ligneParLigne.valeurs[i]) << "valeur " << i;
    // What each case is there for.
    const std::string nom = c.nom;
    if (nom == "un point faux") {
      EXPECT_TRUE(modeles[1]->ErreurModele);
      EXPECT_EQ(modeles[1]->PosErreurModele, 700);
      EXPECT_TRUE(p->ParamAjustes);
    } else if (nom == "deux points faux" || nom == "division entière par zéro") {
      // The derivatives of a MOD hold 0 MOD 0, which raises at every row.
      EXPECT_TRUE(p->ModeleErrone);
      EXPECT_FALSE(parBlocs.erreurs.empty());
    } else {
      EXPECT_TRUE(p->ParamAjustes) << (parBlocs.erreurs.empty() ? "" : parBlocs.erreurs[0].first);
    }
  }
}
