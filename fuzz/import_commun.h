// The body shared by the fuzz targets of the foreign-file readers: the input
// is opened as a new document, then merged into the document it made (or
// into a small table); a merge that fails must leave the document as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/tables.h"
#include "harnais.h"
#include "import/ouverture.h"

inline int LitImportFuzz(const std::uint8_t* donnees, std::size_t taille, std::string_view extension) {
  harnais::Moteur moteur;
  const std::string nom = harnais::fichier(donnees, taille, extension);
  if (!OuvreFichierImport(nom)) {
    static constexpr std::string_view table = "t;x;y;z\n0;1;2;3\n1;2;3;4\n";
    const std::string base =
        harnais::fichier(reinterpret_cast<const std::uint8_t*>(table.data()), table.size(), ".csv");
    if (!OuvreFichierImport(base)) std::abort();
  }
  const int pages = NbrePages, quantites = NbreGrandeurs;
  if (!FusionneFichierImport(nom) && (NbrePages != pages || NbreGrandeurs != quantites)) std::abort();
  return 0;
}
