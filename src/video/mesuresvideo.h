// The store of the positions pointed or tracked in a video, as the pointing
// session, the tracking, the overlays and the transfer see it: raw positions
// in picture pixels (point 0 the moving origin, 1..5 the points) and frame
// times, the measurement's settings, the grid texts in metres and the
// re-sampled values the transfer writes. The rolling-shutter correction is
// one such store; TmesuresSimples is the store without any correction.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "video/reperes.h"

// A position in picture pixels (x to the right, y downward).
using TpointImage = TpointReel;

// Frames a store holds (indices 0..MaxImagesMesurees-1) and points a frame.
inline constexpr int MaxImagesMesurees = 1025;
inline constexpr int MaxPointsImage = 5;

struct TreglagesMesures {
  int nbre = 0;              // measured frames
  int nPoints = 1;           // points a frame (1..5), moving origin not counted
  bool avecOrigine = false;  // a moving origin is pointed in every frame (point 0)
  int largeur = 0, hauteur = 0;  // frame size in pixels
  double angleX = 0;         // X axis direction, radians, y downward
  double signeY = -1;        // -1: Y axis a quarter turn counter-clockwise from X on screen
  double echelle = 1;        // metres per picture pixel
  int incertXY = 1;          // position uncertainty in pixels
  double rsMillisecondes = 0;  // rolling-shutter read-out time
  std::string nomFichierVideo;
};

class TmesuresVideo {
public:
  virtual ~TmesuresVideo() = default;
  virtual void fixeReglages(const TreglagesMesures& r) = 0;
  virtual const TreglagesMesures& reglages() const = 0;
  virtual void fixeOrigineFixe(TpointImage p) = 0;
  virtual TpointImage origineFixe() const = 0;
  // False (nothing stored) when j or i lies outside the store.
  virtual bool fixePoint(int j, int i, TpointImage p) = 0;
  virtual TpointImage point(int j, int i) const = 0;
  virtual bool fixeTemps(int i, double t) = 0;
  virtual double temps(int i) const = 0;
  // Grid texts: time from the first frame (3 decimals, user's separator),
  // coordinates in metres rounded to the scale's power of ten.
  virtual std::string StrT(int i) const = 0;
  virtual std::string StrX(int j, int i) const = 0;
  virtual std::string StrY(int j, int i) const = 0;
  // Corrected times and re-sampled positions of points index..nPoints.
  virtual void CalculRollingShutter(int index) = 0;
  virtual double valeurTc(int j, int i) const = 0;
  virtual double valeurXc(int j, int i) const = 0;
  virtual double valeurYc(int j, int i) const = 0;
};

// Metres along the axes of a position relative to a reference point.
struct TcoordonneesMetres {
  double x = 0, y = 0;
};
TcoordonneesMetres EnMetres(TpointImage p, TpointImage reference, const TreglagesMesures& r);
// The position whose metres along the axes from reference are m: EnMetres
// undone.
TpointImage EnPixels(TcoordonneesMetres m, TpointImage reference, const TreglagesMesures& r);

// What a page made from a video holds of its measurements: the points a
// frame (0: none), whether a moving origin was pointed, the clip's time of
// the page's t = 0, and for each row its time and the metres of the moving
// origin (entry 0, from the picture's corner) and of the points (entries
// 1..nPoints, from their origin).
struct TmesuresPage {
  int nPoints = 0;
  bool avecOrigine = false;
  double origineTemps = 0;
  std::vector<double> t;
  std::vector<std::array<TcoordonneesMetres, MaxPointsImage + 1>> xy;
};
// 10 to the power Floor(Log10 |echelle|) in single precision; 0 for a scale
// of 0 or not finite.
double ArrondiEchelle(double echelle);
// v rounded to the step (halves to even), written with '.'; v as it is when
// the step is 0.
std::string TexteArrondi(double v, double pas);

// The store without rolling-shutter correction: corrected times are the
// frame times from the first frame, re-sampled positions the raw ones.
class TmesuresSimples : public TmesuresVideo {
public:
  TmesuresSimples();
  void fixeReglages(const TreglagesMesures& r) override { reglages_ = r; }
  const TreglagesMesures& reglages() const override { return reglages_; }
  void fixeOrigineFixe(TpointImage p) override { origine_ = p; }
  TpointImage origineFixe() const override { return origine_; }
  bool fixePoint(int j, int i, TpointImage p) override;
  TpointImage point(int j, int i) const override;
  bool fixeTemps(int i, double t) override;
  double temps(int i) const override;
  std::string StrT(int i) const override;
  std::string StrX(int j, int i) const override;
  std::string StrY(int j, int i) const override;
  void CalculRollingShutter(int) override {}
  double valeurTc(int j, int i) const override;
  double valeurXc(int j, int i) const override;
  double valeurYc(int j, int i) const override;

private:
  TcoordonneesMetres metres(int j, int i) const;
  TreglagesMesures reglages_;
  TpointImage origine_;
  std::vector<std::array<TpointImage, MaxPointsImage + 1>> xy_;
  std::vector<double> temps_;
};
