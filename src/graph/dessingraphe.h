// The drawing surface a graph draws on: a small interface that the painting
// side implements (QPainter on a widget, a picture or a printer page) and
// that tests implement with fixed text metrics. The graph works out pens,
// brushes and text anchors itself (graphker.h) and hands the surface only
// finished pens, brushes, lines and texts.
#pragma once
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "docfiles/configfenetres.h"
#include "numeric/enumerations.h"
#include "numeric/latexcar.h"

// A pen. geometrique: a wide dashed pen (mitred joins, square end caps,
// the dash pattern of style drawn at the full width); otherwise a cosmetic
// pen of that style and width.
struct TPlume {
  TPenStyle style = psSolid;
  int largeur = 1;
  TCouleur couleur = 0;
  bool geometrique = false;
  bool operator==(const TPlume&) const = default;
};

struct TPinceau {
  TBrushStyle style = bsSolid;
  TCouleur couleur = 0xFFFFFF;
  bool operator==(const TPinceau&) const = default;
};

class TsurfaceDessin {
public:
  virtual ~TsurfaceDessin() = default;
  virtual void setPlume(const TPlume& plume) = 0;
  virtual void setPinceau(const TPinceau& pinceau) = 0;
  // Text written on the brush colour (true) or transparent (false).
  virtual void setTexteOpaque(bool opaque) = 0;
  // Width and height in pixels of a text in the current font (unturned).
  virtual TPoint TailleTexte(std::string_view texte) = 0;
  // Orientation of the current font in tenths of a degree (0 or 900).
  virtual int OrientationFonte() const = 0;
  // Text whose top-left corner (in the font's own frame) is at (x, y).
  virtual void EcritTexte(int x, int y, std::string_view texte) = 0;
  // A line from (x1, y1) to (x2, y2) with the current pen.
  virtual void Ligne(int x1, int y1, int x2, int y2) = 0;
  // Dots per inch of the device.
  virtual int PixelsParPouceX() const = 0;
  virtual int PixelsParPouceY() const = 0;

  // Shapes take the platform's box convention: right and bottom are
  // excluded. They are outlined with the pen and filled with the brush.
  // The defaults below draw outlines with Ligne only, for surfaces that
  // record lines.
  virtual void Rectangle(int x1, int y1, int x2, int y2) {
    Ligne(x1, y1, x2 - 1, y1);
    Ligne(x2 - 1, y1, x2 - 1, y2 - 1);
    Ligne(x2 - 1, y2 - 1, x1, y2 - 1);
    Ligne(x1, y2 - 1, x1, y1);
  }
  virtual void Ellipse(int x1, int y1, int x2, int y2) {
    const double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
    const double rx = (x2 - x1 - 1) / 2.0, ry = (y2 - y1 - 1) / 2.0;
    int px = static_cast<int>(std::lround(cx + rx)), py = static_cast<int>(std::lround(cy));
    for (int k = 1; k <= 16; ++k) {
      const double t = k * 6.283185307179586 / 16;
      const int x = static_cast<int>(std::lround(cx + rx * std::cos(t)));
      const int y = static_cast<int>(std::lround(cy + ry * std::sin(t)));
      Ligne(px, py, x, y);
      px = x;
      py = y;
    }
  }
  // An open line through n points. The default hands Ligne one stroke for
  // each run of successive vertical segments on one column (same pixels).
  virtual void Polyligne(const TPoint* p, int n) {
    bool run = false;
    int rx = 0, rmin = 0, rmax = 0;
    for (int i = 1; i < n; ++i) {
      const TPoint a = p[i - 1], b = p[i];
      if (a.x == b.x) {
        if (run && rx == a.x) {
          rmin = std::min({rmin, a.y, b.y});
          rmax = std::max({rmax, a.y, b.y});
        } else {
          if (run) Ligne(rx, rmin, rx, rmax);
          run = true;
          rx = a.x;
          rmin = std::min(a.y, b.y);
          rmax = std::max(a.y, b.y);
        }
        continue;
      }
      if (run) Ligne(rx, rmin, rx, rmax);
      run = false;
      Ligne(a.x, a.y, b.x, b.y);
    }
    if (run) Ligne(rx, rmin, rx, rmax);
  }
  // A closed, filled outline through n points.
  virtual void Polygone(const TPoint* p, int n) {
    Polyligne(p, n);
    if (n > 2) Ligne(p[n - 1].x, p[n - 1].y, p[0].x, p[0].y);
  }
  virtual void Pixel(int x, int y, TCouleur) { Ligne(x, y, x + 1, y); }
  // Merge mode: what is drawn is or-ed with what is there (overlapping bars mix).
  virtual void setModeFusion(bool) {}
  // Italic or bold font for the texts that follow.
  virtual void setItalique(bool) {}
  virtual void setGras(bool) {}
  // Font height in pixels for the texts that follow; returns the previous
  // height (0 when the surface has no fonts of its own).
  virtual int setHauteurFonte(int) { return 0; }
  // A picture of largeur x hauteur colours (row after row) stretched onto dest.
  virtual void ImageEtiree(const std::vector<TCouleur>&, int, int, const TRect&) {}
  // Text in a rectangle: word-wrapped, the last line that fits elided, no
  // prefix characters, centred vertically when shorter than the rectangle.
  virtual void TexteRect(const TRect& r, std::string_view texte) { EcritTexte(r.Left, r.Top, texte); }
};
