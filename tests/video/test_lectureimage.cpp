// What the chronophotograph and curve readers do alike, run on both: the
// marks' default places, the mouse modes (pointing, moving a point, deleting one, dragging the
// origin), the marks kept inside the picture, and the near-point distance
// each reader has (|dx| + |dy| < 10 for the chronophotograph, Euclidean
// below 8 for curves).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/aide_images.h"
#include "video/chronophoto.h"
#include "video/lecturecourbe.h"

namespace {

template <class T>
struct Lecteur;
template <>
struct Lecteur<TmodeleChrono> {
  using Mode = TmodeChrono;
  // On 900 x 600: origin (L/5, 4H/5), scale segment (L/3, H/4) to (L/3, 3H/4).
  static constexpr std::array<std::pair<Mode, TpointReel>, 3> defaut = {
      {{Mode::bsOrigine, {180, 480}}, {Mode::bsEchelle1, {300, 150}}, {Mode::bsEchelle2, {300, 450}}}};
  // Near (100, 100) from (100, 109): |dx| + |dy| = 9 < 10.
  static constexpr int voisinVertical9 = 0;
};
template <>
struct Lecteur<TlectureCourbe> {
  using Mode = TmodeCourbe;
  // On 900 x 600: an L of axes, O (L/5, 4H/5), EX (4L/5, 4H/5), EY (L/5, H/5).
  static constexpr std::array<std::pair<Mode, TpointReel>, 3> defaut = {
      {{Mode::bsOrigine, {180, 480}}, {Mode::bsEchelleX, {720, 480}}, {Mode::bsEchelleY, {180, 120}}}};
  // Near (100, 100) from (100, 109): a distance of 9, not below 8.
  static constexpr int voisinVertical9 = -1;
};

template <class T>
class LectureImage : public ::testing::Test {
protected:
  using Mode = typename Lecteur<T>::Mode;
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
  // A 400 x 300 picture shown at one display pixel a picture pixel.
  void charge() {
    m.ChargeImage(aide::imageBlanche(400, 300), "/images/essai.png");
    m.PrepareAffichage(400, 300);
    ASSERT_EQ(m.Affichage().pasZoom, 1);
  }
  T m;
  std::string erreur;
};

using R = TlectureImage::Trelache;

using Lecteurs = ::testing::Types<TmodeleChrono, TlectureCourbe>;
TYPED_TEST_SUITE(LectureImage, Lecteurs);

TYPED_TEST(LectureImage, ReperesParDefaut) {
  this->m.FixeRepere(TestFixture::Mode::bsOrigine, 1, 1);
  this->m.ChargeImage(aide::imageBlanche(900, 600), "/i.png");
  for (const auto& [mode, place] : Lecteur<TypeParam>::defaut) {
    EXPECT_EQ(this->m.Repere(mode).x, place.x);
    EXPECT_EQ(this->m.Repere(mode).y, place.y);
  }
  EXPECT_EQ(this->m.BorneSelect, TestFixture::Mode::bsNone);
}

TYPED_TEST(LectureImage, SansImageLaSourisNeFaitRien) {
  std::string& erreur = this->erreur;
  this->m.ModeMesure(true);
  this->m.Appui(50, 60);
  EXPECT_EQ(this->m.Relache(50, 60, erreur), R::rien);
  EXPECT_EQ(this->m.NbrePoints(), 0);
}

TYPED_TEST(LectureImage, PointerDeplacerEtEffacerUnPoint) {
  using Mode = typename TestFixture::Mode;
  this->charge();
  auto& m = this->m;
  std::string& erreur = this->erreur;
  m.ModeMesure(true);
  EXPECT_EQ(m.Prise(), TlectureImage::Tprise::mesure);
  EXPECT_TRUE(m.EnPointage());
  // A click on nothing records a point where it is.
  m.Appui(50, 60);
  EXPECT_EQ(m.pointCourant, -1);
  EXPECT_EQ(m.Relache(50, 60, erreur), R::point);
  ASSERT_EQ(m.NbrePoints(), 1);
  EXPECT_EQ(m.Points().Point(0), (TpixelImage{50, 60}));
  // A press on it grabs it, the release puts it down elsewhere.
  m.Appui(51, 61);
  EXPECT_EQ(m.pointCourant, 0);
  EXPECT_EQ(m.Relache(120, 80, erreur), R::point);
  ASSERT_EQ(m.NbrePoints(), 1);
  EXPECT_LE(std::abs(m.Points().Point(0).x - 120), 1);
  EXPECT_LE(std::abs(m.Points().Point(0).y - 80), 1);
  m.Appui(200, 100);
  m.Relache(200, 100, erreur);
  ASSERT_EQ(m.NbrePoints(), 2);
  // Deleting: the point clicked goes, pointing comes back.
  m.DebutSuppression();
  EXPECT_EQ(m.BorneSelect, Mode::bsSuppr);
  m.Appui(120, 80);
  EXPECT_EQ(m.Relache(120, 80, erreur), R::suppression);
  ASSERT_EQ(m.NbrePoints(), 1);
  EXPECT_EQ(m.Points().Point(0), (TpixelImage{200, 100}));
  EXPECT_EQ(m.BorneSelect, Mode::bsMesure);
  // Stopped: a click does nothing.
  m.ModeMesure(false);
  EXPECT_FALSE(m.EnPointage());
  m.Appui(300, 200);
  EXPECT_EQ(m.Relache(300, 200, erreur), R::rien);
  EXPECT_EQ(m.NbrePoints(), 1);
  EXPECT_TRUE(erreur.empty()) << erreur;
}

TYPED_TEST(LectureImage, LOrigineSeTraine) {
  using Mode = typename TestFixture::Mode;
  this->charge();
  auto& m = this->m;
  std::string& erreur = this->erreur;
  // Both readers put the origin at (L/5, 4H/5).
  const TpointReel o = m.RepereEcran(Mode::bsOrigine);
  EXPECT_EQ(o.x, 80);
  EXPECT_EQ(o.y, 240);
  EXPECT_EQ(m.MobileProche(o.x + 1, o.y + 1), 0);
  EXPECT_EQ(m.MobileProche(o.x + 40, o.y - 40), -1);
  m.Appui(o.x + 1, o.y + 1);
  EXPECT_EQ(m.BorneSelect, Mode::bsOrigine);
  EXPECT_EQ(m.Prise(), TlectureImage::Tprise::origine);
  EXPECT_EQ(m.Relache(100, 200, erreur), R::echelle);
  EXPECT_EQ(m.BorneSelect, Mode::bsNone);
  EXPECT_EQ(m.Repere(Mode::bsOrigine).x, 100);
  EXPECT_EQ(m.Repere(Mode::bsOrigine).y, 200);
  // A press far from every mark grabs nothing.
  m.Appui(300, 30);
  EXPECT_EQ(m.Prise(), TlectureImage::Tprise::aucune);
  EXPECT_EQ(m.Relache(300, 30, erreur), R::rien);
}

TYPED_TEST(LectureImage, ReperesGardesDansLImage) {
  using Mode = typename TestFixture::Mode;
  this->charge();
  this->m.FixeRepere(Mode::bsOrigine, -20, 1000);
  this->m.PrepareAffichage(400, 300);
  EXPECT_EQ(this->m.Repere(Mode::bsOrigine).x, 5);
  EXPECT_EQ(this->m.Repere(Mode::bsOrigine).y, 295);
  EXPECT_EQ(this->m.RepereEcran(Mode::bsOrigine).x, 5);
}

TYPED_TEST(LectureImage, PointVoisinSelonLeLecteur) {
  this->charge();
  auto& m = this->m;
  ASSERT_TRUE(m.AjoutePointImage(100, 100));
  EXPECT_EQ(m.PointVoisin(104, 104), 0);
  EXPECT_EQ(m.PointVoisin(100, 109), Lecteur<TypeParam>::voisinVertical9);
  EXPECT_EQ(m.PointVoisin(106, 106), -1);
}

}  // namespace
