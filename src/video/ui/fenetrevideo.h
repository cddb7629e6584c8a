// The video window: a video or a picture list shown frame by frame, with
// the track bar, the navigation buttons, playing, the magnifier and the
// rolling-shutter setting. Frames come from a frame source (decoded in the
// program); the logic lives in TvueVideo (video/vuevideo.h).
//
// For the tools built on it (pointing, tracking, chronophotographs):
// - installeCalque adds a layer (video/ui/calquevideo.h): after the frame
//   is drawn, each layer's peint gets the picture-to-widget transform;
//   mouse presses, moves and releases over the picture go to the layers
//   first (last installed first), in picture pixels; imageChangee(k) is
//   called on every layer when another frame is shown.
// - indexCourant(), source(), allerImage(k), and the signal imageChangee /
//   the callback surImageChangee when the frame changes.
// - barreOutils() to add buttons. The mouse mode is the pointing
//   session's alone (modeSouris reads it; the magnifier follows the mouse
//   when it is not bsNone and the factor is above 1, or while the left
//   button is held); Stop and Rewind end a pointing or tracking run
//   through the pointing panel.
// - The keys are the pointing tools' (video/ui/pointagevideo.h).
#pragma once
#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <functional>
#include <vector>

#include "video/reperes.h"
#include "video/vuevideo.h"

class QLabel;
class QSlider;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;
class TcalqueVideo;
class TimageVideo;
class TpanneauPointage;
class TpanneauVideo;

class TffmpegForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TffmpegForm(QWidget* parent = nullptr);
  ~TffmpegForm() override;

  // The magnifier at a picture point (shown only with the point on the
  // frame, and with a factor above 1 unless desUn), or hidden. flechesAxes:
  // arrowheads mark the axes of a moving origin.
  void montreLoupe(bool visible, QPointF pointImage, bool desUn = false, bool flechesAxes = false);

  // Opens a video (or a picture); on failure a French message
  // (AfficheErreur) and the window stays as it was.
  bool OuvreFichier(const QString& nom);
  // A picture list: at least three pictures, else "Trop peu d'images".
  bool OuvreListeImages(const QStringList& noms);
  // What the open dialog does with the files chosen under filter 1 (video)
  // or 2 ("liste d'images").
  bool OuvreChoix(const QStringList& noms, int filtre);

  // The document the window measured for is replaced (a new document, a
  // file read): the window goes off the screen, as the document's other
  // windows do; its clip and measurements stay for "Nouveau > Video".
  void FermeAvecDocument();

  // Layers over the frame (not owned; remove before deleting one).
  void installeCalque(TcalqueVideo* calque);
  void retireCalque(TcalqueVideo* calque);

  int indexCourant() const { return indexCourant_; }
  TsourceImages* source() const { return vue_.source(); }
  TvueVideo& vue() { return vue_; }
  void allerImage(int k);
  std::function<void(int)> surImageChangee;
  // The frame shown, at picture size; and the displayed copy.
  const QImage& imageCourante() const { return imageBrute_; }
  const QImage& imageAffichee() const { return bitmapC_; }
  QTransform imageVersEcran() const;
  QWidget* zoneImage() const;
  QToolBar* barreOutils() const { return barre_; }
  // The pointing panel (video/ui/pointagevideo.h), installed at creation.
  TpanneauPointage* panneauPointage() const { return pointage_; }
  TstyleDrag modeSouris() const;
  int facteurLoupe() const;
  bool enLecture() const;
  const TreglagesVideo& reglages() const { return reglages_; }
  // The settings written when the window closes (the tools built on it put
  // theirs there).
  TreglagesVideo& reglages() { return reglages_; }
  // What the "Webcam" button does (the main window installs the webcam
  // window); the button is enabled from then on.
  void installeWebcam(std::function<void()> f);

  // Buttons (tests and the tools built on the window).
  QToolButton* boutonSuivant() const { return suivant_; }
  QToolButton* boutonPrecedent() const { return precedent_; }
  QToolButton* boutonJouer() const { return jouer_; }
  QToolButton* boutonStop() const { return stop_; }
  QToolButton* boutonWebcam() const { return webcam_; }
  QToolButton* boutonRembobine() const { return rembobine_; }
  // "Début / Fin de la chronophotographie": the selection's ends at the
  // frame shown.
  QToolButton* boutonDebutSelection() const { return debut_; }
  QToolButton* boutonFinSelection() const { return fin_; }
  // The track bar shows the selection: a band of this colour under the
  // groove from its start to its end, and a mark at each end.
  QSlider* barreImages() const { return barreImages_; }
  static QColor couleurSelection();
  QLabel* labelTemps() const { return temps_; }
  QLabel* labelFPS() const { return fps_; }
  QSpinBox* reglageLoupe() const { return loupe_; }
  // " 1/N  ": the frame step while pointing.
  QSpinBox* reglageNImages() const { return nImages_; }
  // "Correction obturateur déroulant Δt/ms=": 0..50 ms.
  QSpinBox* reglageObturateur() const { return obturateur_; }

 signals:
  void imageChangee(int k);

 public slots:
  void Suivant();
  void Precedent();
  void Jouer();
  void Stop();
  void Rembobine();
  void ouvreDialogue();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class TimageVideo;
  friend class TpanneauVideo;
  void apresOuverture();
  void panneauRedimensionne();
  void AfficheImage();
  void barreChangee(int k);
  void majBoutons();
  void tempsJeu();
  void sourisImage(QMouseEvent* e);
  void lisReglages();
  void ecritReglages();
  int pasSuivant() const;

  TvueVideo vue_;
  TreglagesVideo reglages_;
  std::vector<TcalqueVideo*> calques_;
  int indexCourant_ = -1;
  QImage imageBrute_, bitmapC_;
  std::function<void()> surWebcam_;
  TpanneauPointage* pointage_ = nullptr;  // owns the pointing session and its mode
  bool reglageBarre_ = false;  // the track bar moved by the program

  QToolBar* barre_ = nullptr;
  TpanneauVideo* panneau_ = nullptr;
  TimageVideo* image_ = nullptr;
  QSlider* barreImages_ = nullptr;
  QLabel* temps_ = nullptr;
  QLabel* fps_ = nullptr;
  QLabel* labelObturateur_ = nullptr;
  QSpinBox* nImages_ = nullptr;
  QSpinBox* loupe_ = nullptr;
  QSpinBox* obturateur_ = nullptr;
  QToolButton *rembobine_ = nullptr, *jouer_ = nullptr, *stop_ = nullptr, *precedent_ = nullptr,
              *suivant_ = nullptr, *webcam_ = nullptr, *debut_ = nullptr, *fin_ = nullptr;
  QTimer* jeu_ = nullptr;
};
