// Colouring of a curve's points by an expression of the document's
// quantities (a variable's name is the simplest one): its value at each
// row of the page gives the hue of the point.
#pragma once
#include <string>

#include "document/page.h"

// The expression compiles; false with the compiler's message in erreur.
bool ExpressionCouleurValide(const std::string& expression, std::string& erreur);

// Values of the expression at rows 0..n-1 of page p, NaN where it cannot be
// computed; false (valeurs empty) when it does not compile. The page's
// quantities stay bound for the computations.
bool ValeursCouleurPoint(Tpage& p, const std::string& expression, int n, TVecteur& valeurs);
