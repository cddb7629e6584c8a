// Automatic scaling of a graph's worlds, layout of the plot, orthonormal,
// common-zero and stacked frames, vector scales, and the zoom, pan and
// tick-drag operations.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "graph/graphker.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"

namespace {

// A null quantity counts as neither date nor time, so an axis without a quantity can be passed
// directly.
bool grandeurDateOuHeure(const Tgrandeur* g) {
  return g && (g->FormatU == fDateTime || g->FormatU == fDate || g->FormatU == fTime);
}

// Minimum width of a world's range by graduation.
void largeurMinimum(Tmonde& w) {
  // The width is measured in the world's own space, so decades on a log axis and decibels on a dB
  // one. mini stays and maxi moves: a log range from 2 to 2.05 becomes 2 to 3, that is values from
  // 100 to 1000. A negative width also falls under the thresholds.
  const double l = w.maxi - w.mini;
  switch (w.Graduation) {
    case gLin:
    case gInv:
      if (l < 1e-30) w.maxi = w.mini + 0.001;
      break;
    case gLog:
      if (l < 0.1) w.maxi = w.mini + 1;
      break;
    case gdB:
      if (l < 1) w.maxi = w.mini + 20;
      break;
    case gBits:
      if (l < 1) w.maxi = w.mini + 8;
      break;
  }
}

// A minimum close to zero, for the span, becomes zero; on a log axis zero
// is the value 1, and a smallest value just under it (0,95 over three
// decades) stays in sight.
bool prendZero(const Tmonde& w) {
  // From 0.5 to 100, one hundredth of the span is 0.995, more than 0.5, so the minimum becomes
  // zero; from 2 to 100 it is 0.98 and the minimum stays.
  return w.Graduation != gLog && (w.maxi - w.mini) * 0.01 > std::fabs(w.mini);
}

// A world counts as containing zero (and is stretched to it when close).
bool contientZero(Tmonde& w) {
  // This test can modify the world. A range from 1 to 200 is stretched to start at 0, since 1 is
  // below 200 / 100; a range from -200 to -1 is stretched to end at 0.
  if (w.mini * w.maxi <= 0) return true;
  if (w.mini > 0 && w.maxi > 0 && w.mini < w.maxi / 100) {
    w.mini = 0;
    return true;
  }
  if (w.mini < 0 && w.maxi < 0 && std::fabs(w.mini) / 100 > std::fabs(w.maxi)) {
    w.maxi = 0;
    return true;
  }
  return false;
}

// Value of a pixel on a world (its own space).
double valeurPixel(const Tmonde& w, int pixel) { return (pixel - w.b) / w.a; }

}  // namespace

// ---- World search -----------------------------------------------------------------------

bool Tmonde::Trouve(const TVecteur& V, const TVecteur* incertV, int Debut, int Fin) {
  // The limits are only ever widened by the values found, so several curves can be accumulated on
  // one world; the caller resets the world before the first one. An empty interval changes nothing
  // and still returns true.
  if (Fin < Debut) return true;
  // Fin is an index included in the search, hence the limit at size - 1. An empty vector gives -1
  // and leaves through the next test.
  Fin = std::min(Fin, static_cast<int>(V.size()) - 1);
  if (Fin < Debut) return true;
  double maxV, minV;
  if (incertV && !incertV->empty()) MinMaxIncert(V, *incertV, maxV, minV, Debut, Fin);
  else MinMaxIntervalle(V, maxV, minV, Debut, Fin);
  // Columns without finite extremes leave the world as it was.
  if (!std::isfinite(minV) || !std::isfinite(maxV)) return true;
  switch (Graduation) {
    case gLog:
      // A logarithm needs positive values, so a minimum under 1e-12 turns the world linear and
      // LogImpossible records that the log axis was refused.
      if (minV < 1e-12) {
        Graduation = gLin;
        LogImpossible = true;
        break;
      }
    {
      // The extreme points keep some room inside the frame, not drawn on
      // the axes (a diode's smallest current under the abscissa line).
      // Just past a decade, the axis starts or ends a little beyond it.
      const double lmin = std::log10(minV), lmax = std::log10(maxV);
      // The margin is one fiftieth of the span in decades, and at least 0.002 decade when the
      // values nearly coincide.
      const double marge = std::max(lmax - lmin, 0.1) / 50;
      // A minimum of 105 has a logarithm of about 2.02, less than 0.1 past the decade, so the axis
      // starts at 1.95. A minimum of 300 with a maximum of 30000 spans two decades and starts at
      // 2.477 - 0.04, about 2.44.
      mini = std::min(mini, lmin - std::floor(lmin) < 0.1 ? std::floor(lmin) - 0.05 : lmin - marge);
      maxi = std::max(maxi, std::ceil(lmax) - lmax < 0.1 ? std::ceil(lmax) + 0.05 : lmax + marge);
      break;
    }
    case gInv:
      // The raw values are accumulated here; ChercheMonde takes the reciprocals once all the
      // curves have been seen.
      mini = std::min(mini, minV);
      maxi = std::max(maxi, maxV);
      break;
    case gdB:
      // Values are raised to MinidB before the logarithm, which would fail on zero. A maximum
      // under that floor is replaced by a value 40 dB above it, which leaves a visible range.
      if (minV < MinidB) minV = MinidB;
      mini = std::min(mini, 20 * std::log10(minV));
      if (maxV < MinidB) maxV = 100 * MinidB;
      maxi = std::max(maxi, 20 * std::log10(maxV));
      // The axis shows at most 120 dB below its maximum, so a few almost null points do not crush
      // the curve.
      mini = std::max(mini, maxi - 120);
      break;
    case gBits: break;
    case gLin: {
      bool bouge = false;
      if (maxV > maxi) {
        maxi = maxV;
        bouge = true;
      }
      if (minV < mini) {
        mini = minV;
        bouge = true;
      }
      // The margin is added only when a limit moved or when uncertainties are drawn. It is one
      // twenty-fifth of the span on each side but does not cross zero: a range from 0 to 50
      // becomes 0 to 52, not -2 to 52.
      if (bouge || TraceIncertitude) {
        const double w = (maxi - mini) / 25;
        const double maxiAvant = maxi, miniAvant = mini;
        maxi += w;
        if (maxiAvant <= 0 && maxi > 0) maxi = 0;
        mini -= w;
        if (miniAvant >= 0 && mini < 0) mini = 0;
      }
      break;
    }
  }
  return true;
}

void Tmonde::setDefaut() {
  // mini still equal to ValeurInfinie means that no value reached this world; it then gets the
  // range 1 to 2 so that the map can be computed.
  if (mini == ValeurInfinie) {
    mini = 1;
    maxi = 2;
  }
  largeurMinimum(*this);
}

void Tmonde::SetMinMaxDefaut(double min, double max) {
  // The bounds arrive as user values in either order; minDefaut and maxDefaut keep them as such,
  // while mini and maxi receive them in the world's own space.
  OrdonneReels(min, max);
  minDefaut = min;
  maxDefaut = max;
  // The range 0 to 1 is treated as not being a choice, which leaves the world undefined.
  defini = !(min == 0 && max == 1);
  switch (Graduation) {
    case gLin:
      mini = min;
      maxi = max;
      zeroInclus = min * max <= 0;
      return;
    case gLog:
      mini = std::log10(min);
      maxi = std::log10(max);
      break;
    case gInv:
      // The reciprocal swaps the ends: 2 to 5 gives mini = 0.2 and maxi = 0.5.
      maxi = 1 / min;
      mini = 1 / max;
      break;
    case gdB:
      mini = 20 * std::log10(min);
      maxi = 20 * std::log10(max);
      break;
    case gBits:
      // A maximum of 1024 or more is replaced by 255, and a negative minimum by 0.
      maxi = max < 1024 ? max : 255;
      mini = min >= 0 ? min : 0;
      zeroInclus = true;
      return;
  }
  zeroInclus = false;
}

// Inverse of SetMinMaxDefaut: a log limit of 2 comes back as 100, a dB limit of 40 as 100 too, and
// the two ends of an inverse axis are swapped again.
void Tmonde::GetMinMaxDefaut() {
  switch (Graduation) {
    case gLog:
      minDefaut = std::pow(10.0, mini);
      maxDefaut = std::pow(10.0, maxi);
      break;
    case gInv:
      minDefaut = 1 / maxi;
      maxDefaut = 1 / mini;
      break;
    case gdB:
      minDefaut = std::pow(10.0, mini / 20);
      maxDefaut = std::pow(10.0, maxi / 20);
      break;
    default:
      minDefaut = mini;
      maxDefaut = maxi;
      break;
  }
}

void TmondeVecteur::Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre) {
  // Two points or fewer give no vector scale, and the world stays as it was.
  if (Vx.empty() || Vy.empty() || Nbre <= 2) return;
  const int n = std::min({Nbre, static_cast<int>(Vx.size()), static_cast<int>(Vy.size())});
  for (int i = 0; i < n; ++i) {
    const double x = Vx[static_cast<std::size_t>(i)], y = Vy[static_cast<std::size_t>(i)];
    if (std::isnan(x) || std::isnan(y)) continue;
    // maxi holds the largest absolute component over successive calls, so all the curves share one
    // vector scale.
    maxi = std::max({maxi, std::fabs(x), std::fabs(y)});
  }
  defini = maxi > 0;
  if (!defini) return;
  // The reference vector is the largest round value not above maxi. For maxi = 37, p is 10; 100
  // and 50 are too large and 20 is kept. The factor 10 matters only if rounding in the logarithm
  // put p one decade too low.
  const double p = PuissanceDix(plancherEntier(std::log10(maxi)));
  echelle = 0.5 * p;
  for (double f : {10.0, 5.0, 2.0, 1.0, 0.5})
    if (f * p <= maxi) {
      echelle = f * p;
      break;
    }
}

// ---- Whole scaling ----------------------------------------------------------------------

void TgrapheKor::drapeauxGraduationZero() {
  // The flags are cleared before the early exit, so a polar or stacked graph does not keep those
  // of an earlier layout.
  GraduationZeroX = false;
  GraduationZeroY = false;
  if (!OptionGraphe.test(OgZeroGradue) || OptionGraphe.test(OgAnalyseurLogique) ||
      OptionGraphe.test(OgPolaire))
    return;
  // The graduation is tested first: contientZero may stretch the limits to zero, which must not
  // happen to a world that is not linear.
  GraduationZeroY = monde[1].Graduation == gLin && contientZero(monde[1]);
  // With a second ordinate scale each zero may fall on a different row, so the abscissa axis is
  // drawn through zero only if the zeros are made common.
  if (!OptionGraphe.test(OgMemeZero))
    for (int m = 2; m <= MaxMondes; ++m)
      if (monde[static_cast<std::size_t>(m)].defini) GraduationZeroY = false;
  GraduationZeroX = monde[0].Graduation == gLin && contientZero(monde[0]);
}

void TgrapheKor::ajusteOrtho(TindiceMonde m) {
  Tmonde& w0 = monde[0];
  Tmonde& wm = monde[static_cast<std::size_t>(m)];
  // Equal scales make sense only between linear axes of the same unit. When both units are known
  // and this does not hold, the option itself is switched off; a missing unit does not prevent the
  // adjustment.
  if (!OptionGraphe.test(OgPolaire) && wm.Axe && w0.Axe && !wm.Axe->nomUnite().empty() &&
      !w0.Axe->nomUnite().empty() &&
      (wm.Axe->nomUnite() != w0.Axe->nomUnite() || w0.Graduation != gLin ||
       wm.Graduation != gLin)) {
    verifierOrtho = false;
    OptionGraphe.reset(OgOrthonorme);
    return;
  }
  const double ppx = PixelsPerInchX, ppy = PixelsPerInchY;
  // The ratio compares the lengths per unit on both axes, in inches rather than pixels, since a
  // device may have different resolutions across and down. A ratio beyond 100 either way raises
  // verifierOrtho.
  const double r = std::fabs((w0.a / ppx) / (wm.a / ppy));
  verifierOrtho = OptionGraphe.test(OgOrthonorme) && (verifierOrtho || r > 100 || r < 0.01);
  // The wider scale takes the other's magnitude; each axis keeps its
  // direction (a reversed axis stays reversed) and its middle.
  if (r > 1.002) {
    const double a = std::copysign(std::fabs(wm.a) * ppx / ppy, w0.a);
    // The offset is corrected so that the middle of the range keeps its pixel. With scales of 4
    // and -2 pixels per unit at equal resolutions, r is 2: the abscissa falls to 2 pixels per unit
    // and shows twice the range around the same centre.
    w0.b += (w0.maxi + w0.mini) / 2 * (w0.a - a);
    w0.a = a;
    // The wider visible range goes into miniOrtho and maxiOrtho; mini and maxi keep the range that
    // was searched.
    w0.miniOrtho = valeurPixel(w0, LimiteCourbe.Left);
    w0.maxiOrtho = valeurPixel(w0, LimiteCourbe.Right);
    OrdonneReels(w0.miniOrtho, w0.maxiOrtho);
    w0.Orthonorme = true;
    // The abscissa was graduated before this call, so its ticks are computed again here. For an
    // ordinate world ChercheMonde calls setDelta just after.
    w0.setDelta(grandAxeX);
    erreurGraduation = erreurGraduation || w0.erreurGraduation;
  } else if (r < 0.998) {
    const double a = std::copysign(std::fabs(w0.a) * ppy / ppx, wm.a);
    wm.b += (wm.maxi + wm.mini) / 2 * (wm.a - a);
    wm.a = a;
    // The world's own lane is used, as stacked worlds do not span the whole plot.
    wm.maxiOrtho = valeurPixel(wm, wm.courbeTop);
    wm.miniOrtho = valeurPixel(wm, wm.courbeBottom);
    OrdonneReels(wm.miniOrtho, wm.maxiOrtho);
    wm.Orthonorme = true;
  }
}

void TgrapheKor::chercheVecteurs() {
  mondeVecteur[1].raz();
  mondeVecteur[2].raz();
  const bool polaire = OptionGraphe.test(OgPolaire);
  for (auto& pc : courbes) {
    TCourbe& c = *pc;
    for (int genre = 1; genre <= 2; ++genre) {
      const Ttrace t = genre == 1 ? trVitesse : trAcceleration;
      if (!c.trace.test(t)) continue;
      Tpage* p = PageNumero(c.Page);
      auto index = [genre](const Tgrandeur* g) -> int {
        if (!g) return GrandeurInconnue;
        return genre == 1 ? IndexVitesse(g->nom) : IndexAcceleration(g->nom);
      };
      const int ix = p ? index(c.varX) : GrandeurInconnue;
      const int iy = p ? index(c.varY) : GrandeurInconnue;
      // Polar accelerations also need the first derivatives.
      const int vx = (p && polaire && genre == 2 && c.varX) ? IndexVitesse(c.varX->nom) : 0;
      const int vy = (p && polaire && genre == 2 && c.varY) ? IndexVitesse(c.varY->nom) : 0;
      // A derivative that cannot be found removes the trace from the curve, so drawing does not
      // meet a vector without data.
      if (ix >= NbreSlots || iy >= NbreSlots || ix == GrandeurInconnue || iy == GrandeurInconnue ||
          vx == GrandeurInconnue || vy == GrandeurInconnue || !grandeurs[static_cast<std::size_t>(ix)] ||
          !c.varX || c.varX->indexG >= NbreSlots) {
        c.trace.reset(t);
        continue;
      }
      c.varDer[static_cast<std::size_t>(genre)] = grandeurs[static_cast<std::size_t>(ix)];
      // Comparing addresses tells whether the curve shows the raw column or the smoothed one. The
      // derivatives are then taken from the same family, so the vectors match the points.
      const bool brut = c.valX.ptr() == &p->ValeurVar[c.varX->indexG];
      const TVecteur& colX = brut ? p->ValeurVar[static_cast<std::size_t>(ix)] : p->ValeurLisse[ix];
      const TVecteur& colY = brut ? p->ValeurVar[static_cast<std::size_t>(iy)] : p->ValeurLisse[iy];
      TcolonneCourbe& dx = genre == 1 ? c.valXder : c.valXder2;
      TcolonneCourbe& dy = genre == 1 ? c.valYder : c.valYder2;
      dx.partage(colX);
      dy.partage(colY);
      TmondeVecteur& mv = mondeVecteur[static_cast<std::size_t>(genre)];
      const int n = p->nmes();
      if (!polaire) {
        mv.Trouve(colX, colY, n);
      } else {
        // The three columns may differ in length; the shortest one bounds the loop.
        const std::size_t N = std::min({colX.size(), colY.size(), c.valY.size()});
        TVecteur radial(N), tangentiel(N);
        for (std::size_t i = 0; i < N; ++i) {
          const double rho = c.valY[i];
          // In polar coordinates the abscissa is the angle and the ordinate the radius, so the
          // speed is made of radius times angular speed across the radius, and of the radius's
          // derivative along it.
          if (genre == 1) {
            tangentiel[i] = colX[i] * rho;
            radial[i] = colY[i];
          } else {
            const TVecteur& tp = brut ? p->ValeurVar[static_cast<std::size_t>(vx)] : p->ValeurLisse[vx];
            const TVecteur& rp = brut ? p->ValeurVar[static_cast<std::size_t>(vy)] : p->ValeurLisse[vy];
            // A point missing from the first derivatives gives NaN, which the vector search skips.
            const double tetap = i < tp.size() ? tp[i] : std::nan("");
            const double rhop = i < rp.size() ? rp[i] : std::nan("");
            // Radial part less the centripetal term: with a radius of 2, an angular speed of 3 and
            // no second derivative of the radius, it is -18. The tangential part adds the Coriolis
            // term 2 * rhop * tetap.
            radial[i] = colY[i] - rho * tetap * tetap;
            tangentiel[i] = 2 * rhop * tetap + rho * colX[i];
          }
        }
        mv.Trouve(tangentiel, radial, n);
      }
      mv.MondeOrd = c.iMondeC;
    }
  }
}

// World 0 looks at the abscissas of all curves, the others at the ordinates of the curves assigned
// to them. A quantity with an imposed graph unit wins over the first one met; the result is null
// when no curve uses the world.
Tgrandeur* TgrapheKor::grandeurAxe(TindiceMonde m) const {
  Tgrandeur* premiere = nullptr;
  for (const auto& c : courbes) {
    Tgrandeur* q = m == 0 ? c->varX : (c->iMondeC == m ? c->varY : nullptr);
    if (!q) continue;
    if (q->UniteGrapheImposee) return q;
    if (!premiere) premiere = q;
  }
  return premiere;
}

// The order of the steps matters: limits, then layout, then maps, since the pixel scales need both
// the limits and the final plot rectangle.
void TgrapheKor::ChercheMonde() {
  grapheOK = true;
  for (int m = 0; m <= MaxMondes; ++m)
    if (Tgrandeur* q = grandeurAxe(m)) monde[static_cast<std::size_t>(m)].Axe = q;
  for (auto& w : monde) w.autoTick = AutoTick;
  const bool polaire = OptionGraphe.test(OgPolaire);
  const bool pile = OptionGraphe.test(OgAnalyseurLogique);

  // 2. Search of the limits.
  if (!monde[0].defini) {
    // A defined abscissa world skips the whole search; that is how limits set by a zoom survive.
    // Otherwise only the worlds without imposed limits are reset.
    if (!useDefautX) monde[0].raz(polaire);
    if (!useDefaut)
      for (int m = 1; m <= MaxMondes; ++m) monde[static_cast<std::size_t>(m)].raz(polaire);
    bool avecIndicateur = false;
    for (auto& pc : courbes) {
      TCourbe& c = *pc;
      // Model curves weigh on the scale only with the OmEchelle option; experimental curves and
      // those without a model do so regardless.
      const bool compte = c.IndexModele == 0 || c.CourbeExp ||
                          (OptionModele.test(OmEchelle) && c.IndexModele > 0);
      if (!compte) continue;
      Tmonde& wm = monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, MaxMondes))];
      const TVecteur* ux = c.incertX.empty() ? nullptr : &c.incertX.vecteur();
      const TVecteur* uy = c.incertY.empty() ? nullptr : &c.incertY.vecteur();
      if (!useDefaut) {
        if (useDefautX) {
          wm.Trouve(c.valY.vecteur(), uy, c.DebutC, c.finC);
        } else if (polaire) {
          const std::size_t n = std::min(c.valX.size(), c.valY.size());
          const std::size_t debut = static_cast<std::size_t>(std::max(c.DebutC, 0));
          const std::size_t fin = std::min(n, static_cast<std::size_t>(std::max(c.finC + 1, 0)));
          if (zeroPolaire < 0) {
            // The curve's points only: its columns may hold room beyond them.
            for (std::size_t i = debut; i < fin; ++i)
              if (c.valY[i] < zeroPolaire) zeroPolaire = c.valY[i];
            // The polar origin is rounded down to a multiple of ten: a lowest value of -23 gives
            // -30, and that point is drawn at a radius of 7. Radii measured from it are thus not
            // negative.
            zeroPolaire = std::floor(zeroPolaire / 10) * 10;
          }
          for (std::size_t i = debut; i < fin; ++i) {
            double teta = c.valX[i];
            VersRadian(teta);
            const double rho = c.valY[i] - zeroPolaire;
            monde[0].affecteMinMax(rho * std::cos(teta));
            wm.affecteMinMax(rho * std::sin(teta));
          }
        } else if (monde[0].Trouve(c.valX.vecteur(), ux, c.DebutC, c.finC)) {
          grapheOK = wm.Trouve(c.valY.vecteur(), uy, c.DebutC, c.finC);
        }
        // Ten per cent of headroom above the trStat traces.
        if (c.trace.test(trStat)) wm.maxi *= 1.1;
      } else if (!useDefautX && !polaire) {
        // Imposed ordinates over a free abscissa (another quantity runs
        // along it): the abscissa fits its values.
        monde[0].Trouve(c.valX.vecteur(), ux, c.DebutC, c.finC);
      }
      wm.defini = true;
      monde[0].defini = true;
      if (c.trace.test(trIndicateur)) avecIndicateur = true;
    }
    // The indicator is dropped when none of the curves counted for the scale traces it.
    if (!avecIndicateur) indicateur = nullptr;
    grapheOK = grapheOK && !courbes.empty();
    for (int m = 0; m <= MaxMondes; ++m) {
      Tmonde& w = monde[static_cast<std::size_t>(m)];
      const bool cherche = m == 0 ? !useDefautX : !useDefaut;
      // Imposed limits are skipped because SetMinMaxDefaut has already stored them as reciprocals.
      if (!cherche || !w.defini || w.Graduation != gInv) continue;
      const double mini = 1 / w.maxi, maxi = 1 / w.mini;
      // A range that touches or crosses zero has no bounded reciprocal; it is replaced by 0.1 to 1
      // and verifierInv reports it.
      if (std::isfinite(mini) && std::isfinite(maxi) && w.mini * w.maxi > 0) {
        w.mini = mini;
        w.maxi = maxi;
      } else {
        verifierInv = true;
        w.mini = 0.1;
        w.maxi = 1;
      }
    }
  }

  // 3. Vector worlds.
  chercheVecteurs();

  // 4. Defaults.
  for (auto& w : monde) w.setDefaut();

  // 5. Stack.
  int n = 1;
  if (pile) {
    int k = 0;
    double bas = ValeurInfinie, haut = -ValeurInfinie;
    // The descending order leaves mondeDebut on the lowest-numbered defined world, while k counts
    // the lanes.
    for (int m = MaxMondes; m >= 1; --m) {
      const Tmonde& w = monde[static_cast<std::size_t>(m)];
      if (!w.defini) continue;
      ++k;
      mondeDebut = m;
      bas = std::min(bas, w.mini);
      haut = std::max(haut, w.maxi);
    }
    if (k > 0) {
      n = k;
      if (OptionGraphe.test(OgMemeEchelle))
        for (int m = 1; m <= MaxMondes; ++m) {
          Tmonde& w = monde[static_cast<std::size_t>(m)];
          if (!w.defini) continue;
          // With a common scale, each lane takes the union of the ranges found.
          w.mini = bas;
          w.maxi = haut;
        }
    }
  }

  // 6. Room for the axes.
  const int H = LimiteFenetre.Height(), W = LimiteFenetre.Width();
  grapheOK = grapheOK && H > 20 * (n + 1);
  // The divisions are on integers. With HautCarac = 16 and one lane, H / 5 must exceed 20 for the
  // axis to be drawn, so 105 pixels at least, and 40 for the large graduation, so 205.
  avecAxeY = !sansAxeY && H / 5 > (5 * HautCarac * n) / 4;
  avecAxeX = !sansAxeX && W > 20 * LargCarac;
  grandAxeY = H / 5 > (10 * HautCarac * n) / 4;
  grandAxeX = W > 40 * LargCarac;

  // 7. Plot rectangle.
  LimiteCourbe = LimiteFenetre;
  LimiteCourbe.Left += Marge;
  LimiteCourbe.Bottom -= Marge;
  // Stacked lanes reserve their title room later, lane by lane.
  if (!pile) LimiteCourbe.Top += HautCarac + Marge;
  LimiteCourbe.Right -= Marge;
  if (identificationPages && superposePage) LimiteCourbe.Right -= 20 * LargCarac;

  // 8. Axes through zero.
  drapeauxGraduationZero();

  // 9. Room for the labels.
  const int w1 = (monde[1].NbreChiffres + 1) * LargCarac;
  if (avecAxeY) {
    if (monde[1].defini && !polaire && !GraduationZeroX) {
      LimiteCourbe.Left += w1;
    } else if (GraduationZeroX) {
      // Room between the left edge and zero (on the right of a reversed axis).
      const Tmonde& w0 = monde[0];
      // When the ordinate axis passes through zero, its labels may fit in the plot itself. For a
      // range from -10 to 90 over 500 pixels, zero is 50 pixels from the left edge: labels of 40
      // pixels fit there, labels of 60 need the extra margin.
      const double gauche = w0.axeInverse ? w0.maxi : -w0.mini;
      const int d = arrondiEntier((LimiteCourbe.Right - LimiteCourbe.Left) * gauche / (w0.maxi - w0.mini));
      if (d < w1) LimiteCourbe.Left += w1;
    }
  }
  if (monde[2].defini && !pile) LimiteCourbe.Right -= (monde[2].NbreChiffres + 1) * LargCarac;
  if (avecAxeX && !polaire && !GraduationZeroY) {
    LimiteCourbe.Bottom -= 2 * HautCarac + Marge;
  } else if (GraduationZeroY) {
    // Room between zero and the bottom edge (the top of a reversed axis).
    const Tmonde& wy = monde[1];
    // Same reasoning for the abscissa labels below the zero line, which need two character
    // heights.
    const double dessous = wy.axeInverse ? wy.maxi : -wy.mini;
    const int d = arrondiEntier((LimiteCourbe.Bottom - LimiteCourbe.Top) * dessous / (wy.maxi - wy.mini));
    if (d < 2 * HautCarac) LimiteCourbe.Bottom -= 2 * HautCarac;
  }

  // 10. Lanes and vector dimensions.
  for (int m = 1; m <= MaxMondes; ++m) {
    // Every ordinate world first gets the full plot height; the stacked case below replaces it for
    // the defined ones.
    monde[static_cast<std::size_t>(m)].courbeTop = LimiteCourbe.Top;
    monde[static_cast<std::size_t>(m)].courbeBottom = LimiteCourbe.Bottom;
  }
  for (int v = 1; v <= 2; ++v)
    mondeVecteur[static_cast<std::size_t>(v)].Dimension = LimiteCourbe.Width() + LimiteCourbe.Height();

  // 11. Stacked lanes (a single lane too: its title needs the room above it).
  if (pile) {
    int g;
    if (superposePage) {
      g = Marge;
      LimiteCourbe.Top += HautCarac + Marge;
    } else {
      g = HautCarac + Marge;
    }
    // Each lane has a gap g above it. For 300 pixels from Top = 0, three lanes and g = 20, L is 80
    // and the lanes run from 20 to 100, 120 to 200 and 220 to 300.
    const int L = (LimiteCourbe.Bottom - LimiteCourbe.Top) / n - g;
    int k = 0;
    for (int m = 1; m <= MaxMondes; ++m) {
      Tmonde& w = monde[static_cast<std::size_t>(m)];
      if (!w.defini) continue;
      w.courbeTop = LimiteCourbe.Top + k * L + (k + 1) * g;
      w.courbeBottom = w.courbeTop + L;
      ++k;
    }
  }

  // 12.
  grapheOK = grapheOK && monde[0].defini;
  // Without a usable abscissa or enough height the maps are not computed, and a and b keep their
  // former values.
  if (!grapheOK) return;

  // 13. Abscissa map.
  {
    Tmonde& w = monde[0];
    if (prendZero(w)) w.mini = 0;
    if (w.maxi - w.mini < 1e-30) w.maxi = w.mini + 0.001;
    if (grandeurDateOuHeure(w.Axe)) w.zeroInclus = false;
    const double L = LimiteCourbe.Left, R = LimiteCourbe.Right;
    // A value v is drawn at pixel a * v + b. From 50 to 550 for values 0 to 10, a is 50 and b is
    // 50; on a reversed axis a is -50 and b is 550, which puts 10 at the left edge.
    w.a = (R - L) / (w.maxi - w.mini);
    w.b = L - w.mini * w.a;
    if (w.axeInverse) {
      w.a = -w.a;
      w.b = L + w.maxi * (R - L) / (w.maxi - w.mini);
    }
    w.miniOrtho = w.mini;
    w.maxiOrtho = w.maxi;
    w.maxiInt = LimiteCourbe.Right + Marge;
    w.miniInt = LimiteCourbe.Left - Marge;
    w.setDelta(grandAxeX);
    erreurGraduation = erreurGraduation || w.erreurGraduation;
  }

  // 14. Ordinate maps.
  for (int m = 1; m <= MaxMondes; ++m) {
    Tmonde& w = monde[static_cast<std::size_t>(m)];
    if (!w.defini) continue;
    if (prendZero(w)) w.mini = 0;
    // The width is checked again because setting the minimum to zero may have changed it, and the
    // next lines divide by it.
    largeurMinimum(w);
    const double T = w.courbeTop, B = w.courbeBottom;
    // Pixels grow downwards, so a is negative on an ordinary ordinate axis. For a lane from 20 to
    // 220 and values 0 to 10, a is -20 and b is 220; reversed, a is 20 and b is 20.
    w.a = (T - B) / (w.maxi - w.mini);
    w.b = B - w.mini * w.a;
    if (w.axeInverse) {
      w.a = -w.a;
      w.b = T - w.mini * w.a;
    }
    w.miniOrtho = w.mini;
    w.maxiOrtho = w.maxi;
    // The drawing limits go one thirty-second of the lane's height beyond it on both sides.
    const int c = (w.courbeBottom - w.courbeTop) / 32;
    w.maxiInt = w.courbeBottom + c;
    w.miniInt = w.courbeTop - c;
    if (!OptionGraphe.test(OgOrthonorme)) verifierOrtho = false;
    // This must follow the computation of a and b, which it compares with those of the abscissa,
    // and precede setDelta, which graduates the adjusted scale.
    if (polaire || OptionGraphe.test(OgOrthonorme)) ajusteOrtho(m);
    w.setDelta(grandAxeY);
    erreurGraduation = erreurGraduation || w.erreurGraduation;
    if (w.Graduation == gBits && w.mini > -512 && w.maxi < 1536) {
      w.nombreBits = std::clamp(-plancherEntier(-std::log2(w.maxi), 1), 1, 10);
      // The step is negative, as bits are piled upwards: a lane of 240 pixels with 8 bits gives
      // -30 per bit, and valeurBit, three quarters of it, -22.
      w.ecartBit = (w.courbeTop - w.courbeBottom) / w.nombreBits;
      w.valeurBit = (3 * w.ecartBit) / 4;
    }
  }

  // 15.
  if (OptionGraphe.test(OgOrthonorme)) drapeauxGraduationZero();

  // 16. Vector scales.
  for (int v = 1; v <= 2; ++v) {
    TmondeVecteur& mv = mondeVecteur[static_cast<std::size_t>(v)];
    if (!mv.defini) continue;
    const double k = EchelleVecteur;
    const Tmonde& wm = monde[static_cast<std::size_t>(std::clamp(mv.MondeOrd, 1, MaxMondes))];
    const double a0 = monde[0].a, am = wm.a;
    // The ratio ay / ax equals am / a0, so a vector has the same slope as a displacement along the
    // curve. The axis with the smaller scale receives the reference length and the other follows
    // in proportion.
    if (a0 < -am) {
      mv.ax = mv.Dimension * k / mv.maxi;
      mv.ay = mv.ax * am / a0;
    } else {
      mv.ay = -mv.Dimension * k / mv.maxi;
      mv.ax = mv.ay * a0 / am;
    }
    if (ImpressionEnCours) {
      const double d = PixelsPerInchX;
      int h = 0;
      double t = 1;
      // On paper the reference vector is given a whole number of centimetres, trying 1, 2 then 5
      // times echelle until it reaches one. At 254 dots per inch, a reference of 340 pixels
      // measures 3.4 cm, so h is 3 and ax is reduced to make it 300 pixels. If five times is still
      // too short, the scale stays as it was.
      for (double essai : {1.0, 2.0, 5.0}) {
        t = essai;
        h = plancherEntier(mv.echelle * t * mv.ax * 2.54 / d);
        if (h >= 1) break;
      }
      if (h > 0) {
        mv.ax = h * d / (mv.echelle * t * 2.54);
        mv.ay = mv.ax * am / a0;
      }
    }
  }

  // 17. Common zero.
  if (OptionGraphe.test(OgMemeZero) && !pile) {
    std::array<int, NbreMondes> liste{};
    int nl = 0;
    for (int m = 1; m <= MaxMondes; ++m) {
      const Tmonde& w = monde[static_cast<std::size_t>(m)];
      if (w.defini && w.Graduation == gLin) liste[static_cast<std::size_t>(nl++)] = m;
    }
    if (nl >= 2) {
      auto ligneZero = [this](int m) {
        const Tmonde& w = monde[static_cast<std::size_t>(m)];
        // b is the pixel of value zero; it is held inside the lane when zero lies outside the
        // range shown.
        return std::clamp(arrondiEntier(w.b), w.courbeTop, w.courbeBottom);
      };
      double somme = 0;
      for (int i = 0; i < nl; ++i) somme += ligneZero(liste[static_cast<std::size_t>(i)]);
      double z = somme / nl;
      const double centre = (monde[1].courbeTop + monde[1].courbeBottom) / 2.0;
      for (int i = 0; i < nl; ++i) {
        const int zm = ligneZero(liste[static_cast<std::size_t>(i)]);
        // Starting from the mean of the zero rows, the row closest to the middle of the plot is
        // kept, which leaves room on both sides of the zero line.
        if (std::fabs(zm - centre) < std::fabs(z - centre)) z = zm;
      }
      z = std::nearbyint(z);
      for (int i = 0; i < nl; ++i) {
        Tmonde& w = monde[static_cast<std::size_t>(liste[static_cast<std::size_t>(i)])];
        w.b = z;
        // The values drawn at the lane's bottom and top: the largest at the
        // bottom on a reversed axis.
        const bool inverse = w.a > 0;
        const double bas = inverse ? w.maxi : w.mini, haut = inverse ? w.mini : w.maxi;
        // The scale is reduced only when an end of the range would leave the lane. With a lane
        // from 0 to 200, z = 100 and a range from 0 to 10 at a = -20, the top value would fall at
        // -100; a becomes -10 and the range -10 to 10. Since z lies inside the lane, bas and haut
        // are not zero when they divide.
        if (w.a * bas + z > w.courbeBottom) w.a = (w.courbeBottom - z) / bas;
        if (w.a * haut + z < w.courbeTop) w.a = (w.courbeTop - z) / haut;
        w.mini = (w.courbeBottom - z) / w.a;
        w.maxi = (w.courbeTop - z) / w.a;
        OrdonneReels(w.mini, w.maxi);
      }
    }
  }
}

// ---- Incremental widening ------------------------------------------------------------------

bool TgrapheKor::AjusteMonde() {
  // Becomes true as soon as one limit moves; the caller learns from it whether the scale changed.
  bool change = false;
  auto elargit = [&change](Tmonde& w, double lo, double hi) {
    switch (w.Graduation) {
      case gLog:
        lo = std::log10(lo);
        hi = std::log10(hi);
        break;
      case gdB:
        lo = 20 * std::log10(lo);
        hi = 20 * std::log10(hi);
        break;
      case gInv:
      // Inverse and bit worlds are not widened here.
      case gBits: return;
      case gLin: break;
    }
    // The finiteness test also discards the logarithm of zero or of a negative value.
    if (std::isfinite(hi) && hi > w.maxi) {
      w.maxi = hi;
      change = true;
    }
    if (std::isfinite(lo) && lo < w.mini) {
      w.mini = lo;
      change = true;
    }
  };
  const bool polaire = OptionGraphe.test(OgPolaire);
  for (auto& pc : courbes) {
    TCourbe& c = *pc;
    Tmonde& wm = monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, MaxMondes))];
    const int n = c.finC - c.DebutC + 1;
    if (polaire) {
      const int N = std::min({n, static_cast<int>(c.valX.size()), static_cast<int>(c.valY.size())});
      for (int i = 0; i < N; ++i) {
        double teta = c.valX[static_cast<std::size_t>(i)];
        VersRadian(teta);
        // Radii use the same polar origin as the search, so the limits stay comparable.
        const double rho = c.valY[static_cast<std::size_t>(i)] - zeroPolaire;
        const double x = rho * std::cos(teta), y = rho * std::sin(teta);
        elargit(monde[0], x, x);
        elargit(wm, y, y);
      }
      continue;
    }
    double lo, hi;
    MinMaxSansNaN(c.valY.vecteur().data(), std::min(n, static_cast<int>(c.valY.size())), lo, hi);
    elargit(wm, lo, hi);
    MinMaxSansNaN(c.valX.vecteur().data(), std::min(n, static_cast<int>(c.valX.size())), lo, hi);
    elargit(monde[0], lo, hi);
  }
  if (change)
    for (int m = 1; m <= MaxMondes; ++m) {
      Tmonde& w = monde[static_cast<std::size_t>(m)];
      if (!w.defini) continue;
      // Once anything has changed, each defined ordinate world gets a margin of one sixty-fourth
      // of its range, so that the next points do not widen it at once. A limit at zero stays
      // there, and a margin does not cross zero: 0 to 64 becomes 0 to 65.
      const double d = (w.maxi - w.mini) / 64;
      if (w.maxi != 0) w.maxi = (w.maxi < 0 && w.maxi + d > 0) ? 0 : w.maxi + d;
      if (w.mini != 0) w.mini = (w.mini > 0 && w.mini - d < 0) ? 0 : w.mini - d;
    }
  return change;
}

// Widens the abscissa and one ordinate world to hold a single point, given in user values and
// converted first to each world's own space. The maps a and b are not touched.
void TgrapheKor::AjoutePoint(TindiceMonde m, double x, double y) {
  switch (monde[0].Graduation) {
    case gLog: x = std::log10(x); break;
    case gInv: x = 1 / x; break;
    default: break;
  }
  monde[0].affecteMinMax(x);
  Tmonde& w = monde[static_cast<std::size_t>(std::clamp(m, 0, MaxMondes))];
  switch (w.Graduation) {
    case gLog: y = std::log10(y); break;
    case gInv: y = 1 / y; break;
    case gdB: y = 20 * std::log10(y); break;
    default: break;
  }
  w.affecteMinMax(y);
}

// Imposes limits without any search, with a layout like that of ChercheMonde for a single frame.
// The limits are expected in the worlds' own space, and each minimum must differ from its maximum
// because the map divides by their difference.
void TgrapheKor::SetMonde(TindiceMonde m, double minX, double minY, double maxX, double maxY) {
  const int H = LimiteFenetre.Height(), W = LimiteFenetre.Width();
  avecAxeY = (25 * HautCarac) / 4 < H;
  avecAxeX = 20 * LargCarac < W;
  grandAxeY = (50 * HautCarac) / 4 < H;
  grandAxeX = 40 * LargCarac < W;
  LimiteCourbe = LimiteFenetre;
  LimiteCourbe.Left += Marge;
  LimiteCourbe.Bottom -= Marge;
  LimiteCourbe.Top += HautCarac + Marge;
  LimiteCourbe.Right -= Marge;
  if (identificationPages && superposePage) LimiteCourbe.Right -= 20 * LargCarac;
  if (avecAxeX) LimiteCourbe.Bottom -= 2 * HautCarac;
  if (avecAxeY && monde[1].defini) LimiteCourbe.Left += (monde[1].NbreChiffres + 1) * LargCarac;
  for (int k = 1; k <= MaxMondes; ++k) {
    monde[static_cast<std::size_t>(k)].courbeTop = LimiteCourbe.Top;
    monde[static_cast<std::size_t>(k)].courbeBottom = LimiteCourbe.Bottom;
  }
  auto pose = [](Tmonde& w, double mini, double maxi, double debut, double fin) {
    w.defini = true;
    w.mini = mini;
    w.maxi = maxi;
    w.miniOrtho = mini;
    w.maxiOrtho = maxi;
    // debut and fin are the pixels of the low and high ends, so passing Bottom then Top gives the
    // negative slope of an ordinate axis without a special case.
    const double a = (fin - debut) / (maxi - mini);
    if (w.axeInverse) {
      w.a = -a;
      w.b = debut - maxi * w.a;
    } else {
      w.a = a;
      w.b = debut - mini * a;
    }
  };
  Tmonde& w0 = monde[0];
  pose(w0, minX, maxX, LimiteCourbe.Left, LimiteCourbe.Right);
  w0.maxiInt = LimiteCourbe.Right + Marge;
  w0.miniInt = LimiteCourbe.Left - Marge;
  Tmonde& wm = monde[static_cast<std::size_t>(std::clamp(m, 1, MaxMondes))];
  pose(wm, minY, maxY, LimiteCourbe.Bottom, LimiteCourbe.Top);
  const int c = (wm.courbeBottom - wm.courbeTop) / 32;
  wm.maxiInt = wm.courbeBottom + c;
  wm.miniInt = wm.courbeTop - c;
}

// ---- Zoom ------------------------------------------------------------------------------------

bool TgrapheKor::affecteZoom(TPoint Location, int distance, bool avecY) {
  const int W = LimiteCourbe.Width(), H = LimiteCourbe.Height();
  // Too short a gesture is ignored, and so is one longer than a quarter of width plus height: for
  // a plot of 600 by 400, distances from 12 to 250 are accepted, in either direction.
  if (std::abs(distance) > (W + H) / 4 || std::abs(distance) <= 11) return false;
  const TPoint P{Location.x - distance / 2, Location.y - distance / 2};
  auto zoome = [](Tmonde& w, double f, int p, int debut, int fin) {
    const double aAvant = w.a, bAvant = w.b;
    w.a *= f;
    // The value under the pixel p is computed with the former map and keeps its place under the
    // new one. A distance of 60 over a width of 600 multiplies the scale by 0.9, which shows more
    // values.
    w.b = p - w.a * ((p - bAvant) / aAvant);
    w.mini = valeurPixel(w, debut);
    w.maxi = valeurPixel(w, fin);
    OrdonneReels(w.mini, w.maxi);
    w.defini = true;
  };
  zoome(monde[0], 1 - static_cast<double>(distance) / W, P.x, LimiteCourbe.Left, LimiteCourbe.Right);
  if (avecY) {
    const double f = 1 - static_cast<double>(distance) / H;
    zoome(monde[1], f, P.y, LimiteCourbe.Bottom, LimiteCourbe.Top);
    if (monde[2].defini) zoome(monde[2], f, P.y, LimiteCourbe.Bottom, LimiteCourbe.Top);
  }
  // The zoomed limits replace the imposed ones; with the worlds marked as defined, ChercheMonde
  // will not search them again.
  useZoom = true;
  useDefaut = false;
  useDefautX = false;
  return true;
}

void TgrapheKor::zoomArriereMonde(Tmonde& w, int debut, int fin) {
  w.a /= 2;
  // a is already halved here, and adding a times the middle of the range keeps that middle in
  // place: a range from 0 to 10 becomes -5 to 15.
  w.b += w.a * (w.mini + w.maxi) / 2;
  w.mini = valeurPixel(w, debut);
  w.maxi = valeurPixel(w, fin);
  OrdonneReels(w.mini, w.maxi);
  if (w.graduationPiActive) {
    const double M = std::max(std::fabs(w.mini), std::fabs(w.maxi));
    // Graduation in multiples of pi is kept only while the largest limit suits it, between 45 and
    // 720 degrees or between 0.8 and 13 radians.
    const bool garde = AngleEnDegre ? (M > 45 && M < 720) : (M > 0.8 && M < 13);
    if (!garde) w.graduationPiActive = false;
  }
}

void TgrapheKor::AffecteZoomArriere() {
  useDefaut = false;
  useDefautX = false;
  useZoom = true;
  zoomArriereMonde(monde[0], LimiteCourbe.Left, LimiteCourbe.Right);
  // On stacked lanes only the abscissa is zoomed out.
  if (OptionGraphe.test(OgAnalyseurLogique)) return;
  for (int m = 1; m <= MaxMondes; ++m) {
    Tmonde& w = monde[static_cast<std::size_t>(m)];
    if (w.defini) zoomArriereMonde(w, w.courbeBottom, w.courbeTop);
  }
}

void TgrapheKor::AffecteZoomAvant(TRect rect, bool avecY) {
  double x1, y1, x2, y2;
  MondeXY(rect.Left, rect.Top, 1, x1, y1);
  MondeXY(rect.Right, rect.Bottom, 1, x2, y2);
  // The corners are put in order because a reversed axis gives the larger value on the left.
  OrdonneReels(x1, x2);
  Tmonde& w0 = monde[0];
  // The new range is the part common to the rectangle and the current limits, so this zoom does
  // not widen. Only the limits change here; a and b wait for the next computation of the maps.
  w0.mini = std::max(w0.mini, x1);
  w0.maxi = std::min(w0.maxi, x2);
  useDefautX = true;
  if (!avecY) return;
  for (int m = 1; m <= MaxMondes; ++m) {
    Tmonde& w = monde[static_cast<std::size_t>(m)];
    if (!w.defini) continue;
    double ya = valeurPixel(w, rect.Top), yb = valeurPixel(w, rect.Bottom);
    OrdonneReels(ya, yb);
    w.mini = std::max(w.mini, ya);
    w.maxi = std::min(w.maxi, yb);
    useZoom = true;
    break;
  }
}

void TgrapheKor::changeEchelleX(int xnew, int xold, bool ismaxi) {
  Tmonde& w = monde[0];
  const int L = LimiteCourbe.Left, R = LimiteCourbe.Right;
  if (ismaxi) {
    // The dragged tick must stay 16 pixels from the fixed edge, which keeps the scale from
    // collapsing; a start on that edge would divide by zero.
    if (xnew - L < 16 || xold == L) return;
    // The left end stays fixed. With the plot from 50 to 550 showing 0 to 10, dragging from 300 to
    // 400 multiplies the scale by 350 / 250 = 1.4, and the maximum becomes about 7.14.
    w.a *= static_cast<double>(xnew - L) / (xold - L);
    w.maxi = w.mini + (R - L) / w.a;
  } else {
    if (R - xnew < 16 || xold == R) return;
    w.a *= static_cast<double>(R - xnew) / (R - xold);
    w.mini = w.maxi - (R - L) / w.a;
  }
  w.b = L - w.mini * w.a;
  useDefautX = true;
  useZoom = false;
  // The new limits are stored as user values too, in step with useDefautX, which makes them
  // imposed limits for later scalings.
  w.GetMinMaxDefaut();
}

void TgrapheKor::changeEchelleY(int ynew, int yold, bool isMaxi) {
  Tmonde& w = monde[1];
  const int T = LimiteCourbe.Top, B = LimiteCourbe.Bottom;
  if (isMaxi) {
    if (B - ynew < 16 || yold == B) return;
    // Here the bottom is the fixed end. a is negative on an ordinary axis, so (T - B) / a is
    // positive and the maximum stays above the minimum.
    w.a *= static_cast<double>(B - ynew) / (B - yold);
    w.maxi = w.mini + (T - B) / w.a;
  } else {
    if (ynew - T < 16 || yold == T) return;
    w.a *= static_cast<double>(ynew - T) / (yold - T);
    w.mini = w.maxi + (B - T) / w.a;
  }
  // The offset is computed again from the bottom edge whichever end moved.
  w.b = B - w.mini * w.a;
  useDefaut = true;
  useZoom = false;
  w.GetMinMaxDefaut();
}
