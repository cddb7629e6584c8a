// What the chronophotograph and curve windows do alike, run on both
// offscreen: the buttons before and after a picture is opened, pointing
// by clicks into the grid, undo, delete by a click, reset, the Python
// export and the settings written at close; and the one place they part
// here, how many points "Traiter" wants (three for a chronophotograph,
// four for a curve); and the curve window's automatic tracking message.
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <cmath>

#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetrecourbes.h"

class TestFenetreLecture : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;

  static QString statut(const TImageForm& f) { return f.statut(); }

  template <class F>
  void clique(F& f, QPoint p) {
    f.vue()->repaint();
    QTest::mouseClick(f.vue(), Qt::LeftButton, {}, p);
  }

  // pointsTraiter: the fewest points with which "Traiter" is enabled.
  template <class F>
  void parcours(const QString& section, int pointsTraiter) {
    const QString nom = dossier_.filePath("essai.png");
    QImage im(400, 300, QImage::Format_RGB32);
    im.fill(Qt::lightGray);
    QVERIFY(im.save(nom));
    auto f = std::make_unique<F>(nullptr);
    f->montreDialogue = [](auto&) { return true; };
    f->choixImage = [nom](const QString&, int&) { return nom; };
    f->resize(1000, 700);
    f->show();
    // Nothing to follow or export before a picture: "Export Python" (and
    // the curve window's "Mesures Auto.") wait for it too.
    for (QToolButton* b : {f->EchelleBtn, f->MesureBtn, f->UndoBtn, f->KorvanelBtn, f->PythonBtn})
      QVERIFY(!b->isEnabled());
    for (QToolButton* b : f->template findChildren<QToolButton*>("AutoBtn")) QVERIFY(!b->isEnabled());
    QCOMPARE(statut(*f), QString("Cliquer sur le bouton ouvrir pour charger un fichier"));

    f->FileBtn->click();
    QVERIFY(f->coeur().ImageChargee());
    QVERIFY(f->windowTitle().endsWith(" [essai.png]"));
    QVERIFY(f->EchelleBtn->isEnabled() && f->MesureBtn->isEnabled() && f->PythonBtn->isEnabled());
    for (QToolButton* b : f->template findChildren<QToolButton*>("AutoBtn")) QVERIFY(b->isEnabled());
    QVERIFY(!f->KorvanelBtn->isEnabled());

    f->MesureBtn->click();
    QVERIFY(f->MesureBtn->isChecked());
    QCOMPARE(f->MesureBtn->text(), QString("Stop"));
    QVERIFY(!f->EchelleBtn->isEnabled());
    f->vue()->repaint();
    const int LA = f->coeur().Affichage().LargeurAff, HA = f->coeur().Affichage().HauteurAff;
    for (int k = 0; k < 5; ++k) {
      clique(*f, QPoint(LA * (k + 2) / 10, HA * (k + 3) / 10));
      QCOMPARE(f->grille()->rowCount(), k + 1);
      QCOMPARE(f->KorvanelBtn->isEnabled(), k + 1 >= pointsTraiter);
    }
    for (QToolButton* b : {f->UndoBtn, f->SupprBtn, f->RazBtn}) QVERIFY(b->isEnabled());

    f->UndoBtn->click();
    QCOMPARE(f->coeur().NbrePoints(), 4);
    QCOMPARE(f->grille()->rowCount(), 4);

    // A click on point 0 deletes it; the status comes back.
    const QString avant = statut(*f);
    f->SupprBtn->click();
    QCOMPARE(statut(*f), QString("Suppression du point"));
    const double z = f->coeur().Affichage().pasZoom;
    const TpixelImage p0 = f->coeur().Points().Point(0), p1 = f->coeur().Points().Point(1);
    clique(*f, QPoint(int(std::lround(p0.x * z)), int(std::lround(p0.y * z))));
    QCOMPARE(f->coeur().NbrePoints(), 3);
    QCOMPARE(f->coeur().Points().Point(0), p1);
    QCOMPARE(f->grille()->rowCount(), 3);
    QCOMPARE(statut(*f), avant);
    QVERIFY(f->coeur().EnPointage());

    const QString python = dossier_.filePath("module.py");
    QVERIFY(f->ExportePython(python));
    QFile module(python);
    QVERIFY(module.open(QIODevice::ReadOnly));
    QVERIFY(module.readLine().startsWith("#!/usr/bin/env python3"));

    f->RazBtn->click();
    QCOMPARE(f->coeur().NbrePoints(), 0);
    QCOMPARE(f->grille()->rowCount(), 0);
    for (QToolButton* b : {f->RazBtn, f->UndoBtn, f->SupprBtn, f->KorvanelBtn}) QVERIFY(!b->isEnabled());
    QVERIFY(f->MesureBtn->isEnabled());

    f->MesureBtn->click();
    QVERIFY(!f->MesureBtn->isChecked());
    QCOMPARE(f->MesureBtn->text(), QString("Mesurer"));
    QVERIFY(!f->coeur().EnPointage());

    f->close();
    QFile reglages(QString::fromStdString(FichierIniUtilisateur));
    QVERIFY(reglages.open(QIODevice::ReadOnly));
    QVERIFY(reglages.readAll().contains(("[" + section + "]").toUtf8()));
  }

private slots:
  void init() {
    DemarreCoeur();
    separateurDecimal = '.';
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    QFile::remove(QString::fromStdString(FichierIniUtilisateur));
  }
  void cleanup() { RazCoeur(); }

  void chronophotographie() { parcours<TChronoForm>("Chronophoto", 3); }
  void courbes() { parcours<TCourbesForm>("CourbesBMP", 4); }

  // "Mesures Auto.": the message asking for the curve's colour closes once
  // the colour is picked on the curve, whatever the window's objects are
  // called.
  void suiviAutomatique() {
    const QString nom = dossier_.filePath("courbe.png");
    QImage im(400, 300, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter(&im).fillRect(0, 148, 400, 5, Qt::red);
    QVERIFY(im.save(nom));
    TCourbesForm f(nullptr);
    f.montreDialogue = [](auto&) { return true; };
    f.choixImage = [nom](const QString&, int&) { return nom; };
    f.resize(1000, 700);
    f.show();
    f.FileBtn->click();
    QVERIFY(f.coeur().ImageChargee());
    auto messages = [&f] {
      int n = 0;
      for (QMessageBox* m : f.findChildren<QMessageBox*>())
        if (m->isVisible()) ++n;
      return n;
    };
    f.AutoBtn->click();
    QCOMPARE(messages(), 1);
    for (QObject* o : f.findChildren<QObject*>()) o->setObjectName(o->objectName() + QStringLiteral("_autre"));
    const double z = f.coeur().Affichage().pasZoom;
    clique(f, QPoint(int(std::lround(200 * z)), int(std::lround(150 * z))));
    QVERIFY(f.coeur().NbrePoints() > 0);
    QCOMPARE(messages(), 0);
  }
};

QTEST_MAIN(TestFenetreLecture)
#include "test_fenetrelecture.moc"
