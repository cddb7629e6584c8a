// The Python tab of the data window: the script, the console (stdout and
// stderr of the script, tracebacks), the names to insert, the version, and
// "Calculer" / "Stop". The script runs only on "Calculer"; "Stop" raises
// KeyboardInterrupt in it and ends it a second later if it still runs. The
// console keeps the last megabyte of the output.
#pragma once
#include <QWidget>
#include <memory>

#include "exports/scriptpython.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TongletPython : public QWidget {
  Q_OBJECT
public:
  explicit TongletPython(QWidget* parent = nullptr);
  ~TongletPython() override;

  // The tab shown: the interpreter started when needed, the script and the
  // names shown again.
  void Affiche();
  // "Calculer"; false when nothing ran or the script failed.
  bool CalcPythonBtnClick();
  void StopBtnClick();
  // "Chemins Lib, DLL": the interpreter's library and module folders in the
  // console.
  void PythonDllBtnClick();
  bool disponible() const { return moteur_ != nullptr; }
  TpythonKorvanel& python() { return python_; }

  QPlainTextEdit* source() const { return source_; }
  QPlainTextEdit* console() const { return console_; }
  QLabel* versionLabel() const { return versionLabel_; }
  QPushButton* calculer() const { return calculer_; }
  QPushButton* stop() const { return stop_; }

private:
  void majListe();
  // The console holds the last TailleConsolePython bytes of what was
  // written, earlier output dropped and said so, its lines cut at
  // LongueurLigneConsole bytes.
  void ecritConsole(const std::string& t, std::uint64_t perdus);
  // A line of its own, as QPlainTextEdit::appendPlainText puts it.
  void ajouteLigneConsole(const std::string& ligne);
  // Empties the console and forgets what it held.
  void effaceConsole();
  TsortieBornee texteConsole_;
  std::size_t colonneConsole_ = 0;  // bytes of the console's last line
  std::unique_ptr<TmoteurPython> moteur_;
  bool essaye_ = false;
  bool enCours_ = false;
  TpythonKorvanel python_;
  QPlainTextEdit *source_, *console_;
  QListWidget* liste_;
  QComboBox* versions_;
  QLabel* versionLabel_;
  QPushButton *calculer_, *stop_;
};
