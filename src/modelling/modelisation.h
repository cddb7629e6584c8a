// The modelling half of the variables graph window, without the window: the
// model text and its analysis, the derivative trees, the least-squares fit
// of up to four models of the current page (Gauss-Newton with step halving or
// Levenberg-Marquardt, plain or chi-square sums, random restarts), the
// intersections of successive models, and the report of the results.
//
// The window owns one Tmodelisation, fills the graph descriptions it needs
// (Graphes: model options and ordinate slots of its graphs) and installs its
// callbacks (rappels); everything else reaches the user through the hooks.
//
// Files: ajustement.cpp (the fit), pipeline.cpp (model text, construction,
// intersections), resultats.cpp (the report and the parameter slots).
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/tables.h"
#include "modelling/integrediff.h"
#include "numeric/latexcar.h"
#include "numeric/moindrescarres.h"
#include "numeric/vecteur.h"

// ---- Messages ----------------------------------------------------------------------

inline constexpr const char* messageNombreValeurs =
    "Modélisation impossible : nombre de valeurs < nombre de paramètres";
inline constexpr const char* messageHorsDomaine = "Fonction hors de son domaine de définition";
inline constexpr const char* messageDivergence = "Divergence de la modélisation";
inline constexpr const char* messageArretIterations =
    "Arrêt de la modélisation au bout de 32 itérations";
inline constexpr const char* messageValeursInitiales =
    "Modélisation impossible à partir de ces valeurs initiales";
inline constexpr const char* messageParametreIndetermine = "Paramètre indéterminé : ";
// Fits that end without a result: the parameters go back to their start.
inline constexpr const char* messageDonneesNulles =
    "Modélisation impossible : toutes les valeurs de y sont nulles";
inline constexpr const char* messageParametresIndetermines =
    "Modélisation impossible : aucun paramètre n'est déterminé par les données";
inline constexpr const char* messageModeleNonFini =
    "Modélisation impossible : valeurs du modèle non finies sur les données";
inline constexpr const char* messageMinimumNonAtteint =
    "Modélisation impossible : l'ajustement s'arrête loin du minimum";
// Added to the messages of a Gauss-Newton fit that a poor start defeats.
inline constexpr const char* messageEssayerLevenberg =
    "\nEssayer l'option Levenberg-Marquardt (Options de modélisation, onglet Calculs)";
inline constexpr const char* messageMemeType =
    "Les modèles doivent être de même type : fonction OU équa. diff. d'ordre 1 OU 2";
inline constexpr const char* messageModificationGraphe = "Modification du graphe selon modèle ?";
inline constexpr const char* messageAjustementEnCours = "Modélisation en cours";

// Help contexts of the modelling messages.
inline constexpr int aideDonneesRefusees = 0;
inline constexpr int aideDivergence = 13;
inline constexpr int aideDemiPas = 17;
inline constexpr int aideErreurCalcul = 20;
inline constexpr int aideIterations = 65;

// Iteration cap of one fit.
inline constexpr int MaxIterations = 32;

// ---- What the modelling knows of the window's graphs -----------------------------

// One ordinate slot of a graph (the graph's TCoordonnee): the names of its
// abscissa and ordinate quantities and its ordinate world.
struct TcoordonneeModele {
  std::string nomX, nomY;
  int iMondeC = 1;
};
// The graph's six ordinate slots, slots 1..6 (entry 0 unused).
using TListeYModele = std::array<TcoordonneeModele, 7>;

// A graph of the window as the modelling reads and changes it; the graph
// code fills it from its TgrapheKor and applies it back.
struct TgrapheModele {
  bool visible = false;
  TsetOptionModele OptionModele{1u << OmExtrapole};
  TListeYModele coordonnee;
  int NbreOrdonnee = 0;
  // World 0 of the graph is scaled (cleared to ask a new scale: OmEchelle).
  bool abscisseDefinie = true;
  // The model curves must be rebuilt (gmModele).
  bool modeleAFaire = false;
};

// ---- State of the pipeline ----------------------------------------------------------

enum TetatModele : std::uint8_t {
  ModeleDefini, PasDeModele, SimulationDefinie, ModeleConstruit, ModeleLineaire,
  UniteParamDefinie, AjustementGraphique
};
using TsetEtatModele = std::bitset<7>;

// How a page's model values were last computed, as a document keeps it
// (the numbers are those written): not computed, a converged fit, a fit
// stopped at the iteration cap, the parameters set by hand. refaire: a
// document that says only "computed" (older files): fitted again.
enum class TajustementPage : std::uint8_t { aucun = 0, ajuste = 1, arret = 2, manuel = 3, refaire = 4 };

// A page's fit kept through a change that drops the model state: its kind
// and, when verifie, the deviation of each model, which an evaluation with
// the page's parameters must find again for the fit to stand (its data and
// its models unchanged).
struct TajustementGarde {
  TajustementPage etat = TajustementPage::aucun;
  bool verifie = false;
  std::array<double, MaxModeles + 1> precision{};
};

// One line of the report: its text, colour and explanation (may be empty).
struct TligneResultat {
  std::string texte;
  TCouleur couleur = 0;
  std::string aide;
};

inline constexpr TCouleur couleurNoire = 0x000000;
inline constexpr TCouleur couleurRouge = 0x0000FF;
inline constexpr TCouleur couleurBleue = 0xFF0000;

// What the window does for the engine.
struct TrappelsModelisation {
  // After each iteration of a fit (the window's WM_Iteration): iteration
  // number. The window may repaint; a fit asked from here is refused.
  std::function<void(int iteration)> iteration;
  // The progress of a fit: after each iteration its number (the events are
  // processed next, so the window stays responsive); False stops the fit
  // at the parameters reached. Called with 0 when the fit ends.
  std::function<bool(int iteration)> progression;
  // An error of the fit; default: AfficheErreur.
  std::function<void(const std::string& message, int aide)> erreur;
  // Chi-square was asked but refused by a model: the option AvecChi2 has
  // been switched off (the window removes its menu check mark).
  std::function<void()> chi2Refuse;
  // The graphs were changed to follow the models (repaint them).
  std::function<void()> graphesModifies;
  // End of a compile that defined the models (the window's sort check); it
  // may drop the model state, which stops the fit that compiled.
  std::function<void()> apresCompilation;
};

class Tmodelisation {
public:
  Tmodelisation();
  ~Tmodelisation();
  Tmodelisation(const Tmodelisation&) = delete;
  Tmodelisation& operator=(const Tmodelisation&) = delete;

  // ---- What the window sets ----
  std::vector<std::string> lignesModele;  // the model text (memoModele)
  std::array<TgrapheModele, 4> Graphes;   // graphs 1..3
  TrappelsModelisation rappels;
  bool panneauVisible = true;    // the modelling panel is shown
  bool MonteCarloActif = false;  // a Monte-Carlo run refits the models
  bool ResidusAffiches = false;  // the residual graph is shown

  // ---- State ----
  TsetEtatModele etatModele;
  bool IsModeleSysteme = true;
  // Two fit models share a parameter: they are fitted together.
  bool ParamCommuns = false;
  // The graph is compared with the models at the next construction;
  // cleared when the modelling panel is shown with a model (the construction
  // that follows keeps the graph the user chose for it), set by each
  // construction.
  bool verifGraphe = true;
  // "Modification du graphe selon modèle ?" was declined since the panel was
  // last shown: not asked again until then.
  bool grapheRefuse = false;
  bool MajModelePermis = true;
  bool InitiationAfaire = true;
  bool erreurCalcul = false, erreurParam = false;
  std::array<bool, MaxPages + 1> ModeleCalc{};
  // With ModeleCalc, how the document read says each page was computed
  // (TajustementPage as a number; aucun read as refaire).
  std::array<TajustementPage, MaxPages + 1> EtatCalc{};
  // With them, each page's deviations (PrecisionModele) as the document
  // read stored them (EcartLu false: none stored): the fit is trusted only
  // when the page's data and model give them again.
  std::array<std::array<double, MaxModeles + 1>, MaxPages + 1> EcartCalc{};
  std::array<bool, MaxPages + 1> EcartLu{};
  // The document read says how its pages were computed (false: written
  // before the fit states were kept, its model is fitted again on every page).
  bool EtatCalcLu = false;
  // A document is read: nothing of the previous one's states is kept.
  void OublieEtatsLus() {
    ModeleCalc.fill(false);
    EtatCalc.fill(TajustementPage::aucun);
    EcartLu.fill(false);
    EtatCalcLu = false;
  }
  // The fits to compute again (RetablitAjustements), page by page.
  std::array<TajustementGarde, MaxPages + 1> aRetablir{};
  TderiveesModeles derf;
  std::array<TVecteur, MaxModeles + 1> ValeurDeriveeX;

  // ---- What the window shows ----
  std::vector<TligneResultat> resultat;  // memoResultat with its explanations
  std::string noteResidus;               // note of the residual graph
  bool IntersectionVisible = false;
  bool MajBtnActif = false;
  bool InitEquaDiffVisible = false;
  std::string InitEquaDiffAide;
  bool TrigoVisible = false;
  // Text to select in the model text after a compile error (0-based
  // character offset in the whole text, counting 2 per line break), and the
  // same start as a line of lignesModele and a 0-based character in it, as
  // typed (blanks included). selectionAFaire is set by each compile error;
  // the window clears it once the text is selected.
  int selectionDebut = 0, selectionLongueur = 0;
  int selectionLigne = 0, selectionColonne = 0;
  bool selectionAFaire = false;

  // ---- The pipeline ----
  // Runs the modelling of the current page: fits when ajuste, otherwise
  // recomputes the models with the current parameters. False when refused
  // (a fit is already running).
  bool Modelise(bool ajuste);
  void CompileModele();
  // How page p's model values were last computed.
  TajustementPage EtatAjustement(int p) const;
  // Every computed page's fit noted in aRetablir (with its deviations),
  // before a change that drops the model state.
  void GardeAjustements();
  // The fits noted in aRetablir computed again, each page with its own
  // parameters (the model built first): a page whose deviations are found
  // again keeps its fit, its results and its kind (converged, stopped at
  // the cap, set by hand); one whose data or models changed is left not
  // computed, the shown page fitted again when it was fitted. A page marked
  // refaire is fitted. The shown page stays shown. False when nothing was
  // done.
  bool RetablitAjustements();
  void AnalyseModele(int& pos, int& longueur);
  void ConstruitModele();
  void CalculIntersection();
  // The model text changed (the window's handler): the models must be
  // compiled again. False (nothing done) during a fit or a Monte-Carlo run.
  bool MemoModeleChange();

  // ---- The fit ----
  // All models of the current page together (ajuste) or evaluated only.
  void AjusteGlobal(bool ajuste);
  // Model n alone.
  void AjusteSepare(int n);
  // A fit is running (the document is guarded meanwhile): a second fit, a
  // change of page, of the model text or closing the window is refused.
  bool AjustementEnCours() const { return enCours_ > 0; }
  // The running fit was stopped through rappels.progression.
  bool AjustementArrete() const { return arrete_; }

  // ---- The report ----
  void MajResultat();
  void MajResultatLatex(int p);
  // The 95 % uncertainty a fit of the current models gives parameter k
  // whose standard uncertainty is u.
  double Incertitude95(int k, double u) const;
  // Name and value text of the parameter slots 1..p (AfficheParametres).
  // An undefined parameter shows the value a fit would start from
  // (ParametreComplete); the page keeps it undefined, so that a page never
  // fitted stays without values, shown, saved or read back.
  std::vector<std::pair<std::string, std::string>> AfficheParametres();

  // Parameters of the current page left undefined get a value: a page's
  // fitted with the present models (the previous page, page 1, then the
  // nearest: after a model edit, the edited page's), else any page's, else 1.
  // Called when the page is fitted, drawn or its parameters changed.
  void CompleteParametres();
  // Parameter k of the current page, or the value CompleteParametres gives
  // it when undefined; the page unchanged.
  double ParametreComplete(int k) const;
  // Units of the model parameters inferred from the models when the
  // automatic parameter-unit option is on; the units are known afterwards.
  void DefinitUniteParam();

private:
  int enCours_ = 0;
  bool arrete_ = false;
  // Sensitivities of the models to the parameters, kept between fits.
  TmatriceSensibilite sensibilites_;
  struct Tajustement;
  friend struct Tajustement;
  void ajusteModeles(int n, bool ajuste);
  // What Modelise does on the current page, the model built.
  void modelisePage(bool ajuste);
  void iterationFaite(int n);
  // A fit that failed: its message, the results gone.
  void erreur(const std::string& message, int aide);
  // A warning beside the results, which stay.
  void avertit(const std::string& message, int aide);
  void ajouteLigne(const std::string& texte, TCouleur couleur, const std::string& aide = {});
  void AnalyseResidus(Tpage& page);
  void VerifieGraphe();
  void DeriveesModele(int m);
};

// ---- Core routines the window and others share ----------------------------------

// True when the text names the identifier pi (not PI inside another name):
// the model then needs angles in radians.
bool NommePi(const std::string& ligne);
// Switches angles to radians when in degrees: forced, or after the question
// "Actuellement en degré. Passage en radian ?". True when in radians after.
bool PassageEnRadian(bool force);
// Plain text escaped for LaTeX text mode (StrToLatexTexte).
std::string TexteLatex(const std::string& s);
// The message of a least-squares fit that ended without a result; for the
// errors of the evaluation, the message without the error's own text.
std::string MessageIssueAjustement(TissueMC issue, bool levenberg);

// Whether page p shows its fit: computed, or dropped by a change and kept
// to be computed again and checked (RetablitAjustements). A page that shows
// no fit gives no fitted parameter to whoever reads the pages' values.
bool AjustementMontre(const Tpage& p);
