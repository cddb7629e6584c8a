// The Help menu's "Exemples" submenu over the shipped doc/Exemples folder:
// shown with the captions of Exemples.ini, an item opens its document;
// hidden when the folder has no Exemples.ini.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "cheminsessai.h"
#include "analysis/ui/fenetrefourier.h"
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
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include <QTextEdit>
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/fourierwindow.h"
#include "shell/ui/aide_principale.h"

class TestMenuExemples : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  void demarre(const std::string& exemples) {
    DemarreCoeurDeTest(dossier_.path());
    RepertoireExemples = exemples;
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  QMenu* menu() const { return fenetre_->findChild<QMenu*>("ExemplesItem"); }
  // The main window with the child showing f maximised inside it, as a
  // picture; kept under $KORVANEL_ECRIT_IMAGES/nom when that is set.
  QImage image(QWidget* f, const char* nom) {
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList()) {
      if (s->isAncestorOf(f)) {
        s->showMaximized();
        fenetre_->mdi()->setActiveSubWindow(s);
      } else {
        s->showMinimized();
      }
    }
    QTest::qWait(50);
    const QImage i = fenetre_->grab().toImage();
    const QByteArray dossier = qgetenv("KORVANEL_ECRIT_IMAGES");
    if (!dossier.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dossier));
      i.save(QString::fromLocal8Bit(dossier) + "/" + nom);
    }
    return i;
  }
  // Not a blank picture: more than a few colours.
  static bool dessine(const QImage& i) {
    QSet<QRgb> vues;
    for (int y = 0; y < i.height(); y += 4)
      for (int x = 0; x < i.width(); x += 4) vues.insert(i.pixel(x, y));
    return vues.size() > 8;
  }

private slots:
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void menuVisibleAvecLesLegendes() {
    demarre(std::string(KORVANEL_SOURCES) + "/doc/Exemples/");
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
    demarre(std::string(KORVANEL_SOURCES) + "/doc/Exemples/");
    QAction* a = fenetre_->findChild<QAction*>("Exemple3");
    QVERIFY(a);
    a->trigger();
    QCOMPARE(NbrePages, 2);
    QVERIFY(IndexGrandeurValide(IndexNom("angle")));
    QVERIFY(IndexGrandeurValide(IndexNom("L")));
    QCOMPARE(pages[1]->nmes(), 60);
    QCOMPARE(pages[2]->ValeurConst[IndexNom("L")], 1.0);
  }

  // The README's pictures (doc/images.sh): the RC example fitted at its first
  // "Ajuster", and the pendulum's spectrum.
  void imagesDeLaDocumentation() {
    demarre(std::string(KORVANEL_SOURCES) + "/doc/Exemples/");
    fenetre_->resize(1100, 720);
    fenetre_->findChild<QAction*>("Exemple2")->trigger();
    auto* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    g->AjusteBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(pages[1]->ModeleCalcule, 10000);
    QVERIFY(dessine(image(g, "graphe-modele.png")));

    ModifFichier = false;
    fenetre_->findChild<QAction*>("Exemple3")->trigger();
    TFGrapheFFT* f = OuvreFenetreFourier(*fenetre_, true);
    QVERIFY(f);
    QVERIFY(dessine(image(f, "fourier.png")));
  }

  // The examples with a model, written before the fit states were kept,
  // open fitted on every page as they were saved: the model curve and the
  // results shown, the parameters fitted from the stored values (none left
  // at the 1 a reset gives).
  void lesExemplesOuvrentAjustes_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Chute libre") << "Exemple0";
    QTest::newRow("Charge RC") << "Exemple2";
    QTest::newRow("Pendule") << "Exemple3";
  }
  void lesExemplesOuvrentAjustes() {
    QFETCH(QString, item);
    demarre(std::string(KORVANEL_SOURCES) + "/doc/Exemples/");
    fenetre_->findChild<QAction*>(item)->trigger();
    auto* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    QTRY_VERIFY_WITH_TIMEOUT(pages[1] && pages[1]->ModeleCalcule, 20000);
    for (int p = 1; p <= NbrePages; ++p) {
      const QString page = QString("page %1").arg(p);
      QVERIFY2(pages[p]->ModeleCalcule && pages[p]->ParamAjustes, qPrintable(page));
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        QVERIFY2(pages[p]->ValeurParam[ParamNormal][k] != 1.0, qPrintable(page + QString(" paramètre %1").arg(k)));
    }
    QVERIFY(g->panneauVisible());
    QVERIFY(!g->panneau().memoResultat()->toPlainText().isEmpty());
    g->vue(1).repaint();
    int modeles = 0;
    for (const auto& c : g->coeur().G(1).courbes) modeles += c->IndexModele >= 1 && !c->CourbeExp;
    QVERIFY(modeles >= 1);
    // Opening changed nothing the user would save.
    QVERIFY(!ModifFichier);
  }

  // An example is the program's, not the user's: Save As, and Save, propose
  // the user's documents folder under the example's base name; Enter writes
  // there and the shipped file is never written, even when the user goes
  // back to the examples folder and types its name.
  void enregistrerUnExempleVaAuxDocuments_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("retour");
    for (const char* item : {"Exemple0", "Exemple1", "Exemple2", "Exemple3"})
      for (const char* commande : {"FileSaveAsItem", "FileSaveItem"})
        QTest::newRow(qPrintable(QString("%1 %2").arg(item, commande))) << item << commande << false;
    QTest::newRow("retour au dossier des exemples") << "Exemple3" << "FileSaveAsItem" << true;
  }
  void enregistrerUnExempleVaAuxDocuments() {
    QFETCH(QString, item);
    QFETCH(QString, commande);
    QFETCH(bool, retour);
    const QString exemples = dossier_.path() + "/Exemples";
    const QString documents = dossier_.path() + "/documents";
    QDir().mkpath(exemples);
    QDir().mkpath(documents);
    const QDir livres(QString(KORVANEL_SOURCES) + "/doc/Exemples");
    for (const QString& f : livres.entryList(QDir::Files)) {
      QFile::remove(exemples + "/" + f);
      QVERIFY(QFile::copy(livres.filePath(f), exemples + "/" + f));
    }
    demarre(exemples.toStdString() + "/");
    RepertoireData = documents.toStdString();
    fenetre_->findChild<QAction*>(item)->trigger();
    QVERIFY(NbrePages >= 1);
    const QFileInfo exemple(QString::fromStdString(nomFichierDocument));
    QCOMPARE(exemple.absolutePath(), exemples);
    QFile lu(exemple.filePath());
    QVERIFY(lu.open(QIODevice::ReadOnly));
    const QByteArray avant = lu.readAll();
    lu.close();
    QFile::remove(documents + "/" + exemple.fileName());

    bool propose = false;
    QString dossierPropose;
    QString nomPropose;
    plusTard<QFileDialog>([&](QFileDialog* d) {
      propose = true;
      dossierPropose = d->directory().absolutePath();
      auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
      if (champ) nomPropose = champ->text();
      if (retour && champ) {
        d->setDirectory(exemples);
        QCoreApplication::processEvents();
        champ->setText(exemple.fileName());
      }
      // Enter, and "Oui" to a replace question.
      d->setOption(QFileDialog::DontConfirmOverwrite);
      static_cast<QDialog*>(d)->accept();
    });
    fenetre_->findChild<QAction*>(commande)->trigger();

    QVERIFY(lu.open(QIODevice::ReadOnly));
    QVERIFY2(lu.readAll() == avant, "l'exemple livré a été réécrit");
    QVERIFY(propose);
    QCOMPARE(dossierPropose, documents);
    QCOMPARE(nomPropose, exemple.fileName());
    QCOMPARE(QFileInfo::exists(documents + "/" + exemple.fileName()), !retour);
    QCOMPARE(QFileInfo(QString::fromStdString(nomFichierDocument)).absolutePath(), retour ? exemples : documents);
  }

  void sansExemplesIniLeMenuEstCache() {
    demarre(dossier_.path().toStdString() + "/");
    QVERIFY(menu());
    QVERIFY(!menu()->menuAction()->isVisible());
  }
};

QTEST_MAIN(TestMenuExemples)
#include "test_menuexemples.moc"
