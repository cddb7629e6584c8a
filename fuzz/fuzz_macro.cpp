// Fuzz target of the macro command lines that other programs send over the
// local socket: any line gets one answer line, "OK" or a French message,
// and never a line break that would split the answer. File commands are cut
// up but not run: they would read whatever path the input names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "docfiles/macros.h"
#include "harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  harnais::Moteur moteur;
  // The server hands over one line at a time: nothing after a line end.
  std::string ligne(harnais::texte(donnees, taille));
  ligne = ligne.substr(0, ligne.find('\n'));
  const TmacroDecoupee m = DecoupeMacro(ligne);
  FichierMacro(m.argument);
  std::string commande = m.commande;
  for (char& c : commande) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (commande.rfind("FILE", 0) == 0) return 0;
  const std::string reponse = ExecuteMacro(ligne);
  if (reponse.empty() || reponse.find('\n') != std::string::npos) std::abort();
  return 0;
}
