// NIST StRD nonlinear regression problems (tests/data/modelling/nist,
// public domain): the certified parameters from both NIST starts with both
// methods, at the certified residual sum of squares, with success reported,
// the certified standard deviations from the undamped uncertainties, the
// failures that are the methods' limits, and a second fit that no longer
// moves a converged one.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modelling/aide_nist.h"

namespace {

class NistTest : public ModelisationTest, public ::testing::WithParamInterface<const char*> {
protected:
  ProblemeNist P;

  void SetUp() override {
    ModelisationTest::SetUp();
    P = litProbleme(GetParam());
    ASSERT_FALSE(P.x.empty()) << GetParam();
    ASSERT_EQ(P.parametres.size(), P.certifie.size());
    pageDe({"x", "y"}, {"", ""}, {P.x, P.y});
  }

  // Fits from the start values; true when the fit says it succeeded.
  bool ajuste(const std::vector<double>& depart) {
    std::vector<std::pair<std::string, double>> d;
    for (std::size_t i = 0; i < depart.size(); ++i) d.emplace_back(P.parametres[i], depart[i]);
    modele({P.modele}, d);
    erreurs.clear();
    mod->Modelise(true);
    return !pages[1]->ModeleErrone && pages[1]->ParamAjustes;
  }
  // Parameters agree with the certified values to within tolerance
  // (relative), or within 1e-4 of their certified standard deviation (a fit
  // ends once every parameter moves by a small fraction of its
  // uncertainty); and, however weakly the data determine them, to six
  // significant digits at least.
  void verifieCertifies(double tolerance) {
    for (std::size_t i = 0; i < P.parametres.size(); ++i) {
      EXPECT_NEAR(valeur(P.parametres[i]), P.certifie[i],
                  std::max(tolerance * std::fabs(P.certifie[i]), 1e-4 * P.ecartType[i]))
          << P.parametres[i];
      verifieSixChiffres(i);
    }
  }
  void verifieSixChiffres(std::size_t i) {
    EXPECT_NEAR(valeur(P.parametres[i]), P.certifie[i], 1e-6 * std::fabs(P.certifie[i]))
        << P.parametres[i] << " à six chiffres";
  }
  // The sum of squares of the fit: sigmaY^2 times the degrees of freedom.
  static double somme() {
    const Tmodele& m = *modeles[1];
    return m.sigmaY * m.sigmaY * m.NbrePointsModele;
  }
  std::vector<double> valeurs() const {
    std::vector<double> v;
    for (const std::string& n : P.parametres) v.push_back(valeur(n));
    return v;
  }
};

// What each method gives from each start.
enum class Issue {
  Certifie,  // converged to the certified values
  Echec,     // failed with a message (a limit of the method from that start)
};

struct Attendu {
  const char* nom;
  // Certified digits reached by the converged fits.
  int chiffres;
  Issue gn[2], lm[2];  // starts 1 and 2
  // Start of the message of a Gauss-Newton failure from start 1.
  const char* echecGN;
};

constexpr Issue C = Issue::Certifie, E = Issue::Echec;

// Gauss-Newton halves its step until the sum falls, as far as it takes:
// from the far starts of Misra1a, BoxBOD and Rat42 the first steps are
// hundreds of times too long, then it converges. From MGH17's first start
// it runs out to where both exponentials vanish (their rates in the
// thousands, their columns zero) and from MGH09's first start it follows a
// valley towards infinite parameters: both end "loin du minimum" (a damped
// Gauss-Newton with a QR solve, in numpy, stalls as far from these minima
// after 2,000 iterations).
// Levenberg-Marquardt, its first trust radius the start's scaled length,
// succeeds from every start (scipy's MINPACK does too). Every fit
// that converges says so, however many iterations it takes: Thurber, ENSO
// and MGH09 converge only linearly (large residuals, parameters tied to
// each other), and Levenberg-Marquardt follows MGH17's flat valley for
// hundreds of iterations from its first start.
const Attendu attendus[] = {
    {"Misra1a", 9, {C, C}, {C, C}, nullptr},
    {"Misra1b", 9, {C, C}, {C, C}, nullptr},
    {"DanWood", 9, {C, C}, {C, C}, nullptr},
    {"Chwirut2", 7, {C, C}, {C, C}, nullptr},
    {"Lanczos3", 7, {C, C}, {C, C}, nullptr},
    {"Kirby2", 8, {C, C}, {C, C}, nullptr},
    {"MGH17", 8, {E, C}, {C, C}, messageMinimumNonAtteint},
    {"BoxBOD", 8, {C, C}, {C, C}, nullptr},
    {"Rat42", 9, {C, C}, {C, C}, nullptr},
    {"Thurber", 8, {C, C}, {C, C}, nullptr},
    {"ENSO", 8, {C, C}, {C, C}, nullptr},
    {"MGH09", 8, {E, C}, {C, C}, messageMinimumNonAtteint},
};

const Attendu& attendu(const std::string& nom) {
  for (const Attendu& a : attendus)
    if (nom == a.nom) return a;
  return attendus[0];
}

bool commencePar(const std::string& texte, const std::string& debut) {
  return texte.rfind(debut, 0) == 0;
}

}  // namespace

TEST_P(NistTest, DeuxDepartsDeuxMethodes) {
  const Attendu& a = attendu(GetParam());
  ASSERT_EQ(a.nom, std::string(GetParam()));
  const double tolerance = std::pow(10.0, -a.chiffres);
  for (int d = 0; d < 2; ++d) {
    const std::vector<double>& depart = d == 0 ? P.depart1 : P.depart2;
    for (bool levenberg : {false, true}) {
      SCOPED_TRACE(std::string(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton") + ", départ " +
                   std::to_string(d + 1));
      // Levenberg-Marquardt fails nowhere Gauss-Newton succeeds.
      if (a.gn[d] == C) {
        EXPECT_NE(a.lm[d], E);
      }
      AjustementLevenberg = levenberg;
      const Issue issue = levenberg ? a.lm[d] : a.gn[d];
      const bool reussi = ajuste(depart);
      const Tpage* p = pages[1];
      switch (issue) {
        case Issue::Certifie: {
          ASSERT_TRUE(reussi) << (erreurs.empty() ? "" : erreurs[0].first);
          EXPECT_TRUE(erreurs.empty());
          // The certified residual sum of squares (NIST, 11 digits).
          EXPECT_NEAR(somme() / P.sommeCertifiee, 1, 1e-10);
          verifieCertifies(tolerance);
          if (d == 1 && !levenberg) {
            for (std::size_t i = 0; i < P.parametres.size(); ++i)
              EXPECT_NEAR(incert(P.parametres[i]) / P.ecartType[i], 1, 5e-5) << P.parametres[i];
          }
          // A second fit no longer moves any parameter (beyond a small
          // fraction of its uncertainty).
          const std::vector<double> avant = valeurs();
          erreurs.clear();
          mod->Modelise(true);
          EXPECT_TRUE(p->ParamAjustes);
          for (std::size_t i = 0; i < avant.size(); ++i)
            EXPECT_NEAR(valeur(P.parametres[i]), avant[i],
                        std::max(1e-8 * std::fabs(avant[i]), 1e-4 * incert(P.parametres[i])))
                << P.parametres[i];
          break;
        }
        case Issue::Echec: {
          EXPECT_TRUE(p->ModeleErrone);
          EXPECT_FALSE(p->ParamAjustes);
          ASSERT_FALSE(erreurs.empty());
          const std::string& m = erreurs[0].first;
          if (levenberg) {
            EXPECT_EQ(m, messageMinimumNonAtteint);
            // The values before the fit are kept.
            for (std::size_t i = 0; i < depart.size(); ++i) EXPECT_EQ(valeur(P.parametres[i]), depart[i]);
          } else {
            EXPECT_TRUE(commencePar(m, a.echecGN)) << m;
          }
          // A start that defeats Gauss-Newton points to the other method.
          if (!levenberg) {
            EXPECT_NE(m.find(messageEssayerLevenberg), std::string::npos) << m;
          }
          break;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Nist, NistTest,
                         ::testing::Values("Misra1a", "Misra1b", "DanWood", "Chwirut2", "Lanczos3",
                                           "Kirby2", "MGH17", "BoxBOD", "Rat42", "Thurber", "ENSO",
                                           "MGH09"));

// A fit started at the minimum, or reaching it, says so. From the certified
// values and from the second NIST start, with both methods, the fit ends
// without the iteration-cap warning, at the
// certified residual sum of squares (NIST, 11 digits) and within a
// thousandth of each certified standard deviation: ill-determined
// parameters (ENSO's periods and phases, Thurber's and MGH09's ratios)
// settle far within their uncertainty, not within 1e-9 of their value.
class NistMinimumTest : public NistTest {};

TEST_P(NistMinimumTest, FinSansArretAuMinimumCertifie) {
  ASSERT_TRUE(std::isfinite(P.sommeCertifiee));
  struct Cas {
    const char* nom;
    const std::vector<double>* depart;
    bool levenberg;
  };
  const Cas cas[] = {{"certifiés, Gauss-Newton", &P.certifie, false},
                     {"certifiés, Levenberg-Marquardt", &P.certifie, true},
                     {"départ 2, Gauss-Newton", &P.depart2, false},
                     {"départ 2, Levenberg-Marquardt", &P.depart2, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    AjustementLevenberg = c.levenberg;
    const bool reussi = ajuste(*c.depart);
    ASSERT_TRUE(reussi) << (erreurs.empty() ? "" : erreurs[0].first);
    EXPECT_TRUE(erreurs.empty()) << erreurs[0].first;
    EXPECT_NEAR(somme() / P.sommeCertifiee, 1, 1e-10);
    for (std::size_t i = 0; i < P.parametres.size(); ++i) {
      EXPECT_NEAR(valeur(P.parametres[i]), P.certifie[i], 1e-3 * P.ecartType[i]) << P.parametres[i];
      verifieSixChiffres(i);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Nist, NistMinimumTest,
                         ::testing::Values("Misra1a", "Misra1b", "DanWood", "Chwirut2", "Lanczos3",
                                           "Kirby2", "MGH17", "BoxBOD", "Rat42", "Thurber", "ENSO",
                                           "MGH09"));
