#include "video/ui/pointagevideo.h"

#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <algorithm>

#include "video/ui/calquepointage.h"
#include "video/ui/fenetrechronovideo.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"

std::function<void(bool)> surTransfertVideo;

namespace {

// Watches the window: Enter or Space record the point under the mouse while
// measuring; closing stops the tracking, keeps the colours in the settings
// and kills a conversion still running.
class TgardePointage : public QObject {
public:
  TgardePointage(TFenetreVideo* f, TpanneauPointage* p) : QObject(p), f_(f), p_(p) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close) {
      p_->fermeture();
      std::copy(p_->session().Couleur.begin(), p_->session().Couleur.end(), f_->reglages().couleurs);
    }
    if (e->type() == QEvent::KeyPress && p_->session().BorneSelect == bsMesure) {
      const int touche = static_cast<QKeyEvent*>(e)->key();
      if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) {
        const QPointF ecran = f_->zoneImage()->mapFromGlobal(QCursor::pos());
        p_->pointClavier(f_->imageVersEcran().inverted().map(ecran));
      }
    }
    return QObject::eventFilter(o, e);
  }

private:
  TFenetreVideo* f_;
  TpanneauPointage* p_;
};

}  // namespace

TpanneauPointage* PanneauPointage(TFenetreVideo* f) {
  return f ? f->findChild<TpanneauPointage*>(QStringLiteral("panneauPointage")) : nullptr;
}

TpanneauPointage* InstallePointage(TFenetreVideo* f) {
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
  p->redessine = [f, p] {
    f->setModeSouris(p->session().BorneSelect);
    f->zoneImage()->update();
  };
  p->apresTransfert = [f](bool nouveau) {
    if (surTransfertVideo) surTransfertVideo(nouveau);
    f->hide();
  };
  QObject::connect(f, &TFenetreVideo::imageChangee, p, [f, p](int) {
    if (f->source() != p->sourceCourante()) p->videoOuverte(f->source());
    f->setModeSouris(p->session().BorneSelect);
  });
  QObject::connect(p->calque(), &TcalquePointage::etatChange, p,
                   [f, p] { f->setModeSouris(p->session().BorneSelect); });
  // The window's frame step is the pointing's; its settings give the colours.
  QSpinBox* nImages = f->reglageNImages();
  p->session().NimagesSE = nImages->value();
  QObject::connect(nImages, &QSpinBox::valueChanged, p, [p](int v) { p->session().NimagesSE = v; });
  std::array<TCouleur, MaxPointsImage + 1> couleurs{};
  std::copy(std::begin(f->reglages().couleurs), std::end(f->reglages().couleurs), couleurs.begin());
  p->fixeCouleurs(couleurs);
  auto* garde = new TgardePointage(f, p);
  f->installEventFilter(garde);
  return p;
}
