// The logic of the "Options" dialog: the values its controls show, the
// controls that change their setting at once (derivative degree and number
// of points, module list and its presets, ellipse size, acquisition list),
// what OK writes, and what the main window does after OK. Every setting it
// saves goes through the settings table (shell/reglages.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The change flags, cleared each time the dialog is shown.
struct TmodifsOptions {
  bool Preferences = false;  // the module list was clicked, or "MathPlayer" toggled
  bool Derivee = false;      // a derivative setting changed
  bool UniteSI = false;      // unit prefixes or degrees clicked
  bool Police = false;       // the memo font size clicked
  bool Graphe = false;       // a graph option clicked or the colour dialog shown
  bool Separateur = false;   // OK changed the decimal separator
};

// What the controls applied at OK show (loaded when the dialog is shown).
struct TvaleursOptions {
  // "Calcul"
  int OrdreFiltrage = 2;
  bool ExtrapoleDerivee = true;
  bool indiceHorsBorneNul = false;
  bool AngleEnDegre = true, UniteSI = true;
  int TailleMemo = 12;  // 10, 12, 14
  bool AjusteAutoGr = false, AjusteAutoLin = true, AvecChi2 = false, Levenberg = false;
  // "Affichage"
  int precision = 4;
  int SeparateurDecimal = 0;  // separateurSysteme, separateurPoint, separateurVirgule
  int TailleTexteGraphe = 3, NbreTexte = 32;
  bool UseMathPlayer = true, ClavierAvecGraphe = true;
  // "Répertoires" (the pictures' folder is set by its buttons only)
  std::string Groupe, Temp, Data, Video, Son, Python, PythonDll;
  // "Imprimante"
  int MaxCopies = 1, TailleFonteImpr = 10;
  bool Permute = false, GrilleImpression = false, ImpressionMonochrome = false;
  // "Acquisition"
  bool DataModif = false, SaveCfgAcq = true, DataTrie = false;
  // "Graphique"
  int OrdreLissage = 3, TaillePoint = 3, TracePoint = 1;
  bool Grille = true, ZeroGradue = false, GraduationPi = true, Italique = false;
  int FormatClipGraphe = 0;
  bool UnitePar = false;
  bool TraceIncertitude = false;
  int IncertRect = 0;
  // bottom panel
  int DispositionFenetres = 0;
};

inline constexpr int MaxProgrammesAcquisition = 13;
inline constexpr std::uint32_t TousModules = 0x7FFFFFFF;

class ToptionsDialogue {
public:
  // FormActivate: the values from the settings, the flags cleared.
  void Charge();
  TvaleursOptions valeurs;
  TmodifsOptions modifs;

  // ---- Applied at once ----
  // Derivative: degree item 0..2 ("&Affine", "&Parabolique", "&Cubique");
  // the number of points is raised to 3, 5 or 7 when smaller.
  void ChoisitDegre(int item);
  int DegreItem() const;
  // The spin buttons: up adds 2 below 15, down takes 2 above the degree's
  // minimum. False when nothing changed.
  bool NbreDeriveeHaut();
  bool NbreDeriveeBas();
  // A number typed in the edit (taken within the degree's minimum and 15).
  void NbreDeriveeTape(int n);
  // The x[i] rule radio group: its click does what a degree click does.
  void ChoisitIndexHorsBorne(bool nul);

  // Modules: item i (0..31) checked or cleared; presets.
  void CocheModule(int i, bool coche);
  void Tous();
  void Aucun();
  void Biochimie();
  void Physique();
  bool ModuleCoche(int i) const;

  // Ellipse size item 0..2 (u, 2.u, 3.u): CoeffEllipse 1, 1.96, 2.58.
  void ChoisitEllipse(int item);
  static int ItemEllipse(double coeff) { return coeff < 1.1 ? 0 : (coeff < 2 ? 1 : 2); }

  // Acquisition programs: the list in its sorted order (ListeAcquisition);
  // names shown are the base names.
  std::vector<std::string> NomsAcquisition() const;
  // Adds a program path; false when the list is full, the path is already
  // there or names no file.
  bool AjouteAcquisition(const std::string& chemin);
  // Removes line i of the list (the same entry of ListeAcquisition).
  bool EnleveAcquisition(int i);
  bool AjoutAcquisitionPermis() const;
  bool RetraitAcquisitionPermis() const;

  // The folder buttons (choose or reset) set their setting at once. The
  // temporary folder is refused (false) when no file can be created in it.
  bool FixeRepertoireTemp(const std::string& dossier);
  static std::string RepertoireTempDefaut();
  static std::string RepertoireDataDefaut();
  static std::string RepertoireVideoDefaut();
  static std::string RepertoireSonDefaut();
  static std::string RepertoireImagesDefaut();

  // OK: the values into their settings, the folders, the saved file.
  // False when the settings file could not be written (the values stay
  // in memory).
  bool AppliqueOK();
};

// What the main window does after an OK, in order.
enum class TactionOptions {
  majMenuMru,          // the recently-used menu rebuilt
  precisionGrandeurs,  // quantities with the default format take the global digits
  majSeparateur,       // the sheet, the grid, the graphs and the results in the new separator
  recalculUnites,      // WM_Calcul to the data window (units recompiled)
  recalculDerivees,    // RecalculGeneral and update code 2
  majPolice,           // update code 10
  majGraphe,           // update code 27 straight to the graph window
  majDeriveeGraphe,    // update code 31 straight to the graph window
  majPreferences       // buttons by module bits, "Fenêtre" tick, update code 25
};
std::vector<TactionOptions> ActionsApresOptions(const TmodifsOptions& m, bool fenetreDonnees);

// The captions of the module list, in bit order.
inline constexpr const char* NomsModules[] = {
    "Fenêtre transformée de Fourier", "Fenêtre graphe des paramètres", "Fenêtre statistique",
    "Modéles prédéfinis", "Fonctions avancées (lycée)", "Utilisation des bornes", "Animation",
    "Calcul automatique des unités", "Impression du tableau des variables", "Menu choix de l'imprimante",
    "Boutons d'impression", "Acquisition", "Graphe de Cornish-Bowden", "Vecteurs vitesse/accélération",
    "Niveau de gris", "Fenêtre d'aide de modélisation", "Liste des fichiers récents", "Méthode d'Euler"};
inline constexpr int NbreModules = 18;
