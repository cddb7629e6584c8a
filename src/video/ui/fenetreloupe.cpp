#include "video/ui/fenetreloupe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

TFenetreLoupe::TFenetreLoupe(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::BlankCursor);  // the crosshair stands for the pointer
  setMaximumSize(TailleMaxiLoupe, TailleMaxiLoupe);
  resize(100, 100);
  setMouseTracking(true);
}

void TFenetreLoupe::affiche(const QImage& image, const TgeometrieLoupe& g, QWidget* destinataire,
                            QPoint pointeur) {
  if (!g.visible || image.isNull() || !destinataire) {
    cache();
    return;
  }
  destinataire_ = destinataire;
  geometrie_ = g;
  contenu_ = QImage(g.largeur, g.hauteur, QImage::Format_RGB32);
  contenu_.fill(Qt::black);
  {
    QPainter p(&contenu_);
    const TrectEntier& s = g.sourceImage;
    const TrectEntier& d = g.destination;
    const QRect source = QRect(s.gauche, s.haut, std::max(1, s.largeur()), std::max(1, s.hauteur()));
    p.drawImage(QRect(d.gauche, d.haut, d.largeur(), d.hauteur()), image, source);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::white, 1));
    for (std::size_t i = 0; i + 1 < g.reticule.size(); i += 2)
      p.drawLine(g.reticule[i].x, g.reticule[i].y, g.reticule[i + 1].x, g.reticule[i + 1].y);
  }
  if (size() != QSize(g.largeur, g.hauteur)) resize(g.largeur, g.hauteur);
  appliqueForme();
  const QPoint ecran = destinataire->mapToGlobal(pointeur);
  move(ecran.x() + g.decalageX, ecran.y() + g.decalageY);
  if (!isVisible()) show();
  update();
}

void TFenetreLoupe::cache() {
  if (!isVisible()) return;
  hide();
  if (destinataire_) destinataire_->setFocus();
}

QPoint TFenetreLoupe::CoordLoupe(QPoint dansLoupe) const {
  if (!destinataire_) return dansLoupe;
  return destinataire_->mapFromGlobal(mapToGlobal(dansLoupe));
}

void TFenetreLoupe::appliqueForme() {
  // The disc, less the bands beyond the picture's edges.
  QRegion forme(0, 0, width(), height(), QRegion::Ellipse);
  if (geometrie_.bandeHorizontale)
    forme -= QRegion(0, geometrie_.bandeY1, width(), geometrie_.bandeY2 - geometrie_.bandeY1);
  if (geometrie_.bandeVerticale)
    forme -= QRegion(geometrie_.bandeX1, 0, geometrie_.bandeX2 - geometrie_.bandeX1, height());
  setMask(forme);
}

void TFenetreLoupe::resizeEvent(QResizeEvent*) { appliqueForme(); }

void TFenetreLoupe::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (contenu_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(0, 0, contenu_);
}

void TFenetreLoupe::transmet(QMouseEvent* e) {
  if (!destinataire_) return;
  const QPointF local = CoordLoupe(e->position().toPoint());
  QMouseEvent copie(e->type(), local, destinataire_->mapToGlobal(local), e->button(), e->buttons(),
                    e->modifiers());
  QApplication::sendEvent(destinataire_, &copie);
}

void TFenetreLoupe::mousePressEvent(QMouseEvent* e) { transmet(e); }
void TFenetreLoupe::mouseMoveEvent(QMouseEvent* e) { transmet(e); }
void TFenetreLoupe::mouseReleaseEvent(QMouseEvent* e) { transmet(e); }

void TFenetreLoupe::keyPressEvent(QKeyEvent* e) {
  if (!destinataire_) return;
  QKeyEvent copie(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
  QApplication::sendEvent(destinataire_, &copie);
}

namespace {
QPointer<TFenetreLoupe> loupe;
}  // namespace

TFenetreLoupe* LoupeSiCreee() { return loupe; }

TFenetreLoupe* LoupeProgramme() {
  if (!loupe) {
    loupe = new TFenetreLoupe;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, loupe.data(), &QObject::deleteLater);
  }
  return loupe;
}
