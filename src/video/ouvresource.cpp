/*
 * Works out from a file name's extension which frame source to build, and finds the frame of a
 * source shown at a given time. Names are compared through one upper-case extension test against
 * two fixed lists. Only the picture list decides the opening: a listed picture becomes a
 * one-picture series, and a name with no known extension still goes to the FFmpeg source, which
 * accepts or refuses it.
 */
#include "video/ouvresource.h"

#include <algorithm>

#include "video/sourceffmpeg.h"
#include "video/sourceserie.h"

namespace {

// A dot before the last slash belongs to a folder, so "a.b/film" has no extension. "film." also
// gives an empty text, which Parmi refuses.
std::string ExtensionMajuscule(const std::string& nom) {
  const auto point = nom.find_last_of('.');
  const auto barre = nom.find_last_of('/');
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) return {};
  std::string ext = nom.substr(point + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ext;
}

bool Parmi(const std::string& nom, const std::vector<std::string>& liste) {
  const std::string ext = ExtensionMajuscule(nom);
  return !ext.empty() && std::find(liste.begin(), liste.end(), ext) != liste.end();
}

}  // namespace

const std::vector<std::string>& ExtensionsVideo() {
  static const std::vector<std::string> liste = {"AVI", "MP4", "MOV", "MKV", "WMV", "MPG", "MPEG",
                                                 "M4V", "WEBM", "FLV", "3GP", "OGV", "ASF", "MTS",
                                                 "M2TS", "TS", "DV", "MJPEG", "DIVX"};
  return liste;
}

const std::vector<std::string>& ExtensionsImages() {
  static const std::vector<std::string> liste = {"BMP", "JPG", "JPEG", "PNG", "GIF", "TIF", "TIFF"};
  return liste;
}

bool EstFichierVideo(const std::string& nom) { return Parmi(nom, ExtensionsVideo()); }
bool EstFichierImage(const std::string& nom) { return Parmi(nom, ExtensionsImages()); }

int ImageAuTemps(const TsourceImages& source, double temps) {
  int bas = 0, haut = source.nombreImages() - 1;
  // Written as a negation so that a NaN time gives frame 0 too.
  if (haut <= 0 || !(temps > source.tempsImage(0))) return 0;
  if (temps >= source.tempsImage(haut)) return haut;
  // Frame times grow: the first frame at or after temps, or the one before
  // when it is nearer.
  while (bas < haut) {
    const int milieu = bas + (haut - bas) / 2;
    if (source.tempsImage(milieu) < temps)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  // With times 0, 0.04 and 0.08, a time of 0.05 stops the search on frame 2, then steps back to 1,
  // which is 0.01 away against 0.03. A tie keeps the later frame.
  if (bas > 0 && temps - source.tempsImage(bas - 1) < source.tempsImage(bas) - temps) --bas;
  return bas;
}

std::unique_ptr<TsourceImages> OuvreSourceImages(const std::string& nom, std::string& erreur) {
  if (EstFichierImage(nom)) {
    auto serie = std::make_unique<TsourceSerie>();
    if (!serie->ouvre({nom}, erreur)) return nullptr;
    return serie;
  }
  auto video = std::make_unique<TsourceFFmpeg>();
  if (!video->ouvre(nom, erreur)) return nullptr;
  return video;
}

std::unique_ptr<TsourceImages> OuvreSerieImages(const std::vector<std::string>& noms,
                                                std::string& erreur) {
  auto serie = std::make_unique<TsourceSerie>();
  if (!serie->ouvre(noms, erreur, 3)) return nullptr;
  return serie;
}
