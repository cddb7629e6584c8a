# Reference values of the statistics tests (test_statistique.cpp), computed
# once with Debian's numpy and scipy.
import numpy as np
from scipy import stats

donnees = np.array([10.12, 9.87, 10.33, 10.05, 9.64, 10.41, 10.27, 9.93, 10.18, 9.79,
                    10.56, 9.98, 10.09, 10.22, 9.71, 10.36, 9.89, 10.02, 10.47, 9.95])
print("moyenne %.17g" % donnees.mean())
print("ecart-type %.17g" % donnees.std(ddof=1))
print("mediane %.17g" % np.median(donnees))
bords = 9.525 + 0.25 * np.arange(6)
print("histogramme", np.histogram(donnees, bins=bords)[0].tolist(), bords.tolist())
m = 2.4
print("poisson", " ".join("%.17g" % v for v in stats.poisson.pmf(np.arange(5), m)))
print("binomiale", " ".join("%.17g" % v for v in stats.binom.pmf(np.arange(5), 15, m / 15)))

# Every value of the column (ToutesLesValeursDeLaColonne): 2205 samples of a
# 440 Hz sine at 44.1 kHz, and a million exact values (test_statcalc.cpp).
x = np.sin(2 * np.pi * 440 * np.arange(2205) / 44100)
print("sinus %.17g %.17g %.17g" % (x.mean(), x.std(ddof=1), np.median(x)), "2048 premières %.17g" % x[:2048].mean())
i = np.arange(1000000, dtype=np.int64)
x = (((i * 7919 + 13) % 65536) + ((i * 104729 + 7) % 65521)).astype(np.float64) / 1024.0
print("million %.17g %.17g %.17g" % (x.mean(), x.std(ddof=1), np.median(x)))
print("classes", np.histogram(x, bins=1 / 2048 + 8.0 * np.arange(-1, 17))[0].tolist())
