// The machine-wide file that the configuration program writes, in a system
// folder given by the environment, read by the main window at its start:
// only the modules allowed are shown.
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "config/ui/configfenetre.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

// Each test plays both programs in turn: the configuration window writes the machine file and is
// destroyed, then the main window starts from that file. The temporary folder belongs to the class
// and outlives each test, so a file written by one test or data row is still there for the next.
class TestConfigProgramme : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;

private slots:
  // XDG_CONFIG_DIRS has to be set before a test calls FichierIniMachine, which derives the path
  // from it. The user file is only named, not created, so the restrictions seen come from the
  // machine file.
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    ::setenv("XDG_CONFIG_DIRS", dossier_.filePath("xdg").toLocal8Bit().constData(), 1);
    FichierIniUtilisateur = dossier_.filePath("u.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
  }
  void cleanup() {
    ::unsetenv("XDG_CONFIG_DIRS");
    RazCoeur();
  }

  void seulsLesModulesPermis() {
    const TfichierIniMachine f = FichierIniMachine("");
    {
      TCfgOptionsDlg d(f.ecrit, f.lu, "");
      // All modules are allowed first and two are then removed, so the result does not depend on a
      // file left by an earlier test.
      d.reglages().Tous();
      d.reglages().setModule(moduleEuler, false);
      d.reglages().setModule(moduleGrapheParam, false);
      QVERIFY(d.Configure());
    }
    // The path to read is asked for again after the writing, because it depends on which files
    // exist at the time of the call.
    FichierIniGeneral = FichierIniMachine("").lu;
    QCOMPARE(FichierIniGeneral, f.ecrit);
    TFKorvanelMain principale;
    principale.Demarre({});
    principale.UpdateMenuItems();
    QVERIFY(reglages.configGeneraleChargee);
    QVERIFY(!ModulePermis(moduleEuler));
    QVERIFY(!principale.action(QStringLiteral("GrapheEulerBtn"))->isVisible());
    // A module left ticked must still be allowed; otherwise a file that forbids everything would
    // pass too.
    QVERIFY(ModulePermis(moduleStatistique));
  }

  // A module cleared in the configuration program's list hides, in every
  // analysis window opened from the main window, what it allows: the
  // print buttons with the local menu's print entry (bit 10), the
  // parameters graph's "Modèle" (bit 3) and "Méthode du chi2" (bit 4).
  void modulesDesFenetresAnalyse_data() {
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("fenetre");   // the main window's action
    QTest::addColumn<QString>("controle");  // object name in the window
    QTest::addColumn<bool>("permis");
    // Each bit is also the row of that module in the configuration window's list. The 12 cases run
    // twice, giving 24 rows: the allowed run proves that the control does show, so that its
    // absence in the other run is due to the module.
    const struct {
      int bit;
      const char *fenetre, *controle;
    } cas[] = {{10, "FourierItem", "ImprimeBtn"},     {10, "FourierItem", "ImprimerItem"},
               {10, "StatistiqueItem", "ImprimeBtn"}, {10, "StatistiqueItem", "ImprimeGrItem"},
               {10, "GrapheConstItem", "ImprimeBtn"}, {10, "GrapheConstItem", "ImprimeGrItem"},
               {10, "Graphe3DItem", "ImprimeBtn"},    {10, "Graphe3DItem", "ImprimeGrItem"},
               {10, "GrapheEulerBtn", "ImprimeBtn"},  {10, "GrapheEulerBtn", "ImprimeGrItem"},
               {3, "GrapheConstItem", "ModeLinBtn"},  {4, "GrapheConstItem", "Chi2CB"}};
    for (const auto& c : cas)
      for (bool permis : {true, false})
        QTest::addRow("%s %s %s", c.fenetre, c.controle, permis ? "permis" : "retiré")
            << c.bit << QString(c.fenetre) << QString(c.controle) << permis;
  }
  void modulesDesFenetresAnalyse() {
    QFETCH(int, bit);
    QFETCH(QString, fenetre);
    QFETCH(QString, controle);
    QFETCH(bool, permis);
    const TfichierIniMachine f = FichierIniMachine("");
    {
      TCfgOptionsDlg d(f.ecrit, f.lu, "");
      d.reglages().Tous();
      // Tous changes the settings directly, so the controls are reloaded from them before the list
      // is touched. The row is then changed through the list, as a user would do it.
      d.charge();
      d.modules()->item(bit)->setCheckState(permis ? Qt::Checked : Qt::Unchecked);
      QVERIFY(d.Configure());
    }
    FichierIniGeneral = FichierIniMachine("").lu;
    TFKorvanelMain principale;
    principale.Demarre({});
    principale.resize(1000, 800);
    principale.show();
    // Nine pages of 64 rows, t, x, v, with a constant l per page.
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int iv = AjouteExperimentale("v", Variable);
    const int il = AjouteExperimentale("l", Constante);
    for (int i = 1; i <= 9; ++i) {
      auto* p = new Tpage;
      // Pages are numbered from 1, and the page count grows with each page placed in the table.
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(64);
      for (int k = 0; k < 64; ++k) {
        // t runs from 0 to 63/64. The amplitude of x grows with the page number and l goes from
        // 0.1 to 0.9, so no two pages hold the same data.
        p->ValeurVar[it][k] = k / 64.0;
        p->ValeurVar[ix][k] = std::sin(k / 4.0) * i;
        p->ValeurVar[iv][k] = std::cos(k / 8.0);
      }
      p->ValeurConst[il] = 0.1 * i;
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
    // The menu state is computed again now that there are pages; the action has to be enabled
    // before it can be triggered.
    principale.UpdateMenuItems();
    QAction* ouvre = principale.action(fenetre);
    QVERIFY(ouvre && ouvre->isEnabled());
    ouvre->trigger();
    QCoreApplication::processEvents();
    QWidget* w = principale.mdi()->activeSubWindow() ? principale.mdi()->activeSubWindow()->widget() : nullptr;
    QVERIFY(w);
    // The name may belong to a menu entry or to a widget, so actions are tried first. A forbidden
    // entry must be both hidden and disabled.
    if (auto* a = w->findChild<QAction*>(controle)) {
      QCOMPARE(a->isVisible(), permis);
      QCOMPARE(a->isEnabled(), permis);
    } else {
      auto* c = w->findChild<QWidget*>(controle);
      QVERIFY2(c, qPrintable(controle));
      // isHidden tells only whether the widget itself was hidden. isVisible would also be false
      // when a parent is not shown, and would confuse that with a module taken away.
      QCOMPARE(!c->isHidden(), permis);
    }
    ModifFichier = false;
  }
};

QTEST_MAIN(TestConfigProgramme)
#include "test_configprogramme.moc"
