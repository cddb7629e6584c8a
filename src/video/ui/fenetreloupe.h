// The magnifier window: round, without border, above the program's other
// windows. It draws nothing by itself: the using window computes the
// geometry (AfficheLoupe, video/loupe.h) and calls affiche on each mouse
// move over its picture, cache otherwise.
//
// Hand-over of events: while shown, the magnifier lies under the pointer,
// so its mouse presses, moves, releases and key presses are sent on to the
// using window (the destinataire given to affiche), at the pointer's place
// on the screen as the window system gives it: a click seen through the
// magnifier acts at the picture point under the crosshair, even when it
// reached the magnifier before the window system had moved it to the
// pointer (a quick move and click). The parts
// beyond the picture's edges are cut out of the window's shape, so they
// are see-through and clicks there reach the window below.
#pragma once
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;

#include "video/loupe.h"

class TLoupeForm : public QWidget {
  Q_OBJECT
 public:
  explicit TLoupeForm(QWidget* parent = nullptr);

  // Draws and shows the magnifier. image: the whole picture (picture
  // pixels); g: from AfficheLoupe; destinataire: the widget showing the
  // picture, pointeur: the mouse in its coordinates.
  void affiche(const QImage& image, const TgeometrieLoupe& g, QWidget* destinataire, QPoint pointeur);
  // The same place drawn again from another picture of the same size (the
  // using window shows another frame); nothing when hidden.
  void rafraichit(const QImage& image);
  // Hides the magnifier when shown and gives the keyboard focus back to the
  // using window.
  void cache();
  QWidget* destinataire() const { return destinataire_; }
  // A position in the magnifier turned into the using window's coordinates.
  QPoint CoordLoupe(QPoint dansLoupe) const;
  // What is shown (tests).
  const QImage& contenu() const { return contenu_; }
  const TgeometrieLoupe& geometrie() const { return geometrie_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A colour that stands out on the mean colour of the part shown.
  static QColor couleurReticule(const QImage& image, const TgeometrieLoupe& g);
  void reticuleCarre(QPainter& p, const QColor& couleur) const;
  void transmet(QMouseEvent* e);
  void appliqueForme();
  QImage contenu_;
  TgeometrieLoupe geometrie_;
  QPointer<QWidget> destinataire_;
  QPoint pointeur_;
};

// The program's one magnifier, made at first use and kept for the run.
TLoupeForm* LoupeProgramme();
// The same, or nullptr when no window has made it yet.
TLoupeForm* LoupeSiCreee();
