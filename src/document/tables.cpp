/*
 * Holds the storage of the open document's global tables and sorts its quantities into index lists
 * by kind. ConstruitListes empties the lists through ViderListes, then fills them again from the
 * filled part of grandeurs, so indices taken from a list are good only until quantities are added,
 * removed or moved. The snapshot type here deletes the page and quantity it still holds, handing
 * the quantity to LibereGrandeur. The remaining functions are small accessors on this shared
 * state.
 */
#include "document/tables.h"

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "numeric/options.h"

// Read with a TgenreGrandeur as index, so the order must follow that enum: Constante shows
// "paramètre" and ConstanteGlb shows "constante".
const std::array<std::string, NbreGenresGrandeur> nomGenreGrandeur = {
    "variable", "paramètre", "constante", "", "paramètre", "", "", ""};

// Must not be indexed by a TgenreCalcul directly: the two orders part from entry 4, where the enum
// has g_lissageCentre and this table "lissage glissant". texteGenreCalcul makes the translation.
const std::array<std::string, NbreGenresCalcul> nomGenreCalcul = {
    "expérimentale", "fonction", "dérivée", "dérivée seconde", "lissage glissant",
    "lissage centré", "", "", "", "équation", "équa. diff 1", "équa diff. 2", "filtrage",
    "filtre", "", "enveloppe", "harmonique", "", "intégrale", "texte", "", "prédéfinie",
    "Euler", "décalage", "Python", "Python"};

const std::string& texteGenreCalcul(TgenreCalcul g) {
  // Row of nomGenreCalcul for each kind, in TgenreCalcul order (-1: no text).
  static constexpr int rang[NbreGenresCalcul] = {
      0,   // g_experimentale
      1,   // g_fonction
      2,   // g_derivee
      3,   // g_deriveeSeconde
      5,   // g_lissageCentre
      -1,  // g_FreqInst
      -1,  // g_phaseContinue
      9,   // g_equation
      10,  // g_diff1
      11,  // g_diff2
      12,  // g_filtrage
      13,  // g_definitionFiltre
      -1,  // g_retardCorr
      15,  // g_enveloppe
      16,  // g_harmonique
      -1,  // g_correlation
      18,  // g_integrale
      -1,  // g_a_affecter
      -1,  // g_forward
      19,  // g_texte
      22,  // g_euler
      23,  // g_decalage
      24,  // g_PythonVar
      25,  // g_PythonConst
      4,   // g_lissageGlissant
      -1,  // g_RmsInst
  };
  // Static because the function returns a reference, which has to outlive the call.
  static const std::string vide;
  const int i = static_cast<int>(g);
  // The bounds on i are tested before rang[i] is read. For example g_equation has value 7, rang[7]
  // is 9, and entry 9 is "équation".
  if (i < 0 || i >= NbreGenresCalcul || rang[i] < 0) return vide;
  return nomGenreCalcul[static_cast<std::size_t>(rang[i])];
}

std::array<Tpage*, MaxPages + 1> pages{};
int NbrePages = 0;
int pageCourante = 0;
std::array<Tgrandeur*, NbreSlots> grandeurs{};
int NbreGrandeurs = 0;
std::array<std::array<Tgrandeur*, MaxParametres + 1>, NbreGenresParam> parametres{};
TNbreParametres NbreParametres;
std::array<bool, MaxParametres + 1> parametreInverse{};
std::array<Tmodele*, MaxModeles + 1> modeles{};
std::array<Tmodele*, MaxModeles + 1> modelesSimulation{};
std::array<Tmodele*, MaxModeles + 1> modelesGlb{};
std::array<Tmodele*, MaxModeles + 1> modelesSimulationGlb{};
int NbreModele = 0, NbreModeleSimulation = 0, NbreModeleGlb = 0, NbreModeleSimulationGlb = 0;

TlisteIndex indexVariab, indexVariabExp, indexVariabTexte, indexVariabPython, indexFiltre,
    indexConst, indexConstExp, indexConstTexte, indexConstPython, indexConstGlb;
int NbreVariab = 0, NbreVariabExp = 0, NbreVariabTexte = 0, NbreVariabPython = 0,
    NbreFiltre = 0, NbreConst = 0, NbreConstExp = 0, NbreConstTexte = 0, NbreConstPython = 0,
    NbreConstGlb = 0;

std::array<Tgrandeur*, MaxGrandeursRetirees> grandeursRetirees{};
int posGrandeurRetiree = 0;
int debutGrandeursRetirees = 0;
std::vector<Pelement> listeBoucles;
std::vector<std::unique_ptr<Tsauvegarde>> pileSauvegarde;
std::vector<std::string> ParamAffiches;
std::string nomVarTri;
TcodeGrandeur indexVarTri = 0;
std::string messageErreurCalcul;
std::string nomFichierDocument, nomFichierAutoSauvegarde, nomFichierAvantGroupement;
int NpointsCourant = 0;
int NbreFFTCourant = 0;
int StoechBecherGlb = 1, StoechBuretteGlb = 1;
bool remplissageExponentiel = false;
int calculsEnCours = 0;

void ViderListes() {
  for (TlisteIndex* l : {&indexVariab, &indexVariabExp, &indexVariabTexte, &indexVariabPython,
                         &indexFiltre, &indexConst, &indexConstExp, &indexConstTexte,
                         &indexConstPython, &indexConstGlb})
    l->fill(GrandeurInconnue);
  NbreVariab = NbreVariabExp = NbreVariabTexte = NbreVariabPython = NbreFiltre = 0;
  NbreConst = NbreConstExp = NbreConstTexte = NbreConstPython = NbreConstGlb = 0;
}

// One pass in slot order, so each list is in increasing index order. With slot 0 an experimental
// variable, slot 1 a computed Constante and slot 2 a text variable, indexVariab gets 0 and 2,
// indexVariabExp 0, indexVariabTexte 2 and indexConst 1.
void ConstruitListes() {
  ViderListes();
  auto ajoute = [](TlisteIndex& l, int& n, int i) { l[static_cast<std::size_t>(n++)] = static_cast<TcodeGrandeur>(i); };
  for (int i = 0; i < NbreGrandeurs; ++i) {
    Tgrandeur* g = grandeurs[i];
    // An empty slot is skipped without shifting the indices of the following ones.
    if (!g) continue;
    const TgenreCalcul c = g->fonct.genreC;
    g->lieeLigne = g->genreG == Variable;
    switch (g->genreG) {
      case Variable:
        ajoute(indexVariab, NbreVariab, i);
        if (c == g_experimentale) ajoute(indexVariabExp, NbreVariabExp, i);
        if (c == g_texte) ajoute(indexVariabTexte, NbreVariabTexte, i);
        if (c == g_PythonVar) ajoute(indexVariabPython, NbreVariabPython, i);
        if (c == g_definitionFiltre) ajoute(indexFiltre, NbreFiltre, i);
        break;
      case Constante:
        ajoute(indexConst, NbreConst, i);
        if (c == g_experimentale) ajoute(indexConstExp, NbreConstExp, i);
        if (c == g_texte) ajoute(indexConstTexte, NbreConstTexte, i);
        if (c == g_PythonConst) ajoute(indexConstPython, NbreConstPython, i);
        break;
      case ConstanteGlb: ajoute(indexConstGlb, NbreConstGlb, i); break;
      default: break;
    }
  }
  // Puts the point count's slot just after the last experimental constant without raising
  // NbreConstExp. A loop bounded by the count does not meet it; one that goes a step further does.
  // This entry is therefore not 127.
  indexConstExp[static_cast<std::size_t>(NbreConstExp)] = IndexNpoints;
}

Tsauvegarde::Tsauvegarde() = default;
Tsauvegarde::~Tsauvegarde() { LibereS(); }

// Can be called again, as the destructor does after an explicit call: the page pointer is reset
// here and LibereGrandeur sets the quantity's pointer to nil.
void Tsauvegarde::LibereS() {
  delete PageSauvee;
  PageSauvee = nullptr;
  if (GrandeurSauvee) LibereGrandeur(GrandeurSauvee);
}

void FixePageCourante(int page) { pageCourante = page; }
void FixeNomFichierDocument(const std::string& nom) { nomFichierDocument = nom; }

std::string NomDuSlot(int i) {
  const Tgrandeur* g = GrandeurDuSlot(i);
  return g ? g->nom : std::string();
}

// Quantities with a format other than fDefaut keep their own precision. The loop stops at
// NbreGrandeurs, so the parameters in the reserved slots are not touched.
void AppliquePrecisionGlobale() {
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i] && grandeurs[i]->FormatU == fDefaut) grandeurs[i]->PrecisionU = precision;
}
