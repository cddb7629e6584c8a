// The small pictures and choice boxes the graph dialogs share: a colour
// swatch, a pen-style line across an icon of the width asked, the named
// colours and a colour of another value added by its code.
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>

#include "graph/stylesgraphe.h"
#include "graph/ui/boitesgraphe.h"
#include "graph/ui/surfacepainter.h"

class TestBoitesGraphe : public QObject {
  Q_OBJECT

private slots:
  void iconeCouleur() {
    const QImage im = IconeCouleur(clTeal).pixmap(14, 14).toImage();
    QCOMPARE(im.size(), QSize(14, 14));
    QCOMPARE(im.pixelColor(0, 0), TsurfacePainter::VersQColor(clTeal));
    QCOMPARE(im.pixelColor(13, 13), TsurfacePainter::VersQColor(clTeal));
  }

  // A solid line from x = 2 to 2 pixels short of the edge, on row 6.
  void iconeTraitSelonLaLargeur() {
    for (int largeur : {40, 48}) {
      const QImage im = IconeTrait(psSolid, largeur).pixmap(largeur, 12).toImage();
      QCOMPARE(im.width(), largeur);
      QCOMPARE(im.pixelColor(1, 6), QColor(Qt::white));
      QCOMPARE(im.pixelColor(2, 6), QColor(Qt::black));
      QCOMPARE(im.pixelColor(largeur - 3, 6), QColor(Qt::black));
      QCOMPARE(im.pixelColor(largeur - 1, 6), QColor(Qt::white));
      QCOMPARE(im.pixelColor(largeur / 2, 2), QColor(Qt::white));
    }
    // A dashed line leaves gaps on its row.
    const QImage im = IconeTrait(psDash, 40).pixmap(40, 12).toImage();
    int blancs = 0;
    for (int x = 2; x <= 38; ++x) blancs += im.pixelColor(x, 6) == QColor(Qt::white);
    QVERIFY(blancs > 0);
  }

  void boiteCouleur() {
    std::unique_ptr<QComboBox> b(CreeBoiteCouleur(nullptr, QStringLiteral("Essai")));
    QCOMPARE(b->objectName(), QStringLiteral("Essai"));
    QCOMPARE(b->count(), 16);
    QCOMPARE(b->itemText(0), QStringLiteral("Noir"));
    QCOMPARE(b->itemText(15), QStringLiteral("Blanc"));
    ChoisitCouleur(b.get(), clRed);
    QCOMPARE(b->currentText(), QStringLiteral("Rouge"));
    QCOMPARE(CouleurChoisie(b.get()), static_cast<TCouleur>(clRed));
    ChoisitCouleur(b.get(), 0x00123456);
    QCOMPARE(b->count(), 17);
    QCOMPARE(b->currentText(), QStringLiteral("$00123456"));
    QCOMPARE(CouleurChoisie(b.get()), static_cast<TCouleur>(0x00123456));
  }
};

QTEST_MAIN(TestBoitesGraphe)
#include "test_boitesgraphe.moc"
