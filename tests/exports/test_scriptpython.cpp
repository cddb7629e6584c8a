// The Python tab's reading of a script: the import's alias, the new
// quantities its assignments declare, and the warnings.
#include "datawindow/aide_valeurs.h"
#include "exports/scriptpython.h"

namespace {

class ScriptPythonTest : public aide::ValeursTest {};

TEST_F(ScriptPythonTest, PrefixeDeLImport) {
  struct Cas {
    std::vector<std::string> script;
    const char* prefixe;
    const char* message;
  };
  const Cas cas[] = {
      {{"#import Korvanel as X", "import Korvanel as R"}, "R.", ""},
      {{"import Korvanel"}, "Korvanel.", ""},
      {{"import Korvanel as   Kv2", "x=1"}, "Kv2.", ""},
      {{"from Korvanel import *"}, "Korvanel.", messageImportEtoile},
      {{"print(1)"}, "Korvanel.", messageImportKorvanel},
  };
  for (const Cas& c : cas) {
    videJournal();
    TpythonKorvanel p;
    // The note is for the console: no box.
    EXPECT_EQ(p.ChercheImportModule(c.script), c.message);
    EXPECT_EQ(p.prefixe, c.prefixe);
    EXPECT_EQ(derniereErreur(), "");
  }
}

TEST_F(ScriptPythonTest, DeclarationsDesNouvellesGrandeurs) {
  document({{"x", "m"}}, 1, 3);
  TpythonKorvanel p;
  p.prefixe = "R.";
  videJournal();
  const std::vector<std::string> ajout = p.DeclareGrandeursPython({
      "N=len(R.x)",                 // not the module's: nothing
      "for i in range(N): R.z[i]=R.x[i]",
      "R.c = R.x[0]*2",
      "if R.a == 2:",               // a comparison
      "    R.x[0]=1",               // an experimental quantity: refused
      "R.c = 3",                    // already declared: nothing more
  });
  EXPECT_EQ(ajout, (std::vector<std::string>{"z=PYTHON", "c=PYPARAM"}));
  EXPECT_EQ(grandeurs[IndexNom("z")]->fonct.genreC, g_PythonVar);
  EXPECT_EQ(grandeurs[IndexNom("c")]->fonct.genreC, g_PythonConst);
  EXPECT_EQ(IndexNom("a"), GrandeurInconnue);
  EXPECT_EQ(derniereErreur(), messageRecalculPython);
}

TEST_F(ScriptPythonTest, AlertesUneFois) {
  TpythonKorvanel p;
  videJournal();
  p.AlerteAffichagePython({"import matplotlib.pyplot as plt", "plt.show()"});
  EXPECT_EQ(derniereErreur().find("L'utilisation de show() de matplotlib est bloquante"), 0u);
  videJournal();
  p.AlerteAffichagePython({"plt.show()", "from PyQt5 import QtWidgets"});
  EXPECT_EQ(derniereErreur(), "");
}

}  // namespace
