/*
 * Turns the current page's variables into the lines of a Python module that defines numpy arrays.
 * LignesModulePython walks the quantities, gives each a valid and unused identifier, and writes
 * the values of experimental variables as lists, while functions appear only as commented
 * expressions. Uncertainties are written as arrays for both kinds. Free text passes through
 * CommentairePython, and EcritLignesPython keeps each entry on one physical line before saving.
 */
#include "exports/exportpython.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/utf8.h"

namespace {

// "np" is not a keyword, but the module uses it as the alias of numpy, and a variable of that name
// would hide it.
const std::set<std::string>& motsClesPython() {
  static const std::set<std::string> m = {
      "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue",
      "def", "del", "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in",
      "is", "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with",
      "yield", "np"};
  return m;
}

// Letters Python takes in identifiers: ASCII letters, the Latin-1 and
// Latin Extended letters, Greek letters (superscript digits, signs and
// symbols are not).
bool lettrePython(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_') return true;
  // The two codes left out are the multiplication and division signs, which sit among the letters.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  // 0x3A2 is an unassigned code inside the Greek capitals.
  if (c >= 0x391 && c <= 0x3C9) return c != 0x3A2;
  return c == 0xB5;
}

// Python reads an identifier in its NFKC form: the letters that this form
// changes (µ into μ, ĳ into ij, ſ into s...) are written changed, so that
// two names kept apart here stay apart for Python. Empty for the others.
std::string_view lettreNFKC(char32_t c) {
  switch (c) {
    case 0xB5: return "\u03BC";
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x13F: return "L\u00B7";
    case 0x140: return "l\u00B7";
    case 0x149: return "\u02BCn";
    case 0x17F: return "s";
    case 0x1C4: return "D\u017D";
    case 0x1C5: return "D\u017E";
    case 0x1C6: return "d\u017E";
    case 0x1C7: return "LJ";
    case 0x1C8: return "Lj";
    case 0x1C9: return "lj";
    case 0x1CA: return "NJ";
    case 0x1CB: return "Nj";
    case 0x1CC: return "nj";
    case 0x1F1: return "DZ";
    case 0x1F2: return "Dz";
    case 0x1F3: return "dz";
    default: return {};
  }
}

// Values 0..n-1 of v as list lines: "<debut>[" then 11 values a line.
void liste(std::vector<std::string>& lignes, const std::string& debut, const double* v, int n,
           std::string (*nombre)(double) = NombrePython) {
  std::string l = debut + "[";
  for (int i = 0; i < n; ++i) {
    l += nombre(v[i]);
    // Leaving before the comma and the line change means that 11 values end on their own line with
    // the bracket. With 12, the first line ends in a comma and the twelfth value stands on the
    // next. No value at all gives "[]".
    if (i == n - 1) break;
    l += ',';
    if (i % 11 == 10) {
      lignes.push_back(l);
      l.clear();
    }
  }
  lignes.push_back(l + "]");
}

}  // namespace

// Control characters, line breaks included, become spaces, so the text cannot leave the comment
// and continue as code. Bytes that do not form valid characters become question marks.
std::string CommentairePython(const std::string& texte) {
  std::string r = "# ";
  std::size_t octet = 0;
  while (octet < texte.size()) {
    const std::size_t avant = octet;
    const char32_t c = utf8::lit(texte, octet);
    const std::string_view car = std::string_view(texte).substr(avant, octet - avant);
    if (car.size() == 1 && c >= 0x80) r += '?';  // a stray byte
    else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) r += ' ';
    else if (!utf8::valide(car)) r += '?';
    else r += car;
  }
  return r;
}

// Builds an identifier character by character: "a b" gives "a_b", "2x" gives "_2x", and an empty
// name gives "_".
std::string NomPython(const std::string& nom) {
  std::string r;
  std::size_t octet = 0;
  while (octet < nom.size()) {
    const std::size_t avant = octet;
    const char32_t c = utf8::lit(nom, octet);
    const bool chiffre = c >= U'0' && c <= U'9';
    // This test comes first because lettrePython also accepts the letters of the table and would
    // copy them unchanged.
    if (const std::string_view l = lettreNFKC(c); !l.empty()) r += l;
    else if (lettrePython(c) || (chiffre && !r.empty())) r += nom.substr(avant, octet - avant);
    else if (chiffre) r += "_" + nom.substr(avant, octet - avant);
    else r += '_';
  }
  if (r.empty()) r = "_";
  // Checked on the finished name, since the replacements can produce a keyword: "aſ" becomes "as",
  // then "as_".
  if (motsClesPython().count(r) > 0) r += '_';
  return r;
}

void LignesListePython(std::vector<std::string>& lignes, const std::string& debut, const double* v, int n) {
  liste(lignes, debut, v, n);
}

void LignesListePythonSimple(std::vector<std::string>& lignes, const std::string& debut, const double* v, int n) {
  liste(lignes, debut, v, n, NombrePythonSimple);
}

std::string NombrePython(double x) {
  // These names rely on the numpy import at the head of the module; Python has no bare literal for
  // them.
  if (std::isnan(x)) return "np.nan";
  if (std::isinf(x)) return x > 0 ? "np.inf" : "-np.inf";
  return FloatToStrPoint(x);
}

// Values that are not finite go back to NombrePython, so both formats write them alike.
std::string NombrePythonSimple(double x) { return std::isfinite(x) ? FloatSimpleToStrPoint(x) : NombrePython(x); }

std::vector<std::string> LignesModulePython() {
  std::vector<std::string> l = {"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", ""};
  const Tpage* p = PageCouranteOuRien();
  // Without a current page the module consists of its heading alone.
  if (!p) return l;
  const int n = p->nmes();
  std::set<std::string> pris;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    if (!g || g->genreG != Variable) continue;
    const TgenreCalcul genre = g->fonct.genreC;
    if (genre != g_experimentale && genre != g_fonction) continue;
    // A name made a Python identifier, kept apart from the names already
    // written.
    std::string N = NomPython(g->nom);
    const std::string base = N;
    // The name with a "u" in front must be free too, as it is kept for the uncertainties. If "ux"
    // is already written, a variable "x" becomes "x_2"; two variables that both give "x" become
    // "x" and "x_2".
    for (int k = 2; pris.count(N) > 0 || pris.count("u" + N) > 0; ++k) N = base + "_" + std::to_string(k);
    pris.insert(N);
    if (N != g->nom) l.push_back(CommentairePython(g->nom + " est nommée " + N + " (nom Python)"));
    if (genre == g_experimentale) {
      if (!g->fonct.expression.empty()) l.push_back(CommentairePython(N + "=" + g->fonct.expression));
      if (!g->nomUnite().empty()) l.push_back(CommentairePython("Unité de " + N + "=" + g->nomUnite()));
      const TVecteur& v = p->ValeurVar[static_cast<std::size_t>(i)];
      // The page's row count limits what is written, and the vector's own size guards against
      // reading past its end.
      const int m = std::min<int>(n, static_cast<int>(v.size()));
      liste(l, N + "List=", v.data(), m);
      l.push_back(N + "=np.array(" + N + "List)");
      l.push_back("");
    } else {
      l.push_back(CommentairePython(N + "=" + g->fonct.expression));
    }
    if (const TVecteur* u = p->incertitude(i)) {
      // Recorded so that a later quantity called, say, "ux" is renamed instead of overwriting the
      // uncertainties of "x".
      pris.insert("u" + N);
      l.push_back("# Incertitudes sur " + N);
      liste(l, "u" + N + "List=", u->data(), std::min<int>(n, static_cast<int>(u->size())));
      l.push_back("u" + N + "=np.array(u" + N + "List)");
      l.push_back("");
    }
  }
  return l;
}

bool ExportePython(const std::string& nom, std::string& erreur) {
  return EcritLignesPython(nom, LignesModulePython(), erreur);
}

bool EcritLignesPython(const std::string& nom, const std::vector<std::string>& lignes, std::string& erreur) {
  std::string texte;
  // Each line is taken by copy because its line breaks are replaced by spaces, leaving the
  // caller's list untouched.
  for (std::string ligne : lignes) {
    std::replace_if(ligne.begin(), ligne.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    texte += ligne + "\n";
  }
  if (EcritFichierAtomique(nom, texte)) return true;
  erreur = "Impossible d'écrire le fichier " + nom;
  return false;
}
