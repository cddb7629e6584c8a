#!/usr/bin/python3
# References of the straight line fitted with the uncertainties of x and y
# (test_ajustement.cpp, DroiteAvecIncertitudesSurXetY): thin-lens data
# sets, x = 1/OA and y = 1/OA' in m^-1 with the uncertainties propagated
# from u(OA) and u(OA'), measured to the millimetre. For each set the
# effective-variance fit (weights 1/(u_y^2 + a^2 u_x^2) iterated with
# numpy to their fixed point), its standard uncertainties and chi-square,
# and scipy's ODR optimum (scipy 1.10) beside it.
import numpy as np
from scipy import odr

M64 = (1 << 64) - 1
etat = [20261217]


def uniforme():
    etat[0] = (etat[0] * 6364136223846793005 + 1442695040888963407) & M64
    return (etat[0] >> 11) * 2.0**-53


def tire():
    return (uniforme() + uniforme() + uniforme() - 1.5) * 2.0


OA0 = [-0.15, -0.2, -0.25, -0.3, -0.4, -0.5, -0.6, -0.8]
for jeu in range(6):
    bruit = [0.002, 0.004, 0.006][jeu % 3]
    uOA, uOAp = [(0.001, 0.002), (0.002, 0.005), (0.001, 0.003)][jeu // 2 % 3]
    OA = np.array([round((o + bruit * tire()) * 1000) / 1000 for o in OA0])
    OAp = np.array([round((0.1 * o / (o + 0.1) + bruit * tire()) * 1000) / 1000 for o in OA0])
    x, y = 1 / OA, 1 / OAp
    ux, uy = uOA / OA**2, uOAp / OAp**2
    a, b = np.polyfit(x, y, 1)
    for _ in range(200):
        w = 1 / (uy**2 + a**2 * ux**2)
        A = np.array([[np.sum(w * x * x), np.sum(w * x)], [np.sum(w * x), np.sum(w)]])
        a2, b2 = np.linalg.solve(A, [np.sum(w * x * y), np.sum(w * y)])
        fini = abs(a2 - a) <= 1e-15 * abs(a) and abs(b2 - b) <= 1e-15 * abs(b)
        a, b = a2, b2
        if fini:
            break
    w = 1 / (uy**2 + a**2 * ux**2)
    A = np.array([[np.sum(w * x * x), np.sum(w * x)], [np.sum(w * x), np.sum(w)]])
    u = np.sqrt(np.diag(np.linalg.inv(A)))
    chi2 = np.sum(w * (y - a * x - b) ** 2)
    r = odr.ODR(odr.RealData(x, y, sx=ux, sy=uy), odr.Model(lambda B, x: B[0] * x + B[1]), beta0=[a, b]).run()
    print("    {{%s}, {%s}, %g, %g, %.9g, %.9g, %.6g, %.6g, %.7g}, // ODR %.9g %.9g" % (
        ", ".join("%g" % v for v in OA), ", ".join("%g" % v for v in OAp), uOA, uOAp, a, b, u[0], u[1], chi2,
        r.beta[0], r.beta[1]))
