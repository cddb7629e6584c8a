// The pointing tools over the video window's frame: paints the axes, scale,
// origin marks and pointed points of the pointing session, and turns the
// mouse into the session's presses, moves and releases (picture pixels).
// The window installs it with installeCalque; the layer tells it which frame
// to show and when to redraw through the entries below.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

#include "video/pointage.h"
#include "video/reperesvideo.h"
#include "video/ui/calquevideo.h"

class QWidget;

class TcalquePointage : public QObject, public TcalqueVideo {
  Q_OBJECT
public:
  TcalquePointage(TsessionPointage& session, QObject* parent = nullptr);

  void peint(QPainter& peintre, const QTransform& imageVersEcran) override;
  bool souris(QMouseEvent* evenement, QPointF pointImage) override;
  void imageChangee(int k) override;

  TchoixReperes choix;
  // Width of the axes', scale's and marks' pen (set from the screen).
  int largeurCrayon = 2;
  // The widget showing the frame: its cursor follows the session's.
  QWidget* vue = nullptr;
  // Asks the window to show frame k.
  std::function<void(int k)> allerImage;
  // Asks the window to repaint the frame and its layers.
  std::function<void()> redessine;

  // The session's mouse mode applied to the widget's cursor.
  void appliqueCurseur();

signals:
  // The session changed (buttons, table, hints to refresh).
  void etatChange();
  // The magnifier should follow pointImage, or hide.
  void loupe(bool visible, QPointF pointImage);
  // A release in mode bsChronoInit: a target was clicked.
  void cibleChoisie();

private:
  void apres(const TreponseSouris& r, QPointF p);
  TsessionPointage& s_;
  QTimer timerDeplacement_;
};
