// The coordinates dialog of a graph without its widgets (TcoordonneesPhys):
// which curves a graph draws (up to six slots, each a Y quantity against an
// X quantity), the graduation, world and zero of each axis, the options of
// the whole graph and how the curve of the selected tab is drawn (line, line
// kind, points, marker, colour, pen style). The caller loads Transfert from
// its graph (AssignEntree), runs FormActivate, lets the user act through the
// handlers and, after OKBtnClick, writes Transfert back (AssignSortie). The
// Qt dialog shows the state held here and calls the handlers.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graph/graphker.h"
#include "graph/transfertgraphe.h"
#include "numeric/strliste.h"

// Separator item of the coordinate lists.
inline constexpr const char* separateurListeCoord = "________________";

// Captions of the lists of the dialog, in item order.
inline constexpr std::array<const char*, 3> itemsGraduationX = {"linéaire", "log.", "inverse"};
inline constexpr std::array<const char*, 5> itemsGraduationY = {"linéaire", "log.", "inverse",
                                                                "décibel", "bits"};
inline constexpr std::array<const char*, 3> itemsMonde = {"à gauche", "à droite", "sans"};
inline constexpr std::array<const char*, 4> itemsLigne = {"Segments", "Modèle", "Lissage",
                                                          "Interpol. Shannon"};
inline constexpr std::array<const char*, 13> itemsMotif = {
    "Croix", "Croix diag.", "Cercle", "Carré", "Losange", "Disque", "Carré plein",
    "Incertitude", "Echantillon", "Barre", "Trait", "Pixel", "Reticule"};
inline constexpr std::array<const char*, 3> itemsReperePage = {"le style de trait", "le motif",
                                                               "la couleur"};

// The option sheets of the curve, in page order.
enum TfeuilleOptions : int {
  feuilleMecanique, feuilleOptique, feuilleChimie, feuilleTexte, feuilleAstronomie, feuillePoint
};
inline constexpr std::array<const char*, 6> titresFeuilles = {"Mécanique", "Optique",    "Chimie",
                                                              "Texte",     "Astronomie", "Point"};
inline constexpr std::array<const char*, 3> itemsOptionsIndicateur = {"Zone de virage", "Echelle de teinte",
                                                                      "Nom"};
inline constexpr const char* texteCoordonneesIncorrectes = "Coordonnées incorrectes";
inline constexpr const char* hintCoordonneesIncorrectes =
    "|Les coordonnées doivent être différentes de la première colonne (temps?)";
inline constexpr const char* hintVitesseParametres = "Non prévu dans le graphe des paramètres";
inline constexpr const char* explicationTeinte = "expression (valeur 0..1)= teinte du point";
inline constexpr const char* explicationSigne = "expression (valeur -1..1) = teinte du point";
inline constexpr const char* texteSigne = "<0 bleu ; >0 rouge";
inline constexpr const char* texteDetailPlus = "Plus d'options";
inline constexpr const char* texteDetailMoins = "Moins d'options";
// Optional module of the grey-level bands.
inline constexpr int moduleNiveauGris = 14;

inline constexpr const char* hintMiniPolaire = "Zéro|Valeur correspondante à un rayon nul";
inline constexpr const char* hintMinidB = "Minimum|Valeurs inférieures à ce mini non prises en compte";
inline constexpr const char* hintLigneObligatoire = "Obligatoire (modélisation en cours)";
inline constexpr const char* hintMotifPoint = "Motif du point";
inline constexpr const char* hintMotifEllipse = "Ellipse d'incertitude";

// Lissage is refused above this many points on the current page.
inline constexpr int maxPointsLissage = 512;

// State of one check box of the dialog.
struct TcaseCoord {
  bool coche = false;
  bool visible = true;
  bool permis = true;
};

class TcoordonneesPhys {
public:
  // ---- Set by the caller before showing ----
  TtransfertGraphe Transfert;
  TgrapheKor* Agraphe = nullptr;  // not owned
  bool ListeConst = false;
  bool modeleEnCours = false;
  bool modelePermis = false;
  // The graph follows the page ("graphique lié à la page"); read back after OK.
  bool ConfigPage = false;
  // Slot 1's names when the dialog was loaded (kept for the caller).
  std::string nomX1Entree, nomY1Entree;
  // modeleEnCours when the dialog was loaded.
  bool modeleEnCoursEntree = false;

  // ---- Lists, tabs ----
  TstrListe ListeVar;
  int nbreOnglets = 0;          // tab i (0-based) shows slot i + 1
  int ongletCourant = 0;
  int CourbeCourante = 1;       // slot being edited
  std::vector<std::string> titresOnglets;

  // ---- Axis groups ----
  std::string titreGroupeX = "Abscisse", titreGroupeY = "Ordonnée";
  int graduationX = 0;
  bool graduationXVisible = true;
  TcaseCoord zeroX, zeroY;
  int graduationY = 0;
  bool graduationYVisible = true;
  int mondeY = 0;               // item of the world list ("à gauche"...)
  bool mondeVisible = true;
  int minidB = 0;               // -200..0
  bool minidBVisible = false;
  std::string hintMini;
  bool labelEchelleVisible = true;
  TcaseCoord axeXinverse, axeYinverse;

  // ---- Options of the graph ----
  TcaseCoord grille, orthonorme, memeZero, memeX, analyseur, memeEchelle, polaire, graduationZero;
  int widthEcran = 1;           // 1..5
  bool ajouterVisible = true, supprimerVisible = true;
  bool sansModelisationVisible = false;
  // "Echelle bloquée" and the automatic scale button.
  bool echelleBloqueeVisible = false;

  // ---- Representation of the current curve ----
  std::string titreRepresentation;
  TcaseCoord ligne, point;
  std::string hintLigne;
  int ligneKind = LiDroite;
  bool ligneKindVisible = true, ligneKindPermis = true;
  int motif = mCroix;
  // The marker box's hint: what the marker shown draws (the uncertainty
  // ellipse for "Incertitude", else the point's marker), so that it follows
  // each choice and never tells of one left.
  const char* hintMotif() const { return motif == mIncert ? hintMotifEllipse : hintMotifPoint; }
  TCouleur couleur = 0;
  int style = psSolid;
  bool ordreLissageVisible = false;
  int ordreLissage = 3;         // 3..7
  int taillePoint = 3;          // 1..9
  int pasPoint = 1;             // 1..32
  bool pasPointVisible = true;
  int tailleTexte = 3;          // 1..9
  int nbreTexte = 32;           // 8..99
  TcaseCoord superPages, configPage, filDeFer;
  int reperePage = 2;           // 0..2
  int pageActive = 1;
  std::string textePageActive;  // comment of pageActive, or "p/n"

  // ---- Option sheets ("Plus d'options")
  int feuille = feuilleMecanique;  // sheet shown
  bool mecaniquePermise = true, optiquePermise = true, chimiePermise = true;
  bool detail = false;             // details button down
  bool detailVisible = true;
  TcaseCoord vitesse, acceleration, intensite, indicateurCase, spectre, couleurSigne;
  std::string hintVitesse, hintAcceleration;
  bool VitesseCalculee = false, AccelerationCalculee = false;
  bool optionsVecteursVisible = false;        // "&Options" of the mechanics sheet
  bool coordonneesIncorrectesVisible = false;  // the label beside a disabled "Vitesse"
  int niveauGris = 0;                          // contrast, -8..8
  bool contrasteVisible = false;
  // "name (pKa)" of each indicator of the editor; the one chosen (-1 none).
  std::vector<std::string> itemsIndicateur;
  int indicateurChoisi = -1;
  bool indicateurListeVisible = false;
  std::array<bool, 3> optionsIndicateur{};     // bits 0..2 of ZoneVirage
  std::string couleurPointTexte;               // expression colouring the points
  std::string explicationCouleur;
  bool teinteVisible = false, signeVisible = false;

  // Makes the velocities (and accelerations) of the slot's X and Y; true
  // when they exist afterwards. Installed by the graph window (the sheet
  // lies above this layer); without it the boxes stay unticked.
  std::function<bool(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration)> creeCinematique;
  // The graph's indicator changed while the dialog is open (repaint).
  std::function<void()> indicateurChange;

  // ---- Operations ----
  // Fills every control from Transfert and the program's settings.
  void FormActivate();
  // Loads the controls of the selected tab's slot (nothing while activation).
  void AfficheCourbe();
  // A tab chosen (0-based).
  void SelectOnglet(int onglet);
  void AjouteCourbe();   // "&Ajouter une courbe"
  void SupprimeCourbe(); // "&Supprimer"
  // An item of the X or Y list chosen (a separator selects the item above).
  void ChoixX(int item);
  void ChoixY(int item);
  // The item of the list naming the slot's X or Y, -1 when absent.
  int ItemX() const;
  int ItemY() const;
  void MemeXClick(bool coche);
  void GraduationXChange(int item);
  void GraduationYChange(int item);
  void MondeChange(int item);
  void ZeroXClick(bool coche);
  void ZeroYClick(bool coche);
  void MinidBChange(int valeur);
  void ZoomAutoClick();
  // user: clicked by the user (the curve is loaded again).
  void PolaireClick(bool coche, bool user = true);
  void OrthonormeClick(bool coche);
  void MemeEchelleClick(bool coche);
  void AnalyseurClick(bool coche);
  void SansModelisationClick();
  void AxeXinverseClick(bool coche);
  void AxeYinverseClick(bool coche);
  void LigneClick(bool coche);
  void LigneKindChange(int kind);
  void PointClick(bool coche);
  void MotifChange(int m);
  void CouleurChange(TCouleur c);
  void StyleChange(int s);
  void SuperPagesClick(bool coche);
  void ReperePageChange(int item);
  // "Page précédente F7", "Page suivante F8": pageActive wraps round.
  void PagePrecedente();
  void PageSuivante();
  // The details button pressed or raised.
  void DetailClick(bool bas);
  // A sheet chosen by the user: the options of the other sheets leave the curve.
  void SelectFeuille(int f);
  void VitesseClick(bool coche);
  void AccelerationClick(bool coche);
  void IntensiteClick(bool coche);
  void SpectreClick(bool coche);
  void NiveauGrisChange(int position);
  // The indicator box, list and options apply at once to the graph.
  void IndicateurClick(bool coche);
  void IndicateurChoix(int item);
  void OptionIndicateurClick(int bit, bool coche);
  // The indicator editor closed with OK: its list offered again.
  void RemplitIndicateurs();
  void CouleurPointChange(const std::string& expression);
  void CouleurSigneClick(bool coche);
  // The point colouring of every curve names a variable of the document;
  // otherwise the error is shown and false returned (OK refused).
  bool CouleurPointValide() const;
  // After the vector options dialog: the slot's options loaded again.
  void AfficheOptionsCourbe();
  // The caption of the details button.
  std::string texteDetail() const { return detail ? texteDetailMoins : texteDetailPlus; }
  // OK: the settings collected at OK written into Transfert and the
  // program-wide settings.
  void OKBtnClick();
  void MajTitresOnglets();

  // The quantity a list item or slot name designates (nullptr when none).
  static Tgrandeur* grandeurDe(const std::string& nom);

private:
  bool activation_ = false;
  bool memeAbscisse_ = true;
  std::size_t c() const { return static_cast<std::size_t>(CourbeCourante); }
  int mondeCourant() const;  // world of the current slot limited to 1..3
  void construitListe();
  void construitOnglets();
  void regleOrthonorme();
  void regleLigne();
  // Option sheets: at activation, for the slot's quantities, for its
  // indicator and point colouring; AjusteDetail the visibilities.
  void activeFeuilles();
  void chargeMecanique();
  void chargeChimie();
  void chargeCouleurPoint();
  void AffichePageActive();
  void AjusteDetail();
  void MajIndicateur();
  void montreFeuille(int f);
  void echelleAuto();
  bool nomValide(const std::string& nom) const;
};

// The coordinates dialog shown modally for a window that lies below the
// graph window's layer: prepare fills the dialog's core (false: nothing
// shown) and applique runs on it after OK; true when applied. Installed by
// the graph window's Qt layer; without it nothing is shown.
using TprepareCoordonnees = std::function<bool(TcoordonneesPhys&)>;
using TappliqueCoordonnees = std::function<void(TcoordonneesPhys&)>;
extern std::function<bool(const TprepareCoordonnees&, const TappliqueCoordonnees&)> dialogueCoordonneesGraphe;
