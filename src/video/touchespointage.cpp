/*
 * Turns a key and the Shift, mode and pointer state into a pointer step or a point to record; it
 * changes nothing itself, the caller applies the result.
 */
#include "video/touchespointage.h"

namespace {
constexpr int pasFin = 1;
constexpr int pasLarge = 8;
}  // namespace

TactionTouche ActionTouche(TtoucheVideo touche, bool majuscule, TstyleDrag mode, bool surImage) {
  TactionTouche a;
  const int pas = majuscule ? pasLarge : pasFin;
  switch (touche) {
    case TtoucheVideo::gauche:
    case TtoucheVideo::pave4: a.dx = -pas; break;
    case TtoucheVideo::droite:
    case TtoucheVideo::pave6: a.dx = pas; break;
    case TtoucheVideo::haut:
    case TtoucheVideo::pave8: a.dy = -pas; break;
    case TtoucheVideo::bas:
    case TtoucheVideo::pave2: a.dy = pas; break;
    case TtoucheVideo::pageHaut:
      if (majuscule)
        a.dx = -pasLarge;
      else
        a.dy = -pasLarge;
      break;
    case TtoucheVideo::pageBas:
      if (majuscule)
        a.dx = pasLarge;
      else
        a.dy = pasLarge;
      break;
    case TtoucheVideo::entree:
    case TtoucheVideo::espace:
      // Returning here leaves consommee false, so the key is still passed on even when it records
      // a point.
      a.enregistrePoint = mode == bsMesure && surImage;
      return a;
    case TtoucheVideo::autre: return a;
  }
  // Reached by break alone, thus exactly by the keys that set a step.
  a.consommee = true;
  return a;
}
