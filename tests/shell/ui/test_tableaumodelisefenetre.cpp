// The table of modelled values of the graph window as the program lays it
// out: a child window of the main window's area, not maximised, at several
// sizes and places. The table opens on the screen, clear of the graph's
// curves' area, of its model box, of the menus and toolbars; and beside the
// graph window, clear of it, when the screen leaves room for the table at
// its least size on the graph window's left or right.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "cheminsessai.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestTableauModeliseFenetre : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

private slots:
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void tableauACoteDuGrapheEnfant_data() {
    QTest::addColumn<QRectF>("principale");  // fractions of the screen
    QTest::addColumn<QRectF>("graphe");      // fractions of the main window's area
    QTest::newRow("principale à gauche, graphe en haut à gauche") << QRectF(0, 0, 0.65, 0.95) << QRectF(0, 0, 0.9, 0.8);
    QTest::newRow("principale à gauche, graphe en bas à droite") << QRectF(0, 0, 0.65, 0.95) << QRectF(0.1, 0.2, 0.9, 0.8);
    QTest::newRow("principale à droite, graphe à gauche") << QRectF(0.35, 0, 0.65, 0.95) << QRectF(0, 0, 0.9, 0.8);
    QTest::newRow("principale à droite, graphe à droite") << QRectF(0.35, 0.05, 0.65, 0.95) << QRectF(0.1, 0.2, 0.9, 0.8);
    QTest::newRow("principale sur l'écran, graphe à gauche") << QRectF(0, 0, 1, 1) << QRectF(0, 0, 0.55, 0.7);
    QTest::newRow("principale sur l'écran, graphe à droite") << QRectF(0, 0, 1, 1) << QRectF(0.45, 0.1, 0.55, 0.7);
  }
  void tableauACoteDuGrapheEnfant() {
    QFETCH(QRectF, principale);
    QFETCH(QRectF, graphe);
    fenetre_ = DemarreFenetrePrincipale(dossier_.path());
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    const QRect ecran = fenetre_->screen()->availableGeometry();
    const auto dans = [](const QRect& r, const QRectF& f) {
      return QRect(r.x() + static_cast<int>(r.width() * f.x()), r.y() + static_cast<int>(r.height() * f.y()),
                   static_cast<int>(r.width() * f.width()), static_cast<int>(r.height() * f.height()));
    };
    fenetre_->setGeometry(dans(ecran, principale));
    QCoreApplication::processEvents();
    QVERIFY(OuvreParMenu(*fenetre_, QString(KORVANEL_SOURCES) + "/doc/Exemples/Pendule.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages >= 1 && pages[1]->ModeleCalcule, 20000);
    auto* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    auto* sous = qobject_cast<QMdiSubWindow*>(Cadre(g));
    QVERIFY(sous);
    sous->showNormal();
    sous->setGeometry(dans(fenetre_->mdi()->viewport()->rect(), graphe));
    fenetre_->mdi()->setActiveSubWindow(sous);
    LaisseCalculer();
    g->vue(1).repaint();
    QTRY_VERIFY_WITH_TIMEOUT(pages[pageCourante]->ModeleCalcule, 20000);
    QMenu* menu = g->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction* reticule = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == QStringLiteral("CurReticuleDataNewItem")) reticule = a;
    QVERIFY(reticule);
    reticule->trigger();
    g->vue(1).repaint();
    auto* table = g->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg"));
    QTRY_VERIFY(table && table->isVisible());
    const QRect t = table->frameGeometry();
    const auto texte = [](const QRect& r) {
      return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(ecran.contains(t), qPrintable("table " + texte(t) + " hors de l'écran " + texte(ecran)));
    const TRect& z = g->coeur().G(1).LimiteCourbe;
    const QRect trace(g->vue(1).mapToGlobal(QPoint(z.Left, z.Top)), g->vue(1).mapToGlobal(QPoint(z.Right - 1, z.Bottom - 1)));
    QVERIFY2(!t.intersects(trace), qPrintable("table " + texte(t) + " sur le tracé " + texte(trace)));
    // Room on the screen beside the graph window, below its top: the
    // table goes there, off the graph window, clear of the model box and
    // of the main window's and the graph's menus and toolbars.
    const QRect cadre(sous->mapToGlobal(QPoint(0, 0)), sous->size());
    const QSize m = table->minimumSizeHint() + (table->frameGeometry().size() - table->size());
    const bool place = ecran.bottom() - cadre.top() >= m.height() &&
                       (cadre.left() - ecran.left() >= m.width() + 4 || ecran.right() - cadre.right() >= m.width() + 4);
    if (!place) return;
    QVERIFY2(!t.intersects(cadre), qPrintable("table " + texte(t) + " sur le graphe " + texte(cadre)));
    QList<QWidget*> zones{fenetre_->menuBar(), &g->panneau()};
    for (QToolBar* b : fenetre_->findChildren<QToolBar*>())
      if (!fenetre_->mdi()->isAncestorOf(b) || g->isAncestorOf(b)) zones << b;
    for (const QWidget* w : zones) {
      if (!w->isVisible()) continue;
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      QVERIFY2(!t.intersects(r), qPrintable("table " + texte(t) + " sur " + w->objectName() + " " + texte(r)));
    }
  }
};

QTEST_MAIN(TestTableauModeliseFenetre)
#include "test_tableaumodelisefenetre.moc"
