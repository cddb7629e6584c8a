// Fuzz target of the legacy document reader (.kvd): the input is opened as
// the document; a refused file leaves the empty document it found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "docfiles/litkvd.h"
#include "document/tables.h"
#include "harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  harnais::Moteur moteur;
  const std::string nom = harnais::fichier(donnees, taille, ".kvd");
  if (!OuvreDocumentDOS(nom) && (NbrePages != 0 || NbreGrandeurs != 0)) std::abort();
  return 0;
}
