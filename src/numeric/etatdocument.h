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

// ---- The document's revision ------------------------------------------------

// Every change of the document advances its revision; the document is
// modified (ModifFichier, its mirror) exactly when the revision differs from
// the one last saved or opened. The update codes that tell a change of the
// data (codesMajDonnees, numeric/enumerations.h) advance it in NotifieMaj,
// an undo advances it, and the commands that change the document otherwise
// do through FixeModifFichier(true) (docfiles/etatfichier.h).
extern bool ModifFichier;
std::uint64_t RevisionDocument();
// A change: the revision advances, ModifFichier is set and
// etatDocumentChange told TetatDocument::edition (the auto-save follows).
void AvanceRevision();
// The document as it stands is the one on disk (saved, opened, new).
void RevisionEnregistree();

// An operation that may end changing nothing (a read the user declines, a
// file refused): remet() puts the revision and the flag back as they were
// when the guard was made, whatever the reading advanced on the way.
class TgardeRevision {
public:
  TgardeRevision();
  void remet() const;

private:
  std::uint64_t revision_;
  bool modifie_;
};
