// The curve digitising window ("Lecture de courbes"): the picture with its
// three axis marks and the picked points, the value grid, the tool bar
// (open, scale, picking by hand, automatic tracking, reset, undo, delete,
// transfer, Python export). Its logic is TlectureCourbe's.
#pragma once
#include <QPointer>

#include "video/lecturecourbe.h"
#include "video/ui/fenetrelecture.h"

class TEchelleBmpDlg;
class QLabel;
class QMessageBox;

class TCourbesForm : public TLectureImageForm {
  Q_OBJECT
public:
  explicit TCourbesForm(QWidget* parent);
  ~TCourbesForm() override;

  bool EchelleBtnClick() override;
  void AutoBtnClick();
  bool KorvanelBtnClick() override;
  void RemplitGrille() override;

  TlectureCourbe& coeur() { return coeur_; }
  TEchelleBmpDlg* dialogue() const { return dialogue_; }
  // How the scale dialog is shown (tests answer it without a loop).
  std::function<bool(TEchelleBmpDlg&)> montreDialogue;

  QToolButton* AutoBtn;

protected:
  void prendNoms() override;
  void reglagesDuDialogue() override;
  void imageChargee() override;
  void dessine(QPainter& p) override;
  // Tracking: the swatch follows the pointer until the target click, then
  // the buttons come back.
  void deplacementPropre(QPointF pos) override;
  void finSuivi() override;
  QString bulleRepere(int k) const override;
  int rayonLoupe() const override;

private:
  TlectureCourbe coeur_;
  TEchelleBmpDlg* dialogue_;
  QLabel* CouleurCibleP;
  // "Sélectionnez la couleur de la courbe", shown while a target is chosen.
  QPointer<QMessageBox> messageCible_;
  int penWidth_ = 0;
};
