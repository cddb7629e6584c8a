/*
 * Estimates the spread of the fitted parameters by fitting the current page again and again on
 * data redrawn at random, then gives the page the means and standard deviations. MonteCarlo drives
 * it: TetatAjustement and TvaleursPage copy the page and models first, each draw starts from those
 * copies, and they are put back before the results are written. The draws work directly on the
 * live page, the global models and the callbacks of m, so the copies must be taken before the
 * first draw and every exit from the loop must pass through the restoring step. RecalculeChi2
 * finally measures the kept parameters against the restored data.
 */
#include "graphwindow/montecarlo.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "document/evaluateur.h"
#include "document/textemodele.h"
#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {


bool bruite(TcodeGrandeur i) {
  return IndexGrandeurValide(i) && grandeurs[i] && grandeurs[i]->fonct.bruitPresent;
}
bool incertaine(TcodeGrandeur i) {
  return IndexGrandeurValide(i) && grandeurs[i] && IncertDefinie(*grandeurs[i]);
}

// Everything a fit writes on the page and in the models, kept to be put
// back as it was.
struct TetatAjustement {
  TValeurParam ValeurParam;
  TMatriceParam CovarianceParam{};
  TableauParam incertParam{}, incert95Param{};
  TableauReal X_inter{}, Y_inter{}, sigmaX_inter{}, sigmaY_inter{}, PrecisionModele{}, Chi2{};
  TableauBornes Debut{}, Fin{};
  std::array<TVecteur, MaxModeles + 1> ValeurTheorique;
  TlisteTexte TexteResultatModele;
  bool ParamAjustes = false, ArretIterations = false, ModeleCalcule = false, ModeleErrone = false, chi2Actif = false;
  struct Tmod {
    TcalculStatistiqueResidu ResiduStat;
    double SommeCarreY = 0, sigmaY = 0, chi2Relatif = 0, pValueWald = 0;
    int NbreParamModele = 0, NbrePointsModele = 0, PosErreurModele = 0;
    bool ErreurModele = false;
  };
  std::array<Tmod, MaxModeles + 1> mod;
  std::array<bool, MaxPages + 1> ModeleCalc{};
  std::vector<TligneResultat> resultat;
  std::array<double, MaxParametres + 1> valeurCourante{};

  void garde(const Tpage& p, const Tmodelisation& m) {
    // The kept side comes first in both directions; here the live side is const, so a copy the
    // wrong way round would not compile.
    champs(*this, p, m, [](auto& garde, const auto& vivant) { garde = vivant; });
  }

  void remet(Tpage& p, Tmodelisation& m) const {
    champs(*this, p, m, [](const auto& garde, auto& vivant) {
      // Arrays of values go through remetVecteur to keep their storage when the size allows; the
      // other types are simply assigned.
      if constexpr (std::is_same_v<std::decay_t<decltype(vivant)>, TVecteur>) remetVecteur(vivant, garde);
      else vivant = garde;
    });
  }

  // The one list of the fields, for both ways: copie(kept, live) copies the
  // live field into the kept one (garde), or back (remet).
  template <class Etat, class Page, class Modelisation, class Copie>
  static void champs(Etat& e, Page& p, Modelisation& m, Copie copie) {
    copie(e.ValeurParam, p.ValeurParam);
    copie(e.CovarianceParam, p.CovarianceParam);
    copie(e.incertParam, p.incertParam);
    copie(e.incert95Param, p.incert95Param);
    copie(e.X_inter, p.X_inter);
    copie(e.Y_inter, p.Y_inter);
    copie(e.sigmaX_inter, p.sigmaX_inter);
    copie(e.sigmaY_inter, p.sigmaY_inter);
    copie(e.PrecisionModele, p.PrecisionModele);
    copie(e.Chi2, p.Chi2);
    copie(e.Debut, p.Debut);
    copie(e.Fin, p.Fin);
    for (std::size_t k = 0; k < e.ValeurTheorique.size(); ++k) copie(e.ValeurTheorique[k], p.ValeurTheorique[k]);
    copie(e.TexteResultatModele, p.TexteResultatModele);
    copie(e.ParamAjustes, p.ParamAjustes);
    copie(e.ArretIterations, p.ArretIterations);
    copie(e.ModeleCalcule, p.ModeleCalcule);
    copie(e.ModeleErrone, p.ModeleErrone);
    copie(e.chi2Actif, p.chi2Actif);
    for (int k = 1; k <= MaxModeles; ++k) {
      Tmodele* mo = modeles[static_cast<std::size_t>(k)];
      // A missing model is passed over both ways, so the set of models must be the same when
      // keeping and when putting back.
      if (!mo) continue;
      auto& t = e.mod[static_cast<std::size_t>(k)];
      copie(t.ResiduStat, mo->ResiduStat);
      copie(t.SommeCarreY, mo->SommeCarreY);
      copie(t.sigmaY, mo->sigmaY);
      copie(t.chi2Relatif, mo->chi2Relatif);
      copie(t.pValueWald, mo->pValueWald);
      copie(t.NbreParamModele, mo->NbreParamModele);
      copie(t.NbrePointsModele, mo->NbrePointsModele);
      copie(t.PosErreurModele, mo->PosErreurModele);
      copie(t.ErreurModele, mo->ErreurModele);
    }
    copie(e.ModeleCalc, m.ModeleCalc);
    copie(e.resultat, m.resultat);
    // The parameter values held by the global quantities are kept as well as those of the page.
    // The count is read at each call, so it must not change between garde and remet.
    for (int k = 1; k <= std::min(NbreParametres[ParamNormal], MaxParametres); ++k)
      if (Tgrandeur* g = parametres[rangParam(ParamNormal)][k])
        copie(e.valeurCourante[static_cast<std::size_t>(k)], g->valeurCourante);
  }

  // Same size: copied in place, so that curves reading the array keep it.
  static void remetVecteur(TVecteur& dest, const TVecteur& source) {
    if (dest.size() == source.size())
      std::copy(source.begin(), source.end(), dest.begin());
    else
      dest = source;
  }
};

// The values and uncertainties of every quantity of the page.
struct TvaleursPage {
  std::array<TVecteur, NbreSlots> valeurs, incert;
  TableauGrandeur ValeurConst{}, IncertConst{};
  int n = 0;
  void garde(const Tpage& p) {
    // NbreGrandeurs is read again by remet, which relies on the quantities being the same as when
    // they were kept.
    for (int i = 0; i < NbreGrandeurs && i < NbreSlots; ++i) {
      valeurs[static_cast<std::size_t>(i)] = p.ValeurVar[static_cast<std::size_t>(i)];
      incert[static_cast<std::size_t>(i)] = p.IncertVar[static_cast<std::size_t>(i)];
    }
    ValeurConst = p.ValeurConst;
    IncertConst = p.IncertConst;
    n = p.nmes();
  }
  void remet(Tpage& p) const {
    for (int i = 0; i < NbreGrandeurs && i < NbreSlots; ++i) {
      TetatAjustement::remetVecteur(p.ValeurVar[static_cast<std::size_t>(i)], valeurs[static_cast<std::size_t>(i)]);
      TetatAjustement::remetVecteur(p.IncertVar[static_cast<std::size_t>(i)], incert[static_cast<std::size_t>(i)]);
    }
    p.ValeurConst = ValeurConst;
    p.IncertConst = IncertConst;
    p.setNmes(n);
  }
};

// Compares addresses without ever reading through p, so it can be asked about a page that has
// since been deleted.
bool pageDuDocument(const Tpage* p) {
  for (int j = 1; j <= NbrePages; ++j)
    if (pages[static_cast<std::size_t>(j)] == p) return true;
  return false;
}

// The flags alone are not enough: one infinite or NaN parameter also makes the fit a failure,
// which keeps such values out of the means. Parameters are numbered from 1.
bool ajustementReussi(const Tpage& p, int nbreParam) {
  if (!p.ModeleCalcule || p.ModeleErrone) return false;
  for (int k = 1; k <= nbreParam; ++k)
    if (!std::isfinite(p.ValeurParam[ParamNormal][k])) return false;
  return true;
}

}  // namespace

bool MonteCarloPossible() {
  if (NbreModele < 1) return false;
  // Each existing model needs an uncertainty or a noise on its Y or its X; a single model without
  // either refuses the whole run.
  for (int k = 1; k <= std::min(NbreModele, MaxModeles); ++k) {
    const Tmodele* mo = modeles[static_cast<std::size_t>(k)];
    if (!mo) continue;
    if (!(incertaine(mo->indexY) || bruite(mo->indexY) || incertaine(mo->indexX) || bruite(mo->indexX)))
      return false;
  }
  return true;
}

// Marsaglia's polar method: a point drawn inside the unit circle gives two independent normal
// values, one returned and the other held in reserve_ for the next call. With u = v = 0.5, s is
// 0.5 and f about 1.665, so both values are about 0.833.
double TtirageNormal::normal() {
  if (avecReserve_) {
    avecReserve_ = false;
    return reserve_;
  }
  // 53 random bits to a value in (-1, 1).
  auto uniforme = [this] {
    // The shift leaves 53 bits, scaled to 0..2 and then lowered by 1. The end -1 can come out, but
    // it makes s at least 1 and is drawn again.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-52 - 1.0;
  };
  double u, v, s;
  do {
    u = uniforme();
    v = uniforme();
    // Points outside the circle would spoil the distribution, and s = 0 would give a logarithm of
    // zero and a division by zero.
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  reserve_ = v * f;
  avecReserve_ = true;
  return u * f;
}

TresultatMonteCarlo MonteCarlo(Tmodelisation& m, int nbre, std::uint64_t graine,
                               const std::function<bool(int, int)>& progression) {
  TresultatMonteCarlo r;
  Tpage* page = PageCouranteOuRien();
  // Refuses before anything is touched, including when a fit or another run is active on m, since
  // both would share the same page and models.
  if (!page || nbre < 1 || m.AjustementEnCours() || m.MonteCarloActif || NbreModele < 1) {
    r.refuse = true;
    return r;
  }
  // 1. Every model needs a source of spread.
  if (!MonteCarloPossible()) {
    AfficheErreur(messageIncertitudesNonDefinies);
    r.refuse = true;
    return r;
  }
  // The user's fit first, when the page has none.
  if (!page->ModeleCalcule || page->ModeleErrone) {
    m.Modelise(true);
    if (!ajustementReussi(*page, NbreParametres[ParamNormal])) {
      r.refuse = true;
      return r;
    }
  }
  const int np = std::min(NbreParametres[ParamNormal], MaxParametres);
  const int n = page->nmes();

  // Kept after the user's fit, so that what is put back includes that fit.
  TetatAjustement etat;
  etat.garde(*page, m);
  TvaleursPage valeurs;
  valeurs.garde(*page);
  // Experimental variables drawn within their uncertainty.
  std::vector<std::pair<int, TVecteur>> tirees;
  // With bruitUtilise, tirees stays empty and no variable is drawn in the loop; the seeded
  // generator is used to initialise the general random source instead.
  const bool parBruit = bruitUtilise;
  if (!parBruit)
    for (int k = 0; k < NbreVariabExp; ++k) {
      const int i = indexVariabExp[static_cast<std::size_t>(k)];
      if (!incertaine(static_cast<TcodeGrandeur>(i)) || !page->incertitude(i)) continue;
      TVecteur u(static_cast<std::size_t>(n));
      for (int j = 0; j < n; ++j) {
        // The uncertainties are read once, before any draw, so that the spread does not follow the
        // redrawn values. A point with no finite uncertainty gets 0 and keeps its measured value
        // in every draw.
        const double s = page->incertPoint(i, j);
        u[static_cast<std::size_t>(j)] = std::isfinite(s) ? s : 0.0;
      }
      tirees.emplace_back(i, std::move(u));
    }
  TtirageNormal tirage(graine);
  if (parBruit) InitialiseHasard(tirage.brut());

  // 2. The draws run without display nor messages.
  m.MonteCarloActif = true;
  auto erreurGardee = std::move(m.rappels.erreur);
  auto iterationGardee = std::move(m.rappels.iteration);
  auto progressionGardee = std::move(m.rappels.progression);  // the run shows its own
  int messages = 0;
  // The callback refers to a local variable, so it must be out of m before this function returns;
  // the original is moved back after the loop.
  m.rappels.erreur = [&messages](const std::string&, int) { ++messages; };
  m.rappels.iteration = nullptr;
  m.rappels.progression = nullptr;

  // Index 0 is left empty so that parameters keep their numbers from 1 to np.
  std::vector<std::vector<double>> donnees(static_cast<std::size_t>(np) + 1);
  for (int k = 0; k < nbre; ++k) {
    // Called before each draw with the number already done; a false answer stops the run. The
    // break, unlike a return, still leads to the restoring step.
    if (progression && !progression(k, nbre)) {
      r.interrompu = true;
      break;
    }
    // The page may not change under the run (the window refuses it; a
    // document closed meanwhile ends it).
    if (PageCouranteOuRien() != page || page->nmes() != n) {
      r.interrompu = true;
      break;
    }
    // Each draw starts again from the measured values; otherwise the deviations would add up from
    // one draw to the next. A value of 2.00 with uncertainty 0.05 and a normal draw of -1.2
    // becomes 1.94.
    valeurs.remet(*page);
    for (const auto& [i, u] : tirees) {
      TVecteur& v = page->ValeurVar[static_cast<std::size_t>(i)];
      const TVecteur& v0 = valeurs.valeurs[static_cast<std::size_t>(i)];
      for (int j = 0; j < n; ++j)
        v[static_cast<std::size_t>(j)] = v0[static_cast<std::size_t>(j)] + u[static_cast<std::size_t>(j)] * tirage.normal();
    }
    // Comes after the variables are redrawn and before the fit, so that calculated quantities
    // follow the new values.
    RecalculP(*page);
    // Each draw starts from the user's fit.
    page->ValeurParam = etat.ValeurParam;
    m.Modelise(true);
    ++r.tirages;
    // A failed fit counts as a draw but adds no value for any parameter, so all the lists keep the
    // same length, tirages - echecs.
    if (!ajustementReussi(*page, np)) {
      ++r.echecs;
      continue;
    }
    for (int j = 1; j <= np; ++j)
      donnees[static_cast<std::size_t>(j)].push_back(page->ValeurParam[ParamNormal][j]);
  }
  if (!r.interrompu && progression) progression(nbre, nbre);

  // 3. The page as it was (even when another page became current meanwhile).
  if (pageDuDocument(page)) {
    valeurs.remet(*page);
    etat.remet(*page, m);
    if (PageCouranteOuRien() == page) page->AffecteConstParam(true);
  }
  // Put back whether or not the page still exists, and before the final adjustment, which
  // therefore runs with the usual callbacks.
  m.rappels.erreur = std::move(erreurGardee);
  m.rappels.iteration = std::move(iterationGardee);
  m.rappels.progression = std::move(progressionGardee);
  m.MonteCarloActif = false;
  // Also catches a page changed after the last draw: the code below writes to page and must not do
  // so unless it is the current one. The caller then gets no means.
  if (r.interrompu || PageCouranteOuRien() != page) {
    r.interrompu = true;
    return r;
  }

  // 4. The spread of each parameter.
  r.moyenne.assign(static_cast<std::size_t>(np) + 1, NaN);
  r.sigma.assign(static_cast<std::size_t>(np) + 1, NaN);
  for (int j = 1; j <= np; ++j) {
    const std::vector<double>& d = donnees[static_cast<std::size_t>(j)];
    if (d.size() < 2) continue;
    double somme = 0;
    for (double x : d) somme += x;
    const double moy = somme / static_cast<double>(d.size());
    double carres = 0;
    for (double x : d) carres += (x - moy) * (x - moy);
    r.moyenne[static_cast<std::size_t>(j)] = moy;
    // Divides by the count less one, as the mean comes from the same values: 1.9, 2.0 and 2.1 have
    // mean 2.0 and squares summing to 0.02, hence sqrt(0.02 / 2) = 0.1.
    r.sigma[static_cast<std::size_t>(j)] = std::sqrt(carres / static_cast<double>(d.size() - 1));
  }
  // The page takes the means of the draws as its parameters, with their
  // standard deviations as uncertainties, and the model values at those
  // parameters (the curve drawn is the one of the values shown).
  const int reussis = r.tirages - r.echecs;
  if (reussis >= 2) {
    for (int j = 1; j <= np; ++j) {
      const std::size_t js = static_cast<std::size_t>(j);
      if (!std::isfinite(r.moyenne[js])) continue;
      page->ValeurParam[ParamNormal][j] = r.moyenne[js];
    }
    // The flag is held across AjusteGlobal, so that passing from the fitted values to the means
    // leaves it as the user's fit had it.
    const bool ajustes = page->ParamAjustes;
    m.AjusteGlobal(false);
    if (!page->ModeleCalcule || page->ModeleErrone) {
      // The means give no model: the user's fit stays.
      etat.remet(*page, m);
    } else {
      page->ParamAjustes = ajustes;
    }
    page->AffecteConstParam(true);
    // Written last because putting the state back also rewrites incertParam. The deviations are
    // therefore recorded even when the means gave no model and the user's fit stays.
    for (int j = 1; j <= np; ++j) page->incertParam[j] = r.sigma[static_cast<std::size_t>(j)];
  }
  // The results panel holds this run's lines alone.
  m.resultat.clear();
  m.resultat.push_back({"Méthode de Monte-Carlo", couleurNoire, {}});
  m.resultat.push_back({std::to_string(r.tirages) + " itérations", couleurNoire, {}});
  if (r.echecs > 0)
    m.resultat.push_back({std::to_string(r.echecs) + " tirages sans ajustement, écartés", couleurRouge, {}});
  // With fewer than two successful fits the page keeps the user's fit and uncertainties; the panel
  // just says why there is no result.
  if (reussis < 2) {
    m.resultat.push_back({"Trop peu de tirages ajustés", couleurRouge, {}});
    return r;
  }
  m.resultat.push_back({"Valeur et incertitude-type", couleurNoire, {}});
  for (int j = 1; j <= np; ++j) m.resultat.push_back({page->ParamEtPrec(j, true), couleurNoire, {}});
  // The chi-square of the parameters kept.
  if (page->chi2Actif)
    for (int k = 1; k <= std::min(NbreModele, MaxModeles); ++k) {
      Tmodele* mo = modeles[static_cast<std::size_t>(k)];
      double chi2 = 0;
      // The point count is tested before the chi-square is computed, which also protects the
      // division below. A model that fails sets erreurParam and gets no line, and the others still
      // go on.
      if (!mo || mo->NbrePointsModele < 1 || !RecalculeChi2(k, chi2)) {
        m.erreurParam = true;
        continue;
      }
      page->Chi2[k] = chi2;
      mo->chi2Relatif = chi2 / mo->NbrePointsModele;
      m.resultat.push_back({"Chi2/(N-p)=" + FormatChiffres(mo->chi2Relatif, 3), couleurNoire, {}});
    }
  return r;
}

// Sums, over the active points of model m, the squared gap between model and measurement divided
// by its variance, the uncertainty on X being carried over to Y through the slope. With a gap of
// 0.3, sy = 0.1, sx = 0.05 and a slope of 2, the variance is 0.01 + 0.01 and the point adds 0.09 /
// 0.02 = 4.5. On failure chi2 is left as the caller had it.
bool RecalculeChi2(int m, double& chi2) {
  Tpage* page = PageCouranteOuRien();
  if (!page || m < 1 || m > std::min(NbreModele, MaxModeles) || !modeles[static_cast<std::size_t>(m)])
    return false;
  const Tmodele& mo = *modeles[static_cast<std::size_t>(m)];
  if (!mo.calcul || !IndexGrandeurValide(mo.indexY)) return false;
  const bool avecX = IndexGrandeurValide(mo.indexX);
  const double coeffY = UniteSI ? grandeurs[mo.indexY]->coeffSI : 1.0;
  const double coeffX = (UniteSI && avecX) ? grandeurs[mo.indexX]->coeffSI : 1.0;
  page->AffecteConstParam(true);
  double somme = 0;
  try {
    // Fin is included in the range, and both ends are held within the points the page really has.
    for (int i = std::max(page->Debut[m], 0); i <= page->Fin[m] && i < page->nmes(); ++i) {
      if (!page->getPointActif(i) || (mo.ErreurModele && i == mo.PosErreurModele)) continue;
      // CalculElement takes no point number, so the row has to be set first for the model and its
      // slope to be evaluated at point i.
      AffecteLigne(i);
      const double y = CalculElement(mo.calcul);
      const double mesure = page->ValeurVar[static_cast<std::size_t>(mo.indexY)][static_cast<std::size_t>(i)];
      const double r = y - (UniteSI ? mesure * mo.CoeffSI : mesure);
      double sy = page->incertPoint(mo.indexY, i);
      // An undefined uncertainty counts as zero, so the other axis alone can provide the variance.
      sy = std::isnan(sy) ? 0.0 : sy * coeffY;
      double sx = avecX ? page->incertPoint(mo.indexX, i) : NaN;
      sx = std::isnan(sx) ? 0.0 : sx;
      if (sx != 0) {
        double pente = 0;
        // With no slope expression, or a slope that is not finite, the uncertainty on X adds
        // nothing.
        if (mo.fchi2) {
          pente = CalculElement(mo.fchi2);
          if (!std::isfinite(pente)) pente = 0;
        }
        sx *= pente * coeffX;
      }
      const double d = sy * sy + sx * sx;
      // Written as a negation so that a NaN variance is caught along with zero. One such point
      // gives up the whole sum rather than being left out.
      if (!(d > 0) || !std::isfinite(r)) return false;
      somme += r * r / d;
    }
  } catch (const std::exception&) {
    // An expression that cannot be evaluated at some point ends the same way as a point without
    // variance: no partial sum reaches the caller.
    return false;
  }
  chi2 = somme;
  return true;
}
