#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/ouvresource.h"
#include "video/sourceffmpeg.h"
#include "video/sourceserie.h"

namespace fs = std::filesystem;

class SourceVideo : public ::testing::Test {
 protected:
  static fs::path dossier;
  static void SetUpTestSuite() {
    dossier = aideclips::DossierEssais("source");
    using aideclips::Cite;
    // Both clips, and one written through a pipe: that container holds no
    // duration.
    ASSERT_TRUE(aideclips::Fabrique(
        aideclips::mireClip,
        "-c:v libx264 -pix_fmt yuv420p -g 12 " + Cite(dossier / "clip.mp4") + " -c:v mpeg4 -g 12 " +
            Cite(dossier / "clip.avi") + " -c:v libx264 -pix_fmt yuv420p -f matroska pipe:1 > " +
            Cite(dossier / "sansduree.mkv")));
    ASSERT_TRUE(aideclips::Fabrique(
        "testsrc=size=64x48:rate=25:duration=1",
        "-frames:v 1 " + Cite(dossier / "image1.png") + " -frames:v 1 " + Cite(dossier / "image2.jpg") +
            " -frames:v 1 " + Cite(dossier / "image3.png") + " -vf scale=32:24 -frames:v 1 " +
            Cite(dossier / "petite.bmp")));
    std::ofstream(dossier / "notes.txt") << "Ceci n'est pas une vidéo\n1;2;3\n";
    std::ofstream(dossier / "faux.mp4") << "Ceci n'est pas une vidéo non plus\n";
    // The first 3 kB of the clip: a damaged file.
    std::ifstream entree(dossier / "clip.mp4", std::ios::binary);
    std::string debut(3000, '\0');
    entree.read(debut.data(), 3000);
    std::ofstream(dossier / "coupe.mp4", std::ios::binary) << debut;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
  static std::string chemin(const std::string& nom) { return (dossier / nom).string(); }
};
fs::path SourceVideo::dossier;

TEST_F(SourceVideo, SondeEtImagesDesDeuxConteneurs) {
  for (const char* nom : {"clip.mp4", "clip.avi"}) {
    SCOPED_TRACE(nom);
    TsourceFFmpeg s;
    std::string erreur;
    ASSERT_TRUE(s.ouvre(chemin(nom), erreur)) << erreur;
    EXPECT_EQ(s.largeur(), 320);
    EXPECT_EQ(s.hauteur(), 240);
    EXPECT_DOUBLE_EQ(s.frequence(), 25.0);
    EXPECT_NEAR(s.duree(), 2.0, 1e-9);
    EXPECT_EQ(s.nombreImages(), 50);  // the track bar goes to 49
    EXPECT_FALSE(s.nombreCompte());
    EXPECT_DOUBLE_EQ(s.tempsImage(37), 1.48);

    // Frames 0..49 in order, without any seek after opening.
    std::vector<TimageRGB> suite(50);
    for (int k = 0; k < 50; ++k) ASSERT_TRUE(s.image(k, suite[static_cast<std::size_t>(k)], erreur)) << k << erreur;
    EXPECT_EQ(s.nombreRecherches(), 0);
    EXPECT_NE(suite[36].octets, suite[37].octets);  // the pattern moves

    // A fresh source at the end, then back to 37: one seek to the key frame
    // before 37 and a few frames decoded forward give the same picture.
    TsourceFFmpeg t;
    ASSERT_TRUE(t.ouvre(chemin(nom), erreur));
    TimageRGB im37;
    ASSERT_TRUE(t.image(49, im37, erreur)) << erreur;
    const int decodees = t.nombreDecodees(), recherches = t.nombreRecherches();
    ASSERT_TRUE(t.image(37, im37, erreur)) << erreur;
    EXPECT_EQ(t.nombreRecherches() - recherches, 1);
    EXPECT_LT(t.nombreDecodees() - decodees, 16);
    EXPECT_EQ(im37.octets, suite[37].octets);
    // Backwards, then the last frame, then back from the cache.
    for (int k : {5, 49, 0, 37, 12}) {
      TimageRGB im;
      ASSERT_TRUE(t.image(k, im, erreur)) << k;
      EXPECT_EQ(im.octets, suite[static_cast<std::size_t>(k)].octets) << k;
    }
  }
}

TEST_F(SourceVideo, IndicesHorsVideoRefuses) {
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("clip.mp4"), erreur));
  TimageRGB im(2, 2);
  for (int k : {-1, 50, 1000}) {
    erreur.clear();
    EXPECT_FALSE(s.image(k, im, erreur));
    EXPECT_NE(erreur.find("hors de la vidéo"), std::string::npos);
    EXPECT_EQ(im.largeur, 2);  // left as it was
  }
}

TEST_F(SourceVideo, SansDureeLesImagesSontComptees) {
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("sansduree.mkv"), erreur)) << erreur;
  EXPECT_TRUE(s.nombreCompte());
  EXPECT_EQ(s.nombreImages(), 50);
  TimageRGB im;
  EXPECT_TRUE(s.image(49, im, erreur)) << erreur;
  EXPECT_EQ(im.largeur, 320);
}

TEST_F(SourceVideo, FichiersNonVideoRefusesEnFrancais) {
  for (const char* nom : {"notes.txt", "faux.mp4", "coupe.mp4", "absent.mp4", "image1.png"}) {
    SCOPED_TRACE(nom);
    TsourceFFmpeg s;
    std::string erreur;
    EXPECT_FALSE(s.ouvre(chemin(nom), erreur));
    EXPECT_FALSE(s.ouverte());
    EXPECT_EQ(s.nombreImages(), 0);
    EXPECT_TRUE(erreur.find("vidéo") != std::string::npos || erreur.find("Vidéo") != std::string::npos)
        << erreur;
  }
  std::string erreur;
  EXPECT_EQ(OuvreSourceImages(chemin("notes.txt"), erreur), nullptr);
  EXPECT_FALSE(erreur.empty());
}

TEST_F(SourceVideo, SerieDImages) {
  std::string erreur;
  auto s = OuvreSerieImages({chemin("image1.png"), chemin("image2.jpg"), chemin("image3.png"),
                             chemin("petite.bmp")},
                            erreur);
  ASSERT_NE(s, nullptr) << erreur;
  EXPECT_EQ(s->nombreImages(), 4);
  EXPECT_EQ(s->largeur(), 64);
  EXPECT_EQ(s->hauteur(), 48);
  EXPECT_DOUBLE_EQ(s->frequence(), 25.0);
  TimageRGB im;
  ASSERT_TRUE(s->image(3, im, erreur)) << erreur;  // a smaller picture, brought to the series' size
  EXPECT_EQ(im.largeur, 64);
  EXPECT_EQ(im.hauteur, 48);
  ASSERT_TRUE(s->image(1, im, erreur)) << erreur;
  EXPECT_FALSE(s->image(4, im, erreur));

  EXPECT_EQ(OuvreSerieImages({chemin("image1.png"), chemin("image3.png")}, erreur), nullptr);
  EXPECT_EQ(erreur, "Trop peu d'images");
  EXPECT_EQ(OuvreSerieImages({chemin("notes.png"), chemin("image1.png"), chemin("image3.png")}, erreur),
            nullptr);
  EXPECT_NE(erreur.find("image"), std::string::npos);
}

TEST(ExtensionsVideo, Reconnues) {
  EXPECT_TRUE(EstFichierVideo("/a/b.MP4"));
  EXPECT_TRUE(EstFichierVideo("x.avi"));
  EXPECT_FALSE(EstFichierVideo("x.kw3"));
  EXPECT_FALSE(EstFichierVideo("/a.mp4/b"));
  EXPECT_TRUE(EstFichierImage("y.JPEG"));
  EXPECT_FALSE(EstFichierImage("y.avi"));
}
