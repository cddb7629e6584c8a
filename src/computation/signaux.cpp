#include "computation/signaux.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>

#include "document/evaluateur.h"
#include "document/filtrecomplexe.h"
#include "document/grandeur.h"
#include "computation/fourierpage.h"
#include "numeric/complexe.h"
#include "numeric/entier.h"
#include "numeric/fft.h"
#include "numeric/filtres.h"
#include "numeric/fmath.h"
#include "numeric/splines.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


// What every family reads: the quantity, the root element of its
// definition, the column it writes and the point count of the page.
struct Famille {
  Tgrandeur* g = nullptr;
  Telement* racine = nullptr;
  TVecteur* valeurs = nullptr;
  int N = 0;
};

// False when the quantity has no usable definition or column.
bool prepare(Tpage& p, int index, Famille& f) {
  if (index < 0 || index >= NbreGrandeurs) return false;
  f.g = grandeurs[index];
  if (!f.g || !f.g->fonct.calcul) return false;
  if (f.g->fonct.calcul->TypeElement != TCodeElement::FonctionGlb) return false;
  f.racine = f.g->fonct.calcul;
  f.N = p.nmes();
  if (!f.g->valeur.estLie()) return false;
  f.valeurs = f.g->valeur.ptr();
  if (f.valeurs->size() < static_cast<std::size_t>(f.N)) return false;
  return true;
}

// Column bound to a quantity (nullptr when it has none long enough).
const TVecteur* colonne(const Tgrandeur* g, int N) {
  if (!g || !g->valeur.estLie()) return nullptr;
  const TVecteur* v = g->valeur.ptr();
  return v->size() >= static_cast<std::size_t>(N) ? v : nullptr;
}

const TVecteur* abscisse(int N) { return NbreGrandeurs > 0 ? colonne(grandeurs[0], N) : nullptr; }

int indexTri() {
  const int t = indexVarTri;
  return (t >= 0 && t < NbreGrandeurs) ? t : 0;
}

const TVecteur* varTri(int N) { return NbreGrandeurs > 0 ? colonne(grandeurs[indexTri()], N) : nullptr; }

int indexDe(const Tgrandeur* g) {
  if (!g) return -1;
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i] == g) return i;
  return -1;
}

void remplit(TVecteur& v, int debut, int fin, double x) {
  for (int r = std::max(debut, 0); r < fin; ++r) v[static_cast<std::size_t>(r)] = x;
}

void noteErreur(const std::exception& e) { messageErreurCalcul = e.what(); }

// Runs a family routine; any exception ends it with its message kept.
template <class F>
void protege(F&& f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    messageErreurCalcul = "Mémoire insuffisante";
  } catch (const std::exception& e) {
    noteErreur(e);
  }
}

// Runs the body of a family on the quantity index, when it has a usable
// definition, as corps(famille, column, N). A body that returns false leaves
// the column all NaN.
template <class F>
void calculeFamille(Tpage& p, int index, F&& corps) {
  Famille f;
  if (!prepare(p, index, f)) return;
  TVecteur& v = *f.valeurs;
  protege([&] {
    if (!corps(f, v, f.N)) remplit(v, 0, f.N, NaN);
  });
}

// Level of the crossings: OperandFin when given, else the centre of the
// signal's range.
double niveau(const Famille& f, const TVecteur& y) {
  if (f.racine->OperandFin) {
    AffecteLigne(0);
    return CalculElement(f.racine->OperandFin);
  }
  return NiveauPassage(y, f.N);
}

// First upward crossing of level a: the smallest j >= 1 with
// y[j-1] < a <= y[j], else N-1 (N >= 2).
int premierPassage(const TVecteur& y, int N, double a) {
  int j = 1;
  while (j < N - 1 && !(y[j - 1] < a && a <= y[j])) ++j;
  return j;
}

// Time at which y crosses a between rows j-1 and j.
double tempsPassage(const TVecteur& t, const TVecteur& y, int j, double a) {
  return t[j] - (t[j] - t[j - 1]) * (y[j] - a) / (y[j] - y[j - 1]);
}

// Keeps the Fourier window option and the page's Fourier range for the
// duration of a family routine.
class GardeFourier {
public:
  GardeFourier(Tpage& p, std::uint8_t fenetre) : p_(p), fenetre_(FenetreFFT), debut_(p.debutFFT), fin_(p.finFFT) {
    FenetreFFT = fenetre;
    p.debutFFT = 0;
    p.finFFT = p.nmes() - 1;
  }
  ~GardeFourier() {
    FenetreFFT = fenetre_;
    p_.debutFFT = debut_;
    p_.finFFT = fin_;
  }
  GardeFourier(const GardeFourier&) = delete;
  GardeFourier& operator=(const GardeFourier&) = delete;

private:
  Tpage& p_;
  std::uint8_t fenetre_;
  int debut_, fin_;
};

// Bins above nbre/2 := conjugates of bins nbre - j (spectrum of a real signal).
void miroir(TVecteur& re, TVecteur& im, int nbre) {
  for (int j = nbre / 2 + 1; j < nbre; ++j) {
    re[j] = re[nbre - j];
    im[j] = -im[nbre - j];
  }
}

bool spectrePret(const Tpage& p, int index, int nbre) {
  const auto n = static_cast<std::size_t>(nbre);
  return nbre >= 2 && p.FFTreel[index].size() >= n && p.FFTimag[index].size() >= n &&
         p.FFTampl[index].size() >= n / 2 + 1;
}

// The filter definitions of index below `avant`, in index order.
struct Filtres {
  int nbre = 0;
  int index[MaxGrandeurs];
  bool stocke[MaxGrandeurs];  // its own bins can be read at the signal's frequencies
};

// Duration of N steps of the sort variable (frequency axis of a filter
// definition).
double periodeFiltre(const TVecteur& t, int N) { return (t[N - 1] - t[0]) / (N - 1) * N; }

Filtres filtresAvant(const Tpage& p, int avant, int nbre, double periode, const TVecteur* t, int N) {
  Filtres f;
  bool memeAxe = false;
  if (t && N >= 2) {
    const double pf = periodeFiltre(*t, N);
    memeAxe = Puissance2Sup(N) == nbre &&
              std::fabs(pf - periode) <= 1e-9 * std::max(std::fabs(pf), std::fabs(periode));
  }
  for (int k = 0; k < avant && k < MaxGrandeurs; ++k) {
    const Tgrandeur* g = grandeurs[k];
    if (!g || g->genreG != Variable || g->fonct.genreC != g_definitionFiltre) continue;
    f.index[f.nbre] = k;
    f.stocke[f.nbre] = memeAxe && spectrePret(p, k, nbre);
    ++f.nbre;
  }
  return f;
}

// Gives every earlier filter definition its complex value at the current
// frequency: its own bin j when its frequency axis is the signal's, else its
// transfer function evaluated at that frequency.
void affecteFiltres(const Tpage& p, const Filtres& f, int j) {
  for (int n = 0; n < f.nbre; ++n) {
    const int k = f.index[n];
    Tgrandeur* g = grandeurs[k];
    Tcomplexe z{0, 0};
    if (f.stocke[n]) {
      z = {p.FFTreel[k][j], p.FFTimag[k][j]};
    } else {
      const Telement* r = g->fonct.calcul;
      if (r && r->TypeElement == TCodeElement::FonctionGlb && r->OperandGlb)
        ValeurComplexe(r->OperandGlb, z);
      else
        z = complexeNaN;
    }
    g->valeurCourante = z.re;
    g->valeurCouranteIm = z.im;
  }
}

void oublieImaginaires(const Filtres& f) {
  for (int n = 0; n < f.nbre; ++n) grandeurs[f.index[n]]->valeurCouranteIm = 0;
  if (Tgrandeur* fr = grandeurs[IndexFrequence]) fr->valeurCouranteIm = 0;
}

// Bins 0..nbre/2 of quantity index := H(f_j) (times bin j of the signal s
// when s >= 0), f_j read from the vector of f. False when the evaluation
// failed beyond bin 0 (message kept).
bool remplitBins(Tpage& p, int index, int s, const Telement* H, int nbre, const Filtres& filtres) {
  Tgrandeur* fr = grandeurs[IndexFrequence];
  const TVecteur& freq = fr->valeur.vecteur();
  TVecteur& re = p.FFTreel[index];
  TVecteur& im = p.FFTimag[index];
  TVecteur& am = p.FFTampl[index];
  bool ok = true;
  for (int j = 0; j <= nbre / 2; ++j) {
    AffecteLigne(j);
    fr->valeurCourante = static_cast<std::size_t>(j) < freq.size() ? freq[j] : NaN;
    fr->valeurCouranteIm = 0;
    Tcomplexe h{0, 0};
    try {
      affecteFiltres(p, filtres, j);
      ValeurComplexe(H, h);
    } catch (const std::exception& e) {
      if (j > 0) {
        noteErreur(e);
        ok = false;
        break;
      }
      h = {0, 0};  // bin 0 alone is dropped
    }
    if (s >= 0) ComplexeProduit(h, Tcomplexe{p.FFTreel[s][j], p.FFTimag[s][j]}, h);
    re[j] = h.re;
    im[j] = h.im;
    am[j] = ComplexeModule(h);
  }
  oublieImaginaires(filtres);
  AffecteLigne(0);
  return ok;
}

// Spectrum of quantity index := the filter H (applied to the spectrum of s
// when s >= 0), upper half mirrored, ready for the inverse transform. False
// when a spectrum is missing or H failed: a half-filtered column must not
// look valid.
bool spectreFiltre(Tpage& p, int index, int s, const Telement* H, const TVecteur& tri, int N) {
  const int nbre = p.NbreFFT;
  if ((s >= 0 && !spectrePret(p, s, nbre)) || !spectrePret(p, index, nbre)) return false;
  const Filtres filtres = filtresAvant(p, index, nbre, p.PeriodeFFT, &tri, N);
  if (!remplitBins(p, index, s, H, nbre, filtres)) return false;
  miroir(p.FFTreel[index], p.FFTimag[index], nbre);
  return true;
}

}  // namespace

double NiveauPassage(const TVecteur& y, int n) {
  n = std::min<int>(n, static_cast<int>(y.size()));
  if (n <= 0) return NaN;
  double mini, maxi;
  MinMaxSansNaN(y.data(), n, mini, maxi);
  double a = (maxi + mini) / 2;
  if (maxi * mini < 0 && std::fabs(a) < (maxi - mini) / 32) a = 0;
  return a;
}

void CalculFrequenceInstantaneeP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    if (N == 0) return true;
    const TVecteur* py = colonne(f.racine->varx, N);
    const TVecteur* pt = abscisse(N);
    if (!py || !pt || N < 2) return false;  // no period on fewer than two points
    const TVecteur& y = *py;
    const TVecteur& t = *pt;
    const double a = niveau(f, y);
    int j = premierPassage(y, N, a);
    double e = tempsPassage(t, y, j, a);
    int k = 0;
    double d = 0;
    while (j < N - 8) {
      j += 3;
      while (j <= N - 6 && y[j] >= a) ++j;
      j += 3;
      while (j < N - 2 && y[j] < a) ++j;
      // Only a true upward crossing ends a period (the search may stop at
      // the end of the page above the level).
      if (y[j - 1] < a && y[j] >= a) {
        const double fin = tempsPassage(t, y, j, a);
        d = 1 / (fin - e);
        remplit(v, k, j, d);
        k = j;
        e = fin;
      }
    }
    remplit(v, k, N, d);
    return true;
  });
}

void CalculRmsInstantaneP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    if (N == 0) return true;
    const TVecteur* py = colonne(f.racine->varx, N);
    if (!py || N < 2) return false;
    const TVecteur& y = *py;
    const double a = niveau(f, y);
    const int n16 = std::min(N, 16);
    double s = 0;
    for (int i = 0; i < n16; ++i) s += (y[i] - a) * (y[i] - a);
    double d = std::sqrt(s / n16);
    int j = premierPassage(y, N, a);
    int k = 0;
    while (j < N - 8) {
      j += 2;
      while (j <= N - 6 && y[j] < a + d / 10) ++j;
      while (j <= N - 6 && y[j] >= a) ++j;
      j += 2;
      while (j <= N - 6 && y[j] > a - d / 10) ++j;
      while (j < N - 2 && y[j] < a) ++j;
      if (y[j - 1] < a && y[j] >= a) {
        double q = 0;
        for (int l = k; l < j; ++l) q += y[l] * y[l];
        d = std::sqrt(q / (j - k));
        remplit(v, k, j, d);
        k = j;
      }
    }
    remplit(v, k, N, d);
    return true;
  });
}

void CalculPhaseContinueP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const TVecteur* py = colonne(f.racine->varx, N);
    if (!py) return false;
    const TVecteur& y = *py;
    const double P = AngleEnDegre ? 360.0 : deuxPi;
    for (int i = 0; i < N; ++i) v[i] = y[i];
    for (int i = 1; i < N; ++i) {
      const double n = std::nearbyint((v[i] - v[i - 1]) / P);  // halves to even
      if (std::isfinite(n)) v[i] -= n * P;
    }
    return true;
  });
}

void CalculRetardCorrP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille&, TVecteur& v, int N) {
    const TVecteur* pt = abscisse(N);
    if (!pt) return false;
    const TVecteur& t = *pt;
    const double duree = N > 0 ? t[N - 1] - t[0] : NaN;
    for (int j = 0; j < N; ++j) v[j] = duree * j / (N - 1);
    return true;
  });
}

void CalculIntegraleP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    if (N == 0) return true;
    Tgrandeur* gx = f.racine->varx ? f.racine->varx : grandeurs[0];
    const TVecteur* px = colonne(gx, N);
    if (!px || !f.racine->OperandGlb) return false;
    const TVecteur& x = *px;
    const double c = UniteSI ? gx->coeffSI : 1.0;
    const Telement* op = f.racine->OperandGlb;
    AffecteLigne(0);
    double yPrec;
    try {
      yPrec = EvalueElement(op);
    } catch (const std::exception&) {
      yPrec = 0;
    }
    double xPrec = x[0] * c;
    // The sum runs on over a failing row: that row alone is NaN.
    double somme = 0;
    v[0] = 0;
    for (int r = 1; r < N; ++r) {
      AffecteLigne(r);
      try {
        const double yr = EvalueElement(op);
        const double xr = x[r] * c;
        somme += (xr - xPrec) * (yr + yPrec) / 2;
        v[r] = somme;
        xPrec = xr;
        yPrec = yr;
      } catch (const std::exception& e) {
        v[r] = NaN;
        noteErreur(e);
      }
    }
    AffecteLigne(0);
    return true;
  });
}

void CalculEnveloppeP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const Tgrandeur* gs = f.racine->varx;
    const TVecteur* py = colonne(gs, N);
    const TVecteur* pt = abscisse(N);
    if (!py || !pt) return false;
    const TVecteur& y = *py;
    const TVecteur& t = *pt;
    const int mode = f.racine->modeGlb;
    int nbre = 0;
    TVecteur xe, ye;
    switch (mode) {
      case 0:
      case 1: ChercheExtremums(t, y, N, mode == 0, nbre, xe, ye); break;
      case 2: {
        if (!f.racine->OperandGlb || N < 2) break;
        TVecteur w(static_cast<std::size_t>(N));
        for (int r = 0; r < N; ++r) {
          AffecteLigne(r);
          w[r] = CalculElement(f.racine->OperandGlb);
        }
        AffecteLigne(0);
        xe.resize(static_cast<std::size_t>(N));
        ye.resize(static_cast<std::size_t>(N));
        for (int j = 0; j + 1 < N; ++j) {
          if (!(w[j] * w[j + 1] <= 0)) continue;
          const double xs = t[j] - w[j] * (t[j + 1] - t[j]) / (w[j + 1] - w[j]);
          const double ys = y[j] + (xs - t[j]) * (y[j + 1] - y[j]) / (t[j + 1] - t[j]);
          // A zero on a row is met by both of its intervals: kept once; a
          // flat zero stretch gives no abscissa. The spline needs strictly
          // increasing nodes.
          if (!std::isfinite(xs) || !std::isfinite(ys)) continue;
          if (nbre > 0 && !(xs > xe[nbre - 1])) continue;
          xe[nbre] = xs;
          ye[nbre] = ys;
          ++nbre;
        }
        break;
      }
      case 3: {
        const int s = indexDe(gs);
        if (s < 0) break;
        const TVecteur* ptri = varTri(N);
        {
          GardeFourier garde(p, fenRectangle);
          CalculFourierP(p, s, c_enveloppe);
          if (ptri && spectrePret(p, s, p.NbreFFT))
            CalculEnveloppe(N, p.NbreFFT, p.PeriodeFFT, *ptri, v, p.FFTreel[s], p.FFTimag[s]);
          else
            remplit(v, 0, N, NaN);
        }
        GenereSpectreFourierP(p, s);
        return true;
      }
      default: break;
    }
    if (mode >= 0 && mode <= 2 && nbre >= 5) {
      // Akima spline through the points found (it needs five nodes).
      SplineAkima(t, N, xe, ye, nbre, v);
    } else {
      for (int r = 0; r < N; ++r) v[r] = y[r];
    }
    return true;
  });
}

void CalculFiltrageP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const int s = indexDe(f.racine->varx);
    const TVecteur* ptri = varTri(N);
    if (s < 0 || !ptri || !f.racine->OperandGlb || !grandeurs[IndexFrequence]) return false;
    GardeFourier garde(p, fenRectangle);
    GenereSpectreFourierP(p, s);
    NewFourierP(p, index);
    if (!spectreFiltre(p, index, s, f.racine->OperandGlb, *ptri, N)) return false;
    InverseFourier(N, p.NbreFFT, 0, p.PeriodeFFT, *ptri, v, p.FFTreel[index], p.FFTimag[index],
                   c_spectre);
    return true;
  });
}

void CalculDefinitionFiltreP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const TVecteur* ptri = varTri(N);
    if (N < 2 || !ptri || !f.racine->OperandGlb || !grandeurs[IndexFrequence]) return false;
    AxeFrequenceFiltreP(p);
    NewFourierP(p, index);
    if (!spectreFiltre(p, index, -1, f.racine->OperandGlb, *ptri, N)) return false;
    const int nbre = p.NbreFFT;
    // The bins are on the resampled axis (nbre bins over N steps) and no
    // window was applied: the inverse must neither undo a window nor a zero
    // padding left by an earlier spectrum.
    GardeFourier garde(p, fenRectangle);
    TablesFFT(nbre);
    complementZeroFait = false;
    InverseFourier(N, nbre, 0, p.PeriodeFFT, *ptri, v, p.FFTreel[index], p.FFTimag[index],
                   c_spectre);
    return true;
  });
}

void CalculHarmoniqueP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const int s = indexDe(f.racine->varx);
    const TVecteur* ptri = varTri(N);
    if (s < 0 || !ptri) return false;
    {
      GardeFourier garde(p, fenRectangle);
      CalculFourierP(p, s, c_spectre);
      const int nbre = p.NbreFFT;
      NewFourierP(p, index);
      if (!spectrePret(p, s, nbre) || !spectrePret(p, index, nbre)) return false;
      int a = 1, b = 1;
      if (f.racine->OperandGlb && f.racine->OperandDebut) {
        AffecteLigne(0);
        a = std::clamp(arrondiEntier(CalculElement(f.racine->OperandGlb), 1), 0, nbre);
        b = std::clamp(arrondiEntier(CalculElement(f.racine->OperandDebut), 1), 0, nbre);
      }
      const int d = IndiceFondamental(nbre, p.FFTampl[s]);
      p.iRaie1[index] = d;
      int e = std::max(a * d - d / 16, 0);
      const int fin = std::min(std::max(d / 16 + b * d, e), nbre / 2);
      e = std::min(e, fin);
      TVecteur& re = p.FFTreel[index];
      TVecteur& im = p.FFTimag[index];
      TVecteur& am = p.FFTampl[index];
      for (int j = 0; j <= nbre / 2; ++j) {
        const bool garde = j >= e && j <= fin;
        re[j] = garde ? p.FFTreel[s][j] : 0;
        im[j] = garde ? p.FFTimag[s][j] : 0;
        am[j] = garde ? p.FFTampl[s][j] : 0;
      }
      miroir(re, im, nbre);
      InverseFourier(N, nbre, 0, p.PeriodeFFT, *ptri, v, re, im, c_spectre);
    }
    GenereSpectreFourierP(p, s);
    return true;
  });
}

void CalculCorrelationP(Tpage& p, int index) {
  calculeFamille(p, index, [&](const Famille& f, TVecteur& v, int N) {
    const int ix = indexDe(f.racine->varx);
    const int iy = indexDe(f.racine->vary);
    const TVecteur* px = colonne(f.racine->varx, N);
    const TVecteur* py = colonne(f.racine->vary, N);
    if (ix < 0 || iy < 0 || !px || !py || N < 3) return false;
    // Rectangular window: both transforms must be plain zero-padded
    // transforms for their product to be the transform of the correlation
    // (the peak correction of the corrected natural window is not linear).
    GardeFourier garde(p, fenRectangle);
    CalculFourierP(p, ix, c_correlation);
    if (iy != ix) CalculFourierP(p, iy, c_correlation);
    NewFourierP(p, index);
    const int nbre = p.NbreFFT;
    if (!spectrePret(p, ix, nbre) || !spectrePret(p, iy, nbre) || !spectrePret(p, index, nbre))
      return false;
    const TVecteur& xr = p.FFTreel[ix];
    const TVecteur& xi = p.FFTimag[ix];
    const TVecteur& yr = p.FFTreel[iy];
    const TVecteur& yi = p.FFTimag[iy];
    TVecteur& re = p.FFTreel[index];
    TVecteur& im = p.FFTimag[index];
    TVecteur& am = p.FFTampl[index];
    re[0] = 2 * xr[0] * yr[0];
    im[0] = 0;
    am[0] = std::fabs(re[0]);
    // Cross-spectrum of two real signals: Hermitian, the upper half mirrors
    // the lower one.
    for (int j = 1; j <= nbre / 2; ++j) {
      re[j] = xr[j] * yr[j] + xi[j] * yi[j];
      im[j] = xr[j] * yi[j] - xi[j] * yr[j];
      am[j] = std::hypot(re[j], im[j]);
    }
    // Bin n/2, like bin 0, was not doubled in either spectrum.
    re[nbre / 2] *= 2;
    im[nbre / 2] *= 2;
    am[nbre / 2] = std::hypot(re[nbre / 2], im[nbre / 2]);
    miroir(re, im, nbre);
    TVecteur w(static_cast<std::size_t>(std::max(N, 1)));
    for (int j = 0; j < N; ++j) w[j] = j * p.PeriodeFFT / nbre;
    InverseFourier(N, nbre, 0, p.PeriodeFFT, w, v, re, im, c_correlation);
    double facteur;
    if (ix == iy) {
      facteur = 1 / v[0];
    } else {
      double sx = 0, sy = 0;
      for (int r = 0; r < N; ++r) {
        sx += (*px)[r] * (*px)[r];
        sy += (*py)[r] * (*py)[r];
      }
      facteur = N / (2 * std::sqrt(sx * sy));
    }
    for (int r = 0; r < N; ++r) v[r] *= facteur;
    return true;
  });
}

bool CalculFamilleSignalP(Tpage& p, int index) {
  if (index < 0 || index >= NbreGrandeurs || !grandeurs[index]) return false;
  switch (grandeurs[index]->fonct.genreC) {
    case g_FreqInst: CalculFrequenceInstantaneeP(p, index); return true;
    case g_RmsInst: CalculRmsInstantaneP(p, index); return true;
    case g_phaseContinue: CalculPhaseContinueP(p, index); return true;
    case g_retardCorr: CalculRetardCorrP(p, index); return true;
    case g_integrale: CalculIntegraleP(p, index); return true;
    case g_enveloppe: CalculEnveloppeP(p, index); return true;
    case g_filtrage: CalculFiltrageP(p, index); return true;
    case g_definitionFiltre: CalculDefinitionFiltreP(p, index); return true;
    case g_harmonique: CalculHarmoniqueP(p, index); return true;
    case g_correlation: CalculCorrelationP(p, index); return true;
    default: return false;
  }
}
