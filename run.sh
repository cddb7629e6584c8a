#!/usr/bin/env bash
# Builds Korvanel and starts it, passing the arguments on.
set -e
cd "$(dirname "$0")"
. ./scripts-common.sh
korvanel_installe_paquets
korvanel_construit build
if [ -x build/src/shell/korvanel ]; then
  exec build/src/shell/korvanel "$@"
else
  echo "Korvanel est construit (bibliothèques et tests), mais n'a pas encore de fenêtre principale : il n'y a rien à lancer pour l'instant."
fi
