// Shared helpers of the fuzz targets: the engine started and stopped around
// each input as a test fixture does, and the input written to a private
// file for the readers that open files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace harnais {

// Every module back to its start, the engine started (once per process)
// with headless windows, an empty document and an empty calculation sheet.
void demarre();
// The document and the calculation sheet emptied: whatever an input made is
// freed, so that a leak is the input's own.
void arrete();

// The engine started for the scope of one input.
class Moteur {
public:
  Moteur() { demarre(); }
  ~Moteur() { arrete(); }
  Moteur(const Moteur&) = delete;
  Moteur& operator=(const Moteur&) = delete;
};

// Writes the input into a file of the harness's private folder (made once,
// removed at exit) named with the extension given; returns its path.
std::string fichier(const std::uint8_t* donnees, std::size_t taille, std::string_view extension);

// The input as text.
inline std::string_view texte(const std::uint8_t* donnees, std::size_t taille) {
  return {reinterpret_cast<const char*>(donnees), taille};
}

}  // namespace harnais
