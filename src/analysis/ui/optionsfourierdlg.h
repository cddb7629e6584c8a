// The Fourier window's options dialog ("Options transformée de Fourier")
// and manual scale dialog ("Echelle Manuelle FFT").
#pragma once
#include <QDialog>
#include <string>

#include "analysis/grapheFFT.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QButtonGroup;
class QLabel;
class QToolButton;

class TOptionsFFTDlg : public QDialog {
  Q_OBJECT
public:
  // Loads the program-wide settings and the window's own.
  TOptionsFFTDlg(TgrapheFFT& fenetre, QWidget* parent = nullptr);
  // Opens on the "Ordonnée" page ("&Coordonnées").
  void choisitPageOrdonnee();
  // What OK stores: the program-wide settings, then the window's.
  void applique();
  // The decibel floor's buttons.
  void miniDecibel(bool monte);
  // "GrandeurBtn": the frequency quantity's properties dialog; the button
  // then shows its name.
  void GrandeurFreqBtn();

  QTabWidget* pages = nullptr;
  QSpinBox* harmMinSE = nullptr;
  QSpinBox* decalageSE = nullptr;
  QCheckBox* optimiseCB = nullptr;
  QCheckBox* continuCB = nullptr;
  QCheckBox* periodiqueCB = nullptr;
  QCheckBox* reglePeriodeCB = nullptr;
  QButtonGroup* ajusteRG = nullptr;
  QButtonGroup* fenetreRG = nullptr;
  QListWidget* listeVariableBox = nullptr;
  QSpinBox* widthEcranSE = nullptr;
  QPushButton* optionsBtn = nullptr;  // "Couleurs"
  QLineEdit* editMindB = nullptr;
  QCheckBox* decibelCB = nullptr;
  QCheckBox* enveloppeCB = nullptr;
  QButtonGroup* ordonneeRG = nullptr;
  QCheckBox* superPagesCB = nullptr;
  QCheckBox* analyseurCB = nullptr;
  QCheckBox* harmoniqueAffCB = nullptr;
  QSpinBox* nbreRaiesUD = nullptr;
  QPushButton* grandeurBtn = nullptr;
  QPushButton* helpBtn = nullptr;
  double MiniDecibel = 1e-3;

private:
  TgrapheFFT& f_;
  QLabel* labeldB_ = nullptr;
  QLabel* labelNomTemps_ = nullptr;
  void majNomFrequence();
  QToolButton* moinsdB_ = nullptr;
  QToolButton* plusdB_ = nullptr;
  void montreDB(bool b);
};

class TZoomManuelFFTdlg : public QDialog {
  Q_OBJECT
public:
  TZoomManuelFFTdlg(const TgrapheKor& g, QWidget* parent = nullptr);
  std::string texteMini() const;
  std::string texteMaxi() const;
  // "Echelle &automatique" was pressed (not the close box).
  bool automatique() const { return automatique_; }
  QLineEdit* fminEdit = nullptr;
  QLineEdit* fmaxEdit = nullptr;

private:
  bool automatique_ = false;
};
