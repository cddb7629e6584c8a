/*
 * Builds the calculation-sheet lines that derive velocities and accelerations from two
 * coordinates, and has them compiled. LignesCinematiques only makes text, looking each quantity up
 * first so that an existing one is not defined twice. CreeGrandeursCinematiques appends that text,
 * then looks the quantities up again to report whether they now exist. The document's first
 * quantity, in slot 0, serves as the time of the derivatives.
 */
#include "graphwindow/cinematique.h"

#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "modelling/sauvemodele.h"

namespace {

// X's name without its first character (code point).
std::string sansPremier(const std::string& nom) {
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them makes "θA" lose both bytes of
  // its first letter and give "A".
  std::size_t i = nom.empty() ? 0 : 1;
  while (i < nom.size() && (static_cast<unsigned char>(nom[i]) & 0xC0) == 0x80) ++i;
  return nom.substr(i);
}

bool existent(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration) {
  auto trouve = [acceleration](const std::string& n) {
    return (acceleration ? IndexAcceleration(n) : IndexVitesse(n)) != GrandeurInconnue;
  };
  return trouve(X.nom) && trouve(Y.nom);
}

}  // namespace

std::vector<std::string> LignesCinematiques(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration) {
  std::vector<std::string> lignes;
  if (NbreGrandeurs == 0 || !grandeurs[0]) return lignes;
  const std::string t = grandeurs[0]->nom, S = sansPremier(X.nom);
  std::string vitesse[2];
  int creees = 0;
  const Tgrandeur* xy[2] = {&X, &Y};
  for (int k = 0; k < 2; ++k) {
    const std::string& n = xy[k]->nom;
    const TcodeGrandeur v = IndexVitesse(n);
    if (v == GrandeurInconnue) {
      vitesse[k] = "v" + n;
      lignes.push_back(vitesse[k] + "=Diff(" + n + "," + t + ")");
      ++creees;
    } else {
      vitesse[k] = NomDuSlot(v);
    }
  }
  // The norm is added only when both components are new: xA and yA give vxA, vyA, then
  // vA=sqrt(vxA^2+vyA^2).
  if (creees == 2) lignes.push_back("v" + S + "=sqrt(" + vitesse[0] + "^2+" + vitesse[1] + "^2)");
  if (acceleration) {
    std::string acc[2];
    creees = 0;
    for (int k = 0; k < 2; ++k) {
      const std::string& n = xy[k]->nom;
      const TcodeGrandeur a = IndexAcceleration(n);
      if (a == GrandeurInconnue) {
        acc[k] = "a" + n;
        // Differentiates the velocity by the name found or made above, so the velocity lines have
        // to come first in the sheet.
        lignes.push_back(acc[k] + "=Diff(" + vitesse[k] + "," + t + ")");
        ++creees;
      } else {
        acc[k] = NomDuSlot(a);
      }
    }
    if (creees == 2) lignes.push_back("a" + S + "=sqrt(" + acc[0] + "^2+" + acc[1] + "^2)");
  }
  return lignes;
}

bool CreeGrandeursCinematiques(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration) {
  const std::string nx = X.nom, ny = Y.nom;  // the quantities may move while the sheet compiles
  const std::vector<std::string> lignes = LignesCinematiques(X, Y, acceleration);
  if (!lignes.empty()) AjouteLignesFeuille(lignes);
  const TcodeGrandeur qx = IndexNom(nx), qy = IndexNom(ny);
  if (qx >= NbreSlots || qy >= NbreSlots || !grandeurs[qx] || !grandeurs[qy]) return false;
  return existent(*grandeurs[qx], *grandeurs[qy], acceleration);
}
