#!/bin/sh
# Runs one test program with a temporary folder of its own (TMPDIR), made
# for this run and removed after it: the program's private folder (auto-save,
# sockets, exports) lies below TMPDIR, and test programs run side by side, or
# two ctest runs at once, must not share it.
# The program's output goes to ctest as it comes and into a file of its own
# in KORVANEL_SORTIES_TESTS, named after the program, the time and this
# run's process: kept when the program fails, is killed or times out (its
# output stays whatever another run in the same build folder writes
# meanwhile), removed when it passes.
d=$(mktemp -d "${TMPDIR:-/tmp}/korvanel-test.XXXXXX") || exit 1
sortie=/dev/null
if [ -n "$KORVANEL_SORTIES_TESTS" ] && mkdir -p "$KORVANEL_SORTIES_TESTS"; then
  sortie="$KORVANEL_SORTIES_TESTS/$(basename "$1")-$(date +%Y%m%d-%H%M%S)-$$.log"
fi
# The program's status through a file: the pipe's own status is tee's.
{
  TMPDIR=$d "$@" 2>&1
  echo $? >"$d/.statut"
} | tee "$sortie"
r=$(cat "$d/.statut" 2>/dev/null || echo 1)
rm -rf "$d"
if [ "$r" = 0 ] && [ "$sortie" != /dev/null ]; then
  rm -f "$sortie"
elif [ "$sortie" != /dev/null ]; then
  echo "Sortie gardée : $sortie"
fi
exit "$r"
