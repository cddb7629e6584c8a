/*
 * Paints a graph into an offscreen image, keeps that image until the graph or the size changes,
 * and draws the marks directly over it. Both painting functions lend the graph a temporary surface
 * as its canvas and put the old one back before that surface dies.
 */
#include "graph/ui/marquesgraphe.h"

#include <QFont>

#include "graph/curseurs.h"
#include "graph/reglagestrace.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"

namespace {

void fonteGraphe(QPainter& p, int hauteur) {
  QFont fonte(QString::fromStdString(NomFonteGraphe));
  // A height of 576 gives 14 pixels; 200 would give 5 and is raised to 8.
  fonte.setPixelSize(std::max(hauteur / 40, 8));
  p.setFont(fonte);
}

}  // namespace

QImage PeintGraphe(TgrapheKor& g, QSize taille) {
  QImage image(taille, QImage::Format_RGB32);
  image.fill(Qt::white);
  TsurfaceDessin* ancien = g.canvas;
  g.LimiteFenetre = TRect{0, 0, taille.width(), taille.height()};
  g.paintBox = g.LimiteFenetre;
  {
    // The inner block ends the painter before the image is returned.
    QPainter p(&image);
    fonteGraphe(p, taille.height());
    TsurfacePainter surface(p);
    g.canvas = &surface;
    DessineGraphe(g);
    g.canvas = ancien;
  }
  return image;
}

const QImage& TimageGraphe::image(TgrapheKor& g, QSize taille) {
  if (!aJour_ || bitmapKor_.size() != taille) {
    bitmapKor_ = PeintGraphe(g, taille);
    aJour_ = true;
  }
  return bitmapKor_;
}

void PeintMarques(QPainter& p, TgrapheKor& g) {
  if (g.marques.aucune()) return;
  TsurfaceDessin* ancien = g.canvas;
  // Drawing the marks may change the graph's pen, so it is saved here and put back with the
  // canvas.
  const TPlume plume = g.plume;
  fonteGraphe(p, g.LimiteFenetre.Height());
  TsurfacePainter surface(p);
  g.canvas = &surface;
  DessineMarques(g);
  g.canvas = ancien;
  g.plume = plume;
}

void PeintGrapheEtMarques(QPainter& p, TimageGraphe& cache, TgrapheKor& g, QSize taille) {
  p.drawImage(0, 0, cache.image(g, taille));
  PeintMarques(p, g);
}
