// The graph's drawing surface over a QPainter (a widget, a picture or a
// printer page): pens with mitred joins and square caps when wide and
// dashed, hatched brushes, opaque or transparent text drawn in the pen's
// colour, text turned by a quarter turn, system colours from the palette.
// While a graph is printed in monochrome every colour becomes its grey.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <vector>

#include "graph/dessingraphe.h"

class TsurfacePainter : public TsurfaceDessin {
public:
  // The painter must stay alive, and active, while the surface is used.
  explicit TsurfacePainter(QPainter& painter);

  // Colour of a graph colour (0xBBGGRR, or a system colour code).
  static QColor VersQColor(TCouleur couleur);

  void setOrientation(int dixiemesDeDegre) { orientation_ = dixiemesDeDegre; }

  void setPlume(const TPlume& plume) override;
  void setPinceau(const TPinceau& pinceau) override;
  void setTexteOpaque(bool opaque) override { opaque_ = opaque; }
  TPoint TailleTexte(std::string_view texte) override;
  int OrientationFonte() const override { return orientation_; }
  void EcritTexte(int x, int y, std::string_view texte) override;
  void Ligne(int x1, int y1, int x2, int y2) override;
  int PixelsParPouceX() const override;
  int PixelsParPouceY() const override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polyligne(const TPoint* p, int n) override;
  void Polygone(const TPoint* p, int n) override;
  void Pixel(int x, int y, TCouleur c) override;
  void setModeFusion(bool fusion) override;
  void ImageEtiree(const std::vector<TCouleur>& pixels, int largeur, int hauteur,
                   const TRect& dest) override;
  // The lines of TexteRect: a new line at each line break of the text
  // (a page's comment, then its values), each paragraph wrapped at spaces
  // to largeur pixels in font f.
  static std::vector<QString> LignesTexte(const QString& texte, const QFont& f, int largeur);
  // Those lines, the last one that fits elided with "…", centred
  // vertically when the text is shorter than the rectangle.
  void TexteRect(const TRect& r, std::string_view texte) override;
  void setItalique(bool italique) override;
  void setGras(bool gras) override;
  int setHauteurFonte(int pixels) override;

private:
  static QColor VersQColor0(TCouleur couleur);
  QPainter& p_;
  QColor couleurTexte_ = Qt::black;
  QColor fond_ = Qt::white;
  bool opaque_ = false;
  bool sansPlume_ = false;
  int orientation_ = 0;
  std::vector<QPoint> points_;
};
