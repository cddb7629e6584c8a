// The Euler-method fitting window's logic: the recurrence lines of its model
// text compiled into the document's shared models, the panels that show the
// initial values and the parameters, the iteration of the recurrences
// (CalculModeleEuler) against the current page, the relative deviations and
// the results text, the curves of its graph (data, model and the previous
// computation), the hand tuning of the parameters, the update
// notifications, and the settings it keeps in documents (eulerreglages.h).
//
// The window's posted messages (compile, compute, show the results) wait in
// a queue that the owner drains when the event loop is free (the Qt window
// from a zero timer, tests by calling TraiteMessages), so that a command
// returns before the heavy work runs, in posting order.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "analysis/pasparametres.h"
#include "analysis/eulerreglages.h"
#include "docfiles/configfenetres.h"
#include "docfiles/xmldoc.h"
#include "graph/graphker.h"
#include "modelling/modelisation.h"
#include "numeric/erreurs.h"

// A panel layout that the window cannot show (more than three initial
// values or parameters).
KORVANEL_ERREUR(EEulerError);

inline constexpr const char* titreFenetreEuler =
    "Ajustement de données expérimentales par la méthode d'Euler";
inline constexpr const char* messagePlusDeTroisVariables = "Plus de trois variables";
inline constexpr const char* messagePlusDeSixParametres = "Plus de six paramètres ou variables";
inline constexpr const char* messagePlusDeTroisParametres = "Plus de trois paramètres";
inline constexpr const char* messageHorsDomaineEuler = "Fonction hors de son domaine de définition";
inline constexpr const char* messageRecurrenceAttendue =
    "Méthode d'Euler : une relation de récurrence par ligne, du type y[i]=expression";
inline constexpr const char* significationPasEuler = "Pas de calcul pour Euler";
inline constexpr const char* messageVerifierOrthoEuler =
    "Vérifier l'option \"orthonormé\" (boite de dialogue coordonnées)";

inline constexpr int NbrePasMiniEuler = 4;
inline constexpr int NbrePasMaxiEuler = 1024;
inline constexpr int NbrePasInitialEuler = 16;

// Messages the window posts to itself.
inline constexpr int CalculCompile = 1;    // compile the text and lay out the panels
inline constexpr int CalculIteration = 4;  // compute with the current parameters
inline constexpr int MessageResultat = 100;  // show the results and repaint

// Factors of the five tuning buttons (analysis/pasparametres.h).
inline constexpr double coeffEulerMoinsRapide = PasParametres[0].coeff;
inline constexpr double coeffEulerMoins = PasParametres[1].coeff;
inline constexpr double coeffEulerPlus = PasParametres[3].coeff;
inline constexpr double coeffEulerPlusRapide = PasParametres[2].coeff;
inline constexpr double coeffEulerSigne = PasParametres[PasSigne].coeff;

// Panels: 1..3 the initial-value panels ("Valeurs initiales (i=0)"), 4..6
// the parameter panels, 0 none.
inline constexpr int PanneauxInitiaux = 3, PanneauxParametres = 3;
struct TpanneauxEuler {
  std::array<int, MaxParametres + 1> panneau{};     // per parameter 1..10
  std::array<bool, MaxParametres + 1> ParamInit{};  // the parameter is an initial value
  // Parameter shown by each panel 1..6 (0: hidden).
  std::array<int, PanneauxInitiaux + PanneauxParametres + 1> parametre{};
};

// Lays out the panels: paramInit[m] is the model parameter giving model m's
// initial value (0 when none), for the models in order. r is filled as far
// as the layout goes; EEulerError when it cannot go on.
void AffectePanneauxEuler(const std::vector<int>& paramInit, int nbreParametres, TpanneauxEuler& r);

// A line of the results: its text and colour.
struct TligneEuler {
  std::string texte;
  TCouleur couleur = 0;
};

// Placement of the window (the Qt side gives and applies it).
struct TplacementEuler {
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
};

// What the coordinates dialog shows and sets.
struct TcoordonneesEuler {
  std::string nomX, nomY;
  bool zeroX = true, zeroY = true;
  int motif = mCroix;
  int taillePoint = 3;
  bool orthonorme = false;
  bool afficheAncien = true;
};

class TgrapheEuler : public TconfigFenetre, public TconfigFenetreXML {
public:
  TgrapheEuler();
  ~TgrapheEuler() override;
  TgrapheEuler(const TgrapheEuler&) = delete;
  TgrapheEuler& operator=(const TgrapheEuler&) = delete;

  // ---- State ----
  TgrapheKor GraphePrinc;
  std::vector<std::string> memo;  // the model text, one line per entry
  TsetEtatModele etatModele;
  int nbrePas = NbrePasInitialEuler;
  // Models of the graph's abscissa and ordinate among those last computed
  // (0: none; the steps' own abscissa serves the first quantity).
  int indexModeleX = 0, indexModeleY = 0;
  int indexAbscisse = GrandeurInconnue;
  // The window's parameter values by name (given by a document, tuned by
  // the user): the current page takes them at each compile, for the time
  // of the window's work only.
  std::vector<std::pair<std::string, double>> parametresLus;
  TpanneauxEuler panneaux;
  std::array<int, MaxModeles + 1> paramInitModele{};  // per model: its initial-value parameter (0)
  std::array<TcodeGrandeur, MaxModeles + 1> indexInitModele{};  // its initial-value quantity
  int ParamEditCourant = 1;
  // What the last iteration computed, kept by the window (the models are
  // shared with the variables graph window): each model's steps and the
  // quantity it defines, and the abscissa of the steps x0 + i Δ.
  std::array<TVecteur, MaxModeles + 1> valeursEuler;
  bool oldModeleCalcule = false;
  std::array<TVecteur, MaxModeles + 1> oldvaleurYEuler;
  int oldFinC = 0;
  std::string oldParam, oldNbre;
  bool changementMemo = false;
  bool erreurCalcul = false;
  std::string messageErreur;  // the last iteration's failure
  int finCalcul = -1;         // last step computed by the last iteration
  bool afficheAncien = true;  // "Affichage du paramètre précédent"
  bool configCharge = false, majFichierEnCours = false;
  Tcurseur Curseur = curSelect;
  bool orthoAverifier = false;
  // The update button is enabled and blinks (the text must be compiled).
  bool majBtnActif = true;
  // After a compile error: the faulty text (line, first character and
  // length in characters as typed) to select.
  bool selectionAFaire = false;
  int selectionLigne = 0, selectionColonne = 0, selectionLongueur = 0;
  // The memo was changed by the window itself (the Qt side reloads it).
  bool memoAChanger = false;
  // Labels and captions set at each paint.
  std::string DeltatLabel, NbrePasLabel, DeltatBtn, VarBtn, tBtn;

  // ---- Hooks to the owner ----
  struct Trappels {
    std::function<void()> reveil;         // drain the message queue soon
    std::function<void()> redessine;      // repaint the graph and refresh the controls
    std::function<TplacementEuler()> placement;
    std::function<void(const TplacementEuler&)> place;
    std::function<void()> apresLecture;   // settings read from a document
  } rappels;

  // ---- Messages ----
  void poste(int message);
  // Runs the waiting messages in order (those they post too).
  void TraiteMessages();
  bool messagesEnAttente() const { return !messages_.empty(); }
  // One message now: compile (1), compute (4), results (100).
  void Calcul(int message);

  // ---- Model ----
  void CompileModele();
  // Panels of the initial values and parameters; EEulerError goes up.
  void AfficheParametres();
  void ConstruitModele();
  void ParametresParDefaut();
  void ValeursInitialesExp();
  void GardeCourbesPrecedentes();
  void CalculModele();
  std::vector<TligneEuler> MajResultat() const;
  // The update command ("Mise à jour").
  void MajBtnClick();
  // The memo was edited by the user (typing: lettre tells whether a letter
  // was typed, for the initial values taken from the data).
  void MemoModeleChange(const std::vector<std::string>& lignes, bool lettre);
  // The window is activated: the text is compiled again at the next
  // computation (another window may have compiled the shared models).
  void Active();

  // ---- Tuning ----
  void SetNbrePas(int n);
  void ModifParam(int p, double coeff);
  // "0": the initial values shown by parameter p take the first data value.
  void ValeurInit(int p);
  // A typed value of parameter p; false (nothing changed) when it is not a
  // number. The computation it starts tells a failure in the results, not
  // in a box (which would take the next value typed).
  bool ValideParam(int p, const std::string& texte, bool maj);
  // The window's own parameters (1..nbreParametres()), as its last
  // computation left them: the document's model keeps its own.
  double valeurParam(int p) const;
  std::string nomParam(int p) const;
  int nbreParametres() const { return static_cast<int>(parametresVus_.size()); }
  // The last computation went through (its curve and deviations shown).
  bool calcule() const { return calcule_; }

  // ---- Graph ----
  void ChoixCoordonnees();
  void MajCourbes();
  // Before a paint: false when nothing is to be drawn (no page, a file
  // being appended, or fewer than two variables: the graph is then reset).
  // Sets the labels and captions and completes the memo.
  bool PreparePeinture();
  // After a paint: the message to show once (empty when none).
  std::string ApresPeinture();
  void ZoomAuto();

  // ---- Coordinates dialog ----
  TcoordonneesEuler Coordonnees() const;
  // OK of the dialog: the selection tool, the orthonormal option checked at
  // the next paint (honoured only for two quantities of one unit).
  void AppliqueCoordonnees(const TcoordonneesEuler& c);
  // Names the dialog's lists offer: the variables in index order, with the
  // current names first when they are not among them.
  std::vector<std::string> ListeVariables(const TcoordonneesEuler& c) const;
  static bool MemeUnite(const std::string& nomX, const std::string& nomY);
  // The printout's lines under the graph: "Modélisation", the model text's
  // lines that are not empty, the page's title, the results.
  std::vector<std::string> LignesImpression() const;

  // ---- Notifications ----
  void Maj(int code, std::intptr_t argument);

  // ---- Document settings ----
  TreglagesEuler reglages() const;
  void appliqueReglages(const TreglagesEuler& r, bool xml);
  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  void EcritConfigXML(pugi::xml_node element) override;
  void LitConfigXML(pugi::xml_node element) override;
  void VideConfig() override;
  void PrendEtats(TetatsAnalyse& e) override;

  // Step Δ of the current page for n steps (NaN without two points).
  static double Pas(int n);
  // The step quantity takes "Δ" + the first quantity's name, its unit and
  // its meaning; DeltatBtn its name.
  void NommePas();

private:
  // The document's model state (its models' counts, parameter slots and
  // the current page's values and fit), taken before the window works on
  // the shared models and given back after.
  struct TetatDocument;
  // The window's messages run on the shared models compiled from its own
  // text; the document's state is given back afterwards, and the variables
  // graph compiles its own models again.
  void travaille();
  void recompile();
  void prendParametres();
  std::vector<TligneEuler> lignesCalcul() const;
  void choisitCoordonnees();
  void construit();
  void fixeLu(const std::string& nom, double valeur);
  std::pair<int, double> ancien_{0, 0.0};  // a tuned parameter's value before the tuning
  std::vector<std::pair<std::string, double>> parametresVus_;
  std::vector<TligneEuler> lignesCalcul_;
  bool calcule_ = false;
  std::vector<int> valeursInitiales_;  // "0" pressed: parameters to set at the next computation
  std::deque<int> messages_;
  bool traitement_ = false;
  int nbreModeles_ = 0;
  // The next computation comes from a typed value: no box for its failure.
  bool calculSaisi_ = false;
  std::array<int, MaxModeles + 1> quantiteModele_{};
  TVecteur abscissePas_, oldAbscissePas_;
  // The model must be compiled again (the data or the text changed).
  void invalide();
  void analyseModele();
  // The current page takes the values of parametresLus (then emptied).
  void remetParametresLus();
  void lieAxes();
};
