// The modelling of the parameters graph, without the window: models written
// with the document's global parameters (modelesGlb, modelesSimulationGlb)
// over the points of the graph, one point per page, and their least-squares
// fit over the active pages (Gauss-Newton with step halving or
// Levenberg-Marquardt, plain or chi-square sums), with standard and 95 %
// uncertainties, the results text and the parameter steps of the panel.
//
// It shares with the variables graph's engine the model state flags, the
// report line type, the messages, the step factors, the texts of a value
// with its uncertainty and the least-squares solver (numeric/moindrescarres:
// iterations and stopping rule); its sums and the uncertainties of the
// global parameters are its own.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "docfiles/champsdocument.h"
#include "document/tables.h"
#include "modelling/modelisation.h"

inline constexpr const char* messageTropDeParametres = "Trop de paramètres";
inline constexpr const char* messageSystemeDiff = "Système diff. uniquement";
inline constexpr const char* messageValeurNonDefiniePage = "Valeur non définie dans la page n° ";
// A model of the parameters graph that reads parameters of the pages'
// modelling (other than its axes): they are values of the points there,
// never fitted; with no global parameter nothing is fitted at all.
inline constexpr const char* messageRienAAjuster = "Rien à ajuster : ";
// A model of the parameters graph that reads a column of the pages'
// tables: a point there is a page, and a column has a value per row.
inline constexpr const char* messageColonnesDesPages =
    " (une valeur par ligne, aucune par page). Donnez d'autres noms aux paramètres à ajuster.";
inline constexpr const char* messageParametresDesPages =
    " de la modélisation des pages, lu ici comme une valeur par page. Donnez d'autres noms aux "
    "paramètres à ajuster.";

// Results of the last fit of the parameters graph (document globals).
extern std::array<double, MaxModeles + 1> PrecisionModeleGlb;
extern std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> CovarianceParamGlb;
extern bool ParamAjustesGlb;

// Why model M is refused when it reads columns of the pages' tables (their
// names, messageColonnesDesPages) or parameters of the pages' modelling
// besides its axes (messageRienAAjuster first when it has no global
// parameter, their names, messageParametresDesPages); else empty: such a
// name would be read as one value per page and left out of the fit.
std::string ParametresDesPagesLus(const Tmodele& M);

// A page's value of a quantity as the windows that take one value per page
// (the parameters graph, the statistics over the pages, the 3D view) take
// it: what the page shows, so that a parameter of the pages' model has none
// (NaN) on a page that shows no fit (AjustementMontre: its old values are
// no longer shown).
double ValeurPageMontree(const Tpage& p, int index);

// The factor that takes a page's value of a quantity into the units the
// fit works in: the SI coefficient of an experimental quantity's unit
// when the prefixes are taken into account (UniteSI), else 1.
double CoeffSIGlb(int index);
// The points the fit of a model over axes indexX, indexY takes: one per
// active page with both values, in the units the fit works in.
void PointsAjustesGlb(int indexX, int indexY, TVecteur& X, TVecteur& Y);

// Global parameter k (1..10); nullptr beyond the table.
Tgrandeur* parametreGlb(int k);
int nbreParamGlb();

class TmodelisationGlb {
public:
  TmodelisationGlb() = default;
  ~TmodelisationGlb();
  TmodelisationGlb(const TmodelisationGlb&) = delete;
  TmodelisationGlb& operator=(const TmodelisationGlb&) = delete;

  // ---- What the window sets ----
  std::vector<std::string> lignesModele;  // MemoModele
  // Slot 1 of the graph (abscissa and ordinate names); the construction
  // compares the first model with it.
  std::string nomX1, nomY1;
  bool panneauVisible = true;
  bool traceManuel = false;  // OmManuel
  // "Modification du graphe selon modèle ?" answered yes: slot 1 takes the
  // model's names (the window moves the others to world 2).
  std::function<void(const std::string& nomX, const std::string& nomY)> changeGraphe;
  // Every fit or recomputation that reached the computation (MajModeleParam).
  std::function<void()> apresCalcul;

  // ---- State ----
  TsetEtatModele etatModele;
  bool ModeleCalcule = false;
  bool verifGraphe = true;
  bool erreurCalcul = false;
  bool Chi2ActifGlb = false;
  bool MajModelePermis = true;
  bool MajBtnActif = false;
  bool modeleEnCours = false;
  // DerF[m][j]: derivative of model m with respect to global parameter j.
  std::array<std::array<Pelement, MaxParametres + 1>, MaxModeles + 1> DerF{};
  // Parameters left undetermined by the last solve (singular normal matrix).
  std::array<bool, MaxParametres + 1> indetermine{};
  int iterations = 0;

  // ---- The fit a document read ----
  // How it was shown, the deviations it gave and the parameters'
  // uncertainties (a field of docfiles/champsdocument.h).
  using TajustementLu = TajustementParamGlb;
  // The current fit as a document keeps it.
  TajustementLu EtatAjustement() const;
  // Set when a document is read; shown again by RetablitLu as long as the
  // user has not changed the fit (kept through the notifications that
  // drop the compiled model).
  TajustementLu lu;
  // The fit read computed again from the parameters' values: shown as it
  // was saved when the pages give the same deviations, else not computed.
  // False when nothing is shown.
  bool RetablitLu();
  // The fit shown (read or made here) checked against the pages as they
  // are now, after a change of their values or of the pages taken: kept
  // as shown while the active pages give the same deviations, else not
  // computed, so that what is shown is what a document saved now gives
  // back. False when nothing is shown.
  bool VerifieAjustement();

  // ---- What the window shows ----
  std::vector<TligneResultat> resultat;
  std::string labelErreur;  // LabelErreur, empty when hidden
  int selectionDebut = 0, selectionLongueur = 0;

  // ---- The pipeline ----
  bool Modelise(bool ajuste);
  void CompileModele();
  void AnalyseModele(int& pos, int& longueur);
  void ConstruitModele();
  void AjusteGlobal(bool ajuste);
  void MajResultat();
  void DefinitUniteParam();
  // The model text was edited.
  void MemoModeleChange();

  // ---- Parameter rows ----
  // Caption and value text of rows 1..min(p, 8); a NaN parameter becomes 1.
  std::vector<std::pair<std::string, std::string>> AfficheParametres();
  // Parameter k times facteur; nothing during a fit or a paint. True when
  // done (the caller recomputes when the automatic trace is on).
  bool ModifieParam(int k, double facteur);
  // A typed value: false when unreadable (the edit keeps the focus).
  bool ValideParam(int k, const std::string& texte);

private:
  // A typed model that is the text a predefined kind writes for its axes
  // (parameter names aside) and has a parameter without a value starts
  // from that kind's estimate on the points the fit takes; a parameter
  // still without a value is searched by the next fit on its own sums
  // (sansDepart_).
  void EstimeDepart();
  std::array<bool, MaxParametres + 1> sansDepart_{};
  void libereDerivees();
  void normaliseSinusoides();
};
