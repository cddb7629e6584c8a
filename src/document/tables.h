// The open document: its global tables, their index conventions, the
// special quantities of the reserved slots, the ten index lists that classify
// the quantities by kind, and every size limit of a document.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numeric/vecteur.h"

class Tgrandeur;
class Tpage;
class Tmodele;
class Tsauvegarde;
struct Telement;
using Pelement = Telement*;

// ---- Limits ------------------------------------------------------------------

inline constexpr int MaxPages = 32;
inline constexpr int MaxGrandeurs = 100;
inline constexpr int GrandeurInconnue = 127;
inline constexpr int MaxParametres = 10;
inline constexpr int MaxModeles = 4;
inline constexpr int PointsInitiaux = 2048;
inline constexpr int MaxPoints = 1048576;
inline constexpr int MaxGrandeursRetirees = 100;
inline constexpr int MaxMembresSysteme = 16;
inline constexpr int NbreTextesSauvegarde = 33;

// Index of a quantity slot, 0..127 (127: no quantity).
using TcodeGrandeur = std::uint8_t;
// Page number, 0..32 (0: the page of pages).
using TCodePage = int;
// Parameter number within its kind, 1..10.
using TCodeParam = int;

// Reserved slots.
inline constexpr TcodeGrandeur IndexNpoints = 100;
// The parameters' slots: the global parameter k (1..10) is in slot
// SlotParamGlb + k (101..110), the model parameter k in SlotParam + k
// (111..120).
inline constexpr int SlotParamGlb = 100;
inline constexpr int SlotParam = 110;
// Slot i holds a global parameter, a model parameter.
constexpr bool EstSlotParamGlb(int i) { return i > SlotParamGlb && i <= SlotParamGlb + MaxParametres; }
constexpr bool EstSlotParam(int i) { return i > SlotParam && i <= SlotParam + MaxParametres; }
inline constexpr TcodeGrandeur IndexFrequence = 121;
inline constexpr TcodeGrandeur IndexMuette = 122;
inline constexpr TcodeGrandeur IndexNumeroLigne = 123;
inline constexpr TcodeGrandeur IndexIPage = 124;
inline constexpr TcodeGrandeur IndexProvisoire = 125;
inline constexpr TcodeGrandeur IndexDeltaT = 126;
inline constexpr int NbreSlots = 128;

// Set of quantity indices 0..255.
using TsetGrandeur = std::bitset<256>;

// ---- Kinds -------------------------------------------------------------------

// Kind of quantity. ParamGlb..ParamDiff2 index the parameter tables.
enum TgenreGrandeur : std::uint8_t {
  Variable, Constante, ConstanteGlb, ParamGlb, ParamNormal, ParamDiff1, ParamDiff2,
  indiceBoucle
};
inline constexpr int NbreGenresGrandeur = 8;
inline constexpr int NbreGenresParam = 4;  // ParamGlb..ParamDiff2
// Row of a parameter kind in the parameter tables (ParamGlb -> 0).
constexpr int rangParam(TgenreGrandeur g) { return static_cast<int>(g) - static_cast<int>(ParamGlb); }

// How the values of a quantity are obtained (declaration order is stored).
enum TgenreCalcul : std::uint8_t {
  g_experimentale, g_fonction, g_derivee, g_deriveeSeconde, g_lissageCentre,
  g_FreqInst, g_phaseContinue, g_equation, g_diff1, g_diff2, g_filtrage,
  g_definitionFiltre, g_retardCorr, g_enveloppe, g_harmonique, g_correlation,
  g_integrale, g_a_affecter, g_forward, g_texte, g_euler, g_decalage,
  g_PythonVar, g_PythonConst, g_lissageGlissant, g_RmsInst
};
inline constexpr int NbreGenresCalcul = 26;

enum TgenreMecanique : std::uint8_t { gm_position, gm_vitesse, gm_acceleration, gm_initial };
enum ToptionCurseur : std::uint8_t { coX, coY, coPente, coDeltaX, coDeltaY };
enum ToptionCurseurF : std::uint8_t { gFrequence, gAmplitude };

// Display names of the kinds (quantity dialog, data window).
extern const std::array<std::string, NbreGenresGrandeur> nomGenreGrandeur;
extern const std::array<std::string, NbreGenresCalcul> nomGenreCalcul;
// Text shown for a kind of computation (the table above is not in the order
// of TgenreCalcul; this gives each kind its own text).
const std::string& texteGenreCalcul(TgenreCalcul g);

// ---- Global tables -------------------------------------------------------------

// pages[1..NbrePages]: the document's pages; pages[0]: the page of pages.
extern std::array<Tpage*, MaxPages + 1> pages;
extern int NbrePages;
extern int pageCourante;
// The current page (the windows are told by the caller).
void FixePageCourante(int page);

// grandeurs[0..NbreGrandeurs-1] own their quantities; 100..126 special slots.
extern std::array<Tgrandeur*, NbreSlots> grandeurs;
extern int NbreGrandeurs;

// The 40 parameter objects: parametres[rangParam(genre)][k], k = 1..10
// (entry 0 unused).
extern std::array<std::array<Tgrandeur*, MaxParametres + 1>, NbreGenresParam> parametres;
// Slot base of each parameter kind: (100, 110, 0, 0).
inline constexpr std::array<TcodeGrandeur, NbreGenresParam> baseIndexParam = {SlotParamGlb, SlotParam, 0, 0};
// Parameters in use: NbreParametres[ParamGlb], NbreParametres[ParamNormal].
struct TNbreParametres {
  std::array<int, 2> n{};
  int& operator[](TgenreGrandeur g) { return n[g == ParamGlb ? 0 : 1]; }
  int operator[](TgenreGrandeur g) const { return n[g == ParamGlb ? 0 : 1]; }
};
extern TNbreParametres NbreParametres;
// Model parameters assigned as the inverse of the fitted value (1..10).
extern std::array<bool, MaxParametres + 1> parametreInverse;

// Model tables, entries 1..4 (created by the fit module).
extern std::array<Tmodele*, MaxModeles + 1> modeles;
extern std::array<Tmodele*, MaxModeles + 1> modelesSimulation;
extern std::array<Tmodele*, MaxModeles + 1> modelesGlb;
extern std::array<Tmodele*, MaxModeles + 1> modelesSimulationGlb;
extern int NbreModele, NbreModeleSimulation, NbreModeleGlb, NbreModeleSimulationGlb;

// One index list: entries 0..count-1 meaningful, the others 127.
using TlisteIndex = std::array<TcodeGrandeur, NbreSlots>;
extern TlisteIndex indexVariab, indexVariabExp, indexVariabTexte, indexVariabPython,
    indexFiltre, indexConst, indexConstExp, indexConstTexte, indexConstPython, indexConstGlb;
extern int NbreVariab, NbreVariabExp, NbreVariabTexte, NbreVariabPython, NbreFiltre,
    NbreConst, NbreConstExp, NbreConstTexte, NbreConstPython, NbreConstGlb;

// Ring of quantities removed during a recompilation of the calculation sheet.
extern std::array<Tgrandeur*, MaxGrandeursRetirees> grandeursRetirees;
extern int posGrandeurRetiree;
extern int debutGrandeursRetirees;

// For-loop elements of the calculation sheet (owned by the list).
extern std::vector<Pelement> listeBoucles;
// Undo stack (owns its snapshots).
extern std::vector<std::unique_ptr<Tsauvegarde>> pileSauvegarde;
// Names of the parameters chosen for display.
extern std::vector<std::string> ParamAffiches;

extern std::string nomVarTri;
extern TcodeGrandeur indexVarTri;
extern std::string messageErreurCalcul;
extern std::string nomFichierDocument, nomFichierAutoSauvegarde, nomFichierAvantGroupement;
void FixeNomFichierDocument(const std::string& nom);

// Binding of the current page (set by Tpage::AffecteVariableP).
extern int NpointsCourant;
extern int NbreFFTCourant;

// Global coefficients copied into each new page (equivalence points).
extern int StoechBecherGlb, StoechBuretteGlb;

// Origin of the data of a simulation document (ModeAcquisition).
inline constexpr std::uint8_t acqSimulation = 5;

// Filling of a simulation page: geometric when true.
extern bool remplissageExponentiel;

// Computations running on the document (page computation, an integration
// that lets the event loop run). While it is not 0, commands that would
// change or free the document (RazDocument, deletions, a new compile of the
// calculation sheet) are refused, so that nothing is freed under them.
extern int calculsEnCours;
inline bool DocumentOccupe() { return calculsEnCours > 0; }

// The special quantity of a slot 100..126 (nullptr before engine start).
inline Tgrandeur* grandeurProvisoire() { return grandeurs[IndexProvisoire]; }

// ---- Index lists -------------------------------------------------------------

// Every count 0, every entry 127.
void ViderListes();
// Rebuilds the ten lists from grandeurs[0..NbreGrandeurs-1].
void ConstruitListes();

// The quantities shown in the default format take the program's number of
// significant digits (after the options changed it).
void AppliquePrecisionGlobale();

// True when i designates a quantity of the document (0 <= i < NbreGrandeurs).
inline bool IndexGrandeurValide(int i) { return i >= 0 && i < NbreGrandeurs; }
// The quantity i of the document, or nullptr outside 0..NbreGrandeurs-1.
inline Tgrandeur* GrandeurDuDocument(int i) { return IndexGrandeurValide(i) ? grandeurs[static_cast<std::size_t>(i)] : nullptr; }
// What slot i holds (a quantity, or a parameter in the parameters' slots
// below), or nullptr: an empty slot, GrandeurInconnue, or i outside the slots.
inline Tgrandeur* GrandeurDuSlot(int i) { return i >= 0 && i < NbreSlots ? grandeurs[static_cast<std::size_t>(i)] : nullptr; }
// The name of what slot i holds, "" when GrandeurDuSlot(i) is nullptr.
std::string NomDuSlot(int i);

// ---- Undo snapshot (data kept by a deletion) ------------------------------------

enum Tundo : std::uint8_t {
  UsupprVariab, UsupprConst, UsupprPage, uSupprPoint, UsupprVariabTexte,
  UsupprConstTexte, Ugrouper
};

class Tsauvegarde {
public:
  Tsauvegarde();
  ~Tsauvegarde();
  Tsauvegarde(const Tsauvegarde&) = delete;
  Tsauvegarde& operator=(const Tsauvegarde&) = delete;

  int nbre() const { return Fnbre; }
  // Beyond NbreMax the saved columns 1..NbreGrandeursSauvees grow to the next
  // power of two (+2 entries); nothing above 1048576; out of memory: back to
  // 2048 rows and the count unchanged.
  void setNbre(int a);
  // Puts the saved data back into the document (operationspages.cpp). False
  // when nothing was restored: the kept page and quantity still belong to
  // the snapshot (LibereS).
  bool Restaure();

  int NbreMax = PointsInitiaux;
  std::array<TVecteur, MaxPages + 1> ValeurVect;
  std::array<TVecteur, MaxPages + 1> IncertVect;
  std::array<double, MaxPages + 1> ValeurUnique{};
  std::array<double, MaxPages + 1> IncertUnique{};
  std::array<std::vector<std::string>, MaxPages + 1> SauveTexte;
  std::vector<std::string> SauveTexteUnique;
  std::array<std::string, MaxPages + 1> nomData;
  // Owned until restored (then the document owns them again: release them
  // from the snapshot before restoring).
  Tgrandeur* GrandeurSauvee = nullptr;
  TCodePage NumeroPage = 0;
  Tundo undo = UsupprVariab;
  int NbreGrandeursSauvees = 0;
  Tpage* PageSauvee = nullptr;

  // Which page each entry of the per-page arrays belongs to: the page's
  // Identifiant (0: none) and the rows saved there. Pages are matched by
  // identity on restore, never by number or place.
  std::array<std::uint64_t, MaxPages + 1> IdentPage{};
  std::array<int, MaxPages + 1> LignesSauvees{};
  // Row deletion: identity of the page, first deleted row, point count left
  // just after the deletion (-1: unknown).
  std::uint64_t IdentPageLignes = 0;
  int LigneDebut = 0;
  int NmesApres = -1;
  // Page deletion: the quantity held by each slot of PageSauvee when it was
  // deleted, by name, kind and identity (the slots are realigned on the
  // table of the moment on restore).
  struct TgrandeurSlot {
    std::string nom;
    TgenreGrandeur genre = Variable;
    std::uint64_t identifiant = 0;
  };
  std::vector<TgrandeurSlot> SlotsPage;
  // Grouping: identities of the pages 1..NbrePages before grouping (given
  // back to the pages reread from the document written before it).
  std::vector<std::uint64_t> IdentPagesGroupees;
  // Quantity deletion: the calculation sheet's lines deleted with it (their
  // index in the sheet before the deletion, in increasing order, and text),
  // put back by the undo.
  std::vector<std::pair<int, std::string>> LignesFeuille;

  // Frees the kept page and quantity (a snapshot that was not restored, or
  // what a restore did not give back); the destructor calls it.
  void LibereS();

private:
  int Fnbre = 0;
};
