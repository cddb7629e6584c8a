// Fixture of the modelling tests: the engine with the page computations and
// the fit models, a modelling object with its callbacks recorded, pages made
// from columns given by the test, and helpers reading parameters by name.
#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "computation/aide_feuille.h"
#include "document/modeles.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"

class ModelisationTest : public FeuilleTest {
protected:
  Tmodelisation* mod = nullptr;
  std::vector<std::pair<std::string, int>> erreurs;  // messages and help contexts
  std::vector<int> iterations;
  int chi2Refus = 0;

  void SetUp() override {
    FeuilleTest::SetUp();
    CreeModeles();
    RazOptionsModele(12345);  // a fixed seed for the random restarts
    mod = new Tmodelisation;
    mod->rappels.erreur = [this](const std::string& m, int a) { erreurs.emplace_back(m, a); };
    mod->rappels.iteration = [this](int n) { iterations.push_back(n); };
    mod->rappels.chi2Refuse = [this] { ++chi2Refus; };
  }
  void TearDown() override {
    delete mod;
    LibereModeles();
    FeuilleTest::TearDown();
  }

  // Experimental variables named noms (units unites), then a page holding
  // the columns (all of the same length), made current.
  static Tpage* pageDe(const std::vector<std::string>& noms, const std::vector<std::string>& unites,
                       const std::vector<std::vector<double>>& colonnes) {
    for (std::size_t i = 0; i < noms.size(); ++i)
      G(AjouteExperimentale(noms[i], Variable))->setNomUnite(unites[i]);
    const int n = static_cast<int>(colonnes[0].size());
    Tpage* p = nouvellePage(n);
    for (std::size_t c = 0; c < colonnes.size(); ++c)
      for (int k = 0; k < n; ++k) p->ValeurVar[IndexNom(noms[c])][k] = colonnes[c][k];
    lie(p->Numero);
    return p;
  }
  // Uncertainty column of quantity nom on page p, all values u.
  static void incertitude(Tpage* p, const std::string& nom, double u) {
    const int i = IndexNom(nom);
    p->IncertVar[i].assign(static_cast<std::size_t>(p->NmesMax) + 1, u);
  }

  // Compiles the model text (the lines) and sets the start values.
  void modele(const std::vector<std::string>& lignes,
              const std::vector<std::pair<std::string, double>>& depart = {}) {
    mod->lignesModele = lignes;
    mod->CompileModele();
    ASSERT_TRUE(mod->etatModele.test(ModeleDefini)) << messageErreurCompile;
    for (const auto& [nom, v] : depart) fixe(nom, v);
  }
  // Number of the model parameter named nom (-1 when none).
  static int numero(const std::string& nom) {
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (parametres[rangParam(ParamNormal)][k]->nom == nom) return k;
    return -1;
  }
  static void fixe(const std::string& nom, double v) {
    const int k = numero(nom);
    ASSERT_GT(k, 0) << nom;
    pages[pageCourante]->ValeurParam[ParamNormal][k] = v;
  }
  static double valeur(const std::string& nom) {
    return pages[pageCourante]->ValeurParam[ParamNormal][numero(nom)];
  }
  static double incert(const std::string& nom) {
    return pages[pageCourante]->incertParam[numero(nom)];
  }
  static double incert95(const std::string& nom) {
    return pages[pageCourante]->incert95Param[numero(nom)];
  }
  // The report lines as text.
  std::vector<std::string> lignesResultat() const {
    std::vector<std::string> r;
    for (const TligneResultat& l : mod->resultat) r.push_back(l.texte);
    return r;
  }
  bool contient(const std::string& texte) const {
    for (const TligneResultat& l : mod->resultat)
      if (l.texte.find(texte) != std::string::npos) return true;
    return false;
  }
  bool erreurRecue(const std::string& m) const {
    for (const auto& e : erreurs)
      if (e.first == m) return true;
    return false;
  }
};

// Reference data sets D1 (y against t = 0, 0.5 ... 10) and D7 (y against
// x = 1 ... 10) of the fit references.
inline const std::vector<double> yD1 = {5.0173, 3.9351, 3.0492, 2.2967, 1.8847, 1.4548, 1.0888,
                                 0.8979, 0.6949, 0.5417, 0.4118, 0.347,  0.2121, 0.1857,
                                 0.1269, 0.1475, 0.0936, 0.0567, 0.0164, 0.0304, 0.0341};
inline const std::vector<double> yD7 = {1.908,  3.489,  6.584,  8.886,  11.409,
                                 13.957, 16.096, 18.954, 21.327, 24.665};
// Reference data set D4 (y against t = 0, 0.1 ... 10).
inline const std::vector<double> yD4 = {
    1.6477,  2.4525,  2.9176,  2.8452,  2.6722,  1.9180,  0.9107,  -0.0310, -0.9635, -1.6933,
    -1.9930, -2.0811, -1.7668, -1.1994, -0.3724, 0.4159,  1.1914,  1.6970,  2.0418,  2.0103,
    1.8389,  1.3227,  0.7038,  0.0397,  -0.6399, -1.0114, -1.2000, -1.4006, -1.1939, -0.7867,
    -0.1569, 0.3545,  0.9002,  1.2600,  1.4409,  1.4576,  1.2619,  0.9897,  0.4702,  0.0577,
    -0.3170, -0.5482, -0.8456, -0.8720, -0.7045, -0.3625, -0.0792, 0.3654,  0.5396,  0.9427,
    1.0765,  0.9625,  0.9252,  0.7610,  0.4234,  0.1688,  -0.0359, -0.3482, -0.4893, -0.5209,
    -0.3550, -0.2194, 0.0118,  0.2612,  0.5229,  0.6067,  0.6764,  0.6370,  0.7409,  0.5390,
    0.4223,  0.1451,  -0.0749, -0.1528, -0.2565, -0.3201, -0.2380, 0.0138,  0.0976,  0.2654,
    0.3808,  0.4739,  0.6152,  0.5693,  0.4844,  0.4181,  0.2531,  0.1730,  0.0971,  -0.0943,
    -0.0320, -0.1400, -0.0563, -0.0258, 0.1083,  0.2323,  0.3087,  0.3716,  0.4145,  0.4100,
    0.3376};

// Sequences of the reference data sets.
inline std::vector<double> suite(int n, double debut, double pas) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = debut + i * pas;
  return v;
}
