// The "Changement du nombre de points" group shared by the page copy and
// resampling dialogs: the current count, the new count stepped by powers of
// two, and "Un point sur" N.
#pragma once
#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TnombrePointsBox : public QGroupBox {
  Q_OBJECT
public:
  explicit TnombrePointsBox(QWidget* parent = nullptr);
  void setAncien(int n);  // both counts := n
  int ancien() const;
  int nouveau() const;
  int unSurN() const;  // 0 unless "Un point sur" is checked

  QLineEdit *OldNmesEdit, *NewNmesEdit;
  QToolButton *NmesSpinHaut, *NmesSpinBas;
  QCheckBox* UnsurNCB;
  QSpinBox* UnsurNSE;

private:
  void rafraichit();
};
