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
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "modelling/etatmodele.h"
#include "modelling/evaluationajustement.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/fmath.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"
#include "numeric/moindrescarres.h"
#include "numeric/reels.h"

namespace {


double lit(const TVecteur& v, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
}

double coeffParam(int k) {
  const Tgrandeur* p = parametres[rangParam(ParamNormal)][k];
  return (UniteSI && p) ? p->coeffSI : 1.0;
}

}  // namespace

// ---- Working state of one fit -----------------------------------------------------------

static_assert(MaxParametres <= MaxInconnues);

struct Tmodelisation::Tajustement final : TproblemeMC {
  Tmodelisation& M;
  Tpage& page;
  bool global;
  int premier, dernier;
  int p;
  // The solver, its sums (one component per model) and its normal
  // equations, which the evaluation fills.
  TsolveurMC mc;
  std::array<bool, MaxParametres + 1>& bouge;
  TtableauMC& g;
  TmatriceMC& A;
  TmatriceSensibilite& D;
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
  // Models whose sums the evaluation made as it computed their blocks.
  std::array<bool, MaxModeles + 1> sommesFaites{};
  // The slopes dy/dx that weigh the uncertainties of x, fixed by the solver
  // at the accepted values (figePoids).
  std::array<TVecteur, MaxModeles + 1> penteFigee;
  bool poidsFiges = false;

  Tajustement(Tmodelisation& m, Tpage& pg, int n)
      : M(m), page(pg), global(n == 0), premier(n == 0 ? 1 : n),
        dernier(n == 0 ? std::min(NbreModele, MaxModeles) : n),
        p(std::min(NbreParametres[ParamNormal], MaxParametres)), mc(*this, p, premier, dernier),
        bouge(mc.bouge), g(mc.g), A(mc.A), D(m.sensibilites_) {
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
      mc.sommes[m].points = N + mo.NbreParamModele;
      const Tgrandeur* gy = GrandeurDuSlot(mo.indexY);
      if (UniteSI && gy && gy->fonct.genreC == g_experimentale) {
        mo.CoeffSI = gy->coeffSI;
        somme *= mo.CoeffSI * mo.CoeffSI;
      } else {
        mo.CoeffSI = 1;
      }
      const Tgrandeur* gx = GrandeurDuDocument(mo.indexX);
      mo.CoeffSIX = UniteSI && gx && gx->fonct.genreC == g_experimentale ? static_cast<double>(gx->coeffSI) : 1.0;
      mo.SommeCarreY = somme;
      mc.sommes[m].sommeY = somme;
      if (global) mo.sigmaY = NaN;
      if (!mo.chi2Permis()) {
        chi2Refuse = chi2Refuse || page.chi2Actif;
        page.chi2Actif = false;
      }
    }
    if (page.chi2Actif) {
      for (int m = premier; m <= dernier; ++m) mc.sommes[m].poids = 1;
    } else {
      if (AvecChi2 && chi2Refuse) {
        FixeAvecChi2(false);
        if (M.rappels.chi2Refuse) M.rappels.chi2Refuse();
      }
      for (int m = premier; m <= dernier; ++m) {
        const double s1 = modele(premier).SommeCarreY, sm = modele(m).SommeCarreY;
        mc.sommes[m].poids = (s1 > 0 && sm > 0 && std::isfinite(s1 / sm)) ? s1 / sm : 1.0;
      }
    }
    for (int k = 1; k <= MaxParametres; ++k)
      if (k > p || bouge[k]) {
        page.incertParam[k] = NaN;
        page.incert95Param[k] = NaN;
      }
    for (int m = premier; m <= dernier; ++m)
      M.ValeurDeriveeX[m].resize(static_cast<std::size_t>(page.NmesMax) + 1, 0.0);
    mc.chi2 = page.chi2Actif;
    mc.levenberg = AjustementLevenberg;
    mc.maxIterations = MaxIterations;
    return true;
  }

  // The chi-square of model m weighs the uncertainties of x through the
  // model's slope.
  bool penteDansPoids(int m) const {
    const Tmodele& mo = *modeles[m];
    return page.chi2Actif && mo.genreC != g_diff1 && mo.genreC != g_diff2 && mo.fchi2 &&
           IndexGrandeurValide(mo.indexX) && !page.IncertVar[mo.indexX].empty();
  }

  // ---- Evaluation ----
  void calculFonction(int m, bool avecDerivees) {
    Tmodele& mo = modele(m);
    TVecteur& theo = page.valeurTheoriqueEcrite(m);
    TVecteur& dx = M.ValeurDeriveeX[m];
    const bool equation = mo.genreC == g_equation;
    const bool avecFchi2 = penteDansPoids(m);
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
    // A model fitted alone, every point of its range taken, adds its sums
    // block by block as the rows are computed, while they are at hand (the
    // additions of sommeEcarts in the same order): its derivatives are not
    // stored. A block that raises or is not finite everywhere sends the
    // evaluation back to its start the usual way.
    bool fusion = premier == dernier && std::find(act.begin(), act.end(), 0) == act.end();
    TsommesModele sommes;
    std::array<const double*, MaxParametres> dpBloc{};
    if (fusion) sommes = debutSommes(m, avecDerivees);
    for (int debut = page.Debut[m]; debut <= page.Fin[m]; debut += TailleBlocLignes) {
      const int n = std::min(TailleBlocLignes, page.Fin[m] - debut + 1);
      bool fait = true;
      try {
        blocs.calcule(debut, n, arbres);
      } catch (...) {
        fait = false;
      }
      bool finis = fait && blocs.finis(0);
      for (int k = 1; k <= p && finis; ++k)
        if (arbres & (std::uint32_t{1} << k)) finis = blocs.finis(k);
      if (fusion && !finis) {
        fusion = false;
        debut = page.Debut[m] - TailleBlocLignes;
        continue;
      }
      if (!fait) {
        // A row raised: each row alone, as the evaluator gives it.
        for (int j = debut; j < debut + n; ++j)
          if (pointActif(m, j)) ligne(j);
        continue;
      }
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
        if (avecDerivees && !fusion)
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
        if (fusion) {
          if (avecDerivees)
            for (int a = 0; a < sommes.q; ++a)
              dpBloc[static_cast<std::size_t>(a)] = blocs.valeurs(sommes.idx[static_cast<std::size_t>(a)]);
          ajouteSommes(sommes, debut, n, actif, blocs.valeurs(0), dpBloc);
        }
      }
      if (dernier >= debut) AffecteLigne(dernier);
    }
    actifsFrais[m] = true;
    if (fusion) {
      finSommes(sommes);
      sommesFaites[m] = true;
    }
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

  // The sums of one model over its rows (residuals, chi-square, gradient
  // and normal matrix over the derivatives of the parameters moved), kept
  // in registers while a range of rows is added.
  struct TsommesModele {
    int m = 0, q = 0;
    bool avecDerivees = false;
    std::array<int, MaxParametres> idx{};
    std::array<double, MaxParametres> gl{};
    std::array<std::array<double, MaxParametres>, MaxParametres> Al{};
    double somme = 0, chi2 = 0;
    const TVecteur *uy = nullptr, *ux = nullptr, *dx = nullptr;
    const double* yv = nullptr;
    double cy = 1, cx = 1, coeffY = 1, wm = 1;
    bool avecChi2 = false;
  };

  TsommesModele debutSommes(int m, bool avecDerivees) {
    Tmodele& mo = modele(m);
    TsommesModele s;
    s.m = m;
    s.avecDerivees = avecDerivees;
    s.uy = mo.indexY < NbreSlots ? &page.IncertVar[mo.indexY] : nullptr;
    s.ux = IndexGrandeurValide(mo.indexX) ? &page.IncertVar[mo.indexX] : nullptr;
    const Tgrandeur* gy = GrandeurDuSlot(mo.indexY);
    const Tgrandeur* gx = GrandeurDuDocument(mo.indexX);
    s.cy = (UniteSI && gy) ? gy->coeffSI : 1.0;
    s.cx = (UniteSI && gx) ? gx->coeffSI : 1.0;
    s.dx = poidsFiges ? &penteFigee[m] : &M.ValeurDeriveeX[m];
    for (int k = 1; k <= p; ++k)
      if (bouge[k]) s.idx[static_cast<std::size_t>(s.q++)] = k;
    for (int a = 0; a < s.q; ++a) {
      s.gl[static_cast<std::size_t>(a)] = g[s.idx[static_cast<std::size_t>(a)]];
      for (int b = 0; b <= a; ++b)
        s.Al[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
            A[s.idx[static_cast<std::size_t>(a)]][s.idx[static_cast<std::size_t>(b)]];
    }
    s.somme = mc.sommes[m].S;
    s.chi2 = page.Chi2[m];
    // Rows read directly: a point taken has a y and a model value.
    s.yv = mo.indexY < NbreSlots ? page.ValeurVar[mo.indexY].data() : nullptr;
    s.coeffY = mo.CoeffSI;
    s.wm = mc.sommes[m].poids;
    s.avecChi2 = page.chi2Actif;
    return s;
  }

  // Adds rows debut..debut+n-1 taken (prend[r], r from debut): th[r] the
  // model's value at row debut+r (nullptr: NaN), dp[a][r] the derivative
  // with respect to the a-th parameter moved. The loop is made for a known
  // number of derivatives (Q > 0; 0 for any other number, -1 for none) and
  // without a call, so that the sums stay in registers.
  void ajouteSommes(TsommesModele& s, int debut, int n, const char* prend, const double* th,
                    const std::array<const double*, MaxParametres>& dp) {
    auto boucle = [&]<int Q>() {
      const int nq = Q > 0 ? Q : Q == 0 ? s.q : 0;
      auto gb = s.gl;
      auto Ab = s.Al;
      double sb = s.somme, cb = s.chi2;
      const double* yv = s.yv;
      const double coeffY = s.coeffY, wm = s.wm;
      for (int r = 0; r < n; ++r) {
        if (!prend[r]) continue;
        const int j = debut + r;
        const auto i = static_cast<std::size_t>(j);
        const auto ir = static_cast<std::size_t>(r);
        const double yj = yv ? yv[i] : NaN;
        const double res = (th ? th[ir] : NaN) - yj * coeffY;
        sb += res * res;
        double poids = wm;
        if (s.avecChi2) {
          double u1 = s.uy ? lit(*s.uy, j) : 0;
          if (!std::isfinite(u1)) u1 = 0;
          u1 *= s.cy;
          double u2 = s.ux ? lit(*s.ux, j) * lit(*s.dx, j) : 0;
          if (!std::isfinite(u2)) u2 = 0;
          u2 *= s.cx;
          const double v = u1 * u1 + u2 * u2;
          if (v > 0) {
            poids = 1 / v;
          } else if (yj != 0) {
            poids = 1e6 / (yj * yj);
          } else {
            poids = 0;
          }
          cb += poids * res * res;
        }
#pragma GCC unroll 10
        for (int a = 0; a < nq; ++a) {
          const double dk = dp[static_cast<std::size_t>(a)][ir];
          gb[static_cast<std::size_t>(a)] += poids * res * dk;
#pragma GCC unroll 10
          for (int b = 0; b <= a; ++b)
            Ab[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] +=
                poids * dp[static_cast<std::size_t>(b)][ir] * dk;
        }
      }
      s.gl = gb;
      s.Al = Ab;
      s.somme = sb;
      s.chi2 = cb;
    };
    switch (s.avecDerivees ? s.q : -1) {
      case -1: boucle.template operator()<-1>(); break;
      case 1: boucle.template operator()<1>(); break;
      case 2: boucle.template operator()<2>(); break;
      case 3: boucle.template operator()<3>(); break;
      case 4: boucle.template operator()<4>(); break;
      case 5: boucle.template operator()<5>(); break;
      default: boucle.template operator()<0>(); break;
    }
  }

  void finSommes(const TsommesModele& s) {
    mc.sommes[s.m].S = s.somme;
    mc.sommes[s.m].chi2 = s.chi2;
    page.Chi2[s.m] = s.chi2;
    for (int a = 0; a < s.q; ++a) {
      g[s.idx[static_cast<std::size_t>(a)]] = s.gl[static_cast<std::size_t>(a)];
      for (int b = 0; b <= a; ++b)
        A[s.idx[static_cast<std::size_t>(a)]][s.idx[static_cast<std::size_t>(b)]] =
            s.Al[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }
  }

  void sommeEcarts(bool avecDerivees) {
    for (int m = premier; m <= dernier; ++m) {
      if (sommesFaites[m]) continue;
      Tmodele& mo = modele(m);
      const TVecteur& theo = page.ValeurTheorique[m];
      TsommesModele s = debutSommes(m, avecDerivees);
      // The points taken.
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
      const double* th = theo.size() > static_cast<std::size_t>(std::max(d1, 0)) ? theo.data() + d0 : nullptr;
      std::array<const double*, MaxParametres> dp{};
      if (avecDerivees)
        for (int a = 0; a < s.q; ++a)
          dp[static_cast<std::size_t>(a)] = D[m][s.idx[static_cast<std::size_t>(a)]].data() + d0;
      ajouteSommes(s, d0, static_cast<int>(nd), pris.data(), th, dp);
      finSommes(s);
    }
  }

  // ---- What the solver asks ----
  double valeur(int i) const override { return page.ValeurParam[ParamNormal][i]; }
  void fixe(int i, double v) override { page.ValeurParam[ParamNormal][i] = v; }
  double echelle(int i) const override { return coeffParam(i); }
  bool inverse(int i) const override { return parametreInverse[i]; }
  bool erreurFatale() const override { return M.erreurParam; }
  void iterationFaite(int n) override { M.iterationFaite(n); }
  bool arretDemande() const override { return M.arrete_; }
  bool poidsVariables() const override {
    for (int m = premier; m <= dernier; ++m)
      if (penteDansPoids(m)) return true;
    return false;
  }
  void figePoids() override {
    for (int m = premier; m <= dernier; ++m) penteFigee[m] = M.ValeurDeriveeX[m];
    poidsFiges = true;
  }

  bool evalue(TsolveurMC&, bool avecDerivees) override {
    page.AffecteConstParam(true);
    page.AffecteVariableP(false);
    // An error of an earlier evaluation is not this one's.
    messageErreurCalcul.clear();
    M.erreurCalcul = false;
    M.erreurParam = false;
    sommesFaites.fill(false);
    for (int m = premier; m <= dernier; ++m) {
      page.Chi2[m] = 0;
      modele(m).ErreurModele = false;
      modele(m).PosErreurModele = -1;
    }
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
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      const double N = mo.NbrePointsModele, S = mc.sommes[m].S;
      page.PrecisionModele[m] = mo.SommeCarreY > 0 ? std::sqrt(S / mo.SommeCarreY) : NaN;
      if (page.chi2Actif)
        mo.chi2Relatif = page.Chi2[m] / N;
      else
        mo.sigmaY = std::sqrt(S / N);
      // Kept with the page: another page's fit does not change its report.
      page.EcartTypeModele[m] = page.chi2Actif ? NaN : mo.sigmaY;
      page.Chi2Relatif[m] = page.chi2Actif ? mo.chi2Relatif : NaN;
    }
    return !M.erreurCalcul;
  }

  void calculEcarts(bool avecDerivees) {
    mc.evalue(avecDerivees);
    M.erreurCalcul = mc.erreur;
  }

  // The uncertainties of each solve on the page.
  void apresResolution(const TsolveurMC& s) override {
    for (int i = 1; i <= p; ++i)
      if (bouge[i]) {
        page.incertParam[i] = s.incertitude[i];
        page.incert95Param[i] = s.incertitude95[i];
      }
    if (page.chi2Actif)
      for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
          page.CovarianceParam[i][j] = s.Ainv[i][j] / (coeffParam(i) * coeffParam(j));
  }

  // What failed is named: the evaluation's own error, else the models
  // whose deviations from the data are not finite.
  void erreurCalculBox(int aide) {
    std::string cause = messageErreurCalcul;
    if (cause.empty()) {
      std::string noms;
      for (int m = premier; m <= dernier; ++m)
        noms += (noms.empty() ? "" : ", ") + modele(m).enTete + "=" + modele(m).expression;
      cause = "écarts données-modèle infinis pour " + noms + " (paramètres trop grands ?)";
    }
    M.erreur(std::string(messageHorsDomaine) + " : " + cause, aide);
  }

  // Every model has a finite value at every point of its sum.
  bool modelesFinis() override {
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      const TVecteur& theo = page.ValeurTheorique[m];
      for (int j = page.Debut[m]; j <= page.Fin[m]; ++j) {
        if (!pointActif(m, j) || (mo.ErreurModele && j == mo.PosErreurModele)) continue;
        if (!std::isfinite(lit(theo, j))) return false;
      }
    }
    return true;
  }

  bool iteration() {
    const TissueMC issue = mc.itere();
    M.erreurCalcul = mc.erreur;
    switch (issue) {
      case TissueMC::Reussi:
        // Stopped at the cap, no longer making progress: a result, with a
        // warning.
        if (mc.arret && !M.MonteCarloActif && !M.arrete_)
          M.avertit(std::string(messageArretIterations) + (mc.levenberg ? "" : messageEssayerLevenberg),
                    aideIterations);
        return true;
      case TissueMC::HorsDomaine: erreurCalculBox(aideErreurCalcul); break;
      case TissueMC::HorsDomaineDemiPas: erreurCalculBox(aideDemiPas); break;
      default: M.erreur(MessageIssueAjustement(issue, mc.levenberg), aideDivergence);
    }
    // A fit without a result gives no uncertainty.
    if (issue >= TissueMC::AucunDetermine)
      for (int i = 1; i <= p; ++i)
        if (bouge[i]) {
          page.incertParam[i] = NaN;
          page.incert95Param[i] = NaN;
        }
    return false;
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
    const double demiTour = RadianVersAngle(PI);
    TableauParam& v = page.ValeurParam[ParamNormal];
    auto valide = [&](int k) { return k >= 1 && k <= p; };
    // The values before any change, computed (row by row) only when a
    // change is to be tried: a damped oscillation without a phase has none.
    std::vector<std::vector<double>> avant;
    bool avantCalcule = false;
    for (int m = premier; m <= dernier; ++m) {
      Tmodele& mo = modele(m);
      if (!mo.IsSinusoide) continue;
      const int a = mo.Amplitude, ph = mo.Phase, per = mo.PeriodeOuFrequence;
      if (!valide(a) || !valide(ph) || !bouge[a]) continue;
      if (!avantCalcule) {
        avant = valeursFonctions();
        avantCalcule = true;
      }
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
        v[mo.Phase] = (2 * TirageRecuit() - 1) * RadianVersAngle(PI);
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

std::string MessageIssueAjustement(TissueMC issue, bool levenberg) {
  switch (issue) {
    case TissueMC::Reussi: break;
    case TissueMC::HorsDomaine:
    case TissueMC::HorsDomaineDemiPas: return messageHorsDomaine;
    case TissueMC::DepartImpossible: return std::string(messageValeursInitiales) + messageEssayerLevenberg;
    case TissueMC::Divergence: return messageDivergence;
    case TissueMC::AucunDetermine: return messageParametresIndetermines;
    case TissueMC::ModeleNonFini: return messageModeleNonFini;
    case TissueMC::MinimumNonAtteint:
      return std::string(messageMinimumNonAtteint) + (levenberg ? "" : messageEssayerLevenberg);
  }
  return {};
}

void Tmodelisation::erreur(const std::string& message, int aide) {
  // A fit that fails has no results: the report of the page's last fit is
  // not shown beside its message.
  resultat.clear();
  avertit(message, aide);
}

void Tmodelisation::avertit(const std::string& message, int aide) {
  if (rappels.erreur)
    rappels.erreur(message, aide);
  else
    AfficheErreur(message, aide);
}

void Tmodelisation::iterationFaite(int n) {
  if (rappels.iteration) rappels.iteration(n);
  if (rappels.progression && !rappels.progression(n)) arrete_ = true;
  TraiteEvenements();
}

void Tmodelisation::AjusteGlobal(bool ajuste) { ajusteModeles(0, ajuste); }

void Tmodelisation::AjusteSepare(int n) {
  if (n < 1 || n > std::min(NbreModele, MaxModeles)) return;
  ajusteModeles(n, true);
}

void Tmodelisation::ajusteModeles(int n, bool ajuste) {
  if (!PageCouranteOuRien()) return;
  if (NbreModele < 1) return;
  Tpage& page = *pages[pageCourante];
  TgardeCalcul garde;
  ++enCours_;
  arrete_ = false;
  struct Fin {
    Tmodelisation& M;
    ~Fin() {
      --M.enCours_;
      if (M.rappels.progression) M.rappels.progression(0);
    }
  } fin{*this};
  Tajustement F(*this, page, n);
  page.ModeleCalcule = false;
  page.ModeleErrone = true;
  page.ArretIterations = false;
  if (!F.init()) return;
  F.calculEcarts(ajuste);
  if (erreurCalcul || erreurParam) {
    // Start values are checked when a fit starts: the model drawn from
    // values being typed fails without a box (which would take the next
    // value typed).
    if (ajuste) F.erreurCalculBox(aideErreurCalcul);
    return;
  }
  F.mc.copie(F.mc.depart);
  F.mc.copie(F.mc.accepte);
  if (ajuste) {
    page.ModeleErrone = !F.iteration();
  } else {
    page.ModeleErrone = false;
    // Evaluation only: no uncertainty, no chi-square.
    for (int m = F.premier; m <= F.dernier; ++m) page.Chi2[m] = 0;
  }
  if (page.ModeleErrone) return;
  if (ajuste && AjustementRecuit && !arrete_ && page.PrecisionModele[F.premier] > 0.2 &&
      (F.global || modeles[n]->Ajuste)) {
    for (int c = 1; c <= 5; ++c) {
      F.mc.retablit(F.mc.depart);
      F.perturbe();
      F.calculEcarts(true);
      if (erreurCalcul || erreurParam) {
        F.mc.retablit(F.mc.depart);
        return;
      }
      F.mc.copie(F.mc.accepte);
      if (!F.iteration()) return;
      if (page.PrecisionModele[F.premier] < 0.2) break;
    }
  }
  page.ParamAjustes = ajuste && F.mc.converge && !F.mc.arret;
  if (F.global) CalculIntersection();
  page.ArretIterations = ajuste && F.mc.arret && !arrete_;
  page.ModeleCalcule = true;
  F.extrapole();
  for (int m = F.premier; m <= F.dernier; ++m) modeles[m]->CalculResidu(m);
  if (ajuste) F.normaliseSinusoides();
  if (!page.chi2Actif)
    for (int i = 1; i <= MaxParametres; ++i)
      for (int j = 1; j <= MaxParametres; ++j)
        if (F.global || (F.bouge[i] && F.bouge[j])) page.CovarianceParam[i][j] = 0;
}
