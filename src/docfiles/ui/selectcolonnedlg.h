// "Choix des grandeurs exportées": the quantities written by the table
// export, and whether the heading lines are written.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "docfiles/exporttableau.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TSelectColonneDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSelectColonneDlg(QWidget* parent = nullptr);
  // One ticked line per variable; "Vrai" CSV shown for a CSV file only.
  void FormActivate(const std::vector<std::string>& lignes, bool csv);
  // The ticked variables (SelVariab) and the two boxes.
  TchoixExport choix() const;

  QListWidget* GrandeursListBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QCheckBox* CSVCB;
  QCheckBox* ValeursSeulesCB;
};
