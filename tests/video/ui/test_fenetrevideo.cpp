/*
 * Exercises the video window on real files: opening a clip or a list of pictures, stepping,
 * playing, setting the selection, painting a layer, and answering the help and open buttons. The
 * clip and the pictures are made once and shared by the tests that open something, while each test
 * builds its own window. The message journal outlives a test, so it is cleared before messages are
 * read from it. A recording layer is called by the window for painting, mouse events and frame
 * changes, and its log is compared afterwards with what the test did.
 */
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <filesystem>

#include "editing/moteur.h"
#include "graph/ui/aide_dialogues.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/ui/calquevideo.h"
#include "video/ui/fenetreloupe.h"
#include "video/ui/fenetrevideo.h"

namespace {

// A layer that records what the window gives it and takes the presses.
class TcalqueEssai : public TcalqueVideo {
 public:
  int peintures = 0;
  // The transform of the latest paint only; each call replaces it.
  QTransform transformation;
  QList<QPointF> points;
  QList<int> images;
  // The answer given for each mouse event, whether or not its point was recorded.
  bool prend = true;
  void peint(QPainter& p, const QTransform& t) override {
    ++peintures;
    transformation = t;
    // A square of 10 picture pixels at the picture's corner. Mapped through t it grows with the
    // zoom, so at any zoom above 1 it covers more than 10 widget pixels a side.
    p.fillRect(t.mapRect(QRectF(0, 0, 10, 10)), Qt::red);
  }
  bool souris(QMouseEvent* e, QPointF pointImage) override {
    // Moves and releases are left out, so one press adds exactly one point.
    if (e->type() == QEvent::MouseButtonPress) points.append(pointImage);
    return prend;
  }
  void imageChangee(int k) override { images.append(k); }
};

}  // namespace

class TestFenetreVideo : public QObject {
  Q_OBJECT
  std::filesystem::path dossier;

 private slots:
  void initTestCase() {
    DemarreCoeur();
    dossier = aideclips::DossierEssais("fenetre");
    // -g 12 allows at most 12 frames from one key frame to the next, so the 50 frames hold at
    // least five and the jumps in the tests cross some of them.
    QVERIFY(aideclips::Fabrique(aideclips::mireClip,
                                "-c:v libx264 -pix_fmt yuv420p -g 12 " + aideclips::Cite(dossier / "clip.mp4")));
    // One run writes three files. An output option applies only to the file named after it, so
    // -frames:v 1 is repeated for each.
    QVERIFY(aideclips::Fabrique("testsrc=size=64x48:rate=25:duration=1",
                                "-frames:v 1 " + aideclips::Cite(dossier / "a.png") + " -frames:v 1 " +
                                    aideclips::Cite(dossier / "b.png") + " -frames:v 1 " +
                                    aideclips::Cite(dossier / "c.png")));
  }
  void cleanupTestCase() {
    // With an error code remove_all does not throw on a file it cannot delete, so RazCoeur still
    // runs.
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
    RazCoeur();
  }

  void ouvreEtParcourt() {
    TffmpegForm f;
    f.resize(800, 600);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.boutonSuivant()->isEnabled());
    TcalqueEssai calque;
    // Installed before the clip is opened, so that the layer also hears of frame 0.
    f.installeCalque(&calque);
    QList<int> signales;
    connect(&f, &TffmpegForm::imageChangee, [&](int k) { signales.append(k); });
    QVERIFY(f.OuvreFichier(QString::fromStdString((dossier / "clip.mp4").string())));
    QCOMPARE(f.barreImages()->maximum(), 49);
    QCOMPARE(f.indexCourant(), 0);
    QCOMPARE(f.labelFPS()->text(), QString("  25 img/s "));
    QVERIFY(f.windowTitle().endsWith("[clip.mp4]"));
    QVERIFY(!f.boutonPrecedent()->isEnabled());
    QVERIFY(f.boutonSuivant()->isEnabled());
    QVERIFY(!f.imageAffichee().isNull());
    QCOMPARE(f.source()->largeur(), 320);

    f.Suivant();
    f.Suivant();
    QCOMPARE(f.indexCourant(), 2);
    QVERIFY(f.boutonPrecedent()->isEnabled());
    f.allerImage(49);
    QVERIFY(!f.boutonSuivant()->isEnabled());
    f.barreImages()->setValue(37);
    QCOMPARE(f.indexCourant(), 37);
    // Opening gives 0, the two steps 1 and 2, then come the jump to 49 and the track bar's 37. The
    // exact list also shows that no frame is announced twice, though the bar and the shown frame
    // follow each other.
    QCOMPARE(signales, (QList<int>{0, 1, 2, 49, 37}));
    QCOMPARE(calque.images, signales);

    // The layer paints with the picture-to-widget transform and gets the
    // mouse in picture pixels.
    f.zoneImage()->repaint();
    QVERIFY(calque.peintures > 0);
    const double z = calque.transformation.m11();
    QVERIFY(z > 1.0);
    // Cutting to whole widget pixels loses less than 1/z of a picture pixel, hence the tolerance
    // of 1 below. With z = 2.03, y = 50 gives 101.5, cut to 101, which maps back to about 49.75.
    QTest::mousePress(f.zoneImage(), Qt::LeftButton, {}, QPoint(int(100 * z), int(50 * z)));
    QCOMPARE(calque.points.size(), 1);
    QVERIFY(std::abs(calque.points.front().x() - 100) < 1);
    QVERIFY(std::abs(calque.points.front().y() - 50) < 1);
    QImage ecran = f.zoneImage()->grab().toImage();
    QCOMPARE(ecran.pixelColor(2, 2), QColor(Qt::red));

    // A damaged file: a message, the window as it was.
    journalHooks().entrees.clear();
    // initTestCase makes no file of this name, so the opening fails because there is nothing to
    // read.
    QVERIFY(!f.OuvreFichier(QString::fromStdString((dossier / "a.png.mp4").string())));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
    QCOMPARE(f.indexCourant(), 37);
    QCOMPARE(f.barreImages()->maximum(), 49);
    QVERIFY(f.windowTitle().endsWith("[clip.mp4]"));
    // The layer was declared after f and is destroyed before it, so the window must let go of it
    // first.
    f.retireCalque(&calque);

    // The magnifier follows the mouse while the button is held (factor > 1).
    f.reglageLoupe()->setValue(3);
    // Built by hand because a move has no button of its own: the held button goes in the second
    // button argument. The later event has the same position and no button held, so only that
    // difference can hide the magnifier.
    QMouseEvent deplace(QEvent::MouseMove, QPointF(60, 60), f.zoneImage()->mapToGlobal(QPointF(60, 60)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.zoneImage(), &deplace);
    QVERIFY(LoupeProgramme()->isVisible());
    QMouseEvent libre(QEvent::MouseMove, QPointF(60, 60), f.zoneImage()->mapToGlobal(QPointF(60, 60)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.zoneImage(), &libre);
    QVERIFY(!LoupeProgramme()->isVisible());
  }

  void jouer() {
    TffmpegForm f;
    f.show();
    QVERIFY(f.OuvreFichier(QString::fromStdString((dossier / "clip.mp4").string())));
    // Away from frame 0, so that the return to the selection's start can be seen.
    f.allerImage(45);
    f.Jouer();  // from the selection's start
    QCOMPARE(f.indexCourant(), 0);
    QVERIFY(f.enLecture());
    // At least 2, not exactly 2: playback may have gone further between two looks. At 25 frames a
    // second this takes about 80 ms, well within the limit.
    QTRY_VERIFY_WITH_TIMEOUT(f.indexCourant() >= 2, 3000);
    f.Stop();
    QVERIFY(!f.enLecture());
    QCOMPARE(f.indexCourant(), 0);
  }

  // The selection's ends set by the real buttons: the track bar shows them,
  // and a button that cannot act is disabled with its tooltip saying why.
  // "Avance d'une image" moves whenever it is enabled.
  void selectionMontreeEtBoutonsQuiNePeuventAgir() {
    TffmpegForm f;
    f.resize(900, 640);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.OuvreFichier(QString::fromStdString((dossier / "clip.mp4").string())));
    QToolButton *debut = f.boutonDebutSelection(), *fin = f.boutonFinSelection(), *avance = f.boutonSuivant();
    const QString avanceBloquee =
        "Avance d'une image : fin de la sélection (image n° %1) ; « Fin de la chronophotographie » sur une image "
        "plus loin la déplace";
    enum Action { aucune, cliqueDebut, cliqueFin, cliqueAvance, barre };
    // One action and the whole state expected after it. The steps run on a single window, each
    // starting from what the one before left, so a row cannot be moved or removed alone.
    struct Etape {
      Action action;
      int valeur;              // the track bar's new value (barre)
      int position, selDebut, selFin;
      bool debutActif, finActif, avanceActive;
      QString bulleAvance, bulleDebut, bulleFin;
    };
    const QString d = "Début de la chronophotographie", fn = "Fin de la chronophotographie", a = "Avance d'une image";
    // The last row shows the limit on the ends: "Fin" clicked on frame 5, with the selection
    // starting at 10, puts the end at 10 and not at 5. The button is then disabled, while "Avance"
    // stays enabled because 5 is before 10. "Début" depends on more than the end: it is disabled
    // on frame 30 with the selection 0 to 0, but enabled on frame 49 with 10 to 30.
    const Etape etapes[] = {
        {aucune, 0, 0, 0, 49, false, true, true, a, d + " : la sélection commence déjà à l'image n° 0", fn},
        // The path: "Fin" at frame 0, then "Avance".
        {cliqueFin, 0, 0, 0, 0, false, false, false, avanceBloquee.arg(0),
         d + " : la sélection commence déjà à l'image n° 0", fn + " : la sélection finit déjà à l'image n° 0"},
        {cliqueAvance, 0, 0, 0, 0, false, false, false, avanceBloquee.arg(0),
         d + " : la sélection commence déjà à l'image n° 0", fn + " : la sélection finit déjà à l'image n° 0"},
        {barre, 30, 30, 0, 0, false, true, false, avanceBloquee.arg(0),
         d + " : l'image affichée est après la fin de la sélection (image n° 0)", fn},
        {cliqueFin, 0, 30, 0, 30, true, false, false, avanceBloquee.arg(30), d,
         fn + " : la sélection finit déjà à l'image n° 30"},
        {barre, 10, 10, 0, 30, true, true, true, a, d, fn},
        {cliqueDebut, 0, 10, 10, 30, false, true, true, a, d + " : la sélection commence déjà à l'image n° 10", fn},
        {cliqueAvance, 0, 11, 10, 30, true, true, true, a, d, fn},
        {barre, 49, 49, 10, 30, true, true, false, avanceBloquee.arg(30), d, fn},
        {cliqueFin, 0, 49, 10, 49, true, false, false, "Avance d'une image : dernière image de la vidéo", d,
         fn + " : la sélection finit déjà à l'image n° 49"},
        {barre, 5, 5, 10, 49, true, true, true, a, d, fn},
        {cliqueFin, 0, 5, 10, 10, true, false, true, a, d,
         fn + " : l'image affichée est avant le début de la sélection (image n° 10)"},
    };
    int n = 0;
    for (const Etape& e : etapes) {
      ++n;
      switch (e.action) {
        case cliqueDebut: QTest::mouseClick(debut, Qt::LeftButton); break;
        case cliqueFin: QTest::mouseClick(fin, Qt::LeftButton); break;
        // The third step clicks this while it is disabled and expects no change. A direct call to
        // Suivant() would go past the button's state.
        case cliqueAvance: QTest::mouseClick(avance, Qt::LeftButton); break;
        case barre: f.barreImages()->setValue(e.valeur); break;
        case aucune: break;
      }
      const QByteArray etape = "étape " + QByteArray::number(n);
      QVERIFY2(f.indexCourant() == e.position, etape);
      QVERIFY2(f.vue().selDebut() == e.selDebut && f.vue().selFin() == e.selFin, etape);
      QVERIFY2(debut->isEnabled() == e.debutActif, etape);
      QVERIFY2(fin->isEnabled() == e.finActif, etape);
      QVERIFY2(avance->isEnabled() == e.avanceActive, etape);
      QCOMPARE(avance->toolTip(), e.bulleAvance);
      QCOMPARE(debut->toolTip(), e.bulleDebut);
      QCOMPARE(fin->toolTip(), e.bulleFin);
      QCOMPARE(f.barreImages()->toolTip(),
               QString("Sélection : images n° %1 à %2").arg(e.selDebut).arg(e.selFin));
      // The band under the groove spans the selection: frame k lies at
      // k/49 of the bar's width, within half a handle.
      const QImage barre = f.barreImages()->grab().toImage();
      // Both start outside the picture, on the wrong sides. If no pixel has the band's colour x1
      // stays at -1, and the test stops there before comparing the ends.
      int x0 = barre.width(), x1 = -1;
      for (int x = 0; x < barre.width(); ++x)
        if (barre.pixelColor(x, barre.height() - 2) == TffmpegForm::couleurSelection()) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      const double largeur = barre.width();
      QVERIFY2(x1 >= 0, etape);
      // On a bar 490 pixels wide, a selection from 10 to 30 should run from about x = 100 to x =
      // 300, each within 14 pixels.
      QVERIFY2(std::abs(x0 - largeur * e.selDebut / 49) <= 14, etape + " début " + QByteArray::number(x0));
      QVERIFY2(std::abs(x1 - largeur * e.selFin / 49) <= 14, etape + " fin " + QByteArray::number(x1));
    }
  }

  // "Aide": the window's help topic.
  void aide() {
    std::vector<int> aides;
    const auto avant = hooks().afficheAide;
    NomFichierAide = "aide";
    hooks().afficheAide = [&](int c) { aides.push_back(c); };
    TffmpegForm f;
    auto* b = f.findChild<QToolButton*>("HelpBtn");
    QVERIFY(b);
    b->click();
    // Put back before the comparison, since a failed QCOMPARE returns at once and the hook refers
    // to the local vector.
    hooks().afficheAide = avant;
    NomFichierAide.clear();
    QCOMPARE(aides, std::vector<int>{51});
  }

  // "Ouvrir": the open dialog's two filters are "video" and "liste
  // d'images", each with its extensions.
  void filtresOuvrir() {
    TffmpegForm f;
    QToolButton* ouvrir = nullptr;
    for (QToolButton* b : f.findChildren<QToolButton*>())
      if (b->text() == QStringLiteral("Ouvrir")) ouvrir = b;
    QVERIFY(ouvrir);
    QStringList filtres;
    // In place before the click, because the dialog is answered while the click is still being
    // handled. Rejecting it opens no file.
    TreponseDialogue<QFileDialog> reponse([&](QFileDialog* d) {
      filtres = d->nameFilters();
      d->reject();
    });
    ouvrir->click();
    QCOMPARE(reponse.vus, 1);
    // Must come before the two checks below, which index the list.
    QCOMPARE(filtres.size(), 2);
    QVERIFY2(filtres[0].startsWith(QStringLiteral("video (")) && filtres[0].contains(QStringLiteral("*.mp4")) &&
                 filtres[0].contains(QStringLiteral("*.avi")),
             qPrintable(filtres[0]));
    QVERIFY2(filtres[1].startsWith(QStringLiteral("liste d'images (")) && filtres[1].contains(QStringLiteral("*.png")),
             qPrintable(filtres[1]));
  }

  void listeImages() {
    TffmpegForm f;
    journalHooks().entrees.clear();
    const QString a = QString::fromStdString((dossier / "a.png").string());
    const QString b = QString::fromStdString((dossier / "b.png").string());
    const QString c = QString::fromStdString((dossier / "c.png").string());
    // Two pictures are refused and three accepted. The second argument is the same in both calls,
    // so only the number of pictures makes the difference.
    QVERIFY(!f.OuvreChoix({a, b}, 2));
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString("Trop peu d'images"));
    QVERIFY(f.source() == nullptr);
    QVERIFY(f.OuvreChoix({a, b, c}, 2));
    QCOMPARE(f.barreImages()->maximum(), 2);
    QCOMPARE(f.source()->nombreImages(), 3);
    QCOMPARE(f.imageCourante().size(), QSize(64, 48));
  }
};

QTEST_MAIN(TestFenetreVideo)
#include "test_fenetrevideo.moc"
