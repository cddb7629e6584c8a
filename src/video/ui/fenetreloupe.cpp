/*
 * Renders the magnified part of a picture into an offscreen image and shows it in a frameless
 * window placed from the pointer's position. affiche keeps the geometry, the receiving widget and
 * the pointer, draws contenu_, then cuts the window's shape and moves it; paintEvent only copies
 * contenu_, and rafraichit replays the last call with another picture. Mouse and key presses that
 * land on the window are rebuilt and sent to the receiver, held by a guarded pointer since it may
 * be destroyed first. One shared instance is made on the first request.
 */
#include "video/ui/fenetreloupe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "numeric/latexcar.h"

TLoupeForm::TLoupeForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  // With the window flags above, this keeps the keyboard focus in the using window when the
  // magnifier appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::BlankCursor);  // the crosshair stands for the pointer
  resize(100, 100);
  setMouseTracking(true);
}

void TLoupeForm::affiche(const QImage& image, const TgeometrieLoupe& g, QWidget* destinataire,
                            QPoint pointeur) {
  if (!g.visible || image.isNull() || !destinataire) {
    cache();
    return;
  }
  destinataire_ = destinataire;
  geometrie_ = g;
  pointeur_ = pointeur;
  // Made anew at each call at the geometry's size; black remains wherever the destination
  // rectangle does not cover it.
  contenu_ = QImage(g.largeur, g.hauteur, QImage::Format_RGB32);
  contenu_.fill(Qt::black);
  {
    QPainter p(&contenu_);
    const TrectEntier& s = g.sourceImage;
    const TrectEntier& d = g.destination;
    // A part of zero width or height still takes one picture pixel, so the source rectangle is
    // never empty.
    const QRect source = QRect(s.gauche, s.haut, std::max(1, s.largeur()), std::max(1, s.hauteur()));
    p.drawImage(QRect(d.gauche, d.haut, d.largeur(), d.hauteur()), image, source);
    if (g.carree) {
      reticuleCarre(p, couleurReticule(image, g));
    } else {
      // This mode inverts the pixels underneath, so the white of the pen plays no part. The points
      // go in pairs, one segment each; an odd last point is left out.
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.setPen(QPen(Qt::white, 1));
      for (std::size_t i = 0; i + 1 < g.reticule.size(); i += 2)
        p.drawLine(g.reticule[i].x, g.reticule[i].y, g.reticule[i + 1].x, g.reticule[i + 1].y);
    }
  }
  if (size() != QSize(g.largeur, g.hauteur)) resize(g.largeur, g.hauteur);
  // Needed even when the size has not changed: the bands to cut can differ from one pointer
  // position to the next, and resizeEvent would not run.
  appliqueForme();
  const QPoint ecran = destinataire->mapToGlobal(pointeur);
  move(ecran.x() + g.decalageX, ecran.y() + g.decalageY);
  if (!isVisible()) show();
  update();
}

QColor TLoupeForm::couleurReticule(const QImage& image, const TgeometrieLoupe& g) {
  // The part shown at its displayed size, read by the colour routines as
  // blue, green, red rows.
  const TrectEntier& s = g.sourceImage;
  // Scaling to the displayed size first makes the mean that of what the user sees.
  const TrectEntier& a = g.sourceAffichee;
  const QImage vue = image.copy(s.gauche, s.haut, std::max(1, s.largeur()), std::max(1, s.hauteur()))
                         .scaled(std::max(1, a.largeur()), std::max(1, a.hauteur()))
                         .convertToFormat(QImage::Format_BGR888);
  const TimageBGR bgr{vue.width(), vue.height(), static_cast<int>(vue.bytesPerLine()), vue.constBits()};
  const TCouleur c = CouleurComplementaire(CouleurMoyenne(bgr), false);
  // TCouleur has red in its low byte and blue in the third: 0x0000FF becomes QColor(255, 0, 0).
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void TLoupeForm::reticuleCarre(QPainter& p, const QColor& couleur) const {
  const TgeometrieLoupe& g = geometrie_;
  // The square form needs at least twelve points in reticule: four segments for the large cross,
  // then two for the small one.
  const int c = g.centre;
  p.setBrush(Qt::NoBrush);
  // In the colour first, then inverted one pixel down and right, and one
  // up and left, so that it shows on any picture.
  for (const int o : {0, 1, -1}) {
    if (o == 0) {
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setPen(QPen(couleur, 1));
    } else {
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.setPen(QPen(Qt::white, 1));
    }
    for (std::size_t i = 0; i < 8; i += 2) {
      // The first two segments shift in y and the other two in x: with o at 1, points 0 to 3 go
      // one pixel down and points 4 to 7 one pixel right. The circle follows by its radius
      // instead.
      const int dx = i < 4 ? 0 : o, dy = i < 4 ? o : 0;
      p.drawLine(g.reticule[i].x + dx, g.reticule[i].y + dy, g.reticule[i + 1].x + dx, g.reticule[i + 1].y + dy);
    }
    // The small centre cross once: inverted twice it would not show.
    if (o == 1)
      for (std::size_t i = 8; i < 12; i += 2)
        p.drawLine(g.reticule[i].x, g.reticule[i].y, g.reticule[i + 1].x, g.reticule[i + 1].y);
    const int r = g.rayonCercle + o;
    p.drawEllipse(QPoint(c, c), r, r);
  }
  if (g.flechesAxes) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(couleur, 1));
    // Three points make one arrow, drawn as an open line, so the size of fleches must be a
    // multiple of three.
    for (std::size_t i = 0; i < g.fleches.size(); i += 3) {
      const QPoint q[3] = {{g.fleches[i].x, g.fleches[i].y},
                           {g.fleches[i + 1].x, g.fleches[i + 1].y},
                           {g.fleches[i + 2].x, g.fleches[i + 2].y}};
      p.drawPolyline(q, 3);
    }
  }
}

void TLoupeForm::rafraichit(const QImage& image) {
  if (isVisible() && destinataire_) affiche(image, geometrie_, destinataire_, pointeur_);
}

void TLoupeForm::cache() {
  // When already hidden, nothing is done, so that repeated calls do not pull the focus to the
  // receiver.
  if (!isVisible()) return;
  hide();
  if (destinataire_) destinataire_->setFocus();
}

QPoint TLoupeForm::CoordLoupe(QPoint dansLoupe) const {
  if (!destinataire_) return dansLoupe;
  return destinataire_->mapFromGlobal(mapToGlobal(dansLoupe));
}

void TLoupeForm::appliqueForme() {
  // The disc (or the square), less the bands beyond the picture's edges.
  QRegion forme(0, 0, width(), height(), geometrie_.carree ? QRegion::Rectangle : QRegion::Ellipse);
  // The second bound is excluded: bounds 0 and 30 cut rows 0 to 29.
  if (geometrie_.bandeHorizontale)
    forme -= QRegion(0, geometrie_.bandeY1, width(), geometrie_.bandeY2 - geometrie_.bandeY1);
  if (geometrie_.bandeVerticale)
    forme -= QRegion(geometrie_.bandeX1, 0, geometrie_.bandeX2 - geometrie_.bandeX1, height());
  setMask(forme);
}

void TLoupeForm::resizeEvent(QResizeEvent*) { appliqueForme(); }

void TLoupeForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (contenu_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(0, 0, contenu_);
}

void TLoupeForm::transmet(QMouseEvent* e) {
  if (!destinataire_) return;
  // The screen position, not the magnifier's own place: a click made at
  // once after a move may reach the magnifier where it was before it
  // followed the pointer.
  const QPointF local = destinataire_->mapFromGlobal(e->globalPosition());
  QMouseEvent copie(e->type(), local, e->globalPosition(), e->button(), e->buttons(), e->modifiers());
  // sendEvent delivers at once and does not take ownership, so a copy on the stack is enough.
  QApplication::sendEvent(destinataire_, &copie);
}

void TLoupeForm::mousePressEvent(QMouseEvent* e) { transmet(e); }
void TLoupeForm::mouseMoveEvent(QMouseEvent* e) { transmet(e); }
void TLoupeForm::mouseReleaseEvent(QMouseEvent* e) { transmet(e); }

void TLoupeForm::keyPressEvent(QKeyEvent* e) {
  if (!destinataire_) return;
  QKeyEvent copie(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
  QApplication::sendEvent(destinataire_, &copie);
}

namespace {
// Becomes null by itself when the window is destroyed, after which LoupeProgramme would make a new
// one.
QPointer<TLoupeForm> loupe;
}  // namespace

TLoupeForm* LoupeSiCreee() { return loupe; }

TLoupeForm* LoupeProgramme() {
  if (!loupe) {
    loupe = new TLoupeForm;
    // The window has no parent to delete it, so the end of the application does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, loupe.data(), &QObject::deleteLater);
  }
  return loupe;
}
