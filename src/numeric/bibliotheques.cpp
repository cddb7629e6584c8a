/*
 * Wraps dlopen and dlsym so that a failure comes back as a null pointer with a French message; on
 * success erreur is left untouched.
 */
#include "numeric/bibliotheques.h"

#include <dlfcn.h>

void* ChargeBibliotheque(const std::string& nom, std::string& erreur) {
  // RTLD_NOW makes unresolved symbols fail here and not at a later call.
  void* h = ::dlopen(nom.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!h) {
    const char* raison = ::dlerror();
    erreur = "Bibliothèque " + nom + " introuvable ou inutilisable" +
             (raison ? std::string(" (") + raison + ")" : std::string());
  }
  return h;
}

void* SymboleBibliotheque(void* bibliotheque, const std::string& nomBibliotheque, const char* symbole,
                          std::string& erreur) {
  ::dlerror();
  void* s = bibliotheque ? ::dlsym(bibliotheque, symbole) : nullptr;
  if (!s) erreur = "Bibliothèque " + nomBibliotheque + " incomplète : " + symbole + " absent";
  return s;
}
