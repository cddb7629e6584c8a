// The Python tab: without an interpreter the tab says so and nothing runs;
// with the embedded one a script reads x, writes a new variable and a new
// constant back on every page, an error shows its traceback, Stop ends an
// endless script and is told as a stop, and what a script starts ends with
// it, whatever the script does to its warden.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "exports/ui/ongletpython.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#ifdef KORVANEL_AVEC_PYTHON
#include "exports/python/moteurpython.h"
#endif

class TestOngletPython : public QObject {
  Q_OBJECT
  std::unique_ptr<TFValeurs> valeurs_;

  // Starts a detached command and a child that detaches and forks again;
  // prints the descriptors each holds ("fd <pid> <target>"), then
  // "restes <pid> <pid> <pid>"; restes: the numbers as texts.
  static const char* scriptQuiLaisseDesProcessus() {
    return "import Korvanel, os, subprocess, time\n"
           "d = subprocess.Popen(['sleep', '1000'], start_new_session=True)\n"
           "r, w = os.pipe()\n"
           "e = os.fork()\n"
           "if e == 0:\n"
           "    os.setsid()\n"
           "    if os.fork() == 0:\n"
           "        os.write(w, str(os.getpid()).encode() + b'\\n')\n"
           "        time.sleep(1000)\n"
           "    os._exit(0)\n"
           "os.close(w)\n"
           "p = int(os.fdopen(r).readline())\n"
           "os.waitpid(e, 0)\n"
           "e = os.fork()\n"
           "if e == 0:\n"
           "    os.setsid()\n"
           "    time.sleep(1000)\n"
           "    os._exit(0)\n"
           "time.sleep(0.2)\n"
           "restes = [str(x) for x in (d.pid, p, e)]\n"
           "for x in restes:\n"
           "    for n in os.listdir('/proc/%s/fd' % x):\n"
           "        print('fd', x, os.readlink('/proc/%s/fd/%s' % (x, n)))\n"
           "print(' '.join(['restes'] + restes), flush=True)\n";
  }
  static QString pythonTexte(const QString& t) { return "'" + QString(t).replace("\\", "\\\\").replace("'", "\\'") + "'"; }
  static QString lisFichier(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static QStringList processusRestants(const QString& texte) {
    for (const QString& l : texte.split('\n'))
      if (l.startsWith("restes ")) return l.mid(7).split(' ', Qt::SkipEmptyParts);
    return {};
  }
  static bool vivant(const QString& pid) { return ::kill(static_cast<pid_t>(pid.toInt()), 0) == 0; }
  static bool tousVivants(const QStringList& l) { return std::all_of(l.begin(), l.end(), vivant); }
  static bool tousFinis(const QStringList& l) { return std::none_of(l.begin(), l.end(), vivant); }

  void document() {
    grandeurs[AjouteExperimentale("x", Variable)]->fonct.genreC = g_experimentale;
    for (int p = 1; p <= 2; ++p) {
      QVERIFY(NouvellePage());
      pages[p]->setNmes(4);
      for (int i = 0; i < 4; ++i) pages[p]->ValeurVar[0][static_cast<std::size_t>(i)] = p * 10 + i;
      pages[p]->CommentaireP = p == 2 ? " seconde" : "";
    }
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    valeurs_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = valeurs_.get();
    document();
  }
  void cleanup() {
    fenetresDocument.valeurs = nullptr;
    valeurs_.reset();
    RazCoeur();
  }

  void sansPython() {
    auto avant = fabriqueMoteurPython();
    fabriqueMoteurPython() = nullptr;
    TongletPython t;
    t.Affiche();
    QVERIFY(!t.disponible());
    QVERIFY(t.versionLabel()->text().startsWith("Python non trouvé"));
    QVERIFY(!t.calculer()->isEnabled());
    QVERIFY(!t.CalcPythonBtnClick());
    QVERIFY(t.source()->toPlainText().startsWith("#Exemple supposant"));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageDistributionPython));
    t.findChild<QPushButton*>("PythonDllBtn")->click();
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageAucuneDllPython));
    fabriqueMoteurPython() = avant;
  }

#ifdef KORVANEL_AVEC_PYTHON
  void scriptSurChaquePage() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    QVERIFY(t.versionLabel()->text().startsWith("Version de Python"));
    t.source()->setPlainText("import Korvanel as R\n"
                             "for i in range(len(R.x)):\n"
                             "    R.z[i] = 2*R.x[i] + R.u_x[i]\n"
                             "R.c = R.x[0] + 1\n"
                             "if R.c == 2:\n"
                             "    pass\n"
                             "print('fini', len(R.x))\n");
    QVERIFY(t.CalcPythonBtnClick());
    const int z = IndexNom("z"), c = IndexNom("c");
    QVERIFY(z < NbreSlots && c < NbreSlots);
    QCOMPARE(grandeurs[z]->fonct.genreC, g_PythonVar);
    QCOMPARE(grandeurs[c]->fonct.genreC, g_PythonConst);
    for (int p = 1; p <= 2; ++p) {
      for (int i = 0; i < 4; ++i) QCOMPARE(pages[p]->ValeurVar[z][static_cast<std::size_t>(i)], 2.0 * (p * 10 + i));
      QCOMPARE(pages[p]->ValeurConst[c], p * 10 + 1.0);
    }
    const std::vector<std::string> feuille = valeurs_->Memo();
    QVERIFY(std::find(feuille.begin(), feuille.end(), "z=PYTHON") != feuille.end());
    QVERIFY(std::find(feuille.begin(), feuille.end(), "c=PYPARAM") != feuille.end());
    const QString console = t.console()->toPlainText();
    QVERIFY2(console.contains("fini 4"), qPrintable(console));
    QVERIFY(console.contains(QString::fromUtf8("Page n°2 seconde")));
    QCOMPARE(t.python().prefixe, std::string("R."));
  }

  // "Chemins Lib, DLL": the interpreter's library file and its module
  // folders, which exist.
  void cheminsDeLInterpreteur() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.console()->clear();
    t.findChild<QPushButton*>("PythonDllBtn")->click();
    const QStringList lignes = t.console()->toPlainText().split('\n');
    QCOMPARE(lignes.size(), 2);
    QVERIFY(lignes[0].startsWith("Python DLL: "));
    const QString bibliotheque = lignes[0].mid(12);
    QVERIFY2(bibliotheque.contains("python"), qPrintable(bibliotheque));
    QVERIFY(lignes[1].startsWith("Lib and Dlls: "));
    const QStringList dossiers = lignes[1].mid(14).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    QVERIFY(!dossiers.isEmpty());
    QVERIFY(std::any_of(dossiers.begin(), dossiers.end(), [](const QString& d) { return QFileInfo(d).isDir(); }));
  }

  void erreurEtTraceback() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText("import Korvanel\nprint(1/0)\n");
    journalHooks().entrees.clear();
    QVERIFY(!t.CalcPythonBtnClick());
    QVERIFY(t.console()->toPlainText().contains("ZeroDivisionError"));
    QVERIFY(t.console()->toPlainText().contains("<string>"));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageErreurScript));
    QVERIFY(t.calculer()->isEnabled());
  }

  // Stop is told as a stop, without a box, whatever its moment: at once
  // (before the script's interrupt handler is in place) or once the script
  // runs.
  void stopInterromptUneBoucle_data() {
    QTest::addColumn<bool>("aussitot");
    QTest::newRow("aussitôt") << true;
    QTest::newRow("script en cours") << false;
  }
  void stopInterromptUneBoucle() {
    QFETCH(bool, aussitot);
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText("import Korvanel\nprint('lancé')\nwhile True:\n    pass\n");
    journalHooks().entrees.clear();
    bool clique = false;
    QTimer veille;
    connect(&veille, &QTimer::timeout, [&] {
      if (clique || !t.stop()->isEnabled()) return;
      if (aussitot || t.console()->toPlainText().contains(QString::fromUtf8("lancé"))) {
        t.stop()->click();
        clique = true;
      }
    });
    veille.start(1);
    QVERIFY(!t.CalcPythonBtnClick());
    QVERIFY(clique);
    const QString console = t.console()->toPlainText();
    QVERIFY2(console.trimmed().endsWith(QString::fromUtf8(messageScriptArrete)), qPrintable(console));
    QVERIFY2(!console.contains(QString::fromUtf8(messageScriptTermine)), qPrintable(console));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string());
    QVERIFY(!t.stop()->isEnabled());
  }

  // The results' pipe (descriptor 3 of the script's process) read no
  // further than the largest result the names asked for can make: junk
  // written there ends the run with a note, and the tab runs on.
  void resultatsBornes() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText("import Korvanel as R, os\nR.z = 1\nos.write(3, b'T' * (64 << 20))\n");
    QVERIFY(!t.CalcPythonBtnClick());
    QVERIFY2(t.console()->toPlainText().contains(QString::fromUtf8(messageResultatsTropGrands)),
             qPrintable(t.console()->toPlainText().right(500)));
    t.source()->setPlainText("import Korvanel as R\nR.z = 2\n");
    QVERIFY(t.CalcPythonBtnClick());
    QCOMPARE(pages[1]->ValeurConst[IndexNom("z")], 2.0);
  }

  // A script without the module's import runs; the note is in the console,
  // never in a box standing in front of Stop.
  void importAbsentDitDansLaConsole() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText("print('sans le module')\n");
    journalHooks().entrees.clear();
    QVERIFY(t.CalcPythonBtnClick());
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string());
    const QString console = t.console()->toPlainText();
    QVERIFY2(console.contains(QString::fromUtf8(messageImportKorvanel)), qPrintable(console));
    QVERIFY(console.contains("sans le module"));
  }

  // What a script starts and leaves: a detached command (setsid), a child
  // that detaches and forks again. Each holds nothing of the program but
  // the console's pipe and /dev/null, and ends with the script, whether it
  // ends by itself or by Stop.
  void processusDuScriptFinissentAvecLui_data() {
    QTest::addColumn<bool>("arret");
    QTest::newRow("fin du script") << false;
    QTest::newRow("Stop") << true;
  }
  void processusDuScriptFinissentAvecLui() {
    QFETCH(bool, arret);
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    // A descriptor of the program's, as its auto-save lock is.
    QTemporaryDir dossier;
    QFile marque(dossier.filePath("verrou-du-programme"));
    QVERIFY(marque.open(QIODevice::WriteOnly));
    t.source()->setPlainText(QString(scriptQuiLaisseDesProcessus()) + (arret ? "while True:\n    time.sleep(0.05)\n" : ""));
    bool clique = false;
    QTimer veille;
    connect(&veille, &QTimer::timeout, [&] {
      if (arret && !clique && t.console()->toPlainText().contains("restes")) {
        t.stop()->click();
        clique = true;
      }
    });
    veille.start(5);
    QCOMPARE(t.CalcPythonBtnClick(), !arret);
    const QString console = t.console()->toPlainText();
    const QStringList restes = processusRestants(console);
    QVERIFY2(restes.size() == 3, qPrintable(console));
    for (const QString& l : console.split('\n'))
      if (l.startsWith("fd "))
        QVERIFY2(l.section(' ', 2).startsWith("pipe:") || l.section(' ', 2) == "/dev/null", qPrintable(l));
    QTRY_VERIFY2_WITH_TIMEOUT(tousFinis(restes), qPrintable(restes.join(' ')), 20000);
  }

  // A script that kills or stops its warden (its parent): the program sees
  // it at once, ends the run without Stop, and ends everything the script
  // started, the detached ones included.
  void gardienTueOuArrete_data() {
    QTest::addColumn<QString>("signal");
    QTest::newRow("gardien tué") << "SIGKILL";
    QTest::newRow("gardien arrêté") << "SIGSTOP";
  }
  void gardienTueOuArrete() {
    QFETCH(QString, signal);
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText(QString(scriptQuiLaisseDesProcessus()) + "import signal\nos.kill(os.getppid(), signal." +
                             signal + ")\ntime.sleep(1000)\n");
    // Stop, should the program not see it: too late for the test.
    bool clique = false;
    QTimer secours;
    secours.setSingleShot(true);
    connect(&secours, &QTimer::timeout, [&] {
      clique = true;
      t.stop()->click();
    });
    secours.start(60000);
    QVERIFY(!t.CalcPythonBtnClick());
    secours.stop();
    const QString console = t.console()->toPlainText();
    QVERIFY2(!clique, "le calcul a attendu Stop");
    QVERIFY2(console.contains(QString::fromUtf8(messageScriptTermine)), qPrintable(console));
    const QStringList restes = processusRestants(console);
    QVERIFY2(restes.size() == 3, qPrintable(console));
    // Ended with the run, not later.
    QVERIFY2(tousFinis(restes), qPrintable(restes.join(' ')));
    // The program is a subreaper only while a script runs.
    int faucheur = -1;
    QCOMPARE(::prctl(PR_GET_CHILD_SUBREAPER, &faucheur), 0);
    QCOMPARE(faucheur, 0);
    // The tab runs the next script as ever.
    t.source()->setPlainText("import Korvanel as R\nR.z = 5\n");
    QVERIFY(t.CalcPythonBtnClick());
    QCOMPARE(pages[1]->ValeurConst[IndexNom("z")], 5.0);
  }

  // The program killed while a script runs: what the script started ends
  // too. The program is this test run again, which runs the script below.
  void processusDuScriptFinissentAvecLeProgramme() {
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath("restes");
    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVANEL_ESSAI_RESTES", fichier);
    programme.setProcessEnvironment(env);
    programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programme.start(QCoreApplication::applicationFilePath(), {"scriptSansFin"});
    QVERIFY(programme.waitForStarted(20000));
    QString texte;
    QTRY_VERIFY_WITH_TIMEOUT((texte = lisFichier(fichier)).contains("restes") ||
                                 programme.state() == QProcess::NotRunning, 60000);
    if (programme.state() == QProcess::NotRunning) QSKIP("Python ne démarre pas ici");
    const QStringList restes = processusRestants(texte);
    QCOMPARE(restes.size(), 3);
    QVERIFY(tousVivants(restes));
    programme.kill();
    QVERIFY(programme.waitForFinished(20000));
    QTRY_VERIFY2_WITH_TIMEOUT(tousFinis(restes), qPrintable(restes.join(' ')), 20000);
  }

  // Run by the test above only: the script leaves its processes, writes
  // their numbers and runs until the program is killed.
  void scriptSansFin() {
    const QString fichier = qEnvironmentVariable("KORVANEL_ESSAI_RESTES");
    if (fichier.isEmpty()) QSKIP("lancé par processusDuScriptFinissentAvecLeProgramme");
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText(QString(scriptQuiLaisseDesProcessus()) + "with open(" + pythonTexte(fichier) +
                             ", 'w') as f:\n    f.write(' '.join(['restes'] + restes))\n"
                             "while True:\n    time.sleep(0.05)\n");
    t.CalcPythonBtnClick();
  }
#endif
};

QTEST_MAIN(TestOngletPython)
#include "test_ongletpython.moc"
