#include "graph/tracegraphe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/axesgraphe.h"
#include "graph/couchesgraphe.h"
#include "graph/courbesgraphe.h"
#include "graph/reglagestrace.h"
#include "numeric/modules.h"

bool IdentCommentaire;
std::vector<std::string> IdentValeurs;

namespace {

void RazIdentPages() {
  IdentCommentaire = true;
  IdentValeurs.clear();
}
[[maybe_unused]] const bool razEnregistre = (RazIdentPages(), EnregistreRaz(CoucheGraphe, RazIdentPages));

// Screen resolution that the sizes of the graph are given for.
constexpr int pixelsParPouceEcran = 96;

}  // namespace

int HauteurFonteGraphe(int largeur, int hauteur, int dpi, bool impressionOuImage) {
  int h = impressionOuImage ? hauteur / 20 : largeur / 50;
  if (dpi <= 0) dpi = pixelsParPouceEcran;
  const int mini = dpi * 10 / 72, maxi = dpi * 18 / 72;
  if (h < mini) h = mini;
  if (h > maxi) h = maxi;
  return h;
}

void DessineGraphe(TgrapheKor& g) {
  if (!g.canvas) return;
  // 1-3.
  g.MargeBorne = pixelsParPouceEcran * 4 / 96;
  g.dimBorne = 2 * g.MargeBorne;
  const int W = g.LimiteFenetre.Width(), H = g.LimiteFenetre.Height();
  if (W < 50) return;
  g.dimPoint = std::max(1, pixelsParPouceEcran * TaillePoint / 96);
  // 4. Band beyond which pixels become sentinels.
  const int m = W / 16;
  g.BorneFenetre = TRect{g.LimiteFenetre.Left - m, g.LimiteFenetre.Top - H, g.LimiteFenetre.Right + m,
                         g.LimiteFenetre.Bottom + H};
  // 5-7. Font, pens, sizes of a character.
  g.canvas->setHauteurFonte(HauteurFonteGraphe(W, H, g.canvas->PixelsParPouceY(),
                                               ImpressionEnCours || ExportImageEnCours));
  g.penWidth = std::max(1, pixelsParPouceEcran / 96);
  g.CreatePenFin(psDot, clBlack);
  g.createHatchBrush(bsClear, clWindow);
  const TPoint t = g.canvas->TailleTexte("A");
  g.LargCarac = std::max(1, t.x);
  g.HautCarac = std::max(1, t.y);
  g.Marge = std::max(1, g.LargCarac / 2);
  g.margeHautBas = g.HautCarac / 2;
  g.margeCaracY = -g.HautCarac - g.Marge;
  // 8-9.
  g.empilePage = g.OptionGraphe.test(OgAnalyseurLogique) && g.superposePage;
  if (g.OptionGraphe.test(OgOrthonorme) && !g.OptionGraphe.test(OgPolaire) && g.monde[0].Axe &&
      g.monde[1].Axe && g.monde[0].Axe->nomUnite() != g.monde[1].Axe->nomUnite())
    g.OptionGraphe.reset(OgOrthonorme);
  // 10. Scaling; the room for the ordinate labels depends on their digits,
  // which the graduation gives: a second search when they changed.
  const int chiffres1 = g.monde[1].NbreChiffres, chiffres2 = g.monde[2].NbreChiffres;
  g.ChercheMonde();
  if (g.grapheOK && (g.monde[1].NbreChiffres != chiffres1 || g.monde[2].NbreChiffres != chiffres2))
    g.ChercheMonde();
  if (!g.grapheOK || g.courbes.empty()) return;
  // 12.
  g.UnAxeX = true;
  const Tgrandeur* x0 = g.courbes.front()->varX;
  for (const auto& c : g.courbes)
    if (c->varX && x0 && c->varX->nom != x0->nom) g.UnAxeX = false;
  // 13.
  if (!g.courbes.front()->trace.test(trIntensite)) DrawAxis(g, true);
  // 14-16.
  g.indexHisto = 0;
  g.nbreHisto = static_cast<int>(std::count_if(g.courbes.begin(), g.courbes.end(),
                                               [](const auto& c) { return c->Motif == mHisto; }));
  g.numeroHisto = 0;
  for (int i = 0; i < static_cast<int>(g.courbes.size()); ++i) TraceCourbe(g, i);
  // 18.
  if ((g.GraduationZeroX || g.GraduationZeroY) && !g.courbes.front()->trace.test(trIntensite))
    DrawAxis(g, false);
  // 21.
  if (g.FilDeFer) TraceFilDeFer(g);
  // 22-23.
  g.canvas->setTexteOpaque(false);
  g.SetTextAlign(0);
  if (g.identificationPages && g.superposePage) TraceIdentPages(g);
}

std::string TexteIdentPage(int p) {
  if (p < 1 || p > NbrePages || !pages[static_cast<std::size_t>(p)]) return {};
  const Tpage& page = *pages[static_cast<std::size_t>(p)];
  std::string texte;
  if (IdentCommentaire && !page.CommentaireP.empty()) texte = page.CommentaireP + "\n";
  bool premier = true;
  for (const std::string& nom : IdentValeurs) {
    const TcodeGrandeur i = IndexNom(nom);
    if (i >= NbreSlots || !grandeurs[static_cast<std::size_t>(i)]) continue;
    Tgrandeur& q = *grandeurs[static_cast<std::size_t>(i)];
    if (!premier) texte += " ; ";
    premier = false;
    texte += q.formatNomEtUnite(q.valeurPage[static_cast<std::size_t>(p)], false);
  }
  if (texte.empty()) texte = page.CommentaireP;
  if (ReperePage == 0) texte = std::string(9, ' ') + texte;
  else if (ReperePage == 1) texte = std::string(6, ' ') + texte;
  return texte;
}

void TraceIdentPages(TgrapheKor& g) {
  if (NbrePages <= 0 || !g.canvas || g.courbes.empty()) return;
  const int h = g.LimiteCourbe.Height() / NbrePages;
  const TCourbe& premiere = *g.courbes.front();
  for (int p = 1; p <= NbrePages; ++p) {
    const Tpage* page = pages[static_cast<std::size_t>(p)];
    if (!page || !page->Active) continue;
    const int e = IndiceStylePage(p);
    const TCouleur couleur =
        ImpressionMonochrome ? clBlack
                             : (ReperePage == 2 ? couleurPage[static_cast<std::size_t>(e)] : premiere.Couleur);
    const Tmotif motif = ReperePage == 1 ? motifPage[static_cast<std::size_t>(e)] : premiere.Motif;
    const int y = g.LimiteFenetre.Top + (p - 1) * h + g.HautCarac;
    // Past the labels of a right-hand ordinate axis.
    int x = g.LimiteCourbe.Right + g.Marge;
    if (g.monde[2].defini && !g.OptionGraphe.test(OgAnalyseurLogique))
      x += (g.monde[2].NbreChiffres + 1) * g.LargCarac;
    g.CreatePenFin(psSolid, couleur);
    g.Segment(x, y, g.LimiteFenetre.Right, y);
    g.canvas->TexteRect(TRect{x + 1, y + 1, g.LimiteFenetre.Right - 1, y + h - 1}, TexteIdentPage(p));
    if (ReperePage == 0) {
      g.CreatePenFin(stylePage[static_cast<std::size_t>(e)], couleur);
      g.Segment(x, y + g.HautCarac / 2, x + 3 * g.LargCarac, y + g.HautCarac / 2);
      g.CreatePenFin(psSolid, couleur);
    } else if (ReperePage == 1) {
      TraceMotif(g, x + g.LargCarac, y + 2 * g.HautCarac / 3, motif);
    }
  }
}
