#!/usr/bin/env bash
# Builds Korvanel and runs every test.
#   ./test.sh            normal build in build/, every test
#   ./test.sh --sanitize build with AddressSanitizer and UBSan in build-asan/ (at -O1
#                        with line tables only), every test (the windows' tests too, offscreen)
#   --werror (with either)  every compiler warning is an error (CI)
#   --graines (with either)  only the table generator over 1000 seeds (CI), left
#                        out of the run otherwise
set -e
cd "$(dirname "$0")"
. ./scripts-common.sh
korvanel_installe_paquets "$KORVANEL_PAQUETS $KORVANEL_PAQUETS_TESTS"
export QT_QPA_PLATFORM=offscreen
sanitize=0
werror=OFF
etiquettes=(-LE graines)
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    --werror) werror=ON ;;
    --graines) etiquettes=(-L graines) ;;
    *) echo "Option inconnue : $a" >&2; exit 2 ;;
  esac
done
if [ "$sanitize" = 1 ]; then
  # -O1 and line tables: what the sanitizers need for their reports, at
  # about two thirds of the compile time of -O2 with full debug information.
  korvanel_construit build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANEL_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DKORVANEL_TESTS=ON -DKORVANEL_WERROR=$werror -DKORVANEL_UNITE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks of the libraries under the windows (fontconfig, Qt's caches).
  export LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0
  ctest --test-dir build-asan -j "$(nproc)" --output-on-failure "${etiquettes[@]}"
else
  korvanel_construit build -DKORVANEL_TESTS=ON -DKORVANEL_WERROR=$werror -DKORVANEL_UNITE=ON
  ctest --test-dir build -j "$(nproc)" --output-on-failure "${etiquettes[@]}"
fi
