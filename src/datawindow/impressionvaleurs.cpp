/*
 * Prints the data window in a fixed order: a dated heading, the sheet's lines, the parameter grid
 * and the table of values of the current page. The position y passes through the successive print
 * calls, between ImprDebut and ImprFin.
 */
#include "datawindow/impressionvaleurs.h"

#include <chrono>
#include <ctime>

#include "datawindow/grillesparam.h"
#include "datawindow/tableauvaleurs.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"

namespace {

// Today as a day number of the program's date routines.
double aujourdhui() {
  const auto jours = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day d{jours};
  return JoursDepuis1899(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                         static_cast<int>(static_cast<unsigned>(d.day())));
}

}  // namespace

bool ImprimeValeurs(const std::vector<std::string>& memo, TtableauVariab& tableau, TgrillesParam& grilles) {
  TCurseurAttente attente;
  int y = 0;
  ImprDebut(false, y);
  // ImprFin is called on this path too, so a job that did not open is still closed.
  if (!ImprOuverte()) {
    AfficheErreur(messageTravailNonOuvert);
    ImprFin();
    return false;
  }
  ImprLigne(FormatDateTimeFS("dd/mm/yyyy", aujourdhui()) + "  " + nomFichierDocument, y);
  for (const std::string& l : memo) ImprLigne(l, y);
  // With a single page the parameter grid is left out.
  if (NbrePages > 1 && (NbreConst > 0 || NbreParametres[ParamNormal] > 0)) {
    ImprGrille(grilles.GrilleParam(), y);
  }
  const Tpage* p = PageCouranteOuRien();
  // A table that is too long, or declined by the user, is skipped alone: the rest is still printed
  // and the result is true.
  if (p && p->nmes() >= MaxPointsImpression) {
    AfficheErreur(messageGrandTableau);
  } else if (p && Confirmation(questionImpressionTableau)) {
    tableau.MajGridVariab = true;
    ImprGrille(TableauValeurs({tableau.delta, false}), y);
  }
  ImprFin();
  return true;
}
