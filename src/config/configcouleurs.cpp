/*
 * Maps the colour dialog's choices onto settings keys built from a letter and a number: C for
 * pages, O for curves, M for models. Page, curve and model colours go straight to s_, while the
 * axis, tangent and crosshair values pass through copie, which active fills and OK stores, so
 * active must run before OK. Curve line styles are the exception: they stay in this object's
 * array.
 */
#include "config/configcouleurs.h"

#include <algorithm>

namespace {

std::string cle(const char* prefixe, int i) { return prefixe + std::to_string(i); }
// Clamped before narrowing, so an oversized stored value such as 4294967297 gives 4 and not 1.
int style(long long v) { return static_cast<int>(std::clamp(v, 0LL, 4LL)); }

}  // namespace

std::string TconfigCouleurs::textePage(int i) {
  return i <= 0 ? std::string("Pages inactives") : "Page n°" + std::to_string(i);
}

std::string TconfigCouleurs::texteModele(int k) {
  return k > 0 ? "Modéle " + std::to_string(k) : "Superposition " + std::to_string(-k);
}

long long TconfigCouleurs::couleurPage(int i) const {
  return s_.entier("Color", cle("C", std::clamp(i, 0, NbrePagesCouleurs - 1)));
}
int TconfigCouleurs::stylePage() const { return style(s_.entier("PenStyle", cle("C", page))); }
int TconfigCouleurs::motifPage() const { return static_cast<int>(s_.entier("PointStyle", cle("C", page))); }
void TconfigCouleurs::setCouleurPage(long long c) { s_.setEntier("Color", cle("C", page), c); }
// The page keys have no row in ClesConfig, so setEntier does not limit them: the style is held to
// 0..4 here, and the marker below only to 0 or more.
void TconfigCouleurs::setStylePage(int st) { s_.setEntier("PenStyle", cle("C", page), style(st)); }
void TconfigCouleurs::setMotifPage(int m) { s_.setEntier("PointStyle", cle("C", page), std::max(m, 0)); }

long long TconfigCouleurs::couleurCourbe() const { return s_.entier("Color", cle("O", courbe)); }
int TconfigCouleurs::motifCourbe() const { return static_cast<int>(s_.entier("PointStyle", cle("O", courbe))); }
int TconfigCouleurs::styleCourbe() const {
  // Entry 0 is a filler; clamping courbe to 1..6 lets the curve number index the array directly.
  return stylesCourbes_[static_cast<std::size_t>(std::clamp(courbe, 1, NbreCourbesCouleurs))];
}
void TconfigCouleurs::setCouleurCourbe(long long c) { s_.setEntier("Color", cle("O", courbe), c); }
void TconfigCouleurs::setMotifCourbe(int m) { s_.setEntier("PointStyle", cle("O", courbe), std::max(m, 0)); }
void TconfigCouleurs::setStyleCourbe(int st) {
  stylesCourbes_[static_cast<std::size_t>(std::clamp(courbe, 1, NbreCourbesCouleurs))] = style(st);
}

long long TconfigCouleurs::couleurModele(int k) const { return s_.entier("Color", cle("M", std::clamp(k, -4, 4))); }
void TconfigCouleurs::setCouleurModele(int k, long long c) { s_.setEntier("Color", cle("M", std::clamp(k, -4, 4)), c); }

void TconfigCouleurs::active() {
  // page and courbe are public and most accessors build keys from them unchecked; a page of 20
  // would name C20, which has no built-in value.
  page = std::clamp(page, 0, NbrePagesCouleurs - 1);
  courbe = std::clamp(courbe, 1, NbreCourbesCouleurs);
  copie.axes = s_.entier("Color", "Axes");
  copie.tangente = s_.entier("Color", "Tangente");
  copie.styleTangente = style(s_.entier("PenStyle", "Tangente"));
  copie.reticule = s_.entier("Color", "Reticule");
  copie.styleReticule = style(s_.entier("PenStyle", "Reticule"));
  copie.fondReticule = s_.entier("Color", "FondMarque");
}

void TconfigCouleurs::OK() {
  s_.setEntier("Color", "Axes", copie.axes);
  s_.setEntier("Color", "Tangente", copie.tangente);
  s_.setEntier("PenStyle", "Tangente", copie.styleTangente);
  s_.setEntier("Color", "Reticule", copie.reticule);
  s_.setEntier("PenStyle", "Reticule", copie.styleReticule);
  s_.setEntier("Color", "FondMarque", copie.fondReticule);
}
