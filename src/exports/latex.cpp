#include "exports/latex.h"

#include <cctype>
#include <chrono>
#include <cmath>

#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/tables.h"
#include "document/textemodele.h"
#include "graph/latexgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/formatregional.h"
#include "numeric/latexcar.h"
#include "numeric/utf8.h"

namespace {

using F = TCodeFonction;
using G = TCodeFonctionGlb;

std::string nom(const Tgrandeur* g) { return g ? StrToLatex(g->nom) : std::string(); }

std::string minuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string operateur(const Telement* e) {
  std::string L = ElementToLatex(e->OperG), R = ElementToLatex(e->OperD);
  const char16_t op = e->CodeOp;
  if (OperandeEntoure(op, e->OperG, false)) L = "(" + L + ")";
  if (OperandeEntoure(op, e->OperD, true)) R = "(" + R + ")";
  switch (op) {
    case opPlus: return L + "+" + R;
    case opMoins: return L + "-" + R;
    case opInf: return L + "<" + R;
    case opEgal: return L + "=" + R;
    case opSup: return L + ">" + R;
    case opFois:
      if (EstParametreInverse(e->OperD)) return "\\frac{" + ElementToLatex(e->OperG) + "}{" + R + "}";
      return L + "\\cdot " + R;
    case opDivise: return "\\frac{" + L + "}{" + R + "}";
    case opPuissance: return L + "^{" + R + "}";
    case opDiffAngle: return L + "-" + R;
    case opSommeAngle: return L + "+" + R;
    case opAngle: return "\\arg(" + L + "+\\jmath" + R + ")";
    default: return {};
  }
}

std::string fonction(const Telement* e) {
  std::string A = ElementToLatex(e->Operand);
  switch (e->CodeF) {
    case F::ArcTangente: case F::Carre: case F::exponentielle: case F::lognep: case F::logdec:
    case F::sinus: case F::cosinus: case F::tangente: case F::sinusCardinal: case F::reelle:
    case F::imaginaire: case F::argument:
      A = A.rfind("\\frac", 0) == 0 ? "\\left(" + A + "\\right)" : "(" + A + ")";
      break;
    default: break;
  }
  switch (e->CodeF) {
    case F::absolue: return "\\| " + A + " \\|";
    case F::echelon: return "\\Upsilon (" + A + ")";
    case F::oppose: return OpposeEntoure(e->Operand) ? "-(" + A + ")" : "-" + A;
    case F::inverse: return "\\frac{1}{" + A + "}";
    case F::ArcTangente: return "\\arctan " + A;
    case F::entier: case F::entierInf: return "\\lfloor {" + A + "} \\rfloor";
    case F::entierSup: return "\\lceil {" + A + "} \\rceil";
    case F::Carre: return A + "^2";
    case F::racine: return "\\sqrt{" + A + "}";
    case F::exponentielle: return "\\exp " + A;
    case F::lognep: return "\\ln " + A;
    case F::logdec: return "\\log " + A;
    case F::sinus: return "\\sin " + A;
    case F::cosinus: return "\\cos " + A;
    case F::tangente: return "\\tan " + A;
    case F::sinusCardinal: return "\\operatorname{sinc} " + A;
    case F::errorFunction: return "\\operatorname{erf}(" + A + ")";
    case F::ArcSinus: return "\\arcsin (" + A + ")";
    case F::arcCosinus: return "\\arccos (" + A + ")";
    case F::CodeGamma: return "\\Gamma (" + A + ")";
    case F::CodeFact: return A + "!";
    case F::CosHyper: return "\\cosh (" + A + ")";
    case F::sinHyper: return "\\sinh (" + A + ")";
    case F::tanHyper: return "\\tanh (" + A + ")";
    case F::ArgTanHyper: return "\\operatorname{atanh} (" + A + ")";
    case F::ArgCosHyper: return "\\operatorname{acosh} (" + A + ")";
    case F::ArgSinHyper: return "\\operatorname{asinh} (" + A + ")";
    case F::reelle: return "\\Re " + A;
    case F::imaginaire: return "\\Im " + A;
    case F::argument: return "\\arg " + A;
    case F::NotFunction: case F::FonctInconnue: return "?";
    default: return minuscules(nomFonction[e->CodeF]) + "(" + A + ")";
  }
}

std::string fonctionGlb(const Telement* e) {
  const std::string X = nom(e->varx), Y = nom(e->vary);
  auto T = [](const Telement* s) { return ElementToLatex(s); };
  const std::string motCle = minuscules(nomFonctionGlb[static_cast<std::size_t>(e->CodeFglb)]);
  switch (e->CodeFglb) {
    case G::Minimum: case G::Position: case G::MoyenneAll: case G::Somme: case G::Efficace:
    case G::Initial: case G::Frequence: case G::cPhase: case G::EcartType: case G::cSurface:
    case G::Maximum:
      return motCle + "(" + X + ")";
    case G::cPente: case G::cOrigine: return motCle + "(" + X + "," + Y + ")";
    case G::cCnp: return "C_{" + T(e->OperandGlb) + "}{" + T(e->OperandDebut) + "}";
    case G::cCreneau: return "Creneau(" + T(e->OperandGlb) + "," + T(e->OperandDebut) + ")";
    case G::cTriangle: return "Triangle(" + T(e->OperandGlb) + "," + T(e->OperandDebut) + ")";
    case G::Equation: return T(e->OperandGlb);
    case G::cDerivee: return "\\frac{ \\mathrm{d} " + Y + "}{ \\mathrm{d} " + X + "}";
    case G::FonctionPage: return "Page";
    case G::IntegraleDefinie: case G::IntegraleMuette:
      return "\\int_{" + T(e->OperandDebut) + "}^{" + T(e->OperandFin) + "}" + T(e->OperandGlb) +
             "\\, \\mathrm{d} " + nom(grandeurs[IndexMuette]);
    case G::cPoisson: return "Poisson(" + X + "," + T(e->OperandGlb) + ")";
    case G::cGauss: return "Gauss(" + T(e->OperandGlb) + "," + T(e->OperandDebut) + ")";
    case G::cBessel: return "BesselJ(" + T(e->OperandDebut) + "," + T(e->OperandGlb) + ")";
    case G::cPeigne: return "Peigne(" + T(e->OperandDebut) + "," + T(e->OperandGlb) + ")";
    case G::cPhaseModulo: return "PhaseModulo(" + X + T(e->OperandGlb) + "," + T(e->OperandDebut) + ")";
    default: return {};
  }
}

std::string morceaux(const Telement* e) {
  std::string r = "\\begin{dcases} ";
  const Telement* p = e;
  while (p && p->TypeElement == TCodeElement::PieceWise) {
    r += ElementToLatex(p->PWtest) + "& " + ElementToLatex(p->PWthen) + "\\\\ ";
    p = p->PWtestElse;
  }
  if (p) r += "\\text{else} & " + ElementToLatex(p) + "\\\\ ";
  return r + "\\end{dcases}";
}

bool lettreAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The line may be cut before position p by "%" and a line end, which TeX
// drops: p starts a character, no blank (the next line's leading blanks
// would be dropped too), and the cut falls in no command's name.
bool coupurePermise(std::string_view l, std::size_t p) {
  const unsigned char c = static_cast<unsigned char>(l[p]);
  if (c == ' ' || (c & 0xC0) == 0x80 || l[p - 1] == '\\') return false;
  if (!lettreAscii(l[p]) || !lettreAscii(l[p - 1])) return true;
  // The commands the export writes have short names: a longer run of
  // letters is text.
  std::size_t d = p - 1;
  while (d > 0 && p - d < 64 && lettreAscii(l[d - 1])) --d;
  return d == 0 || l[d - 1] != '\\';
}

}  // namespace

std::string LignesSourceLatex(std::string_view ligne) {
  // A commented-out line (the title, the author) stays one comment.
  const bool commentaire = !ligne.empty() && ligne[0] == '%';
  std::string r;
  r.reserve(ligne.size() + ligne.size() / LongueurLigneLatex * 2);
  while (ligne.size() > LongueurLigneLatex) {
    // A blank becomes the line end (the same space for TeX), else a "%"
    // cut; the last one of the window, else the first beyond it.
    std::size_t p = 0;
    bool blanc = false;
    for (std::size_t k = LongueurLigneLatex; k > LongueurLigneLatex / 2 && p == 0; --k)
      if (ligne[k] == ' ' && ligne[k - 1] != '\\') p = k, blanc = true;
    for (std::size_t k = LongueurLigneLatex; k > 0 && p == 0; --k)
      if (coupurePermise(ligne, k)) p = k;
    for (std::size_t k = LongueurLigneLatex + 1; k < ligne.size() && p == 0; ++k) {
      if (ligne[k] == ' ' && ligne[k - 1] != '\\') p = k, blanc = true;
      else if (coupurePermise(ligne, k)) p = k;
    }
    if (p == 0) break;
    r.append(ligne.substr(0, p));
    r += blanc ? "\n" : "%\n";
    if (commentaire) r += '%';
    ligne.remove_prefix(blanc ? p + 1 : p);
  }
  r.append(ligne);
  return r;
}

std::string ElementToLatex(const Telement* e) {
  if (!e) return {};
  switch (e->TypeElement) {
    case TCodeElement::Operateur: return operateur(e);
    case TCodeElement::Fonction: return fonction(e);
    case TCodeElement::Nombre: return e == elementPi ? "\\pi" : FloatToStrPoint(e->Valeur);
    case TCodeElement::Grandeur: return nom(e->Pvar);
    case TCodeElement::IfThenElse:
      return " \\textrm{if } " + ElementToLatex(e->test) + " \\quad \\textrm{ then } " +
             ElementToLatex(e->positif) + " \\quad \\textrm{ else } " + ElementToLatex(e->negatif);
    case TCodeElement::PieceWise: return morceaux(e);
    case TCodeElement::RacineMoinsUn: return "\\jmath";
    case TCodeElement::FonctionGlb: return fonctionGlb(e);
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::IncertIndicee:
      return nom(e->Pvariab) + "[" + std::to_string(arrondiEntier(e->Numero)) + "]";
    default: return {};
  }
}

void AjouteEquationLatex(int index) {
  if (index < 0 || index >= NbreSlots || !grandeurs[static_cast<std::size_t>(index)]) return;
  const Tgrandeur& q = *grandeurs[static_cast<std::size_t>(index)];
  const std::string N = nom(&q);
  const std::string H = "\\[ " + N + "=";
  const Telement* racine = q.fonct.calcul;
  const std::string X = racine ? nom(racine->varx) : std::string(), Y = racine ? nom(racine->vary) : std::string();
  const std::string V = NbreGrandeurs > 0 ? nom(grandeurs[0]) : std::string();
  const std::string G = racine ? ElementToLatex(racine->OperandGlb) : std::string();
  switch (q.fonct.genreC) {
    case g_fonction: case g_derivee: case g_equation: case g_filtrage: case g_definitionFiltre:
      AjouteLigneLatex(H + ElementToLatex(racine) + " \\]");
      break;
    case g_deriveeSeconde:
      AjouteLigneLatex(H + "\\frac{ \\mathrm{d} ^2" + Y + "}{ \\mathrm{d} " + X + "^2}" + " \\]");
      break;
    case g_diff1:
      AjouteLigneLatex("\\[ \\frac{ \\mathrm{d} " + N + "}{ \\mathrm{d} " + V + "}=" + G + " \\]");
      break;
    case g_diff2:
      AjouteLigneLatex("\\[ \\frac{ \\mathrm{d} ^2" + N + "}{ \\mathrm{d} " + V + "^2}=" + G + " \\]");
      break;
    case g_integrale:
      AjouteLigneLatex(H + "\\int" + G + "\\, \\mathrm{d} " + X + " \\]");
      break;
    case g_a_affecter: case g_forward: case g_euler: break;
    default:
      // The meaning typed for the quantity, as text within the equation.
      if (!q.fonct.expression.empty()) AjouteLigneLatex(H + "\\text{" + StrToLatexTexte(q.fonct.expression) + "} \\]");
  }
}

void AjouteModeleLatex(const Tmodele& m, bool enCouleur) {
  std::string l = "\\[ ";
  if (enCouleur) l += "{\\color{" + CouleurLatex(m.couleur) + "}";
  l += nom(m.addrY) + "=" + ElementToLatex(m.calcul);
  if (enCouleur) l += "}";
  AjouteLigneLatex(l + " \\]");
}

std::string DateCourte() {
  const auto jours = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day d{jours};
  const double n = JoursDepuis1899(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                                   static_cast<int>(static_cast<unsigned>(d.day())));
  return FormatDateTimeFS(FormatSettings.ShortDateFormat, n);
}

void DebutDocumentLatex(const std::string& titre) { DebutDocumentLatex(titre, NomUtilisateur, DateCourte()); }

void DebutDocumentLatex(const std::string& titre, const std::string& auteur, const std::string& date) {
  RazListeLatex();
  for (const char* l : {"%!TEX encoding = UTF-8 Unicode", "\\documentclass[french]{article}",
                        "\\usepackage[utf8]{inputenc}", "\\usepackage[T1]{fontenc}", "%\\usepackage{fourier}",
                        "%\\usepackage[a4paper,height=25cm,width=16cm]{geometry}", "\\usepackage{enumitem}",
                        "\\usepackage{siunitx}",
                        "%\\sisetup{exponent-product=\\cdot,output-decimal-marker={,},separate-uncertainty}",
                        "\\usepackage[french]{babel}", "\\usepackage{tikz}", "\\usepackage{mathtools}",
                        "\\usepackage{amsmath}", "\\usepackage{longtable}", "\\usepackage{pgfplots}",
                        "\\usetikzlibrary{plotmarks}"})
    AjouteLigneLatex(l);
  // A title typed by the user heads the document; without one, the title
  // block stays there for the user to fill in, commented out.
  const std::string c = titre.empty() ? "%" : "";
  AjouteLigneLatex(c + "\\title{" + StrToLatexTexte(titre) + "}");
  AjouteLigneLatex(c + "\\author{" + StrToLatexTexte(auteur) + "}");
  AjouteLigneLatex(c + "\\date{" + StrToLatexTexte(date) + "}");
  AjouteLigneLatex("\\pgfplotsset{compat=1.18}");
  AjouteLigneLatex("\\begin{document}");
  AjouteLigneLatex(c + "\\maketitle");
}

void FinDocumentLatex() { AjouteLigneLatex("\\end{document}"); }

void AjouteTexteLatex(const std::string& texte) { AjouteLigneLatex(StrToLatexTexte(texte)); }

void AjouteItemLatex(const std::string& texte) { AjouteLigneLatex("\\item " + StrToLatexTexte(texte)); }

void AjouteParagrapheLatex(const std::string& titre) {
  // TeX copies a heading's text several times (and the .aux file holds it
  // on one line): a long title, a page's comment, gives its start to the
  // heading and follows it whole.
  const std::string titreCourt = utf8::abrege(titre, LongueurTitreLatex);
  AjouteLigneLatex("\\paragraph{" + StrToLatexTexte(titreCourt) + "}");
  if (titreCourt != titre) AjouteTexteLatex(titre);
}


namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool NombreAfficheVersLatex(std::string_view c, std::string& latex) {
  std::size_t i = 0;
  std::string m;
  if (i < c.size() && (c[i] == '-' || c[i] == '+')) m += c[i++];
  std::size_t chiffres = 0;
  while (i < c.size() && chiffre(c[i])) m += c[i++], ++chiffres;
  if (i < c.size() && (c[i] == ',' || c[i] == '.')) {
    m += '.';
    ++i;
    while (i < c.size() && chiffre(c[i])) m += c[i++], ++chiffres;
  }
  if (chiffres == 0) return false;
  std::string e;
  if (i < c.size() && (c[i] == 'E' || c[i] == 'e')) {
    ++i;
    if (i < c.size() && (c[i] == '-' || c[i] == '+')) e += c[i++];
    while (i < c.size() && chiffre(c[i])) e += c[i++];
    if (e.empty()) return false;
  } else {
    for (std::string_view fois : {"\u00B7" "10", "\u00D7" "10"})
      if (c.substr(i, fois.size()) == fois) {
        i += fois.size();
        // Superscript sign and digits up to the end.
        for (std::size_t suivant = i; i < c.size(); i = suivant) {
          const char32_t u = utf8::lit(c, suivant);
          if (u == codeExposantMoins || u == codeExposantPlus) e += u == codeExposantMoins ? '-' : '+';
          else if (chiffreDeExposant(u) >= 0) e += static_cast<char>('0' + chiffreDeExposant(u));
          else break;
        }
        if (e.empty()) e = "1";  // "·10": the power one
        break;
      }
  }
  if (i != c.size() || (!e.empty() && !chiffre(e.back()))) return false;
  latex = e.empty() ? m : "\\num{" + m + "e" + e + "}";
  return true;
}

namespace {

// The commands the program writes in its headers (names, units, values with
// their units): siunitx's, its units and prefixes, the commands of the
// characters (Greek letters, signs), and the escapes of the characters TeX
// reads as commands.
bool commandeDuProgramme(std::string_view nom) {
  static constexpr std::string_view connues[] = {
      "SI", "si", "num", "ang", "text", "mbox", "textbackslash", "textasciicircum", "textasciitilde",
      "textperthousand", "S", "cdot", "pm", "leq", "geq", "backslash", "delta", "per", "square", "squared",
      "cubic", "cubed", "percent", "degree", "celsius", "hecto", "kilo", "mega", "giga", "tera", "peta",
      "exa", "zetta", "yotta", "deci", "centi", "milli", "micro", "nano", "pico", "femto", "atto", "zepto",
      "meter", "ampere", "gram", "kelvin", "mol", "candela", "henry", "liter", "farad", "newton", "ohm",
      "siemens", "tesla", "volt", "hertz", "second", "pascal", "joule", "watt", "coulomb", "weber", "lumen",
      "becquerel", "lux", "radian", "bar", "decibel", "hour", "tonne", "astronomicalunit", "day", "minute",
      "angstrom", "year", "Gamma", "Delta", "Theta", "Lambda", "Xi", "Pi", "Sigma", "Phi", "Psi", "Omega",
      "alpha", "beta", "gamma", "epsilon", "zeta", "eta", "theta", "kappa", "lambda", "mu", "nu", "xi",
      "pi", "rho", "sigma", "tau", "phi", "chi", "psi", "omega"};
  for (std::string_view c : connues)
    if (c == nom) return true;
  return CommandeDeCaractere(nom);
}

// A header cell is the program's own LaTeX: only its commands, braces that
// balance, no parameter or comment character, no "^^" (TeX reads ^^5c as a
// backslash) and no control character. Anything else is a text to escape.
bool latexDuProgramme(std::string_view c) {
  int niveau = 0;
  bool math = false;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const unsigned char o = static_cast<unsigned char>(c[i]);
    if (o < 0x20 || o == 0x7F) return false;
    switch (c[i]) {
      case '\\': {
        std::size_t j = i + 1;
        while (j < c.size() && ((c[j] >= 'a' && c[j] <= 'z') || (c[j] >= 'A' && c[j] <= 'Z'))) ++j;
        if (j > i + 1) {
          if (!commandeDuProgramme(c.substr(i + 1, j - i - 1))) return false;
          i = j - 1;
        } else if (j < c.size() && std::string_view("{}$&#%_ ,;!").find(c[j]) != std::string_view::npos) {
          i = j;  // an escaped character
        } else {
          return false;
        }
        break;
      }
      case '{': ++niveau; break;
      case '}':
        if (--niveau < 0) return false;
        break;
      case '$': math = !math; break;
      case '%': case '#': case '&': case '~': return false;
      case '^':
        if (i + 1 < c.size() && c[i + 1] == '^') return false;
        break;
      default: break;
    }
  }
  return niveau == 0 && !math;
}

// A cell of a table: a number in LaTeX's form; in the header rows (names,
// units, written by the program in LaTeX under modeLatex) its own LaTeX as
// it stands (math between $, siunitx's macros), a unit written with
// siunitx's macros (\meter, \milli\second) inside \si{}; any other text,
// and every text of the rows below (the document's texts), escaped.
std::string celluleLatex(const std::string& c, bool enTete) {
  std::string n;
  if (NombreAfficheVersLatex(c, n)) return n;
  // A unit's power ("m^{2}") is the program's LaTeX too.
  const bool latex = c.find_first_of("\\$") != std::string::npos || c.find("^{") != std::string::npos;
  if (!enTete || !latex || !latexDuProgramme(c)) return StrToLatexTexte(c);
  if (c.find('$') != std::string::npos) return c;
  // A macro that stands for itself (\textasciicircum is no \text).
  for (const std::string_view m : {"\\SI", "\\si", "\\num", "\\text", "\\ang"})
    for (std::size_t p = c.find(m); p != std::string::npos; p = c.find(m, p + 1))
      if (p + m.size() == c.size() || !std::isalpha(static_cast<unsigned char>(c[p + m.size()]))) return c;
  return "\\si{" + c + "}";
}
}  // namespace

void AjouteTableauLatex(const TgrilleTexte& grille, int lignesEnTete) {
  // A table without a column or a row is no table to LaTeX ("{|}" stops
  // pdflatex): left out.
  if (grille.ColCount() <= 0 || grille.RowCount() <= 0) return;
  AjouteLigneLatex("");
  // A table taller than a page is a longtable, cut between pages with its
  // heading rows repeated: one tabular box of thousands of rows exceeds
  // TeX's memory.
  const bool longue = grille.RowCount() > LignesTableauLatexMax;
  const std::string environnement = longue ? "longtable" : "tabular";
  std::string entete = "\\begin{" + environnement + "}{";
  for (int c = 0; c < grille.ColCount(); ++c) entete += "|c";
  AjouteLigneLatex(entete + "|}");
  for (int r = 0; r < grille.RowCount(); ++r) {
    std::string l;
    for (int c = 0; c < grille.ColCount(); ++c) l += (c > 0 ? " & " : "") + celluleLatex(grille.Cells(c, r), r < lignesEnTete);
    AjouteLigneLatex(l + "\\\\");
    if (longue && r + 1 == std::min(lignesEnTete, grille.RowCount())) AjouteLigneLatex("\\endhead");
  }
  AjouteLigneLatex("\\end{" + environnement + "}");
}

bool SauveDocumentLatex(const std::string& nomFichier, std::string& erreur) {
  std::string texte;
  for (const std::string& l : ListeLatex) texte += LignesSourceLatex(l) + "\n";
  if (EcritFichierAtomique(nomFichier, texte)) return true;
  erreur = "Impossible d'écrire le fichier " + nomFichier;
  return false;
}
