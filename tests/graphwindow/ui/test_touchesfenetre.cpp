// The keys of the variables graph window offscreen, on a one-page document
// made here: which keys it takes from the main menu, F4 and the "Tirage"
// button, Delete, Ctrl+Break, the pointer keys, the click choosing the
// current graph and the tool buttons the settings allow.
#include <cmath>
#include <QComboBox>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>
#include <QMenu>
#include <QCursor>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

#include <memory>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/annotations.h"
#include "graph/reglagestrace.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/reticuledatadlg.h"
#include "graphwindow/ui/vuegraphe.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "modelling/optionsmodele.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

class TestTouchesFenetre : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;
  std::vector<std::pair<int, std::intptr_t>> maj_;

  // The window takes the key from the main menu.
  bool prise(int touche, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::ShortcutOverride, touche, m);
    e.ignore();
    QCoreApplication::sendEvent(f_.get(), &e);
    return e.isAccepted();
  }
  int compteMaj(int code) const {
    int n = 0;
    for (const auto& m : maj_)
      if (m.first == code) ++n;
    return n;
  }
  QAction* actionOutil(const char* nom) const {
    auto* barre = f_->findChild<QToolBar*>(QStringLiteral("ModeleToolBar"));
    auto* bouton = f_->findChild<QToolButton*>(QString::fromUtf8(nom));
    for (QAction* a : barre->actions())
      if (barre->widgetForAction(a) == bouton) return a;
    return nullptr;
  }
  // "Réticule données" chosen with "Tableau de valeurs" ticked in its
  // dialog; the number of dialogs answered.
  int reticuleDonneesAvecGrille() {
    TreponseDialogue<QDialog> reponse([](QDialog* q) {
      auto* d = dynamic_cast<TReticuleDataDlg*>(q);
      if (!d) return;
      d->findChild<QCheckBox*>(QStringLiteral("GridCB"))->setChecked(true);
      d->accept();
    });
    f_->findChild<QAction*>(QStringLiteral("curDataItem"))->trigger();
    return reponse.vus;
  }
  // Where point k of graph 1's first curve is drawn.
  QPoint pixelDuPoint(int k) const {
    const TgrapheKor& g = f_->coeur().G(1);
    const TCourbe& c = *g.courbes.front();
    int x = 0, y = 0;
    g.WindowXY(c.valX[static_cast<std::size_t>(k)], c.valY[static_cast<std::size_t>(k)], c.iMondeC, x, y);
    return {x, y};
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(5, [](int k) { return k; }), Colonne(5, [](int k) { return 2.0 * k; })});
    maj_.clear();
    hooks().notifieMaj = [this](int code, std::intptr_t a) { maj_.emplace_back(code, a); };
    QVERIFY(OuvreFenetre(f_));
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // F4 and the "Tirage" button belong to the window only when an
  // expression uses noise.
  void F4SeulementAvecBruit() {
    QAction* tirage = f_->action("RandomBtn");
    QVERIFY(tirage);
    QVERIFY(!bruitUtilise);
    QVERIFY(!tirage->isVisible());
    QVERIFY(!prise(Qt::Key_F4));
    std::vector<std::string> lignes{"z=t+NOISE(1)"};
    QVERIFY(CompileFeuille(lignes).succes);
    RecalculP(*pages[1]);
    bruitUtilise = true;  // the sheet sets it from its quantities at the next compile
    // The window follows the sheet's notification.
    TWMKorMessage m;
    m.Msg = WM_Maj;
    m.TypeMaJ = MajGrandeur;
    f_->WMKorMaj(m);
    QVERIFY(tirage->isVisible());
    QVERIFY(prise(Qt::Key_F4));
    const TVecteur avant = pages[1]->ValeurVar[static_cast<std::size_t>(IndexNom("z"))];
    maj_.clear();
    QTest::keyClick(f_.get(), Qt::Key_F4);
    QCOMPARE(compteMaj(MajValeur), 1);
    QVERIFY(pages[1]->ValeurVar[static_cast<std::size_t>(IndexNom("z"))][0] != avant[0]);
    tirage->trigger();
    QCOMPARE(compteMaj(MajValeur), 2);
  }

  // The function keys taken by condition; Space and F10 stay with the menu.
  void RaccourcisPris() {
    QVERIFY(prise(Qt::Key_F9));
    // F3 is the modelling panel's, folded or not: never the main menu's "Ouvrir".
    QVERIFY(prise(Qt::Key_F3));
    QVERIFY(!prise(Qt::Key_Space));  // no current point
    QVERIFY(!prise(Qt::Key_F10));
    QVERIFY(!prise(Qt::Key_Pause, Qt::ControlModifier));
    f_->SetCurseur(curReticule);
    QVERIFY(prise(Qt::Key_Pause, Qt::ControlModifier));
    QTest::keyClick(f_.get(), Qt::Key_Pause, Qt::ControlModifier);
    QCOMPARE(static_cast<int>(f_->coeur().Curseur), static_cast<int>(curSelect));
    f_->AffichePanelModele(true);
    QVERIFY(prise(Qt::Key_F3));
  }

  // Space with the standard tool: the point clicked stops counting (fits,
  // statistics), then counts again; the main window is told (code 20).
  void EspaceBasculeLePointCourant() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    QVERIFY(!f_->coeur().G(1).courbes.empty());
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, pixelDuPoint(2));
    QCOMPARE(f_->coeur().indexPointCourant, 2);
    QVERIFY(prise(Qt::Key_Space));
    maj_.clear();
    QTest::keyClick(&v, Qt::Key_Space);
    QVERIFY(!pages[1]->getPointActif(2));
    QVERIFY(pages[1]->getPointActif(1));
    QCOMPARE(compteMaj(MajSupprPoint), 1);
    QTest::keyClick(&v, Qt::Key_Space);
    QVERIFY(pages[1]->getPointActif(2));
  }

  // "Tableau de valeurs" of "Réticule données": the value grid shows the
  // cursor's point and values at the click, and follows the index keys.
  void GrilleDuReticuleDonnees() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    QCOMPARE(reticuleDonneesAvecGrille(), 1);
    QCOMPARE(static_cast<int>(f_->coeur().Curseur), static_cast<int>(curReticuleData));
    auto* grille = f_->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    QVERIFY(grille);
    const QPoint point = pixelDuPoint(3);
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(grille->isVisible());
    QVERIFY(grille->rowCount() >= 2);
    QCOMPARE(grille->item(0, 0)->text(), QStringLiteral("n°"));
    QCOMPARE(grille->item(0, 1)->text(), QStringLiteral("3"));
    // The grid hides neither end of the rising line.
    const QRect zone(v.mapFrom(grille->parentWidget(), grille->pos()), grille->size());
    for (int k : {0, 4})
      QVERIFY2(!zone.contains(pixelDuPoint(k)),
               qPrintable(QString("point %1 sous la grille").arg(k)));
    QCursor::setPos(v.mapToGlobal(point));
    if (v.mapFromGlobal(QCursor::pos()) != point) return;  // the platform keeps the pointer
    QTest::keyClick(f_.get(), Qt::Key_Left);
    QCOMPARE(grille->item(0, 1)->text(), QStringLiteral("2"));
    // Back to the standard tool: no grid.
    QTest::keyClick(f_.get(), Qt::Key_Escape);
    QVERIFY(!grille->isVisible());
  }

  // The data cursor's keys on a zoomed graph (End, Page Up, Home...) stop
  // at the points the view shows: the grid and the reticle drawn (and
  // saved) name one point, for pages of several lengths.
  void ReticuleDonneesHorsDeLaLoupe_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("14 points") << 14;
    QTest::newRow("25 points") << 25;
    QTest::newRow("60 points") << 60;
  }
  void ReticuleDonneesHorsDeLaLoupe() {
    QFETCH(int, n);
    f_.reset();
    RazCoeur();
    DemarreCoeur();
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(n, [](int k) { return 0.1 * k; }), Colonne(n, [](int k) { return std::sin(0.1 * k); })});
    QVERIFY(OuvreFenetre(f_));
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    TgrapheKor& g = f_->coeur().G(1);
    // "Loupe" round t from 0.3 to 0.6.
    f_->findChild<QAction*>(QStringLiteral("ZoomAvBtn"))->trigger();
    int xa = 0, ya = 0, xb = 0, yb = 0;
    g.WindowXY(0.3, 1.0, 1, xa, ya);
    g.WindowXY(0.6, 0.2, 1, xb, yb);
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(xa, ya));
    QTest::mouseMove(&v, QPoint(xb, yb));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(xb, yb));
    v.repaint();
    QVERIFY2(g.monde[0].mini > 0.2 && g.monde[0].maxi < 0.7, qPrintable(QString::number(g.monde[0].maxi)));
    reticuleDonneesAvecGrille();
    auto* grille = f_->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    const QPoint point = pixelDuPoint(4);
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(grille->item(0, 1)->text(), QStringLiteral("4"));
    QCursor::setPos(v.mapToGlobal(point));
    if (v.mapFromGlobal(QCursor::pos()) != point) QSKIP("the platform keeps the pointer");
    // The points the view shows, those the reticle can stand on.
    int premier = -1, dernier = -1;
    for (int k = 0; k < n; ++k)
      if (0.1 * k >= g.monde[0].mini && 0.1 * k <= g.monde[0].maxi) {
        if (premier < 0) premier = k;
        dernier = k;
      }
    QVERIFY(premier >= 0 && dernier > premier);
    auto memePoint = [&](int attendu) {
      v.repaint();
      QCOMPARE(g.cCourant, 4);
      QCOMPARE(grille->item(0, 1)->text(), QString::number(attendu));
      QCOMPARE(g.CurseurOsc[4].index, attendu);
    };
    QTest::keyClick(f_.get(), Qt::Key_End);
    memePoint(dernier);
    QTest::keyClick(f_.get(), Qt::Key_PageUp);
    memePoint(std::max(dernier - 10, premier));
    QTest::keyClick(f_.get(), Qt::Key_Home);
    memePoint(premier);
    QTest::keyClick(f_.get(), Qt::Key_Right);
    memePoint(premier + 1);
    QTest::keyClick(f_.get(), Qt::Key_PageDown);
    memePoint(std::min(premier + 11, dernier));
  }

  // The data reticle rests on the first and the last points: dragged
  // there, or sent by End and Home, it stays there when painted, with and
  // without a zoom that shows them (x = 2t + 1, 10 points).
  void ReticuleDonneesAuxExtremites_data() {
    QTest::addColumn<bool>("loupe");
    QTest::newRow("sans loupe") << false;
    QTest::newRow("loupe sur la fin") << true;
  }
  void ReticuleDonneesAuxExtremites() {
    QFETCH(bool, loupe);
    f_.reset();
    RazCoeur();
    DemarreCoeur();
    PageDeColonnes({"t", "x"}, {"ms", "m"},
                   {Colonne(10, [](int k) { return 1000.0 + 100 * k; }), Colonne(10, [](int k) { return 2.0 * k + 1; })});
    QVERIFY(OuvreFenetre(f_));
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    TgrapheKor& g = f_->coeur().G(1);
    int premier = 0;
    if (loupe) {
      // "Loupe" round t from 1450 to 1950 ms: the last point shows, not the first.
      f_->findChild<QAction*>(QStringLiteral("ZoomAvBtn"))->trigger();
      int xa = 0, ya = 0, xb = 0, yb = 0;
      g.WindowXY(1450, 20, 1, xa, ya);
      g.WindowXY(1950, 8, 1, xb, yb);
      QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(xa, ya));
      QTest::mouseMove(&v, QPoint(xb, yb));
      QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(xb, yb));
      v.repaint();
      QVERIFY2(g.monde[0].mini > 1400 && g.monde[0].mini < 1500 && g.monde[0].maxi > 1900,
               qPrintable(QString("%1 %2").arg(g.monde[0].mini).arg(g.monde[0].maxi)));
      premier = 5;
    }
    QCOMPARE(reticuleDonneesAvecGrille(), 1);
    auto* grille = f_->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    v.repaint();
    const TCurseurOsc& c4 = g.CurseurOsc[4];
    QVERIFY(c4.monde != 0);
    auto surLePoint = [&](int attendu) {
      v.repaint();
      QCOMPARE(c4.index, attendu);
      QCOMPARE(c4.xr, 1000.0 + 100 * attendu);
      QCOMPARE(grille->item(0, 1)->text(), QString::number(attendu));
    };
    // Dragged from where it stands to the last point, released there.
    const QPoint depart(c4.xi, c4.yi);
    QTest::mousePress(&v, Qt::LeftButton, {}, depart);
    QTest::mouseMove(&v, pixelDuPoint(9));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, pixelDuPoint(9));
    surLePoint(9);
    // And to the first point shown.
    QTest::mousePress(&v, Qt::LeftButton, {}, pixelDuPoint(9));
    QTest::mouseMove(&v, pixelDuPoint(premier));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, pixelDuPoint(premier));
    surLePoint(premier);
    QCursor::setPos(v.mapToGlobal(pixelDuPoint(premier)));
    if (v.mapFromGlobal(QCursor::pos()) != pixelDuPoint(premier)) QSKIP("the platform keeps the pointer");
    QTest::keyClick(f_.get(), Qt::Key_End);
    surLePoint(9);
    QCursor::setPos(v.mapToGlobal(pixelDuPoint(9)));
    QTest::keyClick(f_.get(), Qt::Key_Home);
    surLePoint(premier);
  }

  // "Tableau de valeurs" of the tangent tool: after the click that places
  // a tangent, the value grid shows its readings; none with the standard tool.
  void GrilleDeLaTangente() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    TreponseDialogue<QDialog> reponse([](QDialog* q) {
      auto* d = dynamic_cast<TChoixTangenteDlg*>(q);
      if (!d) return;
      d->TangenteCB->setCurrentIndex(2);  // "Tangente simple"
      d->GridCB->setChecked(true);
      d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    f_->findChild<QAction*>(QStringLiteral("CurTangenteItem"))->trigger();
    QCOMPARE(reponse.vus, 1);
    QCOMPARE(static_cast<int>(f_->coeur().Curseur), static_cast<int>(curEquivalence));
    auto* grille = f_->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    QVERIFY(grille);
    const QPoint point = pixelDuPoint(2);
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, point);
    v.repaint();
    QVERIFY(grille->isVisible());
    QVERIFY(grille->rowCount() >= 2);
    QStringList lignes;
    for (int r = 0; r < grille->rowCount(); ++r)
      lignes << (grille->item(r, 0) ? grille->item(r, 0)->text() : QString()) + "=" +
                    (grille->item(r, 1) ? grille->item(r, 1)->text() : QString());
    // The tangent through (2 ; 4) of y = 2t: its point and its slope, 2.
    QVERIFY2(lignes.size() == 3 && lignes[0].endsWith("=2 s") && lignes[1].endsWith("=4 m") && lignes[2].startsWith("y'=") &&
                 lignes[2].contains("=2 "),
             qPrintable(lignes.join(" ; ")));
    f_->findChild<QAction*>(QStringLiteral("SelectItem"))->trigger();
    QVERIFY(!grille->isVisible());
  }

  // "Modèles" with one ordinate: the menu of predefined models.
  void ModelesAvecUneOrdonnee() {
    const QStringList items =
        MenuLocalOuvert([this] { f_->findChild<QToolButton*>(QStringLiteral("ModeleGrBtn"))->click(); });
    QVERIFY(items.contains(QStringLiteral("ModeleGrAutres")));
  }

  // Delete: the grabbed annotation, then the current point (code 20).
  void SupprAnnotationPuisPoint() {
    TgrapheKor& g = f_->coeur().G(1);
    g.DessinCourant = AjouteDessin(g);
    f_->coeur().indexPointCourant = 1;
    QTest::keyClick(f_.get(), Qt::Key_Delete);
    QVERIFY(g.Dessins.empty());
    QCOMPARE(pages[1]->nmes(), 5);
    QTest::keyClick(f_.get(), Qt::Key_Delete);
    QCOMPARE(pages[1]->nmes(), 4);
    QCOMPARE(compteMaj(MajSupprPoint), 1);
  }

  // The arrow keys move the pointer over the graph (4 pixels with Shift).
  void ToucheDeplaceLePointeur() {
    TvueGraphe& v = f_->vue(1);
    QCursor::setPos(v.mapToGlobal(QPoint(100, 100)));
    if (QCursor::pos() != v.mapToGlobal(QPoint(100, 100))) QSKIP("the platform keeps the pointer");
    QTest::keyClick(f_.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(v.mapFromGlobal(QCursor::pos()), QPoint(104, 100));
    QTest::keyClick(f_.get(), Qt::Key_PageUp);
    QCOMPARE(v.mapFromGlobal(QCursor::pos()), QPoint(88, 100));
    QTest::keyClick(f_.get(), Qt::Key_Up);
    QCOMPARE(v.mapFromGlobal(QCursor::pos()), QPoint(88, 99));
  }

  // With two graphs a click makes the clicked one current.
  void ClicChoisitLeGraphe() {
    f_->DeuxGraphes(DeuxGrVert);
    QCoreApplication::processEvents();
    QVERIFY(f_->vue(2).isVisible());
    QTest::mouseClick(&f_->vue(2), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(f_->indexGrCourant(), 2);
    QTest::mouseClick(&f_->vue(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(f_->indexGrCourant(), 1);
    f_->DeuxGraphes(UnGr);
    QVERIFY(!f_->vue(2).isVisible());
  }

  // The tool buttons follow the settings' optional modules.
  void BoutonsPermis() {
    QVERIFY(actionOutil("BornesBtn")->isVisible());
    QVERIFY(actionOutil("ModeleGrBtn")->isVisible());
    QVERIFY(f_->action("AnimBtn")->isVisible());
    MenuPermisGraphe = 1u << 5;
    f_->FormActivate();
    QVERIFY(actionOutil("BornesBtn")->isVisible());
    QVERIFY(!actionOutil("ModeleGrBtn")->isVisible());
    QVERIFY(!f_->action("AnimBtn")->isVisible());  // "Animation" not allowed
    MenuPermisGraphe = 0x7FFFFFFF;
    f_->FormActivate();
    QVERIFY(actionOutil("ModeleGrBtn")->isVisible());
    QVERIFY(f_->action("AnimBtn")->isVisible());
  }
};

QTEST_MAIN(TestTouchesFenetre)
#include "test_touchesfenetre.moc"
