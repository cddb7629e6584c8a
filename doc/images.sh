#!/usr/bin/env bash
# Makes the README's pictures with the program itself: the main window,
# offscreen, with an example document fitted in the graph window and the
# pendulum's spectrum in the Fourier window (doc/images/*.png).
# Needs the tests built: ./test.sh (or cmake --build build).
set -e
cd "$(dirname "$0")/.."
QT_QPA_PLATFORM=offscreen KORVANEL_ECRIT_IMAGES="$PWD/doc/images" \
  build/tests/shell/ui/shell_ui_test_menuexemples imagesDeLaDocumentation
