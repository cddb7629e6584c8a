// Commands of the variables graph window that act on what its graphs show
// and on their output: Monte-Carlo uncertainties (modelling panel's menu),
// the residual graph, velocity and acceleration vectors, the animation
// panel (time and parameters), Space-key marks and the origin shift, the
// additions to the axes menu, and saving the graph as a picture. The logic
// is the core's (graphwindow/montecarlo, residus, vecteurs, animateur,
// reperes, menusgraphe); this object holds the widgets and the timer. The
// window makes one at its creation.
#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "graphwindow/animateur.h"
#include "graphwindow/menusgraphe.h"
#include "graphwindow/outilsgraphe.h"
#include "graphwindow/reperes.h"
#include "graphwindow/vecteurs.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;
class QPrinter;
class TFgrapheVariab;
class TChoixIdentPagesDlg;
class TPropCourbeForm;
class TSavePositionDlg;

class TcommandesGraphe : public QObject {
  Q_OBJECT
public:
  explicit TcommandesGraphe(TFgrapheVariab& f);

  // The commands made here that the window updates or lists in its menus:
  // "Vecteurs", "Identifier les courbes", "Animation", "Enregistrer la
  // position", "Enregistrer graphe", "Imprimer graphe".
  QAction *vecteurs = nullptr, *identifier = nullptr, *animation = nullptr, *savePos = nullptr,
          *enregistre = nullptr, *imprime = nullptr;

  // ---- Entries other dialogs of the window may take ----
  // The origin dialog: Yes (shift), No (create x0) or Cancel for quantity
  // nom; default: the "Changement d'origine" dialog.
  std::function<TchoixOrigine(const std::string& nom)> choixOrigine;
  // The animation ranges dialog (Options, a double click on a group): true
  // on OK; default: the animation parameters dialog.
  std::function<bool()> dialogueAnimation;
  // The picture file chosen by "Enregistrer graphe" ("" cancels); default:
  // the save dialog.
  std::function<std::string()> choixFichierGraphe;
  // The page identification dialog: what the page labels show (the choice
  // given holds the page comment alone); default: the "Options
  // d'identification de pages" dialog, its choices kept for the run; false
  // when the user gives up ("Abandon"). Unset, the labels show the page
  // comment.
  std::function<bool(TidentificationPages& choix)> choixIdentPages;
  // The frame of a video clip at a time (s) of the clip: the picture shown
  // beside graph 1 while a page measured on a video is animated in time.
  // A null picture when the clip cannot be read. The program installs the
  // reader (the graph window sits below the video floor); unset, the
  // animation runs without the picture.
  static std::function<QImage(const std::string& clip, double temps)> imageVideo;
  // The video picture is shown beside graph 1 (in the second graph's place).
  bool imageVideoAffichee() const;
  // Seed of the Monte-Carlo draws (0: from the platform's random source).
  std::uint64_t graineMonteCarlo = 0;

  // ---- Commands ----
  void MonteCarloItemClick();
  void ResidusItemClick(bool coche);
  void ResidusNormalisesCBClick(bool coche);
  void VecteursItemClick(TchoixVecteurs choix);
  void EnregistrerGrapheItemClick();
  // The graphs the layout shows written to nom (and its suffixed names);
  // false at the first failure (shown).
  bool EnregistreGraphe(const std::string& nom);
  void IdentifierCourbes(bool coche);
  // "Copier gr." in the format chosen in its menu (FormatClipGraphe 0..3;
  // -1 until chosen: the settings' format the window holds).
  void CopierGraphe();
  int formatClip = -1;
  // "Imprimer graphe": graph 1 alone (90 % of a landscape page, 43 % of a
  // portrait one), or, with the second graph beside and "Impression du
  // graphe" confirmed, every shown graph on a portrait page, 43 % each.
  // Through the print dialog; false when nothing was printed.
  bool ImprimeGraphe();
  // Space with a reticle tool: marks added or removed; false when the tool
  // leaves no mark.
  bool MarquePosition();
  // The click of the origin tool (WM_Origine).
  void WMOrigine();

  // ---- Animation ----
  Tanimateur animateur;
  void AnimationNoneClick();
  void AnimationTempsClick();
  void AnimationParamClick();
  // The animation is allowed: one graph, modelling panel folded.
  bool AnimationPermise() const;
  void DebutBtnClick();
  void FinBtnClick();
  void AvanceBtnClick();
  void RetourBtnClick();
  void AvanceRapideBtnClick();
  void RetourRapideBtnClick();
  void StopBtnClick();
  void TimerAnimTimer();
  void AnimSliderChange(int i, int position);
  void VideoTrackBarChange(int position);
  // The current animated parameter's slider set to position k (its keys).
  void PositionneCurseurAnimation(int k);
  // The animation's frame computed and drawn again ("Tirage").
  void RedessineAnimation();
  QWidget* panneauAnimation() const { return panneau_; }
  QTimer* timerAnimation() const { return timer_; }
  // "Résidus normalisés", over the residual graph.
  QCheckBox* residusNormalisesCB() const { return residusNormalisesCB_; }

  // An update code the window received: a document read or made anew ends
  // the animation (its parameters are prepared again next time); another
  // page restarts a time animation on it.
  void WMKorMaj(int code);

  // "Caractéristiques": the characteristics window on slot s of graph i.
  void ProprieteCourbeClick(int i, int s);
  // "Enregistrer la position" (F10) with a reticle tool: the cursor's
  // readings saved as constants of the page through its dialog.
  void SavePosItemClick();
  // The vector options dialog on the curve of slot 1 or 2 of the current
  // graph; OK repaints.
  void OptionsVecteursClick(int slot);

  // The window's state record (coeur().etat) filled from the animation
  // controls and the window's placement before the settings are written;
  // applied after a document is read (MajFichier).
  void RemplitEtat();
  void AppliqueEtat();

  // The additions to a popup menu of the window before it shows.
  void completeMenu(QMenu* m, TmenuLocal menu, int i, int x, int y);

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void construitMenus();
  void construitPanneauAnimation();
  void dessineAnimationTemps();
  void dessineAnimationParam();
  void majGroupes();
  void finAnimation();
  // AutoriseAnimation: the button and its hint follow the window; a running
  // animation ends when no longer allowed.
  void autoriseAnimation();
  void redessine(int i);
  // Both residual items shown, and ticked, as the core's ResidusPossibles says.
  void majItemsResidus();
  TFgrapheVariab& f_;
  QWidget* panneau_ = nullptr;
  QTimer* timer_ = nullptr;
  QLabel* labelTemps_ = nullptr;
  QSlider* videoTrackBar_ = nullptr;
  QWidget* imageVideo_ = nullptr;
  // Shows the frame of the current sample of a video page beside graph 1,
  // or hides the picture when the page or the animation has none.
  void majImageVideo();
  QSlider* vitesse_ = nullptr;
  QCheckBox* residusNormalisesCB_ = nullptr;
  QCheckBox* titreAnimCB_ = nullptr;
  // "Options" of the animation panel: with the parameters' animation only.
  QPushButton* optionsAnim_ = nullptr;
  // Dialogs made on first use and kept: "Options d'identification de
  // pages", the characteristics window, "Enregistrer la position".
  TChoixIdentPagesDlg* identPages_ = nullptr;
  QPointer<TPropCourbeForm> propCourbe_;
  TSavePositionDlg* savePosition_ = nullptr;
  // The value banner is to be placed once graph 1 has been drawn.
  bool bandeauAPlacer_ = false;
  void placeBandeau();
  // "Animation=f(...)" named after the sort quantity (indexVarTri).
  void majTexteAnimationTemps();
  QCheckBox* lignePointCB_ = nullptr;
  QAction* animNone_ = nullptr;
  QAction* animTemps_ = nullptr;
  QAction* animParam_ = nullptr;
  QAction* residusItem_ = nullptr;
  QAction* residusItemBis_ = nullptr;
  std::array<QGroupBox*, NbreParamAnimes> groupes_{};
  std::array<QSlider*, NbreParamAnimes> curseurs_{};
  bool majEnCours_ = false;
  QWidget* animBtn_ = nullptr;
  std::array<QWidget*, 4> vues_{};  // the paint boxes 1..3
};
