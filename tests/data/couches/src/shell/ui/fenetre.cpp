// Planted writes of a lower folder's globals from a window, through a
// pointer: the floor check must report both.
#include "document/tables.h"

void Plante() {
  pages[1]->CommentaireP = "x";
  pages[pageCourante] -> ModeleCalcule = true;
}
