// The store of the positions measured in the video window and the
// rolling-shutter correction. A camera with a rolling shutter reads the
// rows (or columns) one after another: a point seen low in the frame was
// seen later than the frame's time. The correction gives each point and
// frame its own time, re-samples points 2..5 (and the moving origin) at the
// corrected times of point 1 (three-frame least-squares parabolas), and
// turns pixel positions into metres along the chosen axes.
//
// Point 0 is the moving origin, 1..5 the measured points; frames 0 ..
// Nbre - 1, at most NbreMaxiRS. Every index is checked: a write outside the
// store is refused (false), a read outside gives 0.
#pragma once
#include <array>
#include <string>

#include "video/reperes.h"

class TCorrectionRS {
 public:
  static constexpr int NbreMaxiRS = 1025;
  static constexpr int NbrePointsMaxi = 5;
  using Tligne = std::array<TpointReel, NbreMaxiRS>;

  TCorrectionRS();
  // Back to the top-to-bottom shutter, positions corrected (opening a video).
  void Reset();

  // ---- Settings written by the video window before measuring ----
  void setRSvalue(double millisecondes) { FRSValue = millisecondes / 1000.0; }
  // Metres per displayed pixel. A zero (the two scale ends on one spot) or
  // a value that is not a number keeps the previous scale and shows a
  // message; false then.
  bool setEchelle(double v);
  void setNbre(int n);          // held in 0..NbreMaxiRS
  void setNPoints(int n);       // held in 1..NbrePointsMaxi
  // Size of the frame in the pixels XY is written in (the displayed
  // picture), for the shutter's read-out fraction.
  void setHauteur(int h) { FHauteur = h; }
  void setLargeur(int l) { Flargeur = l; }
  void setAngleX(double a) { FangleX = a; }
  void setIncertXY(int i) { FincertXY = i; }
  void setSigneY(float s) { FSigneY = s < 0 ? -1.0f : 1.0f; }
  void setWithOrigine(bool b) { FwithOrigine = b; }
  void setCorrigePosition(bool b) { FCorrigePosition = b; }
  void setNomFichierVideo(const std::string& n) { FnomFichierVideo = n; }
  // Shutter direction (-1, 0 or 1 along x and y).
  void setSens(int x, int y) {
    FX_RS = x < 0 ? -1 : (x > 0 ? 1 : 0);
    FY_RS = y < 0 ? -1 : (y > 0 ? 1 : 0);
  }

  // ---- The store ----
  bool EcritPosition(int j, int i, TpointReel p);  // XY[j][i], displayed pixels
  bool EcritTemps(int i, double t);               // Temps[i], s from the video's start
  TpointReel Position(int j, int i) const;        // XY
  TpointReel PositionCorrigee(int j, int i) const;  // XYc
  double Temps(int i) const;
  TpointReel OrigineFixe;  // fixed origin, displayed pixels

  // ---- Results ----
  double valeurT(int i) const;         // Temps[i] - Temps[0]
  double valeurX(int j, int i) const;  // metres, raw position
  double valeurY(int j, int i) const;
  double valeurTc(int j, int i) const;  // corrected time
  double valeurXc(int j, int i) const;  // metres, re-sampled position
  double valeurYc(int j, int i) const;
  double TempsCorrige(int j, int i) const;  // TempsRS after CalculRollingShutter
  // Time with 3 decimals and the user's separator; coordinates rounded to
  // the scale's power of ten, with '.'.
  std::string StrT(int i) const;
  std::string StrX(int j, int i) const;
  std::string StrY(int j, int i) const;
  // Corrected times and re-sampled positions of points index..NPoints.
  void CalculRollingShutter(int index);
  // One re-sampled position: the parabola through frames jdebut..jfin of
  // point k, at point 1's corrected time of frame j0. Frames outside the
  // store, or a singular system, keep the raw position.
  void Interpole(int jdebut, int jfin, int j0, int k);

  // Read-back of the settings.
  double RSvalue() const { return FRSValue; }
  double echelle() const { return FEchelle; }
  double arrondi() const { return Farrondi; }
  int Nbre() const { return FNbre; }
  int NPoints() const { return FNPoints; }
  int sensX() const { return FX_RS; }
  int sensY() const { return FY_RS; }
  bool corrigePosition() const { return FCorrigePosition; }
  bool withOrigine() const { return FwithOrigine; }
  int incertXY() const { return FincertXY; }
  const std::string& nomFichierVideo() const { return FnomFichierVideo; }

 private:
  static bool Dedans(int j, int i) { return j >= 0 && j <= NbrePointsMaxi && i >= 0 && i < NbreMaxiRS; }
  TpointReel Reference(int j, int i, bool corrigee) const;
  // Point j of image i in metres from its reference, on the rotated axes;
  // its corrected position when corrigee.
  TpointReel Metres(int j, int i, bool corrigee) const;
  std::string Arrondi(double v) const;

  double FRSValue = 0;
  int FNbre = 0, FNPoints = 1, FHauteur = 0, Flargeur = 0;
  double FangleX = 0, FEchelle = 1;
  float FSigneY = -1;
  double Farrondi = 1;
  int FincertXY = 1;
  bool FwithOrigine = false, FCorrigePosition = true;
  std::string FnomFichierVideo;
  int FX_RS = 0, FY_RS = 1;
  std::array<Tligne, NbrePointsMaxi + 1> XYc{}, XY{};
  std::array<double, NbreMaxiRS> FTemps{};
  std::array<std::array<double, NbreMaxiRS>, NbrePointsMaxi + 1> TempsRS{};
};

// The program's one correction object.
TCorrectionRS& CorrectionRS();
