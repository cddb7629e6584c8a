// The computed page dialog "Création d'une page calculée": the operation,
// the expression of page(n) for "Autres...", the common quantity shown. The
// page is made by the core (CalculePage).
#pragma once
#include <QDialog>

#include <array>

class QGroupBox;
class QLineEdit;
class QRadioButton;

class TPageCalcDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPageCalcDlg(QWidget* parent = nullptr);

  std::array<QRadioButton*, 6> CalculRG{};
  QGroupBox* GroupBox;
  QLineEdit *EditExp, *EditFixe;

  void accept() override;

private:
  int operation() const;
};
