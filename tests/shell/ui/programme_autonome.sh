#!/bin/sh
# Fails when the program names a library of the project among those it
# needs (readelf, from binutils beside the compiler).
#   programme_autonome.sh <program>
set -e
besoins=$(readelf -d "$1" | grep NEEDED)
echo "$besoins"
if echo "$besoins" | grep -q 'libkorvanel_'; then
  echo "$1 charge des bibliothèques du projet" >&2
  exit 1
fi
