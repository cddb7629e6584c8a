// The document files' flags, each set through its routine, which tells
// etatDocumentChange (numeric/entrees.h) when the value changed.
#pragma once

// ModifFichier (numeric/etatdocument.h): the document changed since it was
// saved. True: a change the update codes do not tell, the revision advances
// (AvanceRevision); false: the document as it stands is the one on disk
// (RevisionEnregistree).
void FixeModifFichier(bool modifie);
// TraceIncertitude (docfiles/ecritkw3.h): uncertainty ellipses drawn.
void FixeTraceIncertitude(bool trace);
// AvecChi2 (docfiles/ecritkw3.h): fits weighted by the uncertainties.
void FixeAvecChi2(bool chi2);
// DispositionFenetres (docfiles/configfenetres.h): the child windows'
// arrangement.
void FixeDispositionFenetres(int disposition);
