// The picture windows from the main window: "Courbes" and
// "Chronophotographie" open their windows and set the document's origin, a
// transfer makes the document, and "Créer page" brings the window back.
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/dialogueechellecourbe.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetrecourbes.h"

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
