// Call forms of the global functions of the expression language.
#include "document/fonctionsglobales.h"

#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "numeric/caracteres.h"
#include "numeric/options.h"

using G = TCodeFonctionGlb;

// Recognises the keywords of the global functions and turns each call into one tree element. The
// position of a word in the tables is its function code; CompileFonctionGlb looks the word up,
// checks where it may stand, parses the arguments in the form that code needs and pushes the
// element on the compiler's stack. Quantity arguments go through CompileVariable, expressions
// through CompileSomme. Several forms change the shared set of permitted quantities while an
// argument is parsed, since that set decides which names the argument may use.
const std::string_view nomFonctionGlb[NbreFonctionsGlb] = {
    "MIN",     "POS",      "MOYP",     "MOY",     "MOYF",    "SOMME",   "SOMMEF",   "EFF",
    "EFFTOUT", "INIT",     "FREQ",     "FREQINST", "EFFINST", "PHASE",  "STDEV",    "PENTE",
    "ORIGINE", "CNP",      "CRENEAU",  "TRIANGLE", "BitRand", "FILTRE", "FILTRE",   "ENV",
    "HARM",    "CORR",     "SOLVE",    "",         "",        "DIFF",   "DIFF2",    "AIRE",
    "LISSEF",  "LISSEC",   "PAGE",     "TCORR",    "PHASEC",  "INTG",   "INTG",     "INTGD",
    "POISSON", "GAUSS",    "BINOM",    "BESSEL",   "PEIGNE",  "MODUL",  "",         "",
    "PYTHON",  "PYPARAM",  "",         "",         "MAX"};

// Must stay aligned with the French table: SLOPE and PENTE both sit at index 15, so both give code
// 15.
const std::string_view nomFonctionGlbAnglais[NbreFonctionsGlb] = {
    "MIN",     "POS",      "AVG",      "MEAN",    "MEANF",   "SUM",     "SUMF",     "RMS",
    "RMSALL",  "INIT",     "FREQ",     "FREQINST", "RMSINST", "PHASE",  "STDEV",    "SLOPE",
    "ORIGIN",  "CNP",      "CRENEAU",  "TRIANGLE", "BitAlea", "FILTER", "FILTER",   "ENV",
    "HARM",    "CORR",     "SOLVE",    "",         "",        "DIFF",   "DIFF2",    "AIRE",
    "LISSEG",  "LISSE",    "PAGE",     "TCORR",    "PHASEC",  "INTG",   "INTG",     "INTGD",
    "POISSON", "GAUSS",    "BINOM",    "BESSEL",   "PEIGNE",  "MODUL",  "",         "",
    "PYVAR",   "PYPAR",    "",         "",         "MAX"};

// The first match wins, so a word listed twice (FILTRE, INTG) gives its lower index; the parser
// picks the other code later, from the arguments. When nothing matches, code is left unassigned.
bool CherchFonctionGlb(std::string_view mot, TCodeFonctionGlb& code) {
  for (const auto* table : {nomFonctionGlb, nomFonctionGlbAnglais})
    for (int k = 0; k < NbreFonctionsGlb; ++k)
      if (!table[k].empty() && egalSansCasse(mot, table[k])) {
        code = static_cast<TCodeFonctionGlb>(k);
        return true;
      }
  return false;
}

bool FonctionGlbIsolee(TCodeFonctionGlb code) {
  switch (code) {
    case G::Filtrage: case G::DefinitionFiltre: case G::cHarmonique: case G::cCorrelation:
    case G::Equation: case G::cSurface: case G::LissageGlissant: case G::LissageCentre:
    case G::Integrale: case G::FrequenceInstantanee: case G::RmsInstantanee:
    case G::Enveloppe: case G::RetardCorr: case G::PhaseContinue:
      return true;
    default:
      return false;
  }
}

namespace {

// Slot 122 (the dummy variable of INTGD) is named only during the call.
struct VariableMuette {
  EtatCompilation& etat;
  // Stays false until the slot has been named, so a refused name leaves the slot as it was.
  bool active = false;
  explicit VariableMuette(EtatCompilation& e) : etat(e) {}
  // Runs on the normal return and on a syntax error alike, so the dummy name cannot be seen by a
  // later definition.
  ~VariableMuette() {
    if (!active) return;
    etat.grandeursPermises.reset(IndexMuette);
    if (grandeurs[IndexMuette]) grandeurs[IndexMuette]->nom.clear();
  }
};

}  // namespace

// Reads one quantity name and returns the quantity itself, not a tree. With variableExigee false,
// parameters and constants are accepted too; text quantities are refused in both cases.
Tgrandeur* EtatCompilation::CompileVariable(bool variableExigee) {
  if (!isLettre(premierCar())) throw ECompile("Variable attendue");
  try {
    CompileNom();
  } catch (const ECompile& e) {
    // An unknown name is reported as a missing variable, which suits an argument position better.
    // The test relies on the start of the message text, so rewording that message elsewhere would
    // disable it.
    if (std::string_view(e.what()).starts_with("Variable non reconnue")) throw ECompile("Variable attendue");
    throw;
  }
  Pelement e = Depile();
  if (e->TypeElement != TCodeElement::Grandeur) {
    LibereElement(e);
    throw ECompile("Variable attendue");
  }
  // The pointer is taken before the element is freed: the element only refers to the quantity.
  Tgrandeur* q = e->Pvar;
  LibereElement(e);
  if (q->fonct.genreC == g_texte) throw ECompile("Calcul impossible avec une grandeur texte");
  if (variableExigee && q->genreG != Variable) throw ECompile("Variable attendue");
  return q;
}

void EtatCompilation::CompileFonctionGlb(bool& trouve) {
  // On return with trouve still false no symbol has been consumed, so the caller can try another
  // reading of the word.
  trouve = false;
  // d(y)/d(x), the derivative notation
  if (symbole == U"d" && car == U'(') {
    trouve = true;
    LitSymbole();
    attend(U'(', "Manque (");
    Tgrandeur* y = CompileVariable(true);
    attend(U')', "Manque )");
    attend(U'/', "Manque ,");
    if (symbole != U"d") throw ECompile("Manque ,");
    LitSymbole();
    attend(U'(', "Manque (");
    Tgrandeur* x = CompileVariable(true);
    attend(U')', "Manque )");
    // The same code as DIFF(y,x) without bounds: two quantities and no operand tree.
    Empile(ElementGlb(G::cDerivee, nullptr, nullptr, nullptr, x, y));
    return;
  }
  TCodeFonctionGlb code;
  if (!CherchFonctionGlb(symboleUtf8(), code)) return;
  trouve = true;
  const bool isolee = FonctionGlbIsolee(code);
  if (isolee && nbPile > 0) throw ECompile(messageFonctionIsolee);
  if (code == G::cPeigne && ModeAcquisition != acqSimulation)
    throw ECompile("Peigne disponible uniquement en mode simulation");
  if (code == G::FonctionPage && !fonctionPagePermise)
    throw ECompile("Fonction page[n] non permise");
  LitSymbole();
  // These two words take no parentheses, so the element is complete as soon as the word is read.
  if (code == G::PythonVar || code == G::PythonConst) {
    Empile(ElementGlb(code, nullptr, nullptr, nullptr, nullptr, nullptr));
    return;
  }
  attend(U'(', "Manque (");
  // Operands parsed as sums are taken from the stack in reverse order.
  auto somme = [this]() {
    // CompileSomme leaves its tree on the stack; popping it at once hands ownership to the local
    // that receives it.
    CompileSomme();
    return Depile();
  };
  Pelement g = nullptr, d = nullptr, f = nullptr;
  Tgrandeur* x = nullptr;
  Tgrandeur* y = nullptr;
  double mode = 0;
  try {
    switch (code) {
      case G::Minimum: case G::Moyenne: case G::MoyenneAll: case G::MoyenneFFT:
      case G::Somme: case G::SommeFFT: case G::EcartType: case G::Maximum: {
        const bool fft = code == G::MoyenneFFT || code == G::SommeFFT;
        // The former state is kept because the frequency may already be allowed, as when MOYF
        // stands inside a FILTRE expression; clearing it would make the rest of that expression
        // fail.
        const bool ancien = grandeursPermises.test(IndexFrequence);
        if (fft) grandeursPermises.set(IndexFrequence);
        g = somme();
        grandeursPermises.set(IndexFrequence, ancien);
        break;
      }
      case G::Efficace: case G::EfficaceAll: case G::Initial: case G::Frequence:
      case G::FrequenceInstantanee: case G::RmsInstantanee: case G::RetardCorr:
      case G::PhaseContinue:
        x = CompileVariable(true);
        if ((code == G::Frequence || code == G::FrequenceInstantanee ||
             code == G::RmsInstantanee) && estSeparateur()) {
          LitSymbole();
          f = somme();
        }
        break;
      case G::cPhase: case G::cPente: case G::cOrigine: case G::cCorrelation:
      case G::cDerivee: case G::cDeriveeSeconde: case G::cSurface:
        // The ordinate is written first: in DIFF(y,x,0,5), y and x are the quantities, g is 0 and
        // d is 5. PHASE puts its optional third argument in f instead.
        y = CompileVariable(true);
        attendSeparateur();
        x = CompileVariable(true);
        if (code == G::cDerivee && symbole == U",") {
          LitSymbole();
          g = somme();
          attendSeparateur();
          d = somme();
        } else if (code == G::cPhase && symbole == U",") {
          LitSymbole();
          f = somme();
        }
        break;
      case G::LissageGlissant: case G::LissageCentre:
        x = CompileVariable(true);
        if (estSeparateur()) {
          LitSymbole();
          d = somme();
        }
        break;
      case G::cCnp: case G::cCreneau: case G::cTriangle: case G::cBitAlea: case G::cBessel:
      case G::cPeigne:
        g = somme();
        attendSeparateur();
        d = somme();
        if ((code == G::cCreneau || code == G::cTriangle || code == G::cBitAlea) &&
            estSeparateur()) {
          LitSymbole();
          f = somme();
        }
        break;
      case G::cHarmonique: case G::cPoisson: case G::cGauss: case G::cBinomial:
      case G::cPhaseModulo:
        // GAUSS alone accepts a quantity that is not a variable here.
        x = CompileVariable(code != G::cGauss);
        attendSeparateur();
        g = somme();
        if (code != G::cPoisson) {
          attendSeparateur();
          d = somme();
        }
        break;
      case G::FonctionPage:
        g = somme();
        // The argument has to be a plain number once parsed; a quantity is refused even if it is
        // constant.
        if (g->TypeElement != TCodeElement::Nombre) throw ECompile("page(nombre)");
        break;
      case G::Integrale:
        g = somme();
        attendSeparateur();
        x = CompileVariable(true);
        if (estSeparateur()) {
          LitSymbole();
          d = somme();
          attendSeparateur();
          f = somme();
          // Bounds change the function: INTG(y,x) stays a whole column, while INTG(y,x,0,1)
          // becomes a definite integral with d = 0 and f = 1. The new code also lifts the check
          // after the call that nothing may follow.
          code = G::IntegraleDefinie;
        }
        break;
      case G::IntegraleMuette: {
        VariableMuette muette(*this);
        // Copied before LitSymbole moves on to the next symbol.
        const std::string nom = symboleUtf8();
        if (IndexNom(nom) != GrandeurInconnue)
          throw ECompile("Nom interdit pour une variable muette (déjà existant)");
        if (!NomCorrect(nom, GrandeurInconnue)) throw ECompile(messageErreurCompile);
        Tgrandeur* m = grandeurs[IndexMuette];
        if (!m) throw ECompile("Erreur interne");
        m->nom = nom;
        muette.active = true;
        // The slot must be named and permitted before the arguments are parsed, or the integrand
        // could not refer to it. In INTGD(t,0,1,t^2), d is 0, f is 1 and g is t^2.
        grandeursPermises.set(IndexMuette);
        LitSymbole();
        attendSeparateur();
        d = somme();
        attendSeparateur();
        f = somme();
        attendSeparateur();
        g = somme();
        attend(U')', "Manque )");
        x = m;
        Empile(ElementGlb(code, g, d, f, x, y));
        // The stack owns the tree from here on. The closing parenthesis has been read above, so
        // this form returns without the common ending.
        g = d = f = nullptr;
        return;
      }
      case G::Filtrage: {
        // A comma right after the first word marks the form with a signal: FILTRE(y,1/(1+j*f))
        // filters y, while FILTRE(1/(1+j*f)) only defines a filter.
        if (prochainCarNonBlanc() == U',') {
          x = CompileVariable(true);
          attend(U',', "Manque ,");
        } else {
          code = G::DefinitionFiltre;
        }
        const TsetGrandeur anciens = grandeursPermises;
        // Starts empty, so only what is added below can appear in the transfer function.
        TsetGrandeur permis;
        permis.set(IndexFrequence);
        for (int k = 0; k < NbreSlots - 1; ++k) {
          if (k == IndexFrequence || !grandeurs[k]) continue;
          if (k >= NbreGrandeurs && k < IndexNpoints) continue;
          const Tgrandeur* q = grandeurs[k];
          // Ordinary variables hold one value per row and are left out; parameters, constants and
          // variables that are themselves filter definitions remain usable.
          if (q->genreG != Variable || q->fonct.genreC == g_definitionFiltre) permis.set(k);
        }
        grandeursPermises = permis;
        const bool ancienMode = modeComplexe;
        modeComplexe = true;
        try {
          g = somme();
        } catch (...) {
          grandeursPermises = anciens;
          throw;
        }
        grandeursPermises = anciens;
        resultatComplexe = false;
        modeComplexe = ancienMode;
        break;
      }
      case G::Equation: {
        addrYPermis = true;
        // The quantity being defined is the unknown of the equation, so it has to be permitted
        // inside its own definition.
        const int iy = indexDeGrandeur(fonction.addrY);
        if (iy < GrandeurInconnue) grandeursPermises.set(iy);
        g = somme();
        if (symbole == U"=") {
          LitSymbole();
          Pelement droite = somme();
          // Both sides become one expression that is zero at the solution: y^2=x is stored as
          // y^2-x.
          g = ElementOperateur(opMoins, g, droite);
        }
        if (estSeparateur()) {
          LitSymbole();
          d = somme();
          if (!estSeparateur()) throw ECompile("Manque un paramètre : solve(equation,min,max)");
          LitSymbole();
          f = somme();
        }
        y = fonction.addrY;
        break;
      }
      case G::Position: {
        // POS(t,y=2,DOWN) gives x = t, g = y-2 and mode 2; without a direction word, mode stays 0.
        x = CompileVariable(false);
        attendSeparateur();
        g = somme();
        if (symbole == U"=") {
          LitSymbole();
          Pelement droite = somme();
          g = ElementOperateur(opMoins, g, droite);
        }
        if (estSeparateur()) {
          LitSymbole();
          if (symboleEst("UP"))
            mode = 1;
          else if (symboleEst("DOWN"))
            mode = 2;
          else if (symboleEst("MINI") || symboleEst("MIN"))
            mode = 3;
          else if (symboleEst("MAXI") || symboleEst("MAX"))
            mode = 4;
          else
            throw ECompile("Erreur de syntaxe");
          LitSymbole();
        }
        break;
      }
      case G::Enveloppe: {
        x = CompileVariable(false);
        if (estSeparateur()) {
          LitSymbole();
          // The keyword counts only when the parenthesis closes right after it, so ENV(x,MAX)
          // selects mode 0 but ENV(x,MAX(y)) is parsed as an expression, mode 2. Mode 0 is also
          // the result when no second argument is given.
          const bool motSeul = prochainCarNonBlanc() == U')';
          if (motSeul && (symboleEst("MAXI") || symboleEst("MAX"))) {
            mode = 0;
            LitSymbole();
          } else if (motSeul && (symboleEst("MINI") || symboleEst("MIN"))) {
            mode = 1;
            LitSymbole();
          } else if (motSeul && symboleEst("FFT")) {
            mode = 3;
            LitSymbole();
          } else {
            mode = 2;
            g = somme();
            if (symbole == U"=") {
              LitSymbole();
              Pelement droite = somme();
              g = ElementOperateur(opMoins, g, droite);
            }
          }
        }
        break;
      }
      default:
        // Codes without a keyword are never found by the lookup.
        throw ECompile("Erreur interne");
    }
    attend(U')', "Manque )");
  } catch (...) {
    // Trees already popped belong to these locals alone, so they would leak if the error passed
    // through without this.
    LibereElement(g);
    LibereElement(d);
    LibereElement(f);
    throw;
  }
  // Only POS and ENV set a mode; the other functions pass 0.
  Empile(ElementGlbComplet(code, g, d, f, x, y, mode, 0));
  // A whole-column function stands alone (INTG with bounds has a value
  // anywhere).
  if (isolee && code != G::IntegraleDefinie && !symbole.empty())
    throw ECompile(messageFonctionIsolee);
}
