// A drawing surface for the painting tests: records every line with its
// pen, the shapes, the texts in rectangles and the stretched pictures.
#pragma once
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "graph/aide_graphe.h"

namespace aide_graphe {

// Records lines with their pen, texts, shapes and labelled rectangles.
class Tenregistreur : public TsurfaceFixe {
public:
  struct L {
    int x1, y1, x2, y2;
    TPlume p;
  };
  void setPlume(const TPlume& p) override {
    TsurfaceFixe::setPlume(p);
    plume = p;
  }
  void Ligne(int x1, int y1, int x2, int y2) override {
    TsurfaceFixe::Ligne(x1, y1, x2, y2);
    lignesFaites.push_back({x1, y1, x2, y2, plume});
  }
  void Rectangle(int x1, int y1, int x2, int y2) override { rectangles.push_back({x1, y1, x2, y2, plume}); }
  void Ellipse(int x1, int y1, int x2, int y2) override { ellipses.push_back({x1, y1, x2, y2, plume}); }
  void TexteRect(const TRect& r, std::string_view t) override { rects.push_back({r, std::string(t)}); }
  void ImageEtiree(const std::vector<TCouleur>& p, int l, int h, const TRect& d) override {
    image = p;
    largeur = l;
    hauteur = h;
    dest = d;
  }
  std::vector<L> lignesDe(TCouleur c) const {
    std::vector<L> r;
    std::copy_if(lignesFaites.begin(), lignesFaites.end(), std::back_inserter(r),
                 [&](const L& l) { return l.p.couleur == c; });
    return r;
  }
  int compte(TCouleur c) const {
    return static_cast<int>(std::count_if(lignesFaites.begin(), lignesFaites.end(),
                                          [&](const L& l) { return l.p.couleur == c; }));
  }
  TPlume plume;
  std::vector<L> lignesFaites, rectangles, ellipses;
  struct R {
    TRect r;
    std::string s;
  };
  std::vector<R> rects;
  std::vector<TCouleur> image;
  int largeur = 0, hauteur = 0;
  TRect dest;
};

}  // namespace aide_graphe
