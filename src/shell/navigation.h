// Page navigation of the main window: where "Suivante" (F8), "Précédente"
// (F7) and the page bar's first and last page buttons go. Next after the
// last page is page 1, previous before page 1 the last page; first and last
// do nothing when already there.
#pragma once

enum class TdeplacementPage { suivante, precedente, premiere, derniere };

// The page the command goes to (1..nombre), 0 when it does nothing: fewer
// than two pages, no current page, or first/last page already current.
int PageCible(TdeplacementPage deplacement, int courante, int nombre);
