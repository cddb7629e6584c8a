// The sound window at its largest: a 10-minute mp3 (a 440 Hz sine coded at
// 128 kb/s by the ffmpeg program, mono) decoded to a 16-bit WAV, beside the
// ffmpeg program doing the same conversion in the same run (goal: within
// 1.2 times its time); the waveform of 10^7 samples reduced to the lowest
// and highest sample of each of 1,400 pixel columns, alone and drawn into a
// picture (goal: within 50 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "acquisition/decodeson.h"
#include "acquisition/selectionson.h"
#include "numeric/grapheson.h"
#include "numeric/son.h"
#include "numeric/ui/peinttrace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Fichiers {
  fs::path dossier;
  std::string mp3;
  bool ok = false;
  Fichiers() {
    dossier = fs::temp_directory_path() / ("korvanel-bench-son-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    mp3 = (dossier / "dix-minutes.mp3").string();
    ok = std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                      "sine=frequency=440:sample_rate=44100:duration=600 -ac 1 -c:a libmp3lame -b:a 128k '" +
                      mp3 + "'")
                         .c_str()) == 0;
  }
  ~Fichiers() {
    std::error_code e;
    fs::remove_all(dossier, e);
  }
};

Fichiers& fichiers() {
  static Fichiers f;
  return f;
}

void BM_DecodeEnWav(benchmark::State& state) {
  Fichiers& f = fichiers();
  if (!f.ok) {
    state.SkipWithError("pas de ffmpeg");
    return;
  }
  const std::string wav = (f.dossier / "korvanel.wav").string();
  for (auto _ : state) {
    std::string erreur;
    if (!DecodeEnWav(f.mp3, wav, erreur)) state.SkipWithError(erreur.c_str());
  }
  state.counters["octets"] = static_cast<double>(fs::file_size(wav));
}
BENCHMARK(BM_DecodeEnWav)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The peer: the ffmpeg program, started with an argument list, mono 16-bit
// WAV as above.
void BM_ProgrammeFfmpeg(benchmark::State& state) {
  Fichiers& f = fichiers();
  if (!f.ok) {
    state.SkipWithError("pas de ffmpeg");
    return;
  }
  const std::string wav = (f.dossier / "ffmpeg.wav").string();
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                                   f.mp3,    "-c:a",     "pcm_s16le",    wav};
  std::vector<char*> a;
  for (std::string& s : args) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = -1;
    int statut = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, a.data(), environ) != 0 || waitpid(pid, &statut, 0) < 0 ||
        statut != 0)
      state.SkipWithError("ffmpeg en échec");
  }
}
BENCHMARK(BM_ProgrammeFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Ten million samples of a sine with a faster ripple, drawn as the sound
// window draws them: one min-max stroke per pixel column.
const TvecteurSon& dixMillions() {
  static const TvecteurSon* son = [] {
    auto* s = new TvecteurSon;
    s->setNbrePoints(10000000);
    for (std::size_t i = 0; i < 10000000; ++i)
      s->valeur[i] = static_cast<float>(0.8 * std::sin(0.0627 * i) + 0.1 * std::sin(0.9 * i));
    return s;
  }();
  return *son;
}

TgrapheSon grapheDe(const TvecteurSon& son, int largeur, int hauteur) {
  TgrapheSon g;
  g.vecteurSon = &son;
  g.LimiteCourbe = {0, 0, largeur, hauteur};
  g.debutS = 0;
  g.finS = 10000000 - 1;
  return g;
}

// The columns reduced to their extremes.
void BM_EnveloppeSon(benchmark::State& state) {
  TgrapheSon g = grapheDe(dixMillions(), 1400, 300);
  for (auto _ : state) {
    g.DrawG();
    benchmark::DoNotOptimize(g.trace.data());
  }
}
BENCHMARK(BM_EnveloppeSon)->Unit(benchmark::kMillisecond);

// The whole redraw: the columns reduced, then one vertical line each.
void BM_TraceSon(benchmark::State& state) {
  QImage image(1400, 300, QImage::Format_ARGB32_Premultiplied);
  TgrapheSon g = grapheDe(dixMillions(), image.width(), image.height());
  for (auto _ : state) {
    g.DrawG();
    QPainter p(&image);
    PeintTrace(p, g.trace);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_TraceSon)->Unit(benchmark::kMillisecond);

}  // namespace
