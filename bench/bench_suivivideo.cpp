// Automatic tracking over a 720p clip (a red square moving on white, 25
// frames/s, 4 s: 100 frames, H.264), decoding included: goal at least 100
// frames/s. Its peer in the same run is the decoding alone of the same
// frames, so that the tracking's own share shows as the difference. The
// clip is made once by the ffmpeg program in the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/pointage.h"
#include "video/sourceffmpeg.h"

namespace fs = std::filesystem;

namespace {

// The clip's folder, removed at the end of the run.
struct Tdossier {
  fs::path chemin = fs::temp_directory_path() / ("korvanel-bench-suivi-" + std::to_string(::getpid()));
  ~Tdossier() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
};

const std::string& clip() {
  static Tdossier dossier;
  static const std::string nom = [] {
    const fs::path& d = dossier.chemin;
    fs::create_directories(d);
    const std::string n = (d / "carre720.mp4").string();
    const std::string commande =
        "ffmpeg -nostdin -v error -y -f lavfi -i \"color=c=white:s=1280x720:r=25:d=4,format=rgb24[f];"
        "color=c=red:s=24x24:r=25,format=rgb24[c];[f][c]overlay=x='40+t*200':y='300+30*t':format=rgb:"
        "shortest=1\" -c:v libx264 -pix_fmt yuv420p -qp 0 '" + n + "'";
    return std::system(commande.c_str()) == 0 ? n : std::string();
  }();
  return nom;
}

void BM_DecodageSeul(benchmark::State& state) {
  if (clip().empty()) {
    state.SkipWithError("ffmpeg absent");
    return;
  }
  int images = 0;
  for (auto _ : state) {
    TsourceFFmpeg source;
    std::string erreur;
    if (!source.ouvre(clip(), erreur)) {
      state.SkipWithError(erreur.c_str());
      return;
    }
    TimageRGB im;
    for (int k = 0; k < source.nombreImages(); ++k, ++images) source.image(k, im, erreur);
    benchmark::DoNotOptimize(im.octets.data());
  }
  state.counters["images/s"] = benchmark::Counter(images, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodageSeul)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuiviAvecDecodage(benchmark::State& state) {
  if (clip().empty()) {
    state.SkipWithError("ffmpeg absent");
    return;
  }
  DemarreCoeur();
  int images = 0;
  for (auto _ : state) {
    TsourceFFmpeg source;
    std::string erreur;
    if (!source.ouvre(clip(), erreur)) {
      state.SkipWithError(erreur.c_str());
      return;
    }
    TsessionPointage s;
    s.source = &source;
    s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
    s.mesureAuto = true;
    s.MesureBtnClick(true);
    s.relache(52, 312);
    s.ChoixCible();
    while (s.PasSuivi()) {
    }
    images += s.Nmes;
    if (s.Nmes != source.nombreImages()) state.SkipWithError("cible perdue");
  }
  state.counters["images/s"] = benchmark::Counter(images, benchmark::Counter::kIsRate);
  RazCoeur();
}
BENCHMARK(BM_SuiviAvecDecodage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
