/*
 * Copies numbered ini sections into slots of the same index, so gaps stay in place.
 */
#include "shell/exemples.h"

#include "numeric/dossiers.h"
#include "numeric/inimemoire.h"

Texemples LitExemples(const std::string& dossier) {
  Texemples e;
  TiniMemoire ini;
  if (dossier.empty() || !ini.Charge(JoinChemin(dossier, "Exemples.ini"))) return e;
  for (int i = 0; i < NbreExemples; ++i) {
    const std::string section = std::to_string(i);
    e.noms[i] = ini.ReadString(section, "Nom", "");
    e.textes[i] = ini.ReadString(section, "Texte", "");
    // One name is enough to show the menu; a caption alone is not.
    if (!e.noms[i].empty()) e.menuVisible = true;
  }
  return e;
}
