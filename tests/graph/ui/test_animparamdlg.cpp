// The animation parameters dialog offscreen: OK reads the typed ranges,
// Cancel keeps only the toggles.
#include <QTableWidget>
#include <QTimer>
#include <QTest>

#include "editing/moteur.h"
#include "graph/ui/animparamdlg.h"
#include "numeric/modules.h"
#include "numeric/strliste.h"

namespace {

// Each row starts the core with DemarreCoeur and resets it with RazCoeur, so the entry put in
// paramAnimes[0] is set up afresh for OK and for Abandon.
class TestAnimParamDlg : public QObject {
  Q_OBJECT

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() { RazCoeur(); }

  void okEtAbandon_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void okEtAbandon() {
    QFETCH(bool, ok);
    paramAnimes[0] = new TparamAnimation;
    TparamAnimation& a = *paramAnimes[0];
    a.nomA = std::string(1, 'k');
    a.DebutA = 0;
    a.FinA = 10;
    a.PasA = 1;
    a.Active = false;
    TAnimParamDlg d;
    // Set before exec, so that row 0 exists in the grid when the queued step reads it.
    d.coeur.NbreParamAnim = 1;
    // Queued before exec, which blocks: the step runs once the dialog's own event loop turns.
    QTimer::singleShot(0, &d, [&d, ok] {
      QCOMPARE(d.ParamGrid->item(0, 4)->text(), QStringLiteral("Non"));
      emit d.ParamGrid->cellClicked(0, 4);
      QCOMPARE(d.ParamGrid->item(0, 4)->text(), QStringLiteral("Oui"));
      d.ParamGrid->item(0, 2)->setText(QStringLiteral("20"));
      if (ok) d.accept();
      else d.reject();
    });
    d.exec();
    // The click took effect at once, so Active is true in both rows; the typed 20 reaches FinA
    // only through OK, and Abandon leaves 10.
    QVERIFY(a.Active);
    QCOMPARE(a.FinA, ok ? 20.0 : 10.0);
  }
};

}  // namespace

QTEST_MAIN(TestAnimParamDlg)
#include "test_animparamdlg.moc"
