// The modelling flag of the document's state, set through its routine, which
// tells etatDocumentChange (numeric/entrees.h) when the value changed.
#pragma once

// AvecChi2 (modelling/optionsmodele.h): fits weighted by chi2.
void FixeAvecChi2(bool chi2);
