// "Obturateur déroulant": what the rolling-shutter correction does and the
// direction the shutter runs in (written into the correction at once).
#pragma once
#include <QDialog>

class QRadioButton;
class TCorrectionRS;

class TRollingShutterForm : public QDialog {
  Q_OBJECT
 public:
  TRollingShutterForm(TCorrectionRS& correction, QWidget* parent = nullptr);
  // The four directions: "↓", "→", "↑", "←".
  QRadioButton* bouton(int i) const { return boutons_[i]; }

 private:
  TCorrectionRS& correction_;
  QRadioButton* boutons_[4] = {};
};
