/*
 * Tests what was typed for a new quantity and turns it into either an entry in the document's
 * tables or lines for the calculation sheet. Initialise fills the fields, Valide tries them on a
 * throwaway quantity, and AjouteNouvelleGrandeur carries the lines into the sheet, so it belongs
 * after a Valide that returned true. Arecompiler tells the two outcomes apart: when set, only the
 * lines survive and the quantity is left to the sheet's compilation. Compilation errors travel
 * through the shared messageErreurCompile, which has to be empty before it is tested.
 */
#include "datawindow/nouvellegrandeur.h"

#include <string_view>

#include "datawindow/fenetrevaleurs.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/operationspages.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/systeme.h"

namespace {

std::string motGlb(TCodeFonctionGlb code) { return std::string(nomFonctionGlb[static_cast<int>(code)]); }

// The trial quantity of a kind; freed unless it joins the document.
struct TessaiGrandeur {
  // Owned by this object until cede hands it over and sets g to null, which keeps the destructor
  // from freeing a quantity the document holds.
  Tgrandeur* g = new Tgrandeur;
  ~TessaiGrandeur() {
    if (g) LibereGrandeur(g);
  }
  Tgrandeur* cede() {
    Tgrandeur* r = g;
    g = nullptr;
    return r;
  }
};

// An experimental parameter given on every page by its expression of iPage;
// pages are added up to n with page 1's point count and abscissas.
void GenereParametre(TcodeGrandeur index, int n) {
  Tgrandeur* g = grandeurs[index];
  g->fonct.genreC = g_fonction;
  // Page 1 is the model, so nothing is added to a document without pages; the loop also ends at
  // MaxPages or when NouvellePage fails, with fewer than n pages.
  while (NbrePages < n && NbrePages < MaxPages && NbrePages >= 1) {
    const Tpage* premiere = pages[1];
    if (!NouvellePage()) break;
    Tpage* p = pages[NbrePages];
    p->setNmes(premiere->nmes());
    if (NbreGrandeurs > 0)
      for (int i = 0; i < premiere->nmes(); ++i) p->ValeurVar[0][i] = premiere->ValeurVar[0][i];
  }
  Tgrandeur* iPage = grandeurs[IndexIPage];
  for (int a = 1; a <= NbrePages; ++a) {
    if (!pages[a]) continue;
    // iPage must hold the page number before the expression is evaluated: 2*iPage gives 2, 4 and 6
    // on pages 1 to 3.
    if (iPage) iPage->valeurCourante = a;
    pages[a]->Numero = a;
    if (!g->fonct.calcul) continue;
    const double v = CalculElement(g->fonct.calcul);
    pages[a]->ValeurConst[index] = v;
  }
}

}  // namespace

// Empty slots and indexes beyond the table are skipped, so a position in this list need not equal
// the position in indexVariab.
std::vector<std::string> VariablesNouvelle() {
  std::vector<std::string> r;
  for (int k = 0; k < NbreVariab; ++k)
    if (indexVariab[k] < NbreSlots && grandeurs[indexVariab[k]]) r.push_back(grandeurs[indexVariab[k]]->nom);
  return r;
}

int GenreInitialNouvelle(bool parametres, bool expressions) { return parametres ? 1 : expressions ? 2 : 0; }

bool GenerationAutoVisible() { return ModeAcquisition == acqSimulation; }

// For v over t, without the blank, the result is v[i-1]+()*(t[i]-t[i-1]).
std::string ModeleEuler(const std::string& nom, bool blanc) {
  const std::string x = NbreGrandeurs > 0 && grandeurs[0] ? grandeurs[0]->nom : std::string();
  return nom + "[i-1]+(" + (blanc ? " " : "") + ")*(" + x + "[i]-" + x + "[i-1])";
}

// With degree 2 the floor is 3: 5 goes down to 3 and 3 stays. Going up, 11 becomes 13 and 13
// stays.
int PasPointsDerivee(int n, bool haut, int degre) {
  if (haut) return n < 13 ? n + 2 : n;
  return (n > 3 && n > 2 * (degre - 1) + 1) ? n - 2 : n;
}

void TnouvelleGrandeur::Initialise(int index) {
  nom.clear();
  unite.clear();
  signif.clear();
  integrande.clear();
  fonction.clear();
  expressionParametre.clear();
  // With t, x and v in the list, v is offered for smoothing, x as y and t as the abscissa; a
  // missing variable leaves its name empty.
  const std::vector<std::string> v = VariablesNouvelle();
  varLisse = v.empty() ? std::string() : v.back();
  varDeriveeX = v.empty() ? std::string() : v.front();
  varIntg = varDeriveeX;
  varDeriveeY = v.size() > 1 ? v[1] : std::string();
  genre = static_cast<TgenreNouvelle>(index >= 0 && index <= 6 ? index : 0);
  nbrePointsDerivee = std::to_string(NbreDerivee);
  degreDerivee = DegreDerivee >= 1 && DegreDerivee <= 2 ? DegreDerivee : 2;
}

bool TnouvelleGrandeur::Valide() {
  focus = TchampNouvelle::aucun;
  debutSelection = longueurSelection = 0;
  SupprimeBlancs(nom);
  LigneCompile.clear();
  LigneInit.clear();
  LigneSignif = signif.empty() ? std::string() : "'" + nom + "=" + signif;
  messageErreurCompile.clear();
  int pos = 0, lon = 0;
  if (!NomCorrect(nom, GrandeurInconnue)) {
    AfficheErreur(messageErreurCompile);
    focus = TchampNouvelle::nom;
    return false;
  }
  // Every return before cede frees this trial quantity through its destructor.
  TessaiGrandeur essai;
  Tgrandeur* g = essai.g;
  g->setNomUnite(unite);
  if (!g->Correct && !Confirmation(questionUniteNonReconnue, 67)) {
    focus = TchampNouvelle::unite;
    return false;
  }
  // The tests above may have left a text here, and the cases below take a non-empty message as a
  // refusal.
  messageErreurCompile.clear();
  const std::string suffixeUnite = unite.empty() ? std::string() : "_" + unite;
  switch (genre) {
    case TgenreNouvelle::variableExp:
    case TgenreNouvelle::parametreExp: {
      const TgenreGrandeur gg = genre == TgenreNouvelle::variableExp ? Variable : Constante;
      g->init(nom, unite, "", gg);
      if (genre == TgenreNouvelle::parametreExp && generationAuto) {
        g->fonct.expression = expressionParametre;
        // An empty expression can compile without error, hence its own message. If the user then
        // agrees to switch generation off, the message is dropped and the parameter goes on as a
        // plain experimental one.
        const bool ok = g->CompileG(pos, lon, 0);
        if (ok && expressionParametre.empty()) messageErreurCompile = messageExpressionVide;
        if (messageErreurCompile == messageExpressionVide && Confirmation(questionDesactiveGeneration)) {
          messageErreurCompile.clear();
          generationAuto = false;
        }
        if (!messageErreurCompile.empty()) focus = TchampNouvelle::parametre;
      }
      if (genre == TgenreNouvelle::variableExp &&
          (ModeAcquisition == acqExterne || ModeAcquisition == 4 || ModeAcquisition == acqSimulation) &&
          !DataModif)
        messageErreurCompile = messageDonneesNonModifiables;
      if (!messageErreurCompile.empty()) {
        AfficheErreur(messageErreurCompile);
        return false;
      }
      if (genre == TgenreNouvelle::parametreExp && generationAuto) {
        g->fonct.genreC = g_fonction;
        LigneCompile = nom + "=" + expressionParametre + suffixeUnite;
      } else {
        g->fonct.genreC = g_experimentale;
      }
      g->genreG = gg;
      break;
    }
    case TgenreNouvelle::calculee: {
      // The recurrence is only written out here, as v[0]=... and v[i]=..., without a trial
      // compilation.
      if (euler) {
        LigneCompile = nom + "[i]=" + fonction + suffixeUnite;
        LigneInit = nom + "[0]=" + valeurInit + suffixeUnite;
        break;
      }
      LigneCompile = nom + "=" + fonction + suffixeUnite;
      g->init(nom, unite, fonction, Variable);
      const bool ok = g->CompileG(pos, lon, 0);
      if (ok && fonction.empty()) messageErreurCompile = messageExpressionVide;
      if (!messageErreurCompile.empty() || !ok) {
        if (messageErreurCompile.empty()) messageErreurCompile = messageExpressionVide;
        AfficheErreur(messageErreurCompile);
        focus = TchampNouvelle::fonction;
        // pos counts from 1 and the selection from 0: an error at pos 4 selects from 3.
        debutSelection = pos > 0 ? pos - 1 : 0;
        longueurSelection = lon;
        LigneCompile.clear();
        return false;
      }
      break;
    }
    case TgenreNouvelle::derivee:
    case TgenreNouvelle::integrale:
    case TgenreNouvelle::lissage: {
      std::string ligne;
      if (genre == TgenreNouvelle::derivee) {
        ligne = motGlb(TCodeFonctionGlb::cDerivee) + "(" + varDeriveeY + "," + varDeriveeX;
        if (optionsDerivee) ligne += "," + std::to_string(degreDerivee) + "," + nbrePointsDerivee;
        ligne += ")";
      } else if (genre == TgenreNouvelle::integrale) {
        ligne = motGlb(TCodeFonctionGlb::Integrale) + "(" + integrande + "," + varIntg + ")";
      } else {
        ligne = motGlb(TCodeFonctionGlb::LissageCentre) + "(" + varLisse + "," + std::to_string(ordreLissage) + ")";
      }
      g->init(nom, unite, ligne, Variable);
      if (!g->CompileG(pos, lon, 0)) {
        if (messageErreurCompile.empty()) messageErreurCompile = messageExpressionVide;
        AfficheErreur(messageErreurCompile);
        if (genre == TgenreNouvelle::integrale) {
          // The span is in the line; the integrand starts after "INTG(".
          const int decale = static_cast<int>(motGlb(TCodeFonctionGlb::Integrale).size()) + 1;
          focus = TchampNouvelle::integrale;
          // The function's word and its parenthesis shift the span: with a four-letter word decale
          // is 5, so pos 8 falls on character 2 of the integrand, and a span starting earlier is
          // brought back to 0.
          debutSelection = pos - 1 - decale > 0 ? pos - 1 - decale : 0;
          longueurSelection = lon;
        }
        return false;
      }
      LigneCompile = nom + "=" + ligne;
      break;
    }
    case TgenreNouvelle::texte:
      g->init(nom, "", "", Variable);
      g->fonct.genreC = g_texte;
      if (!Confirmation(questionNonNumerique)) return false;
      break;
  }
  if (genre != TgenreNouvelle::calculee) euler = false;
  Arecompiler = genre == TgenreNouvelle::calculee || genre == TgenreNouvelle::derivee ||
                genre == TgenreNouvelle::integrale || genre == TgenreNouvelle::lissage;
  if (!Arecompiler) {
    // From here essai no longer owns the quantity, so when no slot is found it has to be freed by
    // hand.
    Tgrandeur* ajoutee = essai.cede();
    if (!unite.empty()) ajoutee->setNomUnite(unite);
    const TcodeGrandeur index = AjouteGrandeur(ajoutee);
    if (index == GrandeurInconnue) {
      LibereGrandeur(ajoutee);
      AfficheErreur("Trop de grandeurs");
      return false;
    }
    // Pages are filled only once the quantity has its slot, since its values are stored under that
    // index.
    if (genre == TgenreNouvelle::parametreExp && generationAuto) GenereParametre(index, nbrePages);
  }
  FixeModifFichier(true);
  return true;
}

void AjouteNouvelleGrandeur(TvaleursCoeur& coeur, const TnouvelleGrandeur& d) {
  std::vector<std::string> memo = coeur.fenetre.Memo();
  // The initial value goes before the recurrence that uses it; LigneSignif, which starts with an
  // apostrophe, comes last.
  for (const std::string* l : {&d.LigneInit, &d.LigneCompile, &d.LigneSignif})
    if (!l->empty()) memo.push_back(*l);
  coeur.fenetre.setMemo(memo);
  coeur.feuille.Recompiler = d.Arecompiler;
  FixeModifFichier(true);
  if (d.Arecompiler) coeur.WMKorCalcul(1);
  else NotifieMaj(MajGrandeur);
}
