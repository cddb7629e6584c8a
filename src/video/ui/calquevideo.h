// What the video window lets other tools draw over its frame and answer its
// mouse with: the pointing tools, the axes and scale, the tracking marks.
// The window owns the frame, its placement and the track bar; a layer works
// in picture coordinates (pixels of the frame, origin top left) and the
// window hands it the mapping to the screen.
#pragma once
#include <QPointF>
#include <QTransform>

class QPainter;
class QMouseEvent;

class TcalqueVideo {
 public:
  virtual ~TcalqueVideo() = default;
  // Draws over the frame; imageVersEcran maps picture pixels to the widget.
  virtual void peint(QPainter& peintre, const QTransform& imageVersEcran) = 0;
  // A mouse press, move or release at pointImage (picture pixels). True when
  // the layer used it (the window then leaves it alone).
  virtual bool souris(QMouseEvent* evenement, QPointF pointImage) = 0;
  // The window now shows frame k.
  virtual void imageChangee(int k) { (void)k; }
};
