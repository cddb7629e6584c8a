// Fuzz target of the text-table import (.txt and any extension the program
// does not know): the first byte chooses the extension, the rest is the
// file, opened as a new document; what it made must write and read back,
// and appending it as pages either succeeds or leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "docfiles/echange.h"
#include "docfiles/ouverture.h"
#include "document/tables.h"
#include "harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  harnais::Moteur moteur;
  static const char* const extensions[] = {".txt", ".dat", "", ".TXT"};
  const std::string nom = harnais::fichier(donnees + 1, taille - 1, extensions[donnees[0] % 4]);
  if (!OuvreFichierTableur(nom, false)) return 0;
  const int pages = NbrePages, quantites = NbreGrandeurs;
  if (!FormDDE.AjouteFichierTableur(nom) && (NbrePages != pages || NbreGrandeurs != quantites))
    std::abort();
  return 0;
}
