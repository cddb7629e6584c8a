// "Options d'enregistrement": the input device ("Source") and the recording
// format ("Mode"). While it is open the chosen input is captured and its
// level shown (a bar holding the peak, a marker at the current peak), so the
// microphone can be checked before recording. A change of mode or device
// takes effect when the next block of sound comes back; closing stops the
// input first and completes once it has given its last block back.
#pragma once
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <memory>
#include <vector>

#include "acquisition/optionsson.h"
#include "acquisition/sourcesson.h"

// Help topic of the sound window and of its recording options.
inline constexpr int contexteAideSon = 46;

class TentreeSon;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QIODevice;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class TTestWavDlg : public QDialog {
  Q_OBJECT
public:
  // reglages: the sound window's recording settings, changed only by OK.
  TTestWavDlg(TreglagesEnregistrement& reglages, QWidget* parent = nullptr);
  ~TTestWavDlg() override;

  // The formats listed for the chosen device, and the chosen entry.
  const std::vector<TformatEnregistrement>& modes() const { return modes_; }
  int indexMode() const { return indexMode_; }
  // Identifier of the chosen device (empty: none).
  QByteArray source() const { return source_; }
  // The input is being captured.
  bool ecoute() const { return entree_ != nullptr; }
  // A chosen mode or device waits for the input's next block to restart it.
  bool changementEnAttente() const { return demandes_.changementEnAttente(); }
  // The level shown (0..128) and the current peak.
  int niveau() const;
  int crete() const { return crete_; }

  // Chooses an entry as a click would.
  void choisitMode(int i);
  void choisitSource(int i);

public slots:
  void done(int r) override;

private:
  void remplitSources();
  // The source of that id is the monitor of an output.
  bool moniteur(const QByteArray& id) const;
  void listeModes();
  void demarreEntree();
  void arreteEntree();
  void litEntree();
  void blocRendu();
  void erreurPeripherique();

  TreglagesEnregistrement& reglages_;
  std::vector<TformatEnregistrement> modes_;
  int indexMode_ = 0;
  QByteArray source_;
  QList<QByteArray> ids_;
  TlisteSourcesSon liste_;
  bool seme_ = false;
  bool remplissage_ = false;
  TniveauEntree niveau_;
  TdemandesEntree demandes_;
  int crete_ = 0;
  int resultat_ = 0;
  bool erreurVue_ = false;

  std::unique_ptr<TentreeSon> entree_;
  QIODevice* flux_ = nullptr;
  QGroupBox* sourceRG_ = nullptr;
  QGroupBox* modeRG_ = nullptr;
  QVBoxLayout* sourceL_ = nullptr;
  QVBoxLayout* modeL_ = nullptr;
  QButtonGroup* sources_ = nullptr;
  QButtonGroup* formats_ = nullptr;
  QLabel* message_ = nullptr;
  QProgressBar* volume_ = nullptr;
  QFrame* courant_ = nullptr;
};
