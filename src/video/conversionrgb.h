// The scaler's conversions to and from TimageRGB. The scaler reads and
// writes whole blocks of pixels and may run past the end of a row whose
// width is no multiple of its alignment: it only ever sees buffers of
// FFmpeg's own frames (aligned rows, padded ends), and the rows are copied
// between them and the picture.
#pragma once
#include <cstdint>

#include "video/imagergb.h"

struct SwsContext;

// Converts the planes source (hauteurSource rows) through the scaler s into
// image, already sized to the scaler's output. False when the work buffer
// cannot be had or the scaler fails (image then unchanged).
bool ConvertitVersRGB(SwsContext* s, const std::uint8_t* const source[], const int pasSource[],
                      int hauteurSource, TimageRGB& image);
// Converts image through the scaler s (its input: the picture's size, RGB24)
// into the planes dest. False when the work buffer cannot be had or the
// scaler fails.
bool ConvertitDepuisRGB(SwsContext* s, const TimageRGB& image, std::uint8_t* const dest[], const int pasDest[]);
