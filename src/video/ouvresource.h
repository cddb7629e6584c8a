// Which frame source a file opens into, by its extension: a picture gives a
// one-picture series, anything else is tried as a video.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "video/sourceimages.h"

// Upper-case extensions (without the dot) of the videos and of the pictures
// the video window opens.
const std::vector<std::string>& ExtensionsVideo();
const std::vector<std::string>& ExtensionsImages();
// True when the name ends with one of those extensions (any case).
bool EstFichierVideo(const std::string& nom);
bool EstFichierImage(const std::string& nom);

// Opens nom as a frame source; nullptr with a French message in erreur.
std::unique_ptr<TsourceImages> OuvreSourceImages(const std::string& nom, std::string& erreur);
// A series of at least three pictures, in the order given; "Trop peu
// d'images" below three.
std::unique_ptr<TsourceImages> OuvreSerieImages(const std::vector<std::string>& noms,
                                                std::string& erreur);
