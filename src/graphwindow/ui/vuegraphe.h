// One paint box of the variables graph window, on the shared graph view
// (cached picture, marks drawn over it): the residuals message, the framed
// title and the current-point mark are its own overlays. The mouse goes to
// the window's tools; a pinch zooms, and the pan gesture goes to the
// tools too (zoom band, fit bounds, bound drag or moving the graph).
#pragma once
#include "graph/curseurs.h"
#include "graph/ui/vuegraphekor.h"

class TFgrapheVariab;

class TvueGraphe : public TvueGrapheKor {
  Q_OBJECT
public:
  TvueGraphe(TFgrapheVariab& fenetre, int index, QWidget* parent = nullptr);
  int index() const { return index_; }

protected:
  TgrapheKor* grapheVue() override;
  bool avantPeinture() override;
  void avantDessin(TgrapheKor& g) override;
  void apresPeinture() override;
  bool superposeImage() override;
  bool marquesVisibles(const TgrapheKor& g) const override;
  void peintDessus(QPainter& p) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

private:
  TFgrapheVariab& fenetre_;
  int index_;
  bool residuIndisponible_ = false;
  bool dessine_ = false;
  // Where the pan gesture began.
  QPoint debutPan_;
  // A fit-bound marker being dragged.
  bool borneEnCours_ = false;
  Tborne borne_;
  int derniereDistance_ = 0;
};
