#!/bin/sh
# Runs one test program with a temporary folder of its own (TMPDIR), made
# for this run and removed after it: the program's private folder (auto-save,
# sockets, exports) lies below TMPDIR, and test programs run side by side, or
# two ctest runs at once, must not share it.
d=$(mktemp -d "${TMPDIR:-/tmp}/korvanel-test.XXXXXX") || exit 1
TMPDIR=$d "$@"
r=$?
rm -rf "$d"
exit $r
