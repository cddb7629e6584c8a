// The quantity properties dialog "Grandeurs": name, unit, comment, display
// format and precision, uncertainty expressions, fill by expression,
// freezing and the imposed graph unit of one quantity. The rules are the
// core's (TproprietesGrandeur); the calculation sheet it may change is the
// data window's memo.
#pragma once
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "datawindow/proprietesgrandeur.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TModifDlg : public QDialog {
  Q_OBJECT
public:
  // lireMemo / ecrireMemo: the calculation sheet (empty functions: none).
  explicit TModifDlg(QWidget* parent = nullptr);

  // Sets the quantity and fills the fields (FormActivate).
  void Prepare(int index, Tgrandeur* g = nullptr);
  TproprietesGrandeur proprietes;
  std::function<std::vector<std::string>()> lireMemo;
  std::function<void(const std::vector<std::string>&)> ecrireMemo;
  bool modification() const { return proprietes.modification; }

  QLineEdit *EditNom, *EditUnite, *EditComm, *EditIncertitude, *EditIncertitude_TypeB, *ExpressionEdit,
      *EditUniteGraphe;
  QLabel *GenreLabel, *LabelPrecision;
  QComboBox* PrecisionCB;
  QSpinBox* PrecisionSE;
  QCheckBox *AffSignifCB, *CalculVersExpCB, *UniteGrapheImposeeCB;
  QPushButton* RazIncertitudeBtn;
  QGroupBox *CalculExpGB, *IncertitudeGB;

  void accept() override;

private:
  void PrecisionCBChange();
};
