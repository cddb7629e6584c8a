// One paint box of the variables graph window: the graph's picture is kept
// in a QImage, redrawn only when the graph asks for it; the rubber band and
// the current-point mark are state drawn over the picture in paintEvent.
// The mouse changes that state (zoom band, pan, point selection) and calls
// update().
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "graph/curseurs.h"

class TFgrapheVariab;

class TvueGraphe : public QWidget {
  Q_OBJECT
public:
  TvueGraphe(TFgrapheVariab& fenetre, int index, QWidget* parent = nullptr);
  int index() const { return index_; }
  // The picture must be drawn again at the next paint.
  void invalide();
  // Number of times the picture was drawn (not the overlay).
  int nbreDessins() const { return dessins_; }
  const QImage& image() const { return image_; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

private:
  void dessineImage();

  TFgrapheVariab& fenetre_;
  int index_;
  QImage image_;
  bool aRedessiner_ = true;
  bool residuIndisponible_ = false;
  int dessins_ = 0;
  // Overlay state.
  bool panEnCours_ = false;
  // A fit-bound marker being dragged.
  bool borneEnCours_ = false;
  Tborne borne_;
  int x0_ = 0, y0_ = 0;
  int derniereDistance_ = 0;
};
