// Marks over the cached picture of a graph, painted offscreen: with every
// mark off the paint equals the cached picture; a mark shows while its state
// is on and goes when it is switched off, the picture staying cached.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

#include "docfiles/configfenetres.h"
#include "graph/curseurs.h"
#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/marquesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

class TestMarquesGraphe : public QObject {
  Q_OBJECT

  TVecteur x_, y_;
  std::unique_ptr<TgrapheKor> g_;
  const QSize taille_{600, 400};

  QImage peint(TimageGraphe& cache) {
    QImage im(taille_, QImage::Format_RGB32);
    im.fill(Qt::black);
    QPainter p(&im);
    PeintGrapheEtMarques(p, cache, *g_, taille_);
    return im;
  }

private slots:
  void init() {
    RazCoeur();
    g_ = std::make_unique<TgrapheKor>();
    x_ = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    y_.clear();
    for (double v : x_) y_.push_back(0.5 * v);
    TCourbe* c = g_->AjouteCourbe(x_, y_, 1, static_cast<int>(x_.size()), nullptr, nullptr, 1);
    c->setStyle(clBlue, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trLigne);
  }
  void cleanup() {
    g_.reset();
    RazCoeur();
  }

  void sansMarqueLImageEnCache() {
    TimageGraphe cache;
    const QImage im = peint(cache);
    QVERIFY(cache.aJour());
    QVERIFY(g_->grapheOK);
    QCOMPARE(im, cache.image(*g_, taille_).convertToFormat(im.format()));
  }

  void reticuleVisiblePuisEfface() {
    TimageGraphe cache;
    const QImage avant = peint(cache);
    couleurReticule = clRed;
    styleReticule = psSolid;
    const int x = (g_->LimiteCourbe.Left + g_->LimiteCourbe.Right) / 2 + 3;
    const int y = (g_->LimiteCourbe.Top + g_->LimiteCourbe.Bottom) / 2 + 7;
    InitReticule(*g_, x, y);
    QVERIFY(g_->marques.curseur[1]);
    const QImage avec = peint(cache);
    // The crosshair's lines across the paint box, in the cursor colour.
    const QColor rouge(255, 0, 0);
    QCOMPARE(avec.pixelColor(x, 5), rouge);
    QCOMPARE(avec.pixelColor(5, y), rouge);
    QVERIFY(avec != avant);
    // Toggled off: the picture again, without repainting the graph.
    TraceReticule(*g_, 1);
    QVERIFY(g_->marques.aucune());
    QVERIFY(cache.aJour());
    QCOMPARE(peint(cache), avant);
  }

  void rectangleElastique() {
    TimageGraphe cache;
    const QImage avant = peint(cache);
    RectangleGr(*g_, TRect{100, 100, 200, 150});
    const QImage avec = peint(cache);
    QCOMPARE(avec.pixelColor(150, 100), QColor(0, 0, 0));
    RectangleGr(*g_, TRect{100, 100, 200, 150});
    QCOMPARE(peint(cache), avant);
  }

  void grapheModifieRedessine() {
    TimageGraphe cache;
    peint(cache);
    cache.invalide();
    QVERIFY(!cache.aJour());
    peint(cache);
    QVERIFY(cache.aJour());
  }
};

}  // namespace

QTEST_MAIN(TestMarquesGraphe)
#include "test_marquesgraphe.moc"
