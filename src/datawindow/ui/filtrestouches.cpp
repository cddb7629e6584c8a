/*
 * Drops the characters that a name, unit or number field does not take, before the field sees the
 * key: the filter returns true to swallow it and false to let it through.
 */
#include "datawindow/ui/filtrestouches.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "numeric/caracteres.h"
#include "numeric/litnombre.h"

bool TfiltreTouches_::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QObject::eventFilter(objet, e);
  const auto* k = static_cast<QKeyEvent*>(e);
  const QString t = k->text();
  // Control characters and Ctrl shortcuts pass untested, or copy and paste would stop working.
  if (t.isEmpty() || t.at(0).unicode() < 32 || (k->modifiers() & Qt::ControlModifier)) return false;
  const char32_t c = t.toUcs4().value(0);
  if (genre_ == FiltreReel) {
    char32_t f = c;
    FiltreToucheReel(f);
    if (f == 0) return true;
    if (f == c) return false;
    // The separator typed in place of the key.
    if (auto* ligne = qobject_cast<QLineEdit*>(objet)) ligne->insert(QString::fromUcs4(&f, 1));
    return true;
  }
  if (c == U'%' || c == U'\'' || c == U'.') return false;
  const bool garde = genre_ == FiltreNom ? isCarNom(c) : isCarUnite(c);
  return !garde;
}

void InstalleFiltreTouches(QWidget* champ, TfiltreTouches genre) {
  // The field owns its filter, which goes when the field does.
  champ->installEventFilter(new TfiltreTouches_(genre, champ));
}
