#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one from its seed corpus.
#   fuzz/run.sh                 every target but those of fuzz/hors-ci.txt, about 60 s each
#   fuzz/run.sh formule kw3     only these targets
# Environment: KORVANEL_FUZZ_DUREE (seconds per target, 60),
# KORVANEL_FUZZ_BUILD (build folder, build-fuzzing), KORVANEL_FUZZ_JOBS
# (targets run side by side, the number of cores), KORVANEL_FUZZ_GRAINE
# (libFuzzer's random seed; by default a new one each run).
# A crash, a leak, a timeout or an out-of-memory of any target fails the run;
# the input that caused it is left in <build folder>/fuzz-sorties/<target>/.
# Keep it under fuzz/regressions/<target>/ once the fault is fixed.
set -e
cd "$(dirname "$0")/.."
racine=$(pwd)
. ./scripts-common.sh
korvanel_installe_paquets "$KORVANEL_PAQUETS $KORVANEL_PAQUETS_FUZZ"
duree=${KORVANEL_FUZZ_DUREE:-60}
build=${KORVANEL_FUZZ_BUILD:-build-fuzzing}
jobs=${KORVANEL_FUZZ_JOBS:-$(nproc)}

if [ $# -gt 0 ]; then
  cibles="$*"
else
  # Targets listed in fuzz/hors-ci.txt crash inside a library, not in our
  # code: they run only when named.
  cibles=$(for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); n=${n#fuzz_}
           grep -qx "$n" fuzz/hors-ci.txt 2>/dev/null || echo "$n"; done)
fi

# -O1 with line tables, as the sanitized test build: a third less compile
# time than -O2 -g, for somewhat fewer inputs a second.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DKORVANEL_FUZZ=ON -DKORVANEL_WITH_QT=OFF -DKORVANEL_TESTS=OFF -DKORVANEL_WERROR=ON -DKORVANEL_UNITE=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(for c in $cibles; do echo "korvanel_fuzz_$c"; done)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Options of a target: fuzz/<target>.options, one libFuzzer flag per line
# (-max_len=... for example).
lance() {
  local c="$1"
  local sortie="$build/fuzz-sorties/$c"
  local travail="$build/fuzz-corpus/$c"
  rm -rf "$sortie" && mkdir -p "$sortie" "$travail"
  local options=()
  if [ -f "fuzz/$c.options" ]; then
    while IFS= read -r l; do [ -n "$l" ] && [ "${l#\#}" = "$l" ] && options+=("$l"); done <"fuzz/$c.options"
  fi
  # New inputs go to the working corpus in the build folder; the seed corpus
  # and the findings of the source tree are only read.
  (cd "$sortie" && "$racine/$build/fuzz/korvanel_fuzz_$c" \
    -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -print_final_stats=1 ${KORVANEL_FUZZ_GRAINE:+-seed=$KORVANEL_FUZZ_GRAINE} "${options[@]}" \
    "$racine/$travail" "$racine/fuzz/corpus/$c" \
    $( [ -d "fuzz/regressions/$c" ] && echo "$racine/fuzz/regressions/$c" )) \
    >"$sortie/journal.txt" 2>&1
}

echec=0
pids=()
noms=()
for c in $cibles; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  echo "fuzz $c : ${duree} s"
  lance "$c" &
  pids+=($!)
  noms+=("$c")
done
for i in "${!pids[@]}"; do
  c=${noms[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $c : OK ($(grep -m1 'stat::number_of_executed_units' "$build/fuzz-sorties/$c/journal.txt" | awk '{print $2}') entrées)"
  else
    echo "fuzz $c : ÉCHEC — $build/fuzz-sorties/$c/journal.txt"
    tail -n 60 "$build/fuzz-sorties/$c/journal.txt"
    echec=1
  fi
done
exit $echec
