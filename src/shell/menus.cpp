/*
 * Computes the state of the main window's menus from the document globals: pages, current page,
 * constants, variables, ModeAcquisition and the group folder. EtatMenus covers the items and
 * buttons of the main window, EtatMenuPage the page menu. Each call starts from a fresh struct and
 * fills it by value, so nothing is remembered between calls and a caller asks again once the
 * document has changed.
 */
#include "shell/menus.h"

#include <filesystem>
#include <system_error>

#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"
#include "shell/reglages.h"

TetatMenus EtatMenus() {
  TetatMenus e;
  const bool aDonnees = NumeroPageValide(pageCourante);
  // The page number is checked before it indexes pages, and a null page counts as 0 points.
  // Without a valid page, statistics stays disabled and so does the export.
  const int pointsPage = aDonnees && pages[pageCourante] ? pages[pageCourante]->nmes() : 0;
  const int constantesEtParametres = NbreConst + NbreParametres[ParamNormal];
  e.PrinterSetUpVisible = ModulePermis(moduleChoixImprimante);
  e.donnees = aDonnees;
  e.graphe = aDonnees;
  e.fourier = e.graphe;
  e.GrapheEulerVisible = e.graphe && ModulePermis(moduleEuler);
  // Three pages and one constant or parameter are enough; with two pages the item stays hidden
  // however many constants there are.
  e.GrapheConstVisible = NbrePages > 2 && constantesEtParametres >= 1;
  // Three variables already make a view (x, y and t of a trajectory).
  e.Graphe3DVisible = (NbrePages > 8 && constantesEtParametres >= 1) || NbreVariab >= 3;
  e.statistique = e.graphe && ModulePermis(moduleStatistique) && pointsPage > 4;
  // Sending needs a page to send, receiving only a group folder.
  e.EnvoyerVisible = aDonnees && !RepertoireGroupe.empty();
  e.RecevoirVisible = !RepertoireGroupe.empty();
  // A page to export, of at most 1024 points.
  e.ExporterPython = aDonnees && pointsPage <= 1024;
  const int m = ModeAcquisition;
  // Board documents (10, 11) too: their window comes back as the others'.
  e.AcquisitionVisible = m == 4 || (m >= 6 && m <= 11) || (e.donnees && m == 2);
  // Modes 2, 10 and 11 can be visible too and take the default caption.
  switch (m) {
    case 4: e.AcquisitionCaption = "&Image"; break;
    case 6: e.AcquisitionCaption = "&Video"; break;
    case 7: e.AcquisitionCaption = "&Son"; break;
    case 8: e.AcquisitionCaption = "&Chronophotographie"; break;
    case 9: e.AcquisitionCaption = "&Courbes"; break;
    default: e.AcquisitionCaption = "&Acquisition"; break;
  }
  // Pages are numbered from 1. Only those marked Experimentale count, so three pages of which one
  // is experimental leave PageCalculer off.
  int experimentales = 0;
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p] && pages[p]->Experimentale) ++experimentales;
  e.PageCalculer = experimentales >= 2 && m != 5;
  e.PageCopy = m != 5;
  e.PageSelect = NbrePages > 1;
  return e;
}

TetatMenuPage EtatMenuPage() {
  TetatMenuPage e;
  e.suivante = e.precedente = e.supprimer = e.grouper = NbrePages > 1;
  e.nouvelle = NbrePages < MaxPages;
  e.pressePapiers = ModeAcquisition == acqPressePapier;
  switch (ModeAcquisition) {
    case 0: case acqPressePapier: e.captionPremier = "Créer page vierge"; break;
    case acqFichier: e.captionPremier = "Fusionner"; break;
    case acqExterne: {
      std::error_code erreurFs;
      std::string nom = ProgrammeAcquisition;
      // "/opt/acq/mesure.exe" becomes "mesure.exe", then "mesure". The test point > 0 keeps a name
      // such as ".outil" whole instead of emptying it.
      if (const auto barre = nom.find_last_of("/\\"); barre != std::string::npos) nom.erase(0, barre + 1);
      if (const auto point = nom.rfind('.'); point != std::string::npos && point > 0) nom.erase(point);
      e.captionPremier = nom;
      // The error_code overload makes an unreadable path hide the item instead of throwing while
      // the menu opens.
      e.premierVisible = !ProgrammeAcquisition.empty() && std::filesystem::is_regular_file(ProgrammeAcquisition, erreurFs);
      break;
    }
    case 4: e.captionPremier = "Image"; break;
    case acqSimulation: e.captionPremier = "Créer page simulée"; break;
    case 6: e.captionPremier = "Video"; break;
    case acqSon: e.captionPremier = "Son"; break;
    case 8: e.captionPremier = "Chrono (image)"; break;
    case 9: e.captionPremier = "Courbes (image)"; break;
    case 10: e.captionPremier = "Arduino"; break;
    default: e.premierVisible = false; break;
  }
  return e;
}
