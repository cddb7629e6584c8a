// The sonagram cell under a time and a frequency, for the Fourier window's
// readouts: column of the sonagram matrix (numeric/pics.h), frequency bin,
// and the frequency of the strongest bin near it.
#pragma once
#include "graph/graphker.h"

// With the graph's first curve (the sonagram's curve: abscissas the times of
// the signal, ordinates the frequencies of the bins): it := the column under
// time t, ifreq := the bin under frequency f, freq := the frequency of the
// strongest of the bins ifreq-3..ifreq+3 in that column (ifreq itself is not
// moved). Indexes are held within the matrix and the curve. False, leaving
// the outputs unchanged, when there is no curve or no sonagram.
bool getIndexSonagramme(const TgrapheKor& g, double t, double f, int& it, int& ifreq,
                        double& freq);
