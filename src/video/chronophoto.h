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
#include "video/lectureimage.h"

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

class TmodeleChrono : public TlectureReperes<TmodeChrono> {
public:
  static constexpr int MaxPoints = 8193;

  TmodeleChrono();

  // ---- Picture ----
  // A new picture: positions dropped, origin (L/5, 4H/5), scale segment
  // from (L/3, H/4) to (L/3, 3H/4), mode bsNone.
  void ChargeImage(TimageRGB image, const std::string& nomFichier) override;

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
  double Valeur(int i, int axe) const override;  // NaN out of the table
  double Temps(int i) const { return i * deltaT; }
  // The grid: headings "t(s)", "X(m)", "Y(m)" and the row of position i
  // (time in fixed form with 2 decimals, then the two values).
  std::array<std::string, 3> EnteteGrille() const;
  std::array<std::string, 3> LigneGrille(int i) const;

  // ---- Positions and marks ----
  // Positions are near within |dx| + |dy| < 10 picture pixels, the marks
  // within |dx| + |dy| < tolerance display pixels.
  int tolerance = 5;

  // ---- Transfers ----
  // The spread of the positions over 1/32 of the picture each way; at least
  // two of sx, sy and AvecT must hold, else "Mesures sur zone trop étroite !".
  bool EtendueSuffisante(bool& sx, bool& sy, std::string& erreur) const;
  std::vector<std::string> LignesTransfert(bool documentVide, bool sx, bool sy) const;
  std::vector<std::string> LignesPython() const override;

  // ---- Settings (section "Chronophoto") ----
  int Filtre = 0;
  void LitReglages(const TiniMemoire& ini) override;
  void EcritReglages(TiniMemoire& ini) const override;

protected:
  double RayonRepere() const override { return tolerance; }
  // The mark put down: the scale computed again.
  void FinDeplacement(std::string& erreur) override { CalculeEchelle(erreur); }

private:
  double echelle_ = 1;
  double arrondiXY = 1;
  int OrigineX = 0, OrigineY = 0;
};
