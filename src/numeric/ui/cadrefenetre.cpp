/*
 * Fits child frames into the area they live in and sets the place and state of windows. The normal
 * rectangle is set before a window is minimised or maximised, so that restoring it gives that
 * rectangle back.
 */
#include "numeric/ui/cadrefenetre.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void RentreDansZone(QMdiSubWindow* s, const QSize& zone) {
  if (s->isMaximized() || s->isMinimized() || zone.isEmpty()) return;
  QRect g = s->geometry();
  // Shrunk before it is moved, since the clamps need an upper bound of at least 0. In an area 800
  // wide, a frame 1000 wide at left 50 becomes 800 wide, and its left is clamped to 0..0.
  g.setWidth(std::min(g.width(), zone.width()));
  g.setHeight(std::min(g.height(), zone.height()));
  g.moveLeft(std::clamp(g.left(), 0, zone.width() - g.width()));
  g.moveTop(std::clamp(g.top(), 0, zone.height() - g.height()));
  if (g != s->geometry()) s->setGeometry(g);
}

void OuvreCadre(QMdiSubWindow* s, const QSize& taille, const QPoint* coin) {
  const bool maximise = s->isMaximized();
  if (maximise) s->showNormal();
  s->resize(taille);
  if (coin) s->move(*coin);
  if (maximise) s->showMaximized();
}

void PlaceCadreLu(QWidget& fenetre, int etat, int gauche, int haut, int largeur, int hauteur, int largeurMin,
                  int hauteurMin) {
  QWidget* cadre = fenetre.parentWidget() ? fenetre.parentWidget() : &fenetre;
  // Without a positive width and height the frame keeps its rectangle; the state below still
  // applies.
  if (largeur > 0 && hauteur > 0) {
    cadre->setGeometry(gauche, haut, std::max(largeur, largeurMin), std::max(hauteur, hauteurMin));
    if (auto* s = qobject_cast<QMdiSubWindow*>(cadre))
      if (QMdiArea* zone = s->mdiArea()) RentreDansZone(s, zone->viewport()->size());
  }
  if (etat == 1)
    cadre->showMinimized();
  else if (etat == 2)
    cadre->showMaximized();
}

void MontreMaximisee(QWidget* f) {
  if (!f) return;
  if (f->isMinimized()) f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
  if (!f->isMaximized())
    if (const QScreen* e = f->screen()) f->setGeometry(e->availableGeometry());
  f->showMaximized();
  f->raise();
  f->activateWindow();
}
