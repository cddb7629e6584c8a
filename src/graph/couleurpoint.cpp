/*
 * Turns an expression into one number for each row of a page, from which the point drawing picks a
 * colour. The name of a page variable is served by copying its column; anything else is compiled,
 * the page's constants, parameters and variables are bound, and the result is evaluated row by
 * row. Values that are missing or fail to compute stay NaN, so the result keeps one entry per
 * requested row.
 */
#include "graph/couleurpoint.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>

#include "document/arbre.h"
#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"

namespace {

// Compiles the expression over every quantity of the document.
bool compile(Tfonction& f, const std::string& expression) {
  f.expression = expression;
  TsetGrandeur permis;
  for (int k = 0; k < NbreGrandeurs && k < NbreSlots; ++k) permis.set(static_cast<std::size_t>(k));
  f.depend = permis;
  int pos = 0, lon = 0;
  return !expression.empty() && f.compileF(pos, lon, false, ParamNormal, 0) && f.calcul;
}

}  // namespace

bool ExpressionCouleurValide(const std::string& expression, std::string& erreur) {
  Tfonction f;
  if (compile(f, expression)) return true;
  erreur = messageErreurCompile.empty() ? std::string("Expression vide") : messageErreurCompile;
  return false;
}

bool ValeursCouleurPoint(Tpage& p, const std::string& expression, int n, TVecteur& valeurs) {
  valeurs.clear();
  // A variable of the page: its column.
  const TcodeGrandeur i = IndexNom(expression);
  if (i < NbreSlots && grandeurs[i] && grandeurs[i]->genreG == Variable) {
    const TVecteur& col = p.ValeurVar[static_cast<std::size_t>(i)];
    valeurs.assign(col.begin(), col.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(col.size())));
    // A column shorter than n is padded, so callers can index by any row below n.
    valeurs.resize(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    return true;
  }
  Tfonction f;
  if (!compile(f, expression)) return false;
  p.AffecteConstParam(false);
  p.AffecteVariableP(false);
  valeurs.assign(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
  // Rows from nmes() on keep the NaN set above, and a throwing row leaves the others computed.
  for (int j = 0; j < n && j < p.nmes(); ++j) {
    try {
      AffecteLigne(j);
      valeurs[static_cast<std::size_t>(j)] = CalculElement(f.calcul);
    } catch (const std::exception&) {
      // the point keeps the curve's colour
    }
  }
  return true;
}
