#include "editing/moteur.h"

#include <limits>

#include "document/arbre.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "computation/recalcul.h"
#include "editing/lignes.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/fmath.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/pics.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

bool moteurDemarre = false;

// Columns owned by the engine for the special quantities f and iPage.
TVecteur valeursFrequence, incertFrequence, valeursIPage, incertIPage;

Tgrandeur* speciale(int slot, const char* nom, const char* unite, const char* sens,
                    TgenreGrandeur genre) {
  auto* g = new Tgrandeur;
  g->init(nom, unite, sens, genre);
  g->indexG = static_cast<TcodeGrandeur>(slot);
  grandeurs[slot] = g;
  return g;
}

}  // namespace

bool MoteurDemarre() { return moteurDemarre; }

void CreeElementsSpeciaux() {
  CreeElementsPartages();
  if (grandeurs[IndexNpoints]) return;
  speciale(IndexNpoints, "Npoints", "", "Nombre de points", indiceBoucle);
  Tgrandeur* f = speciale(IndexFrequence, "f", "Hz", "Fréquence", Variable);
  // The frequency axis grows with the spectra that write it (every reader
  // checks its size): 16 MiB of zeros at start cost a fifth of the start.
  f->valeur.lie(valeursFrequence);
  f->ValIncert.lie(incertFrequence);
  speciale(IndexMuette, "i", "", "muette", ConstanteGlb);
  speciale(IndexNumeroLigne, "i", "", "Indice de ligne", Variable);
  Tgrandeur* ip = speciale(IndexIPage, "iPage", "", "Indice de page", Constante);
  valeursIPage.assign(MaxPages + 1, 0.0);
  incertIPage.assign(MaxPages + 1, 0.0);
  ip->valeur.lie(valeursIPage);
  ip->ValIncert.lie(incertIPage);
  speciale(IndexProvisoire, "", "", "", ConstanteGlb);
  speciale(IndexDeltaT, "\u0394t", "", "", Constante);
}

void CreeDocument() {
  CreeElementsSpeciaux();
  InitialiseHasardHorloge();
  for (TgenreGrandeur g : {ParamGlb, ParamNormal, ParamDiff1, ParamDiff2}) {
    const int r = rangParam(g);
    for (int k = 1; k <= MaxParametres; ++k) {
      if (parametres[r][k]) continue;
      auto* p = new Tgrandeur;
      p->init("", "", "", g);
      p->indexG = static_cast<TcodeGrandeur>(baseIndexParam[r] + k);
      parametres[r][k] = p;
    }
  }
  CreeModeles();
  NbrePages = 0;
  NbreHarmAff = 0;
  ParamAffiches.clear();
  RazDocument();
  posGrandeurRetiree = 0;
  debutGrandeursRetirees = 0;
  grandeursRetirees.fill(nullptr);
  listeBoucles.clear();
  if (!pages[0]) {
    pages[0] = new Tpage;
    pages[0]->Numero = 0;
  }
}

bool DocumentLibre(TavisOccupe avis) {
  if (!DocumentOccupe()) return true;
  if (avis == TavisOccupe::erreurLecture)
    erreurLecture = messageDocumentOccupe;
  else if (avis == TavisOccupe::boite)
    AfficheErreur(messageDocumentOccupe);
  return false;
}

namespace {
std::uint64_t documentsVides = 0;
}  // namespace

std::uint64_t DocumentsVides() { return documentsVides; }

bool RazDocument() {
  // Never free the pages under a computation that lets the event loop run.
  if (DocumentOccupe()) return false;
  ++documentsVides;
  nomVarTri.clear();
  indexVarTri = 0;
  // What a document file sets for itself goes with the document: a new one
  // starts with one-to-one titration weights, linear simulation filling and
  // the sort choice of the options.
  StoechBecherGlb = StoechBuretteGlb = 1;
  remplissageExponentiel = false;
  DataTrieDoc = DataTrie;
  for (int p = NbrePages; p >= 1; --p) {
    delete pages[p];
    pages[p] = nullptr;
  }
  NbrePages = 0;
  pageCourante = 0;
  for (Tgrandeur*& g : grandeursRetirees)
    if (g) LibereGrandeur(g);
  // From the last quantity back, each leaving the table before it is freed.
  while (NbreGrandeurs > 0) {
    Tgrandeur* g = grandeurs[NbreGrandeurs - 1];
    grandeurs[NbreGrandeurs - 1] = nullptr;
    --NbreGrandeurs;
    if (g) LibereGrandeur(g);
  }
  ConstruitListes();  // empty lists; Npoints after the experimental constants
  TexteModele.Clear();
  // The parameters are cleared: no compiled tree kept by a model (the global
  // models survive a reset) may go on reading them; such a model is
  // compiled again from its text.
  for (TgenreGrandeur g : {ParamGlb, ParamNormal}) {
    NbreParametres[g] = 0;
    for (Tgrandeur* p : parametres[rangParam(g)]) {
      if (!p) continue;
      p->nom.clear();
      Tfonction::PourChaque([p](Tfonction& f) {
        if (f.calcul && ArbreUtiliseGrandeur(f.calcul, p)) f.LibereCalcul();
      });
    }
  }
  NbreModele = NbreModeleSimulation = NbreModeleSimulationGlb = 0;
  // NbreModeleGlb is kept (the parameters graph keeps its model lines), but
  // nothing compiled in those models survives: their quantities and
  // parameters are gone. They are compiled again from their lines.
  for (auto* table : {&modelesGlb, &modelesSimulationGlb})
    for (Tmodele* m : *table) {
      if (!m) continue;
      m->LibereCalcul();
      LibereElement(m->fchi2);
      m->indexX = m->indexY = m->indexYp = GrandeurInconnue;
      m->addrY = m->addrYp = m->addrYp2 = nullptr;
    }
  // g++ 12 reports a false overlap (-Wrestrict) in the inlined copy of this
  // literal into a std::string (GCC bug 105329); silenced for this line only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  if (grandeurs[IndexFrequence]) grandeurs[IndexFrequence]->nom = "f";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  while (!pileSauvegarde.empty()) pileSauvegarde.pop_back();  // newest first
  ParamAffiches.clear();
  ligneLiee = -1;
  NpointsCourant = 0;
  NbreFFTCourant = 0;
  return true;
}

void LibereDocument() {
  RazDocument();
  LibereModeles();
  for (Pelement& e : listeBoucles) LibereElement(e);
  listeBoucles.clear();
  delete pages[0];
  pages[0] = nullptr;
  for (int slot = SlotParamGlb + 1; slot <= SlotParam + MaxParametres; ++slot) grandeurs[slot] = nullptr;  // parameter bindings
  for (auto& ligne : parametres)
    for (Tgrandeur*& p : ligne)
      if (p) LibereGrandeur(p);
  for (int slot = IndexNpoints; slot < NbreSlots; ++slot) {
    const bool speciale = slot == IndexNpoints || slot >= IndexFrequence;
    if (speciale && grandeurs[slot])
      LibereGrandeur(grandeurs[slot]);
    else
      grandeurs[slot] = nullptr;  // parameter bindings (freed above)
  }
  TVecteur().swap(valeursFrequence);
  TVecteur().swap(incertFrequence);
  TVecteur().swap(valeursIPage);
  TVecteur().swap(incertIPage);
  ParamAffiches.clear();
  ParamAffiches.shrink_to_fit();
  pileSauvegarde.shrink_to_fit();
  listeBoucles.shrink_to_fit();
  // Last: the trees freed above may still hold the shared elements.
  LibereElementsPartages();
}

void DemarreMoteur() {
  if (moteurDemarre) return;
  pileSauvegarde.clear();
  CreeDocument();
  InstalleCalculsPage();
  moteurDemarre = true;
}

void DemarreCoeur() {
  RazCoeur();
  DemarreMoteur();
}

void ArreteMoteur() {
  if (!moteurDemarre) return;
  LibereDocument();
  nomVarTri.clear();
  messageErreurCalcul.clear();
  nomFichierDocument.clear();
  nomFichierAutoSauvegarde.clear();
  nomFichierAvantGroupement.clear();
  RazEvalueFonctionGlb();
  RazModelesEuler();
  moteurDemarre = false;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreMoteur = EnregistreRaz(ArreteMoteur, true);
}  // namespace
