/*
 * Turns the compiled tree of a model into text and tells whether a quantity has an uncertainty.
 * One recursive walk writes a readable formula with the parameters replaced by their values,
 * another writes a pgfplots formula in x and gives an empty string when some part cannot be
 * written. Both use the same bracket rules and the same treatment of parameters fitted through
 * their inverse, which are read from the current page. The second half evaluates uncertainty trees
 * and follows the dependencies between quantities, refusing circular definitions. Results depend
 * on global state such as UniteSI, pageCourante and the parameter tables.
 */
#include "document/textemodele.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "numeric/entier.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/latexcar.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"
#include "numeric/utf8.h"
#include "numeric/reels.h"

namespace {


bool estOperateur(const Telement* e) { return e && e->TypeElement == TCodeElement::Operateur; }

// Binding strength of an operator element (comparisons and the others 0).
int priorite(char16_t op) {
  // The result 0 makes a comparison weaker than any arithmetic operator, so it is bracketed when
  // it stands under one.
  switch (op) {
    case opPlus:
    case opMoins: return 1;
    case opFois:
    case opDivise: return 2;
    case opPuissance: return 3;
    default: return 0;
  }
}

// The left operand needs parentheses under op: a weaker operator, any
// operator under a power.
bool parenthesesGauche(char16_t op, const Telement* g) {
  if (!estOperateur(g)) return false;
  // Even a power is bracketed here, because (a^b)^c would otherwise read as a^(b^c).
  if (op == opPuissance) return true;
  // A sum under a product compares 1 < 2 and gets parentheses; a product under a sum compares 2 <
  // 1 and does not.
  return priorite(g->CodeOp) < priorite(op);
}

// The right operand needs parentheses under op: a weaker operator, or one
// as strong under a difference or a quotient.
bool parenthesesDroite(char16_t op, const Telement* d) {
  if (!estOperateur(d)) return false;
  const int pd = priorite(d->CodeOp), p = priorite(op);
  // Equal strength matters only after a minus or a division: a-(b-c) keeps its parentheses, while
  // a+(b-c) can lose them without changing the value.
  return pd < p || (pd == p && (op == opMoins || op == opDivise));
}

std::string entreParentheses(const std::string& s) { return "(" + s + ")"; }

// The written formula of e begins with a minus sign (a quotient is a
// fraction, a power's base starting with one is bracketed).
bool commenceParSigne(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    // elementPi is recognised by its address, not by its value. signbit also catches -0.0, which a
    // test for < 0 would miss.
    case TCodeElement::Nombre: return e != elementPi && std::signbit(e->Valeur);
    case TCodeElement::Fonction: return e->CodeF == TCodeFonction::oppose;
    // A sum, difference or product starts with whatever its left operand starts with, hence the
    // descent on OperG alone.
    case TCodeElement::Operateur:
      return e->CodeOp != opDivise && e->CodeOp != opPuissance && priorite(e->CodeOp) > 0 &&
             commenceParSigne(e->OperG);
    default: return false;
  }
}

// Works on the finished text, so it also sees the minus of a parameter whose value is negative,
// which commenceParSigne cannot know from the tree.
bool commenceParMoins(const std::string& s) { return !s.empty() && s[0] == '-'; }

bool estParametreModele(const Telement* e) {
  return e && e->TypeElement == TCodeElement::Grandeur && e->Pvar &&
         e->Pvar->genreG == ParamNormal;
}

// Number (1..MaxParametres) of the model parameter of element e, 0 when e
// is not one.
int numeroParametre(const Telement* e) {
  // The number is found by comparing addresses with the parameter table; a ParamNormal quantity
  // that is not in that table also gives 0.
  if (!estParametreModele(e)) return 0;
  const auto& table = parametres[rangParam(ParamNormal)];
  for (int k = 1; k <= MaxParametres; ++k)
    if (table[k] == e->Pvar) return k;
  return 0;
}

// Text of the value of a model parameter. One fitted through its inverse
// is bound as 1/value while the models are evaluated (its tree multiplies
// by it) and as its value otherwise: it is written with the value the page
// holds, in the unit of the evaluation, as the divisor the texts show.
std::string valeurParametre(Tgrandeur& g, int k, bool isLatex) {
  // k is tested before it serves as an index, and the page before it is read. Without an inverse
  // fit, a page or a finite stored value, the current value is written as it is.
  if (k < 1 || !parametreInverse[k] || !PageCouranteOuRien() ||
      !std::isfinite(pages[pageCourante]->ValeurParam[ParamNormal][k]))
    return ValeurNum(g, isLatex);
  // ValeurNum reads valeurCourante, so the page's value is lent to g for the call and the old one
  // put back. With 5 on the page, coeffSI 0.001 and UniteSI set, the text is that of 0.005.
  const double garde = g.valeurCourante;
  g.valeurCourante = pages[pageCourante]->ValeurParam[ParamNormal][k] * (UniteSI ? g.coeffSI : 1.0);
  std::string s = ValeurNum(g, isLatex);
  g.valeurCourante = garde;
  return s;
}

// The value of a model parameter in the unit of the evaluation, as the
// curve's formula writes it (one fitted through its inverse as the divisor
// the page holds, as valeurParametre).
double valeurParametreExacte(const Tgrandeur& g, int k) {
  // Falls back under the same conditions as valeurParametre, but returns the unrounded number and
  // leaves g unchanged.
  if (k < 1 || !parametreInverse[k] || !PageCouranteOuRien() ||
      !std::isfinite(pages[pageCourante]->ValeurParam[ParamNormal][k]))
    return g.valeurCourante;
  return pages[pageCourante]->ValeurParam[ParamNormal][k] * (UniteSI ? g.coeffSI : 1.0);
}

std::string nomDe(const Tgrandeur* g) { return g ? g->nom : std::string(); }

// Lowers ASCII letters only; the bytes of accented UTF-8 characters pass through unchanged.
std::string minuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// c must be a digit '0' to '9', since it is used directly as an index; the caller checks this.
std::string exposantChiffre(char c) {
  return std::string(chiffreExposant[static_cast<unsigned char>(c - '0')]);
}

std::string texteEntier(int n) { return std::to_string(n); }

}  // namespace

std::string NombrePgf(double v) {
  // The empty result for NaN or infinity is what makes TexteLatexArbre give up the whole formula.
  if (!std::isfinite(v)) return {};
  std::string t = FloatToStrPoint(v);
  for (char& c : t)
    if (c == 'E') c = 'e';
  return t;
}

bool EstParametreInverse(const Telement* e) {
  const int k = numeroParametre(e);
  // numeroParametre gives 0 for anything but a model parameter, and entry 0 of the table is not in
  // use, hence k > 0.
  return k > 0 && parametreInverse[k];
}

bool OperandeEntoure(char16_t op, const Telement* operande, bool droite) {
  if (!operande) return false;
  switch (op) {
    // The fraction bar separates both operands, and a raised exponent is likewise set apart by its
    // position, so neither needs parentheses.
    case opDivise: return false;
    case opPuissance:
      if (droite) return false;
      // Inverse, square and factorial are functions in the tree but are written like operators, so
      // as the base of a power they need parentheses too.
      return estOperateur(operande) || commenceParSigne(operande) ||
             (operande->TypeElement == TCodeElement::Fonction &&
              (operande->CodeF == TCodeFonction::inverse || operande->CodeF == TCodeFonction::Carre ||
               operande->CodeF == TCodeFonction::CodeFact));
    case opDiffAngle:
    case opAngle:
    case opSommeAngle:
      return estOperateur(operande) && (operande->CodeOp == opPlus || operande->CodeOp == opMoins);
    case opPlus:
    case opMoins:
    case opFois:
      // A signed right operand is bracketed so that two operators never follow each other, as in
      // a-(-b).
      if (droite) return parenthesesDroite(op, operande) || commenceParSigne(operande);
      return parenthesesGauche(op, operande);
    default: return false;
  }
}

// The argument is treated as the right operand of a difference: -(a+b) and -(-a) keep parentheses,
// -a*b goes without.
bool OpposeEntoure(const Telement* argument) {
  return parenthesesDroite(opMoins, argument) || commenceParSigne(argument);
}

// ---- Values and titles -----------------------------------------------------------

std::string ValeurNum(const Tgrandeur& g, bool isLatex) {
  const double v = g.valeurCourante;
  const double u = g.IncertCourante;
  if (!std::isfinite(v)) return isLatex ? FloatToStrPoint(v) : FormatGeneral(v, 7, 1, separateurDecimal);
  // Zero leaves here because the logarithms below need a strictly positive magnitude.
  if (v == 0) return "0";
  const double absV = std::fabs(v);
  int p = 7;
  // The uncertainty sets the number of digits only when it lies between a billionth of the value
  // and the value itself. A zero, negative or NaN uncertainty fails the test and leaves 7 digits.
  if (!std::isnan(u) && u < absV && u * 1e9 > absV) {
    const double q = std::floor(std::log10(absV) - std::floor(std::log10(u)));
    if (std::isfinite(q)) {
      p = tronqueEntier(q);
      // The floor of 3 digits keeps d from going below 0 when m reaches 100.
      if (p < 3) p = 3;
      if (p > 15) p = 15;
    }
  }
  // The exponent is a multiple of 3. For v = 12345 and u = 10, q is floor(4.09 - 1) = 3, so p = 3;
  // e is 3, m is 12.345 and d drops from 2 to 1 decimal.
  const int e = 3 * plancherEntier(std::log10(absV) / 3);
  const double m = v * std::pow(10.0, -e);
  int d = p - 1;
  if (m >= 10) d = p - 2;
  if (m >= 100) d = p - 3;
  if (isLatex) {
    // The LaTeX form uses a decimal point and a plain *10^(e); the other uses the chosen separator
    // and raised digits.
    std::string s = FloatToStrFPoint(m, p, d);
    if (e != 0) s += "*10^(" + texteEntier(e) + ")";
    return s;
  }
  std::string s = FormatFixe(m, p, d, separateurDecimal);
  if (e != 0) s += "\u00B710" + IntToExposant(e);
  return s;
}

std::string TitreAff(const Tgrandeur& g) {
  // The expression replaces the name only if it is not empty, so a quantity without one still gets
  // a title.
  std::string titre = (g.AffSignif && !g.fonct.expression.empty()) ? g.fonct.expression : g.nom;
  if (modeLatex) titre = "$" + StrToLatex(titre) + "$";
  return titre;
}

// ---- Model texts ----------------------------------------------------------------

std::string TexteNumeriqueArbre(const Telement* n) {
  if (!n) return {};
  switch (n->TypeElement) {
    case TCodeElement::Operateur: {
      const char16_t op = n->CodeOp;
      std::string L = TexteNumeriqueArbre(n->OperG);
      // The text is tested as well as the tree: a parameter worth -3 is a plain leaf, yet its
      // square must read (-3)².
      if (parenthesesGauche(op, n->OperG) || (op == opPuissance && commenceParMoins(L)))
        L = entreParentheses(L);
      std::string R = TexteNumeriqueArbre(n->OperD);
      // An exponent gets no parentheses here because the braces or the raised digit below already
      // delimit it.
      if (op != opPuissance && parenthesesDroite(op, n->OperD)) R = entreParentheses(R);
      std::string t;
      switch (op) {
        case opFois: t = L + "\u00B7" + R; break;
        case opPlus: t = commenceParMoins(R) ? L + " " + R : L + " + " + R; break;
        // Two minus signs merge, a - -3 becoming a + 3. Dropping the first character is correct
        // because a sum or difference on the right is already bracketed, so the minus belongs to a
        // single term.
        case opMoins: t = commenceParMoins(R) ? L + " + " + R.substr(1) : L + " - " + R; break;
        case opDivise: t = L + "/" + R; break;
        case opInf: t = L + " < " + R; break;
        case opEgal: t = L + " = " + R; break;
        case opSup: t = L + " > " + R; break;
        case opPuissance:
          // Length is counted in characters, not bytes, so π is one character and takes the form
          // without braces. A single digit becomes a raised one and anything longer goes in
          // braces.
          if (utf8::longueur(R) == 1 && R[0] >= '0' && R[0] <= '9')
            t = L + exposantChiffre(R[0]);
          else if (utf8::longueur(R) == 1)
            t = L + "^" + R;
          else
            t = L + "^{" + R + "}";
          break;
        default: return {};
      }
      // The tree multiplies by such a parameter, bound as 1/value, while R holds the value itself.
      // With 5 on the page, x times the parameter is therefore written x/5.
      if (op == opFois && EstParametreInverse(n->OperD)) t = L + "/" + R;
      return t;
    }
    case TCodeElement::Fonction: {
      const std::string A = entreParentheses(TexteNumeriqueArbre(n->Operand));
      switch (n->CodeF) {
        case TCodeFonction::oppose: return "-" + A;
        case TCodeFonction::inverse: return "1/" + A;
        case TCodeFonction::Carre: return A + std::string(chiffreExposant[2]);
        default: return minuscules(nomFonction[n->CodeF]) + A;
      }
    }
    case TCodeElement::Nombre:
      if (n == elementPi) return "\u03C0";
      return FloatToStrPoint(n->Valeur);
    case TCodeElement::Grandeur:
      if (!n->Pvar) return {};
      if (n->Pvar->genreG == ParamNormal) return valeurParametre(*n->Pvar, numeroParametre(n), false);
      // The global parameters of the parameters graph's models.
      if (n->Pvar->genreG == ParamGlb) return ValeurNum(*n->Pvar, false);
      // Other quantities stay symbolic and appear by name.
      return n->Pvar->nom;
    case TCodeElement::RacineMoinsUn: return "j";
    case TCodeElement::FonctionGlb: {
      const std::string X = nomDe(n->varx), Y = nomDe(n->vary);
      const std::string G = TexteNumeriqueArbre(n->OperandGlb);
      const std::string D = TexteNumeriqueArbre(n->OperandDebut);
      switch (n->CodeFglb) {
        case TCodeFonctionGlb::cCreneau: return "Creneau(" + G + "," + D + ")";
        case TCodeFonctionGlb::cTriangle: return "Triangle(" + G + "," + D + ")";
        case TCodeFonctionGlb::cBitAlea: return "BitAleatoire(" + G + ")";
        case TCodeFonctionGlb::Equation: return G;
        case TCodeFonctionGlb::cDerivee: return "d(" + Y + ")/d(" + X + ")";
        case TCodeFonctionGlb::cPoisson: return "Poisson(" + X + "," + G + ")";
        case TCodeFonctionGlb::cGauss: return "Gauss(" + G + "," + D + ")";
        case TCodeFonctionGlb::cBessel: return "BesselJ(" + D + "," + G + ")";
        case TCodeFonctionGlb::cPhaseModulo: return "PhaseModulo(" + X + "," + G + "," + D + ")";
        default: return {};
      }
    }
    case TCodeElement::Incert:
      if (!n->Pvar || n->Pvar->genreG == ParamNormal) return {};
      return "u(" + n->Pvar->nom + ")";
    default: return {};
  }
}

std::string TexteLatexArbre(const Telement* n, TcodeGrandeur indexX,
                            const std::string& exposantX) {
  // An empty string means that the formula cannot be written, and each level passes it up, so no
  // partial formula comes out.
  if (!n) return {};
  switch (n->TypeElement) {
    case TCodeElement::Operateur: {
      const char16_t op = n->CodeOp;
      if (op != opFois && op != opPlus && op != opMoins && op != opDivise && op != opPuissance)
        return {};
      // x followed by its scale is a product: grouped under a power and
      // after a division.
      auto xMisALEchelle = [&](const Telement* e) {
        // With "*1000" as exposantX, x squared must read (x*1000)^(2) and a/x must read
        // a/(x*1000); without parentheses the scale would escape the power or the division.
        return !exposantX.empty() && e && e->TypeElement == TCodeElement::Grandeur && e->Pvar &&
               e->Pvar->genreG != ParamNormal && indexX < NbreSlots && grandeurs[indexX] == e->Pvar;
      };
      std::string L = TexteLatexArbre(n->OperG, indexX, exposantX);
      if (L.empty()) return {};
      if (parenthesesGauche(op, n->OperG) ||
          (op == opPuissance && (commenceParMoins(L) || xMisALEchelle(n->OperG))))
        L = entreParentheses(L);
      std::string R = TexteLatexArbre(n->OperD, indexX, exposantX);
      if (R.empty()) return {};
      // Exponents are bracketed in all cases, and so is a negative right operand, since unlike
      // TexteNumeriqueArbre this walk does not merge signs.
      if (parenthesesDroite(op, n->OperD) || op == opPuissance || commenceParMoins(R) ||
          (op == opDivise && xMisALEchelle(n->OperD)))
        R = entreParentheses(R);
      // R already holds the divisor, so the product becomes a quotient, as in the readable text.
      if (op == opFois && EstParametreInverse(n->OperD)) return L + "/" + R;
      char c = '+';
      switch (op) {
        case opFois: c = '*'; break;
        case opMoins: c = '-'; break;
        case opDivise: c = '/'; break;
        case opPuissance: c = '^'; break;
        default: break;
      }
      return L + c + R;
    }
    case TCodeElement::Fonction: {
      const std::string interieur = TexteLatexArbre(n->Operand, indexX, exposantX);
      if (interieur.empty()) return {};
      const std::string A = entreParentheses(interieur);
      switch (n->CodeF) {
        case TCodeFonction::oppose: return "-" + A;
        case TCodeFonction::inverse: return "1/" + A;
        case TCodeFonction::Carre: return A + "^2";
        default: break;
      }
      // A function with no name in this table has no written form here, which abandons the
      // formula.
      const std::string nom(nomFonctionPython[n->CodeF]);
      if (nom.empty()) return {};
      // pgfplots trigonometric functions take degrees.
      if (!AngleEnDegre && (n->CodeF == TCodeFonction::sinus || n->CodeF == TCodeFonction::cosinus ||
                            n->CodeF == TCodeFonction::tangente))
        return nom + "(deg" + A + ")";
      return nom + A;
    }
    case TCodeElement::Nombre:
      if (n == elementPi) return "pi";
      return NombrePgf(n->Valeur);
    case TCodeElement::Grandeur: {
      if (!n->Pvar) return {};
      if (n->Pvar->genreG == ParamNormal) return NombrePgf(valeurParametreExacte(*n->Pvar, numeroParametre(n)));
      // A law of the parameters graph: its parameters are the document's own.
      if (n->Pvar->genreG == ParamGlb) return NombrePgf(static_cast<double>(n->Pvar->valeurCourante));
      // The curve has a single variable, so the quantity in slot indexX becomes x with its scale;
      // any other one makes the formula impossible to write.
      if (indexX < NbreSlots && grandeurs[indexX] == n->Pvar) return "x" + exposantX;
      return {};
    }
    case TCodeElement::RacineMoinsUn: return "j";
    default: return {};
  }
}

std::string ExpressionNumeriqueModele(const Telement* calcul, TcodeGrandeur indexY) {
  std::string nom;
  // When slot indexY is empty or out of range, the text simply starts with the equals sign.
  if (indexY < NbreSlots && grandeurs[indexY]) nom = grandeurs[indexY]->nom;
  return nom + "=" + TexteNumeriqueArbre(calcul);
}

// ---- Uncertainties of a quantity -----------------------------------------------

namespace {

// Value of an uncertainty tree; NaN and the message on failure.
double valeurIncertitude(const Tfonction& f) {
  // An evaluation failure becomes NaN plus a message in messageErreurCalcul, so callers need no
  // handler of their own.
  try {
    return CalculElement(f.calcul);
  } catch (const std::exception& ex) {
    messageErreurCalcul = ex.what();
    return NaN;
  }
}

bool incertDefinieChemin(const Tgrandeur& g, std::vector<const Tgrandeur*>& chemin);

// Defined when each quantity it reads has a defined uncertainty; with no dependency the answer is
// true. chemin holds the quantities being explored, from the starting one down to g.
bool incertDefinieCalcul(const Tgrandeur& g, std::vector<const Tgrandeur*>& chemin) {
  const int slot = indexDeGrandeur(&g);
  chemin.push_back(&g);
  bool resultat = true;
  for (std::size_t j = 0; j < g.fonct.depend.size() && resultat; ++j) {
    // depend has 256 bits but grandeurs only 128 slots, hence the second bound.
    if (!g.fonct.depend.test(j) || j >= static_cast<std::size_t>(NbreSlots)) continue;
    const Tgrandeur* q = grandeurs[j];
    if (!q) continue;
    // Catches a quantity that reads itself and two that read each other; longer circles are found
    // through chemin.
    if (q == &g || (slot < GrandeurInconnue && q->fonct.depend.test(static_cast<std::size_t>(slot))))
      resultat = false;
    else if (std::find(chemin.begin(), chemin.end(), q) != chemin.end())
      resultat = false;  // a longer circle of definitions
    else
      resultat = incertDefinieChemin(*q, chemin);
  }
  // Removed on the way back so that a quantity reached by two separate branches is not mistaken
  // for a circle.
  chemin.pop_back();
  return resultat;
}

bool incertDefinieExperimentale(const Tgrandeur& g) {
  const int slot = indexDeGrandeur(&g);
  switch (g.genreG) {
    case Variable: {
      if (slot >= GrandeurInconnue) return false;
      if (pageCourante < 0 || pageCourante > NbrePages || !pages[pageCourante]) return false;
      const Tpage& p = *pages[pageCourante];
      const TVecteur& u = p.IncertVar[slot];
      if (u.empty()) return false;
      // Checks the first 129 rows at most, and no more than the column holds. A single NaN among
      // them makes the uncertainty undefined.
      std::size_t n = p.nmes() > 129 ? 129 : static_cast<std::size_t>(p.nmes() > 0 ? p.nmes() : 0);
      if (n > u.size()) n = u.size();
      for (std::size_t i = 0; i < n; ++i)
        if (std::isnan(u[i])) return false;
      return true;
    }
    case Constante: {
      if (slot >= GrandeurInconnue) return false;
      // One active page with a NaN is enough to refuse; inactive pages are ignored.
      for (int k = 1; k <= NbrePages; ++k)
        if (pages[k] && pages[k]->Active && std::isnan(pages[k]->IncertConst[slot])) return false;
      return true;
    }
    case ConstanteGlb: return !std::isnan(static_cast<double>(g.IncertCourante));
    case ParamGlb:
    case ParamNormal: return true;
    default: return false;
  }
}

bool incertDefinieChemin(const Tgrandeur& g, std::vector<const Tgrandeur*>& chemin) {
  // A typed uncertainty expression settles the matter at once, before dependencies are followed,
  // so it also ends the search along a branch.
  if (!g.IncertCalcA.expression.empty() || !g.IncertCalcB.expression.empty()) return true;
  switch (g.fonct.genreC) {
    case g_experimentale: return incertDefinieExperimentale(g);
    case g_fonction:
    case g_derivee:
    case g_deriveeSeconde: return incertDefinieCalcul(g, chemin);
    default: return false;
  }
}

}  // namespace

void CalculIncertitudeExp(Tgrandeur& g, double& Avaleur) {
  const bool avecA = !g.IncertCalcA.expression.empty();
  const bool avecB = !g.IncertCalcB.expression.empty();
  // With neither expression Avaleur is left as it was, so a value already stored there survives.
  if (!avecA && !avecB) return;
  const double A = avecA ? valeurIncertitude(g.IncertCalcA) : 0.0;
  const double B = avecB ? valeurIncertitude(g.IncertCalcB) : 0.0;
  // The two components add in quadrature: 3 and 4 give 5. A missing one counts as 0, while a
  // failed one is NaN and makes the result NaN.
  Avaleur = std::sqrt(A * A + B * B);
}

void CalculIncertitudeFonct(Tgrandeur& g, double& Avaleur) {
  if (!g.IncertCalcA.calcul) {
    Avaleur = NaN;
    return;
  }
  double v = valeurIncertitude(g.IncertCalcA);
  // Brings an evaluation in SI back to the quantity's own unit: 0.002 with coeffSI 0.001 gives 2.
  if (UniteSI && g.UniteImposee) v /= g.coeffSI;
  Avaleur = v;
}

bool IncertDefinie(const Tgrandeur& g) {
  std::vector<const Tgrandeur*> chemin;
  return incertDefinieChemin(g, chemin);
}

// Looks only at whether an expression is present; evaluating it may still fail.
bool IncertCalculee(const Tgrandeur& g) {
  return !g.IncertCalcA.expression.empty() || !g.IncertCalcB.expression.empty();
}

bool NombreDeLaFeuille(const Tgrandeur& g) {
  // A global constant whose formula reads no other quantity, such as one defined as 9.81.
  return g.genreG == ConstanteGlb && g.fonct.genreC == g_fonction && g.fonct.depend.none();
}

bool IncertitudeTapee(const Tgrandeur& g) {
  // Parameters of all four kinds are excluded first, whatever their kind of computation.
  const bool parametre = g.genreG == ParamNormal || g.genreG == ParamGlb || g.genreG == ParamDiff1 || g.genreG == ParamDiff2;
  return !parametre && !IncertCalculee(g) && (g.fonct.genreC == g_experimentale || NombreDeLaFeuille(g));
}
