// What a document window (an MDI child of the main window) offers the update
// relay: WMKorMaj receives the update codes, synchronously for a send, from
// the event loop for a post. The data window says so, and gets the codes
// before the others. Kept below the windows so that each window's library
// implements it without reaching up to the shell.
#pragma once
#include "numeric/enumerations.h"

class TrecepteurMaj {
public:
  virtual ~TrecepteurMaj() = default;
  virtual void WMKorMaj(const TWMKorMessage& message) = 0;
  virtual bool estFenetreDonnees() const { return false; }
  // The decimal separator chosen has changed (it was ancien): the window's
  // formula boxes show their lines in the new one.
  virtual void ChangeSeparateur(char ancien) { (void)ancien; }
};
