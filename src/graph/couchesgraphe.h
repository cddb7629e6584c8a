// Special layers of a curve: bit lanes, grey-level intensity bands (on
// screen and through a 512 x 10 picture on paper), the sonagram and its
// colour bar, the spectral colour band, the colour-indicator layers, texts
// at the points, residual bars, statistics histograms, velocity and
// acceleration vectors, and the wire frame joining points of equal index.
#pragma once
#include <vector>

#include "graph/graphker.h"

// Colour of a light wavelength (nanometres; below 1 taken in micrometres).
TCouleur LambdaVersCouleur(double lambda);

// Bit lanes of a curve on a gBits world; false (nothing drawn) when a point
// after the first lies below 0 or at 256 or above.
bool TraceBits(TgrapheKor& g, TCourbe& c);

// Grey level (0..255) of the intensity band at pixel column x: the nearest
// points on each side interpolated; -1 when a side has no point, -2 when the
// level cannot be computed.
int NiveauIntensite(const TgrapheKor& g, const TCourbe& c, int x);
// The printed band: 512 x 10 grey picture (white where no level), row after row.
std::vector<TCouleur> ImageIntensite(const TgrapheKor& g, const TCourbe& c);
inline constexpr int LargeurImageIntensite = 512;
inline constexpr int HauteurImageIntensite = 10;
void TraceIntensite(TgrapheKor& g, TCourbe& c, bool imprime);

void TraceIndicateur(TgrapheKor& g, TCourbe& c);
void TraceCouleursSpectre(TgrapheKor& g, TCourbe& c);
void TraceSonagramme(TgrapheKor& g, TCourbe& c);
void TraceBarreSonagramme(TgrapheKor& g);
void TraceTextes(TgrapheKor& g, TCourbe& c, TCouleur couleur);
void TraceResidus(TgrapheKor& g, TCourbe& c, TCouleur couleur);
void TraceStat(TgrapheKor& g, TCourbe& c, TCouleur couleur);
// Velocity (genre 1) or acceleration (2) arrows; false when they cannot be drawn.
bool TraceVecteurs(TgrapheKor& g, TCourbe& c, int genre, TCouleur couleur);
// Indexes of the points that get a vector.
std::vector<int> PointsVecteurs(const TgrapheKor& g, const TCourbe& c, int genre);
void TraceFilDeFer(TgrapheKor& g);
