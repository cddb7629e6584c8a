// The data window's Python tab as the program builds it: the main window,
// its data window, the tab shown (the interpreter's module loaded then, as
// the program loads it). "Stop" ends any script within a second or two,
// whatever it does, and the window answers meanwhile; a script's large
// output leaves the console with its last megabyte and a note; the next
// script still brings its values back to the document.
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "exports/scriptpython.h"
#include "exports/ui/ongletpython.h"
#include "numeric/modules.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestOngletPythonPrincipal : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  TongletPython* python_ = nullptr;

  // A table t, x of n points (x = 10 t) opened, the data window's Python tab
  // shown.
  bool prepare(int n) {
    const QString nom = dossier_.filePath("table.txt");
    QFile f(nom);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("t\tx\n");
    for (int i = 0; i < n; ++i) f.write(QString("%1\t%2\n").arg(i).arg(10 * i).toUtf8());
    f.close();
    if (!fenetre_->commandes().LitFichier(nom.toStdString(), true)) return false;
    fenetre_->GrandeursOpen(true);
    if (!FValeurs) return false;
    python_ = FValeurs->findChild<TongletPython*>();
    if (!python_) return false;
    FValeurs->feuillets()->setCurrentWidget(python_);
    return true;
  }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    const char* module = std::getenv("KORVANEL_MODULE_PYTHON_ESSAI");
    InstalleModulePython({module ? module : "/absent/libkorvanel_python_module.so"});
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    python_ = nullptr;
    RazCoeur();
  }

  // Scripts that Stop must end: a busy loop, a long sleep, a loop that
  // swallows KeyboardInterrupt, an endless print; each prints "début" first.
  // Stop is clicked once that is in the console; the run ends soon after,
  // the timers of the window firing all along; then a plain script runs and
  // brings its values back.
  void stopTermineToutScript() {
    QVERIFY(prepare(5));
    if (!python_->disponible()) QSKIP("Python ne démarre pas ici");
    const char* corps[] = {
        "while True:\n    pass\n",
        "import time\ntime.sleep(3600)\n",
        "import time\nwhile True:\n    try:\n        time.sleep(10)\n    except KeyboardInterrupt:\n        pass\n",
        "while True:\n    print('x' * 1000)\n",
    };
    // The run is bounded by Stop; a Stop that does not stop it ends the test.
    QTimer garde;
    garde.setSingleShot(true);
    connect(&garde, &QTimer::timeout, [] { qFatal("Stop n'a pas arrêté le script en 60 s"); });
    for (const char* c : corps) {
      python_->source()->setPlainText(QString("import Korvanel\nprint('d\u00E9but')\n") + c);
      int tours = 0;
      QElapsedTimer depuisStop;
      QTimer veille;
      connect(&veille, &QTimer::timeout, [&] {
        ++tours;
        if (!depuisStop.isValid() && python_->console()->toPlainText().contains(QString::fromUtf8("d\u00E9but"))) {
          QVERIFY(python_->stop()->isEnabled());
          python_->stop()->click();
          depuisStop.start();
        }
      });
      veille.start(20);
      garde.start(60000);
      QVERIFY(!python_->CalcPythonBtnClick());
      garde.stop();
      veille.stop();
      QVERIFY2(depuisStop.isValid(), c);
      // One second for KeyboardInterrupt, then the kill; the rest is slack
      // for a loaded machine.
      QVERIFY2(depuisStop.elapsed() < 15000, qPrintable(QString::number(depuisStop.elapsed())));
      QVERIFY(tours >= 1);
      QVERIFY(!python_->stop()->isEnabled());
      QVERIFY(python_->calculer()->isEnabled());
      const QString console = python_->console()->toPlainText();
      QVERIFY2(console.contains("KeyboardInterrupt") || console.contains(messageScriptArrete), c);
      QVERIFY(console.size() <= int(TailleConsolePython) + 200);
    }
    // The tab still runs scripts, and the values come back.
    python_->source()->setPlainText("import Korvanel as R\nfor i in range(len(R.x)):\n    R.z[i] = R.x[i] + 1\n"
                                    "R.c = R.x[4]\n");
    QVERIFY(python_->CalcPythonBtnClick());
    const int z = IndexNom("z"), c = IndexNom("c");
    QVERIFY(z != GrandeurInconnue && c != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurVar[z][4], 41.0);
    QCOMPARE(pages[1]->ValeurConst[c], 40.0);
  }

  // Output of several sizes and shapes: a small one whole; one long line
  // and many short ones beyond a megabyte leave the last megabyte, under a
  // note, ending with the script's last words.
  void grandeSortieBornee() {
    QVERIFY(prepare(3));
    if (!python_->disponible()) QSKIP("Python ne démarre pas ici");
    struct Cas {
      const char* script;
      const char* fin;
      bool tronquee;
    };
    const Cas cas[] = {
        {"print('peu')\nprint('fin')\n", "peu\nfin\n", false},
        {"import sys\nsys.stdout.write('x' * (3 * 10**6))\nprint('fin')\n", "xxxxfin\n", true},
        {"import sys\nsys.stdout.write('y' * (12 * 10**6))\nprint('\u00E9t\u00E9')\n", "yyy\u00E9t\u00E9\n", true},
        {"for i in range(300000):\n    print(i)\n", "299998\n299999\n", true},
    };
    for (const Cas& c : cas) {
      python_->findChild<QPushButton*>("EffaceConsoleBtn")->click();
      python_->source()->setPlainText(QString("import Korvanel\n") + QString::fromUtf8(c.script));
      QVERIFY2(python_->CalcPythonBtnClick(), c.script);
      const QString console = python_->console()->toPlainText();
      // Long lines are cut for the console: compared without the breaks.
      QVERIFY2(QString(console).remove('\n').endsWith(QString::fromUtf8(c.fin).remove('\n')),
               qPrintable(console.right(100)));
      QCOMPARE(console.startsWith(QString::fromUtf8(messageSortieTronquee)), c.tronquee);
      QVERIFY2(console.toUtf8().size() <= int(TailleConsolePython) + 200, qPrintable(QString::number(console.size())));
    }
  }
};

QTEST_MAIN(TestOngletPythonPrincipal)
#include "test_ongletpython.moc"
