#include "shell/navigation.h"

int PageCible(TdeplacementPage deplacement, int courante, int nombre) {
  if (nombre < 2 || courante < 1 || courante > nombre) return 0;
  switch (deplacement) {
    case TdeplacementPage::suivante: return courante < nombre ? courante + 1 : 1;
    case TdeplacementPage::precedente: return courante > 1 ? courante - 1 : nombre;
    case TdeplacementPage::premiere: return courante >= 2 ? 1 : 0;
    case TdeplacementPage::derniere: return courante < nombre ? nombre : 0;
  }
  return 0;
}
