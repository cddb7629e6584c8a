/*
 * Turns a graph into clipboard data: it is rendered as an image and, for format 0, drawn again
 * through an SVG painter, the results sharing one QMimeData. The SVG pass works on the caller's
 * own graph object, so it swaps the canvas and window rectangle, then puts them back before
 * returning.
 */
#include "graphwindow/ui/copiegraphe.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/exportgraphe.h"
#include "graph/ui/surfacepainter.h"

namespace {

QByteArray encode(const QImage& image, const char* format) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, format);
  return octets;
}

}  // namespace

QByteArray SvgGraphe(TgrapheKor& g) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(QSize(LargeurImageGraphe, HauteurImageGraphe));
  svg.setViewBox(QRect(0, 0, LargeurImageGraphe, HauteurImageGraphe));
  svg.setTitle(QStringLiteral("Graphe"));
  const TRect courbe = g.LimiteCourbe;
  const TRect fenetre = g.LimiteFenetre;
  TsurfaceDessin* ancien = g.canvas;
  g.LimiteFenetre = TRect{0, 0, LargeurImageGraphe, HauteurImageGraphe};
  {
    // The inner block ends the painter before the return: QSvgGenerator completes its output only
    // when painting ends.
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, LargeurImageGraphe, HauteurImageGraphe), Qt::white);
    QFont fonte(QString::fromStdString(NomFonteGraphe));
    fonte.setPixelSize(HauteurImageGraphe / 40);
    p.setFont(fonte);
    TsurfacePainter surface(p);
    ExportImageEnCours = true;
    g.canvas = &surface;
    DessineGraphe(g);
    ExportImageEnCours = false;
    g.canvas = ancien;
  }
  g.LimiteCourbe = courbe;
  g.LimiteFenetre = fenetre;
  return octets;
}

// Without a valid graph it returns early and the clipboard keeps its content.
void CopieGraphe(TgrapheKor& g, int formatClip) {
  if (!g.grapheOK) return;
  const QImage image = ImageGraphe(g);
  auto* donnees = new QMimeData;
  switch (formatClip) {
    case 0:
      donnees->setData(QStringLiteral("image/svg+xml"), SvgGraphe(g));
      donnees->setData(QStringLiteral("image/png"), encode(image, "PNG"));
      break;
    case 1: donnees->setData(QStringLiteral("image/jpeg"), encode(image, "JPEG")); break;
    case 2: donnees->setData(QStringLiteral("image/bmp"), encode(image, "BMP")); break;
    // Any other value, 3 included, gives PNG.
    default: donnees->setData(QStringLiteral("image/png"), encode(image, "PNG")); break;
  }
  // Added for every format, so programs that ignore the encoded type can still paste a picture.
  donnees->setImageData(image);
  // The clipboard takes ownership of donnees, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(donnees);
}
