#!/usr/bin/python3
# Reference fits of the oscillation templates (test_modelespredefinis.cpp,
# OscillationsEchantillonnees): for each template, sampling density, phase
# and noise level, the data the test builds and scipy's curve_fit optimum
# (scipy 1.10, method 'lm', started from the truth), printed as the rows of
# the test's table.
import math
import numpy as np
from scipy.optimize import curve_fit

M64 = (1 << 64) - 1


class Bruit:
    """The test's noise: a 64-bit LCG, three uniforms summed (std 1)."""

    def __init__(self, graine):
        self.x = graine & M64

    def uniforme(self):
        self.x = (self.x * 6364136223846793005 + 1442695040888963407) & M64
        return (self.x >> 11) * 2.0**-53

    def tire(self):
        return (self.uniforme() + self.uniforme() + self.uniforme() - 1.5) * 2.0


W = math.pi  # the truth: period 2 s


def sinus(t, a, b, T, phi):
    return a + b * np.cos(2 * np.pi * t / T + phi)


def amorti(t, a, b, T, phi, tau):
    return a + b * np.cos(2 * np.pi * t / T + phi) * np.exp(-t / tau)


def qualite(t, a, b, w0, lam, phi):
    return a + b * np.cos(w0 * t * np.sqrt(1 - lam**2) + phi) * np.exp(-lam * w0 * t)


def diverge(t, a, b, T, phi, tau):
    return a + b * np.cos(2 * np.pi * t / T + phi) * np.exp(t / tau)


# template, model, truth (phase given apart)
GENRES = [
    ("mgSinus", sinus, lambda p: (0.5, 2.0, 2.0, p)),
    ("mgSinusAmorti", amorti, lambda p: (0.5, 2.0, 2.0, p, 6.0)),
    ("mgQualite", qualite, lambda p: (0.5, 2.0, W, 0.05, p)),
    ("mgSinusDiverge", diverge, lambda p: (0.5, 0.5, 2.0, p, 6.0)),
]
DENSITES = [6, 8, 10, 12, 20, 40]
PHASES = [0.39, 2.2, -1.3]
BRUITS = [0.02, 0.1]


def donnees(genre, modele, vrai, n_periode, bruit, graine):
    n = 5 * n_periode + 1
    t = np.array([k * 2.0 / n_periode for k in range(n)])
    y = modele(t, *vrai)
    b = Bruit(graine)
    y = y + bruit * np.array([b.tire() for _ in range(n)])
    return t, y


def main():
    graine = 1
    for genre, modele, verite in GENRES:
        for d in DENSITES:
            for phi in PHASES:
                for bruit in BRUITS:
                    vrai = verite(phi)
                    t, y = donnees(genre, modele, vrai, d, bruit, graine)
                    p, cov = curve_fit(modele, t, y, p0=vrai, method="lm", xtol=1e-14, ftol=1e-14,
                                       maxfev=100000)
                    s = float(np.sum((modele(t, *p) - y) ** 2))
                    u = np.sqrt(np.diag(cov))
                    vals = ", ".join("%.10g" % v for v in p)
                    incs = ", ".join("%.4g" % v for v in u)
                    print("    {%s, %d, %g, %g, %d, {%s}, {%s}, %.10g}," % (genre, d, phi, bruit, graine,
                                                                         vals, incs, s))
                    graine += 1


if __name__ == "__main__":
    main()
