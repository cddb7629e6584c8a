// The drawing surface a graph draws on: a small interface that the painting
// side implements (QPainter on a widget, a picture or a printer page) and
// that tests implement with fixed text metrics. The graph works out pens,
// brushes and text anchors itself (graphker.h) and hands the surface only
// finished pens, brushes, lines and texts.
#pragma once
#include <string_view>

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
};
