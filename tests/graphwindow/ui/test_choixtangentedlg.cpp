// The tangent method dialog offscreen: OK sets the method, Cancel keeps
// only the points of the derivative changed by the spin.
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include "editing/moteur.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/systeme.h"

namespace {

class TestChoixTangenteDlg : public QObject {
  Q_OBJECT

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() { RazCoeur(); }

  void okEtAnnuler_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Annuler") << false;
  }
  void okEtAnnuler() {
    QFETCH(bool, ok);
    NbreDerivee = 5;
    LigneRappelDefaut = lrEquivalence;
    TChoixTangenteDlg d;
    QTimer::singleShot(0, &d, [&d, ok] {
      d.findChild<QToolButton*>(QStringLiteral("NbreHautBtn"))->click();
      d.TangenteCB->setCurrentIndex(2);
      if (ok) d.accept();
      else d.reject();
    });
    d.exec();
    QCOMPARE(NbreDerivee, 7);
    QCOMPARE(LigneRappelDefaut, ok ? lrTangente : lrEquivalence);
  }
};

}  // namespace

QTEST_MAIN(TestChoixTangenteDlg)
#include "test_choixtangentedlg.moc"
