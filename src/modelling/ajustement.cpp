// The least-squares fit of the models of the current page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

#include "computation/recalcul.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "modelling/evaluationajustement.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/fmath.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Relative change of the sum below which a fit has converged, and the level
// (relative to the sum of y²) below which a sum is rounding noise.
constexpr double ToleranceConvergence = 1e-12;
constexpr double NiveauArrondi = 1e-24;
// Decrease of the sum predicted for a Gauss-Newton step (relative) below
// which the accepted values are taken as the minimum without another
// evaluation.
constexpr double ToleranceDecroissance = 1e-16;
// Relative change of every parameter below which, with the sum's, a fit
// has converged.
constexpr double ToleranceParametres = 1e-9;
// Change of a parameter, as a fraction of its standard uncertainty, below
// which it has settled: an ill-determined parameter (one tied to others,
// along a flat valley) goes on moving by rounding from one step to the
// next once the sum has settled, far beyond ToleranceParametres of its
// value but far within its uncertainty.
constexpr double FractionIncertitude = 1e-5;
// Decrease of the sum still predicted by a Gauss-Newton step at the end of
// a fit, in squared standard uncertainties, above which the fit ended far
// from a minimum (the remaining step is larger than the uncertainties).
constexpr double ToleranceMinimum = 1;
// A step that raises the sum by more than this (relative) is worse.
constexpr double ToleranceHausse = 1e-7;
// A pivot of the scaled normal matrix below this: parameter undetermined.
constexpr double PivotMinimal = 1e-13;
constexpr int MaxDemiPas = 6;
// Levenberg-Marquardt damping: start, bounds, and factors on failure and
// on success. Below LambdaMin the step is left undamped (Gauss-Newton's,
// halved when too long), so that the last iterations converge as fast as
// Gauss-Newton's. Raising by 2 and lowering by 3 reaches the minimum from
// starts where factors of 10 run out of iterations (NIST Misra1a, BoxBOD,
// first start).
constexpr double LambdaDepart = 0.001, LambdaMin = 0.0001, LambdaMax = 10000;
constexpr double LambdaHausse = 2, LambdaBaisse = 3;

double lit(const TVecteur& v, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
}

double coeffParam(int k) {
  const Tgrandeur* p = parametres[rangParam(ParamNormal)][k];
  return (UniteSI && p) ? p->coeffSI : 1.0;
}

}  // namespace

// ---- Working state of one fit -----------------------------------------------------------

struct Tmodelisation::Tajustement {
  Tmodelisation& M;
  Tpage& page;
  bool global;
  int premier, dernier;
  int p;
  std::array<bool, MaxParametres + 1> bouge{};
  std::array<double, MaxModeles + 1> S{}, prevS{}, prevChi2{}, w{};
  std::array<int, MaxModeles + 1> nPoints{};  // active points of each range
  std::array<double, MaxParametres + 1> g{}, delta{};
  std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> A{}, Ainv{};
  std::array<bool, MaxParametres + 1> indetermine{};
  double lambda = 0;
  TmatriceSensibilite& D;
  TableauParam depart{}, accepte{};
  bool pire = false, converge = false;
  bool avecDeriveesDerniere = false;
  bool arret = false;
  // Function models: the model, its derivatives and dy/dx evaluated
  // together by blocks of rows.
  std::array<TevaluationAjustement, MaxModeles + 1> evaluations;
  std::array<bool, MaxModeles + 1> evaluationEssayee{};
  // Active points of each model's range (from Debut), as the last
  // evaluation of a function model found them (frais until its sums are
  // made), and the points taken in the sums.
  std::array<std::vector<char>, MaxModeles + 1> actifs;
  std::array<bool, MaxModeles + 1> actifsFrais{};
  std::vector<char> pris;

  Tajustement(Tmodelisation& m, Tpage& pg, int n)
      : M(m), page(pg), global(n == 0), premier(n == 0 ? 1 : n),
        dernier(n == 0 ? std::min(NbreModele, MaxModeles) : n), D(m.sensibilites_) {
    p = std::min(NbreParametres[ParamNormal], MaxParametres);
    for (int k = 1; k <= p; ++k) {
      const TcodeGrandeur slot = IndexParam(ParamNormal, k);
      for (int m2 = premier; m2 <= dernier; ++m2) bouge[k] = bouge[k] || modeles[m2]->depend.test(slot);
      if (global) bouge[k] = true;
    }
  }

  Tmodele& modele(int m) { return *modeles[m]; }
  bool systeme() const { return global && M.IsModeleSysteme; }

  bool pointActif(int m, int j) {
    if (!page.getPointActif(j)) return false;
    const Tmodele& mo = modele(m);
    if (mo.indexY < NbreSlots && !std::isfinite(lit(page.ValeurVar[mo.indexY], j))) return false;
    if (IndexGrandeurValide(mo.indexX) && !std::isfinite(lit(page.ValeurVar[mo.indexX], j)))
      return false;
    return true;
  }
  double y(int m, int j) {
    const Tmodele& mo = modele(m);
    return mo.indexY < NbreSlots ? lit(page.ValeurVar[mo.indexY], j) : NaN;
  }

  // ---- Preparation ----
  bool init() {
    page.chi2Actif = AvecChi2;
    bool chi2Refuse = false;
    auto refuse = [&] {
      M.erreur(messageNombreValeurs, aideDonneesRefusees);
      return false;
    };
    if (!global && (page.Fin[premier] < 0 || page.Debut[premier] < 0)) return refuse();
    if (page.nmes() < 3) return refuse();
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (page.Fin[m] < 0 || page.Debut[m] < 0) return refuse();
      if (page.Fin[m] < page.Debut[m]) std::swap(page.Fin[m], page.Debut[m]);
      if (page.Fin[m] > page.nmes() - 1) page.Fin[m] = page.nmes() - 1;
      int N = page.Fin[m] - page.Debut[m] + 1;
      if (N < mo.NbreParamModele) return refuse();
      N -= mo.NbreParamModele;
      if (N == 0) N = 1;
      double somme = 0;
      bool nonNul = false;
      for (int j = page.Debut[m]; j <= page.Fin[m]; ++j) {
        if (pointActif(m, j)) {
          somme += y(m, j) * y(m, j);
          nonNul = nonNul || y(m, j) != 0;
        } else {
          --N;
        }
      }
      if (N < 1) return refuse();
      // Data all zero: nothing to fit (the parameters would only fit the
      // rounding of the model).
      if (m == premier && !nonNul) {
        M.erreur(messageDonneesNulles, aideDonneesRefusees);
        return false;
      }
      mo.NbrePointsModele = N;
      nPoints[m] = N + mo.NbreParamModele;
      const Tgrandeur* gy = mo.indexY < NbreSlots ? grandeurs[mo.indexY] : nullptr;
      if (UniteSI && gy && gy->fonct.genreC == g_experimentale) {
        mo.CoeffSI = gy->coeffSI;
        somme *= mo.CoeffSI * mo.CoeffSI;
      } else {
        mo.CoeffSI = 1;
      }
      mo.SommeCarreY = somme;
      if (global) mo.sigmaY = NaN;
      prevS[m] = NaN;
      prevChi2[m] = NaN;
      if (!mo.chi2Permis()) {
        chi2Refuse = chi2Refuse || page.chi2Actif;
        page.chi2Actif = false;
      }
    }
    if (page.chi2Actif) {
      w.fill(1);
    } else {
      if (AvecChi2 && chi2Refuse) {
        AvecChi2 = false;
        if (M.rappels.chi2Refuse) M.rappels.chi2Refuse();
      }
      for (int m = premier; m <= dernier; ++m) {
        const double s1 = modele(premier).SommeCarreY, sm = modele(m).SommeCarreY;
        w[m] = (s1 > 0 && sm > 0 && std::isfinite(s1 / sm)) ? s1 / sm : 1.0;
      }
    }
    for (int k = 1; k <= MaxParametres; ++k)
      if (k > p || bouge[k]) {
        page.incertParam[k] = NaN;
        page.incert95Param[k] = NaN;
      }
    for (int m = premier; m <= dernier; ++m)
      M.ValeurDeriveeX[m].resize(static_cast<std::size_t>(page.NmesMax) + 1, 0.0);
    return true;
  }

  // ---- Evaluation ----
  void calculFonction(int m, bool avecDerivees) {
    Tmodele& mo = modele(m);
    TVecteur& theo = page.valeurTheoriqueEcrite(m);
    TVecteur& dx = M.ValeurDeriveeX[m];
    const bool equation = mo.genreC == g_equation;
    const bool avecFchi2 = page.chi2Actif && mo.fchi2 && IndexGrandeurValide(mo.indexX) &&
                           !page.IncertVar[mo.indexX].empty();
    // The values of point j (valeur(0) the model, valeur(k) its derivative
    // with respect to parameter k, valeur(p + 1) dy/dx) written for the
    // fit; the first point that fails is left out, the second one ends the
    // evaluation.
    auto point = [&](int j, auto valeur) {
      const auto i = static_cast<std::size_t>(j);
      try {
        const double v = valeur(0);
        if (!std::isfinite(v)) throw EMathError(messageErreurCalculModele);
        theo[i] = v;
        if (avecDerivees) {
          if (equation && mo.addrY) mo.addrY->valeurCourante = v;
          for (int k = 1; k <= p; ++k) {
            if (!bouge[k]) continue;
            const double d = valeur(k);
            if (!std::isfinite(d)) throw EMathError(messageErreurCalculModele);
            D[m][k][i] = d;
          }
        }
        const double vx = avecFchi2 ? valeur(p + 1) : 0.0;
        dx[i] = std::isfinite(vx) ? vx : 0.0;
      } catch (const std::exception& e) {
        if (mo.ErreurModele) throw EMathError(e.what());
        mo.ErreurModele = true;
        mo.PosErreurModele = j;
        messageErreurCalcul = e.what();
      }
    };
    auto ligne = [&](int j) {
      AffecteLigne(j);
      point(j, [&](int t) {
        if (t == 0) return CalculElement(mo.calcul);
        if (t > p) return CalculElement(mo.fchi2);
        const Telement* d = M.derf.dfdp[m][t];
        return d ? CalculElement(d) : 0.0;
      });
    };
    TevaluationAjustement& blocs = evaluations[m];
    if (!equation && !evaluationEssayee[m] && TevaluationAjustement::ParBlocs()) {
      evaluationEssayee[m] = true;
      std::vector<const Telement*> t = {mo.calcul};
      for (int k = 1; k <= p; ++k) {
        const Telement* d = M.derf.dfdp[m][k];
        t.push_back(bouge[k] ? (d ? d : elementZero) : nullptr);
      }
      t.push_back(mo.fchi2);
      blocs.construit(t);
    }
    if (!blocs.construit()) {
      for (int j = page.Debut[m]; j <= page.Fin[m]; ++j)
        if (pointActif(m, j)) ligne(j);
      return;
    }
    // By blocks of rows; a block whose values are all finite is written
    // as it stands.
    actifsFrais[m] = false;
    std::vector<char>& act = actifs[m];
    act.resize(static_cast<std::size_t>(std::max(page.Fin[m] - page.Debut[m] + 1, 0)));
    for (int j = page.Debut[m]; j <= page.Fin[m]; ++j)
      act[static_cast<std::size_t>(j - page.Debut[m])] = pointActif(m, j);
    blocs.prepare();
    std::uint32_t arbres = 1;
    for (int k = 1; k <= p; ++k)
      if (avecDerivees && bouge[k]) arbres |= std::uint32_t{1} << k;
    if (avecFchi2) arbres |= std::uint32_t{1} << (p + 1);
    for (int debut = page.Debut[m]; debut <= page.Fin[m]; debut += TailleBlocLignes) {
      const int n = std::min(TailleBlocLignes, page.Fin[m] - debut + 1);
      bool fait = true;
      try {
        blocs.calcule(debut, n, arbres);
      } catch (...) {
        fait = false;
      }
      if (!fait) {
        // A row raised: each row alone, as the evaluator gives it.
        for (int j = debut; j < debut + n; ++j)
          if (pointActif(m, j)) ligne(j);
        continue;
      }
      bool finis = blocs.finis(0);
      for (int k = 1; k <= p && finis; ++k)
        if (arbres & (std::uint32_t{1} << k)) finis = blocs.finis(k);
      const char* actif = act.data() + (debut - page.Debut[m]);
      const bool tous = std::find(actif, actif + n, 0) == actif + n;
      int dernier = debut + n - 1;
      while (dernier >= debut && !actif[dernier - debut]) --dernier;
      if (!finis) {
        for (int r = 0; r < n; ++r)
          if (actif[r]) point(debut + r, [&](int t) { return blocs.valeurs(t)[r]; });
      } else {
        auto copie = [&](const double* source, double* dest) {
          if (tous)
            std::copy_n(source, n, dest);
          else
            for (int r = 0; r < n; ++r) dest[r] = actif[r] ? source[r] : dest[r];
        };
        copie(blocs.valeurs(0), theo.data() + debut);
        if (avecDerivees)
          for (int k = 1; k <= p; ++k)
            if (bouge[k]) copie(blocs.valeurs(k), D[m][k].data() + debut);
        const double* vx = blocs.valeurs(p + 1);
        double* dxj = dx.data() + debut;
        if (!avecFchi2 && tous)
          std::fill_n(dxj, n, 0.0);
        else
          for (int r = 0; r < n; ++r) {
            const double v = (avecFchi2 && std::isfinite(vx[r])) ? vx[r] : 0.0;
            dxj[r] = actif[r] ? v : dxj[r];
          }
      }
      if (dernier >= debut) AffecteLigne(dernier);
    }
    actifsFrais[m] = true;
  }

  void calculDiff(int a, int b, int ordre, bool avecDerivees) {
    if (a != b && b > 1)
      for (int m = a + 1; m <= b; ++m) {
        page.Debut[m] = page.Debut[a];
        page.Fin[m] = page.Fin[a];
      }
    for (int m = a; m <= b; ++m) {
      if (ordre == 2 && modele(m).indexYp < NbreSlots) page.GenereLisseP(modele(m).indexYp);
      TVecteur& dx = M.ValeurDeriveeX[m];
      dx.resize(static_cast<std::size_t>(page.NmesMax) + 1);
      std::fill(dx.begin(), dx.end(), 0.0);
    }
    if (ordre == 1)
      IntegreDiff1(page, a, b, avecDerivees ? &M.derf : nullptr, avecDerivees ? &D : nullptr);
    else
      IntegreDiff2(page, a, b, avecDerivees ? &M.derf : nullptr, avecDerivees ? &D : nullptr);
  }

  void evalue(int a, int b, bool avecDerivees) {
    switch (modele(a).genreC) {
      case g_diff1: calculDiff(a, b, 1, avecDerivees); break;
      case g_diff2: calculDiff(a, b, 2, avecDerivees); break;
      default:
        for (int m = a; m <= b; ++m) calculFonction(m, avecDerivees);
    }
  }

  void sommeEcarts(bool avecDerivees) {
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      const TVecteur& theo = page.ValeurTheorique[m];
      const TVecteur* uy = mo.indexY < NbreSlots ? &page.IncertVar[mo.indexY] : nullptr;
      const TVecteur* ux = IndexGrandeurValide(mo.indexX) ? &page.IncertVar[mo.indexX] : nullptr;
      const Tgrandeur* gy = mo.indexY < NbreSlots ? grandeurs[mo.indexY] : nullptr;
      const Tgrandeur* gx = IndexGrandeurValide(mo.indexX) ? grandeurs[mo.indexX] : nullptr;
      const double cy = (UniteSI && gy) ? gy->coeffSI : 1.0;
      const double cx = (UniteSI && gx) ? gx->coeffSI : 1.0;
      const TVecteur& dx = M.ValeurDeriveeX[m];
      // The sums of this model in registers (the same additions in the
      // same order), over the derivatives of the parameters moved.
      std::array<int, MaxParametres> idx{};
      std::array<const double*, MaxParametres> dp{};
      int q = 0;
      for (int k = 1; k <= p; ++k)
        if (bouge[k]) {
          idx[static_cast<std::size_t>(q)] = k;
          if (avecDerivees) dp[static_cast<std::size_t>(q)] = D[m][k].data();
          ++q;
        }
      std::array<double, MaxParametres> gl{};
      std::array<std::array<double, MaxParametres>, MaxParametres> Al{};
      for (int a = 0; a < q; ++a) {
        gl[static_cast<std::size_t>(a)] = g[idx[static_cast<std::size_t>(a)]];
        for (int b = 0; b <= a; ++b)
          Al[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
              A[idx[static_cast<std::size_t>(a)]][idx[static_cast<std::size_t>(b)]];
      }
      // The points taken, then the loop made for a known number of
      // derivatives (Q > 0; 0 for any other number, -1 for none) and
      // without a call, so that the sums stay in registers.
      const int d0 = page.Debut[m], d1 = page.Fin[m];
      const std::size_t nd = static_cast<std::size_t>(std::max(d1 - d0 + 1, 0));
      if (actifsFrais[m] && actifs[m].size() == nd) {
        pris = actifs[m];
      } else {
        pris.resize(nd);
        for (int j = d0; j <= d1; ++j) pris[static_cast<std::size_t>(j - d0)] = pointActif(m, j);
      }
      actifsFrais[m] = false;
      if (mo.ErreurModele && mo.PosErreurModele >= d0 && mo.PosErreurModele <= d1)
        pris[static_cast<std::size_t>(mo.PosErreurModele - d0)] = 0;
      const char* prend = pris.data();
      double somme = S[m], chi2 = page.Chi2[m];
      // Rows read directly: a point taken has a y and a model value.
      const double* yv = mo.indexY < NbreSlots ? page.ValeurVar[mo.indexY].data() : nullptr;
      const double* th = theo.size() > static_cast<std::size_t>(std::max(d1, 0)) ? theo.data() : nullptr;
      const double coeffY = mo.CoeffSI, wm = w[m];
      const bool avecChi2 = page.chi2Actif;
      auto boucle = [&]<int Q>() {
        const int nq = Q > 0 ? Q : Q == 0 ? q : 0;
        auto gb = gl;
        auto Ab = Al;
        double sb = somme, cb = chi2;
        for (int j = d0; j <= d1; ++j) {
          if (!prend[j - d0]) continue;
          const auto i = static_cast<std::size_t>(j);
          const double yj = yv ? yv[i] : NaN;
          const double r = (th ? th[i] : NaN) - yj * coeffY;
          sb += r * r;
          double poids = wm;
          if (avecChi2) {
            double u1 = uy ? lit(*uy, j) : 0;
            if (!std::isfinite(u1)) u1 = 0;
            u1 *= cy;
            double u2 = ux ? lit(*ux, j) * lit(dx, j) : 0;
            if (!std::isfinite(u2)) u2 = 0;
            u2 *= cx;
            const double v = u1 * u1 + u2 * u2;
            if (v > 0) {
              poids = 1 / v;
            } else if (yj != 0) {
              poids = 1e6 / (yj * yj);
            } else {
              poids = 0;
            }
            cb += poids * r * r;
          }
#pragma GCC unroll 10
          for (int a = 0; a < nq; ++a) {
            const double dk = dp[static_cast<std::size_t>(a)][i];
            gb[static_cast<std::size_t>(a)] += poids * r * dk;
#pragma GCC unroll 10
            for (int b = 0; b <= a; ++b)
              Ab[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] +=
                  poids * dp[static_cast<std::size_t>(b)][i] * dk;
          }
        }
        gl = gb;
        Al = Ab;
        somme = sb;
        chi2 = cb;
      };
      switch (avecDerivees ? q : -1) {
        case -1: boucle.template operator()<-1>(); break;
        case 1: boucle.template operator()<1>(); break;
        case 2: boucle.template operator()<2>(); break;
        case 3: boucle.template operator()<3>(); break;
        case 4: boucle.template operator()<4>(); break;
        case 5: boucle.template operator()<5>(); break;
        default: boucle.template operator()<0>(); break;
      }
      S[m] = somme;
      page.Chi2[m] = chi2;
      for (int a = 0; a < q; ++a) {
        g[idx[static_cast<std::size_t>(a)]] = gl[static_cast<std::size_t>(a)];
        for (int b = 0; b <= a; ++b)
          A[idx[static_cast<std::size_t>(a)]][idx[static_cast<std::size_t>(b)]] =
              Al[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      }
    }
  }

  void calculEcarts(bool avecDerivees) {
    page.AffecteConstParam(true);
    page.AffecteVariableP(false);
    M.erreurCalcul = false;
    M.erreurParam = false;
    for (int m = premier; m <= dernier; ++m) {
      S[m] = 0;
      page.Chi2[m] = 0;
      modele(m).ErreurModele = false;
      modele(m).PosErreurModele = -1;
    }
    g.fill(0);
    for (auto& l : A) l.fill(0);
    if (avecDerivees)
      for (int m = premier; m <= dernier; ++m)
        for (int k = 1; k <= p; ++k)
          if (bouge[k] && D[m][k].size() != static_cast<std::size_t>(page.NmesMax) + 1)
            D[m][k].assign(static_cast<std::size_t>(page.NmesMax) + 1, 0.0);
    try {
      if (systeme())
        evalue(premier, dernier, avecDerivees);
      else
        for (int m = premier; m <= dernier; ++m) evalue(m, m, avecDerivees);
    } catch (const std::exception& e) {
      messageErreurCalcul = e.what();
      M.erreurCalcul = true;
    }
    if (!M.erreurCalcul) sommeEcarts(avecDerivees);
    avecDeriveesDerniere = avecDerivees;
    // The tests bear on the whole sum minimised (weighted sums, or the
    // chi-square): in a joint fit one model's sum may rise while the whole
    // falls.
    double total = 0, totalAvant = 0;
    bool arrondi = true;
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      const double N = mo.NbrePointsModele;
      page.PrecisionModele[m] = mo.SommeCarreY > 0 ? std::sqrt(S[m] / mo.SommeCarreY) : NaN;
      arrondi = arrondi && std::max(S[m], prevS[m]) <= NiveauArrondi * mo.SommeCarreY;
      if (page.chi2Actif) {
        mo.chi2Relatif = page.Chi2[m] / N;
        total += page.Chi2[m];
        totalAvant += prevChi2[m];
      } else {
        mo.sigmaY = std::sqrt(S[m] / N);
        total += w[m] * S[m];
        totalAvant += w[m] * prevS[m];
      }
      if (!std::isfinite(S[m])) M.erreurCalcul = true;
    }
    const double d = total - totalAvant;
    pire = d > ToleranceHausse * total && !arrondi;
    converge = std::fabs(d) <= ToleranceConvergence * totalAvant || arrondi;
  }

  // ---- Normal equations ----
  void resoutNormales() {
    // Scaled matrix (unit diagonal), damped, factorised as L.Lt.
    std::array<int, MaxParametres> idx{};
    int q = 0;
    for (int k = 1; k <= p; ++k)
      if (bouge[k]) idx[q++] = k;
    std::array<double, MaxParametres> echelle{};
    std::array<std::array<double, MaxParametres>, MaxParametres> L{};
    std::array<bool, MaxParametres> nul{};
    for (int a = 0; a < q; ++a) {
      const double d = A[idx[a]][idx[a]];
      echelle[a] = (d > 0 && std::isfinite(d)) ? 1 / std::sqrt(d) : 0;
      nul[a] = echelle[a] == 0;
    }
    auto As = [&](int a, int b) {
      const int i = std::max(idx[a], idx[b]), j = std::min(idx[a], idx[b]);
      return A[i][j] * echelle[a] * echelle[b];
    };
    for (int a = 0; a < q; ++a) {
      if (nul[a]) continue;
      double s = (1 + lambda);
      for (int k = 0; k < a; ++k) s -= L[a][k] * L[a][k];
      if (!(s > PivotMinimal * (1 + lambda)) || !std::isfinite(s)) {
        nul[a] = true;
        for (int k = 0; k < q; ++k) L[a][k] = L[k][a] = 0;
        continue;
      }
      L[a][a] = std::sqrt(s);
      for (int b = a + 1; b < q; ++b) {
        double t = As(b, a);
        for (int k = 0; k < a; ++k) t -= L[a][k] * L[b][k];
        L[b][a] = t / L[a][a];
      }
    }
    M.erreurCalcul = false;
    // Inverse, column by column.
    std::array<std::array<double, MaxParametres>, MaxParametres> inv{};
    for (int c = 0; c < q; ++c) {
      std::array<double, MaxParametres> z{};
      for (int a = 0; a < q; ++a) {
        if (nul[a]) continue;
        double t = a == c ? 1 : 0;
        for (int k = 0; k < a; ++k) t -= L[a][k] * z[k];
        z[a] = t / L[a][a];
      }
      for (int a = q - 1; a >= 0; --a) {
        if (nul[a]) {
          z[a] = 0;
          continue;
        }
        double t = z[a];
        for (int k = a + 1; k < q; ++k) t -= L[k][a] * z[k];
        z[a] = t / L[a][a];
      }
      for (int a = 0; a < q; ++a) inv[a][c] = nul[c] ? 0 : z[a];
    }
    for (auto& l : Ainv) l.fill(0);
    for (int a = 0; a < q; ++a)
      for (int b = 0; b < q; ++b) Ainv[idx[a]][idx[b]] = inv[a][b] * echelle[a] * echelle[b];
    for (int a = 0; a < q; ++a) {
      const int i = idx[a];
      indetermine[i] = nul[a];
      // Residual variance of the whole fit: weighted sum over the degrees
      // of freedom left by all the points and the parameters moved.
      int nu = -q;
      double num = 0;
      for (int m = premier; m <= dernier; ++m) {
        nu += nPoints[m];
        num += w[m] * S[m];
      }
      nu = std::max(nu, 1);
      const double s = page.chi2Actif ? 1.0 : std::sqrt(num / nu);
      double u = std::sqrt(Ainv[i][i]) * s / coeffParam(i);
      const double v = page.ValeurParam[ParamNormal][i];
      if (parametreInverse[i]) u *= v * v;
      double d = 0;
      for (int b = 0; b < q; ++b) d -= Ainv[i][idx[b]] * g[idx[b]];
      if (nul[a] || !std::isfinite(u)) {
        page.incertParam[i] = NaN;
        page.incert95Param[i] = NaN;
        d = 0;
      } else {
        page.incertParam[i] = u;
        page.incert95Param[i] = u * StudentT95(nu);
      }
      if (!std::isfinite(d)) d = 0;
      if (std::fabs(d) > ValeurInfinie) M.erreurCalcul = true;
      delta[i] = d / coeffParam(i);
    }
    if (page.chi2Actif)
      for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
          page.CovarianceParam[i][j] = Ainv[i][j] / (coeffParam(i) * coeffParam(j));
  }

  // Parameters at base + f * step (the step acts on the inverse of an
  // inverted parameter).
  void place(const TableauParam& base, double f) {
    for (int i = 1; i <= p; ++i) {
      if (!bouge[i] || indetermine[i]) continue;
      const double v = base[i];
      page.ValeurParam[ParamNormal][i] =
          parametreInverse[i] ? 1 / (1 / v + delta[i] * f) : v + delta[i] * f;
    }
  }

  void retablit(const TableauParam& valeurs) {
    for (int i = 1; i <= p; ++i)
      if (bouge[i]) page.ValeurParam[ParamNormal][i] = valeurs[i];
  }
  void copie(TableauParam& dest) {
    for (int i = 1; i <= p; ++i) dest[i] = page.ValeurParam[ParamNormal][i];
  }

  void erreurCalculBox(int aide) {
    M.erreur(std::string(messageHorsDomaine) + " : " + messageErreurCalcul, aide);
  }

  void debutIteration() {
    for (int m = premier; m <= dernier; ++m) {
      prevS[m] = S[m];
      prevChi2[m] = page.Chi2[m];
    }
  }

  // Decrease of the sum that the linear model predicts for the full step,
  // and the sum at the start of the iteration.
  double decroissancePrevue() {
    double predit = 0;
    for (int i = 1; i <= p; ++i)
      if (bouge[i] && !indetermine[i]) predit -= g[i] * delta[i] * coeffParam(i);
    return predit;
  }
  double sommeAvant() {
    double somme = 0;
    for (int m = premier; m <= dernier; ++m)
      somme += page.chi2Actif ? prevChi2[m] : w[m] * prevS[m];
    return somme;
  }
  // The start is the minimum already (the step would change nothing).
  bool departMinimum() {
    const double somme = sommeAvant();
    return decroissancePrevue() <= ToleranceConvergence * somme || somme == 0;
  }

  void finIterations(int n) { arret = n > MaxIterations; }

  bool gaussNewton() {
    lambda = 0;
    int n = 0;
    do {
      ++n;
      debutIteration();
      resoutNormales();
      if (M.erreurCalcul) {
        erreurCalculBox(aideErreurCalcul);
        retablit(accepte);
        return false;
      }
      const bool minimum = departMinimum();
      // The step would change the sum by less than the tolerance: the
      // accepted values are the minimum, with their derivatives at hand.
      if (n > 1 && decroissancePrevue() <= ToleranceDecroissance * sommeAvant()) {
        converge = true;
        break;
      }
      place(accepte, 1);
      calculEcarts(true);
      if (M.erreurParam) {
        erreurCalculBox(aideErreurCalcul);
        retablit(accepte);
        return false;
      }
      double f = 1;
      int k = 0;
      while ((pire || M.erreurCalcul) && k < MaxDemiPas) {
        ++k;
        f /= 2;
        place(accepte, f);
        calculEcarts(false);
      }
      if (pire && (converge || (n <= 1 && minimum))) {
        retablit(accepte);
        calculEcarts(true);
        pire = false;
        converge = true;
        k = 0;
      }
      if (M.erreurCalcul || M.erreurParam || pire) {
        retablit(accepte);
        if (M.erreurCalcul || M.erreurParam)
          erreurCalculBox(aideDemiPas);
        else if (n <= 1)
          M.erreur(std::string(messageValeursInitiales) + messageEssayerLevenberg, aideDivergence);
        else
          M.erreur(messageDivergence, aideDivergence);
        return false;
      }
      // The sum no longer changes: converged once the parameters no
      // longer move either (in a flat valley the sum settles first).
      converge = converge && parametresStables(accepte);
      copie(accepte);
      if (k > 0 && !converge) {
        ++n;
        calculEcarts(true);
      }
      if (!converge) M.iterationFaite(n);
    } while (n <= MaxIterations && !converge);
    finIterations(n);
    if (!avecDeriveesDerniere) calculEcarts(true);
    resoutNormales();
    return true;
  }

  // What an evaluation with derivatives leaves for the normal equations:
  // Levenberg-Marquardt solves them again with more damping after a failed
  // step instead of evaluating the models again at the same values.
  struct Tetat {
    std::array<double, MaxModeles + 1> S{}, chi2{};
    std::array<double, MaxParametres + 1> g{};
    std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> A{};
  };
  Tetat etat() const {
    Tetat e;
    e.S = S;
    for (int m = premier; m <= dernier; ++m) e.chi2[m] = page.Chi2[m];
    e.g = g;
    e.A = A;
    return e;
  }
  void restaure(const Tetat& e) {
    S = e.S;
    for (int m = premier; m <= dernier; ++m) page.Chi2[m] = e.chi2[m];
    g = e.g;
    A = e.A;
  }

  bool levenberg() {
    lambda = LambdaDepart;
    int n = 0;
    Tetat accepteEtat = etat();
    // The last evaluation was made at the accepted values; the last step
    // left the sum and the parameters as they were.
    bool aJour = true, stable = false;
    // The last accepted step was undamped (a Gauss-Newton step): once it
    // left the sum as it was and moved no parameter beyond a small fraction
    // of its uncertainty, the minimum is reached.
    bool nonAmorti = false;
    do {
      ++n;
      debutIteration();
      if (n > 1) {
        // Converged when the undamped step would no longer change the sum
        // (a damped step is short whatever the distance to the minimum):
        // below the rounding, or below the tolerance once the last step
        // left the sum and the parameters as they were.
        const double l = lambda;
        lambda = 0;
        resoutNormales();
        lambda = l;
        const double reste = decroissancePrevue(), somme = sommeAvant();
        if (reste <= ToleranceDecroissance * somme || decroissanceArrondie(reste) ||
            (stable && (nonAmorti || reste <= ToleranceConvergence * somme))) {
          converge = true;
          break;
        }
      }
      resoutNormales();
      // A step beyond any value fails as a worse one does.
      bool echec = M.erreurCalcul;
      if (!echec) {
        place(accepte, 1);
        calculEcarts(true);
        aJour = false;
        if (M.erreurParam) {
          erreurCalculBox(aideErreurCalcul);
          retablit(depart);
          return false;
        }
        echec = pire || M.erreurCalcul;
        // An undamped step too long along a good direction: shortened as
        // Gauss-Newton does before damping turns the direction (on badly
        // conditioned problems damping alone crawls).
        double f = 1;
        int k = 0;
        while (echec && lambda == 0 && k < MaxDemiPas) {
          ++k;
          f /= 2;
          place(accepte, f);
          calculEcarts(false);
          if (M.erreurParam) {
            erreurCalculBox(aideErreurCalcul);
            retablit(depart);
            return false;
          }
          echec = pire || M.erreurCalcul;
        }
        if (k > 0 && !echec) {
          // Derivatives at the new point: one more evaluation.
          calculEcarts(true);
          ++n;
        }
      }
      if (echec) {
        retablit(accepte);
        restaure(accepteEtat);
        converge = false;
        stable = false;
        nonAmorti = false;
        if (lambda >= LambdaMax) {
          M.erreur(messageDivergence, aideDivergence);
          return false;
        }
        lambda = lambda < LambdaMin ? LambdaMin : lambda * LambdaHausse;
      } else {
        stable = converge && parametresStables(accepte);
        nonAmorti = lambda == 0;
        converge = false;
        copie(accepte);
        accepteEtat = etat();
        aJour = true;
        lambda /= LambdaBaisse;
        if (lambda < LambdaMin) lambda = 0;
      }
      if (!converge) M.iterationFaite(n);
    } while (n <= MaxIterations && !converge);
    finIterations(n);
    if (!aJour) {
      const bool c = converge;
      calculEcarts(true);
      converge = c;
    }
    // Uncertainties from the undamped matrix.
    lambda = 0;
    resoutNormales();
    return true;
  }

  // The weighted sum of the y² of the models fitted: the size of the data.
  double sommeCarresY() {
    double sommeY = 0;
    for (int m = premier; m <= dernier; ++m) sommeY += w[m] * modele(m).SommeCarreY;
    return sommeY;
  }

  // Every parameter has stopped moving: its change is small beside its
  // value, beside its standard uncertainty (as the last normal equations
  // gave it), or its effect on the model is small beside the data. A parameter
  // whose value is zero (exact data, b = 0 in y = a*x+b) moves by rounding
  // from one step to the next and never settles relatively; the model it
  // moves, of rms sqrt(A_ii / n) per unit, shows the change is nothing.
  bool parametresStables(const TableauParam& avant) {
    // The change of the model allowed, in the units of the sum minimised:
    // a millionth of a standard deviation of the points for the chi-square,
    // otherwise ToleranceParametres of the data themselves.
    const double seuil = page.chi2Actif ? 1e-6 : ToleranceParametres * std::sqrt(sommeCarresY());
    for (int i = 1; i <= p; ++i) {
      if (!bouge[i] || indetermine[i]) continue;
      const double a = avant[i], b = page.ValeurParam[ParamNormal][i], d = std::fabs(b - a);
      if (d <= ToleranceParametres * std::max(std::fabs(a), std::fabs(b))) continue;
      const double u = page.incertParam[i];
      if (u > 0 && std::isfinite(u) && d <= FractionIncertitude * u) continue;
      const double Aii = A[i][i];
      if (Aii > 0 && std::isfinite(Aii) && d * std::sqrt(Aii) <= seuil) continue;
      return false;
    }
    return true;
  }

  // Residual variance of the sum minimised (1 in chi-square units).
  double variance() const {
    if (page.chi2Actif) return 1;
    int nu = 0;
    double num = 0;
    for (int m = premier; m <= dernier; ++m) {
      nu += nPoints[m];
      num += w[m] * S[m];
    }
    for (int i = 1; i <= p; ++i)
      if (bouge[i]) --nu;
    return num / std::max(nu, 1);
  }

  // Every model has a finite value at every point of its sum.
  bool modelesFinis() {
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (!std::isfinite(S[m])) return false;
      const TVecteur& theo = page.ValeurTheorique[m];
      for (int j = page.Debut[m]; j <= page.Fin[m]; ++j) {
        if (!pointActif(m, j) || (mo.ErreurModele && j == mo.PosErreurModele)) continue;
        if (!std::isfinite(lit(theo, j))) return false;
      }
    }
    return true;
  }

  // The decrease of the sum still predicted is rounding: below the
  // tolerance beside the sum, or (exact data: the sum itself is rounding)
  // beside the sum of the y².
  bool decroissanceArrondie(double reste) {
    double total = 0;
    for (int m = premier; m <= dernier; ++m) total += page.chi2Actif ? page.Chi2[m] : w[m] * S[m];
    return reste <= ToleranceDecroissance * total || (!page.chi2Actif && reste <= NiveauArrondi * sommeCarresY());
  }

  // After the iterations, with the normal equations solved undamped at the
  // values reached: a fit that leaves every parameter it moves
  // undetermined, whose models are not finite on the data, or whose
  // remaining step is larger than the uncertainties is no result. The
  // parameters go back to their start values.

  bool resultatValable() {
    int mobiles = 0, determines = 0;
    for (int i = 1; i <= p; ++i) {
      if (!bouge[i]) continue;
      ++mobiles;
      if (!indetermine[i]) ++determines;
    }
    const char* motif = nullptr;
    const double reste = decroissancePrevue();
    const bool arrondi = decroissanceArrondie(reste);
    if (mobiles > 0 && determines == 0) {
      motif = messageParametresIndetermines;
    } else if (!modelesFinis()) {
      motif = messageModeleNonFini;
    } else if (!arrondi && reste > ToleranceMinimum * variance()) {
      motif = messageMinimumNonAtteint;
    }
    if (!motif) return true;
    retablit(depart);
    for (int i = 1; i <= p; ++i)
      if (bouge[i]) {
        page.incertParam[i] = NaN;
        page.incert95Param[i] = NaN;
      }
    std::string texte = motif;
    if (motif == messageMinimumNonAtteint && !AjustementLevenberg) texte += messageEssayerLevenberg;
    M.erreur(texte, aideDivergence);
    return false;
  }

  bool iteration() {
    if (!(AjustementLevenberg ? levenberg() : gaussNewton()) || !resultatValable()) return false;
    // Stopped at the cap near a minimum: a result, with a warning.
    if (arret && !M.MonteCarloActif) M.erreur(messageArretIterations, aideIterations);
    return true;
  }

  // ---- After the fit ----

  // Values of the function models at the active points of their ranges
  // with the page's parameters; empty for a model of another kind or one
  // that cannot be evaluated.
  std::vector<std::vector<double>> valeursFonctions() {
    std::vector<std::vector<double>> r(static_cast<std::size_t>(dernier) + 1);
    page.AffecteConstParam(true);
    page.AffecteVariableP(false);
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (mo.genreC != g_fonction || !mo.calcul) continue;
      std::vector<double>& v = r[static_cast<std::size_t>(m)];
      try {
        for (int j = page.Debut[m]; j <= page.Fin[m]; ++j) {
          if (!pointActif(m, j) || (mo.ErreurModele && j == mo.PosErreurModele)) continue;
          AffecteLigne(j);
          v.push_back(CalculElement(mo.calcul));
        }
      } catch (const std::exception&) {
        v.clear();
      }
    }
    return r;
  }

  // The same model values, to rounding.
  static bool memesValeurs(const std::vector<std::vector<double>>& a,
                           const std::vector<std::vector<double>>& b) {
    for (std::size_t m = 0; m < a.size(); ++m) {
      if (a[m].size() != b[m].size()) return false;
      double echelle = 0;
      for (double v : a[m]) echelle = std::max(echelle, std::fabs(v));
      for (std::size_t j = 0; j < a[m].size(); ++j)
        if (!(std::fabs(a[m][j] - b[m][j]) <= 1e-7 * echelle)) return false;
    }
    return true;
  }

  // A sinusoid's amplitude made positive, its period or frequency positive
  // and its phase brought into one turn. The sinusoid is found in the
  // model's text: a formula that only looks like one (a squared cosine
  // plus an offset, a phase that is a length) would take another curve
  // from these changes, so a change that moves the function models' values
  // is undone.
  void normaliseSinusoides() {
    const double demiTour = RadianVersAngle(M_PI);
    TableauParam& v = page.ValeurParam[ParamNormal];
    auto valide = [&](int k) { return k >= 1 && k <= p; };
    const std::vector<std::vector<double>> avant = valeursFonctions();
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (!mo.IsSinusoide) continue;
      const int a = mo.Amplitude, ph = mo.Phase, per = mo.PeriodeOuFrequence;
      if (!valide(a) || !valide(ph) || !bouge[a]) continue;
      const TableauParam garde = v;
      if (v[a] < 0) {
        v[a] = -v[a];
        v[ph] += demiTour;
      }
      if (valide(per) && v[per] < 0) {
        v[ph] = mo.IsCosinus ? -v[ph] : demiTour - v[ph];
        v[per] = -v[per];
      }
      v[ph] = ArcTangente2(SinusAngle(v[ph]), CosinusAngle(v[ph]));
      if (!memesValeurs(avant, valeursFonctions())) v = garde;
    }
    page.AffecteConstParam(true);
  }

  void perturbe() {
    TableauParam& v = page.ValeurParam[ParamNormal];
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (mo.IsSinusoide && mo.Amplitude >= 1 && mo.Amplitude <= p && mo.Phase >= 1 &&
          mo.Phase <= p) {
        v[mo.Amplitude] *= TirageRecuit() + 0.5;
        v[mo.Phase] = (2 * TirageRecuit() - 1) * RadianVersAngle(M_PI);
        if (mo.PeriodeOuFrequence >= 1 && mo.PeriodeOuFrequence <= p)
          v[mo.PeriodeOuFrequence] *= TirageRecuit() + 0.5;
      } else {
        for (int k = 1; k <= p; ++k) {
          if (!mo.depend.test(IndexParam(ParamNormal, k))) continue;
          v[k] *= global ? 2 * TirageRecuit() + 0.5 : 0.4 * TirageRecuit() + 0.8;
        }
      }
    }
  }

  void extrapole() {
    if (!page.ModeleCalcule) return;
    const bool extrapole = M.Graphes[1].OptionModele.test(OmExtrapole);
    const int n = page.nmes();
    if (extrapole) {
      const bool fonction = modele(premier).genreC == g_fonction || modele(premier).genreC == g_equation;
      if (systeme() && fonction) {
        page.AffecteConstParam(true);
        page.AffecteVariableP(false);
        for (int m = premier; m <= dernier; ++m)
          for (int j = 0; j < n; ++j) {
            if (j >= page.Debut[m] && j <= page.Fin[m]) continue;
            AffecteLigne(j);
            page.valeurTheoriqueEcrite(m)[static_cast<std::size_t>(j)] = CalculElement(modele(m).calcul);
          }
      } else {
        const int d = page.Debut[premier], f = page.Fin[premier];
        for (int m = premier; m <= dernier; ++m)
          for (int j = 0; j < n; ++j)
            if (j < d || j > f) page.valeurTheoriqueEcrite(m)[static_cast<std::size_t>(j)] = NaN;
      }
    }
    // Model values computed in SI go back to the unit of y (the values left
    // from an earlier fit outside the range are already there).
    const bool toutRecalcule = extrapole && systeme() &&
                               (modele(premier).genreC == g_fonction || modele(premier).genreC == g_equation);
    for (int m = premier; m <= dernier; ++m) {
      const double c = modele(m).CoeffSI;
      if (c == 1 || !(c != 0)) continue;
      TVecteur& v = page.ValeurTheorique[m];
      const int d = toutRecalcule ? 0 : page.Debut[m];
      const int f = toutRecalcule ? n - 1 : page.Fin[m];
      for (int j = d; j <= f && static_cast<std::size_t>(j) < v.size(); ++j) v[static_cast<std::size_t>(j)] /= c;
    }
    RemplitVarLisse(page);
  }
};

// ---- The fit -----------------------------------------------------------------------------

void Tmodelisation::erreur(const std::string& message, int aide) {
  if (rappels.erreur)
    rappels.erreur(message, aide);
  else
    AfficheErreur(message, aide);
}

void Tmodelisation::iterationFaite(int n) {
  if (rappels.iteration) rappels.iteration(n);
  TraiteEvenements();
}

void Tmodelisation::AjusteGlobal(bool ajuste) { ajusteModeles(0, ajuste); }

void Tmodelisation::AjusteSepare(int n) {
  if (n < 1 || n > std::min(NbreModele, MaxModeles)) return;
  ajusteModeles(n, true);
}

void Tmodelisation::ajusteModeles(int n, bool ajuste) {
  if (pageCourante < 1 || pageCourante > NbrePages || !pages[pageCourante]) return;
  if (NbreModele < 1) return;
  Tpage& page = *pages[pageCourante];
  TgardeCalcul garde;
  ++enCours_;
  struct Fin {
    int& n;
    ~Fin() { --n; }
  } fin{enCours_};
  Tajustement F(*this, page, n);
  page.ModeleCalcule = false;
  page.ModeleErrone = true;
  ArretIterations[pageCourante] = false;
  if (!F.init()) return;
  F.calculEcarts(ajuste);
  if (erreurCalcul || erreurParam) {
    F.erreurCalculBox(aideErreurCalcul);
    return;
  }
  F.copie(F.depart);
  F.copie(F.accepte);
  if (ajuste) {
    page.ModeleErrone = !F.iteration();
  } else {
    page.ModeleErrone = false;
    // Evaluation only: no uncertainty, no chi-square.
    for (int m = F.premier; m <= F.dernier; ++m) page.Chi2[m] = 0;
  }
  if (page.ModeleErrone) return;
  if (ajuste && AjustementRecuit && page.PrecisionModele[F.premier] > 0.2 &&
      (F.global || modeles[n]->Ajuste)) {
    for (int c = 1; c <= 5; ++c) {
      F.retablit(F.depart);
      F.perturbe();
      F.calculEcarts(true);
      if (erreurCalcul || erreurParam) {
        F.retablit(F.depart);
        return;
      }
      F.copie(F.accepte);
      if (!F.iteration()) return;
      if (page.PrecisionModele[F.premier] < 0.2) break;
    }
  }
  if (F.global) CalculIntersection();
  page.ParamAjustes = ajuste && F.converge && !F.arret;
  ArretIterations[pageCourante] = ajuste && F.arret;
  page.ModeleCalcule = true;
  F.extrapole();
  for (int m = F.premier; m <= F.dernier; ++m) modeles[m]->CalculResidu(m);
  if (ajuste) F.normaliseSinusoides();
  if (!page.chi2Actif)
    for (int i = 1; i <= MaxParametres; ++i)
      for (int j = 1; j <= MaxParametres; ++j)
        if (F.global || (F.bouge[i] && F.bouge[j])) page.CovarianceParam[i][j] = 0;
}
