// NIST StRD nonlinear regression problems (tests/data/modelling/nist,
// public domain): the certified parameters from both NIST starts, the
// certified standard deviations from the undamped uncertainties.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/aide_modelisation.h"
#include <charconv>

namespace {

struct ProblemeNist {
  std::string nom, modele;
  std::vector<std::string> parametres;
  std::vector<double> depart1, depart2, certifie, ecartType;
  std::vector<double> x, y;
};

double nombre(const std::string& s) {
  double v = NAN;
  std::string t = s;
  for (char& c : t)
    if (c == 'E') c = 'e';
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

ProblemeNist litProbleme(const std::string& nom) {
  ProblemeNist p;
  p.nom = nom;
  std::ifstream f(std::string(KORVANEL_TEST_DATA) + "/modelling/nist/" + nom + ".tsv");
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (ligne.rfind("# model: ", 0) == 0) p.modele = ligne.substr(9);
    if (ligne.empty() || ligne[0] == '#') continue;
    std::istringstream l(ligne);
    std::string genre, nomP, v1, v2;
    std::getline(l, genre, '\t');
    std::getline(l, nomP, '\t');
    std::getline(l, v1, '\t');
    std::getline(l, v2, '\t');
    if (genre == "start1") {
      p.parametres.push_back(nomP);
      p.depart1.push_back(nombre(v1));
    } else if (genre == "start2") {
      p.depart2.push_back(nombre(v1));
    } else if (genre == "certified") {
      p.certifie.push_back(nombre(v1));
      p.ecartType.push_back(nombre(v2));
    } else if (genre == "data") {
      p.x.push_back(nombre(v1));
      p.y.push_back(nombre(v2));
    }
  }
  return p;
}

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
  // Parameters agree with the certified values to 6 significant digits.
  void verifieCertifies() {
    for (std::size_t i = 0; i < P.parametres.size(); ++i)
      EXPECT_NEAR(valeur(P.parametres[i]) / P.certifie[i], 1, 1e-6) << P.parametres[i];
  }
};

}  // namespace

TEST_P(NistTest, SecondDepartGaussNewton) {
  ASSERT_TRUE(ajuste(P.depart2)) << (erreurs.empty() ? "" : erreurs[0].first);
  verifieCertifies();
  // Standard deviations to 4 digits.
  for (std::size_t i = 0; i < P.parametres.size(); ++i)
    EXPECT_NEAR(incert(P.parametres[i]) / P.ecartType[i], 1, 5e-5) << P.parametres[i];
}

TEST_P(NistTest, PremierDepart) {
  // Each method reaches the certified values or says clearly that it did
  // not (never a fit shown as converged elsewhere).
  for (bool levenberg : {false, true}) {
    SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
    AjustementLevenberg = levenberg;
    if (ajuste(P.depart1)) {
      verifieCertifies();
    } else {
      ASSERT_FALSE(erreurs.empty());
      EXPECT_FALSE(pages[1]->ParamAjustes);
      std::printf("%s, %s : %s\n", GetParam(), levenberg ? "LM" : "GN", erreurs[0].first.c_str());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Nist, NistTest,
                         ::testing::Values("Misra1a", "Misra1b", "DanWood", "Chwirut2", "Lanczos3",
                                           "Kirby2", "MGH17", "BoxBOD", "Rat42", "Thurber"));
