// The resampling dialog "Rééchantillonnage": the current page's point count
// changed in place (decimation or band-limited upsampling by the core,
// ChangeNombrePoints), then the page computed again.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class TnombrePointsBox;

class TPageEchantillonDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPageEchantillonDlg(QWidget* parent = nullptr);

  QLineEdit *EditX, *EditComment;
  QLabel* LabelPage;
  TnombrePointsBox* GroupBox1;

  void accept() override;
};
