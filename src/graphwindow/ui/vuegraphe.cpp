#include "graphwindow/ui/vuegraphe.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>
#include <QPinchGesture>

#include "graph/curseurs.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "modelling/bornes.h"

TvueGraphe::TvueGraphe(TFgrapheVariab& fenetre, int index, QWidget* parent)
    : QWidget(parent), fenetre_(fenetre), index_(index) {
  setObjectName(QStringLiteral("PaintBox%1").arg(index));
  setMouseTracking(true);
  setMinimumSize(80, 60);
  setAttribute(Qt::WA_OpaquePaintEvent);
  grabGesture(Qt::PinchGesture);
  grabGesture(Qt::PanGesture);
}

void TvueGraphe::invalide() {
  aRedessiner_ = true;
  update();
}

void TvueGraphe::resizeEvent(QResizeEvent*) { aRedessiner_ = true; }

void TvueGraphe::dessineImage() {
  aRedessiner_ = false;
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::white);
  TgrapheVariab& c = fenetre_.coeur();
  residuIndisponible_ = false;
  if (!c.PreparePeinture(index_)) {
    residuIndisponible_ = c.residuIndisponible;
    return;
  }
  TgrapheKor& g = c.G(index_);
  {
    QPainter p(&image_);
    p.setFont(font());
    TsurfacePainter surface(p);
    g.canvas = &surface;
    g.LimiteFenetre = TRect{0, 0, width(), height()};
    const TPoint t = surface.TailleTexte("0");
    g.LargCarac = std::max(1, t.x);
    g.HautCarac = std::max(1, t.y);
    g.Marge = std::max(4, g.LargCarac);
    g.setEchelle(surface);
    g.ChercheMonde();
    c.AvantDessin(index_);
    DessineGraphe(g);
    g.resetEchelle();
    g.canvas = nullptr;
  }
  ++dessins_;
  fenetre_.messagesApresPeinture(c.ApresPeinture(index_));
}

void TvueGraphe::paintEvent(QPaintEvent*) {
  if (aRedessiner_ || image_.size() != size()) dessineImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
  TgrapheVariab& c = fenetre_.coeur();
  if (residuIndisponible_)
    p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(messageResiduIndisponible));
  // Overlay: the graph's marks (reticle, bounds...), the rubber band and
  // the current point.
  {
    TgrapheKor& g = c.G(index_);
    if (g.grapheOK && !residuIndisponible_) {
      TsurfacePainter surface(p);
      TsurfaceDessin* ancien = g.canvas;
      g.canvas = &surface;
      DessineMarques(g);
      g.canvas = ancien;
    }
  }
  if (bandeActive_) {
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bande_);
  }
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
  TgrapheVariab& c = fenetre_.coeur();
  c.indexGrCourant = index_;
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  // A bound marker under the pointer is dragged, whatever the tool.
  if (index_ == 1 && c.G(1).grapheOK && c.Curseur != curMove && GetBorne(c.G(1), pos.x(), pos.y(), borne_)) {
    borneEnCours_ = true;
    return;
  }
  switch (c.Curseur) {
    case curBornes:
    case curZoomAv:
      bandeActive_ = true;
      debut_ = pos;
      bande_ = QRect(pos, pos);
      break;
    case curMove:
      panEnCours_ = true;
      x0_ = pos.x();
      y0_ = pos.y();
      break;
    default: {
      int courbe = 0, point = -1;
      if (c.PointProche(index_, pos.x(), pos.y(), 12, courbe, point)) c.SelectPointCourant(point, courbe);
      update();
    }
  }
}

void TvueGraphe::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  TgrapheVariab& c = fenetre_.coeur();
  if (c.Curseur == curReticule && c.G(index_).grapheOK) {
    // The crosshair follows the pointer: its mark off, moved, on again.
    TgrapheKor& g = c.G(index_);
    if (!g.marques.curseur[1]) {
      InitReticule(g, pos.x(), pos.y());
    } else {
      TraceReticule(g, 1);
      g.CurseurOsc[1].xi = pos.x();
      g.CurseurOsc[1].yi = pos.y();
      TraceReticule(g, 1);
    }
    update();
    return;
  }
  if (borneEnCours_) {
    SetBorne(c.G(1), pos.x(), pos.y(), borne_);
    invalide();
    return;
  }
  if (bandeActive_) {
    bande_ = QRect(debut_, pos).normalized();
    update();
  } else if (panEnCours_ && (e->buttons() & Qt::LeftButton)) {
    if (fenetre_.coeur().DeplaceMondes(index_, x0_, y0_, pos.x(), pos.y())) invalide();
  }
}

void TvueGraphe::mouseReleaseEvent(QMouseEvent*) {
  TgrapheVariab& c = fenetre_.coeur();
  if (borneEnCours_) {
    borneEnCours_ = false;
    TgrapheKor& g = c.G(1);
    const auto ic = static_cast<std::size_t>(borne_.IndexCourbe);
    if (ic < g.courbes.size() && g.courbes[ic])
      fenetre_.commandesModele().FinDeplaceBorne(borne_.IndexModele, borne_.style, g.courbes[ic]->DebutC,
                                                 g.courbes[ic]->finC);
    invalide();
    return;
  }
  if (bandeActive_ && c.Curseur == curBornes) {
    bandeActive_ = false;
    if (index_ == 1 && c.G(1).grapheOK && bande_.width() > 0 && bande_.height() > 0) {
      // The rectangle in values of the abscissa and of the bounds' world.
      TcommandesModeleGr& cmd = fenetre_.commandesModele();
      const auto monde = static_cast<TindiceMonde>(cmd.MondeBornes());
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      c.G(1).MondeXY(bande_.left(), bande_.top(), monde, x1, y1);
      c.G(1).MondeXY(bande_.right(), bande_.bottom(), monde, x2, y2);
      cmd.BornesRectangle(x1, y1, x2, y2);
      c.G(1).borneVisible = cmd.borneVisible;
      c.G(1).modif.set(gmModele);
    }
    invalide();
    return;
  }
  if (bandeActive_) {
    bandeActive_ = false;
    if (bande_.width() > 2 && bande_.height() > 2) {
      TgrapheKor& g = c.G(index_);
      g.AffecteZoomAvant(TRect{bande_.left(), bande_.top(), bande_.right(), bande_.bottom()}, true);
      g.monde[0].defini = true;
      g.modif.set(gmEchelle);
      aRedessiner_ = true;
    }
    update();
  }
  panEnCours_ = false;
}

bool TvueGraphe::event(QEvent* e) {
  if (e->type() != QEvent::Gesture) return QWidget::event(e);
  auto* ge = static_cast<QGestureEvent*>(e);
  TgrapheVariab& c = fenetre_.coeur();
  c.indexGrCourant = index_;
  TgrapheKor& g = c.G(index_);
  if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
    const int distance = static_cast<int>(pinch->totalScaleFactor() * 100);
    if (pinch->state() == Qt::GestureStarted) {
      derniereDistance_ = distance;
    } else if (pinch->state() == Qt::GestureFinished) {
      g.useDefaut = true;
    } else {
      const QPoint centre = mapFromGlobal(pinch->centerPoint().toPoint());
      if (g.affecteZoom(TPoint{centre.x(), centre.y()}, distance - derniereDistance_, true)) {
        g.modif.set(gmEchelle);
        derniereDistance_ = distance;
        invalide();
      }
    }
    ge->accept(pinch);
  }
  if (auto* pan = static_cast<QPanGesture*>(ge->gesture(Qt::PanGesture))) {
    if (pan->state() == Qt::GestureStarted) {
      x0_ = 0;
      y0_ = 0;
      panEnCours_ = true;
    } else {
      const QPointF d = pan->offset();
      if (c.DeplaceMondes(index_, x0_, y0_, static_cast<int>(d.x()), static_cast<int>(d.y()))) invalide();
      if (pan->state() != Qt::GestureUpdated) panEnCours_ = false;
    }
    ge->accept(pan);
  }
  return true;
}
