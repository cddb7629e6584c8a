// The core's colours (0x00BBGGRR) as Qt colours: the one conversion the
// windows share (the model options, the indicators, the pointing, the
// chronophotograph and the light profile each had their own).
#include <QColor>
#include <QTest>

#include "numeric/ui/couleurqt.h"

class TestCouleurQt : public QObject {
  Q_OBJECT
private slots:
  void composantes() {
    struct Cas {
      TCouleur c;
      int r, v, b;
    };
    const Cas cas[] = {{0x000000FFu, 255, 0, 0},   {0x0000FF00u, 0, 255, 0}, {0x00FF0000u, 0, 0, 255},
                       {0x00123456u, 0x56, 0x34, 0x12}, {0x00FFFFFFu, 255, 255, 255}};
    for (const Cas& k : cas) {
      const QColor q = EnQColor(k.c);
      QCOMPARE(q.red(), k.r);
      QCOMPARE(q.green(), k.v);
      QCOMPARE(q.blue(), k.b);
      QCOMPARE(q.alpha(), 255);
    }
    // The round trip with the core's own constructor.
    const QColor q = EnQColor(couleurRGB(10, 20, 30));
    QCOMPARE(q, QColor(10, 20, 30));
  }
};

QTEST_GUILESS_MAIN(TestCouleurQt)
#include "test_couleurqt.moc"
