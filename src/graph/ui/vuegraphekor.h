// The paint box of a graph, the same in every graph window: the graph's
// picture is kept in a QImage drawn again only when invalide() asked for it
// (or the size changed), over a drawing surface set up the same way for
// every window; the marks of the graph (crosshair, zone band, rubber line,
// dragged outline ...) and the window's own overlays are drawn over the
// picture at each paint. The mouse events reach the window's handlers as
// the button, the keys held and the pixel; the keys that move the pointer
// are the shared table (PasTouche).
#pragma once
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>
#include <optional>

#include "graph/outilsvue.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class TsurfaceDessin;

// The graph laid on the surface for a box of that size: the surface is its
// canvas, the box its window, its character size from the surface's font,
// its scale and worlds computed. The caller draws, then calls
// g.resetEchelle() and clears g.canvas.
void InstalleSurface(TgrapheKor& g, TsurfaceDessin& surface, QSize taille);

// The pointer key of a key event, if it is one.
std::optional<TtoucheVue> ToucheVueDe(const QKeyEvent* e);
// Keys and buttons of a mouse event, and the button it is about.
TetatSouris EtatSouris(const QMouseEvent* e, bool doubleClic = false);
TboutonSouris BoutonSouris(const QMouseEvent* e);
// The mouse cursor of a shape (the letter, eraser, pencil and magnifier
// are small pictures).
QCursor CurseurSouris(TformeSouris forme);

class TvueGrapheKor : public QWidget {
  Q_OBJECT
public:
  explicit TvueGrapheKor(QWidget* parent = nullptr);
  // The picture must be drawn again at the next paint.
  void invalide();
  // The picture drawn now when it is due, whether or not the box was ever
  // painted or shown: the graph built from the document and laid out, as a
  // printout or an export takes it. A box never laid out draws at taille.
  void AJour(QSize taille = QSize(800, 500));
  // Number of times the picture was drawn (not the overlays).
  int nbreDessins() const { return dessins_; }
  const QImage& image() const { return image_; }
  // A pointer key with the pointer over the box: the pointer moved by its
  // step and the move handled as a mouse move; false for other keys or
  // with the pointer elsewhere.
  bool DeplacePointeur(QKeyEvent* e);
  // The pointer's step of Page Up and Page Down.
  int pasPage = 16;

protected:
  // The graph shown; null: the box stays white.
  virtual TgrapheKor* grapheVue() = 0;
  // Before the picture is drawn: false leaves it white.
  virtual bool avantPeinture() { return true; }
  // The graph laid on the surface, before it is drawn.
  virtual void avantDessin(TgrapheKor&) {}
  // Draws the graph (DessineGraphe).
  virtual void dessine(TgrapheKor& g);
  // After each new picture, drawn or not (never shows a box itself).
  virtual void apresPeinture() {}
  // The new picture is laid over the previous one (an animation's trace):
  // what either shows stays, when the size and the graph's scale are the
  // same.
  virtual bool superposeImage() { return false; }
  // Whether the graph's marks are drawn over the picture.
  virtual bool marquesVisibles(const TgrapheKor& g) const { return g.grapheOK; }
  // The window's overlays, after the marks.
  virtual void peintDessus(QPainter&) {}
  // The mouse, in the box's pixels.
  virtual void presse(TboutonSouris, const TetatSouris&, int, int) {}
  virtual void deplace(const TetatSouris&, int, int) {}
  virtual void relache(TboutonSouris, const TetatSouris&, int, int) {}

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void dessineImage(QSize taille);

  QImage image_;
  // The scale the picture was drawn with (worlds 0..2: mini, maxi).
  std::array<double, 6> echelleImage_{};
  bool aRedessiner_ = true;
  int dessins_ = 0;
};
