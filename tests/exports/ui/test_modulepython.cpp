// The embedded Python as the program has it: a module loaded when the
// Python tab is first shown. Before that the interpreter's library is not
// in the process; once loaded, a script runs on the document. A module
// that cannot be loaded leaves the tab saying that Python was not found.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <fstream>
#include <string>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "exports/scriptpython.h"
#include "exports/ui/ongletpython.h"
#include "numeric/modules.h"

namespace {

// True when a shared object whose path holds nom is mapped.
bool charge(const std::string& nom) {
  std::ifstream f("/proc/self/maps");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.find(nom) != std::string::npos) return true;
  return false;
}

}  // namespace

class TestModulePython : public QObject {
  Q_OBJECT
  std::unique_ptr<TFValeurs> valeurs_;

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    valeurs_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = valeurs_.get();
    grandeurs[AjouteExperimentale("x", Variable)]->fonct.genreC = g_experimentale;
    QVERIFY(NouvellePage());
    pages[1]->setNmes(3);
    for (int i = 0; i < 3; ++i) pages[1]->ValeurVar[0][static_cast<std::size_t>(i)] = 5 + i;
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }
  void cleanup() {
    fenetresDocument.valeurs = nullptr;
    valeurs_.reset();
    RazCoeur();
  }

  void moduleAbsent() {
    const auto avant = fabriqueMoteurPython();
    InstalleModulePython({"/dossier/absent/libkorvanel_python_module.so"});
    TongletPython t;
    t.Affiche();
    QVERIFY(!t.disponible());
    QVERIFY(t.versionLabel()->text().startsWith("Python non trouvé"));
    QVERIFY2(erreurModulePython().find("introuvable") != std::string::npos, erreurModulePython().c_str());
    fabriqueMoteurPython() = avant;
  }

#ifdef KORVANEL_AVEC_MODULE_PYTHON_ESSAI
  // The first path fails, the second is the module.
  void moduleChargeAuPremierUsage() {
    QVERIFY(!charge("libpython"));
    InstalleModulePython({"/dossier/absent/libkorvanel_python_module.so", KORVANEL_MODULE_PYTHON_ESSAI});
    QVERIFY(!charge("libpython"));
    TongletPython t;
    t.Affiche();
    QVERIFY(charge("libpython"));
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    QVERIFY(erreurModulePython().empty());
    t.source()->setPlainText("import Korvanel as R\nR.c = R.x[2] + 1\n");
    QVERIFY(t.CalcPythonBtnClick());
    const int c = IndexNom("c");
    QVERIFY(c < NbreSlots);
    QCOMPARE(pages[1]->ValeurConst[c], 8.0);
  }
#endif
};

QTEST_MAIN(TestModulePython)
#include "test_modulepython.moc"
