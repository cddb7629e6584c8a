// Curve digitising: three marks put on the axes of a pictured graph (origin
// O, ends EX and EY), the scale they stand for (linear, logarithmic,
// polar or orthonormal), the points picked on the curve by hand or followed
// by their colour, their values, and the table and Python module made of
// them. The window (video/ui/fenetrecourbes) maps its events onto this.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "video/imagergb.h"
#include "video/pointsimage.h"

// Mouse modes and marks of the curve window, in their stored order.
enum class TmodeCourbe : int {
  bsNone, bsMesure, bsChrono, bsChronoInit, bsSuppr, bsOrigine, bsEchelleY, bsEchelleY2, bsEchelleX, bsEchelleY20
};
inline constexpr int NbreModesCourbe = 10;

inline constexpr const char* messageCibleFond =
    "Cliquer sur la courbe à suivre : la couleur choisie est celle du fond";

// The texts of the scale dialog the values are named by.
struct TnomsCourbe {
  std::string NomX = "x", NomY = "y";
  std::string UniteX = "m", UniteY = "m";
  std::string signifx, signify;
};

// The scale dialog's numbers and options ("Détermination de l'échelle").
struct TechelleCourbe {
  std::array<double, 2> Maxi{1, 1};
  std::array<double, 2> Mini{0, 0};
  std::array<bool, 2> echelleLog{false, false};
  bool polaire = false;
  bool orthonorme = false;
  bool modifierPointCourant = true;
};

// The dialog's texts: extremity and origin of each axis, the boxes.
struct TsaisieEchelleCourbe {
  std::string EditX, EditX0, EditY, EditY0;
  bool logx = false, logy = false, polaire = false, ortho = false, modifPoint = true;
};
// The texts shown when the dialog opens (general form, 5 digits, the
// user's separator).
TsaisieEchelleCourbe SaisieDepuisEchelle(const TechelleCourbe& e);
// The dialog's OK into echelle: both ends of each axis read as numbers (an
// empty origin reads 0), the log boxes ignored in polar mode. Input that
// cannot be a scale (letters, an empty extremity, equal ends, an end <= 0
// on a logarithmic axis) leaves echelle as it was: false with the French
// reason in erreur. In polar mode only the vertical pair is asked for.
bool EchelleDepuisSaisie(const TsaisieEchelleCourbe& s, TechelleCourbe& echelle, std::string& erreur);

class TiniMemoire;

class TlectureCourbe {
public:
  static constexpr int MaxPoints = 1025;

  TlectureCourbe();

  // ---- Picture ----
  // A new picture: points dropped, marks at their default places (an L of
  // axes in the lower left), mode bsNone, the scale computed.
  void ChargeImage(TimageRGB image, const std::string& nomFichier);
  bool ImageChargee() const { return !NomFichier.empty() && !image.vide(); }
  const TimageRGB& Image() const { return image; }
  int Largeur() const { return image.largeur; }
  int Hauteur() const { return image.hauteur; }

  // ---- Display ----
  // Before painting: pasZoom and the displayed size for the paint box, the
  // marks kept 5 pixels inside the picture (with orthonormal axes the x of
  // EX and the y of EY stay free), their display positions, the search
  // rectangle of tracking.
  void PrepareAffichage(int largeurBoite, int hauteurBoite);
  const TaffichageImage& Affichage() const { return aff; }
  TpointReel Repere(TmodeCourbe m) const { return PointRepere[static_cast<std::size_t>(m)]; }
  TpointReel RepereEcran(TmodeCourbe m) const { return e_PointRepere[static_cast<std::size_t>(m)]; }
  // Places a mark at a picture position (tests, settings); the display
  // positions follow.
  void FixeRepere(TmodeCourbe m, double x, double y);

  // ---- Scale ----
  TechelleCourbe echelle;
  TnomsCourbe noms;
  // dx := EX.x - O.x, dy := EY.y - O.y; slopes, origins and rounding steps.
  // When an axis end lies on the origin in the direction that sets its
  // scale (or the ends give no finite slope), the previous scale is kept
  // and the French reason is in erreur.
  bool CalculeEchelle(std::string& erreur);
  double Pente(int a) const { return pente[static_cast<std::size_t>(a)]; }
  double Arrondi(int a) const { return arrondi[static_cast<std::size_t>(a)]; }

  // ---- Values ----
  // Values of point i before rounding (axis 0 horizontal, 1 vertical).
  double ValeurBrute(int i, int axe) const;
  // Rounded to the axis' step; NaN for an index out of the table.
  double Valeur(int i, int axe) const;
  // Texts (decimal point); empty for i >= NbrePoints.
  std::string ValeurX(int i) const;
  std::string ValeurY(int i) const;
  // The text the window's table shows: `precision` digits, the user's
  // decimal separator; empty for i >= NbrePoints.
  std::string TexteValeur(int i, int axe) const;
  // Value of a picture position (what a point there would read).
  double ValeurPosition(double x, double y, int axe) const;

  // ---- Points ----
  const TtablePoints& Points() const { return points; }
  int NbrePoints() const { return points.NbrePoints(); }
  // The picked point nearest the display position, closer than 8 picture
  // pixels; -1 when none.
  int PointVoisin(double X, double Y) const;
  // The mark near the display position (O, EX, EY in that order, closer
  // than magnet display pixels), else bsNone.
  TmodeCourbe RepereProche(double X, double Y) const;
  // A new point (pointCourant = -1) or the grabbed one moved. False with a
  // message when the table is full.
  bool EnregistrePoint(double X, double Y, std::string& erreur);
  // The point near the display position removed; false when none.
  bool SupprimePoint(double X, double Y);
  bool Defaire() { return points.Retire(); }
  void Raz() { points.Vide(); }
  // A point at a picture position (tests); false when full.
  bool AjoutePointImage(int x, int y) { return points.Ajoute({x, y}); }

  // ---- Mouse modes ----
  TmodeCourbe BorneSelect = TmodeCourbe::bsNone;
  TmodeCourbe oldBorne = TmodeCourbe::bsNone;
  int pointCourant = -1;
  int magnet = 5;
  // The display position of the current mode's mark moved to (X, Y), the
  // axes kept upright (and of one length with orthonormal axes or in
  // polar mode), then every mark's picture position re-derived.
  void DeplaceRepere(double X, double Y);
  // A press: in bsMesure the point under it is grabbed; in bsChronoInit and
  // bsSuppr nothing; otherwise the mark under it starts to be dragged.
  void Appui(double X, double Y);
  // What a left-button release did.
  enum class Trelache { rien, point, suppression, echelle, suivi, attenteCible };
  // A release: the mark moved, then by mode (a point recorded, a point
  // deleted, the scale computed after a drag, the tracking after the target
  // click). Messages (full table, impossible scale) are in erreur.
  Trelache Relache(double X, double Y, std::string& erreur);

  // ---- Automatic tracking ----
  int Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
  int RedCible = 0, GreenCible = 0, BlueCible = 0;
  void CalculeRectangle();
  // "Mesures Auto.": points dropped, waiting for the target click.
  void DebutSuivi();
  // The target at picture position t: false (nothing done) outside the
  // search rectangle or the picture, or on the background (its colour fills
  // more than half of the rectangle: messageCibleFond in erreur, still
  // waiting for the target); otherwise the colour is taken and the curve
  // followed (polar or Cartesian).
  bool ChoixCible(TpixelImage t, std::string* erreur = nullptr);
  // The target colour fills more than half of the columns the follower reads.
  bool CouleurDuFond() const;
  void SuitCourbe();
  void SuitCourbePolaire();

  // ---- Transfers ----
  // The import table: program path, title lines, names, units, meanings,
  // one line a point; when documentVide the graph options follow.
  std::vector<std::string> LignesTransfert(const std::string& programme, bool documentVide) const;
  std::vector<std::string> LignesPython() const;

  // ---- Settings (section "CourbesBMP") ----
  std::array<std::uint32_t, 2> Couleur{255, 255};  // axes and marks, points
  void LitReglages(const TiniMemoire& ini);
  void EcritReglages(TiniMemoire& ini) const;

private:
  TimageRGB image;
  std::string NomFichier;
  TaffichageImage aff;
  std::array<TpointReel, NbreModesCourbe> PointRepere{};
  std::array<TpointReel, NbreModesCourbe> e_PointRepere{};
  std::array<double, 2> pente{1, -1};
  std::array<double, 2> zero{0, 0};
  std::array<double, 2> arrondi{1, 1};
  TtablePoints points{MaxPoints};

  TpointReel& rep(TmodeCourbe m) { return PointRepere[static_cast<std::size_t>(m)]; }
  TpointReel& erep(TmodeCourbe m) { return e_PointRepere[static_cast<std::size_t>(m)]; }
  void EcranVersImage();
  void ImageVersEcran();
  // The colour distance of a picture pixel to the target (white outside).
  int Distance(int x, int y) const;
};

// The best candidate of a line (rows of a column, radii of a direction):
// candidates premier, premier + 1, ... with their colour distances, p the
// previous line's result. 0 when no candidate is closer than 50; among
// candidates within 4 of the best, the one nearest p.
int MeilleurCandidat(int premier, const std::vector<int>& distances, int p);
