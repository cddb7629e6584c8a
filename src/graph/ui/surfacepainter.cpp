/*
 * Turns the graph's drawing calls into calls on a borrowed QPainter. The pen and brush set by
 * setPlume and setPinceau stay in force for the shapes that follow; text takes the pen's colour,
 * and its opaque background the brush's. Graph colours pass through VersQColor, which resolves
 * system colours from the palette and reduces them to grey for monochrome printing. Methods that
 * change the painter for a single drawing put its state back afterwards.
 */
#include "graph/ui/surfacepainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QPen>

#include "graph/stylesgraphe.h"
#include "numeric/ui/couleurqt.h"

TsurfacePainter::TsurfacePainter(QPainter& painter) : p_(painter) {
  // Shapes are bare outlines until setPinceau is called.
  p_.setBrush(Qt::NoBrush);
}

QColor TsurfacePainter::VersQColor(TCouleur c) {
  if (ImpressionMonochrome) {
    const QColor couleur = VersQColor0(c);
    // qGray weighs the channels 11, 16 and 5 out of 32: pure red gives 255 * 11 / 32 = 87.
    const int gris = qGray(couleur.rgb());
    return QColor(gris, gris, gris);
  }
  return VersQColor0(c);
}

QColor TsurfacePainter::VersQColor0(TCouleur c) {
  if (estCouleurSysteme(c)) {
    const QPalette pal = QGuiApplication::palette();
    // The low 24 bits pick the palette entry: 5 gives Base, while an unlisted code such as 15
    // falls back to Window.
    switch (c & 0xFFFFFFu) {
      case 2: return pal.color(QPalette::Highlight);
      case 5: return pal.color(QPalette::Base);
      case 8: return pal.color(QPalette::Text);
      case 24: return pal.color(QPalette::ToolTipBase);
      default: return pal.color(QPalette::Window);
    }
  }
  return EnQColor(c);
}

void TsurfacePainter::setPlume(const TPlume& plume) {
  Qt::PenStyle style = Qt::SolidLine;
  switch (plume.style) {
    case psSolid:
    case psInsideFrame: style = Qt::SolidLine; break;
    case psDash: style = Qt::DashLine; break;
    case psDot:
    case psAlternate: style = Qt::DotLine; break;
    case psDashDot: style = Qt::DashDotLine; break;
    case psDashDotDot: style = Qt::DashDotDotLine; break;
    case psClear: style = Qt::NoPen; break;
    case psUserStyle: style = Qt::CustomDashLine; break;
  }
  QPen pen(VersQColor(plume.couleur));
  pen.setStyle(style);
  // A width of 0 becomes 1, as Qt would take 0 for a cosmetic pen that ignores scaling.
  pen.setWidth(std::max(1, plume.largeur));
  if (plume.geometrique) {
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
  } else {
    // Qt's default square cap would lengthen every dash by half the pen's width at both ends.
    pen.setCapStyle(Qt::FlatCap);
  }
  p_.setPen(pen);
  // Rectangle needs to know that there is no outline. The text colour is kept even for psClear, so
  // text still shows with an invisible pen.
  sansPlume_ = style == Qt::NoPen;
  couleurTexte_ = pen.color();
}

void TsurfacePainter::setPinceau(const TPinceau& pinceau) {
  // Kept whatever the style: with bsClear shapes are not filled, yet opaque text still gets this
  // background.
  fond_ = VersQColor(pinceau.couleur);
  Qt::BrushStyle style = Qt::SolidPattern;
  switch (pinceau.style) {
    case bsSolid: style = Qt::SolidPattern; break;
    case bsClear: style = Qt::NoBrush; break;
    case bsHorizontal: style = Qt::HorPattern; break;
    case bsVertical: style = Qt::VerPattern; break;
    // The F and B names cross over to Qt's; pairing them by name would slant the hatching the
    // other way.
    case bsFDiagonal: style = Qt::BDiagPattern; break;
    case bsBDiagonal: style = Qt::FDiagPattern; break;
    case bsCross: style = Qt::CrossPattern; break;
    case bsDiagCross: style = Qt::DiagCrossPattern; break;
  }
  p_.setBrush(QBrush(fond_, style));
}

// Measures the text unturned, whatever the orientation; the height is the font's, the same for any
// single line.
TPoint TsurfacePainter::TailleTexte(std::string_view texte) {
  const QFontMetrics fm(p_.font());
  const QString s = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
  return {fm.horizontalAdvance(s), fm.height()};
}

// (x, y) is the top left corner of the text and the point it turns about, hence the translation
// before the rotation. drawText wants the baseline, which lies one ascent lower.
void TsurfacePainter::EcritTexte(int x, int y, std::string_view texte) {
  const QString s = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
  const QFontMetrics fm(p_.font());
  p_.save();
  p_.translate(x, y);
  // Tenths of a degree, counted anticlockwise while Qt turns clockwise: 900 becomes -90, text
  // reading upwards.
  if (orientation_ != 0) p_.rotate(-orientation_ / 10.0);
  if (opaque_) p_.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), fond_);
  p_.setPen(couleurTexte_);
  p_.drawText(0, fm.ascent(), s);
  p_.restore();
}

void TsurfacePainter::Ligne(int x1, int y1, int x2, int y2) { p_.drawLine(x1, y1, x2, y2); }

int TsurfacePainter::PixelsParPouceX() const {
  return p_.device() ? p_.device()->logicalDpiX() : 96;
}
int TsurfacePainter::PixelsParPouceY() const {
  return p_.device() ? p_.device()->logicalDpiY() : 96;
}

// The corners may come in any order, and the right and bottom edges are excluded. From 10 to 20,
// the outline of a one pixel pen on a QRect of width 9 covers pixels 10 to 19; without a pen, a
// width of 10 fills the same pixels.
void TsurfacePainter::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The pen draws on the inside of the box; without a pen the fill covers it.
  if (sansPlume_) p_.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
  else p_.drawRect(QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1)));
}

void TsurfacePainter::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The size is reduced by one with or without a pen, and stops at 0 when two corners coincide.
  p_.drawEllipse(QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1)));
}

void TsurfacePainter::Polyligne(const TPoint* p, int n) {
  // points_ is a buffer shared with Polygone and kept between calls, which spares an allocation
  // per curve. n must not be negative, as it is cast to an unsigned size.
  points_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points_[static_cast<std::size_t>(i)] = QPoint(p[i].x, p[i].y);
  p_.drawPolyline(points_.data(), n);
}

void TsurfacePainter::Polygone(const TPoint* p, int n) {
  points_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points_[static_cast<std::size_t>(i)] = QPoint(p[i].x, p[i].y);
  // Unlike a polyline, the outline is closed from the last point to the first and filled with the
  // current brush.
  p_.drawPolygon(points_.data(), n);
}

void TsurfacePainter::Pixel(int x, int y, TCouleur c) { p_.fillRect(x, y, 1, 1, VersQColor(c)); }

void TsurfacePainter::setModeFusion(bool fusion) {
  // Fusion ORs the colour bits with those already there: red over green gives yellow. The mode
  // lasts until the next call.
  p_.setCompositionMode(fusion ? QPainter::RasterOp_SourceOrDestination
                               : QPainter::CompositionMode_SourceOver);
}

void TsurfacePainter::ImageEtiree(const std::vector<TCouleur>& pixels, int largeur, int hauteur,
                                  const TRect& dest) {
  // An empty size or too few pixels draws nothing, so the row by row reading below stays within
  // the vector.
  if (largeur <= 0 || hauteur <= 0 || pixels.size() < static_cast<std::size_t>(largeur) * hauteur) return;
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x)
      image.setPixelColor(x, y, VersQColor(pixels[static_cast<std::size_t>(y * largeur + x)]));
  const QPainter::CompositionMode mode = p_.compositionMode();
  // The picture replaces what lies under it even in fusion mode, which is put back afterwards.
  p_.setCompositionMode(QPainter::CompositionMode_Source);
  // When Bottom lies above Top, the smaller of them becomes the upper edge, and the image is drawn
  // upright, not mirrored.
  p_.drawImage(QRect(dest.Left, std::min(dest.Top, dest.Bottom), dest.Width(), std::abs(dest.Height())),
               image);
  p_.setCompositionMode(mode);
}

std::vector<QString> TsurfacePainter::LignesTexte(const QString& texte, const QFont& f, int largeur) {
  std::vector<QString> lignes;
  // QTextLayout takes a line break for a blank: each paragraph is laid out
  // alone.
  for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraphe, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    bool vide = true;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      // The width must be set before the next createLine(), which starts where this line ends.
      l.setLineWidth(largeur);
      lignes.push_back(paragraphe.mid(l.textStart(), l.textLength()));
      vide = false;
    }
    layout.endLayout();
    // A paragraph that yields no line still counts as an empty one, so "a", a blank and "b" keep
    // three lines.
    if (vide) lignes.emplace_back();
  }
  return lignes;
}

void TsurfacePainter::TexteRect(const TRect& r, std::string_view texte) {
  const int largeur = r.Width(), hauteur = r.Height();
  if (largeur <= 0 || hauteur <= 0) return;
  const QString s = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
  const QFontMetrics fm(p_.font());
  const std::vector<QString> lignes = LignesTexte(s, p_.font(), largeur);
  const int h = fm.height();
  const int tiennent = std::max(1, hauteur / h);
  const int n = static_cast<int>(lignes.size());
  const int montrees = std::min(n, tiennent);
  int y = r.Top;
  // Two lines of 16 in a height of 50 start (50 - 32) / 2 = 9 pixels down.
  if (n * h < hauteur) y += (hauteur - n * h) / 2;
  p_.save();
  p_.setPen(couleurTexte_);
  // Intersecting keeps any clip the caller had already set.
  p_.setClipRect(QRect(r.Left, r.Top, largeur, hauteur), Qt::IntersectClip);
  for (int i = 0; i < montrees; ++i) {
    QString t = lignes[static_cast<std::size_t>(i)];
    if (i == montrees - 1 && montrees < n) {
      // The rest of the text on the last line that fits, elided.
      QStringList reste;
      for (int j = i; j < n; ++j) reste << lignes[static_cast<std::size_t>(j)];
      t = fm.elidedText(reste.join(QLatin1Char(' ')).simplified(), Qt::ElideRight, largeur);
    }
    // No prefix characters: the text is drawn as it stands.
    p_.drawText(r.Left, y + fm.ascent(), t);
    y += h;
  }
  p_.restore();
}

void TsurfacePainter::setItalique(bool italique) {
  QFont f = p_.font();
  if (f.italic() == italique) return;
  f.setItalic(italique);
  p_.setFont(f);
}

void TsurfacePainter::setGras(bool gras) {
  QFont f = p_.font();
  if (f.bold() == gras) return;
  f.setBold(gras);
  p_.setFont(f);
}

int TsurfacePainter::setHauteurFonte(int pixels) {
  QFont f = p_.font();
  // A font sized in points has a pixelSize of -1, so its line height is returned instead.
  const int avant = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
  // Zero or a negative value leaves the font alone and just reads the current height.
  if (pixels > 0) {
    f.setPixelSize(pixels);
    p_.setFont(f);
  }
  return avant;
}
