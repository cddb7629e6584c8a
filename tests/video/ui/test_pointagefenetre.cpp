// Pointing in the video window itself: a clip opened, points clicked on the
// frame with the mouse, the frame stepping after each click, the transfer
// making a document and hiding the window; the colours kept in the
// settings from one window to the next.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/aide_clips.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"

class TestPointageFenetre : public QObject {
  Q_OBJECT
private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  void cleanup() { RazCoeur(); }

  void pointerTroisImagesPuisTransferer() {
    const auto dossier = aideclips::DossierEssais("pointagefenetre");
    const auto clip = dossier / "mire.mp4";
    if (!aideclips::Fabrique(aideclips::mireClip, "-c:v libx264 -pix_fmt yuv420p " + aideclips::Cite(clip)))
      QSKIP("ffmpeg absent");
    TFenetreVideo f;
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    TpanneauPointage* p = PanneauPointage(&f);
    QVERIFY(p);
    QVERIFY(f.OuvreFichier(QString::fromStdString(clip.string())));
    QTRY_VERIFY(p->session().ouverte());
    QCOMPARE(p->session().largeur(), 320);
    bool nouveau = false;
    surTransfertVideo = [&](bool n) { nouveau = n; };
    p->mesureBtn()->click();
    QCOMPARE(f.modeSouris(), bsMesure);
    for (int k = 0; k < 4; ++k) {
      const QPoint ecran = f.imageVersEcran().map(QPointF(170 + 10 * k, 110)).toPoint();
      QTest::mouseMove(f.zoneImage(), ecran);
      QTest::mouseClick(f.zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
      QTRY_COMPARE(f.indexCourant(), k + 1);
    }
    QCOMPARE(p->session().Nmes, 4);
    QCOMPARE(p->grille()->item(0, 0)->text(), QStringLiteral("0,000").replace(',', QChar(separateurDecimal)));
    QVERIFY(p->korvanelBtn()->isEnabled());
    p->korvanelBtn()->click();
    QVERIFY(nouveau);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 4);
    QVERIFY(!f.isVisible());
    surTransfertVideo = nullptr;
    std::filesystem::remove_all(dossier);
  }

  void unSeulReglageUnSurN() {
    TFenetreVideo f;
    TpanneauPointage* p = PanneauPointage(&f);
    // The panel has no "1/N" box of its own: the window's sets the step.
    for (const QSpinBox* b : p->findChildren<QSpinBox*>()) QVERIFY(b->toolTip() != QStringLiteral("Prendre une image sur N"));
    f.reglageNImages()->setValue(4);
    QCOMPARE(p->session().NimagesSE, 4);
  }

  void couleursGardeesDUneFenetreALAutre() {
    const auto dossier = aideclips::DossierEssais("pointagecouleurs");
    const std::string ini = (dossier / "Korvanel.ini").string();
    const std::string avant = FichierIniUtilisateur;
    FichierIniUtilisateur = ini;
    constexpr TCouleur marine = couleurRGB(0, 0, 128), olive = couleurRGB(128, 128, 0), rouge = couleurRGB(255, 0, 0);
    {
      TFenetreVideo f;
      TpanneauPointage* p = PanneauPointage(&f);
      QCOMPARE(p->session().Couleur[0], TCouleur(0));  // black when never set
      ChoisitCouleur(p->couleurAxeCB(), marine);
      p->nbreSE()->setValue(2);
      p->couleurPointsSE()->setValue(2);
      ChoisitCouleur(p->couleurPointsCB(), olive);
      p->couleurPointsSE()->setValue(1);
      ChoisitCouleur(p->couleurPointsCB(), rouge);
      f.close();
    }
    TiniMemoire lu;
    lu.Charge(ini);
    QCOMPARE(lu.ReadCouleur(sectionVideo, "CouleurEchelle", 1), marine);
    QCOMPARE(lu.ReadCouleur(sectionVideo, "Couleur2", 1), olive);
    {
      TFenetreVideo f;
      TpanneauPointage* p = PanneauPointage(&f);
      QCOMPARE(p->session().Couleur[0], marine);
      QCOMPARE(p->session().Couleur[1], rouge);
      QCOMPARE(p->session().Couleur[2], olive);
      QCOMPARE(CouleurChoisie(p->couleurAxeCB()), marine);
      QCOMPARE(CouleurChoisie(p->couleurPointsCB()), rouge);
    }
    FichierIniUtilisateur = avant;
    std::filesystem::remove_all(dossier);
  }
};

QTEST_MAIN(TestPointageFenetre)
#include "test_pointagefenetre.moc"
