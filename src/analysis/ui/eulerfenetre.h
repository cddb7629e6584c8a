// The Euler-method fitting window ("Ajustement de données expérimentales
// par la méthode d'Euler"): the model text with its insertion buttons and
// step count, the initial-value and parameter panels tuned by hand, the
// results, and the graph of the data with the recurrence's curve and the
// previous one. A thin Qt class over TgrapheEuler (analysis/euler.h): the
// core's posted messages run from a zero timer, and an EEulerError or any
// other error of the core stops at this window as a French message.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "graph/ui/vuegraphekor.h"
#include "analysis/euler.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class TFcoordonneesEuler;
class TFgrapheEuler;
class TactionsGraphe;

// The paint box of the window's graph, on the shared graph view; the zoom
// band is the shared one.
class TvueEuler : public TvueGrapheKor {
  Q_OBJECT
public:
  TvueEuler(TFgrapheEuler& fenetre, QWidget* parent);
  int dessins() const { return nbreDessins(); }

protected:
  TgrapheKor* grapheVue() override;
  bool avantPeinture() override;
  void dessine(TgrapheKor& g) override;
  void apresPeinture() override;
  void presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;
  void deplace(const TetatSouris& etat, int x, int y) override;
  void relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;

private:
  TFgrapheEuler& fenetre_;
  ToutilsVue outils_;
  bool dessine_ = false;
};

class TFgrapheEuler : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFgrapheEuler(QWidget* parent = nullptr);
  ~TFgrapheEuler() override;

  TgrapheEuler& coeur() { return *coeur_; }
  void WMKorMaj(const TWMKorMessage& message) override;
  // The model box shown in the decimal separator now chosen.
  void ChangeSeparateur(char ancien) override;

  // Runs the core's waiting messages now (the zero timer does it too); an
  // error of the core is shown, never passed on.
  void traiteMessages();
  // Controls from the core: panels, labels, memo, results, update button.
  void rafraichit();
  void setImpressionPermise(bool b);
  // Asked again at each MajMenus (the module permissions belong to the shell).
  std::function<bool()> impressionPermise;

  // ---- Controls (tests) ----
  QPlainTextEdit* memoModele() const { return memoModele_; }
  QTextEdit* memoResultat() const { return memoResultat_; }
  QPushButton* majBtn() const { return majBtn_; }
  // Panel n (1..3 initial values, 4..6 parameters), its button b (0 "<<",
  // 1 "<", 2 ">>", 3 ">", 4 "±", 5 "0") and its edit.
  QGroupBox* panneau(int n) const { return panneaux_[static_cast<std::size_t>(n)].boite; }
  QToolButton* bouton(int n, int b) const;
  QLineEdit* edit(int n) const { return panneaux_[static_cast<std::size_t>(n)].edit; }
  QToolButton* npasMoins() const { return npasMoins_; }
  QToolButton* npasPlus() const { return npasPlus_; }
  QLabel* deltatLabel() const { return deltatLabel_; }
  QLabel* nbrePasLabel() const { return nbrePasLabel_; }
  TvueEuler* vue() const { return vue_; }
  QAction* imprimeBtn() const { return imprimeBtn_; }
  TFcoordonneesEuler* dialogueCoordonnees() const { return coordonnees_; }

  // ---- Commands ----
  void CoordonneesItemClick();
  void ZoomAvantItemClick();
  void ZoomAutoItemClick();
  // The printout: after "Impression du graphe" is confirmed, the print
  // dialog; false when nothing was printed.
  bool Imprime();
  // Copy, save and print of the graph, in the tool bar and the local menu.
  TactionsGraphe& actionsGraphe() { return *actionsGraphe_; }
  void apresPeinture();

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;
  bool event(QEvent* e) override;
  // While the pointer lies over the graph: the arrows move it by a pixel,
  // Page Up and Page Down by ten to the left and right; Ctrl+Break puts
  // the selection tool back.
  void keyPressEvent(QKeyEvent* e) override;

private:
  struct Tpanneau {
    QGroupBox* boite = nullptr;
    std::array<QToolButton*, 6> boutons{};
    QLineEdit* edit = nullptr;
    bool change = false;
  };
  void creePanneau(int n, const char* nom, QWidget* parent);
  void valide(int n, bool maj);
  void insere(const QString& texte);
  void chargeMemo();
  void memoChange();
  void reveille();

  std::unique_ptr<TgrapheEuler> coeur_;
  QPlainTextEdit* memoModele_ = nullptr;
  QTextEdit* memoResultat_ = nullptr;
  QPushButton* majBtn_ = nullptr;
  QLabel* nbrePasLabel_ = nullptr;
  QLabel* deltatLabel_ = nullptr;
  QLabel* headerXY_ = nullptr;
  QToolButton* npasMoins_ = nullptr;
  QToolButton* npasPlus_ = nullptr;
  QToolButton* deltatBtn_ = nullptr;
  QToolButton* varBtn_ = nullptr;
  QToolButton* tBtn_ = nullptr;
  QWidget* panelAjuste_ = nullptr;
  std::array<Tpanneau, PanneauxInitiaux + PanneauxParametres + 1> panneaux_;
  TvueEuler* vue_ = nullptr;
  QAction* imprimeBtn_ = nullptr;
  TactionsGraphe* actionsGraphe_ = nullptr;
  QTimer* majTimer_ = nullptr;
  TFcoordonneesEuler* coordonnees_ = nullptr;
  bool majModelePermis_ = true;
  bool reveilPrevu_ = false;
  bool clignote_ = false;
  bool lettre_ = false;
  int oldKey_ = 0;
};
