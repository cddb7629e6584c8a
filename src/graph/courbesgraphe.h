// Drawing of one curve of a graph: its layers in order (bit lanes,
// intensity, indicator, spectral band, sonagram, points, line, histogram,
// texts, residuals, vectors, bounds, axis titles), the markers of every kind
// with uncertainty marks, and the joining lines: clipped at the pixel band,
// thinned to one vertical stroke per pixel column when there are more points
// than columns, runs of points on one column reduced to four points,
// polylines passed in pieces of at most 1024 points, B-spline and sinc joins.
// Painting never changes the document.
#pragma once
#include <vector>

#include "graph/graphker.h"

// Polylines are handed to the surface in pieces of at most this many points,
// each piece beginning with the last point of the previous one.
inline constexpr int TaillePieceLigne = 1024;

// Draws curve courbes[index] (the curve's range is brought into bounds).
void TraceCourbe(TgrapheKor& g, int index);

// Points of the curve that are points of its page: the page's point count
// for columns shared with the page (they hold room beyond it), else the
// length of the curve's own columns.
int PointsDeLaPage(const TCourbe& c);

// One marker at (xi, yi) in the current pen colour with a solid pen of width
// 1 and the current brush; pen restored afterwards. Only the seven plain
// markers draw something.
void TraceMotif(TgrapheKor& g, int xi, int yi, Tmotif motif);

// The marker drawn at one point (dimPoint d, half-width w of bars, base row
// of bars and samples).
void DessineMarqueur(TgrapheKor& g, int x, int y, Tmotif motif, int d, int w, int base, int o);

// Half-width in pixels of the bars of a histogram or bar curve: from the
// average spacing of the drawn points, lowered to half the smallest spacing
// when there are fewer than 64 intervals, then by 1 when above 1. A curve of
// one point has width 0.
int DemiLargeurBarres(const TgrapheKor& g, const TCourbe& c);

// Rows of the pixel path of curve c are one entry per pixel step of each
// drawn segment (valXe, valYe; finE entries). True when the graph's tool
// follows curves.
bool OutilSuitCourbe(const TgrapheKor& g);

// Whether a quantity is the sort or frequency quantity (thinned curves).
bool AbscisseTriee(const Tgrandeur* x);
