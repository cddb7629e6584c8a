// A page of the document by its number, or nothing: the one test of a page
// number against the document's pages.
#pragma once
#include <cstddef>

#include "document/tables.h"

// n numbers a page of the document: 1 <= n <= NbrePages.
inline bool NumeroPageValide(int n) { return n >= 1 && n <= NbrePages; }

// pages[n] when 1 <= n <= NbrePages, else nullptr.
inline Tpage* PageNumero(int n) { return NumeroPageValide(n) ? pages[static_cast<std::size_t>(n)] : nullptr; }

// The current page (pageCourante), nullptr when there is none.
inline Tpage* PageCouranteOuRien() { return PageNumero(pageCourante); }
