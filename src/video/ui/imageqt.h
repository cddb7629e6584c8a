// Pictures between the core's RGB form and Qt's: what a window paints, and
// what a picture file opened by Qt becomes for the core.
#pragma once
#include <QImage>

#include "video/imagergb.h"

// A copy of image as a QImage (Format_RGB888).
QImage VersQImage(const TimageRGB& image);
// A copy of image in RGB; transparency is dropped, a null image gives an
// empty picture.
TimageRGB DepuisQImage(const QImage& image);
