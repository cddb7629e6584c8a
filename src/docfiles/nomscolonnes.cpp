/*
 * Remembers how the user named imported columns and applies those names to the next table. NomRef,
 * NomMeteo, UniteMeteo and SignifMeteo are parallel: one index is one dictionary entry, and
 * IndexMeteo links variable i to its entry. FormCreate loads the entries, FormActivate applies
 * them and fills the grid, and OKBtnClick stores the answers; they have to be called in that
 * order.
 */
#include "docfiles/nomscolonnes.h"

#include "docfiles/echange.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {
constexpr const char* sectionNom = "NomMeteo";
constexpr const char* sectionUnite = "UniteMeteo";
constexpr const char* sectionSignif = "SignifMeteo";

Tgrandeur* variable(int i) { return grandeurs[indexVariab[static_cast<std::size_t>(i)]]; }
}  // namespace

void TdictionnaireNoms::FormCreate(const std::string& fichierIni) {
  fichier_ = fichierIni;
  ini_ = TiniMemoire();
  NomRef.clear();
  NomMeteo.clear();
  UniteMeteo.clear();
  SignifMeteo.clear();
  if (!fichier_.empty()) ini_.Charge(fichier_);
  // The keys of the name section decide which entries exist. A unit or meaning missing under such
  // a key is read as "", which FormActivate treats as nothing to apply.
  for (const std::string& cle : ini_.ReadSection(sectionNom)) {
    NomRef.push_back(cle);
    NomMeteo.push_back(ini_.ReadString(sectionNom, cle, ""));
    UniteMeteo.push_back(ini_.ReadString(sectionUnite, cle, ""));
    SignifMeteo.push_back(ini_.ReadString(sectionSignif, cle, ""));
  }
}

void TdictionnaireNoms::FormActivate() {
  grille.clear();
  significationEditable = NbreVariab > 0 && variable(0)->nom == "var1";
  // Bounded by IndexMeteo's 128 places; variables beyond that get no row.
  const int n = std::min(NbreVariab, static_cast<int>(IndexMeteo.size()));
  for (int i = 0; i < n; ++i) {
    Tgrandeur* g = variable(i);
    std::string cle = g->nom;
    // When the first variable is "var1", entries are matched by position: variable 1 takes
    // NomRef[1] whatever its own name. An entry with an empty name is passed over and the
    // variable's own name is looked up.
    if (significationEditable && i < static_cast<int>(NomRef.size()) && !NomMeteo[static_cast<std::size_t>(i)].empty())
      cle = NomRef[static_cast<std::size_t>(i)];
    int k = -1;
    for (std::size_t r = 0; r < NomRef.size(); ++r)
      if (NomRef[r] == cle) {
        k = static_cast<int>(r);
        break;
      }
    if (k >= 0) {
      const std::string& nom = NomMeteo[static_cast<std::size_t>(k)];
      // A refused name does not stop the unit and meaning below from being applied.
      if (!nom.empty() && nom != g->nom && NomCorrect(nom, indexVariab[static_cast<std::size_t>(i)])) g->nom = nom;
      if (!UniteMeteo[static_cast<std::size_t>(k)].empty()) g->setNomUnite(UniteMeteo[static_cast<std::size_t>(k)]);
      if (!SignifMeteo[static_cast<std::size_t>(k)].empty()) g->fonct.expression = SignifMeteo[static_cast<std::size_t>(k)];
    } else {
      // An unknown name gets a new entry in all four lists, which keeps them aligned: after 5
      // entries its index is 5. It stays in memory until OKBtnClick writes it.
      NomRef.push_back(g->nom);
      NomMeteo.push_back(g->nom);
      UniteMeteo.push_back(g->nomUnite());
      SignifMeteo.push_back(g->fonct.expression);
      k = static_cast<int>(NomRef.size()) - 1;
    }
    IndexMeteo[static_cast<std::size_t>(i)] = k;
    grille.push_back({g->fonct.expression, g->nom, g->nomUnite()});
  }
}

bool TdictionnaireNoms::OKBtnClick(const std::vector<Tligne>& cellules, bool tri, int& refus) {
  refus = -1;
  bool ok = true;
  // The grid's size keeps the loop within the rows for which FormActivate set IndexMeteo.
  const int n = std::min({NbreVariab, static_cast<int>(cellules.size()), static_cast<int>(grille.size())});
  for (int i = 0; i < n; ++i) {
    std::string nom = cellules[static_cast<std::size_t>(i)].nom;
    NettoieNom(nom);
    const int index = indexVariab[static_cast<std::size_t>(i)];
    if (!NomCorrect(nom, index)) {
      AfficheErreur(messageErreurCompile);
      // Earlier rows are already applied: refus = 2 means rows 0 and 1 are kept and still written
      // to the file below, while DataTrie is left unchanged.
      refus = i;
      ok = false;
      break;
    }
    std::string unite = cellules[static_cast<std::size_t>(i)].unite;
    SupprimeBlancs(unite);
    Tgrandeur* g = variable(i);
    g->nom = nom;
    g->setNomUnite(unite);
    if (significationEditable) g->fonct.expression = cellules[static_cast<std::size_t>(i)].signification;
    const auto a = static_cast<std::size_t>(IndexMeteo[static_cast<std::size_t>(i)]);
    if (a >= NomRef.size()) continue;
    // The key stays the reference name, not the new one, so the same heading finds its entry at
    // the next import.
    ini_.WriteString(sectionNom, NomRef[a], nom);
    ini_.WriteString(sectionUnite, NomRef[a], unite);
    // Taken from the variable rather than the cell, so a meaning that was not editable is stored
    // as the document has it.
    ini_.WriteString(sectionSignif, NomRef[a], g->fonct.expression);
    NomMeteo[a] = nom;
    UniteMeteo[a] = unite;
    SignifMeteo[a] = g->fonct.expression;
  }
  if (!fichier_.empty()) ini_.Ecrit(fichier_);
  if (ok) DataTrie = tri;
  return ok;
}
