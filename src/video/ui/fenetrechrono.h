// The chronophotograph window ("Lecture de chronophotographie (position,
// angle)"): the picture with the origin, the scale segment and the pointed
// positions, the grid of times and coordinates, the tool bar (open, scale,
// pointing, reset, undo, delete, transfer, Python export). Its logic is
// TmodeleChrono's.
#pragma once
#include "video/chronophoto.h"
#include "video/ui/fenetreimage.h"

class TdialogueEchelleChrono;

class TfenetreChrono : public TfenetreImage {
  Q_OBJECT
public:
  explicit TfenetreChrono(QWidget* parent);
  ~TfenetreChrono() override;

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
  TdialogueEchelleChrono* dialogue() const { return dialogue_; }
  std::function<bool(TdialogueEchelleChrono&)> montreDialogue;

  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *RazBtn, *UndoBtn, *SupprBtn, *KorvanelBtn, *PythonBtn, *ExiBtn;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  TmodeleChrono coeur_;
  TdialogueEchelleChrono* dialogue_;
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
