// The spectrum's loops for AVX2 (numeric/bouclesfft.h): this file alone
// is built for that unit, without FMA, and holds no routine shared with
// other files (no standard template), so nothing of it runs on a processor
// without it. Multiplications, divisions and square roots are IEEE
// operations lane by lane: each value is the plain loop's.
#include <immintrin.h>

#include "numeric/bouclesfft.h"

void FenetreCopieAvx2(double* y, const double* w, double f, double* dest, int n) {
  const __m256d vf = _mm256_set1_pd(f);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d v = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(y + k), _mm256_loadu_pd(w + k)), vf);
    _mm256_storeu_pd(y + k, v);
    _mm256_storeu_pd(dest + k, v);
  }
  for (; k < n; ++k) dest[k] = y[k] = y[k] * w[k] * f;
}

int SortieSpectreAvx2(const double* z, int n, int m, double s, bool gain, double g, double periode,
                      double* re, double* im, double* freq, double* ampl) {
  const __m256d vs = _mm256_set1_pd(s), vg = _mm256_set1_pd(g), vp = _mm256_set1_pd(periode);
  const __m256d signe = _mm256_set1_pd(-0.0), quatre = _mm256_set1_pd(4.0);
  __m256d vk = _mm256_setr_pd(1.0, 2.0, 3.0, 4.0);
  int k = 1;
  for (; k + 4 <= m; k += 4) {
    const __m256d z0 = _mm256_loadu_pd(z + 2 * k), z1 = _mm256_loadu_pd(z + 2 * k + 4);
    // (r0 i0 r1 i1), (r2 i2 r3 i3) -> (r0 r1 r2 r3), (i0 i1 i2 i3)
    __m256d a = _mm256_mul_pd(_mm256_permute4x64_pd(_mm256_unpacklo_pd(z0, z1), 0xD8), vs);
    __m256d b = _mm256_mul_pd(_mm256_permute4x64_pd(_mm256_unpackhi_pd(z0, z1), 0xD8), vs);
    // Mirror bins n-k-3..n-k, in reverse order.
    _mm256_storeu_pd(re + n - k - 3, _mm256_permute4x64_pd(a, 0x1B));
    _mm256_storeu_pd(im + n - k - 3, _mm256_permute4x64_pd(_mm256_xor_pd(b, signe), 0x1B));
    if (gain) {
      a = _mm256_mul_pd(a, vg);
      b = _mm256_mul_pd(b, vg);
    }
    _mm256_storeu_pd(re + k, a);
    _mm256_storeu_pd(im + k, b);
    _mm256_storeu_pd(freq + k, _mm256_div_pd(vk, vp));
    _mm256_storeu_pd(ampl + k, _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b))));
    vk = _mm256_add_pd(vk, quatre);
  }
  return k;
}

int ReechantillonneAvx2(const double* t, const double* y, const int* src, double t0, double c,
                        int debut, int fin, double* tOut, double* yOut) {
  const __m256d vt0 = _mm256_set1_pd(t0), vc = _mm256_set1_pd(c), zero = _mm256_setzero_pd();
  const __m256d quatre = _mm256_set1_pd(4.0);
  __m256d vj = _mm256_setr_pd(debut, debut + 1.0, debut + 2.0, debut + 3.0);
  int j = debut;
  for (; j + 4 <= fin; j += 4) {
    const int* s = src + (j - debut);
    const __m256d ta = _mm256_setr_pd(t[s[0]], t[s[1]], t[s[2]], t[s[3]]);
    const __m256d tb = _mm256_setr_pd(t[s[0] + 1], t[s[1] + 1], t[s[2] + 1], t[s[3] + 1]);
    const __m256d ya = _mm256_setr_pd(y[s[0]], y[s[1]], y[s[2]], y[s[3]]);
    const __m256d yb = _mm256_setr_pd(y[s[0] + 1], y[s[1] + 1], y[s[2] + 1], y[s[3] + 1]);
    const __m256d tj = _mm256_add_pd(vt0, _mm256_mul_pd(vj, vc));
    const __m256d dt = _mm256_sub_pd(tb, ta);
    const __m256d v = _mm256_add_pd(
        ya, _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(yb, ya), _mm256_sub_pd(tj, ta)), dt));
    // dt == 0: the source value itself.
    _mm256_storeu_pd(yOut + j, _mm256_blendv_pd(v, ya, _mm256_cmp_pd(dt, zero, _CMP_EQ_OQ)));
    _mm256_storeu_pd(tOut + j, tj);
    vj = _mm256_add_pd(vj, quatre);
  }
  return j;
}
