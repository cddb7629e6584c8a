// LaTeX figure of a graph: a TikZ picture holding one pgfplots axis per
// ordinate world drawn (world 1, and world 2 overlaid at the right), whose
// curves read their points from data side files written beside the LaTeX
// document; model curves as pgfplots expressions; velocity and acceleration
// vectors as quiver plots. Axes are written as they are drawn: logarithmic
// worlds as log axes, decibel worlds in decibels, inverse worlds in
// reciprocal coordinates with labels of the plain values.
//
// Also the LaTeX document being built by the LaTeX export: a list of lines
// that the export starts, fills (the graphs through VersLatex, the fitting
// reports...) and saves.
#pragma once
#include <string>
#include <vector>

#include "graph/graphker.h"

// ---- LaTeX document being built -------------------------------------------------------

// Lines of the document, in order.
extern std::vector<std::string> ListeLatex;
// Appends one line (an empty string gives an empty line).
void AjouteLigneLatex(const std::string& ligne);
// Empties the list (part of the core's one reset).
void RazListeLatex();

// ---- Graph figure -----------------------------------------------------------------------

// A curve with more points than this in its range is thinned.
inline constexpr int NbrePointsLatexMax = 257;
// The points one axis writes, its curves together: pdflatex holds them all
// at once, and about 10 000 exceed its memory. Each curve of the axis gets
// its share, never less than NbrePointsLatexMin; beyond it, it is thinned.
inline constexpr int NbrePointsAxeLatex = 4000;
inline constexpr int NbrePointsLatexMin = 64;
// Pixel columns of the figure's width that a thinned curve keeps (15 cm at
// about 170 dots per inch), fewer when the axis's curves share their points.
inline constexpr int ColonnesLatex = 1000;

// A data side file: its full name and its content.
struct TfichierLatex {
  std::string nom;
  std::string contenu;
};

// The figure of a graph: the LaTeX lines and the side files they read.
struct TfigureLatex {
  std::vector<std::string> lignes;
  std::vector<TfichierLatex> fichiers;
};

// Significant digits of a point that a construction or an annotation
// writes on the axis of world w (f: the axis factor): those that tell apart
// two points a thousandth of the axis's range apart, at least four.
int ChiffresAxeLatex(const Tmonde& w, double f);

// Base name of the side files: folder of nomFichier, its file name without
// extension keeping only the characters 33..122 that LaTeX reads as plain
// characters in a file name, then the suffix.
std::string BaseFichiersLatex(const std::string& nomFichier, char suffixe);

// Lines and side files of the graph's figure (nothing when the graph is not
// valid: false). Side files of curve i: base + i + ".txt", and base + i +
// "V.txt" / "A.txt" for its velocity and acceleration vectors. The
// constructions of the current page (those that can be drawn) and the
// annotations are written once, in the world-1 axis.
bool FigureLatex(const TgrapheKor& g, const std::string& nomFichier, char suffixe,
                 TfigureLatex& figure);

// Writes the side files beside nomFichier and appends the figure to
// ListeLatex. Nothing when the graph is not valid (true: nothing to do). A
// side file that cannot be written: the French message through AfficheErreur,
// nothing appended, false.
bool VersLatex(const TgrapheKor& g, const std::string& nomFichier, char suffixe);

// Points written for points debut..fin of a long curve, in index order,
// given in the drawn coordinates (xs, ys) of the axes: the one column
// thinning (numeric/colonnespixels.h) on colonnes columns of the abscissa
// range mini..maxi (the curve's own when that is not a range): in each
// column, the first, lowest, highest and last points of each run of points
// on it, so that the line drawn covers the same rows of each column. A run
// ends at a point where either coordinate is not finite, which is left out.
// Beyond plafond points kept (an abscissa going to and fro at every point),
// one in k is kept, the first and last included.
std::vector<int> IndicesParColonnes(const TVecteur& xs, const TVecteur& ys, int debut, int fin, double mini,
                                    double maxi, int colonnes, int plafond);
