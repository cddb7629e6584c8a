/*
 * Turns a graph into a bitmap or an SVG and sends pictures to a file or the clipboard. ImageGraphe
 * and SvgGraphe both draw through peintImage, which lends the graph a temporary canvas over their
 * painter. The result is encoded in memory first, then written to disk or handed to the clipboard.
 * Drawing changes the graph object itself, so the callers save the rectangles they put back
 * afterwards.
 */
#include "graph/ui/exportgraphe.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "numeric/hooks.h"

namespace {

// The graph painted by p over a picture of the export size; its canvas is
// restored, its window rectangle becomes the picture's.
void peintImage(TgrapheKor& g, QPainter& p) {
  TsurfaceDessin* ancien = g.canvas;
  g.LimiteFenetre = TRect{0, 0, LargeurImageGraphe, HauteurImageGraphe};
  QFont fonte(QString::fromStdString(NomFonteGraphe));
  // A size in pixels ties the text to the picture's height and not to the device's resolution: a
  // height of 1200 would give 30 pixels.
  fonte.setPixelSize(HauteurImageGraphe / 40);
  p.setFont(fonte);
  TsurfacePainter surface(p);
  ExportImageEnCours = true;
  // surface lives only in this function, so the former canvas must be back before it returns.
  // ExportImageEnCours is shared by the program and is raised only around the drawing.
  g.canvas = &surface;
  DessineGraphe(g);
  ExportImageEnCours = false;
  g.canvas = ancien;
}

}  // namespace

QImage ImageGraphe(TgrapheKor& g) {
  // Painted in 32 bits (the painter's fast paths), handed out in 24 bits.
  QImage image(LargeurImageGraphe, HauteurImageGraphe, QImage::Format_RGB32);
  image.fill(Qt::white);
  const TRect courbe = g.LimiteCourbe;
  {
    // The inner block ends the painter before the image is converted.
    QPainter p(&image);
    peintImage(g, p);
  }
  g.LimiteCourbe = courbe;
  return image.convertToFormat(QImage::Format_RGB888);
}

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
  {
    // The painter must be destroyed before octets is returned, since ending it completes the SVG
    // in the buffer.
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, LargeurImageGraphe, HauteurImageGraphe), Qt::white);
    peintImage(g, p);
  }
  g.LimiteCourbe = courbe;
  g.LimiteFenetre = fenetre;
  return octets;
}

namespace {

// A null image yields an empty array, which ImageVersFichier reports as a write error.
QByteArray Encode(const QImage& image, const char* format) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, format);
  return octets;
}

}  // namespace

bool VersFichier(TgrapheKor& g, const std::string& nomFichier) {
  // The drawing is passed as a function, so the graph is not painted when the extension is
  // refused.
  return ImageVersFichier([&g] { return ImageGraphe(g); }, nomFichier);
}

bool ImageVersFichier(const std::function<QImage()>& image, const std::string& nomFichier) {
  QString nom = QString::fromStdString(nomFichier);
  // Compared in upper case, so "courbe.Jpg" is written as JPEG.
  const QString ext = QFileInfo(nom).suffix().toUpper();
  const char* format = nullptr;
  if (ext.isEmpty()) {
    nom += QStringLiteral(".PNG");
    format = "PNG";
  } else if (ext == QLatin1String("PNG")) {
    format = "PNG";
  } else if (ext == QLatin1String("BMP")) {
    format = "BMP";
  } else if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) {
    format = "JPEG";
  } else {
    AfficheErreur("Format d'image inconnu : ." + ext.toLower().toStdString() + " (PNG, JPEG ou BMP)");
    return false;
  }
  const QByteArray octets = Encode(image(), format);
  // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failure
  // before that leaves an existing file as it was.
  QSaveFile f(nom);
  if (octets.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() ||
      !f.commit()) {
    AfficheErreur("Erreur d'écriture du fichier");
    return false;
  }
  return true;
}

void ImageVersPressePapier(const QImage& image, TgrapheClipBoard format, const QByteArray& svg) {
  auto* donnees = new QMimeData;
  if (!svg.isEmpty()) donnees->setData(QStringLiteral("image/svg+xml"), svg);
  switch (format) {
    case gcPng:
    // The SVG format also carries a PNG, for programs that cannot paste SVG.
    case gcSvg: donnees->setData(QStringLiteral("image/png"), Encode(image, "PNG")); break;
    case gcJpeg: donnees->setData(QStringLiteral("image/jpeg"), Encode(image, "JPEG")); break;
    case gcBitmap: donnees->setData(QStringLiteral("image/bmp"), Encode(image, "BMP")); break;
  }
  donnees->setImageData(image);
  // The clipboard takes ownership of donnees, which must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(donnees);
}

void VersPressePapier(TgrapheKor& g, TgrapheClipBoard format) {
  const QImage image = ImageGraphe(g);
  // For gcSvg the graph is drawn a second time, as vectors.
  ImageVersPressePapier(image, format, format == gcSvg ? SvgGraphe(g) : QByteArray());
}
