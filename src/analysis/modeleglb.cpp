/*
 * Fits models shared by the whole document, where an active page counts as one point whose
 * coordinates are values that page holds, and the unknowns are global parameters. Text lines are
 * compiled into expression trees, differentiated, given starting values, then handed to a
 * least-squares solver that calls back to evaluate the trees page by page. The flags in etatModele
 * record how far this chain has gone, so a later call resumes where it stopped; a text change
 * clears them. Deviations, uncertainties and covariance go to global arrays, from which the result
 * lines are written. A fit kept from a document is re-evaluated and shown again if its deviations
 * come out the same.
 */
#include "analysis/modeleglb.h"

#include "analysis/choixmodele.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "computation/feuille.h"
#include "docfiles/etatfichier.h"
#include "document/arbre.h"
#include "document/compilateur.h"
#include "document/derivee.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/texteparam.h"
#include "document/unitecalc.h"
#include "modelling/optionsmodele.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/lois.h"
#include "numeric/modules.h"
#include "numeric/moindrescarres.h"
#include "numeric/statcalc.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

// Indexed by model number from 1; NaN stands for no value. An entry is the residual root sum of
// squares divided by that of the ordinates, so it has no unit.
std::array<double, MaxModeles + 1> PrecisionModeleGlb{};
std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> CovarianceParamGlb{};
bool ParamAjustesGlb = false;

namespace {

constexpr int MaxIterationsGlb = 32;

// NaN rather than 0 for the deviations, since 0 would read as a perfect fit.
void razModeleGlb() {
  PrecisionModeleGlb.fill(NaN);
  for (auto& l : CovarianceParamGlb) l.fill(0);
  ParamAjustesGlb = false;
}
// The constant exists for its initialiser, which registers the reset when the program starts.
[[maybe_unused]] const bool razEnregistreModeleglb = EnregistreRaz(razModeleGlb);

// The clamp keeps loops over the models within arrays of MaxModeles + 1 entries, whatever the
// counter holds.
int nbreModeles() { return std::clamp(NbreModeleGlb, 0, MaxModeles); }
Tmodele& modele(int m) { return *modelesGlb[static_cast<std::size_t>(m)]; }

double valeurPage(const Tpage& p, int index) { return ValeurPageMontree(p, index); }

bool dependDe(int m, int k) { return modele(m).depend.test(IndexParam(ParamGlb, k)); }

// A global parameter's uncertainty as its quantity keeps it: two
// significant digits, cut.
double incertitudeCourante(double u) {
  // Zero, negative, infinite and NaN values leave here, because the logarithm below needs a
  // positive finite number.
  if (!(u > 0 && std::isfinite(u))) return NaN;
  // e is the unit of the second significant digit. For u = 0.0347 the floor of the logarithm is
  // -2, so e = 0.001, u / e = 34.7 is cut to 34 and the result is 0.034.
  const double e = PuissanceDix(static_cast<int>(std::floor(std::log10(u))) - 1);
  return e * std::trunc(u / e);
}

std::string nomGrandeurIndex(int i) {
  return i >= 0 && i < NbreSlots && grandeurs[static_cast<std::size_t>(i)]
             ? grandeurs[static_cast<std::size_t>(i)]->nom
             : std::string();
}

}  // namespace

// A page parameter counts as undefined while the page's own fit is not shown. The NaN is what
// makes the callers leave the page out of the points or refuse a kept fit.
double ValeurPageMontree(const Tpage& p, int index) {
  if (EstSlotParam(index) && !AjustementMontre(p)) return NaN;
  return p.ValeurParametre(index);
}

// Factor to SI units, 1 unless SI mode is on and the quantity is experimental. Indices from
// MaxGrandeurs upwards also get 1, as do empty slots.
double CoeffSIGlb(int index) {
  const Tgrandeur* g =
      index >= 0 && index < MaxGrandeurs && index < NbreSlots ? grandeurs[static_cast<std::size_t>(index)] : nullptr;
  return UniteSI && g && g->fonct.genreC == g_experimentale ? static_cast<double>(g->coeffSI) : 1.0;
}

void PointsAjustesGlb(int indexX, int indexY, TVecteur& X, TVecteur& Y) {
  X.clear();
  Y.clear();
  const double cx = CoeffSIGlb(indexX), cy = CoeffSIGlb(indexY);
  for (int i = 1; i <= NbrePages; ++i) {
    const Tpage* pg = pages[static_cast<std::size_t>(i)];
    if (!pg || !pg->Active) continue;
    const double x = valeurPage(*pg, indexX), y = valeurPage(*pg, indexY);
    // One missing coordinate drops the whole page, so X and Y keep equal lengths and matching
    // ranks.
    if (std::isnan(x) || std::isnan(y)) continue;
    X.push_back(x * cx);
    Y.push_back(y * cy);
  }
}

// Numbers start at 1. Out of range gives null, which lets callers test a number and a pointer in
// one go.
Tgrandeur* parametreGlb(int k) {
  return k >= 1 && k <= MaxParametres ? parametres[rangParam(ParamGlb)][static_cast<std::size_t>(k)]
                                      : nullptr;
}
int nbreParamGlb() { return std::clamp(NbreParametres[ParamGlb], 0, MaxParametres); }

TmodelisationGlb::~TmodelisationGlb() { libereDerivees(); }

// The derivative trees belong to this object: they are released before each rebuild and at
// destruction.
void TmodelisationGlb::libereDerivees() {
  for (auto& l : DerF)
    for (Pelement& e : l) LibereElement(e);
}

// ---- Model text ---------------------------------------------------------------------------------

std::string ParametresDesPagesLus(const Tmodele& M) {
  {
    // Table columns are looked for first, and finding one ends the function with its message. The
    // model's own axes are exempt, since they are its data.
    std::string noms;
    int n = 0;
    for (int i = 0; i < NbreGrandeurs && i < MaxGrandeurs; ++i) {
      const Tgrandeur* q = grandeurs[static_cast<std::size_t>(i)];
      const auto slot = static_cast<TcodeGrandeur>(i);
      if (!q || q->genreG != Variable || !M.depend.test(slot) || slot == M.indexX || slot == M.indexY) continue;
      if (!noms.empty()) noms += ", ";
      noms += q->nom;
      ++n;
    }
    if (n > 0)
      return noms + (n == 1 ? " est une grandeur des tableaux" : " sont des grandeurs des tableaux") +
             messageColonnesDesPages;
  }
  // Without a single global parameter in the model there is nothing to fit, and the message for
  // page parameters then starts by saying so.
  bool globaux = false;
  for (int k = 1; k <= nbreParamGlb(); ++k) globaux = globaux || M.depend.test(IndexParam(ParamGlb, k));
  std::string noms;
  int n = 0;
  for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k) {
    const TcodeGrandeur slot = IndexParam(ParamNormal, k);
    // A page parameter on an axis of the model is one of its data.
    if (!M.depend.test(slot) || slot == M.indexX || slot == M.indexY) continue;
    if (const Tgrandeur* q = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]) {
      if (!noms.empty()) noms += ", ";
      noms += q->nom;
      ++n;
    }
  }
  if (n == 0) return {};
  return std::string(globaux ? "" : messageRienAAjuster) + noms +
         (n == 1 ? " est un paramètre" : " sont des paramètres") + messageParametresDesPages;
}

// Compiles the lines in order and stops at the first error. pos is a running offset in the whole
// text; on an error, pos and longueur describe the part to select.
void TmodelisationGlb::AnalyseModele(int& pos, int& longueur) {
  messageErreurCompile.clear();
  pos = longueur = 0;
  etatModele.reset();
  NbreModeleGlb = 0;
  NbreModeleSimulationGlb = 0;
  // The count restarts at zero so that parameters of an earlier text are not taken for unknowns of
  // the new one.
  NbreParametres[ParamGlb] = 0;
  for (std::size_t i = 0; i < lignesModele.size(); ++i) {
    std::string ligne = lignesModele[i];
    int posLigne = 0, longLigne = 0;
    if (LigneBlanche(ligne) || isCommentaire(ligne)) {
      // skipped
    } else if (ligne.find(":=") != std::string::npos) {
      // Lines with ":=" are simulations. They are recognised before the plain "=" test, which they
      // would also pass.
      if (NbreModeleSimulationGlb >= MaxModeles) {
        messageErreurCompile = messageMaxModeles;
      } else {
        Tmodele& M = *modelesSimulationGlb[static_cast<std::size_t>(++NbreModeleSimulationGlb)];
        SupprimeBlancs(ligne);
        M.LigneMemo = static_cast<int>(i);
        if (M.compileM(ligne, posLigne, longLigne) && M.genreC != g_fonction)
          messageErreurCompile = messageMemeType;
      }
    } else if (const std::size_t e = ligne.find('='); e == std::string::npos) {
      messageErreurCompile = messageSyntaxeModele;
    } else {
      std::string gauche = ligne.substr(0, e);
      SupprimeBlancs(gauche);
      const TcodeGrandeur g = IndexNom(gauche);
      // A left side naming a global parameter makes the line an assignment: it takes no model
      // number and is not compiled here.
      const bool affectation = EstSlotParamGlb(g);
      if (!affectation) {
        if (NbreModeleGlb >= MaxModeles) {
          messageErreurCompile = messageMaxModeles;
        } else {
          Tmodele& M = modele(++NbreModeleGlb);
          SupprimeBlancs(ligne);
          M.LigneMemo = static_cast<int>(i);
          // The page-parameter check reads M.depend, so it waits for a compile that left no
          // message; an earlier error is thus not overwritten.
          if (M.compileM(ligne, posLigne, longLigne) && M.genreC != g_fonction)
            messageErreurCompile = messageSystemeDiff;
          else if (messageErreurCompile.empty())
            messageErreurCompile = ParametresDesPagesLus(M);
        }
      }
    }
    if (!messageErreurCompile.empty()) {
      pos += posLigne;
      // posLigne at 0 means the error has no place inside the line, so the whole line is selected.
      // With a first line of 5 characters and such an error on the second, pos is 5 + 2 = 7, then
      // 8; CompileModele subtracts 1 and selects from offset 7, the start of that line.
      longueur = posLigne > 0 ? longLigne : static_cast<int>(utf8::longueur(lignesModele[i]));
      if (posLigne == 0) pos += 1;
      messageErreurCompile = MessageDeLigne(lignesModele, static_cast<int>(i), messageErreurCompile);
      break;
    }
    // The 2 stands for the line break between two lines; skipped lines must advance pos as well.
    pos += static_cast<int>(utf8::longueur(lignesModele[i])) + 2;
  }
  if (!messageErreurCompile.empty()) {
    AfficheErreur(messageErreurCompile);
  } else {
    // After an error neither ModeleDefini nor PasDeModele is set, which is how CompileModele tells
    // a faulty text from an empty one.
    etatModele.set(NbreModeleGlb > 0 ? ModeleDefini : PasDeModele);
    if (NbreModeleSimulationGlb > 0) etatModele.set(SimulationDefinie);
    for (int m = 1; m <= nbreModeles(); ++m) {
      int n = 0;
      for (int k = 1; k <= nbreParamGlb(); ++k) n += dependDe(m, k) ? 1 : 0;
      // Counts the global parameters this model really uses, which may be fewer than the fit has
      // in all.
      modele(m).NbreParamModele = n;
    }
  }
}

void TmodelisationGlb::CompileModele() {
  // While this is false MemoModeleChange returns at once, so trimming the text below cannot wipe
  // the state being built or mark the document as modified.
  MajModelePermis = false;
  MajBtnActif = false;
  RogneMemo(lignesModele);
  int pos = 0, longueur = 0;
  AnalyseModele(pos, longueur);
  if (etatModele.test(ModeleDefini)) {
    ConstruitModele();
  } else if (!etatModele.test(PasDeModele)) {
    selectionDebut = std::max(pos - 1, 0);
    selectionLongueur = longueur;
    MajBtnActif = true;
  }
  MajModelePermis = true;
}

void TmodelisationGlb::ConstruitModele() {
  Tmodele& m1 = modele(1);
  // A first model without a known abscissa takes the one of the current graph, if that name still
  // exists.
  if (m1.indexX == 0 || m1.indexX == GrandeurInconnue) {
    const TcodeGrandeur x = IndexNom(nomX1);
    if (x != GrandeurInconnue) m1.indexX = x;
  }
  const std::string x1 = nomGrandeurIndex(m1.indexX), y1 = nomGrandeurIndex(m1.indexY);
  // The user is asked only when the axes differ from the graph's and verifGraphe allows it. That
  // switch holds for one call: it is set again just below, so RetablitLu must save and restore it.
  if ((x1 != nomX1 || y1 != nomY1) && verifGraphe &&
      Confirmation(messageModificationGraphe) && changeGraphe) {
    nomX1 = x1;
    nomY1 = y1;
    changeGraphe(x1, y1);
  }
  verifGraphe = true;
  DefinitUniteParam();
  // Linear is assumed, then withdrawn as soon as one derivative still contains a global parameter.
  // y = a*x + b has derivatives x and 1 and stays linear; y = a*exp(b*x) does not, since its
  // derivative by a contains b.
  etatModele.set(ModeleLineaire);
  libereDerivees();
  const int p = nbreParamGlb();
  TsetGrandeur P;
  for (int k = 1; k <= p; ++k) P.set(IndexParam(ParamGlb, k));
  for (int m = 1; m <= nbreModeles(); ++m) {
    Tmodele& M = modele(m);
    for (int j = 1; j <= p; ++j) {
      Pelement d = DeriveeElement(M.calcul, parametreGlb(j));
      for (int k = 1; k <= p && etatModele.test(ModeleLineaire); ++k)
        if (d && ArbreUtiliseGrandeur(d, parametreGlb(k))) etatModele.reset(ModeleLineaire);
      DerF[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)] = d;
    }
    // The derivative by the abscissa serves to carry the abscissa's uncertainty over to the
    // ordinate, so it is built only when chi2 is wanted.
    LibereElement(M.fchi2);
    if (AvecChi2 && M.indexX < NbreSlots && grandeurs[M.indexX])
      M.fchi2 = DeriveeElement(M.calcul, grandeurs[M.indexX]);
  }
  // Results and theoretical values of the former trees no longer apply; NaN keeps them from being
  // taken for values of the new model.
  ModeleCalcule = false;
  for (int i = 1; i <= NbrePages; ++i)
    if (Tpage* pg = pages[static_cast<std::size_t>(i)]) pg->ValeurTheoriqueGlb.fill(NaN);
  etatModele.set(ModeleConstruit);
}

namespace {

// The words and signs of a model line's right side, blanks left out: a
// word runs over letters, digits, '_', '.' and the bytes of non-ASCII
// letters.
std::vector<std::string> motsExpression(const std::string& ligne) {
  // Only what follows the first "=" is cut up: "y=a*exp(b*x)" gives a, *, exp, (, b, *, x and ). A
  // line without "=" is taken whole.
  const std::size_t egal = ligne.find('=');
  const std::string e = egal == std::string::npos ? ligne : ligne.substr(egal + 1);
  // The unsigned parameter matters: isalnum is undefined for negative values, which bytes of
  // accented letters may have as plain char.
  auto lettre = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; };
  std::vector<std::string> mots;
  for (std::size_t i = 0; i < e.size();) {
    const auto c = static_cast<unsigned char>(e[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (lettre(c)) {
      std::size_t j = i;
      while (j < e.size() && lettre(static_cast<unsigned char>(e[j]))) ++j;
      mots.push_back(e.substr(i, j - i));
      i = j;
    } else {
      mots.emplace_back(1, e[i++]);
    }
  }
  return mots;
}

// 0 means that the name is no global parameter, which is unambiguous because numbers start at 1.
int numeroParamGlb(const std::string& nom) {
  for (int k = 1; k <= nbreParamGlb(); ++k)
    if (parametreGlb(k) && parametreGlb(k)->nom == nom) return k;
  return 0;
}

// The global parameter each parameter of template t is in the typed line
// (the same words, t's parameters standing for distinct global
// parameters); empty when the line is not t's text.
std::vector<int> parametresDeLaForme(const TmodeleGr& t, const std::string& ligne) {
  // Template a*x+b against typed p*x+q: the signs and x must be equal, a maps to the number of p
  // and b to that of q. front() requires a template with an expression, which the caller checks.
  const std::vector<std::string> a = motsExpression(t.Expression.front()), b = motsExpression(ligne);
  if (a.size() != b.size()) return {};
  const int n = std::min(t.NbreParam(), 5);
  std::vector<int> k(static_cast<std::size_t>(n + 1), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    int j = 1;
    while (j <= n && t.nomParam[static_cast<std::size_t>(j)] != a[i]) ++j;
    if (j > n) {
      if (a[i] != b[i]) return {};
      continue;
    }
    const int q = numeroParamGlb(b[i]);
    // A template parameter met again must fall on the same global parameter as the first time,
    // otherwise the two lines have different shapes.
    if (q == 0 || (k[static_cast<std::size_t>(j)] != 0 && k[static_cast<std::size_t>(j)] != q)) return {};
    k[static_cast<std::size_t>(j)] = q;
  }
  // Each template parameter must have been met, and no two may share a global parameter; k[0] is
  // unused.
  for (int j = 1; j <= n; ++j) {
    if (k[static_cast<std::size_t>(j)] == 0) return {};
    for (int l = 1; l < j; ++l)
      if (k[static_cast<std::size_t>(j)] == k[static_cast<std::size_t>(l)]) return {};
  }
  return k;
}

}  // namespace

void TmodelisationGlb::EstimeDepart() {
  for (int m = 1; m <= nbreModeles(); ++m) {
    const Tmodele& M = modele(m);
    bool sansValeur = false;
    for (int k = 1; k <= nbreParamGlb(); ++k)
      sansValeur = sansValeur || (dependDe(m, k) && std::isnan(static_cast<double>(parametreGlb(k)->valeurCourante)));
    // Models whose parameters all hold a value keep them; the others are compared with the known
    // templates, and the first that matches gives the start.
    if (!sansValeur || M.LigneMemo < 0 || M.LigneMemo >= static_cast<int>(lignesModele.size())) continue;
    TVecteur X, Y;
    PointsAjustesGlb(M.indexX, M.indexY, X, Y);
    for (const TgenreModeleGr genre : GenresModeleGlb) {
      TmodeleGr t;
      t.InitNoms(genre, nomGrandeurIndex(M.indexX), nomGrandeurIndex(M.indexY), m, 1, true, ParamGlb);
      t.InitialiseParametrePoints(X, Y);
      if (!t.modeleOK || t.Expression.empty()) continue;
      const std::vector<int> k = parametresDeLaForme(t, lignesModele[static_cast<std::size_t>(M.LigneMemo)]);
      if (k.empty()) continue;
      // The values the others hold belong to another law.
      for (std::size_t j = 1; j < k.size(); ++j) parametreGlb(k[j])->valeurCourante = t.parametreGr[j];
      break;
    }
  }
  // Notes which parameters are still without a value, for the search in AjusteGlobal. This must
  // precede the step in Modelise that replaces NaN by 1, after which they could not be told apart.
  sansDepart_.fill(false);
  for (int k = 1; k <= nbreParamGlb(); ++k)
    sansDepart_[static_cast<std::size_t>(k)] = std::isnan(static_cast<double>(parametreGlb(k)->valeurCourante));
}

void TmodelisationGlb::DefinitUniteParam() {
  if (UnitParam) CalculUniteParamGlb();
  // Set even when no units are computed, so that Modelise does not ask again until the model is
  // rebuilt from its text.
  etatModele.set(UniteParamDefinie);
}

void TmodelisationGlb::MemoModeleChange() {
  if (!MajModelePermis) return;
  // The law is the document's: its text changed.
  FixeModifFichier(true);
  // A kept fit belongs to the former text and could no longer be checked against this one.
  lu = {};
  if (NbrePages <= 0) {
    lignesModele.clear();
    return;
  }
  // Clearing every flag makes the next Modelise compile from the text again.
  etatModele.reset();
  resultat.clear();
  MajBtnActif = true;
}

// ---- Entry ----------------------------------------------------------------------------------

bool TmodelisationGlb::Modelise(bool ajuste) {
  // A call without a fit is a mere refresh, left out while the curve is set by hand or the panel
  // is hidden. An explicit fit ignores both.
  if (!ajuste && (traceManuel || !panneauVisible)) return false;
  // Guards against re-entry, for example from a callback that asks for a new calculation while
  // this one is running.
  if (modeleEnCours) return false;
  // The user's fit replaces the one the document brought.
  lu = {};
  modeleEnCours = true;
  labelErreur.clear();
  // Compiling also builds the derivatives, so the second branch serves a model that is compiled
  // but not yet built.
  if (!etatModele.test(ModeleDefini))
    CompileModele();
  else if (!etatModele.test(ModeleConstruit))
    ConstruitModele();
  bool fait = false;
  if (etatModele.test(ModeleConstruit)) {
    EstimeDepart();
    // CalculElement needs numbers: a parameter that no template could estimate starts from 1.
    for (int k = 1; k <= nbreParamGlb(); ++k)
      if (Tgrandeur* g = parametreGlb(k); g && std::isnan(static_cast<double>(g->valeurCourante)))
        g->valeurCourante = 1.0;
    for (int i = 1; i <= NbrePages; ++i) {
      Tpage* pg = pages[static_cast<std::size_t>(i)];
      if (!pg) continue;
      for (int m = 1; m <= nbreModeles(); ++m)
        if (std::isnan(valeurPage(*pg, modele(m).indexY)) || std::isnan(valeurPage(*pg, modele(m).indexX))) {
          // The residual needs both coordinates, so the page is taken out of the fit, and it stays
          // inactive afterwards. With several such pages the label names the last.
          pg->Active = false;
          labelErreur = messageValeurNonDefiniePage + std::to_string(i);
        }
    }
    if (!etatModele.test(UniteParamDefinie)) DefinitUniteParam();
    AjusteGlobal(ajuste);
    // A fit asked for changes the parameters and results the document keeps.
    if (ajuste) FixeModifFichier(true);
    if (apresCalcul) apresCalcul();
    MajBtnActif = false;
    // True says that the models were built and the calculation was run, not that the fit
    // converged; ParamAjustesGlb tells that.
    fait = true;
  }
  modeleEnCours = false;
  return fait;
}

// ---- The fit -----------------------------------------------------------------------------------

namespace {

// The solver and this module number the parameters alike, and s.Ainv is assigned whole to
// CovarianceParamGlb, so the sizes must agree.
static_assert(MaxParametres == MaxInconnues);

// The global parameters as the solver moves them, the models evaluated over
// the pages, one point per active page.
struct TajustementGlb final : TproblemeMC {
  TmodelisationGlb& G;
  int p, nm;
  // Declared last because its constructor takes the other members' object and the counts; members
  // are initialised in declaration order.
  TsolveurMC mc;
  TajustementGlb(TmodelisationGlb& g, int nbre, int modeles)
      : G(g), p(nbre), nm(modeles), mc(*this, nbre, 1, modeles) {}

  double valeur(int k) const override { return parametreGlb(k)->valeurCourante; }
  // Writes straight into the quantity the trees refer to, so the next evaluation uses the new
  // value without any copying.
  void fixe(int k, double v) override { parametreGlb(k)->valeurCourante = v; }

  // Adds each page's residuals to the solver's sums and, when derivees is set, to the gradient g
  // and the matrix A. False means that a value left the domain or the calculation threw.
  bool evalue(TsolveurMC& s, bool derivees) override {
    G.erreurCalcul = false;
    try {
      for (int i = 1; i <= NbrePages; ++i) {
        Tpage* pg = pages[static_cast<std::size_t>(i)];
        if (!pg) continue;
        // Has to come before any CalculElement: the trees read the values of the page that was
        // loaded last.
        pg->AffecteConstParam(true);
        for (int m = 1; m <= nm; ++m) {
          Tmodele& M = modele(m);
          const auto mi = static_cast<std::size_t>(m);
          const double v = CalculElement(M.calcul);
          // Stored for inactive pages too, but a value outside the domain stops the fit only when
          // the page is active.
          pg->ValeurTheoriqueGlb[mi] = v;
          if (!pg->Active) continue;
          if (!std::isfinite(v)) throw EMathError(messageHorsDomaine);
          const double y = valeurPage(*pg, M.indexY);
          const double r = v - y * M.CoeffSI;
          s.sommes[mi].S += r * r;
          // Without chi2 this is the weight of the model, the same for all its pages; with chi2 a
          // weight for the page replaces it.
          double poids = s.sommes[mi].poids;
          if (G.Chi2ActifGlb) {
            double uy = pg->PrecisionParametre(M.indexY) * M.CoeffSI;
            if (!std::isfinite(uy)) uy = 0;
            double ux = 0;
            if (M.fchi2) {
              // An uncertainty on the abscissa acts on the ordinate through the slope. With 0.2 on
              // x, a slope of 2 and 0.3 on y: ux = 0.4, v2 = 0.09 + 0.16 = 0.25 and the weight is
              // 4.
              ux = pg->PrecisionParametre(M.indexX) * CalculElement(M.fchi2);
              const Tgrandeur* gx = M.indexX < NbreSlots ? grandeurs[M.indexX] : nullptr;
              if (UniteSI && gx && M.indexX < MaxGrandeurs) ux *= gx->coeffSI;
              if (!std::isfinite(ux)) ux = 0;
            }
            const double v2 = uy * uy + ux * ux;
            // A page without uncertainty gets a large finite weight, 250000 for y = 2. For y = 0
            // the quotient is not finite and becomes 0, so the page then adds nothing to chi2, g
            // or A.
            poids = v2 > 0 ? 1 / v2 : 1e6 / (y * y);
            if (!std::isfinite(poids)) poids = 0;
            s.sommes[mi].chi2 += poids * r * r;
          }
          if (!derivees) continue;
          // All derivatives are computed before any is added, so one outside the domain throws
          // before this page has touched g or A.
          std::array<double, MaxParametres + 1> dj{};
          for (int j = 1; j <= p; ++j) {
            const Telement* e = G.DerF[mi][static_cast<std::size_t>(j)];
            dj[static_cast<std::size_t>(j)] = e ? CalculElement(e) : 0.0;
            if (!std::isfinite(dj[static_cast<std::size_t>(j)])) throw EMathError(messageHorsDomaine);
          }
          for (int j = 1; j <= p; ++j) {
            const auto ju = static_cast<std::size_t>(j);
            s.g[ju] += poids * r * dj[ju];
            // A is symmetric, so just the half with k <= j is filled here.
            for (int k = 1; k <= j; ++k) s.A[ju][static_cast<std::size_t>(k)] += poids * dj[static_cast<std::size_t>(k)] * dj[ju];
          }
        }
      }
    } catch (const std::exception&) {
      G.erreurCalcul = true;
    }
    for (int m = 1; m <= nm; ++m) {
      Tmodele& M = modele(m);
      const auto mi = static_cast<std::size_t>(m);
      const double n = std::max(M.NbrePointsModele, 1);
      // Relative deviation: S = 0.04 against a sum of squares of 4 gives 0.1. Ordinates that are
      // all zero have no size to compare with, hence NaN.
      PrecisionModeleGlb[mi] = M.SommeCarreY > 0 ? std::sqrt(s.sommes[mi].S / M.SommeCarreY) : NaN;
      if (G.Chi2ActifGlb)
        M.chi2Relatif = s.sommes[mi].chi2 / n;
      else
        M.sigmaY = std::sqrt(s.sommes[mi].S / n);
    }
    return !G.erreurCalcul;
  }

  // Uncertainties: the residual variance of a parameter pools the models
  // that use it, their weighted sums over their degrees of freedom.
  void apresResolution(const TsolveurMC& s) override {
    G.indetermine = s.indetermine;
    for (int i = 1; i <= p; ++i) {
      const auto iu = static_cast<std::size_t>(i);
      double num = 0;
      int N = 0;
      for (int m = 1; m <= nm; ++m)
        if (dependDe(m, i)) {
          num += s.sommes[static_cast<std::size_t>(m)].poids * s.sommes[static_cast<std::size_t>(m)].S;
          N += modele(m).NbrePointsModele;
        }
      // Example without chi2: weights 1 and 4, sums 0.02 and 0.01, 3 degrees of freedom each give
      // (0.02 + 0.04) / 6 = 0.01. With chi2 the weights are already inverse variances, so the
      // factor is 1.
      const double s2 = G.Chi2ActifGlb ? 1.0 : (N > 0 ? num / N : NaN);
      const double u = s.indetermine[iu] ? NaN : std::sqrt(s2 * s.Ainv[iu][iu]);
      incertParamGlb[iu] = u;
      incert95ParamGlb[iu] = u * StudentT95(std::max(N, 1));
      if (Tgrandeur* pa = parametreGlb(i)) pa->IncertCourante = incertitudeCourante(u);
    }
    // Clears the entries beyond p, which an earlier model with more parameters may have filled.
    for (int i = p + 1; i <= MaxParametres; ++i) {
      incertParamGlb[static_cast<std::size_t>(i)] = NaN;
      incert95ParamGlb[static_cast<std::size_t>(i)] = NaN;
    }
    // With chi2 the inverse matrix needs no scaling by a residual variance, so it is the
    // covariance as it stands.
    if (G.Chi2ActifGlb) CovarianceParamGlb = s.Ainv;
  }
};

}  // namespace

// With ajuste false the models are evaluated at the present parameter values; with true the solver
// then moves them. Every early return leaves ModeleCalcule untouched.
void TmodelisationGlb::AjusteGlobal(bool ajuste) {
  const int p = nbreParamGlb();
  const int nm = nbreModeles();
  if (nm < 1) return;
  indetermine.fill(false);
  iterations = 0;

  // ---- Initialisation ----
  int actives = 0;
  for (int i = 1; i <= NbrePages; ++i)
    if (pages[static_cast<std::size_t>(i)] && pages[static_cast<std::size_t>(i)]->Active) ++actives;
  bool chi2Permis = AvecChi2;
  for (int m = 1; m <= nm; ++m) {
    Tmodele& M = modele(m);
    // More active pages than global parameters are needed: two parameters take at least three
    // pages. This also keeps the degrees of freedom below at 1 or more.
    if (actives <= p) {
      AfficheErreur(messageTropDeParametres);
      return;
    }
    // Despite the name these are degrees of freedom: 10 active pages and 3 parameters give 7.
    M.NbrePointsModele = actives - p;
    double somme = 0;
    bool incertitudes = false;
    for (int i = 1; i <= NbrePages; ++i) {
      const Tpage* pg = pages[static_cast<std::size_t>(i)];
      if (!pg || !pg->Active) continue;
      const double y = valeurPage(*pg, M.indexY);
      somme += y * y;
      const double u = pg->PrecisionParametre(M.indexY);
      incertitudes = incertitudes || (std::isfinite(u) && u > 0);
    }
    // Chi2 is kept only if every model has at least one active page with a positive uncertainty on
    // its ordinate.
    chi2Permis = chi2Permis && incertitudes;
    M.sigmaY = NaN;
    M.CoeffSI = CoeffSIGlb(M.indexY);
    M.CoeffSIX = CoeffSIGlb(M.indexX);
    M.SommeCarreY = somme * M.CoeffSI * M.CoeffSI;
  }
  Chi2ActifGlb = chi2Permis;
  TajustementGlb F(*this, p, nm);
  TsolveurMC& mc = F.mc;
  for (int k = 1; k <= p; ++k) mc.bouge[static_cast<std::size_t>(k)] = true;
  mc.chi2 = Chi2ActifGlb;
  mc.levenberg = AjustementLevenberg;
  mc.maxIterations = MaxIterationsGlb;
  for (int m = 1; m <= nm; ++m) {
    TsommeMC& s = mc.sommes[static_cast<std::size_t>(m)];
    const double s1 = modele(1).SommeCarreY, sm = modele(m).SommeCarreY;
    // Brings models of different sizes to a common scale. With sums of squares 100 and 4 the
    // second gets weight 25, so equal relative deviations count equally; a zero or unusable sum
    // falls back to 1.
    s.poids = Chi2ActifGlb ? 1.0 : (s1 > 0 && sm > 0 && std::isfinite(s1 / sm) ? s1 / sm : 1.0);
    s.sommeY = sm;
    s.points = actives;
  }

  // Parameters without a start value searched on the sums.
  std::array<bool, MaxInconnues + 1> cherche{};
  // The marks are used once and cleared: RetablitLu comes here without EstimeDepart, and old marks
  // would start a search that moves the parameters it is checking.
  for (int k = 1; k <= p; ++k) cherche[static_cast<std::size_t>(k)] = sansDepart_[static_cast<std::size_t>(k)];
  sansDepart_.fill(false);
  // The test answers whether the derivative by j still contains k in at least one model. For y =
  // a*exp(b*x) it is false for a with a, true for a with b and for b with b.
  mc.chercheDepart(cherche, TsolveurMC::ParametresLineaires(cherche, p, [&](int j, int k) {
                     for (int m = 1; m <= nm; ++m)
                       if (const Telement* d = DerF[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)];
                           d && ArbreUtiliseGrandeur(d, parametreGlb(k)))
                         return true;
                     return false;
                   }));

  // ---- The fit ----
  mc.evalue(ajuste);
  if (mc.erreur) {
    AfficheErreur(messageHorsDomaine);
    return;
  }
  if (ajuste) {
    mc.copie(mc.depart);
    mc.copie(mc.accepte);
    const TissueMC issue = mc.itere();
    iterations = mc.iterations;
    erreurCalcul = mc.erreur;
    // A fit without a result leaves the state of the results as it was.
    if (issue != TissueMC::Reussi) {
      AfficheErreur(MessageIssueAjustement(issue, mc.levenberg));
      // Relies on the order of TissueMC: from AucunDetermine onwards the uncertainties are wiped,
      // while earlier outcomes keep the previous ones.
      if (issue >= TissueMC::AucunDetermine)
        for (int k = 1; k <= p; ++k) {
          incertParamGlb[static_cast<std::size_t>(k)] = NaN;
          incert95ParamGlb[static_cast<std::size_t>(k)] = NaN;
          parametreGlb(k)->IncertCourante = NaN;
        }
      return;
    }
    if (mc.arret) AfficheErreur(messageArretIterations);
  }
  // A fit stopped at the iteration limit has results but does not count as fitted, and neither
  // does a plain evaluation; MajResultat then shows no uncertainties.
  ParamAjustesGlb = ajuste && mc.converge && !mc.arret;
  ModeleCalcule = true;
  // Left out for plain evaluations, so values typed by hand or brought by a document are not
  // rewritten.
  if (ajuste) normaliseSinusoides();
}

// Gives sinusoids a positive amplitude and period and a phase within one turn, without changing
// the curve.
void TmodelisationGlb::normaliseSinusoides() {
  const int p = nbreParamGlb();
  auto valide = [p](int k) { return k >= 1 && k <= p; };
  auto v = [](int k) -> double { return parametreGlb(k)->valeurCourante; };
  auto fixe = [](int k, double x) { parametreGlb(k)->valeurCourante = x; };
  const double demiTour = RadianVersAngle(PI);
  for (int m = 1; m <= nbreModeles(); ++m) {
    const Tmodele& M = modele(m);
    if (!M.IsSinusoide) continue;
    const int a = M.Amplitude, ph = M.Phase, per = M.PeriodeOuFrequence;
    if (!valide(a) || !valide(ph)) continue;
    // In degrees, amplitude -2 with phase 30 becomes 2 with 210, and the last step of this loop
    // folds 210 to -150.
    if (v(a) < 0) {
      fixe(a, -v(a));
      fixe(ph, v(ph) + demiTour);
    }
    // Turning the period's sign is made up for in the phase: cos(-u + f) = cos(u - f) and sin(-u +
    // f) = sin(u + half a turn - f). The sign itself is still needed here and is dropped later.
    if (valide(per) && v(per) < 0) fixe(ph, M.IsCosinus ? -v(ph) : demiTour - v(ph));
    fixe(ph, ArcTangente2(SinusAngle(v(ph)), CosinusAngle(v(ph))));
  }
  // A separate pass, because models may share a period: removing its sign in the first loop would
  // hide it from the models that follow, whose phase would stay uncorrected.
  for (int m = 1; m <= nbreModeles(); ++m) {
    const Tmodele& M = modele(m);
    if (M.IsSinusoide && valide(M.PeriodeOuFrequence)) fixe(M.PeriodeOuFrequence, std::fabs(v(M.PeriodeOuFrequence)));
  }
}

// ---- The fit kept in documents ---------------------------------------------------------------

TmodelisationGlb::TajustementLu TmodelisationGlb::EtatAjustement() const {
  TajustementLu e;
  // Shown while its results are, the compiled model dropped or not.
  if (!ModeleCalcule || lignesModele.empty()) return e;
  // 1 is a converged fit, 2 a result for values set otherwise, and the default 0 means nothing to
  // keep. The lists start at 0 while the parameter and model numbers start at 1.
  e.etat = ParamAjustesGlb ? 1 : 2;
  for (int m = 1; m <= nbreModeles(); ++m) e.ecarts.push_back(PrecisionModeleGlb[static_cast<std::size_t>(m)]);
  for (int k = 1; k <= nbreParamGlb(); ++k) {
    e.incert.push_back(incertParamGlb[static_cast<std::size_t>(k)]);
    e.incert95.push_back(incert95ParamGlb[static_cast<std::size_t>(k)]);
  }
  return e;
}

bool TmodelisationGlb::RetablitLu() {
  if (lu.etat == 0 || modeleEnCours || lignesModele.empty()) return false;
  // The copy preserves the fit whatever happens to lu during the compile; MemoModeleChange, for
  // one, empties it.
  const TajustementLu garde = lu;
  if (!etatModele.test(ModeleDefini)) {
    const bool verif = verifGraphe;
    verifGraphe = false;  // the graph the document brought is kept
    CompileModele();
    verifGraphe = verif;
  } else if (!etatModele.test(ModeleConstruit)) {
    ConstruitModele();
  }
  lu = garde;
  const int p = nbreParamGlb();
  // The equal count is also what makes lu.ecarts[m - 1] valid in the loops below.
  bool pareil = etatModele.test(ModeleConstruit) && static_cast<int>(lu.ecarts.size()) == nbreModeles();
  for (int k = 1; k <= p && pareil; ++k) pareil = std::isfinite(static_cast<double>(parametreGlb(k)->valeurCourante));
  // A page taken that no longer shows a value of the fit (its own fit not
  // computed) leaves the fit unchecked.
  for (int i = 1; i <= NbrePages && pareil; ++i)
    if (const Tpage* pg = pages[static_cast<std::size_t>(i)]; pg && pg->Active)
      for (int m = 1; m <= nbreModeles() && pareil; ++m)
        pareil = !std::isnan(valeurPage(*pg, modele(m).indexX)) && !std::isnan(valeurPage(*pg, modele(m).indexY));
  if (pareil) {
    if (!etatModele.test(UniteParamDefinie)) DefinitUniteParam();
    // Keeps Modelise from starting a second calculation while this one runs.
    modeleEnCours = true;
    AjusteGlobal(false);
    modeleEnCours = false;
    // A deviation is relative to the data's size: a file's 15 digits move
    // it by far less than 1e-12.
    for (int m = 1; m <= nbreModeles() && pareil; ++m) {
      const double a = PrecisionModeleGlb[static_cast<std::size_t>(m)], b = lu.ecarts[static_cast<std::size_t>(m - 1)];
      // For deviations near 0.02 the tolerance is 2e-11 + 1e-12. Two NaN count as equal, because
      // NaN compares unequal to itself and a model with all-zero ordinates would otherwise be
      // refused.
      pareil = (std::isnan(a) && std::isnan(b)) ||
               std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
    }
  }
  if (!pareil) {
    // The pages or the model are no longer those of the fit: it is not
    // shown, and kept to be shown again when the pages give it back (a
    // page's fit restored after its own check, a page taken again).
    lu = garde;
    ModeleCalcule = false;
    ParamAjustesGlb = false;
    MajResultat();
    return false;
  }
  // Restores the kept status, since the evaluation above has just set ParamAjustesGlb to false.
  ParamAjustesGlb = lu.etat == 1;
  // The deviations as the fit gave them (the same to the file's digits).
  for (int m = 1; m <= nbreModeles(); ++m) PrecisionModeleGlb[static_cast<std::size_t>(m)] = lu.ecarts[static_cast<std::size_t>(m - 1)];
  for (int k = 1; k <= p; ++k) {
    const auto K = static_cast<std::size_t>(k);
    // A list shorter than the number of parameters gives NaN for the rest instead of a read past
    // its end.
    const double u = K <= lu.incert.size() ? lu.incert[K - 1] : NaN;
    incertParamGlb[K] = u;
    incert95ParamGlb[K] = K <= lu.incert95.size() ? lu.incert95[K - 1] : NaN;
    parametreGlb(k)->IncertCourante = incertitudeCourante(u);
  }
  MajResultat();
  return true;
}

bool TmodelisationGlb::VerifieAjustement() {
  // Without a kept fit the one on display becomes the reference, so this checks whether the
  // current pages still give the same deviations.
  if (lu.etat == 0) lu = EtatAjustement();
  return RetablitLu();
}

// ---- Results and parameter rows ------------------------------------------------------------------

void TmodelisationGlb::MajResultat() {
  // Emptied first, so results that are no longer valid disappear even when nothing replaces them.
  resultat.clear();
  if (!ModeleCalcule) return;
  auto ligne = [&](const std::string& t, TCouleur c) { resultat.push_back({t, c, {}}); };
  for (int m = 1; m <= nbreModeles(); ++m) {
    Tmodele& M = modele(m);
    // The correlation coefficient describes a straight relation between the two coordinates, so it
    // is left out for non-linear models and for fewer than two points.
    if (etatModele.test(ModeleLineaire) && AfficheCoeffCorrel) {
      TVecteur x, y;
      for (int i = 1; i <= NbrePages; ++i) {
        const Tpage* pg = pages[static_cast<std::size_t>(i)];
        if (!pg || !pg->Active) continue;
        x.push_back(valeurPage(*pg, M.indexX));
        y.push_back(valeurPage(*pg, M.indexY));
      }
      if (x.size() >= 2) {
        TStatistiqueDeuxVar s;
        s.Init(x, y, 0, static_cast<int>(x.size()) - 1);
        ligne("Coeff. corrélation=" + FormatChiffres(s.Correlation(), NchiffresCorrel), M.couleur);
      }
    }
    if (Chi2ActifGlb) {
      ligne("Chi2/(N-p)=" + FormatChiffres(M.chi2Relatif, 3), M.couleur);
    } else if (M.indexY < NbreSlots && grandeurs[M.indexY]) {
      ligne("Ecart-type sur " + grandeurs[M.indexY]->formatNomEtUnite(M.sigmaY, false), M.couleur);
    }
  }
  if (ParamAjustesGlb) {
    ligne("Incertitude-type", couleurNoire);
    for (int k = 1; k <= nbreParamGlb(); ++k) {
      ligne(ParamGlbEtPrec(k, true), couleurNoire);
      // An undetermined parameter keeps its ordinary line and gets a red one after it.
      if (indetermine[static_cast<std::size_t>(k)] || std::isnan(incertParamGlb[static_cast<std::size_t>(k)]))
        ligne(messageParametreIndetermine + parametreGlb(k)->nom, couleurRouge);
    }
  } else {
    ligne("Résultat d'un réglage manuel", couleurRouge);
    ligne("des paramètres. Pour optimiser,", couleurRouge);
    ligne("cliquer sur ajuster", couleurRouge);
  }
}

std::vector<std::pair<std::string, std::string>> TmodelisationGlb::AfficheParametres() {
  std::vector<std::pair<std::string, std::string>> r;
  for (int k = 1; k <= std::min(nbreParamGlb(), 8); ++k) {
    Tgrandeur* g = parametreGlb(k);
    if (!g) continue;
    // Listing the parameters has a side effect: one without a value is really set to 1, not just
    // displayed so.
    if (std::isnan(static_cast<double>(g->valeurCourante))) g->valeurCourante = 1.0;
    r.emplace_back(g->nom, FormatValeur3(g->valeurCourante));
  }
  return r;
}

bool TmodelisationGlb::ModifieParam(int k, double facteur) {
  if (modeleEnCours || k < 1 || k > nbreParamGlb() || !parametreGlb(k)) return false;
  Tgrandeur* g = parametreGlb(k);
  // Multiplying leaves a parameter at 0 where it is; ValideParam can move it. Neither method
  // recalculates the models, so the caller has to ask for that.
  g->valeurCourante = static_cast<double>(g->valeurCourante) * facteur;
  FixeModifFichier(true);
  return true;
}

bool TmodelisationGlb::ValideParam(int k, const std::string& texte) {
  if (k < 1 || k > nbreParamGlb() || !parametreGlb(k)) return false;
  double v = NaN;
  try {
    // GetFloat reports unreadable text by an exception, turned here into a refusal that leaves the
    // parameter as it was.
    v = GetFloat(texte);
  } catch (const std::exception&) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  parametreGlb(k)->valeurCourante = v;
  FixeModifFichier(true);
  return true;
}
