// Peak memory of one step of a benchmark: the peak is reset through
// /proc/self/clear_refs before the step, then read as VmHWM after it, and
// taken above the VmRSS before it.
#pragma once
#include <charconv>
#include <cstddef>
#include <fstream>
#include <string>

namespace bench {

// VmRSS or VmHWM of this process, in bytes (0 when unknown).
inline std::size_t MemoireProcessus(const char* champ) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  const std::size_t n = std::char_traits<char>::length(champ);
  while (std::getline(f, ligne))
    if (ligne.compare(0, n, champ) == 0) {
      std::size_t ko = 0;
      const char* debut = ligne.data() + n;
      while (*debut == ' ' || *debut == '\t' || *debut == ':') ++debut;
      std::from_chars(debut, ligne.data() + ligne.size(), ko);
      return ko * 1024;
    }
  return 0;
}

inline void RemetPicMemoire() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

// Bytes per value of the peak above the memory before the step.
inline double OctetsParValeur(std::size_t avant, double valeurs) {
  const std::size_t pic = MemoireProcessus("VmHWM");
  return pic > avant ? static_cast<double>(pic - avant) / valeurs : 0;
}

}  // namespace bench
