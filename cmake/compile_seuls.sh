#!/usr/bin/env bash
# Compiles every source file of src/ alone (no unity build), as a plain
# `cmake` build does, with every warning an error; links nothing. The
# benchmarks of bench/ are compiled too: no other stage builds them, and a
# change of the code they call would otherwise go unseen until the next
# measurement.
# The scripts build each library as unity units, where a file sees what
# the files before it in its unit included and declared: a file that no
# longer compiles alone (a missing include, a helper of another file) would
# go unseen there. The objects are built at -O0 without debug information
# (through the compiler cache, like every build) and only for this check.
#   cmake/compile_seuls.sh [build folder]   (build-seuls by default)
set -e
cd "$(dirname "$0")/.."
. ./scripts-common.sh
korvanel_installe_paquets "$KORVANEL_PAQUETS $KORVANEL_PAQUETS_BENCH"
build=${1:-build-seuls}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" \
  -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=ON -DKORVANEL_WERROR=ON -DKORVANEL_UNITE=OFF >/dev/null
# Every object of the libraries and programs of src/ (moc runs first, as
# ninja orders it); the links are not needed.
objets=$(ninja -C "$build" -t targets all | sed -n 's/^\(\(src\|bench\)\/[^:]*\.cpp\.o\): .*/\1/p')
[ -n "$objets" ] || { echo "Aucun fichier objet trouvé dans $build" >&2; exit 1; }
echo "$objets" | xargs ninja -C "$build" -j "$(nproc)"
echo "Chaque fichier de src/ et bench/ se compile seul ($(echo "$objets" | wc -l) fichiers)."
