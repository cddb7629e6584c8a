/*
 * Paints a display list in order, so later items cover earlier ones. Each item's colour is
 * resolved first, then its kind decides how its points are read: two corners, a chain, pairs, a
 * centre or a text anchor. Items with too few points for their kind draw nothing, and the
 * painter's state is saved and restored around the whole list.
 */
#include "numeric/ui/peinttrace.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QVector>

QColor CouleurTrace(const TtraceSimple& t) {
  switch (t.couleur) {
    case TcouleurTrace::blanc: return Qt::white;
    case TcouleurTrace::noir: return Qt::black;
    case TcouleurTrace::rouge: return Qt::red;
    case TcouleurTrace::vert: return QColor(0, 128, 0);
    case TcouleurTrace::bleu: return Qt::blue;
    case TcouleurTrace::surbrillance: return QGuiApplication::palette().color(QPalette::Highlight);
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
    case TcouleurTrace::rgb: return QColor((t.rgb >> 16) & 0xFF, (t.rgb >> 8) & 0xFF, t.rgb & 0xFF);
  }
  return Qt::black;
}

void PeintTrace(QPainter& peintre, const TlisteTrace& trace) {
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, false);
  for (const TtraceSimple& t : trace) {
    const QColor c = CouleurTrace(t);
    switch (t.genre) {
      case TtraceSimple::Genre::rectanglePlein:
        // QRect includes both its corners, so the 1 taken off makes the second point exclusive:
        // (0,0) to (10,5) fills 10 by 5 pixels.
        if (t.points.size() >= 2)
          peintre.fillRect(QRect(QPoint(t.points[0].x, t.points[0].y),
                                 QPoint(t.points[1].x - 1, t.points[1].y - 1)),
                           c);
        break;
      case TtraceSimple::Genre::polyligne: {
        QPolygon poly;
        poly.reserve(static_cast<int>(t.points.size()));
        for (const TpointEntier& p : t.points) poly.append(QPoint(p.x, p.y));
        peintre.setPen(QPen(c, t.epaisseur));
        peintre.drawPolyline(poly);
        break;
      }
      case TtraceSimple::Genre::segments: {
        QVector<QLine> lignes;
        // Points go in pairs, and an odd last one is ignored: five points give two lines.
        for (std::size_t i = 0; i + 1 < t.points.size(); i += 2)
          lignes.append(QLine(t.points[i].x, t.points[i].y, t.points[i + 1].x, t.points[i + 1].y));
        peintre.setPen(QPen(c, t.epaisseur));
        peintre.drawLines(lignes);
        break;
      }
      case TtraceSimple::Genre::disque:
        if (!t.points.empty()) {
          peintre.setPen(c);
          peintre.setBrush(c);
          peintre.drawEllipse(QPoint(t.points[0].x, t.points[0].y), t.rayon, t.rayon);
          peintre.setBrush(Qt::NoBrush);
        }
        break;
      case TtraceSimple::Genre::texte:
        if (!t.points.empty()) {
          const QFontMetrics fm = peintre.fontMetrics();
          const QString texte = QString::fromStdString(t.texte);
          const int w = fm.horizontalAdvance(texte);
          int x = t.points[0].x, y = t.points[0].y;
          if (t.ancrage == TtraceSimple::Ancrage::hautDroite) x -= w;
          // The text is drawn from its top, so a middle anchor moves up by half the height: y 100
          // with a height of 14 starts at 93.
          if (t.ancrage == TtraceSimple::Ancrage::milieuGauche) y -= fm.height() / 2;
          peintre.setPen(c);
          peintre.drawText(QRect(x, y, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, texte);
        }
        break;
    }
  }
  peintre.restore();
}
