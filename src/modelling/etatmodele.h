// The modelling flag of the document's state: the fits' weighting by the
// uncertainties (AvecChi2) is a choice kept with the document, set through
// FixeAvecChi2 with the document files' flags.
#pragma once
#include "docfiles/etatfichier.h"
