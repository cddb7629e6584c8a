/*
 * Shrinks a buffer to the whole 2 MB pages inside it and passes that span to madvise.
 */
#include "numeric/memoire.h"

#include <cstdint>
#include <sys/mman.h>

void ConseilleGrandesPages(void* debut, std::size_t taille) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t grandePage = std::uintptr_t{2} << 20;
  if (!debut || taille < 2 * grandePage) return;
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(debut);
  // The start rounds up and the end down, sparing neighbouring memory: 3 MB to 7 MB gives 4 MB to
  // 6 MB.
  const std::uintptr_t premier = (a + grandePage - 1) & ~(grandePage - 1);
  const std::uintptr_t dernier = (a + taille) & ~(grandePage - 1);
  if (dernier > premier)
    ::madvise(reinterpret_cast<void*>(premier), dernier - premier, MADV_HUGEPAGE);  // advice only
#else
  (void)debut;
  (void)taille;
#endif
}
