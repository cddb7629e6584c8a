/*
 * Turns a name chosen in the dialog into a change of the document's global tables. Operation has
 * to be set before Active, which filters the quantities by it, and again decides the branch OK
 * takes. OK looks the name up afresh instead of relying on a position in the list, edits the
 * quantities, the pages and the caller's sheet lines together, then notifies the windows or marks
 * the document modified as the branch needs. Deletion rests on a textual search of the sheet, so
 * that a quantity goes together with the lines that read it, directly or through other lines.
 */
#include "datawindow/suppression.h"

#include <algorithm>
#include <cmath>

#include "datawindow/tableauvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/lignes.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/enumerations.h"
#include "computation/feuille.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

namespace {

// Nearest integer, ties to even.
double arrondiPair(double x) {
  const double r = std::round(x);
  // std::round sends halves away from zero, so an exact half is rounded on x / 2 and doubled: 2.5
  // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. NaN and infinities fail the
  // comparison and come back unrounded.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}

Tgrandeur* parametreModele(int p) { return parametres[rangParam(ParamNormal)][static_cast<std::size_t>(p)]; }

// The names a sheet line reads or defines: the runs of name characters
// that begin with a letter, up to the unit suffix; the name a line defines
// is its first one when it holds "=".
std::vector<std::string> nomsDeLigne(const std::string& ligne) {
  std::vector<std::string> noms;
  // Without an underscore find returns npos and substr keeps the whole line.
  const std::string_view texte = std::string_view(ligne).substr(0, ligne.find('_'));
  std::string nom;
  bool dansNombre = false;
  for (std::size_t o = 0; o < texte.size();) {
    const std::size_t debut = o;
    const char32_t c = utf8::lit(texte, o);
    // A letter met inside a number does not begin a name: in "2e3" the 2 sets dansNombre, so the e
    // is passed over as an exponent instead of being taken for a quantity e.
    if (!nom.empty() ? isCarNom(c) : (!dansNombre && isLettre(c))) {
      nom.append(texte.substr(debut, o - debut));
      continue;
    }
    if (!nom.empty()) noms.push_back(std::move(nom));
    nom.clear();
    dansNombre = (c >= U'0' && c <= U'9') || (dansNombre && (c == U'.' || c == U'e' || c == U'E'));
  }
  if (!nom.empty()) noms.push_back(std::move(nom));
  // y' and y" are the derivatives of y: a use of y.
  for (std::string& n : noms)
    while (!n.empty() && (n.back() == '\'' || n.back() == '"')) n.pop_back();
  return noms;
}

}  // namespace

std::vector<int> LignesUtilisant(const std::string& nom, const std::vector<std::string>& memo) {
  std::vector<std::string> utilises{nom};
  std::vector<int> lignes;
  // With nom x and the lines "z=y+1" then "y=2*x", the first pass keeps only the second line and
  // adds y to utilises; the second pass then finds y in the first line; a third adds nothing and
  // ends the loop. The result is 0, 1 after sorting.
  bool ajout = true;
  // A line may come before the definition it reads (loops, simulations):
  // the search runs until no line is added.
  while (ajout) {
    ajout = false;
    for (std::size_t i = 0; i < memo.size(); ++i) {
      const int n = static_cast<int>(i);
      // A line already kept is skipped, which guarantees the end of the loop: each further pass
      // must add at least one new line.
      if (isCommentaire(memo[i]) || std::find(lignes.begin(), lignes.end(), n) != lignes.end()) continue;
      const std::vector<std::string> noms = nomsDeLigne(memo[i]);
      const bool utilise = std::any_of(noms.begin(), noms.end(), [&](const std::string& m) {
        return std::find(utilises.begin(), utilises.end(), m) != utilises.end();
      });
      if (!utilise) continue;
      lignes.push_back(n);
      ajout = true;
      // Only a line with "=" defines something, so only then does its first name spread the search
      // to other lines.
      if (memo[i].find('=') != std::string::npos && !noms.empty()) utilises.push_back(noms.front());
    }
  }
  std::sort(lignes.begin(), lignes.end());
  return lignes;
}

namespace {

}  // namespace

const TtextesOperation& TextesOperation(Toperation o) {
  // Indexed by the value of Toperation: the rows must stay in the order of the enumeration.
  static const TtextesOperation t[] = {
      {"Suppression d'une grandeur", "les variables calculées sont supprimées", "en supprimant la ligne du mémo expression"},
      {"Tri des données selon une variable", "Tri des données", "selon la variable sélectionnée"},
      {"Tri des pages selon un paramètre", "tri des pages", "selon le paramètre sélectionné"},
      {"Phase continue", "rend continue la variable sélectionnée", "en effectuant un modulo 360°"},
      {"Suppression", "", ""},
  };
  return t[static_cast<int>(o)];
}

void PhaseContinueValeurs(TVecteur& v, int n, double periode) {
  // With a period of 360, the values 350, 10 give a jump of round(-340 / 360) = -1, so 10 becomes
  // 370, and the next value is compared with 370. The loop must therefore run upwards.
  for (int i = 1; i < n && static_cast<std::size_t>(i) < v.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double saut = arrondiPair((v[k] - v[k - 1]) / periode);
    // A NaN on either side gives no jump: the value is left as it is, and the unwrapping starts
    // again from the first valid value after the gap.
    if (std::isfinite(saut)) v[k] -= periode * saut;
  }
}

void TsuppressionDlg::Active() {
  TriCB = DataTrieDoc;
  liste_.clear();
  for (int k = 0; k < NbreGrandeurs; ++k) {
    const Tgrandeur* g = grandeurs[k];
    if (!g) continue;
    const TgenreCalcul c = g->fonct.genreC;
    bool retenue = false;
    switch (Operation) {
      case Toperation::oSuppression:
        // Computed quantities are not offered, since they go with their sheet line; in simulation
        // mode the experimental or text variables are left out too.
        retenue = (c == g_experimentale || c == g_texte) &&
                  !(ModeAcquisition == acqSimulation && g->genreG == Variable);
        break;
      case Toperation::oTriVariable:
        retenue = g->genreG == Variable && (c == g_experimentale || c == g_fonction || c == g_texte);
        break;
      case Toperation::oTriPage: retenue = g->genreG == Constante; break;
      case Toperation::oPhase: retenue = g->genreG == Variable && (c == g_experimentale || g->isAngle()); break;
      case Toperation::oFFT: break;
    }
    if (retenue) liste_.push_back(g->nom);
  }
  // Model parameters are not in grandeurs, so they are appended here; OK finds them again by name
  // in the same table.
  if (Operation == Toperation::oTriPage)
    for (int p = 1; p <= NbreParametres[ParamNormal]; ++p)
      if (Tgrandeur* g = parametreModele(p)) liste_.push_back(g->nom);
}

int TsuppressionDlg::Selection() const {
  for (std::size_t i = 0; i < liste_.size(); ++i)
    if (liste_[i] == nomDefaut) return static_cast<int>(i);
  return -1;
}

void TsuppressionDlg::Annule() {
  if (TriVisible()) DataTrieDoc = TriCB;
}

bool TsuppressionDlg::OK(const std::string& nom, std::vector<std::string>& memo) {
  if (nom.empty()) return false;
  // A fit begun while the dialog was up: refused, and told.
  if (!DocumentLibre()) return false;
  const int k = IndexNom(nom);
  // A name that is no valid quantity can still be a model parameter, which has its own page sort,
  // numbered from 1.
  if (Operation == Toperation::oTriPage && !IndexGrandeurValide(k)) {
    for (int p = 1; p <= NbreParametres[ParamNormal]; ++p)
      if (Tgrandeur* g = parametreModele(p); g && g->nom == nom) {
        TriPagesParam(p);
        NotifieMaj(MajTri);
        return true;
      }
    return false;
  }
  if (!IndexGrandeurValide(k)) return false;
  Tgrandeur* g = grandeurs[k];
  switch (Operation) {
    case Toperation::oSuppression: {
      // The search and the question come before any change, so declining leaves both the sheet and
      // the quantities untouched.
      const std::vector<int> lignes = LignesUtilisant(g->nom, memo);
      if (lignes.empty()) {
        if (!ConfirmationFmt(formatConfirmeSuppression, g->nom)) return false;
      } else {
        std::string liste;
        for (int i : lignes) liste += (liste.empty() ? "" : "\n") + memo[static_cast<std::size_t>(i)];
        if (!ConfirmationFmt(formatSuppressionLignes, {g->nom, liste, g->nom})) return false;
      }
      std::vector<std::pair<int, std::string>> supprimees;
      // Lines are saved with the positions they had before the removal, in rising order, which is
      // what putting them back one by one needs.
      for (int i : lignes) supprimees.emplace_back(i, memo[static_cast<std::size_t>(i)]);
      // Erased from the last to the first, so that the positions still to be erased stay valid.
      for (auto i = lignes.rbegin(); i != lignes.rend(); ++i) memo.erase(memo.begin() + *i);
      // Done before the deletion, while k still designates this quantity in the depend sets.
      for (int j = k + 1; j < NbreGrandeurs; ++j)
        if (Tgrandeur* h = grandeurs[j];
            h && h->fonct.genreC != g_experimentale && h->fonct.depend.test(static_cast<std::size_t>(k)))
          h->fonct.expression.clear();
      // The lines are attached only if the deletion really pushed an entry; otherwise they would
      // land on an older, unrelated undo step.
      const std::size_t avant = pileSauvegarde.size();
      SupprimeGrandeur(k);
      // The undo brings the lines back with the quantity.
      if (pileSauvegarde.size() > avant && pileSauvegarde.back())
        pileSauvegarde.back()->LignesFeuille = std::move(supprimees);
      FixeModifFichier(true);
      NotifieMaj(MajGrandeur);
      return true;
    }
    case Toperation::oTriVariable:
      // Set before the sort because TrierVariables saves DataTrieDoc on entry and puts that same
      // value back at its end.
      DataTrieDoc = TriCB;
      TrierVariables(k);
      return true;
    case Toperation::oTriPage:
      TriPagesConst(k);
      NotifieMaj(MajTri);
      return true;
    case Toperation::oPhase: {
      // A computed quantity would lose an in-place correction at its next calculation, so a new
      // quantity is made from it: for phi, the line "phiC=PhaseC(phi)".
      if (g->fonct.genreC != g_experimentale) {
        const std::string nouveau = g->nom + "C";
        if (IndexNom(nouveau) != GrandeurInconnue) {
          AfficheErreur(FormateMessage(formatNomPhaseExistant, {nouveau}));
          return false;
        }
        const std::string expression = "PhaseC(" + g->nom + ")";
        auto* c = new Tgrandeur;
        c->init(nouveau, g->nomUnite(), expression, Variable);
        int pos = 0, lon = 0;
        // The quantity is added only once its expression compiles. After either failure it is
        // still owned here and must be released; an empty compile message then means that the
        // addition failed.
        if (!c->CompileG(pos, lon, 0) || AjouteGrandeur(c) == GrandeurInconnue) {
          AfficheErreur(messageErreurCompile.empty() ? "Trop de grandeurs" : messageErreurCompile);
          LibereGrandeur(c);
          return false;
        }
        RecalculGeneral();
        // The sheet line is written last, once the quantity exists, so a failure above leaves the
        // memo unchanged.
        memo.push_back(nouveau + "=" + expression);
        NotifieMaj(MajGrandeur);
        FixeModifFichier(true);
        return true;
      }
      // One full turn in the current angle unit, degrees or radians. Each page is unwrapped on its
      // own, with no link between the end of one and the start of the next.
      const double periode = AngleEnDegre ? 360.0 : 6.283185307179586;
      for (int p = 1; p <= NbrePages; ++p)
        if (pages[p]) PhaseContinueValeurs(pages[p]->ValeurVar[static_cast<std::size_t>(k)], pages[p]->nmes(), periode);
      FixeModifFichier(true);
      return true;
    }
    case Toperation::oFFT: break;
  }
  return false;
}
