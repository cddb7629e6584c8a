// The page copy dialog "Recopie d'une page": the source page, the number of
// pages to make, the expressions of the first two variables and the point
// count of the copies. The copy is the core's (CopiePage).
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class TnombrePointsBox;

class TPageCopyDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPageCopyDlg(QWidget* parent = nullptr);

  QLineEdit *EditX, *EditY;
  QLabel *LabelX, *LabelY, *LabelPage;
  QSpinBox *PageSE, *NbrePageSE;
  TnombrePointsBox* OptionsGB;

  void accept() override;
};
