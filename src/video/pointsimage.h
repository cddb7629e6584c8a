// What the curve digitising and chronophotograph windows share: the picture
// shown at a whole-window zoom, a bounded table of points picked on it (in
// picture pixels, in picking order), the hand-over of a text table to the
// document, and the Python list lines of their modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "video/imagergb.h"
#include "video/reperes.h"

// The document's origin (ModeAcquisition) after a picture transfer.
inline constexpr std::uint8_t acqChronophoto = 8;
inline constexpr std::uint8_t acqCourbes = 9;

struct TpixelImage {
  int x = 0;
  int y = 0;
  bool operator==(const TpixelImage&) const = default;
};

// Nearest integer, halves to even (every real-to-integer step of the picture
// windows); NaN gives 0.
int ArrondiPixel(double v);
// 10^e as the nearest single-precision number, widened: the rounding steps.
double PuissanceDixSimple(int e);
// step x Round(w / step), halves to even; w itself when the step is not a
// positive finite number.
double ArrondiPas(double w, double pas);

// The picture fitted into a paint box: display pixels per picture pixel
// and the displayed size.
struct TaffichageImage {
  double pasZoom = 1;
  int LargeurAff = 0;
  int HauteurAff = 0;
  // pasZoom := min(boxH / hauteur, boxW / largeur); nothing for an empty picture.
  void Calcule(int largeurBoite, int hauteurBoite, int largeur, int hauteur);
  // A new point: Round(X / pasZoom); a moved point: Round(X / pasZoom - 0.5).
  TpixelImage VersImage(double X, double Y) const;
  TpixelImage VersImageDeplace(double X, double Y) const;
  bool DansImage(double X, double Y) const { return X > 0 && Y > 0 && X < LargeurAff && Y < HauteurAff; }
};

// The picked points, at most `capacite`. Every access checks its index.
class TtablePoints {
public:
  explicit TtablePoints(int capacite) : capacite_(capacite) { points_.reserve(static_cast<std::size_t>(capacite)); }
  int NbrePoints() const { return static_cast<int>(points_.size()); }
  int Capacite() const { return capacite_; }
  bool Pleine() const { return NbrePoints() >= capacite_; }
  bool Valide(int i) const { return i >= 0 && i < NbrePoints(); }
  // Point i; (0, 0) for an index out of the table.
  TpixelImage Point(int i) const { return Valide(i) ? points_[static_cast<std::size_t>(i)] : TpixelImage{}; }
  // False when the table is full.
  bool Ajoute(TpixelImage p);
  bool Remplace(int i, TpixelImage p);
  // Point i removed, the later ones moved down by one.
  bool Supprime(int i);
  // The last point forgotten.
  bool Retire();
  // A click at display (X, Y) recorded: a new point when pointCourant is -1,
  // else the grabbed point moved there; pointCourant goes back to -1. False
  // with the full-table message when a new point does not fit.
  bool Enregistre(const TaffichageImage& aff, double X, double Y, int& pointCourant, std::string& erreur);
  void Vide() { points_.clear(); }
  // The nearest point closer than `distance` (Euclidean) or within
  // |dx| + |dy| < distance (manhattan); the earlier wins on equal
  // distances; -1 when none.
  int Voisin(TpixelImage p, double distance, bool manhattan) const;
  // Smallest and largest x and y, the minima starting at (largeur, hauteur)
  // and the maxima at (0, 0).
  void Etendue(int largeur, int hauteur, int& minX, int& maxX, int& minY, int& maxY) const;

private:
  int capacite_;
  std::vector<TpixelImage> points_;
};

// The message of a full table of n points.
std::string MessageTablePleine(int n);

// The table's lines handed to the document: a new document when it has no
// page (the import asks about unsaved changes and keeps the document when
// the table is refused), else a new page. True when the import succeeded;
// nouveauDocument tells which way it went.
bool TransfereTableauImage(const std::vector<std::string>& lignes, bool& nouveauDocument);

// Python names for the given names: each made an identifier where it is
// not one (a comment line "# <nom> est nommée <N> (nom Python)" is added to
// commentaires) and two equal results kept apart ("_2").
std::vector<std::string> NomsPython(const std::vector<std::string>& noms, std::vector<std::string>& commentaires);
// The list lines of the values (11 a line, 7 significant digits, np.nan for
// NaN) and the array line of one column.
void AjouteColonnePython(std::vector<std::string>& lignes, const std::string& nom, const std::vector<double>& valeurs);
// The module written to nom (UTF-8, LF, replaced atomically); false with
// the French message in erreur.
bool EcritModulePythonImage(const std::string& nom, const std::vector<std::string>& lignes, std::string& erreur);
