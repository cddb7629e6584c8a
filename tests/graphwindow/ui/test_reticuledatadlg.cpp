// The data cursor dialog offscreen: OK sets the cursors, Cancel nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QTest>

#include "editing/moteur.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/reticuledatadlg.h"
#include "numeric/modules.h"

namespace {

// Runs the dialog modally on a page of three columns, once per data row, then compares what it
// left in the graph.
class TestReticuleDataDlg : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    PageDeColonnes({"t", "y", "z"}, {"s", "m", "m"}, {{0, 1}, {0, 1}, {0, 1}});
  }
  void cleanup() { RazCoeur(); }

  void okEtAbandon_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void okEtAbandon() {
    QFETCH(bool, ok);
    TgrapheKor g;
    g.coordonnee[1].nomY = "y";
    g.coordonnee[2].nomY = "z";
    TReticuleDataDlg d;
    d.coeur.Agraphe = &g;
    // exec() blocks until the dialog closes, so these steps are queued before it; the zero timer
    // fires once the dialog's event loop runs.
    QTimer::singleShot(0, &d, [&d, ok] {
      QCOMPARE(d.Curseur1CB->count(), 2);
      QVERIFY(!d.PenteCB->isVisibleTo(&d));
      d.DeuxCurseursCB->setChecked(true);
      QVERIFY(d.PenteCB->isVisibleTo(&d));
      d.Curseur2CB->setCurrentIndex(1);
      d.PenteCB->setChecked(true);
      if (ok) d.accept();
      else d.reject();
    });
    d.exec();
    // ok is itself the expected value: after OK cursor 5 has a quantity and coPente is set, after
    // Abandon the pointer is still null and the option clear.
    QCOMPARE(g.CurseurOsc[5].grandeur != nullptr, ok);
    QCOMPARE(g.optionCurseur.test(coPente), ok);
  }
};

}  // namespace

QTEST_MAIN(TestReticuleDataDlg)
#include "test_reticuledatadlg.moc"
