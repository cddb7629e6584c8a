/*
 * Sets the document's flags: three setters pass the variable, its new value and its TetatDocument
 * tag to FixeEtatDocument, while FixeModifFichier assigns nothing itself and only calls the
 * revision routines.
 */
#include "docfiles/etatfichier.h"

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "numeric/etatdocument.h"

void FixeModifFichier(bool modifie) {
  if (modifie) AvanceRevision();
  else RevisionEnregistree();
}

void FixeTraceIncertitude(bool trace) {
  FixeEtatDocument(TraceIncertitude, trace, TetatDocument::traceIncertitude);
}

void FixeAvecChi2(bool chi2) { FixeEtatDocument(AvecChi2, chi2, TetatDocument::avecChi2); }

void FixeDispositionFenetres(int disposition) {
  FixeEtatDocument(DispositionFenetres, disposition, TetatDocument::dispositionFenetres);
}
