// Fuzz target of the reader of Logger Pro files (import_commun.h).
#include "import_commun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  return LitImportFuzz(donnees, taille, ".cmbl");
}
