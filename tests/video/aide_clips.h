// Short clips and pictures made by the ffmpeg program for the video tests,
// in a folder of their own that the fixture removes.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace aideclips {

inline std::filesystem::path DossierEssais(const std::string& nom) {
  auto d = std::filesystem::temp_directory_path() /
           ("korvanel-essai-" + nom + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// Runs the ffmpeg program on a test pattern; sorties: the output options
// and files (one run makes them all: starting ffmpeg is the slow part).
inline bool Fabrique(const std::string& source, const std::string& sorties) {
  const std::string commande = "ffmpeg -nostdin -v error -y -f lavfi -i " + source + " " + sorties;
  return std::system(commande.c_str()) == 0;
}

inline std::string Cite(const std::filesystem::path& chemin) { return "'" + chemin.string() + "'"; }

// 320x240, 25 frames/s, 2 s: 50 frames.
inline const char* mireClip = "testsrc=size=320x240:rate=25:duration=2";

}  // namespace aideclips
