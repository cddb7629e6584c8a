#include "graph/ui/surfacepainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QPen>

#include "graph/stylesgraphe.h"

TsurfacePainter::TsurfacePainter(QPainter& painter) : p_(painter) {
  p_.setBrush(Qt::NoBrush);
}

QColor TsurfacePainter::VersQColor(TCouleur c) {
  if (estCouleurSysteme(c)) {
    const QPalette pal = QGuiApplication::palette();
    switch (c & 0xFFFFFFu) {
      case 2: return pal.color(QPalette::Highlight);
      case 5: return pal.color(QPalette::Base);
      case 8: return pal.color(QPalette::Text);
      case 24: return pal.color(QPalette::ToolTipBase);
      default: return pal.color(QPalette::Window);
    }
  }
  return QColor(rougeDe(c), vertDe(c), bleuDe(c));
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
  pen.setWidth(std::max(1, plume.largeur));
  if (plume.geometrique) {
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
  } else {
    pen.setCapStyle(Qt::FlatCap);
  }
  p_.setPen(pen);
  couleurTexte_ = pen.color();
}

void TsurfacePainter::setPinceau(const TPinceau& pinceau) {
  fond_ = VersQColor(pinceau.couleur);
  Qt::BrushStyle style = Qt::SolidPattern;
  switch (pinceau.style) {
    case bsSolid: style = Qt::SolidPattern; break;
    case bsClear: style = Qt::NoBrush; break;
    case bsHorizontal: style = Qt::HorPattern; break;
    case bsVertical: style = Qt::VerPattern; break;
    case bsFDiagonal: style = Qt::BDiagPattern; break;
    case bsBDiagonal: style = Qt::FDiagPattern; break;
    case bsCross: style = Qt::CrossPattern; break;
    case bsDiagCross: style = Qt::DiagCrossPattern; break;
  }
  p_.setBrush(QBrush(fond_, style));
}

TPoint TsurfacePainter::TailleTexte(std::string_view texte) {
  const QFontMetrics fm(p_.font());
  const QString s = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
  return {fm.horizontalAdvance(s), fm.height()};
}

void TsurfacePainter::EcritTexte(int x, int y, std::string_view texte) {
  const QString s = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
  const QFontMetrics fm(p_.font());
  p_.save();
  p_.translate(x, y);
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
