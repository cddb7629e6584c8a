// Shared fixture of the XML, append/import and legacy-document tests: the
// engine started with headless windows, a private folder for the files, and
// a small document built by hand. The file helpers and the start-up steps
// also serve the kw3 tests.
#pragma once
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/fusion.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "document/compilateur.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "document/page.h"
#include "computation/recalcul.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "computation/valeursglobales.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"

namespace aide {

namespace fs = std::filesystem;
inline constexpr double NaNd = std::numeric_limits<double>::quiet_NaN();

inline std::string contenu(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void ecrit(const std::string& nom, const std::string& octets) {
  std::ofstream f(nom, std::ios::binary | std::ios::trunc);
  f << octets;
}

inline Tgrandeur* Q(const std::string& nom) {
  const TcodeGrandeur k = IndexNom(nom);
  return IndexGrandeurValide(k) ? grandeurs[k] : nullptr;
}

inline double val(int page, const std::string& nom, int i) {
  return pages[page]->ValeurVar[IndexNom(nom)][static_cast<std::size_t>(i)];
}

// The engine started with headless windows and an empty calculation sheet.
inline void demarreSansFenetre() {
  DemarreCoeur();
  InstalleFenetresSansFenetre();
}

// A new private folder for the files of the running test.
inline fs::path dossierTest(const std::string& prefixe) {
  const auto* test = ::testing::UnitTest::GetInstance();
  fs::path d = fs::temp_directory_path() /
               (prefixe + "-" + std::to_string(::getpid()) + "-" +
                test->current_test_info()->name());
  fs::create_directories(d);
  return d;
}

class DocFichiersTest : public ::testing::Test {
protected:
  void SetUp() override {
    demarreSansFenetre();
    TexteModele.Clear();
    NbreDerivee = 5;
    Periodique = true;
    ModeAcquisition = acqFichier;
    dossier = dossierTest("kfb");
  }
  void TearDown() override {
    TexteModele.Clear();
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  TvaleursSansFenetre& valeurs() {
    return *dynamic_cast<TvaleursSansFenetre*>(fenetresDocument.valeurs);
  }

  // Appends a page of n rows; column c of row i is table[c](i).
  static Tpage* page(int n) {
    EXPECT_TRUE(NouvellePage());
    Tpage* p = pages[pageCourante];
    p->setNmes(n);
    return p;
  }

  // x (m) and y (s), experimental; constant k; two pages of three rows;
  // memo "z=2*x"; a model parameter a (unit V) and a model line.
  void documentType() {
    const int x = AjouteExperimentale("x", Variable);
    const int y = AjouteExperimentale("y", Variable);
    const int k = AjouteExperimentale("k", Constante);
    grandeurs[x]->setNomUnite("m");
    grandeurs[x]->UniteDonnee = true;
    grandeurs[y]->setNomUnite("s");
    grandeurs[y]->UniteDonnee = true;
    grandeurs[y]->PrecisionU = 6;
    grandeurs[y]->fonct.expression = "durée";
    grandeurs[k]->setNomUnite("kg");
    for (int j = 1; j <= 2; ++j) {
      Tpage* p = page(3);
      p->CommentaireP = "essai " + std::to_string(j);
      for (int i = 0; i < 3; ++i) {
        p->ValeurVar[x][static_cast<std::size_t>(i)] = 0.1 * (i + 1) + j;
        p->ValeurVar[y][static_cast<std::size_t>(i)] = 1.5e-7 * (i + 1) * j;
      }
      p->ValeurConst[k] = 2.5 * j;
    }
    ConstruitListes();
    valeurs().memo = {"z=2*x", "'commentaire"};
    NbreParametres[ParamNormal] = 1;
    parametres[rangParam(ParamNormal)][1]->nom = "a";
    parametres[rangParam(ParamNormal)][1]->setNomUnite("V");
    pages[1]->ValeurParam[ParamNormal][1] = 3.25;
    pages[2]->ValeurParam[ParamNormal][1] = -1.5;
    TexteModele.Add("y=a*x");
    std::vector<std::string> lignes = valeurs().memo;
    CompileFeuille(lignes);
    pageCourante = 1;
  }

  fs::path dossier;
};

}  // namespace aide
