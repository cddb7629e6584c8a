// The Fourier window ("Fourier"): an MDI child showing the spectra of up to
// six quantities above an optional time graph, with the peaks table at the
// right, the sonagram settings below and sound playback of the analysed
// span. Its logic is its core (analysis/grapheFFT.h); this class holds the
// widgets and maps their events onto it.
#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysis/controlesfourier.h"
#include "analysis/grapheFFT.h"
#include "analysis/sourisfourier.h"
#include "numeric/ui/recepteurmaj.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPainter;
class QPrinter;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TvueFFT;
class TsonFourier;
class TpanneauAnimFFT;
class TactionsGraphe;

class TFGrapheFFT : public QWidget, public TrecepteurMaj {
  Q_OBJECT
public:
  explicit TFGrapheFFT(QWidget* parent = nullptr);
  ~TFGrapheFFT() override;

  TgrapheFFT& coeur() { return coeur_; }
  // The spectrum, the time graph when it shows, and the peaks table built
  // from the document now, painted or not (a printout or an export takes
  // them).
  void ConstruitPourExport();
  // The mouse and keys of both graphs.
  TsourisFourier& souris() { return souris_; }
  TvueFFT& vueFrequence() { return *vueF_; }
  TvueFFT& vueTemps() { return *vueT_; }
  QTableWidget& tableau() { return *tableau_; }
  QTableWidget& tableauCurseur() { return *curseurGrid_; }
  // The action of that object name (for the tests).
  QAction* action(const char* nom) const;
  // The spectrum's local menu (PopupMenuFFT).
  const QList<QAction*>& actionsMenuLocal() const { return menuLocal_; }
  // Text of status panel i (0..3).
  QString statut(int i) const;

  // TrecepteurMaj
  void WMKorMaj(const TWMKorMessage& message) override;

  // The curves rebuilt when due (both paint boxes call it first); false
  // when nothing can be drawn, impossible when the page is too short.
  bool Prepare(bool& impossible);
  // Repaint of both graphs, the peaks table and the controls.
  void MajAffichage();
  // Quantity buttons: one per variable but the sort quantity.
  void MajBoutonsGrandeurs();
  void ToolButtonClick(const QString& nom, bool presse);
  // Drag and drop of a quantity button onto a graph: the data a drag from
  // button b carries, and the quantity it names dropped (shown first).
  static constexpr const char* typeGlisserGrandeur = "application/x-korvanel-grandeur";
  static QMimeData* donneesGlisser(const QToolButton& b);
  void DeposeGrandeur(const QString& nom);
  // Window function menu.
  void FenetreBtnClick(int fenetre);
  void SonagrammeBtnClick(bool presse);
  void TempsItemClick(bool presse);
  void TableauItemClick(bool presse);
  void PeriodeBtnClick();
  void ToutBtnClick();
  // Span controls.
  void SpinClick(bool debut, bool monte);
  bool ValidePeriode(const QString& texte);
  // The current page's Fourier quantities again, the spectrum rebuilt.
  void RecalculPageCourante();
  void OptionsFourierItemClick(bool pageOrdonnee = false);
  void ZoomManuelBtnClick();
  // "Options graphiques": the default colours dialog bound to the spectrum.
  void CouleursItemClick();
  void zoomAutoItemClick();
  void NbreHarm(bool plus);
  void setOutil(TcurseurFrequence outil) { souris_.SetOutil(outil); }
  TcurseurFrequence outil() const { return souris_.outil(); }
  // The analysed span released on the time graph at pixels x1..x2.
  void RelacheSpan(int x1, int x2);
  // Files (a name given: no dialog).
  bool EnregistrerRaies(const std::string& nom);
  bool EnregistrerSpectre(const std::string& nom);
  void SaveHarmItemClick();
  // "Enregistrer la fréquence" (F10 with the crosshair): the snapped point.
  void SaveFreqItemClick();
  // "Enregistrer la ligne" of the peaks table: its selected row.
  void SauverLigneItemClick();
  // The saving dialog on (f, a), modal.
  void SauveFrequence(double f, double a);
  void EnregistrerSpectreItemClick();
  // "Copier tableau": the peaks table as rich text.
  void CopierTableauItemClick();
  // "Imprimer" of the peaks table: the table alone, through the print dialog.
  bool ImprimeTableau();
  // Copy, save and print of the spectrum (its local menu; Ctrl+C copies).
  TactionsGraphe& actionsFrequence() { return *actionsFrequence_; }
  // Copy and save of the time graph (its menu), with the span marks.
  TactionsGraphe& actionsTemps() { return *actionsTemps_; }
  // "Impr." (Alt+I): after "Impression du graphe" (and "Impression des
  // tableaux" when the peaks table is shown), the print dialog. The
  // spectrum alone fills a landscape page;
  // otherwise the time graph (with its span marks) and the spectrum each
  // take 0.43 of a portrait page, then the peaks table. False when nothing
  // was printed.
  bool ImprimeBtnClick();
  // The printout's part (print dialog): the time graph when shown and the
  // spectrum, each over 0.32 of the page below bas; a landscape page is
  // started anew first. False on a printing error (reported).
  bool ImprimerGraphe(QPrinter& imprimante, QPainter& p, int& bas, int marge);
  // The LaTeX export's part (see TgrapheFFT::VersLatex).
  bool VersLatex(const std::string& nomFichier) { return coeur_.VersLatex(nomFichier); }
  // Playback of the span (the button is enabled only with a device and a
  // rate of 2 to 100 kHz).
  void PlayBtnClick();
  // "Animation": the panel of animated constants shown (and set up) or hidden.
  void AnimationBtnClick(bool presse);
  TpanneauAnimFFT& panneauAnimation() { return *panneauAnim_; }
  bool sonDisponible() const;
  void MajPlayBtn();
  // The sonagram's top frequency changed: its edit and up-down follow, repaint.
  void MajFreqMaxSon();
  // The sonagram panel shows the settings (after a document was read, a
  // computation, a change).
  void majSonagrammeControles();
  // The time step and the top frequency typed (Enter or leaving the edit).
  void PasSonAffEditExit();
  void FreqmaxEditExit();
  // The harmonics table over the spectrum, after a paint rebuilt the labels.
  void majCurseurGrid();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // A quantity button dragged far enough starts a drag.
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  void creeOutils();
  void creeSonagramme();
  void majTableau();
  void majControles();
  void majPeriodeEdit();
  void finSon();
  void commandeIntervalle(TcommandeIntervalle c);
  // The graphs, the peaks table and the animation panel side by side.
  void placeVolets();
  // The parts of a printout, from the bottom bas of what is printed.
  bool imprimeParties(const TimpressionFourier& parties, QPrinter& imprimante, QPainter& p, int& bas, int marge);

  // The mouse core's state shown: cursor, hint, status texts.
  void majSouris();
  void outilChange();

  TgrapheFFT coeur_;
  TsourisFourier souris_{coeur_};
  TvueFFT* vueF_ = nullptr;
  TvueFFT* vueT_ = nullptr;
  QSplitter* splitterTemps_ = nullptr;
  QSplitter* splitterGrid_ = nullptr;
  QTableWidget* tableau_ = nullptr;
  QTableWidget* curseurGrid_ = nullptr;
  QToolBar* outils_ = nullptr;
  QToolBar* barreGrandeurs_ = nullptr;
  std::vector<QToolButton*> boutonsGrandeurs_;
  QPoint departGlisser_;
  QWidget* optionsSonagramme_ = nullptr;
  QCheckBox* decibelCB_ = nullptr;
  QSpinBox* decadeSE_ = nullptr;
  QLineEdit* freqMaxEdit_ = nullptr;
  QSpinBox* freqMaxSonUD_ = nullptr;
  QLineEdit* pasSonAffEdit_ = nullptr;
  QSpinBox* pasSonCalculSE_ = nullptr;
  QLabel* decadesLabel_ = nullptr;
  QCheckBox* faussesCouleursCB_ = nullptr;
  QLineEdit* periodeEdit_ = nullptr;
  QAction* actionPeriode_ = nullptr;
  QSpinBox* nbreHarmSpin_ = nullptr;
  std::vector<QLabel*> statuts_;
  QActionGroup* fenetres_ = nullptr;
  std::unique_ptr<TsonFourier> son_;
  TpanneauAnimFFT* panneauAnim_ = nullptr;
  bool enCoursMaj_ = false;
  QList<QAction*> menuLocal_;
  // The commands the window updates.
  struct Tcommandes {
    QAction *sonagramme = nullptr, *temps = nullptr, *tableau = nullptr, *play = nullptr, *animation = nullptr,
            *imprime = nullptr, *harmoniques = nullptr, *sauveRaies = nullptr, *sauveFrequence = nullptr,
            *echelleManuelle = nullptr, *standard = nullptr, *reticule = nullptr;
    // Enabled with the spectrum's tools; the span's four arrows.
    std::array<QAction*, 6> outilsSpectre{};
    std::array<QAction*, 4> bornes{};
  } commandes_;
  TactionsGraphe* actionsFrequence_ = nullptr;
  TactionsGraphe* actionsTemps_ = nullptr;
};
