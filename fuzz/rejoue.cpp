// Replays the inputs of a fuzz target without libFuzzer: every file named
// on the command line, and every file of every folder named there, is given
// once to the target. Built in place of the fuzzer when the fuzzing option
// is off, so that the normal and sanitizer test runs replay each target's
// seed corpus and the inputs of its past findings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

namespace fs = std::filesystem;

namespace {

bool rejoue(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "illisible : %s\n", chemin.c_str());
    return false;
  }
  const std::vector<char> octets{std::istreambuf_iterator<char>(f),
                                 std::istreambuf_iterator<char>()};
  // A copy of exactly the input's size, so that a read past its end is seen.
  std::vector<std::uint8_t> entree(octets.begin(), octets.end());
  LLVMFuzzerTestOneInput(entree.empty() ? nullptr : entree.data(), entree.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int nombre = 0;
  bool ok = true;
  for (int a = 1; a < argc; ++a) {
    const fs::path chemin(argv[a]);
    std::error_code e;
    if (!fs::exists(chemin, e)) continue;  // a target without findings yet
    if (fs::is_directory(chemin, e)) {
      std::vector<fs::path> fichiers;
      for (const auto& f : fs::directory_iterator(chemin))
        if (f.is_regular_file()) fichiers.push_back(f.path());
      std::sort(fichiers.begin(), fichiers.end());
      for (const auto& f : fichiers) {
        ok = rejoue(f) && ok;
        ++nombre;
      }
    } else {
      ok = rejoue(chemin) && ok;
      ++nombre;
    }
  }
  std::printf("%d entrées rejouées\n", nombre);
  return ok ? 0 : 1;
}
