// The chronophotograph window ("Lecture de chronophotographie (position,
// angle)"): the picture with the origin, the scale segment and the pointed
// positions, the grid of times and coordinates, the tool bar (open, scale,
// pointing, reset, undo, delete, transfer, Python export). Its logic is
// TmodeleChrono's.
#pragma once
#include "video/chronophoto.h"
#include "video/ui/fenetrelecture.h"

class TEchelleMecaBmpDlg;

class TChronoForm : public TLectureImageForm {
  Q_OBJECT
public:
  explicit TChronoForm(QWidget* parent);
  ~TChronoForm() override;

  bool EchelleBtnClick() override;
  bool KorvanelBtnClick() override;
  void RemplitGrille() override;

  TmodeleChrono& coeur() { return coeur_; }
  TEchelleMecaBmpDlg* dialogue() const { return dialogue_; }
  std::function<bool(TEchelleMecaBmpDlg&)> montreDialogue;

protected:
  void prendNoms() override;
  void reglagesDuDialogue() override;
  void imageChargee() override;
  void dessine(QPainter& p) override;
  QString bulleRepere(int k) const override;
  int rayonLoupe() const override;

private:
  TmodeleChrono coeur_;
  TEchelleMecaBmpDlg* dialogue_;
};
