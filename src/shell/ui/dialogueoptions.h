// The "Options" dialog: seven tabs over the core's ToptionsDialogue
// (shell/optionsdialogue.h), which holds what each control changes, at
// once or at OK.
#pragma once
#include <QDialog>

#include "shell/optionsdialogue.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TOptionsDlg : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsDlg(QWidget* parent = nullptr);
  // Shown modally on tab onglet (0 "Calcul", 2 "Répertoires"...).
  int execSurOnglet(int onglet);
  ToptionsDialogue& logique() { return logique_; }
  QTabWidget* onglets() const { return onglets_; }
  // Controls loaded from the settings (FormActivate).
  void charge();

protected:
  void accept() override;

private:
  QWidget* ongletCalcul();
  QWidget* ongletAffichage();
  QWidget* ongletRepertoires();
  QWidget* ongletImprimante();
  QWidget* ongletAcquisition();
  QWidget* ongletPreferences();
  QWidget* ongletGraphique();
  QWidget* panneauBas();
  QCheckBox* caseACocher(const char* nom, const QString& texte);
  QSpinBox* compteur(const char* nom, int mini, int maxi);
  QButtonGroup* groupeRadio(QWidget* parent, const char* nom, const QString& titre, const QStringList& items,
                            QWidget** boite = nullptr);
  void majAcquisition();
  void majModules();
  void litControles();

  ToptionsDialogue logique_;
  bool chargement_ = false;
  QTabWidget* onglets_ = nullptr;
  // Calcul
  QSpinBox *ordreFiltrage_ = nullptr, *nbreDerivee_ = nullptr;
  QButtonGroup *degre_ = nullptr, *index_ = nullptr, *tailleMemo_ = nullptr;
  QCheckBox *extrapole_ = nullptr, *angle_ = nullptr, *uniteSI_ = nullptr, *ajusteGr_ = nullptr,
            *ajusteLin_ = nullptr, *chi2_ = nullptr, *levenberg_ = nullptr;
  // Affichage
  QSpinBox *chiffres_ = nullptr, *hauteurTexte_ = nullptr, *nbreTexte_ = nullptr;
  QLineEdit* testEdit_ = nullptr;
  QCheckBox *mathPlayer_ = nullptr, *clavierGraphe_ = nullptr;
  QButtonGroup* separateur_ = nullptr;
  // Répertoires
  QLineEdit *groupe_ = nullptr, *temp_ = nullptr, *data_ = nullptr, *video_ = nullptr, *son_ = nullptr,
            *images_ = nullptr, *python_ = nullptr, *pythonDll_ = nullptr;
  // Imprimante
  QSpinBox* copies_ = nullptr;
  QButtonGroup* fonteImpr_ = nullptr;
  QCheckBox *permute_ = nullptr, *grillePrint_ = nullptr, *mono_ = nullptr;
  // Acquisition
  QLabel *general_ = nullptr, *generalBis_ = nullptr;
  QListWidget* acqListe_ = nullptr;
  QPushButton *ajoutAcq_ = nullptr, *retraitAcq_ = nullptr;
  QCheckBox *dataModif_ = nullptr, *saveCfgAcq_ = nullptr, *tri_ = nullptr;
  // Préférences
  QListWidget* modules_ = nullptr;
  // Graphique
  QSpinBox *ordreSpline_ = nullptr, *dimPoint_ = nullptr;
  QButtonGroup *traceDefaut_ = nullptr, *clip_ = nullptr, *incertitudeRG_ = nullptr, *ellipse_ = nullptr;
  QCheckBox *grille_ = nullptr, *zero_ = nullptr, *pi_ = nullptr, *italique_ = nullptr, *unitePar_ = nullptr,
            *incertitude_ = nullptr;
  // Bottom panel
  QButtonGroup* fenetres_ = nullptr;
};
