/*
 * Loads the controls of the text and line annotation dialogs from an annotation and writes them
 * back when OK is pressed. FormActivate first rebuilds the list of position names, so the indices
 * it derives match the quantities and parameters existing at that moment; OKBtnClick turns the
 * same indices back into names through that list. Both steps bring sizes, styles and page numbers
 * into their allowed ranges, and both do nothing to an annotation when LDessin is null. The line
 * dialog also updates couleurLigne, which outlives the dialog, and the text dialog updates the
 * identification defaults.
 */
#include "graph/dialoguesannotation.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "graph/stylesgraphe.h"
#include "numeric/modules.h"

TCouleur couleurLigne = clBlue;

namespace {

void razDialoguesAnnotation() { couleurLigne = clBlue; }
// The comma expression gives the constant a value while its real purpose is the registration, done
// during static initialisation.
const bool razEnregistreDialoguesannotation = (EnregistreRaz(razDialoguesAnnotation), true);

// The entry of the list naming nom, the first one when there is none.
int indexNom(const TstrListe& liste, std::string nom) {
  // The four characters of a leading "Cte:" are dropped before the search, so "Cte:g" is looked up
  // as "g". nom is a copy, so the caller keeps its own spelling.
  if (nom.rfind("Cte:", 0) == 0) nom.erase(0, 4);
  if (nom.empty()) return 0;
  // A negative search result becomes 0, the entry that nomChoisi treats as no choice.
  return std::max(0, liste.MyIndexOf(nom));
}

// A list entry other than the first names the quantity; the first one
// leaves the name as it was.
void nomChoisi(const TstrListe& liste, int index, std::string& nom) {
  // Because index 0 changes nothing, a name that is absent from the list survives an OK.
  if (index > 0 && index < liste.Count()) nom = liste[index];
}

}  // namespace

TstrListe ListePositionsAnnotation(const std::string& premier) {
  TstrListe l;
  l.Add(premier);
  for (int i = 0; i < NbreGrandeurs; ++i) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
    if (g && (g->genreG == Constante || g->genreG == ConstanteGlb)) l.Add(g->nom);
  }
  // Parameters are numbered from 1, and the count is bounded by MaxParametres as well, so the
  // array is not read past that rank. Null entries are skipped.
  for (TgenreGrandeur genre : {ParamNormal, ParamGlb})
    for (int k = 1; k <= NbreParametres[genre] && k <= MaxParametres; ++k)
      if (const Tgrandeur* p = parametres[static_cast<std::size_t>(rangParam(genre))][static_cast<std::size_t>(k)])
        l.Add(p->nom);
  return l;
}

// ---- "Texte" ------------------------------------------------------------------------------

void TlectureTexte::FormActivate() {
  ListeVar = ListePositionsAnnotation("souris");
  if (!LDessin) return;
  const Tdessin& d = *LDessin;
  NotSousDessin = d.Identification != identDroite;
  Texte = d.Texte;
  pageVisible = NbrePages > 1;
  pageMaxi = std::max(0, NbrePages);
  // Page 0 stays a valid choice whatever the number of pages; a number beyond the last page falls
  // back to pageMaxi.
  numeroPage = std::clamp(d.NumPage, 0, pageMaxi);
  cadre = d.avecCadre;
  ligneRappel = d.avecLigneRappel;
  vertical = d.vertical;
  hauteur = std::clamp(d.hauteur, hauteurMini, hauteurMaxi);
  couleur = d.pen.couleur;
  largeur = std::clamp(d.pen.largeur, largeurMini, largeurMaxi);
  // The comparison relies on the order of the enumeration: motifs after mtLigneRappel are not
  // offered by this dialog and show as mtNone.
  motif = d.MotifTexte <= mtLigneRappel ? d.MotifTexte : mtNone;
  opaque = d.isOpaque;
  couleurFond = d.couleurFond;
  titre = d.isTitre;
  indexX = indexNom(ListeVar, d.nomX);
  indexY = indexNom(ListeVar, d.nomY);
}

void TlectureTexte::OKBtnClick() {
  if (!LDessin) return;
  Tdessin& d = *LDessin;
  d.pen.couleur = couleur;
  d.pen.largeur = std::clamp(largeur, largeurMini, largeurMaxi);
  d.isOpaque = opaque;
  d.isTitre = titre;
  // Only the low 24 bits, the three colour components, are kept.
  d.couleurFond = couleurFond & 0xFFFFFF;
  d.hauteur = std::clamp(hauteur, hauteurMini, hauteurMaxi);
  // For the legend of a line the text is left alone, since its text page is not shown.
  if (NotSousDessin) d.Texte = Texte;
  d.avecCadre = cadre;
  d.vertical = vertical;
  d.avecLigneRappel = ligneRappel;
  d.MotifTexte = motif;
  // The position follows the coordinates chosen: from the pixel corners.
  if (const TgrapheKor* g = LGraphe ? LGraphe : d.Fgraphe) {
    // A title is stored as fractions of the window, so it keeps its place when the scales change.
    // With Left = 100 and Right = 500, a corner at pixel 200 gives x1 = 0.25. haut is negative
    // when Bottom lies below Top, so y runs from 0 at the top to -1 at the bottom.
    if (d.isTitre) {
      const TRect& L = g->LimiteFenetre;
      const double larg = L.Right - L.Left, haut = L.Top - L.Bottom;
      if (larg != 0 && haut != 0) {
        d.x1 = (d.x1i - L.Left) / larg;
        d.y1 = (d.y1i - L.Top) / haut;
        d.x2 = (d.x2i - L.Left) / larg;
        d.y2 = (d.y2i - L.Top) / haut;
      }
    } else {
      g->MondeRT(d.x1i, d.y1i, d.iMonde, d.x1, d.y1);
      g->MondeRT(d.x2i, d.y2i, d.iMonde, d.x2, d.y2);
    }
  }
  // The test for an empty text must come first, as front() needs at least one line.
  if (d.repere && !d.Texte.empty()) const_cast<Trepere*>(d.repere)->Texte = d.Texte.front();
  nomChoisi(ListeVar, indexX, d.nomX);
  nomChoisi(ListeVar, indexY, d.nomY);
  d.NumPage = std::clamp(numeroPage, 0, std::max(0, NbrePages));
  if (d.Identification == identCoord) {
    motifIdent = static_cast<Tmotif>(d.MotifTexte);
    hauteurIdent = d.hauteur;
    cadreIdent = d.avecCadre;
    opaqueIdent = d.isOpaque;
    couleurIdent = d.couleurFond;
  }
}

// ---- "Tracé de lignes" --------------------------------------------------------------------

void ToptionLigne::FormActivate() {
  ListeVar = ListePositionsAnnotation("désactivé");
  if (!LDessin) return;
  const Tdessin& d = *LDessin;
  couleur = d.pen.couleur;
  style = d.pen.style <= psDashDotDot ? d.pen.style : psSolid;
  legende = d.TexteLigne <= tlEcartX ? d.TexteLigne : tlNone;
  largeur = std::clamp(d.pen.largeur, largeurMini, largeurMaxi);
  hauteur = std::clamp(d.hauteur, hauteurMini, hauteurMaxi);
  ornement = d.MotifTexte == mtFleche ? orFleche : d.MotifTexte == mtDoubleFleche ? orDoubleFleche : orSans;
  indexX = indexNom(ListeVar, d.nomX);
  indexY = indexNom(ListeVar, d.nomY);
}

void ToptionLigne::OKBtnClick() {
  if (!LDessin) return;
  Tdessin& d = *LDessin;
  // The colour chosen here also becomes the one for later line annotations, until
  // razDialoguesAnnotation restores blue.
  couleurLigne = couleur;
  d.pen.couleur = couleurLigne;
  d.pen.largeur = std::clamp(largeur, largeurMini, largeurMaxi);
  d.hauteur = std::clamp(hauteur, hauteurMini, hauteurMaxi);
  d.pen.style = style <= psDashDotDot ? style : psSolid;
  d.TexteLigne = legende <= tlEcartX ? legende : tlNone;
  // Choosing no legend deletes the legend's own annotation from the graph. The pointer is cleared
  // afterwards so that the line no longer refers to it.
  if (d.TexteLigne == tlNone && d.sousDessin) {
    TgrapheKor* g = Lgraphe ? Lgraphe : d.Fgraphe;
    if (g) SupprimeDessin(*g, d.sousDessin);
    d.sousDessin = nullptr;
  }
  nomChoisi(ListeVar, indexX, d.nomX);
  nomChoisi(ListeVar, indexY, d.nomY);
  // Inverse of the mapping made at activation; orSans gives mtNone.
  d.MotifTexte = ornement == orFleche ? mtFleche : ornement == orDoubleFleche ? mtDoubleFleche : mtNone;
}
