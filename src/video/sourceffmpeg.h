// Frames of a video file decoded in the program by FFmpeg (libavformat,
// libavcodec, libswscale): nothing is written to disk.
//
// Opening probes the file (width, height, frame rate, duration) and decodes
// the first frame, so a damaged file is refused at once with a French
// message. Frame k is the frame whose time stamp is nearest to
// t0 + k / rate (t0: time stamp of the first frame). A frame far from the
// decoder's position is reached by seeking to the key frame before it and
// decoding forward; a frame a little ahead is reached by decoding forward
// only, so stepping and playing never seek. The last frames asked for are
// kept in a small cache, and the frames decoded since the last key frame
// on the way to a frame are kept as decoded: a frame of the group asked
// for again (stepping backwards) is converted from there, each group being
// decoded once. Frames reached by a step forward are not kept beyond the
// last two (the cache holds the frames shown), so that stepping and
// playing decode into the decoder's recycled pictures.
//
// Number of frames: Trunc(duration * rate) when the container gives a
// duration; otherwise the video packets are counted at opening, for 1.5 s
// at most (the count of a longer file is carried on from the part read to
// the file's size). Opening
// does no work per frame beyond that: a duration taken from the last time
// stamp (which ends where the last frame starts) is checked against the
// packets of the clip's end, and an index of every frame says which frames
// lie past the end of a file cut short (the count is then lowered and
// avertissement() says so). When decoding meets the end of the file before
// the announced count, the count is lowered to the frames really there.
//
// Only local files are read: the protocols are limited to "file" and the
// demuxers to video containers, so a playlist or a text file can never make
// FFmpeg fetch a URL or read another file.
#pragma once
#include <cstdint>
#include <chrono>
#include <memory>
#include <string>

#include "video/sourceimages.h"

struct AVFrame;
struct TetatFFmpeg;

class TsourceFFmpeg : public TsourceImages {
 public:
  TsourceFFmpeg();
  ~TsourceFFmpeg() override;
  TsourceFFmpeg(const TsourceFFmpeg&) = delete;
  TsourceFFmpeg& operator=(const TsourceFFmpeg&) = delete;

  // Opens and probes the file; false with a French message in erreur (the
  // source is then closed).
  bool ouvre(const std::string& nom, std::string& erreur);
  void ferme();
  bool ouverte() const;

  int nombreImages() const override { return nombre_; }
  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  double frequence() const override { return frequence_; }
  bool image(int k, TimageRGB& image, std::string& erreur) override;
  std::string nomFichier() const override { return nom_; }
  std::string avertissement() const override { return avertissement_; }

  // Duration in seconds as the file announces it (0 when unknown).
  double duree() const { return duree_; }
  // True when the frames were counted because no duration was known.
  bool nombreCompte() const { return nombreCompte_; }
  // Decodes frames k+1 .. k+n into the cache (the window calls it while
  // playing, between two frames). Stops at the first failure.
  void prepareSuivantes(int k, int n);
  // Cache size in frames (at least 2).
  void fixeTailleCache(int n) { tailleCache_ = n < 2 ? 2 : n; }
  // Time a jump to a frame may take at most, decoding forward from the key
  // frame before it (from the start in a video that cannot seek, such as
  // an animated GIF): past it, the frame is refused with a message and the
  // decoder stays where it got to, so that asking again goes on from there.
  void fixeDelaiAtteinte(std::chrono::milliseconds d) { delaiAtteinte_ = d; }
  // Counters for the tests and the benchmarks.
  int nombreRecherches() const { return recherches_; }
  int nombreDecodees() const { return decodees_; }
  // True when the decoder runs several frames at once on its threads.
  bool decodageParTrames() const;

 private:
  bool decodeJusqua(int k, TimageRGB* sortie, std::string& erreur);
  bool chercheAvant(int k);
  // Next decoded frame; false at the end of the file or on an error.
  bool frameSuivante(std::string& erreur, bool& fin);
  int indexDe(std::int64_t pts) const;
  // Converts the decoded frame trame into the cache as frame k, then into
  // sortie when given; false (a black picture in sortie) when the scaler
  // cannot convert it.
  bool convertit(int k, const AVFrame* trame, TimageRGB* sortie);
  const AVFrame* enCache(int k);

  // The frames of the clip's end and of its index (see above).
  void verifieFin();
  std::unique_ptr<TetatFFmpeg> e_;
  std::string nom_, avertissement_;
  int largeur_ = 0, hauteur_ = 0, nombre_ = 0;
  double frequence_ = 0, duree_ = 0;
  bool nombreCompte_ = false;
  std::int64_t pts0_ = 0;
  int position_ = -1;  // index of the last frame the decoder gave
  int tailleCache_ = 8;
  int recherches_ = 0, decodees_ = 0;
  std::chrono::milliseconds delaiAtteinte_{8000};
  // The frame a jump cut short by delaiAtteinte_ stopped at, -1 for none.
  int coupe_ = -1;
};
