/*
 * Connects one graph view to its window: painting, mouse and touch gestures are passed on for the
 * graph numbered index_. For a paint, avantPeinture prepares the graph and records the outcome in
 * dessine_ and residuIndisponible_, which apresPeinture and the overlays then read. Mouse events
 * go straight to the window, while gestures are handled in event, which zooms the graph itself or
 * drives the tools.
 */
#include "graphwindow/ui/vuegraphe.h"

#include <QCheckBox>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>
#include <QPinchGesture>

#include "graph/curseurs.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "modelling/bornes.h"

TvueGraphe::TvueGraphe(TFgrapheVariab& fenetre, int index, QWidget* parent)
    : TvueGrapheKor(parent), fenetre_(fenetre), index_(index) {
  setObjectName(QStringLiteral("PaintBox%1").arg(index));
  setMinimumSize(80, 60);
  // Without these two grabs Qt would send no gesture events to this view.
  grabGesture(Qt::PinchGesture);
  grabGesture(Qt::PanGesture);
}

TgrapheKor* TvueGraphe::grapheVue() { return &fenetre_.coeur().G(index_); }

// A false return means there is no graph to draw, and residuIndisponible_ then tells whether the
// residuals message is the reason. The flag is reset first so that an earlier refusal does not
// linger.
bool TvueGraphe::avantPeinture() {
  TgrapheVariab& c = fenetre_.coeur();
  residuIndisponible_ = false;
  dessine_ = c.PreparePeinture(index_);
  if (!dessine_) {
    residuIndisponible_ = c.residuIndisponible;
    return false;
  }
  fenetre_.MajBoutonsEchelle(index_);
  return true;
}

void TvueGraphe::avantDessin(TgrapheKor&) { fenetre_.coeur().AvantDessin(index_); }

void TvueGraphe::apresPeinture() {
  // The normalised residuals' box only beside residuals ("Non disponible"
  // otherwise), at the bottom middle of their graph, clear of the curve's
  // ends and of the ordinate title.
  if (index_ == 3 && fenetre_.aCommandesGraphe())
    if (QCheckBox* cb = fenetre_.commandesGraphe().residusNormalisesCB()) {
      const bool visible = fenetre_.coeur().residusItem && !residuIndisponible_;
      if (visible) {
        // Sized first, since the position depends on the height: in a 400 by 300 view a box 20
        // high goes to x 200, y 278. It is the left edge that sits at the middle.
        cb->adjustSize();
        cb->move(width() / 2, height() - cb->height() - 2);
      }
      cb->setVisible(visible);
    }
  // The follow-up and its messages run just for a graph that was prepared; clearing dessine_ keeps
  // them from running twice. The controls are updated in both cases.
  if (dessine_) fenetre_.messagesApresPeinture(fenetre_.coeur().ApresPeinture(index_));
  dessine_ = false;
  fenetre_.majControles(index_);
}

bool TvueGraphe::superposeImage() {
  if (index_ != 1 || !fenetre_.aCommandesGraphe()) return false;
  // "Trace": the frames of an animation stay drawn until the picture is to
  // be cleared (a new start, a loop, an option changed).
  Tanimateur& a = fenetre_.commandesGraphe().animateur;
  // Computed before the clear request is reset, so a request counts once: this call returns false,
  // and the next one returns true if tracing is still on.
  const bool garde = a.mode != maAucune && a.trace && !a.effaceImage;
  if (a.mode != maAucune) a.effaceImage = false;
  return garde;
}

bool TvueGraphe::marquesVisibles(const TgrapheKor& g) const { return g.grapheOK && !residuIndisponible_; }

void TvueGraphe::peintDessus(QPainter& p) {
  TgrapheVariab& c = fenetre_.coeur();
  if (residuIndisponible_)
    p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(messageResiduIndisponible));
  {
    TgrapheKor& g = c.G(index_);
    // With two graphs the current one has its title framed.
    if (g.grapheOK && !residuIndisponible_ && c.nbreGraphe != UnGr) {
      // The title is drawn through a temporary surface around p. The former canvas must be put
      // back before the block ends, or g would keep a pointer to a destroyed object.
      TsurfacePainter surface(p);
      TsurfaceDessin* ancien = g.canvas;
      g.canvas = &surface;
      EncadreTitre(g, fenetre_.touches().TitreEncadre(index_));
      g.canvas = ancien;
    }
  }
  // A negative index means no current point. A negative curve number turns into a huge unsigned
  // value, so the size test below rejects it too.
  if (index_ == 1 && c.indexPointCourant >= 0) {
    const TgrapheKor& g = c.G(1);
    const auto ic = static_cast<std::size_t>(c.courbePointCourant);
    if (ic < g.courbes.size()) {
      const TCourbe& courbe = *g.courbes[ic];
      const auto k = static_cast<std::size_t>(c.indexPointCourant);
      if (k < courbe.valX.size() && k < courbe.valY.size()) {
        int x = 0, y = 0;
        g.WindowXY(courbe.valX[k], courbe.valY[k], courbe.iMondeC, x, y);
        if (x > pixelInvalide && y > pixelInvalide) {
          // The mark extends 2 pixels beyond the point size, with a minimum radius of 4: dimPoint
          // 1 gives 4 and dimPoint 5 gives 7. Its half-transparent fill lets the point show
          // through.
          const int r = std::max(g.dimPoint, 2) + 2;
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(255, 0, 0, 128));
          p.drawEllipse(QPoint(x, y), r, r);
        }
      }
    }
  }
}

void TvueGraphe::mousePressEvent(QMouseEvent* e) {
  // The click is reported first, so that the tools act once the current graph has been chosen.
  fenetre_.PaintBoxClick(index_);
  fenetre_.sourisEnfoncee(index_, e, false);
}

// Qt sends an ordinary press before the double click, so PaintBoxClick has already run.
void TvueGraphe::mouseDoubleClickEvent(QMouseEvent* e) { fenetre_.sourisEnfoncee(index_, e, true); }

void TvueGraphe::mouseMoveEvent(QMouseEvent* e) { fenetre_.sourisDeplacee(index_, e); }

void TvueGraphe::mouseReleaseEvent(QMouseEvent* e) { fenetre_.sourisRelachee(index_, e); }

// Makes this graph the current one, then treats a pinch and a pan in turn, as one event may carry
// both.
bool TvueGraphe::event(QEvent* e) {
  if (e->type() != QEvent::Gesture) return QWidget::event(e);
  auto* ge = static_cast<QGestureEvent*>(e);
  TgrapheVariab& c = fenetre_.coeur();
  c.indexGrCourant = index_;
  TgrapheKor& g = c.G(index_);
  if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
    // The total scale since the start as a whole percentage: 1.25 gives 125.
    const int distance = static_cast<int>(pinch->totalScaleFactor() * 100);
    if (pinch->state() == Qt::GestureStarted) {
      derniereDistance_ = distance;
    } else if (pinch->state() == Qt::GestureFinished) {
      g.useDefaut = true;
    } else {
      const QPoint centre = mapFromGlobal(pinch->centerPoint().toPoint());
      // Passes the change since the last accepted step. From 100, a scale of 112 passes 12; if
      // that is refused the base stays at 100, and a following 118 passes 18, so small movements
      // add up.
      if (g.affecteZoom(TPoint{centre.x(), centre.y()}, distance - derniereDistance_, true)) {
        g.modif.set(gmEchelle);
        derniereDistance_ = distance;
        invalide();
      }
    }
    ge->accept(pinch);
  }
  if (auto* pan = static_cast<QPanGesture*>(ge->gesture(Qt::PanGesture))) {
    // The finger: where the gesture began, moved by its offset.
    ToutilsGraphe& outils = c.outils;
    if (pan->state() == Qt::GestureStarted) {
      // The hot spot is in screen coordinates and needs mapping; without one the pan starts at the
      // centre of the view.
      const QPoint debut = pan->hasHotSpot() ? mapFromGlobal(pan->hotSpot().toPoint()) : rect().center();
      debutPan_ = debut;
      outils.DebutPan(index_, debut.x(), debut.y());
    }
    // The offset is the total since the start, so it is added to the fixed origin: (100, 80) with
    // (15, -5) gives (115, 75).
    const QPoint ici = debutPan_ + pan->offset().toPoint();
    if (pan->state() == Qt::GestureUpdated) {
      outils.SuitPan(index_, ici.x(), ici.y());
    } else if (pan->state() == Qt::GestureFinished || pan->state() == Qt::GestureCanceled) {
      outils.FinPan(index_, ici.x(), ici.y());
    }
    update();
    ge->accept(pan);
  }
  return true;
}
