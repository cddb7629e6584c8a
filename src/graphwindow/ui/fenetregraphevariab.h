// The variables graph window ("Graphe"): an MDI child holding up to three
// graph views beside the modelling panel, which a QSplitter folds away. The
// window's logic is its core (graphwindow/graphevariab.h); this class holds
// the widgets, posts the fits to itself, shows the messages of a paint once
// the paint is over and takes its function keys.
#pragma once
#include <QWidget>
#include <array>
#include <memory>

#include "graphwindow/graphevariab.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QPainter;
class QPrinter;
class QSplitter;
class QToolBar;
class QComboBox;
class TpanneauModele;
class TvueGraphe;
class TOptionsAffModeleDlg;
class TcommandesModeleGr;

class TFgrapheVariab : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFgrapheVariab(QWidget* parent = nullptr);
  ~TFgrapheVariab() override;

  TgrapheVariab& coeur() { return coeur_; }
  TpanneauModele& panneau() { return *panneau_; }
  TvueGraphe& vue(int i) { return *vues_[static_cast<std::size_t>(i)]; }
  QSplitter& splitter() { return *splitter_; }
  QAction* action(const char* nom) const;

  // TrecepteurMaj
  void WMKorMaj(const TWMKorMessage& message) override;

  // Unfolds (true) or folds the modelling panel.
  void AffichePanelModele(bool visible);
  bool panneauVisible() const;
  // WM_Calcul posted to the window itself.
  void posteCalcul(int code);
  // Posts the templates' first estimates for the current page (WM_InitModele).
  void posteInitModele();
  // The fit of the "Ajuster" button (F3): a typed value taken, then fitted.
  void AjusteBtnClick();
  // "Modèle en titre du graphe": the display options dialog, then the title.
  void addModeleItemClick();
  // Layout of one graph, a second beside or below.
  void DeuxGraphes(TnbreGraphe n);
  // The mouse tool of the graphs.
  void SetCurseur(Tcurseur outil);
  // Back to automatic scaling of the current graph.
  void ZoomAutoItemClick();
  // "Coord." (Alt+C, a double click on a title): the coordinates dialog of
  // the current graph.
  void CoordonneesItemClick();
  // "Manuel" (a double click on an axis): the manual scale dialog.
  void ZoomManuelItemClick();
  void CopierItemClick();
  // Prints the visible graphs one below the other from bas (printer
  // pixels), 0.9 of the page each in landscape, 0.32 in portrait; false at
  // the first failure (shown by the graph printing with its reason).
  bool ImprimerGraphe(QPrinter& imprimante, QPainter& p, int& bas, int marge, bool monochrome);
  // Format of "Copier gr." (the shell sets it from its settings).
  TgrapheClipBoard formatCopie = gcPng;
  // The current graph (the last one clicked).
  int indexGrCourant() const { return coeur_.indexGrCourant; }
  // "&Imprimer modélisation": after "Impression de la modélisation", graph 1
  // on 43 % of a portrait page, then "Modélisation", the model text and the
  // results of the current page (of every active page when pages are
  // superposed). A failure is shown with its reason ("Impossible
  // d'imprimer : "); false then.
  bool ImprModeleBtnClick(QPrinter& imprimante);
  // The pointer moved to p in the current graph (keys): the mouse position
  // set, or a move sent to the graph where the platform refuses it.
  void DeplacePointeur(const QPoint& p);
  // Predefined models and fit bounds of graph 1, its axes filled in first.
  TcommandesModeleGr& commandesModele();
  // "Bornes de ..." / "Bornes et nouveau modèle": the next rectangle of the
  // bounds tool sets the bounds of model b.
  void BornesClick(int b);
  // "RàZ des bornes".
  void RazBornesClick();
  // Messages of a paint, shown once after it through the event loop.
  void messagesApresPeinture(const std::vector<std::string>& messages);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  bool toucheAcceptee(int touche) const;
  void executeTouche(int touche);
  void majBoutonsOrdonnees();
  void appliqueEffets();

  TgrapheVariab coeur_;
  QSplitter* splitter_ = nullptr;
  TpanneauModele* panneau_ = nullptr;
  std::array<TvueGraphe*, 4> vues_{};
  QToolBar* outils_ = nullptr;
  QToolBar* ordonnees_ = nullptr;
  QComboBox* abscisseCB_ = nullptr;
  int largeurPanneau_ = 300;
  TOptionsAffModeleDlg* optionsAffModele_ = nullptr;
  void construitMenusModele();
  struct SupprimeCommandes {
    void operator()(TcommandesModeleGr* c) const;
  };
  std::unique_ptr<TcommandesModeleGr, SupprimeCommandes> commandes_;
};
