#include "acquisition/transfertcarte.h"

#include "docfiles/echange.h"
#include "document/tables.h"
#include "import/contrat.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"

namespace {

// The columns of the table (its names line).
std::vector<std::string> nomsColonnes(const std::vector<std::string>& lignes) {
  std::vector<std::string> table;
  std::vector<std::string_view> champs;
  DecoupeChamps(lignes[2], '\t', champs);
  for (std::string_view c : champs)
    if (!c.empty()) table.emplace_back(c);
  return table;
}

}  // namespace

bool TransfertTableCarte(const std::vector<std::string>& lignes, int mode, bool& nouveauDocument,
                         std::string& erreur) {
  erreur.clear();
  nouveauDocument = false;
  // Names, units and at least one point: a table of lines that are not
  // numbers (a board that sent only noise) makes no page.
  bool points = false;
  for (std::size_t i = 4; i < lignes.size() && !points; ++i) points = isLigneNumerique(lignes[i]);
  if (!points) {
    erreur = "Pas de points à transférer";
    return false;
  }
  // Pages of other quantities are not added to the open document unasked:
  // the user adds them anyway, opens the table as a new document or gives up.
  const std::vector<std::string> table = nomsColonnes(lignes);
  switch (TransfereTableAcquisition(lignes, table, table != NomsVariablesDocument())) {
    case TtransfertTable::ajoutee: break;
    case TtransfertTable::nouveauDocument: nouveauDocument = true; break;
    case TtransfertTable::abandon: return false;  // the points stay, nothing to say
    case TtransfertTable::echec:
      erreur = erreurLecture.empty() ? std::string(messageFormatFichierIncorrect) : erreurLecture;
      return false;
  }
  FixeModeAcquisition(static_cast<std::uint8_t>(mode));
  return true;
}
