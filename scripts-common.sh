# Shared by run.sh and test.sh: installs the Debian packages Korvanel needs
# when they are missing, and configures a build folder.

KORVANEL_PAQUETS="cmake ninja-build g++ pkg-config ccache \
 libgtest-dev libgmock-dev libbenchmark-dev \
 qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-serialport-dev qt6-translations-l10n \
 libpugixml-dev zlib1g-dev libjpeg-dev libhdf5-dev libfftw3-dev libmuparser-dev python3-scipy \
 libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev \
 libavfilter-dev libavdevice-dev ffmpeg libcfitsio-dev libzip-dev libpython3-dev \
 clang libclang-rt-14-dev \
 python3-openpyxl python3-xlsxwriter python3-h5py python3-astropy python3-pandas \
 texlive-latex-base texlive-latex-recommended texlive-science \
 texlive-pictures texlive-latex-extra"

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
