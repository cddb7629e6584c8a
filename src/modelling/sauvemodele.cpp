// Saving a modelling: modelled values, models and parameters.
#include "modelling/sauvemodele.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "computation/feuille.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {




// The cap at MaxParametres keeps every loop that runs from 1 to this count within the parameter
// tables.
int nbreParametresModele() { return std::min(NbreParametres[ParamNormal], MaxParametres); }

// Parameters are ranked from 1. The result can be null, so callers test it before use.
Tgrandeur* parametreModele(int k) { return parametres[rangParam(ParamNormal)][k]; }

// Models are numbered from 1. The range is checked before the cast, because a negative number cast
// to size_t would become a huge index; a number out of range gives nullptr.
Tmodele* modeles_at(int m) { return (m >= 1 && m <= MaxModeles) ? ::modeles[static_cast<std::size_t>(m)] : nullptr; }

}  // namespace

// Scans code points rather than bytes, so accented and Greek letters count as one character each.
// Runs of name characters are compared as whole words and everything else is copied through: with
// y replaced by yth, "a*yy+y" becomes "a*yy+yth".
std::string RemplaceNom(const std::string& texte, const std::string& ancien,
                        const std::string& nouveau) {
  if (ancien.empty()) return texte;
  const std::u32string t = utf8::decode(texte);
  const std::u32string a = utf8::decode(ancien);
  std::u32string r;
  std::size_t i = 0;
  while (i < t.size()) {
    if (!isCarNom(t[i])) {
      r.push_back(t[i++]);
      continue;
    }
    // One identifier (a number when it begins with a digit).
    std::size_t j = i;
    while (j < t.size() && isCarNom(t[j])) ++j;
    const std::u32string mot = t.substr(i, j - i);
    // A word starting with a digit is copied as it is, even when it equals ancien. mot holds at
    // least one character here, so mot[0] exists.
    if (!chiffreDecimal(mot[0]) && mot == a)
      r += utf8::decode(nouveau);
    else
      r += mot;
    // Resuming after the word in the source text means the inserted name is never scanned again,
    // so nouveau may itself contain ancien.
    i = j;
  }
  return utf8::encode(r);
}

// to_chars without a precision gives the shortest digits that read back to the same double,
// whatever the locale: 0.1 gives "0.1". NaN and the infinities are written first, under names of
// their own.
std::string NombreFeuille(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  char tampon[64];
  const auto res = std::to_chars(tampon, tampon + sizeof tampon, x);
  // to_chars writes no terminating zero, so the string ends at res.ptr.
  return std::string(tampon, res.ptr);
}

std::vector<std::string> MemoFeuille() {
  if (!fenetresDocument.valeurs) InstalleFenetresSansFenetre();
  return fenetresDocument.valeurs->Memo();
}

// Works on a copy of the memo, then puts it back whether or not it compiled, so refused lines stay
// in the memo. A failure without a message returns false and shows nothing.
bool AjouteLignesFeuille(const std::vector<std::string>& lignes) {
  std::vector<std::string> memo = MemoFeuille();
  memo.insert(memo.end(), lignes.begin(), lignes.end());
  const TresultatFeuille r = CompileFeuille(memo);
  // MemoFeuille has already made sure that a data window exists, which this access relies on.
  fenetresDocument.valeurs->setMemo(memo);
  if (!r.succes && !r.message.empty()) AfficheErreur(r.message, r.contexteAide);
  return r.succes;
}

// ---- Save-model dialog ----------------------------------------------------------------

void TsauveModele::Active() {
  // Row m - 1 must stay the row of model m, so a missing model still gets a row, with an empty
  // text and the name "th". A model of the quantity v is proposed as "vth".
  textesModeles.clear();
  noms.clear();
  for (int m = 1; m <= NbreModele && m <= MaxModeles; ++m) {
    const Tmodele* M = modeles_at(m);
    textesModeles.push_back(M ? M->enTete + " = " + M->expression : std::string());
    const Tgrandeur* y = M ? GrandeurDuSlot(M->indexY) : nullptr;
    noms.push_back(y ? y->nom + "th" : std::string("th"));
  }
}

std::string TsauveModele::TexteBoutonValeurs() const {
  return "Sauver les valeurs modélisées dans la variable \"" + (noms.empty() ? std::string() : noms[0]) + "\"";
}

// Only the first model decides the result; a later one that is refused is passed over. If models 1
// and 3 share their axes, the first call writes both and the loop saves only model 2.
bool TsauveModele::SauveValeurs() {
  const int n = static_cast<int>(noms.size());
  if (n == 0) return false;
  // One element more than the rows, so the flags are indexed by model number from 1.
  std::vector<bool> faits(static_cast<std::size_t>(n) + 1, false);
  if (!sauveModele(1, faits)) return false;
  for (int a = 2; a <= n; ++a)
    if (!faits[static_cast<std::size_t>(a)]) sauveModele(a, faits);
  NotifieMaj(MajGrandeur);
  return true;
}

// Writes model a, and each later model with the same X and Y, into a single column under the name
// of row a.
bool TsauveModele::sauveModele(int a, std::vector<bool>& faits) {
  const int n = static_cast<int>(noms.size());
  const Tmodele* Ma = modeles_at(a);
  if (!Ma) return false;
  // Marked before the name is checked, as are the group's other models below: if the name is
  // refused, none of them is tried again under its own name.
  faits[static_cast<std::size_t>(a)] = true;
  std::vector<bool> groupe(static_cast<std::size_t>(n) + 1, false);
  groupe[static_cast<std::size_t>(a)] = true;
  for (int k = a + 1; k <= n; ++k) {
    const Tmodele* Mk = modeles_at(k);
    if (Mk && Mk->indexX == Ma->indexX && Mk->indexY == Ma->indexY) {
      faits[static_cast<std::size_t>(k)] = true;
      groupe[static_cast<std::size_t>(k)] = true;
    }
  }
  const std::string nom = noms[static_cast<std::size_t>(a - 1)];
  int index = GrandeurInconnue;
  if (NomCorrect(nom, GrandeurInconnue)) {
    auto* g = new Tgrandeur;
    const Tgrandeur* y = GrandeurDuSlot(Ma->indexY);
    g->init(nom, y ? y->nomUnite() : std::string(), "", Variable);
    g->fonct.genreC = g_experimentale;
    index = AjouteGrandeur(g);
    if (index == GrandeurInconnue) {
      // The new quantity is deleted here only when it got no slot.
      delete g;
      return false;
    }
  } else {
    const std::string message = messageErreurCompile;
    const TcodeGrandeur i = IndexGrandeur(nom);
    const Tgrandeur* existante = GrandeurDuSlot(i);
    const bool experimentale = IndexGrandeurValide(i) && existante && existante->genreG == Variable &&
                               existante->fonct.genreC == g_experimentale;
    // The one refusal that can be overridden is a name already taken by an experimental variable.
    // Another error, or a name held by another kind of quantity, is shown and ends the save.
    if (message != MessageNomExistant(nom) || !experimentale) {
      AfficheErreur(message);
      return false;
    }
    if (!ConfirmationFmt(messageEcraserVariable, nom)) return false;
    index = i;
  }
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage* page = pages[p];
    if (!page) continue;
    TVecteur& col = page->ValeurVar[index];
    const int nmes = page->nmes();
    // The column is lengthened with NaN to one value per point and is never shortened.
    if (static_cast<int>(col.size()) < nmes) col.resize(static_cast<std::size_t>(nmes), NaN);
    for (int k = a; k <= n; ++k) {
      if (!groupe[static_cast<std::size_t>(k)]) continue;
      const Tmodele* Mk = modeles_at(k);
      int debut = 0;
      if (k > 1) {
        // A later model starts at its first point, moved back while that point lies beyond the
        // intersection abscissa, but not past the previous model's end. With x = 0, 1, 2, 3, 4, 5,
        // Debut 4, previous Fin 1 and X_inter 2.5, the start goes from 4 to 3 to 2.
        debut = page->Debut[k];
        const double xi = page->X_inter[k];
        const TVecteur* vx = Mk && Mk->indexX < NbreSlots ? &page->ValeurVar[Mk->indexX] : nullptr;
        if (std::isfinite(xi) && vx)
          while (debut > 0 && debut > page->Fin[k - 1] && debut < static_cast<int>(vx->size()) &&
                 (*vx)[static_cast<std::size_t>(debut)] > xi)
            --debut;
      }
      // A later model writes where it has values: a point it was not
      // computed on keeps the earlier model's value.
      const TVecteur& th = page->ValeurTheorique[k];
      for (int i = std::max(debut, 0); i < nmes; ++i) {
        const double v = i < static_cast<int>(th.size()) ? th[static_cast<std::size_t>(i)] : NaN;
        // The group's first model writes its NaN too, which clears old values of an overwritten
        // variable from its start onwards.
        if (k == a || !std::isnan(v)) col[static_cast<std::size_t>(i)] = v;
      }
    }
  }
  return true;
}

// In a differential equation the unknown on the right must take the new name as well: for v with
// the expression "-k*v", the line is "vth'=-k*vth".
std::string TsauveModele::LigneModele(int a) const {
  const Tmodele* M = modeles_at(a);
  if (!M || a < 1 || a > static_cast<int>(noms.size())) return {};
  const std::string& N = noms[static_cast<std::size_t>(a - 1)];
  const Tgrandeur* y = GrandeurDuSlot(M->indexY);
  const std::string nomY = y ? y->nom : std::string();
  switch (M->genreC) {
    case g_fonction: return N + "=" + M->expression;
    case g_diff1: return N + "'=" + RemplaceNom(M->expression, nomY, N);
    case g_diff2:
      // The primed name and the plain name are separate words, so each needs its own pass:
      // "-a*y'-b*y" becomes "-a*yth'-b*y", then "-a*yth'-b*yth".
      return N + "\"=" + RemplaceNom(RemplaceNom(M->expression, nomY + "'", N + "'"), nomY, N);
    default: return {};
  }
}

// The constants are created and filled before the lines are added, because the compilation at the
// end must find the parameter names that the models use.
void TsauveModele::SauveParametres() {
  std::vector<std::string> lignes;
  for (int b = 1; b <= static_cast<int>(noms.size()); ++b) {
    const std::string l = LigneModele(b);
    if (!l.empty()) lignes.push_back(l);
  }
  for (int i = 1; i <= nbreParametresModele(); ++i) {
    const Tgrandeur* prm = parametreModele(i);
    if (!prm) continue;
    const TcodeGrandeur c = AjouteExperimentale(prm->nom, Constante);
    Tgrandeur* g = GrandeurDuSlot(c);
    if (!g) continue;
    // Each page keeps its own fitted value in the constant.
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p]) pages[p]->ValeurConst[c] = pages[p]->ValeurParam[ParamNormal][i];
    g->setNomUnite(prm->nomUnite());
    g->fonct.expression = prm->fonct.expression;
  }
  AjouteLignesFeuille(lignes);
}

// Parameter lines come before the models that use them. A single value serves the whole document,
// taken from the current page, or from valeurCourante without one.
void TsauveModele::SauveParametresGlobal() {
  std::vector<std::string> lignes;
  for (int i = 1; i <= nbreParametresModele(); ++i) {
    const Tgrandeur* prm = parametreModele(i);
    if (!prm) continue;
    const Tpage* page = PageCouranteOuRien();
    const double v = page ? page->ValeurParam[ParamNormal][i] : static_cast<double>(prm->valeurCourante);
    std::string l = prm->nom + "=" + NombreFeuille(v);
    // The unit follows an underscore: tau at 0.25 in s gives "tau=0.25_s".
    if (!prm->nomUnite().empty()) l += "_" + prm->nomUnite();
    lignes.push_back(l);
  }
  for (int b = 1; b <= static_cast<int>(noms.size()); ++b) {
    const std::string l = LigneModele(b);
    if (!l.empty()) lignes.push_back(l);
  }
  AjouteLignesFeuille(lignes);
}

// ---- Save-parameters dialog -------------------------------------------------------------

void TsauveParam::Active() {
  // The member parametres hides the global table of the same name here, so the model's parameters
  // are reached through parametreModele.
  parametres.clear();
  // A name found on several pages is listed once, at its first place, and starts checked.
  auto ajoute = [this](const std::string& n) {
    for (const auto& [nom, coche] : parametres)
      if (nom == n) return;
    parametres.emplace_back(n, true);
  };
  for (int i = 1; i <= nbreParametresModele(); ++i)
    if (parametreModele(i)) ajoute(parametreModele(i)->nom);
  if (modeleParPage)
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p])
        for (int k = 1; k <= MaxParametres; ++k)
          if (!pages[p]->nomParam[k].empty()) ajoute(pages[p]->nomParam[k]);
}

// An existing quantity of that name is reused; otherwise a constant is created.
void TsauveParam::Valide() {
  for (int c = 0; c < static_cast<int>(parametres.size()); ++c) {
    const auto& [n, coche] = parametres[static_cast<std::size_t>(c)];
    if (!coche) continue;
    TcodeGrandeur idx = IndexGrandeur(n);
    if (idx == GrandeurInconnue) idx = AjouteExperimentale(n, Constante);
    Tgrandeur* g = GrandeurDuSlot(idx);
    if (!g) continue;
    for (int p = 1; p <= NbrePages; ++p) {
      Tpage* page = pages[p];
      if (!page) continue;
      // Zero means that this page has no such parameter, and its constant is then set to NaN.
      int b = 0;
      if (modeleParPage) {
        for (int k = 1; k <= MaxParametres && !page->nomParam[k].empty(); ++k)
          if (page->nomParam[k] == n) {
            b = k;
            break;
          }
      } else {
        // With a common model the rank comes from the row, so the third row reads parameter 3.
        // Unchecked rows still count, as c advances over them.
        b = c + 1 <= MaxParametres ? c + 1 : 0;
      }
      if (b > 0) {
        page->ValeurConst[idx] = page->ValeurParam[ParamNormal][b];
        page->IncertConst[idx] = page->incertParam[b];
        if (const Tgrandeur* prm = parametreModele(b)) {
          g->setNomUnite(prm->nomUnite());
          g->fonct.expression = prm->fonct.expression;
        }
      } else {
        page->ValeurConst[idx] = NaN;
        page->IncertConst[idx] = NaN;
      }
    }
  }
}
