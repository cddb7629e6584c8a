// One paint box of the Fourier window: the spectrum graph or the time graph.
// The graph's picture is cached in a QImage redrawn only when asked; the
// analysis span band, the playback position line, the crosshair and the
// zoom band are state drawn over it in paintEvent.
#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>

#include "graph/graphker.h"
#include "graph/saisiedessin.h"

class TFgrapheFFT;
class Tdessin;

class TvueFFT : public QWidget {
  Q_OBJECT
public:
  TvueFFT(TFgrapheFFT& fenetre, bool frequence, QWidget* parent = nullptr);
  void invalide();
  int nbreDessins() const { return dessins_; }
  const QImage& image() const { return image_; }
  bool estFrequence() const { return frequence_; }
  TgrapheKor& graphe();

  // Span marks of the time graph (pixels) and the action in progress.
  int xDebut = 0, xFin = 0;
  TcurseurTemps action = curNormal;
  // Playback position line (pixel, -1: none).
  int positionSon = -1;
  // Crosshair at the snapped point (-1: none) and zoom band.
  int xReticule = -1, yReticule = -1;
  QRect bandeZoom;
  // The annotation under the pixel (selection tool), or null.
  Tdessin* dessinSous(int x, int y);
  // The annotation's dialog ("&Propriétés") and its removal ("&Supprimer").
  void proprietesDessin(Tdessin* d);
  void supprimeDessin(Tdessin* d);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  void dessineImage();
  // The span marks placed on the samples of the current page's span.
  void placeMarques();

  TFgrapheFFT& fenetre_;
  bool frequence_;
  QImage image_;
  bool aRedessiner_ = true;
  bool impossible_ = false;
  int dessins_ = 0;
  int xDeplace_ = 0;
  int xOrigine_ = 0, yOrigine_ = 0;
  // An axis being dragged (curFmaxi, curFmaxiSon), else curSelectF.
  TcurseurFrequence glisseAxe_ = curSelectF;
  // An annotation of the spectrum dragged with the selection tool.
  TsaisieDessin saisie_;
  // A double click happened: the next release opens the annotation's dialog.
  bool reelClick_ = false;
};
