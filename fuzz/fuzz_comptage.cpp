// Fuzz target of the reader of counting files: the input is opened as a new document,
// then merged into the document it made (or into a small table); a failure
// must leave the open document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/tables.h"
#include "harnais.h"
#include "import/ouverture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  harnais::Moteur moteur;
  const std::string nom = harnais::fichier(donnees, taille, ".cpt");
  if (!OuvreFichierImport(nom)) {
    const std::string base = harnais::fichier(reinterpret_cast<const std::uint8_t*>("t;x;y;z\n0;1;2;3\n1;2;3;4\n"), 24, ".csv");
    if (!OuvreFichierImport(base)) std::abort();
  }
  const int pages = NbrePages, quantites = NbreGrandeurs;
  if (!FusionneFichierImport(nom) && (NbrePages != pages || NbreGrandeurs != quantites)) std::abort();
  return 0;
}
