#include "video/ui/pointagevideo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QPointer>

#include "video/touchespointage.h"
#include "video/ui/calquepointage.h"
#include "video/ui/fenetrechronovideo.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"

std::function<void(bool)> surTransfertVideo;

namespace {

TtoucheVideo ToucheVideo(const QKeyEvent* e) {
  const bool pave = e->modifiers() & Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Left: return TtoucheVideo::gauche;
    case Qt::Key_Right: return TtoucheVideo::droite;
    case Qt::Key_Up: return TtoucheVideo::haut;
    case Qt::Key_Down: return TtoucheVideo::bas;
    case Qt::Key_4: return pave ? TtoucheVideo::pave4 : TtoucheVideo::autre;
    case Qt::Key_6: return pave ? TtoucheVideo::pave6 : TtoucheVideo::autre;
    case Qt::Key_8: return pave ? TtoucheVideo::pave8 : TtoucheVideo::autre;
    case Qt::Key_2: return pave ? TtoucheVideo::pave2 : TtoucheVideo::autre;
    case Qt::Key_PageUp: return TtoucheVideo::pageHaut;
    case Qt::Key_PageDown: return TtoucheVideo::pageBas;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TtoucheVideo::entree;
    case Qt::Key_Space: return TtoucheVideo::espace;
    default: return TtoucheVideo::autre;
  }
}

// Watches the window. Its keys are seen before the control that has the
// focus (and those the magnifier hands on to the frame): the arrows move
// the mouse pointer, Enter or Space record the point under it while
// measuring. Closing asks before measures not handed to the document are
// lost, stops the tracking, keeps the panel's settings and kills a
// conversion still running.
class TgardePointage : public QObject {
public:
  TgardePointage(TffmpegForm* f, TpanneauPointage* p) : QObject(p), f_(f), p_(p) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == f_ && e->type() == QEvent::Close) {
      // Measures not handed to the document are lost only when the user
      // agrees.
      if (!p_->session().FermeturePermise()) {
        e->ignore();
        return true;
      }
      p_->fermeture();
      p_->ecritReglages(f_->reglages());
    }
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget*>(o)->window() == f_) {
      // A key not consumed goes up from the focus to the window: it is
      // handled once, where first seen.
      // (An event is known by its address and time: a later one may reuse
      // the address.)
      auto* w = static_cast<QWidget*>(o);
      const auto temps = static_cast<QKeyEvent*>(e)->timestamp();
      if (e == vu_ && temps == tempsVu_ && dernier_ && w != dernier_ && w->isAncestorOf(dernier_)) return false;
      vu_ = e;
      tempsVu_ = temps;
      dernier_ = w;
      if (touche(static_cast<QKeyEvent*>(e))) {
        vu_ = nullptr;
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

private:
  bool touche(const QKeyEvent* e) {
    const QPoint pointeur = p_->positionSouris();
    QWidget* image = f_->zoneImage();
    const QPoint dansImage = image->mapFromGlobal(pointeur);
    const bool surImage = f_->source() && image->rect().contains(dansImage);
    const TactionTouche a =
        ActionTouche(ToucheVideo(e), e->modifiers() & Qt::ShiftModifier, p_->session().BorneSelect, surImage);
    if (a.dx != 0 || a.dy != 0) p_->deplaceSouris(pointeur + QPoint(a.dx, a.dy));
    if (a.enregistrePoint) p_->pointClavier(f_->imageVersEcran().inverted().map(QPointF(dansImage)));
    return a.consommee;
  }
  TffmpegForm* f_;
  TpanneauPointage* p_;
  const QEvent* vu_ = nullptr;
  quint64 tempsVu_ = 0;
  QPointer<QWidget> dernier_;
};

}  // namespace

TpanneauPointage* PanneauPointage(TffmpegForm* f) {
  return f ? f->panneauPointage() : nullptr;
}

TpanneauPointage* InstallePointage(TffmpegForm* f) {
  if (TpanneauPointage* p = PanneauPointage(f)) return p;
  auto* dock = new QDockWidget(QStringLiteral("Mesures"), f);
  dock->setObjectName(QStringLiteral("dockPointage"));
  dock->setFeatures(QDockWidget::DockWidgetMovable);
  auto* p = new TpanneauPointage(dock);
  dock->setWidget(p);
  f->addDockWidget(Qt::RightDockWidgetArea, dock);
  f->installeCalque(p->calque());
  p->calque()->vue = f->zoneImage();
  p->allerImage = [f](int k) {
    if (k != f->indexCourant()) f->allerImage(k);
  };
  p->redessine = [f] { f->zoneImage()->update(); };
  p->apresTransfert = [f](bool nouveau) {
    if (surTransfertVideo) surTransfertVideo(nouveau);
    f->hide();
  };
  QObject::connect(f, &TffmpegForm::imageChangee, p, [f, p](int) {
    if (f->source() != p->sourceCourante()) p->videoOuverte(f->source());
  });
  // Pointing and choosing a target show the magnifier under the pointer,
  // whatever its factor: its crosshair stands for the pointer.
  QObject::connect(p->calque(), &TcalquePointage::loupe, f, [f, p](bool visible, QPointF q) {
    f->montreLoupe(visible, q, true, p->session().flechesLoupe());
  });
  // The window's frame step and rolling-shutter box are the pointing's; its
  // settings give the panel's.
  QSpinBox* nImages = f->reglageNImages();
  p->session().NimagesSE = nImages->value();
  QObject::connect(nImages, &QSpinBox::valueChanged, p, [p](int v) { p->session().NimagesSE = v; });
  QSpinBox* obturateur = f->reglageObturateur();
  p->session().rollingShutter = obturateur->value();
  QObject::connect(obturateur, &QSpinBox::valueChanged, p, [p](int v) { p->session().rollingShutter = v; });
  p->appliqueReglages(f->reglages());
  qApp->installEventFilter(new TgardePointage(f, p));
  // The keyboard rests on the frame (a click there brings it back), so that
  // Space and Enter press no button while they record points.
  f->zoneImage()->setFocusPolicy(Qt::StrongFocus);
  f->zoneImage()->setFocus();
  for (QWidget* w : f->findChildren<QWidget*>())
    if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) && w->focusPolicy() != Qt::NoFocus)
      w->setFocusPolicy(Qt::TabFocus);
  return p;
}
