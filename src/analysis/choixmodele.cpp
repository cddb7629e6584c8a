/*
 * Prepares the state of two modelling dialogs from the program-wide model and parameter tables,
 * and stores the choices made there. Each Activation copies globals into the object's fields, and
 * the button methods write them back, so nothing global changes while the user is only editing. A
 * typed model is compiled directly into its slot of modelesGlb, and NbreModeleGlb follows only
 * when that succeeds.
 */
#include "analysis/choixmodele.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/stylesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

bool AfficheCoeffElarg = false;

namespace {

void razChoixModele() { AfficheCoeffElarg = false; }
// The constant is not read here; its initialiser is what registers the reset during static
// initialisation.
[[maybe_unused]] const bool razEnregistreChoixmodele = EnregistreRaz(razChoixModele);

// Model numbers start at 1. A number out of range gives null, which lets callers ask for the slot
// after the last model even when all are taken.
Tmodele* modeleGlb(int k) {
  return k >= 1 && k <= MaxModeles ? modelesGlb[static_cast<std::size_t>(k)] : nullptr;
}
std::string nomGrandeur(int code) {
  return code >= 0 && code < NbreSlots && grandeurs[static_cast<std::size_t>(code)]
             ? grandeurs[static_cast<std::size_t>(code)]->nom
             : std::string();
}

}  // namespace

// ---- Model choice --------------------------------------------------------------------------

void TchoixModeleGlb::Activation() {
  // With no model there is nothing to add to, so Nouveau alone serves as OK. With models,
  // AppelMagnum offers both adding and replacing, while otherwise Ajoute alone serves as OK.
  if (NbreModeleGlb <= 0) {
    ajouteVisible = false;
    nouveauVisible = true;
    nouveauTexte = "&OK";
  } else if (AppelMagnum) {
    ajouteTexte = "&Ajouter modèle";
    ajouteVisible = NbreModeleGlb < MaxModeles;
    nouveauVisible = true;
    nouveauTexte = "&Remplacer modèle";
  } else {
    ajouteTexte = "&OK";
    ajouteVisible = true;
    nouveauVisible = false;
  }
  // The next free slot supplies the proposed line: quantities y and t with expression a*t give
  // "y(t)=a*t". When all slots are used, the edit keeps its text.
  if (Tmodele* m = modeleGlb(NbreModeleGlb + 1)) {
    m->enTete = nomGrandeur(m->indexY) + "(" + nomGrandeur(m->indexX) + ")";
    yEdit = m->enTete + "=" + m->expression;
  }
  selectionDebut = static_cast<int>(yEdit.size());
  selectionLongueur = 0;
  // A working copy: the global Decibel changes only when a predefined kind is added or replaces
  // the models.
  decibel = Decibel;
}

void TchoixModeleGlb::ChangeOnglet(TongletChoixModele o) {
  onglet = o;
  const Tmodele* m1 = modeleGlb(1);
  ajouteVisible = NbreModeleGlb >= 1 && NbreModeleGlb <= 3 && m1 && m1->genreC == g_fonction &&
                  onglet == ongletGlbPredefini;
}

// The old message is cleared first so that the one displayed belongs to this line. The position
// from compileM counts from 1 and the selection from 0, so 5 becomes 4, and 0 stays 0.
bool TchoixModeleGlb::compile(int numero) {
  Tmodele* m = modeleGlb(numero);
  if (!m) return false;
  messageErreurCompile.clear();
  int pos = 0, longueur = 0;
  if (m->compileM(yEdit, pos, longueur)) return true;
  AfficheErreur(messageErreurCompile);
  selectionDebut = std::max(pos - 1, 0);
  selectionLongueur = longueur;
  return false;
}

bool TchoixModeleGlb::Ajoute() {
  EffaceModele = false;
  if (onglet == ongletGlbManuel) {
    ModeleChoisi = mgManuel;
    // The line is compiled into the slot after the last model, and the count rises only
    // afterwards; a refused line therefore leaves the existing models counted as before.
    if (NbreModeleGlb >= MaxModeles || !compile(NbreModeleGlb + 1)) return false;
    ++NbreModeleGlb;
    return true;
  }
  if (NbreModeleGlb < MaxModeles) ++NbreModeleGlb;
  Decibel = decibel;
  return true;
}

bool TchoixModeleGlb::Nouveau() {
  EffaceModele = true;
  if (onglet == ongletGlbManuel) {
    ModeleChoisi = mgManuel;
    // Slot 1 is compiled before the count drops to 1, so a refused line leaves the number of
    // models unchanged.
    if (!compile(1)) return false;
    NbreModeleGlb = 1;
    return true;
  }
  NbreModeleGlb = 1;
  Decibel = decibel;
  return true;
}

// ---- Display options -------------------------------------------------------------------------

void ToptionsAffModele::Activation() {
  const Tpage* pc = PageCouranteOuRien();
  const bool calcule = pc && pc->ModeleCalcule;
  // Earlier checks are saved before the lists are cleared, and only if the current page's model is
  // computed; otherwise the parameters all start unchecked. The size MaxParametres covers each
  // index the loop below uses.
  std::vector<bool> anciens(MaxParametres, false);
  if (calcule)
    for (std::size_t i = 0; i < paramsCoches.size() && i < anciens.size(); ++i) anciens[i] = paramsCoches[i];
  const TgenreGrandeur genre = isGlobal ? ParamGlb : ParamNormal;
  params.clear();
  paramsCoches.clear();
  for (int k = 1; k <= NbreParametres[genre] && k <= MaxParametres; ++k) {
    const Tgrandeur* p = parametres[static_cast<std::size_t>(rangParam(genre))][static_cast<std::size_t>(k)];
    params.push_back(p ? p->nom : std::string());
    paramsCoches.push_back(anciens[static_cast<std::size_t>(k - 1)]);
  }
  paramVisible = calcule;
  const int n = isGlobal ? NbreModeleGlb : NbreModele;
  modeleVisible = n >= 2;
  // Model checks are carried over by position whether or not the model is computed; a model beyond
  // the earlier list starts unchecked.
  const std::vector<bool> modelesAvant = modelesCoches;
  modelesTextes.clear();
  modelesCoches.clear();
  bool unCoche = false;
  for (int k = 1; k <= n && k <= MaxModeles; ++k) {
    const Tmodele* m = isGlobal ? modelesGlb[static_cast<std::size_t>(k)] : modeles[static_cast<std::size_t>(k)];
    modelesTextes.push_back(m ? m->expression : std::string());
    const bool coche = static_cast<std::size_t>(k - 1) < modelesAvant.size() &&
                       modelesAvant[static_cast<std::size_t>(k - 1)];
    modelesCoches.push_back(coche);
    unCoche = unCoche || coche;
  }
  // At least one model stays checked as long as there is one, which matters because the list is
  // shown only from two models on.
  if (!unCoche && !modelesCoches.empty()) modelesCoches[0] = true;
  modeleNum = ModeleNumeriqueAnnotation;
  coeffElarg = AfficheCoeffElarg;
}

void ToptionsAffModele::OK() {
  ModeleNumeriqueAnnotation = modeleNum;
  AfficheCoeffElarg = coeffElarg;
}
