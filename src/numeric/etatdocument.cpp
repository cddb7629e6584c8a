#include "numeric/etatdocument.h"

#include "numeric/modules.h"
#include "numeric/options.h"

std::function<void(TetatDocument)> etatDocumentChange;

void FixeModeAcquisition(std::uint8_t mode) {
  FixeEtatDocument(ModeAcquisition, mode, TetatDocument::modeAcquisition);
}

namespace {

void RazEtatDocument() { etatDocumentChange = nullptr; }

// Part of the core's one reset (numeric/modules.h).
[[maybe_unused]] const bool razEnregistreEtatdocument = EnregistreRaz(RazEtatDocument);

}  // namespace
