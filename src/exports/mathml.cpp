/*
 * Turns expression trees, quantity definitions and models into presentation MathML, and gathers
 * them in an HTML page written to a temporary folder. ElementMathML picks a helper by node type,
 * and the helpers call it back for their operands, so a tree becomes one string from the leaves
 * up. The page grows as lines in the shared pageMathML: DebutPageMathML replaces its content, the
 * Ajoute functions append, FinPageMathML closes the body and SauvePageMathML writes the result.
 * AfficheMathML runs that sequence and returns the path, or an empty string with the reason in
 * erreur.
 */
#include "exports/mathml.h"

#include <unistd.h>

#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"
#include "numeric/utf8.h"

// Lines are held without their line end, which SauvePageMathML adds. The content stays after
// saving, until the next DebutPageMathML or razPageMathML.
std::vector<std::string> pageMathML;

namespace {

void razPageMathML() { pageMathML.clear(); }
// The initialiser is there for its effect: it hands razPageMathML to EnregistreRaz during static
// initialisation. Being defined after pageMathML, it runs once the vector is constructed.
[[maybe_unused]] const bool razEnregistreMathml = EnregistreRaz(razPageMathML);

using F = TCodeFonction;
using G = TCodeFonctionGlb;

// Joined around an operand, these make sibling elements rather than a single one, hence the calls
// to groupe wherever a parent element counts its children.
const std::string ouvre = "<m:mo>(</m:mo>", ferme = "<m:mo>)</m:mo>";

// Lowers ASCII letters alone; the bytes of a multi-byte UTF-8 character are outside 'A' to 'Z' and
// pass unchanged.
std::string minuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A null quantity gives an empty string, so callers can pass varx or vary without testing them.
std::string nom(const Tgrandeur* g) { return g ? NomMathML(g->nom) : std::string(); }

// True when s is one element: its first tag is closed at its very end.
bool unElement(std::string_view s) {
  if (s.size() < 2 || s[0] != '<' || s[1] == '/') return false;
  int profondeur = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') {
      if (profondeur == 0) return false;  // text outside any element
      continue;
    }
    // This search also protects the reads of s[i + 1] and s[f - 1] below: a '<' with no '>' after
    // it has already returned.
    const std::size_t f = s.find('>', i);
    if (f == std::string_view::npos) return false;
    // A closing tag lowers the depth, an opening one raises it, and a self-closing one leaves it
    // as it is.
    if (s[i + 1] == '/') --profondeur;
    else if (s[f - 1] != '/') ++profondeur;
    // Back at depth 0 before the end means that a sibling follows. "<m:mi>x</m:mi><m:mo>=</m:mo>"
    // stops here at the first closing tag.
    if (profondeur == 0 && f + 1 < s.size()) return false;
    i = f;
  }
  return true;
}

// One child of a fraction, power, root or script: what is several elements
// (a function and its brackets, a bracketed operand, an indexed name) is
// grouped, or the layout would take its first element alone.
std::string groupe(const std::string& s) { return unElement(s) ? s : "<m:mrow>" + s + "</m:mrow>"; }

// Renders both operands first, then brackets them where OperandeEntoure asks for it, its last
// argument telling the right operand from the left. The bracketed left operand is three siblings,
// the right one a single mfenced.
std::string operateur(const Telement* e) {
  std::string L = ElementMathML(e->OperG), R = ElementMathML(e->OperD);
  const char16_t op = e->CodeOp;
  if (OperandeEntoure(op, e->OperG, false)) L = ouvre + L + ferme;
  if (OperandeEntoure(op, e->OperD, true)) R = "<m:mfenced>" + R + "</m:mfenced>";
  switch (op) {
    case opDiffAngle: return "arg(" + L + "<m:mo>-</m:mo><m:mi>&ImaginaryI;</m:mi>" + R + ")";
    case opAngle: return "<m:mi type='function'>arg</m:mi>(" + L + "+<m:mi>&ImaginaryI;</m:mi>" + R + ")";
    case opSommeAngle: return "arg(" + L + "<m:mo>+</m:mo><m:mi>&ImaginaryI;</m:mi>" + R + ")";
    // In the fraction, the numerator is rendered again from OperG instead of using L, which may
    // carry brackets that the fraction bar makes needless.
    case opFois:
      // A parameter fitted through its inverse divides.
      if (EstParametreInverse(e->OperD))
        return "<m:mfrac>" + groupe(ElementMathML(e->OperG)) + groupe(R) + "</m:mfrac>";
      return "<m:mrow>" + L + "<m:mo>&#x00B7;</m:mo>" + R + "</m:mrow>";
    case opPlus: return "<m:mrow>" + L + "<m:mo>+</m:mo>" + R + "</m:mrow>";
    case opMoins: return "<m:mrow>" + L + "<m:mo>-</m:mo>" + R + "</m:mrow>";
    case opEgal: return "<m:mrow>" + L + "<m:mo>=</m:mo>" + R + "</m:mrow>";
    // mfrac takes exactly two children, so each side is reduced to one element.
    case opDivise: return "<m:mfrac>" + groupe(L) + groupe(R) + "</m:mfrac>";
    // The comparison signs are written as entities: a bare '<' would be read as the start of a
    // tag, by the browser and by unElement alike.
    case opInf: return "<m:mrow>" + L + "<m:mo>&lt;</m:mo>" + R + "</m:mrow>";
    case opSup: return "<m:mrow>" + L + "<m:mo>&gt;</m:mo>" + R + "</m:mrow>";
    // Base and exponent one child each: a bracketed base is three.
    case opPuissance: return "<m:msup><m:mrow>" + L + "</m:mrow><m:mrow>" + R + "</m:mrow></m:msup>";
    default: return {};
  }
}

// The operand is bracketed where the notation does not delimit it. Bars, a fraction or a root sign
// already do, so those cases use X bare.
std::string fonction(const Telement* e) {
  const std::string X = ElementMathML(e->Operand);
  const std::string Xentoure = ouvre + X + ferme;
  switch (e->CodeF) {
    case F::absolue: return "<m:mo>|</m:mo>" + X + "<m:mo>|</m:mo>";
    case F::echelon: return "<m:mo>&#933;</m:mo>" + ouvre + X + ferme;
    case F::oppose: return "<m:mrow><m:mo>-</m:mo>" + (OpposeEntoure(e->Operand) ? Xentoure : X) + "</m:mrow>";
    case F::inverse: return "<m:mfrac><m:mn>1</m:mn>" + groupe(X) + "</m:mfrac>";
    // Asks the same question as a base under opPuissance, so that a square and a written power
    // bracket their operand alike.
    case F::Carre:
      return "<m:msup><m:mrow>" + (OperandeEntoure(opPuissance, e->Operand, false) ? Xentoure : X) +
             "</m:mrow><m:mn>2</m:mn></m:msup>";
    case F::racine: return "<m:msqrt><m:mrow>" + X + "</m:mrow></m:msqrt>";
    case F::CodeGamma: return "<m:mo>&#915;</m:mo>" + ouvre + X + ferme;
    default:
      return "<m:mi type='function'>" + minuscules(nomFonction[e->CodeF]) + "</m:mi>" + ouvre + X + ferme;
  }
}

// All the parts are rendered before the switch, whichever the function uses; an absent one is an
// empty string, since nom and ElementMathML accept null.
std::string fonctionGlb(const Telement* e) {
  const std::string X = nom(e->varx), Y = nom(e->vary);
  const std::string A = ElementMathML(e->OperandGlb), B = ElementMathML(e->OperandDebut),
                    C = ElementMathML(e->OperandFin);
  const std::string motCle = minuscules(nomFonctionGlb[static_cast<std::size_t>(e->CodeFglb)]);
  switch (e->CodeFglb) {
    case G::Minimum: case G::Position: case G::Moyenne: case G::MoyenneAll: case G::Somme: case G::Efficace:
    case G::Initial: case G::Frequence: case G::cPhase: case G::EcartType: case G::RetardCorr: case G::Maximum:
      return motCle + ouvre + X + ferme;
    case G::cPente: case G::cOrigine: return motCle + ouvre + X + "," + Y + ferme;
    // vary is the numerator and varx the denominator: dY/dX.
    case G::cDerivee:
      return "<m:mfrac><m:mrow><m:mo>d</m:mo>" + Y + "</m:mrow> <m:mrow><m:mo>d</m:mo>" + X + "</m:mrow></m:mfrac>";
    // msubsup reads its children as base, subscript, superscript, so OperandDebut goes below and
    // OperandGlb above.
    case G::cCnp: return "<m:msubsup><m:mi>C</m:mi>" + groupe(B) + groupe(A) + "</m:msubsup>";
    case G::cCreneau: return "Creneau" + ouvre + A + "," + B + ferme;
    case G::cTriangle: return "Triangle" + ouvre + A + "," + B + ferme;
    case G::cGauss: return "Gauss" + ouvre + A + "," + B + ferme;
    case G::cPoisson: return "Poisson" + ouvre + X + "," + A + ferme;
    case G::cBessel: return "BesselJ" + ouvre + B + "," + A + ferme;
    case G::cPeigne: return "Peigne" + ouvre + B + "," + A + ferme;
    case G::cPhaseModulo: return "PhaseModulo" + ouvre + X + A + "," + B + ferme;
    case G::Equation: return A;
    case G::FonctionPage: return "Page";
    // OperandDebut is the lower bound and OperandFin the upper one. The variable after the d is
    // the quantity in the shared slot IndexMuette, not varx.
    case G::IntegraleDefinie: case G::IntegraleMuette:
      return "<m:msubsup><m:mo>&int;</m:mo>" + groupe(B) + groupe(C) + "</m:msubsup>" + A + "<m:mrow><m:mo>d</m:mo>" +
             nom(grandeurs[IndexMuette]) + "</m:mrow>";
    default: return {};
  }
}

// Follows the PWtestElse chain, one table row per tested piece, with the test in the first column
// and the value in the second. The first node that is not a PieceWise is the final value: two
// tested pieces followed by 0 give three rows, the last marked "else". A chain ending in null has
// no such row.
std::string morceaux(const Telement* e) {
  std::string r = "<m:mo>{</m:mo><m:mrow><m:mtable>";
  const Telement* p = e;
  while (p && p->TypeElement == TCodeElement::PieceWise) {
    // A piece without a test only leads to the "else" value.
    if (!p->PWtest) {
      p = p->PWtestElse;
      continue;
    }
    r += "<m:mtr><m:mtd>" + ElementMathML(p->PWtest) + "</m:mtd><m:mtd>" + ElementMathML(p->PWthen) +
         "</m:mtd></m:mtr>";
    p = p->PWtestElse;
  }
  if (p) r += "<m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd>" + ElementMathML(p) + "</m:mtd></m:mtr>";
  return r + "</m:mtable></m:mrow>";
}

// The right-hand side of a differential equation or of an integral: the
// global function's main operand.
const Telement* operandeGlb(const Telement* e) {
  // Any other node, null included, is returned as it is.
  return e && e->TypeElement == TCodeElement::FonctionGlb ? e->OperandGlb : e;
}

}  // namespace

std::string CaractereMathML(char32_t c) {
  switch (c) {
    // These three letters are sent as other symbol code points than their own, which is why they
    // are missing from grec below.
    case U'κ': return "&#1008;";
    case U'ρ': return "&#1009;";
    case U'φ': return "&#981;";
    // Markup characters become entities, so that one in a quantity's name is shown rather than
    // parsed.
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'⁺': return "+";
    case U'⁻': return "-";
    case U'⁰': return "0";
    case U'¹': return "1";
    case U'²': return "2";
    case U'³': return "3";
    default: break;
  }
  // Superscripts 4 to 9 are contiguous in Unicode, so an offset is enough: '⁷' is 3 after '⁴' and
  // gives '7'. The superscripts 0 to 3 lie elsewhere and have their own cases above.
  if (c >= U'⁴' && c <= U'⁹') return std::string(1, static_cast<char>('4' + (c - U'⁴')));
  static const std::u32string grec = U"αβγδεζηθλμνξπστχψωΓΔΘΛΞΠΣΥΦΨΩ";
  // A decimal character reference: α, U+03B1, gives "&#945;".
  if (grec.find(c) != std::u32string::npos) return "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
  return utf8::encode(c);
}

std::string NomMathML(const std::string& n) {
  // MathML sets a one-character mi in italic by default and a longer one upright, so longer names
  // ask for italic. The length is not taken in bytes, as a Greek letter has two in UTF-8.
  std::string r = utf8::longueur(n) == 1 ? "<m:mi>" : "<m:mi mathvariant='italic'>";
  for (char32_t c : utf8::decode(n)) r += CaractereMathML(c);
  return r + "</m:mi>";
}

// The entry point of the recursion. A null node or an unhandled type gives an empty string, so
// callers need not test optional subtrees.
std::string ElementMathML(const Telement* e) {
  if (!e) return {};
  switch (e->TypeElement) {
    case TCodeElement::Operateur: return operateur(e);
    case TCodeElement::Fonction: return fonction(e);
    // Pi is recognised by the address of its shared node, not by value: another number node
    // holding 3.14159 is written in digits.
    case TCodeElement::Nombre: return e == elementPi ? "<m:mi>&#960;</m:mi>" : "<m:mn>" + FloatToStrPoint(e->Valeur) + "</m:mn>";
    case TCodeElement::Grandeur: return nom(e->Pvar);
    case TCodeElement::IfThenElse:
      return "<m:mtext mathvariant='bold'> &ThickSpace; if &ThickSpace; </m:mtext>" + ElementMathML(e->test) +
             "<m:mtext mathvariant='bold'>,&ThickSpace; then &ThickSpace; </m:mtext>" + ElementMathML(e->positif) +
             "<m:mtext mathvariant='bold'>,&ThickSpace; else &ThickSpace;</m:mtext>" + ElementMathML(e->negatif);
    case TCodeElement::PieceWise: return morceaux(e);
    case TCodeElement::RacineMoinsUn: return "<m:mi>&ImaginaryI;</m:mi>";
    case TCodeElement::FonctionGlb: return fonctionGlb(e);
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::IncertIndicee:
      return nom(e->Pvariab) + "<m:mfenced><m:mn>" + std::to_string(arrondiEntier(e->Numero)) +
             "</m:mn></m:mfenced>";
    default: return {};
  }
}

// The assignment discards any earlier page, so this must come before the Ajoute functions. The
// xmlns:m attribute declares the prefix carried by the MathML elements built here.
void DebutPageMathML(const std::string& titre) {
  pageMathML = {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">",
                "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" lang=\"en\">",
                "<head>",
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
                "<title>" + titre + "</title>",
                "<OBJECT ID=MathPlayer CLASSID=\"clsid:32F66A20-7614-11D4-BD11-00104BD3F987\" title=\"MathPlayer\">"
                "<img alt=\"\" src=\"\" longdesc=\"https://www.dessci.com/en/products/mathplayer/\"></OBJECT>",
                "<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>",
                "<script language=\"javascript\">",
                "<!--",
                "function IsMPInstalled()",
                "{",
                "  try {",
                "    var oMP = new ActiveXObject(\"MathPlayer.Factory.1\");",
                "    return true;",
                "  }",
                "  catch(e) {",
                "    return false;",
                "  }",
                "}",
                "-->",
                "</script>",
                "</head>",
                "<body>"};
}

void AjouteTitreMathML(const std::string& titre) { pageMathML.push_back("<p><b>" + titre + "</b></p>"); }

void AjouteEquationMathML(int index) {
  // An index out of range or an empty slot adds nothing, not even the line break that ends the
  // other cases.
  if (index < 0 || index >= NbreSlots || !grandeurs[static_cast<std::size_t>(index)]) return;
  const Tgrandeur& q = *grandeurs[static_cast<std::size_t>(index)];
  const std::string S = "<m:math display='block'><m:semantics>" + NomMathML(q.nom);
  const std::string E = "</m:semantics></m:math>";
  const Telement* racine = q.fonct.calcul;
  switch (q.fonct.genreC) {
    case g_fonction: case g_derivee: case g_equation: case g_filtrage: case g_definitionFiltre:
      pageMathML.push_back(S + "<m:mo>=</m:mo>" + ElementMathML(racine) + E);
      break;
    // The order of the equation is shown by the prime after the name, one here and two for
    // g_diff2; the right-hand side is the main operand taken out by operandeGlb.
    case g_diff1:
      pageMathML.push_back(S + "<m:mi>&#x2032;</m:mi><m:mo>=</m:mo>" + ElementMathML(operandeGlb(racine)) + E);
      break;
    case g_diff2:
      pageMathML.push_back(S + "<m:mi>&#x2033;</m:mi><m:mo>=</m:mo>" + ElementMathML(operandeGlb(racine)) + E);
      break;
    // Unlike the definite integral in fonctionGlb, this one has no bounds, and its variable is the
    // varx of the root node. The root is tested because it is dereferenced here.
    case g_integrale:
      pageMathML.push_back(S + "<m:mo>=</m:mo><m:mo>&int;</m:mo>" + ElementMathML(operandeGlb(racine)) +
                           "<m:mrow><m:mo>d</m:mo>" + (racine ? nom(racine->varx) : std::string()) + "</m:mrow>" + E);
      break;
    case g_a_affecter: case g_forward: case g_euler: break;
    // The remaining kinds, g_deriveeSeconde among them, are written only if the quantity has an
    // expression text, though what is shown comes from the tree.
    default:
      if (!q.fonct.expression.empty())
        pageMathML.push_back(S + "<m:mo>=</m:mo><m:mtext>" + ElementMathML(racine) + "</m:mtext>" + E);
  }
  pageMathML.push_back("<br/>");
}

void AjouteModeleMathML(const Tmodele& m) {
  pageMathML.push_back("<m:math display='block'> <m:semantics>" + nom(m.addrY) + "<m:mo>=</m:mo>" +
                       ElementMathML(m.calcul) + "</m:semantics></m:math>");
}

void FinPageMathML() { pageMathML.push_back("</body>"); }

// Joins the lines and hands them over in a single write. erreur is set on failure and left
// untouched on success.
bool SauvePageMathML(const std::string& nomFichier, std::string& erreur) {
  std::string t;
  for (const std::string& l : pageMathML) t += l + "\n";
  if (EcritFichierAtomique(nomFichier, t)) return true;
  erreur = "Impossible d'écrire le fichier " + nomFichier;
  return false;
}

// The name is constant within a process, so a new display replaces the previous page of the same
// copy: process 4321 keeps writing essai-4321.html.
std::string NomPageMathML() { return "essai-" + std::to_string(::getpid()) + ".html"; }

std::string AfficheMathML(std::string& erreur) {
  DebutPageMathML("Korvanel");
  AjouteTitreMathML("Grandeurs");
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    if (!g) continue;
    // Kinds that are not calculated from a definition are dropped here, before
    // AjouteEquationMathML could add an empty line break for them.
    switch (g->fonct.genreC) {
      case g_fonction: case g_derivee: case g_deriveeSeconde: case g_equation: case g_diff1: case g_diff2:
      case g_filtrage: case g_definitionFiltre: case g_integrale:
        AjouteEquationMathML(i);
        break;
      default: break;
    }
  }
  // The heading appears only when there is a model of either sort. Both tables are numbered from
  // 1, and a null entry is skipped.
  if (NbreModele + NbreModeleSimulation > 0) {
    AjouteTitreMathML("Modélisation");
    for (int m = 1; m <= NbreModele; ++m)
      if (modeles[static_cast<std::size_t>(m)]) AjouteModeleMathML(*modeles[static_cast<std::size_t>(m)]);
    for (int m = 1; m <= NbreModeleSimulation; ++m)
      if (modelesSimulation[static_cast<std::size_t>(m)])
        AjouteModeleMathML(*modelesSimulation[static_cast<std::size_t>(m)]);
  }
  FinPageMathML();
  const std::string dossier = RepertoireTempPrive();
  if (dossier.empty()) {
    erreur = "Répertoire temporaire inaccessible";
    return {};
  }
  // The folder is the user's, shared by every copy running: each writes its
  // own page.
  const std::string nomFichier = JoinChemin(dossier, NomPageMathML());
  if (!SauvePageMathML(nomFichier, erreur)) return {};
  return nomFichier;
}
