// The variables graph window without its widgets: its three graphs and how
// their curves are built from the document (ordinate slots, default
// coordinates, model, band, simulation and special model curves), the
// reaction to each update code, the modelling panel's parameter steps and
// layout, and the settings the document files reach through
// TinterfaceGrapheVariab. The Qt window (graphwindow/ui/) owns one, gives it
// its callbacks, paints the graphs it prepares and shows what it returns.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/pasparametres.h"
#include "docfiles/configfenetres.h"
#include "docfiles/xmldoc.h"
#include "graph/coordonneesgraphe.h"
#include "graph/echellemanuelle.h"
#include "graph/graphker.h"
#include "graph/transfertgraphe.h"
#include "graphwindow/etatfenetregraphe.h"
#include "graphwindow/outilsgraphe.h"
#include "modelling/dialogueoptions.h"
#include "modelling/modelisation.h"

enum TnbreGraphe : std::uint8_t { UnGr, DeuxGrVert, DeuxGrHoriz };

// Message asking for a fit while the residual graph has nothing to show.
inline constexpr const char* messageResiduIndisponible = "Non disponible ; cliquer sur ajuster";

// What the window does for its core.
class TsauvePosition;

// The fit requests the window posts to itself (WM_Calcul), with the codes of
// that message; any other code does nothing.
enum class TcodeCalcul {
  valide = 1,     // the model text applied (ValideModele)
  ajuste = 3,     // the model fitted
  evalue = 4,     // the model evaluated with the current parameters
  ajusteLu = 5,   // the fits read with a document or kept, computed again
  miseAJour = 6,  // "Mise à jour" (see WMCalcul)
};

struct TrappelsGrapheVariab {
  // RedessineGraphe: graph index must be painted again (invalidate).
  std::function<void(int index)> redessine;
  // WM_Calcul posted to the window itself.
  std::function<void(TcodeCalcul code)> posteCalcul;
  // WM_InitModele posted (initial values of a graphical model).
  std::function<void()> posteInitModele;
  // The parameter rows and the report are to be shown again.
  std::function<void()> afficheParametres;
  std::function<void()> majResultat;
  // Unfolds (true) or folds the modelling panel.
  std::function<void(bool visible)> affichePanneau;
  // The ordinate buttons and the abscissa list must be refilled.
  std::function<void()> majBoutonsOrdonnees;
  // The model text changed from the core (end of a reading, page models).
  std::function<void()> majMemoModele;
  // The memo fonts changed.
  std::function<void()> majPolices;
  // The angle unit switched by the data window (degrees when true); unset,
  // the document's angle unit switches without a data window.
  std::function<void(bool degre)> changeAngle;
  // The window's own state (etat) to be filled from its controls before
  // the settings are written.
  std::function<void()> remplitEtat;
};

// What a build of the curves asks of the window's controls.
struct TeffetsConstruction {
  // Colour given to each model's text in the model memo (1..4), when set.
  std::array<bool, MaxModeles + 1> memoColore{};
  std::array<TCouleur, MaxModeles + 1> couleurMemo{};
  // Item of the abscissa list (position among the variables), -1: none.
  int abscisseCB = -1;
  // The uncertainty button and menu item are enabled.
  bool incertPermis = false;
  // After a paint (EtatControles): the uncertainty button pressed, the
  // vectors button shown, "Identifier les courbes" enabled, and the pixel
  // of the abscissa title of graph 1 (the abscissa list's right edge and
  // top), when it was drawn.
  bool incertPresse = false;
  bool vecteursVisible = false;
  bool identPermis = false;
  bool titreAbscisse = false;
  int xTitreAbscisse = 0, yTitreAbscisse = 0;
};

class TgrapheVariab : public TinterfaceGrapheVariab, public TconfigFenetreXML {
public:
  TgrapheVariab();
  ~TgrapheVariab() override;
  TgrapheVariab(const TgrapheVariab&) = delete;
  TgrapheVariab& operator=(const TgrapheVariab&) = delete;

  // ---- TinterfaceGrapheVariab ----
  TreglagesGraphe& Graphe(int i) override;
  void setModelePagesIndependantes(bool b) override { modelePagesIndependantes = b; }
  bool ModelePagesIndependantes() const override { return modelePagesIndependantes; }
  void setConfigCharge(bool b) override { configCharge = b; }
  bool TexteModeleCourant(std::vector<std::string>& lignes) const override;
  void ReprendTexteModele() override;
  void ModelesCompilesAilleurs() override;
  bool ModelesOccupes() const override {
    return modelisation.AjustementEnCours() || modelisation.MonteCarloActif;
  }

  // ---- Settings in the documents (configgraphe.cpp) ----
  // What the window shows, written after its section line of a text
  // document and read back from it: the ordinate slots of each shown graph
  // (quantities, colours, markers, lines, traces, point colours, worlds),
  // the graduation, zero and inversion of worlds 0..2, the options, the
  // annotations, the imposed scale (DEFAUT), the per-page settings, the
  // data cursors and the pages whose model was computed. A bad value raises
  // ELectureKw3 (the document reader then refuses the file).
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  // The same under the XML document's "Graphe" element (graph 1).
  void EcritConfigXML(pugi::xml_node element) override;
  void LitConfigXML(pugi::xml_node element) override;
  // The document is emptied for a read: what the previous document gave
  // the window goes, and the window waits for the end of the read.
  void VideConfig() override;
  void PrendEtats(TetatsAnalyse& e) override;
  void DonneEtats(const TetatsAnalyse& e) override;

  // ---- Graphs ----
  TgrapheKor& G(int i) { return *Graphes[static_cast<std::size_t>(i < 1 || i > 3 ? 1 : i)]; }
  const TgrapheKor& G(int i) const { return *Graphes[static_cast<std::size_t>(i < 1 || i > 3 ? 1 : i)]; }
  std::array<std::unique_ptr<TgrapheKor>, 4> Graphes;  // 1..3
  int indexGrCourant = 1;
  TnbreGraphe nbreGraphe = UnGr;
  bool residusItem = false;
  // "Résidus normalisés" (or standardised) checked under the residual graph.
  bool residusNormalises = false;
  // Paint boxes shown (graph 1 always).
  bool grapheVisible(int i) const;

  // ---- The modelling ----
  Tmodelisation modelisation;
  bool panneauModele = false;  // the modelling panel is unfolded
  // The document read holds the panel folded: its end of reading leaves it
  // so (the fits are shown again all the same).
  bool panneauLuReplie = false;
  bool traceAuto = true;       // "Tracé auto. "
  bool IsModeleMagnum = false;
  bool MajModelePermis = true;
  bool modelePagesIndependantes = false;
  bool InitiationAfaire = true;
  bool prevenirTri = true;

  // ---- Window state ----
  bool majFichierEnCours = true;  // a document is being read
  bool configCharge = false;
  bool fenetreActive = true;      // the window is the active child
  bool ajoutGrandeurGraphe = false;
  Tcurseur Curseur = curSelect;
  TrappelsGrapheVariab rappels;
  // The window's own state kept in documents (etatfenetregraphe.h).
  TetatFenetreGraphe etat;

  // Per-page settings of graph 1 (blocks 1..13; page p uses ((p-1) mod 13) + 1).
  std::array<std::unique_ptr<TtransfertGraphe>, 14> transfertPages;
  bool ConfigPage = false;
  static int BlocPage(int page) { return page < 1 ? 1 : ((page - 1) % 13) + 1; }

  // ---- Building the curves ----
  // Validates and packs the ordinate slots of graph indexGr; defaults.
  void VerifieCoordonnees(int indexGr);
  // Rebuilds every curve of graph indexGr (its list already emptied).
  void SetCoordonnee(int indexGr);
  // Every experimental variable against the first one, a new world at each
  // change of unit.
  void CoordonneesParDefaut();
  // What the last build asked of the window's controls.
  TeffetsConstruction effets;
  // Position of model 1's curve in graph 1's list, -1 when none.
  int indexCourbeModele = -1;

  // ---- Model curves ----
  // Copies of the values computed on the page's points.
  void MajCourbesModele(int i);
  // Fitted models sampled over the plotted range.
  void GenereCourbesModele(int i);
  // Simulation models sampled over the plotted range.
  void GenereCourbesSimulation(int i);

  // ---- Bands, intersections and the controls of a paint ----
  // The confidence and prediction bands of graph i's straight-line models
  // over its model range, once the graph is scaled.
  void GenereBandes(int i);
  // "Tracé des intersections" (IntersectionItem, checked at start).
  bool intersectionCochee = true;
  // The intersections of successive models on the current page shown as
  // reticle marks (lrReticule, indexModele k) of graph i, or removed.
  void EquivalencesIntersection(int i);
  // IntersectionItemClick: unchecked, the intersection marks of graph 1's
  // current page go; graph 1 repainted.
  void IntersectionItemClick();
  // Without uncertainty drawing, the curves of graph i with the
  // uncertainty marker take the marker numbered by their place.
  void MarqueursIncertitude(int i);
  // What the paint of graph i sets on the window's controls (effets) and
  // data cursor 4 of the new data reticle.
  void EtatControles(int i);
  // Ordinate button of quantity q (its place in the quantity table) on the
  // current graph: an ordinate that the graph shows leaves it, another
  // joins it on the left axis, or on the right one after a right click.
  void ClicGrandeur(int q, bool droit);
  // The abscissa list: every slot of graph 1 takes the quantity named nom.
  void ChoixAbscisse(const std::string& nom);
  // The model cursor table's search on graph 1's drawn data curve: the
  // abscissa of an ordinate (parOrdonnee) or the ordinate of an abscissa,
  // read on the curve's drawn pixels; false when there is no such curve or
  // no drawn point within 16 pixels.
  bool ChercheCourbeDonnees(bool parOrdonnee, double valeur, double& resultat, int& monde) const;
  // Before the model cursor table opens: the current page's constants and
  // parameters bound, construction mode lrXdeY.
  void PrepareTableauEquivalence();

  // ---- Painting ----
  // What the paint of graph i recomputes before drawing: false when nothing
  // is to be drawn (no page, a reading, fewer than two variables); then
  // residuIndisponible tells whether the residual text is shown.
  bool PreparePeinture(int i);
  // After the scaling (ChercheMonde) and before drawing: model curves over
  // the abscissa range.
  void AvantDessin(int i);
  // After the drawing: modif emptied, per-page settings kept; returns the
  // messages to show once, after the paint (never from inside it).
  std::vector<std::string> ApresPeinture(int i);
  bool residuIndisponible = false;
  // Graph i's abscissa freed from a manual scale (another quantity runs
  // along it) while its ordinates stay imposed: searched at the next paint.
  std::array<bool, 4> abscisseLiberee{};
  // LibereEchelleAutresGrandeurs on graph i, noting a freed abscissa.
  void LibereEchelle(int i, const TListeY& avant);

  // The visible, built graphs added to a LaTeX export, graph i's data side
  // files suffixed with the digit i; false at the first failure.
  bool VersLatex(const std::string& nomFichier);

  // ---- Update notifications ----
  void WMKorMaj(int code, std::intptr_t argument);
  // The reaction to a fit request posted to the window (WM_Calcul): valide
  // applies the model text (ValideModele), ajuste fits, evalue evaluates,
  // ajusteLu computes again, each with its own parameters, the fits a
  // document read was saved with or that a change of the quantities or of
  // the options kept (Tmodelisation::RetablitAjustements; the document
  // stays unchanged). miseAJour is "Mise à jour" itself (its button, F2,
  // Enter of the numeric pad): valide, except that a model text unchanged
  // since the model was built is not compiled again, so that every page
  // keeps its fit (its model curve, bands and results); it is only drawn
  // again.
  void WMCalcul(TcodeCalcul code);
  // "Mise à jour" (F2): the model text compiled; a straight line in x is
  // fitted at once when "Ajustage automatique des modèles linéaires" is on,
  // otherwise the new models are announced (MajModele) and not computed.
  void ValideModele();

  // ---- The modelling panel ----
  // The modelling panel shown (true) or folded: shown, "Tracé auto. "
  // follows the manual option of graph 1, the graph check is suspended for
  // the next construction and a model not yet compiled is compiled.
  void MajPanelModele(bool visible);
  // "Angles": after "Angles en degré" (in radians) or "Angles en radian",
  // the document's angle unit switches (the data window's ChangeAngle).
  void TrigoBtnClick();
  // "Zoom ar.": the current graph shows twice its range about its centre;
  // false when it is not drawn.
  bool ZoomArriere();
  // Multiplies the current page's parameter p by coeff; code 4 posted when
  // "Tracé auto. " is checked, else the rows shown again.
  void ModifParam(int p, double coeff);
  // Takes the typed text of parameter p: false (nothing changed) when it is
  // not a number.
  bool ValideParam(int p, const std::string& texte, bool maj);
  // Initial values of differential models from the experimental values.
  void InitEquaDiff();
  // The model text: its lines go to the modelling; the model state is dropped.
  // Other lines than the current ones end the templates (IsModeleMagnum).
  void setLignesModele(const std::vector<std::string>& lignes);
  // Model reset (etatModele emptied, the pages' model flags cleared).
  void RazEtatModele();
  // The fits noted to be computed again (modelisation.aRetablir) posted
  // (ajusteLu).
  void posteRetablissement();
  // The shown page's values changed (a value typed, rows deleted or pasted,
  // the origin moved): its fit is no longer computed; every other page
  // fitted keeps its fit while its data give the same deviations (noted
  // and posted before the model state is dropped).
  void ValeursPageChangees();
  // "RàZ": after "Remise à 1 des paramètres" every page's parameters go to
  // their order of magnitude and its model state is dropped; after
  // "Suppression de la modélisation" the model text and report are emptied.
  void RaZModele();
  // The model title of graph 1 ("Modèle en titre du graphe"): confirmed,
  // the first text annotation whose first line holds "%M" (else a new one)
  // lists "%M" + i for each ticked model i (1-based) and, when the current
  // page's model is computed, "%P" + i for each ticked parameter; cancelled,
  // every such annotation is removed.
  void TitreModele(bool confirme, const std::vector<bool>& modelesCoches,
                   const std::vector<bool>& paramsCoches);
  // Fills the modelling's graph descriptions from the graphs, and back.
  void VersModelisation();
  void DepuisModelisation();

  // ---- Mouse tools ----
  // The tools' state and mouse handlers (graphwindow/outilsgraphe.h).
  ToutilsGraphe outils{*this};
  // Makes a tool current (ToutilsGraphe::SetCurseur).
  void SetCurseur(Tcurseur outil) { outils.SetCurseur(outil); }
  // Pan of the move tool: from the origin (x0, y0) to (x, y); once the
  // pointer is 9 pixels (|dx| + |dy|) away, the limits of worlds 0, 1 and 2
  // of graph i grow by the move over each world's scale and are kept as
  // defined; true when they moved (the origin then becomes the pointer).
  bool DeplaceMondes(int i, int& x0, int& y0, int x, int y);
  // The nearest point of graph i's curves to (x, y) within distance pixels:
  // curve index and point index, false when none.
  bool PointProche(int i, int x, int y, int distance, int& courbe, int& point) const;
  int indexPointCourant = -1;
  int courbePointCourant = 0;
  // Selects a point: code 14 (MajPointCourant) with its index to the main
  // window when a point is selected.
  void SelectPointCourant(int point, int courbe);
  // Delete key: the current point's row of the current page deleted and
  // code 20 (MajSupprPoint) sent; false when no point is chosen or the tool
  // does not delete.
  bool SupprimePointCourant();
  // Space with the standard tool: the current point of the current page
  // leaves the fits and statistics, or comes back; true when one was.
  bool BasculePointCourant();

  // ---- Coordinates and manual scale dialogs (dialoguesgraphe.cpp) ----
  // The coordinates dialog loaded from the current graph (its graph, lists
  // of variables, modelling flags, transfer block); false when the graph is
  // not built (the dialog is then not shown).
  bool PrepareCoordonnees(TcoordonneesPhys& d);
  // After OK: the block written back, the graph redrawn; the modelling ends
  // when the dialog's "&Sans modélisation" was used (true: fold the panel).
  bool AppliqueCoordonnees(TcoordonneesPhys& d);
  // The orthonormal frame is questioned after the coordinates dialog only.
  bool orthoAverifier = false;
  // The modelling options dialog ("Options de modélisation") on the current
  // graph: the pages' independence given to it; after OK, the graph's model
  // options redrawn, the independence kept by the window and the compiler
  // (modeleParPage), the model computed again (WM_Calcul 1).
  void PrepareOptionsModele(ToptionsModeleDlg& d) const;
  void AppliqueOptionsModele(const ToptionsModeleDlg& d);
  // F10 ("Sauvegarde de la position") with a tool that reads a position:
  // the dialog given the current graph, the abscissa's quantity and the
  // ordinate the tool follows (the crosshairs' cursor 1, the data cursors'
  // cursor 4, the current tangent's quantity, else the left axis's); with
  // the tangent tool the current tangent's point and slope become the
  // values to save. False with any other tool (no dialog).
  bool PrepareSauvePosition(TsauvePosition& p);
  // After its OK: the constants it made are announced (MajGrandeur) without
  // resetting the model.
  void AppliqueSauvePosition();
  // "&Résidus" and "Residus" are offered with one graph shown and model 1's
  // residuals computed.
  bool ResidusPossibles() const;
  // The manual scale dialog given the current graph; false when not built.
  bool PrepareZoomManuel(TzoomManuel& d);
  // After the dialog: OK blocks, "Echelle &Auto." releases the scale.
  void AppliqueZoomManuel(TresultatModal resultat);
  // "Manuel" pressed, pictures and hints of "Manuel" and "Auto": the
  // ordinate limits of graph i are imposed or not.
  struct TetatBoutonsEchelle {
    bool bloque = false;
    std::string hintManuel, hintAuto;
  };
  TetatBoutonsEchelle EtatBoutonsEchelle(int i);

private:
  // What a document gives the window, kept aside when the window is told of
  // a new document while one is open: the settings are written from it
  // (the open document kept aside before a read) until the read is over.
  struct TreglagesDocument {
    TreglagesDocument();
    ~TreglagesDocument();
    struct Tgraphe {
      TListeY coordonnee;
      int NbreOrdonnee = 0;
      TsetOptionGraphe OptionGraphe;
      TsetOptionModele OptionModele;
      // The scale of each world as the user set it.
      struct Tmonde {
        Tgraduation Graduation = gLin;
        bool zeroInclus = true, axeInverse = false, defini = false;
        double minDefaut = 0, maxDefaut = 1, mini = 0, maxi = 0, deltaAxe = 0;
        int Nticks = 5;
      };
      std::array<Tmonde, NbreMondes> monde;
      std::vector<std::unique_ptr<Tdessin>> Dessins;
      bool superposePage = false, useDefaut = false, useDefautX = false, useZoom = false;
      bool AutoTick = true, FilDeFer = false, identificationPages = false;
      int PasPoint = 1;
      Tindicateur* indicateur = nullptr;
      double zeroPolaire = 0;
      std::array<TCurseurOsc, NbreCurseurs + 1> CurseurOsc;
      TsetOptionCurseur optionCurseur;
    };
    std::array<Tgraphe, 4> graphes;  // 1..3
    TnbreGraphe nbreGraphe = UnGr;
    bool residusItem = false;
    Tcurseur Curseur = curSelect;
    TetatFenetreGraphe etat;
    bool ConfigPage = false;
    std::array<std::unique_ptr<TtransfertGraphe>, 14> transfertPages;
    std::vector<std::string> lignesModele;
    TsetEtatModele etatModele;
    std::array<bool, MaxPages + 1> ModeleCalc{};
    std::array<TajustementPage, MaxPages + 1> EtatCalc{};
    bool panneauModele = false;
    bool modelePagesIndependantes = false;
  };
  std::unique_ptr<TreglagesDocument> gardeNouveau_;
  void echangeReglages(TreglagesDocument& r);
  // The settings of graph g that belong to its document, exchanged with t.
  static void echangeGraphe(TgrapheKor& g, TreglagesDocument::Tgraphe& t);
  // Runs ecrit with the settings of the document kept aside in place: they
  // are the ones written while their replacement is read.
  void avecReglagesGardes(const std::function<void()>& ecrit);
  // The pages' fit states as the document keeps them (inside
  // avecReglagesGardes).
  void prendEtatsPages(TetatsAnalyse& e) const;
  void oublieGarde();
  // The graphs' COORD sections while an XML element is read (configgraphe.cpp).
  struct TsectionsLues;
  void litConfigXMLNoeud(pugi::xml_node n, TsectionsLues& lues, int& slot, bool& defautLu, int profondeur);
  // The ANIMATION sub-sections (configgraphe.cpp).
  void ecritAnimation(TecrivainKw3& f);
  void litAnimationParam(TlecteurKw3& f, int L, bool manuelle);

  void construitSlot(TgrapheKor& g, int indexGr, int s, int page, TindiceMonde w,
                     bool& courbeModeleAjoutee, bool& courbeExpAjoutee, bool& simulationAjoutee);
  // The experimental, model, band, parametric, phase-portrait and implicit
  // curves of slot s on page p; true when a model curve was added.
  bool construitModeles(TgrapheKor& g, int indexGr, int s, int p, TindiceMonde w, TCourbe& donnees,
                        bool& courbeModeleAjoutee, bool& courbeExpAjoutee);
  void finLecture();
  // garder: a document is open, its settings are kept aside (gardeNouveau_).
  void nouveauDocument(bool garder = true);
  void changePage(int code);
  // nouvelles: the pages come since the last update (pagesNouvelles).
  void ajoutePage(const std::vector<int>& nouvelles);
  // The pages whose identifier is above every one the window had seen at
  // the last page added or document read (a page copied, merged,
  // pasted...), the highest seen now noted.
  std::vector<int> pagesNouvelles();
  std::uint64_t identifiantVu_ = 0;
  // Pages come into a document whose pages are fitted (a page copied, a
  // table or a document merged...) noted to be fitted, each on its own data.
  void ajustePagesNouvelles(const std::vector<int>& nouvelles);
  void redessineTout();
};

// Place of quantity g in the quantity table (GrandeurInconnue when absent).
int CodeGrandeur(const Tgrandeur* g);

// ---- Parameter steps of the modelling panel --------------------------------------

// Factors of the five adjustment buttons (analysis/pasparametres.h).
inline constexpr double coeffMoinsRapide = PasParametres[0].coeff;
inline constexpr double coeffMoins = PasParametres[1].coeff;
inline constexpr double coeffPlus = PasParametres[3].coeff;
inline constexpr double coeffPlusRapide = PasParametres[2].coeff;
inline constexpr double coeffSigne = PasParametres[PasSigne].coeff;

// The timer a held button runs on (a QTimer in the window, a fake in tests).
class TminuterieRepetition {
public:
  virtual ~TminuterieRepetition() = default;
  virtual void demarre(int millisecondes) = 0;
  virtual void arrete() = 0;
};

// Auto-repeat of the four step buttons: first step after 400 ms, then every
// 100 ms while the button is held; the tick never runs the event loop (the
// window repaints on its own when the step posts its evaluation).
class TrepetitionParam {
public:
  explicit TrepetitionParam(TminuterieRepetition& minuterie) : minuterie_(minuterie) {}
  std::function<void(int param, double coeff)> applique;
  void appui(int param, double coeff);
  // A tick of the timer: the step is applied when the button is still held.
  void tick(bool boutonTenu);
  void relache();
  bool actif() const { return actif_; }

private:
  TminuterieRepetition& minuterie_;
  int param_ = 0;
  double coeff_ = 1;
  bool actif_ = false;
};

// Heights of the modelling panel's parts (model memo, parameter rows) from
// the available height, the memo's line count and font height, the number
// of parameters, the height of one parameter row and of the buttons' row.
struct THauteursPanneau {
  int memo = 0, parametres = 0;
};
THauteursPanneau DimensionnePanelModele(int disponible, int lignesMemo, int hauteurFonte,
                                        int nbreParametres, int hauteurLigne, int hauteurPanel1);
