// The light-intensity profile window ("Lecture d'intensité lumineuse"): a
// picture, the measurement and scale segments dragged on it, the profiles
// plotted under it with two cursors, the transfer to the document and the
// Python export. The logic is TOptique (video/optique.h).
#pragma once
#include <QMainWindow>
#include <functional>
#include <string>

#include "video/graphesimple.h"
#include "video/optique.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QAction;
class QGroupBox;
class TvueImageOptique;
class TvueProfilOptique;

class TOptiqueForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TOptiqueForm(QWidget* parent = nullptr);
  ~TOptiqueForm() override;

  // Opens a picture file (decoded in memory); false, with the error shown,
  // when it cannot be read (the window keeps what it had).
  bool OuvreFichier(const QString& nom);
  // A picture already in memory (a webcam snapshot) under the name nom.
  void OuvreImage(const QString& nom, const TimageRGB& image);
  // "Traiter ": the table to the document; the window then hides.
  bool Transfere();
  bool ExportePython(const QString& nom);
  // Recomputes from the controls and repaints.
  void CalculeProfil();

  TOptique& logique() { return optique_; }
  // The profile's plot as last painted (its scales, axes and shapes).
  const TgrapheOptique& grapheProfil() const;
  // After a transfer: true when it made a new document.
  std::function<void(bool)> apresTransfert;
  // "Acquisition ": the webcam snapshot window (the shell provides it).
  std::function<void()> acquisition;

  // The plot's cursor state.
  bool mesureDelta = false;
  bool reticuleActif = false;
  int xCourant = 0, xRef = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void construit();
  void ouvrirDialogue();
  void majControles();
  void majCouleurs();
  void litControles();
  void ecritReglages();
  void statut(const QString& texte);
  void repeint();

  TOptique optique_;
  TvueImageOptique* image_ = nullptr;
  TvueProfilOptique* profil_ = nullptr;
  QAction* ouvrir_ = nullptr;
  QAction* enregistrer_ = nullptr;
  QAction* acquerir_ = nullptr;
  QAction* traiter_ = nullptr;
  QAction* python_ = nullptr;
  QAction* zoom_ = nullptr;
  QAction* razZoom_ = nullptr;
  QSpinBox* moyenne_ = nullptr;
  QLabel* libelleEchelle_ = nullptr;
  QLineEdit* echelle_ = nullptr;
  QComboBox* unite_ = nullptr;
  QRadioButton* modeEchelle_ = nullptr;
  QRadioButton* modePixel_ = nullptr;
  QComboBox* couleur_ = nullptr;
  QToolButton* canaux_[4] = {};
  QGroupBox* groupeCouleurs_ = nullptr;
  QGroupBox* groupeGamma_ = nullptr;
  QLineEdit* gamma_ = nullptr;
  QTableWidget* grille_ = nullptr;
  QLabel* labelX_ = nullptr;
  QLabel* labelDeltaX_ = nullptr;
  QString dossierOuverture_;
  bool reglagesLus_ = false;
  friend class TvueImageOptique;
  friend class TvueProfilOptique;
};
