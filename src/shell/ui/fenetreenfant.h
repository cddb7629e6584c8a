// What a document window (an MDI child of the main window) offers the update
// relay: WMKorMaj receives the update codes, synchronously for a send, from
// the event loop for a post. The data window says so, and gets the codes
// before the others.
#pragma once
#include <QEvent>

#include "numeric/enumerations.h"

class TrecepteurMaj {
public:
  virtual ~TrecepteurMaj() = default;
  virtual void WMKorMaj(const TWMKorMessage& message) = 0;
  virtual bool estFenetreDonnees() const { return false; }
};

// A posted update: QCoreApplication::postEvent of this event to the main
// window relays the message once the event loop takes it.
class TevenementMaj : public QEvent {
public:
  static QEvent::Type genre();
  explicit TevenementMaj(const TWMKorMessage& m) : QEvent(genre()), message(m) {}
  TWMKorMessage message;
};
