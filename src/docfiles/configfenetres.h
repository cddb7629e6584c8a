// What the document files need of the windows: the graph settings that a
// reader fills (equivalences of each page, ordinate slots, worlds, options),
// the settings sections that each window writes into a text document and
// reads back, and the few controls of the data window, the variables graph
// and the parameters graph that the readers and writers touch.
//
// Each window is reached through an interface. Until a real window exists
// (and in tests), a headless version stands in: it keeps the raw lines of
// its settings sections, so that a document read and written again loses
// nothing. A Qt window implements the same interface and registers itself in
// `fenetresDocument`.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/latexcar.h"

class TlecteurKw3;
class Tindicateur;
class TecrivainKw3;
struct TetatsAnalyse;

// ---- Graph settings --------------------------------------------------------------

// Pixel point and rectangle of the graph engine (right and bottom exclusive).
struct TPoint {
  int x = 0, y = 0;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool vide() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};

// How a curve is drawn (bit k of TsetTrace is member k; the text document
// stores the set as the integer of its bits).
enum Ttrace : std::uint8_t {
  trLigne, trPoint, trPixel, trResidus, trCouples, trIntensite, trSpirometrie, trStat,
  trVitesse, trAcceleration, trTexte, trSonagramme, trIndicateur, trCouleursSpectre
};
inline constexpr int NbreTrace = 14;
using TsetTrace = std::bitset<NbreTrace>;
// How the points of a curve are joined.
enum Tligne : std::uint8_t { LiDroite, LiModele, LiSpline, LiSinc };
inline constexpr int NbreLigne = 4;
// How a third quantity colours the points.
enum tcodeCouleur : std::uint8_t { tHue, tSigne };

// Options of a graph (bit set indexed by ToptionGraphe).
enum ToptionGraphe : std::uint8_t {
  OgQuadrillage, OgPolaire, OgOrthonorme, OgMemeZero, OgPseudo3D, OgAnalyseurLogique,
  OgMemeEchelle, OgZeroGradue
};
using TsetOptionGraphe = std::bitset<8>;
// Options of a graph's model curves (scale on the models, extrapolation,
// drawn only on request), shared by the graph and the modelling.
enum ToptionModele : std::uint8_t { OmEchelle, OmExtrapole, OmManuel };
// Styles of a fit-bound marker (graph painting and the bounds commands).
enum TstyleBorne : std::uint8_t { bsDebut, bsFin, bsDebutVert, bsFinVert, bsAucune };
using TsetOptionModele = std::bitset<3>;

// One ordinate slot of a graph: the quantities drawn, the world that scales
// the ordinate and the look of the slot's curve.
struct TCoordonnee {
  std::string nomX;
  std::string nomY;
  std::string nomZ;
  int codeX = GrandeurInconnue;
  int codeY = GrandeurInconnue;
  int codeZ = GrandeurInconnue;
  int iMondeC = 1;       // 0..10
  TRect regionTitre;     // clickable axis title, empty when none
  int iCourbe = 0;       // index of the slot's curve
  TsetTrace Trace;
  Tligne Ligne = LiDroite;
  TCouleur couleur = 0;
  TPenStyle styleT = psSolid;
  Tmotif Motif = mCroix;
  std::string couleurPoint;  // quantity (or formula) that colours the points
  tcodeCouleur codeCouleur = tSigne;
  bool operator==(const TCoordonnee&) const = default;
};
inline constexpr int MaxOrdonnees = 6;
using TListeY = std::array<TCoordonnee, MaxOrdonnees + 1>;  // 1..6
inline constexpr int MaxMondes = 10;

// An equivalence construction of a titration (parallel tangents, a single
// tangent, reminder lines, gap arrows), owned by its graph's page list. The
// graph engine builds, draws and stores it (graph/equivalences.h).
struct Tequivalence {
  double pente = 0, ve = 0, phe = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int x1i = 0, y1i = 0, x2i = 0, y2i = 0;
  int vei = 0, phei = 0;
  bool correcte = false;      // completely drawn by the last paint
  bool dessinable = true;     // false: kept and stored, but its points are not on the data
  int mondepH = 1;            // ordinate world 1..10
  TligneRappel ligneRappel = lrEquivalence;
  int indexModele = 0;
  std::string commentaire;
  int index1 = 0, index2 = 0; // the two sides of the jump (points of the page)
  TCouleur couleur = 0;       // pen colour
  Tgrandeur* varY = nullptr;  // ordinate quantity of the tangent tool's scratch construction
};

// The settings of one graph that the document readers and the imports fill.
// The graph engine's graph (TgrapheKor, graph/graphker.h) derives from it,
// so that a window hands the readers its graph itself; the worlds' scales
// are the graph's own.
struct TreglagesGraphe {
  TListeY coordonnee;
  TsetOptionGraphe OptionGraphe;
  // Equivalences of each page (0..32).
  std::array<std::vector<Tequivalence>, MaxPages + 1> Equivalences;
};

// Program-wide drawing defaults.
extern std::uint8_t TracePoint;  // 1 at start (settings key TracePoint of Graphe)
extern int TaillePoint;          // 3 at start
// Colour (TCouleur value) and marker (Tmotif ordinal) of each ordinate slot
// 1..6 of a new graph: black, blue, red, purple, green, navy; the first six
// markers. The settings and an imported table's graph options write them.
extern std::array<int, MaxOrdonnees + 1> couleurCourbe;
extern std::array<int, MaxOrdonnees + 1> motifCourbe;

// ---- Settings sections of a window -------------------------------------------------

// The settings of a window inside a text document: a run of '&' sub-sections
// written after the window's section line (count 0), never a line beginning
// with '£'.
class TconfigFenetre {
public:
  virtual ~TconfigFenetre();
  // Writes the window's '&' sub-sections.
  virtual void EcritConfig(TecrivainKw3& f) = 0;
  // Entered with the first line after the section line in f.ligneLue; reads
  // the '&' sub-sections while ligneLue begins with '&' and returns with
  // ligneLue holding the first line that does not.
  virtual void LitConfig(TlecteurKw3& f) = 0;
  // The document is emptied for a read: the window forgets the settings the
  // previous document gave it (the reader then gives it the new ones).
  virtual void VideConfig() {}
  // The document's fields this window holds (docfiles/champsdocument.h):
  // taken into e as the writers write them, and given back from what a
  // reader read.
  virtual void PrendEtats(TetatsAnalyse& e) { (void)e; }
  virtual void DonneEtats(const TetatsAnalyse& e) { (void)e; }
};

// A window without its own layout: keeps the raw lines of its sub-sections
// (already decoded) and writes them back unchanged.
class TconfigBrute : public TconfigFenetre {
public:
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  void VideConfig() override { sousSections.clear(); }
  // Each sub-section: its line (keyword with its count) and its data lines.
  struct TsousSection {
    std::string entete;  // "&3 COULEURS"
    std::vector<std::string> lignes;
  };
  std::vector<TsousSection> sousSections;
};

// ---- The data window -------------------------------------------------------------

class TinterfaceValeurs : public TconfigBrute {
public:
  // Calculation memo (one formula or comment per line).
  virtual std::vector<std::string> Memo() const = 0;
  virtual void setMemo(const std::vector<std::string>& lignes) = 0;
  // The memo as last applied (compiled, or set by the program): a line
  // being typed and not yet compiled is not in it.
  virtual std::vector<std::string> MemoApplique() const { return Memo(); }
  // The sheet as applied, then the lines typed over it and not yet
  // compiled, still waiting for their compile (a refused command leaves
  // them so).
  virtual void remetSaisie(const std::vector<std::string>& /*applique*/, const std::vector<std::string>& tapee) {
    setMemo(tapee);
  }
  // Source of the embedded Python interpreter.
  virtual std::vector<std::string> MemoSource() const = 0;
  virtual void setMemoSource(const std::vector<std::string>& lignes) = 0;
  virtual bool modifPython() const = 0;
  // Simulation check boxes.
  virtual bool LogBox() const = 0;
  virtual void setLogBox(bool b) = 0;
  virtual bool PagesIndependantesCB() const = 0;
  virtual void setPagesIndependantesCB(bool b) = 0;
  // Width of column c of the values grid; uncertainty columns interleaved
  // while DeltaBtn is down.
  virtual int LargeurColonne(int c) const = 0;
  virtual bool DeltaBtn() const = 0;
  // The grid applies LargeurColVariab at its next refresh.
  virtual void setMajWidthsVariab(bool b) = 0;
  // Nor does the calculation sheet keep its lines (the document set aside
  // holds them, should it come back).
  void VideConfig() override {
    TconfigBrute::VideConfig();
    setMemo({});
  }
};

// Headless data window: the memos and controls kept as values.
class TvaleursSansFenetre : public TinterfaceValeurs {
public:
  std::vector<std::string> Memo() const override { return memo; }
  void setMemo(const std::vector<std::string>& l) override { memo = l; }
  std::vector<std::string> MemoSource() const override { return memoSource; }
  void setMemoSource(const std::vector<std::string>& l) override { memoSource = l; }
  bool modifPython() const override { return fModifPython; }
  bool LogBox() const override { return logBox; }
  void setLogBox(bool b) override { logBox = b; }
  bool PagesIndependantesCB() const override { return pagesIndependantes; }
  void setPagesIndependantesCB(bool b) override { pagesIndependantes = b; }
  // LargeurColVariab of the variable shown in column c (128 beyond).
  int LargeurColonne(int c) const override;
  bool DeltaBtn() const override { return deltaBtn; }
  void setMajWidthsVariab(bool b) override { majWidthsVariab = b; }

  std::vector<std::string> memo, memoSource;
  bool fModifPython = false, logBox = false, pagesIndependantes = false, deltaBtn = false;
  bool majWidthsVariab = false;
};

// ---- The variables graph window --------------------------------------------------

class TinterfaceGrapheVariab : public TconfigBrute {
public:
  // Graph 1..3; graph 1 holds the equivalences of the pages.
  virtual TreglagesGraphe& Graphe(int i) = 0;
  // Check mark of "each page has its own model".
  virtual void setModelePagesIndependantes(bool b) = 0;
  virtual bool ModelePagesIndependantes() const = 0;
  // The window keeps the settings it was given at the end of a load.
  virtual void setConfigCharge(bool b) = 0;
  // The model text of the window's modelling panel, as the user left it
  // (false: the window holds none of its own, the document's is kept).
  virtual bool TexteModeleCourant(std::vector<std::string>& lignes) const {
    (void)lignes;
    return false;
  }
  // The document's model text (TexteModele) becomes the window's, as at the
  // end of a load (an imported model).
  virtual void ReprendTexteModele() {}
  // Another window (the Euler window) compiled its own text into the shared
  // models and gave the document's values back: the window compiles its
  // model again, every page keeping its fit.
  virtual void ModelesCompilesAilleurs() {}
  // A fit or a Monte-Carlo run of the window is computing with the shared
  // models: no other window compiles into them until it ends.
  virtual bool ModelesOccupes() const { return false; }
};

class TgrapheVariabSansFenetre : public TinterfaceGrapheVariab {
public:
  TreglagesGraphe& Graphe(int i) override;
  void setModelePagesIndependantes(bool b) override { modelePagesIndependantes = b; }
  bool ModelePagesIndependantes() const override { return modelePagesIndependantes; }
  void setConfigCharge(bool b) override { configCharge = b; }

  std::array<TreglagesGraphe, 4> graphes;  // 1..3
  bool modelePagesIndependantes = false;
  bool configCharge = false;
};

// ---- The parameters graph window -------------------------------------------------

class TinterfaceGrapheParam : public TconfigBrute {
public:
  virtual std::vector<std::string> MemoModele() const = 0;
  virtual void setMemoModele(const std::vector<std::string>& lignes) = 0;
  // Refits are held while the model lines are loaded.
  virtual void setMajModelePermis(bool b) = 0;
};

class TgrapheParamSansFenetre : public TinterfaceGrapheParam {
public:
  std::vector<std::string> MemoModele() const override { return memoModele; }
  void setMemoModele(const std::vector<std::string>& l) override { memoModele = l; }
  void setMajModelePermis(bool b) override { majModelePermis = b; }
  std::vector<std::string> memoModele;
  bool majModelePermis = true;
};

// ---- The windows of the open document ----------------------------------------------

// Each pointer is null while its window does not exist. The shell installs
// its windows (and the opening routines); the headless versions are made by
// InstalleFenetresSansFenetre and by the default opening routines.
struct TfenetresDocument {
  TinterfaceValeurs* valeurs = nullptr;          // data window (FValeurs)
  TinterfaceGrapheVariab* grapheVariab = nullptr; // variables graph (FgrapheVariab)
  TconfigFenetre* fourier = nullptr;             // Fourier window (FGrapheFFT)
  TinterfaceGrapheParam* grapheParam = nullptr;  // parameters graph (fgrapheParam)
  TconfigFenetre* euler = nullptr;               // Euler window (FgrapheEuler)
  TconfigFenetre* statistique = nullptr;         // statistics window (Fstatistique)

  // Opening routines of the analysis windows (FourierOpen...): create the
  // window when it does not exist. Empty: a headless window is made.
  std::function<void()> FourierOpen, GrapheConstOpen, StatistiqueOpen, GrapheEulerOpen;
  // Closes the shell's analysis windows (Fourier, parameters graph,
  // statistics, Euler, 3D view): they show one document and go with it.
  std::function<void()> FermeAnalyses;

  // The indicator editor's list (empty while the editor does not exist):
  // position of an indicator in the list (-1: absent), and item i (nil when
  // i is outside the list).
  std::function<int(const Tindicateur*)> PositionIndicateur;
  std::function<Tindicateur*(int)> IndicateurNumero;

  // Headless windows owned here.
  std::vector<std::unique_ptr<TconfigFenetre>> sansFenetre;
};
extern TfenetresDocument fenetresDocument;

void FourierOpen();
void GrapheConstOpen();
void StatistiqueOpen();
void GrapheEulerOpen();

// The document's model text (TexteModele) takes the variables graph
// window's current one, without its trailing empty lines: what the writers
// call before they write it.
void PrendTexteModele();

// Makes the headless data window and variables graph window when missing
// (what the shell's GrandeursOpen and GrapheOpen do with real windows).
void InstalleFenetresSansFenetre();
// Closes the analysis windows that are headless (the document is cleared).
void FermeAnalysesSansFenetre();
// The document is replaced: every analysis window closes, headless or not
// (a document read afterwards opens those it holds again).
void FermeFenetresAnalyse();
// Forgets every window and frees the headless ones; empty opening routines.
void RazFenetresDocument();

// ---- Data grid column widths ---------------------------------------------------------

inline constexpr int LargeurColDefaut = 128;
// Widths of the data grid's columns per variable (0..100), 128 at start.
extern std::array<int, MaxGrandeurs + 1> LargeurColVariab;
// The user widened the column of variable i (0..100) to largeur pixels.
void FixeLargeurColVariab(int i, int largeur);
// Width of the text variables' columns.
extern int LargeurColText;

// Window arrangement of the shell (4: the data window is saved as a text
// section FenetreTxt).
extern int DispositionFenetres;

// Back to the start values: LargeurColVariab, LargeurColText,
// DispositionFenetres, TracePoint, TaillePoint, couleurCourbe, motifCourbe.
void RazConfigFenetres();
