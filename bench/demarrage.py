#!/usr/bin/env python3
"""Start-up of korvanel with a document of 2^18 rows of three columns, beside
a plain Qt program showing the same numbers in a QTableView
(bench/demarrage/pair_tableau_qt.cpp), in the same run, alternately.

Both run offscreen with the probe bench/demarrage/sonde_affichage.cpp
preloaded: it ends the process once the first window is painted and the
event loop is idle, after noting the resident memory, its peak and the
number of shared objects mapped. The time is the wall time from starting
the process to its end. korvanel starts each time with fresh user folders
(no settings, no other copy running).

    python3 bench/demarrage.py [build folder] [runs]

The document is the one bench_lecture writes (/tmp/korvanel-bench-262144.kw3);
the script runs bench_lecture once to write it when it is missing.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
fois = int(sys.argv[2]) if len(sys.argv) > 2 else 11
n = 1 << 18
document = f"/tmp/korvanel-bench-{n}.kw3"
sonde = os.path.join(build, "bench", "libsonde_affichage.so")
programmes = {
    "korvanel": os.path.join(build, "src", "shell", "korvanel"),
    "Qt QTableView": os.path.join(build, "bench", "pair_tableau_qt"),
}

if not os.path.exists(document):
    subprocess.run([os.path.join(build, "bench", "bench_lecture"),
                    f"--benchmark_filter=BM_OuvreDansUnDocumentVide/{n}$",
                    "--benchmark_min_time=0.01"], check=True, stdout=subprocess.DEVNULL)


def lance(programme):
    with tempfile.TemporaryDirectory(prefix="korvanel-demarrage-") as d:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LD_PRELOAD=os.path.abspath(sonde),
                   HOME=d, XDG_CONFIG_HOME=os.path.join(d, "config"),
                   XDG_DATA_HOME=os.path.join(d, "data"), XDG_CACHE_HOME=os.path.join(d, "cache"),
                   XDG_RUNTIME_DIR=d, TMPDIR=d)
        debut = time.perf_counter()
        r = subprocess.run([programme, document], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        ms = (time.perf_counter() - debut) * 1000
    ligne = [l for l in r.stderr.decode(errors="replace").splitlines() if l.startswith("sonde:")]
    if r.returncode != 0 or not ligne:
        raise RuntimeError(f"{programme}: no window shown\n{r.stderr.decode(errors='replace')}")
    champs = dict(c.split("=") for c in ligne[0].split()[1:])
    return ms, int(champs["pic_kio"]) / 1024, int(champs["objets"])


mesures = {nom: [] for nom in programmes}
lance(programmes["korvanel"])  # the files in the page cache
for _ in range(fois):
    for nom, programme in programmes.items():
        mesures[nom].append(lance(programme))

medianes = {}
for nom, m in mesures.items():
    ms = statistics.median(x[0] for x in m)
    mio = statistics.median(x[1] for x in m)
    objets = statistics.median(x[2] for x in m)
    medianes[nom] = ms
    print(f"{nom}: {ms:.1f} ms (min {min(x[0] for x in m):.1f}), peak {mio:.1f} MiB, "
          f"{objets:.0f} shared objects, median of {fois}")
print(f"ratio korvanel / Qt QTableView: {medianes['korvanel'] / medianes['Qt QTableView']:.2f}")
