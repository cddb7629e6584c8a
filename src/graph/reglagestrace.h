// Program-wide settings read by the axis, curve and layer drawing of the
// graph engine. The shell's settings reader and option dialogs fill them;
// RazReglagesTrace puts every one back to its start value.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "graph/stylesgraphe.h"
#include "numeric/latexcar.h"

// ---- Curves and axes ----------------------------------------------------------------
// ReperePage, couleurVecteur and NvecteurMax are in graph/stylesgraphe.h.
extern int WidthEcran;          // width of curve lines, smallest half-size of uncertainty ticks: 1
extern double CoeffEllipseTrace;  // multiplier of drawn uncertainties: 1, 1.96 or 2.58
extern int IncertRect;          // uncertainty marks: 0 ellipse, 1 bars, 2 rectangle
extern bool Italique;           // axis titles: name in italics, unit written apart
extern std::string NomFonteGraphe;  // font of graphs ("DejaVu Sans")
// Optional modules that the graph engine and the analysis windows look at
// (bits of the shell's MenuPermis): 3 predefined models, 4 advanced
// functions (the chi2 method), 5 fit-range bounds, 10 print buttons,
// 13 velocity and acceleration vectors.
extern std::uint32_t MenuPermisGraphe;
inline constexpr int moduleModelesPredefinis = 3;
inline constexpr int moduleFonctionsAvancees = 4;
inline constexpr int moduleBornes = 5;
inline constexpr int moduleBoutonsImpression = 10;
inline constexpr int moduleVecteurs = 13;
inline bool ModuleGraphePermis(int bit) { return ((MenuPermisGraphe >> bit) & 1u) != 0; }

// ---- Special layers ------------------------------------------------------------------
extern int NbreTexte;           // at most about this many texts per curve: 32
// Indicator layers: bit 0 transition zone, bit 1 hue scale, bit 2 name ({1}: bit 1).
extern std::uint8_t ZoneVirage;
extern bool VitesseImposee;     // vectors in couleurVecteur instead of the curve colour
extern bool ProlongeVect;       // acceleration vectors prolonged by a dashed line
extern bool ProjeteVecteur;     // velocity components drawn too
extern bool UseSelect;          // vectors only at the curve's PointSelect
extern double ExposantGris;     // contrast exponent of intensity bands: 1
extern bool FaussesCouleurs;    // sonagram in gradient colours with a bar, else inverted grey
extern int DecadedB;            // decades of the sonagram's log scale, 0 linear: 2
extern std::string noteResidus; // remark written under a residual graph

void RazReglagesTrace();
// The curves' line width and the sonagram's colours, as the windows' options
// choose them.
void FixeWidthEcran(int largeur);
void FixeFaussesCouleurs(bool oui);
