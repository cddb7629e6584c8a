// "Exporter Latex" (TLatexDlg): what goes into the LaTeX document, its
// title, and the TeX editor started on the file once written.
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class TchoixExportQt;

class TLatexDlg : public QDialog {
  Q_OBJECT
public:
  explicit TLatexDlg(QWidget* parent = nullptr);
  ~TLatexDlg() override;

  // The editor's path ([Latex] Editor; "texmaker" found on the PATH by
  // default).
  QString LatexEditor;
  // Builds and writes the document F, then starts the editor when asked;
  // false when the file could not be written (shown).
  bool ExporteLatex(const QString& F);

  TchoixExportQt* choix() const { return choix_; }
  QLineEdit* entete() const { return entete_; }
  QCheckBox* lanceEditeur() const { return lanceEditeur_; }
  // The editor chosen with the browse button (an executable file); false
  // (shown) for a file that cannot be run.
  bool choisitEditeur(const QString& chemin);

protected:
  void showEvent(QShowEvent* e) override;

private:
  void enregistrer();
  TchoixExportQt* choix_;
  QLineEdit* entete_;
  QLineEdit* editeur_;
  QCheckBox* lanceEditeur_;
};

// The program's dialog (created on first use and kept).
TLatexDlg& LatexDlg(QWidget* parent);
