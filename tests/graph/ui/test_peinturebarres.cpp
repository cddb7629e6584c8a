// A spectrum drawn as bars and painted to a picture as the export does:
// with more bins than pixel columns, every column shows the extent of the
// points that fall in it (no peak lost to the thinning), and once zoomed
// nothing of the curve crosses the ordinate labels.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/graphker.h"
#include "graph/reglagestrace.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/modules.h"

namespace {

bool rouge(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

}  // namespace

class TestPeintureBarres : public QObject {
  Q_OBJECT

  static QImage peint(TgrapheKor& g, int largeur, int hauteur) {
    QImage im(largeur, hauteur, QImage::Format_RGB888);
    im.fill(Qt::white);
    QPainter p(&im);
    TsurfacePainter s(p);
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, largeur, hauteur};
    DessineGraphe(g);
    g.canvas = nullptr;
    return im;
  }

  // Bins of a spectrum: a low floor and narrow peaks on bins that a
  // thinning of one bin in four would skip.
  static void spectre(int n, TVecteur& f, TVecteur& a) {
    f.resize(static_cast<std::size_t>(n));
    a.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      f[static_cast<std::size_t>(k)] = k * 2.6916;  // Hz
      a[static_cast<std::size_t>(k)] = 0.004 * (1 + std::sin(0.37 * k));
    }
    for (const auto& [k, h] : {std::pair{1001, 0.4993}, {2503, 0.25}, {5557, 0.45}, {7001, 0.1}})
      a[static_cast<std::size_t>(k)] = h;
  }

  static TCourbe* barres(TgrapheKor& g, const TVecteur& f, const TVecteur& a) {
    Tgrandeur* fq = grandeurs[IndexFrequence];
    TCourbe* c = g.AjouteCourbe(f, a, 1, static_cast<int>(f.size()), fq, nullptr, 1);
    c->setStyle(clRed, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trPoint);
    c->Motif = mSpectre;
    c->DebutC = 1;
    return c;
  }

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() { RazCoeur(); }

  // Column by column, the topmost painted row of the bars is the topmost
  // pixel of the points of that column (8192 bins on 800 columns).
  void chaqueColonneGardeSesExtremes() {
    QVERIFY(grandeurs[IndexFrequence]);
    for (const int n : {8192, 32768}) {
      TVecteur f, a;
      spectre(n, f, a);
      TgrapheKor g;
      g.OptionGraphe.reset();
      barres(g, f, a);
      const QImage im = peint(g, 900, 400);
      QVERIFY(g.grapheOK);
      const TRect C = g.LimiteCourbe;
      // The points' highest pixel in each column.
      std::vector<int> haut(static_cast<std::size_t>(im.width()), -1);
      for (int k = 1; k < n; ++k) {
        int x, y;
        g.WindowRT(f[static_cast<std::size_t>(k)], a[static_cast<std::size_t>(k)], 1, x, y);
        if (x < C.Left || x > C.Right || y < 0) continue;
        int& h = haut[static_cast<std::size_t>(x)];
        if (h < 0 || y < h) h = y;
      }
      int colonnes = 0;
      for (int x = C.Left + 1; x < C.Right; ++x) {
        const int h = haut[static_cast<std::size_t>(x)];
        if (h < 0) continue;
        int peint = -1;
        for (int y = 0; y < im.height() && peint < 0; ++y)
          if (rouge(im.pixelColor(x, y))) peint = y;
        QVERIFY2(std::abs(peint - h) <= 1,
                 qPrintable(QStringLiteral("n %1 colonne %2 : peint %3, points %4").arg(n).arg(x).arg(peint).arg(h)));
        ++colonnes;
      }
      QVERIFY(colonnes > 700);
      // The 0.4993 peak reaches its height.
      int x, y;
      g.WindowRT(f[1001], 0.4993, 1, x, y);
      bool trouve = false;
      for (int dx = -1; dx <= 1; ++dx) trouve = trouve || rouge(im.pixelColor(x + dx, y + 1));
      QVERIFY2(trouve, qPrintable(QStringLiteral("n %1").arg(n)));
    }
  }

  // Zoomed on a band of frequencies: bars and base line stay within the
  // plot, none of the curve's colour left of it (the ordinate labels),
  // though the last bins lie beyond its right edge.
  void zoomeRestentDansLeGraphe() {
    TVecteur f, a;
    spectre(8192, f, a);
    TgrapheKor g;
    g.OptionGraphe.reset();
    barres(g, f, a);
    g.useDefautX = true;
    Tmonde& w = g.monde[0];
    w.defini = true;
    w.mini = w.minDefaut = 0;
    w.maxi = w.maxDefaut = 3500;
    const QImage im = peint(g, 900, 400);
    QVERIFY(g.grapheOK);
    const TRect C = g.LimiteCourbe;
    int dedans = 0;
    for (int y = 0; y < im.height(); ++y) {
      for (int x = 0; x < C.Left - 1; ++x)
        QVERIFY2(!rouge(im.pixelColor(x, y)), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
      for (int x = C.Left; x <= C.Right; ++x) dedans += rouge(im.pixelColor(x, y));
    }
    QVERIFY(dedans > 100);
  }
};

QTEST_MAIN(TestPeintureBarres)
#include "test_peinturebarres.moc"
