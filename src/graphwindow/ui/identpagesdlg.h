// The "Options d'identification de pages" dialog over TchoixIdentPages.
#pragma once
#include <QDialog>

#include "graphwindow/identpages.h"

class QCheckBox;
class QListWidget;

class TChoixIdentPagesDlg : public QDialog {
public:
  explicit TChoixIdentPagesDlg(QWidget* parent = nullptr);
  TchoixIdentPages coeur;
  // InitParam and the controls loaded.
  void active();
  int exec() override;
  void accept() override;

  QCheckBox *CommentaireCB, *NewIdentPageCB;
  QListWidget* ListeConstBox;
};
