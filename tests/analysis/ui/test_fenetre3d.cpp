// The 3D view offscreen: painted over the pages, turned by dragging, its
// coordinates chosen in the dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QTest>
#include <QTemporaryDir>
#include <QFileInfo>

#include <QClipboard>
#include <QMenu>

#include "analysis/ui/fenetre3d.h"
#include "graph/ui/aide_dialogues.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

// Drives a Tfgraphe3D window through real Qt events and reads back its core's state, its paint
// counter and its rendered output. Qt Test calls init() before each test and cleanup() after it,
// so the global document tables start afresh each time. One test walks a single window through
// painting, dragging, the coordinates dialog, printing, copying and the local menu, each step
// relying on the state left before; the other replaces the document with one that has a single
// variable.
class TestFenetre3D : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int im = AjouteExperimentale("m", Constante);
    // Each page holds one curve: t runs from 0 to 1.9 and x = cos(0.1·i·k), while m is 0.1, 0.2 or
    // 0.3, so m is what tells the pages apart.
    for (int i = 1; i <= 3; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(20);
      for (int k = 0; k < 20; ++k) {
        p->ValeurVar[it][k] = 0.1 * k;
        p->ValeurVar[ix][k] = std::cos(i * 0.1 * k);
      }
      p->ValeurConst[im] = 0.1 * i;
    }
    pageCourante = 1;
  }
  void cleanup() { RazCoeur(); }

  void peintureGlissementEtDialogue() {
    Tfgraphe3D f;
    // A title of its own, not the parameters graph's.
    QCOMPARE(f.windowTitle(), QStringLiteral("Graphe 3D"));
    f.coeur().majFichierEnCours = false;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.peintures > 0);
    QVERIFY(f.coordonneesValides);
    // The test has chosen nothing yet: m is the default the window picked itself.
    QCOMPARE(QString::fromStdString(f.coeur().nomY), QStringLiteral("m"));
    const double avant = f.coeur().Azimuth;
    QTest::mousePress(&f, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    // A move event names no button as its cause, but the held-buttons argument must carry the left
    // one for this to count as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), QPointF(200, 200), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&f, &move);
    QVERIFY(f.coeur().Azimuth > avant);
    // Turning the view leaves the modification flag alone; accepting the dialog below sets it.
    QVERIFY(!f.coeur().modification);

    // Registered before the trigger, since the modal dialog keeps trigger() from returning until
    // accept() is called here.
    plusTard<TFcoordonnees3D>([&f](TFcoordonnees3D*) {
      TFcoordonnees3D* d = f.Fcoordonnees3D;
      QVERIFY(d);
      QVERIFY(d->YParamCB->isChecked());
      QVERIFY(!d->YParamCB->isEnabled());
      QCOMPARE(d->ListeX->count(), 2);
      // The two entries are the variables t and x, so index 1 gives x and index 0 gives t.
      d->ListeX->setCurrentIndex(1);
      d->ListeZ->setCurrentIndex(0);
      d->accept();
    });
    f.CordonneesBtn->trigger();
    QCOMPARE(QString::fromStdString(f.coeur().nomX), QStringLiteral("x"));
    QVERIFY(f.coeur().modification);
    // Paints are compared with a count taken now, as their absolute number is not fixed.
    const int n = f.peintures;
    QTRY_VERIFY(f.peintures > n);
    QCOMPARE(QString::fromStdString(f.coeur().nomZ), QStringLiteral("t"));

    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("vue.pdf");
    {
      TimpressionPdf reponse(pdf);
      f.ImprimeBtn->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFileInfo(pdf).size() > 500);

    // "Copier": the view's picture read back from the clipboard.
    QGuiApplication::clipboard()->clear();
    f.CopierBtn->trigger();
    const QImage image = QGuiApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QVERIFY(image.height() > 100);

    // The local menu on the right click.
    const QStringList vus = MenuLocalOuvert([&] { emit f.customContextMenuRequested(QPoint(50, 100)); });
    QCOMPARE(vus, (QStringList{"CoordonneesItem", "", "SauveItem", "EnregistrerGrapheItem", "ImprimeGrItem"}));
  }

  // Without two variables to draw, the axes are drawn all the same.
  void axesSansCoordonnees() {
    // init() has already loaded three pages with x and m, so the document is rebuilt with t alone.
    RazCoeur();
    DemarreCoeur();
    AjouteExperimentale("t", Variable);
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    p->setNmes(3);
    pageCourante = 1;
    Tfgraphe3D f;
    f.coeur().majFichierEnCours = false;
    f.resize(400, 400);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.peintures > 0);
    QVERIFY(!f.coordonneesValides);
    const QImage vue = f.grab().toImage();
    int rouges = 0;
    for (int y = 0; y < vue.height(); ++y)
      for (int x = 0; x < vue.width(); ++x) {
        const QColor c = vue.pixelColor(x, y);
        // Only strong red counts: (255, 0, 0) passes, while a pale edge pixel such as (255, 128,
        // 128) does not.
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++rouges;
      }
    QVERIFY2(rouges > 50, qPrintable(QString::number(rouges)));
  }
};

QTEST_MAIN(TestFenetre3D)
#include "test_fenetre3d.moc"
