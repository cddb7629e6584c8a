/*
 * Checks that each radio button of the rolling-shutter dialog writes its direction into the
 * correction object, and that a dialog opened later checks the button matching the stored
 * direction.
 */
#include <QRadioButton>
#include <QTest>

#include "video/correctionrs.h"
#include "video/ui/dialogueobturateur.h"

class TestDialogueObturateur : public QObject {
  Q_OBJECT
 private slots:
  void sens() {
    TCorrectionRS c;
    TRollingShutterForm d(c);
    QCOMPARE(d.windowTitle(), QString("Obturateur déroulant"));
    QVERIFY(d.bouton(0)->isChecked());  // "↓" at start
    const int attendus[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Button 0 comes last: it starts checked, so clicking it first would change nothing.
    for (int i : {1, 3, 2, 0}) {
      d.bouton(i)->click();
      QCOMPARE(c.sensX(), attendus[i][0]);
      QCOMPARE(c.sensY(), attendus[i][1]);
    }
    c.setSens(-1, 0);
    TRollingShutterForm e(c);
    QVERIFY(e.bouton(3)->isChecked());
  }
};

QTEST_MAIN(TestDialogueObturateur)
#include "test_dialogueobturateur.moc"
