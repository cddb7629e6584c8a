// The scaler's conversions to and from TimageRGB. The scaler reads and
// writes whole blocks of pixels and may run past the end of a row whose
// width is no multiple of its alignment: it only ever sees buffers of
// FFmpeg's own frames (aligned rows, padded ends), and the rows are copied
// between them and the picture.
#pragma once
#include <cstdint>

#include "video/imagergb.h"

struct AVFrame;
struct SwsContext;

// Converts the planes source (hauteurSource rows) through the scaler s into
// image, already sized to the scaler's output. False when the work buffer
// cannot be had or the scaler fails (image then unchanged).
bool ConvertitVersRGB(SwsContext* s, const std::uint8_t* const source[], const int pasSource[],
                      int hauteurSource, TimageRGB& image);
// The scaler from frames of largeurSource x hauteurSource pixels in the
// pixel format formatSource to RGB24 pictures of largeur x hauteur
// (bilinear), converting bands of rows on every core where
// BandesParalleles allows (one thread otherwise): ancienne is kept when
// it already does that conversion, else freed. nullptr when FFmpeg cannot
// make it. The pixels are those of the one-thread scaler.
SwsContext* EchelleVersRGBParallele(SwsContext* ancienne, int largeurSource, int hauteurSource, int formatSource,
                                    int largeur, int hauteur);
// True when frames of that pixel format and height are converted in bands
// of rows on several threads: never for a Bayer mosaic (the scaler takes
// its rows two by two and aborts on a band of one row), nor for frames of
// fewer than hauteurMiniBandes rows, which gain nothing by it.
inline constexpr int hauteurMiniBandes = 32;
bool BandesParalleles(int formatSource, int hauteurSource);
// Converts the decoded frame source through the scaler s (of
// EchelleVersRGBParallele) into the RGB24 frame dest, allocated by FFmpeg
// when empty (aligned rows: the scaler never runs past them). False when
// the scaler fails.
bool ConvertitTrameRGB(SwsContext* s, const AVFrame* source, AVFrame* dest);
// Copies the RGB24 frame rgb into image, sized to it.
void CopieTrameRGB(const AVFrame* rgb, TimageRGB& image);
// Converts image through the scaler s (its input: the picture's size, RGB24)
// into the planes dest. False when the work buffer cannot be had or the
// scaler fails.
bool ConvertitDepuisRGB(SwsContext* s, const TimageRGB& image, std::uint8_t* const dest[], const int pasDest[]);
