#include "video/mesuresvideo.h"

#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/options.h"

TcoordonneesMetres EnMetres(TpointImage p, TpointImage reference, const TreglagesMesures& r) {
  const double dx = p.x - reference.x, dy = p.y - reference.y;
  const double c = std::cos(r.angleX), s = std::sin(r.angleX);
  return {(dx * c + dy * s) * r.echelle, (-dx * s + dy * c) * r.echelle * r.signeY};
}

TpointImage EnPixels(TcoordonneesMetres m, TpointImage reference, const TreglagesMesures& r) {
  // Back along the axes: the scale and the Y sign divided out, then the
  // rotation by -angleX.
  const double u = m.x / r.echelle, v = m.y / (r.echelle * r.signeY);
  const double c = std::cos(r.angleX), s = std::sin(r.angleX);
  return {reference.x + u * c - v * s, reference.y + u * s + v * c};
}

double ArrondiEchelle(double echelle) {
  const double e = std::fabs(echelle);
  if (!(e > 0) || !std::isfinite(e)) return 0;
  // The exponent read in single precision, so that 0.01 gives 1E-2.
  return std::pow(10.0, std::floor(static_cast<double>(std::log10(static_cast<float>(e)))));
}

std::string TexteArrondi(double v, double pas) {
  // Shown in the measurement grid: the user's decimal separator.
  if (!(pas > 0)) return FormatGeneral(v, 15, 0, separateurDecimal);
  const double n = std::nearbyint(v / pas) + 0.0;  // never "-0"
  // A step below 1 divides by its inverse so that 0.1 stays 0.1 and not
  // 0.1000000000000000055...: the text is the decimal the user expects.
  return FormatGeneral(pas < 1 ? n / std::nearbyint(1 / pas) : n * pas, 15, 0, separateurDecimal);
}

TmesuresSimples::TmesuresSimples() : xy_(MaxImagesMesurees), temps_(MaxImagesMesurees, 0.0) {}

bool TmesuresSimples::fixePoint(int j, int i, TpointImage p) {
  if (j < 0 || j > MaxPointsImage || i < 0 || i >= MaxImagesMesurees) return false;
  xy_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = p;
  return true;
}

TpointImage TmesuresSimples::point(int j, int i) const {
  if (j < 0 || j > MaxPointsImage || i < 0 || i >= MaxImagesMesurees) return {};
  return xy_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

bool TmesuresSimples::fixeTemps(int i, double t) {
  if (i < 0 || i >= MaxImagesMesurees) return false;
  temps_[static_cast<std::size_t>(i)] = t;
  return true;
}

double TmesuresSimples::temps(int i) const {
  return i < 0 || i >= MaxImagesMesurees ? 0.0 : temps_[static_cast<std::size_t>(i)];
}

TcoordonneesMetres TmesuresSimples::metres(int j, int i) const {
  // The moving origin is measured from the picture's corner; the points from
  // the fixed origin or from that frame's moving origin.
  TpointImage ref{};
  if (j > 0) ref = reglages_.avecOrigine ? point(0, i) : origine_;
  return EnMetres(point(j, i), ref, reglages_);
}

std::string TmesuresSimples::StrT(int i) const {
  return FormatFixe(temps(i) - temps(0), 5, 3, separateurDecimal);
}
std::string TmesuresSimples::StrX(int j, int i) const {
  return TexteArrondi(metres(j, i).x, ArrondiEchelle(reglages_.echelle));
}
std::string TmesuresSimples::StrY(int j, int i) const {
  return TexteArrondi(metres(j, i).y, ArrondiEchelle(reglages_.echelle));
}
double TmesuresSimples::valeurTc(int, int i) const { return temps(i) - temps(0); }
double TmesuresSimples::valeurXc(int j, int i) const { return metres(j, i).x; }
double TmesuresSimples::valeurYc(int j, int i) const { return metres(j, i).y; }
