// Cursors, reticles, fit-range bounds and every pixel hit test of a graph:
// which point, curve, world, axis title, equivalence or bound lies under the
// mouse; the five cursors (1..3 the crosshair, 4 and 5 data cursors on
// points of a curve) and the two status lists of the data cursors.
//
// Distances are city-block |dx| + |dy| with strict thresholds. The marks are
// state (g.marques, graph/marques.h): the operations that toggled a
// not-xor drawing turn a mark on or off; DessineMarques draws the marks that
// are on over the cached picture.
#pragma once
#include <string>

#include "graph/graphker.h"
#include "numeric/dossiers.h"  // AvecReticule: data cursors drawn as crosshairs

// Members of TsetOptionCurseur: ToptionCurseur (document/tables.h).

// A fit-bound marker under the mouse.
struct Tborne {
  int Xb = 0, Yb = 0;
  int IndexModele = 0;
  int IndexCourbe = 0;
  TstyleBorne style = bsAucune;
};

// The bounds module may be used (the options' "Utilisation des bornes";
// the shell copies its setting here). True at start.
extern bool bornesPermises;

// ---- Point and curve hit tests -----------------------------------------------------------

// Nearest point (strictly under 64 px) of curve indexCourbe: DebutC..finC
// when limite, else every point of the current page's curve; |dx| alone
// when Xseul. -1 when none; otherwise x, y move onto its pixel.
int PointProche(const TgrapheKor& g, int& x, int& y, int indexCourbe, bool limite, bool Xseul);
// Curve of the current page holding the nearest point (threshold: plot
// height / 6); -1 when none. CourbeProcheLisse is the same rule.
int CourbeProche(const TgrapheKor& g, int x, int y);
int CourbeProcheLisse(const TgrapheKor& g, int x, int y);
// Nearest model curve (model 1, not experimental) within 64 px.
int CourbeModeleProche(const TgrapheKor& g, int x, int y);
// Ordinate slot of the nearest curve; 1 when none matches.
int CoordProche(const TgrapheKor& g, int x, int y);
// World whose band holds y (the last of overlapping bands); 1 when none.
TindiceMonde MondeProche(const TgrapheKor& g, int x, int y);
// Nearest point by world value: abscissa (m = 0) or ordinate on world m,
// within the tolerance of the world's graduation. -1 when none; a bits or
// decibel abscissa and a bits ordinate give -1.
int PointProcheReal(const TgrapheKor& g, double x, double y, const TCourbe& Acourbe,
                    TindiceMonde m);
// Moves data cursor 4 onto the nearest computed pixel of a line curve.
void PointProcheNew(TgrapheKor& g, int x, int y);
// cCourant := data cursor 4 or 5 within 5 px (5 wins), 0 when none; with
// force, the nearer of the two that sit on a curve.
void GetCurseurProche(TgrapheKor& g, int x, int y, bool force);
// Pixel within 5 px of cursor 1.
bool GetReticuleModeleProche(const TgrapheKor& g, int x, int y);
// Removes the equivalence of the current page nearest the pixel (within
// 16 px). Returns 1.
int SupprReticule(TgrapheKor& g, int x, int y);
// Ordinate slot whose axis title holds the pixel, -1 when none.
int isAxe(const TgrapheKor& g, int x, int y);
// Pixel in the abscissa label band; adroite tells the right half.
bool isAxeX(const TgrapheKor& g, int x, int y, bool& adroite);
// Pixel in the ordinate label band; enhaut tells the upper half.
bool isAxeY(const TgrapheKor& g, int x, int y, bool& enhaut);

// ---- Crosshair cursors 1..3 -----------------------------------------------------------------

// Places cursors 1..3 at the pixel on world 1 (world 2 when 1 is undefined),
// cCourant := 1, cursor 1 shown.
void InitReticule(TgrapheKor& g, int x, int y);
// Toggles crosshair cursor index and refreshes its world values.
void TraceReticule(TgrapheKor& g, TindexCurseur index);
// Toggles the gaps between cursors 1 and 2.
void TraceEcart(TgrapheKor& g);

// ---- Data cursors 4 and 5 ---------------------------------------------------------------------

// Refreshes data cursor i from its curve (index above 0) and shows it.
void TraceCurseur(TgrapheKor& g, TindexCurseur i);
// Shows the chord between cursors 4 and 5 when they share a curve and the
// options ask for a slope (coPente, or coDeltaY on a polar graph).
void TracePente(TgrapheKor& g);
// Moves the current data cursor to the nearest point (adopting the nearest
// curve when its own has none near).
void SetSegmentInt(TgrapheKor& g, int x, int y);
// Moves the current data cursor to point i of its curve.
void SetSegmentReal(TgrapheKor& g, int i);
// Whether point i lies in the curve's drawn range, its first and last
// points included: a cursor standing there is left there when painted.
bool IndexDansCourbe(const TCourbe& c, int i);
// Whether the painting leaves data cursor cur on point i of its curve: a
// point of the curve's range (ends included) and, but on a polar graph,
// whose abscissa lies in the view. Any other point is moved when painted.
bool PointCurseurDataGarde(const TgrapheKor& g, const TCurseurOsc& cur, int i);
// Fills g.StatusSegment[1] (labels) and [2] (values) with the readouts of
// the data cursors: index, values, differences, slope, speed.
void SetStatusReticuleData(TgrapheKor& g);

// ---- Fit-range bounds ----------------------------------------------------------------------------

// Bound marker under the pixel: needs a model, the bounds module and
// borneVisible; experimental curves of the current page with DebutC < finC.
bool GetBorne(const TgrapheKor& g, int x, int y, Tborne& Borne);
// Moves the grabbed bound to the pixel: sets the curve's DebutC or finC and
// makes the points of the new range active again.
void SetBorne(TgrapheKor& g, int x, int y, Tborne& Borne);
// Marker of one bound (drawn on the canvas; the painting calls it for each
// curve, the mouse tools put it in g.marques.bornes).
void traceBorne(TgrapheKor& g, int xi, int yi, TstyleBorne style, TCouleur couleur, int indexM);
// The range of the current page used by the Fourier transform.
void traceBorneFFT(TgrapheKor& g);

// ---- Small operations --------------------------------------------------------------------------------

// Rubber band and line marks (the rectangle toggles on and off).
void RectangleGr(TgrapheKor& g, const TRect& Arect);
void LineGr(TgrapheKor& g, const TRect& Arect);
// r centred on (x, y), kept inside the graph area.
void AffecteCentreRect(const TgrapheKor& g, int x, int y, TRect& r);
// A line along the top edge of the graph, in the active caption colour.
void EncadreTitre(TgrapheKor& g, bool active);
// UnitePente := unit of slopes of world iMonde against world 0.
void SetUnitePente(TgrapheKor& g, TindiceMonde iMonde);
// Adds or removes trIndicateur on the curves of quantity nom.
void affecteIndicateur(TgrapheKor& g, bool AvecIndicateur, const std::string& nom);

// A triangle filled with the current pen's colour.
void TriangleGr(TgrapheKor& g, TPoint a, TPoint b, TPoint c);

// ---- Marks over the cached picture ---------------------------------------------------------------

// Draws on g.canvas every mark of g.marques that is on.
void DessineMarques(TgrapheKor& g);
