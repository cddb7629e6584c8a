/*
 * Holds the extract twice: as samples (debut_, fin_), the lasting state, and as pixel columns
 * (debutPB_, finPB_), which a drag moves on their own. presse decides what is held, glisse shifts
 * the columns, and relache turns them back into samples. The zoom steps work on the samples
 * directly, and calePixels then derives the columns again from the samples.
 */
#include "acquisition/selectionson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numeric/formatnombre.h"
#include "numeric/options.h"

void TselectionSon::initialise(int n, int gauche, int droite) {
  n_ = std::max(n, 0);
  debut_ = 0;
  fin_ = std::max(n_ - 1, 0);
  glisse_ = Tglisse::aucun;
  place(gauche, droite);
}

void TselectionSon::place(int gauche, int droite) {
  gauche_ = gauche;
  // At least one column wide, so that echantillon never divides by zero.
  droite_ = std::max(droite, gauche + 1);
  calePixels();
}

void TselectionSon::calePixels() {
  debutPB_ = pixel(debut_);
  finPB_ = pixel(fin_);
}

int TselectionSon::pixel(int i) const {
  if (n_ < 2) return gauche_;
  return gauche_ + static_cast<int>(std::lround(static_cast<double>(i) * (droite_ - gauche_) / (n_ - 1)));
}

int TselectionSon::echantillon(int x) const {
  if (n_ < 2) return 0;
  const double i = static_cast<double>(x - gauche_) * (n_ - 1) / (droite_ - gauche_);
  return std::clamp(static_cast<int>(std::lround(i)), 0, n_ - 1);
}

TselectionSon::Tglisse TselectionSon::prise(int x) const {
  if (n_ < 2) return Tglisse::aucun;
  const bool dedans = x > debutPB_ && x < finPB_;
  // Tested before the ends: a narrow extract moves as a whole, and its ends are caught only from
  // the 4 columns outside it.
  if (finPB_ - debutPB_ < 50 && x >= debutPB_ && x <= finPB_) return Tglisse::deplace;
  if (std::abs(x - debutPB_) <= 4) return Tglisse::debut;
  if (std::abs(x - finPB_) <= 4) return Tglisse::fin;
  return dedans ? Tglisse::deplace : Tglisse::aucun;
}

void TselectionSon::presse(int x) {
  glisse_ = prise(x);
  xDeplace_ = x;
}

void TselectionSon::glisse(int x) {
  switch (glisse_) {
    case Tglisse::debut:
      if (x > gauche_ && x < finPB_) debutPB_ = x;
      break;
    case Tglisse::fin:
      if (x > debutPB_ && x < droite_) finPB_ = x;
      break;
    case Tglisse::deplace: {
      const int d = x - xDeplace_;
      // Both ends move or neither does, which keeps the width during the drag.
      if (debutPB_ + d > gauche_ && finPB_ + d < droite_) {
        debutPB_ += d;
        finPB_ += d;
      }
      xDeplace_ = x;
      break;
    }
    case Tglisse::aucun: break;
  }
}

void TselectionSon::relache(int x) {
  if (glisse_ == Tglisse::aucun) return;
  if (glisse_ == Tglisse::debut && x < finPB_ && x > gauche_) debutPB_ = x;
  if (glisse_ == Tglisse::fin && x > debutPB_ && x < droite_) finPB_ = x;
  // The ends that moved become samples; the start stays before the end.
  int d = glisse_ == Tglisse::fin ? debut_ : echantillon(debutPB_);
  // An end that was not dragged keeps its exact sample, which a trip through pixels could shift.
  int f = glisse_ == Tglisse::debut ? fin_ : echantillon(finPB_);
  d = std::max(d, 0);
  f = std::min(f, n_ - 1);
  // Otherwise the old samples stay and calePixels puts the columns back.
  if (d < f) {
    debut_ = d;
    fin_ = f;
  }
  glisse_ = Tglisse::aucun;
  calePixels();
}

bool TselectionSon::elargit() {
  if (debut_ <= 0 || fin_ >= n_ - 1) return false;
  const int c = (debut_ + fin_) / 2, w = fin_ - debut_;
  // Smallest power of two not under w: 850..1150 gives w = 300, h = 512 and the extract 488..1512.
  int h = 1;
  while (h < w) h *= 2;
  debut_ = std::max(0, c - h);
  fin_ = std::min(n_ - 1, c + h);
  calePixels();
  return true;
}

bool TselectionSon::retrecit() {
  const int c = (debut_ + fin_) / 2, w = fin_ - debut_;
  if (w <= 512) return false;
  int h = 1;
  while (h * 2 <= w) h *= 2;
  // w = 1000 gives 512, then 128: the new width is 256.
  h /= 4;
  debut_ = c - h;
  fin_ = c + h;
  calePixels();
  return true;
}

std::string TselectionSon::libelleDuree(double freq) const {
  const double s = freq > 0 ? (fin_ - debut_) / freq : 0;
  return "Dur\u00E9e=" + FormatFixe(s, 15, 2, separateurDecimal) + " s";
}
