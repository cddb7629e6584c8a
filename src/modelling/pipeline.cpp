// The model text: analysis, construction of the derivative trees, the graph
// check, the run of a modelling and the intersections of successive models.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "computation/feuille.h"
#include "computation/servicesmoteur.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/compilateur.h"
#include "document/derivee.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/unitecalc.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"
#include "numeric/statcalc.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {


// A constant 1 can be the shared node elementUn or a separate number node, so both forms are
// tested. A null tree gives false.
bool estUn(const Telement* e) {
  return e && (e == elementUn || (e->TypeElement == TCodeElement::Nombre && e->Valeur == 1));
}

Tgrandeur* parametreNormal(int k) { return parametres[rangParam(ParamNormal)][k]; }

// Reads outside the vector give NaN instead of failing, so callers may pass the bounds of an
// interval without checking them against an empty column.
double litValeur(const TVecteur& v, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
}

// Right-hand side of a differential model, or the tree of an equation.
const Telement* operande(const Tmodele& m) {
  const Telement* c = m.calcul;
  // Only a FonctionGlb node is opened, to reach the operand it carries; any other tree, null
  // included, is returned as it stands.
  if (c && c->TypeElement == TCodeElement::FonctionGlb) return c->OperandGlb;
  return c;
}

}  // namespace

// ---- Shared routines --------------------------------------------------------------------

bool NommePi(const std::string& ligne) {
  // Decoded first, so that the neighbours looked at below are whole characters and not bytes of a
  // UTF-8 sequence.
  const std::u32string t = utf8::decode(ligne);
  // The Greek letters π and ω count wherever they stand, even inside a longer name; only the Latin
  // spelling has to be a separate word.
  if (t.find(U'\u03C0') != std::u32string::npos || t.find(U'\u03C9') != std::u32string::npos)
    return true;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if ((t[i] != U'p' && t[i] != U'P') || (t[i + 1] != U'i' && t[i + 1] != U'I')) continue;
    // "pi" counts only if isCarNom rejects both neighbours; the start and the end of the line
    // count as rejected. The two letters inside a longer name are thus passed over and the search
    // goes on.
    const bool avant = i > 0 && isCarNom(t[i - 1]);
    const bool apres = i + 2 < t.size() && isCarNom(t[i + 2]);
    if (!avant && !apres) return true;
  }
  return false;
}

// Returns true when angles are in radians on exit. With force the switch is made without a
// question; a refusal leaves the degrees and returns false.
bool PassageEnRadian(bool force) {
  if (!AngleEnDegre) return true;
  if (!force && !Confirmation("Actuellement en degré. Passage en radian ?", 0)) return false;
  AngleEnDegre = false;
  return true;
}

// ---- Tmodelisation --------------------------------------------------------------------------

namespace {
// The modellings alive, whose kept fits AjustementMontre looks at.
std::vector<const Tmodelisation*>& modelisations() {
  // Local static, so the list is built at first use, inside the first constructor that needs it.
  // It therefore also outlives a Tmodelisation with static storage, whose destructor still has to
  // remove itself.
  static std::vector<const Tmodelisation*> v;
  return v;
}
}  // namespace

Tmodelisation::Tmodelisation() {
  Graphes[1].visible = true;
  modelisations().push_back(this);
  calculsPage.AjustementMontreP = AjustementMontre;
}

// The list holds bare pointers: an object left in it would be read by AjustementMontre after its
// destruction.
Tmodelisation::~Tmodelisation() { std::erase(modelisations(), this); }

// True for a page computed now, and also for one whose fit is only kept in aRetablir by some
// living modelling and still waits to be restored. The page's number is found by comparing
// addresses, because aRetablir is indexed by number.
bool AjustementMontre(const Tpage& p) {
  if (p.ModeleCalcule) return true;
  for (int i = 1; i <= NbrePages && i <= MaxPages; ++i) {
    if (pages[static_cast<std::size_t>(i)] != &p) continue;
    for (const Tmodelisation* m : modelisations())
      if (m->aRetablir[static_cast<std::size_t>(i)].etat != TajustementPage::aucun) return true;
  }
  return false;
}

// The page's own finite value wins. NaN comes back only without a current page or with k out of
// range; otherwise the search below ends with a finite number.
double Tmodelisation::ParametreComplete(int k) const {
  const Tpage* page = PageCouranteOuRien();
  if (!page || k < 1 || k > MaxParametres) return NaN;
  double v = page->ValeurParam[ParamNormal][k];
  if (std::isfinite(v)) return v;
  // The previous page, page 1 (the pages between may never have been
  // fitted), then the others from the nearest: first a page computed with
  // the present models (after the model was edited, the page where it
  // was), then any page that has a value; else 1.
  std::vector<const Tpage*> ordre;
  if (pageCourante > 1) ordre.push_back(pages[pageCourante - 1]);
  if (pageCourante > 2) ordre.push_back(pages[1]);
  // With page 3 current out of 5, the order is 2, 1, 4, 5: pages 2 and 1 were pushed above and are
  // skipped here, and numbers outside 1 to 5 are dropped.
  for (int d = 1; d < NbrePages; ++d)
    for (int p : {pageCourante - d, pageCourante + d})
      if (p >= 1 && p <= NbrePages && p != 1 && p != pageCourante - 1) ordre.push_back(pages[p]);
  // Two passes over the same order: the first accepts only pages with ModeleCalcule, the second
  // any page. Once v is finite, both stop.
  for (bool calcule : {true, false})
    for (const Tpage* q : ordre) {
      if (std::isfinite(v)) break;
      if (q && q != page && (q->ModeleCalcule || !calcule) && std::isfinite(q->ValeurParam[ParamNormal][k]))
        v = q->ValeurParam[ParamNormal][k];
    }
  return std::isfinite(v) ? v : 1.0;
}

// Afterwards each parameter in use on the current page is finite, so an evaluation or a fit has a
// starting point. Values that were already finite are unchanged.
void Tmodelisation::CompleteParametres() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
    page->ValeurParam[ParamNormal][k] = ParametreComplete(k);
}

// Brings the model up to date step by step, compiling and building only what the state flags say
// is missing, then works on the current page. False means that a fit was already running; true
// does not mean that the model compiled or that the fit succeeded.
bool Tmodelisation::Modelise(bool ajuste) {
  if (AjustementEnCours()) return false;
  // A plain evaluation is skipped in manual mode or with the panel hidden; a requested fit goes on
  // in both cases.
  if (!ajuste && (Graphes[1].OptionModele.test(OmManuel) || !panneauVisible)) return true;
  TCurseurAttente attente;
  bool pret = true;
  if (!etatModele.test(ModeleDefini)) {
    CompileModele();
    pret = etatModele.test(ModeleDefini);
  }
  // CompileModele builds the model itself when it succeeds, so this step serves a model that is
  // defined but whose build flag is not set.
  if (pret && !etatModele.test(ModeleConstruit)) {
    ConstruitModele();
    pret = etatModele.test(ModeleConstruit);
  }
  if (pret && PageCouranteOuRien()) modelisePage(ajuste);
  if (ajuste) FixeModifFichier(true);
  ModeleCalc.fill(false);
  // The Monte-Carlo run goes through many draws; listeners are not told of each one.
  if (!MonteCarloActif) NotifieMaj(MajModele);
  return true;
}

namespace {

// Model m's values on the page forgotten (NaN): no curve or report shows them.
void oublieValeursModele(Tpage& page, int m) {
  if (!page.valeurTheorique(m)) return;
  TVecteur& v = page.valeurTheoriqueEcrite(m);
  std::fill(v.begin(), v.end(), NaN);
}

// Two deviations alike: the same data and models evaluated with the same
// parameters (the sums may be taken in another order).
// A deviation is relative to the data's size: a file's 15 digits move it
// by far less than 1e-12.
bool memeEcart(double a, double b) {
  // NaN stands for a deviation that could not be computed. Two of them agree, but NaN and a number
  // do not; the plain comparison below would be false for both.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // For 2 and 2.000000001 the gap of 1e-9 is under the limit of about 2e-9, so they agree; 0.05
  // and 0.050001 do not. The fixed 1e-12 lets two deviations close to zero agree, where the
  // relative part vanishes.
  return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

}  // namespace

// Works on the current page only and expects a compiled and built model. Units, intervals and
// starting parameters are settled first, because the fit and the evaluation start from them.
void Tmodelisation::modelisePage(bool ajuste) {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  if (!etatModele.test(UniteParamDefinie)) DefinitUniteParam();
  page->VerifIntervalles();
  CompleteParametres();
  // Models that share a parameter must be fitted together, or each fit would overwrite the value
  // found by the one before. A plain evaluation also takes this single pass.
  if (ParamCommuns || !ajuste) {
    AjusteGlobal(ajuste);
  } else {
    // Models fitted one after the other: one that fails fails the page,
    // so that no curve or report shows its previous values beside the
    // others' new ones.
    bool echec = false;
    // The page flags are read after each model and the failure is kept in echec, so a later model
    // that succeeds does not hide it. The remaining models are still fitted.
    for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m) {
      AjusteSepare(m);
      if (!page->ModeleCalcule || page->ModeleErrone) {
        echec = true;
        oublieValeursModele(*page, m);
      }
    }
    if (echec) {
      page->ModeleCalcule = false;
      page->ModeleErrone = true;
      page->ParamAjustes = false;
    }
    // Comes after the flags are settled: with ParamAjustes false, CalculIntersection leaves only
    // NaN, so a failed page shows no crossing.
    CalculIntersection();
  }
  // In manual mode a failed fit falls back on a plain evaluation with the parameters the page now
  // holds, so that there is still a curve to adjust by hand.
  if (ajuste && Graphes[1].OptionModele.test(OmManuel) && !page->ModeleCalcule)
    AjusteGlobal(false);
  MajBtnActif = false;
  if (Graphes[1].OptionModele.test(OmEchelle)) Graphes[1].abscisseDefinie = false;
}

// The order of the tests matters: ParamAjustes wins over ArretIterations, and a computed page with
// neither flag is a manual one. A page that is absent or not computed gives aucun.
TajustementPage Tmodelisation::EtatAjustement(int p) const {
  const Tpage* page = PageNumero(p);
  if (!page || !page->ModeleCalcule) return TajustementPage::aucun;
  if (page->ParamAjustes) return TajustementPage::ajuste;
  return page->ArretIterations ? TajustementPage::arret : TajustementPage::manuel;
}

// Notes the kind of fit and the deviations of each computed page, for RetablitAjustements to
// compare with later. Nothing is noted during a fit or a Monte-Carlo run, when the pages hold
// passing values.
void Tmodelisation::GardeAjustements() {
  if (MonteCarloActif || AjustementEnCours()) return;
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p) {
    const TajustementPage e = EtatAjustement(p);
    // A page that is not computed leaves its entry untouched, so a state kept earlier and not yet
    // restored is not lost.
    if (e == TajustementPage::aucun) continue;
    TajustementGarde& g = aRetablir[static_cast<std::size_t>(p)];
    g.etat = e;
    g.verifie = true;
    // Entries beyond the models in use stay NaN and hold nothing from an earlier, longer model.
    g.precision.fill(NaN);
    for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m) g.precision[m] = pages[p]->PrecisionModele[m];
  }
}

// Computes again the pages noted in aRetablir without fitting them, and gives them back their
// fitted state if the deviations still agree. Returns true once the pages have been gone through,
// even if some were not restored.
bool Tmodelisation::RetablitAjustements() {
  if (AjustementEnCours() || MonteCarloActif) return false;
  std::array<TajustementGarde, MaxPages + 1> garde{};
  // The list is taken and emptied in one step, so each kept state is tried once, even if the model
  // does not compile below. AjustementMontre no longer counts these pages through aRetablir from
  // here on.
  std::swap(garde, aRetablir);
  ModeleCalc.fill(false);
  const int montree = pageCourante;
  if (!PageCouranteOuRien()) return false;
  bool aFaire = false;
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    aFaire = aFaire || garde[static_cast<std::size_t>(p)].etat != TajustementPage::aucun;
  if (!aFaire) return false;
  // The graph the user chose is kept: no question while fits are computed
  // again.
  verifGraphe = false;
  if (!etatModele.test(ModeleDefini)) CompileModele();
  if (etatModele.test(ModeleDefini) && !etatModele.test(ModeleConstruit)) ConstruitModele();
  if (!etatModele.test(ModeleDefini) || !etatModele.test(ModeleConstruit)) return false;
  if (!etatModele.test(UniteParamDefinie)) DefinitUniteParam();
  // The destructor puts the shown page back on each way out from here on, since retablit changes
  // the current page.
  struct Retour {
    int page;
    ~Retour() { FixePageCourante(page); }
  } retour{montree};
  auto retablit = [&](int p) {
    const TajustementGarde& g = garde[static_cast<std::size_t>(p)];
    Tpage* page = PageNumero(p);
    if (g.etat == TajustementPage::aucun || !page || page->ModeleCalcule) return;
    FixePageCourante(p);
    // No result to compare with in this case: the page is fitted from its parameters like a fresh
    // request.
    if (g.etat == TajustementPage::refaire) {
      modelisePage(true);
      return;
    }
    // A parameter without a value: nothing was computed with it.
    bool definis = true;
    for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
      definis = definis && std::isfinite(page->ValeurParam[ParamNormal][k]);
    // This path does not go through CompleteParametres, which would fill the gap with another
    // page's value and pass it off as the kept fit.
    if (!definis) return;
    page->VerifIntervalles();
    // What the evaluation does not compute is the fit's own.
    const TableauParam incert = page->incertParam, incert95 = page->incert95Param;
    const TMatriceParam covariance = page->CovarianceParam;
    const TableauReal chi2 = page->Chi2;
    AjusteGlobal(false);
    if (!page->ModeleCalcule) return;
    // Stays true when g.verifie is false: such a state comes without deviations to compare and is
    // accepted on a successful evaluation.
    bool pareil = true;
    if (g.verifie)
      for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m)
        pareil = pareil && memeEcart(g.precision[m], page->PrecisionModele[m]);
    if (!pareil) {
      // The kept parameters no longer match the data, so the page becomes uncomputed and its
      // curves are cleared. Only the shown page, and only if it had been fitted, is fitted again
      // at once.
      page->ModeleCalcule = false;
      page->ParamAjustes = false;
      for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m) oublieValeursModele(*page, m);
      // The shown page's data changed under its fit: fitted again.
      if (p == montree && g.etat == TajustementPage::ajuste) modelisePage(true);
      return;
    }
    // The deviations as the fit gave them (the same to the file's digits).
    if (g.verifie)
      for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m) page->PrecisionModele[m] = g.precision[m];
    // These two flags, with ModeleCalcule already true, make EtatAjustement return the kept state
    // again. ParamAjustes must also be set before CalculIntersection, which stops without it.
    page->ParamAjustes = g.etat == TajustementPage::ajuste;
    page->ArretIterations = g.etat == TajustementPage::arret;
    page->incertParam = incert;
    page->incert95Param = incert95;
    // A document that keeps only the standard uncertainties (.kxml): the
    // 95 % ones follow from them as the fit gives them.
    for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
      if (!(incert95[k] > 0))
        page->incert95Param[k] = std::isfinite(incert[k]) ? Incertitude95(k, incert[k]) : NaN;
    page->CovarianceParam = covariance;
    page->Chi2 = chi2;
    // Its intersections' uncertainties need the fit's kind.
    CalculIntersection();
  };
  for (int p = 1; p <= NbrePages && p <= MaxPages; ++p)
    if (p != montree) retablit(p);
  // The shown page last: the current values are its own afterwards.
  retablit(montree);
  return true;
}

// Compiles the text and, if it holds a model, builds it at once. On an error it leaves the faulty
// passage selected for the editor; a text without any model is not an error.
void Tmodelisation::CompileModele() {
  // While this is false MemoModeleChange returns at once, so a change of the text reported during
  // the compilation does not reset the state being built.
  MajModelePermis = false;
  etatModele.reset();
  NbreModele = 0;
  NbreModeleSimulation = 0;
  NbreParametres[ParamNormal] = 0;
  int pos = 0, longueur = 0;
  RogneMemo(lignesModele);
  AnalyseModele(pos, longueur);
  Tpage* page = PageCouranteOuRien();
  if (etatModele.test(ModeleDefini)) {
    ConstruitModele();
    // ModeleDefini is set only with at least one model, so modeles[1] has been compiled here.
    const Tmodele& m1 = *modeles[1];
    // A second-order equation needs its initial values shown in any case, a first-order one only
    // when the origin is fitted too.
    InitEquaDiffVisible = m1.genreC == g_diff2 || (m1.genreC == g_diff1 && AjusteOrigine);
    if (InitEquaDiffVisible && m1.addrYp) InitEquaDiffAide = "|Initialise" + m1.addrYp->nom + "0 ";
    MajBtnActif = false;
    if (page)
      for (int k = 1; k <= MaxParametres; ++k)
        page->nomParam[k] = (k <= NbreParametres[ParamNormal] && parametreNormal(k)) ? parametreNormal(k)->nom : "";
  } else if (!etatModele.test(PasDeModele)) {
    // pos counts from 1 and the selection from 0; max keeps it at 0 when no position was found.
    selectionDebut = std::max(pos - 1, 0);
    selectionLongueur = longueur;
    selectionAFaire = true;
    InitEquaDiffVisible = false;
    MajBtnActif = true;
  }
  MajModelePermis = true;
  TrigoVisible = NbreModele >= 1 && modeles[1]->IsSinusoide;
  // Called last, when the text may change again and the built model can be used by the callback.
  if (etatModele.test(ModeleDefini) && rappels.apresCompilation) rappels.apresCompilation();
}

// Sorts and compiles the lines in order and stops at the first error, whose place goes out through
// pos and longueur. It may start over from the first line when the inversion of names changes.
void Tmodelisation::AnalyseModele(int& pos, int& longueur) {
  IsModeleSysteme = true;
  etatModele.reset(ModeleDefini);
  DebutAnalyseInversion();
  messageErreurCompile.clear();
  pos = 0;
  longueur = 0;
  Tpage* page = PageCouranteOuRien();

  // Gives 1 for a model, 2 for a simulation and 0 for a line to pass over. A line without an
  // equals sign also gives 0 but sets the error message, which the loop tests afterwards.
  auto genreLigne = [](const std::string& ligne) -> int {
    if (isCommentaire(ligne)) return 0;
    // Tested before the plain equals sign, which ":=" contains as well.
    if (ligne.find(":=") != std::string::npos) return 2;
    const std::size_t e = ligne.find('=');
    if (e == std::string::npos) {
      messageErreurCompile = messageSyntaxeModele;
      return 0;
    }
    std::string gauche = ligne.substr(0, e);
    SupprimeBlancs(gauche);
    const TcodeGrandeur i = IndexNom(gauche);
    // A left side that is already a parameter is no model: once a is a parameter, "a=2" is passed
    // over. An unknown name does go to the compiler.
    return (i >= NbreSlots || NumeroParam(ParamNormal, i) == GrandeurInconnue) ? 1 : 0;
  };

  int reprises = 0;
  for (std::size_t i = 0; i < lignesModele.size(); ++i) {
    std::string ligne = lignesModele[i];
    const int genre = genreLigne(ligne);
    int posLigne = 0, longLigne = 0;
    if (genre == 1) {
      if (NbreModele >= MaxModeles) {
        messageErreurCompile = messageMaxModeles;
      } else {
        const int n = ++NbreModele;
        Tmodele& M = *modeles[n];
        SupprimeBlancs(ligne);
        M.LigneMemo = static_cast<int>(i);
        M.indexOrigine = M.indexPente = 0;
        const bool ok = M.compileM(ligne, posLigne, longLigne);
        if (NommePi(ligne)) PassageEnRadian(false);
        // Models form a system only if they are of one kind and, for differential equations, if
        // the later ones do not repeat the first one's Y. Skipped when the inversion has changed,
        // as the analysis then starts over.
        if (!inversionModifiee && n > 1) {
          if (modeles[1]->genreC != M.genreC) IsModeleSysteme = false;
          if (ok && (modeles[1]->genreC == g_diff1 || modeles[1]->genreC == g_diff2) &&
              M.indexY == modeles[1]->indexY)
            IsModeleSysteme = false;
        }
        // An end point without a value is taken out of the interval, but only if the interval
        // reaches it. With 10 points and both ends NaN, 0 to 9 becomes 1 to 8.
        if (ok && page && M.indexY < NbreSlots && page->nmes() > 0) {
          const TVecteur& vy = page->ValeurVar[M.indexY];
          if (page->Debut[n] == 0 && std::isnan(litValeur(vy, 0))) page->Debut[n] = 1;
          if (page->Fin[n] == page->nmes() - 1 && std::isnan(litValeur(vy, page->nmes() - 1)))
            page->Fin[n] = page->nmes() - 2;
        }
      }
    } else if (genre == 2) {
      if (NbreModeleSimulation >= MaxModeles) {
        messageErreurCompile = messageMaxModeles;
      } else {
        Tmodele& M = *modelesSimulation[++NbreModeleSimulation];
        SupprimeBlancs(ligne);
        M.LigneMemo = static_cast<int>(i);
        // A simulation must be a function or an equation; differential models are refused here
        // even if they compile.
        if (M.compileM(ligne, posLigne, longLigne) && M.genreC != g_fonction && M.genreC != g_equation)
          messageErreurCompile = messageMemeType;
        const Tgrandeur* gy = GrandeurDuSlot(M.indexY);
        M.CoeffSI = (UniteSI && gy && gy->fonct.genreC == g_experimentale) ? gy->coeffSI : 1.0;
      }
    }
    if (!messageErreurCompile.empty()) {
      // The compiler counted in the line without blanks: the span is
      // marked on the characters as typed.
      if (posLigne > 0) PlaceDansLigneTapee(lignesModele[i], posLigne, longLigne, 1);
      pos += posLigne;
      longueur = posLigne > 0 ? longLigne : static_cast<int>(utf8::longueur(lignesModele[i]));
      // With no position inside the line, the whole line is marked from its first character.
      if (posLigne == 0) pos += 1;
      selectionLigne = static_cast<int>(i);
      selectionColonne = std::max(posLigne, 1) - 1;
      messageErreurCompile = MessageDeLigne(lignesModele, static_cast<int>(i), messageErreurCompile);
      break;
    }
    // The 2 stands for the line end. After a first line of 5 characters, an error at character 3
    // of the second gives 5 + 2 + 3 = 10, hence a selection from offset 9.
    pos += static_cast<int>(utf8::longueur(lignesModele[i])) + 2;
    // Lines already compiled used the former inversion, so all are compiled again. The limit on
    // restarts ensures an end for a text that would change it at each pass.
    if (inversionModifiee && reprises < 4 * MaxParametres) {
      ++reprises;
      pos = 0;
      messageErreurCompile.clear();
      NbreModele = 0;
      NbreModeleSimulation = 0;
      IsModeleSysteme = true;
      inversionModifiee = false;
      // The largest unsigned value, which the loop's increment wraps to 0, the first line.
      i = static_cast<std::size_t>(-1);
      continue;
    }
    FinAnalyseInversion();
  }
  if (!messageErreurCompile.empty()) {
    erreur(messageErreurCompile, 0);
  } else {
    const int p = std::min(NbreParametres[ParamNormal], MaxParametres);
    for (int m = 1; m <= NbreModele; ++m) {
      int n = 0;
      for (int k = 1; k <= p; ++k)
        if (modeles[m]->depend.test(IndexParam(ParamNormal, k))) ++n;
      modeles[m]->NbreParamModele = n;
    }
    // Only comments or simulations leave NbreModele at 0; PasDeModele then tells CompileModele
    // that nothing failed.
    if (NbreModele > 0)
      etatModele.set(ModeleDefini);
    else
      etatModele.set(PasDeModele);
    if (NbreModeleSimulation > 0) etatModele.set(SimulationDefinie);
  }
  for (int g = 1; g <= 3; ++g) Graphes[g].modeleAFaire = true;
  ParamCommuns = false;
  // Restricts the comparison to parameters, so a variable used by two models does not count as
  // shared. With "y=a*x+b" and "z=c*x+b", b makes ParamCommuns true and modelisePage fits both
  // together.
  TsetGrandeur P;
  for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
    P.set(IndexParam(ParamNormal, k));
  for (int i = 1; i <= NbreModele; ++i)
    for (int j = i + 1; j <= NbreModele; ++j)
      if ((modeles[i]->depend & modeles[j]->depend & P).any()) ParamCommuns = true;
}

// Builds the derivative trees that the fit needs for model m and finds out whether it is a
// straight line with a slope and an intercept parameter. ConstruitModele has freed the former
// trees in derf beforehand.
void Tmodelisation::DeriveesModele(int m) {
  Tmodele& M = *modeles[m];
  const int p = std::min(NbreParametres[ParamNormal], MaxParametres);
  LibereElement(M.fchi2);
  M.Lineaire = false;
  M.indexPente = M.indexOrigine = 0;
  switch (M.genreC) {
    case g_fonction: {
      Tgrandeur* x = GrandeurDuDocument(M.indexX);
      if (x) {
        M.fchi2 = DeriveeElement(M.calcul, x);
        // A function is a line in x if its derivative by x no longer contains x. The tree is
        // needed for this test even without chi-square, so it is freed only afterwards.
        M.Lineaire = M.fchi2 && !ArbreUtiliseGrandeur(M.fchi2, x);
        if (!AvecChi2) LibereElement(M.fchi2);
      }
      for (int k = 1; k <= p; ++k) {
        Pelement d = DeriveeElement(M.calcul, parametreNormal(k));
        derf.dfdp[m][k] = d;
        const bool depend = M.depend.test(IndexParam(ParamNormal, k));
        // For y=a*x+b the derivative by a is x itself, which makes a the slope, and the derivative
        // by b is 1, which makes b the intercept.
        if (M.Lineaire && d && d->TypeElement == TCodeElement::Grandeur && d->Pvar == x)
          M.indexPente = k;
        if (depend && estUn(d)) M.indexOrigine = k;
      }
      // Both parameters must exist, as CalculIntersection reads their values by index. y=2*x+b is
      // a line but has no slope parameter, so it is not marked as Lineaire.
      M.Lineaire = M.Lineaire && M.indexPente != 0 && M.indexOrigine != 0;
      break;
    }
    case g_equation: {
      const Telement* F = operande(M);
      // The equation F = 0 defines y implicitly, so dy/dp = -(dF/dp)/(dF/dy). For F = y*y - p this
      // gives -(-1)/(2*y) = 1/(2*y).
      Pelement Fy = DeriveeElement(F, M.addrY);
      for (int k = 1; k <= p; ++k) {
        Pelement d = DeriveeElement(F, parametreNormal(k));
        // Each quotient takes its own copy of Fy, so the trees share no node and can be freed
        // separately; the original is freed after the loop.
        derf.dfdp[m][k] = ElementFonction(TCodeFonction::oppose,
                                          ElementOperateur(opDivise, d, CopieElement(Fy)));
      }
      LibereElement(Fy);
      break;
    }
    case g_diff1:
    case g_diff2: {
      const Telement* f = operande(M);
      const Telement* c = M.calcul;
      const bool glb = c && c->TypeElement == TCodeElement::FonctionGlb;
      for (int k = 1; k <= p; ++k) {
        derf.dfdp[m][k] = DeriveeElement(f, parametreNormal(k));
        // Starting sensitivities: a parameter that is itself the initial value of y changes it one
        // for one, hence 1, and the others do not, hence 0. The next line does the same for the
        // initial derivative.
        derf.initS[m][k] = (glb && c->varx == parametreNormal(k)) ? 1 : 0;
        derf.initSp[m][k] = (glb && c->vary == parametreNormal(k)) ? 1 : 0;
      }
      for (int n = 1; n <= NbreModele; ++n) {
        // In a system the right-hand side may contain the other models' unknowns, so it is derived
        // by each of them; otherwise only by its own.
        if (n != m && !IsModeleSysteme) continue;
        derf.dfdy[m][n] = DeriveeElement(f, modeles[n]->addrY);
        if (M.genreC == g_diff2) derf.dfdyp[m][n] = DeriveeElement(f, modeles[n]->addrYp);
      }
      break;
    }
    default: break;
  }
  if (M.Lineaire)
    etatModele.set(ModeleLineaire);
  else
    etatModele.reset(ModeleLineaire);
}

// Renews all that follows from the compiled text: graph check, derivative trees and units. The
// results on the pages belong to the former model and are thrown away.
void Tmodelisation::ConstruitModele() {
  if (verifGraphe) VerifieGraphe();
  // The check is left out for one build only; RetablitAjustements clears the flag to avoid the
  // question.
  verifGraphe = true;
  etatModele.set(ModeleLineaire);
  derf.libere();
  for (int m = 1; m <= NbreModele; ++m) DeriveesModele(m);
  DefinitUniteParam();
  for (int j = 1; j <= NbrePages; ++j) {
    Tpage* p = pages[j];
    if (!p) continue;
    p->ParamAjustes = p->ModeleCalcule = p->ModeleErrone = false;
    for (int m = 1; m <= NbreModele; ++m) {
      TVecteur& v = p->ValeurTheorique[m];
      // Clears up to NmesMax, but not past the end of a shorter column.
      std::fill(v.begin(), v.begin() + std::min<std::ptrdiff_t>(p->NmesMax, static_cast<std::ptrdiff_t>(v.size())), NaN);
    }
  }
  etatModele.set(ModeleConstruit);
  const std::string abscisse = Graphes[1].coordonnee[1].nomX;
  for (int m = 1; m <= NbreModele; ++m)
    modeles[m]->VariableEgalAbscisse = !abscisse.empty() && NomDuSlot(modeles[m]->indexX) == abscisse;
}

void Tmodelisation::DefinitUniteParam() {
  if (UnitParam) CalculUniteParam();
  // Set even when units are not inferred, so modelisePage does not come back here each time.
  etatModele.set(UniteParamDefinie);
}

// Looks for a visible graph that shows the first model, or the first two ordinates against each
// other. If there is none, it offers to lay out the graphes anew from the models.
void Tmodelisation::VerifieGraphe() {
  const std::string x1 = NomDuSlot(modeles[1]->indexX), y1 = NomDuSlot(modeles[1]->indexY);
  // Any ordinate slot of the graph: a model of the second ordinate is
  // drawn there as well as one of the first.
  auto montre = [](const TgrapheModele& g, const std::string& a, const std::string& b) {
    for (int s = 1; s <= std::clamp(g.NbreOrdonnee, 1, 6); ++s) {
      const TcoordonneeModele& c = g.coordonnee[static_cast<std::size_t>(s)];
      // Either orientation will do: a graph with the axes exchanged still shows the model.
      if ((c.nomX == a && c.nomY == b) || (c.nomX == b && c.nomY == a)) return true;
    }
    return false;
  };
  bool trouve = false;
  for (int g = 1; g <= 3 && !trouve; ++g)
    trouve = Graphes[g].visible && montre(Graphes[g], x1, y1);
  if (!trouve && NbreModele >= 2) {
    const std::string y2 = NomDuSlot(modeles[2]->indexY);
    for (int g = 1; g <= 3 && !trouve; ++g)
      trouve = Graphes[g].visible && montre(Graphes[g], y1, y2);
  }
  // Declined once, the question waits for the panel to be shown again.
  bool accepte = false;
  if (!trouve && NbreModele >= 1 && !grapheRefuse) {
    accepte = Confirmation(messageModificationGraphe, 0);
    grapheRefuse = !accepte;
  }
  if (accepte) {
    auto vide = [](TgrapheModele& g) {
      for (int i = 2; i <= 6; ++i) g.coordonnee[i] = TcoordonneeModele{};
    };
    TgrapheModele& G1 = Graphes[1];
    vide(G1);
    G1.coordonnee[1] = {x1, y1, 1};
    G1.NbreOrdonnee = 1;
    bool graphe2 = false;
    // Models with the first one's abscissa join graph 1; the first other abscissa opens graph 2.
    // For y(x), z(x), u(t), v(t), graph 1 gets y and z, graph 2 gets u and v. A third abscissa or
    // a seventh ordinate is left out.
    for (int m = 2; m <= NbreModele; ++m) {
      const std::string x = NomDuSlot(modeles[m]->indexX), y = NomDuSlot(modeles[m]->indexY);
      if (x == G1.coordonnee[1].nomX) {
        if (y != G1.coordonnee[1].nomY && G1.NbreOrdonnee < 6)
          G1.coordonnee[++G1.NbreOrdonnee] = {x, y, 1};
      } else if (!graphe2) {
        vide(Graphes[2]);
        Graphes[2].coordonnee[1] = {x, y, 1};
        Graphes[2].NbreOrdonnee = 1;
        graphe2 = true;
      } else if (x == Graphes[2].coordonnee[1].nomX && y != Graphes[2].coordonnee[1].nomY &&
                 Graphes[2].NbreOrdonnee < 6) {
        Graphes[2].coordonnee[++Graphes[2].NbreOrdonnee] = {x, y, 1};
      }
    }
    for (int g = 1; g <= 3; ++g) Graphes[g].modeleAFaire = true;
    if (rappels.graphesModifies) rappels.graphesModifies();
  }
  for (int m = NbreModele + 1; m <= MaxModeles; ++m) modeles[m]->VariableEgalAbscisse = false;
}

// Finds where each model crosses the one before it and stores the point at the later model's
// index, so index 1 stays NaN. Straight lines are solved directly with uncertainties; other pairs
// go through a numerical search.
void Tmodelisation::CalculIntersection() {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  for (int m = 1; m <= MaxModeles; ++m) {
    page->X_inter[m] = NaN;
    page->Y_inter[m] = NaN;
  }
  if (!IsModeleSysteme || NbreModele < 2 || modeles[1]->genreC != g_fonction) return;
  // A crossing only of the lines drawn once fitted: parameters typed or
  // left from another page are not the data's lines.
  if (!page->ParamAjustes) return;
  for (int m = 2; m <= NbreModele; ++m) {
    const Tmodele& A = *modeles[m - 1];
    const Tmodele& B = *modeles[m];
    double& X = page->X_inter[m];
    double& Y = page->Y_inter[m];
    X = Y = NaN;
    page->sigmaX_inter[m] = page->sigmaY_inter[m] = 0;
    if (A.indexX != B.indexX || A.indexY != B.indexY) continue;
    if (A.Lineaire && B.Lineaire) {
      // Slopes, intercepts, their uncertainties and covariances of the two
      // lines: from the fit with chi-square, else from the data.
      double a[2], b[2], ua[2], ub[2], c[2], t = NaN;
      bool ok = false;
      const Tmodele* M2[2] = {&A, &B};
      if (page->chi2Actif) {
        for (int i = 0; i < 2; ++i) {
          a[i] = page->ValeurParam[ParamNormal][M2[i]->indexPente];
          b[i] = page->ValeurParam[ParamNormal][M2[i]->indexOrigine];
          ua[i] = page->incertParam[M2[i]->indexPente];
          ub[i] = page->incertParam[M2[i]->indexOrigine];
          c[i] = page->CovarianceParam[M2[i]->indexPente][M2[i]->indexOrigine];
        }
        t = StudentT95(B.NbrePointsModele);
        // One NaN or infinite term makes the sum non-finite, and the values are then taken from
        // the regression on the data below.
        ok = std::isfinite(a[0] + a[1] + b[0] + b[1] + ua[0] + ua[1] + ub[0] + ub[1]);
      }
      if (!ok) {
        int n[2];
        for (int i = 0; i < 2; ++i) {
          // Number of the model in M2[i], whose own interval of points must be used.
          const int mm = m - 1 + i;
          TStatistiqueDeuxVar s;
          s.Init(page->ValeurVar[M2[i]->indexX], page->ValeurVar[M2[i]->indexY], page->Debut[mm],
                 page->Fin[mm]);
          a[i] = s.pente;
          b[i] = s.Y0;
          ua[i] = s.sigmaPente;
          ub[i] = s.sigmaY0;
          c[i] = s.covariancePenteY0;
          n[i] = page->Fin[mm] - page->Debut[mm] + 1;
        }
        // Each line has its own number of points, so the geometric mean of the two Student factors
        // is taken, with two degrees of freedom used up by slope and intercept.
        t = std::sqrt(StudentT95(n[1] - 2) * StudentT95(n[0] - 2));
      }
      // For y=2x+1 and y=-x+4, da = -3 and db = -3, so x = 1 and y = (-1*1 - 2*4)/-3 = 3.
      const double da = a[1] - a[0], db = b[0] - b[1];
      const double x = db / da, y = (a[1] * b[0] - a[0] * b[1]) / da;
      // Error propagation on x = db/da. The lines are taken as independent of each other, so only
      // the covariance of slope and intercept within each line enters.
      const double sx = t * std::sqrt((ub[1] * ub[1] + ub[0] * ub[0]) / (da * da) +
                                      (ua[1] * ua[1] + ua[0] * ua[0]) * db * db / std::pow(da, 4) +
                                      (c[1] + c[0]) * 2 * db / std::pow(da, 3));
      const double sy =
          t * std::sqrt((std::pow(a[1] * ub[0], 2) + std::pow(a[0] * ub[1], 2)) / (da * da) +
                        (std::pow(a[0] * ua[1], 2) + std::pow(a[1] * ua[0], 2)) * db * db / std::pow(da, 4) +
                        (a[0] * a[0] * c[1] + a[1] * a[1] * c[0]) * 2 * db / std::pow(da, 3));
      // Parallel lines have no intersection.
      if (std::isfinite(x) && std::isfinite(y) && da != 0) {
        X = x;
        Y = y;
        page->sigmaX_inter[m] = std::isfinite(sx) ? sx : 0;
        page->sigmaY_inter[m] = std::isfinite(sy) ? sy : 0;
      }
      continue;
    }
    int lo, hi;
    const int n = page->nmes();
    // Separate intervals are searched across the gap, one point into each: an end at 9 and a start
    // at 15 give 8 to 16. Overlapping ones are searched over their common part, widened by one
    // point on each side.
    if (page->Fin[m - 1] < page->Debut[m]) {
      lo = page->Fin[m - 1] - 1;
      hi = page->Debut[m] + 1;
    } else if (page->Fin[m] < page->Debut[m - 1]) {
      lo = page->Fin[m] - 1;
      hi = page->Debut[m - 1] + 1;
    } else {
      lo = std::max(page->Debut[m - 1], page->Debut[m]) - 1;
      hi = std::min(page->Fin[m - 1], page->Fin[m]) + 1;
    }
    // Widens a range that is too short: with 50 points, 10 to 13 becomes 9 to 14. One end may pass
    // the data while the other still grows, hence the clamping below.
    while (hi - lo <= 4 && (lo > 0 || hi < n - 1)) {
      --lo;
      ++hi;
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, n - 1);
    const TVecteur& vx = page->ValeurVar[B.indexX];
    double x = NaN, y = NaN;
    ChercheZero(pageCourante, B.indexX, A.calcul, B.calcul, litValeur(vx, lo), litValeur(vx, hi), y, x);
    X = x;
    Y = y;
  }
}

// Reacts to an edited text: the compiled state is dropped, so the next Modelise starts from the
// compilation. Returns false, changing nothing, during a fit, a Monte-Carlo run or a compilation.
bool Tmodelisation::MemoModeleChange() {
  if (MonteCarloActif || !MajModelePermis || AjustementEnCours()) return false;
  MajModelePermis = false;
  etatModele.reset();
  if (NbrePages == 0) {
    lignesModele.clear();
  } else {
    resultat.clear();
    std::size_t longueur = 0;
    for (const std::string& l : lignesModele) longueur += utf8::longueur(l);
    if (longueur < 6) {
      MajBtnActif = false;
    } else {
      ajouteLigne("Optimisation des paramètres", couleurRouge);
      ajouteLigne("à effectuer", couleurRouge);
      ajouteLigne("cliquer sur le bouton \"Mise à jour\"", couleurRouge);
      MajBtnActif = true;
    }
    // Only the flags fall; the parameter values stay on the pages, where ParametreComplete can
    // still take them as starting points.
    for (int j = 1; j <= NbrePages; ++j)
      if (pages[j]) pages[j]->ModeleCalcule = pages[j]->ModeleErrone = false;
  }
  MajModelePermis = true;
  return true;
}
