// Page navigation of the main window: where "Suivante" (F8), "Précédente"
// (F7) and the page bar's first and last page buttons go. Next after the
// last page is page 1, previous before page 1 the last page; first and last
// do nothing when already there.
//
// What the page bar shows for the open document: its number, colour and
// comment, which navigation commands are enabled, and the bar of the
// constants chosen for display (ParamAffiches).
#pragma once
#include <string>
#include <vector>

enum class TdeplacementPage { suivante, precedente, premiere, derniere };

// The page the command goes to (1..nombre), 0 when it does nothing: fewer
// than two pages, no current page, or first/last page already current.
int PageCible(TdeplacementPage deplacement, int courante, int nombre);

// Which navigation commands are enabled: "Suivante"/"Précédente" and their
// buttons need two pages and a current page; first needs to be past page 1,
// last before the last page.
struct TetatNavigationPages {
  bool suivante = false, precedente = false, premiere = false, derniere = false;
};
TetatNavigationPages EtatNavigationPages(int courante, int nombre);

// The page bar of the open document (pageCourante, NbrePages, pages).
struct TetatBarrePages {
  bool visible = false;          // PanelPage: the document has a page
  std::string numero;            // "courante/nombre"
  std::string couleurNumero;     // "#rrggbb" of the page's curve, empty: the system's colour
  std::string commentaire;       // the current page's comment
  TetatNavigationPages navigation;
  std::vector<std::string> parametres;  // one text per constant shown, " nom = valeur unité "
  std::string texteParametres;          // the texts joined by "│"
};

// The bookkeeping of a page display: the reading flags end, the current page
// is at most the last page, and the pages are renumbered 1..NbrePages.
void RecadrePages();

// The choice of the constants shown: names that no longer designate a
// constant are dropped; an empty choice takes the first three constants.
void ChoisitParamAffiches();

// What the page bar shows (reads the document only; RecadrePages and
// ChoisitParamAffiches come first).
TetatBarrePages EtatBarrePages();
