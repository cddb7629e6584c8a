// The main window's light-intensity commands: a picture opened from File >
// Open goes to the light-intensity window and leaves the document as it
// is; its transfer makes the document.
#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetreoptique.h"

class TestOptique : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

 private slots:
  void init() {
    // The private temporary folder (auto-save, sockets) in this test's own.
    qputenv("TMPDIR", dossier_.path().toLocal8Bit());
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier_.filePath("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void imageOuverteEtTransferee() {
    const QString nom = dossier_.filePath("franges.jpg");
    QImage im(400, 200, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
      for (int y = 0; y < 200; ++y) im.setPixel(x, y, qRgb(x % 40 * 6, 100, 50));
    QVERIFY(im.save(nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    TOptiqueForm* f = fenetre_->fenetreOptique();
    QVERIFY(f->isVisible());
    QCOMPARE(QString::fromStdString(f->logique().NomFichier), nom);
    QCOMPARE(NbrePages, 0);  // the document waits for the transfer
    QVERIFY(f->Transfere());
    QCOMPARE(NbrePages, 1);
    QVERIFY(ModifFichier);
    QCOMPARE(int(ModeAcquisition), int(acqOptique));
  }

  void nouveauDepuisLeMenu() {
    QAction* a = fenetre_->findChild<QAction*>("ImageItem");
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
    QVERIFY(fenetre_->fenetreOptique()->isVisible());
    QCOMPARE(int(ModeAcquisition), int(acqOptique));
  }
};

QTEST_MAIN(TestOptique)
#include "test_optique.moc"
