// "Aide configuration Korvanel": the help text in a read-only memo and OK.
#pragma once
#include <QDialog>
#include <string>

class QPlainTextEdit;

class TAideDlg : public QDialog {
public:
  enum class Sujet { configuration, couleurs };
  // machine: the machine-wide file named in the configuration's help.
  explicit TAideDlg(QWidget* parent, Sujet sujet = Sujet::configuration, const std::string& machine = {});
  QPlainTextEdit* Memo;
};
