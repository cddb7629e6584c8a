// Large buffers (whole files read in memory, columns of a million points):
// the memory they will fill is asked for in large pages where the system
// allows it, so that filling it costs one fault per 2 MB instead of one per
// 4 KB.
#pragma once
#include <cstddef>
#include <vector>

// Advice on the 2 MB-aligned part of [debut, debut + taille) that has not
// been touched yet; buffers below 4 MB and systems without large pages are
// left as they are. Changes no byte.
void ConseilleGrandesPages(void* debut, std::size_t taille);

// Capacity for n elements, the new memory advised as above before anything
// is written into it.
template <class T>
void ReserveGrandesPages(std::vector<T>& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  ConseilleGrandesPages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}
