/*
 * Keeps the fits' uncertainty weighting flag, AvecChi2, in the document state.
 */
#include "modelling/etatmodele.h"

#include "modelling/optionsmodele.h"
#include "numeric/etatdocument.h"

void FixeAvecChi2(bool chi2) { FixeEtatDocument(AvecChi2, chi2, TetatDocument::avecChi2); }
