// The modelling panel of the variables graph window: the model text, the
// buttons "Ajuster" and the update button, "Tracé auto. ", ten parameter
// rows (five step buttons and the value edit each) and the report of the
// fit with a hint per line.
#pragma once
#include <QWidget>
#include <array>
#include <memory>

#include "graphwindow/graphevariab.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class TFgrapheVariab;

// The auto-repeat timer of the step buttons over a QTimer.
class TminuterieQt : public TminuterieRepetition {
public:
  explicit TminuterieQt(QTimer& t) : timer_(t) {}
  void demarre(int millisecondes) override;
  void arrete() override;

private:
  QTimer& timer_;
};

class TpanneauModele : public QWidget {
  Q_OBJECT
public:
  TpanneauModele(TFgrapheVariab& fenetre, QWidget* parent = nullptr);
  ~TpanneauModele() override;

  QPlainTextEdit* memoModele() const { return memoModele_; }
  QTextEdit* memoResultat() const { return memoResultat_; }
  QPushButton* ajusteBtn() const { return ajusteBtn_; }
  QPushButton* majBtn() const { return majBtn_; }
  QCheckBox* traceAutoCB() const { return traceAutoCB_; }
  QLabel* hintResultat() const { return hintResultat_; }
  // Row k (1..10): its step button b (0 "≪", 1 "<", 2 "≫", 3 ">", 4 "±")
  // and its value edit.
  QToolButton* bouton(int k, int b) const;
  QLineEdit* edit(int k) const;
  QWidget* ligne(int k) const;
  // The auto-repeat runs on this timer (tests give a fake one).
  void setMinuterie(TminuterieRepetition* m);
  TrepetitionParam& repetition() { return *repetition_; }

  // The model text from the core (end of a reading, a page's own model).
  void chargeMemo();
  // Parameter rows: names and values of the current page.
  void AfficheParametres();
  // The report lines with their colours and hints.
  void MajResultat();
  // Takes the typed value of row k when one is pending.
  void ValideParam(int k, bool maj);
  void validePendants();
  // Heights of the memo and the parameter rows for the panel's height.
  void DimensionnePanelModele();
  // After a compile: the memo shows the text as the compile left it
  // (trimmed), the faulty text of a compile error is selected and takes the
  // focus, the angle label follows model 1.
  void apresCompilation();
  // The edit of the current parameter row takes the focus, when a model is
  // defined and the rows are shown.
  void FocusParamCourant();
  // The modelling tool bar: "Options", "Angles" and the angle label.
  QToolBar* barreModele() const { return barreModele_; }
  // "Angles" on that bar.
  QAction* trigoBtn() const { return trigoBtn_; }
  QLabel* trigoLabel() const { return trigoLabel_; }

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void memoModeleChange();

  TFgrapheVariab& fenetre_;
  QGroupBox* memoGB_ = nullptr;
  QPlainTextEdit* memoModele_ = nullptr;
  QTextEdit* memoResultat_ = nullptr;
  QLabel* hintResultat_ = nullptr;
  QPushButton* ajusteBtn_ = nullptr;
  QPushButton* majBtn_ = nullptr;
  QCheckBox* traceAutoCB_ = nullptr;
  QWidget* panelAjuste_ = nullptr;
  std::array<QWidget*, MaxParametres + 1> lignes_{};
  std::array<QLabel*, MaxParametres + 1> noms_{};
  std::array<QLineEdit*, MaxParametres + 1> edits_{};
  std::array<std::array<QToolButton*, 5>, MaxParametres + 1> boutons_{};
  std::array<bool, MaxParametres + 1> valeurChange_{};
  QTimer* timer_ = nullptr;
  std::unique_ptr<TminuterieQt> minuterieQt_;
  std::unique_ptr<TrepetitionParam> repetition_;
  QToolButton* boutonTenu_ = nullptr;
  bool chargement_ = false;
  QToolBar* barreModele_ = nullptr;
  QLabel* trigoLabel_ = nullptr;
  QAction* trigoBtn_ = nullptr;
  int paramEditCourant_ = 1;
  void majAngles();
};
