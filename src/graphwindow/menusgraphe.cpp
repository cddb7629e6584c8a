/*
 * Works out menu texts and states, picture file names and label positions as plain values, and
 * adds or removes label drawings in a graph. The functions for texts, states and positions change
 * nothing; IdentifieCourbes and IdentifiePages alone write, to the Dessins list, DessinCourant and
 * identificationPages of the graph given. Both take positions from the small Etiquette functions
 * and data from the global page tables. Dessins owns its drawings while DessinCourant is a plain
 * pointer into it, so an erasure has to reset that pointer.
 */
#include "graphwindow/menusgraphe.h"

#include <algorithm>
#include <memory>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/reperes.h"

std::string NomAvecSuffixe(const std::string& nom, const std::string& suffixe) {
  const std::size_t dossier = nom.find_last_of("/\\");
  const std::size_t point = nom.rfind('.');
  // Three cases append the suffix at the end: no point at all, a last point inside a folder name
  // ("a.b/c" gives "a.b/cR"), and a point that opens the file name (".png" gives ".pngR").
  if (point == std::string::npos || (dossier != std::string::npos && point < dossier) ||
      point == (dossier == std::string::npos ? 0 : dossier + 1))
    return nom + suffixe;
  return nom.substr(0, point) + suffixe + nom.substr(point);
}

std::vector<std::pair<int, std::string>> FichiersEnregistrement(const std::string& nom,
                                                                TnbreGraphe n, bool residus) {
  std::vector<std::pair<int, std::string>> f{{1, nom}};
  // UnGr, DeuxGrVert and DeuxGrHoriz exclude one another, so the list holds one or two entries.
  // Number 3 serves both the residual graph and the lower graph, with different suffixes.
  if (n == UnGr && residus) f.emplace_back(3, NomAvecSuffixe(nom, "R"));
  if (n == DeuxGrVert) f.emplace_back(2, NomAvecSuffixe(nom, "2"));
  if (n == DeuxGrHoriz) f.emplace_back(3, NomAvecSuffixe(nom, "3"));
  return f;
}

TetatMenuAxes EtatMenuAxes(const TgrapheKor& g1, const TgrapheKor& courant, Tcurseur outil) {
  TetatMenuAxes e;
  // The marks are read from g1 whatever graph is current. An index outside 0..MaxPages leaves l
  // null, which hides the table and gives the tangent wordings.
  const std::vector<Tequivalence>* l =
      (pageCourante >= 0 && pageCourante <= MaxPages) ? &g1.Equivalences[static_cast<std::size_t>(pageCourante)] : nullptr;
  e.tableauVisible = l && !l->empty();
  // The first mark alone decides between values and tangents for the whole list; the l->front()
  // calls are reached only when the list is not empty.
  const bool valeurs = e.tableauVisible && (l->front().ligneRappel == lrXdeY || l->front().ligneRappel == lrReticule);
  e.tableauTexte = valeurs ? "&Tableau valeurs" : "&Tableau tangentes";
  e.viderTexte = valeurs ? "Rà&Z des valeurs" : "Rà&Z des tangentes";
  if (l)
    for (const Tequivalence& q : *l)
      if (EstTangente(q.ligneRappel)) e.viderTangenteVisible = true;
  // Identification needs something to tell apart: several pages superposed, or several ordinates
  // on the current graph.
  e.identPermis = (courant.superposePage && NbrePages > 1) || courant.NbreOrdonnee > 1;
  e.tableauBisVisible = e.tableauVisible || outil == curReticuleDataNew;
  // Without marks, the smoothing reticle gets the values wording; with marks, their own kind wins,
  // even under that tool.
  e.tableauBisTexte = valeurs || (!e.tableauVisible && outil == curReticuleDataNew) ? "&Tableau valeurs"
                                                                                   : "&Tableau tangentes";
  e.savePosVisible = outil == curReticule || outil == curReticuleData || outil == curEquivalence ||
                     outil == curReticuleDataNew;
  return e;
}

std::string TexteProprieteCourbe(const TCoordonnee& c) {
  return "Caractéristiques de  " + c.nomY + "=f(" + c.nomX + ")";
}

std::string TexteFinReticule(Tcurseur outil, int indexCourbeModele) {
  std::string nom;
  switch (outil) {
    case curReticule: nom = "réticule libre"; break;
    case curReticuleData: nom = "réticule données"; break;
    case curEquivalence: nom = "équivalence"; break;
    case curReticuleModele: nom = "réticule modèle"; break;
    // The same tool follows either a model curve or a smoothed one; a negative index means there
    // is no model curve.
    case curReticuleDataNew: nom = indexCourbeModele >= 0 ? "réticule modèle" : "réticule lissage"; break;
    default: break;
  }
  return "Terminez " + nom + " (ESC)";
}

TetatItemLissage EtatItemReticuleLissage(const TgrapheKor& courant, bool modeleCalcule, int indexCourbeModele) {
  TetatItemLissage e;
  e.visible = modeleCalcule;
  // Entries of courbes may be null and are passed over. One curve drawn with lines is enough, even
  // without a computed model.
  for (const auto& c : courant.courbes)
    if (c && c->trace.test(trLigne)) e.visible = true;
  e.texte = modeleCalcule && indexCourbeModele >= 0 ? "Réticule modèle" : "Réticule lissage";
  return e;
}

bool ModelePageCalcule() {
  if (!NumeroPageValide(pageCourante)) return false;
  const Tpage* p = pages[static_cast<std::size_t>(pageCourante)];
  return p && p->ModeleCalcule;
}

// The integer divisions run from left to right and spread the slots over about two thirds of the
// page: n = 30 and nb = 2 give 30, then a step of 10, so slots 1 and 2 sit at points 10 and 20. On
// short pages the step falls to 0 and the labels share point 0. The result is not bounded by n, so
// the caller clamps it.
int PointEtiquette(int n, int nb, int c) {
  if (nb < 1) return 0;
  return ((n * 2) / nb) / 3 * c;
}

// On a world 0..10 the margin is 1: y = 9.8 is brought to 9 and the label goes to 8, while y = 0
// becomes 1 and the label goes to 2. The label moves towards the middle, so it stays inside.
// std::clamp requires maxi not below mini.
double OrdonneeEtiquette(double y, double mini, double maxi) {
  const double f = (maxi - mini) / 10;
  y = std::clamp(y, mini + f, maxi - f);
  return y > (mini + maxi) / 2 ? y - f : y + f;
}

// The width is cut into nbre equal bands with the label at the middle of its band: 800 pixels for
// 4 pages give bands of 200, so page 1 is at 100 and page 4 at 700.
int AbscisseEtiquettePage(int largeur, int nbre, int b) {
  if (nbre < 1) return 0;
  const int w = largeur / nbre;
  return w / 2 + (b - 1) * w;
}

bool ModelesParDialogue(const TgrapheKor& g) {
  int n = 0;
  // Goes through every slot up to MaxOrdonnees, not just NbreOrdonnee, and counts those with both
  // quantities set.
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    const TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    if (c.codeX != GrandeurInconnue && c.codeY != GrandeurInconnue) ++n;
  }
  return n >= 2;
}

bool CourbesIdentifiees(const TgrapheKor& g) {
  if (g.identificationPages) return true;
  return std::any_of(g.Dessins.begin(), g.Dessins.end(),
                     [](const std::unique_ptr<Tdessin>& d) { return d->Identification == identCoord; });
}

void IdentifieCourbes(TgrapheKor& g, bool coche) {
  if (!coche) {
    std::erase_if(g.Dessins, [](const std::unique_ptr<Tdessin>& d) { return d->Identification == identCoord; });
    // The current drawing may be one of those just erased, so the pointer is dropped without
    // looking at it.
    g.DessinCourant = nullptr;
    g.identificationPages = false;
    return;
  }
  const Tpage* page = PageCouranteOuRien();
  if (!page) return;
  const int n = page->nmes();
  for (int c = 1; c <= g.NbreOrdonnee && c <= MaxOrdonnees; ++c) {
    const TCoordonnee& s = g.coordonnee[static_cast<std::size_t>(c)];
    if (!IndexGrandeurValide(s.codeX) || !IndexGrandeurValide(s.codeY)) continue;
    const Tgrandeur* X = grandeurs[s.codeX];
    const Tgrandeur* Y = grandeurs[s.codeY];
    if (!X || !Y || X->fonct.genreC == g_texte || Y->fonct.genreC == g_texte) continue;
    // A label already there for this ordinate is kept as it stands, so ticking again adds no
    // duplicate. Labels added in this loop count too: two slots with the same codeY get one label.
    bool deja = false;
    for (const auto& d : g.Dessins)
      if (d->Identification == identCoord && d->NumCoord == s.codeY) deja = true;
    if (deja) continue;
    // On an empty page n is 0; std::max keeps the clamp bounds in order and k becomes 0.
    const int k = std::clamp(PointEtiquette(n, g.NbreOrdonnee, c), 0, std::max(n - 1, 0));
    const Tmonde& w = g.monde[static_cast<std::size_t>(std::clamp(s.iMondeC, 1, MaxMondes))];
    // A variable is read at point k, with 0 when its array is too short; any other kind of
    // quantity has one value for the page, whatever k is.
    auto lit = [&](int code, const Tgrandeur* q) {
      if (q->genreG == Variable) {
        const TVecteur& v = page->ValeurVar[static_cast<std::size_t>(code)];
        return static_cast<std::size_t>(k) < v.size() ? v[static_cast<std::size_t>(k)] : 0.0;
      }
      return page->ValeurConst[static_cast<std::size_t>(code)];
    };
    const double x = lit(s.codeX, X);
    double y = lit(s.codeY, Y);
    const double f = (w.maxi - w.mini) / 10;
    // The anchor itself is held a tenth of the height from the edges, so a point outside the world
    // still gets a visible label.
    y = std::clamp(y, w.mini + f, w.maxi - f);
    auto d = std::make_unique<Tdessin>(&g);
    d->isTexte = true;
    d->avecLigneRappel = false;
    d->iMonde = s.iMondeC;
    d->vertical = false;
    d->pen.couleur = s.couleur;
    d->MotifCourbe = s.Motif;
    d->Identification = identCoord;
    d->x1 = x;
    d->y1 = y;
    d->x2 = x;
    d->y2 = OrdonneeEtiquette(y, w.mini, w.maxi);
    d->NumPoint = k;
    d->NumCoord = s.codeY;
    d->NumPage = pageCourante;
    std::string texte = s.nomY;
    if (!g.UnAxeX) texte += "(" + s.nomX + ")";
    // The meaning of an experimental quantity is its comment (an imported
    // quantity's, its own name, says nothing more).
    if (Y->fonct.genreC == g_experimentale && !Y->fonct.expression.empty() && Y->fonct.expression != Y->nom)
      texte += " : " + Y->fonct.expression;
    d->Texte = {texte};
    g.Dessins.push_back(std::move(d));
  }
  g.identificationPages = false;
}

std::vector<std::string> TexteIdentificationPage(const TidentificationPages& c, bool modele) {
  std::vector<std::string> t;
  if (c.commentaire) t.emplace_back("%S");
  // Ticks are 0-based and codes 1-based: ticks 1 and 3 with "%C" give "%C1 ; %C3". No tick gives
  // an empty string, which the calls below leave out.
  auto joint = [](const std::vector<bool>& coches, const char* code) {
    std::string l;
    for (std::size_t i = 0; i < coches.size(); ++i) {
      if (!coches[i]) continue;
      if (!l.empty()) l += " ; ";
      l += code + std::to_string(i + 1);
    }
    return l;
  };
  std::string l = joint(c.constantes, "%C");
  if (!l.empty()) t.push_back(l);
  if (modele) {
    l = joint(c.parametres, "%P");
    if (!l.empty()) t.push_back(l);
  }
  return t;
}

void IdentifiePages(TgrapheKor& g, int largeur, bool permis, const TidentificationPages& c, bool modele) {
  const bool dansGraphe = permis && !c.panneau;
  if (!dansGraphe) {
    std::erase_if(g.Dessins, [](const std::unique_ptr<Tdessin>& d) { return d->NumPage >= 1; });
    g.DessinCourant = nullptr;
    // The flag is set only when labels are allowed and go to the panel; CourbesIdentifiees then
    // still answers true although no drawing remains.
    g.identificationPages = permis && c.panneau;
    return;
  }
  for (int b = 1; b <= NbrePages; ++b) {
    auto it = std::find_if(g.Dessins.begin(), g.Dessins.end(),
                           [b](const std::unique_ptr<Tdessin>& d) { return d->NumPage == b; });
    const Tpage* p = pages[static_cast<std::size_t>(b)];
    if (!p || !p->Active) {
      if (it != g.Dessins.end()) {
        // Only this page's drawing goes, so the current one is forgotten just when it is the same,
        // and before the erasure frees it.
        if (g.DessinCourant == it->get()) g.DessinCourant = nullptr;
        g.Dessins.erase(it);
      }
      continue;
    }
    Tdessin* d = nullptr;
    if (it == g.Dessins.end()) {
      auto n = std::make_unique<Tdessin>(&g);
      n->isTexte = true;
      n->hauteur = 3;
      n->vertical = false;
      n->NumPage = b;
      n->pen.couleur = couleurPage[static_cast<std::size_t>(IndiceStylePage(b))];
      n->MotifCourbe = motifPage[static_cast<std::size_t>(IndiceStylePage(b))];
      n->SetUnPointInt(AbscisseEtiquettePage(largeur, NbrePages, b), 32);
      // The address is taken before the move; the drawing stays where it is when ownership passes
      // to the list, so d remains valid.
      d = n.get();
      g.Dessins.push_back(std::move(n));
    } else {
      // An existing label keeps its position and style; only its text is written anew below.
      d = it->get();
    }
    d->Texte = TexteIdentificationPage(c, modele);
  }
  g.identificationPages = false;
}
