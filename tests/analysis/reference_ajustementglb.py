# Reference values of the parameters graph fit tests (test_modeleglb.cpp),
# computed with scipy.optimize.curve_fit on the same points.
import numpy as np
from scipy.optimize import curve_fit

l = np.array([0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 0.90])
T = np.array([0.9012, 1.0968, 1.2711, 1.4163, 1.5573, 1.6764, 1.7985, 1.9011])
uT = np.array([0.010, 0.012, 0.010, 0.015, 0.020, 0.010, 0.025, 0.015])

def pendule(l, g):
    return 2 * np.pi * np.sqrt(l / g)

def affiche(nom, p, c):
    print(nom, " ".join("%.17g" % v for v in p), " ".join("%.17g" % np.sqrt(c[i, i]) for i in range(len(p))))

p, c = curve_fit(pendule, l, T, p0=[1.0])
affiche("pendule", p, c)
p, c = curve_fit(pendule, l, T, p0=[1.0], sigma=uT, absolute_sigma=True)
affiche("pendule_chi2", p, c)
p, c = curve_fit(lambda x, a, b: a * x + b, l, T, p0=[1.0, 1.0])
affiche("droite", p, c)
