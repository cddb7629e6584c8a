// The Python module of the current page: the golden text, the layout of
// long lists, what each kind of quantity writes, and a module that always
// imports (checked by python3 itself when it is there).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datawindow/aide_valeurs.h"
#include "exports/exportpython.h"
#include "numeric/dossiers.h"

namespace {

class ExportPythonTest : public aide::ValeursTest {
protected:
  // The module written as nom, imported by python3 as m: the condition
  // holds. Skipped without python3 and numpy. The module is removed.
  static void verifieModuleEcrit(const std::string& nom, const std::string& condition);
};

// python3 with numpy, Debian's interpreter first; "" without them.
std::string pythonAvecNumpy() {
  for (const char* p : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(p) + " -c 'import numpy' >/dev/null 2>&1").c_str()) == 0) return p;
  return {};
}

// The module nom imported by python as m: 0 when the condition holds.
int verifieModule(const std::string& python, const std::string& nom, const std::string& condition) {
  return std::system((python + " -c 'import sys, importlib.util; s = importlib.util.spec_from_file_location(\"m\", "
                               "sys.argv[1]); m = importlib.util.module_from_spec(s); s.loader.exec_module(m); "
                               "sys.exit(0 if " + condition + " else 1)' " + nom)
                         .c_str());
}

void ExportPythonTest::verifieModuleEcrit(const std::string& nom, const std::string& condition) {
  std::string erreur;
  ASSERT_TRUE(ExportePython(nom, erreur)) << erreur;
  const std::string python = pythonAvecNumpy();
  if (python.empty()) {
    std::remove(nom.c_str());
    GTEST_SKIP() << "python3 et numpy absents";
  }
  EXPECT_EQ(verifieModule(python, nom, condition), 0);
  std::remove(nom.c_str());
}

std::vector<std::string> attendu(std::initializer_list<const char*> l) {
  return std::vector<std::string>(l.begin(), l.end());
}

const double valeursT[] = {0, 0.5, 1};
const double valeursX[] = {0, 1.25, 5};

TEST_F(ExportPythonTest, ModuleDeReference) {
  document({{"t", "s"}, {"x", "m"}}, 1, 3, [](int c, int i, int) { return c == 0 ? valeursT[i] : valeursX[i]; });
  ASSERT_TRUE(compile({"y=2*x"}).succes);
  EXPECT_EQ(LignesModulePython(),
            attendu({"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", "",
                     "# Unité de t=s", "tList=[0,0.5,1]", "t=np.array(tList)", "", "# Unité de x=m",
                     "xList=[0,1.25,5]", "x=np.array(xList)", "", "# y=2*x"}));
}

TEST_F(ExportPythonTest, OnzeValeursParLigne) {
  struct Cas {
    int points;
    std::vector<std::string> lignes;
  };
  const Cas cas[] = {
      {1, {"tList=[1]"}},
      {11, {"tList=[1,2,3,4,5,6,7,8,9,10,11]"}},
      {12, {"tList=[1,2,3,4,5,6,7,8,9,10,11,", "12]"}},
      {23, {"tList=[1,2,3,4,5,6,7,8,9,10,11,", "12,13,14,15,16,17,18,19,20,21,22,", "23]"}},
      {0, {"tList=[]"}},
  };
  for (const Cas& c : cas) {
    redemarre();
    document({{"t", ""}}, 1, c.points, [](int, int i, int) { return i + 1.0; });
    const std::vector<std::string> l = LignesModulePython();
    std::vector<std::string> liste(l.begin() + 5, l.begin() + 5 + static_cast<long>(c.lignes.size()));
    EXPECT_EQ(liste, c.lignes) << c.points;
    EXPECT_EQ(l[5 + c.lignes.size()], "t=np.array(tList)");
  }
}

TEST_F(ExportPythonTest, IncertitudesEtGenres) {
  document({{"t", "s"}, {"x", "m"}}, 1, 2, [](int c, int i, int) { return c * 10.0 + i; });
  ASSERT_TRUE(compile({"v=x/t", "k=3"}).succes);
  Tpage* p = pages[1];
  p->setIncertPoint(IndexNom("x"), 0, 0.25);
  p->setIncertPoint(IndexNom("x"), 1, 0.5);
  p->setIncertPoint(IndexNom("v"), 0, 1);
  grandeurs[IndexNom("t")]->fonct.expression = "temps";
  const std::vector<std::string> l = LignesModulePython();
  const std::vector<std::string> fin(l.begin() + 5, l.end());
  EXPECT_EQ(fin, attendu({"# t=temps", "# Unité de t=s", "tList=[0,1]", "t=np.array(tList)", "",
                          "# Unité de x=m", "xList=[10,11]", "x=np.array(xList)", "", "# Incertitudes sur x",
                          "uxList=[0.25,0.5]", "ux=np.array(uxList)", "", "# v=x/t", "# Incertitudes sur v",
                          "uvList=[1,np.nan]", "uv=np.array(uvList)", ""}));
}

TEST_F(ExportPythonTest, NomsEtValeursNonPython) {
  struct Cas {
    const char* nom;
    const char* python;
  };
  const Cas cas[] = {{"x", "x"},         {"x'", "x_"},       {"a%", "a_"},     {"2x", "_2x"},
                     {"ω", "ω"},         {"lambda", "lambda_"}, {"np", "np_"}, {"v\"", "v_"},
                     {"Δt", "Δt"},       {"x²", "x_"}};
  for (const Cas& c : cas) EXPECT_EQ(NomPython(c.nom), c.python) << c.nom;
  EXPECT_EQ(NombrePython(std::numeric_limits<double>::quiet_NaN()), "np.nan");
  EXPECT_EQ(NombrePython(std::numeric_limits<double>::infinity()), "np.inf");
  EXPECT_EQ(NombrePython(-std::numeric_limits<double>::infinity()), "-np.inf");
  EXPECT_EQ(NombrePython(-1.5e-7), "-1.5E-7");
}

// The module written, read back by python3 with numpy: its arrays are the
// page's values.
TEST_F(ExportPythonTest, ModuleImportable) {
  document({{"t", "s"}, {"x'", "m"}, {"a%", ""}}, 1, 13, [](int c, int i, int) {
    if (c == 2 && i == 3) return std::numeric_limits<double>::quiet_NaN();
    if (c == 2 && i == 4) return -std::numeric_limits<double>::infinity();
    return c * 100.0 + i * 0.125;
  });
  const std::string dossier = RepertoireTempPrive();
  ASSERT_FALSE(dossier.empty());
  const std::string nom = JoinChemin(dossier, "module_essai.py");
  std::string erreur;
  ASSERT_TRUE(ExportePython(nom, erreur)) << erreur;
  std::ifstream f(nom, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str().find('\r'), std::string::npos);
  EXPECT_NE(ss.str().find("# x' est nommée x_ (nom Python)"), std::string::npos);
  // Debian's interpreter first: it is the one with numpy.
  const std::string python = std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0 ? "/usr/bin/python3"
                                                                                                    : "python3";
  if (std::system((python + " -c 'import numpy' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "python3 et numpy absents";
  const std::string script =
      "import sys, importlib.util, numpy as np\n"
      "s = importlib.util.spec_from_file_location('m', sys.argv[1]); m = importlib.util.module_from_spec(s)\n"
      "s.loader.exec_module(m)\n"
      "ok = np.array_equal(m.t, np.arange(13) * 0.125) and np.array_equal(m.x_, 100 + np.arange(13) * 0.125)\n"
      "ok = ok and np.isnan(m.a_[3]) and m.a_[4] == -np.inf and m.a_[5] == 200.625\n"
      "sys.exit(0 if ok else 1)\n";
  const std::string py = JoinChemin(dossier, "verifie_module.py");
  std::ofstream(py) << script;
  EXPECT_EQ(std::system((python + " " + py + " " + nom).c_str()), 0);
  std::remove(py.c_str());
  std::remove(nom.c_str());
}

// Texts of a document (a .kxml carries line breaks in names, units and
// formulas) stay inside their comment: no line of the module holds a CR or
// LF, and python3 importing the module runs nothing of them.
TEST_F(ExportPythonTest, TextesDuDocumentSansCode) {
  const std::string dossier = RepertoireTempPrive();
  ASSERT_FALSE(dossier.empty());
  const std::string marque = JoinChemin(dossier, "marque_code_execute");
  std::remove(marque.c_str());
  const std::string code = "open('" + marque + "','w').write('1')";
  document({{"t", "s"}, {"x", "m"}}, 1, 2, [](int c, int i, int) { return c * 10.0 + i; });
  grandeurs[IndexNom("t")]->nom = "t\n" + code + "\n#";
  grandeurs[IndexNom("x")]->setNomUnite("m\r" + code + "\r#");
  grandeurs[1]->fonct.expression = "x\r\n" + code + "\x0b\x0c\xff";
  const std::vector<std::string> l = LignesModulePython();
  for (const std::string& ligne : l) {
    EXPECT_EQ(ligne.find_first_of("\r\n\x0b\x0c"), std::string::npos) << ligne;
    if (ligne.find(code) != std::string::npos) {
      EXPECT_EQ(ligne.rfind("# ", 0), 0u) << ligne;
    }
  }
  EXPECT_EQ(CommentairePython("a\nb\r\nc\xc3\x28\xe2\x82"), "# a b  c?(??");
  EXPECT_EQ(CommentairePython("Δt\tµs"), "# Δt µs");
  verifieModuleEcrit(JoinChemin(dossier, "module_code.py"), "list(m.x) == [10, 11]");
  std::ifstream lu(marque);
  EXPECT_FALSE(lu.good()) << "le module a exécuté du code du document";
  std::remove(marque.c_str());
}

// Python folds identifiers (NFKC): µ (micro sign) and μ (mu) would be one
// name and a column lost. The module writes each in the form Python reads,
// kept apart.
TEST_F(ExportPythonTest, NomsDistinctsPourPython) {
  EXPECT_EQ(NomPython("\u00B5"), "\u03BC");
  EXPECT_EQ(NomPython("\u0133s"), "ijs");
  EXPECT_EQ(NomPython("i\u017F"), "is_");  // a keyword once folded
  document({{"\u00B5", ""}, {"\u03BC", ""}}, 1, 2, [](int c, int i, int) { return c * 10.0 + i; });
  const std::vector<std::string> l = LignesModulePython();
  const auto a = std::find(l.begin(), l.end(), "\u03BC=np.array(\u03BCList)");
  const auto b = std::find(l.begin(), l.end(), "\u03BC_2=np.array(\u03BC_2List)");
  EXPECT_NE(a, l.end());
  EXPECT_NE(b, l.end());
  verifieModuleEcrit(JoinChemin(RepertoireTempPrive(), "module_mu.py"),
                     "list(getattr(m, \"\u03BC\")) == [0, 1] and list(getattr(m, \"\u03BC_2\")) == [10, 11]");
}

TEST_F(ExportPythonTest, FichierImpossible) {
  document({{"t", "s"}}, 1, 2);
  std::string erreur;
  EXPECT_FALSE(ExportePython("/dossier/absent/m.py", erreur));
  EXPECT_NE(erreur.find("/dossier/absent/m.py"), std::string::npos);
}

}  // namespace
