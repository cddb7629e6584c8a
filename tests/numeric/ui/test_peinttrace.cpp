// The one painter of display lists, as the light plots and the board
// windows use it: a filled rectangle stops before its right and bottom
// corner, colours come from the list (named or 0xRRGGBB), lines keep their
// width, discs are filled, a text anchored at its top right ends at its
// point.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "numeric/ui/peinttrace.h"

class TestPeintTrace : public QObject {
  Q_OBJECT
private slots:
  void formesDesDeuxUsages() {
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    TlisteTrace liste;
    auto forme = [&](TtraceSimple::Genre g, std::vector<TpointEntier> points) -> TtraceSimple& {
      liste.emplace_back();
      liste.back().genre = g;
      liste.back().points = std::move(points);
      return liste.back();
    };
    forme(TtraceSimple::Genre::rectanglePlein, {{10, 10}, {20, 15}}).couleur = TcouleurTrace::rouge;
    TtraceSimple& trait = forme(TtraceSimple::Genre::segments, {{0, 40}, {99, 40}});
    trait.couleur = TcouleurTrace::rgb;
    trait.rgb = 0x0000FF;
    trait.epaisseur = 3;
    TtraceSimple& disque = forme(TtraceSimple::Genre::disque, {{70, 15}});
    disque.couleur = TcouleurTrace::rgb;
    disque.rgb = 0x008000;
    disque.rayon = 6;
    TtraceSimple& texte = forme(TtraceSimple::Genre::texte, {{99, 48}});
    texte.texte = "WWW";
    texte.ancrage = TtraceSimple::Ancrage::hautDroite;
    {
      QPainter p(&image);
      PeintTrace(p, liste);
    }
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(19, 14), QColor(Qt::red));
    QCOMPARE(image.pixelColor(20, 14), QColor(Qt::white));  // right excluded
    QCOMPARE(image.pixelColor(19, 15), QColor(Qt::white));  // bottom excluded
    QCOMPARE(image.pixelColor(50, 39), QColor(0, 0, 255));  // three pixels wide
    QCOMPARE(image.pixelColor(50, 41), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(50, 43), QColor(Qt::white));
    QCOMPARE(image.pixelColor(70, 15), QColor(0, 128, 0));  // filled
    QCOMPARE(image.pixelColor(74, 15), QColor(0, 128, 0));
    // The text lies left of its anchor, below the line.
    int gauche = 100;
    for (int y = 48; y < 60; ++y)
      for (int x = 0; x < 100; ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white) && image.pixelColor(x, y).blue() < 200) gauche = std::min(gauche, x);
    QVERIFY(gauche < 99);
    QVERIFY(gauche > 40);
  }
};

QTEST_MAIN(TestPeintTrace)
#include "test_peinttrace.moc"
