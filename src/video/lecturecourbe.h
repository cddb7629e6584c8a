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
#include "video/lectureimage.h"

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

class TlectureCourbe : public TlectureReperes<TmodeCourbe> {
public:
  static constexpr int MaxPoints = 1025;

  TlectureCourbe();

  // ---- Picture ----
  // A new picture: points dropped, marks at their default places (an L of
  // axes in the lower left), mode bsNone, the scale computed.
  void ChargeImage(TimageRGB image, const std::string& nomFichier) override;

  // ---- Display ----
  // Before painting: as for every reader (with orthonormal axes the x of
  // EX and the y of EY stay free), then the search rectangle of tracking.
  void PrepareAffichage(int largeurBoite, int hauteurBoite) override;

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
  double Valeur(int i, int axe) const override;
  // The text the window's table shows: `precision` digits, the user's
  // decimal separator; empty for i >= NbrePoints.
  std::string TexteValeur(int i, int axe) const;
  // Value of a picture position (what a point there would read).
  double ValeurPosition(double x, double y, int axe) const;

  // ---- Points and marks ----
  // Points are near closer than 8 picture pixels; the marks (O, EX, EY in
  // that order) closer than magnet display pixels. Dragging a mark keeps
  // the axes upright (and of one length with orthonormal axes or in polar
  // mode). A press in bsChronoInit grabs nothing; a release there takes
  // the target and follows the curve.
  int magnet = 5;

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
  std::vector<std::string> LignesPython() const override;

  // ---- Settings (section "CourbesBMP") ----
  void LitReglages(const TiniMemoire& ini) override;
  void EcritReglages(TiniMemoire& ini) const override;

protected:
  double RayonRepere() const override { return magnet; }
  // Without "Autoriser la correction locale des points" a press near a
  // point records a new one instead of moving it.
  bool CorrectionPermise() const override { return echelle.modifierPointCourant; }
  bool AttendClic() const override;
  std::optional<Trelache> RelachePropre(std::string& erreur) override;
  void ContraintReperes() override;
  void FinDeplacement(std::string& erreur) override;

private:
  std::array<double, 2> pente{1, -1};
  std::array<double, 2> zero{0, 0};
  std::array<double, 2> arrondi{1, 1};

  TpointReel& erep(TmodeCourbe m) { return e_PointRepere[indice(m)]; }
  // The colour distance of a picture pixel to the target (white outside).
  int Distance(int x, int y) const;
};

// The best candidate of a line (rows of a column, radii of a direction):
// candidates premier, premier + 1, ... with their colour distances, p the
// previous line's result. 0 when no candidate is closer than 50; among
// candidates within 4 of the best, the one nearest p.
int MeilleurCandidat(int premier, const std::vector<int>& distances, int p);
