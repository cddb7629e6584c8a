// Office Open XML workbooks (.xlsx): the first sheet defines the quantities
// from its header row, every further sheet with the same header adds a page.
#pragma once
#include <cstdint>
#include <string>

// Largest part of a workbook inflated (a larger part is refused).
inline constexpr std::uint64_t TailleMaxPartieXlsx = 128ull << 20;
// Budget of the whole file: the inflated bytes of all the parts read, and
// their markup (2 for each '<', 1 for each '='), which bounds the parsed
// trees at about 64 bytes per unit. A file beyond either is refused.
inline constexpr std::uint64_t TailleMaxClasseurXlsx = 256ull << 20;
inline constexpr std::uint64_t BalisesMaxClasseurXlsx = 6'000'000;
inline constexpr const char* messageClasseurTropGros = "Classeur trop volumineux";

bool LitFichierXlsx(const std::string& NomFichier);
