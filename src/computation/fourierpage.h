// Spectra of a page: the Fourier vectors of each analysed variable (real
// part, imaginary part, amplitude, windowed signal), their computation over
// the sort variable as time axis, and the recomputation of the quantities
// that depend on spectra.
//
// These are the page's Fourier operations; they take the page as first
// argument (Tpage.NewFourierP(index) is NewFourierP(page, index)).
#pragma once
#include "document/page.h"
#include "numeric/fft.h"

// Creates FFTreel, FFTimag, FFTampl and FenetreFourier of NmesMax+1 entries
// for variable index when it has none, and binds them as its spectrum when
// the quantity exists (valeurR, valeurI, valeurA). Nothing when they exist.
// Out of memory: the variable stays without spectrum (no message).
void NewFourierP(Tpage& p, int index);

// Releases the four spectrum vectors of variable index.
void LibereFourierP(Tpage& p, int index);

// True when variable index has its spectrum vectors on page p.
bool SpectreExisteP(const Tpage& p, int index);

// Spectrum of variable index over rows debutFFT..finFFT (a range shorter
// than 8 rows means the whole page). A filter definition gets only its
// frequency axis (NbreFFT, PeriodeFFT, f). Out of memory stops silently;
// other exceptions pass to the caller.
void GenereSpectreFourierP(Tpage& p, int index);

// Times of the windowed signal FenetreFourier of the last transform (its
// resampled or zero-filled time axis, NbreFFT values), kept apart from the
// page's columns.
const TVecteur& TempsFourier();

// The same transform over every row 0..nmes-1 with the kind given, without
// resolving the sort variable; out of memory absorbed.
void CalculFourierP(Tpage& p, int index, TcalculFFT calcul);

// Recomputes the quantities of page p that depend on spectra (filters,
// envelopes, harmonics, correlations, delays...) and what depends on them;
// ModifiedP := false afterwards.
void RecalculFourierP(Tpage& p);

// Frequency axis of a filter definition on page p: PeriodeFFT := the
// duration of nmes steps of the sort variable, NbreFFT := the power of two
// >= nmes, f[i] := i/PeriodeFFT for i = 0..NbreFFT/2. Nothing below 2 points.
void AxeFrequenceFiltreP(Tpage& p);
