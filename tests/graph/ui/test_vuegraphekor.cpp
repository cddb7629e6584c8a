// The shared graph view offscreen: the picture is drawn once and kept
// until invalide() or a new size; a zone band dragged with the mouse is a
// mark over the kept picture, and its release zooms the graph.
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "docfiles/configfenetres.h"
#include "graph/graphker.h"
#include "graph/outilsvue.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/vuegraphekor.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace {

// A view of one graph whose zoom tool is always on.
class TvueEssai : public TvueGrapheKor {
public:
  TgrapheKor g;
  ToutilsVue outils;
  std::vector<TetatSouris> etats;

protected:
  TgrapheKor* grapheVue() override { return &g; }
  void presse(TboutonSouris bouton, const TetatSouris& e, int x, int y) override {
    etats.push_back(e);
    if (bouton == sbGauche) outils.DebutZone(x, y);
  }
  void deplace(const TetatSouris& e, int x, int y) override {
    if (!e.gauche || outils.geste != gvZone) return;
    outils.SuitZone(g, x, y);
    update();
  }
  void relache(TboutonSouris, const TetatSouris&, int x, int y) override {
    TRect r;
    if (outils.geste == gvZone && outils.FinZone(g, x, y, r)) {
      ToutilsVue::Zoom(g, r, true);
      invalide();
    }
  }
};

}  // namespace

class TestVueGrapheKor : public QObject {
  Q_OBJECT

  TVecteur x_, y_;
  std::unique_ptr<TvueEssai> vue_;

private slots:
  void init() {
    RazCoeur();
    vue_ = std::make_unique<TvueEssai>();
    vue_->resize(600, 400);
    x_ = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    y_ = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    TCourbe* c = vue_->g.AjouteCourbe(x_, y_, 1, static_cast<int>(x_.size()), nullptr, nullptr, 1);
    c->setStyle(clBlue, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trLigne);
    vue_->show();
  }
  void cleanup() {
    vue_.reset();
    RazCoeur();
  }

  void imageGardee() {
    vue_->grab();
    QCOMPARE(vue_->nbreDessins(), 1);
    QVERIFY(vue_->g.grapheOK);
    QCOMPARE(vue_->g.LimiteFenetre.Right, 600);
    QVERIFY(vue_->g.canvas == nullptr);
    vue_->grab();
    QCOMPARE(vue_->nbreDessins(), 1);
    vue_->invalide();
    vue_->grab();
    QCOMPARE(vue_->nbreDessins(), 2);
    vue_->resize(500, 300);
    vue_->grab();
    QCOMPARE(vue_->nbreDessins(), 3);
    QCOMPARE(vue_->image().size(), QSize(500, 300));
  }

  // The band is shown over the kept picture while it is dragged; its
  // release zooms on the values under its corners.
  void bandeGlisseePuisZoom() {
    TvueEssai& v = *vue_;
    v.grab();
    TgrapheKor& g = v.g;
    const TRect c = g.LimiteCourbe;
    const QPoint a(c.Left + c.Width() / 4, c.Top + c.Height() / 4);
    const QPoint b(c.Left + c.Width() / 2, c.Top + c.Height() / 2);
    double xa = 0, ya = 0, xb = 0, yb = 0;
    g.MondeRT(a.x(), a.y(), 1, xa, ya);
    g.MondeRT(b.x(), b.y(), 1, xb, yb);
    QTest::mousePress(&v, Qt::LeftButton, Qt::ShiftModifier, a);
    QVERIFY(v.etats.back().shift);
    QTest::mouseMove(&v, b);
    QVERIFY(g.marques.rectangle);
    const QImage vu = v.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(v.nbreDessins(), 1);
    QVERIFY(vu != v.image());
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY(!g.marques.rectangle);
    QVERIFY(std::abs(g.monde[0].mini - xa) < 1e-9);
    QVERIFY(std::abs(g.monde[0].maxi - xb) < 1e-9);
    QVERIFY(std::abs(g.monde[1].mini - yb) < 1e-9);
    QVERIFY(std::abs(g.monde[1].maxi - ya) < 1e-9);
    v.grab();
    QCOMPARE(v.nbreDessins(), 2);
  }
};

QTEST_MAIN(TestVueGrapheKor)
#include "test_vuegraphekor.moc"
