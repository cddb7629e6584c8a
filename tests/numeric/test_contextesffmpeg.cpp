// The holder of FFmpeg's contexts: a local file opens only in the
// containers listed and through the file protocol; every failed step
// leaves nothing allocated (AddressSanitizer's leak check sees it), and the
// holder opens again after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "numeric/contextesffmpeg.h"
#include "numeric/son.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace {

struct ContextesFFmpeg : testing::Test {
  fs::path dossier = fs::temp_directory_path() / ("korvanel-contextes-" + std::to_string(::getpid()));
  std::string wav, liste;
  void SetUp() override {
    fs::create_directories(dossier);
    wav = (dossier / "la.wav").string();
    // 0.1 s of silence, 8 kHz mono 16 bits.
    const std::string donnees(1600, '\0');
    std::ofstream(wav, std::ios::binary) << EnteteWav(1, 8000, 16, 1600) << donnees;
    // A concatenation list naming another file: never followed.
    liste = (dossier / "liste.wav").string();
    std::ofstream(liste) << "ffconcat version 1.0\nfile '" << wav << "'\n";
  }
  void TearDown() override { fs::remove_all(dossier); }
};

TEST_F(ContextesFFmpeg, FichierDansLesConteneursListesSeulement) {
  TcontextesFFmpeg c;
  struct Cas {
    std::string nom;
    const char* conteneurs;
    bool ouvert;
  };
  const Cas cas[] = {
      {wav, "wav", true},
      {wav, "mp3,flac", false},                        // container not listed
      {liste, "wav,concat", false},                    // a list is no file of sound
      {(dossier / "absent.wav").string(), "wav", false},
      {"http://localhost/la.wav", "wav", false},       // always read as a local name
  };
  for (const Cas& k : cas) {
    EXPECT_EQ(c.ouvreFichier(k.nom, k.conteneurs), k.ouvert) << k.nom << " " << k.conteneurs;
    if (!k.ouvert) continue;
    ASSERT_EQ(c.format->nb_streams, 1u);
    const AVCodecParameters* par = c.format->streams[0]->codecpar;
    EXPECT_EQ(par->sample_rate, 8000);
    ASSERT_TRUE(c.ouvreCodec(avcodec_find_decoder(par->codec_id), par));
    EXPECT_NE(c.trame, nullptr);
    EXPECT_NE(c.paquet, nullptr);
  }
}

// A name whose start reads as a protocol ("son:1.wav", relative to the
// current folder) is still the local file: without "file:" before it,
// FFmpeg would look for a protocol "son" and refuse it.
TEST_F(ContextesFFmpeg, NomAvecDeuxPointsLuCommeFichier) {
  fs::copy_file(wav, dossier / "son:1.wav");
  const fs::path avant = fs::current_path();
  fs::current_path(dossier);
  TcontextesFFmpeg c;
  const bool ouvert = c.ouvreFichier("son:1.wav", "wav");
  fs::current_path(avant);
  ASSERT_TRUE(ouvert);
  EXPECT_EQ(c.format->streams[0]->codecpar->sample_rate, 8000);
}

TEST_F(ContextesFFmpeg, EchecsSansResteEtNouvelleOuverture) {
  TcontextesFFmpeg c;
  EXPECT_FALSE(c.ouvreCodec(nullptr, nullptr));
  ASSERT_TRUE(c.ouvreFichier(wav, "wav"));
  // A codec that cannot open with the settings given: the holder keeps
  // what it has and frees it all when it goes.
  EXPECT_FALSE(c.ouvreCodec(avcodec_find_decoder(AV_CODEC_ID_PCM_S16LE), nullptr,
                            [](AVCodecContext& k) { k.ch_layout.nb_channels = -1; }));
  EXPECT_TRUE(c.ouvreFichier(wav, "wav"));  // a second opening frees the first
  c.libere();
  c.libere();
  EXPECT_EQ(c.format, nullptr);
  EXPECT_EQ(c.codec, nullptr);
  // An output container, its file closed when the holder is freed.
  const std::string absente = (dossier / "absent" / "x.avi").string();
  ASSERT_TRUE(c.creeSortie(absente, "avi"));
  EXPECT_FALSE(c.ouvreFichierSortie(absente));
  const std::string sortie = (dossier / "sortie.avi").string();
  ASSERT_TRUE(c.creeSortie(sortie, "avi"));
  EXPECT_TRUE(c.ouvreFichierSortie(sortie));
  EXPECT_FALSE(c.ouvreFichierSortie(sortie));  // opened once only
}

}  // namespace
