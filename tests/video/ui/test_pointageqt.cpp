// The pointing controls and layer offscreen: clicks on the frame through
// the layer, the table and buttons they update, the overlays painted, the
// transfer to a new document, the chronophotograph window's time step, and
// the re-encoding process (missing program, real conversion, its end).
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cstring>

#include "docfiles/configfenetres.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "video/sourceimages.h"
#include "video/ui/calquepointage.h"
#include "video/ui/conversioncapture.h"
#include "video/ui/fenetrechronovideo.h"
#include "video/ui/panneaupointage.h"

namespace {

// Every pixel is white, so any other colour found after painting comes from the overlays. The 200
// by 100 size puts the centre at (100, 50), the point the tests rely on as the starting origin.
class TsourceBlanche : public TsourceImages {
public:
  int nombreImages() const override { return 8; }
  int largeur() const override { return 200; }
  int hauteur() const override { return 100; }
  double frequence() const override { return 25; }
  bool image(int k, TimageRGB& im, std::string&) override {
    im = TimageRGB(200, 100);
    std::memset(im.octets.data(), 255, im.octets.size());
    (void)k;
    return true;
  }
  std::string nomFichier() const override { return "/videos/blanc.mp4"; }
};

// Feeds the layer directly, without a widget or event loop. The one point serves as every position
// of the event and as the position on the frame. On a release no button is left held, as Qt
// reports the state after the event.
void souris(TcalquePointage* c, QEvent::Type type, QPointF p) {
  QMouseEvent e(type, p, p, p, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                Qt::NoModifier);
  c->souris(&e, p);
}

}  // namespace

class TestPointageQt : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs this before each test function and cleanup() after each, even when a check has
  // failed, so the core's global state is set up anew every time.
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  void cleanup() { RazCoeur(); }

  void pointerPuisTransferer() {
    // Declared before the panel because the panel receives its address: locals are destroyed in
    // reverse order, so the source outlives its user.
    TsourceBlanche source;
    TpanneauPointage p;
    QList<int> images;
    p.allerImage = [&](int k) { images << k; };
    int transferts = 0;
    bool nouveau = false;
    p.apresTransfert = [&](bool n) {
      ++transferts;
      nouveau = n;
    };
    p.videoOuverte(&source);
    QVERIFY(p.mesureBtn()->isEnabled());
    QVERIFY(!p.korvanelBtn()->isEnabled());
    p.mesureBtn()->click();
    QCOMPARE(p.mesureBtn()->text(), QStringLiteral("Stop"));
    QCOMPARE(p.hint()->text(), QStringLiteral("Cliquer sur le point à repérer (image n° 1)"));
    for (int k = 0; k < 4; ++k) {
      // The points fall at x = 110, 120, 130 and 140, all at y = 40.
      const QPointF q(110 + 10 * k, 40);
      souris(p.calque(), QEvent::MouseMove, q);
      souris(p.calque(), QEvent::MouseButtonRelease, q);
    }
    // Four clicks give five requests: the first frame, then the next one after each point.
    QCOMPARE(images, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(p.grille()->horizontalHeaderItem(1)->text(), QStringLiteral("x(m)"));
    // Second row, second point: 120 is 20 pixels right of the origin at 100, and at 0.01 m a pixel
    // that is 0.2, written with a decimal comma.
    QCOMPARE(p.grille()->item(1, 1)->text(), QStringLiteral("0,2"));
    QVERIFY(p.korvanelBtn()->isEnabled());

    // The overlays: the cross of the first point is painted.
    QImage im(200, 100, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before unpainted pixels can be
    // compared with white.
    im.fill(Qt::white);
    {
      // The painter lives in its own block so that it has finished before the pixels are read. The
      // identity transform makes frame coordinates and image pixels the same.
      QPainter peintre(&im);
      p.calque()->peint(peintre, QTransform());
    }
    QVERIFY(im.pixelColor(110, 40) != QColor(Qt::white));
    QCOMPARE(im.pixelColor(5, 5), QColor(Qt::white));

    p.korvanelBtn()->click();
    QCOMPARE(transferts, 1);
    QVERIFY(nouveau);
    QCOMPARE(NbrePages, 1);
  }

  void couleursDesPointsEtDesAxes() {
    TsourceBlanche source;
    TpanneauPointage p;
    p.videoOuverte(&source);
    // The point choice only with several points a frame.
    QVERIFY(p.couleurPointsSE()->isHidden());
    p.nbreSE()->setValue(2);
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false
    // throughout, since the panel is never shown.
    QVERIFY(!p.couleurPointsSE()->isHidden());
    QCOMPARE(p.couleurPointsSE()->maximum(), 2);
    constexpr TCouleur fuchsia = couleurRGB(255, 0, 255), citron = couleurRGB(0, 255, 0);
    // The point is selected before the colour is chosen, as the colour box acts on the selected
    // point. In Couleur, index 0 holds the axes and the points start at 1.
    p.couleurPointsSE()->setValue(2);
    ChoisitCouleur(p.couleurPointsCB(), fuchsia);
    QCOMPARE(p.session().Couleur[2], fuchsia);
    // Going back to point 1 must reload the box with that point's colour, not carry fuchsia over
    // to it.
    p.couleurPointsSE()->setValue(1);
    QCOMPARE(CouleurChoisie(p.couleurPointsCB()), p.session().Couleur[1]);
    ChoisitCouleur(p.couleurAxeCB(), citron);
    QCOMPARE(p.session().Couleur[0], citron);

    // One frame pointed: each point drawn in its own colour, the axes in
    // theirs, the table's column in the point's.
    p.mesureBtn()->click();
    // With two points a frame, both clicks are needed to complete one measurement, hence Nmes at 1
    // and not 2.
    for (const QPointF q : {QPointF(60, 30), QPointF(140, 30)}) {
      souris(p.calque(), QEvent::MouseMove, q);
      souris(p.calque(), QEvent::MouseButtonRelease, q);
    }
    QCOMPARE(p.session().Nmes, 1);
    QImage im(200, 100, QImage::Format_RGB32);
    im.fill(Qt::white);
    {
      // The colours read at a pen of 2 pixels, whatever the screen's width.
      p.calque()->largeurCrayon = 2;
      QPainter peintre(&im);
      p.calque()->peint(peintre, QTransform());
    }
    QCOMPARE(im.pixelColor(140, 30), QColor(255, 0, 255));
    QCOMPARE(im.pixelColor(60, 30), QColor(255, 0, 0));  // point 1 kept its colour
    // y = 50 is the height of the origin, and x = 150 is clear of both crosses.
    QCOMPARE(im.pixelColor(150, 50), QColor(0, 255, 0));  // on the X axis
    // Column 3 is the x of the second point: the first point takes columns 1 and 2.
    QCOMPARE(p.grille()->item(0, 3)->foreground().color(), QColor(255, 0, 255));
    // While pointing, the choice follows the point expected.
    QCOMPARE(p.couleurPointsSE()->value(), 1);
    souris(p.calque(), QEvent::MouseButtonRelease, QPointF(70, 30));
    QCOMPARE(p.couleurPointsSE()->value(), 2);
    QCOMPARE(CouleurChoisie(p.couleurPointsCB()), fuchsia);
    // Each box shown only while what it colours is drawn.
    QVERIFY(!p.couleurPointsCB()->isHidden());
    // There is no break: every box with this caption is unchecked, and both colour boxes must then
    // disappear.
    for (QCheckBox* c : p.findChildren<QCheckBox*>())
      if (c->text() == QStringLiteral("visibles")) c->setChecked(false);
    QVERIFY(p.couleurPointsCB()->isHidden());
    QVERIFY(p.couleurAxeCB()->isHidden());
  }

  void glisserLOrigine() {
    TsourceBlanche source;
    TpanneauPointage p;
    int dessins = 0;
    p.redessine = [&] { ++dessins; };
    p.videoOuverte(&source);
    // The drag starts at the centre of the frame, with pointing not started; the press alone
    // selects the origin.
    souris(p.calque(), QEvent::MouseButtonPress, QPointF(100, 50));
    QCOMPARE(p.session().BorneSelect, bsOrigine);
    souris(p.calque(), QEvent::MouseMove, QPointF(80, 60));
    souris(p.calque(), QEvent::MouseButtonRelease, QPointF(80, 60));
    QCOMPARE(p.session().BorneSelect, bsNone);
    QCOMPARE(p.session().PointRepere[bsOrigine], (TpointImage{80, 60}));
    // A lower bound, so that extra redraws do not fail the test.
    QVERIFY(dessins >= 2);
  }

  void echelleIncorrecte() {
    TsourceBlanche source;
    TpanneauPointage p;
    p.videoOuverte(&source);
    p.echelleEdit()->setText(QStringLiteral("2"));
    p.EchelleEditExit();
    // A length of 2 over 100 pixels gives 0.02 a pixel.
    QCOMPARE(p.session().echelle(), 0.02);
    // Text that is not a number must report an error and keep the earlier scale. The exit handler
    // is called by hand because setText() does not make the field lose focus.
    p.echelleEdit()->setText(QStringLiteral("e"));
    p.EchelleEditExit();
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string("Echelle incorrecte"));
    QCOMPARE(p.session().echelle(), 0.02);
  }

  void pasDuChronophotographe() {
    // The process number keeps runs going on at the same time from sharing the file.
    const QString nom = QDir::temp().filePath(QStringLiteral("korvanel-chrono-%1.bmp").arg(QCoreApplication::applicationPid()));
    QImage blanc(320, 240, QImage::Format_RGB888);
    blanc.fill(Qt::white);
    QVERIFY(blanc.save(nom, "BMP"));
    TVideoChronoForm f;
    QVERIFY(f.montre(nom, QStringLiteral("δt=0,040s")));
    QCOMPARE(f.pasBtn()->text(), QStringLiteral("Indiquer le pas \"δt=0,040s\"sur l'image"));
    QVERIFY(!f.clicImage(QPoint(10, 10)));  // nothing before the button
    f.pasBtn()->click();
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::message), std::string("Cliquer à l'endroit où placer δt=0,040s"));
    QVERIFY(f.clicImage(QPoint(5, 5)));
    // The button arms a single click: the second one at the same place is refused.
    QVERIFY(!f.clicImage(QPoint(5, 5)));
    // Read again from disk, which shows that the mark reached the file and not only the window.
    const QImage relue(nom);
    bool marque = false;
    // The area is scanned because the exact pixels depend on the font. Both loops stop at the
    // first mark, otherwise a later white pixel would set marque back to false.
    for (int y = 0; y < 60 && !marque; ++y)
      for (int x = 0; x < 200 && !marque; ++x) marque = relue.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(marque);
    QFile::remove(nom);
  }

  void conversion() {
    const QString dossier = QDir::temp().filePath(QStringLiteral("korvanel-conv-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dossier);
    const QByteArray chemin = qgetenv("PATH");
    // With no usable PATH the program cannot be found, so lance() must return false and report it.
    // The saved value is put back before the real conversions.
    qputenv("PATH", "/nonexistent");
    TconversionCapture c;
    QVERIFY(!c.lance(dossier + "/a.avi", dossier + "/a.mp4"));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageFfmpegAbsent));
    qputenv("PATH", chemin);
    if (ProgrammeFfmpeg().isEmpty()) QSKIP("ffmpeg absent");
    const QString source = dossier + "/capture.avi";
    // ffmpeg generates the capture itself, one second at 10 images a second, so no sample video is
    // needed. execute() waits for the end, so the file is complete before it is converted.
    QVERIFY(QProcess::execute(ProgrammeFfmpeg(), {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                                  "testsrc=size=64x48:rate=10:duration=1", "-c:v", "mpeg4",
                                                  source}) == 0);
    QVERIFY(c.lance(source, dossier + "/sortie.mp4"));
    QVERIFY(c.processus()->waitForFinished(20000));
    QVERIFY(QFileInfo(dossier + "/sortie.mp4").size() > 0);
    // Never over an existing file (-n): the second run fails and leaves it.
    const qint64 taille = QFileInfo(dossier + "/sortie.mp4").size();
    // lance() still returns true here, as the process does start; the refusal shows only in its
    // exit code.
    QVERIFY(c.lance(source, dossier + "/sortie.mp4"));
    QVERIFY(c.processus()->waitForFinished(20000));
    QVERIFY(c.processus()->exitCode() != 0);
    QCOMPARE(QFileInfo(dossier + "/sortie.mp4").size(), taille);
    // A conversion still running when the window closes is not left
    // behind: it is given time to end (its file is linked), then stopped.
    QVERIFY(QProcess::execute(ProgrammeFfmpeg(), {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                                  "testsrc=size=320x240:rate=25:duration=20", "-c:v", "mpeg4",
                                                  dossier + "/long.avi"}) == 0);
    // The source holds 20 s at 25 images a second, 500 frames, to give arrete() a conversion still
    // at work. Afterwards nothing may be running and the output must not be empty.
    QVERIFY(c.lance(dossier + "/long.avi", dossier + "/long.mp4"));
    c.arrete();
    QVERIFY(!c.enCours());
    QVERIFY(QFileInfo(dossier + "/long.mp4").size() > 0);
    QDir(dossier).removeRecursively();
  }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestPointageQt)
#include "test_pointageqt.moc"
