/*
 * Turns a key press into a pixel offset. Y grows downwards, so Up gives -1; Shift matters only for
 * the Page keys, whose ten pixels it turns sideways.
 */
#include "numeric/ui/touchespointeur.h"

#include <QKeyEvent>

std::optional<QPoint> DeplacementPointeur(const QKeyEvent* e) {
  const bool maj = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_Left: return QPoint(-1, 0);
    case Qt::Key_Right: return QPoint(1, 0);
    case Qt::Key_Up: return QPoint(0, -1);
    case Qt::Key_Down: return QPoint(0, 1);
    case Qt::Key_PageUp: return maj ? QPoint(-10, 0) : QPoint(0, -10);
    case Qt::Key_PageDown: return maj ? QPoint(10, 0) : QPoint(0, 10);
    default: return std::nullopt;
  }
}
