/*
 * Works out page moves and the contents of the page bar. PageCible and EtatNavigationPages depend
 * on their arguments alone, while the other functions work on the document globals. For a display,
 * RecadrePages first brings the page numbers into range, ChoisitParamAffiches then cleans the
 * choice of constants, and EtatBarrePages reads the result without changing it.
 */
#include "shell/navigation.h"

#include <algorithm>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/stylesgraphe.h"

// With 5 pages, suivante from 5 gives 1 and precedente from 1 gives 5, whereas derniere from 5
// gives 0.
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

TetatNavigationPages EtatNavigationPages(int courante, int nombre) {
  TetatNavigationPages e;
  const bool navigation = nombre > 1 && courante >= 1;
  // These two wrap round, so they don't depend on the position, unlike first and last.
  e.suivante = e.precedente = navigation;
  e.premiere = navigation && courante >= 2;
  e.derniere = navigation && courante < nombre;
  return e;
}

void RecadrePages() {
  lectureFichier = false;
  ajoutFichier = false;
  // When the document has no page left, this brings pageCourante down to 0.
  if (pageCourante > NbrePages) pageCourante = NbrePages;
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) pages[p]->Numero = p;
}

void ChoisitParamAffiches() {
  // The unknown code is tested before it serves as an index into grandeurs.
  std::erase_if(ParamAffiches, [](const std::string& n) {
    const TcodeGrandeur i = IndexNom(n);
    return i == GrandeurInconnue || !grandeurs[i] || grandeurs[i]->genreG != Constante;
  });
  // Looks at the first three constant slots only: a null one is skipped, not replaced by the
  // fourth.
  if (ParamAffiches.empty())
    for (int k = 0; k < NbreConst && k < 3; ++k)
      if (grandeurs[indexConst[k]]) ParamAffiches.push_back(grandeurs[indexConst[k]]->nom);
}

namespace {

std::string enHexa(TCouleur c) {
  // TCouleur holds red in its low byte.
  static const char chiffres[] = "0123456789abcdef";
  std::string s = "#";
  // Red comes out first because the low byte is read first: 0xFF8040 gives "#4080ff".
  for (int decalage : {0, 8, 16}) {
    const unsigned octet = (c >> decalage) & 0xFFu;
    s += chiffres[octet >> 4];
    s += chiffres[octet & 0xFu];
  }
  return s;
}

}  // namespace

TetatBarrePages EtatBarrePages() {
  TetatBarrePages e;
  const int courante = pageCourante;
  e.visible = NbrePages >= 1;
  e.numero = std::to_string(courante) + "/" + std::to_string(NbrePages);
  // The number in the current page's curve colour.
  const TCouleur couleur = GetCouleurPage(courante);
  if (courante >= 1 && !estCouleurSysteme(couleur)) e.couleurNumero = enHexa(couleur);
  e.navigation = EtatNavigationPages(courante, NbrePages);
  const bool pageValide = PageNumero(courante) != nullptr;
  if (pageValide) e.commentaire = pages[courante]->CommentaireP;
  // Leaves before pages[courante] is read for the values; the number and navigation are already
  // filled in.
  if (!pageValide) return e;
  for (const std::string& n : ParamAffiches) {
    const TcodeGrandeur i = IndexNom(n);
    // A name that no longer resolves is passed over here; ChoisitParamAffiches is what removes it
    // from the list.
    if (i == GrandeurInconnue || !grandeurs[i]) continue;
    e.parametres.push_back(" " + grandeurs[i]->formatNomEtUnite(pages[courante]->ValeurConst[i], false) + " ");
  }
  for (std::size_t k = 0; k < e.parametres.size(); ++k) {
    if (k > 0) e.texteParametres += "│";
    e.texteParametres += e.parametres[k];
  }
  return e;
}
