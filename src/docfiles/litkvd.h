// Reader of the documents of the program's former DOS version (".KVD"): a
// text file in the DOS code page whose first line names the product and
// version 2.0, then the quantity names and meanings, '£' sections (units,
// formulas, uncertainties, model settings, acquisition mode) and the pages
// with their rows of numbers.
#pragma once
#include <string>
#include <string_view>

inline constexpr const char* messageImpossibleAjouter = "Impossible d'ajouter le fichier";
inline constexpr const char* messageApostropheInterdite =
    "Caractère ' interdit dans les variables (réservé aux équa. différentielles)";

// One line of a DOS document (bytes) as text: bytes below 128 unchanged,
// the DOS letters and signs converted, any other byte a blank.
std::string DosVersUtf8(std::string_view octets);

// Reads nom into the (emptied) open document. True when pages were read;
// on False the French message is in erreurLecture ("Format fichier
// incorrect", "Impossible d'ajouter le fichier").
bool LitDocumentDOS(const std::string& nom);

// The whole opening: the open document kept aside, emptied, nom read; on
// failure the open document comes back. nomFichierDocument := nom on success.
bool OuvreDocumentDOS(const std::string& nom);
