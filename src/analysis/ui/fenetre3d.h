// The 3D view window (Tfgraphe3D) and its coordinates dialog
// (TFcoordonnees3D, "Coordonnées du graphe"): the box, its axes and the
// polylines drawn with QPainter lines, turned by dragging, printed.
#pragma once
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "analysis/vue3d.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPainter;
class QSpinBox;
class QToolBar;
class TactionsGraphe;

class TFcoordonnees3D : public QDialog {
  Q_OBJECT
public:
  TFcoordonnees3D(Tvue3D& vue, QWidget* parent = nullptr);
  Tcoordonnees3D coordonnees;
  QComboBox *ListeX = nullptr, *ListeY = nullptr, *ListeZ = nullptr, *CouleurCombo = nullptr;
  QCheckBox* YParamCB = nullptr;
  QSpinBox* WidthEcranSE = nullptr;
  void accept() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  Tvue3D& vue_;
  void remplitY();
};

class Tfgraphe3D : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit Tfgraphe3D(QWidget* parent = nullptr);
  Tvue3D& coeur() { return vue_; }
  void WMKorMaj(const TWMKorMessage& message) override;
  // Draws the axes in the rectangle (screen, picture or printer), and the
  // curves when courbes.
  void Dessine(QPainter& p, const QRect& zone, bool courbes = true);
  // The view as a picture the size of the drawing area (copied, saved).
  QImage Image();
  // After "Impression du graphe", the print dialog; false when nothing
  // was printed.
  bool Imprime();
  // Copy, save and print, in the tool bar and the local menu.
  TactionsGraphe& actionsGraphe() { return *actionsGraphe_; }

  QToolBar* ToolBarGr = nullptr;
  QAction* CordonneesBtn = nullptr;
  QAction* ImprimeBtn = nullptr;
  QAction* CopierBtn = nullptr;
  TFcoordonnees3D* Fcoordonnees3D = nullptr;
  int peintures = 0;
  bool coordonneesValides = false;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

private:
  Tvue3D vue_;
  TactionsGraphe* actionsGraphe_ = nullptr;
  QPoint clic_;
  QRect zone() const;
};
