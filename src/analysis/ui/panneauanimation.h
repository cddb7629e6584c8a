// The Fourier window's animation panel: one group box with a slider per
// animated constant (up to nine), stepping buttons, looping and speed. Each
// slider move gives its constant the new value on the current page and has
// the window computed and drawn again.
#pragma once
#include <QWidget>
#include <array>

#include "analysis/animationfourier.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSlider;
class QTimer;
class TgrapheFFT;

class TpanneauAnimFFT : public QWidget {
  Q_OBJECT
public:
  TpanneauAnimFFT(TgrapheFFT& coeur, QWidget* parent = nullptr);
  // Set-up when the animation starts (InitAnimation), or after a document
  // gave the parameters. True when a parameter was just given valid
  // bounds from the pages (the last one set up).
  bool Initialise(bool depuisDocument);
  // The current slider's value given to its constant.
  void AppliqueCourant();
  void Suivante();
  void Precedente();
  void Premier();
  void Dernier();
  // Timer runs forward (avance) or backward.
  void Demarre(bool avance);
  void Arrete();
  int courant() const { return courant_; }
  QSlider* curseur(int k) const { return curseurs_[static_cast<std::size_t>(k)]; }
  QGroupBox* boite(int k) const { return boites_[static_cast<std::size_t>(k)]; }
  QCheckBox* bouclage() const { return bouclage_; }
  QPushButton* options() const { return options_; }
  QPushButton* aide() const { return aide_; }
  // "Options" or a double click on a box: the animation parameters dialog
  // over the window's parameters; on OK the boxes and sliders follow. False
  // when cancelled or without parameters.
  bool OptionsAnimBtnClick();

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

signals:
  // The constants changed: the window recomputes and repaints.
  void applique();
  // "Bandeau de valeurs" checked or not.
  void bandeau(bool avec);

private:
  void selectionne(int k);
  // One step of the current slider (the animation stops at an end unless it loops).
  void pas(bool avance);
  void curseurChange(int k, int position);
  void majBoites(char sep);

  TgrapheFFT& coeur_;
  std::array<QGroupBox*, MaxParamAnimFFT> boites_{};
  std::array<QSlider*, MaxParamAnimFFT> curseurs_{};
  QCheckBox* bouclage_ = nullptr;
  QPushButton* options_ = nullptr;
  QPushButton* aide_ = nullptr;
  QCheckBox* bandeau_ = nullptr;
  QSlider* vitesse_ = nullptr;
  QTimer* timer_ = nullptr;
  int courant_ = 0;
  bool avance_ = true;
  bool miseAJour_ = false;
};
