// The sound window ("Lecture de fichier son"): a WAV file, or a compressed
// one decoded into the private temporary folder, shown whole with a
// selectable extract and the extract zoomed; "Traiter" hands the extract
// to the document. A sound of fewer than 44,100 samples goes to the
// document at once. The extract is played from memory (once or in a loop);
// a recording goes into the private temporary folder, is shown (or sent
// when short) and may be saved as a WAV file. Without a sound input or
// output the controls that need one are disabled and say why.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "acquisition/enregistrementson.h"
#include "acquisition/optionsson.h"
#include "acquisition/selectionson.h"
#include "numeric/son.h"

class QAudioSink;
class QAudioSource;
class TentreeSon;
class QCheckBox;
class QIODevice;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

class TvueSon;

class TWaveForm : public QWidget {
  Q_OBJECT
public:
  // Bytes of sound recorded so far (0 when not recording).
  std::uint64_t octetsEnregistres() const { return fichierEnr_.octets(); }
  explicit TWaveForm(QWidget* parent = nullptr);
  ~TWaveForm() override;

  // Shows the file (the window itself says what went wrong). True when it
  // is shown or went to the document. The two steps: Charge reads (or
  // decodes) the file without touching the document, Montre shows it or,
  // for a short sound, sends it to the document at once.
  bool OuvreFichier(const QString& nom);
  bool Charge(const QString& nom);
  bool Montre();
  // "Traiter": the extract to the document; the window then hides.
  bool Transfere();
  // Called after a transfer (the main window shows the document): true when
  // the transfer made a new document, false for a new page.
  std::function<void(bool)> apresTransfert;

  // "Jouer", "Stop", "Enregistrer" (the delayed stop follows "Stop") and
  // "Sauver (wav)".
  bool Joue();
  void Stop();
  bool Enregistre();
  bool Sauve();
  bool lectureEnCours() const { return sortie_ != nullptr; }
  bool enregistrementEnCours() const { return entree_ != nullptr; }
  // The length of sound the input has delivered so far, in µs (0 when not recording).
  qint64 dureeEnregistree() const;
  // The sample being heard, -1 when nothing plays.
  int positionLecture() const;
  // The name "Sauver (wav)" writes to (the save dialog by default; empty:
  // cancelled). It is given a free name to propose.
  std::function<QString(const QString&)> choixNomSauvegarde;
  // The recording settings ("WAV" section; the "Mode" dialog changes them).
  TreglagesEnregistrement& reglages() { return reglages_; }
  // The controls follow the sound devices present.
  void majPeripheriques();

  const TvecteurSon& son() const { return son_; }
  TselectionSon& selection() { return selection_; }
  QString nomAffiche() const { return nomFichier_; }

protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  bool toucheCurseur(QKeyEvent* e);
  void ouvrirDialogue();
  void appliqueSelection();
  void raz();
  void effaceTemporaire();
  void effaceEnregistrement();
  void majBoutons();
  void redessine();
  void tic();
  void finLecture();
  bool relance(bool depuisDebut);
  void surveilleLecture();
  void litEntree();
  void termineEnregistrement();
  void arreteLecture();
  void abandonneEnregistrement();
  void dialogueMode();

  TvecteurSon son_;
  TselectionSon selection_;
  QString nomFichier_;      // the file shown
  std::string temporaire_;  // the decoded file (private temporary folder), removed at close
  TvueSon* vue_ = nullptr;
  TvueSon* zoom_ = nullptr;
  QLabel* duree_ = nullptr;
  QLabel* dureeTotale_ = nullptr;
  QLabel* frequence_ = nullptr;
  QLabel* frequenceKor_ = nullptr;
  QToolButton* traiter_ = nullptr;
  QToolButton* plus_ = nullptr;
  QToolButton* moins_ = nullptr;
  QToolButton* ouvrir_ = nullptr;
  QToolButton* jouer_ = nullptr;
  QToolButton* stop_ = nullptr;
  QToolButton* enregistrer_ = nullptr;
  QToolButton* mode_ = nullptr;
  QToolButton* sauver_ = nullptr;
  QCheckBox* boucle_ = nullptr;
  QLabel* attente_ = nullptr;
  QLabel* position_ = nullptr;
  QTimer* timer_ = nullptr;
  QString dernierDossier_;
  bool occupe_ = false;      // a file is being decoded
  bool entreeSon_ = false;   // a sound input exists
  bool sortieSon_ = false;   // a sound output exists

  // Playback of the extract from memory.
  std::unique_ptr<QAudioSink> sortie_;
  QByteArray pcm_;
  QBuffer tampon_;
  int debutLecture_ = 0, finLecture_ = 0;
  qint64 baseLecture_ = 0;  // the sink's count of microseconds at the extract's start
  qint64 dernierTraite_ = -1;  // the sink's count at the last tick
  int ticsImmobiles_ = 0;      // ticks since it last moved

  // Recording.
  TreglagesEnregistrement reglages_;
  std::unique_ptr<TentreeSon> entree_;
  QIODevice* fluxEntree_ = nullptr;
  TfichierEnregistrement fichierEnr_;
  TarretDiffere arret_;
  std::string enregistrement_;  // the last recording (private temporary folder), removed at close
  bool aSauver_ = false;        // that recording has not been saved
  friend class TvueSon;
};
