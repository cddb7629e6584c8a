/*
 * Keeps an ordered list of strings and the settings of animated parameters, which are saved and
 * loaded either as lines of text or as XML nodes. The list can stay sorted and refuse duplicates,
 * and insertion then obeys those rules before the caller's index. An animation is described by a
 * start, an end and a step, from which the number of slider positions is derived, with the step
 * adjusted if there would be too many. The global table of parameters owns its objects and is
 * emptied by a function registered with the program's common reset.
 */
#include "numeric/strliste.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/entier.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/utf8.h"
#include "numeric/vecteur.h"
#include "numeric/xmlnoeud.h"
#include "numeric/modules.h"

TparamAnimation* paramAnimes[NbreParamAnimes] = {};

void RazParamAnimes() {
  for (auto& p : paramAnimes) {
    delete p;
    // Cleared so that a second reset deletes null, which does nothing, instead of freed memory.
    p = nullptr;
  }
}

// ---- TstrListe -----------------------------------------------------------

int TstrListe::Add(const std::string& s) {
  if (trie_) {
    // The binary search relies on the items already being in order. The result is the index where
    // the string now stands, or that of its existing twin when duplicates are ignored.
    auto it = std::lower_bound(items_.begin(), items_.end(), s);
    if (ignoreDoublons_ && it != items_.end() && *it == s) return static_cast<int>(it - items_.begin());
    it = items_.insert(it, s);
    return static_cast<int>(it - items_.begin());
  }
  if (ignoreDoublons_) {
    int i = IndexOf(s);
    if (i >= 0) return i;
  }
  items_.push_back(s);
  return Count() - 1;
}

void TstrListe::Insert(int index, const std::string& s) {
  // A sorted list decides the position itself, so index is ignored.
  if (trie_) {
    Add(s);
    return;
  }
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, s);
}

void TstrListe::Delete(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

int TstrListe::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)] == s) return i;
  return -1;
}

int TstrListe::MyIndexOf(std::string_view item) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& texte = items_[static_cast<std::size_t>(i)];
    bool egal = texte.find("Cte:") != std::string::npos ? utf8::sousChaine(texte, 4) == item
                                                         : texte == item;
    // For the separator the index of the entry before it is returned; if it comes first, that is
    // -1, the same as not found.
    if (egal) return item == separateur ? i - 1 : i;
  }
  return -1;
}

// ---- TparamAnimation -----------------------------------------------------

void TparamAnimation::init() {
  nomA.clear();
  codeA = 255;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ValeurA = nan;
  DebutA = nan;
  FinA = nan;
  PasA = nan;
  Active = false;
  VariationLog = false;
  Ainitialiser = false;
}

int TparamAnimation::sliderMaxValue() {
  constexpr int maximum = 8192;
  int n;
  if (VariationLog) {
    // Number of multiplications by PasA from start to end: 1 to 1000 with a step of 10 gives 3.
    double q = std::log10(FinA / DebutA) / std::log10(PasA);
    n = std::isfinite(q) ? arrondiEntier(q) : 0;
    if (n > maximum) {
      // The step is enlarged so that 8192 positions still reach FinA. The call thus changes the
      // object as well as returning a count.
      PasA = std::pow(10.0, std::log10(FinA / DebutA) / maximum);
      n = maximum;
    }
  } else {
    double q = (FinA - DebutA) / PasA;
    n = std::isfinite(q) ? arrondiEntier(q) : 0;
    if (n < 2) {
      if (std::fabs(DebutA) < 1e-9) DebutA = 1e-9;
      PasA = std::fabs(DebutA);
      FinA = DebutA + std::fabs(DebutA);
      n = 2;
    }
    if (n > maximum) {
      PasA = (FinA - DebutA) / maximum;
      n = maximum;
    }
  }
  return n;
}

void TparamAnimation::ecritFichier() const {
  // litFichier reads these seven lines by position, so both must keep the same order.
  EcritLigneReel(PasA);
  EcritLigne(nomA);
  EcritLigneReel(DebutA);
  EcritLigneReel(FinA);
  EcritLigne(Active ? "1" : "0");
  EcritLigne(VariationLog ? "1" : "0");
  EcritLigneReel(ValeurA);
}

namespace {

// A real line of a sub-section: "Nan" (any case) gives the default, "Inf",
// "+Inf", "-Inf" (any case) an infinity, otherwise StrToReel.
double litLigneReel(double defaut) {
  std::string l = LitLigne();
  std::string_view t = RogneBlancs(l);
  std::string maj(t);
  for (char& c : maj)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (maj == "NAN") return defaut;
  if (maj == "INF" || maj == "+INF") return HUGE_VAL;
  if (maj == "-INF") return -HUGE_VAL;
  return StrToReel(t);
}

}  // namespace

void TparamAnimation::litFichier(int NbreItem) {
  PasA = litLigneReel(1.0);
  nomA = LitLigne();
  DebutA = litLigneReel(0.0);
  // The default end is 16 steps after the start, so PasA and DebutA must be read first.
  FinA = litLigneReel(DebutA + 16 * PasA);
  Active = LitEntier() > 0;
  VariationLog = LitEntier() > 0;
  OrdonneReels(DebutA, FinA);
  ValeurA = NbreItem >= 7 ? litLigneReel(DebutA) : DebutA;
  PasA = std::fabs(PasA);
  // Surplus lines are consumed so that the next reader starts at its own section.
  for (int i = 8; i <= NbreItem; ++i) LitLigne();
}

void TparamAnimation::storeXML(pugi::xml_node noeud) const {
  EcritNoeudFloat(noeud, "valeur", ValeurA);
  EcritNoeudFloat(noeud, "debut", DebutA);
  EcritNoeudFloat(noeud, "fin", FinA);
  EcritNoeudFloat(noeud, "pas", PasA);
  EcritNoeudBool(noeud, "Log", VariationLog);
  EcritNoeudBool(noeud, "active", Active);
  EcritNoeudStr(noeud, "Nom", nomA);
}

void TparamAnimation::loadXML(pugi::xml_node noeud) {
  // Children are matched by name, in any order. An unknown one is skipped, and a field whose node
  // is absent keeps its value.
  for (pugi::xml_node n = noeud.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    std::string_view tag = n.name();
    if (tag == "valeur")
      ValeurA = LitNoeudFloat(n);
    else if (tag == "debut")
      DebutA = LitNoeudFloat(n);
    else if (tag == "fin")
      FinA = LitNoeudFloat(n);
    else if (tag == "pas")
      PasA = LitNoeudFloat(n);
    else if (tag == "active")
      Active = LitNoeudBool(n);
    else if (tag == "Log")
      VariationLog = LitNoeudBool(n);
    else if (tag == "Nom")
      nomA = LitNoeudStr(n);
  }
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Initialising this constant is what registers the reset; its value is not read.
[[maybe_unused]] const bool razEnregistreStrliste = EnregistreRaz(RazParamAnimes);
}  // namespace
