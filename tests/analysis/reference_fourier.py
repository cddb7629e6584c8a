# Reference values of SpectreDeNPointsQuelconqueCommeNumpy
# (test_coeurfourier.cpp), computed once with Debian's numpy: the one-sided
# amplitudes of the N samples (bin 0 and the Nyquist bin of an even N once).
import numpy as np

for N in (2205, 4410):
    t = np.arange(N) / 44100.0
    y = 1.1 * np.sin(2 * np.pi * 440 * t) + 0.3 * np.sin(2 * np.pi * 5000 * t)
    a = np.abs(np.fft.rfft(y)) * 2 / N
    a[0] /= 2
    if N % 2 == 0:
        a[-1] /= 2
    f = np.fft.rfftfreq(N, 1 / 44100.0)
    ordre = np.argsort(a)[::-1]
    print(N, "bins", len(a), "fmax", f[-1], [(f[k], "%.15g" % a[k]) for k in ordre[:3]])
