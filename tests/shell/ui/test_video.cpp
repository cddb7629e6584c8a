// File > Open of a video and "Nouveau > Video": the video window opens the
// file in place and the document stays as it was. The video window goes
// with the document it measured for: every way to another document closes
// it (a refused file does not).
#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "cheminsessai.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/ui/aide_dialogues.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"
#include "video/vuevideo.h"

class TestVideoShell : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

 private slots:
  static int ffmpeg(const std::string& arguments) {
    return std::system(("ffmpeg -nostdin -v error -y " + arguments).c_str());
  }
  std::string cite(const QString& nom) const { return "'" + chemin(nom).toStdString() + "'"; }
  // The core started with the test's settings files and temporary folder.
  void demarreCoeur() {
    DemarreCoeur();
    FichierIniUtilisateur = chemin("Korvanel.ini").toStdString();
    FichierIniGeneral = chemin("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
  }

  void initTestCase() {
    QCOMPARE(ffmpeg("-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -c:v mpeg4 " + cite("clip.avi")), 0);
  }

  // Raw Bayer frames at odd sizes in a NUT container named .avi (1.4 kB
  // aborted the program), and pictures of odd sizes in several pixel
  // formats opened as a picture series: each opens with every frame it
  // holds, or is refused in French; the program and the document stay.
  void formatsEtTaillesImpaires() {
    demarreCoeur();
    {
      QFile hasard(chemin("hasard.bin"));
      QVERIFY(hasard.open(QIODevice::WriteOnly));
      QByteArray octets(4095 * 3 * 2 * 4, '\0');
      for (qsizetype i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 7919) >> 3);
      hasard.write(octets);
    }
    struct Tcas {
      const char* format;
      int l, h;
    };
    const Tcas cas[] = {{"bayer_rggb8", 17, 13}, {"bayer_rggb8", 3, 3},    {"bayer_rggb8", 1, 33},
                        {"bayer_rggb8", 4095, 3}, {"bayer_bggr16le", 17, 13}, {"bayer_gbrg8", 5, 1}};
    {
      TFKorvanelMain f;
      f.Demarre({});
      f.show();
      QVERIFY(f.commandes().LitFichier((QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3").toStdString(), false));
      const int nbPages = NbrePages, points = pages[1]->nmes();
      for (const Tcas& c : cas) {
        const QString nom = QString("%1-%2x%3.avi").arg(c.format).arg(c.l).arg(c.h);
        QCOMPARE(ffmpeg(std::string("-f rawvideo -pix_fmt ") + c.format + " -s " + std::to_string(c.l) + "x" +
                        std::to_string(c.h) + " -r 25 -i " + cite("hasard.bin") + " -frames:v 2 -c:v copy -f nut " +
                        cite(nom)),
                 0);
        journalHooks().entrees.clear();
        if (f.commandes().LitFichier(chemin(nom).toStdString(), false)) {
          TsourceImages* s = f.fenetreVideo()->source();
          QCOMPARE(s->largeur(), c.l);
          QCOMPARE(s->nombreImages(), 2);
          for (int k = 0; k < 2; ++k) {
            f.fenetreVideo()->allerImage(k);
            QCOMPARE(f.fenetreVideo()->indexCourant(), k);
          }
        } else {
          QVERIFY2(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)).contains("vidéo"),
                   qPrintable(nom));
          QVERIFY2(c.h < 2, qPrintable(nom));
        }
        QCOMPARE(NbrePages, nbPages);
        QCOMPARE(pages[1]->nmes(), points);
      }
      // A picture series: three pictures of each size and format (made in
      // one run of ffmpeg).
      const char* formats[] = {"gray16be", "rgba64le", "pal8", "ya8", "yuv420p"};
      const char* tailles[] = {"3x3", "1x33", "17x13"};
      const auto nomImage = [](const char* format, const char* taille) {
        return QString("%1-%2.%3").arg(format, taille, std::string(format) == "yuv420p" ? "jpg" : "png");
      };
      std::string sorties;
      for (const char* format : formats)
        for (const char* taille : tailles)
          sorties += std::string(" -frames:v 1 -s ") + taille + " -pix_fmt " + format + " " +
                     cite(nomImage(format, taille));
      QCOMPARE(ffmpeg("-f lavfi -i testsrc=size=64x64" + sorties), 0);
      for (const char* format : formats)
        for (const char* taille : tailles) {
          const QString image = chemin(nomImage(format, taille));
          QStringList noms{image};
          for (int k = 1; k < 3; ++k) {
            noms << image + QString::number(k) + "." + QFileInfo(image).suffix();
            QFile::remove(noms.back());
            QVERIFY(QFile::copy(image, noms.back()));
          }
          journalHooks().entrees.clear();
          QVERIFY2(f.fenetreVideo()->OuvreChoix(noms, 2), journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
          QCOMPARE(f.fenetreVideo()->source()->nombreImages(), 3);
          f.fenetreVideo()->allerImage(2);
          QCOMPARE(f.fenetreVideo()->indexCourant(), 2);
        }
      QCOMPARE(NbrePages, nbPages);
      ModifFichier = false;
      f.fenetreVideo()->close();
    }
    RazCoeur();
  }

  // An mp4 cut short opens with the frames it holds, and says so; a GIF of
  // 100,000 frames named .mp4 opens within seconds.
  void clipCourtEtClipLong() {
    demarreCoeur();
    QCOMPARE(ffmpeg("-f lavfi -i testsrc2=size=160x120:rate=25:duration=7.2 -c:v libx264 -pix_fmt yuv420p -g 25 "
                    "-b:v 100k -movflags +faststart " + cite("entier.mp4")),
             0);
    QFile entier(chemin("entier.mp4"));
    QVERIFY(entier.open(QIODevice::ReadOnly));
    QFile coupe(chemin("coupe.mp4"));
    QVERIFY(coupe.open(QIODevice::WriteOnly));
    coupe.write(entier.read(entier.size() * 4 / 10));
    coupe.close();
    QCOMPARE(ffmpeg("-f lavfi -i testsrc=size=16x16:rate=100:duration=1000 -f gif " + cite("long.mp4")), 0);
    {
      TFKorvanelMain f;
      f.Demarre({});
      f.show();
      journalHooks().entrees.clear();
      QVERIFY(f.commandes().LitFichier(chemin("coupe.mp4").toStdString(), false));
      const int n = f.fenetreVideo()->source()->nombreImages();
      QVERIFY2(n > 40 && n < 110, qPrintable(QString::number(n)));
      QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
               "Vidéo incomplète : " + std::to_string(n) + " images lisibles sur 180 annoncées : " +
                   chemin("coupe.mp4").toStdString());
      QElapsedTimer montre;
      montre.start();
      QVERIFY(f.commandes().LitFichier(chemin("long.mp4").toStdString(), false));
      QCOMPARE(f.fenetreVideo()->source()->nombreImages(), 100000);
      QVERIFY2(montre.elapsed() < 5000, qPrintable(QString::number(montre.elapsed())));
      f.fenetreVideo()->close();
    }
    RazCoeur();
  }

  void ouvreUneVideo() {
    demarreCoeur();
    {
      TFKorvanelMain f;
      f.Demarre({});
      f.show();
      QVERIFY(f.action("VideoItem")->isEnabled());
      const int pages = NbrePages;
      QVERIFY(f.commandes().LitFichier(chemin("clip.avi").toStdString(), false));
      TffmpegForm* v = f.fenetreVideo();
      QVERIFY(v->isVisible());
      QCOMPARE(int(ModeAcquisition), int(acqVideo));
      QCOMPARE(v->source()->nombreImages(), 25);
      QCOMPARE(NbrePages, pages);
      // A file that is not a video: the window's message, the window as it was.
      journalHooks().entrees.clear();
      QFile faux(chemin("faux.mp4"));
      QVERIFY(faux.open(QIODevice::WriteOnly));
      faux.write("pas une video");
      faux.close();
      QVERIFY(!f.commandes().LitFichier(chemin("faux.mp4").toStdString(), false));
      QCOMPARE(v->source()->nombreImages(), 25);
      v->close();
      ModeAcquisition = acqFichier;
      f.action("VideoItem")->trigger();
      QCOMPARE(int(ModeAcquisition), int(acqVideo));
      QVERIFY(v->isVisible());
      ModifFichier = false;
    }
    RazCoeur();
  }

  // A clip open in the video window, then each way to another document:
  // the window is off the screen, as the document's other windows; its clip
  // and measurements stay for "Nouveau > Video". "Traiter" makes the new
  // document from the window's measurements, and the window hides itself
  // once they are handed over. A file refused leaves the window as it was.
  void fenetreVideoFermeeAvecLeDocument_data() {
    QTest::addColumn<QString>("voie");
    QTest::addColumn<bool>("fermee");
    for (const char* v : {"NewClavierItem", "NewSimulationItem", "FileNewClipItem", "OuvrirCsv", "OuvrirKw3",
                          "RecupItem"})
      QTest::newRow(v) << QString(v) << true;
    QTest::newRow("Traiter") << QString("Traiter") << true;
    // Measurements not handed over: nothing asked, nothing lost.
    QTest::newRow("MesuresGardees") << QString("MesuresGardees") << true;
    QTest::newRow("FichierRefuse") << QString("FichierRefuse") << false;
  }
  void fenetreVideoFermeeAvecLeDocument() {
    QFETCH(QString, voie);
    QFETCH(bool, fermee);
    demarreCoeur();
    {
      QFile csv(chemin("mesures.csv"));
      QVERIFY(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
      csv.write("c;A\n1;2\n3;4\n");
      csv.close();
      QFile faux(chemin("faux.kw3"));
      QVERIFY(faux.open(QIODevice::WriteOnly | QIODevice::Truncate));
      faux.write("pas un document");
      faux.close();
    }
    {
      TFKorvanelMain f;
      f.Demarre({});
      f.show();
      QVERIFY(f.commandes().LitFichier(chemin("clip.avi").toStdString(), false));
      TffmpegForm* v = f.fenetreVideo();
      QVERIFY(QTest::qWaitForWindowExposed(v));
      QVERIFY(v->source());
      TreponseDialogue<QDialog> reponses(RepondNouveauDocument);
      EcritPressePapier("c\tA\n1\t2\n3\t4\n");
      journalHooks().entrees.clear();
      if (voie == "OuvrirCsv") {
        QVERIFY(OuvreParMenu(f, chemin("mesures.csv")));
      } else if (voie == "OuvrirKw3") {
        QVERIFY(OuvreParMenu(f, QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3"));
      } else if (voie == "FichierRefuse") {
        QVERIFY(OuvreParMenu(f, chemin("faux.kw3")));
      } else if (voie == "RecupItem") {
        QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
        QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3",
                            QString::fromStdString(nomFichierAutoSauvegarde)));
        f.action("RecupItem")->trigger();
      } else if (voie == "Traiter" || voie == "MesuresGardees") {
        // Four points clicked on four frames, then "Traiter" or a new
        // document.
        TpanneauPointage* p = PanneauPointage(v);
        QVERIFY(p);
        QTRY_VERIFY(p->session().ouverte());
        p->mesureBtn()->click();
        for (int k = 0; k < 4; ++k) {
          const QPoint ecran = v->imageVersEcran().map(QPointF(60 + 10 * k, 60)).toPoint();
          QTest::mouseClick(v->zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
          QTRY_COMPARE(v->indexCourant(), k + 1);
        }
        if (voie == "MesuresGardees") {
          f.action("NewClavierItem")->trigger();
          QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
        } else {
          p->korvanelBtn()->click();
          QCOMPARE(NbrePages, 1);
          QCOMPARE(pages[1]->nmes(), 4);
        }
      } else {
        f.action(qPrintable(voie))->trigger();
      }
      QCoreApplication::processEvents();
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
      if (voie == "FichierRefuse") {
        QVERIFY(journalHooks().compte(TJournalHooks::Genre::erreur) >= 1);
      } else {
        QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == 0,
                 journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
        QVERIFY2(NbrePages >= 1, qPrintable(voie));
      }
      QCOMPARE(f.fenetreVideo(), v);
      QVERIFY2(v->isVisible() != fermee, qPrintable(voie));
      QVERIFY(v->source());
      TpanneauPointage* p = PanneauPointage(v);
      const int mesures = voie == "Traiter" || voie == "MesuresGardees" ? 4 : 0;
      QCOMPARE(p->session().Nmes, mesures);
      if (fermee) {
        // "Nouveau > Video" shows it again, its clip and measurements there.
        f.action("VideoItem")->trigger();
        QVERIFY(v->isVisible());
        QCOMPARE(v->source()->nombreImages(), 25);
        QCOMPARE(p->session().Nmes, mesures);
      }
      ModifFichier = false;
      PanneauPointage(v)->session().mesuresTransferees();
      v->close();
    }
    RazCoeur();
  }
};

QTEST_MAIN(TestVideoShell)
#include "test_video.moc"
