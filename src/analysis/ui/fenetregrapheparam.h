// The parameters graph window (TfgrapheParam, "Graphe des paramètres"): the
// graph of one point per page with its tool bar and row of quantity
// buttons, and the modelling panel (model text, parameter rows with their
// steps, fit, results). A thin Qt class over TgrapheParam.
#pragma once
#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>

#include "analysis/grapheparam.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRubberBand;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class TChoixModeleGlbDlg;
class TactionsGraphe;
class TFgrapheParam;

// The paint box: draws the graph, toggles pages by double click, zooms.
class TvueGrapheParam : public QWidget {
  Q_OBJECT
public:
  explicit TvueGrapheParam(TFgrapheParam& fenetre);
  int peintures = 0;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
  TFgrapheParam& fenetre_;
  QRubberBand* bande_ = nullptr;
  QPoint origine_;
  QPoint reticule_{-1, -1};
};

class TFgrapheParam : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFgrapheParam(QWidget* parent = nullptr);
  ~TFgrapheParam() override;

  TgrapheParam& coeur() { return *coeur_; }
  void WMKorMaj(const TWMKorMessage& message) override;
  void repeint();

  // ---- Controls ----
  TvueGrapheParam* PaintBox = nullptr;
  QToolBar* ToolBarGr = nullptr;
  QToolBar* ToolBarGrandeurs = nullptr;
  QSlider* TempsTB = nullptr;
  QAction* ZoomAvantBtn = nullptr;
  QAction* ZoomArriereBtn = nullptr;
  QAction* ZoomAutoBtn = nullptr;
  QAction* IdentPagesItem = nullptr;
  QAction* CopierBtn = nullptr;
  QAction* ImprimeBtn = nullptr;
  QAction* EnregistrerGrapheItem = nullptr;
  QAction* ModelisationBtn = nullptr;
  QSplitter* SplitterModele = nullptr;
  QWidget* PanelModele = nullptr;
  QPlainTextEdit* MemoModele = nullptr;
  QPushButton* AjusteBtn = nullptr;
  QPushButton* MajBtn = nullptr;
  QPushButton* ModeLinBtn = nullptr;
  QPushButton* PagesBtn = nullptr;
  QPushButton* TitreModeleBtn = nullptr;
  QCheckBox* TraceAutoCB = nullptr;
  QCheckBox* Chi2CB = nullptr;
  QLabel* LabelErreur = nullptr;
  QListWidget* memoResultat = nullptr;
  struct TrangeeParam {
    QWidget* panel = nullptr;
    QLabel* nom = nullptr;
    QLineEdit* edit = nullptr;
  };
  std::array<TrangeeParam, 9> rangees;  // 1..8
  bool zoomActif = false;
  // The mouse tool (CurseurMenu).
  enum Toutil { outilSelect, outilTexte, outilLigne, outilGomme, outilReticule };
  Toutil outil = outilSelect;
  QToolButton* CurseurBtn = nullptr;
  void ChoisitOutil(Toutil o);

  // ---- Commands ----
  void Ajuste();
  void ValideModele();       // WM_Calcul 1
  void Recalcule();          // WM_Calcul 4
  void AffichePanelModele(bool visible);
  void ModifieParam(int k, double facteur);
  void MajBoutonsGrandeurs();
  // The abscissa of every ordinate slot.
  void ChoisitAbscisse(const std::string& nom);
  void MajParametres();
  void MajResultat();
  void ChoixModele();
  // After "Impression du graphe", the print dialog, then in portrait the
  // graph and, when the panel is open, the model and results lines. False
  // when nothing was printed.
  bool Imprime();
  // Copy, save and print of the graph, in the tool bar and the local menu.
  TactionsGraphe& actionsGraphe() { return *actionsGraphe_; }
  // "Titre": a framed text annotation of the model lines at the top.
  void TitreModele();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A closed window no longer holds the document's settings.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  std::unique_ptr<TgrapheParam> coeur_;
  TChoixModeleGlbDlg* choixModele_ = nullptr;
  TactionsGraphe* actionsGraphe_ = nullptr;
  bool memoEnCours_ = false;
  void creeOutils();
  QWidget* creePanneau();
  void memoVersCoeur();
  void coeurVersMemo();
};
