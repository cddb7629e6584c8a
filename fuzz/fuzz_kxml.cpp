// Fuzz target of the XML document reader (.kxml): the input is read as a
// document file into the empty document; a document read is written back
// and the written file must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "docfiles/sauvegardedoc.h"
#include "docfiles/xmldoc.h"
#include "harnais.h"
#include "numeric/erreurs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  harnais::Moteur moteur;
  const std::string nom = harnais::fichier(donnees, taille, ".kxml");
  if (!LitDocumentXML(nom)) return 0;
  const std::string copie = harnais::fichier(nullptr, 0, ".copie.kxml");
  try {
    EcritDocumentXML(copie);
  } catch (const EKorvanel&) {
    return 0;
  }
  ViderDocumentPourLecture();
  // What the writer made, the reader reads.
  if (!LitDocumentXML(copie)) std::abort();
  return 0;
}
