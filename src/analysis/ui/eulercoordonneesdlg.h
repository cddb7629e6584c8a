// The coordinates dialog of the Euler window ("Coordonnées du graphe"): the
// abscissa and ordinate, zero included on each axis, the marker and its
// size, orthonormal axes and the display of the previous values. What OK
// does is the core's (TgrapheEuler::AppliqueCoordonnees).
#pragma once
#include <QDialog>

#include "analysis/euler.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

class TFcoordonneesEuler : public QDialog {
  Q_OBJECT
public:
  explicit TFcoordonneesEuler(QWidget* parent = nullptr);

  // Fills the controls from c (FormActivate).
  void charge(const TgrapheEuler& coeur);
  TcoordonneesEuler choix() const;

  QComboBox* ListeX = nullptr;
  QComboBox* ListeY = nullptr;
  QCheckBox* ZeroXCB = nullptr;
  QCheckBox* ZeroYCB = nullptr;
  QComboBox* PointCombo = nullptr;
  QSpinBox* DimPointSE = nullptr;
  QCheckBox* OrthonormeCB = nullptr;
  QCheckBox* OldParamCB = nullptr;
  QGroupBox* OptionsGB = nullptr;

private:
  void MajCoordonnees();
};
