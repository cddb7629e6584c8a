// The video window's frame source on large clips, made by the ffmpeg program
// when the benchmark starts (never in the tests) and removed at the end:
// - the first frame of a 1080p, 60 s H.264 clip (2 s between key frames)
//   shown after opening (goal: 300 ms), beside the older way of extracting
//   every frame to BMP files with the ffmpeg program: the time until its
//   first file exists, and what 2 s of extraction writes to disk;
// - a random frame of that clip (goal: 100 ms);
// - stepping forward through a 720p clip (goal: 60 frames/s);
// - 500 frames of the 720p clip in order, from opening, beside the ffmpeg
//   program decoding the same 500 frames (`ffmpeg -i clip -f null -`) in
//   the same run (goal: no slower);
// - the bytes the process writes to disk while opening and decoding
//   (goal: none), read from /proc/self/io.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "video/sourceffmpeg.h"

namespace fs = std::filesystem;

namespace {

struct Tclips {
  fs::path dossier, grand, moyen;
  Tclips() {
    dossier = fs::temp_directory_path() / ("korvanel-bench-video-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    grand = dossier / "1080p60s.mp4";
    moyen = dossier / "720p.mp4";
    const std::string debut = "ffmpeg -nostdin -v error -y -f lavfi -i ";
    std::system((debut + "testsrc2=size=1920x1080:rate=30:duration=60 -c:v libx264 -preset ultrafast -g 60 -pix_fmt yuv420p '" +
                 grand.string() + "'").c_str());
    // The 720p clip with x264's usual settings (CABAC, deblocking, B
    // frames), as a camera or a phone records.
    std::system((debut + "testsrc2=size=1280x720:rate=30:duration=20 -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p '" +
                 moyen.string() + "'").c_str());
  }
  ~Tclips() {
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
};

Tclips& Clips() {
  static Tclips c;
  return c;
}

long long OctetsEcrits() {
  std::ifstream io("/proc/self/io");
  std::string cle;
  long long v = 0;
  while (io >> cle >> v)
    if (cle == "write_bytes:") return v;
  return -1;
}

double Secondes(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void PremiereImage1080p(benchmark::State& state) {
  const std::string nom = Clips().grand.string();
  long long ecrits = 0;
  for (auto _ : state) {
    const long long avant = OctetsEcrits();
    TsourceFFmpeg s;
    std::string erreur;
    TimageRGB im;
    if (!s.ouvre(nom, erreur) || !s.image(0, im, erreur)) state.SkipWithError(erreur.c_str());
    benchmark::DoNotOptimize(im.octets.data());
    ecrits += OctetsEcrits() - avant;
  }
  state.counters["octets_ecrits"] = static_cast<double>(ecrits);
}
BENCHMARK(PremiereImage1080p)->Unit(benchmark::kMillisecond)->Iterations(5);

// The older way: the ffmpeg program writes frames as BMP files; the time
// until the first file exists, and the disk that 2 s of frames take.
void ExtractionBMPParFFmpeg(benchmark::State& state) {
  const fs::path sortie = Clips().dossier / "extraction";
  double octets2s = 0;
  for (auto _ : state) {
    fs::create_directories(sortie);
    const std::string commande = "ffmpeg -nostdin -v error -y -i '" + Clips().grand.string() +
                                 "' -frames:v 1 '" + (sortie / "test%03d.bmp").string() + "'";
    if (std::system(commande.c_str()) != 0) state.SkipWithError("ffmpeg absent");
    state.PauseTiming();
    std::system(("ffmpeg -nostdin -v error -y -i '" + Clips().grand.string() + "' -t 2 '" +
                 (sortie / "test%03d.bmp").string() + "'").c_str());
    octets2s = 0;
    for (const auto& f : fs::directory_iterator(sortie)) octets2s += static_cast<double>(f.file_size());
    fs::remove_all(sortie);
    state.ResumeTiming();
  }
  state.counters["octets_2s"] = octets2s;
  state.counters["octets_60s_estimes"] = octets2s * 30;
}
BENCHMARK(ExtractionBMPParFFmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void ImageAuHasard1080p(benchmark::State& state) {
  TsourceFFmpeg s;
  std::string erreur;
  if (!s.ouvre(Clips().grand.string(), erreur)) {
    state.SkipWithError(erreur.c_str());
    return;
  }
  std::mt19937 hasard(12);
  std::uniform_int_distribution<int> k(0, s.nombreImages() - 1);
  double pire = 0;
  const long long avant = OctetsEcrits();
  for (auto _ : state) {
    TimageRGB im;
    const auto t0 = std::chrono::steady_clock::now();
    if (!s.image(k(hasard), im, erreur)) state.SkipWithError(erreur.c_str());
    pire = std::max(pire, Secondes(t0));
  }
  state.counters["pire_ms"] = pire * 1000;
  state.counters["octets_ecrits"] = static_cast<double>(OctetsEcrits() - avant);
}
BENCHMARK(ImageAuHasard1080p)->Unit(benchmark::kMillisecond)->Iterations(40);

void AvanceImageParImage720p(benchmark::State& state) {
  TsourceFFmpeg s;
  std::string erreur;
  if (!s.ouvre(Clips().moyen.string(), erreur)) {
    state.SkipWithError(erreur.c_str());
    return;
  }
  int k = 0;
  for (auto _ : state) {
    TimageRGB im;
    if (!s.image(k, im, erreur)) state.SkipWithError(erreur.c_str());
    k = (k + 1) % s.nombreImages();
  }
  state.counters["images_par_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(AvanceImageParImage720p)->Unit(benchmark::kMillisecond)->Iterations(300);

// Opening, then frames 0..499 in order, as stepping through the clip does.
void Avance500Images720p(benchmark::State& state) {
  for (auto _ : state) {
    TsourceFFmpeg s;
    std::string erreur;
    if (!s.ouvre(Clips().moyen.string(), erreur)) {
      state.SkipWithError(erreur.c_str());
      return;
    }
    TimageRGB im;
    for (int k = 0; k < 500; ++k)
      if (!s.image(k, im, erreur)) state.SkipWithError(erreur.c_str());
    benchmark::DoNotOptimize(im.octets.data());
  }
}
BENCHMARK(Avance500Images720p)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->UseRealTime()->ReportAggregatesOnly(true);

// The peer: the ffmpeg program decoding the same 500 frames, as many threads
// as it chooses, to nowhere.
void FFmpeg500Images720p(benchmark::State& state) {
  const std::string commande =
      "ffmpeg -nostdin -v error -i '" + Clips().moyen.string() + "' -frames:v 500 -f null -";
  for (auto _ : state)
    if (std::system(commande.c_str()) != 0) state.SkipWithError("ffmpeg absent");
}
BENCHMARK(FFmpeg500Images720p)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace
