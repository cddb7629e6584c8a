// Pointing in a video: the mouse modes, the handles of the origin, scale and
// axes, the click sequence frame after frame (moving origin, 1 to 5 points a
// frame), Undo and RàZ, the table shown beside the frame and which buttons
// the window enables. Everything is in picture pixels (x to the right, y
// downward); the window maps its widget onto them and applies what the
// session asks (cursor, hints, magnifier, frame position).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/page.h"  // TreperesVideo
#include "numeric/latexcar.h"  // TCouleur
#include "video/mesuresvideo.h"
#include "video/reperes.h"
#include "video/sourceimages.h"
#include "video/suivicible.h"


// Cursor the picture shows.
enum class TcurseurVideo : std::uint8_t { defaut, cible, origine, tailleTout, aucun };

// Hint of a mouse mode (HintBorne).
const std::string& HintBorne(TstyleDrag mode);

// The frame position and selection of the window's track bar.
struct TpisteImages {
  int position = 0, max = 0, selDebut = 0, selFin = 0;
  double dureeImage = 0.04;  // seconds
};

// What the window's buttons show (MajBoutons).
struct TetatBoutons {
  bool echelle = false, razAxes = false, mesure = false, chrono = false, korvanel = false,
       nbre = false, raz = false, undo = false;
  std::string razAxesTexte = "Axes", razAxesHint = "Orientation des axes";
  std::string mesureHint = "|Commencer les mesures", mesureTexte = "Mesurer";
  int mesureImage = 8;
  bool mesureBas = false;
  std::string chronoHint, chronoTexte = "Chrono";
  int chronoImage = 14;
};

// The table beside the frame: row 0 holds the headers.
struct TgrilleMesures {
  int colonnes = 3;
  std::vector<std::vector<std::string>> cellules;
  std::vector<TCouleur> couleurs;  // text colour of each column
  int lignes() const { return static_cast<int>(cellules.size()); }
  const std::string& cellule(int c, int l) const;
  void fixe(int c, int l, const std::string& texte);
  void videLigne(int l);
  void fixeLignes(int n);
};

// A colour kept when it reads well on white, else the nearest readable one.
TCouleur CouleurLisible(TCouleur c);

// What a mouse move asks of the window.
struct TreponseSouris {
  bool redessine = false;
  bool afficheLoupe = false;
  bool cacheLoupe = false;
  bool demarreTimerDeplacement = false;
  bool choixCible = false;  // a release in mode bsChronoInit: the tracking takes the click
};

// Asked by "Mesurer" before the points not handed to the document go.
inline constexpr const char* questionEffaceMesures =
    "Les mesures n'ont pas été transférées (Traiter). Les effacer pour commencer de nouvelles mesures ?";

class TsessionPointage {
public:
  TsessionPointage();
  explicit TsessionPointage(TmesuresVideo* mesures);

  // ---- The frames --------------------------------------------------------------
  // A video of that size and frame count is open: measurements forgotten,
  // handles placed, axes back to the picture's sides.
  void ouvre(int largeur, int hauteur, int nombreImages, double dureeImage);
  void ferme();
  bool ouverte() const { return ouverte_; }
  int largeur() const { return largeur_; }
  int hauteur() const { return hauteur_; }
  TpisteImages piste;
  // Next frame by the step of the mode (never beyond the selection end);
  // previous frame. False when the position did not change.
  bool SuivantBtnClick();
  bool PrecedentBtnClick();
  int nchrono = 1;        // frame step of a chronophotograph's run
  std::string nomFichier; // the video

  // ---- Settings of the window ----------------------------------------------------
  int NimagesSE = 1;                  // frame step while measuring (1..60)
  int nbrePoints() const { return nbreSE_; }
  void NbreSEChange(int n);           // 1..5
  bool origineMobile() const { return origineMobile_; }
  void OrigineMobileCBClick(bool coche);
  bool altitude() const { return signeY_ < 0; }
  void altitudeCBClick(bool coche);
  int incertitude = 1;                // IncertitudeSE (1..8)
  double rollingShutter = 0;          // RollingShutterSE, ms
  bool mesureAuto = false;            // MesureAutoCB
  // Entry 0: axes, scale and origin marks; entries 1..5: points 1..5.
  std::array<TCouleur, MaxPointsImage + 1> Couleur{};
  int couleurPointsSE = 1;            // the point whose colour the points box shows
  // The axes' colour box; the points' colour box (for point couleurPointsSE).
  void CouleurAxeCBChange(TCouleur c) { Couleur[0] = c; }
  void CouleurPointsCBChange(TCouleur c);
  // Another point chosen (held in 1..N); its colour, which the box shows.
  TCouleur couleurPointsSEChange(int point);
  TCouleur couleurPointChoisi() const;
  // The point choice is shown only with several points a frame.
  bool couleurPointsSEVisible() const { return nbreSE_ > 1; }
  // Size in pixels of the marks drawn on the frame (arms of crosses, arrow
  // heads) and the distance within which a click grabs a handle: the
  // picture width div 100 (at least 3) from the opening of a video.
  int tailleRepere = 5;

  // ---- Scale and axes -----------------------------------------------------------
  std::string echelleTexte = "1";     // EchelleEdit
  double LongueurEchelle = 1;
  // The scale from the text and the handles; the previous one kept, with a
  // French message, when the text is no length or the handles are on one
  // spot. False in those cases.
  bool CalculeEchelle();
  double echelle() const { return echelle_; }   // metres per picture pixel
  double angleX() const { return angleX_; }
  double signeY() const { return signeY_; }
  // The four items of the axes menu: 0 up-right, 1 down-right, 2 up-left,
  // 3 down-left.
  void AxesClick(int item);
  int itemAxes() const { return itemAxes_; }
  static const std::array<const char*, 4> texteItemsAxes;
  static const std::array<int, 4> imageItemsAxes;
  void MajAxes();
  // Handle under (x, y), with the cursor it asks; with saisir, an axis
  // grabbed away from its handle moves its handle there.
  TstyleDrag RepereProche(double x, double y, bool saisir);
  TarrayPoint PointRepere{};
  bool razAxesActif = false;
  // The scale and axes as a page keeps them; and those of a page shown
  // again on the open video (false, nothing changed, when no video is open
  // or r holds none that can be shown).
  TreperesVideo reperes() const;
  bool appliqueReperes(const TreperesVideo& r);
  // r can be shown on the open video: valid, its origin and scale ends on
  // the picture.
  bool reperesDansLImage(const TreperesVideo& r) const;
  // The measurements of a page shown again on the open video once its
  // scale and axes are back (appliqueReperes): as many points a frame and
  // the moving origin as the page, each row on the frame of its time, each
  // position in pixels from its metres. Rows whose frame is not in the
  // video are left out. False, nothing changed, when no video is open or
  // the page holds no measurement.
  bool reprendMesures(const TmesuresPage& m);

  // ---- Mouse --------------------------------------------------------------------
  TstyleDrag BorneSelect = bsNone;
  void SetBorneSelect(TstyleDrag mode);
  TreponseSouris appui(double x, double y);
  TreponseSouris deplace(double x, double y, bool timerDeplacementActif);
  TreponseSouris relache(double x, double y);
  TcurseurVideo curseur = TcurseurVideo::defaut;
  bool loupeVisible = false;  // the magnifier should be shown
  // The magnifier marks the axes while a moving origin is expected.
  bool flechesLoupe() const { return BorneSelect == bsMesure && PointCourant == 0; }

  // ---- Measuring ----------------------------------------------------------------
  // Going up during a tracking run ends it: the result says what to save.
  struct TfinSuivi {
    bool sauveComposite = false;  // the composite goes to nomFichierChrono
    bool montreChrono = false;    // and is shown as a chronophotograph
  };
  // Pressed while measures not handed to the document are held, asks
  // questionEffaceMesures first; refused, nothing changes and the button
  // stays up.
  TfinSuivi MesureBtnClick(bool enfonce);
  void AjoutePoint();
  void UndoBtnClick();
  // Asks "Suppression des données"; true when the data were removed.
  bool RazBtnClick();
  int PointCourant = 1;
  int Nmes = 0;
  bool mesureEnfonce = false;
  bool chronoEnfonce = false;
  // The window's hint and the text shown in the status line and tooltips.
  std::string hintFenetre;
  std::string hintAffiche;
  void AfficheHint(const std::string& texte) { hintAffiche = texte; }
  // First-point text for frame n.
  std::string textePremierPoint(int n) const;
  // Measures recorded since the video was opened or they were last handed
  // to the document ("Traiter").
  bool mesuresATransferer() const { return Nmes > 0 && aTransferer_; }
  void mesuresTransferees() { aTransferer_ = false; }
  // The window is about to close: true when no measure would be lost, or
  // when the user agrees to lose those not handed to the document.
  bool FermeturePermise();

  // ---- Table and buttons --------------------------------------------------------
  TgrilleMesures grille;
  void EnTetes();
  void RemplitGrille();
  TetatBoutons boutons;
  void MajBoutons();

  // ---- Tracking run and chronophotograph ----------------------------------------
  // The frames the tracking reads (the window's source; not owned).
  TsourceImages* source = nullptr;
  // The frame at the track bar's position, read through the source. False
  // (with the source's message shown) when it cannot be read.
  bool chargeImage(TimageRGB& image);
  TsuiviCibles suivi;
  std::array<TcouleurCible, 3> couleursCibles{};
  std::string texteCible;        // the label over the frame during the target clicks
  bool cibleVisible = false;
  bool timerChrono = false;      // the window's tracking timer runs
  std::string nomFichierChrono;  // where the composite is saved
  // Start of a run (measuring with "Mesures auto", or a chronophotograph).
  bool DebutSuivi();
  // The click on a target (release in mode bsChronoInit).
  void ChoixCible();
  // One tracking step on the frame at the position. False when the run
  // ends there (FinChrono is then called).
  bool SuiviCibles();
  // The timer's tick: the next frame and its step. False when the run ended.
  bool PasSuivi();
  TfinSuivi FinChrono();
  // The window's Stop or Rewind: a tracking run ends as FinChrono ends it,
  // target clicks and pointing stop; the mode becomes bsNone.
  TfinSuivi Arret();
  TfinSuivi finSuivi;  // what the last end of a run asked
  // The chronophotograph button; nomFichier is the file chosen (empty: the
  // dialog was cancelled). The result says what the end of a run asks.
  TfinSuivi ChronoPhotoBtnClick(bool enfonce, const std::string& nomFichier);

  // ---- The store ----------------------------------------------------------------
  TmesuresVideo& mesures() { return *mesures_; }
  const TmesuresVideo& mesures() const { return *mesures_; }
  // Another store (the rolling-shutter correction); the session does not own it.
  void utiliseMesures(TmesuresVideo* m);
  // The settings of the measurement written into the store.
  void ecritReglages();

private:
  void videMesures();
  void placeReperes();
  void premierPointImage();
  // Metres per pixel from the length and the scale handles; false (the
  // previous factor kept) when the handles are on one spot.
  bool echelleDesPoignees();
  std::unique_ptr<TmesuresVideo> propre_;
  TmesuresVideo* mesures_ = nullptr;
  bool ouverte_ = false;
  int largeur_ = 0, hauteur_ = 0;
  int nbreSE_ = 1;
  bool origineMobile_ = false;
  bool aTransferer_ = false;
  int imagesSautees_ = 0;  // frames of the tracking run where a target was missing
  double signeY_ = -1;
  double angleX_ = 0;
  double echelle_ = 1;
  int itemAxes_ = 0;
};
