// The picture windows from the main window: "Courbes" and
// "Chronophotographie" open their windows and set the document's origin, a
// transfer makes the document, and "Créer page" brings the window back.
// Every way a picture, sound, video or board window is shown maximised (its
// menu item, File > Open of a picture, "Créer page" of a reopened .kw3 or
// .kxml document) gives it the screen's area, whether or not a window
// manager maximises it.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <random>
#include <string>

#include "cheminsessai.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/dialogueechellecourbe.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetreoptique.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/fenetrecourbes.h"

namespace {

// Shown maximised, and covering the screen's area at its normal geometry
// too: a display without a window manager leaves a window there.
void couvreLEcran(QWidget* f) {
  QVERIFY(f);
  QTRY_VERIFY_WITH_TIMEOUT(f->isVisible(), 20000);
  QVERIFY(f->isMaximized());
  const QRect zone = f->screen()->availableGeometry();
  QCOMPARE(f->normalGeometry().size(), zone.size());
  QVERIFY2(zone.contains(f->normalGeometry()), "la fenêtre sort de l'écran");
}

}  // namespace

class TestImages : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier_.filePath("absent/Korvanel.ini").toStdString();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void courbesJusquAuDocument() {
    QAction* a = fenetre_->action("CourbesItem");
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QCOMPARE(int(ModeAcquisition), 9);
    TCourbesForm* f = fenetre_->fenetreCourbes();
    QVERIFY(f->isVisible());
    QImage im(300, 200, QImage::Format_RGB32);
    im.fill(Qt::white);
    const QString nom = dossier_.filePath("graphe.png");
    QVERIFY(im.save(nom));
    f->montreDialogue = [](TEchelleBmpDlg& d) {
      d.EditX->setText("10");
      return true;
    };
    QVERIFY(f->Charge(nom));
    for (int k = 0; k < 5; ++k) f->coeur().AjoutePointImage(60 + 40 * k, 100);
    QVERIFY(f->KorvanelBtnClick());
    QVERIFY(!f->isVisible());
    QCOMPARE(NbrePages, 1);
    QCOMPARE(int(ModeAcquisition), 9);
    // "Créer page" in the curves mode brings the window back.
    fenetre_->PageAddClick();
    QVERIFY(f->isVisible());
    QCOMPARE(NbrePages, 1);
    // The window itself is brought back, whatever its object name.
    f->hide();
    f->setObjectName(QString());
    fenetre_->PageAddClick();
    QVERIFY(f->isVisible());
  }

  // Each menu item that opens a picture, sound or video window.
  void fenetresDesMenusMaximisees_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("mode");
    QTest::newRow("Chronophotographie") << "NumerisationItem" << 8;
    QTest::newRow("Courbes") << "CourbesItem" << 9;
    QTest::newRow("Intensité lumineuse") << "ImageItem" << 4;
    QTest::newRow("Son") << "SonItem" << 7;
    QTest::newRow("Video") << "VideoItem" << 6;
  }
  void fenetresDesMenusMaximisees() {
    QFETCH(QString, item);
    QFETCH(int, mode);
    QAction* a = fenetre_->action(item);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QCOMPARE(int(ModeAcquisition), mode);
    couvreLEcran(mode == 6 ? static_cast<QWidget*>(fenetre_->fenetreVideo()) : fenetre_->fenetreAjoutPage(mode));
  }

  // File > Open of a picture: the light intensity window.
  void imageOuverteMaximisee() {
    QImage im(64, 48, QImage::Format_RGB32);
    im.fill(Qt::gray);
    const QString nom = dossier_.filePath("ouverte.png");
    QVERIFY(im.save(nom));
    QVERIFY(OuvreParMenu(*fenetre_, nom));
    couvreLEcran(fenetre_->fenetreOptique());
  }

  // "Créer page" of a document saved in each window's mode, reopened by
  // File > Open in a fresh main window, as .kw3 and as .kxml.
  void creerPageDUnDocumentRouvert_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("extension");
    for (const char* e : {".kw3", ".kxml"}) {
      QTest::newRow(qPrintable(QString("chrono") + e)) << 8 << e;
      QTest::newRow(qPrintable(QString("courbes") + e)) << 9 << e;
      QTest::newRow(qPrintable(QString("optique") + e)) << 4 << e;
      QTest::newRow(qPrintable(QString("son") + e)) << 7 << e;
      QTest::newRow(qPrintable(QString("video") + e)) << 6 << e;
      QTest::newRow(qPrintable(QString("carte") + e)) << 10 << e;
      QTest::newRow(qPrintable(QString("oscillo carte") + e)) << 11 << e;
    }
  }
  void creerPageDUnDocumentRouvert() {
    QFETCH(int, mode);
    QFETCH(QString, extension);
    const QString source = dossier_.filePath("mesures.kw3");
    QFile::remove(source);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", source));
    QVERIFY(OuvreParMenu(*fenetre_, source));
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages > 0, 20000);
    FixeModeAcquisition(static_cast<std::uint8_t>(mode));
    const QString nom = QString("mode%1%2").arg(mode).arg(extension);
    QFile::remove(dossier_.filePath(nom));
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dossier_.filePath(nom)), 20000);
    cleanup();
    init();
    QVERIFY(OuvreParMenu(*fenetre_, dossier_.filePath(nom)));
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages > 0, 20000);
    QCOMPARE(int(ModeAcquisition), mode);
    fenetre_->PageAddClick();
    couvreLEcran(mode == 6 ? static_cast<QWidget*>(fenetre_->fenetreVideo()) : fenetre_->fenetreAjoutPage(mode));
  }

  // A file that is no picture (78 bytes of noise, seeded), of each kind,
  // opened each way: File > Open (the light intensity window), the
  // curves and chronophotograph windows' "Ouvrir": each says the picture
  // cannot be read, never that it is too large, and the document stays
  // as it was.
  void imageQuiNEnEstPasDitIllisible_data() {
    QTest::addColumn<QString>("voie");
    QTest::addColumn<QString>("extension");
    // File > Open takes the picture kinds of the formats' table.
    for (const char* e : {"png", "jpg", "jpeg", "bmp", "gif", "tif"})
      for (const char* v : {"Ouvrir", "Courbes", "Chronophotographie"})
        if (std::string(v) != "Ouvrir" || (std::string(e) != "gif" && std::string(e) != "tif"))
          QTest::newRow(qPrintable(QString("%1 %2").arg(v, e))) << v << e;
  }
  void imageQuiNEnEstPasDitIllisible() {
    QFETCH(QString, voie);
    QFETCH(QString, extension);
    std::mt19937 graine(78);
    QByteArray bruit(78, '\0');
    for (char& c : bruit) c = static_cast<char>(graine() & 0xFF);
    const QString nom = dossier_.filePath("bruit." + extension);
    {
      QFile f(nom);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bruit);
    }
    journalHooks().entrees.clear();
    const int pages = NbrePages;
    if (voie == "Ouvrir") QVERIFY(OuvreParMenu(*fenetre_, nom));
    else if (voie == "Courbes") QVERIFY(!fenetre_->fenetreCourbes()->Charge(nom));
    else QVERIFY(!fenetre_->fenetreChrono()->Charge(nom));
    QTRY_VERIFY_WITH_TIMEOUT(journalHooks().compte(TJournalHooks::Genre::erreur) > 0, 20000);
    const QString dit = QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur));
    QVERIFY2(dit.contains("illisible") && dit.contains(nom), qPrintable(dit));
    QVERIFY2(!dit.contains("trop grande"), qPrintable(dit));
    QCOMPARE(NbrePages, pages);
  }

  void chronophotographie() {
    QAction* a = fenetre_->action("NumerisationItem");
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QCOMPARE(int(ModeAcquisition), 8);
    QVERIFY(fenetre_->fenetreChrono()->isVisible());
    QCOMPARE(fenetre_->fenetreChrono()->objectName(), QString("ChronoForm"));
  }
};

QTEST_MAIN(TestImages)
#include "test_images.moc"
