// The routine that sets a flag of the document's state: the flag takes the
// value and, when the value changed, etatDocumentChange (numeric/entrees.h)
// is told which flag. Every flag has its own routine built on it, in the
// module that declares the flag; the reset of a module sets its flags
// directly (nothing to tell: every window is reset with it).
#pragma once
#include <cstdint>

#include "numeric/entrees.h"

template <class T, class U>
void FixeEtatDocument(T& drapeau, U valeur, TetatDocument quoi) {
  const T nouveau = static_cast<T>(valeur);
  if (drapeau == nouveau) return;
  drapeau = nouveau;
  if (etatDocumentChange) etatDocumentChange(quoi);
}

// How the document's values came (ModeAcquisition, numeric/options.h).
void FixeModeAcquisition(std::uint8_t mode);
