// The configuration program's "Choix des couleurs": sheets "&Pages",
// "&Modéles", "Courbes" and "Réticule" over TconfigCouleurs.
#pragma once
#include <QDialog>

#include "config/configcouleurs.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

class TCfgOptionCouleurDlg : public QDialog {
public:
  explicit TCfgOptionCouleurDlg(TconfigSettings& s, QWidget* parent = nullptr);
  TconfigCouleurs coeur;

  // Loads the controls from the settings (each showing).
  void active();
  int exec() override;
  void accept() override;

  QListWidget* PagesLB;
  QComboBox *CouleurPage, *LignePage, *PointPage;
  QComboBox* modeles[9];  // k + 4, k = -4..4 (0 unused)
  QSpinBox* CourbeSE;
  QComboBox *CouleurCourbe, *LigneCourbe, *PointCourbe, *CouleurAxes;
  QCheckBox* CourbesEpaisses;
  QComboBox *CouleurTangente, *LigneTangente, *CouleurReticule, *LigneReticule, *FondReticule;

private:
  void montrePage();
  void montreCourbe();
  void colorePages();
};
