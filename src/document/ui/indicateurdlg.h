// Editor of the coloured acid-base indicators (caption "Indicateurs acide
// base"): the list of known indicators (listeIndicateurs, indicateur.h),
// their name, pKa, half-width and colours, a colour bar from pH 0 to 14,
// and the buttons that add, save and reset them.
#pragma once
#include <QDialog>
#include <QWidget>

#include "document/indicateur.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The colour bar: each pixel column x shows couleurph(x * 14 / width).
class TbarreIndicateur : public QWidget {
  Q_OBJECT
public:
  explicit TbarreIndicateur(QWidget* parent = nullptr);
  void setIndicateur(Tindicateur* ind);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Tindicateur* indicateur_ = nullptr;
};

class TindicateurDlg : public QDialog {
  Q_OBJECT
public:
  // chargeFichiers: the list is read again from the program's and the
  // user's indicateur.ini (as at start-up).
  explicit TindicateurDlg(QWidget* parent = nullptr, bool chargeFichiers = true);

  // The indicator being edited.
  Tindicateur* indicateur() const { return indicateur_; }

  TbarreIndicateur* PaintBox1;
  QLabel* Label2;
  QComboBox* acideCB;
  QLabel* Label3;
  QComboBox* baseCB;
  QLineEdit* nomEdit;
  QComboBox* IndicateurCB;
  QLineEdit* pkaEdit;
  QLineEdit* dpkaEdit;
  QPushButton* SaveBtn;
  QPushButton* AddBtn;
  QPushButton* ResetBtn;
  QPushButton* BitBtn1;

  void IndicateurCBChange();
  void AddBtnClick();
  void SaveBtnClick();
  void ResetBtnClick();

private:
  Tindicateur* indicateur_ = nullptr;
  bool miseAJour_ = false;

  void remplitListe();
  void affiche();
  static void choisitCouleur(QComboBox* boite, TCouleur c);
  void pkaChange(bool fin);
  void dpkaChange(bool fin);
  void couleurChange(bool acide);
};

// The editor, created at start-up (nullptr before).
extern TindicateurDlg* indicateurDlg;
