// The frame of a child window in the main window's area: kept inside the
// area, and placed where a document says.
#pragma once
#include <QPoint>
#include <QSize>

class QMdiSubWindow;
class QWidget;

// A child window shown partly outside the area comes back into it (moved,
// then shrunk when larger than the area): nothing of it is cut off.
void RentreDansZone(QMdiSubWindow* s, const QSize& zone);

// The size, and the corner when given, a child window opens at. Under the
// maximised arrangement it stays maximised and takes them back when
// restored: resizing or moving a maximised frame would leave it maximised
// with its title bar out of the area.
void OuvreCadre(QMdiSubWindow* s, const QSize& taille, const QPoint* coin = nullptr);

// The frame of fenetre (its MDI frame, else the window itself) placed as a
// document says: the rectangle, at least largeurMin × hauteurMin, brought
// into the area of the main window whatever screen the document was saved
// on; then etat 1 minimised, 2 maximised.
void PlaceCadreLu(QWidget& fenetre, int etat, int gauche, int haut, int largeur, int hauteur, int largeurMin,
                  int hauteurMin);

// A window of its own (picture, sound, video, board windows) shown
// maximised, raised and focused: the one way every command shows such a
// window maximised. Without a window manager to maximise it, it takes the
// screen's area itself (else it stays at its made size, over the main
// window's menus).
void MontreMaximisee(QWidget* fenetre);
