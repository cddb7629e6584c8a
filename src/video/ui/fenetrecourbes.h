// The curve digitising window ("Lecture de courbes"): the picture with its
// three axis marks and the picked points, the value grid, the tool bar
// (open, scale, picking by hand, automatic tracking, reset, undo, delete,
// transfer, Python export). Its logic is TlectureCourbe's.
#pragma once
#include <QTimer>

#include "video/lecturecourbe.h"
#include "video/ui/fenetreimage.h"

class TEchelleBmpDlg;
class QLabel;

class TCourbesForm : public TImageForm {
  Q_OBJECT
public:
  explicit TCourbesForm(QWidget* parent);
  ~TCourbesForm() override;

  // Loads the picture (read in memory), then opens the scale dialog.
  bool Charge(const QString& nom);
  // The scale dialog, modal; true on OK.
  bool EchelleBtnClick();
  void MesureBtnClick(bool enfonce);
  void AutoBtnClick();
  void RazBtnClick();
  void UndoBtnClick();
  void SupprBtnClick();
  // "Traiter": the table to the document; the window then hides.
  bool KorvanelBtnClick();
  bool ExportePython(const QString& nom);
  void RemplitGrille();

  TlectureCourbe& coeur() { return coeur_; }
  TEchelleBmpDlg* dialogue() const { return dialogue_; }
  // How the scale dialog is shown (tests answer it without a loop).
  std::function<bool(TEchelleBmpDlg&)> montreDialogue;
  // Writes the settings (also done at close).
  void SauveReglages();

  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *AutoBtn, *RazBtn, *UndoBtn, *SupprBtn, *KorvanelBtn, *PythonBtn,
      *ExiBtn;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  TlectureCourbe coeur_;
  TEchelleBmpDlg* dialogue_;
  QComboBox *CouleurAxeCB, *CouleurPointsCB;
  QLabel* CouleurCibleP;
  QTimer timerMove_;
  QString oldStatus_;
  int penWidth_ = 0;

  void prepare();
  void dessine(QPainter& p);
  void appui(QPointF pos, Qt::MouseButton b);
  void deplacement(QPointF pos, Qt::MouseButtons boutons);
  void relache(QPointF pos, Qt::MouseButton b);
  bool touche(QKeyEvent* e);
  void majBoutonsPoints();
  void finSuivi();
  void fixeMesure(bool enfonce);
  void prendNoms();
};
