// The parameters graph window (TfgrapheParam, "Graphe des paramètres"): the
// graph of one point per page with its tool bar and row of quantity
// buttons, and the modelling panel (model text, parameter rows with their
// steps, fit, results). A thin Qt class over TgrapheParam.
#pragma once
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "analysis/grapheparam.h"
#include "graph/ui/vuegraphekor.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class TChoixModeleGlbDlg;
class TOptionsAffModeleDlg;
class TactionsGraphe;
class TfgrapheParam;

// The paint box: the shared graph view over the window's core, which holds
// the mouse tools; the crosshair's values drawn over it.
class TvueGrapheParam : public TvueGrapheKor {
  Q_OBJECT
public:
  explicit TvueGrapheParam(TfgrapheParam& fenetre);
  int peintures = 0;
  // Where the local menu was asked for.
  QPoint positionMenu() const { return positionMenu_; }

protected:
  TgrapheKor* grapheVue() override;
  bool avantPeinture() override;
  void avantDessin(TgrapheKor& g) override;
  void dessine(TgrapheKor& g) override;
  void apresPeinture() override;
  void peintDessus(QPainter& p) override;
  void presse(TboutonSouris bouton, const TetatSouris& e, int x, int y) override;
  void deplace(const TetatSouris& e, int x, int y) override;
  void relache(TboutonSouris bouton, const TetatSouris& e, int x, int y) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  TfgrapheParam& fenetre_;
  QPoint reticule_{-1, -1};
  QPoint positionMenu_;
};

class TfgrapheParam : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TfgrapheParam(QWidget* parent = nullptr);
  ~TfgrapheParam() override;

  TgrapheParam& coeur() { return *coeur_; }
  void WMKorMaj(const TWMKorMessage& message) override;
  // The model box shown in the decimal separator now chosen.
  void ChangeSeparateur(char ancien) override;
  void repeint();

  // ---- Controls ----
  TvueGrapheParam* PaintBox = nullptr;
  // The graph built from the document now, painted or not (a printout or
  // an export takes it).
  void ConstruitPourExport();
  QToolBar* ToolBarGr = nullptr;
  QToolBar* ToolBarGrandeurs = nullptr;
  QSlider* TempsTB = nullptr;
  QAction* ZoomAvantBtn = nullptr;
  QAction* ZoomArriereBtn = nullptr;
  QAction* ZoomAutoBtn = nullptr;
  QAction* ZoomManuelBtn = nullptr;
  QAction* CordonneesBtn = nullptr;
  QAction* CoordonneesItem = nullptr;  // Alt+C
  QAction* SupprReticule = nullptr;
  QAction* ModifierDessinItem = nullptr;
  QAction* SupprimerDessinItem = nullptr;
  QAction* AddModeleItem = nullptr;
  QMenu* MenuLocal = nullptr;
  QToolButton* OptModeleBtn = nullptr;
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
  // The mouse tool (CurseurMenu).
  enum Toutil { outilSelect, outilTexte, outilLigne, outilGomme, outilReticule };
  QToolButton* CurseurBtn = nullptr;
  void ChoisitOutil(Toutil o);

  // ---- Commands ----
  void Ajuste();
  void ValideModele();       // WM_Calcul 1
  void Recalcule();          // WM_Calcul 4
  void AffichePanelModele(bool visible);
  void ModifieParam(int k, double facteur);
  void MajBoutonsGrandeurs();
  void MajAbscisse();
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
  // "Modèle en titre du graphe": the display options, then the title.
  void AddModeleItemClick();
  // "&Coordonnées" (Alt+C, "Axes") and "Manuel".
  void CoordonneesItemClick();
  void ZoomManuelItemClick();
  // The "Manuel" button down while the scale is imposed, with its hint.
  void MajBoutonEchelle();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A closed window no longer holds the document's settings.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  std::unique_ptr<TgrapheParam> coeur_;
  // The panel opened at the end of a document's reading: the pages the
  // document took stay as they were.
  bool panneauDuDocument_ = false;
  TChoixModeleGlbDlg* choixModele_ = nullptr;
  // The abscissa list of the quantities' tool bar, made again with it.
  QPointer<QComboBox> abscisseCB_;
  TOptionsAffModeleDlg* optionsAff_ = nullptr;
  void creeMenuLocal(QMenu* outils);
  TactionsGraphe* actionsGraphe_ = nullptr;
  bool memoEnCours_ = false;
  void creeOutils();
  QWidget* creePanneau();
  // The configuration's modules: print buttons, "Modèle" (predefined
  // models), "Méthode du chi2" (advanced functions).
  void AppliqueModules();
  void memoVersCoeur();
  void coeurVersMemo();
};
