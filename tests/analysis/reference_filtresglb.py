# Reference values of the parameters graph's filter models
# (test_fenetregrapheparam.cpp): the points of each case, and the fit of
# its model computed with scipy.optimize.curve_fit on exactly the printed
# (rounded) points.
import numpy as np
from scipy.optimize import curve_fit

f = np.array([20.0, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000])
ecart = np.array([1, -1, 0.5, -0.5, 0.8, -0.3, -0.9, 0.4, 0.7, -0.6])

def bas(f, G0, f0):
    return G0 / np.abs(1 + 1j * f / f0)

def haut(f, G0, f0):
    return G0 * f / f0 / np.abs(1 + 1j * f / f0)

def bande(f, G0, f0, Q):
    return G0 / np.abs(1 + 1j * (f / f0 - f0 / f) * Q)

# In decibels the plateau G0 is itself in decibels: G0 + 20·log10(g/G0).
def dB(g):
    return lambda f, G0, *p: G0 + 20 * np.log10(g(f, 1.0, *p))

vrais = {"bas": (bas, (2.0, 800.0)), "haut": (haut, (2.0, 800.0)), "bande": (bande, (2.0, 800.0, 3.0))}
for nom, (g, p) in vrais.items():
    for decibel in (False, True):
        if decibel:
            y = np.array([float("%.5g" % v) for v in 20 * np.log10(g(f, *p)) + 0.1 * ecart])
            modele = dB(g)
        else:
            y = np.array([float("%.5g" % v) for v in g(f, *p) * (1 + 0.01 * ecart)])
            modele = g
        p0 = [v * 1.2 for v in p]
        if decibel:
            p0[0] = 20 * np.log10(p0[0])
        q, c = curve_fit(modele, f, y, p0=p0, maxfev=100000, xtol=1e-15, ftol=1e-15)
        print(nom + ("_dB" if decibel else ""), "{" + ", ".join("%.5g" % v for v in y) + "}",
              " ".join("%.10g" % v for v in q))
