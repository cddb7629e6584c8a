/*
 * Computes window rectangles from the area's size alone and moves nothing itself. The tilings cut
 * one dimension with bandes and give each window the whole of the other.
 */
#include "shell/disposition.h"

#include <algorithm>

namespace {

// n bands of one dimension: equal parts, the last one taking the rest.
std::vector<std::pair<int, int>> bandes(int n, int total) {
  std::vector<std::pair<int, int>> b;
  const int part = total / n;
  for (int i = 0; i < n; ++i) {
    const int debut = i * part;
    // The last band absorbs the remainder: 100 in 3 gives 33, 33 and 34.
    b.emplace_back(debut, i + 1 == n ? total - debut : part);
  }
  return b;
}

}  // namespace

std::vector<TrectangleFenetre> GeometrieDisposition(int disposition, int n, int largeur, int hauteur, int pas) {
  std::vector<TrectangleFenetre> r;
  if (n <= 0 || largeur <= 0 || hauteur <= 0) return r;
  switch (disposition) {
    case dispositionVerticale:
      for (const auto& [x, l] : bandes(n, largeur)) r.push_back({x, 0, l, hauteur});
      break;
    case dispositionHorizontale:
      for (const auto& [y, h] : bandes(n, hauteur)) r.push_back({0, y, largeur, h});
      break;
    case dispositionCascade: {
      pas = std::max(pas, 1);
      // With width 800 and step 24, 3 windows get max(600, 752) = 752, while 20 windows get
      // max(600, 344) = 600.
      const int l = std::max(largeur * 3 / 4, largeur - (n - 1) * pas);
      const int h = std::max(hauteur * 3 / 4, hauteur - (n - 1) * pas);
      const int l2 = std::min(l, largeur), h2 = std::min(h, hauteur);
      int x = 0, y = 0;
      for (int i = 0; i < n; ++i) {
        // Both offsets restart together, even when only one side would overflow.
        if (x + l2 > largeur || y + h2 > hauteur) x = y = 0;
        r.push_back({x, y, l2, h2});
        x += pas;
        y += pas;
      }
      break;
    }
    default:
      break;
  }
  return r;
}
