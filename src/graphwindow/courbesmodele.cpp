// The values of the model, simulation, parametric and phase-portrait curves
// of a graph: copied from the page's points, or sampled over the plotted
// abscissa range.
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "graphwindow/graphevariab.h"
#include "modelling/integrediff.h"
#include "numeric/reels.h"
#include "numeric/systeme.h"
#include "numeric/vecteur.h"

namespace {

// The curve of a fitted model proper: bands, experimental curves, parametric plots and phase
// portraits also carry flags or indexes of their own and are handled apart.
bool courbeModeleAjustee(const TCourbe& c) {
  return c.IndexModele >= 1 && c.IndexModele <= NbreModele && c.IndexBande == 0 && !c.CourbeExp &&
         !c.ModeleParametrique && !c.PortraitDePhase;
}
// Model 1's curve carries its slope, which the tangent tools follow.
void penteModele1(TCourbe& c) {
  // A slope needs two points at least, hence the test on finC, which is the index of the last
  // point and not a count.
  if (c.IndexModele != 1 || !courbeModeleAjustee(c) || c.finC < 1) return;
  const int n = std::min({c.finC + 1, static_cast<int>(c.valX.size()), static_cast<int>(c.valY.size())});
  // Every slope starts as NaN and stays so when ReglesFenetreDerivee refuses the window for n
  // points.
  TVecteur d(c.valY.size(), NaN);
  int nbre = NbreDerivee, degre = DegreDerivee;
  if (ReglesFenetreDerivee(n, nbre, degre)) DeriveeSerie(c.valX.vecteur(), c.valY.vecteur(), n, d, degre, nbre);
  c.valYder.propre() = std::move(d);
}

// A model is a function of its abscissa: its values on the page's points
// are drawn in the abscissa's order, so that an abscissa folded over a
// period (a phase) draws no line back across the fold. Points without an
// abscissa go last.
bool avantEnX(double a, double b) {
  // A bare comparison with NaN would break the strict ordering std::stable_sort requires. Here two
  // NaN are equivalent and both come after every number.
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}
void ordonneParAbscisse(TCourbe& c) {
  const int fin = std::min({c.finC, static_cast<int>(c.valX.size()) - 1, static_cast<int>(c.valY.size()) - 1});
  const int debut = std::max(c.DebutC, 0);
  if (fin <= debut) return;
  TVecteur& x = c.valX.propre();
  TVecteur& y = c.valY.propre();
  // The sorted range is half open: with DebutC 2 and finC 5, d is 2 and f is 6, so four points are
  // sorted and those outside the fitted range stay in place.
  const auto d = static_cast<std::size_t>(debut), f = static_cast<std::size_t>(fin) + 1;
  bool range = true;
  // Values already in order, the usual case for a time abscissa, return here without building the
  // list of pairs.
  for (std::size_t i = d + 1; i < f && range; ++i) range = !avantEnX(x[i], x[i - 1]);
  if (range) return;
  std::vector<std::pair<double, double>> points;
  points.reserve(f - d);
  for (std::size_t i = d; i < f; ++i) points.emplace_back(x[i], y[i]);
  // Abscissa and ordinate move together, and points of equal abscissa keep their row order. Phases
  // 0, 2, 4, 1, 3 become 0, 1, 2, 3, 4, each with its own ordinate.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return avantEnX(a.first, b.first); });
  for (std::size_t i = d; i < f; ++i) std::tie(x[i], y[i]) = points[i - d];
}

// Simulation models are numbered negatively on curves: index -2 stands for modelesSimulation[2].
bool courbeSimulation(const TCourbe& c) {
  return c.IndexModele < 0 && -c.IndexModele <= NbreModeleSimulation;
}
// A curve without a valid page number follows the current page. The result can still be null,
// which the callers test.
Tpage* pageDe(const TCourbe& c) {
  const int p = NumeroPageValide(c.Page) ? c.Page : pageCourante;
  return PageNumero(p);
}
// Called again for each curve that is sampled, since successive curves may belong to different
// pages.
void lie(Tpage& p) {
  p.AffecteConstParam(true);
  p.AffecteVariableP(false);
}
// Gives a copy the caller may move or sort without touching the page; a code outside the slots
// gives an empty column.
TVecteur colonne(const Tpage& p, int code) {
  return code >= 0 && code < NbreSlots ? p.ValeurVar[static_cast<std::size_t>(code)] : TVecteur{};
}
// Values of model k on page p, NaN in every row before the model is computed.
TVecteur theorique(const Tpage& p, int k) {
  if (const TVecteur* v = p.valeurTheorique(k)) return *v;
  return TVecteur(static_cast<std::size_t>(p.NmesMax) + 1, std::numeric_limits<double>::quiet_NaN());
}
// A negative Fin means up to the page's last point: 19 on a page of 20 points.
int finModele(const Tpage& p, int k) {
  const int f = p.Fin[static_cast<std::size_t>(k)];
  return f < 0 ? p.nmes() - 1 : f;
}

// The plain abscissa limits of graph g (world 0 in its graduation's space).
void limitesAbscisse(const TgrapheKor& g, double& mini, double& maxi) {
  const Tmonde& w = g.monde[0];
  mini = w.mini;
  maxi = w.maxi;
  if (w.Graduation == gLog) {
    mini = std::pow(10.0, mini);
    maxi = std::pow(10.0, maxi);
  } else if (w.Graduation == gInv) {
    // Taking the inverse reverses the order, so the limits are sorted again: 0.1 and 0.5 on the
    // axis give 2 and 10. On a logarithmic axis, 0 and 2 give 1 and 100.
    const double a = 1 / maxi, b = 1 / mini;
    mini = std::min(a, b);
    maxi = std::max(a, b);
  }
}

// Range of the first quantity: MiniTemps..MaxiTemps with the default scale,
// else its extremes on page p.
void plageTemps(const TgrapheKor& g, const Tpage& p, double& mini, double& maxi) {
  if (g.useDefaut) {
    mini = g.MiniTemps;
    maxi = g.MaxiTemps;
    return;
  }
  const TVecteur& t = p.ValeurVar[static_cast<std::size_t>(indexVariab[0])];
  MinMaxSansNaN(t, std::min(p.nmes(), static_cast<int>(t.size())), mini, maxi);
}

// Model m sampled on curve c of graph g. Against its own variable: over the
// model range (geometrically on a logarithmic axis). Otherwise over the
// time range when temps and the scale is the default one, else over the
// extremes of the curve's abscissa values.
void genereSurCourbe(Tmodele& m, TCourbe& c, const TgrapheKor& g, bool temps) {
  if (c.varX && CodeGrandeur(c.varX) == m.indexX) {
    m.GenereM(c.valX.propre(), c.valY.propre(), g.miniMod, g.maxiMod, g.monde[0].Graduation == gLog, c.finC);
    return;
  }
  double mini = 0, maxi = 0;
  if (temps && g.useDefaut) {
    mini = g.MiniTemps;
    maxi = g.MaxiTemps;
  } else {
    // The extremes must be read before GenereM, which overwrites this same column with the sampled
    // abscissas.
    const TVecteur& x = c.valX.vecteur();
    MinMaxSansNaN(x, std::min(c.finC + 1, static_cast<int>(x.size())), mini, maxi);
  }
  m.GenereM(c.valX.propre(), c.valY.propre(), mini, maxi, false, c.finC);
}

}  // namespace

// Refreshes the curves from what the pages already hold, without extrapolating fitted models;
// GenereCourbesModele may then replace these values with a sampling over the plotted range. Each
// curve falls in at most one of four cases, simulation being tested first.
void TgrapheVariab::MajCourbesModele(int i) {
  const TsetEtatModele& etat = modelisation.etatModele;
  if (!etat.test(ModeleDefini) && !etat.test(SimulationDefinie)) return;
  TgrapheKor& g = G(i);
  for (auto& pc : g.courbes) {
    TCourbe& c = *pc;
    Tpage* p = pageDe(c);
    if (!p) continue;
    if (courbeSimulation(c)) {
      Tmodele* m = modelesSimulation[static_cast<std::size_t>(-c.IndexModele)];
      if (!m) continue;
      c.DebutC = 0;
      lie(*p);
      if (m->genreC == g_equation) {
        Tgrandeur* ax = g.monde[0].Axe;
        Tgrandeur* ay = g.monde[1].Axe;
        if (ax && ay) m->GenereEquation(c.valX.propre(), c.valY.propre(), *ax, *ay, p->Numero, c.finC);
      } else {
        const TVecteur& x = p->ValeurVar[static_cast<std::size_t>(m->indexX)];
        // This guards the reads of the first and last rows below: an empty page or a short column
        // leaves the curve as it was.
        if (p->nmes() > 0 && x.size() >= static_cast<std::size_t>(p->nmes()))
          m->GenereM(c.valX.propre(), c.valY.propre(), x[0],
                     x[static_cast<std::size_t>(p->nmes() - 1)], g.monde[0].Graduation == gLog,
                     c.finC);
      }
      continue;
    }
    if (courbeModeleAjustee(c)) {
      const int k = c.IndexModele;
      Tmodele* m = modeles[static_cast<std::size_t>(k)];
      if (!m) continue;
      c.DebutC = p->Debut[static_cast<std::size_t>(k)];
      c.finC = finModele(*p, k);
      c.valX.propre() = colonne(*p, m->indexX);
      // Until the page's model is computed, the measured values of the model's quantity stand in
      // for the theoretical ones.
      c.valY.propre() = p->ModeleCalcule ? theorique(*p, k)
                                         : colonne(*p, m->indexY);
      // Sorting comes before the slope, which is taken between neighbouring points and would be
      // wrong across a fold.
      ordonneParAbscisse(c);
      penteModele1(c);
      continue;
    }
    if (c.ModeleParametrique && NbreModele == 2 && modeles[1] && modeles[2]) {
      // Both models share the point range of model 1, as each point pairs their values of the same
      // row.
      c.DebutC = p->Debut[1];
      c.finC = finModele(*p, 1);
      TVecteur a = p->ModeleCalcule ? theorique(*p, 1) : colonne(*p, modeles[1]->indexY);
      TVecteur b = p->ModeleCalcule ? theorique(*p, 2) : colonne(*p, modeles[2]->indexY);
      // At first a holds model 1 and goes to the abscissa; without ModeleParamX1 the two trade
      // places.
      if (!c.ModeleParamX1) std::swap(a, b);
      c.valX.propre() = std::move(a);
      c.valY.propre() = std::move(b);
      continue;
    }
    if (c.PortraitDePhase && NbreModele == 1 && modeles[1]) {
      Tmodele* m = modeles[1];
      c.DebutC = p->Debut[1];
      c.finC = finModele(*p, 1);
      if (p->ModeleCalcule) {
        TVecteur y = theorique(*p, 1);
        // Once computed, the derivative comes from the smoothed values; before that, the branch
        // below reads it from the page's plain column.
        TVecteur yp = m->indexYp < NbreSlots ? p->ValeurLisse[m->indexYp]
                                                                : TVecteur{};
        if (c.ModeleParamX1) {
          c.valX.propre() = std::move(y);
          c.valY.propre() = std::move(yp);
        } else {
          c.valX.propre() = std::move(yp);
          c.valY.propre() = std::move(y);
        }
      } else {
        c.valX.propre() = colonne(*p, m->indexY);
        c.valY.propre() = colonne(*p, m->indexYp);
      }
    }
  }
}

// Samples the models over the plotted abscissa, which lets their curves run past the measured
// points. The limits are first stored in the graph, where genereSurCourbe and the integrations
// read them.
void TgrapheVariab::GenereCourbesModele(int i) {
  if (NbreModele <= 0 || !modelisation.etatModele.test(ModeleDefini)) return;
  TgrapheKor& g = G(i);
  limitesAbscisse(g, g.miniMod, g.maxiMod);
  std::array<TVecteur, MaxModeles + 1> yDiff, ypDiff;
  TVecteur xDiff;
  for (auto& pc : g.courbes) {
    TCourbe& c = *pc;
    Tpage* p = pageDe(c);
    // A page whose model failed keeps the values its curves already have.
    if (!p || p->ModeleErrone) continue;
    lie(*p);
    if (courbeModeleAjustee(c) && c.Motif != mHisto) {
      const int k = c.IndexModele;
      Tmodele* m = modeles[static_cast<std::size_t>(k)];
      if (!m) continue;
      switch (m->genreC) {
        case g_equation:
          if (g.monde[0].Axe && g.monde[1].Axe)
            m->GenereEquation(c.valX.propre(), c.valY.propre(), *g.monde[0].Axe, *g.monde[1].Axe,
                              p->Numero, c.finC);
          break;
        case g_diff1:
        case g_diff2: {
          // The equations of a system are integrated together, once, at model 1's curve. With
          // three models that pass fills the curves of 1, 2 and 3, and the curves of 2 and 3 do
          // nothing on their own turn.
          if (modelisation.IsModeleSysteme && k != 1) break;
          const int premier = modelisation.IsModeleSysteme ? 1 : k;
          const int dernier = modelisation.IsModeleSysteme ? NbreModele : k;
          if (m->genreC == g_diff1)
            GenereDiff1(*p, p->Debut[static_cast<std::size_t>(premier)], g.miniMod, g.maxiMod, xDiff,
                        yDiff, premier, dernier);
          else
            GenereDiff2(*p, p->Debut[static_cast<std::size_t>(premier)], g.miniMod, g.maxiMod, xDiff,
                        yDiff, ypDiff, premier, dernier);
          for (int j = premier; j <= dernier; ++j) {
            // The curves of the system's other models take their values here.
            for (auto& autre : g.courbes)
              if (courbeModeleAjustee(*autre) && autre->IndexModele == j && autre->Page == c.Page) {
                // The results are copied, not moved, because several curves can show the same
                // model and the system's curves share one abscissa.
                autre->valX.propre() = xDiff;
                autre->valY.propre() = yDiff[static_cast<std::size_t>(j)];
                autre->DebutC = 0;
                autre->finC = p->NmesMax - 1;
              }
          }
          break;
        }
        default: {
          c.DebutC = 0;
          genereSurCourbe(*m, c, g, m->indexX == indexVariab[0]);
        }
      }
      continue;
    }
    if (c.ModeleParametrique && NbreModele == 2) {
      double t1 = 0, t2 = 0;
      plageTemps(g, *p, t1, t2);
      TVecteur x, y;
      int n = -1;
      EchantillonAdaptatif(y, x, t1, t2, n);
      // The sampler's first output, here y, holds model 1, so the swap puts model 1 on the
      // abscissa.
      if (c.ModeleParamX1) std::swap(x, y);
      c.valX.propre() = std::move(x);
      c.valY.propre() = std::move(y);
      c.DebutC = 0;
      c.finC = n;
      continue;
    }
    if (c.PortraitDePhase && NbreModele == 1 && modeles[1]) {
      Tmodele* m = modeles[1];
      double t1 = 0, t2 = 0;
      plageTemps(g, *p, t1, t2);
      if (m->genreC == g_fonction) {
        TVecteur t, y, dy;
        int fin = -1;
        m->GenereM(t, y, t1, t2, false, fin);
        // The derivative needs two samples; fin is the last index set by GenereM, hence the count
        // fin + 1.
        if (fin >= 1) DeriveeSerie(t, y, fin + 1, dy, DegreDerivee, NbreDerivee);
        if (c.ModeleParamX1) {
          c.valX.propre() = std::move(y);
          c.valY.propre() = std::move(dy);
        } else {
          c.valX.propre() = std::move(dy);
          c.valY.propre() = std::move(y);
        }
        c.DebutC = 0;
        c.finC = fin;
      } else if (m->genreC == g_diff2) {
        // For a second order equation the integration itself gives the slope, so no numerical
        // derivative is needed.
        GenereDiff2(*p, p->Debut[1], t1, t2, xDiff, yDiff, ypDiff, 1, 1);
        if (c.ModeleParamX1) {
          c.valX.propre() = yDiff[1];
          c.valY.propre() = ypDiff[1];
        } else {
          c.valX.propre() = ypDiff[1];
          c.valY.propre() = yDiff[1];
        }
        c.DebutC = 0;
        c.finC = p->NmesMax - 1;
      }
      continue;
    }
    // Of the curves that get this far, only model 1's histogram curve passes the tests in
    // penteModele1.
    penteModele1(c);
  }
}

void TgrapheVariab::GenereCourbesSimulation(int i) {
  if (NbreModeleSimulation <= 0 || !modelisation.etatModele.test(SimulationDefinie)) return;
  TgrapheKor& g = G(i);
  limitesAbscisse(g, g.miniMod, g.maxiMod);
  for (auto& pc : g.courbes) {
    TCourbe& c = *pc;
    if (!courbeSimulation(c)) continue;
    Tmodele* m = modelesSimulation[static_cast<std::size_t>(-c.IndexModele)];
    Tpage* p = pageDe(c);
    if (!m || !p) continue;
    lie(*p);
    // Sampled values fill the columns from index 0, so the curve must not keep a start taken from
    // the page's rows.
    c.DebutC = 0;
    if (m->genreC == g_equation) {
      if (g.monde[0].Axe && g.monde[1].Axe)
        m->GenereEquation(c.valX.propre(), c.valY.propre(), *g.monde[0].Axe, *g.monde[1].Axe,
                          p->Numero, c.finC);
    } else {
      // The time range is chosen from the curve's own abscissa, whereas the fitted models above go
      // by the model's variable.
      genereSurCourbe(*m, c, g, c.varX && CodeGrandeur(c.varX) == indexVariab[0]);
    }
  }
}
