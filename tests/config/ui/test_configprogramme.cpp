// The machine-wide file that the configuration program writes, in a system
// folder given by the environment, read by the main window at its start:
// only the modules allowed are shown.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include "config/ui/configfenetre.h"
#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

class TestConfigProgramme : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;

private slots:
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
      d.reglages().Tous();
      d.reglages().setModule(moduleEuler, false);
      d.reglages().setModule(moduleGrapheParam, false);
      QVERIFY(d.Configure());
    }
    FichierIniGeneral = FichierIniMachine("").lu;
    QCOMPARE(FichierIniGeneral, f.ecrit);
    TFKorvanelMain principale;
    principale.Demarre({});
    principale.UpdateMenuItems();
    QVERIFY(reglages.configGeneraleChargee);
    QVERIFY(!ModulePermis(moduleEuler));
    QVERIFY(!principale.action(QStringLiteral("GrapheEulerBtn"))->isVisible());
    QVERIFY(ModulePermis(moduleStatistique));
  }
};

QTEST_MAIN(TestConfigProgramme)
#include "test_configprogramme.moc"
