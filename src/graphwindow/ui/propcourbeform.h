// The curve characteristics tool window ("Information") over TpropCourbe:
// non-modal, on top of the main window, refreshed by the graph window's
// paints while visible (Rafraichit). The graph window's menu item
// "Caractéristiques" calls Ouvre.
#pragma once
#include <QWidget>
#include <functional>

#include "graphwindow/propcourbe.h"

class QCheckBox;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class TPropCourbeForm : public QWidget {
public:
  explicit TPropCourbeForm(QWidget* parent = nullptr);
  TpropCourbe coeur;

  // Shows slot s of graph g (tangenteEnCours: a tangent construction is
  // under way or present), activates and shows the window.
  void Ouvre(TgrapheKor& g, int s, bool tangenteEnCours);
  // Repaints the graph shown (set by the window that opens the form).
  std::function<void()> redessineGraphe;
  // A paint of the graph: the slot (brought into 1..NbreOrdonnee) copied
  // again and the characteristics recomputed, while the window is visible.
  void Rafraichit();
  // Fills the grid and the title from the core (MaJ done).
  void affiche();

  QTableWidget* Grid;
  QLineEdit* CourbeEdit;
  QGroupBox *LissageGB, *DeriveGB, *SplineGB, *TexteGB;
  QSpinBox *OrdreLissageSE, *OrdreSplineSE, *SpinEditHauteur, *NbreSE;
  QLineEdit* NbreEdit;
  QButtonGroup* DegreRG;
  QCheckBox* ExtrapoleDerCB;

private:
  int slot_ = 1;
  bool chargement_ = false;
  void active();
};
