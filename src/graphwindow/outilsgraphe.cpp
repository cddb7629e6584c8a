/*
 * Turns presses, moves, releases and pan gestures on three graphs into tool actions, and produces
 * what the user reads back: pointer shapes, hints, status panels, floating labels and the cursor
 * table. The current tool is f_.Curseur; SetCurseur changes it with its side effects, while a
 * press in selection may switch it directly to a pan or an axis drag that the release ends. A
 * press records what it caught, moves act on that record and the release consumes it, so they must
 * come in that order. Display goes through callbacks that may be unset. The placement functions
 * only compute where the cursor table fits.
 */
#include "graphwindow/outilsgraphe.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdlib>

#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/dialoguesannotation.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "modelling/curseurmodele.h"
#include "modelling/modelespredefinis.h"
#include "graphwindow/graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/reels.h"
#include "numeric/systeme.h"
#include "numeric/utf8.h"

namespace {

// Null for a code outside the table as well as for an empty slot, so callers need a single test.
Tgrandeur* grandeurCode(int code) {
  if (code < 0 || code >= NbreGrandeurs) return nullptr;
  return grandeurs[static_cast<std::size_t>(code)];
}

// The range is tested before the array is read, so a cursor carrying an invalid world number can
// be passed.
bool mondeDefini(const TgrapheKor& g, int m) {
  return m >= 0 && m <= MaxMondes && g.monde[static_cast<std::size_t>(m)].defini;
}

// For these tools PaintBoxMouseMove skips its default position reading, since their own cases
// handle the readouts, and a right click opens the reticle menu.
bool outilReticule(Tcurseur t) {
  return t == curReticule || t == curReticuleData || t == curEquivalence || t == curReticuleDataNew;
}

std::string nomDe(const Tgrandeur* g) { return g ? g->nom : std::string(); }

std::string valeurUnite(Tgrandeur* g, double v) { return g ? g->formatValeurEtUnite(v) : FormatValeur(v); }

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------------

TgrapheKor& ToutilsGraphe::graphe(int i) { return f_.G(i < 1 || i > 3 ? 1 : i); }

void ToutilsGraphe::actualise(int i) {
  if (rappels.actualise) rappels.actualise(i);
}

void ToutilsGraphe::redessine(int i) {
  if (f_.rappels.redessine) f_.rappels.redessine(i);
}

// Compares addresses without reading through d, so a pointer kept by a menu can be checked after
// its drawing has gone.
bool ToutilsGraphe::DessinExiste(int i, const Tdessin* d) {
  if (!d) return false;
  for (const auto& p : graphe(i).Dessins)
    if (p.get() == d) return true;
  return false;
}

// Applies one command to an annotation that graph i still owns; returns false with nothing done
// when it is no longer there. After adSupprime the caller must not use d again, and DessinCourant
// is cleared so that the graph does not keep it either.
bool ToutilsGraphe::ActionDessin(int i, Tdessin* d, TactionDessin action, TCouleur couleur, TPenStyle style) {
  if (!DessinExiste(i, d)) return false;
  TgrapheKor& g = graphe(i);
  switch (action) {
    case adProprietes:
      // The file counts as modified only when LitOption returns true.
      if (d->LitOption(&g)) FixeModifFichier(true);
      g.DessinCourant = nullptr;
      break;
    case adCouleur:
      d->pen.couleur = couleur;
      FixeModifFichier(true);
      break;
    case adStyle:
      d->pen.style = style;
      FixeModifFichier(true);
      break;
    case adSupprime:
      SupprimeDessin(g, d);
      g.DessinCourant = nullptr;
      FixeModifFichier(true);
      break;
  }
  // graphe() turns an index outside 1..3 into 1; the same mapping here makes the graph redrawn the
  // one that was changed.
  redessine(i < 1 || i > 3 ? 1 : i);
  return true;
}

void ToutilsGraphe::majAffichage() {
  if (rappels.majAffichage) rappels.majAffichage();
}

void ToutilsGraphe::SetPanel(int i, const std::string& texte) {
  if (i >= 0 && i <= 3) panneaux[static_cast<std::size_t>(i)] = texte;
}

void ToutilsGraphe::GrilleReticuleData(TgrapheKor& g) {
  SetStatusReticuleData(g);
  GrilleDepuisStatut(g);
}

// Pairs the names of StatusSegment[1] with the values of StatusSegment[2] by position. A name
// without a value gets an empty cell: three names and two values still give three rows.
void ToutilsGraphe::GrilleDepuisStatut(const TgrapheKor& g) {
  grille.clear();
  const auto& noms = g.StatusSegment[1];
  const auto& valeurs = g.StatusSegment[2];
  for (std::size_t k = 0; k < noms.size(); ++k)
    grille.push_back({noms[k], k < valeurs.size() ? valeurs[k] : std::string()});
}

void ToutilsGraphe::RazPanneaux() {
  for (auto& p : panneaux) p.clear();
}

void ToutilsGraphe::OublieTextes() {
  RazPanneaux();
  for (auto& h : hints) h.clear();
  // The floating readouts too: shown again before the next move, they would
  // name the place, or the quantities, of what went.
  for (TlabelFlottant* l : {&LabelX, &LabelY, &LabelDeltaX, &LabelDeltaY, &LabelDistance}) l->texte.clear();
}

int ToutilsGraphe::largeur(const std::string& texte, const TgrapheKor& g) const {
  // Without a measuring callback the width is an estimate, characters times LargCarac. LargCarac
  // is taken as at least 1, so a graph where it is still 0 does not give every text a zero width.
  if (rappels.largeurTexte) return rappels.largeurTexte(texte);
  return std::max(g.LargCarac, 1) * static_cast<int>(utf8::longueur(texte));
}

// ---- Choosing a tool -------------------------------------------------------------------------------

void ToutilsGraphe::marquesOutil(bool avec) {
  // The marks of the tool being left are taken away.
  for (int i = 1; i <= 3; ++i) {
    TgrapheKor& g = graphe(i);
    TmarquesGraphe& m = g.marques;
    // With avec true nothing is cleared and the graphs are only refreshed.
    if (!avec) {
      for (int k = 1; k <= 5; ++k) m.curseur[static_cast<std::size_t>(k)] = false;
      m.ecart = false;
      m.pente = false;
      m.rectangle = false;
      m.ligne = false;
      m.cadreDessin = false;
      m.origine = false;
      m.tangente = false;
      // f_.Curseur still names the tool being left, because SetCurseur calls this before storing
      // the new one. Assigning it earlier would leave cCourant at its old reticle.
      if (f_.Curseur == curReticule) g.cCourant = 0;
    }
    actualise(i);
  }
}

void ToutilsGraphe::SetCurseur(Tcurseur outil) {
  // Works in a fixed order: the request may first be turned into curSelect, then the old tool's
  // marks and texts are cleared while f_.Curseur still names it, and only then is the new tool
  // stored and the pointer, table and label visibility derived from it. Code that assigns
  // f_.Curseur directly gets none of this.
  TgrapheKor& g1 = graphe(1);
  // The origin needs an experimental abscissa and a single page on the graph; otherwise the user
  // gets a message and the selection tool. The axis's quantity is preferred, and the first
  // ordinate's abscissa code serves when the axis has none.
  if (outil == curOrigine) {
    Tgrandeur* x = g1.monde[0].Axe;
    if (!x) x = grandeurCode(g1.coordonnee[1].codeX);
    if (x && x->fonct.genreC != g_experimentale) {
      AfficheErreur(messageOrigineExperimentale);
      outil = curSelect;
    } else if (g1.superposePage) {
      AfficheErreur(messageUneSeulePage);
      outil = curSelect;
    }
  }
  // This method never stores curModeleGr: a request for it ends in selection.
  if (outil == curModeleGr) outil = curSelect;
  // Tested after the refusals above, so the instruction is not given for an origin that was just
  // refused, nor again when the tool was already active.
  if (outil == curOrigine && f_.Curseur != curOrigine && hooks().afficheMessage)
    hooks().afficheMessage(messagePlacerOrigine);
  const auto donnees = [](Tcurseur t) { return t == curReticuleData || t == curReticuleDataNew; };
  // Leaving the two data reticles redraws graph 1 in full; passing from one of them to the other
  // does not. The test needs the old tool, so it comes before the assignment.
  if (donnees(f_.Curseur) && !donnees(outil)) redessine(1);
  // Choosing the active tool again keeps its marks and readouts.
  if (f_.Curseur != outil) {
    marquesOutil(false);
    // The readouts and hint of the tool being left go with it.
    OublieTextes();
  }
  f_.Curseur = outil;
  grilleVisible = (outil == curReticuleData || outil == curEquivalence) && AvecTableauCurseur;
  TformeSouris forme = fsDefaut;
  switch (outil) {
    case curTexte: forme = fsLettre; break;
    case curLigne: forme = fsCrayon; break;
    case curEfface: forme = fsGomme; break;
    case curReticule:
    case curOrigine:
    case curReticuleDataNew: forme = fsCroix; break;
    case curZoomAv: forme = fsLoupe; break;
    case curBornes: forme = fsRectangle; break;
    case curMove: forme = fsTailleTout; break;
    case curXMini:
    case curXMaxi: forme = fsTailleHoriz; break;
    case curYMini:
    case curYMaxi: forme = fsTailleVert; break;
    default: break;
  }
  // The tangents of the equivalence method follow a sliding window sized
  // to the page: a tenth of its points, odd, 3 to 7 (degree 1 over 3).
  if (outil == curEquivalence && LigneRappelCourante == lrEquivalence)
    if (const Tpage* p = PageCouranteOuRien()) {
      // 48 points give 4, made odd as 5, with degree 2; 20 points give 2, then 3, with degree 1;
      // 120 points give 12, then 13, cut to 7. Both limits being odd, the clamp cannot bring back
      // an even window.
      int n = p->nmes() / 10;
      if (n % 2 == 0) ++n;
      NbreDerivee = std::clamp(n, 3, 7);
      DegreDerivee = NbreDerivee == 3 ? 1 : 2;
    }
  for (int i = 1; i <= 3; ++i) {
    TgrapheKor& g = graphe(i);
    g.CurseurActif = outil;
    formes[static_cast<std::size_t>(i)] = forme;
    // Only an index that names no curve is replaced, so a curve already chosen by its axis title
    // is kept when the tool is selected again.
    if (outil == curEquivalence && (g.indexCourbeEquivalence < 0 ||
                                    g.indexCourbeEquivalence >= static_cast<int>(g.courbes.size())))
      setCourbeDerivee(g);
  }
  // The bounds tool too: its menu item's hint is shown there.
  barreEtatVisible = outil == curSelect || outil == curTexte || outil == curLigne || outil == curOrigine ||
                     outil == curReticuleDataNew || outil == curBornes;
  LabelX.visible = LabelY.visible = outil == curReticule || outil == curReticuleDataNew;
  // A difference needs two reticles, hence cCourant of at least 2.
  LabelDeltaX.visible = LabelDeltaY.visible = outil == curReticule && g1.cCourant >= 2;
  if (outil != curReticule) LabelDistance.visible = false;
  majAffichage();
}

void ToutilsGraphe::ChoixOutil(Tcurseur outil, bool ctrl, int x, int y) {
  // An explicit choice of tool does more than SetCurseur: it sets the tool's options, gives up the
  // annotation in progress and places the first reticle at (x, y).
  if (outil == curReticuleDataNew) {
    AvecReticule = true;
    TgrapheKor& g1 = graphe(1);
    TCurseurOsc& c4 = g1.CurseurOsc[4];
    // Cursor 4 is the one lectPosition and reticuleSurModele read for this tool. It starts with
    // the ordinate and world of the first curve, and keeps its former ones when the graph has no
    // curve.
    if (!g1.courbes.empty() && g1.courbes.front()) {
      const TCourbe& c = *g1.courbes.front();
      c4.grandeur = c.varY;
      c4.monde = c.iMondeC;
    }
    AvecTableauCurseur = false;
    g1.optionCurseur = TsetOptionCurseur().set(coX).set(coY);
    LigneRappelCourante = lrXdeY;
  }
  f_.modelisation.etatModele.reset(AjustementGraphique);
  // With Ctrl the eraser stays active after a deletion: the erasing code returns to curSelect only
  // when Effaces is false.
  Effaces = outil == curEfface && ctrl;
  SetCurseur(outil);
  TgrapheKor& g = graphe(f_.indexGrCourant);
  // Cleared before vue_ gives up its drawing, so the graph does not go on pointing at it.
  g.DessinCourant = nullptr;
  vue_.Libere(g);
  dessinSaisi_ = false;
  // SetCurseur may have refused the tool, so from here the tests read f_.Curseur and not the
  // argument.
  if (f_.Curseur == curTexte || f_.Curseur == curLigne) {
    // A line takes the colour last chosen in "Tracé de lignes".
    vue_.Prepare(g, f_.Curseur == curTexte, f_.Curseur == curLigne ? couleurLigne : clBlue);
  } else if (f_.Curseur == curReticule) {
    for (int i = 1; i <= 3; ++i) {
      // A graph that is hidden or not ready is skipped; the others each get their own first
      // reticle at the same pixel position.
      if (!f_.grapheVisible(i) || !graphe(i).grapheOK) continue;
      InitReticule(graphe(i), x, y);
      actualise(i);
    }
    LigneRappelCourante = lrReticule;
  } else if (f_.Curseur == curReticuleDataNew) {
    for (int i = 1; i <= 3; ++i)
      if (f_.grapheVisible(i)) redessine(i);
    if (f_.indexCourbeModele >= 0 && rappels.afficheTableauModele) rappels.afficheTableauModele();
  }
}

void ToutilsGraphe::ZoomAvantItemClick() {
  if (graphe(f_.indexGrCourant).grapheOK) SetCurseur(curZoomAv);
}

void ToutilsGraphe::LibereDessinNouveau() {
  // The three graphs may each point at the drawing in progress, so their pointers are cleared
  // before vue_ releases it. A pointer to another annotation is left alone.
  for (int i = 1; i <= 3; ++i) {
    TgrapheKor& g = graphe(i);
    if (vue_.nouveau() && g.DessinCourant == vue_.nouveau()) g.DessinCourant = nullptr;
    g.marques.ligne = false;
  }
  vue_.Libere(graphe(f_.indexGrCourant));
}

// ---- Annotations ----------------------------------------------------------------------------------

void ToutilsGraphe::saisitDessin(TgrapheKor& g, int x, int y) {
  dessinSaisi_ = vue_.saisie.Saisit(g, x, y);
  // After a miss DeltaXcadre and DeltaYcadre keep their old values; dessinSaisi_ tells the move
  // and the release whether an annotation is held.
  if (!dessinSaisi_) return;
  DeltaXcadre = vue_.saisie.dx;
  DeltaYcadre = vue_.saisie.dy;
}

void ToutilsGraphe::deplaceDessin(TgrapheKor& g, const TetatSouris& etat, int x, int y) {
  vue_.saisie.Deplace(g, x, y, etat.shift);
}

void ToutilsGraphe::finDessin(TgrapheKor& g, const TetatSouris& etat, int x, int y) {
  // FinTrace tells whether a drawing was added, and only then does the file count as modified. In
  // both cases the tool returns to selection, so one choice of the tool gives one annotation at
  // most.
  const bool ajoute = vue_.FinTrace(g, x, y, etat.shift);
  g.DessinCourant = nullptr;
  if (ajoute) {
    FixeModifFichier(true);
    redessine(f_.indexGrCourant);
  }
  SetCurseur(curSelect);
}

// ---- Press ------------------------------------------------------------------------------------------

void ToutilsGraphe::PaintBoxMouseDown(int i, TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  // The pressed graph becomes the current one even when it is not ready; finDessin,
  // selectionVecteur and GommeRectangle work on this index and not on a parameter.
  f_.indexGrCourant = i < 1 || i > 3 ? 1 : i;
  const int ig = f_.indexGrCourant;
  TgrapheKor& g = graphe(ig);
  if (!g.grapheOK) return;
  // A right press only selects the annotation under the mouse; the menu opens at the release.
  if (bouton == sbDroit) {
    SetDessinCourant(g, x, y);
    return;
  }
  Ydrag = 0;
  const Tcurseur outil = f_.Curseur;
  // A double click looks for an annotation, then an axis title, then an axis, and the first one
  // found ends the press. Anywhere else it goes on as a simple press.
  if (outil == curSelect && etat.doubleClic) {
    SetDessinCourant(g, x, y);
    if (Tdessin* d = g.DessinCourant) {
      ActionDessin(ig, d, adProprietes);
      return;
    }
    if (isAxe(g, x, y) > 0) {
      if (rappels.coordonnees) rappels.coordonnees();
      return;
    }
    bool cote = false;
    if (isAxeX(g, x, y, cote) || isAxeY(g, x, y, cote)) {
      if (rappels.zoomManuel) rappels.zoomManuel();
      return;
    }
  }
  const int titre = isAxe(g, x, y);
  if (outil == curSelect && titre > 0 && g.coordonnee[static_cast<std::size_t>(titre)].iMondeC > 2) {
    // The ordinates on the "sans" world go back to the left axis with those of the same unit.
    const TCoordonnee& ref = g.coordonnee[static_cast<std::size_t>(titre)];
    const Tgrandeur* uref = grandeurCode(ref.codeY);
    for (int s = 1; s <= MaxOrdonnees; ++s) {
      TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
      const Tgrandeur* u = grandeurCode(c.codeY);
      const bool gauche = c.codeY == GrandeurInconnue || s == titre || (u && uref && u->UniteEgale(*uref));
      c.iMondeC = gauche ? 1 : 3;
    }
    g.modif.set(gmXY);
    redessine(ig);
    return;
  }
  // In the tangent method a click on an axis title chooses the curve to work on and ends the
  // press. On the title of the curve already chosen, the press goes on and may place a tangent.
  if (outil == curEquivalence && LigneRappelCourante == lrTangente && titre > 0) {
    const int c = g.coordonnee[static_cast<std::size_t>(titre)].iCourbe;
    if (c != g.indexCourbeEquivalence) {
      g.indexCourbeEquivalence = c;
      resetCourbeDerivee(g);
      return;
    }
  }
  switch (outil) {
    case curSelect: {
      // The record of the previous press is cleared first, because the move and release handlers
      // read it to know what is held. The candidates are then tried in order: annotation, fit
      // bound (graph 1 only), manual equivalence. Model curves and data points come last and are
      // only selected, so such a press can still start a pan.
      dessinSaisi_ = false;
      equivalenceSaisie_ = false;
      BorneSelect = Tborne{};
      saisitDessin(g, x, y);
      bool fait = dessinSaisi_;
      if (!fait && ig == 1 && GetBorne(g, x, y, BorneSelect)) fait = true;
      if (!fait && LigneRappelCourante == lrEquivalenceManuelle) {
        Tequivalence* e = nullptr;
        selectEqCourant = seNone;
        GetEquivalence(g, x, y, e, selectEqCourant);
        if (e && selectEqCourant != seNone) {
          g.EquivalenceCourante = e;
          equivalenceSaisie_ = true;
          fait = true;
          DeltaXcadre = DeltaYcadre = 0;
          if (selectEqCourant == sePoint1 || selectEqCourant == sePoint2) {
            int px = 0, py = 0;
            // The pixel offset from the mouse to the end point is added back at each move, so the
            // point does not jump to the pointer. With the end at 105 and the press at 102 the
            // offset is 3, and a move to 110 asks for 113. The other parts of an equivalence keep
            // a zero offset.
            if (selectEqCourant == sePoint1) g.WindowRT(e->x1, e->y1, e->mondepH, px, py);
            else g.WindowRT(e->x2, e->y2, e->mondepH, px, py);
            DeltaXcadre = px - x;
            DeltaYcadre = py - y;
          }
        }
      }
      if (!fait && LigneRappelCourante != lrEquivalenceManuelle) {
        if (f_.IsModeleMagnum) {
          const int k = CourbeProche(g, x, y);
          // Only a computed model curve qualifies: IndexModele above 0 without CourbeExp, which
          // marks the data a model is fitted to.
          if (k >= 0 && g.courbes[static_cast<std::size_t>(k)]->IndexModele > 0 &&
              !g.courbes[static_cast<std::size_t>(k)]->CourbeExp) {
            if (Tpage* p = PageCouranteOuRien()) ModelesGr[1].SetParametres(p->ValeurParam[ParamNormal]);
            SetCurseur(curModeleGr);
            redessine(ig);
            return;
          }
        }
        const Tpage* p = PageCouranteOuRien();
        for (std::size_t k = 0; k < g.courbes.size(); ++k) {
          const TCourbe& c = *g.courbes[k];
          // Keeps the curves whose points are rows of the current page: plain data (IndexModele 0)
          // or the data of a model. The index found is handed to SelectPointCourant and
          // getPointActif as a row number, which a computed curve's points would not be. The loop
          // stops at the first curve with a point near the mouse.
          if (c.Page != pageCourante || (c.IndexModele != 0 && !c.CourbeExp)) continue;
          int px = x, py = y;
          const int point = PointProche(g, px, py, static_cast<int>(k), true, false);
          if (point < 0) continue;
          const bool actif = !p || p->getPointActif(point);
          hints[static_cast<std::size_t>(ig)] = actif ? hintSupprDesactive : hintSupprActive;
          f_.SelectPointCourant(point, static_cast<int>(k));
          actualise(ig);
          break;
        }
      }
      if (CurMovePermis && !dessinSaisi_ && BorneSelect.style == bsAucune) {
        // Assigned directly rather than through SetCurseur, so marks, readouts and the other
        // graphs' pointers stay as they are; the release goes back through SetCurseur(curSelect).
        // CurMovePermis is set by a zoom.
        f_.Curseur = curMove;
        formes[static_cast<std::size_t>(ig)] = fsTailleTout;
        vue_.DebutDeplace(x, y);
      }
      // Tried only while the tool is still curSelect, so a pan begun just above wins over an axis
      // end. SaisitAxe records in geste which end is held, and the matching tool sends the next
      // moves to SuitAxe and the release to FinAxe.
      if (f_.Curseur == curSelect && vue_.SaisitAxe(g, x, y)) {
        const bool horiz = vue_.geste == gvAxeXMini || vue_.geste == gvAxeXMaxi;
        f_.Curseur = vue_.geste == gvAxeXMaxi   ? curXMaxi
                     : vue_.geste == gvAxeXMini ? curXMini
                     : vue_.geste == gvAxeYMaxi ? curYMaxi
                                                : curYMini;
        formes[static_cast<std::size_t>(ig)] = horiz ? fsTailleHoriz : fsTailleVert;
      }
      break;
    }
    case curTexte:
    case curLigne:
      // With the logic analyser option the annotation is tied to the world nearest the press;
      // otherwise world 1 is used.
      vue_.DebutTrace(g, x, y, etat.shift, g.OptionGraphe.test(OgAnalyseurLogique) ? MondeProche(g, x, y) : 1);
      break;
    case curEfface: {
      // Targets in order: an annotation, a manual equivalence, and a rectangle only when neither
      // is under the mouse. The early returns leave this flag false, which is how the release
      // knows that no rectangle was begun.
      gommeEnCours_ = false;
      SetDessinCourant(g, x, y);
      if (Tdessin* d = g.DessinCourant) {
        ActionDessin(ig, d, adSupprime);
        if (!Effaces) SetCurseur(curSelect);
        return;
      }
      if (LigneRappelCourante == lrEquivalenceManuelle) {
        Tequivalence* e = nullptr;
        TselectEquivalence s = seNone;
        GetEquivalence(g, x, y, e, s);
        if (e && pageCourante >= 0 && pageCourante <= MaxPages) {
          auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
          // Cleared before the erasure, since it would otherwise point at an element that no
          // longer exists. The element is recognised by its address, so an equivalence with equal
          // values is not removed with it.
          if (g.EquivalenceCourante == e) g.EquivalenceCourante = nullptr;
          std::erase_if(liste, [e](const Tequivalence& q) { return &q == e; });
          FixeModifFichier(true);
          if (!Effaces) SetCurseur(curSelect);
          redessine(ig);
          return;
        }
      }
      vue_.DebutZone(x, y);
      gommeEnCours_ = true;
      break;
    }
    case curReticule: {
      // The second press of a double click must not count as one more reticle.
      if (etat.doubleClic) break;
      if (g.cCourant < 1 || g.cCourant > 3) {
        InitReticule(g, x, y);
        actualise(ig);
        break;
      }
      for (int k = 1; k <= g.cCourant; ++k) g.marques.curseur[static_cast<std::size_t>(k)] = false;
      g.marques.ecart = false;
      // The next reticle starts where the last one was fixed, so reticle 2 opens on reticle 1 and
      // a linear axis first reads a difference of zero. From reticle 3 the cycle returns to 1 and
      // nothing is copied.
      if (g.cCourant < 3) {
        TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(g.cCourant)];
        TCurseurOsc& n = g.CurseurOsc[static_cast<std::size_t>(g.cCourant + 1)];
        n.xi = c.xi;
        n.yi = c.yi;
        n.xr = c.xr;
        n.yr = c.yr;
      }
      // Reticles 1 and 2 must share one world: lectEcart reads both ordinates on the scale of
      // reticle 1.
      g.CurseurOsc[2].monde = g.CurseurOsc[1].monde;
      g.CurseurOsc[2].grandeur = g.CurseurOsc[1].grandeur;
      // Cycles 1, 2, 3, 1: 2 % 3 + 1 is 3 and 3 % 3 + 1 is 1.
      g.cCourant = g.cCourant % 3 + 1;
      if (g.cCourant >= 2) TraceEcart(g);
      for (int k = 1; k <= g.cCourant; ++k) TraceReticule(g, k);
      LabelDeltaX.visible = LabelDeltaY.visible = g.cCourant >= 2;
      if (g.cCourant < 2) masqueEcart();
      majAffichage();
      actualise(ig);
      break;
    }
    case curReticuleData: {
      GetCurseurProche(g, x, y, true);
      SetSegmentInt(g, x, y);
      if (grilleVisible) GrilleReticuleData(g);
      // Only cursors numbered 4 and above select a page point, through the index SetSegmentInt has
      // just been given the chance to update.
      if (g.cCourant >= 4) f_.SelectPointCourant(g.CurseurOsc[static_cast<std::size_t>(g.cCourant)].index, 0);
      actualise(ig);
      break;
    }
    case curEquivalence: {
      int px = x, py = y;
      const int point = PointProche(g, px, py, g.indexCourbeEquivalence, true, LigneRappelCourante == lrTangente);
      // With no point near enough nothing is added, but the panels are still cleared and the table
      // refilled.
      if (point >= 0) {
        AjouteEquivalence(g, point, true);
        redessine(ig);
        f_.SelectPointCourant(point, g.indexCourbeEquivalence);
      }
      RazPanneaux();
      if (grilleVisible) GrilleDepuisStatut(g);
      break;
    }
    case curMove: vue_.DebutDeplace(x, y); break;
    case curZoomAv:
    case curBornes: vue_.DebutZone(x, y); break;
    default: break;
  }
  majAffichage();
}

// ---- Move ----------------------------------------------------------------------------------------------

void ToutilsGraphe::PaintBoxMouseMove(int i, const TetatSouris& etat, int x, int y) {
  // Unlike a press, a move leaves f_.indexGrCourant alone, so passing over another graph does not
  // make it current.
  const int ig = i < 1 || i > 3 ? 1 : i;
  TgrapheKor& g = graphe(ig);
  if (!g.grapheOK || etat.droit) return;
  mouseMoving = true;
  std::string hint;
  // Lowered at each move and raised again by lectEcart, so it tells whether this move measured a
  // difference.
  mesureDelta = false;
  const auto ii = static_cast<std::size_t>(ig);
  switch (f_.Curseur) {
    case curSelect:
      // Without a button the move only looks for what a press could catch, to choose the pointer
      // and the hint. The equivalence and the bound are sought only when no annotation is there,
      // as annotations have priority at the press.
      if (!etat.gauche) {
        SetDessinCourant(g, x, y);
        Tequivalence* e = nullptr;
        TselectEquivalence s = seNone;
        if (!g.DessinCourant && LigneRappelCourante == lrEquivalenceManuelle) GetEquivalence(g, x, y, e, s);
        Tborne b;
        const bool borne = !g.DessinCourant && ig == 1 && GetBorne(g, x, y, b);
        if (g.DessinCourant || borne || (e && s != seNone)) {
          formes[ii] = fsMain;
          hint = "|Glisser pour déplacer";
          if (g.DessinCourant) {
            hint += " ; ";
            hint += g.posDessinCourant == sdCadre
                        ? "Clic droit pour modifier le texte ou supprimer"
                        : "Clic droit pour choix de couleur/style de la ligne ou suppression";
          } else if (borne) {
            hint += " ; ";
            hint += b.style == bsDebut || b.style == bsDebutVert ? " le début de " : " la fin de ";
            if (b.IndexModele > 0 && b.IndexModele <= MaxModeles && modeles[static_cast<std::size_t>(b.IndexModele)])
              hint += modeles[static_cast<std::size_t>(b.IndexModele)]->expression;
          }
        } else {
          formes[ii] = fsDefaut;
          // Each later test replaces the hint of the former: the current point's hint wins over
          // those of the indicator and the vectors, and the pan hint can replace them only when no
          // point is current.
          if (UseSelect) hint = "Cliquer sur un point pour tracer (ou effacer) un vecteur";
          if (g.indicateur && x < g.LargCarac) hint = "Clic droit pour changer d'indicateur";
          if (f_.indexPointCourant >= 0) {
            const Tpage* p = PageCouranteOuRien();
            // A row number beyond the page counts as active, so getPointActif is not asked about a
            // row that does not exist.
            const bool actif = !p || f_.indexPointCourant >= p->nmes() || p->getPointActif(f_.indexPointCourant);
            hint = actif ? hintSupprDesactive : hintSupprActive;
          } else if (CurMovePermis) {
            hint = hintDeplacementZoom;
          }
        }
      } else if (dessinSaisi_ && g.DessinCourant) {
        deplaceDessin(g, etat, x, y);
        actualise(ig);
      } else if (BorneSelect.style == bsAucune && LigneRappelCourante == lrEquivalenceManuelle &&
                 equivalenceSaisie_ && g.EquivalenceCourante) {
        const int w = g.paintBox.Width() > 0 ? g.paintBox.Width() : g.LimiteFenetre.Width();
        const int h = g.paintBox.Height() > 0 ? g.paintBox.Height() : g.LimiteFenetre.Height();
        // Moves near the edges are ignored. With a width of 800 and a height of 640, x must lie
        // strictly between 100 and 750 and y between 20 and 600. The sizes come from the paint
        // box, or from LimiteFenetre when the box is empty.
        if (2 * (w / 16) < x && x < w - w / 16 && h / 32 < y && y < h - 2 * (h / 32)) {
          if (Modif(g, *g.EquivalenceCourante, x + DeltaXcadre, y + DeltaYcadre, selectEqCourant))
            actualise(ig);
        }
      } else if (BorneSelect.style != bsAucune) {
        // The bound follows the mouse here; finDeplacementBorne is called only at the release.
        SetBorne(g, x, y, BorneSelect);
        redessine(ig);
      }
      break;
    case curTexte:
    case curLigne:
      if (etat.gauche && vue_.nouveau()) {
        vue_.SuitTrace(g, x, y, etat.shift);
        actualise(ig);
      }
      break;
    case curEfface:
    case curZoomAv:
    case curBornes:
      if (!etat.gauche) {
        hint = hintPremierPoint;
      } else {
        vue_.SuitZone(g, x, y);
        hint = hintDeuxiemePoint;
        actualise(ig);
      }
      break;
    case curReticule: {
      if (g.cCourant < 1 || g.cCourant > 3) InitReticule(g, x, y);
      const int c = g.cCourant;
      if (c >= 1 && c <= 3) {
        if (c >= 2) g.marques.ecart = false;
        // The marks are switched off before the pixel position changes and drawn again afterwards.
        // This happens without any button: the current reticle follows the mouse until a press
        // fixes it.
        g.marques.curseur[static_cast<std::size_t>(c)] = false;
        g.CurseurOsc[static_cast<std::size_t>(c)].xi = x;
        g.CurseurOsc[static_cast<std::size_t>(c)].yi = y;
        TraceReticule(g, c);
        if (c >= 2) TraceEcart(g);
      }
      // Must come before lectEcart, which centres its abscissa label with the width of
      // LabelX.texte and keeps its ordinate label clear of LabelY.top, both set by this reading.
      lectPosition(g, x, y);
      hint = c <= 1 ? hintReticule1 : c == 2 ? hintReticule2 : hintReticule3;
      if (c >= 2) lectEcart(g);
      else masqueEcart();
      actualise(ig);
      break;
    }
    case curReticuleData:
      // With the button held, a cursor numbered 4 or more slides along the data. Otherwise the
      // move only finds which cursor is under the mouse, for the pointer shape.
      if (etat.gauche && g.cCourant >= 4) {
        SetSegmentInt(g, x, y);
        f_.SelectPointCourant(g.CurseurOsc[static_cast<std::size_t>(g.cCourant)].index, 0);
        if (grilleVisible) GrilleReticuleData(g);
        actualise(ig);
      } else {
        GetCurseurProche(g, x, y, false);
        formes[ii] = g.cCourant > 0 ? fsMain : fsDefaut;
        hint = hintReticuleData;
      }
      break;
    case curEquivalence:
      if (g.EquivalenceCourante && g.indexCourbeEquivalence >= 0) {
        g.EquivalenceCourante->mondepH = g.mondeDerivee;
        int px = x, py = y;
        const int point =
            PointProche(g, px, py, g.indexCourbeEquivalence, true, LigneRappelCourante == lrTangente);
        // Away from any point the equivalence and the table keep their last values, while the
        // panels are cleared in both cases.
        if (point >= 0) SetValeurEquivalence(g, point);
        RazPanneaux();
        if (grilleVisible && point >= 0) {
          const Tequivalence& e = *g.EquivalenceCourante;
          Tgrandeur* ax = g.monde[0].Axe;
          Tgrandeur* ay = g.monde[1].Axe;
          grille = {{"n°", std::to_string(point)},
                    {nomDe(ax), valeurUnite(ax, e.ve)},
                    {nomDe(ay), valeurUnite(ay, e.phe)},
                    {g.UnitePente.nom, g.UnitePente.FormatValeurPente(e.pente)}};
        }
        actualise(ig);
      }
      break;
    case curOrigine:
      XorigineInt = x;
      g.marques.origine = true;
      g.marques.xOrigine = x;
      // The mark stands at the foot of the curves' area whatever the mouse's height, as only the
      // abscissa of the origin is being chosen.
      g.marques.yOrigine = g.LimiteCourbe.Bottom;
      hint = hintOrigine;
      actualise(ig);
      break;
    case curMove:
      // A move with the button up ends the pan even when no release was received.
      if (!etat.gauche) {
        SetCurseur(curSelect);
      } else {
        // SuitDeplace supplies a displacement and DeplaceMondes takes a start and an end point: at
        // x = 120 with dx = 15 the start is 105.
        const auto deplace = [&](int dx, int dy) {
          int xa = x - dx, ya = y - dy;
          return f_.DeplaceMondes(ig, xa, ya, x, y);
        };
        if (vue_.SuitDeplace(x, y, deplace)) redessine(ig);
      }
      break;
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi:
      if (vue_.SuitAxe(g, x, y)) redessine(ig);
      break;
    case curReticuleDataNew:
      // The order matters: PointProcheNew moves cursor 4, reticuleSurModele may refine it on a
      // model curve, and lectPosition reads the cursor's values, not the mouse's.
      PointProcheNew(g, x, y);
      reticuleSurModele(g);
      lectPosition(g, x, y);
      hint = hintReticuleLissage;
      actualise(ig);
      break;
    default: break;
  }
  hints[ii] = hint.empty() ? hintMenuLocal : hint;
  SetPanel(3, hints[ii]);
  // Read again because the switch may have changed the tool, as when a pan ends in selection.
  const Tcurseur t = f_.Curseur;
  // Panels 0 to 2 are emptied before the two residual readings below, which fill them only when a
  // point qualifies; otherwise the text of a former point would stay.
  if (t == curSelect || t == curBornes) {
    RazPanel(0);
    RazPanel(1);
    RazPanel(2);
  } else if (!outilReticule(t)) {
    lectPosition(g, x, y);
  }
  if ((t == curSelect || t == curModeleGr) && ig == 1 && f_.panneauModele && f_.indexCourbeModele >= 0)
    lectResidu(g, x, y);
  if (t == curSelect && ig == 3) lectResiduGraphe(g, x, y);
  majAffichage();
}

// ---- Readouts ------------------------------------------------------------------------------------------

TPoint PlaceGrilleCurseur(const TgrapheKor& g, int largeur, int hauteur) {
  // Counts, for each corner of the curves' area, the curve points that a table placed there would
  // cover, and returns the corner with the fewest. Sampled points are counted, not the lines
  // between them. On a tie the first in the order top right, top left, bottom right, bottom left
  // wins.
  const TRect& C = g.LimiteCourbe;
  constexpr int ecart = 4;
  const TPoint coins[] = {{C.Right - largeur - ecart, C.Top + ecart},
                          {C.Left + ecart, C.Top + ecart},
                          {C.Right - largeur - ecart, C.Bottom - hauteur - ecart},
                          {C.Left + ecart, C.Bottom - hauteur - ecart}};
  int compte[4] = {0, 0, 0, 0};
  for (const auto& c : g.courbes) {
    if (!c || (c->Page != pageCourante && c->Page != 0)) continue;
    // The two value arrays may differ in length and finC may lie beyond them, so the shorter one
    // bounds the loop.
    const int n = static_cast<int>(std::min(c->valX.size(), c->valY.size()));
    for (int i = std::max(c->DebutC, 0); i <= std::min(c->finC, n - 1); ++i) {
      int x = 0, y = 0;
      g.WindowRT(c->valX[static_cast<std::size_t>(i)], c->valY[static_cast<std::size_t>(i)], c->iMondeC, x, y);
      for (int k = 0; k < 4; ++k)
        if (x >= coins[k].x - ecart && x <= coins[k].x + largeur + ecart && y >= coins[k].y - ecart &&
            y <= coins[k].y + hauteur + ecart)
          ++compte[k];
    }
  }
  int meilleur = 0;
  for (int k = 1; k < 4; ++k)
    if (compte[k] < compte[meilleur]) meilleur = k;
  return coins[meilleur];
}

// Describes the drawn curves as small rectangles that a table must avoid. Each segment is clipped
// to the curves' area and cut into pieces of about 8 pixels, each boxed with a margin of 4; one
// box around a long oblique segment would forbid far more room than the line takes. With bornes
// true the curves are left out and the result holds only the strips of the fit bounds.
std::vector<TRect> TraitsDesCourbes(const TgrapheKor& g, bool bornes) {
  constexpr int marge = 4, morceau = 8;
  const TRect& C = g.LimiteCourbe;
  std::vector<TRect> traits;
  // The piece of [a, b] inside the curves' area (Liang-Barsky); false when
  // none of it is.
  const auto coupe = [&C](double& xa, double& ya, double& xb, double& yb) {
    double t0 = 0, t1 = 1;
    const double dx = xb - xa, dy = yb - ya;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {xa - C.Left, C.Right - xa, ya - C.Top, C.Bottom - ya};
    for (int k = 0; k < 4; ++k) {
      // The segment is parallel to this side: it is rejected when it lies outside, and otherwise
      // this side sets no limit and the division by zero is avoided.
      if (p[k] == 0) {
        if (q[k] < 0) return false;
        continue;
      }
      const double t = q[k] / p[k];
      // A negative p enters across the side and raises t0, a positive one leaves and lowers t1.
      // With Left 0 and Right 100, a segment from x = -50 to 150 gives t0 = 0.25 and t1 = 0.75,
      // hence the part from 0 to 100.
      if (p[k] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    // The new start is kept aside, because the new end is still computed from the original xa and
    // ya.
    const double x0 = xa + t0 * dx, y0 = ya + t0 * dy;
    xb = xa + t1 * dx;
    yb = ya + t1 * dy;
    xa = x0;
    ya = y0;
    return true;
  };
  for (const auto& c : g.courbes) {
    if (!c || (c->Page != pageCourante && c->Page != 0)) continue;
    const int n = static_cast<int>(std::min(c->valX.size(), c->valY.size()));
    bool avant = false;
    double xp = 0, yp = 0;
    for (int i = std::max(c->DebutC, 0); !bornes && i <= std::min(c->finC, n - 1); ++i) {
      const double vx = c->valX[static_cast<std::size_t>(i)], vy = c->valY[static_cast<std::size_t>(i)];
      // A value that is not finite breaks the line: the next valid point starts a new one and no
      // segment crosses the gap.
      if (!std::isfinite(vx) || !std::isfinite(vy)) {
        avant = false;
        continue;
      }
      int xi = 0, yi = 0;
      g.WindowRT(vx, vy, c->iMondeC, xi, yi);
      double xa = avant ? xp : xi, ya = avant ? yp : yi, xb = xi, yb = yi;
      // The unclipped position is remembered, so the next segment leaves from the real point and
      // not from the edge where this one was cut.
      xp = xi;
      yp = yi;
      avant = true;
      if (!coupe(xa, ya, xb, yb)) continue;
      // 30 pixels give 1 + 3 = 4 pieces, and a zero length still gives one, so a lone point is
      // boxed too. The cap applies before the conversion to int, which bounds the number of
      // rectangles per segment.
      const int pieces = 1 + static_cast<int>(std::min(std::hypot(xb - xa, yb - ya) / morceau, 4096.0));
      for (int k = 0; k < pieces; ++k) {
        const double u = double(k) / pieces, v = double(k + 1) / pieces;
        const double x0 = xa + u * (xb - xa), y0 = ya + u * (yb - ya);
        const double x1 = xa + v * (xb - xa), y1 = ya + v * (yb - ya);
        // Rounded outwards, so the integer box contains its piece with the whole margin on every
        // side.
        traits.push_back({static_cast<int>(std::floor(std::min(x0, x1))) - marge,
                          static_cast<int>(std::floor(std::min(y0, y1))) - marge,
                          static_cast<int>(std::ceil(std::max(x0, x1))) + marge,
                          static_cast<int>(std::ceil(std::max(y0, y1))) + marge});
      }
    }
    // The fit bounds of a modelled data curve: their handles and the line
    // drawn across the curves' area at each.
    if (bornes && c->CourbeExp && c->IndexModele > 0 && c->Page == pageCourante && g.borneVisible)
      for (const int i : {c->DebutC, c->finC}) {
        if (i < 0 || i >= n) continue;
        const double vx = c->valX[static_cast<std::size_t>(i)], vy = c->valY[static_cast<std::size_t>(i)];
        if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
        int xi = 0, yi = 0;
        g.WindowRT(vx, vy, c->iMondeC, xi, yi);
        // Half the width of the strip: a dimBorne of 5 gives 14 pixels on each side of the bound.
        // The strip takes the full height of the area and is added only when part of it falls
        // inside.
        const int d = 2 * g.dimBorne + marge;
        if (xi + d > C.Left && xi - d < C.Right) traits.push_back({xi - d, C.Top, xi + d, C.Bottom});
      }
  }
  return traits;
}

namespace {

// The place of PlaceACoteDuGraphe clear of the curves and the obstacles
// given; false when the screen leaves no room for the least size.
bool PlaceHorsObstacles(const TRect& fenetre, const TRect& trace, const TRect& ecran, int largeur, int hauteur,
                        int largeurMin, int hauteurMin, const std::vector<TRect>& zones, TRect& resultat) {
  constexpr int ecart = 4;
  // The curves' area is itself an obstacle here, so a place found by this function never covers
  // it.
  std::vector<TRect> obstacles{trace};
  // An empty zone is dropped: lying inside a candidate, it would still pass the overlap test below
  // and block a free place.
  for (const TRect& z : zones)
    if (z.Right > z.Left && z.Bottom > z.Top) obstacles.push_back(z);
  const auto libre = [&](const TRect& t) {
    return std::none_of(obstacles.begin(), obstacles.end(), [&t](const TRect& o) {
      // The comparisons are strict, so two rectangles that only share an edge do not overlap.
      return t.Left < o.Right && o.Left < t.Right && t.Top < o.Bottom && o.Top < t.Bottom;
    });
  };
  const auto place = [&](int x, int y, TPoint& r) {
    // Slid into the screen, then kept only whole on it and clear of the
    // curves and the window's zones.
    x = std::clamp(x, ecran.Left, std::max(ecran.Left, ecran.Right - largeur));
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. For a screen from 0 to 600 and a table 700 high, the limit -100 becomes 0, and the
    // test that follows then refuses the place.
    y = std::clamp(y, ecran.Top, std::max(ecran.Top, ecran.Bottom - hauteur));
    const TRect t{x, y, x + largeur, y + hauteur};
    const bool dansEcran = t.Left >= ecran.Left && t.Right <= ecran.Right && t.Top >= ecran.Top &&
                           t.Bottom <= ecran.Bottom;
    if (!dansEcran || !libre(t)) return false;
    r = {x, y};
    return true;
  };
  TPoint r;
  // Full size only, first match kept: right then left of the window, right then left of the
  // curves' area, then below and above it, aligned on its right edge.
  if (place(fenetre.Right + ecart, fenetre.Top, r) || place(fenetre.Left - largeur - ecart, fenetre.Top, r) ||
      place(trace.Right + ecart, trace.Top, r) || place(trace.Left - largeur - ecart, trace.Top, r) ||
      place(trace.Right - largeur, trace.Bottom + ecart, r) || place(trace.Right - largeur, trace.Top - hauteur - ecart, r)) {
    resultat = {r.x, r.y, r.x + largeur, r.y + hauteur};
    return true;
  }
  // No room for the whole table: the largest place of the screen clear of
  // the curves and the zones takes it, smaller, down to its least size (the
  // reticle reaches every curve); on a tie, the nearest the curves. The
  // places are the rectangles whose sides lie on the screen's and the
  // obstacles' edges.
  std::vector<int> xs{ecran.Left, ecran.Right}, ys{ecran.Top, ecran.Bottom};
  for (const TRect& o : obstacles) {
    // The edges are set 4 pixels off each obstacle, so places built on them keep that gap. Those
    // on or beyond the screen's edges are not added, as the screen's own are already in the lists.
    for (const int x : {o.Left - ecart, o.Right + ecart})
      if (x > ecran.Left && x < ecran.Right) xs.push_back(x);
    for (const int y : {o.Top - ecart, o.Bottom + ecart})
      if (y > ecran.Top && y < ecran.Bottom) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  // Sorted and without duplicates, each pair a < b gives a strictly positive width, and no strip
  // is tried twice.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Horizontal gap plus vertical gap to the curves' area, each 0 when the ranges overlap: a place
  // 30 pixels to the right and 10 below scores 40.
  const auto distance = [&trace](const TRect& t) {
    const long long dx = std::max({0, trace.Left - t.Right, t.Left - trace.Right});
    const long long dy = std::max({0, trace.Top - t.Bottom, t.Top - trace.Bottom});
    return dx + dy;
  };
  long long meilleure = 0, plusProche = 0;
  TRect choisi{};
  for (std::size_t a = 0; a < xs.size(); ++a)
    for (std::size_t b = a + 1; b < xs.size(); ++b) {
      // The table takes the strip's width but no more than asked: 250 asked in a strip of 180
      // gives 180, refused if that is under largeurMin. The height follows the same rule.
      const int l = std::min(largeur, xs[b] - xs[a]);
      if (l < largeurMin) continue;
      for (std::size_t c = 0; c < ys.size(); ++c)
        for (std::size_t d = c + 1; d < ys.size(); ++d) {
          const int h = std::min(hauteur, ys[d] - ys[c]);
          if (h < hauteurMin) continue;
          // Against the side nearest the curves; at either end of a wider
          // strip, the right one (where the curves end) first on a tie.
          const int y = ys[d] <= trace.Top ? ys[d] - h : ys[c];
          for (const int x : {xs[b] - l, xs[a]}) {
            const TRect t{x, y, x + l, y + h};
            // The sides of a strip may come from different obstacles, so others can lie between
            // them and each candidate has to be tested.
            if (!libre(t)) continue;
            const long long aire = static_cast<long long>(l) * h;
            const long long pres = distance(t);
            // Ranks by larger area, then shorter distance, then larger Left. With equal area and
            // distance, a candidate at x = 300 replaces one at 200 but not the reverse.
            if (aire < meilleure || (aire == meilleure && (pres > plusProche || (pres == plusProche && x <= choisi.Left))))
              continue;
            meilleure = aire;
            plusProche = pres;
            choisi = t;
          }
        }
    }
  // No candidate was kept; resultat is left untouched.
  if (meilleure <= 0) return false;
  resultat = choisi;
  return true;
}

// A place inside the curves' area, clear of the drawn curves (traits) and
// of the obstacles, when none is left beside it: the largest size from
// largeur × hauteur down to the least that fits, nearest a corner of the
// area (top right, top left, bottom right, bottom left on a tie). The area
// is read in cells of a few pixels; false when no size fits.
bool PlaceEntreLesTraits(const TRect& trace, const TRect& ecran, int largeur, int hauteur, int largeurMin,
                         int hauteurMin, const std::vector<TRect>& traits, const std::vector<TRect>& obstacles,
                         TRect& resultat) {
  constexpr int ecart = 4, pas = 4;
  // Only the part of the curves' area visible on the screen is searched.
  const TRect zone{std::max(trace.Left, ecran.Left), std::max(trace.Top, ecran.Top),
                   std::min(trace.Right, ecran.Right), std::min(trace.Bottom, ecran.Bottom)};
  if (zone.Width() < largeurMin || zone.Height() < hauteurMin) return false;
  // Whole cells only: a width of 203 gives 50 cells, and the 3 pixels left at the right are not
  // used.
  const int nx = zone.Width() / pas, ny = zone.Height() / pas;
  // Cells taken, then their sums from the top left corner.
  std::vector<int> somme(static_cast<std::size_t>((nx + 1) * (ny + 1)), 0);
  // Converts a pixel to a cell limit, rounded down for a start and up for an end, so a cell partly
  // covered counts as taken. Integer division truncates towards zero, hence the separate negative
  // branch: with cells of 4, an offset of 6 gives 1 and 2, and -5 gives -2 and -1 before the clamp
  // brings both to 0.
  const auto cellule = [](int v, int origine, int n, bool haut) {
    const int d = v - origine;
    const int c = haut ? (d >= 0 ? (d + pas - 1) / pas : -((-d) / pas)) : (d >= 0 ? d / pas : -((-d + pas - 1) / pas));
    return std::clamp(c, 0, n);
  };
  // A row holds nx + 1 entries: row 0 and column 0 stay at zero, so the sums need no special case
  // at the edges. Cell (i, j) is therefore stored at (i + 1, j + 1).
  const auto indice = [nx](int i, int j) { return static_cast<std::size_t>(j * (nx + 1) + i); };
  const auto marque = [&](const TRect& o) {
    if (o.vide()) return;
    const int x0 = cellule(o.Left - ecart, zone.Left, nx, false), x1 = cellule(o.Right + ecart, zone.Left, nx, true);
    const int y0 = cellule(o.Top - ecart, zone.Top, ny, false), y1 = cellule(o.Bottom + ecart, zone.Top, ny, true);
    for (int j = y0; j < y1; ++j)
      for (int i = x0; i < x1; ++i) somme[indice(i + 1, j + 1)] = 1;
  };
  for (const TRect& o : traits) marque(o);
  for (const TRect& o : obstacles) marque(o);
  // Each entry becomes the number of taken cells above and to the left of it; the corner contained
  // in both neighbours is subtracted once. All marks must be set before this, since it overwrites
  // them with sums.
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      somme[indice(i, j)] += somme[indice(i - 1, j)] + somme[indice(i, j - 1)] - somme[indice(i - 1, j - 1)];
  // Four entries give the number of taken cells in a block of l × h cells, whatever its size; zero
  // means the block is free.
  const auto libre = [&](int i, int j, int l, int h) {
    return somme[indice(i + l, j + h)] - somme[indice(i, j + h)] - somme[indice(i + l, j)] + somme[indice(i, j)] == 0;
  };
  constexpr int etapes = 10;
  for (int e = 0; e <= etapes; ++e) {
    // The size shrinks in ten equal steps: from 300 to a least width of 200 it takes 300, 290, and
    // so on down to 200. The first size with a free place is kept, so size counts before nearness
    // to a corner. The max leaves a size already below its least value unchanged.
    const int l = largeur - e * std::max(0, largeur - largeurMin) / etapes;
    const int h = hauteur - e * std::max(0, hauteur - hauteurMin) / etapes;
    // Rounded up, so the block tested covers the whole table: 30 pixels take 8 cells.
    const int lc = (l + pas - 1) / pas, hc = (h + pas - 1) / pas;
    long long meilleur = -1;
    for (int j = 0; j + hc <= ny; ++j)
      for (int i = 0; i + lc <= nx; ++i) {
        if (!libre(i, j, lc, hc)) continue;
        const TRect t{zone.Left + i * pas, zone.Top + j * pas, zone.Left + i * pas + l, zone.Top + j * pas + h};
        const int haut = t.Top - zone.Top, bas = zone.Bottom - t.Bottom;
        const int gauche = t.Left - zone.Left, droite = zone.Right - t.Right;
        const int coins[] = {droite + haut, gauche + haut, droite + bas, gauche + bas};
        long long note = std::numeric_limits<long long>::max();
        // Four times the distance plus the corner's rank, so the rank decides only between equal
        // distances. At 20 pixels the top right scores 80 and the top left 81, while 19 pixels
        // from any corner scores at most 79.
        for (int k = 0; k < 4; ++k) note = std::min(note, 4LL * coins[k] + k);
        if (meilleur < 0 || note < meilleur) {
          meilleur = note;
          resultat = t;
        }
      }
    if (meilleur >= 0) return true;
  }
  return false;
}

}  // namespace

// Gives up one constraint after another and returns the first success: beside the curves clear of
// zones and souples, inside their area clear of traits and bornes, then of traits alone, beside
// the curves clear of zones only, and then of no zone. Failing all these, the table goes at full
// size to the bottom right of the screen, whatever it covers, so callers always receive a
// rectangle.
TRect PlaceACoteDuGraphe(const TRect& fenetre, const TRect& trace, const TRect& ecran, int largeur, int hauteur,
                         int largeurMin, int hauteurMin, const std::vector<TRect>& zones,
                         const std::vector<TRect>& souples, const std::vector<TRect>& traits,
                         const std::vector<TRect>& bornes) {
  std::vector<TRect> toutes = zones;
  toutes.insert(toutes.end(), souples.begin(), souples.end());
  TRect r;
  if (PlaceHorsObstacles(fenetre, trace, ecran, largeur, hauteur, largeurMin, hauteurMin, toutes, r)) return r;
  // An empty traits means that the inside of the area is not tried at all, not that it is free.
  if (!traits.empty()) {
    std::vector<TRect> tous = traits;
    tous.insert(tous.end(), bornes.begin(), bornes.end());
    for (const std::vector<TRect>* t : {static_cast<const std::vector<TRect>*>(&tous), &traits})
      if (PlaceEntreLesTraits(trace, ecran, largeur, hauteur, largeurMin, hauteurMin, *t, toutes, r)) return r;
  }
  if (PlaceHorsObstacles(fenetre, trace, ecran, largeur, hauteur, largeurMin, hauteurMin, zones, r)) return r;
  if (PlaceHorsObstacles(fenetre, trace, ecran, largeur, hauteur, largeurMin, hauteurMin, {}, r)) return r;
  // A table larger than the screen starts at the screen's left or top edge and overflows on the
  // other side, so its first rows and columns stay visible.
  const int x = std::max(ecran.Left, ecran.Right - largeur), y = std::max(ecran.Top, ecran.Bottom - hauteur);
  return {x, y, x + largeur, y + hauteur};
}

void ToutilsGraphe::reticuleSurModele(TgrapheKor& g) {
  // Replaces the sampled point under cursor 4 by the value the model itself gives at that
  // abscissa. Every failed test returns before anything is written, so the sampled point stays
  // when the curve is data, when the model has another abscissa or when it cannot be evaluated.
  TCurseurOsc& c4 = g.CurseurOsc[4];
  if (c4.indexCourbe < 0 || c4.indexCourbe >= static_cast<int>(g.courbes.size())) return;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(c4.indexCourbe)];
  const int m = c.IndexModele;
  if (m < 1 || m > NbreModele || c.CourbeExp || !modeles[static_cast<std::size_t>(m)]) return;
  Tgrandeur* gx = c.varX ? c.varX : g.monde[0].Axe;
  if (!gx || GrandeurDuSlot(modeles[static_cast<std::size_t>(m)]->indexX) != gx) return;
  // The ordinate is computed from the abscissa after valeurAffichee, and this same abscissa is
  // stored, so the two values read together belong to one point.
  const double x = gx->valeurAffichee(c4.xr);
  double y = NaN;
  if (!ValeurModeleEn(m, x, y) || !std::isfinite(y)) return;
  c4.xr = x;
  c4.yr = y;
  g.WindowRT(x, y, c4.monde, c4.xi, c4.yi);
}

void ToutilsGraphe::lectPosition(TgrapheKor& g, int x, int y) {
  // Reads a position in the world of the nearest curve and passes it on: to valeurCurseur, to
  // varXPos and varYPos, then to the floating labels for the reticle tools or to panels 1 and 2
  // for the others, and to the first two rows of the table when it is shown.
  if (!g.monde[0].defini || g.courbes.empty()) return;
  int k = CourbeProche(g, x, y);
  // The smoothing reticle reads its own curve's values: they are named by
  // that curve, not by the one whose points are nearest the mouse.
  const int k4 = g.CurseurOsc[4].indexCourbe;
  if (f_.Curseur == curReticuleDataNew && k4 >= 0 && k4 < static_cast<int>(g.courbes.size())) k = k4;
  // Without a near curve the first one names the quantities; the list is known not to be empty
  // here.
  if (k < 0) k = 0;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(k)];
  // World 0 is the abscissa's, so a number outside 1..MaxMondes is replaced by 1 before it serves
  // as an index.
  const TindiceMonde m = c.iMondeC >= 1 && c.iMondeC <= MaxMondes ? c.iMondeC : 1;
  double xr = 0, yr = 0;
  if (f_.Curseur == curReticuleDataNew) {
    xr = g.CurseurOsc[4].xr;
    yr = g.CurseurOsc[4].yr;
  } else {
    g.MondeRT(x, y, m, xr, yr);
  }
  g.valeurCurseur[coX] = xr;
  g.valeurCurseur[coY] = yr;
  varYPos = c.varY;
  varXPos = c.varX;
  Tgrandeur* gy = c.varY ? c.varY : g.monde[static_cast<std::size_t>(m)].Axe;
  Tgrandeur* gx = c.varX ? c.varX : g.monde[0].Axe;
  std::string valY;
  // The world value stays linear on a decibel axis and only the text is converted: 0.5 reads about
  // -6 dB while valeurCurseur keeps 0.5.
  if (g.monde[static_cast<std::size_t>(m)].Graduation == gdB) {
    valY = FormatChiffres(20 * std::log10(yr), 3) + " dB";
    if (f_.Curseur == curReticule) {
      g.CurseurOsc[1].grandeur = c.varY;
      g.CurseurOsc[1].monde = m;
    }
  } else {
    valY = valeurUnite(gy, yr);
  }
  const std::string valX = valeurUnite(gx, xr);
  const std::string texteX = nomDe(gx) + "=" + valX;
  const std::string texteY = nomDe(gy) + "=" + valY;
  if (f_.Curseur == curReticule || f_.Curseur == curReticuleDataNew) {
    if (f_.Curseur == curReticuleDataNew) {
      // The labels are placed from the cursor on the curve, not from the mouse.
      x = g.CurseurOsc[4].xi;
      y = g.CurseurOsc[4].yi;
    }
    LabelX.texte = texteX + " ";
    LabelY.texte = texteY + " ";
    if (g.OptionGraphe.test(OgPolaire)) {
      int x0 = 0, y0 = 0;
      // World point (0, 0) gives the pole and xr is the angle. Its label stands 60 pixels from the
      // pole on the bisector: for a right angle, 42 pixels to the right and 42 above, subtracted
      // because pixels grow downwards. The radius label goes halfway between the pole and the
      // point.
      g.WindowXY(0, 0, m, x0, y0);
      LabelX.centreX = false;
      LabelX.top = y0 - static_cast<int>(std::lround(60 * std::sin(xr / 2)));
      LabelX.left = x0 + static_cast<int>(std::lround(60 * std::cos(xr / 2)));
      LabelY.top = (y + y0) / 2;
      LabelY.left = (x + x0) / 2;
    } else {
      LabelX.centreX = true;
      LabelX.top = g.LimiteCourbe.Top + g.HautCarac + 5;
      LabelX.left = x;
      LabelY.top = y - 8;
      LabelY.left = g.LimiteCourbe.Left + 5;
    }
  } else {
    RazPanneaux();
    SetPanel(1, texteX);
    SetPanel(2, texteY);
  }
  if (grilleVisible) {
    // Rows 2 and 3 are kept for the differences, which lectEcart writes.
    grille.resize(4);
    grille[0] = {nomDe(gx), valX};
    grille[1] = {nomDe(gy), valY};
  }
}

void ToutilsGraphe::masqueEcart() {
  LabelDeltaX.visible = LabelDeltaY.visible = LabelDistance.visible = false;
  // The rows are emptied but not removed, so the table keeps its four rows.
  if (grille.size() >= 4) grille[2] = grille[3] = {};
}

void ToutilsGraphe::lectEcart(TgrapheKor& g) {
  // Compares reticles 1 and 2 even when reticle 3 is the one moving. Nothing changes, mesureDelta
  // included, when the abscissa's world or that of reticle 1 is not defined.
  const TCurseurOsc& c1 = g.CurseurOsc[1];
  const TCurseurOsc& c2 = g.CurseurOsc[2];
  if (!g.monde[0].defini || !mondeDefini(g, c1.monde)) return;
  const double x1 = c1.xr, y1 = c1.yr, x2 = c2.xr, y2 = c2.yr;
  const Tmonde& wy = g.monde[static_cast<std::size_t>(c1.monde)];
  const Tmonde& wx = g.monde[0];
  std::string nomY, valY, nomX, valX;
  double dy = 0, dx = 0;
  // On a logarithmic axis a distance is a ratio, shown without unit: 2 and 20 give 10. On a
  // decibel axis the ratio is converted, so 1 and 10 give 20 dB. Elsewhere it is a plain
  // difference with the axis's unit.
  switch (wy.Graduation) {
    case gLog:
      dy = y2 / y1;
      nomY = "÷" + nomDe(wy.Axe);
      valY = FormatChiffres(dy, 3);
      break;
    case gdB:
      dy = 20 * std::log10(y2 / y1);
      nomY = "Δ" + nomDe(wy.Axe);
      valY = FormatChiffres(dy, 3) + " dB";
      break;
    default:
      dy = y2 - y1;
      nomY = "Δ" + nomDe(wy.Axe);
      valY = valeurUnite(wy.Axe, dy);
  }
  if (wx.Graduation == gLog) {
    dx = x2 / x1;
    nomX = "÷" + nomDe(wx.Axe);
    valX = FormatChiffres(dx, 3);
  } else {
    dx = x2 - x1;
    nomX = "Δ" + nomDe(wx.Axe);
    valX = valeurUnite(wx.Axe, dx);
  }
  g.valeurCurseur[coDeltaX] = dx;
  g.valeurCurseur[coDeltaY] = dy;
  mesureDelta = true;
  if (f_.Curseur == curReticule) {
    LabelDeltaX.texte = nomX + "=" + valX + " ";
    LabelDeltaY.texte = nomY + "=" + valY + " ";
    LabelDeltaX.visible = LabelDeltaY.visible = true;
    LabelDeltaX.centreX = LabelDeltaY.centreX = false;
    LabelDeltaX.top = g.LimiteCourbe.Top + 5;
    if (g.OptionGraphe.test(OgPolaire)) {
      LabelDeltaY.top = g.LimiteCourbe.Top + 25;
      LabelDeltaX.left = LabelDeltaY.left =
          g.LimiteCourbe.Right - g.LargCarac * (static_cast<int>(utf8::longueur(LabelDeltaX.texte)) + 2);
      // Law of cosines, with the ordinates as radii and the abscissas as angles: radii of 3 and 4
      // at a right angle give a distance of 5.
      const double d = std::sqrt(y1 * y1 + y2 * y2 - 2 * y1 * y2 * std::cos(x1 - x2));
      LabelDistance.visible = true;
      LabelDistance.texte = valeurUnite(wy.Axe, d);
      LabelDistance.left = (c1.xi + c2.xi) / 2;
      LabelDistance.top = (c1.yi + c2.yi) / 2;
    } else {
      LabelDistance.visible = false;
      int top = (c1.yi + c2.yi) / 2;
      const int h = std::max(g.HautCarac, 1);
      // Halfway between the reticles, this label could cover LabelY, so it is pushed one text
      // height away on its own side. With h = 16 and LabelY.top = 200, a top of 190 becomes 184
      // and one of 205 becomes 216.
      if (std::abs(top - LabelY.top) < h) top = LabelY.top > top ? LabelY.top - h : LabelY.top + h;
      LabelDeltaY.top = top;
      LabelDeltaY.left = g.LimiteCourbe.Left + 4;
      LabelDeltaX.left = (c1.xi + c2.xi - largeur(LabelX.texte, g)) / 2;
    }
  }
  if (grilleVisible) {
    if (grille.size() < 4) grille.resize(4);
    grille[2] = {nomX, valX};
    grille[3] = {nomY, valY};
  }
}

void ToutilsGraphe::lectResidu(TgrapheKor& g, int x, int y) {
  // Shows the residual of model 1 at the page row nearest the mouse. The panels are cleared only
  // once a row of the fit range is found; away from any point they stay as the caller left them.
  const Tpage* p = PageCouranteOuRien();
  const Tmodele* m = modeles[1];
  if (!p || !m) return;
  // The page point nearest to the mouse on the curve of model 1's data (the
  // model curve itself may be sampled over the axis, its points then are
  // not the page's rows).
  Tgrandeur* yModele = grandeurCode(m->indexY);
  int i = -1;
  for (std::size_t k = 0; k < g.courbes.size() && i < 0; ++k) {
    const TCourbe& c = *g.courbes[k];
    if (c.Page != pageCourante || (c.IndexModele != 0 && !c.CourbeExp) || !yModele || c.varY != yModele) continue;
    int px = x, py = y;
    i = PointProche(g, px, py, static_cast<int>(k), false, false);
  }
  // Covers both a search without result, where i is still -1, and a row outside the fit range,
  // which has no residual.
  if (i < p->Debut[1] || i > p->Fin[1] || i < 0) return;
  RazPanel(0);
  RazPanel(1);
  const TcalculStatistiqueResidu& r = m->ResiduStat;
  if (!p->ModeleCalcule || !r.StatOK) return;
  // Residus starts at the first row of the fit range: with Debut[1] at 5, row 8 is entry 3.
  const auto k = static_cast<std::size_t>(i - p->Debut[1]);
  if (k < r.Residus.size()) SetPanel(0, "écart = " + FormatChiffres(r.Residus[k], 3));
  if (ResidusNormalisesCB && k < r.ResidusNormalises.size())
    SetPanel(1, std::string(r.avecIncertY ? "Résidus normalisés" : "Résidus standardisés") + " " +
                    FormatChiffres(r.ResidusNormalises[k], 3));
}

void ToutilsGraphe::lectResiduGraphe(TgrapheKor& g, int x, int y) {
  RazPanel(0);
  const Tpage* p = PageCouranteOuRien();
  const Tmodele* m = modeles[1];
  if (!p || !m || g.courbes.empty()) return;
  int px = x, py = y;
  const int i = PointProche(g, px, py, 0, false, false);
  const TcalculStatistiqueResidu& r = m->ResiduStat;
  if (i < 0 || !p->ModeleCalcule || !r.StatOK) return;
  // Here the point's number on curve 0 serves directly as the residual's index, without the shift
  // by Debut that lectResidu applies.
  const auto k = static_cast<std::size_t>(i);
  // The normalised residuals need an entry only when they are the ones shown.
  if (k >= r.Residus.size() || (r.avecIncertY && k >= r.ResidusNormalises.size())) return;
  // With uncertainties on the ordinate the normalised residual is compared with t95, otherwise the
  // plain one. The comparison uses the absolute value, and panel 0 shows the plain residual in
  // both cases.
  const double v = r.avecIncertY ? r.ResidusNormalises[k] : r.Residus[k];
  if (!std::isfinite(v)) return;
  SetPanel(1, std::string(r.avecIncertY ? "Résidu normalisé " : "Résidu ") + FormatChiffres(v, 3) +
                  (std::abs(v) <= r.t95 ? "<" : ">") + FormatChiffres(r.t95, 3) +
                  " (limite de Student à 95% : ");
  SetPanel(0, "écart = " + FormatChiffres(r.Residus[k], 3));
}

// ---- Release --------------------------------------------------------------------------------------------

void ToutilsGraphe::selectionVecteur(TgrapheKor& g, int x, int y) {
  // Toggles the vector of one point only: the search ends at the first curve showing velocities or
  // accelerations that has a point near the mouse.
  for (std::size_t k = 0; k < g.courbes.size(); ++k) {
    TCourbe& c = *g.courbes[k];
    if (!c.trace.test(trVitesse) && !c.trace.test(trAcceleration)) continue;
    if (!ModuleGraphePermis(moduleVecteurs)) continue;
    int px = x, py = y;
    const int point = PointProche(g, px, py, static_cast<int>(k), true, false);
    // A row from 256 up is not toggled, and the search goes on with the next curve.
    if (point >= 0 && point < 256) {
      c.PointSelect.flip(static_cast<std::size_t>(point));
      redessine(f_.indexGrCourant);
      return;
    }
  }
}

void ToutilsGraphe::PaintBoxMouseUp(int i, TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  f_.indexGrCourant = i < 1 || i > 3 ? 1 : i;
  const int ig = f_.indexGrCourant;
  TgrapheKor& g = graphe(ig);
  // Cleared before the tests, so the move is over even when the release itself is ignored.
  mouseMoving = false;
  if (x < 0 || y < 0 || !g.grapheOK) return;
  if (bouton == sbDroit) {
    // An annotation selected at the press is kept; it is searched for again only when there was
    // none.
    if (!g.DessinCourant) SetDessinCourant(g, x, y);
    // The menu follows the place before the tool: annotation, then the indicator's strip at the
    // left edge, then the reticle tools, then the axes. dernierMenu is recorded even without a
    // callback.
    TmenuLocal menu = mlAxes;
    if (g.DessinCourant) menu = mlDessin;
    else if (g.indicateur && x < g.LargCarac) menu = mlIndicateur;
    else if (outilReticule(f_.Curseur)) menu = mlReticule;
    dernierMenu = menu;
    if (rappels.menuLocal) rappels.menuLocal(menu, ig, x, y);
    return;
  }
  switch (f_.Curseur) {
    case curSelect:
      // The same priorities as during the drag; a vector is toggled only when nothing was held.
      // The record is cleared after the switch of cases, so the next moves do not drag anything.
      if (dessinSaisi_ && g.DessinCourant) {
        vue_.saisie.Relache(g, x, y, etat.shift);
        FixeModifFichier(true);
        redessine(ig);
      } else if (LigneRappelCourante == lrEquivalenceManuelle && equivalenceSaisie_ && g.EquivalenceCourante) {
        if (Modif(g, *g.EquivalenceCourante, x + DeltaXcadre, y + DeltaYcadre, selectEqCourant)) redessine(ig);
      } else if (BorneSelect.style != bsAucune) {
        if (rappels.finDeplacementBorne) rappels.finDeplacementBorne(BorneSelect);
        redessine(ig);
      } else if (UseSelect) {
        selectionVecteur(g, x, y);
      }
      dessinSaisi_ = false;
      equivalenceSaisie_ = false;
      BorneSelect = Tborne{};
      break;
    case curTexte:
    case curLigne: finDessin(g, etat, x, y); break;
    case curEfface:
      // Only a rectangle begun by this press: a press that erased an
      // annotation or a construction erases nothing else at its release.
      if (gommeEnCours_) GommeRectangle(x, y);
      gommeEnCours_ = false;
      break;
    case curReticuleData: redessine(ig); break;
    case curEquivalence:
      if (Ydrag > 0) {
        if (LigneRappelCourante == lrTangente && Ydrag <= MaxOrdonnees) {
          const int c = g.coordonnee[static_cast<std::size_t>(Ydrag)].iCourbe;
          if (c != g.indexCourbeEquivalence) {
            g.indexCourbeEquivalence = c;
            resetCourbeDerivee(g);
          }
        }
        Ydrag = 0;
      }
      break;
    case curOrigine: {
      g.marques.origine = false;
      double yr = 0;
      // The abscissa is read on graph 1 whichever graph was clicked, and the ordinate is
      // discarded. xOrigine must be stored before posteOrigine is called, which comes last, once
      // the tool has been left.
      graphe(1).MondeRT(x, y, 1, xOrigine, yr);
      SetCurseur(curSelect);
      actualise(ig);
      if (rappels.posteOrigine) rappels.posteOrigine();
      break;
    }
    case curZoomAv: {
      TRect r;
      // The zone is closed before SetCurseur leaves the tool, and its result is kept for the test
      // that follows. Without a valid zone the tool is left all the same and the scale does not
      // change.
      const bool zoom = vue_.FinZone(g, x, y, r);
      SetCurseur(curSelect);
      actualise(ig);
      if (!zoom) break;
      ToutilsVue::Zoom(g, r, true);
      g.modif.set(gmEchelle);
      // From now on a press on an empty place in selection starts a pan.
      CurMovePermis = true;
      redessine(ig);
      // When the residuals are shown, graph 3 has its scale marked as changed too and is redrawn
      // after this one.
      if (f_.residusItem) {
        graphe(3).modif.set(gmEchelle);
        redessine(3);
      }
      break;
    }
    case curBornes: {
      TRect r;
      // Unlike the zoom, the rectangle is handed on whatever FinZone returns.
      vue_.FinZone(g, x, y, r);
      if (rappels.bornesRectangle) rappels.bornesRectangle(r);
      SetCurseur(curSelect);
      redessine(ig);
      break;
    }
    case curMove:
      vue_.geste = gvAucun;
      SetCurseur(curSelect);
      break;
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi:
      vue_.FinAxe(g, x, y);
      SetCurseur(curSelect);
      redessine(ig);
      break;
    default: break;
  }
  majAffichage();
}

// ---- Pan gesture ---------------------------------------------------------------------------------------

void ToutilsGraphe::DebutPan(int i, int x, int y) {
  f_.indexGrCourant = i < 1 || i > 3 ? 1 : i;
  const int ig = f_.indexGrCourant;
  TgrapheKor& g = graphe(ig);
  // Stays false when the graph is not ready, so the SuitPan and FinPan that follow do nothing.
  panEnCours = false;
  if (!g.grapheOK) return;
  BorneSelect = Tborne{};
  // The effect is chosen once, from the starting point, and holds until the end of the gesture: a
  // fit bound under the pointer on graph 1, else a zoom with the zoom tool, else a bounds
  // rectangle when the model panel is hidden, else a pan.
  if (ig == 1 && GetBorne(g, x, y, BorneSelect))
    panEffect = panDragBorne;
  else if (f_.Curseur == curZoomAv)
    panEffect = panZoom;
  else if (!f_.panneauModele)
    panEffect = panBornes;
  else
    panEffect = panDeplace;
  if (panEffect == panDeplace)
    vue_.DebutDeplace(x, y);
  else if (panEffect != panDragBorne)
    vue_.DebutZone(x, y);
  panEnCours = true;
}

void ToutilsGraphe::SuitPan(int i, int x, int y) {
  const int ig = i < 1 || i > 3 ? 1 : i;
  TgrapheKor& g = graphe(ig);
  if (!panEnCours || !g.grapheOK) return;
  switch (panEffect) {
    case panDragBorne:
      SetBorne(g, x, y, BorneSelect);
      redessine(ig);
      break;
    case panDeplace: {
      const auto deplace = [&](int dx, int dy) {
        int xa = x - dx, ya = y - dy;
        return f_.DeplaceMondes(ig, xa, ya, x, y);
      };
      if (vue_.SuitDeplace(x, y, deplace)) redessine(ig);
      break;
    }
    default:
      vue_.SuitZone(g, x, y);
      actualise(ig);
      break;
  }
}

void ToutilsGraphe::FinPan(int i, int x, int y) {
  const int ig = i < 1 || i > 3 ? 1 : i;
  TgrapheKor& g = graphe(ig);
  if (!panEnCours) return;
  // Lowered before the graph is tested, so a gesture cannot stay open on a graph that is no longer
  // ready.
  panEnCours = false;
  if (!g.grapheOK) return;
  TRect r;
  switch (panEffect) {
    case panZoom:
      if (vue_.FinZone(g, x, y, r)) {
        ToutilsVue::Zoom(g, r, true);
        CurMovePermis = true;
      }
      SetCurseur(curSelect);
      break;
    case panBornes:
      vue_.FinZone(g, x, y, r);
      if (rappels.bornesRectangle) rappels.bornesRectangle(r);
      break;
    case panDragBorne:
      // The bound takes its last position before the callback receives it, and BorneSelect is
      // emptied only afterwards, because the callback needs it.
      SetBorne(g, x, y, BorneSelect);
      if (rappels.finDeplacementBorne) rappels.finDeplacementBorne(BorneSelect);
      BorneSelect = Tborne{};
      break;
    default:
      SuitPan(ig, x, y);
      vue_.geste = gvAucun;
      break;
  }
  g.modif.set(gmEchelle);
  redessine(ig);
  majAffichage();
}

// ---- Eraser --------------------------------------------------------------------------------------------

void ToutilsGraphe::GommeRectangle(int x, int y) {
  // Ends the eraser's rectangle. Points of the page are tried first; constructions are searched
  // only when no point was removed, which includes the case of an occupied document, where the
  // page is left alone.
  const int ig = f_.indexGrCourant;
  TgrapheKor& g = graphe(ig);
  TRect zone;
  vue_.FinZone(g, x, y, zone);
  // vue_.zone still holds the corner of the press; the release point (x, y) gives the opposite
  // one.
  const TRect& zoneZoom = vue_.zone;
  bool supprime = false;
  Tpage* p = PageCouranteOuRien();
  if (p && !DocumentOccupe()) {
    // A release on the column or row of the press means a rectangle without area: it counts as a
    // click and removes the single nearest row.
    if (x == zoneZoom.Left || y == zoneZoom.Top) {
      // The first curve of the current page's points (with superposed
      // pages curve 0 may be another page's: its index would name another
      // row).
      int courbe = -1;
      for (std::size_t k = 0; k < g.courbes.size() && courbe < 0; ++k) {
        const TCourbe& c = *g.courbes[k];
        if (c.Page == pageCourante && (c.IndexModele == 0 || c.CourbeExp)) courbe = static_cast<int>(k);
      }
      int px = x, py = y;
      const int i = PointProche(g, px, py, courbe, true, false);
      if (i >= 0 && i < p->nmes()) {
        p->SupprimeLignes(i, i);
        supprime = true;
      }
    } else {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      // Two opposite corners, converted to the values of world 1. They are compared with the
      // quantities of the first ordinate, so both codes must name a quantity.
      g.MondeRT(zoneZoom.Left, y, 1, x1, y1);
      g.MondeRT(x, zoneZoom.Top, 1, x2, y2);
      const int cx = g.coordonnee[1].codeX, cy = g.coordonnee[1].codeY;
      if (grandeurCode(cx) && grandeurCode(cy)) {
        supprime = p->EffacePage(x1, y1, x2, y2, cx, cy);
        // The current page is treated first, then the user is asked about the others; pages that
        // are not active are skipped. supprime is only ever raised in the loop, so a page without
        // points in the rectangle does not hide a deletion made on another.
        if (g.superposePage && NbrePages > 1 && Confirmation(messageToutesPagesActives)) {
          for (int k = 1; k <= NbrePages; ++k) {
            Tpage* q = pages[static_cast<std::size_t>(k)];
            if (!q || k == pageCourante || !q->Active) continue;
            if (q->EffacePage(x1, y1, x2, y2, cx, cy)) supprime = true;
          }
        }
      }
    }
  }
  if (supprime) {
    // Row numbers after a deletion no longer match, so the current point is forgotten before the
    // notification makes others read it.
    f_.indexPointCourant = -1;
    NotifieMaj(MajSupprPoint);
  } else if (pageCourante >= 0 && pageCourante <= MaxPages) {
    // The number of equivalences is compared before and after, so the graph is redrawn only when
    // one has gone.
    const std::size_t avant = g.Equivalences[static_cast<std::size_t>(pageCourante)].size();
    SupprReticule(g, x, y);
    if (g.Equivalences[static_cast<std::size_t>(pageCourante)].size() != avant) redessine(ig);
  }
  actualise(ig);
  if (!Effaces) SetCurseur(curSelect);
}
