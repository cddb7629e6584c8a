// Office Open XML workbooks (.xlsx): the first sheet defines the quantities
// from its header row, every further sheet with the same header adds a page.
#pragma once
#include <cstdint>
#include <string>

// Largest part of a workbook inflated (a larger part is refused).
inline constexpr std::uint64_t TailleMaxPartieXlsx = 128ull << 20;

bool LitFichierXlsx(const std::string& NomFichier);
