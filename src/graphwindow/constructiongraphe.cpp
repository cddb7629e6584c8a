// Building the curves of a graph from its ordinate slots and the document:
// validation of the slots, default coordinates, data, constant, text,
// model, experimental-model, parametric, phase-portrait and simulation
// curves.
#include <algorithm>
#include <cmath>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/textemodele.h"
#include "graph/annotations.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/graphevariab.h"
#include "modelling/optionsmodele.h"
#include "numeric/options.h"

namespace {

// Passed to AjouteCourbe for curves whose values are not known yet; the caller then writes them
// into the curve's own vectors through propre().
const TVecteur vecteurVide;
// Points of a confidence or prediction band.
constexpr int pointsBande = 256;

// Only genreG is tested. The text ordinates that construitSlot turns into labels are recognised by
// fonct.genreC, a separate field, so this test does not filter them out as text.
bool genreDessinable(TgenreGrandeur g) {
  return g == Variable || g == Constante || g == ConstanteGlb;
}
// A code beyond SlotParamGlb is refused without a lookup and an empty slot counts as not drawable,
// so a true result means that GrandeurDuSlot(code) can be dereferenced.
bool codeDessinable(int code) {
  const Tgrandeur* g = code <= SlotParamGlb ? GrandeurDuSlot(code) : nullptr;
  return g && genreDessinable(g->genreG);
}
bool estConstante(const Tgrandeur* g) {
  return g->genreG == Constante || g->genreG == ConstanteGlb;
}

// A curve owning its vectors of n values (filled later), on world w.
TCourbe* courbePropre(TgrapheKor& g, TindiceMonde w, int n, Tgrandeur* X, Tgrandeur* Y, int page) {
  // The curve is registered with its count n while its vectors are still empty; both are then
  // sized to n and filled with NAN, so a point that has not been computed is not mistaken for a
  // zero. A negative n gives empty vectors.
  TCourbe* c = g.AjouteCourbe(vecteurVide, vecteurVide, w, n, X, Y, page);
  c->valX.propre().assign(static_cast<std::size_t>(std::max(n, 0)), NAN);
  c->valY.propre().assign(static_cast<std::size_t>(std::max(n, 0)), NAN);
  // Set on curves that hold their own values, here and in the constants case, and not on those
  // built over the page's columns.
  c->Adetruire = true;
  return c;
}

// Whether a quantity has uncertainties is judged on the curve's first row alone, so DebutC must be
// set before the call. For a curve starting at row 3, iX[3] and iY[3] decide for the whole curve;
// a column too short to have that row counts as absent.
void incertitudes(TCourbe& c, Tpage& page, int codeX, int codeY) {
  const auto debut = static_cast<std::size_t>(std::max(c.DebutC, 0));
  const TVecteur& iX = page.IncertVar[static_cast<std::size_t>(codeX)];
  const TVecteur& iY = page.IncertVar[static_cast<std::size_t>(codeY)];
  const bool avecX = debut < iX.size() && std::isfinite(iX[debut]);
  const bool avecY = debut < iY.size() && !std::isnan(iY[debut]);
  if (avecX) c.incertX.partage(iX);
  if (avecY) c.incertY.partage(iY);
  // A curve ends up with uncertainties on both axes or on neither: when one axis has them, the
  // other shares a column of zeros. That column belongs to the page and is reallocated only when
  // it is shorter than NmesMax + 1.
  if (avecX != avecY) {
    if (page.incertNulle.size() < static_cast<std::size_t>(page.NmesMax) + 1)
      page.incertNulle.assign(static_cast<std::size_t>(page.NmesMax) + 1, 0.0);
    if (!avecX) c.incertX.partage(page.incertNulle);
    if (!avecY) c.incertY.partage(page.incertNulle);
  }
}

}  // namespace

// Slots are numbered from 1. The codes are resolved, the valid slots are packed at the front and
// the rest cleared; if nothing is left, a default is chosen from the document's variables.
// Afterwards slots 1 to NbreOrdonnee are the usable ones, which SetCoordonnee relies on when it
// reads slot 1 without a test.
void TgrapheVariab::VerifieCoordonnees(int indexGr) {
  TgrapheKor& g = G(indexGr);
  bool incert = false;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    // The name is the reference and the code is recomputed from it at each call, so a code left in
    // the slot earlier has no influence. An empty name, or one leading to something that cannot be
    // drawn, makes the slot unusable.
    c.codeY = c.nomY.empty() ? GrandeurInconnue : IndexNom(c.nomY);
    if (!codeDessinable(c.codeY)) c.codeY = GrandeurInconnue;
    c.codeX = c.nomX.empty() ? GrandeurInconnue : IndexNom(c.nomX);
    if (c.codeX != GrandeurInconnue && !codeDessinable(c.codeX)) c.codeX = GrandeurInconnue;
  }
  g.NbreOrdonnee = 0;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    // Packing is done in place: the count never exceeds s, so a write lands on the slot just read
    // or on an earlier one. With slots 1 and 3 valid and 2 not, slot 3 is copied into slot 2 and
    // the count ends at 2.
    const TCoordonnee c = g.coordonnee[static_cast<std::size_t>(s)];
    if (c.codeX == GrandeurInconnue || c.codeY == GrandeurInconnue) continue;
    ++g.NbreOrdonnee;
    g.coordonnee[static_cast<std::size_t>(g.NbreOrdonnee)] = c;
    incert = incert || IncertDefinie(*GrandeurDuSlot(c.codeY)) || IncertDefinie(*GrandeurDuSlot(c.codeX));
  }
  // This also clears the old copies of slots that were moved down. If their names stayed, the next
  // call would resolve them again and the same curve would appear twice.
  for (int s = g.NbreOrdonnee + 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.codeX = c.codeY = GrandeurInconnue;
    c.iMondeC = 1;
    c.nomX.clear();
    c.nomY.clear();
    c.couleurPoint.clear();
    c.codeCouleur = tSigne;
    c.Ligne = LiDroite;
  }
  if (g.NbreOrdonnee == 0) {
    for (int k = 0; k < NbreVariab; ++k) {
      const Tgrandeur* v = GrandeurDuSlot(indexVariab[static_cast<std::size_t>(k)]);
      // The search ends at the first variable named Longitude: with a drawable Distance it gives a
      // polar, orthonormal plot in points, and without one it gives up and leaves the choice to
      // the general default further down.
      if (!v || v->nom != "Longitude") continue;
      const int iDistance = IndexNom("Distance");
      if (!codeDessinable(iDistance)) break;
      TgrapheKor& g1 = G(1);
      g1.OptionGraphe.reset();
      g1.OptionGraphe.set(OgPolaire);
      g1.OptionGraphe.set(OgOrthonorme);
      g1.OptionModele.reset();
      TCoordonnee& c = g1.coordonnee[1];
      c.Trace.reset();
      c.Trace.set(trPoint);
      OrdreLissage = 3;
      TaillePoint = 4;
      c.nomY = "Distance";
      c.nomX = "Longitude";
      c.codeY = iDistance;
      c.codeX = indexVariab[static_cast<std::size_t>(k)];
      c.iMondeC = 1;
      g1.NbreOrdonnee = 1;
      break;
    }
  }
  if (g.NbreOrdonnee > 0) {
    // At least one slot must be off world 3. Worlds 3 and 3 become 1 and 3, while 2 and 3 are left
    // as they are.
    bool tousSans = true;
    for (int s = 1; s <= g.NbreOrdonnee; ++s)
      if (g.coordonnee[static_cast<std::size_t>(s)].iMondeC != 3) tousSans = false;
    if (tousSans) g.coordonnee[1].iMondeC = 1;
  }
  // The general default plots the second variable against the first. Fewer than two variables
  // leave the graph with no ordinate, and SetCoordonnee then builds no slot curve.
  if (g.NbreOrdonnee == 0 && NbreVariab >= 2) {
    g.courbes.clear();
    for (int m = 0; m <= 6; ++m) g.monde[static_cast<std::size_t>(m)].Graduation = gLin;
    Curseur = curSelect;
    TCoordonnee& c1 = g.coordonnee[1];
    const int x = indexVariab[0], y = indexVariab[1];
    c1.codeX = x;
    c1.codeY = y;
    c1.nomX = GrandeurDuSlot(x)->nom;
    c1.nomY = GrandeurDuSlot(y)->nom;
    c1.iMondeC = 1;
    g.NbreOrdonnee = 1;
    // A third variable joins the default only if it is measured; a calculated one is left out.
    // GrandeurInconnue stands in when there are just two variables and must fail codeDessinable
    // before z is dereferenced.
    const int z = NbreVariab > 2 ? indexVariab[2] : GrandeurInconnue;
    if (codeDessinable(z) && GrandeurDuSlot(z)->fonct.genreC == g_experimentale) {
      TCoordonnee& c2 = g.coordonnee[2];
      c2.codeX = x;
      c2.codeY = z;
      c2.nomX = c1.nomX;
      c2.nomY = GrandeurDuSlot(z)->nom;
      // Quantities with equal units share world 1 and so one scale; otherwise the second ordinate
      // goes to world 2. Two voltages share an axis, a voltage and a current do not.
      c2.iMondeC = GrandeurDuSlot(z)->UniteEgale(*GrandeurDuSlot(y)) ? 1 : 2;
      g.NbreOrdonnee = 2;
    }
    // No slot passed the validation, so incert is still false at this point and has to be worked
    // out from the variables just chosen.
    incert = IncertDefinie(*GrandeurDuSlot(y)) || IncertDefinie(*GrandeurDuSlot(x)) ||
             (g.NbreOrdonnee == 2 && IncertDefinie(*GrandeurDuSlot(z)));
  }
  effets.incertPermis = incert;
  // Only the absence of uncertainties changes the setting; when they exist, the user's current
  // choice is left alone.
  if (!incert) FixeTraceIncertitude(false);
}

// Fills the slots of graph 1 without building a curve. The names written here are what
// VerifieCoordonnees resolves when the graph is next built.
void TgrapheVariab::CoordonneesParDefaut() {
  Curseur = curSelect;
  IsModeleMagnum = false;
  residusItem = false;
  if (NbreVariab >= 2) {
    TgrapheKor& g = G(1);
    // i is the next free slot and j its world. Variable 0 serves as the abscissa, so the ordinates
    // start at variable 1. A unit is compared only with that of the ordinate just before: V, V, A
    // give worlds 1, 1, 2, but V, A, V give 1, 2, 3.
    int i = 1, j = 1;
    const Tgrandeur* precedente = nullptr;
    // A clock kept as numbers (a date, a time of day: a logger's "Heure")
    // is no reading: the first graph shows the measured quantities against
    // t, the clock only when nothing else is measured.
    const auto horloge = [](const Tgrandeur& v) {
      return v.FormatU == fTime || v.FormatU == fDate || v.FormatU == fDateTime;
    };
    bool mesure = false;
    for (int k = 1; k < NbreVariab; ++k)
      if (const Tgrandeur* v = GrandeurDuSlot(indexVariab[static_cast<std::size_t>(k)]);
          v && v->fonct.genreC == g_experimentale && !horloge(*v))
        mesure = true;
    for (int k = 1; k < NbreVariab && i <= MaxOrdonnees && j <= 3; ++k) {
      const int code = indexVariab[static_cast<std::size_t>(k)];
      Tgrandeur* v = GrandeurDuSlot(code);
      if (!v || (mesure && horloge(*v))) continue;
      TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(i)];
      c.codeY = code;
      c.Ligne = LiDroite;
      c.Trace.reset();
      c.Trace.set(trLigne);
      // A variable that is not measured leaves i unchanged, so the next measured one overwrites
      // the code and style just put in this slot.
      if (v->fonct.genreC != g_experimentale) continue;
      c.codeX = indexVariab[0];
      c.nomX = GrandeurDuSlot(indexVariab[0])->nom;
      c.nomY = v->nom;
      if (i > 1 && precedente && v->nomUnite() != precedente->nomUnite()) ++j;
      precedente = v;
      c.iMondeC = j;
      g.monde[static_cast<std::size_t>(std::min(j, MaxMondes))].Graduation = gLin;
      ++i;
    }
    // Emptying the names is enough to retire a slot, even if a skipped variable left its code
    // there, because VerifieCoordonnees gives an unknown code to an empty name.
    for (int s = i; s <= MaxOrdonnees; ++s) {
      g.coordonnee[static_cast<std::size_t>(s)].nomX.clear();
      g.coordonnee[static_cast<std::size_t>(s)].nomY.clear();
    }
  }
  for (int k = 1; k <= 3; ++k) {
    if (!grapheVisible(k)) continue;
    TgrapheKor& g = G(k);
    g.useDefaut = g.useZoom = g.useDefautX = false;
    g.Dessins.clear();
  }
  modelisation.ModeleCalc.fill(false);
  modelisation.EtatCalc.fill(TajustementPage::aucun);
}

// Validates the slots, sorts the pages, then calls construitSlot for each usable slot, once for
// the current page or once per active page when pages are superposed. The three flags passed by
// reference record what was added, so that the two fallbacks at the end act only when the slots
// gave no experimental or simulation curve. Curves are appended: apart from the default choice in
// VerifieCoordonnees, the list is not emptied here.
void TgrapheVariab::SetCoordonnee(int indexGr) {
  TgrapheKor& g = G(indexGr);
  g.typeResidu = Rsimple;
  VerifieCoordonnees(indexGr);
  // This is a position in the list of curves of graph 1, so the old value is dropped before
  // rebuilding; construitModeles sets it again when it adds the curve of model 1.
  if (indexGr == 1) indexCourbeModele = -1;
  g.indexCourbeEquivalence = -1;
  effets.memoColore.fill(false);
  // Sorting comes before any curve is built, since the curves refer to the page's columns and to
  // row ranges within them.
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[static_cast<std::size_t>(p)]) pages[static_cast<std::size_t>(p)]->Tri();
  bool courbeModeleAjoutee = false, courbeExpAjoutee = false, simulationAjoutee = false;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    if (c.codeX == GrandeurInconnue || c.codeY == GrandeurInconnue) continue;
    // In polar mode all slots are forced onto world 1, with the ordinate of slot 1 as its axis.
    // Slot 1 is filled whenever another slot is, thanks to the packing.
    if (g.OptionGraphe.test(OgPolaire)) {
      c.iMondeC = 1;
      g.monde[1].Axe = GrandeurDuSlot(g.coordonnee[1].codeY);
    }
    // The model's graph draws its data as points under the model's line;
    // a second graph keeps its curves' own style, whether the panel is
    // shown or folded when it is built.
    if (panneauModele && indexGr == 1) {
      c.Trace.set(trLigne);
      c.Trace.set(trPoint);
      c.Ligne = LiModele;
    }
    if (g.superposePage && NbrePages >= 2) {
      int lane = 1;
      for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = pages[static_cast<std::size_t>(p)];
        if (!page || !page->Active) continue;
        // lane counts active pages only and restarts for each slot: with pages 1 and 3 active,
        // they go to worlds 1 and 2. Pages beyond MaxMondes share the last world.
        const TindiceMonde w = g.OptionGraphe.test(OgAnalyseurLogique) ? std::min(lane, MaxMondes)
                                                                       : c.iMondeC;
        construitSlot(g, indexGr, s, p, w, courbeModeleAjoutee, courbeExpAjoutee,
                      simulationAjoutee);
        ++lane;
      }
    } else if (NumeroPageValide(pageCourante)) {
      construitSlot(g, indexGr, s, pageCourante, c.iMondeC, courbeModeleAjoutee, courbeExpAjoutee,
                    simulationAjoutee);
    }
  }
  const TsetEtatModele& etat = modelisation.etatModele;
  Tpage* pc = PageCouranteOuRien();
  // Fallback for when no model matches the axes of a slot: the first curve is duplicated as points
  // limited to the rows of model 1, so the graph still has an experimental curve.
  if (pc && etat.test(ModeleDefini) && panneauModele && !courbeExpAjoutee && !g.courbes.empty()) {
    const TCourbe& premiere = *g.courbes.front();
    TCourbe* e = g.AjouteCourbe(premiere.valX.vecteur(), premiere.valY.vecteur(), premiere.iMondeC,
                                premiere.finC + 1, premiere.varX, premiere.varY, premiere.Page);
    Tpage* pp = pages[static_cast<std::size_t>(std::clamp(premiere.Page, 1, NbrePages))];
    e->DebutC = pp->Debut[1];
    // A negative Fin means up to the last row: with 20 rows and Fin at -1, finC is 19.
    e->finC = pp->Fin[1] < 0 ? pp->nmes() - 1 : pp->Fin[1];
    e->trace.reset();
    e->trace.set(trPoint);
    const TCoordonnee& c1 = g.coordonnee[1];
    e->setStyle(c1.couleur, c1.styleT, c1.Motif);
    e->CourbeExp = true;
    e->IndexModele = 1;
    if (premiere.varX && premiere.varY)
      incertitudes(*e, *pp, CodeGrandeur(premiere.varX), CodeGrandeur(premiere.varY));
  }
  if (pc && etat.test(SimulationDefinie) && panneauModele && !simulationAjoutee &&
      NbreModeleSimulation > 0 && modelesSimulation[1]) {
    const int yS = modelesSimulation[1]->indexY;
    // The walk goes backwards, so the most recently added curve with the simulated ordinate
    // supplies the world and the abscissa.
    for (auto it = g.courbes.rbegin(); it != g.courbes.rend(); ++it) {
      TCourbe& trouvee = **it;
      if (!trouvee.varY || CodeGrandeur(trouvee.varY) != yS) continue;
      // This appends to the list being walked, so the iterator must not be used afterwards; the
      // break below ends the loop. trouvee refers to the curve itself and not to its entry in the
      // list.
      TCourbe* sc = courbePropre(g, trouvee.iMondeC, pc->NmesMax + 1, trouvee.varX, trouvee.varY,
                                 pageCourante);
      sc->IndexModele = -1;  // simulation model 1
      sc->trace.reset();
      sc->trace.set(trLigne);
      for (int s = 1; s <= g.NbreOrdonnee; ++s) {
        const TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
        if (c.codeY != yS) continue;
        sc->setStyle(couleurModele(-1), c.styleT, c.Motif);
        if (!c.couleurPoint.empty()) sc->setStylePoint(c.couleurPoint, c.codeCouleur);
        break;
      }
      // The simulation model takes the abscissa actually plotted. With the same slot, a later
      // build then finds a match in construitSlot and does not need this fallback.
      if (trouvee.varX) modelesSimulation[1]->indexX = static_cast<TcodeGrandeur>(CodeGrandeur(trouvee.varX));
      break;
    }
  }
  g.modif.set(gmEchelle);
  g.grapheOK = true;
  if (indexGr == 1) {
    // A rank in indexVariab, not a quantity code; it stays at -1 when the abscissa is not a
    // variable, for instance a constant.
    effets.abscisseCB = -1;
    for (int k = 0; k < NbreVariab; ++k)
      if (indexVariab[static_cast<std::size_t>(k)] == g.coordonnee[1].codeX &&
          g.coordonnee[1].codeX != GrandeurInconnue)
        effets.abscisseCB = k;
  }
}

// Page p must exist, as it is dereferenced at once. A text ordinate that finds its curve and a
// constant return early, with no model or simulation curve. Changes to c.Trace and c.Motif stay in
// the slot, whereas ligne and trace are local choices for this build.
void TgrapheVariab::construitSlot(TgrapheKor& g, int indexGr, int s, int p, TindiceMonde w,
                                  bool& courbeModeleAjoutee, bool& courbeExpAjoutee,
                                  bool& simulationAjoutee) {
  TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
  Tpage& page = *pages[static_cast<std::size_t>(p)];
  Tgrandeur* Y = GrandeurDuSlot(c.codeY);
  Tgrandeur* X = GrandeurDuSlot(c.codeX);
  if (!X || !Y) return;
  const int n = page.nmes();
  // 1.
  c.Trace.reset(trSonagramme);
  // The indicator band needs an indicator and a zone other than its name alone.
  if (!g.indicateur || ZoneVirage == 0 || ZoneVirage == (1u << 2)) c.Trace.reset(trIndicateur);
  // Without a model, the model style falls back to a straight line in this local copy only, so the
  // slot keeps its own setting.
  Tligne ligne = c.Ligne;
  if (ligne == LiModele && NbreModele == 0) ligne = LiDroite;
  // 2.
  if (c.Motif == mIncert && !(IncertDefinie(*Y) && IncertDefinie(*X)))
    c.Motif = static_cast<Tmotif>(std::min(s, static_cast<int>(mLigneEuler)));
  // 3. Text ordinate: labels of the page's first curve.
  if (Y->fonct.genreC == g_texte) {
    // The text adds no curve: its strings become the labels of a curve already built for page p,
    // so the slot with the numeric ordinate has to come before the text slot.
    for (auto& courbe : g.courbes) {
      if (courbe->Page != p) continue;
      courbe->trace.set(trTexte);
      courbe->couleurTexte = c.couleur;
      courbe->texteC.clear();
      for (int i = 0; i < n; ++i) courbe->texteC.push_back(page.getTexteVar(c.codeY, i));
      return;
    }
  }
  // 4. Constants.
  if (estConstante(Y) || estConstante(X)) {
    auto colonne = [&](const Tgrandeur* q, int code) {
      // A constant is repeated on every row so that it can be plotted against a variable. A page
      // constant takes this page's value, a global one its current value, and a variable column
      // that is too short is completed with NAN.
      TVecteur v(static_cast<std::size_t>(std::max(n, 1)));
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (q->genreG == Constante)
          v[i] = page.ValeurConst[static_cast<std::size_t>(code)];
        else if (q->genreG == ConstanteGlb)
          v[i] = q->valeurCourante;
        else
          v[i] = i < page.ValeurVar[static_cast<std::size_t>(code)].size()
                     ? page.ValeurVar[static_cast<std::size_t>(code)][i]
                     : NAN;
      }
      return v;
    };
    // At least one point is kept, so two constants still give a point on a page with no rows.
    const int nPoints = std::max(n, 1);
    TCourbe* cc = g.AjouteCourbe(vecteurVide, vecteurVide, w, nPoints, X, Y, p);
    cc->valX.propre() = colonne(X, c.codeX);
    cc->valY.propre() = colonne(Y, c.codeY);
    cc->Adetruire = true;
    cc->trace.reset();
    // Two constants give the same point on every row, hence a point; one constant against a
    // variable gives a horizontal or vertical line.
    cc->trace.set(estConstante(X) && estConstante(Y) ? trPoint : trLigne);
    cc->setStyle(c.couleur, c.styleT, c.Motif);
    return;
  }
  // 5. The data curve over the page's columns.
  TCourbe* donnees = g.AjouteCourbe(page.ValeurVar[static_cast<std::size_t>(c.codeX)],
                                    page.ValeurVar[static_cast<std::size_t>(c.codeY)], w, n, X, Y, p);
  donnees->setStyle(c.couleur, c.styleT, c.Motif);
  if (!c.couleurPoint.empty()) donnees->setStylePoint(c.couleurPoint, c.codeCouleur);
  incertitudes(*donnees, page, c.codeX, c.codeY);
  // 6.
  TsetTrace trace = c.Trace;
  // A slot with no trace of its own follows the general options, and stays empty since only the
  // local copy is filled. The last case also replaces ligne by a spline, which means that no model
  // curve is looked for in step 7.
  if (trace.none()) {
    if (ModeAcquisition == acqSimulation || TracePoint == 0) {
      trace.set(trLigne);
    } else if (TracePoint == 1) {
      trace.set(trPoint);
    } else {
      trace.set(trLigne);
      trace.set(trPoint);
      ligne = LiSpline;
    }
  }
  // Straight is the starting value; only the spline and sinc styles change it below. The model
  // style is not a way of joining the data points.
  donnees->OptionLigne = LiDroite;
  donnees->trace = trace;
  // 7.
  bool modeleAjoute = false;
  const TsetEtatModele& etat = modelisation.etatModele;
  if (trace.test(trLigne) && (ligne == LiSpline || ligne == LiSinc)) {
    donnees->CourbeExp = true;
    donnees->OptionLigne = ligne;
  } else if (trace.test(trLigne) && ligne == LiModele) {
    // In the model style the line comes from the model curves or the smoothed values, so the data
    // curve gives up its own line and keeps its other traces, such as points.
    donnees->trace.reset(trLigne);
    modeleAjoute = construitModeles(g, indexGr, s, p, w, *donnees, courbeModeleAjoutee, courbeExpAjoutee);
    // Smoothed values of the page drawn as a line when no model curve is.
    // They are the model's values at the rows: none while the page's model
    // is not computed over its rows as they are.
    if (!modeleAjoute && page.ModeleCalcule &&
        (page.ValeurLisse.estSepare(c.codeX) || page.ValeurLisse.estSepare(c.codeY))) {
      TCourbe* lisse = g.AjouteCourbe(page.ValeurLisse[c.codeX], page.ValeurLisse[c.codeY], w, n, X, Y, p);
      lisse->trace.reset();
      lisse->trace.set(trLigne);
      lisse->setStyle(c.couleur, c.styleT, c.Motif);
    }
  }
  // 8. Simulation curves.
  if (etat.test(SimulationDefinie) && panneauModele) {
    for (int k = 1; k <= NbreModeleSimulation; ++k) {
      Tmodele* m = modelesSimulation[static_cast<std::size_t>(k)];
      // Both axes must match the slot here; SetCoordonnee has a looser search by ordinate alone if
      // no model passes.
      if (!m || m->indexY != c.codeY || m->indexX != c.codeX) continue;
      TCourbe* sc = courbePropre(g, w, page.NmesMax + 1, X, Y, p);
      // The negative index tells a simulation from a fitted model: simulation 2 has index -2, and
      // its colour is asked for with the same number.
      sc->IndexModele = -k;
      sc->trace.reset();
      sc->trace.set(trLigne);
      sc->setStyle(couleurModele(-k), c.styleT, c.Motif);
      simulationAjoutee = true;
    }
  }
  // 9. With a model curve, the velocity and acceleration vectors are drawn
  // along the smoothed values rather than on the raw points.
  TsetTrace vecteurs;
  vecteurs.set(trVitesse, trace.test(trVitesse));
  vecteurs.set(trAcceleration, trace.test(trAcceleration));
  if (modeleAjoute && vecteurs.any() && ligne != LiDroite) {
    MenuPermisGraphe |= 1u << moduleVecteurs;
    // The vectors move to the curve of smoothed values, so they are removed from the data curve to
    // avoid drawing them twice.
    donnees->trace &= ~vecteurs;
    TCourbe* v = g.AjouteCourbe(page.ValeurLisse[c.codeX], page.ValeurLisse[c.codeY], w, n, X, Y, p);
    v->setStyle(c.couleur, c.styleT, c.Motif);
    v->trace = vecteurs;
  }
}

// Returns true once a curve showing the model has been added, which construitSlot uses to decide
// on the smoothed line and the vectors. Three cases are tried in order, each later one only if
// nothing was added before: models with exactly the slot's axes, then a parametric curve or phase
// portrait, then an equation.
bool TgrapheVariab::construitModeles(TgrapheKor& g, int indexGr, int s, int p, TindiceMonde w,
                                     TCourbe& donnees, bool& courbeModeleAjoutee,
                                     bool& courbeExpAjoutee) {
  TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
  Tpage& page = *pages[static_cast<std::size_t>(p)];
  Tgrandeur* Y = GrandeurDuSlot(c.codeY);
  Tgrandeur* X = GrandeurDuSlot(c.codeX);
  const int n = page.nmes();
  bool modeleAjoute = false;
  const TsetEtatModele& etat = modelisation.etatModele;
  if (etat.test(ModeleDefini)) {
    for (int k = 1; k <= NbreModele; ++k) {
      Tmodele* m = modeles[static_cast<std::size_t>(k)];
      // An equation model F(x, y) = 0 has no curve over the slot's points.
      if (!m || m->indexY != c.codeY || m->indexX != c.codeX || m->genreC == g_equation) continue;
      // The data curve can carry only one IndexModele, so models with the same ordinate each need
      // an experimental curve of their own.
      bool yPartage = false;
      for (int j = 1; j <= NbreModele; ++j)
        if (j != k && modeles[static_cast<std::size_t>(j)] &&
            modeles[static_cast<std::size_t>(j)]->indexY == m->indexY)
          yPartage = true;
      const int debut = page.Debut[static_cast<std::size_t>(k)];
      const int fin = page.Fin[static_cast<std::size_t>(k)];
      TCouleur couleurMod;
      // With 20 rows, Debut at 0 and Fin at -1 or 19 cover the whole page, and the data curve
      // itself is marked as experimental. Debut at 3 or Fin at 12 calls for a separate curve
      // restricted to those rows.
      if (debut > 0 || (fin >= 0 && fin < n - 1) || yPartage) {
        TCourbe* e = g.AjouteCourbe(page.ValeurVar[static_cast<std::size_t>(c.codeX)],
                                    page.ValeurVar[static_cast<std::size_t>(c.codeY)], w, n, X, Y, p);
        e->DebutC = debut;
        e->finC = fin < 0 ? n - 1 : fin;
        e->trace.reset();
        e->trace.set(trPoint);
        e->CourbeExp = true;
        e->IndexModele = k;
        incertitudes(*e, page, c.codeX, c.codeY);
        couleurMod = couleurModele(k);
        e->setStyle(couleurMod, c.styleT, c.Motif);
      } else {
        donnees.CourbeExp = true;
        donnees.IndexModele = k;
        // A single model over the whole page keeps the slot's colour; colours by model are used
        // once there are several to tell apart.
        couleurMod = NbreModele > 1 ? couleurModele(k) : c.couleur;
      }
      courbeExpAjoutee = true;
      const TCouleur memo = g.superposePage ? TCouleur{0} : couleurMod;
      effets.memoColore[static_cast<std::size_t>(k)] = true;
      effets.couleurMemo[static_cast<std::size_t>(k)] = memo;
      m->couleur = memo;
      // Until the page's model is computed, only the experimental curve is marked:
      // courbeExpAjoutee is already true while the method can still return false.
      if (page.ModeleCalcule) {
        TCourbe* mc = courbePropre(g, w, page.NmesMax + 1, X, Y, p);
        mc->IndexModele = k;
        mc->trace.reset();
        if (c.Motif == mHisto) {
          mc->trace.set(trPoint);
          mc->setStyle(couleurModele(k), psSolid, mHisto);
        } else {
          mc->trace.set(trLigne);
          mc->setStyle(couleurMod, c.styleT, c.Motif);
        }
        modeleAjoute = true;
        courbeModeleAjoutee = true;
        // Taken right after the model's curve is appended; once the bands below are added, the
        // last position is no longer that curve.
        if (k == 1 && indexGr == 1) indexCourbeModele = static_cast<int>(g.courbes.size()) - 1;
        // 4. Confidence and prediction bands of a straight line, computed
        // at paint time.
        if (m->Lineaire && (BandeConfiance || BandePrediction)) {
          // Numbers 1 and 2 are the confidence pair, 3 and 4 the prediction pair. With
          // BandePrediction alone, only curves 3 and 4 are created.
          for (int b = 1; b <= 4; ++b) {
            const bool confiance = b <= 2;
            if (confiance ? !BandeConfiance : !BandePrediction) continue;
            TCourbe* bande = courbePropre(g, w, pointsBande, X, Y, p);
            bande->IndexModele = k;
            bande->IndexBande = b;
            bande->CourbeExp = false;
            bande->trace.reset();
            bande->trace.set(trLigne);
            bande->setStyle(confiance ? clGreen : clLime, confiance ? psDot : psDash, mCroix);
            bande->finC = -1;  // nothing to draw before the paint computes it
          }
        }
      }
    }
    if (!modeleAjoute && page.ModeleCalcule) {
      Tmodele* m1 = modeles[1];
      Tmodele* m2 = NbreModele >= 2 ? modeles[2] : nullptr;
      // The two quantities may be on either axis; ModeleParamX1 records further down which way
      // round they are.
      auto paire = [&](int a, int b) {
        return (a == c.codeY && b == c.codeX) || (a == c.codeX && b == c.codeY);
      };
      // Parametric case: two models of the first variable whose ordinates are the slot's two axes.
      // With x(t) and y(t) modelled and y plotted against x, neither model matched in the loop
      // above because their abscissa is t.
      TCourbe* speciale = nullptr;
      if (NbreModele == 2 && m1 && m2 && m1->genreC == g_fonction && m1->indexX == indexVariab[0] &&
          m2->indexX == indexVariab[0] && paire(m1->indexY, m2->indexY)) {
        speciale = courbePropre(g, w, page.NmesMax + 1, X, Y, p);
        speciale->ModeleParametrique = true;
        effets.memoColore[1] = effets.memoColore[2] = true;
        effets.couleurMemo[1] = couleurModele(1);
        effets.couleurMemo[2] = couleurModele(2);
      } else if (NbreModele == 1 && m1 && m1->indexX == indexVariab[0] &&
                 ((m1->genreC == g_fonction && paire(m1->indexY, m1->indexYp)) ||
                  (m1->genreC == g_diff2 && paire(m1->indexYp, m1->indexY)))) {
        // A single model is enough here, since the slot plots its indexY and indexYp against each
        // other, the first variable serving only as parameter.
        speciale = courbePropre(g, w, page.NmesMax + 1, X, Y, p);
        speciale->PortraitDePhase = true;
        effets.memoColore[1] = true;
        effets.couleurMemo[1] = couleurModele(1);
      }
      if (speciale) {
        // True when the ordinate of model 1 lies on the horizontal axis: with model 1 giving x(t)
        // and a plot of y against x, it is true; with x against y, it is false.
        speciale->ModeleParamX1 = m1->indexY == c.codeX;
        speciale->IndexModele = 1;
        speciale->trace.reset();
        speciale->trace.set(trLigne);
        speciale->setStyle(couleurModele(1), c.styleT, c.Motif);
        modeleAjoute = true;
        courbeModeleAjoutee = true;
      }
    }
    // The loop over the models skips equations, so this is where model 1 of that kind gets its
    // curve. It is created with NAN values like the others and waits to be filled.
    if (!modeleAjoute && NbreModele >= 1 && modeles[1] && modeles[1]->genreC == g_equation &&
        page.ModeleCalcule) {
      TCourbe* mi = courbePropre(g, w, page.NmesMax + 1, X, Y, p);
      mi->IndexModele = 1;
      mi->trace.reset();
      mi->trace.set(trLigne);
      mi->setStyle(couleurModele(1), c.styleT, c.Motif);
      modeleAjoute = true;
      courbeModeleAjoutee = true;
      if (indexGr == 1) indexCourbeModele = static_cast<int>(g.courbes.size()) - 1;
    }
  }
  return modeleAjoute;
}
