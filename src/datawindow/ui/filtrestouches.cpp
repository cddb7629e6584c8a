#include "datawindow/ui/filtrestouches.h"

#include <QKeyEvent>
#include <QWidget>

#include "numeric/caracteres.h"

bool TfiltreTouches_::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QObject::eventFilter(objet, e);
  const auto* k = static_cast<QKeyEvent*>(e);
  const QString t = k->text();
  if (t.isEmpty() || t.at(0).unicode() < 32 || (k->modifiers() & Qt::ControlModifier)) return false;
  const char32_t c = t.toUcs4().value(0);
  if (c == U'%' || c == U'\'' || c == U'.') return false;
  const bool garde = genre_ == FiltreNom ? isCarNom(c) : isCarUnite(c);
  return !garde;
}

void InstalleFiltreTouches(QWidget* champ, TfiltreTouches genre) {
  champ->installEventFilter(new TfiltreTouches_(genre, champ));
}
