// Fuzz target of the text document reader (.kw3): the input is read as a
// document file into the empty document; a document read is written back
// and the written file must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  harnais::Moteur moteur;
  const std::string nom = harnais::fichier(donnees, taille, ".kw3");
  if (!LitDocumentKw3(nom)) return 0;
  std::string erreur;
  const std::string copie = harnais::fichier(nullptr, 0, ".copie.kw3");
  if (!EcritDocumentKw3(copie, erreur)) return 0;
  ViderDocumentPourLecture();
  // What the writer made, the reader reads.
  if (!LitDocumentKw3(copie)) std::abort();
  return 0;
}
