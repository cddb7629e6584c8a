/*
 * Drives the snapshot window and the recording window with a fake camera, then opens the recorded
 * clip in the video window. Each test moves a TcameraFactice into its window and keeps a raw
 * pointer, through which it changes the camera's list or settings and reads its state while the
 * window runs. Before each test the settings file and the videos folder are pointed into one
 * temporary folder, which is not emptied between tests. The windows are locals, so they are
 * destroyed before cleanup resets the core.
 */
#include <QTest>

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "video/camerafactice.h"
#include "video/ui/fenetrecapturecamera.h"
#include "video/ui/fenetreenregistrementcamera.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaucamera.h"

class TestFenetresCamera : public QObject {
  Q_OBJECT
  QTemporaryDir dossier;

 private slots:
  void init() {
    DemarreCoeur();
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    RepertoireVideo = dossier.filePath("videos").toStdString() + "/";
  }
  void cleanup() { RazCoeur(); }

  void instantaneVersOptique() {
    auto c = std::make_unique<TcameraFactice>();
    // Taken before the move, which leaves c empty. The window holds the camera from then on, so
    // this pointer must not outlive f.
    TcameraFactice* camera = c.get();
    // Set before the window is built, because the slider has to open on it. 90 differs from both
    // ends of the range and from 128, so a slider at 90 shows which number was used.
    camera->reglages[rcBrightness] = {{0, 255, 1, 128, true, true}, 90, false, false};
    TInterfCaptureForm f(std::move(c));
    QString recu;
    TimageRGB image;
    // The callback only stores what it gets. A failed QVERIFY inside a lambda would leave the
    // lambda and not the test, so the checks come after the click.
    f.instantane = [&](const QString& nom, const TimageRGB& im) {
      recu = nom;
      image = im;
    };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.panneau()->listeCameras->count(), 1);
    QCOMPARE(f.panneau()->listeFormats->itemText(0), QString("640x480 30Hz"));
    QVERIFY(!f.boutonCapture()->isEnabled());
    auto* curseur = f.findChild<QSlider*>("TrackBarBrightness");
    QVERIFY(curseur);
    QCOMPARE(curseur->value(), 90);
    QVERIFY(f.findChild<QSlider*>("TrackBarRoll")->isHidden());
    curseur->setValue(100);
    QCOMPARE(camera->reglages[rcBrightness].valeur, 100);

    f.boutonPrevisualisation()->click();
    QCOMPARE(f.boutonPrevisualisation()->text(), QString("Stop"));
    QVERIFY(f.boutonCapture()->isEnabled());
    // Reads a frame by hand, so the test does not depend on when a timer fires.
    QVERIFY(f.panneau()->litImage());
    f.boutonCapture()->click();
    QVERIFY(!recu.isEmpty());
    QCOMPARE(image.largeur, 640);
    // A file of the program's own in its private folder.
    QVERIFY(recu.startsWith(QString::fromStdString(RepertoireTempPrive())));
    // The pixels alone take 640 x 480 x 3 = 921,600 bytes. The file must be larger, so a
    // compressed or cut picture fails.
    QVERIFY(QFileInfo(recu).size() > 640 * 480 * 3);
    QVERIFY(!f.isVisible());
    QVERIFY(!camera->Active());
    QFile::remove(recu);
    // The settings sections written at close.
    TiniMemoire ini;
    QVERIFY(ini.Charge(FichierIniUtilisateur));
    // 100 is the value the slider was moved to, not the 90 it opened with; a missing key would
    // give 0.
    QCOMPARE(ini.ReadInteger("CameraTB", "B", 0), 100LL);
    QCOMPARE(QString::fromStdString(ini.ReadString("CameraTB", "CBCamera", "")), QString::fromUtf8("Caméra de test"));
  }

  void sansCamera() {
    auto c = std::make_unique<TcameraFactice>();
    TcameraFactice* camera = c.get();
    c->noms.clear();
    TInterfCaptureForm f(std::move(c));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.panneau()->listeCameras->isEnabled());
    QVERIFY(!f.boutonPrevisualisation()->isEnabled());
    QVERIFY(!f.boutonReglage()->isEnabled());
    // Called directly, past the buttons: the method itself has to refuse when there is no camera.
    QVERIFY(!f.Capture());
    // A camera plugged in: the window is usable once activated again.
    camera->noms = {"Caméra branchée"};
    // sendEvent delivers the event before it returns, so the test does not rely on the window
    // system to activate the window.
    QEvent active(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &active);
    QCOMPARE(f.panneau()->listeCameras->count(), 1);
    QVERIFY(f.panneau()->listeCameras->isEnabled());
    QVERIFY(f.boutonPrevisualisation()->isEnabled());
  }

  // The camera list is read again when it drops down; deactivating the
  // window stops the preview, which starts again only when the window is
  // shown again.
  void listeAOuvertureEtApercuSuspendu() {
    auto c = std::make_unique<TcameraFactice>();
    TcameraFactice* camera = c.get();
    TInterfCaptureForm f(std::move(c));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.panneau()->listeCameras->count(), 1);
    camera->noms.push_back("Deuxième caméra");
    f.panneau()->listeCameras->showPopup();
    QCOMPARE(f.panneau()->listeCameras->count(), 2);
    f.panneau()->listeCameras->hidePopup();
    QCOMPARE(f.panneau()->listeCameras->currentIndex(), 0);

    f.boutonPrevisualisation()->click();
    QVERIFY(f.isPreview);
    QVERIFY(camera->Active());
    const int demarrages = camera->demarrages;
    QEvent inactive(QEvent::WindowDeactivate);
    QApplication::sendEvent(&f, &inactive);
    QVERIFY(!f.isPreview);
    QVERIFY(!camera->Active());
    QCOMPARE(f.boutonPrevisualisation()->text(), QString("Prévisualisation"));
    QEvent active(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &active);
    QVERIFY(!camera->Active());  // activation alone does not restart it
    f.hide();
    f.show();
    QVERIFY(f.isPreview);
    QVERIFY(camera->Active());
    QCOMPARE(camera->demarrages, demarrages + 1);
  }

  void enregistrementVersVideo() {
    auto c = std::make_unique<TcameraFactice>();
    TcameraFactice* camera = c.get();
    TVideoForm f(std::move(c));
    // A value no callback would pass, so that a call with an empty name can be told from no call
    // at all.
    QString ouvert = "rien";
    f.traitement = [&](const QString& nom) { ouvert = nom; };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // "Traitement" before any recording: nothing to open.
    f.boutonTraitement()->click();
    QCOMPARE(ouvert, QString());
    f.show();
    f.panneau()->listeFormats->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it. Entry 2 is the format 160 pixels wide checked at the end.
    emit f.panneau()->listeFormats->activated(2);
    f.boutonCapture()->click();
    QCOMPARE(f.etat().etat, eRecord);
    QCOMPARE(f.boutonCapture()->text(), QString("Stop"));
    QVERIFY(!f.boutonTraitement()->isEnabled());
    QVERIFY(!f.panneau()->listeCameras->isEnabled());
    for (int i = 0; i < 8; ++i) QVERIFY(f.panneau()->litImage());
    f.boutonCapture()->click();
    QCOMPARE(f.etat().etat, eNone);
    QVERIFY(f.boutonTraitement()->isEnabled());
    TffmpegForm video;
    f.traitement = [&](const QString& nom) {
      ouvert = nom;
      video.show();
      // An empty name opens nothing. A failure here leaves only the lambda, so the test checks
      // source() again before using it.
      if (!nom.isEmpty()) QVERIFY(video.OuvreFichier(nom));
    };
    f.boutonTraitement()->click();
    QVERIFY(!ouvert.isEmpty());
    // The video window reads the clip: the eight frames polled and the one
    // still waiting at "Stop", at 160 pixels.
    QVERIFY(video.source());
    QCOMPARE(video.source()->nombreImages(), 9);
    QCOMPARE(video.source()->largeur(), 160);
    // In the user's videos folder, where a document that uses it finds it
    // after the program has quit.
    QVERIFY(ouvert.startsWith(dossier.filePath("videos/")));
    QVERIFY(QFileInfo(ouvert).size() > 0);
    QCOMPARE(camera->formatDemarre.largeur, 160);
    QFile::remove(ouvert);
  }
};

QTEST_MAIN(TestFenetresCamera)
#include "test_fenetrescamera.moc"
