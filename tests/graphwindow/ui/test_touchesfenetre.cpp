// The keys of the variables graph window offscreen, on a one-page document
// made here: which keys it takes from the main menu, F4 and the "Tirage"
// button, Delete, Ctrl+Break, the pointer keys, the click choosing the
// current graph and the tool buttons the settings allow.
#include <QAction>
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
#include "graphwindow/ui/fenetregraphevariab.h"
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
    auto* barre = f_->findChild<QToolBar*>(QStringLiteral("ToolBarGraphe"));
    auto* bouton = f_->findChild<QToolButton*>(QString::fromUtf8(nom));
    for (QAction* a : barre->actions())
      if (barre->widgetForAction(a) == bouton) return a;
    return nullptr;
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
    QVERIFY(!prise(Qt::Key_F3));  // the panel is folded
    QVERIFY(!prise(Qt::Key_Space));
    QVERIFY(!prise(Qt::Key_F10));
    QVERIFY(!prise(Qt::Key_Pause, Qt::ControlModifier));
    f_->SetCurseur(curReticule);
    QVERIFY(prise(Qt::Key_Pause, Qt::ControlModifier));
    QTest::keyClick(f_.get(), Qt::Key_Pause, Qt::ControlModifier);
    QCOMPARE(static_cast<int>(f_->coeur().Curseur), static_cast<int>(curSelect));
    f_->AffichePanelModele(true);
    QVERIFY(prise(Qt::Key_F3));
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
    MenuPermisGraphe = 1u << 5;
    f_->FormActivate();
    QVERIFY(actionOutil("BornesBtn")->isVisible());
    QVERIFY(!actionOutil("ModeleGrBtn")->isVisible());
    MenuPermisGraphe = 0x7FFFFFFF;
    f_->FormActivate();
    QVERIFY(actionOutil("ModeleGrBtn")->isVisible());
  }
};

QTEST_MAIN(TestTouchesFenetre)
#include "test_touchesfenetre.moc"
