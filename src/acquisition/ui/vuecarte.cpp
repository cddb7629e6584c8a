#include "acquisition/ui/vuecarte.h"

#include <QPainter>
#include <QPolygon>

namespace {
QColor couleur(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
}  // namespace

TvueCarte::TvueCarte(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 150);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TvueCarte::paintEvent(QPaintEvent*) {
  if (!dessin) return;
  QPainter p(this);
  const QFontMetrics fm = p.fontMetrics();
  TmesureTexteArduino m;
  m.largeur = [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); };
  m.hauteur = fm.height();
  dernier_ = dessin(width(), height(), m);
  for (const TformeDessin& f : dernier_.formes) {
    const QColor c = couleur(f.couleur);
    switch (f.genre) {
      case TformeDessin::Genre::rectanglePlein:
        if (f.points.size() == 2) p.fillRect(QRect(QPoint(f.points[0].x, f.points[0].y), QPoint(f.points[1].x, f.points[1].y)), c);
        break;
      case TformeDessin::Genre::ligne:
        if (f.points.size() == 2) {
          p.setPen(QPen(c, f.largeurPlume));
          p.drawLine(f.points[0].x, f.points[0].y, f.points[1].x, f.points[1].y);
        }
        break;
      case TformeDessin::Genre::polyligne: {
        QPolygon poly;
        poly.reserve(static_cast<int>(f.points.size()));
        for (const auto& q : f.points) poly << QPoint(q.x, q.y);
        p.setPen(QPen(c, f.largeurPlume));
        p.drawPolyline(poly);
        break;
      }
      case TformeDessin::Genre::disque:
        if (!f.points.empty()) {
          p.setPen(c);
          p.setBrush(c);
          p.drawEllipse(QPoint(f.points[0].x, f.points[0].y), f.rayon, f.rayon);
          p.setBrush(Qt::NoBrush);
        }
        break;
      case TformeDessin::Genre::texte:
        if (!f.points.empty()) {
          p.setPen(c);
          const QString t = QString::fromStdString(f.texte);
          const int w = fm.horizontalAdvance(t);
          int x = f.points[0].x, y = f.points[0].y;
          if (f.ancrage == TformeDessin::Ancrage::hautDroite) x -= w;
          if (f.ancrage == TformeDessin::Ancrage::milieuGauche) y -= fm.height() / 2;
          p.drawText(QRect(x, y, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, t);
        }
        break;
    }
  }
}
