/*
 * Keeps the graph's picture in image_ and repaints the box from it. invalide() and a resize merely
 * mark the picture as due; dessineImage does the work, called by paintEvent or, without any
 * painting, by AJour. It lays the graph on a temporary surface, runs the window's hooks around the
 * drawing and detaches the graph again. Marks and overlays go straight to the widget at each
 * paint, so they never enter image_. Mouse events are reduced to button, state and pixel for
 * presse, deplace and relache.
 */
#include "graph/ui/vuegraphekor.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "graph/curseurs.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"

// The surface's font must be set beforehand, as the character size is measured here before the
// scale is computed.
void InstalleSurface(TgrapheKor& g, TsurfaceDessin& surface, QSize taille) {
  g.canvas = &surface;
  g.LimiteFenetre = TRect{0, 0, taille.width(), taille.height()};
  g.paintBox = g.LimiteFenetre;  // the crosshairs span the whole box
  const TPoint t = surface.TailleTexte("0");
  g.LargCarac = std::max(1, t.x);
  g.HautCarac = std::max(1, t.y);
  // At least 4 pixels: a character width of 7 gives 7, a width of 3 gives 4.
  g.Marge = std::max(4, g.LargCarac);
  g.setEchelle(surface);
  g.ChercheMonde();
}

std::optional<TtoucheVue> ToucheVueDe(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: return TtoucheVue::gauche;
    case Qt::Key_Right: return TtoucheVue::droite;
    case Qt::Key_Up: return TtoucheVue::haut;
    case Qt::Key_Down: return TtoucheVue::bas;
    case Qt::Key_PageUp: return TtoucheVue::pageHaut;
    case Qt::Key_PageDown: return TtoucheVue::pageBas;
    default: return std::nullopt;
  }
}

namespace {

// Small pictures of the letter, eraser, pencil and magnifier cursors.
QCursor curseurDessine(TformeSouris forme) {
  QPixmap image(24, 24);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  // The hot spot is the pixel that acts: the eraser's lower left corner, the pencil's tip, the
  // centre of the lens.
  int hx = 0, hy = 0;
  switch (forme) {
    case fsGomme:
      p.setBrush(Qt::white);
      p.drawRect(4, 8, 16, 10);
      p.setBrush(Qt::black);
      p.drawRect(4, 8, 5, 10);
      hx = 4;
      hy = 18;
      break;
    case fsCrayon:
      p.drawLine(2, 22, 20, 4);
      p.drawLine(20, 4, 22, 6);
      p.drawLine(22, 6, 4, 22);
      hx = 2;
      hy = 22;
      break;
    case fsLoupe:
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(2, 2, 14, 14);
      p.drawLine(14, 14, 22, 22);
      p.drawLine(6, 9, 12, 9);
      p.drawLine(9, 6, 9, 12);
      hx = 9;
      hy = 9;
      break;
    default: return QCursor(Qt::IBeamCursor);
  }
  // The painter must let go of the pixmap before the cursor copies it.
  p.end();
  return QCursor(image, hx, hy);
}

}  // namespace

QCursor CurseurSouris(TformeSouris forme) {
  switch (forme) {
    case fsLettre: return QCursor(Qt::IBeamCursor);
    case fsGomme:
    case fsCrayon:
    case fsLoupe: return curseurDessine(forme);
    case fsRectangle:
    case fsCroix: return QCursor(Qt::CrossCursor);
    case fsTailleTout: return QCursor(Qt::SizeAllCursor);
    case fsTailleHoriz: return QCursor(Qt::SizeHorCursor);
    case fsTailleVert: return QCursor(Qt::SizeVerCursor);
    case fsMain: return QCursor(Qt::PointingHandCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

// buttons() lists what is still held, so on a release the button let go is no longer in it;
// BoutonSouris reads that one from button().
TetatSouris EtatSouris(const QMouseEvent* e, bool doubleClic) {
  TetatSouris s;
  s.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  s.ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  s.gauche = (e->buttons() & Qt::LeftButton) != 0;
  s.droit = (e->buttons() & Qt::RightButton) != 0;
  s.doubleClic = doubleClic;
  return s;
}

TboutonSouris BoutonSouris(const QMouseEvent* e) {
  switch (e->button()) {
    case Qt::RightButton: return sbDroit;
    case Qt::LeftButton: return sbGauche;
    default: return sbMilieu;
  }
}

TvueGrapheKor::TvueGrapheKor(QWidget* parent) : QWidget(parent) {
  // Without tracking, deplace would be called only while a button is held.
  setMouseTracking(true);
  // Spares Qt erasing the background, since the picture covers the whole box.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TvueGrapheKor::invalide() {
  aRedessiner_ = true;
  update();
}

// No update() here, as Qt follows a resize of a visible widget with a paint event.
void TvueGrapheKor::resizeEvent(QResizeEvent*) { aRedessiner_ = true; }

void TvueGrapheKor::dessine(TgrapheKor& g) { DessineGraphe(g); }

void TvueGrapheKor::AJour(QSize taille) {
  // A box laid out draws at its size; one never laid out (its window not
  // shown yet) at the size given.
  const QSize t = width() >= 100 && height() >= 100 ? size() : taille;
  if (aRedessiner_ || image_.size() != t) dessineImage(t);
}

void TvueGrapheKor::dessineImage(QSize taille) {
  // Cleared before the hooks run, so that an invalide() called by one of them holds for the next
  // paint.
  aRedessiner_ = false;
  const bool superpose = superposeImage() && image_.size() == taille;
  // This copy keeps the old pixels alive while image_ is replaced.
  QImage precedente = superpose ? image_ : QImage();
  image_ = QImage(taille, QImage::Format_RGB32);
  image_.fill(Qt::white);
  TgrapheKor* g = grapheVue();
  if (g && avantPeinture()) {
    QPainter p(&image_);
    // A painter on an image does not start with the widget's font, and InstalleSurface measures
    // characters with it.
    p.setFont(font());
    TsurfacePainter surface(p);
    InstalleSurface(*g, surface, taille);
    avantDessin(*g);
    dessine(*g);
    // Read after the drawing but before resetEchelle(). World m fills slots 2m and 2m + 1: world 1
    // goes to slots 2 and 3.
    std::array<double, 6> echelle{};
    for (std::size_t m = 0; m < 3; ++m) {
      echelle[2 * m] = g->monde[m].mini;
      echelle[2 * m + 1] = g->monde[m].maxi;
    }
    g->resetEchelle();
    // The surface dies with this block, so the graph must not keep its address.
    g->canvas = nullptr;
    ++dessins_;
    // Drawn on white: the darker of both pictures keeps the earlier frames.
    if (!precedente.isNull() && echelle == echelleImage_) {
      // Darken keeps the lower value of each channel: 255 (white) against 40 leaves 40. The
      // previous picture already holds the frames before it, so the trace builds up.
      p.setCompositionMode(QPainter::CompositionMode_Darken);
      p.drawImage(0, 0, precedente);
    }
    echelleImage_ = echelle;
  }
  apresPeinture();
}

void TvueGrapheKor::paintEvent(QPaintEvent*) {
  if (aRedessiner_ || image_.size() != size()) dessineImage(size());
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (TgrapheKor* g = grapheVue(); g && marquesVisibles(*g)) {
    TsurfacePainter surface(p);
    // The canvas and pen are put back after the marks, so a paint leaves no trace of them in the
    // graph.
    TsurfaceDessin* ancien = g->canvas;
    const TPlume plume = g->plume;
    g->canvas = &surface;
    DessineMarques(*g);
    g->canvas = ancien;
    g->plume = plume;
  }
  peintDessus(p);
}

void TvueGrapheKor::mousePressEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  presse(BoutonSouris(e), EtatSouris(e), q.x(), q.y());
}

void TvueGrapheKor::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  // Qt sends an ordinary press before the double click, so presse is called twice, the first time
  // with doubleClic false.
  presse(BoutonSouris(e), EtatSouris(e, true), q.x(), q.y());
}

void TvueGrapheKor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  deplace(EtatSouris(e), q.x(), q.y());
}

void TvueGrapheKor::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  relache(BoutonSouris(e), EtatSouris(e), q.x(), q.y());
}

bool TvueGrapheKor::DeplacePointeur(QKeyEvent* e) {
  const std::optional<TtoucheVue> t = ToucheVueDe(e);
  if (!t || !rect().contains(mapFromGlobal(QCursor::pos()))) return false;
  const TPoint d = PasTouche(*t, (e->modifiers() & Qt::ShiftModifier) != 0, pasPage);
  QCursor::setPos(QCursor::pos() + QPoint(d.x, d.y));
  // The position is read again because the screen's edge may have stopped the pointer short of the
  // full step.
  const QPoint ici = mapFromGlobal(QCursor::pos());
  // Of the keys and buttons, Shift alone is passed on: the handler sees a move with no button
  // held.
  TetatSouris s;
  s.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  deplace(s, ici.x(), ici.y());
  return true;
}
