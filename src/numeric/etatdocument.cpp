/*
 * Keeps the revision counter and the modified flag of the document in step and tells
 * etatDocumentChange about both. Flag changes go through FixeEtatDocument, which is silent when
 * the value stays the same.
 */
#include "numeric/etatdocument.h"

#include "numeric/modules.h"
#include "numeric/options.h"

std::function<void(TetatDocument)> etatDocumentChange;
bool ModifFichier = false;

namespace {
std::uint64_t revisionCourante = 0, revisionDisque = 0;
}  // namespace

std::uint64_t RevisionDocument() { return revisionCourante; }

void AvanceRevision() {
  ++revisionCourante;
  // On an unmodified document a change is thus told twice, modifFichier then edition; on a
  // modified one, edition alone.
  FixeEtatDocument(ModifFichier, true, TetatDocument::modifFichier);
  // Every change, also of a document already marked: the auto-save follows.
  if (etatDocumentChange) etatDocumentChange(TetatDocument::edition);
}

void RevisionEnregistree() {
  revisionDisque = revisionCourante;
  FixeEtatDocument(ModifFichier, false, TetatDocument::modifFichier);
}

TgardeRevision::TgardeRevision() : revision_(revisionCourante), modifie_(ModifFichier) {}

void TgardeRevision::remet() const {
  revisionCourante = revision_;
  // Told as modifFichier only if the flag differs from the saved one.
  FixeEtatDocument(ModifFichier, modifie_, TetatDocument::modifFichier);
}

void FixeModeAcquisition(std::uint8_t mode) {
  FixeEtatDocument(ModeAcquisition, mode, TetatDocument::modeAcquisition);
}

namespace {

void RazEtatDocument() {
  // Dropped first, so the reset itself tells nothing.
  etatDocumentChange = nullptr;
  ModifFichier = false;
  revisionCourante = revisionDisque = 0;
}

// Part of the core's one reset (numeric/modules.h).
[[maybe_unused]] const bool razEnregistreEtatdocument = EnregistreRaz(RazEtatDocument);

}  // namespace
