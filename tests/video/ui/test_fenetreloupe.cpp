#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "video/graphesimple.h"
#include "video/ui/fenetreloupe.h"
#include "numeric/ui/peinttrace.h"

namespace {

// A picture widget that records the mouse presses it gets.
class Timage : public QWidget {
 public:
  QList<QPoint> clics;
  void mousePressEvent(QMouseEvent* e) override { clics.append(e->position().toPoint()); }
};

}  // namespace

class TestFenetreLoupe : public QObject {
  Q_OBJECT
 private slots:
  void agranditEtTransmet() {
    Timage image;
    image.resize(300, 200);
    image.move(0, 0);
    image.show();
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    photo.setPixel(150, 100, qRgb(255, 0, 0));
    TLoupeForm loupe;
    const TgeometrieLoupe g = AfficheLoupe(150, 100, 1.0, 300, 200, 5, 50);
    loupe.affiche(photo, g, &image, QPoint(150, 100));
    QVERIFY(loupe.isVisible());
    QCOMPARE(loupe.size(), QSize(100, 100));
    // The red pixel, five times larger, under the crosshair's centre.
    QCOMPARE(loupe.contenu().pixelColor(53, 53), QColor(Qt::red));
    QCOMPARE(loupe.contenu().pixelColor(20, 20), QColor(Qt::white));
    // The crosshair inverts what it covers.
    QCOMPARE(loupe.contenu().pixelColor(10, 50), QColor(Qt::black));
    // Its centre stays free.
    QCOMPARE(loupe.contenu().pixelColor(40, 40), QColor(Qt::white));
    QVERIFY(loupe.mask().contains(QPoint(50, 50)));
    QVERIFY(!loupe.mask().contains(QPoint(2, 2)));  // outside the disc

    // A click at the magnifier's centre reaches the picture under the crosshair.
    QTest::mouseClick(&loupe, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(image.clics.size(), 1);
    QCOMPARE(image.clics.front(), loupe.CoordLoupe(QPoint(50, 50)));

    // Near a corner, the part beyond the picture is cut out of the shape.
    loupe.affiche(photo, AfficheLoupe(3, 4, 1.0, 300, 200, 5, 50), &image, QPoint(3, 4));
    QVERIFY(!loupe.mask().contains(QPoint(20, 50)));
    QVERIFY(loupe.mask().contains(QPoint(50, 50)));

    loupe.affiche(photo, AfficheLoupe(3, 4, 1.0, 300, 200, 1, 50), &image, QPoint(3, 4));
    QVERIFY(!loupe.isVisible());  // k = 1
    QCOMPARE(LoupeProgramme(), LoupeProgramme());
  }

  void carreeDeLaVideo() {
    Timage image;
    image.resize(300, 200);
    image.show();
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(20, 20, 200));
    TLoupeForm loupe;
    for (const bool fleches : {false, true}) {
      // Screen 800 high, factor 1: h = 40, a square of 81 pixels centred at 40.
      loupe.affiche(photo, AfficheLoupeVideo(150, 100, 1.0, 300, 200, 1, 800, fleches), &image, QPoint(150, 100));
      QVERIFY(loupe.isVisible());
      QCOMPARE(loupe.size(), QSize(81, 81));
      QVERIFY(loupe.mask().contains(QPoint(2, 2)));  // square, no disc
      const QImage& c = loupe.contenu();
      // The arms in the colour that stands out on dark blue (white), edged
      // by the inverted picture.
      QCOMPARE(c.pixelColor(10, 40), QColor(Qt::white));
      QCOMPARE(c.pixelColor(10, 41), QColor(235, 235, 55));
      QCOMPARE(c.pixelColor(40, 70), QColor(Qt::white));
      QCOMPARE(c.pixelColor(20, 20), QColor(20, 20, 200));
      // The circle of radius 81 div 16 = 5.
      QCOMPARE(c.pixelColor(40, 35), QColor(Qt::white));
      // Arrowheads of the moving origin's axes only when asked.
      QCOMPARE(c.pixelColor(71, 36), fleches ? QColor(Qt::white) : QColor(20, 20, 200));
      QCOMPARE(c.pixelColor(36, 10), fleches ? QColor(Qt::white) : QColor(20, 20, 200));
    }
    // On white the crosshair is black.
    photo.fill(Qt::white);
    loupe.affiche(photo, AfficheLoupeVideo(150, 100, 1.0, 300, 200, 2, 800, false), &image, QPoint(150, 100));
    QCOMPARE(loupe.size(), QSize(82, 82));  // h = 20, (2h + 1) x 2
    QCOMPARE(loupe.contenu().pixelColor(10, 40), QColor(Qt::black));
  }

  void peintLesTraces() {
    TgrapheOptique g;
    g.LimiteCourbe = {0, 0, 100, 80};
    g.nbreG = 10;
    g.wR = g.wG = g.wB = false;
    for (int i = 0; i <= 10; ++i) g.Intensite[static_cast<std::size_t>(i)] = static_cast<float>(i);
    g.DrawG();
    g.TraceReticule(50);
    QImage im(100, 80, QImage::Format_RGB32);
    im.fill(Qt::gray);
    QPainter p(&im);
    PeintTrace(p, g.trace);
    p.end();
    QCOMPARE(im.pixelColor(99, 0), QColor(Qt::white));
    QCOMPARE(im.pixelColor(50, 5), QColor(Qt::black));  // the cursor line
  }
};

QTEST_MAIN(TestFenetreLoupe)
#include "test_fenetreloupe.moc"
