#!/usr/bin/env bash
# Builds Korvanel and starts it, passing the arguments on.
set -e
cd "$(dirname "$0")"
. ./scripts-common.sh
korvanel_installe_paquets
korvanel_construit build -DKORVANEL_TESTS=OFF -DKORVANEL_UNITE=ON

# The document types and the menu entry for this user, when missing (the
# program never rewrites them).
donnees="${XDG_DATA_HOME:-$HOME/.local/share}"
if [ ! -f "$donnees/mime/packages/korvanel.xml" ]; then
  mkdir -p "$donnees/mime/packages"
  cp src/shell/korvanel-mime.xml "$donnees/mime/packages/korvanel.xml"
  command -v update-mime-database >/dev/null && update-mime-database "$donnees/mime" >/dev/null 2>&1 || true
fi
if [ ! -f "$donnees/applications/korvanel.desktop" ]; then
  mkdir -p "$donnees/applications"
  sed "s|^Exec=korvanel|Exec=$(pwd)/build/src/shell/korvanel|" src/shell/korvanel.desktop \
    > "$donnees/applications/korvanel.desktop"
  command -v update-desktop-database >/dev/null && update-desktop-database "$donnees/applications" >/dev/null 2>&1 || true
fi

# ./run.sh --config: the configuration program instead (machine-wide
# settings in $XDG_CONFIG_DIRS, /etc/xdg by default, under Korvanel/).
if [ "${1:-}" = "--config" ]; then
  shift
  exec build/src/shell/korvanel-config "$@"
fi
exec build/src/shell/korvanel "$@"
