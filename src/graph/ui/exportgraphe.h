// Pictures of a graph: a 1024 x 576 RGB image painted offscreen, saved as
// PNG, JPEG or BMP, or put on the clipboard.
#pragma once
#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>

#include "graph/graphker.h"

inline constexpr int LargeurImageGraphe = 1024;
inline constexpr int HauteurImageGraphe = 576;


// The graph painted into a white 1024 x 576 RGB image (DejaVu Sans,
// 14 pixels high). The graph's window rectangle
// becomes the image's; its canvas and plot rectangle are restored.
QImage ImageGraphe(TgrapheKor& g);
// The graph drawn as SVG, the size of the picture.
QByteArray SvgGraphe(TgrapheKor& g);

// Picture file chosen by the extension, upper-cased: none (".PNG" is
// appended), ".PNG", ".BMP", ".JPG" or ".JPEG". Any other extension writes
// nothing, says so through AfficheErreur and returns false. A picture that
// cannot be written shows "Erreur d'écriture du fichier" through
// AfficheErreur and returns false.
bool VersFichier(TgrapheKor& g, const std::string& nomFichier);
// The same for a picture already made (image is asked for once the
// extension is known).
bool ImageVersFichier(const std::function<QImage()>& image, const std::string& nomFichier);

// The picture on the clipboard as Qt's image and encoded in format
// (image/png, image/jpeg or image/bmp; PNG for gcSvg); a vector drawing
// svg, when given, goes beside it as image/svg+xml.
void ImageVersPressePapier(const QImage& image, TgrapheClipBoard format, const QByteArray& svg = {});
// The graph on the clipboard in the chosen format; gcSvg puts its SVG
// drawing beside the PNG picture.
void VersPressePapier(TgrapheKor& g, TgrapheClipBoard format);
