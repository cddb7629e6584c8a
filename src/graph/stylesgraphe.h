// Colours and styles of the graph engine: the named colours, the page and
// ordinate-slot style tables, the model colours, the paler and gradient
// colour functions, and the program-wide settings that the engine reads
// (printing flags, vector scale, default options, axis and cursor pens,
// page identification labels). The settings reader of the shell fills the
// settings; RazReglagesGraphe puts every one back to its start value.
#pragma once
#include <array>
#include <cstdint>

#include "docfiles/configfenetres.h"
#include "numeric/enumerations.h"
#include "numeric/latexcar.h"

// ---- Named colours (0xBBGGRR; system colours are stored codes) ----------------------

inline constexpr TCouleur clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                          clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                          clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                          clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                          clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                          clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
                          clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
// System colour n: resolved by the drawing surface.
constexpr TCouleur couleurSysteme(unsigned n) { return 0xFF000000u | n; }
constexpr bool estCouleurSysteme(TCouleur c) { return (c & 0xFF000000u) == 0xFF000000u; }
inline constexpr TCouleur clActiveCaption = couleurSysteme(2);
inline constexpr TCouleur clWindow = couleurSysteme(5);
inline constexpr TCouleur clWindowText = couleurSysteme(8);
inline constexpr TCouleur clInfoBk = couleurSysteme(24);

// ---- Style tables -------------------------------------------------------------------

inline constexpr int NbreStylesPage = 14;  // entries 0..13; page p uses entry p mod 13
extern std::array<TCouleur, NbreStylesPage> couleurPage;
extern std::array<TPenStyle, NbreStylesPage> stylePage;
extern std::array<Tmotif, NbreStylesPage> motifPage;
// Entry of the page tables used by page p (p mod 13, 0..12 for any p).
int IndiceStylePage(int page);
// Defaults of the six ordinate slots: couleurCourbe and motifCourbe
// (docfiles/configfenetres.h), read through these.
TCouleur CouleurCourbe(int i);
Tmotif MotifCourbe(int i);
// Model colours: k = 1..4 model k, -k superposed model k (index k + 4).
extern std::array<TCouleur, 9> couleurModeleTable;
TCouleur& couleurModele(int k);

// Colour of page p's curves: black while printing in monochrome; an entry
// equal to clWindow (invisible) becomes clActiveCaption in the table, for good.
TCouleur GetCouleurPage(int page);
// A paler companion colour.
TCouleur CouleurClaire(TCouleur couleur);
// Blue (0) - cyan - green - yellow - red (1); x clamped to 0..1.
TCouleur CouleurDegrade(double x);

// ---- Settings of the graph engine ---------------------------------------------------

extern bool ImpressionEnCours;      // a graph is being printed
extern bool ImpressionMonochrome;   // printing in black only
extern bool ImpMono;                // option: every printout in black (the screen keeps its colours)
extern int facteurImpression;       // pixel factor of curve offsets (1 on screen)
extern bool ExportImageEnCours;     // a graph is being drawn into a picture file
// A logarithmic axis met values that are not positive; the owner shows
// messageLogImpossible after painting and clears it.
extern bool LogImpossible;
extern double EchelleVecteur;       // longest vector / (plot width + height): 0.06
extern TsetOptionGraphe OptionGrapheDefaut;  // options of a new graph
extern int OrdreLissage;            // spline smoothing order: 3
extern TCouleur couleurAxe;         // axes and grid: $A4A0A0
extern int TailleTick;              // tick length factor: 1
extern TPenStyle styleReticule;     // crosshair and data cursors
extern TCouleur couleurReticule;
extern TPenStyle styleTangente;     // tangents and the data-cursor chord
extern TCouleur couleurTangente;
extern TCouleur couleurFondReticule;  // background of reticle labels: clInfoBk
extern Tmotif motifIdent;           // page identification labels
extern int hauteurIdent;
extern bool cadreIdent, opaqueIdent;
extern TCouleur couleurIdent;       // clWhite
extern int DecalageSpectres;        // pixels between successive spectra: 2
extern bool ModeleNumeriqueAnnotation;
extern int TailleTexteGraphe;       // graph texts, per cent of the graph (1..9)
// How superposed pages are told apart: 0 line style, 1 marker, 2 colour (2).
extern int ReperePage;
// Colours of velocity (0) and acceleration (1) vectors: red and blue.
extern std::array<TCouleur, 2> couleurVecteur;
extern int NvecteurMax;             // greatest number of vectors per curve: 32

inline constexpr const char* messageLogImpossible = "Axe log. ou dB impossible : valeurs <= 0 ?";
inline constexpr const char* messageVerifierOrtho =
    "Vérifier l'option \"orthonormé\" (boite de dialogue coordonnées)";
inline constexpr const char* messageVerifierInv =
    "Vérifier la graduation inverse (boite de dialogue coordonnées)";
inline constexpr const char* messageNombreGraduations =
    "Nombre de graduations <2 ou >64 => retour au mode automatique";

// Every table and setting above back to its start value.
void RazReglagesGraphe();
