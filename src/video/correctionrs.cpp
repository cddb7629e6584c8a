/*
 * Stores the raw pixel positions and times of the measured points, and derives from them
 * shutter-corrected times, re-sampled positions and coordinates in metres. Raw values enter
 * through EcritPosition and EcritTemps. Raw and corrected-time readers work from the store at each
 * call, whereas PositionCorrigee and TempsCorrige read tables that CalculRollingShutter fills.
 * That calculation must therefore run again after a change to the positions, the times or the
 * shutter settings. The scale and the axes are applied only on reading, so changing them needs no
 * new calculation.
 */
#include "video/correctionrs.h"

#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "video/mesuresvideo.h"

TCorrectionRS::TCorrectionRS() { Reset(); }

// Touches only the shutter direction and the correction flag: the scale, the read-out time and the
// stored measurements stay as they are.
void TCorrectionRS::Reset() {
  FCorrigePosition = true;
  FX_RS = 0;
  FY_RS = 1;
}

bool TCorrectionRS::setEchelle(double v) {
  if (v == 0 || !std::isfinite(v)) {
    AfficheErreur(
        "Échelle nulle : les deux extrémités de l'échelle sont confondues. L'échelle précédente est "
        "conservée");
    return false;
  }
  FEchelle = v;
  // The power of ten is found in single precision, then kept exact in
  // double so that the rounded coordinates print with their decimals only.
  const float puissance = std::floor(std::log10(std::fabs(static_cast<float>(v))));
  // For a scale of 0.0025 the logarithm is about -2.6 and its floor -3, so Farrondi is 0.001. The
  // absolute value above lets a negative scale through.
  Farrondi = std::pow(10.0, static_cast<double>(puissance));
  return true;
}

// These bounds protect the loops of CalculRollingShutter, which index the arrays directly. FNbre
// is a count, so the last frame is FNbre - 1; FNPoints is itself a valid row, row 0 being the
// origin.
void TCorrectionRS::setNbre(int n) { FNbre = n < 0 ? 0 : (n > NbreMaxiRS ? NbreMaxiRS : n); }
void TCorrectionRS::setNPoints(int n) { FNPoints = n < 1 ? 1 : (n > NbrePointsMaxi ? NbrePointsMaxi : n); }

// The check is against the capacity of the store, not FNbre, so positions may be written before
// the number of frames is set.
bool TCorrectionRS::EcritPosition(int j, int i, TpointReel p) {
  if (!Dedans(j, i)) return false;
  XY[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = p;
  return true;
}

bool TCorrectionRS::EcritTemps(int i, double t) {
  // Times are shared by all the points; row 0 is passed only to have the frame index checked.
  if (!Dedans(0, i)) return false;
  FTemps[static_cast<std::size_t>(i)] = t;
  return true;
}

TpointReel TCorrectionRS::Position(int j, int i) const {
  return Dedans(j, i) ? XY[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] : TpointReel{};
}
TpointReel TCorrectionRS::PositionCorrigee(int j, int i) const {
  return Dedans(j, i) ? XYc[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] : TpointReel{};
}
double TCorrectionRS::Temps(int i) const { return Dedans(0, i) ? FTemps[static_cast<std::size_t>(i)] : 0.0; }
double TCorrectionRS::TempsCorrige(int j, int i) const {
  return Dedans(j, i) ? TempsRS[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] : 0.0;
}

double TCorrectionRS::valeurT(int i) const { return Temps(i) - Temps(0); }

TpointReel TCorrectionRS::Reference(int j, int i, bool corrigee) const {
  if (j == 0) return {};  // the moving origin is placed in the camera's frame
  // The origin is taken at the same frame as the point, so a displacement common to both cancels
  // out.
  if (FwithOrigine) return corrigee ? PositionCorrigee(0, i) : Position(0, i);
  return OrigineFixe;
}

TpointReel TCorrectionRS::Metres(int j, int i, bool corrigee) const {
  // The point and its reference come from the same table: a raw origin under a corrected point
  // would subtract positions taken at different times.
  const TpointReel p = corrigee ? PositionCorrigee(j, i) : Position(j, i);
  TreglagesMesures axes;
  axes.angleX = FangleX;
  axes.echelle = FEchelle;
  axes.signeY = FSigneY;
  const TcoordonneesMetres m = EnMetres(p, Reference(j, i, corrigee), axes);
  return {m.x, m.y};
}

double TCorrectionRS::valeurX(int j, int i) const { return Metres(j, i, false).x; }
double TCorrectionRS::valeurY(int j, int i) const { return Metres(j, i, false).y; }
double TCorrectionRS::valeurXc(int j, int i) const { return Metres(j, i, true).x; }
double TCorrectionRS::valeurYc(int j, int i) const { return Metres(j, i, true).y; }

// The delay is the read-out time multiplied by the fraction of the picture already swept. With
// FRSValue 0.02 s, a height of 480, y at 240 and FY_RS at 1, it adds 0.01 s; a direction of -1
// subtracts it.
double TCorrectionRS::valeurTc(int j, int i) const {
  double t = valeurT(i);
  if (FRSValue == 0) return t;
  const TpointReel p = Position(j, i);
  // A size not yet known gives no correction along that direction.
  if (FHauteur > 0) t += FRSValue * FY_RS * p.y / FHauteur;
  if (Flargeur > 0) t += FRSValue * FX_RS * p.x / Flargeur;
  return t;
}

std::string TCorrectionRS::StrT(int i) const { return FormatFixe(valeurT(i), 5, 3, separateurDecimal); }

// With Farrondi 0.001, 1.23456 becomes 1235 steps and prints as 1.235.
std::string TCorrectionRS::Arrondi(double v) const {
  // Shown in the measurement grid: the user's decimal separator.
  return FormatGeneral(Farrondi * std::nearbyint(v / Farrondi), 15, 0, separateurDecimal);
}
std::string TCorrectionRS::StrX(int j, int i) const { return Arrondi(valeurX(j, i)); }
std::string TCorrectionRS::StrY(int j, int i) const { return Arrondi(valeurY(j, i)); }

void TCorrectionRS::CalculRollingShutter(int index) {
  if (index < 0) index = 0;
  const auto n = static_cast<std::size_t>(FNbre);
  // Without a read-out time the tables receive the raw values, so readers of corrected data need
  // no special case.
  if (FRSValue == 0) {
    for (int k = index; k <= FNPoints; ++k)
      for (std::size_t i = 0; i < n; ++i) {
        XYc[static_cast<std::size_t>(k)][i] = XY[static_cast<std::size_t>(k)][i];
        TempsRS[static_cast<std::size_t>(k)][i] = valeurT(static_cast<int>(i));
      }
    return;
  }
  // The times of all the points come before any position: point 0 is re-sampled first, yet
  // Interpole needs row 1 of TempsRS. When index is above 1, that row must already be current from
  // an earlier call.
  for (int k = index; k <= FNPoints; ++k)
    for (std::size_t i = 0; i < n; ++i)
      TempsRS[static_cast<std::size_t>(k)][i] = valeurTc(k, static_cast<int>(i));
  for (int k = index; k <= FNPoints; ++k) {
    // Point 1 sets the time base, so its positions already stand at the wanted times.
    if (k == 1) {
      for (std::size_t i = 0; i < n; ++i) XYc[1][i] = XY[1][i];
      continue;
    }
    // The end frames lack a neighbour and borrow the nearest three frames: with 5 frames, frame 0
    // uses 0..2 and frame 4 uses 2..4. With fewer than three, Interpole keeps the raw positions.
    Interpole(0, 2, 0, k);
    for (int j0 = 1; j0 <= FNbre - 2; ++j0) Interpole(j0 - 1, j0 + 1, j0, k);
    Interpole(FNbre - 3, FNbre - 1, FNbre - 1, k);
  }
}

void TCorrectionRS::Interpole(int jdebut, int jfin, int j0, int k) {
  if (!Dedans(k, j0)) return;
  const auto kk = static_cast<std::size_t>(k);
  const auto jj = static_cast<std::size_t>(j0);
  // Written first so that every later return leaves a usable position.
  XYc[kk][jj] = XY[kk][jj];
  if (jdebut < 0 || jfin >= FNbre || jfin < jdebut || !Dedans(k, jfin)) return;
  TmatriceSysteme mx{}, my{};
  for (int i = jdebut; i <= jfin; ++i) {
    const double t = TempsRS[kk][static_cast<std::size_t>(i)];
    const TpointReel p = XY[kk][static_cast<std::size_t>(i)];
    // Normal equations of the least-squares parabola: cell (r, c) sums t to the power r + c, and
    // column 3 holds the right-hand side. The x and y systems differ only in that column.
    const double puissances[5] = {1, t, t * t, t * t * t, t * t * t * t};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        mx[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] += puissances[r + c];
        my[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] += puissances[r + c];
      }
      mx[static_cast<std::size_t>(r)][3] += p.x * puissances[r];
      my[static_cast<std::size_t>(r)][3] += p.y * puissances[r];
    }
  }
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  try {
    ResoutSystemeLineaire(mx, 3, a);
    ResoutSystemeLineaire(my, 3, b);
  } catch (const EsystemeLineaireError&) {
    return;  // the raw position stands
  }
  // The parabola was fitted on point k's own times and is evaluated at point 1's time for the same
  // frame.
  const double T = TempsRS[1][jj];
  XYc[kk][jj] = {a[0] + a[1] * T + a[2] * T * T, b[0] + b[1] * T + b[2] * T * T};
}

namespace {
TCorrectionRS& Instance() {
  static TCorrectionRS c;
  return c;
}
// Assigns a fresh object over the existing one, so references already obtained from CorrectionRS
// stay valid.
void RazCorrectionRS() { Instance() = TCorrectionRS(); }
[[maybe_unused]] const bool razEnregistreCorrectionrs = EnregistreRaz(RazCorrectionRS);
}  // namespace

TCorrectionRS& CorrectionRS() { return Instance(); }
