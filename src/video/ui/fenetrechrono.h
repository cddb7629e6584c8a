// The chronophotograph window ("Lecture de chronophotographie (position,
// angle)"): the picture with the origin, the scale segment and the pointed
// positions, the grid of times and coordinates, the tool bar (open, scale,
// pointing, reset, undo, delete, transfer, Python export). Its logic is
// TmodeleChrono's.
#pragma once
#include "video/chronophoto.h"
#include "video/ui/fenetreimage.h"

class TEchelleMecaBmpDlg;

class TChronoForm : public TImageForm {
  Q_OBJECT
public:
  explicit TChronoForm(QWidget* parent);
  ~TChronoForm() override;

  bool Charge(const QString& nom);
  bool EchelleBtnClick();
  void MesureBtnClick(bool enfonce);
  void RazBtnClick();
  void UndoBtnClick();
  void SupprBtnClick();
  bool KorvanelBtnClick();
  bool ExportePython(const QString& nom);
  void RemplitGrille();
  void SauveReglages();

  TmodeleChrono& coeur() { return coeur_; }
  TEchelleMecaBmpDlg* dialogue() const { return dialogue_; }
  std::function<bool(TEchelleMecaBmpDlg&)> montreDialogue;

  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *RazBtn, *UndoBtn, *SupprBtn, *KorvanelBtn, *PythonBtn, *ExiBtn;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  TmodeleChrono coeur_;
  TEchelleMecaBmpDlg* dialogue_;
  QComboBox *CouleurAxeCB, *CouleurPointsCB;
  QString oldStatus_;

  void prepare();
  void dessine(QPainter& p);
  void appui(QPointF pos);
  void deplacement(QPointF pos);
  void relache(QPointF pos, Qt::MouseButton b);
  bool touche(QKeyEvent* e);
  void majBoutonsPoints();
  void fixeMesure(bool enfonce);
  void prendNoms();
};
