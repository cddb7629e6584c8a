// The graph's drawing surface over a QPainter (a widget, a picture or a
// printer page): pens with mitred joins and square caps when wide and
// dashed, hatched brushes, opaque or transparent text drawn in the pen's
// colour, text turned by a quarter turn, system colours from the palette.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>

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

private:
  QPainter& p_;
  QColor couleurTexte_ = Qt::black;
  QColor fond_ = Qt::white;
  bool opaque_ = false;
  int orientation_ = 0;
};
