// "&Imprimer" of the main window (TPrintDlg): what to print, the header,
// the printer and the number of copies; the choices kept in [Impression]
// of the user's settings file.
#pragma once
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include <functional>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPrinter;
class QSpinBox;
class TchoixExportQt;

class TPrintDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPrintDlg(QWidget* parent = nullptr);
  ~TPrintDlg() override;

  // Prints on the printer (a PDF file in the tests); false after an error
  // (shown). The current page, the data window's table and the number of
  // copies are given back in every case.
  bool Imprime(QPrinter& imprimante);
  // The print preview of the same printout.
  void Apercu();
  // The run's printer (ImprimanteCourante), the one of every printout.
  QPrinter& imprimante();
  // "&Imprimer": asks for a destination first when the printer has none (no
  // printer installed: a PDF file without a name), and again when its PDF
  // file exists and is not to be replaced (RemplacementPermis), then prints
  // on it.
  bool ImprimeSurImprimante();
  // The destination box ("Param. imprimante"); false when abandoned.
  std::function<bool(QPrinter&)> choixDestination;

  TchoixExportQt* choix() const { return choix_; }
  QLineEdit* entete() const { return entete_; }
  QCheckBox* date() const { return date_; }
  QCheckBox* nomFichier() const { return nomFichier_; }
  // The [Impression] keys written (FormDeactivate).
  void EcritReglages();

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  TchoixExportQt* choix_;
  QCheckBox *date_, *nomFichier_, *grille_;
  QLineEdit* entete_;
  QSpinBox* copies_;
  QLabel* copiesLabel_;
  QComboBox* imprimantes_;
  // The fourteen choices as last read or written.
  std::array<bool, 14> cles_{};
  // The analysis windows' groups offered at the last showing, in order.
  std::vector<std::string> groupes_;
};

TPrintDlg& PrintDlg(QWidget* parent);
// The maximum number of copies ([Impression] MaxCopies of the settings).
extern int MaxCopies;
void FixeMaxCopies(int n);
