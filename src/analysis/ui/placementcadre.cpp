/*
 * Pairs two closures that read and set a window's frame; both hold the window weakly, so once it
 * is destroyed reading gives a default record and placing does nothing.
 */
#include "analysis/ui/placementcadre.h"

#include <QPointer>
#include <algorithm>

#include "numeric/ui/cadrefenetre.h"

TplacementFenetre PlacementCadre(QWidget& fenetre) {
  QPointer<QWidget> w(&fenetre);
  TplacementFenetre p;
  p.lis = [w] {
    TdispositionFenetre d;
    if (!w) return d;
    // A window without a parent is its own frame.
    const QWidget* cadre = w->parentWidget() ? w->parentWidget() : w.data();
    d.etat = cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0;
    // A minimised or maximised frame keeps the geometry it comes back to.
    const QRect r = d.etat == 0 ? cadre->geometry() : cadre->normalGeometry();
    d.haut = r.y();
    d.gauche = r.x();
    d.largeur = r.width();
    d.hauteur = r.height();
    return d;
  };
  p.place = [w](const TdispositionFenetre& d) {
    if (w) PlaceCadreLu(*w, d.etat, d.gauche, d.haut, d.largeur, d.hauteur, 200, 150);
  };
  return p;
}
