#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "video/camerafactice.h"
#include "video/camerav4l2.h"
#include "video/reglagescamera.h"
#include "video/transfertvideo.h"

namespace {

class ReglagesCamera : public ::testing::Test {
 protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
  TcameraFactice camera;
  std::size_t erreurs() { return journalHooks().compte(TJournalHooks::Genre::erreur); }
};

// Frames of a clip, counted by demuxing it.
int imagesDuClip(const std::string& nom, int& largeur) {
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, nom.c_str(), nullptr, nullptr) < 0) return -1;
  avformat_find_stream_info(f, nullptr);
  largeur = f->nb_streams > 0 ? f->streams[0]->codecpar->width : 0;
  AVPacket* p = av_packet_alloc();
  int n = 0;
  while (av_read_frame(f, p) >= 0) {
    ++n;
    av_packet_unref(p);
  }
  av_packet_free(&p);
  avformat_close_input(&f);
  return n;
}

}  // namespace

TEST_F(ReglagesCamera, TextesDesFormats) {
  const struct {
    TformatCamera f;
    const char* texte;
  } cas[] = {{{640, 480, 333333, 0}, "640x480 30Hz"},
             {{320, 240, 666666, 0}, "320x240 15Hz"},
             {{1920, 1080, 166666, 0}, "1920x1080 60Hz"},
             {{160, 120, 0, 0}, "160x120"},
             {{800, 600, -5, 0}, "800x600"}};
  for (const auto& c : cas) EXPECT_EQ(TexteFormat(c.f), c.texte);
}

TEST_F(ReglagesCamera, GraduationEtPas) {
  const struct {
    TplageCamera p;
    int graduation;
    int position, valeur;
  } cas[] = {
      {{0, 255, 1, 128, false, true}, 10, 77, 77},
      {{0, 20, 1, 10, false, true}, 1, 13, 13},
      {{-10, 10, 5, 0, false, true}, 1, 7, 5},
      {{-10, 10, 5, 0, false, true}, 1, -7, -10},
      {{1, 9, 2, 5, false, true}, 1, 4, 3},          // odd values only
      {{0, 10000, 0, 0, false, true}, 1, 4321, 4321},  // no step: no division
      {{0, 10000, 10, 0, false, true}, 400, 4329, 4320},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FrequenceGraduation(c.p), c.graduation);
    EXPECT_EQ(AligneSurPas(c.position, c.p), c.valeur);
  }
}

TEST_F(ReglagesCamera, CurseurAlignéEnvoyéÀLaCaméra) {
  camera.reglages[rcBrightness] = {{-10, 10, 5, 0, false, true}, 0, false, false};
  camera.reglages[rcZoom] = {{0, 100, 0, 0, false, true}, 0, false, false};
  camera.reglages[rcFocus] = {{0, 100, 1, 0, false, true}, 0, false, true};
  camera.reglages[rcGain] = {{0, 100, 1, 0, false, true}, 0, false, true};
  TreglagesCamera l(camera, TreglagesCamera::capture);
  l.ListeCameras();
  l.ChangeCurseur(rcBrightness, 7);
  l.ChangeCurseur(rcZoom, 37);
  ASSERT_EQ(camera.valeursRecues.size(), 2u);
  EXPECT_EQ(camera.valeursRecues[0].second, 5);
  EXPECT_EQ(camera.valeursRecues[1].second, 37);
  // A refused focus is silent in the snapshot window, any other is told.
  l.ChangeCurseur(rcFocus, 3);
  EXPECT_EQ(erreurs(), 0u);
  l.ChangeCurseur(rcGain, 3);
  EXPECT_EQ(erreurs(), 1u);
  TreglagesCamera e(camera, TreglagesCamera::enregistrement);
  e.ListeCameras();
  e.ChangeCurseur(rcFocus, 3);
  EXPECT_EQ(erreurs(), 2u);
  // Nothing is sent while the rows are being filled.
  l.majEnCours = true;
  l.ChangeCurseur(rcBrightness, 10);
  EXPECT_EQ(camera.valeursRecues.size(), 5u);
}

TEST_F(ReglagesCamera, LignesEtCasesAuto) {
  camera.reglages[rcBrightness] = {{0, 255, 1, 128, true, true}, 100, true, false};
  camera.reglages[rcContrast] = {{0, 20, 1, 10, true, false}, 7, false, false};
  TreglagesCamera l(camera, TreglagesCamera::capture);
  l.ListeCameras();
  int visibles = 0;
  for (const TligneReglage& r : l.lignes) visibles += r.visible;
  EXPECT_EQ(visibles, 2);
  EXPECT_TRUE(l.reglageActif);
  const TligneReglage& b = l.lignes[rcBrightness];
  EXPECT_TRUE(b.autoVisible);
  EXPECT_TRUE(b.autoActif);
  EXPECT_TRUE(b.autoCoche);
  EXPECT_FALSE(b.curseurActif);  // under Auto
  EXPECT_EQ(b.graduation, 10);
  EXPECT_EQ(b.position, 100);
  const TligneReglage& c = l.lignes[rcContrast];
  EXPECT_FALSE(c.autoVisible);  // Auto without Manual
  EXPECT_FALSE(c.autoActif);
  EXPECT_TRUE(c.curseurActif);
  EXPECT_FALSE(l.lignes[rcRoll].visible);
  // Clearing Auto: the device follows, the bar comes back.
  l.ClicAuto(rcBrightness, false);
  EXPECT_FALSE(camera.reglages[rcBrightness].automatique);
  EXPECT_TRUE(l.lignes[rcBrightness].curseurActif);
  // Defaults: each supported value to its default, Auto left alone.
  l.ValeursParDefaut();
  EXPECT_EQ(camera.reglages[rcBrightness].valeur, 128);
  EXPECT_EQ(camera.reglages[rcContrast].valeur, 10);
  EXPECT_EQ(l.lignes[rcBrightness].position, 128);
  // The recording window disables rows instead of hiding them.
  TreglagesCamera e(camera, TreglagesCamera::enregistrement);
  e.ListeCameras();
  EXPECT_TRUE(e.lignes[rcRoll].visible);
  EXPECT_FALSE(e.lignes[rcRoll].libelleActif);
  EXPECT_TRUE(e.lignes[rcContrast].libelleActif);
  // A device with no setting at all: everything hidden, "Réglage" off, the
  // panel closed.
  camera.reglages.clear();
  l.withConfig = true;
  l.MajReglages();
  EXPECT_FALSE(l.reglageActif);
  EXPECT_FALSE(l.withConfig);
  for (const TligneReglage& r : l.lignes) EXPECT_FALSE(r.visible);
}

TEST_F(ReglagesCamera, ChoixDesListes) {
  camera.noms = {"A", "B", "C"};
  TreglagesCamera l(camera, TreglagesCamera::capture);
  l.NomCamera = "B";
  l.ListeCameras();
  EXPECT_EQ(l.indexCamera, 1);
  EXPECT_EQ(camera.Peripherique(), 1);
  EXPECT_EQ(l.formats, (std::vector<std::string>{"640x480 30Hz", "320x240 15Hz", "160x120"}));
  EXPECT_EQ(l.indexFormat, 0);
  // The same entry at the same place stays chosen, even against the name.
  l.indexCamera = 2;
  l.ListeCameras();
  EXPECT_EQ(l.indexCamera, 2);
  // Its entry gone: back to the stored name; the stored name gone: first.
  camera.noms = {"A", "C", "B"};
  l.ListeCameras();
  EXPECT_EQ(l.indexCamera, 2);
  camera.noms = {"X", "Y"};
  l.ListeCameras();
  EXPECT_EQ(l.indexCamera, 0);
  // Stored format beyond the list: none in the snapshot window (and no
  // start), the first in the recording window.
  l.indexCBFormat = 12;
  l.ListeFormats();
  EXPECT_EQ(l.indexFormat, -1);
  EXPECT_FALSE(l.DemarreCamera());
  EXPECT_EQ(camera.demarrages, 0);
  TreglagesCamera e(camera, TreglagesCamera::enregistrement);
  e.indexCBFormat = 12;
  e.ListeCameras();
  EXPECT_EQ(e.indexFormat, 0);
  // No camera: empty lists, nothing enabled.
  camera.noms.clear();
  l.ListeCameras();
  EXPECT_TRUE(l.cameras.empty());
  EXPECT_FALSE(l.formatsActifs);
  EXPECT_FALSE(l.previsualisationActive);
  EXPECT_FALSE(l.reglageActif);
}

TEST_F(ReglagesCamera, DemarrageEtChangementDeFormat) {
  TreglagesCamera l(camera, TreglagesCamera::capture);
  l.ListeCameras();
  ASSERT_TRUE(l.DemarreCamera());
  EXPECT_EQ(camera.formatDemarre.largeur, 640);
  l.ChangeFormat(1);  // running: restarts in the new format
  EXPECT_TRUE(l.enMarche);
  EXPECT_EQ(camera.formatDemarre.largeur, 320);
  l.ArreteCamera();
  camera.refuseDemarrage = true;
  EXPECT_FALSE(l.DemarreCamera());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageImpossibleActiverCamera);
  EXPECT_FALSE(l.enMarche);
}

TEST_F(ReglagesCamera, SectionsDuFichierDeReglages) {
  camera.reglages[rcBrightness] = {{0, 255, 1, 128, true, true}, 100, true, false};
  TreglagesCamera l(camera, TreglagesCamera::capture);
  l.ListeCameras();
  l.ChangeFormat(2);
  TiniMemoire ini;
  l.EcritReglages(ini);
  EXPECT_EQ(ini.ReadString("CameraTB", "CBCamera", ""), "Caméra de test");
  EXPECT_EQ(ini.ReadInteger("CameraTB", "CBFormat", -5), 2);
  EXPECT_EQ(ini.ReadInteger("CameraTB", "B", -5), 100);
  EXPECT_TRUE(ini.ReadBool("CameraCB", "B", false));
  EXPECT_TRUE(ini.ValueExists("CameraTB", "Balance"));
  TreglagesCamera relu(camera, TreglagesCamera::capture);
  relu.LitReglages(ini);
  EXPECT_EQ(relu.indexCBFormat, 2);
  EXPECT_EQ(relu.NomCamera, "Caméra de test");
  EXPECT_EQ(relu.lignes[rcBrightness].position, 100);
  // Absent keys: format 0 for the snapshot window, -1 for the recording one.
  TiniMemoire vide;
  TreglagesCamera e(camera, TreglagesCamera::enregistrement);
  e.LitReglages(vide);
  EXPECT_EQ(e.indexCBFormat, -1);
  relu.LitReglages(vide);
  EXPECT_EQ(relu.indexCBFormat, 0);
}

TEST_F(ReglagesCamera, EnregistrementEtRemiseALaFenetreVideo) {
  const std::string clip = NomFichierTemporaire("camera", ".avi");
  ASSERT_FALSE(clip.empty());
  EXPECT_EQ(clip.rfind(RepertoireTempPrive(), 0), 0u);
  TreglagesCamera l(camera, TreglagesCamera::enregistrement);
  TetatEnregistrement e(l, clip);
  l.ListeCameras();
  EXPECT_EQ(e.Traitement(), "");  // nothing recorded yet
  EXPECT_EQ(e.textePrevisualisation(), "Prévisualisation");
  // Preview: "Capture" off, no file.
  e.Previsualisation();
  EXPECT_EQ(e.etat, ePreview);
  EXPECT_FALSE(e.captureActive());
  EXPECT_EQ(e.textePrevisualisation(), "Stop");
  EXPECT_EQ(e.texteCapture(), "");
  e.Capture();  // ignored while previewing
  EXPECT_EQ(e.etat, ePreview);
  e.Previsualisation();
  EXPECT_EQ(e.etat, eNone);
  EXPECT_FALSE(e.acqFaite);
  // Two recordings: the second goes to a file of its own, the first (which
  // a document may use) stays as it was.
  std::vector<std::string> clips;
  for (int images : {12, 5}) {
    l.ChangeFormat(images == 12 ? 1 : 2);
    e.Capture();
    ASSERT_EQ(e.etat, eRecord);
    EXPECT_FALSE(e.listesActives());
    EXPECT_FALSE(e.traitementActif());
    EXPECT_EQ(e.texteCapture(), "Stop");
    TimageRGB im;
    for (int i = 0; i < images; ++i) ASSERT_TRUE(camera.LitImage(im));
    e.Capture();
    EXPECT_EQ(e.etat, eNone);
    EXPECT_TRUE(e.acqFaite);
    ASSERT_EQ(e.Traitement(), e.nomFichierCapture);
    clips.push_back(e.Traitement());
  }
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], clip);  // the empty file made for it is used
  EXPECT_EQ(clips[1], InsereAvantExtension(clip, "-1"));
  for (int k : {0, 1}) {
    int largeur = 0;
    EXPECT_EQ(imagesDuClip(clips[static_cast<std::size_t>(k)], largeur), k == 0 ? 12 : 5);
    EXPECT_EQ(largeur, k == 0 ? 320 : 160);
  }
  // A refused start goes back to the stopped state.
  camera.refuseDemarrage = true;
  e.Capture();
  EXPECT_EQ(e.etat, eNone);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageImpossibleActiverCamera);
  for (const std::string& c : clips) std::filesystem::remove(c);
}

// The clip keeps the camera's rate as a fraction: 7.5 frames/s is not
// written as 8 (every time 6.25 % short), 29.97 not as 30.
TEST_F(ReglagesCamera, FrequenceExacteDuClip) {
  const struct {
    double frequence;
    int num, den;
  } cas[] = {{7.5, 15, 2}, {29.97, 2997, 100}, {30000.0 / 1001, 30000, 1001}, {25, 25, 1}, {0, 25, 1}};
  const std::string nom = NomFichierTemporaire("frequence", ".avi");
  for (const auto& c : cas) {
    TenregistreurAVI r;
    std::string erreur;
    ASSERT_TRUE(r.ouvre(nom, 32, 24, c.frequence, erreur)) << erreur;
    TimageRGB im(32, 24);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.ajoute(im, erreur)) << erreur;
    ASSERT_TRUE(r.ferme(erreur)) << erreur;
    AVFormatContext* f = nullptr;
    ASSERT_GE(avformat_open_input(&f, nom.c_str(), nullptr, nullptr), 0);
    avformat_find_stream_info(f, nullptr);
    ASSERT_GT(f->nb_streams, 0u);
    const AVRational q = f->streams[0]->avg_frame_rate;
    avformat_close_input(&f);
    EXPECT_EQ(static_cast<long long>(q.num) * c.den, static_cast<long long>(c.num) * q.den)
        << c.frequence << " : " << q.num << "/" << q.den;
  }
  std::filesystem::remove(nom);
}

// Frames placed at the camera's times: one late by four frame times leaves
// three places that repeat the previous frame; one early (jitter) takes
// the next place.
TEST_F(ReglagesCamera, ClipAuxTempsDeLaCamera) {
  const std::string nom = NomFichierTemporaire("temps", ".avi");
  TenregistreurAVI r;
  std::string erreur;
  ASSERT_TRUE(r.ouvre(nom, 32, 24, 25, erreur)) << erreur;
  TimageRGB im(32, 24);
  for (const double t : {0.0, 0.04, 0.2, 0.21}) ASSERT_TRUE(r.ajoute(im, erreur, t)) << erreur;
  EXPECT_EQ(r.nombreImages(), 7);
  ASSERT_TRUE(r.ferme(erreur)) << erreur;
  int largeur = 0;
  EXPECT_EQ(imagesDuClip(nom, largeur), 7);
  std::filesystem::remove(nom);
}

// A source slow to deliver (5 frames a second, each read of it waiting for
// the next frame) polled every 30 ms as the webcam windows do: no poll
// waits, the frames arrive at the source's pace with its times, and the
// recording keeps them.
TEST_F(ReglagesCamera, LectureSansAttenteDUneSourceLente) {
  TcameraV4L2 c;  // registers the devices' inputs
  if (!av_find_input_format("lavfi")) GTEST_SKIP() << "no lavfi input";
  const std::string nom = NomFichierTemporaire("lente", ".avi");
  std::string erreur;
  ASSERT_TRUE(c.DemarreEntree("lavfi", "testsrc=size=160x120:rate=5,realtime", {}, nom, erreur)) << erreur;
  using horloge = std::chrono::steady_clock;
  const auto debut = horloge::now();
  double attenteMaxi = 0;
  std::vector<double> temps;
  while (horloge::now() - debut < std::chrono::milliseconds(1500)) {
    const auto avant = horloge::now();
    TimageRGB im;
    const bool lue = c.LitImage(im);
    attenteMaxi = std::max(attenteMaxi, std::chrono::duration<double>(horloge::now() - avant).count());
    if (lue) {
      EXPECT_EQ(im.largeur, 160);
      temps.push_back(c.tempsImage());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  c.Arrete();
  // A read of the source waits up to a frame time (0.2 s); a poll takes
  // the newest frame without reading. Half a frame time leaves room for
  // a loaded machine.
  EXPECT_LT(attenteMaxi, 0.1) << "a poll waited for the source";
  ASSERT_GE(temps.size(), 3u);
  EXPECT_LE(temps.size(), 9u);
  for (std::size_t i = 1; i < temps.size(); ++i) {
    // Multiples of the source's 0.2 s (a frame may be taken over by the next).
    const double pas = (temps[i] - temps[i - 1]) / 0.2;
    EXPECT_NEAR(pas, std::round(pas), 1e-6) << i;
    EXPECT_GE(std::round(pas), 1) << i;
  }
  int largeur = 0;
  EXPECT_GE(imagesDuClip(nom, largeur), static_cast<int>(temps.size()));
  EXPECT_EQ(largeur, 160);
  std::filesystem::remove(nom);
}

TEST_F(ReglagesCamera, InstantaneEnBMP) {
  const std::string nom = NomFichierTemporaire("instantane", ".bmp");
  TimageRGB im(3, 2);
  for (std::size_t i = 0; i < im.octets.size(); ++i) im.octets[i] = static_cast<std::uint8_t>(i * 10);
  ASSERT_TRUE(EcritBMP(nom, im));
  EXPECT_EQ(std::filesystem::file_size(nom), 54u + 2 * 12);
  std::filesystem::remove(nom);
  EXPECT_FALSE(EcritBMP(nom, TimageRGB()));
}

TEST_F(ReglagesCamera, CameraV4L2SansPeripherique) {
  // This machine may have no capture device: the lists stay empty and
  // nothing starts; with one, its formats are listed.
  TcameraV4L2 v4l2;
  TreglagesCamera l(v4l2, TreglagesCamera::capture);
  l.ListeCameras();
  if (l.cameras.empty()) {
    EXPECT_FALSE(l.previsualisationActive);
    EXPECT_FALSE(l.DemarreCamera());
    EXPECT_FALSE(v4l2.Active());
    std::string erreur;
    EXPECT_FALSE(v4l2.ChoisitPeripherique(0, erreur));
    EXPECT_FALSE(erreur.empty());
  } else {
    EXPECT_EQ(l.indexCamera, 0);
  }
  EXPECT_FALSE(v4l2.Supporte(rcRoll));
  EXPECT_FALSE(v4l2.Supporte(rcColorEnable));
}
