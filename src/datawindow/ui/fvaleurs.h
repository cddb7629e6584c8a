// The data window "Grandeurs": an MDI child with the tabs "Paramètres"
// (parameter grids), "Tableau" (value table) and "Expressions" (calculation
// sheet, side panel, function palette and the simulation box). Widgets,
// events and painting only; every rule is in the core (TvaleursCoeur).
// It is the document's data window (TinterfaceValeurs) and receives the
// update codes first (TrecepteurMaj).
#pragma once
#include <QPoint>
#include <QWidget>

#include <functional>

#include "datawindow/fenetrevaleurs.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class Tgrandeur;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;
class QToolBar;
class TmodeleGrille;

class TFValeurs : public QWidget, public TinterfaceValeurs, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFValeurs(QWidget* parent = nullptr);
  ~TFValeurs() override;

  TvaleursCoeur& coeur() { return coeur_; }

  // TrecepteurMaj
  void WMKorMaj(const TWMKorMessage& message) override;
  bool estFenetreDonnees() const override { return true; }
  // WM_Calcul, posted: handled once the event loop runs.
  void PosteCalcul(int code);
  void WMKorCalcul(int code);

  // TinterfaceValeurs
  std::vector<std::string> Memo() const override;
  void setMemo(const std::vector<std::string>& lignes) override;
  std::vector<std::string> MemoApplique() const override;
  // The decimal separator changed from ancien: the sheet shows its
  // formulas and the grid its values in the new form.
  void ChangeSeparateur(char ancien) override;
  void remetSaisie(const std::vector<std::string>& applique, const std::vector<std::string>& tapee) override;
  std::vector<std::string> MemoSource() const override { return memoSource_; }
  void setMemoSource(const std::vector<std::string>& l) override { memoSource_ = l; }
  bool modifPython() const override { return coeur_.modifPython; }
  bool LogBox() const override;
  void setLogBox(bool b) override;
  bool PagesIndependantesCB() const override;
  void setPagesIndependantesCB(bool b) override;
  int LargeurColonne(int c) const override;
  bool DeltaBtn() const override { return coeur_.tableau.delta; }
  void setMajWidthsVariab(bool b) override { coeur_.tableau.MajWidthsVariab = b; }
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;

  // Commands.
  void MajBtnClick();
  void TraceGrid();
  void TraceGridVariab();
  void TraceGridParam();
  void RandomBtnClick();
  void DeltaBtnClick(bool bas);
  void DelSelectItemClick();
  void RazBtnClick();
  void CopyGridBtnClick();
  void CopyParamBtnClick();
  void CopierBtnClick();
  // Prints on printer; the print command asks for the run's printer with
  // its dialog (ParametreImprimante).
  void Imprime(QPrinter& imprimante);
  void ImprimeBtnClick();
  void ActiveOnglet(Tonglet o);
  // The quantity dialogs (fvaleursdialogues.cpp): new quantity, deletion,
  // sorts, continuous phase, properties of the quantity of a column.
  void AddBtnClick();
  void DeleteBtnClick();
  void TriBtnClick();
  void TriPageBtnClick();
  void PhaseBtnClick();
  // The properties dialog on quantity index (g: a parameter object); true on OK.
  bool ModifGrandeur(int index, Tgrandeur* g = nullptr);
  void EnteteVariabDoubleClic(int section);
  void EnteteParamDoubleClic(int section);
  void EnteteParamGlbDoubleClic(int section);
  // Inserts a text at the caret of the sheet; the caret goes back recul characters.
  void Insere(const QString& texte, int recul = 0);

  // "Importer traitements" of the sheet's popup menu: the main window's
  // command, which it installs.
  std::function<void()> importeTraitements;

  // Widgets reached by the tests.
  QTabWidget* feuillets() const { return feuillets_; }
  QTextEdit* memo() const { return memo_; }
  // The "Mise à jour !" mark is shown (the sheet waits for its compile).
  bool marqueMiseAJour() const;
  // The palette's "Constantes" list, which the shell fills and wires.
  QListWidget* listeConstantes() const { return constantes_; }
  QTextEdit* panneau() const { return panneau_; }
  QTableView* grilleVariab() const { return grilleVariab_; }
  QTableView* grilleParam() const { return grilleParam_; }
  QTableView* grilleParamGlb() const { return grilleParamGlb_; }
  QGroupBox* boiteSimulation() const { return simulationBox_; }
  QLineEdit* champSimulation(TboiteSimulation::Tchamp c) const;
  // The tool-bar action of that object name (for the tests).
  QAction* action(const QString& nom) const;

signals:
  // The window was activated, or the menus are to be brought up to date:
  // the tabs that come and go (the formulas' tab) are shown again as the
  // options say.
  void ongletsARevoir();

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  // The sheet's lines (kept with the point) shown in the separator's form.
  void montreMemo(const std::vector<std::string>& lignes);
  std::vector<std::string> memoLu(char sep) const;
  void creeTableau(QWidget* page);
  void menuGrille(QTableView* vue, const QPoint& position);
  void menuFeuille(const QPoint& position);
  void creeParametres(QWidget* page);
  void creeExpressions(QWidget* page);
  QWidget* creePalette();
  QAction* ajoute(QToolBar* barre, const QString& nom, const QString& texte, const QString& aide = {},
                  bool actif = true);
  void afficheCompilation(const TcompilationFeuille& r);
  void marqueErreur(const TmarqueErreur& m);
  void afficheSimulation();
  // The palette's list of quantities ("Grandeurs") built again.
  void majListeGrandeurs();
  void champSimulationQuitte(TboiteSimulation::Tchamp c);
  // A typed text refused (not a number): the message shown, the grid's
  // cell (c, r) kept current.
  void refuseCellule(QTableView* grille, TmodeleGrille* modele, int c, int r, const std::string& message);
  void majBoutons();
  void appliqueLargeurs();
  void clignote(bool marche);
  void apresValidationVariab(int c, int r, bool ajout);
  // The cell where Enter goes (celluleSuivante_) made current.
  void vaCelluleSuivante();

  TvaleursCoeur coeur_{*this};
  std::vector<std::string> memoSource_;
  TdispositionFenetre disposition_;
  bool chargement_ = false;
  // The caret was put below the sheet's last line by a click: what is typed
  // next starts a line of its own.
  bool sousLeTexte_ = false;
  // The "Mise à jour !" mark shown while the sheet waits for its compile.
  void majMarque();

  QTabWidget* feuillets_ = nullptr;
  QWidget* paramSheet_ = nullptr;
  QWidget* variabSheet_ = nullptr;
  QWidget* expSheet_ = nullptr;
  QTableView* grilleVariab_ = nullptr;
  QTableView* grilleParam_ = nullptr;
  QTableView* grilleParamGlb_ = nullptr;
  TmodeleGrille* modeleVariab_ = nullptr;
  TmodeleGrille* modeleParam_ = nullptr;
  TmodeleGrille* modeleParamGlb_ = nullptr;
  QLabel* attentionUniteSI_ = nullptr;
  QTextEdit* memo_ = nullptr;
  QTextEdit* panneau_ = nullptr;
  QStatusBar* statut_ = nullptr;
  QTimer* majTimer_ = nullptr;
  QGroupBox* simulationBox_ = nullptr;
  QLineEdit* nomEdit_ = nullptr;
  QLineEdit* uniteEdit_ = nullptr;
  QLineEdit* miniEdit_ = nullptr;
  QLineEdit* maxiEdit_ = nullptr;
  QLineEdit* deltaEdit_ = nullptr;
  QLineEdit* nmesEdit_ = nullptr;
  QLabel* deltaLabel_ = nullptr;
  QLabel* freqEchLabel_ = nullptr;
  QCheckBox* logBox_ = nullptr;
  QCheckBox* pagesIndependantes_ = nullptr;
  QList<QAction*> actions_;
  // The tool buttons the window updates.
  QAction *triBtn_ = nullptr, *deleteBtn_ = nullptr, *ajoutePageBtn_ = nullptr, *deltaBtn_ = nullptr,
          *razBtn_ = nullptr, *anglesBtn_ = nullptr, *randomBtn_ = nullptr, *uniteSIBtn_ = nullptr,
          *triPageBtn_ = nullptr, *supprParamBtn_ = nullptr, *majBtn_ = nullptr, *angleBtn_ = nullptr,
          *prefixeBtn_ = nullptr, *deltaParamBtn_ = nullptr;
  // The names of the quantities in the formula palette.
  QListWidget* listeGrandeurs_ = nullptr;
  QListWidget* constantes_ = nullptr;
  bool clignoteEtat_ = false;
  int generationVue_ = -1;
  // The cursor's cell (column, row) and the keyboard before a rebuild.
  QPoint curseurAvantReconstruction_{-1, -1};
  bool clavierAvantReconstruction_ = false;
  QMetaObject::Connection focusGrille_;
  // Model cell (column, row) the last validation sends the cursor to.
  QPoint celluleSuivante_{-1, -1};
  bool largeursEnCours_ = false;  // the widths are being put back  // the table's rebuild shown by the view
};

// The data window of the program (FValeurs), null until it is created.
extern TFValeurs* FValeurs;
