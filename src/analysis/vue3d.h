// The 3D view without its window: 4×4 matrices on row vectors (a point
// [x y z 1] times the matrix), the view of an eye in spherical coordinates
// with its perspective, the box of the three quantities (zero included),
// the drag limits of the angles, the polylines to draw, and the logic of
// the coordinates dialog ("Coordonnées du graphe").
#pragma once
#include <array>
#include <string>
#include <vector>

#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/latexcar.h"

using TMatrice4 = std::array<std::array<double, 4>, 4>;

struct TPoint3D {
  double x = 0, y = 0, z = 0;
};

TMatrice4 MatriceIdentite();
TMatrice4 MatriceTranslation(double x, double y, double z);
TMatrice4 MatriceEchelle(double x, double y, double z);
// a then b: [p] * a * b.
TMatrice4 ProduitMatrices(const TMatrice4& a, const TMatrice4& b);
TPoint3D Transforme(const TPoint3D& p, const TMatrice4& m);

// The view of an eye at azimuth a and elevation e (radians) and distance d
// looking at the origin, Z vertical, Y the depth (at azimuth 0 the eye is on
// the -Y side): camera coordinates (right, up, depth).
TMatrice4 MatriceVue(double azimuth, double elevation, double distance);
// Perspective of a camera point on a screen of side tailleEcran at
// distanceEcran from the eye, as fractions 0..1 of the drawing area (y
// upwards). False for a point behind the eye.
bool Projette(const TPoint3D& camera, double tailleEcran, double distanceEcran, double& u, double& v);

// The box of one axis: widened to zero when both ends have the same sign;
// an axis whose values are all equal gets a unit-wide box around them.
void BorneAxe3D(double& mini, double& maxi);

inline constexpr const char* captionVue3D = "Graphe 3D";

class Tvue3D {
public:
  std::string nomX, nomY, nomZ;
  int codeX = GrandeurInconnue, codeY = GrandeurInconnue, codeZ = GrandeurInconnue;
  TCouleur couleur = 0;
  bool ordonneeParam = false;
  bool modification = true;
  bool majFichierEnCours = true;
  double Azimuth = 0.1, Elevation = 0.1;
  double Distance = 10, ScreenSize = 5, ScreenToCamera = 30;
  // The mouse wheel's magnification of the drawing, 1 at creation.
  double Zoom = 1;
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1, zmin = 0, zmax = 1;

  // Checks the names and computes the box; false when the document gives
  // no two variables to draw.
  bool VerifCoordonnees();
  // The whole transformation: centring, scaling to the unit box, view.
  TMatrice4 Matrice() const;
  // A point of the data in fractions of the drawing area; with the matrix
  // of the drawing (computed once for all its points).
  bool Point(const TPoint3D& p, double& u, double& v) const;
  bool Point(const TPoint3D& p, const TMatrice4& m, double& u, double& v) const;
  // The three axes through the origin, Z then X then Y: their ends.
  std::array<std::pair<TPoint3D, TPoint3D>, 3> Axes() const;
  // The polylines: one per page with a per-page depth, else the current
  // page's.
  std::vector<std::vector<TPoint3D>> Courbes() const;

  // Dragging: the angles at the press, then the move of (dx, dy) pixels
  // over a paint box of that size.
  void Appui();
  void Glisse(int dx, int dy, int largeur, int hauteur);
  // The wheel: the drawing magnified by facteur, within 0.2 to 20 times.
  void Agrandit(double facteur);
  // Update codes: true when the view must repaint.
  bool Maj(int code);

private:
  double azimuthClic_ = 0.1, elevationClic_ = 0.1;
};

// The coordinates dialog's logic.
class Tcoordonnees3D {
public:
  explicit Tcoordonnees3D(Tvue3D& v) : v_(v) {}
  std::vector<std::string> ListeVar, ListeConst;
  bool YParam = false, YParamActif = true;
  // FormActivate: the lists, the missing names replaced (kept whatever the
  // dialog's end).
  void Activation();
  // The list the Y choice shows.
  const std::vector<std::string>& ListeY() const { return YParam ? ListeConst : ListeVar; }
  void ClicYParam(bool coche);
  // OK: the names chosen.
  void OK(const std::string& x, const std::string& y, const std::string& z, TCouleur c);

private:
  Tvue3D& v_;
};
