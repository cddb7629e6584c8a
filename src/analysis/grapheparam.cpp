/*
 * Plots the constants and parameters of the document's pages against each other, one point per
 * page, with the global models fitted across the pages. Up to MaxOrdonnees slots of
 * GrapheP.coordonnee name the quantities; MajGraphe turns those names into codes and curves, and
 * the names are what a document stores. Changes do not rebuild anything themselves: they raise
 * flags in GrapheP.modif, and PreparePeinture rebuilds at the next paint when gmXY or gmModele is
 * set. AvantDessin must come after the scale is known, since it computes the model curves over the
 * abscissa range shown. Documents are read by LitConfig or LitConfigXML, and nothing is drawn
 * until FinChargement ends the load.
 */
#include "analysis/grapheparam.h"

#include "analysis/choixmodele.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <limits>

#include "docfiles/champsdocument.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "graph/annotations.h"
#include "graph/coordonneesgraphe.h"
#include "graph/dialoguesannotation.h"
#include "graph/curseurs.h"
#include "graph/coordonneesxml.h"
#include "graph/echellemanuelle.h"
#include "graph/stylesgraphe.h"
#include "numeric/enumerations.h"
#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/xmlnoeud.h"
#include "numeric/reels.h"

namespace {

// An index of MaxGrandeurs or more is answered false without a lookup, as is a slot that holds no
// quantity, so the parameter codes built on SlotParam can be passed here too.
bool estVariableParam(int i) {
  const Tgrandeur* g = i < MaxGrandeurs ? GrandeurDuSlot(i) : nullptr;
  return g && g->genreG == Variable;
}
bool estConstanteGlb(int i) {
  const Tgrandeur* g = i < MaxGrandeurs ? GrandeurDuSlot(i) : nullptr;
  return g && g->genreG == ConstanteGlb;
}
// The clamp keeps loops over the parameters within 1..MaxParametres whatever the counter holds,
// since the result bounds indexes into parametres.
int nbreParamNormal() { return std::clamp(NbreParametres[ParamNormal], 0, MaxParametres); }

}  // namespace

// The constructor hands the modelling object a callback that captures this, so the object has to
// stay at the same address for as long as modelisation can call it.
TgrapheParam::TgrapheParam() {
  GrapheP.grapheParam = true;
  GrapheP.OptionModele.set(OmExtrapole);
  // Lets the modelling part impose its pair of quantities: slot 1 takes the two names and the
  // other slots are emptied. Names are enough because MajGraphe works the codes out again from
  // them.
  modelisation.changeGraphe = [this](const std::string& x, const std::string& y) {
    for (int s = 2; s <= MaxOrdonnees; ++s) {
      TCoordonnee& c = GrapheP.coordonnee[static_cast<std::size_t>(s)];
      c.nomX.clear();
      c.nomY.clear();
      c.iMondeC = 2;
    }
    TCoordonnee& c1 = GrapheP.coordonnee[1];
    c1.nomX = x;
    c1.nomY = y;
    c1.iMondeC = 1;
    // gmModele alone is enough to have PreparePeinture call MajGraphe at the next paint.
    GrapheP.modif.set(gmModele);
  };
}

TgrapheParam::~TgrapheParam() = default;

// ---- Quantity buttons ----------------------------------------------------------------------------

std::vector<TboutonGrandeur> TgrapheParam::Boutons() const {
  // Constants come first and the parameters fill what is left of ten buttons: with 8 constants and
  // 5 parameters, only the first 2 parameters get one. The tag of a button is the quantity's code,
  // which ClicBouton receives back.
  std::vector<TboutonGrandeur> r;
  for (int k = 0; k < NbreConst && r.size() < 10; ++k) {
    const int i = indexConst[static_cast<std::size_t>(k)];
    r.push_back({NomDuSlot(i), i, "Clic " + NomDuSlot(i) + "=ordonnée"});
  }
  for (int n = 1; n <= nbreParamNormal() && r.size() < 10; ++n) {
    // Parameters are numbered from 1, unlike indexConst, which starts at 0. A null entry still
    // takes a button, with an empty name.
    const Tgrandeur* p = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(n)];
    const std::string nom = p ? p->nom : std::string();
    r.push_back({nom, SlotParam + n, "Clic " + nom + "=ordonnée"});
  }
  return r;
}

// Works as a toggle: a quantity already drawn as an ordinate is removed, otherwise it is added
// after the last slot in use. Only names and codes change here; the curves follow at the next
// paint.
void TgrapheParam::ClicBouton(int tag) {
  auto& co = GrapheP.coordonnee;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = co[static_cast<std::size_t>(s)];
    // The name is tested as well as the code because emptying the names, as MajGraphe and the
    // model callback do, leaves an old code behind in the slot.
    if (c.codeY == tag && !c.nomY.empty()) {
      c.nomX.clear();
      c.nomY.clear();
      c.codeY = GrandeurInconnue;
      GrapheP.modif.set(gmXY);
      return;
    }
  }
  int dernier = 0;
  for (int s = 1; s <= MaxOrdonnees; ++s)
    if (!co[static_cast<std::size_t>(s)].nomY.empty()) dernier = s;
  // With slots 1 and 2 in use the quantity goes to slot 3; when the last slot is taken, slot 1 is
  // replaced instead.
  const int s = dernier >= MaxOrdonnees ? 1 : dernier + 1;
  TCoordonnee& c = co[static_cast<std::size_t>(s)];
  c.codeY = tag;
  c.nomY = NomDuSlot(tag);
  // A parameter's code is SlotParam plus its rank from 1, so the subtraction gives the rank back
  // and the name is read from the parameter itself.
  if (Tgrandeur* p = EstSlotParam(tag) ? parametres[rangParam(ParamNormal)][static_cast<std::size_t>(tag - SlotParam)] : nullptr)
    c.nomY = p->nom;
  c.iMondeC = 1;
  // An added ordinate shares the abscissa and the drawing style of slot 1. Without a name for its
  // abscissa, the slot would be dropped when MajGraphe packs the slots.
  if (s >= 2) {
    c.Trace = co[1].Trace;
    c.Ligne = co[1].Ligne;
    c.codeX = co[1].codeX;
    c.nomX = co[1].nomX;
  }
  GrapheP.modif.set(gmXY);
}

// ---- Building the curves ---------------------------------------------------------------------------

void TgrapheParam::MajGraphe() {
  TgrapheKor& g = GrapheP;
  // The curves are built again; the scale the user imposed or zoomed stays.
  const bool defaut = g.useDefaut, defautX = g.useDefautX, zoom = g.useZoom, autoTick = g.AutoTick;
  g.raz();
  g.useDefaut = defaut;
  g.useDefautX = defautX;
  g.useZoom = zoom;
  g.AutoTick = autoTick;
  // Stays false on the early returns below, so that PreparePeinture refuses to paint a graph left
  // without curves. The flags in modif are then still set and the build is tried again at the next
  // paint.
  g.grapheOK = false;
  const int np = nbreParamNormal();
  if (NbreConst == 0 && np == 0) return;
  auto& co = g.coordonnee;
  // 1. Slots compacted.
  int libre = 1;
  // A slot lacking either name is skipped and the following ones move down: with slots 1 and 3
  // filled, slot 3 is copied to slot 2. The whole slot moves, so its colour, style and world go
  // with the names.
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = co[static_cast<std::size_t>(s)];
    if (c.nomX.empty() || c.nomY.empty()) continue;
    if (s != libre) co[static_cast<std::size_t>(libre)] = c;
    ++libre;
  }
  // Empties the slots past the packed ones; otherwise a slot that was moved down would be drawn
  // twice.
  for (int s = libre; s <= MaxOrdonnees; ++s) {
    co[static_cast<std::size_t>(s)].nomX.clear();
    co[static_cast<std::size_t>(s)].nomY.clear();
  }
  // 2. A default pair when slot 1's abscissa is unknown or a variable.
  auto nomParam = [](int n) {
    const Tgrandeur* p = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(n)];
    return p ? p->nom : std::string();
  };
  const int x1 = IndexNom(co[1].nomX);
  // A variable is not accepted as the abscissa of slot 1. The defaults prefer constants, then
  // parameters, then the second variable as ordinate: one constant and two parameters give
  // parameter 1 against the constant.
  if (x1 == GrandeurInconnue || estVariableParam(x1)) {
    std::string x, y;
    if (NbreConst >= 1) {
      x = NomDuSlot(indexConst[0]);
      if (NbreConst >= 2)
        y = NomDuSlot(indexConst[1]);
      else if (np >= 1)
        y = nomParam(1);
      else if (NbreVariab >= 2)
        y = NomDuSlot(indexVariab[1]);
    } else {
      x = nomParam(1);
      y = np >= 2 ? nomParam(2) : (NbreVariab >= 2 ? NomDuSlot(indexVariab[1]) : std::string());
    }
    co[1].nomX = x;
    co[1].nomY = y;
  }
  // 3. Codes of the slots.
  g.NbreOrdonnee = 0;
  // Slot 1 is resolved first, which makes its abscissa available to a later slot whose own
  // abscissa is unknown. An ordinate that is unknown loses its name and gets no curve.
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = co[static_cast<std::size_t>(s)];
    if (c.nomY.empty()) continue;
    c.codeY = IndexNom(c.nomY);
    c.codeX = IndexNom(c.nomX);
    if (c.codeX == GrandeurInconnue) {
      c.codeX = co[1].codeX;
      c.nomX = co[1].nomX;
    }
    if (c.codeY == GrandeurInconnue)
      c.nomY.clear();
    else
      ++g.NbreOrdonnee;
  }
  // None of the named ordinates exists in the document, so slot 1 falls back on the second
  // constant, or on the first parameter when there are fewer than two constants. If that is
  // unknown too, there is nothing to draw.
  if (g.NbreOrdonnee == 0) {
    co[1].nomY = NbreConst >= 2 ? NomDuSlot(indexConst[1]) : nomParam(1);
    co[1].codeY = IndexNom(co[1].nomY);
    if (co[1].codeY == GrandeurInconnue) return;
    g.NbreOrdonnee = 1;
  }
  // 4. The curves.
  for (int s = 1; s <= MaxOrdonnees; ++s)
    if (!co[static_cast<std::size_t>(s)].nomY.empty()) ajouteCourbeSlot(s);
  // Clearing gmXY and gmModele is what keeps PreparePeinture from rebuilding at each paint.
  // gmEchelle is raised because new curves need their scale computed again.
  g.modif.reset();
  g.modif.set(gmEchelle);
  g.grapheOK = !g.courbes.empty();
  // The modelling object is told the pair shown in slot 1, which may be the default chosen above.
  modelisation.nomX1 = co[1].nomX;
  modelisation.nomY1 = co[1].nomY;
}

// Adds the curve of one slot, then a curve for each global model on the same pair and, with the
// panel open, one for each simulated model on the same ordinate. It relies on the codes set by
// MajGraphe.
void TgrapheParam::ajouteCourbeSlot(int s) {
  TgrapheKor& g = GrapheP;
  TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
  Tgrandeur* gy = GrandeurDuSlot(c.codeY);
  // A text quantity has no values to plot: its text for each page becomes the labels of the first
  // curve. It is ignored when no curve has been added before it.
  if (gy && gy->fonct.genreC == g_texte) {
    if (!g.courbes.empty()) {
      TCourbe& premiere = *g.courbes.front();
      premiere.trace.set(trTexte);
      premiere.texteC.clear();
      for (int i = 1; i <= NbrePages; ++i)
        premiere.texteC.push_back(pages[static_cast<std::size_t>(i)]->TexteConst[static_cast<std::size_t>(c.codeY)]);
    }
    return;
  }
  TsetTrace trace = c.Trace;
  Tligne ligne = c.Ligne;
  // A line drawn from the model has no meaning without a global model, so straight segments
  // replace it.
  if (ligne == LiModele && NbreModeleGlb == 0) ligne = LiDroite;
  // With the modelling panel open, the style of the slot is overridden by points plus the model's
  // line. The slot itself keeps its settings, as only local copies change.
  if (panneauVisible) {
    trace.set(trLigne);
    trace.set(trPoint);
    ligne = LiModele;
  }
  // A slot that has no trace of its own follows the general setting: 0 for a line, 1 for points,
  // any other value for both.
  if (trace.none()) {
    switch (TracePoint) {
      case 0: trace.set(trLigne); break;
      case 1: trace.set(trPoint); break;
      default:
        trace.set(trLigne);
        trace.set(trPoint);
        break;
    }
  }
  TVecteur X = ValeursPages(c.codeX), Y = ValeursPages(c.codeY);
  TVecteur uX(static_cast<std::size_t>(NbrePages)), uY(static_cast<std::size_t>(NbrePages));
  // Pages are numbered from 1 and the vectors from 0, so page i lands at i - 1; the same shift is
  // used for the values and the labels.
  for (int i = 1; i <= NbrePages; ++i) {
    const Tpage& p = *pages[static_cast<std::size_t>(i)];
    uX[static_cast<std::size_t>(i - 1)] = p.PrecisionParametre(c.codeX);
    uY[static_cast<std::size_t>(i - 1)] = p.PrecisionParametre(c.codeY);
  }
  Tgrandeur* gx = GrandeurDuSlot(c.codeX);
  TCourbe* courbe = g.AjouteCourbe(X, Y, c.iMondeC, NbrePages, gx, gy, 0);
  courbe->valX.propre() = X;
  courbe->valY.propre() = Y;
  // A global constant on either axis leaves the curve without uncertainties on both.
  if (TraceIncertitude && !estConstanteGlb(c.codeX) && !estConstanteGlb(c.codeY)) {
    courbe->incertX.propre() = uX;
    courbe->incertY.propre() = uY;
  }
  courbe->setStyle(c.couleur, c.styleT, c.Motif);
  courbe->trace = trace;
  // Until a model curve exists the points are joined by straight segments, since LiModele is not
  // passed on to the experimental curve.
  courbe->OptionLigne = ligne == LiModele ? LiDroite : ligne;
  courbe->CourbeExp = true;
  // Shifts the bars of successive slots by 4 pixels so that they do not hide each other: slot 1
  // gets 0, slot 3 gets 8.
  if (c.Motif == mSpectre && trace.test(trPoint)) courbe->decalage = (s - 1) * 4;
  if (ligne == LiModele && trace.test(trLigne) && modelisation.ModeleCalcule &&
      modelisation.etatModele.test(ModeleDefini)) {
    // Counts the models fitted to this ordinate. A single one takes the colour of the slot; from
    // two on, each takes its own model colour so that they can be told apart.
    int partageY = 0;
    for (int m = 1; m <= std::min(NbreModeleGlb, MaxModeles); ++m)
      if (modelesGlb[static_cast<std::size_t>(m)]->indexY == c.codeY) ++partageY;
    for (int m = 1; m <= std::min(NbreModeleGlb, MaxModeles); ++m) {
      Tmodele& M = *modelesGlb[static_cast<std::size_t>(m)];
      // Both codes must agree, as the same ordinate may also be modelled against another abscissa.
      if (M.indexY != c.codeY || M.indexX != c.codeX) continue;
      // Once a model curve is there it carries the line, and the experimental curve is reduced to
      // its points.
      courbe->trace.reset(trLigne);
      courbe->trace.set(trPoint);
      if (modelisation.Chi2ActifGlb) courbe->Motif = mIncert;
      TVecteur mx(X), my(static_cast<std::size_t>(NbrePages));
      for (int i = 1; i <= NbrePages; ++i)
        my[static_cast<std::size_t>(i - 1)] = pages[static_cast<std::size_t>(i)]->ValeurTheoriqueGlb[static_cast<std::size_t>(m)];
      TCourbe* mc = g.AjouteCourbe(mx, my, c.iMondeC, NbrePages, gx, gy, 0);
      mc->valX.propre() = mx;
      mc->valY.propre() = my;
      const TCouleur couleur = partageY >= 2 ? couleurModele(m) : c.couleur;
      mc->setStyle(couleur, psSolid, c.Motif);
      // A positive IndexModele marks a fitted model, a negative one a simulation, and 0 stays for
      // experimental curves. PageProche, PreparePeinture and AvantDessin sort the curves by this
      // sign.
      mc->IndexModele = m;
      mc->trace.reset();
      mc->trace.set(trLigne);
      M.couleur = couleur;
    }
  }
  if (modelisation.etatModele.test(SimulationDefinie) && panneauVisible) {
    for (int n = 1; n <= std::min(NbreModeleSimulationGlb, MaxModeles); ++n) {
      const Tmodele& M = *modelesSimulationGlb[static_cast<std::size_t>(n)];
      // Unlike a fitted model, a simulation whose abscissa is unknown is accepted on the abscissa
      // of the slot.
      if (M.indexY != c.codeY || (M.indexX != c.codeX && M.indexX != GrandeurInconnue)) continue;
      // The curve starts with no usable point, two NaN values and a count of 0. AvantDessin
      // computes its points once the abscissa range is known.
      TVecteur vide(2, NaN);
      TCourbe* sc = g.AjouteCourbe(vide, vide, c.iMondeC, 0, gx, gy, 0);
      sc->setStyle(couleurModele(-n), psSolid, c.Motif);
      sc->IndexModele = -n;
      sc->trace.reset();
      sc->trace.set(trLigne);
    }
  }
}

// Gets the graph ready for painting and returns false when nothing can be drawn: no page, settings
// not loaded yet, a load under way, or a build that gave no curve. A due rebuild is done here, so
// callers only need to raise the flags.
bool TgrapheParam::PreparePeinture() {
  if (pageCourante == 0 || NbrePages == 0 || !configCharge || majFichierEnCours) return false;
  if (GrapheP.modif.test(gmXY) || GrapheP.modif.test(gmModele)) MajGraphe();
  if (!GrapheP.grapheOK) return false;
  // Page identification.
  if (!GrapheP.courbes.empty()) {
    TCourbe& premiere = *GrapheP.courbes.front();
    // Page comments become the labels of the first curve only, in page order; this replaces the
    // labels a text quantity may have put there.
    if (identPages) {
      premiere.trace.set(trTexte);
      premiere.texteC.clear();
      for (int i = 1; i <= NbrePages; ++i) premiere.texteC.push_back(pages[static_cast<std::size_t>(i)]->CommentaireP);
    } else if (premiere.texteC.size() == static_cast<std::size_t>(NbrePages) && GrapheP.coordonnee[1].codeY >= 0 &&
               !(GrandeurDuSlot(GrapheP.coordonnee[1].codeY) &&
                 GrandeurDuSlot(GrapheP.coordonnee[1].codeY)->fonct.genreC == g_texte)) {
      premiere.trace.reset(trTexte);
    }
  }
  // Model values per page.
  if (modelisation.ModeleCalcule && modelisation.etatModele.test(ModeleDefini))
    for (const auto& c : GrapheP.courbes) {
      // Fitted curves are refreshed with the theoretical value of each page, so a new fit shows
      // without a rebuild. AvantDessin then replaces these points with a finer curve when
      // extrapolation is on.
      if (c->IndexModele < 1) continue;
      TVecteur& y = c->valY.propre();
      y.resize(static_cast<std::size_t>(NbrePages));
      for (int i = 1; i <= NbrePages; ++i)
        y[static_cast<std::size_t>(i - 1)] = pages[static_cast<std::size_t>(i)]->ValeurTheoriqueGlb[static_cast<std::size_t>(c->IndexModele)];
      TVecteur& x = c->valX.propre();
      x.resize(static_cast<std::size_t>(NbrePages));
      for (int i = 1; i <= NbrePages; ++i)
        x[static_cast<std::size_t>(i - 1)] =
            ValeurPageMontree(*pages[static_cast<std::size_t>(i)], modelesGlb[static_cast<std::size_t>(c->IndexModele)]->indexX);
      // The bounds are reset with the values because AvantDessin may have left them at the number
      // of points it generated.
      c->DebutC = 0;
      c->finC = NbrePages - 1;
    }
  return true;
}

// Replaces the points of the model curves with values computed over the range of the abscissa
// axis. It needs world 0 defined and a valid fit, and otherwise leaves the curves as
// PreparePeinture set them.
void TgrapheParam::AvantDessin() {
  const bool calcule = modelisation.ModeleCalcule && modelisation.etatModele.test(ModeleDefini);
  if (!calcule) return;
  const Tmonde& w0 = GrapheP.monde[0];
  if (!w0.defini) return;
  double mini = w0.mini, maxi = w0.maxi;
  // In polar coordinates the curve is computed over a whole turn, 0 to 360 in degrees or 0 to 2 pi
  // in radians, whatever the scale of world 0.
  if (GrapheP.OptionGraphe.test(OgPolaire)) {
    mini = 0;
    maxi = AngleEnDegre ? 360 : 2 * PI;
  } else if (w0.Graduation == gLog) {
    // A logarithmic world keeps its limits as powers of ten: limits of -1 and 2 give a range from
    // 0.1 to 100.
    mini = std::pow(10.0, w0.mini);
    maxi = std::pow(10.0, w0.maxi);
  } else if (w0.Graduation == gInv) {
    mini = 1 / w0.mini;
    maxi = 1 / w0.maxi;
  }
  const bool logX = w0.Graduation == gLog;
  for (const auto& c : GrapheP.courbes) {
    Tmodele* M = nullptr;
    // Fitted models are redrawn only with the extrapolation option; without it they keep one point
    // per page. Simulations have no other source of points and depend only on the panel being
    // open.
    if (c->IndexModele > 0 && GrapheP.OptionModele.test(OmExtrapole))
      M = modelesGlb[static_cast<std::size_t>(c->IndexModele)];
    else if (c->IndexModele < 0 && panneauVisible)
      M = modelesSimulationGlb[static_cast<std::size_t>(-c->IndexModele)];
    if (!M || !M->calcul) continue;
    TVecteur x, y;
    int fin = -1;
    try {
      // The models are evaluated with the constants and parameters of the current page, which must
      // be loaded first because the evaluation reads shared values.
      if (pages[static_cast<std::size_t>(pageCourante)]) pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(true);
      M->GenereMGlb(x, y, mini, maxi, logX, fin);
    } catch (const std::exception&) {
      // A failed evaluation counts as no points: the curve then keeps what it had, so one bad
      // expression does not stop the painting of the others.
      fin = -1;
    }
    // fin is the index of the last point, so at least two points are required to replace the
    // curve.
    if (fin < 1) continue;
    c->valX.propre() = x;
    c->valY.propre() = y;
    c->DebutC = 0;
    c->finC = fin;
  }
}

TVecteur TgrapheParam::ValeursPages(int index) const {
  TVecteur v(static_cast<std::size_t>(std::max(NbrePages, 0)));
  // The row carries over from page to page and can only decrease. With the track bar at row 5 and
  // pages of 10, 3 and 10 rows, the rows read are 5, 2 and 2. A page without rows gives NaN and
  // leaves row 0 for those after it.
  int r = ligneTemps;
  for (int i = 1; i <= NbrePages; ++i) {
    const Tpage& p = *pages[static_cast<std::size_t>(i)];
    if (!estVariableParam(index)) {
      v[static_cast<std::size_t>(i - 1)] = ValeurPageMontree(p, index);
      continue;
    }
    // A variable: the row of the track bar, held to the shortest page met.
    r = std::max(std::min(r, p.nmes() - 1), 0);
    const TVecteur& col = p.ValeurVar[static_cast<std::size_t>(index)];
    v[static_cast<std::size_t>(i - 1)] =
        static_cast<std::size_t>(r) < col.size() && p.nmes() > 0 ? col[static_cast<std::size_t>(r)] : NaN;
  }
  return v;
}

// The choice of a row matters only when a variable is plotted, because constants and parameters
// have a single value per page.
bool TgrapheParam::TempsVisible() const {
  const TCoordonnee& c = GrapheP.coordonnee[1];
  return GrapheP.grapheOK && (estVariableParam(c.codeX) || estVariableParam(c.codeY));
}

// ---- Pages -----------------------------------------------------------------------------------------

int TgrapheParam::PageProche(int x, int y) const {
  int minimum = 64, page = -1;
  for (const auto& c : GrapheP.courbes) {
    // Model curves are left out, as their points need not stand for pages.
    if (c->IndexModele != 0) continue;
    for (int k = std::max(c->DebutC, 0); k <= c->finC && static_cast<std::size_t>(k) < c->valX.size(); ++k) {
      int xi = 0, yi = 0;
      GrapheP.WindowRT(c->valX[static_cast<std::size_t>(k)], c->valY[static_cast<std::size_t>(k)], c->iMondeC, xi, yi);
      // Points without a valid pixel position are passed over, so that they cannot be picked.
      if (xi <= pixelInvalide || yi <= pixelInvalide) continue;
      const int d = std::abs(xi - x) + std::abs(yi - y);
      if (d >= minimum) continue;
      minimum = d;
      // The page whose values are those of the point (first match).
      const TCoordonnee* slot = nullptr;
      // Finds the slot that produced the curve by comparing its ordinate quantity, in order to
      // know which codes to compare page by page below.
      for (int s = 1; s <= MaxOrdonnees; ++s) {
        const TCoordonnee& co = GrapheP.coordonnee[static_cast<std::size_t>(s)];
        if (!co.nomY.empty() && co.codeY != GrandeurInconnue && c->varY &&
            GrandeurDuSlot(co.codeY) == c->varY) {
          slot = &co;
          break;
        }
      }
      // The rank in the curve is the fallback. The exact comparison below can hold because the
      // curve received the same page values unrounded; it fails for NaN and then the rank stays.
      page = k + 1;
      if (slot)
        for (int i = 1; i <= NbrePages; ++i) {
          const Tpage& p = *pages[static_cast<std::size_t>(i)];
          if (ValeurPageMontree(p, slot->codeX) == c->valX[static_cast<std::size_t>(k)] &&
              ValeurPageMontree(p, slot->codeY) == c->valY[static_cast<std::size_t>(k)]) {
            page = i;
            break;
          }
        }
    }
  }
  return page;
}

// Includes a page in the global fit or leaves it out. What becomes of the fit depends on refit and
// on the model; the curves are rebuilt at the next paint in each case.
void TgrapheParam::BasculePage(int page, bool refit) {
  if (!PageNumero(page)) return;
  Tpage& p = *pages[static_cast<std::size_t>(page)];
  p.Active = !p.Active;
  // The pages left out are the document's.
  FixeModifFichier(true);
  // A linear model already built is fitted again at once. With any other model the fit and its
  // state are dropped, so the old curve is not shown as if it matched the new choice of pages.
  if (refit && modelisation.etatModele.test(ModeleConstruit) &&
      modelisation.etatModele.test(ModeleLineaire)) {
    modelisation.Modelise(true);
  } else if (refit) {
    modelisation.ModeleCalcule = false;
    modelisation.etatModele.reset();
  } else {
    // No fit now: the one shown is kept only while it is that of the
    // pages taken.
    modelisation.VerifieAjustement();
    GrapheP.modif.set(gmModele);
  }
  GrapheP.modif.set(gmXY);
}

std::string TgrapheParam::AidePoint(int x, int y) const {
  const int page = PageProche(x, y);
  if (page < 1) return "|Utiliser le clic droit pour ouvrir le menu local";
  return std::string(pages[static_cast<std::size_t>(page)]->Active ? "|Page active" : "|Page inactive") +
         "(double clic sur le point pour changer l'état)";
}

void TgrapheParam::ToutesPagesActives() {
  for (int i = 1; i <= NbrePages; ++i)
    if (pages[static_cast<std::size_t>(i)]) pages[static_cast<std::size_t>(i)]->Active = true;
  GrapheP.modif.set(gmXY);
}

// Texts for the crosshair, read on worlds 0 and 1 whatever curve is nearby. Both are empty until
// the two scales are defined.
std::pair<std::string, std::string> TgrapheParam::TextesReticule(int x, int y) const {
  const TgrapheKor& g = GrapheP;
  if (!g.monde[0].defini || !g.monde[1].defini) return {};
  double xr = 0, yr = 0;
  g.MondeRT(x, y, 1, xr, yr);
  Tgrandeur* ax = g.monde[0].Axe;
  Tgrandeur* ay = g.monde[1].Axe;
  std::string tx = ax ? ax->formatNomEtUnite(xr, false) : FormatValeur(xr);
  std::string ty;
  // In decibels the ordinate is converted as an amplitude, 20 times its decimal logarithm: a value
  // of 100 reads 40 dB.
  if (g.monde[1].Graduation == gdB)
    ty = (ay ? ay->nom : std::string()) + "=" + FormatChiffres(20 * std::log10(yr), 3) + " dB";
  else
    ty = ay ? ay->formatNomEtUnite(yr, false) : FormatValeur(yr);
  return {tx, ty};
}

// ---- Mouse tools ------------------------------------------------------------------------------------

void TgrapheParam::ChoisitOutil(Tcurseur outil, int x, int y) {
  TgrapheKor& g = GrapheP;
  outils.Abandonne(g);
  ToutilsVue::MasqueReticule(g);
  g.DessinCourant = nullptr;
  Curseur = outil;
  g.CurseurActif = outil;
  if (outil == curTexte || outil == curLigne)
    outils.Prepare(g, outil == curTexte, outil == curLigne ? couleurLigne : clBlue);
  else if (outil == curReticule && g.grapheOK)
    ToutilsVue::Reticule(g, x, y);
}

// Starts the action of the current tool on a left press. The zoom, text, line, eraser and
// crosshair tools return from the switch, so double clicks and the grabbing of annotations are
// left to the other cursors.
bool TgrapheParam::Presse(TboutonSouris bouton, const TetatSouris& e, int x, int y) {
  TgrapheKor& g = GrapheP;
  // Reset at each press and set only by a double click on a point, which lets the caller tell that
  // a page changed state.
  pageBasculee = false;
  if (!g.grapheOK || bouton != sbGauche) return false;
  switch (Curseur) {
    case curZoomAv: outils.DebutZone(x, y); return false;
    case curTexte:
    case curLigne: outils.DebutTrace(g, x, y, e.shift); return true;
    case curEfface: {
      const bool efface = ToutilsVue::Gomme(g, x, y);
      // The eraser serves once and then gives way to selection, whether or not it found something
      // to erase.
      ChoisitOutil(curSelect);
      return efface;
    }
    case curReticule: ToutilsVue::Reticule(g, x, y); return true;
    default: break;
  }
  if (e.doubleClic) {
    // The annotation under the mouse opens its dialog; elsewhere the page
    // whose point is there changes state.
    outils.Abandonne(g);
    if (ModifieDessinSous(x, y)) return true;
    const int page = PageProche(x, y);
    if (page < 1) return false;
    BasculePage(page);
    pageBasculee = true;
    return true;
  }
  return outils.saisie.Saisit(g, x, y);
}

// A gesture already started has priority over the crosshair, and needs the left button still held.
// False means the movement had no effect.
bool TgrapheParam::Deplace(const TetatSouris& e, int x, int y) {
  TgrapheKor& g = GrapheP;
  if (!g.grapheOK) return false;
  if (outils.geste == gvZone && e.gauche) {
    outils.SuitZone(g, x, y);
    return true;
  }
  if (outils.geste == gvTrace && e.gauche) {
    outils.SuitTrace(g, x, y, e.shift);
    return true;
  }
  if (outils.saisie.saisi() && e.gauche) {
    outils.saisie.Deplace(g, x, y, e.shift);
    return true;
  }
  if (Curseur == curReticule) {
    ToutilsVue::Reticule(g, x, y);
    return true;
  }
  return false;
}

bool TgrapheParam::Relache(TboutonSouris bouton, const TetatSouris& e, int x, int y) {
  TgrapheKor& g = GrapheP;
  if (bouton != sbGauche) return false;
  if (outils.geste == gvZone) {
    TRect r;
    // The zone is finished before the tool changes because ChoisitOutil abandons the gesture in
    // progress. The rectangle r is kept and the zoom applied afterwards.
    const bool zoom = outils.FinZone(g, x, y, r);
    ChoisitOutil(curSelect);
    if (zoom) {
      ToutilsVue::Zoom(g, r, true);
      g.modif.set(gmEchelle);
    }
    return true;
  }
  if (outils.geste == gvTrace) {
    outils.FinTrace(g, x, y, e.shift);
    ChoisitOutil(curSelect);
    return true;
  }
  if (outils.saisie.saisi()) return outils.saisie.Relache(g, x, y, e.shift);
  return false;
}

TformeSouris TgrapheParam::Forme(int x, int y) {
  switch (Curseur) {
    case curTexte: return fsLettre;
    case curLigne: return fsCrayon;
    case curEfface: return fsGomme;
    case curReticule: return fsCroix;
    case curZoomAv: return fsLoupe;
    default: break;
  }
  return GrapheP.grapheOK && ToutilsVue::DessinSous(GrapheP, x, y) ? fsMain : fsDefaut;
}

std::string TgrapheParam::Aide(int x, int y) {
  TgrapheKor& g = GrapheP;
  if (!g.grapheOK) return {};
  if (Curseur == curSelect)
    if (const Tdessin* d = ToutilsVue::DessinSous(g, x, y)) {
      // The text for a drawing is given only in selection mode, the one where it can be dragged;
      // otherwise the help describes the nearest page point.
      std::string aide = "|Glisser pour déplacer";
      if (d->isTexte && g.posDessinCourant == sdCadre) aide += " ; clic droit pour modifier le texte ou supprimer";
      return aide;
    }
  return AidePoint(x, y);
}

bool TgrapheParam::SupprimeDessinSous(int x, int y) {
  if (!GrapheP.grapheOK || Curseur != curSelect) return false;
  return ToutilsVue::Gomme(GrapheP, x, y);
}

bool TgrapheParam::ModifieDessinSous(int x, int y) {
  TgrapheKor& g = GrapheP;
  Tdessin* d = g.grapheOK ? ToutilsVue::DessinSous(g, x, y) : nullptr;
  // LitOption runs the drawing's own dialog, and its result tells whether the drawing was changed.
  return d && d->LitOption(&g);
}

// The space bar acts according to the tool: in selection it toggles the nearest page without a
// refit, with the crosshair it puts down a mark or takes away those close to the mouse. A mark can
// be placed only inside the plot.
bool TgrapheParam::Espace(int x, int y, bool dedans) {
  TgrapheKor& g = GrapheP;
  if (!g.grapheOK) return false;
  if (Curseur == curSelect) {
    const int page = PageProche(x, y);
    if (page < 1) return false;
    BasculePage(page, false);
    return true;
  }
  if (Curseur != curReticule || !dedans) return false;
  std::vector<Tequivalence>& marques = g.Equivalences[0];
  auto proche = [&](double xr, double yr, int m) {
    if (!std::isfinite(xr) || !std::isfinite(yr)) return false;
    int xi = 0, yi = 0;
    g.WindowRT(xr, yr, m, xi, yi);
    // Gaps of 5 and 6 pixels add up to 11 and count as close; 6 and 6 do not. Coordinates that are
    // not finite are refused before any conversion to pixels.
    return std::abs(xi - x) + std::abs(yi - y) < 12;
  };
  // Only crosshair marks are concerned, and one is removed when any of its three anchor points is
  // near. A new mark is added only if none was removed.
  const auto n = std::erase_if(marques, [&](const Tequivalence& e) {
    return e.ligneRappel == lrReticule && (proche(e.x1, e.y1, e.mondepH) || proche(e.x2, e.y2, e.mondepH) ||
                                           proche(e.ve, e.phe, e.mondepH));
  });
  if (n == 0) {
    const int c = CourbeProche(g, x, y);
    const int m = c >= 0 && static_cast<std::size_t>(c) < g.courbes.size() ? g.courbes[static_cast<std::size_t>(c)]->iMondeC : 1;
    Tequivalence e;
    e.ligneRappel = lrReticule;
    // The mark belongs to the world of the nearest curve, and to world 1 by default. World 0 is
    // the abscissa's, hence the minimum of 1.
    e.mondepH = std::max(m, 1);
    g.MondeRT(x, y, e.mondepH, e.x1, e.y1);
    // The three anchor points start at the same place, the position of the mouse.
    e.x2 = e.ve = e.x1;
    e.y2 = e.phe = e.y1;
    marques.push_back(e);
  }
  g.modif.set(gmEquivalence);
  return true;
}

// ---- Coordinates and scale --------------------------------------------------------------------------

bool TgrapheParam::PrepareCoordonnees(TcoordonneesPhys& d) {
  TgrapheKor& g = GrapheP;
  if (!g.grapheOK) return false;
  d.Agraphe = &g;
  d.ListeConst = true;
  d.modeleEnCours = false;
  d.modeleEnCoursEntree = false;
  d.modelePermis = NbreModeleGlb > 0;
  d.Transfert.AssignEntree(g);
  d.Transfert.SuperposePage = false;
  d.nomX1Entree = g.coordonnee[1].nomX;
  d.nomY1Entree = g.coordonnee[1].nomY;
  return true;
}

void TgrapheParam::AppliqueCoordonnees(TcoordonneesPhys& d) {
  TgrapheKor& g = GrapheP;
  d.Transfert.SuperposePage = false;
  d.Transfert.AssignSortie(g);
  // The imposed scale belonged to the former quantities, and the crosshair marks were placed in
  // their coordinates; both are dropped before the rebuild.
  g.useDefaut = false;
  SupprimeReticules();
  g.modif.set(gmXY);
}

void TgrapheParam::SupprimeReticules() {
  std::erase_if(GrapheP.Equivalences[0], [](const Tequivalence& e) { return e.ligneRappel == lrReticule; });
  GrapheP.modif.set(gmEquivalence);
}

bool TgrapheParam::Coordonnees() {
  // The dialog is a hook that may not be installed, in which case the command does nothing. It
  // receives the two steps as callbacks, so this class does not depend on how the dialog is shown.
  if (!dialogueCoordonneesGraphe) return false;
  return dialogueCoordonneesGraphe([this](TcoordonneesPhys& d) { return PrepareCoordonnees(d); },
                                   [this](TcoordonneesPhys& d) { AppliqueCoordonnees(d); });
}

bool TgrapheParam::EchelleManuelle() {
  if (!GrapheP.grapheOK || !dialogueEchelleManuelle) return false;
  return ApresZoomManuel(GrapheP, dialogueEchelleManuelle(GrapheP));
}

void TgrapheParam::EchelleAuto() {
  // Marking the abscissa world as undefined and dropping the imposed scale makes the next scale
  // computation start from the curves.
  GrapheP.monde[0].defini = false;
  GrapheP.useDefaut = false;
  GrapheP.modif.set(gmEchelle);
}

std::string TgrapheParam::HintEchelleManuelle() const {
  return EchelleBloquee() ? "Echelle bloquée|Modification de l'échelle ou déblocage de celle-ci"
                          : "Echelle manuelle|Définition manuelle de l'échelle et blocage de celle-ci";
}

// ---- Model title and predefined models ------------------------------------------------------------

void TgrapheParam::TitreModeleGlb(const std::vector<bool>& modelesCoches, const std::vector<bool>& paramsCoches) {
  Tdessin* titre = TitreModeleGraphe(GrapheP);
  for (int m = 1; m <= std::min(NbreModeleGlb, MaxModeles) && static_cast<std::size_t>(m) <= modelesCoches.size(); ++m)
    if (modelesCoches[static_cast<std::size_t>(m - 1)]) titre->Texte.push_back("%M" + std::to_string(5 + m));
  for (int k = 1; k <= nbreParamGlb() && static_cast<std::size_t>(k) <= paramsCoches.size(); ++k)
    if (paramsCoches[static_cast<std::size_t>(k - 1)]) titre->Texte.push_back("%P" + std::to_string(k));
}

// Adds a predefined model, or puts it in place of the present ones, then estimates its parameters
// from the points, compiles it and starts the fit. The estimate needs the names given by InitNoms,
// and the fit needs the compiled model.
bool TgrapheParam::ModeleGraphique(TgenreModeleGr genre, bool remplace) {
  const int n = std::clamp(NbreModeleGlb, 1, MaxModeles);
  TmodeleGr& modele = ModelesGrParam[static_cast<std::size_t>(n)];
  const TCoordonnee& c = GrapheP.coordonnee[1];
  modele.InitNoms(genre, c.nomX, c.nomY, n, c.iMondeC, remplace, ParamGlb);
  // The estimates on the points the fit takes, in its units.
  TVecteur X, Y;
  PointsAjustesGlb(IndexNom(c.nomX), IndexNom(c.nomY), X, Y);
  modele.InitialiseParametrePoints(X, Y);
  if (!modele.modeleOK) {
    AfficheErreur(messageDonneesNonCoherentes);
    NbreModeleGlb = 0;
    return false;
  }
  TmodelisationGlb& m = modelisation;
  if (remplace) m.lignesModele.clear();
  // Updates are held back while the lines are being added, so that a half-written model is not
  // taken into account.
  m.MajModelePermis = false;
  for (const auto& l : modele.Expression) m.lignesModele.push_back(l);
  m.MajModelePermis = true;
  FixeModifFichier(true);
  m.etatModele.reset();
  m.CompileModele();
  GrapheP.modif.set(gmModele);
  GrapheP.CurseurActif = curSelect;
  // When the text does not compile into a defined model it stays in place and no fit is started;
  // the result is still true because the lines changed.
  if (!m.etatModele.test(ModeleDefini)) return true;
  // The estimates into the global parameters of the same names, drawn.
  modele.GetParamGlb();
  m.AjusteGlobal(false);
  m.etatModele.set(AjustementGraphique);
  GrapheP.modif.set(gmEchelle);
  m.Modelise(AjustageAutoGr);
  return true;
}

// ---- Update codes ------------------------------------------------------------------------------------

void TgrapheParam::FinChargement() {
  majFichierEnCours = false;
  modelisation.etatModele.reset();
  if (!modelisation.lignesModele.empty()) panneauVisible = true;
  configCharge = true;
}

// Handles an update code and returns true when the graph is concerned. Most codes raise the
// rebuild flags; MajNouveau only blocks the drawing until a later code ends the load.
bool TgrapheParam::Maj(int code) {
  switch (code) {
    case MajModele:
    case MajGrandeur:
    case MajValeur:
    case MajAjoutPage:
    case MajSupprPage:
    case MajTri:
    case MajModeleParam:
    case MajSelectPage:
    case MajValeurConst: {
      // The notification that ends a load keeps the scale the document
      // brought.
      const bool finChargement = majFichierEnCours;
      if (majFichierEnCours) FinChargement();
      GrapheP.modif.set(gmEchelle);
      GrapheP.modif.set(gmXY);
      configCharge = true;
      // A change of the model's parameters keeps the fit and only refreshes its results. The other
      // codes mean that the data may have changed, so the model state is reset.
      if (code == MajModeleParam) {
        GrapheP.modif.set(gmModele);
        modelisation.MajResultat();
      } else {
        modelisation.etatModele.reset();
        if (GrapheP.CurseurActif == curModeleGr) GrapheP.CurseurActif = curSelect;
        if (!finChargement) GrapheP.useDefaut = GrapheP.useDefautX = GrapheP.useZoom = false;
        // The fit shown (the document's or the user's) kept while its
        // pages give the same deviations.
        if (modelisation.lu.etat != 0 || modelisation.ModeleCalcule) {
          modelisation.VerifieAjustement();
          GrapheP.modif.set(gmModele);
          ajustementRetabli = true;
        }
      }
      return true;
    }
    case MajFichier:
      if (majFichierEnCours) FinChargement();
      return true;
    case MajNouveau:
      majFichierEnCours = true;
      return false;
    default:
      return false;
  }
}

// ---- Settings: text document --------------------------------------------------------------------------

void TgrapheParam::EcritConfig(TecrivainKw3& f) {
  const int n = std::clamp(GrapheP.NbreOrdonnee, 0, MaxOrdonnees);
  auto& co = GrapheP.coordonnee;
  f.sousSection(n, "X");
  for (int s = 1; s <= n; ++s) f.ecritTexte(co[static_cast<std::size_t>(s)].nomX);
  f.sousSection(n, "Y");
  for (int s = 1; s <= n; ++s) f.ecritTexte(co[static_cast<std::size_t>(s)].nomY);
  auto parSlot = [&](const char* mot, long long (*valeur)(const TCoordonnee&)) {
    f.sousSection(n, mot);
    for (int s = 1; s <= n; ++s) f.ecritEntier(valeur(co[static_cast<std::size_t>(s)]));
  };
  parSlot("MONDE", [](const TCoordonnee& c) -> long long { return c.iMondeC; });
  // How each slot is drawn, the scales and the options the user set. Their
  // keywords hold neither "X", "Y", "MONDE" nor "FENETRE", which older
  // readers look for in a sub-section line.
  parSlot("LIGNE", [](const TCoordonnee& c) -> long long { return c.Ligne; });
  parSlot("COULEUR", [](const TCoordonnee& c) -> long long { return c.couleur; });
  parSlot("MOTIF", [](const TCoordonnee& c) -> long long { return c.Motif; });
  parSlot("TRACE", [](const TCoordonnee& c) -> long long { return CodeTrace(c.Trace); });
  f.sousSection(NbreMondesParam, "GRADUATION");
  for (int m = 0; m < NbreMondesParam; ++m) f.ecritEntier(GrapheP.monde[static_cast<std::size_t>(m)].Graduation);
  f.sousSection(NbreMondesParam, "ZERO");
  for (int m = 0; m < NbreMondesParam; ++m) f.ecritBooleen(GrapheP.monde[static_cast<std::size_t>(m)].zeroInclus);
  // The count of 4 covers the four lines below and has to change with them; the reader takes them
  // in this same order.
  f.sousSection(4, "OPTIONS");
  f.ecritEntier(static_cast<long long>(GrapheP.OptionGraphe.to_ulong()));
  f.ecritEntier(static_cast<long long>(GrapheP.OptionModele.to_ulong()));
  f.ecritBooleen(ModeleNumeriqueAnnotation);
  f.ecritBooleen(AfficheCoeffElarg);
  if (EchelleImposee(GrapheP)) EcritEchelleImposee(f, GrapheP);
  for (const auto& d : GrapheP.Dessins)
    if (d && d->Deplacable) {
      // The drawing announces its own number of lines, and the reader passes that number back to
      // Load.
      f.sousSection(d->NbreData(), "DESSIN");
      d->Store(f);
    }
  // The fit shown: how it was made, its deviations and the parameters'
  // uncertainties (older readers pass over the sub-section).
  TetatsAnalyse e;
  PrendEtats(e);
  Champ(Tchamp::ajustementGlb).ecritKw3(f, e);
  placement.Ecrit(f);
}

// Reads one sub-section if its keyword is known. On false no line has been consumed, and LitConfig
// can still interpret the sub-section itself.
bool TgrapheParam::litSousSectionReglages(TlecteurKw3& f, const std::string& mot, int n) {
  auto& co = GrapheP.coordonnee;
  auto parSlot = [&](const std::function<void(TCoordonnee&)>& lit) {
    int s = 1;
    for (; s <= std::min(n, MaxOrdonnees); ++s) lit(co[static_cast<std::size_t>(s)]);
    // Lines beyond the available slots are skipped so that the reader ends after the sub-section.
    // With n = 3 the loop stops at s = 4 and 3 - 3 = 0 lines remain.
    f.PasseLignes(n - (s - 1));
  };
  auto parMonde = [&](const std::function<void(Tmonde&)>& lit) {
    int m = 0;
    for (; m < std::min(n, NbreMondesParam); ++m) lit(GrapheP.monde[static_cast<std::size_t>(m)]);
    f.PasseLignes(n - m);
  };
  if (mot == "LIGNE") {
    parSlot([&](TCoordonnee& c) { c.Ligne = static_cast<Tligne>(EntierOu(f.LitDonnee(), c.Ligne, 0, NbreLigne - 1)); });
  } else if (mot == "COULEUR") {
    parSlot([&](TCoordonnee& c) {
      long long v = -1;
      // A colour outside 32 bits or not a number leaves the slot's present colour.
      if (TexteEntier(f.LitDonnee(), v) && v >= 0 && v <= 0xFFFFFFFFLL) c.couleur = static_cast<TCouleur>(v);
    });
  } else if (mot == "MOTIF") {
    parSlot([&](TCoordonnee& c) { c.Motif = static_cast<Tmotif>(EntierOu(f.LitDonnee(), c.Motif, 0, mLigneEuler)); });
  } else if (mot == "TRACE") {
    parSlot([&](TCoordonnee& c) {
      TsetTrace t = DecodeTrace(static_cast<std::uint16_t>(EntierOu(f.LitDonnee(), 0, 0, (1 << NbreTrace) - 1)));
      // The sonagram trace has no use on this graph and is removed even if the document holds it;
      // the XML reader does the same.
      t.reset(trSonagramme);
      c.Trace = t;
    });
  } else if (mot == "GRADUATION") {
    parMonde([&](Tmonde& w) { w.Graduation = static_cast<Tgraduation>(EntierOu(f.LitDonnee(), w.Graduation, gLin, gBits)); });
  } else if (mot == "ZERO") {
    parMonde([&](Tmonde& w) { w.zeroInclus = f.LitBooleen(); });
  } else if (mot == "OPTIONS") {
    // A shorter sub-section leaves the options it lacks unchanged, and lines past the fourth are
    // skipped: n = 6 reads 4 and skips 2.
    const int lus = std::min(n, 4);
    if (lus >= 1) GrapheP.OptionGraphe = TsetOptionGraphe(static_cast<unsigned long>(EntierOu(f.LitDonnee(), 0, 0, 0xFF)));
    if (lus >= 2) GrapheP.OptionModele = TsetOptionModele(static_cast<unsigned long>(EntierOu(f.LitDonnee(), 2, 0, 7)));
    if (lus >= 3) ModeleNumeriqueAnnotation = f.LitBooleen();
    if (lus >= 4) AfficheCoeffElarg = f.LitBooleen();
    f.PasseLignes(n - lus);
  } else if (mot == "DEFAUT") {
    LitEchelleImposee(f, GrapheP, n);
  } else if (mot == "DESSIN") {
    AjouteDessin(GrapheP)->Load(f, n);
  } else if (const TchampDocument* c = ChampKw3(TsectionChamp::grapheParam, mot)) {
    TetatsAnalyse e;
    // Starts from what was already read, so that a field spread over several sub-sections is
    // completed rather than erased.
    e.glb = modelisation.lu;
    c->litKw3(f, mot, e);
    DonneEtats(e);
  } else {
    return false;
  }
  return true;
}

// Reads the sub-sections until a line that does not begin with '&', which is left in ligneLue for
// the caller. The drawing stays blocked until FinChargement.
void TgrapheParam::LitConfig(TlecteurKw3& f) {
  majFichierEnCours = true;
  modelisation.lu = {};
  auto& co = GrapheP.coordonnee;
  while (!f.ligneLue.empty() && f.ligneLue[0] == '&' && !f.finFichier) {
    const int n = f.NbreSection(1000000);
    const int k = std::min(n, 5);
    const std::string& l = f.ligneLue;
    if (litSousSectionReglages(f, std::string(MotSection(l)), n)) {
      f.LitLigne();
      continue;
    }
    enum { aucun, X, Y, MONDE, FENETRE } genre = aucun;
    // Takes what follows the first space. A line without one gives an empty text, matches no
    // keyword, and its n lines are skipped.
    const std::string mots = l.substr(std::min(l.find(' '), l.size()));
    if (mots.find('X') != std::string::npos) genre = X;
    if (mots.find('Y') != std::string::npos) genre = Y;
    if (mots.find("MONDE") != std::string::npos) genre = MONDE;
    if (mots.find("FENETRE") != std::string::npos) genre = FENETRE;
    int lus = 0;
    for (; lus < k && (genre == X || genre == Y || genre == MONDE); ++lus) {
      TCoordonnee& c = co[static_cast<std::size_t>(lus + 1)];
      if (genre == X)
        c.nomX = f.LitDonneeTexte();
      else if (genre == Y)
        c.nomY = f.LitDonneeTexte();
      else
        c.iMondeC = std::clamp(f.LitEntier(), 0, MaxMondes);
    }
    if (genre == FENETRE) {
      placement.Lit(f, n);
      lus = n;
    }
    f.PasseLignes(n - lus);
    f.LitLigne();
  }
  int n = 0;
  // The count is the rank of the last slot with an ordinate, not the number of filled slots;
  // MajGraphe packs them later.
  for (int s = 1; s <= MaxOrdonnees; ++s)
    if (!co[static_cast<std::size_t>(s)].nomY.empty()) n = s;
  GrapheP.NbreOrdonnee = n;
  GrapheP.modif.set(gmXY);
}

void TgrapheParam::VideConfig() {
  for (auto& c : GrapheP.coordonnee) {
    c.nomX.clear();
    c.nomY.clear();
  }
  GrapheP.NbreOrdonnee = 0;
  // Cleared first, so that it does not point at a drawing that is no longer in the list.
  GrapheP.DessinCourant = nullptr;
  GrapheP.Dessins.clear();
  modelisation.lignesModele.clear();
  modelisation.lu = {};
}

void TgrapheParam::setMemoModele(const std::vector<std::string>& lignes) {
  modelisation.lignesModele = lignes;
  // New text makes the compiled model out of date; the state is reset so it is not used before
  // being compiled again.
  modelisation.etatModele.reset();
}

// ---- Settings: XML document ------------------------------------------------------------------------------

void TgrapheParam::EcritConfigXML(pugi::xml_node element) {
  const int n = std::clamp(GrapheP.NbreOrdonnee, 0, MaxOrdonnees);
  for (int s = 1; s <= n; ++s) {
    const TCoordonnee& c = GrapheP.coordonnee[static_cast<std::size_t>(s)];
    // Each slot is written with the scale of its own world, so two slots on the same world carry
    // the same scale. The clamp keeps the index valid.
    const Tmonde& w = GrapheP.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, MaxMondes))];
    EcritCoordXML(element, s, c, {w.Graduation, w.zeroInclus, std::nullopt});
  }
  // The annotations the user placed come back through TEXTE and SHAPE.
  for (const auto& d : GrapheP.Dessins)
    if (d && d->Deplacable) d->StoreXML(element.append_child(d->isTexte ? "TEXTE" : "SHAPE"));
  // The options and the imposed scale the user set.
  pugi::xml_node o = element.append_child("OPTIONS");
  EcritNoeudInt(o, "OptGraphe", static_cast<long long>(GrapheP.OptionGraphe.to_ulong()));
  EcritNoeudBool(o, "UseDefault", GrapheP.useDefaut);
  EcritNoeudInt(o, "GraduationX", GrapheP.monde[0].Graduation);
  EcritNoeudBool(o, "ZeroX", GrapheP.monde[0].zeroInclus);
  EcritNoeudBool(o, "ModeleNumerique", ModeleNumeriqueAnnotation);
  EcritNoeudBool(o, "CoeffElarg", AfficheCoeffElarg);
  EcritEchelleImposeeXML(element, GrapheP);
  if (NbreModeleGlb > 0 || !modelisation.lignesModele.empty()) {
    pugi::xml_node m = element.append_child("MODELE");
    // The lines are joined with a carriage return, the separator on which litNoeudXML splits them
    // again.
    EcritNoeudStr(m, "Modelisation", TexteDelimite(modelisation.lignesModele, '\r'));
    EcritNoeudInt(m, "OptModele", static_cast<long long>(GrapheP.OptionModele.to_ulong()));
  }
  TetatsAnalyse e;
  PrendEtats(e);
  Champ(Tchamp::ajustementGlb).ecritXml(element, e, 0);
}

void TgrapheParam::PrendEtats(TetatsAnalyse& e) { e.glb = modelisation.EtatAjustement(); }

void TgrapheParam::DonneEtats(const TetatsAnalyse& e) { modelisation.lu = e.glb; }

// Handles one XML node and goes down into COORD, MODELE and OPTIONS. slot is passed by reference:
// COORD sets it, and its children then fill that slot. Unknown nodes are ignored.
void TgrapheParam::litNoeudXML(pugi::xml_node n, int& slot, int profondeur) {
  // Bounds the recursion, since nested COORD or OPTIONS nodes in a document could otherwise go
  // arbitrarily deep.
  if (profondeur > 8) return;
  const std::string nom = n.name();
  auto& co = GrapheP.coordonnee;
  TCoordonnee* c = slot >= 1 && slot <= MaxOrdonnees ? &co[static_cast<std::size_t>(slot)] : nullptr;
  // The scale a slot holds is that of its own world.
  Tmonde* w = c && c->iMondeC >= 0 && c->iMondeC <= MaxMondes ? &GrapheP.monde[static_cast<std::size_t>(c->iMondeC)] : nullptr;
  if (nom == "COORD") {
    // A missing index gives 0, for which no slot is selected, and the coordinate children are then
    // ignored.
    slot = n.attribute("Index").as_int(0);
    for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling())
      if (e.type() == pugi::node_element) litNoeudXML(e, slot, profondeur + 1);
  } else if (nom == "MODELE" || nom == "OPTIONS") {
    for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling())
      if (e.type() == pugi::node_element) litNoeudXML(e, slot, profondeur + 1);
  } else if (TechelleCoord e; c && LitEnfantCoordXML(n, *c, e)) {
    // w was taken on entry to this child, so the scale goes to the world the slot had when the
    // child was reached.
    if (w) AppliqueEchelleCoord(e, *w, false);
  } else if (nom == "OptGraphe") {
    // The mask keeps the 8 bits that the text format accepts too; the model options below are
    // limited to 3 in the same way.
    GrapheP.OptionGraphe = TsetOptionGraphe(static_cast<unsigned long>(LitNoeudInt(n)) & 0xFFu);
  } else if (nom == "OptModele") {
    GrapheP.OptionModele = TsetOptionModele(static_cast<unsigned long>(LitNoeudInt(n)) & 0x7u);
  } else if (nom == "UseDefault") {
    GrapheP.useDefaut = LitNoeudBool(n);
  } else if (nom == "GraduationX") {
    const int v = LitNoeudInt(n);
    if (v >= gLin && v <= gBits) GrapheP.monde[0].Graduation = static_cast<Tgraduation>(v);
  } else if (nom == "ZeroX") {
    GrapheP.monde[0].zeroInclus = LitNoeudBool(n);
  } else if (nom == "ModeleNumerique") {
    ModeleNumeriqueAnnotation = LitNoeudBool(n);
  } else if (nom == "CoeffElarg") {
    AfficheCoeffElarg = LitNoeudBool(n);
  } else if (nom == "DEFAUT") {
    // The reading comes first in the expression so that it is done even when a previous DEFAUT
    // node already succeeded.
    defautLu_ = LitEchelleImposeeXML(n, GrapheP) || defautLu_;
  } else if (nom == "Modelisation") {
    modelisation.lignesModele = DecoupeDelimite(n.text().get(), '\r');
  } else if (nom == "TEXTE" || nom == "SHAPE") {
    AjouteDessin(GrapheP)->LoadXML(n);
  } else if (const TchampDocument* ch = ChampXml(TsectionChamp::grapheParam, nom)) {
    TetatsAnalyse e;
    e.glb = modelisation.lu;
    ch->litXml(n, 0, e);
    DonneEtats(e);
  }
}

// Clears the previous settings, reads the nodes in document order, then resolves the names. The
// loading flag prevents painting until FinChargement.
void TgrapheParam::LitConfigXML(pugi::xml_node element) {
  majFichierEnCours = true;
  modelisation.lu = {};
  GrapheP.CurseurActif = curSelect;
  GrapheP.Dessins.clear();
  // The axes may point at quantities of the previous document, so they are detached before
  // reading.
  for (int m = 0; m <= 3; ++m) {
    GrapheP.monde[static_cast<std::size_t>(m)].Axe = nullptr;
    GrapheP.monde[static_cast<std::size_t>(m)].defini = false;
  }
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = GrapheP.coordonnee[static_cast<std::size_t>(s)];
    c.nomX.clear();
    c.nomY.clear();
    c.Trace.reset(trSonagramme);
  }
  configCharge = true;
  int slot = 0;
  defautLu_ = false;
  for (pugi::xml_node e = element.first_child(); e; e = e.next_sibling())
    if (e.type() == pugi::node_element) litNoeudXML(e, slot, 0);
  // Applied once after all the nodes, so that scale settings placed after DEFAUT in the document
  // have already been read.
  if (defautLu_) AppliqueEchelleImposeeXML(GrapheP);
  int n = 0;
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = GrapheP.coordonnee[static_cast<std::size_t>(s)];
    if (c.nomY.empty()) continue;
    n = s;
    c.codeY = IndexNom(c.nomY);
    // An axis is attached only to a quantity that exists by now. Names still unknown are kept, and
    // MajGraphe looks them up again because gmXY is raised below.
    if (c.codeY != GrandeurInconnue) GrapheP.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, MaxMondes))].Axe = GrandeurDuSlot(c.codeY);
    c.codeX = IndexNom(c.nomX);
    if (c.codeX != GrandeurInconnue) GrapheP.monde[0].Axe = GrandeurDuSlot(c.codeX);
  }
  GrapheP.NbreOrdonnee = n;
  GrapheP.modif.set(gmXY);
}
