#include "acquisition/transfertcarte.h"

#include "docfiles/echange.h"
#include "document/tables.h"
#include "import/contrat.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"

bool TransfertTableCarte(const std::vector<std::string>& lignes, int mode, bool& nouveauDocument,
                         std::string& erreur) {
  erreur.clear();
  nouveauDocument = pageCourante == 0;
  // Names, units and at least one point.
  if (lignes.size() < 5) {
    erreur = "Pas de points à transférer";
    return false;
  }
  FormDDE.donnees = TlignesTableau(lignes);
  bool ok = false;
  if (!nouveauDocument) {
    const int avant = NbrePages;
    FormDDE.AjouteDonnees();
    ok = NbrePages > avant || pageCourante == 0;
  } else {
    erreurLecture.clear();
    ok = FormDDE.ImporteDonnees();
  }
  FormDDE.donnees.clear();
  if (!ok) {
    erreur = erreurLecture.empty() ? std::string(messageFormatFichierIncorrect) : erreurLecture;
    return false;
  }
  ModeAcquisition = static_cast<std::uint8_t>(mode);
  return true;
}
