// What a document window (an MDI child of the main window) offers the update
// relay (TrecepteurMaj, numeric/ui/recepteurmaj.h), and the posted update.
#pragma once
#include <QEvent>

#include "numeric/enumerations.h"
#include "numeric/ui/recepteurmaj.h"

// A posted update: QCoreApplication::postEvent of this event to the main
// window relays the message once the event loop takes it.
class TevenementMaj : public QEvent {
public:
  static QEvent::Type genre();
  explicit TevenementMaj(const TWMKorMessage& m) : QEvent(genre()), message(m) {}
  TWMKorMessage message;
};
