// "Définition d'une modélisation" of the parameters graph: a typed model
// line or a predefined kind, added to the models or replacing them
// (TChoixModeleGlbDlg). Created on first use and kept; the caller sets
// AppelMagnum, shows it modally and reads ModeleChoisi and EffaceModele.
#pragma once
#include <QDialog>
#include <map>

#include "analysis/choixmodele.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TChoixModeleGlbDlg : public QDialog {
  Q_OBJECT
public:
  explicit TChoixModeleGlbDlg(QWidget* parent = nullptr);
  TchoixModeleGlb choix;
  QPushButton* AjouteBtn = nullptr;
  QPushButton* NouveauBtn = nullptr;
  QTabWidget* PageControl = nullptr;
  QLineEdit* yEdit = nullptr;
  QCheckBox* DecibelCB = nullptr;
  QToolButton* bouton(TgenreModeleGr g) const;
  void setVisible(bool visible) override;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  void majBoutons();
  void action(bool remplace);
  std::map<int, QToolButton*> boutons_;
};
