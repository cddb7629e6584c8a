// Fuzz target of the text protocol of the boards on a serial line: the
// input, cut in chunks as a port delivers them, becomes lines, then comma
// fields and numbers; each line also goes back as a command, and feeds the
// point-by-point window's session (its channel boxes, a point stored now
// and then).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/acqpoint.h"
#include "acquisition/lignesserie.h"
#include "harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte = harnais::texte(donnees, taille);
  for (bool espaces : {false, true}) {
    TassembleurLignes assembleur(espaces);
    std::vector<std::string> lignes;
    // Chunks of 1, 2, 3... bytes: a line split across reads is whole.
    std::size_t debut = 0;
    for (std::size_t pas = 1; debut < texte.size(); ++pas) {
      assembleur.ajoute(texte.substr(debut, pas), lignes);
      debut += pas;
      assembleur.prendAvertissement();
    }
    if (assembleur.courante().size() > TassembleurLignes::TailleMaxLigne) std::abort();
    TassembleurLignes entier(espaces);
    std::vector<std::string> memes;
    entier.ajoute(texte, memes);
    if (memes != lignes || entier.courante() != assembleur.courante()) std::abort();
    TsessionPoint point;
    point.modeAcq = espaces ? TmodeAcq::aBarre : TmodeAcq::aClavier;
    point.fixeAbscisse();
    for (const std::string& ligne : lignes) {
      if (ligne.empty() || ligne.size() > TassembleurLignes::TailleMaxLigne) std::abort();
      if (ligne.find_first_of("\r\n") != std::string::npos) std::abort();
      for (const std::string& champ : DecoupeChamps(ligne)) {
        long long v = 0;
        ChampEntier(champ, v);
      }
      const std::vector<std::string> champs = DecoupeChamps(ligne);
      point.ligne(champs, std::nullopt);
      for (int k = point.NbreColonnes() + 1; k <= 4; ++k)
        if (!point.libelles()[static_cast<std::size_t>(k)].empty()) std::abort();
      if (ligne.size() % 3 == 0) point.acquiert(static_cast<double>(ligne.size()));
      EncodeCommande(ligne, static_cast<tTerminateur>(ligne.size() % 4));
      EncodeCommandeOscillo(ligne);
    }
  }
  VitesseValide(static_cast<long long>(taille) * 4800);
  return 0;
}
