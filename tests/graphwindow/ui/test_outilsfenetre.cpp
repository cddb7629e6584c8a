// The mouse tools of the variables graph window offscreen, on a page made
// here: the "Outils" menu, the status bar and the floating labels of the
// tools, a line drawn by dragging, the annotation menu of a right click, the
// zoom box and the pan after it.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <memory>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/annotations.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

class TestOutilsFenetre : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  static void pageDe(int n) {
    grandeurs[AjouteExperimentale("t", Variable)]->setNomUnite("s");
    grandeurs[AjouteExperimentale("y", Variable)]->setNomUnite("m");
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    pageCourante = 1;
    p->setNmes(n);
    for (int k = 0; k < n; ++k) {
      p->ValeurVar[0][static_cast<std::size_t>(k)] = k;
      p->ValeurVar[1][static_cast<std::size_t>(k)] = 2.0 * k;
    }
    p->AffecteVariableP(false);
    p->AffecteConstParam(false);
  }
  TvueGraphe& vue() { return f_->vue(1); }
  void bouge(const QPoint& p, Qt::MouseButtons boutons = Qt::NoButton) {
    QMouseEvent m(QEvent::MouseMove, QPointF(p), vue().mapToGlobal(QPointF(p)), Qt::NoButton, boutons, {});
    QCoreApplication::sendEvent(&vue(), &m);
  }
  QLabel* label(const char* nom) { return f_->findChild<QLabel*>(QString::fromUtf8(nom)); }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    pageDe(11);
    f_ = std::make_unique<TFgrapheVariab>();
    f_->resize(900, 600);
    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    QCoreApplication::processEvents();
    vue().repaint();
    QVERIFY(f_->coeur().G(1).grapheOK);
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  void menuDesOutils() {
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QVERIFY(menu);
    QStringList textes;
    for (QAction* a : menu->actions())
      if (a->isVisible()) textes << a->text();
    QCOMPARE(textes, QStringList({"Standard", "&Texte", "&Ligne", "&Gomme(s) (Ctrl)", "&Réticule libre",
                                  "Réticule &données", "Tan&gente", "&Origine abscisse", "Réticule &lissage",
                                  "Loupe"}));
    QVERIFY(f_->findChild<QAction*>(QStringLiteral("CurTangenteItem"))->isEnabled());
    QVERIFY(f_->findChild<QAction*>(QStringLiteral("CurGommesItem"))->isEnabled());
  }

  // The status bar reads the position with the standard tool; the free
  // reticle hides it and shows its labels.
  void barreEtatEtLabels() {
    auto* barre = f_->findChild<QStatusBar*>(QStringLiteral("HeaderXY"));
    QVERIFY(barre && barre->isVisible());
    // The standard tool empties the readouts and shows its hint.
    bouge(QPoint(300, 200));
    QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("HeaderXY1"))->text(), QString());
    QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("HeaderXY3"))->text(),
             QStringLiteral("Utiliser le clic droit pour ouvrir le menu local"));
    // A hint "|long" gives no tool tip: its long text is in the status bar.
    QCOMPARE(vue().toolTip(), QString());
    // The text tool reads the position.
    f_->findChild<QAction*>(QStringLiteral("CurTexteItem"))->trigger();
    QVERIFY(barre->isVisible());
    bouge(QPoint(300, 200));
    const QString x = f_->findChild<QLabel*>(QStringLiteral("HeaderXY1"))->text();
    QVERIFY2(x.startsWith(QStringLiteral("t=")), qPrintable(x));
    QVERIFY(f_->findChild<QLabel*>(QStringLiteral("HeaderXY2"))->text().startsWith(QStringLiteral("y=")));
    const QImage avant = vue().grab().toImage();
    f_->findChild<QAction*>(QStringLiteral("CurReticuleItem"))->trigger();
    QCOMPARE(f_->coeur().Curseur, curReticule);
    QVERIFY(!barre->isVisible());
    bouge(QPoint(320, 220));
    // The crosshair crosses the whole paint box.
    const QImage apres = vue().grab().toImage();
    int changes = 0;
    for (int x = apres.width() - 60; x < apres.width() - 5; ++x)
      if (apres.pixel(x, 220) != avant.pixel(x, 220)) ++changes;
    for (int y = 5; y < 40; ++y)
      if (apres.pixel(320, y) != avant.pixel(320, y)) ++changes;
    QVERIFY(changes > 10);
    QVERIFY(label("LabelX")->isVisible());
    QVERIFY(label("LabelX")->text().startsWith(QStringLiteral("t=")));
    QVERIFY(!label("LabelDeltaX")->isVisible());
    QTest::mouseClick(&vue(), Qt::LeftButton, {}, QPoint(320, 220));
    bouge(QPoint(360, 260));
    QVERIFY(label("LabelDeltaX")->isVisible());
    QVERIFY(label("LabelDeltaX")->text().startsWith(QStringLiteral("Δt=")));
    f_->SetCurseur(curSelect);
    QVERIFY(barre->isVisible());
    QVERIFY(!label("LabelX")->isVisible());
    QVERIFY(!label("LabelDeltaX")->isVisible());
  }

  // A line dragged on the graph joins its annotations; a right click over it
  // opens the annotation menu, whose "Supprimer" removes it.
  void ligneEtMenuDessin() {
    ModifFichier = false;
    f_->findChild<QAction*>(QStringLiteral("CurLigneItem"))->trigger();
    QCOMPARE(f_->coeur().Curseur, curLigne);
    TgrapheKor& g = f_->coeur().G(1);
    QTest::mousePress(&vue(), Qt::LeftButton, {}, QPoint(200, 150));
    bouge(QPoint(300, 250), Qt::LeftButton);
    QTest::mouseRelease(&vue(), Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(g.Dessins.size(), std::size_t{1});
    QVERIFY(ModifFichier);
    QCOMPARE(f_->coeur().Curseur, curSelect);
    vue().repaint();
    const Tdessin& d = *g.Dessins[0];
    const QPoint milieu((d.x1i + d.x2i) / 2, (d.y1i + d.y2i) / 2);
    QTest::mousePress(&vue(), Qt::RightButton, {}, milieu);
    QTest::mouseRelease(&vue(), Qt::RightButton, {}, milieu);
    QMenu* menu = f_->menuOuvert();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("MenuDessin"));
    QAction* suppr = menu->findChild<QAction*>(QStringLiteral("SupprDessinItem"));
    QVERIFY(suppr);
    suppr->trigger();
    menu->close();
    QCOMPARE(g.Dessins.size(), std::size_t{0});
    // Away from any annotation: the axes menu.
    QTest::mousePress(&vue(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&vue(), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(f_->menuOuvert());
    QCOMPARE(f_->menuOuvert()->objectName(), QStringLiteral("MenuAxes"));
    f_->menuOuvert()->close();
  }

  // The data reticle: one click near a point (no drag) places a data cursor
  // on that point, and it is still shown once the graph is painted again.
  void reticuleDonneesDUnClic() {
    TgrapheKor& g = f_->coeur().G(1);
    // The tool asks for its quantities first: OK keeps those offered.
    plusTard<QDialog>([this](QDialog* d) {
      if (d == f_->findChild<QDialog*>(QStringLiteral("ReticuleDataDlg")))
        if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("OKBtn"))) ok->click();
    });
    f_->findChild<QAction*>(QStringLiteral("curDataItem"))->trigger();
    QCOMPARE(f_->coeur().Curseur, curReticuleData);
    vue().repaint();
    const QImage avant = vue().grab().toImage();
    int x, y;
    g.WindowRT(6, 12, 1, x, y);
    QTest::mouseClick(&vue(), Qt::LeftButton, {}, QPoint(x + 2, y + 1));
    vue().repaint();
    QCoreApplication::processEvents();
    QVERIFY(g.cCourant == 4 || g.cCourant == 5);
    const TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(g.cCourant)];
    QVERIFY(c.monde != 0);
    QCOMPARE(c.index, 6);
    QCOMPARE(c.xr, 6.0);
    QCOMPARE(c.yr, 12.0);
    QVERIFY(g.marques.curseur[static_cast<std::size_t>(g.cCourant)]);
    // The reticle's horizontal line crosses the picture at the point's row.
    const QImage apres = vue().grab().toImage();
    int changes = 0;
    for (int k = apres.width() - 60; k < apres.width() - 5; ++k)
      if (apres.pixel(k, c.yi) != avant.pixel(k, c.yi)) ++changes;
    QVERIFY2(changes > 10, qPrintable(QString::number(changes)));
  }

  // The zoom box, then a drag of the empty graph pans; the automatic scale
  // ends the pan.
  void loupePuisDeplacement() {
    TgrapheKor& g = f_->coeur().G(1);
    f_->findChild<QAction*>(QStringLiteral("ZoomAvBtn"))->trigger();
    QCOMPARE(f_->coeur().Curseur, curZoomAv);
    QTest::mousePress(&vue(), Qt::LeftButton, {}, QPoint(250, 150));
    bouge(QPoint(450, 350), Qt::LeftButton);
    QTest::mouseRelease(&vue(), Qt::LeftButton, {}, QPoint(450, 350));
    QCOMPARE(f_->coeur().Curseur, curSelect);
    QVERIFY(f_->coeur().outils.CurMovePermis);
    vue().repaint();
    const double mini = g.monde[0].mini;
    QTest::mousePress(&vue(), Qt::LeftButton, {}, QPoint(40, 400));
    QCOMPARE(f_->coeur().Curseur, curMove);
    bouge(QPoint(60, 400), Qt::LeftButton);
    QVERIFY(g.monde[0].mini != mini);
    QTest::mouseRelease(&vue(), Qt::LeftButton, {}, QPoint(60, 400));
    QCOMPARE(f_->coeur().Curseur, curSelect);
    f_->ZoomAutoItemClick();
    QVERIFY(!f_->coeur().outils.CurMovePermis);
  }

  // Two fingers dragged over the graph from a to b: Qt's pan gesture.
  void glisseDoigts(const QPoint& a, const QPoint& b) {
    static QPointingDevice* ecran = QTest::createTouchDevice();
    const QPoint ecart(30, 0);
    QTest::touchEvent(&vue(), ecran).press(0, a).press(1, a + ecart);
    constexpr int pas = 8;
    for (int k = 1; k <= pas; ++k) {
      const QPoint p = a + (b - a) * k / pas;
      QTest::touchEvent(&vue(), ecran).move(0, p).move(1, p + ecart);
      QCoreApplication::processEvents();
    }
    QTest::touchEvent(&vue(), ecran).release(0, b).release(1, b + ecart);
    QCoreApplication::processEvents();
  }

  // The pan gesture: with "Loupe" its band zooms, as the mouse's does;
  // with the modelling panel unfolded it moves the graph, or drags the fit
  // bound it starts on; with the panel folded its band sets the bounds.
  void gestePan() {
    TgrapheKor& g = f_->coeur().G(1);
    const double etendue = g.monde[0].maxi - g.monde[0].mini;
    double x1 = 0, x2 = 0, y = 0;
    g.MondeXY(250, 150, 1, x1, y);
    g.MondeXY(450, 350, 1, x2, y);
    f_->findChild<QAction*>(QStringLiteral("ZoomAvBtn"))->trigger();
    glisseDoigts(QPoint(250, 150), QPoint(450, 350));
    vue().repaint();
    QCOMPARE(f_->coeur().Curseur, curSelect);
    QVERIFY2(std::abs(g.monde[0].mini - x1) < 0.05 * etendue && std::abs(g.monde[0].maxi - x2) < 0.05 * etendue,
             qPrintable(QString("[%1 ; %2] au lieu de [%3 ; %4]")
                            .arg(g.monde[0].mini).arg(g.monde[0].maxi).arg(x1).arg(x2)));
    f_->AffichePanelModele(true);
    vue().repaint();
    const double mini = g.monde[0].mini, etendueZoom = g.monde[0].maxi - g.monde[0].mini;
    glisseDoigts(QPoint(300, 300), QPoint(200, 300));
    vue().repaint();
    QVERIFY(g.monde[0].mini != mini);
    QVERIFY(std::abs(g.monde[0].maxi - g.monde[0].mini - etendueZoom) < 1e-9 * etendueZoom);
    // A fit bound under the fingers follows them along its curve.
    f_->ZoomAutoItemClick();
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    f_->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    vue().repaint();
    const TCourbe* e = nullptr;
    for (const auto& c : g.courbes)
      if (c->CourbeExp) e = c.get();
    QVERIFY(e);
    QCOMPARE(pages[1]->Debut[1], 0);
    int xa = 0, ya = 0, xb = 0, yb = 0;
    g.WindowRT(e->valX[0], e->valY[0], e->iMondeC, xa, ya);
    g.WindowRT(e->valX[4], e->valY[4], e->iMondeC, xb, yb);
    glisseDoigts(QPoint(xa, ya), QPoint(xb, yb));
    QCOMPARE(pages[1]->Debut[1], 4);
    // The panel folded: the band the fingers draw sets the fit bounds.
    f_->AffichePanelModele(false);
    vue().repaint();
    const TCourbe& d = *g.courbes.front();
    g.WindowRT(4.5, 8, d.iMondeC, xa, ya);
    g.WindowRT(8.5, 18, d.iMondeC, xb, yb);
    glisseDoigts(QPoint(xa, ya), QPoint(xb, yb));
    QCOMPARE(pages[1]->Debut[1], 5);
    QCOMPARE(pages[1]->Fin[1], 8);
  }
};

QTEST_MAIN(TestOutilsFenetre)
#include "test_outilsfenetre.moc"
