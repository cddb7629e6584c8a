// One line curve of 1,000,000 points painted into a 1024 x 576 picture by
// the graph (per-column reduction), beside QPainter::drawPolyline of the
// same points in pixels, in the same run. Both paint into a 32-bit picture,
// as the picture export does before it hands out 24 bits (the painter has
// no fast path for 24-bit pictures: lines cost a hundred times more there).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <cstdlib>

#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"

namespace {

constexpr int N = 1000000;

struct Donnees {
  TVecteur x, y;
  Donnees() : x(N), y(N) {
    for (int i = 0; i < N; ++i) {
      x[static_cast<std::size_t>(i)] = i * 1e-3;
      y[static_cast<std::size_t>(i)] = std::sin(i * 1e-3) + 0.1 * std::sin(i * 0.37);
    }
  }
};

const Donnees& donnees() {
  static const Donnees d;
  return d;
}

void BM_Graphe(benchmark::State& state) {
  const Donnees& d = donnees();
  TgrapheKor g;
  TCourbe* c = g.AjouteCourbe(d.x, d.y, 1, N, nullptr, nullptr, 1);
  c->setStyle(clRed, psSolid, mCroix);
  c->trace.reset();
  c->trace.set(trLigne);
  QImage image(1024, 576, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    TsurfacePainter surface(p);
    g.canvas = &surface;
    g.LimiteFenetre = TRect{0, 0, 1024, 576};
    DessineGraphe(g);
    g.canvas = nullptr;
  }
}
BENCHMARK(BM_Graphe)->Unit(benchmark::kMillisecond);

void BM_Polyline(benchmark::State& state) {
  const Donnees& d = donnees();
  QPolygonF poly(N);
  for (int i = 0; i < N; ++i)
    poly[i] = QPointF(20 + d.x[static_cast<std::size_t>(i)] * 990 / 1000.0,
                      288 - d.y[static_cast<std::size_t>(i)] * 250);
  QImage image(1024, 576, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    p.drawPolyline(poly);
  }
}
BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
