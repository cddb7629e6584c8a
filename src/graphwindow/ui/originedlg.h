// The "Changement d'origine" dialog over TorigineDlg and the "Sauvegarde de
// la position" dialog over TsauvePosition.
#pragma once
#include <QDialog>

#include "graphwindow/positioncurseur.h"

class QPushButton;
class QTableWidget;

class TOrigineDlg : public QDialog {
public:
  enum Treponse { abandon, tempsCourant, nouveauTemps };
  explicit TOrigineDlg(QWidget* parent = nullptr);
  TorigineDlg coeur;
  // Shows the dialog for quantity index: tempsCourant shifts its values,
  // nouveauTemps adds coeur.LigneCompile as a new definition.
  Treponse execute(int index);
  void active(int index);

  QPushButton *TempsCourantBtn, *NouveauTempsBtn, *escapeBtn;

private:
  Treponse reponse_ = abandon;
};

class TSavePositionDlg : public QDialog {
public:
  explicit TSavePositionDlg(QWidget* parent = nullptr);
  TsauvePosition coeur;
  void active();
  int exec() override;
  // OK: the constants saved; a refused name keeps the dialog open with
  // its cell in edition.
  void accept() override;

  QTableWidget* ParamListBox;
};
