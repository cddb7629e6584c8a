/*
 * Compiles the models that the user writes as "y(t)=..." and prepares them for fitting or
 * simulation. compileM reads the left-hand side, then compileExpression compiles the right-hand
 * side, chooses the abscissa and classifies the model. On plain functions it also looks for
 * parameters better fitted through their inverse and for sinusoids. The inversion flags are shared
 * by all models, so an analysis is framed by DebutAnalyseInversion and FinAnalyseInversion. Once
 * compiled, a model can fill its residual statistics from the current page and tell whether a
 * chi-square is possible.
 */
#include "document/modeles.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/textemodele.h"
#include "numeric/caracteres.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

// True while nothing yet read forbids inverting parameter k. Entry 0 is unused, as parameters are
// numbered from 1.
std::array<bool, MaxParametres + 1> parametreInversible{};
// Set when an inversion already granted is withdrawn. A tree compiled before that may still hold
// x*b in place of x/b, so it no longer agrees with the flags.
bool inversionModifiee = false;

namespace {


std::string sous(const std::u32string& t, std::size_t debut, std::size_t n = std::u32string::npos) {
  // substr throws when the start lies past the end; an empty string is returned instead.
  if (debut >= t.size()) return {};
  return utf8::encode(std::u32string_view(t).substr(debut, n));
}

// Number (1..count) of the parameter of that kind named nom, compared with
// its case; 127 when none.
TcodeGrandeur numeroParamNom(TgenreGrandeur genre, const std::string& nom) {
  if (nom.empty()) return GrandeurInconnue;
  const int r = rangParam(genre);
  for (int k = 1; k <= NbreParametres[genre] && k <= MaxParametres; ++k)
    if (parametres[r][k] && parametres[r][k]->nom == nom) return static_cast<TcodeGrandeur>(k);
  return GrandeurInconnue;
}

// Number of the model parameter an element reads directly; 127 otherwise.
TcodeGrandeur numeroParamElement(const Telement* e) {
  if (!e || e->TypeElement != TCodeElement::Grandeur || !e->Pvar) return GrandeurInconnue;
  // The parameter is recognised by the address of its quantity, not by its name.
  const Tgrandeur* g = e->Pvar;
  if (g->genreG != ParamNormal) return GrandeurInconnue;
  const auto& table = parametres[rangParam(ParamNormal)];
  for (int k = 1; k <= MaxParametres; ++k)
    if (table[k] == g) return static_cast<TcodeGrandeur>(k);
  return GrandeurInconnue;
}

// Parameter slots lie strictly between these two indexes.
bool estParametreSlot(int i) { return i > IndexNpoints && i < IndexFrequence; }

// depend, parameter slots aside, holds only quantities of the set.
bool dependDans(const TsetGrandeur& depend, std::initializer_list<int> permis) {
  for (std::size_t i = 0; i < depend.size(); ++i) {
    if (!depend.test(i) || estParametreSlot(static_cast<int>(i))) continue;
    bool ok = false;
    for (int p : permis) ok = ok || p == static_cast<int>(i);
    if (!ok) return false;
  }
  return true;
}

// Name characters of t ending just before position fin (0-based, exclusive).
std::u32string nomAvant(const std::u32string& t, std::size_t fin) {
  // For "2*Um*SIN(" with fin on the second "*", the walk back stops at the first one and gives Um.
  // The result is empty when no name character precedes fin.
  std::size_t d = fin;
  while (d > 0 && isCarNom(t[d - 1])) --d;
  return t.substr(d, fin - d);
}
// Name characters of t from position debut (blanks skipped first).
std::u32string nomApres(const std::u32string& t, std::size_t debut) {
  while (debut < t.size() && t[debut] == U' ') ++debut;
  std::size_t f = debut;
  while (f < t.size() && isCarNom(t[f])) ++f;
  return debut < t.size() ? t.substr(debut, f - debut) : std::u32string();
}

const TVecteur* valeurYEulerDe(int m) {
  if (m < 1 || m > MaxModeles || !modeles[m]) return nullptr;
  // Points into the model itself, so the pointer is good until LibereModeles.
  return &modeles[m]->valeurYEuler;
}

}  // namespace

// ---- Inversion ------------------------------------------------------------------------

void DebutAnalyseInversion() {
  // Each parameter starts as a candidate; the models compiled next grant or withdraw inversions
  // through detecteInverse and RetireInversion.
  for (int k = 1; k <= MaxParametres; ++k) {
    parametreInverse[k] = false;
    parametreInversible[k] = true;
  }
  inversionModifiee = false;
}

void FinAnalyseInversion() {
  // A parameter that no expression divided by loses its candidacy, so a later compilation cannot
  // start inverting it by itself.
  for (int k = 1; k <= MaxParametres; ++k)
    if (!parametreInverse[k]) parametreInversible[k] = false;
}

// Clearing parametreInversible makes the withdrawal last: a later x/k in the same analysis cannot
// invert the parameter again. Numbers out of range are ignored.
void RetireInversion(int k) {
  if (k < 1 || k > MaxParametres) return;
  if (parametreInverse[k]) {
    parametreInverse[k] = false;
    inversionModifiee = true;
  }
  parametreInversible[k] = false;
}

void RazModeles() {
  parametreInverse.fill(false);
  parametreInversible.fill(false);
  inversionModifiee = false;
}

// ---- Creation ---------------------------------------------------------------------------

Tmodele::Tmodele() = default;

Tmodele::~Tmodele() {
  LibereElement(fchi2);
  LibereCalcul();
}

int ModeleEulerDe(const Tgrandeur* g) {
  if (!g) return -1;
  int r = -1;
  // No early exit: when several models share the quantity, the last one wins.
  for (int m = 1; m <= NbreModele && m <= MaxModeles; ++m)
    if (modeles[m] && modeles[m]->addrY == g) r = m;
  return r;
}

// Creates what is missing and keeps existing models, so it can be called again. The four tables
// own their models until LibereModeles.
void CreeModeles() {
  for (int m = 1; m <= MaxModeles; ++m) {
    if (!modeles[m]) modeles[m] = new Tmodele;
    if (!modelesSimulation[m]) modelesSimulation[m] = new Tmodele;
    if (!modelesGlb[m]) {
      modelesGlb[m] = new Tmodele;
      modelesGlb[m]->GenreParam = ParamGlb;
    }
    if (!modelesSimulationGlb[m]) {
      modelesSimulationGlb[m] = new Tmodele;
      modelesSimulationGlb[m]->GenreParam = ParamGlb;
    }
  }
  // Gives access to the models through two function pointers, one for the number of the model and
  // one for its values.
  modeleEulerDe = ModeleEulerDe;
  valeurYEulerModele = valeurYEulerDe;
}

void LibereModeles() {
  for (auto* table : {&modeles, &modelesSimulation, &modelesGlb, &modelesSimulationGlb})
    for (Tmodele*& m : *table) {
      delete m;
      // A null entry lets CreeModeles fill the table again.
      m = nullptr;
    }
  RazModelesEuler();
}

// ---- Compilation ---------------------------------------------------------------------------

bool Tmodele::compileM(const std::string& LigneCourante, int& posErreur, int& LongErreur) {
  // Walks the left-hand side from left to right, with s at the sign and p at the character being
  // read. Errors are thrown with the position already set in characters of the whole line, then
  // caught at the end and returned as false.
  messageErreurCompile.clear();
  posErreur = 0;
  LongErreur = 0;
  const std::u32string ligne = utf8::decode(LigneCourante);
  bool resultat = false;
  try {
    // 1. The sign: ":=" for a simulation, "=" for a fit.
    std::size_t s = ligne.find(U":=");
    // ":=" is searched first, because a search for "=" alone would also find the one inside it.
    Ajuste = s == std::u32string::npos;
    std::size_t longueurSigne = 2;
    if (Ajuste) {
      s = ligne.find(U'=');
      longueurSigne = 1;
    }
    // 2.
    if (s == std::u32string::npos) {
      posErreur = 1;
      LongErreur = static_cast<int>(ligne.size());
      throw ECompile(messageSyntaxeModele);
    }
    // 3.
    indexX = GrandeurInconnue;
    // Forgets the result of an earlier compilation before any later step can fail.
    indexYp = GrandeurInconnue;
    genreC = g_fonction;
    // 4. Name of Y.
    std::size_t p = 0;
    while (p < s && ligne[p] != U'"' && ligne[p] != U'\'' && ligne[p] != U'(' &&
           ligne[p] != U':' && ligne[p] != U'=' && ligne[p] != U'[')
      ++p;
    const std::string nomY(RogneBlancs(sous(ligne, 0, p)));
    indexY = IndexNom(nomY);
    // A quantity's own name may end with a prime. If y is unknown but y' is a quantity, that one
    // is taken and its prime is consumed, so that it does not count as a derivative.
    if (indexY == GrandeurInconnue && p < s && (ligne[p] == U'\'' || ligne[p] == U'"')) {
      const std::string nomPrime = nomY + utf8::encode(ligne[p]);
      const TcodeGrandeur k = IndexNom(nomPrime);
      if (k != GrandeurInconnue) {
        indexY = k;
        ++p;
      }
    }
    // 5. Recurrence.
    int o = 0;
    if (p + 3 <= s && ligne.compare(p, 3, U"[i]") == 0) {
      // o holds the order from here on: -1 for a recurrence y[i], 0 for a function, 1 or 2 for a
      // differential equation.
      o = -1;
      p += 3;
    }
    // 6.
    if (indexY == GrandeurInconnue || !grandeurs[indexY]) {
      posErreur = 1;
      LongErreur = static_cast<int>(utf8::longueur(nomY));
      if (LongErreur == 0) LongErreur = 1;
      throw ECompile(std::string(messageVariableNonReconnue) + " : " + nomY);
    }
    addrY = grandeurs[indexY];
    // 7. Rest of the left-hand side: explicit abscissa and primes.
    bool abscisseExplicite = false;
    int posAbscisse = 1, longAbscisse = 0;
    while (p < s) {
      const char32_t c = ligne[p];
      if (c == U'(') {
        std::size_t f = p + 1;
        while (f < s && ligne[f] != U')') ++f;
        const std::string nomX(RogneBlancs(sous(ligne, p + 1, f - p - 1)));
        // p counts from 0 and the text to select starts after the parenthesis, hence 2: in "y(t)="
        // the parenthesis has p = 1 and t is character 3.
        posAbscisse = static_cast<int>(p) + 2;
        longAbscisse = static_cast<int>(f - p - 1);
        indexX = IndexNom(nomX);
        abscisseExplicite = true;
        if (indexX == GrandeurInconnue || !grandeurs[indexX]) {
          // IndexNom may return a slot that is empty; the index is reset so that no later code
          // follows it.
          indexX = GrandeurInconnue;
          posErreur = posAbscisse;
          LongErreur = longAbscisse > 0 ? longAbscisse : 1;
          throw ECompile(std::string(messageVariableNonReconnue) + " : " + nomX);
        }
        // Leaves p on the closing parenthesis, which the increment below skips.
        p = f;
      } else if (c == U'\'') {
        ++o;
      } else if (c == U'"') {
        o += 2;
      }
      ++p;
    }
    // 8.
    if (o > 2) {
      posErreur = 1;
      LongErreur = static_cast<int>(s);
      throw ECompile(messageOrdreEquaDiff);
    }
    // 9. Differential equation: the first quantity is the abscissa.
    if (o > 0) {
      // Quantity 0 must be the abscissa of a differential equation, and so cannot be its unknown.
      // An abscissa left out is filled in below.
      if ((abscisseExplicite && indexX != 0) || indexY == 0) {
        if (abscisseExplicite) {
          posErreur = posAbscisse;
          LongErreur = longAbscisse > 0 ? longAbscisse : 1;
        } else {
          posErreur = 1;
          LongErreur = static_cast<int>(utf8::longueur(nomY));
        }
        throw ECompile(messagePremiereColonne);
      }
      indexX = 0;
    }
    // 10.
    expression = sous(ligne, s + longueurSigne);
    // Kept without the sign. It is cleared again if the compilation fails.
    enTete = sous(ligne, 0, s);
    // 11 and 12.
    compileExpression(o, static_cast<int>(s + longueurSigne), posErreur, LongErreur, resultat);
  } catch (const ECompile& e) {
    messageErreurCompile = e.what();
    resultat = false;
  }
  // An empty enTete thus marks a model that did not compile.
  if (!resultat) enTete.clear();
  return resultat;
}

void Tmodele::compileExpression(int o, int longueurEnTete, int& posErreur, int& LongErreur,
                                bool& resultat) {
  // Positions from compileF count from the start of the expression, and the last step adds
  // longueurEnTete: in "y=2*z" the offset is 2, so an error at character 3 becomes 5. The errors
  // thrown here already include the offset and skip that step.
  const int longueurExpression = static_cast<int>(utf8::longueur(expression));
  auto erreurApresCompilation = [&](const char* message) {
    // Used once a tree exists: selects the whole expression and frees the tree before leaving.
    // resultat may still be true at that point; the handler in compileM sets it to false.
    posErreur = longueurEnTete + 1;
    LongErreur = longueurExpression > 0 ? longueurExpression : 1;
    LibereCalcul();
    throw ECompile(message);
  };
  // a.
  if (RogneBlancs(expression).empty()) {
    posErreur = longueurEnTete + 1;
    LongErreur = 1;
    LibereCalcul();
    throw ECompile(messageExpressionVide);
  }
  // b. Names the expression may use.
  depend.reset();
  // depend has two roles: before compileF it lists the names allowed, afterwards the tests below
  // read it as the names the expression uses.
  for (int i = 0; i < NbreGrandeurs; ++i) depend.set(i);
  for (int k = 1; k <= NbreParametres[GenreParam] && k <= MaxParametres; ++k)
    depend.set(IndexParam(GenreParam, k));
  // A model of the parameters graph may also read the ordinary parameters, which are its data.
  if (GenreParam == ParamGlb)
    for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k)
      depend.set(IndexParam(ParamNormal, k));
  // The time step may be named in a recurrence but not in other models.
  if (o == -1) depend.set(IndexDeltaT);
  // c.
  resultat = compileF(posErreur, LongErreur, Ajuste, GenreParam, o);
  if (resultat) {
    // d.
    TgenreGrandeur gf = Variable;
    genreFonction(gf);
    // An expression of the g_euler kind is accepted just for a recurrence, written with [i].
    if (genreC == g_euler && o != -1) erreurApresCompilation(messageSuperposition);
    // e.
    if ((genreC == g_fonction || genreC == g_equation) && indexX != GrandeurInconnue) {
      // An explicit abscissa of the wrong kind is dropped and the next step chooses another: an
      // ordinary model needs a variable, one of the parameters graph anything but a variable.
      const Tgrandeur* x = grandeurs[indexX];
      const bool variable = x && x->genreG == Variable;
      if ((GenreParam == ParamGlb && variable) || (GenreParam != ParamGlb && !variable))
        indexX = GrandeurInconnue;
    }
    // f. Abscissa taken from what the expression reads.
    if ((genreC == g_fonction || genreC == g_equation || genreC == g_euler) &&
        indexX == GrandeurInconnue) {
      if (GenreParam == ParamGlb) {
        // Constants that the expression reads come first, then the ordinary parameters it reads.
        // If it reads neither, the abscissa stays unknown.
        for (int i = 0; i < NbreGrandeurs && indexX == GrandeurInconnue; ++i)
          if (depend.test(i) && i != indexY && grandeurs[i] && grandeurs[i]->genreG == Constante)
            indexX = static_cast<TcodeGrandeur>(i);
        for (int k = 1; k <= MaxParametres && indexX == GrandeurInconnue; ++k) {
          const int slot = baseIndexParam[rangParam(ParamNormal)] + k;
          if (depend.test(slot)) indexX = static_cast<TcodeGrandeur>(slot);
        }
      } else {
        for (int i = 0; i < NbreGrandeurs && indexX == GrandeurInconnue; ++i)
          if (depend.test(i) && i != indexY && grandeurs[i] && grandeurs[i]->genreG == Variable)
            indexX = static_cast<TcodeGrandeur>(i);
        for (int i = 0; i < NbreGrandeurs && indexX == GrandeurInconnue; ++i)
          if (i != indexY && grandeurs[i] && grandeurs[i]->genreG == Variable)
            indexX = static_cast<TcodeGrandeur>(i);
      }
    }
    // g.
    switch (genreC) {
      case g_fonction: {
        // Implicite is true here when, parameters aside, the expression reads nothing but its
        // abscissa.
        Implicite = dependDans(depend, {indexX});
        // The abscissa may be read indirectly: in y(t)=a*u with u computed from t, the expression
        // holds u but not t. Each such computed variable is handed to ChangementVariable.
        if (indexX != GrandeurInconnue && !depend.test(indexX) && grandeurs[indexX]) {
          Tgrandeur* x = grandeurs[indexX];
          for (int i = 0; i < NbreGrandeurs; ++i) {
            Tgrandeur* v = grandeurs[i];
            if (!depend.test(i) || !v || v == x || v->genreG != Variable ||
                v->fonct.genreC != g_fonction || !v->fonct.calcul)
              continue;
            if (v->fonct.depend.test(indexX)) ChangementVariable(v);
          }
        }
        // The derivative is looked up with respect to quantity 0, so it has a meaning just when
        // that is the abscissa.
        if (indexX != 0 || !grandeurs[0])
          indexYp = GrandeurInconnue;
        else
          indexYp = IndexDerivee(addrY, grandeurs[0], false, false);
        break;
      }
      case g_equation: Implicite = true; break;
      // A first-order equation may read x and y; a second-order one may also read y'.
      case g_diff1: Implicite = dependDans(depend, {indexX, indexY}); break;
      case g_diff2: {
        // Without a known y' the index stays unknown, and the expression is tested against x and y
        // alone.
        const int ip = addrYp ? indexDeGrandeur(addrYp) : GrandeurInconnue;
        indexYp = static_cast<TcodeGrandeur>(ip);
        Implicite = dependDans(depend, {indexX, indexY, ip});
        break;
      }
      case g_euler:
        if (o == -1) Implicite = false;
        break;
      default: erreurApresCompilation(messageSuperposition);
    }
    // h.
    if (GenreParam == ParamGlb && genreC != g_fonction)
      erreurApresCompilation(messageFonctionParam);
    // i.
    if (GenreParam == ParamNormal && genreC == g_fonction && o != -1) {
      // Works on the fresh tree and rewrites it in place, while the text in expression stays as
      // typed.
      detecteInverse(calcul);
      detecteSinusoide();
    }
    // The parameters graph normalises its sinusoids too.
    if (GenreParam == ParamGlb && genreC == g_fonction) detecteSinusoide();
  }
  // 12.
  posErreur += longueurEnTete;
  // Reached after a failed compileF too, as that returns false without throwing.
  SetDependF();
}

// A parameter is fitted through its inverse only when every use of it is as
// a divisor: x/b becomes x*b with b inverted; any other use withdraws it.
void Tmodele::detecteInverse(Pelement e) {
  if (!e) return;
  // Must run once per compiled tree: on a second pass the rewritten x*b would look like a plain
  // product and withdraw b.
  switch (e->TypeElement) {
    case TCodeElement::Operateur: {
      // b is the right operand, the divisor in a division, and c the left one.
      const TcodeGrandeur b = numeroParamElement(e->OperD);
      const TcodeGrandeur c = numeroParamElement(e->OperG);
      if (e->CodeOp == opDivise && b != GrandeurInconnue && parametreInversible[b]) {
        parametreInverse[b] = true;
        e->CodeOp = opFois;
        // In a/b, a is a numerator, which rules out its own inverse.
        if (c != GrandeurInconnue) RetireInversion(c);
        detecteInverse(e->OperG);
        return;
      }
      // Direct operands are withdrawn before the descent, so in x/b+b the sum withdraws b first
      // and x/b keeps its division. In x/b+b*2 the left branch is rewritten before b*2 is met;
      // inversionModifiee then records the change.
      if (b != GrandeurInconnue) RetireInversion(b);
      if (c != GrandeurInconnue) RetireInversion(c);
      detecteInverse(e->OperG);
      detecteInverse(e->OperD);
      return;
    }
    case TCodeElement::Fonction: detecteInverse(e->Operand); return;
    case TCodeElement::IfThenElse:
      detecteInverse(e->positif);
      detecteInverse(e->negatif);
      return;
    case TCodeElement::PieceWise:
      detecteInverse(e->PWthen);
      detecteInverse(e->PWtestElse);
      return;
    case TCodeElement::FonctionGlb: detecteInverse(e->OperandGlb); return;
    default: return;
  }
}

// amplitude*SIN(w*t+phi) or amplitude*COS(...): the numbers of the
// amplitude, phase and period (or frequency) parameters. The keyword is
// found on the upper-cased text; names are read from the text as typed and
// looked up with their case.
void Tmodele::detecteSinusoide() {
  // Trace for "Um*SIN(w*t+phi)" with quantity 0 named t: the keyword is at 2, Um before it is the
  // amplitude, the argument is "w*t+phi", phi after the "+" is the phase and w before "*t" gives
  // the period or frequency.
  IsSinusoide = false;
  const std::u32string texte = utf8::decode(expression);
  // Upper-casing touches ASCII letters alone and keeps the length, so a position found in haut is
  // valid in texte.
  const std::u32string haut = utf8::decode(majusculeAscii(expression));
  std::size_t p = haut.find(U"*SIN(");
  if (p != std::u32string::npos) {
    IsCosinus = false;
  } else {
    p = haut.find(U"*COS(");
    IsCosinus = p != std::u32string::npos;
  }
  if (p != std::u32string::npos && p > 0) {
    Phase = PeriodeOuFrequence = Amplitude = GrandeurInconnue;
    Amplitude = numeroParamNom(GenreParam, utf8::encode(nomAvant(texte, p)));
    if (Amplitude == GrandeurInconnue) return;
    // Argument: up to the matching parenthesis.
    const std::size_t debut = p + 5;
    std::size_t f = debut;
    // Counts open parentheses, so that one nested in the argument does not end it.
    int niveau = 1;
    for (; f < texte.size(); ++f) {
      if (texte[f] == U'(') ++niveau;
      if (texte[f] == U')' && --niveau == 0) break;
    }
    const std::u32string argument = texte.substr(debut, f - debut);
    // The first "+" is preferred to any "-". Without either there is no phase, and the model is
    // not taken as a sinusoid.
    std::size_t signe = argument.find(U'+');
    if (signe == std::u32string::npos) signe = argument.find(U'-');
    if (signe == std::u32string::npos) return;
    Phase = numeroParamNom(GenreParam, utf8::encode(nomApres(argument, signe + 1)));
    if (Phase == GrandeurInconnue) return;
    // Amplitude and phase are enough; the period may remain unknown.
    IsSinusoide = true;
    if (grandeurs[0] && !grandeurs[0]->nom.empty()) {
      const std::u32string t = utf8::decode(grandeurs[0]->nom);
      // These two tests demand whole names: "w*temps" must not match "*t", nor "dt/T" match "t/".
      auto finDeNom = [&](std::size_t q) { return q >= argument.size() || !isCarNom(argument[q]); };
      auto debutDeNom = [&](std::size_t q) { return q == 0 || !isCarNom(argument[q - 1]); };
      // "...w*t"
      for (std::size_t q = argument.find(U'*' + t); q != std::u32string::npos;
           q = argument.find(U'*' + t, q + 1)) {
        if (!finDeNom(q + 1 + t.size())) continue;
        const TcodeGrandeur k = numeroParamNom(GenreParam, utf8::encode(nomAvant(argument, q)));
        // In "2*pi*t/T" the name before "*t" is pi. Unless a parameter bears that name, nothing is
        // stored, and the next loop finds T.
        if (k != GrandeurInconnue) PeriodeOuFrequence = k;
        break;
      }
      // "...t/T"
      for (std::size_t q = argument.find(t + U'/'); q != std::u32string::npos;
           q = argument.find(t + U'/', q + 1)) {
        if (!debutDeNom(q)) continue;
        const TcodeGrandeur k =
            numeroParamNom(GenreParam, utf8::encode(nomApres(argument, q + t.size() + 1)));
        if (k != GrandeurInconnue) PeriodeOuFrequence = k;
        break;
      }
    }
    // Runs after the search in the argument and replaces its answer: the first parameter, other
    // than phase and amplitude, whose name starts with one of these letters is taken.
    const int r = rangParam(GenreParam);
    for (int k = 1; k <= NbreParametres[GenreParam] && k <= MaxParametres; ++k) {
      if (k == Phase || k == Amplitude || !parametres[r][k]) continue;
      const std::u32string nom = utf8::decode(parametres[r][k]->nom);
      if (nom.empty()) continue;
      const char32_t c = nom[0];
      if (c == U'T' || c == U't' || c == U'F' || c == U'f' || c == U'\u03C9' || c == U'\u03A9') {
        PeriodeOuFrequence = static_cast<TcodeGrandeur>(k);
        break;
      }
    }
  }
  // The period often stands as a divisor, as in t/T, and may just have been inverted by
  // detecteInverse. It is withdrawn so that the parameter is fitted as itself.
  if (PeriodeOuFrequence != GrandeurInconnue) RetireInversion(PeriodeOuFrequence);
  if (Phase != GrandeurInconnue) RetireInversion(Phase);
}

// ---- Residuals ---------------------------------------------------------------------------

void Tmodele::CalculResidu(int mC) {
  if (mC < 1 || mC > MaxModeles) return;
  if (!PageCouranteOuRien()) return;
  Tpage& P = *pages[pageCourante];
  TcalculStatistiqueResidu& R = ResiduStat;
  // Both ends belong to the range: 3 to 7 makes 5 points.
  const int debut = P.Debut[mC], fin = P.Fin[mC];
  R.setNbre(fin - debut + 1);
  R.setNbreParam(NbreParamModele);
  // Both counts are set before this test; when they do not allow statistics, the arrays are left
  // alone.
  if (!R.StatOK) return;
  if (!IndexGrandeurValide(indexY) || !grandeurs[indexY]) {
    R.StatOK = false;
    return;
  }
  const Tgrandeur& Y = *grandeurs[indexY];
  const Tgrandeur* X = GrandeurDuDocument(indexX);
  // An uncertainty given as the expression "0" is treated as no uncertainty at all.
  auto incertUtilisable = [](const Tgrandeur& g) {
    return IncertDefinie(g) && RogneBlancs(g.IncertCalcA.expression) != "0";
  };
  R.avecIncertY = incertUtilisable(Y);
  // The deviation along x is found by inverting a straight line, hence the condition on Lineaire.
  R.avecIncertX = X && Lineaire && incertUtilisable(*X);
  double a = 1, b = 1;
  if (R.avecIncertX) {
    auto param = [&](int k) {
      // An unknown parameter number gives NaN, which passes into ResidusX instead of a plausible
      // wrong value.
      return (k >= 1 && k <= MaxParametres) ? P.ValeurParam[ParamNormal][k] : NaN;
    };
    a = param(indexOrigine);
    b = param(indexPente);
  }
  const TVecteur& vy = P.ValeurVar[indexY];
  const TVecteur& theo = P.ValeurTheorique[mC];
  const TVecteur* vx = X ? &P.ValeurVar[indexX] : nullptr;
  const TVecteur& iy = P.IncertVar[indexY];
  const TVecteur* ix = X ? &P.IncertVar[indexX] : nullptr;
  auto lit = [](const TVecteur* v, int i) {
    // Vectors may be absent or shorter than the range; a missing point reads as NaN rather than
    // out of bounds.
    return (v && i >= 0 && static_cast<std::size_t>(i) < v->size()) ? (*v)[i] : NaN;
  };
  const int taille = static_cast<int>(R.Residus.size());
  // i follows the page's points and j the arrays of R, which start at 0 and also bound the loop.
  for (int i = debut, j = 0; i <= fin && j < taille; ++i, ++j) {
    const double y = lit(&vy, i);
    const double x = lit(vx, i);
    R.Residus[j] = y - lit(&theo, i);
    R.X[j] = x;
    if (R.avecIncertY) R.incertitudesY[j] = lit(&iy, i);
    if (R.avecIncertX) {
      R.incertitudesX[j] = lit(ix, i);
      // Horizontal distance to the line y = a + b*x: with a = 1, b = 2 and the point (3.5, 7), the
      // line reaches 7 at x = 3, which leaves 0.5.
      R.ResidusX[j] = x - (y - a) / b;
    }
  }
  R.Calcul();
}

// ---- Chi-square -------------------------------------------------------------------------

bool Tmodele::chi2Permis() const {
  // Relies on addrY and depend, so the model must have been compiled. Parameters are not examined,
  // and a computed quantity without a defined uncertainty is enough to refuse.
  if (!addrY || !IncertDefinie(*addrY)) return false;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    if (!depend.test(i) || !grandeurs[i]) continue;
    const Tgrandeur& g = *grandeurs[i];
    if (IncertDefinie(g)) continue;
    // An experimental quantity given without uncertainty counts as exact.
    if (g.fonct.genreC == g_experimentale && !IncertCalculee(g)) continue;
    return false;
  }
  return true;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// The constant exists for the side effect of its initialiser, which registers RazModeles.
[[maybe_unused]] const bool razEnregistreModeles = EnregistreRaz(RazModeles);
}  // namespace
