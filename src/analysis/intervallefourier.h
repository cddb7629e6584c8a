// The analysis span of the Fourier window: the samples debutFFT..finFFT of
// a page from which the spectra are computed, moved by a drag on the time
// graph, by the spin buttons, by a typed duration, by "Période" and "Tout".
// Every rule keeps the span inside the page and at least 32 intervals long.
#pragma once
#include <string>

#include "document/page.h"
#include "numeric/vecteur.h"

inline constexpr int IntervallesMinimaux = 32;
inline constexpr const char* messageIntervalleImpossible =
    "Pas assez de points pour la zone de calcul (33 au moins)";

// Width in pixels of 16 samples on a time graph largeur pixels wide.
int LargeurMinimaleIntervalle(int largeur, int nmes);

// Release of a drag with the marks at abscissas t1 <= t2 (t the sort
// quantity's values, nmes samples): debutFFT := the first sample not below
// t1, finFFT := the last sample below t(debutFFT) + (t2 - t1); a span of
// fewer than 32 intervals is widened towards the end of the page in its
// first half and towards its start in the second. A page of fewer than 33
// samples cannot hold such a span: the message and false, the span left.
bool RelacheIntervalle(Tpage& p, const TVecteur& t, double t1, double t2);

// Spin buttons; false when the step is refused.
bool DebutMoins(Tpage& p);
bool DebutPlus(Tpage& p);
bool FinMoins(Tpage& p);
bool FinPlus(Tpage& p);

// Typed duration: the unit symbol is cut from its first occurrence on, the
// rest read by GetFloat (SI prefixes allowed). The span keeps its start when
// the duration fits, else starts at the first sample. False, span
// unchanged, when the text cannot be read or the duration is not positive.
bool ValidePeriodeFFT(Tpage& p, const TVecteur& t, const std::string& texte,
                      const std::string& symboleUnite);

// "Tout": the whole page.
void IntervalleTout(Tpage& p);
// "Période": a span of a whole number of periods of y (CherchePeriode).
void IntervallePeriode(Tpage& p, const TVecteur& y);
