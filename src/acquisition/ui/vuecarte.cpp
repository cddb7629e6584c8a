/*
 * Asks the dessin callback for a display list fitted to the widget's present size and the
 * painter's font, keeps it in dernier_ and paints its shapes; without a callback nothing is drawn.
 */
#include "acquisition/ui/vuecarte.h"

#include <QPainter>

#include "numeric/ui/peinttrace.h"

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
  PeintTrace(p, dernier_.formes);
}
