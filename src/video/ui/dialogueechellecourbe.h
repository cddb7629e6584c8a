// "Détermination de l'échelle" of curve digitising: names, units, values at
// the origin and the axis ends, logarithmic axes, polar coordinates,
// orthonormal axes. Its OK reads the pairs (video/lecturecourbe.h).
#pragma once
#include <QDialog>

#include "video/lecturecourbe.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TEchelleBmpDlg : public QDialog {
  Q_OBJECT
public:
  explicit TEchelleBmpDlg(QWidget* parent);
  // The fields from the scale (as each showing does).
  void Montre(const TechelleCourbe& e);
  // The scale the OK gives, into e; false with the French reason when the
  // fields cannot make a scale (e kept).
  bool Echelle(TechelleCourbe& e, std::string& erreur) const;
  // Names, units and meanings as typed (kept even after Cancel).
  TnomsCourbe Noms() const;
  void FixeNoms(const TnomsCourbe& n);

  QLineEdit *NomX, *NomY, *UniteX, *UniteY, *EditX0, *EditY0, *EditX, *EditY, *signifx, *signify;
  QCheckBox *logxcb, *logycb, *PolaireCB, *OrthoCB, *modifPointCB;
  QLabel *LabelX, *LabelY;

private:
  void majDisposition();
  QString oldUniteX;
};
