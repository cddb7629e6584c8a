# Shared by run.sh, test.sh and fuzz/run.sh: installs the Debian packages
# each needs when they are missing, and configures a build folder.

# Building and running the program: compilers and build tools, the
# libraries it links, Qt's French texts, the ffmpeg program (re-encoding of
# webcam clips) and python3 (the layer check at configure time, and the
# Python tab with numpy).
KORVANEL_PAQUETS="cmake ninja-build g++ pkg-config ccache python3 \
 qt6-base-dev qt6-translations-l10n qt6-svg-dev qt6-multimedia-dev qt6-serialport-dev \
 libpugixml-dev zlib1g-dev libhdf5-dev libfftw3-dev libsleef-dev libcfitsio-dev libzip-dev \
 libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev libavdevice-dev ffmpeg \
 pybind11-dev python3-dev python3-numpy"

# The tests add: GoogleTest, the LaTeX packages the exported documents and
# figures are compiled with, poppler-utils (their text read back), and
# pulseaudio (the sound device test plays into a null sink of its own), and
# LLVM's linker (the three hundred test programs link three times faster).
KORVANEL_PAQUETS_TESTS="libgtest-dev lld \
 texlive-latex-base texlive-latex-recommended texlive-science \
 texlive-pictures texlive-latex-extra texlive-lang-french poppler-utils pulseaudio"

# The fuzz build: clang and its sanitizer runtimes.
KORVANEL_PAQUETS_FUZZ="clang libclang-rt-14-dev"

# The benchmarks (-DKORVANEL_BENCH=ON): Google Benchmark and the peers
# measured beside the program (muparser).
KORVANEL_PAQUETS_BENCH="libbenchmark-dev libmuparser-dev"

# korvanel_installe_paquets [package lists...]
# Installs the packages of the lists given (the program's by default) that
# are missing.
korvanel_installe_paquets() {
  local liste="${*:-$KORVANEL_PAQUETS}"
  local manque=""
  for p in $liste; do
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
