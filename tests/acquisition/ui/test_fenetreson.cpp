// The sound window offscreen: a WAV file shown, the extract narrowed and
// dragged, "Traiter" making the document; the pictures of both views of a
// known signal; a short sound sent at once; a
// file that is not a sound refused with its message.
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTest>
#include <cmath>

#include "acquisition/ui/fenetreson.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/son.h"

class TestFenetreSon : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::vector<std::string> erreurs_;

  // A sine of amplitude 0.5, or a square wave of ±0.5 with a period of 4 samples.
  QString wav(const QString& nom, int n, int freq, bool carre = false) {
    TvecteurSon s;
    s.freqAudio = static_cast<std::uint32_t>(freq);
    s.setNbrePoints(n);
    for (int i = 0; i < n; ++i)
      s.valeur[static_cast<std::size_t>(i)] =
          carre ? (i % 4 < 2 ? 0.5f : -0.5f) : static_cast<float>(0.5 * std::sin(0.01 * i));
    const QString chemin = dossier_.filePath(nom);
    if (!s.ecrit(chemin.toStdString())) qFatal("écriture du son");
    return chemin;
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    erreurs_.clear();
    hooks().afficheErreur = [this](const std::string& m, int) { erreurs_.push_back(m); };
  }
  void cleanup() { RazCoeur(); }

  void sonLongMontreEtTraite() {
    TWaveForm f;
    f.resize(800, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    bool nouveau = false;
    int transferts = 0;
    f.apresTransfert = [&](bool n) {
      nouveau = n;
      ++transferts;
    };
    QVERIFY(f.OuvreFichier(wav("long.wav", 100000, 44100)));
    QCOMPARE(NbrePages, 0);  // shown, not sent
    QVERIFY(f.windowTitle().contains("long.wav"));
    QCOMPARE(f.findChild<QLabel*>("FreqLabel")->text(), QString("Fech=44100 Hz"));
    // The sound's duration, then the extract's, each named.
    QCOMPARE(f.findChild<QLabel*>("DureeTot")->text(), QString("Durée=2,27 s"));
    QCOMPARE(f.findChild<QLabel*>("DureeLabel")->text(), QString("Extrait : Durée=2,27 s"));
    auto* traiter = f.findChild<QToolButton*>("KorvanelBtn");
    QVERIFY(traiter->isEnabled());

    // Narrower twice, then the band dragged to the right by the mouse.
    f.findChild<QToolButton*>("ZoomMoinsBtn")->click();
    const int d1 = f.selection().debut(), f1 = f.selection().fin();
    QCOMPARE(f1 - d1, 2 * (65536 / 4));
    QCOMPARE(f.findChild<QLabel*>("DureeTot")->text(), QString("Durée=2,27 s"));
    QCOMPARE(f.findChild<QLabel*>("DureeLabel")->text(), QString("Extrait : Durée=0,74 s"));
    QWidget* vue = f.findChild<QWidget*>("PaintBox");
    const int milieu = (f.selection().debutPB() + f.selection().finPB()) / 2;
    QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(milieu, 50));
    QMouseEvent deplace(QEvent::MouseMove, QPointF(milieu + 40, 50), vue->mapToGlobal(QPointF(milieu + 40, 50)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &deplace);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(milieu + 40, 50));
    QVERIFY(f.selection().debut() > d1);
    QVERIFY(std::abs((f.selection().fin() - f.selection().debut()) - (f1 - d1)) <= 2 * 100000 / vue->width() + 2);

    traiter->click();
    QCOMPARE(transferts, 1);
    QVERIFY(nouveau);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), f.selection().fin() - f.selection().debut() + 1);
    QVERIFY(!f.isVisible());
  }

  // A square wave of ±0.5 drawn as the window shows it: +1 on the top row,
  // -1 on the bottom edge. The whole sound (two samples of each sign in
  // every pixel column) gives a stroke per column from the row of -0.5 to
  // the row of +0.5, between the margins of 2 pixels, the last column of
  // the plot left blank; the extract narrowed to 512 samples is a line
  // through every sample, between the same two rows.
  void traceConnuDansLesDeuxVues() {
    TWaveForm f;
    f.resize(800, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.OuvreFichier(wav("carre.wav", 100000, 44100, true)));
    for (int k = 0; k < 10; ++k) f.findChild<QToolButton*>("ZoomMoinsBtn")->click();
    QCOMPARE(f.selection().fin() - f.selection().debut(), 512);
    const float haut = f.son().valeur[0], bas = f.son().valeur[2];
    QVERIFY(std::abs(haut - 0.5f) < 1e-4f && std::abs(bas + 0.5f) < 1e-4f);
    const auto bleu = [](const QImage& im, int x, int y) {
      const QColor c = im.pixelColor(x, y);
      return c.blue() > 200 && c.red() < 80 && c.green() < 80;
    };
    for (const char* nom : {"PaintBox", "PaintBoxZoom"}) {
      QWidget* vue = f.findChild<QWidget*>(nom);
      QVERIFY(vue);
      const QImage im = vue->grab().toImage();
      const int w = vue->width(), h = vue->height();
      const auto ligne = [h](float v) { return static_cast<int>(std::nearbyint(h / 2.0 - v * (h / 2.0))); };
      int xMin = w, xMax = -1, yMin = h, yMax = -1;
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
          if (bleu(im, x, y)) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
          }
      QCOMPARE(yMin, ligne(haut));
      QCOMPARE(yMax, ligne(bas));
      if (std::string(nom) == "PaintBox") {
        // From the left edge of the plot to its right edge, as the line
        // through every sample goes (the last sample on the right edge).
        QCOMPARE(xMin, 2);
        QCOMPARE(xMax, w - 2);
        // Every column a full stroke, under the extract's band too.
        for (const int x : {2, f.selection().debutPB() + 1, w / 2, w - 4, w - 2})
          for (int y = ligne(haut); y <= ligne(bas); ++y)
            QVERIFY2(bleu(im, x, y), qPrintable(QString("%1, %2").arg(x).arg(y)));
      } else {
        QCOMPARE(xMin, 0);
        QVERIFY(xMax >= w - 2);
      }
    }
  }

  void sonCourtEnvoyeAussitot() {
    TWaveForm f;
    f.show();
    int transferts = 0;
    f.apresTransfert = [&](bool) { ++transferts; };
    QVERIFY(f.OuvreFichier(wav("court.wav", 44099, 44100)));
    QCOMPARE(transferts, 1);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 44099);
    QVERIFY(IndexNom("s") != GrandeurInconnue);
  }

  void fichierRefuse() {
    TWaveForm f;
    f.show();
    QFile faux(dossier_.filePath("faux.mp3"));
    QVERIFY(faux.open(QIODevice::WriteOnly));
    faux.write("pas du son");
    faux.close();
    QVERIFY(!f.OuvreFichier(faux.fileName()));
    QCOMPARE(erreurs_.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(erreurs_[0]), QString("Problème de lecture du fichier son"));
    QVERIFY(!f.findChild<QToolButton*>("KorvanelBtn")->isEnabled());
    QCOMPARE(NbrePages, 0);
  }
};

QTEST_MAIN(TestFenetreSon)
#include "test_fenetreson.moc"
