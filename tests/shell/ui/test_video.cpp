// File > Open of a video and "Nouveau > Video": the video window opens the
// file in place and the document stays as it was.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetrevideo.h"
#include "video/vuevideo.h"

class TestVideoShell : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

 private slots:
  void initTestCase() {
    const std::string commande = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=1 "
                                 "-c:v mpeg4 '" + chemin("clip.avi").toStdString() + "'";
    QCOMPARE(std::system(commande.c_str()), 0);
  }

  void ouvreUneVideo() {
    DemarreCoeur();
    FichierIniUtilisateur = chemin("Korvanel.ini").toStdString();
    FichierIniGeneral = chemin("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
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
};

QTEST_MAIN(TestVideoShell)
#include "test_video.moc"
