// The configuration program's window ("Options de Korvanel"): nine tabs of
// options bound to the keys of TconfigSettings, and the buttons
// "&Configure" (both files written), "&Libère" (the machine-wide file
// deleted) and "&Abandon".
#pragma once
#include <QDialog>
#include <string>

#include "config/configsettings.h"

class QListWidget;
class QTabWidget;
class QLabel;
class QLineEdit;
class QBoxLayout;
class QButtonGroup;
class QSpinBox;

class TCfgOptionsDlg : public QDialog {
  Q_OBJECT
public:
  // machine: the machine-wide file written; lu: the one read at start.
  TCfgOptionsDlg(const std::string& machine, const std::string& lu, const std::string& utilisateur,
                 QWidget* parent = nullptr);

  TconfigSettings& reglages() { return s_; }
  QTabWidget* onglets() const { return onglets_; }
  QListWidget* modules() const { return modules_; }
  QListWidget* acquisitions() const { return acquisitions_; }

  bool Configure();
  bool Libere();
  // The controls show the settings again.
  void charge();

protected:
  bool event(QEvent* e) override;

private:
  // Controls bound to a key; each change goes to the settings at once.
  // The spin box and the button group made are returned.
  void caseCle(QBoxLayout* l, const char* texte, const char* section, const char* cle, bool inverse = false);
  QSpinBox* spinCle(QBoxLayout* l, const char* texte, const char* section, const char* cle, int mini, int maxi);
  QButtonGroup* radioCle(QBoxLayout* l, const char* titre, std::initializer_list<const char*> choix, const char* section,
                const char* cle, int premier);
  void couleurCle(QBoxLayout* l, const char* texte, const char* section, const char* cle);
  void majModules();
  void majAcquisitions();
  // The sample shows the graph font at the screen size chosen.
  void majEchantillon();

  TconfigSettings s_;
  std::string machine_, utilisateur_;
  QTabWidget* onglets_ = nullptr;
  QListWidget* modules_ = nullptr;
  QListWidget* acquisitions_ = nullptr;
  QLabel* derivee_ = nullptr;
  QLabel* bulle_ = nullptr;  // status panel
  QLineEdit* echantillon_ = nullptr;
  std::vector<std::function<void()>> charges_;
};
