// The statistics window (TFstatistique, "Statistique"): the histogram with
// its overlays and lines, the summary and class tables, the studied
// quantity's list, the eraser; a thin Qt class over Tstatistique.
#pragma once
#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>

#include "graph/ui/vuegraphekor.h"
#include "analysis/statistique.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolBar;
class TFstatistique;
class TStatOptDlg;
class TactionsGraphe;
class Tdessin;

// The paint box, on the shared graph view: the marked value's circle and
// the "not defined" message are its overlays; the eraser's band is the
// shared one.
class TvueStatistique : public TvueGrapheKor {
  Q_OBJECT
public:
  explicit TvueStatistique(TFstatistique& fenetre);

protected:
  TgrapheKor* grapheVue() override;
  bool avantPeinture() override;
  void peintDessus(QPainter& p) override;
  void presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;
  void deplace(const TetatSouris& etat, int x, int y) override;
  void relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;

private:
  TFstatistique& fenetre_;
  ToutilsVue outils_;
};

class TFstatistique : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFstatistique(QWidget* parent = nullptr);
  ~TFstatistique() override;
  Tstatistique& coeur() { return *coeur_; }
  // The graph and tables built from the document now, painted or not (a
  // printout or an export takes them).
  void ConstruitPourExport();
  void WMKorMaj(const TWMKorMessage& message) override;
  void repeint();
  // After each rebuilding: caption, tables and the name list.
  void majControles();
  // The options dialog; true on OK.
  bool Options();
  // After "Impression du graphe", the print dialog, then the graph and, on
  // a second confirmation, the two tables; false when nothing was printed.
  bool Imprime();
  // "Copier": the summary table as rich text, headed by the studied name.
  void CopierTableau();
  // Copy, save and print of the graph, in the tool bar and the local menu.
  TactionsGraphe& actionsGraphe() { return *actionsGraphe_; }

  TvueStatistique* PaintBoxStat = nullptr;
  QToolBar* barre = nullptr;
  QAction* SelectBtn = nullptr;
  QAction* GommeBtn = nullptr;
  QAction* TexteBtn = nullptr;
  QAction* OptionsBtn = nullptr;
  QAction* GridBtn = nullptr;
  QAction* CopyBtn = nullptr;
  QAction* CopierBtn = nullptr;
  QAction* SaveGrapheBtn = nullptr;
  QAction* ImprimeBtn = nullptr;
  QAction* EchelleBtn = nullptr;
  QWidget* EchellePanel = nullptr;
  QLabel *XLabel = nullptr, *YLabel = nullptr;
  std::array<QLineEdit*, 4> editsEchelle{};  // miniXedit, maxiXEdit, miniYEdit, MaxiYEdit
  QWidget* PanelValeurs = nullptr;
  QTableWidget* StatGrid = nullptr;
  QTableWidget* DistGrid = nullptr;
  QComboBox* ListeNom = nullptr;
  TStatOptDlg* optionsDlg = nullptr;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A closed window no longer holds the document's settings.
  void closeEvent(QCloseEvent* e) override;

private:
  std::unique_ptr<Tstatistique> coeur_;
  TactionsGraphe* actionsGraphe_ = nullptr;
  bool majListe_ = false;
};
