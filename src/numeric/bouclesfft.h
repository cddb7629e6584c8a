// The loops of the amplitude spectrum around the transform (window and copy
// into the plan's buffer, resampling, amplitudes), built for AVX2 in their
// own file and chosen at run time; the plain loops of fft.cpp give the same
// values to the bit (the same operations in the same order, no fused
// multiply-add). Internal to the transforms.
#pragma once

// dest[k] = y[k] = y[k] * w[k] * f for k in 0..n-1.
void FenetreCopieAvx2(double* y, const double* w, double f, double* dest, int n);
// Bins 1..m-1 of the one-sided spectrum of size n from FFTW's packed output
// z (re, im pairs): a = z[2k] * s, b = z[2k+1] * s; re[n-k] = a, im[n-k] =
// -b; then a, b times g when gain; re[k] = a, im[k] = b, freq[k] = k /
// periode, ampl[k] = sqrt(a*a + b*b). Returns the first bin not done (the
// caller ends the loop).
int SortieSpectreAvx2(const double* z, int n, int m, double s, bool gain, double g, double periode,
                      double* re, double* im, double* freq, double* ampl);
// Linear resampling of rows j in [debut, fin) as ReechantillonneLineaire
// does, the source row of each given in src[j - debut]: tOut[j] = t0 + j*c,
// yOut[j] from rows src and src + 1 of t and y. Returns the first row not
// done.
int ReechantillonneAvx2(const double* t, const double* y, const int* src, double t0, double c,
                        int debut, int fin, double* tOut, double* yOut);
