// The table a video's measurements become, its import into the document,
// and where and how a webcam recording is re-encoded.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/fichierlie.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "video/mesurescorrection.h"
#include "video/pointage.h"
#include "video/sourceimages.h"
#include "video/transfertvideo.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from a freshly started core and works on m, a plain measurement store that
// remplit fills with a motion whose table values can be worked out by hand. TearDown resets the
// core, so the pages one test creates are gone before the next.
class TransfertVideo : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  void TearDown() override { RazCoeur(); }
  // n frames at 25 frames/s, scale 0.002 m a pixel, 2 pixels of
  // uncertainty; point j of frame k at (100 + 10k, 100 - 5k·j), the moving
  // origin at (100, 100).
  void remplit(int n, int nPoints, bool origine, double debut = 0) {
    // Settings not assigned here keep their defaults, and with those y counts upward: at frame 1,
    // point 1 is at pixel (110, 95), which becomes x = 10 × 0.002 = 0.02 m and y = 5 × 0.002 =
    // 0.01 m.
    TreglagesMesures r;
    r.nbre = n;
    r.nPoints = nPoints;
    r.avecOrigine = origine;
    r.echelle = 0.002;
    r.incertXY = 2;
    r.largeur = 320;
    r.hauteur = 240;
    r.nomFichierVideo = "/videos/chute.mp4";
    m.fixeReglages(r);
    m.fixeOrigineFixe({100, 100});
    for (int k = 0; k < n; ++k) {
      m.fixeTemps(k, debut + k * 0.04);
      // Point 0 is the moving origin. It is stored even when origine is false; the table must then
      // leave it out, as the three-column header of the first test shows.
      m.fixePoint(0, k, {100, 100});
      // The climb is 5·j pixels a frame, so points share their x but differ in y: at frame 1 point
      // 1 gives 0.01 m and point 2 gives 0.02 m. Swapped columns would show.
      for (int j = 1; j <= nPoints; ++j) m.fixePoint(j, k, {100.0 + 10 * k, 100.0 - 5 * k * j});
    }
  }
  TmesuresSimples m;
};

TEST_F(TransfertVideo, LignesDUnPointSansOrigineMobile) {
  remplit(5, 1, false);
  // The number after & is the count of lines that belong to the keyword: five rows of
  // uncertainties for five frames, one line for each of the others. The position uncertainty is 2
  // pixels × 0.002 = 0.004 m; the time uncertainty is a hundredth of the 0.04 s step.
  const std::vector<std::string> attendu = {
      "",
      "t\tx\ty",
      "s\tm\tm",
      "Temps\tAbscisse\tOrdonnée",
      "0\t0\t0",
      "0.04\t0.02\t0.01",
      "0.08\t0.04\t0.02",
      "0.12\t0.06\t0.03",
      "0.16\t0.08\t0.04",
      "&5 INCERT",
      "0.0004\t0.004\t0.004",
      "0.0004\t0.004\t0.004",
      "0.0004\t0.004\t0.004",
      "0.0004\t0.004\t0.004",
      "0.0004\t0.004\t0.004",
      "&1 NOMX",
      "x",
      "&1 NOMY",
      "y",
      "&1 ORTHO",
      "1",
      "&1 FICHIER",
      "/videos/chute.mp4",
      "&1 ORIGINE TEMPS",
      "0"};
  EXPECT_EQ(LignesSauveData(m), attendu);
}

TEST_F(TransfertVideo, EnTetesSelonPointsEtOrigine) {
  struct Cas {
    int nPoints;
    bool origine;
    std::string noms, unites, sens, ligne1;
    std::vector<std::string> nomx;
  };
  // With a moving origin two more columns come before the points, named xO and yO beside a single
  // point but x0 and y0 beside numbered ones. They are measured from pixel (0, 0) and not from the
  // fixed origin: 100 × 0.002 gives 0.2, and -0.2 for y since the axis points up. The points are
  // then relative to the moving origin.
  const Cas cas[] = {
      {1, true, "t\txO\tyO\tx\ty", "s\tm\tm\tm\tm",
       "Temps\tAbscisse origine/caméra\tOrdonnée origine/caméra\tAbscisse\tOrdonnée",
       "0.04\t0.2\t-0.2\t0.02\t0.01", {"&1 NOMX", "x"}},
      {2, false, "t\tx1\ty1\tx2\ty2", "s\tm\tm\tm\tm", "Temps\tAbscisse\tOrdonnée\tAbscisse\tOrdonnée",
       "0.04\t0.02\t0.01\t0.02\t0.02", {"&2 NOMX", "x1", "x2"}},
      {2, true, "t\tx0\ty0\tx1\ty1\tx2\ty2", "s\tm\tm\tm\tm\tm\tm",
       "Temps\tAbscisse origine/caméra\tOrdonnée origine/caméra\tAbscisse\tOrdonnée\tAbscisse\tOrdonnée",
       "0.04\t0.2\t-0.2\t0.02\t0.01\t0.02\t0.02", {"&2 NOMX", "x1", "x2"}}};
  for (const Cas& c : cas) {
    remplit(4, c.nPoints, c.origine);
    const std::vector<std::string> l = LignesSauveData(m);
    EXPECT_EQ(l[1], c.noms);
    EXPECT_EQ(l[2], c.unites);
    EXPECT_EQ(l[3], c.sens);
    EXPECT_EQ(l[5], c.ligne1);
    const auto nomx = std::find(l.begin(), l.end(), c.nomx[0]);
    // Must stop the test here: the range built next starts at this iterator, which cannot be
    // advanced if the keyword was not found.
    ASSERT_NE(nomx, l.end());
    EXPECT_EQ(std::vector<std::string>(nomx, nomx + static_cast<long>(c.nomx.size())), c.nomx);
  }
}

TEST_F(TransfertVideo, NouveauDocumentPuisNouvellePage) {
  remplit(5, 1, false);
  // SauveData writes this flag on both paths: it turns true for the first transfer, and the
  // second, which finds a document with the same columns, must bring it back to false.
  bool nouveau = false;
  ASSERT_EQ(SauveData(m, "/videos/chute.mp4", nouveau), TtransfertTable::nouveauDocument);
  EXPECT_TRUE(nouveau);
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(ModeAcquisition, modeAcquisitionVideo);
  const int t = IndexNom("t"), x = IndexNom("x"), y = IndexNom("y");
  ASSERT_NE(x, GrandeurInconnue);
  ASSERT_NE(y, GrandeurInconnue);
  Tpage& p = *pages[1];
  ASSERT_EQ(p.nmes(), 5);
  EXPECT_DOUBLE_EQ(p.ValeurVar[static_cast<std::size_t>(t)][4], 0.16);
  EXPECT_DOUBLE_EQ(p.ValeurVar[static_cast<std::size_t>(x)][3], 0.06);
  EXPECT_DOUBLE_EQ(p.ValeurVar[static_cast<std::size_t>(y)][2], 0.02);
  // A fatal check, because the next line dereferences the pointer.
  ASSERT_NE(p.incertitude(x), nullptr);
  EXPECT_DOUBLE_EQ((*p.incertitude(x))[0], 0.004);
  EXPECT_EQ(p.NomFichierBitMapStocke(), "/videos/chute.mp4");
  EXPECT_EQ(p.origineTemps, 0.0);
  // Measured from 1.2 s of its clip: t still starts at 0, the page keeps
  // where in the clip.
  remplit(5, 1, false, 1.2);
  ASSERT_EQ(SauveData(m, "/videos/chute-2.mp4", nouveau), TtransfertTable::ajoutee);
  EXPECT_FALSE(nouveau);
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->NomFichierBitMapStocke(), "/videos/chute-2.mp4");
  EXPECT_DOUBLE_EQ(pages[2]->origineTemps, 1.2);
  // A tolerance and not exact equality, since 1.24 - 1.2 does not come out as exactly 0.04 in
  // floating point.
  EXPECT_NEAR(pages[2]->ValeurVar[static_cast<std::size_t>(t)][1], 0.04, 1e-12);
}

// Metres along turned, flipped and scaled axes give back the pixels they
// came from.
TEST(EnPixels, AllerRetour) {
  const TpointImage reference{137.5, 80.25};
  // The second point is the reference itself, which must go to zero metres and come back unchanged
  // whatever the angle and scale.
  const TpointImage points[] = {{0, 0}, {137.5, 80.25}, {319, 239}, {12.3, 201.7}};
  for (const double angle : {0.0, 0.4636476, 3.141592653589793, -2.2})
    for (const double signeY : {-1.0, 1.0})
      for (const double echelle : {0.002, 1.0, 3.75}) {
        // Fresh settings for each of the 24 combinations, so nothing but the angle, the direction
        // of y and the scale differs from the defaults.
        TreglagesMesures r;
        r.angleX = angle;
        r.signeY = signeY;
        r.echelle = echelle;
        for (const TpointImage& p : points) {
          const TpointImage q = EnPixels(EnMetres(p, reference, r), reference, r);
          EXPECT_NEAR(q.x, p.x, 1e-9) << angle << " " << signeY << " " << echelle;
          EXPECT_NEAR(q.y, p.y, 1e-9) << angle << " " << signeY << " " << echelle;
        }
      }
}

// A page made by "Traiter" gives the pointing session back its points on
// their frames (the measurement starting at frame 3, one frame out of pas,
// on turned axes with a scale of 0.002 m a pixel), and a second transfer
// gives the same page. With a rolling-shutter correction of rs ms (here
// three quarters of a frame) the frames and point 1 come back exactly; the
// other points were re-sampled at point 1's times and come back as such.
TEST_F(TransfertVideo, LaPageRendSesPointsAuPointage) {
  struct Cas {
    int nPoints;
    bool origine;
    int n, pas;
    double rs = 0;
  };
  // The last frame measured is 3 + (n - 1) × pas, and must stay below the 50 frames opened: 42 for
  // the case of 40 frames, 36 for 12 frames at a step of 3.
  for (const Cas c : {Cas{1, false, 5, 1}, Cas{1, true, 4, 2}, Cas{2, false, 40, 1}, Cas{3, true, 12, 3},
                      Cas{2, true, 6, 1, 30}}) {
    SCOPED_TRACE(testing::Message() << c.nPoints << " point(s), origine " << c.origine << ", " << c.n
                                    << ", rs " << c.rs);
    // The fixture starts the core once for the whole test, but each case needs an empty document:
    // the first transfer must answer nouveauDocument and its page must be pages[1].
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    TreperesVideo reperes;
    reperes.defini = true;
    reperes.longueur = 1;
    reperes.texte = "1";
    // The second and third points are 500 pixels apart for a length of 1, hence the 0.002 m a
    // pixel. The last two are at right angles seen from the first: (40, -20) and (20, 40).
    reperes.points = {{{100, 100}, {0, 200}, {500, 200}, {140, 80}, {120, 140}}};
    reperes.signeY = -1;
    // Two separate corrections and stores, so that session b can get nothing from a except through
    // the page. They are declared before the sessions that receive their addresses, and so outlive
    // them.
    const auto correctionA = std::make_unique<TCorrectionRS>(), correctionB = std::make_unique<TCorrectionRS>();
    TmesuresCorrection mesuresA(*correctionA), mesuresB(*correctionB);
    const bool exact = c.rs == 0;
    TsessionPointage a(exact ? nullptr : &mesuresA);
    a.rollingShutter = c.rs;
    a.ouvre(320, 240, 50, 0.04);
    ASSERT_TRUE(a.appliqueReperes(reperes));
    a.NbreSEChange(c.nPoints);
    a.OrigineMobileCBClick(c.origine);
    a.NimagesSE = c.pas;
    a.piste.position = 3;
    a.MesureBtnClick(true);
    // Nothing here steps the video: the session goes to the next frame itself once the origin, if
    // it moves, and then points 1 to nPoints are placed. The order of j is therefore the order the
    // session expects. The positions stay inside the 320x240 frame, with x at most 265.5 and y at
    // most 225.
    for (int k = 0; k < c.n; ++k)
      for (int j = c.origine ? 0 : 1; j <= c.nPoints; ++j) {
        const double x = 20.5 + 5 * k + 25 * j, y = 180 - 3 * k + 0.06 * k * k + 15 * j;
        a.deplace(x, y, false);
        a.relache(x, y);
      }
    ASSERT_EQ(a.Nmes, c.n);
    a.ecritReglages();
    bool nouveau = false;
    ASSERT_EQ(SauveData(a.mesures(), "/videos/chute.mp4", nouveau), TtransfertTable::nouveauDocument);
    // The test puts the marks on the page itself. Session b takes its axes and scale from there,
    // not from the local reperes, and gets them before the measurements.
    pages[1]->reperesVideo = a.reperes();
    const TmesuresPage m = MesuresDeLaPage(*pages[1]);
    EXPECT_EQ(m.nPoints, c.nPoints);
    EXPECT_EQ(m.avecOrigine, c.origine);
    ASSERT_EQ(m.t.size(), static_cast<std::size_t>(c.n));

    TsessionPointage b(exact ? nullptr : &mesuresB);
    b.rollingShutter = c.rs;
    b.ouvre(320, 240, 50, 0.04);
    ASSERT_TRUE(b.appliqueReperes(pages[1]->reperesVideo));
    ASSERT_TRUE(b.reprendMesures(m));
    ASSERT_EQ(b.Nmes, c.n);
    EXPECT_EQ(b.nbrePoints(), c.nPoints);
    EXPECT_EQ(b.origineMobile(), c.origine);
    // The five cases have 4 frames or more, so this expects true in each of them.
    EXPECT_EQ(b.boutons.korvanel, c.n > 3);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(b.mesures().temps(i), a.mesures().temps(i), 1e-12) << i;
      // Without correction the origin, if it moves, and all the points are compared; with it the
      // loop runs once, for point 1.
      for (int j = c.origine && exact ? 0 : 1; j <= (exact ? c.nPoints : 1); ++j) {
        EXPECT_NEAR(b.mesures().point(j, i).x, a.mesures().point(j, i).x, 1e-9) << i << " " << j;
        EXPECT_NEAR(b.mesures().point(j, i).y, a.mesures().point(j, i).y, 1e-9) << i << " " << j;
      }
      // Row i + 1 of the grid goes with frame i. The texts are compared only when nothing was
      // re-sampled.
      for (int col = 0; col < b.grille.colonnes && exact; ++col)
        EXPECT_EQ(b.grille.cellule(col, i + 1), a.grille.cellule(col, i + 1)) << i << " " << col;
    }
    ASSERT_EQ(SauveData(b.mesures(), "/videos/chute.mp4", nouveau), TtransfertTable::ajoutee);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(pages[2]->origineTemps, pages[1]->origineTemps);
    // With a correction only quantity 0 is compared, because the positions of the other points
    // went through a second re-sampling.
    for (int q = 0; q < (exact ? NbreGrandeurs : 1); ++q)
      for (int i = 0; i < c.n; ++i)
        EXPECT_NEAR(pages[2]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)],
                    pages[1]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)], 1e-12)
            << NomDuSlot(q) << " " << i;
  }
}

// A page without the transfer's columns, or whose rows are not numbers,
// gives nothing back.
TEST_F(TransfertVideo, PageSansMesures) {
  remplit(4, 2, false);
  bool nouveau = false;
  ASSERT_EQ(SauveData(m, "/videos/chute.mp4", nouveau), TtransfertTable::nouveauDocument);
  Tpage& p = *pages[1];
  // One bad value drops its whole row: the time 0.04 is missing from the result, while both points
  // are still recognised.
  p.ValeurVar[static_cast<std::size_t>(IndexNom("y2"))][1] = NaN;
  TmesuresPage lu = MesuresDeLaPage(p);
  EXPECT_EQ(lu.nPoints, 2);
  EXPECT_EQ(lu.t, (std::vector<double>{0, 0.08, 0.12}));
  // With x1 unreadable in every row no row is left, although y1 and x2 still hold numbers. The
  // reading is then empty, and a session must refuse it and keep Nmes at 0.
  for (int i = 0; i < p.nmes(); ++i) p.ValeurVar[static_cast<std::size_t>(IndexNom("x1"))][static_cast<std::size_t>(i)] = NaN;
  lu = MesuresDeLaPage(p);
  EXPECT_EQ(lu.nPoints, 0);
  TsessionPointage s;
  s.ouvre(320, 240, 50, 0.04);
  EXPECT_FALSE(s.reprendMesures(lu));
  EXPECT_EQ(s.Nmes, 0);
}

TEST_F(TransfertVideo, DestinationEtArgumentsDeLaConversion) {
  // The process number in the name keeps two runs at the same time out of each other's folder.
  const fs::path dossier = fs::temp_directory_path() / ("korvanel-test-capture-" + std::to_string(::getpid()));
  const fs::path piege = dossier / "essai.mp4";  // a folder whose name holds ".mp4"
  fs::create_directories(piege);
  int index = 0;
  const std::string doc = (piege / "mesures.kw3").string();
  EXPECT_EQ(DestinationCapture(doc, 2, index, ""), (piege / "mesures-2.mp4").string());
  // The index counts only recordings made without a document; here the name comes from the
  // document and the page number.
  EXPECT_EQ(index, 0);
  // A file already there is never overwritten: a fresh name is taken.
  std::ofstream((piege / "mesures-2.mp4").string()) << "x";
  EXPECT_EQ(DestinationCapture(doc, 2, index, ""), (piege / "mesures-2-1.mp4").string());
  // Without a document: korvanel-1 .. korvanel-32, then back to 1.
  EXPECT_EQ(DestinationCapture("", 0, index, dossier.string()), (dossier / "korvanel-1.mp4").string());
  index = 32;
  EXPECT_EQ(DestinationCapture("", 0, index, dossier.string()), (dossier / "korvanel-1.mp4").string());
  EXPECT_EQ(index, 1);
  const std::string source = (piege / "capture.avi").string();
  const std::string destination = (piege / "mesures-2.mp4").string();
  // The option -n makes ffmpeg refuse to overwrite an existing file, -nostdin keeps it from
  // reading the console, and the file: prefix stops a colon in a path from being taken for a
  // protocol.
  EXPECT_EQ(ArgumentsConversion(source, destination),
            (std::vector<std::string>{"-nostdin", "-hide_banner", "-loglevel", "error", "-n", "-i",
                                      "file:" + source, "file:" + destination}));
  fs::remove_all(dossier);
}

TEST_F(TransfertVideo, NomsDeFichiers) {
  struct Cas {
    std::string nom, insere, change;
  };
  // Only a dot in the last part of the path starts an extension, so the folder x.mp4 stays whole,
  // and of several dots the last one counts. Without an extension the text is added at the end.
  const Cas cas[] = {{"/a/x.mp4/b.kw3", "/a/x.mp4/b-2.kw3", "/a/x.mp4/b.mp4"},
                     {"/a/x.mp4/b", "/a/x.mp4/b-2", "/a/x.mp4/b.mp4"},
                     {"b.tar.kw3", "b.tar-2.kw3", "b.tar.mp4"}};
  for (const Cas& c : cas) {
    EXPECT_EQ(InsereAvantExtension(c.nom, "-2"), c.insere);
    EXPECT_EQ(ChangeExtension(c.nom, ".mp4"), c.change);
  }
}

TEST_F(TransfertVideo, PasDeLaChronophotographie) {
  // The text follows this global separator, so it is set before the call; three decimals are
  // written even when the last is zero.
  separateurDecimal = ',';
  EXPECT_EQ(TexteDeltaT(0.04, 1), "δt=0,040s");
}

}  // namespace

// The frame nearest a time, on a source whose frames are not evenly spaced.
TEST(ImageAuTemps, ImageLaPlusProche) {
  // The times disagree with the stated 25 frames/s, which would put frame 2 at 0.08 s and not 0.2
  // s, so a search that divided by the rate would fail. No picture can be read from it: the answer
  // must come from the times alone.
  class Tsource : public TsourceImages {
  public:
    int nombreImages() const override { return 4; }
    int largeur() const override { return 1; }
    int hauteur() const override { return 1; }
    double frequence() const override { return 25; }
    double tempsImage(int k) const override { return std::array{0.0, 0.04, 0.2, 0.24}[static_cast<std::size_t>(k)]; }
    bool image(int, TimageRGB&, std::string&) override { return false; }
    std::string nomFichier() const override { return {}; }
  } s;
  // The changes fall halfway between neighbours, at 0.02, 0.12 and 0.22 s, and most values sit
  // just beside them. Times before the first frame or after the last give the end frames.
  for (const auto& [temps, image] :
       {std::pair{-1.0, 0}, {0.0, 0}, {0.019, 0}, {0.021, 1}, {0.11, 1}, {0.13, 2}, {0.2, 2}, {0.23, 3}, {9.0, 3}})
    EXPECT_EQ(ImageAuTemps(s, temps), image) << temps;
}
