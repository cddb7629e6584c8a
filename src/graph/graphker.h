// The graph object shared by every graph window: the enumerations and sets of
// the graph engine, the axis world (Tmonde) that maps one quantity's values
// to pixels, the vector world (TmondeVecteur), the curve (TCourbe) and the
// graph (TgrapheKor) with its worlds, curves, ordinate slots and options, the
// conversions between values and pixels and the pen, brush and text
// operations through which all graph code draws.
//
// The graph holds no widget: its owner gives it the areas of its paint box,
// panel and value label as rectangles and the surface to draw on. Scaling
// and zoom are in echelle.cpp, graduation in graduation.cpp.
//
// Pixels: a value without a pixel gives a sentinel, -100 (NaN, infinite or
// not representable), -200 (beyond the far clamp maxiInt) or -300 (beyond
// the near clamp miniInt); every drawing routine tests them.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docfiles/configfenetres.h"
#include "graph/dessingraphe.h"
#include "graph/marques.h"
#include "graph/stylesgraphe.h"
#include "numeric/strliste.h"
#include "numeric/uniteker.h"
#include "numeric/vecteur.h"

class Tgrandeur;
class Tindicateur;
class Tdessin;

// ---- Enumerations and sets (member k of a set is bit k) ----------------------------

enum TmodifGraphe : std::uint8_t {
  gmEchelle, gmOptions, gmXY, gmValeurs, gmModele, gmPage, gmValeurModele, gmEquivalence
};
using TsetModifGraphe = std::bitset<8>;
enum Tcurseur : std::uint8_t {
  curSelect, curTexte, curLigne, curEfface, curReticule, curReticuleData, curEquivalence,
  curOrigine, curModele, curZoomAv, curModeleGr, curBornes, curMove, curReticuleModele,
  curXMini, curXMaxi, curYMini, curYMaxi, curReticuleDataNew
};
enum TcurseurFrequence : std::uint8_t {
  curSelectF, curTexteF, curReticuleF, curZoomF, curMoveF, curFmaxi, curFmaxiSon, curLigneF
};
enum TcurseurTemps : std::uint8_t { curNormal, curDebut, curFin, curDeplace };
enum TcurseurStat : std::uint8_t { crsSelect, crsTexte, crsEfface };
enum TpanEffect : std::uint8_t { panZoom, panBornes, panEfface, panDragBorne, panDeplace };
enum TmotifTexte : std::uint8_t {
  mtNone, mtCroix, mtFleche, mtVert, mtHoriz, mtLigneRappel, mtDoubleFleche
};
enum TselectDessin : std::uint8_t { sdNone, sdCadre, sdPoint1, sdPoint2, sdCentre, sdHoriz, sdVert };
enum TselectEquivalence : std::uint8_t {
  seNone, sePente1, sePoint1, sePoint2, sePointEq, sePente2, sePenteEq
};
enum TtexteLigne : std::uint8_t { tlNone, tlPente, tlEquation, tlEcartY, tlEcartX };
enum Tidentification : std::uint8_t {
  identNone, identAnimation, identCoord, identDroite, identRaie
};
// Model options (ToptionModele) and model states (TetatModele) belong to the
// window settings (docfiles/configfenetres.h) and to the modelling.
enum tResidu : std::uint8_t { Rsimple, RNormalise, rStandardise };

// What a cursor measures (coX, coY, coPente, coDeltaX, coDeltaY).
using TsetOptionCurseur = std::bitset<5>;

// World index 0..10 (0: abscissa), cursor index 1..5.
using TindiceMonde = int;
using TindexCurseur = int;
inline constexpr int NbreMondes = MaxMondes + 1;
inline constexpr int NbreCurseurs = 5;

// Pixel sentinels.
inline constexpr int pixelInvalide = -100;
inline constexpr int pixelAuDela = -200;
inline constexpr int pixelEnDeca = -300;

// Text alignment flags (the platform's values).
inline constexpr int taGauche = 0, taHaut = 0, taDroite = 2, taCentre = 6, taBas = 8,
                     taLigneBase = 24;

// The XML document's TRACE code of a curve and back (an older bit order; the
// text document stores the set itself).
std::uint16_t CodeTrace(const TsetTrace& trace);
TsetTrace DecodeTrace(std::uint16_t code);

// ---- Axis world -------------------------------------------------------------------

// One scale of one axis. Values are held in the graduation's space: log10 for
// gLog, the reciprocal for gInv (mini is the reciprocal of the largest plain
// value), 20 log10 for gdB, the value itself for gLin and gBits.
class Tmonde {
public:
  Tmonde();

  double minDefaut = 0, maxDefaut = 1;  // plain limits (imposed, or read back)
  int miniInt = 0, maxiInt = 0;         // pixel clamps
  double mini = 0, maxi = 0;            // limits in the graduation's space
  bool horizontal = false;
  bool axeInverse = false;
  double miniOrtho = 0, maxiOrtho = 0;  // limits shown after an orthonormal adjustment
  double MinidB = 1e-6;
  double a = 1, b = 0;                  // pixel = a * v + b
  double az = 0, bz = 0;                // zoomed copy (SetZoom)
  int ecartBit = 0, valeurBit = 0, nombreBits = 0;
  Tgraduation Graduation = gLin;
  bool defini = false;
  bool zeroInclus = true;
  bool autoTick = true;
  Tgrandeur* Axe = nullptr;  // not owned
  double deltaAxe = 0;       // minor step (plain values on an inverse axis)
  double Fexposant = 1;      // factor divided out of the labels
  double pointDebut = 0;     // first tick
  int Nticks = 5;            // minor intervals in a labelled interval
  int TickDebut = 0;
  bool graduationPiActive = false;
  int NbreChiffres = 0, NbreDecimal = 0;
  TstrListe TitreAxe;
  int xTitre = 0, yTitre = 0;
  int courbeBottom = 0, courbeTop = 0;
  std::string formatDuree;
  double ArrondiAxe = 1;
  bool Orthonorme = false;
  bool Polaire = false;
  // The last graduation dropped an imposed step (fewer than 2 or more than
  // 64 ticks); the graph hands messageNombreGraduations to its owner.
  bool erreurGraduation = false;

  void raz(bool IsPolaire);
  // Widens the limits to include x.
  void affecteMinMax(double x);
  // Pixel of x (graduation's space), or a sentinel.
  int affecteEntier(double x) const;
  void SetZoom(int y0, int zoom);

  // Scaling (echelle.cpp).
  bool Trouve(const TVecteur& V, const TVecteur* incertV, int Debut, int Fin);
  void setDefaut();
  void SetMinMaxDefaut(double min, double max);
  void GetMinMaxDefaut();

  // Graduation (graduation.cpp).
  void setDelta(bool grandAxe);
  void setDeltaImpose();
  std::string FormatMonde(double x) const;

private:
  void regleDuree();
  void regleDate();
  void regleDegre();
  void reglePi();
};

// ---- Vector world -------------------------------------------------------------------

class TmondeVecteur {
public:
  double maxi = 0;          // largest absolute component
  double ax = 0, ay = 0;    // pixels per unit of the x and y components
  bool defini = false;
  bool vitesse = true;      // velocity (true) or acceleration world
  bool echelleTrace = false;
  int Dimension = 0;        // plot width + plot height
  double echelle = 0;       // round value of the scale legend
  TindiceMonde MondeOrd = 1;

  void raz();
  void Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre);
  // Pixel components of (x, y); -100 for a NaN or unrepresentable one.
  void GetEntier(double x, double y, int& xi, int& yi) const;
  // Cartesian components of a vector given in polar form at angle teta
  // (radians) and radius r, with first (rp, tetap) and second (rs, tetas)
  // derivatives.
  void GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas,
                  double& x, double& y) const;
};

// ---- Curves ----------------------------------------------------------------------

// A column of a curve: a page's vector shared with it, or the curve's own.
class TcolonneCourbe {
public:
  TcolonneCourbe() = default;
  TcolonneCourbe(const TcolonneCourbe&) = delete;
  TcolonneCourbe& operator=(const TcolonneCourbe&) = delete;

  void partage(const TVecteur& v) {
    propre_.clear();
    p_ = &v;
  }
  // The curve's own vector (emptied when it was shared).
  TVecteur& propre() {
    if (p_ != &propre_) propre_.clear();
    p_ = &propre_;
    return propre_;
  }
  void oublie() {
    propre_.clear();
    p_ = nullptr;
  }
  bool estLie() const { return p_ != nullptr; }
  bool estPropre() const { return p_ == &propre_; }
  const TVecteur* ptr() const { return p_; }
  std::size_t size() const { return p_ ? p_->size() : 0; }
  bool empty() const { return size() == 0; }
  double operator[](std::size_t i) const { return (*p_)[i]; }
  const TVecteur& vecteur() const { return p_ ? *p_ : vide_; }

private:
  const TVecteur* p_ = nullptr;
  TVecteur propre_;
  static const TVecteur vide_;
};

class TCourbe {
public:
  TCourbe(const TVecteur& AX, const TVecteur& AY, int D, int F, Tgrandeur* VX, Tgrandeur* VY);
  TCourbe(const TCourbe&) = delete;
  TCourbe& operator=(const TCourbe&) = delete;

  TVecteurInt valXe, valYe;  // pixel path of the drawn line
  TcolonneCourbe valX, valY;
  TcolonneCourbe incertX, incertY;
  TcolonneCourbe valXder, valYder;
  TcolonneCourbe valXder2, valYder2;
  // Slopes of a spline or sinc join at the curve's points (NaN where none),
  // kept by the curve: the join never writes into a quantity.
  TVecteur penteJonction;
  std::vector<std::string> texteC;
  TCouleur couleurTexte = 0;
  TsetTrace trace;
  int DebutC = 0, finC = 0;
  int finE = 0;
  int lenvalXe = 0;
  int NumAnim = 0;
  TindiceMonde iMondeC = 1;
  Tgrandeur* varX = nullptr;
  Tgrandeur* varY = nullptr;
  std::array<Tgrandeur*, 3> varDer{};  // 1 velocity, 2 acceleration
  TCouleur Couleur = 0;
  TPenStyle StyleT = psSolid;
  Tmotif Motif = mCroix;
  int IndexModele = 0;
  int IndexBande = 0;
  Tligne OptionLigne = LiDroite;
  bool Adetruire = false, DetruireIncert = false;
  bool CourbeExp = false;
  bool PortraitDePhase = false, ModeleParametrique = false, ModeleParamX1 = false;
  int Page = 0;
  int decalage = 0;
  std::bitset<256> PointSelect;
  std::string couleurPoint;
  tcodeCouleur codeCouleur = tSigne;

  void setStyle(TCouleur Acouleur, TPenStyle Astyle, Tmotif Amotif);
  void setStylePoint(const std::string& AcouleurPoint, tcodeCouleur AcodeCouleur);
};

// One cursor of a graph: 1..3 crosshair, 4..5 data cursors.
struct TCurseurOsc {
  int xi = 0, yi = 0;
  int index = 0;
  double xr = 0, yr = 0;
  Tgrandeur* grandeur = nullptr;
  int indexCourbe = 0;
  TindiceMonde monde = 1;  // 0: off
};

// ---- The graph -----------------------------------------------------------------------

// The ordinate slots (coordonnee), options (OptionGraphe) and equivalence
// lists come from TreglagesGraphe, which the document readers fill.
class TgrapheKor : public TreglagesGraphe {
public:
  TgrapheKor();
  ~TgrapheKor();
  TgrapheKor(const TgrapheKor&) = delete;
  TgrapheKor& operator=(const TgrapheKor&) = delete;

  int LargCarac = 0, HautCarac = 0;
  int alignement = 0;
  TsurfaceDessin* canvas = nullptr;  // not owned
  TRect paintBox;                    // the owner's paint box, panel and value label
  TRect panel;
  TRect labelYcurseur;
  int dimPoint = 0;
  bool sansAxeX = false, sansAxeY = false;
  bool avecAxeX = true, avecAxeY = true;
  bool grandAxeX = false, grandAxeY = false;
  bool superposePage = false;
  bool empilePage = false;
  TindiceMonde mondeDebut = 1;
  TindiceMonde mondeDerivee = 1;
  std::array<Tmonde, NbreMondes> monde;
  // The world of index m (0 the abscissa, then the ordinates' worlds).
  Tmonde& mondeDe(TindiceMonde m) { return monde[static_cast<std::size_t>(m)]; }
  const Tmonde& mondeDe(TindiceMonde m) const { return monde[static_cast<std::size_t>(m)]; }
  std::array<TmondeVecteur, 3> mondeVecteur;  // 1 velocity, 2 acceleration
  std::vector<std::unique_ptr<TCourbe>> courbes;
  std::vector<std::unique_ptr<Tdessin>> Dessins;  // annotations (graph/annotations.h)
  // The boxes of the axes' names and graduation texts of the drawing under
  // way: the labels the program places keep clear of them.
  std::vector<TRect> TextesAxes;
  TmarquesGraphe marques;  // marks drawn over the cached picture
  Tequivalence* EquivalenceCourante = nullptr;
  Tequivalence EquivalenceTampon;
  int indexCourbeEquivalence = -1;
  TRect LimiteCourbe;
  TRect LimiteFenetre;
  TRect BorneFenetre;
  int Marge = 0;
  int MargeBorne = 0, dimBorne = 0;
  std::array<TCurseurOsc, NbreCurseurs + 1> CurseurOsc;  // 1..5
  Tcurseur CurseurActif = curSelect;
  bool withDebutFin = false;
  TPoint CurseurDebut;
  Tunite UnitePente;
  bool grapheOK = false;
  bool verifierOrtho = false, verifierInv = false;
  // An imposed step was dropped during the last scaling.
  bool erreurGraduation = false;
  TsetModifGraphe modif;
  TsetOptionModele OptionModele;
  std::array<std::vector<std::string>, 3> StatusSegment;  // 1..2
  bool useDefaut = false, useDefautX = false, useZoom = false;
  bool AutoTick = true;
  bool GraduationZeroX = false, GraduationZeroY = false;
  bool FilDeFer = false;
  int NbreOrdonnee = 0;
  int penWidth = 1;
  double MiniTemps = 0, MaxiTemps = 0;
  bool avecAnimTemporelle = false;
  int PasPoint = 1;
  int PixelsPerInchX = 1, PixelsPerInchY = 1;
  bool avecBorne = false;
  int margeHautBas = 0, margeCaracY = 0;
  Tindicateur* indicateur = nullptr;  // not owned
  bool UnAxeX = true;
  double miniMod = 0, maxiMod = 0;
  int indexHisto = 0, numeroHisto = 0, nbreHisto = 0;
  Tdessin* DessinCourant = nullptr;
  TselectDessin posDessinCourant = sdNone;
  bool grapheParam = false;
  int cCourant = 0;
  TsetOptionCurseur optionCurseur;
  std::array<double, NbreCurseurs + 1> valeurCurseur{};
  bool borneVisible = true;
  tResidu typeResidu = Rsimple;
  bool identificationPages = false;
  double zeroPolaire = 0;
  TPlume plume;       // current pen, as last given to the surface
  TPinceau pinceau;   // current brush

  // ---- Life ----
  void raz();
  void ResetEquivalence();
  // A curve over points 0..Nbre-1 of AX, AY (shared) on world Am (world 1
  // when Am is above 10) with the page's colour, style and marker; marks its
  // world and world 0 for a new search.
  TCourbe* AjouteCourbe(const TVecteur& AX, const TVecteur& AY, TindiceMonde Am, int Nbre,
                        Tgrandeur* X, Tgrandeur* Y, int Apage);

  // ---- Values and pixels (m: ordinate world) ----
  void MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
  void RTversXY(double& xr, double& yr, TindiceMonde m) const;
  void WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  void WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
  int WindowX(double xr) const;
  void setEchelle(const TsurfaceDessin& surface);
  void resetEchelle();

  // ---- Drawing operations (on canvas) ----
  void Segment(int x1, int y1, int x2, int y2);
  void CreatePen(TPenStyle aStyle, int aWidth, TCouleur couleur);
  void CreatePenFin(TPenStyle aStyle, TCouleur couleur);
  void CreateSolidBrush(TCouleur couleur);
  void createHatchBrush(TBrushStyle aCode, TCouleur couleur);
  void SetTextAlign(int aligne) { alignement = aligne; }
  void MyTextOut(int x, int y, std::string_view S);
  void MyTextOutFond(int x, int y, std::string_view S, TCouleur couleur);
  // The anchor of a text of that size moved by the alignment (for a font
  // turned by orientation tenths of a degree).
  TPoint AncrageTexte(int x, int y, TPoint taille, int orientation) const;

  // ---- Scaling and zoom (echelle.cpp) ----
  // The quantity that rules world m's scale, unit and title: the first of
  // its quantities whose graph unit is imposed, else its first curve's; the
  // same whatever order the curves were added or drawn in. Null for a
  // world without curves.
  Tgrandeur* grandeurAxe(TindiceMonde m) const;
  void ChercheMonde();
  bool AjusteMonde();
  void AjoutePoint(TindiceMonde m, double x, double y);
  void SetMonde(TindiceMonde m, double minX, double minY, double maxX, double maxY);
  bool affecteZoom(TPoint Location, int distance, bool avecY);
  void AffecteZoomArriere();
  void AffecteZoomAvant(TRect rect, bool avecY);
  void changeEchelleX(int xnew, int xold, bool ismaxi);
  void changeEchelleY(int ynew, int yold, bool isMaxi);
  void MajNomGr(int index);

  // The messages the last scaling left for the owner (orthonormal frame,
  // inverse graduation, logarithmic axis, dropped graduation step), in that
  // order; the flags are cleared. The owner shows them once after the paint.
  std::vector<std::string> MessagesEchelle();

private:
  void drapeauxGraduationZero();
  void ajusteOrtho(TindiceMonde m);
  void chercheVecteurs();
  void zoomArriereMonde(Tmonde& w, int debut, int fin);
};
