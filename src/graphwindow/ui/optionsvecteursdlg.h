// The "Options des vecteurs" dialog over ToptionsVitesse and the "Unité du
// graphe" dialog over TuniteGraphe.
#pragma once
#include <QDialog>

#include "graphwindow/optionsvecteurs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TOptionsVitesseDlg : public QDialog {
public:
  explicit TOptionsVitesseDlg(QWidget* parent = nullptr);
  ToptionsVitesse coeur;
  void active();
  int exec() override;
  void accept() override;

  QSpinBox *EchelleVecteurSE, *NbreSE;
  QCheckBox *UseSelectCB, *CouleurPointCB, *ProjeteCB, *ProlongeCB;
  QComboBox *CouleurVitesse, *CouleurAcceleration;
  QComboBox* composantes[4];  // VitesseX, VitesseY, AccelerationX, AccelerationY
  QLabel *LabelX = nullptr, *LabelY = nullptr;  // "Abscisse = x", "Ordonnée = y"
};

class TunitGrapheDlg : public QDialog {
public:
  explicit TunitGrapheDlg(QWidget* parent = nullptr);
  TuniteGraphe coeur;
  void active();
  int exec() override;
  void accept() override;

  QCheckBox *UniteXCB, *UniteYCB;
  QLineEdit *EditUniteX, *EditUniteY;

private:
  class QGroupBox *groupeX_, *groupeY_;
};
