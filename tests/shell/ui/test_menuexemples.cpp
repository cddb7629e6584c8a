// The Help menu's "Exemples" submenu over the shipped doc/Exemples folder:
// shown with the captions of Exemples.ini, an item opens its document;
// hidden when the folder has no Exemples.ini.
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

class TestMenuExemples : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  void demarre(const std::string& exemples) {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier_.filePath("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    RepertoireExemples = exemples;
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  QMenu* menu() const { return fenetre_->findChild<QMenu*>("ExemplesItem"); }

private slots:
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void menuVisibleAvecLesLegendes() {
    demarre(KORVANEL_SOURCES "/doc/Exemples/");
    QMenu* m = menu();
    QVERIFY(m);
    QVERIFY(m->menuAction()->isVisible());
    const QStringList attendus = {"Chute libre pointée sur une vidéo", "Titrage acide-base pH(V)",
                                  "Charge d'un condensateur (RC)", "Pendule simple, deux longueurs"};
    QStringList vus;
    for (QAction* a : m->actions())
      if (a->isVisible()) vus << a->text();
    QCOMPARE(vus, attendus);
  }

  // The fourth item opens the pendulum: two pages of 60 points, L a page.
  void unExempleOuvreSonDocument() {
    demarre(KORVANEL_SOURCES "/doc/Exemples/");
    QAction* a = fenetre_->findChild<QAction*>("Exemple3");
    QVERIFY(a);
    a->trigger();
    QCOMPARE(NbrePages, 2);
    QVERIFY(IndexGrandeurValide(IndexNom("angle")));
    QVERIFY(IndexGrandeurValide(IndexNom("L")));
    QCOMPARE(pages[1]->nmes(), 60);
    QCOMPARE(pages[2]->ValeurConst[IndexNom("L")], 1.0);
  }

  void sansExemplesIniLeMenuEstCache() {
    demarre(dossier_.path().toStdString() + "/");
    QVERIFY(menu());
    QVERIFY(!menu()->menuAction()->isVisible());
  }
};

QTEST_MAIN(TestMenuExemples)
#include "test_menuexemples.moc"
