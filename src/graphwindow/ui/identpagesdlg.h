// "Options d'identification de pages": the page comment, the constants and
// the model parameters shown on each page's label, labels in a side panel.
#pragma once
#include <QDialog>

#include "graphwindow/menusgraphe.h"

class QCheckBox;
class QListWidget;

class TChoixIdentPagesDlg : public QDialog {
  Q_OBJECT
public:
  explicit TChoixIdentPagesDlg(QWidget* parent = nullptr);
  QCheckBox* CommentaireCB;
  QListWidget* ListeConstBox;
  QCheckBox* NewIdentPageCB;
  // The lists refilled: the constants, then the model parameters (the
  // ticks kept by name).
  void InitParam();
  TchoixIdentPages choix() const;
};
