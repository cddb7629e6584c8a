// The pointing controls of the video window: measuring, Undo, RàZ, axes
// menu, scale, points a frame, moving origin, "sens trigo", the colours of
// the axes and of each point, uncertainty, automatic measures,
// chronophotograph, transfer, and the table of the measured positions (the
// frame step "1/N" and the rolling-shutter correction are the window's own
// boxes, which the window hands on). It
// owns the pointing session and its layer; the video window places it
// beside the frame, installs the layer, and tells it when a video opens.
#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "video/pointage.h"
#include "video/vuevideo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QToolButton;
class TcalquePointage;
class TconversionCapture;
class TVideoChronoForm;
class TsourceImages;

class TpanneauPointage : public QWidget {
  Q_OBJECT
public:
  explicit TpanneauPointage(QWidget* parent = nullptr);
  ~TpanneauPointage() override;

  TsessionPointage& session() { return session_; }
  TcalquePointage* calque() const { return calque_; }
  TsourceImages* sourceCourante() const { return source_; }
  // A video (or picture series) is open in the window; nullptr: closed.
  void videoOuverte(TsourceImages* source);
  // The window closes: the tracking timer stops, a conversion is killed.
  void fermeture();
  // The window's Stop or Rewind: a tracking run ends (its timer stopped,
  // the frames tracked kept), the pointing stops (mode bsNone).
  void arret();
  // The window's selection of frames (its start and end buttons).
  void selectionChangee(int debut, int fin);

  // What the window provides: showing frame k, repainting, whether the
  // open file is the webcam's recording (then re-encoded at transfer).
  std::function<void(int k)> allerImage;
  std::function<void()> redessine;
  std::function<bool(const std::string& nom)> estCapture;
  // After a transfer (new document or new page): the shell shows it; the
  // window then hides.
  std::function<void(bool nouveauDocument)> apresTransfert;
  // The file chosen for a chronophotograph (empty: cancelled); a save
  // dialog by default.
  std::function<QString()> choixFichierChrono;

  // The commands, as the buttons run them.
  void MesureBtnClick(bool enfonce);
  void UndoBtnClick();
  void RazBtnClick();
  void AxesClick(int item);
  void ChronoPhotoBtnClick(bool enfonce);
  void KorvanelBtnClick();
  void EchelleEditExit();
  // The scale and axes a page was measured with, and its measurements,
  // shown again on the open video (nothing changes when none is open).
  void appliqueReperes(const TreperesVideo& r, const TmesuresPage& mesures = {});
  // Enter or Space while measuring: the point under the mouse (picture
  // pixels) is recorded.
  void pointClavier(QPointF pointImage);
  // The mouse pointer on the screen, read and moved by the window's keys
  // (QCursor by default; tests put their own).
  std::function<QPoint()> positionSouris;
  std::function<void(QPoint)> deplaceSouris;
  // The "AVI" settings the panel shows: points a frame, what is drawn,
  // "sens trigo", the uncertainty, the colours of the axes (entry 0) and of
  // points 1..5. Read when the window is made, written back when it closes.
  void appliqueReglages(const TreglagesVideo& r);
  void ecritReglages(TreglagesVideo& r) const;
  // One tick of the tracking timer.
  void pasSuivi();
  // Buttons, table and hint from the session.
  void majInterface();

  QPushButton* mesureBtn() const { return mesureBtn_; }
  QPushButton* korvanelBtn() const { return korvanelBtn_; }
  QPushButton* chronoBtn() const { return chronoBtn_; }
  QTableWidget* grille() const { return grille_; }
  QLineEdit* echelleEdit() const { return echelleEdit_; }
  QLabel* hint() const { return hint_; }
  QComboBox* couleurAxeCB() const { return couleurAxeCB_; }
  QComboBox* couleurPointsCB() const { return couleurPointsCB_; }
  QSpinBox* couleurPointsSE() const { return couleurPointsSE_; }
  QSpinBox* nbreSE() const { return nbreSE_; }
  QTimer* timerChrono() const { return timerChrono_; }
  TVideoChronoForm* fenetreChrono() const;
  TconversionCapture* conversion() const { return conversion_.get(); }
  int indexSauvegarde = 0;

signals:
  void transfere(bool nouveauDocument);

private:
  void finSuivi(const TsessionPointage::TfinSuivi& fin);
  void remplitGrille();
  void afficheCible();
  void reperesSurVideo();
  TreperesVideo reperesEnAttente_;  // shown once the video is open
  TmesuresPage mesuresEnAttente_;
  std::unique_ptr<TmesuresVideo> mesuresRS_;  // the correction object as the session's store
  TsessionPointage session_;
  TcalquePointage* calque_;
  TsourceImages* source_ = nullptr;
  QPushButton *mesureBtn_, *undoBtn_, *razBtn_, *chronoBtn_, *korvanelBtn_;
  QToolButton* razAxes_;
  QMenu* menuAxes_;
  QSpinBox *nbreSE_, *couleurPointsSE_, *incertitudeSE_, *nchronoSE_;
  QLineEdit* echelleEdit_;
  QComboBox *couleurAxeCB_, *couleurPointsCB_;
  QCheckBox *traceEchCB_, *origineMobileCB_, *altitudeCB_, *tracePointsCB_, *etiquetteCB_, *mesureAutoCB_;
  QTableWidget* grille_;
  QLabel* hint_;
  QLabel* cible_ = nullptr;  // the prompt over the picture while targets are clicked
  QTimer* timerChrono_;
  QPointer<TVideoChronoForm> chrono_;
  std::unique_ptr<TconversionCapture> conversion_;
  bool majEnCours_ = false;
};
