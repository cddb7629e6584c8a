/*
 * Checks that a picture taken from QImage to the core's TimageRGB and back keeps its size, colours
 * and channel order, and that an empty one stays empty both ways.
 */
#include <QTest>

#include "video/ui/imageqt.h"

class TestImageQt : public QObject {
  Q_OBJECT
 private slots:
  void allerRetour() {
    // An odd width: QImage pads its rows, the core's picture does not.
    QImage q(5, 3, QImage::Format_ARGB32);
    q.fill(qRgb(10, 20, 30));
    // The last pixel of the last row, where an error in row length adds up most.
    q.setPixel(4, 2, qRgb(250, 128, 1));
    const TimageRGB im = DepuisQImage(q);
    QCOMPARE(im.largeur, 5);
    QCOMPARE(im.hauteur, 3);
    QCOMPARE(int(im.pixel(4, 2)[0]), 250);
    QCOMPARE(int(im.pixel(4, 2)[2]), 1);
    QCOMPARE(int(im.pixel(0, 0)[1]), 20);
    const QImage retour = VersQImage(im);
    QCOMPARE(retour.pixel(4, 2), qRgb(250, 128, 1));
    QCOMPARE(retour.pixel(1, 1), qRgb(10, 20, 30));
    QVERIFY(DepuisQImage(QImage()).vide());
    QVERIFY(VersQImage(TimageRGB()).isNull());
  }
};

QTEST_MAIN(TestImageQt)
#include "test_imageqt.moc"
