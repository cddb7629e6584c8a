# Shared by run.sh and test.sh: installs the Debian packages Korvanel needs
# when they are missing, and configures a build folder.

# Only what the build or a test uses: the compilers and build tools, the
# libraries linked, Qt's French texts, python3 (the layer check), clang (the
# fuzz targets) and the LaTeX packages the exported figures are compiled
# with in the tests. Each later capability adds its own.
KORVANEL_PAQUETS="cmake ninja-build g++ pkg-config ccache python3 \
 libgtest-dev libgmock-dev libbenchmark-dev \
 qt6-base-dev qt6-translations-l10n qt6-svg-dev qt6-multimedia-dev qt6-serialport-dev \
 libpugixml-dev zlib1g-dev libhdf5-dev libfftw3-dev libsleef-dev libmuparser-dev libcfitsio-dev libzip-dev \
 libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libavdevice-dev ffmpeg pulseaudio \
 clang libclang-rt-14-dev \
 texlive-latex-base texlive-latex-recommended texlive-science \
 texlive-pictures texlive-latex-extra texlive-lang-french poppler-utils pybind11-dev python3-dev python3-numpy"

korvanel_installe_paquets() {
  local manque=""
  for p in $KORVANEL_PAQUETS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manque="$manque $p"
  done
  [ -z "$manque" ] && return 0
  if [ "$(id -u)" = "0" ]; then
    echo "Installation des paquets manquants :$manque"
    apt-get update -q || return 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $manque || return 1
  else
    echo "Paquets manquants. Lancez :"
    echo "  sudo apt-get install -y$manque"
    return 1
  fi
}

# korvanel_construit <folder> [cmake options...]
korvanel_construit() {
  local dossier="$1"; shift
  cmake -S . -B "$dossier" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$dossier" -j "$(nproc)" || return 1
}
