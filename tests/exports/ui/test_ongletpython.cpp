// The Python tab: without an interpreter the tab says so and nothing runs;
// with the embedded one a script reads x, writes a new variable and a new
// constant back on every page, an error shows its traceback, and Stop ends
// an endless script.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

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

  void stopInterromptUneBoucle() {
    InstalleMoteurPython();
    TongletPython t;
    t.Affiche();
    if (!t.disponible()) QSKIP("Python ne démarre pas ici");
    t.source()->setPlainText("import Korvanel\nwhile True:\n    pass\n");
    QTimer::singleShot(300, &t, [&t] {
      QVERIFY(t.stop()->isEnabled());
      t.stop()->click();
    });
    QVERIFY(!t.CalcPythonBtnClick());
    QVERIFY2(t.console()->toPlainText().contains("KeyboardInterrupt"), qPrintable(t.console()->toPlainText()));
    QVERIFY(!t.stop()->isEnabled());
  }
#endif
};

QTEST_MAIN(TestOngletPython)
#include "test_ongletpython.moc"
