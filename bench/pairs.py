#!/usr/bin/env python3
"""Peers of the benchmarks, on the same inputs (median of 7 runs, in ms):
scipy's savgol_filter beside BM_DeriveeGlissante (bench_spectre),
pandas.read_csv of the digits of the documents that bench_lecture writes
(/tmp/korvanel-bench-<n>.kw3; run bench_lecture first), and
scipy.optimize.curve_fit of y = a*exp(-t/b)*cos(c*t)+d on the points that
bench_ajustement writes (/tmp/korvanel-bench-ajustement-<n>.txt; run
bench_ajustement first), from the same start; beside bench_pages,
scipy.signal.resample_poly of a 2^18-point sine four times finer and the
mean of 10 pages of 10^5 points brought by numpy.interp onto the first
page's abscissas.

    /usr/bin/python3 bench/pairs.py
"""
import io
import os
import statistics
import time

import numpy as np
import pandas as pd
from scipy.optimize import curve_fit
from scipy.signal import resample_poly, savgol_filter


def mediane(f, fois=7):
    durees = []
    for _ in range(fois):
        debut = time.perf_counter()
        f()
        durees.append((time.perf_counter() - debut) * 1000)
    return statistics.median(durees)


def lignes_donnees(nom):
    """The value rows of the page of a .kw3 written by bench_lecture."""
    with open(nom, "rb") as f:
        texte = f.read().decode("cp1252")
    lignes = texte.splitlines()
    for i, l in enumerate(lignes):
        if l.startswith("&") and "VALEUR" in l and "VAR" in l:
            n = int(l.split()[0][1:])
            return "\n".join(lignes[i + 1:i + 1 + n]) + "\n"
    raise ValueError("no value rows in " + nom)


for n in (1 << 16, 1 << 18, 1 << 20):
    k = np.arange(n)
    y = np.sin(0.001 * k) + 0.1 * np.cos(0.37 * k)
    ms = mediane(lambda: savgol_filter(y, 5, 2, deriv=1, delta=1e-5, mode="interp"))
    print(f"savgol_filter 5 points degree 2, {n} rows: {ms:.2f} ms")

for n in (1 << 16, 1 << 18, 1 << 20):
    nom = f"/tmp/korvanel-bench-{n}.kw3"
    if not os.path.exists(nom):
        print(f"{nom} missing: run bench_lecture first")
        continue
    csv = lignes_donnees(nom)
    chemin = f"/tmp/korvanel-bench-{n}.csv"
    with open(chemin, "w") as f:
        f.write(csv)
    ms = mediane(lambda: pd.read_csv(chemin, delim_whitespace=True, header=None))
    print(f"pandas.read_csv, {n} rows x 3: {ms:.1f} ms")

for n in (10000, 100000):
    nom = f"/tmp/korvanel-bench-ajustement-{n}.txt"
    if not os.path.exists(nom):
        print(f"{nom} missing: run bench_ajustement first")
        continue
    d = np.loadtxt(nom)
    t, y = d[:, 0], d[:, 1]

    def modele(t, a, b, c, d):
        return a * np.exp(-t / b) * np.cos(c * t) + d

    depart = [2.5, 6, 3.8, 0]
    p, _, info, _, _ = curve_fit(modele, t, y, p0=depart, full_output=True)
    ms = mediane(lambda: curve_fit(modele, t, y, p0=depart))
    print(f"curve_fit a*exp(-t/b)*cos(c*t)+d, {n} points: {ms:.2f} ms "
          f"({info['nfev']} evaluations, c = {p[2]:.6f})")

n = 1 << 18
y = np.sin(0.01 * np.arange(n))
ms = mediane(lambda: resample_poly(y, 4, 1))
print(f"resample_poly x4, {n} points: {ms:.2f} ms")

n, nPages = 100000, 10
ts = [np.arange(n) + 0.1 * p for p in range(1, nPages + 1)]
ys = [np.sin(0.01 * t) for t in ts]


def page_moyenne():
    t0 = ts[0]
    zone = (t0 >= ts[-1][0]) & (t0 <= ts[0][-1])
    x = t0[zone]
    return np.mean([np.interp(x, t, y) for t, y in zip(ts, ys)], axis=0)


ms = mediane(page_moyenne)
print(f"mean page of {nPages} pages x {n} points (numpy.interp): {ms:.2f} ms")
