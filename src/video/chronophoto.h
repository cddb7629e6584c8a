// Chronophotograph pointing: an origin and a scale segment put on a
// stroboscopic picture, the real length of the segment and the time between
// two exposures, the positions clicked in order, their coordinates, and the
// table and Python module made of them. The window
// (video/ui/fenetrechrono) maps its events onto this.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "video/imagergb.h"
#include "video/pointsimage.h"

class TiniMemoire;

// Mouse modes and marks of the picture windows, in their stored order.
enum class TmodeChrono : int {
  bsNone, bsMesure, bsOrigine, bsEchelle1, bsEchelle2, bsChrono, bsChronoInit, bsAxeX, bsAxeY, bsSuppr, bsPlay
};
inline constexpr int NbreModesChrono = 11;

// The scale dialog's texts the window reads.
struct TnomsChrono {
  std::string NomX = "X", NomY = "Y", UniteEdit = "m";
  std::string nomT = "t", UniteT = "s";
};

// The dialog's fields: length, time step and the boxes.
struct TsaisieEchelleChrono {
  std::string EchelleEdit, EditT;
  bool reference = true;
  bool axeBas = false;
};

class TmodeleChrono {
public:
  static constexpr int MaxPoints = 8193;

  // ---- Picture ----
  // A new picture: positions dropped, origin (L/5, 4H/5), scale segment
  // from (L/3, H/4) to (L/3, 3H/4), mode bsNone.
  void ChargeImage(TimageRGB image, const std::string& nomFichier);
  bool ImageChargee() const { return !NomFichier.empty() && !image.vide(); }
  const TimageRGB& Image() const { return image; }
  int Largeur() const { return image.largeur; }
  int Hauteur() const { return image.hauteur; }
  const std::string& Fichier() const { return NomFichier; }

  // ---- Display ----
  // pasZoom and the displayed size, the marks kept 5 pixels inside the
  // picture and their display positions.
  void PrepareAffichage(int largeurBoite, int hauteurBoite);
  const TaffichageImage& Affichage() const { return aff; }
  TpointReel Repere(TmodeChrono m) const { return PointRepere[static_cast<std::size_t>(m)]; }
  TpointReel RepereEcran(TmodeChrono m) const { return e_PointRepere[static_cast<std::size_t>(m)]; }
  void FixeRepere(TmodeChrono m, double x, double y);

  // ---- Scale ----
  double Longueur = 1;
  double deltaT = 1;
  bool AvecT = true;
  double signeY = -1;
  int NbreSE = 1;
  TnomsChrono noms;
  // The dialog's texts for the current scale (5 significant digits).
  TsaisieEchelleChrono Saisie() const;
  // The dialog's OK: length, time step (1 without "Référence"), direction
  // of the Y axis. A length that is not a positive number is refused with a
  // message and the previous length kept.
  bool AppliqueSaisie(const TsaisieEchelleChrono& s, std::string& erreur);
  // Echelle := Longueur / |P4 - P3|, its rounding step, the origin. When
  // the scale marks coincide (or the length gives no finite scale) the
  // previous scale is kept and the reason is in erreur.
  bool CalculeEchelle(std::string& erreur);
  double Echelle() const { return echelle_; }
  double ArrondiXY() const { return arrondiXY; }

  // ---- Values ----
  double Valeur(int i, int axe) const;  // NaN out of the table
  double Temps(int i) const { return i * deltaT; }
  std::string ValeurX(int i) const;
  std::string ValeurY(int i) const;
  // The grid: headings "t(s)", "X(m)", "Y(m)" and the row of position i
  // (time in fixed form with 2 decimals, then the two values).
  std::array<std::string, 3> EnteteGrille() const;
  std::array<std::string, 3> LigneGrille(int i) const;

  // ---- Positions ----
  const TtablePoints& Points() const { return points; }
  int NbrePoints() const { return points.NbrePoints(); }
  // Nearest position with |dx| + |dy| below 10 picture pixels, else -1.
  int PointVoisin(double X, double Y) const;
  // The mark whose display position is within |dx| + |dy| < tolerance.
  TmodeChrono RepereProche(double X, double Y) const;
  bool EnregistrePoint(double X, double Y, std::string& erreur);
  bool SupprimePoint(double X, double Y);
  bool Defaire() { return points.Retire(); }
  void Raz() { points.Vide(); }
  bool AjoutePointImage(int x, int y) { return points.Ajoute({x, y}); }

  // ---- Mouse modes ----
  TmodeChrono BorneSelect = TmodeChrono::bsNone;
  TmodeChrono oldBorne = TmodeChrono::bsNone;
  int pointCourant = -1;
  int tolerance = 5;
  void DeplaceRepere(double X, double Y);
  void Appui(double X, double Y);
  enum class Trelache { rien, point, suppression, echelle };
  Trelache Relache(double X, double Y, std::string& erreur);

  // ---- Transfers ----
  // The spread of the positions over 1/32 of the picture each way; at least
  // two of sx, sy and AvecT must hold, else "Mesures sur zone trop étroite !".
  bool EtendueSuffisante(bool& sx, bool& sy, std::string& erreur) const;
  std::vector<std::string> LignesTransfert(bool documentVide, bool sx, bool sy) const;
  std::vector<std::string> LignesPython() const;

  // ---- Settings (section "Chronophoto") ----
  std::array<std::uint32_t, 2> Couleur{255, 255};
  int Filtre = 0;
  void LitReglages(const TiniMemoire& ini);
  void EcritReglages(TiniMemoire& ini) const;

private:
  TimageRGB image;
  std::string NomFichier;
  TaffichageImage aff;
  std::array<TpointReel, NbreModesChrono> PointRepere{};
  std::array<TpointReel, NbreModesChrono> e_PointRepere{};
  double echelle_ = 1;
  double arrondiXY = 1;
  int OrigineX = 0, OrigineY = 0;
  TtablePoints points{MaxPoints};

  TpointReel& rep(TmodeChrono m) { return PointRepere[static_cast<std::size_t>(m)]; }
  void ImageVersEcran();
};
