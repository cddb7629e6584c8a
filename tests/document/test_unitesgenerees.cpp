// Units of what the sheet computes, over formulas drawn from a small grammar
// (a number added or multiplied, products and quotients of quantities,
// powers and roots, functions of a ratio, degree and radian factors,
// derivatives and integrals over t, means and maxima) on quantities typed
// with prefixed units. Every computed value read with its unit must be the
// value computed here in SI, with and without the prefixes taken into
// account; a number added to or multiplying a quantity keeps the unit the
// user typed.
#include <random>
#include <sstream>

#include "computation/aide_feuille.h"
#include "document/aide_unites.h"

namespace {

// A quantity of the sheet as the test knows it: its values in SI on every
// row, its SI exponents, and the unit text it must show when that is the
// unit the user typed.
struct Connue {
  std::string nom;
  std::vector<double> si;
  DimensionsSI dimension{};
  std::string uniteTapee;  // empty: any writing of the right unit
  bool lineaire = false;   // affine in t (exact derivative and integral)
  bool angle = false, celsius = false, constante = false;
  bool experimentale = false;  // typed in the table
  bool enJours = false;        // made with a quantity typed in days (d)
};

struct Typee {
  const char* nom;
  const char* unite;
  double debut, pas;  // value on row k: debut + pas·k, in the typed unit
};

const Typee typees[] = {
    {"t", "ms", 5, 2},           {"V", "mL", 1.5, 0.75},     {"c", "\u00B5mol/L", 3, 0.4},
    {"R", "k\u03A9", 1, 2.2},    {"I", "mA", 12, 1.5},        {"v", "km/h", 30, 4},
    {"T", "\u00B0C", 18, 1.5},   {"tm", "min", 2, 0.5},        {"Ang", "\u00B0", 10, 7},
    {"H", "d", 2460300.25, 0.5}, {"vj", "m/d", 0.2, 0.05},
};
constexpr int nbreLignes = 8;
const double nombres[] = {0.5, 2, 9.81, 1000, 0.001, 273.15};

class UnitesGenereesTest : public FeuilleTest {
protected:
  std::vector<Connue> connues;
  std::vector<std::string> lignes;
  std::vector<std::pair<std::string, std::string>> formules;  // name, line
  Tpage* page = nullptr;

  void typeesSurUnePage() {
    for (const Typee& q : typees) G(AjouteExperimentale(q.nom, Variable))->setNomUnite(q.unite);
    page = nouvellePage(nbreLignes);
    for (std::size_t c = 0; c < std::size(typees); ++c) {
      const Typee& q = typees[c];
      const UniteLue u = litUniteSI(q.unite);
      Connue k{q.nom, {}, u.dimension, q.unite, true};
      k.angle = std::string(q.unite) == "\u00B0";
      k.celsius = std::string(q.unite) == "\u00B0C";
      k.experimentale = true;
      for (int r = 0; r < nbreLignes; ++r) {
        page->ValeurVar[c][static_cast<std::size_t>(r)] = q.debut + q.pas * r;
        k.si.push_back((q.debut + q.pas * r) * u.facteur);
      }
      connues.push_back(k);
    }
    lie(page->Numero);
  }

  // A new line nom=texte whose SI values and unit the test knows.
  void ajoute(Connue k, const std::string& texte) {
    k.nom = "f" + std::to_string(formules.size() + 1);
    k.experimentale = false;
    formules.emplace_back(k.nom, k.nom + "=" + texte);
    lignes.push_back(k.nom + "=" + texte);
    connues.push_back(std::move(k));
  }

  // One formula of each kind, operands drawn by alea.
  void tire(std::mt19937& alea, bool prefixes) {
    auto choisit = [&](auto garde) -> const Connue& {
      std::vector<std::size_t> ok;
      for (std::size_t i = 0; i < connues.size(); ++i)
        if (garde(connues[i])) ok.push_back(i);
      return connues[ok[std::uniform_int_distribution<std::size_t>(0, ok.size() - 1)(alea)]];
    };
    auto nombre = [&] { return nombres[std::uniform_int_distribution<std::size_t>(0, std::size(nombres) - 1)(alea)]; };
    auto texteNombre = [](double n) {
      std::ostringstream o;
      o << n;
      return o.str();
    };
    auto simple = [](const Connue& k) { return !k.angle && !k.celsius && !k.constante; };
    auto quelconque = [](const Connue& k) { return !k.constante; };
    auto facteurSI = [](const Connue& k) {
      // The factor of the typed unit: a number added is in that unit.
      return k.uniteTapee.empty() ? 1.0 : litUniteSI(k.uniteTapee).facteur;
    };
    auto depuis = [&](const Connue& q, auto f, bool garde) {
      Connue k = q;
      for (std::size_t r = 0; r < k.si.size(); ++r) k.si[r] = f(q.si[r]);
      if (!garde) k.uniteTapee.clear();
      return k;
    };
    const Connue t = connues[0];
    // A number added to a quantity, on either side, or subtracted: in the
    // unit the quantity is shown in (with the prefixes taken into account a
    // computed quantity is shown in SI units).
    {
      const Connue q = choisit([&](const Connue& k) {
        return quelconque(k) && !k.uniteTapee.empty() && (!prefixes || k.experimentale);
      });
      const double n = nombre(), f = facteurSI(q);
      const int forme = std::uniform_int_distribution<int>(0, 2)(alea);
      const std::string texte = forme == 0 ? q.nom + "+" + texteNombre(n)
                              : forme == 1 ? texteNombre(n) + "+" + q.nom
                                           : q.nom + "-" + texteNombre(n);
      const double s = forme == 2 ? -n : n;
      ajoute(depuis(q, [&](double x) { return x + s * f; }, true), texte);
    }
    // A quantity times or over a number.
    {
      const Connue q = choisit(quelconque);
      const double n = nombre();
      const int forme = std::uniform_int_distribution<int>(0, 2)(alea);
      const std::string texte = forme == 0 ? texteNombre(n) + "*" + q.nom
                              : forme == 1 ? q.nom + "*" + texteNombre(n)
                                           : q.nom + "/" + texteNombre(n);
      const double m = forme == 2 ? 1 / n : n;
      Connue k = depuis(q, [&](double x) { return x * m; }, true);
      k.lineaire = q.lineaire;
      ajoute(k, texte);
    }
    // A product or a quotient of two quantities.
    {
      const Connue a = choisit(simple), b = choisit(simple);
      const bool produit = std::uniform_int_distribution<int>(0, 1)(alea) == 0;
      Connue k = a;
      for (std::size_t r = 0; r < k.si.size(); ++r) k.si[r] = produit ? a.si[r] * b.si[r] : a.si[r] / b.si[r];
      k.dimension = produit ? a.dimension + b.dimension : a.dimension + -1 * b.dimension;
      k.uniteTapee.clear();
      k.lineaire = false;
      ajoute(k, a.nom + (produit ? "*" : "/") + b.nom);
    }
    // A quantity times or over a quantity in days, a rate per day times
    // days: the day keeps the symbol it was typed with.
    {
      const Connue j = choisit([](const Connue& k) { return k.experimentale && k.uniteTapee.find('d') != std::string::npos; });
      const Connue b = choisit([&](const Connue& k) { return k.experimentale && simple(k) && k.nom != j.nom; });
      const bool produit = std::uniform_int_distribution<int>(0, 1)(alea) == 0;
      Connue k = b;
      for (std::size_t r = 0; r < k.si.size(); ++r) k.si[r] = produit ? b.si[r] * j.si[r] : b.si[r] / j.si[r];
      k.dimension = produit ? b.dimension + j.dimension : b.dimension + -1 * j.dimension;
      k.uniteTapee.clear();
      k.lineaire = k.angle = k.celsius = false;
      k.enJours = true;
      ajoute(k, b.nom + (produit ? "*" : "/") + j.nom);
    }
    // A power or a root.
    {
      const Connue q = choisit(simple);
      const int forme = std::uniform_int_distribution<int>(0, 2)(alea);
      Connue k = q;
      k.uniteTapee.clear();
      k.lineaire = false;
      if (forme < 2) {
        const int n = forme + 2;
        for (double& x : k.si) x = std::pow(x, n);
        k.dimension = n * q.dimension;
        ajoute(k, q.nom + "^" + std::to_string(n));
      } else {
        for (std::size_t r = 0; r < k.si.size(); ++r) k.si[r] = std::fabs(q.si[r]);
        ajoute(k, "sqrt(" + q.nom + "*" + q.nom + ")");
      }
    }
    // The largest value, the mean.
    {
      const Connue q = choisit(quelconque);
      const bool maxi = std::uniform_int_distribution<int>(0, 1)(alea) == 0;
      double v = maxi ? q.si[0] : 0;
      for (double x : q.si) v = maxi ? std::max(v, x) : v + x / static_cast<double>(q.si.size());
      Connue k = depuis(q, [&](double) { return v; }, true);
      k.constante = true;
      k.lineaire = false;
      ajoute(k, std::string(maxi ? "MAX(" : "MOY(") + q.nom + ")");
      // A function of a ratio without unit: that quantity over it.
      const Connue m = connues.back();
      Connue e = q;
      for (std::size_t r = 0; r < e.si.size(); ++r) e.si[r] = std::exp(-q.si[r] / v);
      e.dimension = {};
      e.uniteTapee.clear();
      e.angle = e.celsius = e.constante = e.lineaire = false;
      ajoute(e, "exp(-" + q.nom + "/" + m.nom + ")");
    }
    // Degrees into radians and back.
    {
      const Connue q = choisit([](const Connue& k) { return k.angle && k.uniteTapee == "\u00B0"; });
      Connue k = q;
      k.uniteTapee.clear();
      ajoute(k, q.nom + "*pi/180");
      Connue d = q;
      d.uniteTapee.clear();
      ajoute(d, connues.back().nom + "*180/pi");
    }
    // Derivative and integral over t.
    {
      const Connue q = choisit([](const Connue& k) { return k.lineaire && !k.angle && !k.celsius && k.nom != "t"; });
      Connue d = q, s = q;
      d.uniteTapee.clear();
      s.uniteTapee.clear();
      d.lineaire = s.lineaire = false;
      d.dimension = q.dimension + -1 * t.dimension;
      s.dimension = q.dimension + t.dimension;
      double somme = 0;
      for (std::size_t r = 0; r < q.si.size(); ++r) {
        const std::size_t p = r == 0 ? 0 : r - 1, n = r + 1 < q.si.size() ? r + 1 : r;
        d.si[r] = (q.si[n] - q.si[p]) / (t.si[n] - t.si[p]);
        if (r > 0) somme += (q.si[r] + q.si[r - 1]) / 2 * (t.si[r] - t.si[r - 1]);
        s.si[r] = somme;
      }
      ajoute(d, "DIFF(" + q.nom + ",t)");
      ajoute(s, "INTG(" + q.nom + ",t)");
    }
  }

  // Every line computed, each value read with its unit equal to the SI
  // value; the typed unit kept where it must be.
  void verifie(bool prefixes) {
    std::string feuille;
    for (const std::string& l : lignes) feuille += l + "\n";
    SCOPED_TRACE("feuille :\n" + feuille);
    const TresultatFeuille r = compile(lignes);
    ASSERT_TRUE(r.succes) << r.message << " : " << (r.ligne >= 0 ? lignes[static_cast<std::size_t>(r.ligne)] : "");
    for (const Connue& k : connues) {
      const auto f = std::find_if(formules.begin(), formules.end(), [&](const auto& p) { return p.first == k.nom; });
      if (f == formules.end()) continue;
      const Tgrandeur* g = Q(k.nom);
      ASSERT_NE(g, nullptr) << f->second;
      const std::string unite = g->nomUnite();
      const UniteLue u = litUniteSI(unite);
      SCOPED_TRACE(f->second + " : « " + unite + " »");
      EXPECT_TRUE(g->Correct || unite == "d");
      ASSERT_TRUE(u.lue);
      EXPECT_EQ(u.dimension, k.dimension);
      if (!prefixes && !k.uniteTapee.empty()) {
        EXPECT_EQ(unite, k.uniteTapee);
      }
      // The day typed d is not written j (jour) in what is made of it.
      if (k.enJours) {
        EXPECT_EQ(unite.find('j'), std::string::npos);
      }
      for (int l = 0; l < nbreLignes; ++l) {
        const double v = g->genreG == Constante ? page->ValeurConst[static_cast<std::size_t>(IndexNom(k.nom))]
                                                : val(page, k.nom, l);
        const double vrai = k.si[static_cast<std::size_t>(l)];
        if (!std::isfinite(vrai)) continue;  // over an integral's first row
        EXPECT_NEAR(v * u.facteur, vrai, 1e-7 * std::fabs(vrai) + 1e-12) << "ligne " << l;
        if (g->genreG == Constante) break;
      }
    }
  }
};

}  // namespace

// Forty seeds, the same formulas with and without the prefixes taken into
// account.
TEST_F(UnitesGenereesTest, ValeurEtUniteLuesEnsembleSontJustes) {
  for (unsigned graine = 1; graine <= 40; ++graine)
    for (const bool prefixes : {false, true}) {
      SCOPED_TRACE("graine " + std::to_string(graine) + (prefixes ? ", préfixes pris en compte" : ", préfixes non pris en compte"));
      TearDown();
      SetUp();
      connues.clear();
      lignes.clear();
      formules.clear();
      UniteSI = prefixes;
      typeesSurUnePage();
      std::mt19937 alea(graine);
      for (int tour = 0; tour < 2; ++tour) tire(alea, prefixes);
      verifie(prefixes);
      UniteSI = false;
      if (HasFatalFailure()) return;
    }
}
