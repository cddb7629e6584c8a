// Tracking a coloured target in frames made here: the search, the refined
// position, a target lost by too large a jump, targets at the border, the
// composite chronophotograph against a hand-made one, and a whole run of
// the pointing session over an in-memory frame source.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "video/pointage.h"
#include "video/suivicible.h"

namespace {

// The square is small enough for the refinement window around its first
// pixel (a 24th of the frame on each side) to hold all of it.
constexpr int L = 320, H = 240, cote = 10;

TimageRGB fondBlanc() {
  TimageRGB im(L, H);
  std::memset(im.octets.data(), 255, im.octets.size());
  return im;
}

// A red square of side cote with its top-left corner at (x, y), clipped.
void carre(TimageRGB& im, int x, int y) {
  for (int j = y; j < y + cote; ++j)
    for (int i = x; i < x + cote; ++i)
      if (im.dedans(i, j)) {
        std::uint8_t* p = im.pixel(i, j);
        p[0] = 230;
        p[1] = 20;
        p[2] = 10;
      }
}

TimageRGB image(int x, int y) {
  TimageRGB im = fondBlanc();
  carre(im, x, y);
  return im;
}

// Frames held in memory.
class TsourceMemoire : public TsourceImages {
public:
  std::vector<TimageRGB> images;
  int nombreImages() const override { return static_cast<int>(images.size()); }
  int largeur() const override { return L; }
  int hauteur() const override { return H; }
  double frequence() const override { return 25; }
  bool image(int k, TimageRGB& im, std::string& erreur) override {
    if (k < 0 || k >= nombreImages()) {
      erreur = "Image hors de la vidéo";
      return false;
    }
    im = images[static_cast<std::size_t>(k)];
    return true;
  }
  std::string nomFichier() const override { return "memoire"; }
};

class Suivi : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(Suivi, CouleurEchantillonneeSur3x3DansLImage) {
  TimageRGB im = fondBlanc();
  carre(im, 0, 0);
  const TcouleurCible coin = EchantillonneCouleur(im, -5, -5);  // centre brought to (1, 1)
  EXPECT_EQ(coin, (TcouleurCible{230, 20, 10}));
  im.pixel(L - 1, H - 1)[0] = 0;
  const TcouleurCible autre = EchantillonneCouleur(im, L + 10, H + 10);
  EXPECT_EQ(autre, (TcouleurCible{(255 * 8) / 9, 255, 255}));
  EXPECT_EQ(EchantillonneCouleur(TimageRGB(2, 2), 0, 0), (TcouleurCible{}));
}

TEST_F(Suivi, CibleSuivieEtPositionAffinee) {
  TsuiviCibles s;
  s.debut(fondBlanc());
  const TcouleurCible rouge{230, 20, 10};
  TpointImage p{14, 104};  // middle of the square at (10, 100)
  TpointImage avant = p;
  for (int k = 1; k <= 8; ++k) {
    const TpointImage dernier = p;
    ASSERT_TRUE(s.suit(image(10 + 6 * k, 100 + 2 * k), rouge, p, k > 1 ? &avant : nullptr, p)) << k;
    avant = dernier;
    // The square's centre: its pixels x .. x + 9 span x .. x + 10.
    EXPECT_EQ(p.x, 10 + 6 * k + 5) << k;
    EXPECT_EQ(p.y, 100 + 2 * k + 5) << k;
  }
}

TEST_F(Suivi, CiblePerdueAuDelaDUnDixieme) {
  TsuiviCibles s;
  s.debut(fondBlanc());
  const TcouleurCible rouge{230, 20, 10};
  TpointImage p{14, 104};
  EXPECT_TRUE(s.suit(image(10 + L / 10 - 2, 100), rouge, {14, 104}, nullptr, p));
  EXPECT_FALSE(s.suit(image(10 + L / 10 + 12, 100), rouge, {14, 104}, nullptr, p));
  EXPECT_FALSE(s.suit(image(10, 100 + H / 10 + 12), rouge, {14, 104}, nullptr, p));
}

TEST_F(Suivi, CiblesAuBordSansLectureHorsDeLImage) {
  TsuiviCibles s;
  s.debut(fondBlanc());
  const TcouleurCible rouge{230, 20, 10};
  struct Cas {
    int x, y;
    TpointImage dernier;
    TpointImage attendu;
  };
  // The square partly out of the frame on each side; the last position on
  // the border or outside it.
  const Cas cas[] = {{-5, 100, {0, 105}, {2.5, 105}},
                     {L - 5, 100, {L - 1, 105}, {L - 2.5, 105}},
                     {100, -5, {105, 0}, {105, 2.5}},
                     {100, H - 5, {105, H + 10}, {105, H - 2.5}},
                     {-5, -5, {-20, -20}, {2.5, 2.5}}};
  for (const Cas& c : cas) {
    TpointImage p;
    ASSERT_TRUE(s.suit(image(c.x, c.y), rouge, c.dernier, nullptr, p)) << c.x << "," << c.y;
    EXPECT_EQ(p, c.attendu) << c.x << "," << c.y;
  }
  TpointImage p;
  EXPECT_FALSE(s.suit(image(100, 100), rouge, {-500, -500}, nullptr, p));
  EXPECT_FALSE(s.suit(TimageRGB(10, 10), rouge, {5, 5}, nullptr, p)) << "a frame of another size";
}

TEST_F(Suivi, CouleurSeuleQuandLeFondNAPasChange) {
  // The target already sits on the first frame: the motion search finds
  // nothing where it has not moved, the colour-only search does.
  TsuiviCibles s;
  s.debut(image(50, 50));
  TpointImage p;
  ASSERT_TRUE(s.suit(image(50, 50), {230, 20, 10}, {54, 54}, nullptr, p));
  EXPECT_EQ(p, (TpointImage{55, 55}));
}

TEST_F(Suivi, SessionEtChronophotographieDeCinqImages) {
  TsourceMemoire source;
  for (int k = 0; k < 5; ++k) source.images.push_back(image(10 + 25 * k, 100 + 5 * k));
  TsessionPointage s;
  s.source = &source;
  s.ouvre(L, H, 5, 0.04);
  s.echelleTexte = "1.6";  // 160 pixels apart: 0.01 m a pixel
  s.mesureAuto = true;
  s.MesureBtnClick(true);
  ASSERT_EQ(s.BorneSelect, bsChronoInit);
  EXPECT_TRUE(s.cibleVisible);
  EXPECT_EQ(s.texteCible, " Cliquer sur la cible à suivre ");
  s.relache(15, 105);  // the square's centre
  s.ChoixCible();
  ASSERT_EQ(s.BorneSelect, bsChrono);
  EXPECT_EQ(s.hintAffiche, "Patientez");
  EXPECT_TRUE(s.timerChrono);
  int pas = 0;
  while (s.PasSuivi()) ++pas;
  EXPECT_EQ(pas, 3);
  EXPECT_EQ(s.Nmes, 5);
  EXPECT_EQ(s.BorneSelect, bsNone);
  EXPECT_TRUE(s.finSuivi.sauveComposite);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(s.mesures().point(1, k), (TpointImage{10.0 + 25 * k + 5, 100.0 + 5 * k + 5})) << k;
    EXPECT_EQ(s.grille.cellule(0, k + 1).empty(), false) << k;
  }
  // The composite: the first frame with the square of every frame on it.
  TimageRGB attendu = source.images[0];
  for (int k = 1; k < 5; ++k) carre(attendu, 10 + 25 * k, 100 + 5 * k);
  EXPECT_TRUE(s.suivi.composite().octets == attendu.octets);
  // Frame 4 centred at (115, 125), the origin at (160, 120), 0.01 m a pixel.
  EXPECT_EQ(s.grille.cellule(1, 5), "-0,45");
  EXPECT_EQ(s.grille.cellule(2, 5), "-0,05");
}

// A run tracked with the origin moved away from the centre (to a
// pendulum's pivot), its calibration and points shown again on the clip
// (as a reopened document shows its page), then the clip tracked again:
// the positions are measured from the origin shown, the first run's.
TEST_F(Suivi, NouveauSuiviDepuisLOrigineMontree) {
  TsourceMemoire source;
  for (int k = 0; k < 5; ++k) source.images.push_back(image(10 + 25 * k, 100 + 5 * k));
  const auto suit = [](TsessionPointage& s) {
    s.mesureAuto = true;
    s.MesureBtnClick(true);
    s.relache(15, 105);
    s.ChoixCible();
    while (s.PasSuivi()) {
    }
  };
  TsessionPointage premier;
  premier.source = &source;
  premier.ouvre(L, H, 5, 0.04);
  premier.echelleTexte = "1.6";
  // The origin's handle dragged from the centre.
  premier.appui(160, 120);
  premier.deplace(160, 20, false);
  premier.relache(160, 20);
  ASSERT_EQ(premier.PointRepere[bsOrigine], (TpointImage{160, 20}));
  suit(premier);
  ASSERT_EQ(premier.Nmes, 5);
  const TmesuresVideo& a = premier.mesures();
  TmesuresPage page;
  page.nPoints = 1;
  for (int k = 0; k < 5; ++k) {
    page.t.push_back(a.valeurTc(1, k));
    page.xy.push_back({});
    page.xy.back()[1] = {a.valeurXc(1, k), a.valeurYc(1, k)};
  }
  // Frame 4's square centred at (115, 125): 1,05 m under the pivot.
  EXPECT_NEAR(page.xy[4][1].y, -1.05, 1e-9);
  TsessionPointage second;
  second.source = &source;
  second.ouvre(L, H, 5, 0.04);
  ASSERT_TRUE(second.appliqueReperes(premier.reperes()));
  ASSERT_TRUE(second.reprendMesures(page));
  EXPECT_EQ(second.PointRepere[bsOrigine], (TpointImage{160, 20}));
  second.piste.position = 0;  // back to the first frame
  suit(second);
  ASSERT_EQ(second.Nmes, 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(second.mesures().valeurXc(1, k), page.xy[static_cast<std::size_t>(k)][1].x, 1e-9) << k;
    EXPECT_NEAR(second.mesures().valeurYc(1, k), page.xy[static_cast<std::size_t>(k)][1].y, 1e-9) << k;
  }
}

TEST_F(Suivi, DeuxCiblesDontUnePerdueSauteLImageSansPointAncien) {
  // The blue square jumps away at frame 2 only and is back at frame 3.
  TsourceMemoire source;
  for (int k = 0; k < 5; ++k) {
    TimageRGB im = image(10 + 10 * k, 20);
    const int bx = k == 2 ? 20 : 200 + 2 * k, by = k == 2 ? 200 : 150;
    for (int j = by; j < by + cote; ++j)
      for (int i = bx; i < bx + cote; ++i) {
        std::uint8_t* p = im.pixel(i, j);
        p[0] = 10;
        p[1] = 20;
        p[2] = 230;
      }
    source.images.push_back(im);
  }
  TsessionPointage s;
  s.source = &source;
  s.ouvre(L, H, 5, 0.04);
  s.NbreSEChange(3);
  s.mesureAuto = true;
  s.MesureBtnClick(true);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Un ou deux mobiles");
  EXPECT_EQ(s.nbrePoints(), 2);
  s.relache(15, 25);
  s.ChoixCible();
  EXPECT_EQ(s.texteCible, " Cliquer sur la deuxième cible à suivre ");
  s.relache(205, 155);
  s.ChoixCible();
  int pas = 0;
  while (s.PasSuivi()) ++pas;
  EXPECT_EQ(pas, 3) << "the run goes on past the frame where the second target is lost";
  EXPECT_EQ(s.piste.position, 4);
  ASSERT_EQ(s.Nmes, 4) << "frames 0, 1, 3 and 4; frame 2 is skipped";
  // Rows hold both targets of the same frame: frame 3 then frame 4.
  const double temps[] = {0, 0.04, 0.12, 0.16};
  const int frames[] = {0, 1, 3, 4};
  for (int r = 0; r < 4; ++r) {
    const int k = frames[r];
    EXPECT_EQ(s.mesures().point(1, r), (TpointImage{10.0 + 10 * k + 5, 25})) << r;
    EXPECT_EQ(s.mesures().point(2, r), (TpointImage{200.0 + 2 * k + 5, 155})) << r;
    EXPECT_NEAR(s.mesures().temps(r) - s.mesures().temps(0), temps[r], 1e-12) << r;
  }
  EXPECT_EQ(s.grille.cellule(0, 3), "0,120");
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "1 image sautée : une cible n'y a pas été trouvée.")
      << "the skipped frame is told at the end of the run";
}

TEST_F(Suivi, ChronophotographieSansExtensionEnBmp) {
  TsourceMemoire source;
  for (int k = 0; k < 3; ++k) source.images.push_back(image(10 + 10 * k, 100));
  const std::pair<std::string, std::string> cas[] = {{"/tmp/chrono", "/tmp/chrono.bmp"},
                                                     {"/tmp/dossier.d/chrono", "/tmp/dossier.d/chrono.bmp"},
                                                     {"/tmp/chrono.bmp", "/tmp/chrono.bmp"},
                                                     {"/tmp/chrono.BMP", "/tmp/chrono.BMP"}};
  for (const auto& [tape, attendu] : cas) {
    TsessionPointage s;
    s.source = &source;
    s.ouvre(L, H, 3, 0.04);
    s.ChronoPhotoBtnClick(true, tape);
    EXPECT_EQ(s.nomFichierChrono, attendu) << tape;
    EXPECT_TRUE(s.chronoEnfonce) << tape;
  }
}

}  // namespace
