/*
 * Converts formulas between the document's form and the box's. The separator is handled on the
 * core's strings; enQt and enStd make the crossing to and from QString.
 */
#include "numeric/ui/formuleqt.h"

#include <QStringList>

#include "numeric/litnombre.h"
#include "numeric/ui/chaineqt.h"

QString FormuleQt(const std::string& formule, char sep) { return enQt(FormuleAffichee(formule, sep)); }

std::string FormuleDe(const QString& texte, char sep) { return FormuleSaisie(enStd(texte), sep); }

QString FormulesQt(const std::vector<std::string>& lignes, char sep) {
  QStringList l;
  for (const std::string& s : lignes) l << FormuleQt(s, sep);
  return l.join('\n');
}

std::vector<std::string> FormulesDe(const QString& texte, char sep) {
  std::vector<std::string> l;
  // Empty parts are kept: an empty text gives one entry.
  for (const QString& s : texte.split('\n')) l.push_back(FormuleDe(s, sep));
  return l;
}
