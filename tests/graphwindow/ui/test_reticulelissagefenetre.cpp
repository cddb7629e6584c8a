// The smoothing reticle in the variables graph window offscreen, on a page
// made here: chosen through the tools menu, it follows the drawn line under
// the mouse and reads the position beside it; Space leaves a mark listed in
// the cursor table; Escape gives back the standard tool.
#include <QAction>
#include <QCursor>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

#include "docfiles/ouverture.h"
#include "document/modeles.h"
#include "editing/moteur.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/originedlg.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"

class TestReticuleLissageFenetre : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;
  char separateur_ = ',';

  TvueGraphe& vue() { return f_->vue(1); }
  TgrapheKor& g() { return f_->coeur().G(1); }
  QLabel* label(const char* nom) { return f_->findChild<QLabel*>(QString::fromUtf8(nom)); }
  QAction* item(const char* nom) {
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == QString::fromUtf8(nom)) return a;
    return nullptr;
  }
  // A model typed in the panel and fitted (F3).
  void ajuste(const char* modele) {
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QString::fromUtf8(modele));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    vue().repaint();
  }
  // The texts of the floating labels shown, and of the cursor table's cells
  // when it is shown.
  QStringList textesMontres() {
    QStringList l;
    for (const char* nom : {"LabelX", "LabelY", "LabelDeltaX", "LabelDeltaY", "LabelDistance"})
      if (QLabel* q = label(nom); q && q->isVisible()) l << q->text();
    if (auto* t = f_->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg")); t && t->isVisible())
      for (int r = 0; r < t->Tableau->rowCount(); ++r)
        for (int c = 0; c < t->Tableau->columnCount(); ++c)
          if (const QTableWidgetItem* it = t->Tableau->item(r, c)) l << it->text();
    return l;
  }
  // The number of a label "nom=valeur unité ", written with a comma.
  static double valeurDe(const QString& texte) {
    QString v = texte.section(QLatin1Char('='), 1).trimmed().section(QLatin1Char(' '), 0, 0);
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : std::nan("");
  }
  // The window and the document of init() gone: a test builds its own.
  void recommence() {
    f_.reset();
    LibereModeles();
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
  }
  // The cursor table shown, on the screen, hiding no part of graph 1's
  // curves, nor their fit bounds when the curves' area leaves room beside
  // them (bornes); clear of the whole curves' area when the window leaves
  // room beside it (aCote).
  void horsDuTrace(const TCurseurModeleDlg* table, bool aCote = true, bool bornes = true) {
    QVERIFY(table && table->isVisible());
    const TRect& z = g().LimiteCourbe;
    const QRect trace(vue().mapToGlobal(QPoint(z.Left, z.Top)), vue().mapToGlobal(QPoint(z.Right - 1, z.Bottom - 1)));
    const QRect t = table->frameGeometry();
    if (aCote)
      QVERIFY2(!t.intersects(trace), qPrintable(QString("table %1,%2 %3x%4 sur le tracé %5,%6 %7x%8")
                                                     .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                                     .arg(trace.x()).arg(trace.y()).arg(trace.width()).arg(trace.height())));
    // Every drawn line of the page, followed pixel by pixel within the
    // curves' area, stays visible.
    for (const auto& c : g().courbes) {
      if (!c || (c->Page != pageCourante && c->Page != 0)) continue;
      const int n = static_cast<int>(std::min(c->valX.size(), c->valY.size()));
      QPoint avant;
      for (int i = std::max(c->DebutC, 0); i <= std::min(c->finC, n - 1); ++i) {
        int x = 0, y = 0;
        g().WindowRT(c->valX[std::size_t(i)], c->valY[std::size_t(i)], c->iMondeC, x, y);
        const QPoint p(x, y);
        if (i == std::max(c->DebutC, 0)) avant = p;
        const int pas = 1 + (p - avant).manhattanLength();
        for (int k = 0; k <= pas; ++k) {
          const QPoint q = avant + (p - avant) * (double(k) / pas);
          if (q.x() < z.Left || q.x() >= z.Right || q.y() < z.Top || q.y() >= z.Bottom) continue;
          const QPoint e = vue().mapToGlobal(q);
          QVERIFY2(!t.contains(e), qPrintable(QString("table %1,%2 %3x%4 sur la courbe en %5,%6")
                                                   .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                                   .arg(e.x()).arg(e.y())));
        }
        avant = p;
      }
      // Nor the fit bounds: their handles and the line drawn across the
      // curves' area at each.
      if (bornes && c->CourbeExp && c->IndexModele > 0 && c->Page == pageCourante && g().borneVisible)
        for (const int i : {c->DebutC, c->finC}) {
          if (i < 0 || i >= n) continue;
          int x = 0, y = 0;
          g().WindowRT(c->valX[std::size_t(i)], c->valY[std::size_t(i)], c->iMondeC, x, y);
          const QRect ligne(vue().mapToGlobal(QPoint(x - 1, z.Top)), vue().mapToGlobal(QPoint(x + 1, z.Bottom - 1)));
          QVERIFY2(!t.intersects(ligne), qPrintable(QString("table %1,%2 %3x%4 sur la borne en x = %5")
                                                        .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                                        .arg(ligne.x())));
        }
    }
    const QRect ecran = f_->screen()->availableGeometry();
    QVERIFY2(ecran.contains(t), qPrintable(QString("table %1,%2 %3x%4 hors de l'écran %5x%6")
                                               .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                               .arg(ecran.width()).arg(ecran.height())));
    // Nor over the menus, the toolbars or the model box (its results
    // included).
    QList<QWidget*> zones;
    for (QMenuBar* b : f_->window()->findChildren<QMenuBar*>()) zones << b;
    for (QToolBar* b : f_->window()->findChildren<QToolBar*>()) zones << b;
    zones << &f_->panneau();
    for (const QWidget* w : zones) {
      if (!w->isVisible()) continue;
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      QVERIFY2(!t.intersects(r), qPrintable(QString("table %1,%2 %3x%4 sur %5 %6,%7 %8x%9")
                                                 .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                                 .arg(w->objectName(), QString(w->metaObject()->className()))
                                                 .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
  }
  // The pixel of (t, y) on graph 1.
  // A fresh document of one page, N decreasing over 30 rows of t, its
  // window open.
  void pageDecroissanteOuverte() {
    recommence();
    PageDeColonnes({"t", "N"}, {"s", ""},
                   {Colonne(30, [](int k) { return 0.5 * k; }), Colonne(30, [](int k) { return 1000 * std::exp(-0.5 * k / 4); })});
    QVERIFY(OuvreFenetre(f_));
  }

  // The decreasing curve fitted, the model box largeurPanneau wide (0: as
  // it is) in a window largeur wide, then the reticle with its table of
  // modelled values (table).
  void tableauDuReticule(int largeurPanneau, int largeur, TCurseurModeleDlg*& table) {
    ajuste("N=a*exp(-t/b)");
    QVERIFY(pages[1]->ModeleCalcule);
    if (largeurPanneau > 0) {
      auto* s = f_->findChild<QSplitter*>(QStringLiteral("SplitterModele"));
      QVERIFY(s);
      s->setSizes({largeurPanneau, largeur - largeurPanneau});
    }
    QCoreApplication::processEvents();
    vue().repaint();
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    item("CurReticuleDataNewItem")->trigger();
    vue().repaint();
    table = f_->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg"));
  }

  QPoint pixel(double t, double y) {
    int x = 0, py = 0;
    g().WindowRT(t, y, 1, x, py);
    return QPoint(x, py);
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    separateur_ = separateurDecimal;
    separateurDecimal = ',';
    // y = t²/4 over t = 0..10, 41 points.
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(41, [](int k) { return 0.25 * k; }),
                    Colonne(41, [](int k) { return 0.25 * (0.25 * k) * (0.25 * k); })});
    QVERIFY(OuvreFenetre(f_));
    vue().repaint();
    QVERIFY(g().grapheOK);
  }
  void cleanup() {
    hooks().notifieMaj = nullptr;
    f_.reset();
    separateurDecimal = separateur_;
    LibereModeles();
    RazCoeur();
  }

  // The item is offered for a curve drawn with lines and hidden without.
  void itemDuMenu() {
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QVERIFY(menu);
    QAction* a = item("CurReticuleDataNewItem");
    QVERIFY(a && a->isEnabled());
    QVERIFY(g().courbes.front()->trace.test(trLigne));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(a->isVisible());
    QCOMPARE(a->text(), QStringLiteral("Réticule lissage"));
    // The model is offered for the graph's title only once computed.
    QAction* titre = item("addModeleItem");
    QVERIFY(titre && !titre->isVisible());
    pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule = true;
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(titre->isVisible());
    pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule = false;
    for (auto& c : g().courbes) c->trace.reset(trLigne);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!a->isVisible());
  }

  void suitLaCourbe() {
    QAction* a = item("CurReticuleDataNewItem");
    QVERIFY(a);
    a->trigger();
    QCOMPARE(f_->coeur().Curseur, curReticuleDataNew);
    vue().repaint();  // the line's pixel path is laid by the paint
    QVERIFY(g().courbes.front()->finE > 0);
    auto* barre = f_->findChild<QStatusBar*>(QStringLiteral("HeaderXY"));
    QVERIFY(barre && barre->isVisible());
    for (double t : {3.0, 6.5}) {
      const QPoint p = pixel(t, t * t / 4) + QPoint(2, -3);
      QTest::mouseMove(&vue(), p);
      QCoreApplication::processEvents();
      QLabel* lx = label("LabelX");
      QLabel* ly = label("LabelY");
      QVERIFY(lx && ly);
      QVERIFY(lx->isVisible() && ly->isVisible());
      QVERIFY2(lx->text().startsWith(QStringLiteral("t=")), qPrintable(lx->text()));
      QVERIFY2(ly->text().startsWith(QStringLiteral("y=")), qPrintable(ly->text()));
      QVERIFY2(lx->text().contains(QLatin1Char(',')), qPrintable(lx->text()));
      const double x = valeurDe(lx->text()), y = valeurDe(ly->text());
      QVERIFY2(std::abs(x - t) < 0.3, qPrintable(lx->text()));
      QVERIFY2(std::abs(y - x * x / 4) < 0.15, qPrintable(ly->text() + " " + lx->text()));
      QVERIFY(label("HeaderXY3")->text().startsWith(QStringLiteral("F10:enregistre la position courante")));
    }
  }

  // On a fitted straight line (drawn through a few points), "Réticule
  // modèle" reads the model where the mouse goes: moves, drags and arrow
  // keys all carry it along the line, between the line's points too.
  void suitLeModele() {
    // A calibration line of five points.
    recommence();
    PageDeColonnes({"t", "y"}, {"s", "m"},
                   {Colonne(5, [](int k) { return 2.5 * k; }),
                    Colonne(5, [](int k) { return 0.8 * 2.5 * k + 1 + (k % 2 ? 0.05 : -0.05); })});
    QVERIFY(OuvreFenetre(f_));
    vue().repaint();
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule);
    vue().repaint();
    const int im = f_->coeur().indexCourbeModele;
    QVERIFY(im >= 0);
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction* a = item("CurReticuleDataNewItem");
    QVERIFY(a->isVisible());
    QCOMPARE(a->text(), QStringLiteral("Réticule modèle"));
    a->trigger();
    QCOMPARE(f_->coeur().Curseur, curReticuleDataNew);
    vue().repaint();
    // The fitted line from its drawn ends.
    const TCourbe& m = *g().courbes[static_cast<std::size_t>(im)];
    const double x0 = m.valX[0], y0 = m.valY[0];
    const double pente = (m.valY[static_cast<std::size_t>(m.finC)] - y0) / (m.valX[static_cast<std::size_t>(m.finC)] - x0);
    const auto droite = [&](double t) { return y0 + pente * (t - x0); };
    const auto lit = [&](double t) {
      vue().repaint();
      QCoreApplication::processEvents();
      const double x = valeurDe(label("LabelX")->text()), y = valeurDe(label("LabelY")->text());
      QVERIFY2(std::abs(x - t) < 0.1, qPrintable(label("LabelX")->text() + QString(" au lieu de %1").arg(t)));
      QVERIFY2(std::abs(y - droite(x)) < 0.1, qPrintable(label("LabelY")->text()));
    };
    for (double t : {2.9, 7.3, 4.6}) {
      QTest::mouseMove(&vue(), pixel(t, droite(t)) + QPoint(0, -6));
      lit(t);
    }
    // A drag from elsewhere.
    QTest::mousePress(&vue(), Qt::LeftButton, {}, pixel(3.1, droite(3.1)));
    QTest::mouseMove(&vue(), pixel(8.2, droite(8.2)));
    lit(8.2);
    QTest::mouseRelease(&vue(), Qt::LeftButton, {}, pixel(8.2, droite(8.2)));
    lit(8.2);
    // The arrow keys move the pointer, and the reticle with it.
    vue().setFocus();
    const QPoint depart = pixel(5.1, droite(5.1));
    QCursor::setPos(vue().mapToGlobal(depart));
    if (vue().mapFromGlobal(QCursor::pos()) != depart) QSKIP("the platform keeps the pointer");
    QTest::mouseMove(&vue(), depart);
    lit(5.1);
    const double avant = g().CurseurOsc[4].xr;
    for (int k = 0; k < 8; ++k) QTest::keyClick(&vue(), Qt::Key_Right, Qt::ShiftModifier);
    vue().repaint();
    QVERIFY2(g().CurseurOsc[4].xr > avant + 0.3, qPrintable(QString("%1 -> %2").arg(avant).arg(g().CurseurOsc[4].xr)));
  }

  // A document opened over one read with the model reticle: nothing the
  // window shows names the quantities that went, neither at once nor when
  // the model reticle is taken again before the mouse moves.
  void documentSuivant() {
    recommence();
    PageDeColonnes({"t", "uC"}, {"s", "V"},
                   {Colonne(41, [](int k) { return 0.05 * k; }),
                    Colonne(41, [](int k) { return 5 * std::exp(-0.05 * k / 0.4); })});
    QVERIFY(OuvreFenetre(f_));
    hooks().notifieMaj = [this](int code, std::intptr_t a) {
      TWMKorMessage m;
      m.TypeMaJ = static_cast<std::uint64_t>(code);
      m.CodeMaj = a;
      if (f_) f_->WMKorMaj(m);
    };
    vue().repaint();
    ajuste("uC=A*exp(-t/tau)");
    QVERIFY(pages[1]->ModeleCalcule);
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    item("CurReticuleDataNewItem")->trigger();
    vue().repaint();
    QTest::mouseMove(&vue(), pixel(0.6, 5 * std::exp(-1.5)));
    QCoreApplication::processEvents();
    QVERIFY2(label("LabelY")->isVisible() && label("LabelY")->text().startsWith(QStringLiteral("uC=")),
             qPrintable(label("LabelY")->text()));
    QVERIFY(textesMontres().filter(QStringLiteral("uC")).size() >= 2);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const std::string nom = dossier.filePath(QStringLiteral("ligne.csv")).toStdString();
    {
      std::ofstream f(nom);
      f << "t;x\ns;m\n";
      for (int k = 0; k <= 20; ++k) f << 0.1 * k << ';' << 2 * 0.1 * k + 1 + (k % 2 ? 0.01 : -0.01) << '\n';
    }
    // The main window's File > Open: the windows emptied, then the file read.
    hooks().notifieMaj(MajNouveau, 0);
    QVERIFY(LitFichier(nom, false));
    QCoreApplication::processEvents();
    vue().repaint();
    QCOMPARE(BoutonsGrandeurs(*f_), QStringList({"t", "x"}));
    QVERIFY2(textesMontres().filter(QStringLiteral("uC")).isEmpty(), qPrintable(textesMontres().join('|')));
    ajuste("x=a*t+b");
    QVERIFY(pages[1]->ModeleCalcule);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(item("CurReticuleDataNewItem")->text(), QStringLiteral("Réticule modèle"));
    item("CurReticuleDataNewItem")->trigger();
    vue().repaint();
    QCoreApplication::processEvents();
    QVERIFY2(textesMontres().filter(QStringLiteral("uC")).isEmpty(), qPrintable(textesMontres().join('|')));
    QTest::mouseMove(&vue(), pixel(1.2, 3.4));
    QCoreApplication::processEvents();
    QVERIFY2(label("LabelY")->text().startsWith(QStringLiteral("x=")), qPrintable(label("LabelY")->text()));
  }

  // "Réticule modèle" on a calibration line A = a*c: the value it shows, and
  // the one Space and F10 store, is the model at the abscissa it shows (a*c
  // worked out here from the fitted a), not the ordinate of the nearest
  // pixel; the table of values opens beside the graph, never over its
  // curves; clicked, it gives the reticle's keys back to the reticle.
  void valeursDuModele() {
    recommence();
    PageDeColonnes({"c", "A"}, {"", ""},
                   {Colonne(12, [](int k) { return 0.1 * (k + 1); }),
                    Colonne(12, [](int k) { return 0.92 * 0.1 * (k + 1) + (k % 2 ? 0.004 : -0.004); })});
    QVERIFY(OuvreFenetre(f_));
    // A window that leaves room on the screen beside it.
    f_->setGeometry(0, 0, 450, 350);
    QCoreApplication::processEvents();
    vue().repaint();
    ajuste("A=a*c");
    QVERIFY(pages[1]->ModeleCalcule);
    const double a = pages[1]->ValeurParam[ParamNormal][1];
    QVERIFY(std::abs(a - 0.92) < 0.01);
    QMenu* menu = f_->findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(item("CurReticuleDataNewItem")->text(), QStringLiteral("Réticule modèle"));
    item("CurReticuleDataNewItem")->trigger();
    vue().repaint();
    auto* table = f_->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg"));
    horsDuTrace(table);
    if (QTest::currentTestFailed()) return;
    // The number of a readout "nom=318,1·10⁻³ ".
    const auto nombre = [](const QString& texte) {
      QString t = texte.section(QLatin1Char('='), 1).trimmed();
      int exposant = 0;
      if (const int i = t.indexOf(QStringLiteral("\u00B710")); i >= 0) {
        QString e = t.mid(i + 3);
        t = t.left(i);
        const QString chiffres = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
        int signe = 1;
        for (const QChar ch : e) {
          if (ch == QChar(0x207B)) signe = -1;
          else if (chiffres.indexOf(ch) >= 0) exposant = 10 * exposant + static_cast<int>(chiffres.indexOf(ch));
        }
        exposant *= signe;
      }
      t.replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double v = t.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
      return ok ? v * std::pow(10.0, exposant) : std::nan("");
    };
    // The readouts: A shown is a*c shown, to the digits shown.
    const auto verifie = [&](const QString& texteX, const QString& texteY) {
      const double x = nombre(texteX), y = nombre(texteY);
      const double demiUnite = 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(a * x))) - 3);
      QVERIFY2(std::abs(y - a * x) <= demiUnite * (1 + 1e-9),
               qPrintable(texteX + " " + texteY + QString(" ; a·c = %1").arg(a * x, 0, 'g', 8)));
    };
    for (double c : {0.3117, 0.7767, 0.9967, 1.0531}) {
      QTest::mouseMove(&vue(), pixel(c, a * c) + QPoint(0, -4));
      vue().repaint();
      QCoreApplication::processEvents();
      verifie(label("LabelX")->text(), label("LabelY")->text());
      const TCurseurOsc& c4 = g().CurseurOsc[4];
      QVERIFY2(std::abs(c4.yr - a * c4.xr) <= 1e-12 * std::abs(a * c4.xr), qPrintable(label("LabelY")->text()));
      QVERIFY2(std::abs(c4.xr - nombre(label("LabelX")->text())) <= 1e-12, qPrintable(label("LabelX")->text()));
    }
    // Space marks the model's point.
    QTest::keyClick(&vue(), Qt::Key_Space);
    const auto& marques = g().Equivalences[1];
    QVERIFY(!marques.empty());
    QVERIFY2(std::abs(marques.back().phe - a * marques.back().ve) <= 1e-12, qPrintable(QString::number(marques.back().phe)));
    // The table clicked: F10 still saves the reticle's position.
    // (The offscreen platform activates no second window: the keys are
    // sent to the table the click gave them to.)
    QTest::mouseClick(table->Tableau->viewport(), Qt::LeftButton, {},
                      table->Tableau->visualRect(table->Tableau->model()->index(0, 0)).center());
    bool vu = false;
    plusTard<TSavePositionDlg>([&vu](TSavePositionDlg* d) {
      vu = true;
      d->accept();
    });
    QTest::keyClick(table->Tableau, Qt::Key_F10);
    QVERIFY(vu);
    const int c0 = IndexNom("c0"), A0 = IndexNom("A0");
    QVERIFY(c0 != GrandeurInconnue && A0 != GrandeurInconnue);
    const double cs = pages[1]->ValeurConst[static_cast<std::size_t>(c0)];
    QVERIFY2(std::abs(pages[1]->ValeurConst[static_cast<std::size_t>(A0)] - a * cs) <= 1e-12, qPrintable(QString::number(cs)));
    // Space from the table marks too (elsewhere: Space on a mark takes it off).
    QTest::mouseMove(&vue(), pixel(0.55, a * 0.55));
    QCoreApplication::processEvents();
    const std::size_t avant = marques.size();
    QTest::keyClick(table->Tableau, Qt::Key_Space);
    QCOMPARE(marques.size(), avant + 1);
  }

  // F10: the position of the reticle saved as constants of the page.
  void enregistreLaPosition() {
    item("CurReticuleDataNewItem")->trigger();
    vue().repaint();
    QTest::mouseMove(&vue(), pixel(4, 4));
    QCoreApplication::processEvents();
    const TCurseurOsc& c4 = g().CurseurOsc[4];
    QVERIFY(std::abs(c4.xr - 4) < 0.3);
    bool vu = false;
    plusTard<TSavePositionDlg>([this, &vu](TSavePositionDlg* d) {
      vu = d == f_->findChild<TSavePositionDlg*>(QStringLiteral("SavePositionDlg")) &&
           d->coeur.curseur == curReticuleDataNew;
      d->accept();
    });
    QAction* a = f_->findChild<QAction*>(QStringLiteral("SavePosItem"));
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F10));
    a->trigger();
    QVERIFY(vu);
    const int t0 = IndexNom("t0"), y0 = IndexNom("y0");
    QVERIFY(t0 != GrandeurInconnue && y0 != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(t0)], c4.xr);
    QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(y0)], c4.yr);
  }

  // Space: an lrXdeY mark at the cursor, and its row in the open table;
  // Escape: the standard tool.
  void marqueEtFin() {
    f_->OuvreTableauEquivalence();
    auto* table = f_->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg"));
    QVERIFY(table && table->isVisible());
    // The "Outils" button had the focus: once the tool is chosen, the graph
    // takes the keys.
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    if (auto* b = f_->findChild<QWidget*>(QStringLiteral("CurseurBtn"))) b->setFocus();
    item("CurReticuleDataNewItem")->trigger();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&vue()));
    vue().repaint();
    const QPoint p = pixel(5, 6.25);
    QTest::mouseMove(&vue(), p);
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const auto& marques = g().Equivalences[1];
    QCOMPARE(marques.size(), std::size_t(1));
    QCOMPARE(marques[0].ligneRappel, lrXdeY);
    QVERIFY(std::abs(marques[0].ve - 5) < 0.3);
    QVERIFY(std::abs(marques[0].phe - marques[0].ve * marques[0].ve / 4) < 0.15);
    bool ligne = false;
    for (int r = 0; r < table->Tableau->rowCount(); ++r) {
      const QTableWidgetItem* cx = table->Tableau->item(r, 0);
      const QTableWidgetItem* cy = table->Tableau->item(r, 1);
      if (cx && cy && std::abs(valeurDe("=" + cx->text()) - marques[0].ve) < 1e-2 &&
          std::abs(valeurDe("=" + cy->text()) - marques[0].phe) < 1e-2)
        ligne = true;
    }
    QVERIFY(ligne);
    // The reticle menu names the tool.
    QTest::mouseClick(&vue(), Qt::RightButton, {}, p);
    QCoreApplication::processEvents();
    QMenu* m = f_->menuOuvert();
    QVERIFY(m);
    QStringList textes;
    for (QAction* a : m->actions()) textes << a->text();
    QVERIFY2(textes.contains(QStringLiteral("Terminez réticule lissage (ESC)")), qPrintable(textes.join('|')));
    QVERIFY(textes.contains(QStringLiteral("&Tableau valeurs")));
    m->close();
    vue().setFocus();
    QTest::keyClick(&vue(), Qt::Key_Escape);
    QCOMPARE(f_->coeur().Curseur, curSelect);
  }

  // A window filling the screen, a decreasing curve fitted: the table of
  // modelled values opens clear of the model box and of the curve (the
  // whole curve stays reachable by the reticle, its last third included),
  // and off the curves' area when the model box is folded; after a click in
  // the table the arrows still move the reticle, each way, from where it
  // stands.
  void tableauEtFlechesFenetreEcranPlein_data() {
    QTest::addColumn<int>("largeurPanneau");
    for (const int l : {0, 260, 380}) QTest::newRow(qPrintable(QString::number(l))) << l;
  }
  void tableauEtFlechesFenetreEcranPlein() {
    QFETCH(int, largeurPanneau);
    pageDecroissanteOuverte();
    if (QTest::currentTestFailed()) return;
    const QRect ecran = f_->screen()->availableGeometry();
    f_->setGeometry(ecran);
    QCoreApplication::processEvents();
    TCurseurModeleDlg* table = nullptr;
    tableauDuReticule(largeurPanneau, ecran.width(), table);
    if (QTest::currentTestFailed()) return;
    // With the widest model box the curves' area leaves the table no room
    // between the curve and both bounds: the bounds are given up first.
    horsDuTrace(table, false, largeurPanneau < 380);
    if (QTest::currentTestFailed()) return;
    // From the reticle at the first third of the curve, five arrows typed
    // after a click in the table move the reticle from where it stands, as
    // the pointer moved there would, each way.
    const TCurseurOsc& c4 = g().CurseurOsc[4];
    for (const auto& [touche, sens] : {std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Left, -1}}) {
      QTest::mouseMove(&vue(), pixel(5, 1000 * std::exp(-5.0 / 4)));
      vue().repaint();
      QCoreApplication::processEvents();
      QVERIFY(std::abs(c4.xr - 5) < 0.5);
      const QPoint reticule(c4.xi, c4.yi);
      QTest::mouseClick(table->Tableau->viewport(), Qt::LeftButton, {},
                        table->Tableau->visualRect(table->Tableau->model()->index(0, 0)).center());
      // The pointer left on the table, off the graph; offscreen windows have
      // no stacking order, so over a table laid on the curves' area the
      // pointer is put on the model box, off the graph too.
      const QPoint surTable = table->mapToGlobal(table->rect().center());
      const bool surLaVue = QRect(vue().mapToGlobal(QPoint(0, 0)), vue().size()).contains(surTable);
      QCursor::setPos(surLaVue ? f_->panneau().mapToGlobal(f_->panneau().rect().center()) : surTable);
      QCoreApplication::processEvents();
      for (int k = 0; k < 5; ++k) QTest::keyClick(table->Tableau, touche);
      vue().repaint();
      QCoreApplication::processEvents();
      const QPoint pointeur = vue().mapFromGlobal(QCursor::pos());
      QVERIFY2(vue().rect().contains(pointeur) && sens * (pointeur.x() - reticule.x()) > 0 && pointeur.y() == reticule.y(),
               qPrintable(QString("(%1, %2) -> (%3, %4)").arg(reticule.x()).arg(reticule.y()).arg(pointeur.x()).arg(pointeur.y())));
      const double parLesFleches = c4.xr;
      QTest::mouseMove(&vue(), pointeur);
      vue().repaint();
      QCoreApplication::processEvents();
      QCOMPARE(parLesFleches, c4.xr);
      QVERIFY(std::abs(c4.yr - pages[1]->ValeurParam[ParamNormal][1] * std::exp(-c4.xr / pages[1]->ValeurParam[ParamNormal][2])) <=
              1e-9 * std::abs(c4.yr) + 1e-9);
    }
  }

  // A window that leaves room on the screen beside it (left, right, above
  // or below) for the table of modelled values at its least size, wherever
  // it stands: the table opens on the screen beside it, clear of its whole
  // curves' area, of its menus, toolbars and model box.
  void tableauACoteFenetreNonMaximisee_data() {
    QTest::addColumn<double>("largeur");  // fractions of the screen
    QTest::addColumn<double>("hauteur");
    QTest::addColumn<double>("x");  // 0 at the left edge, 1 against the right one
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("largeurPanneau");  // 0: the model box as it opens
    const struct {
      const char* nom;
      double x, y;
    } places[] = {{"en haut à gauche", 0, 0},   {"en haut à droite", 1, 0},    {"en bas à droite", 1, 1},
                  {"en bas à gauche", 0, 1},    {"à gauche", 0, 0.5},          {"à droite", 1, 0.5},
                  {"en haut", 0.5, 0},          {"en bas", 0.5, 1}};
    const struct {
      const char* nom;
      double l, h;
    } tailles[] = {{"moitié", 0.5, 0.55}, {"large", 0.62, 0.7}, {"basse", 0.6, 0.45}};
    for (const auto& t : tailles)
      for (const auto& p : places)
        QTest::newRow(qPrintable(QString("%1, %2").arg(t.nom, p.nom))) << t.l << t.h << p.x << p.y << 0;
    QTest::newRow("moitié, en haut à gauche, modèle large") << 0.5 << 0.55 << 0.0 << 0.0 << 200;
    QTest::newRow("large, en haut, modèle large") << 0.62 << 0.7 << 0.5 << 0.0 << 200;
  }
  void tableauACoteFenetreNonMaximisee() {
    QFETCH(double, largeur);
    QFETCH(double, hauteur);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, largeurPanneau);
    pageDecroissanteOuverte();
    if (QTest::currentTestFailed()) return;
    const QRect ecran = f_->screen()->availableGeometry();
    const QSize taille(static_cast<int>(ecran.width() * largeur), static_cast<int>(ecran.height() * hauteur));
    f_->resize(taille);
    QCoreApplication::processEvents();
    // The frame placed whole on the screen.
    const QSize cadre = f_->frameGeometry().size();
    f_->move(ecran.left() + static_cast<int>((ecran.width() - cadre.width()) * x),
             ecran.top() + static_cast<int>((ecran.height() - cadre.height()) * y));
    QCoreApplication::processEvents();
    QVERIFY(!f_->isMaximized() && ecran.contains(f_->frameGeometry()));
    TCurseurModeleDlg* table = nullptr;
    tableauDuReticule(largeurPanneau, f_->width(), table);
    if (QTest::currentTestFailed()) return;
    QVERIFY(table);
    // The row holds a window that leaves that room.
    const QRect w = f_->frameGeometry();
    const QSize m = table->minimumSizeHint() + (table->frameGeometry().size() - table->size());
    const bool place = w.left() - ecran.left() >= m.width() || ecran.right() - w.right() >= m.width() ||
                       w.top() - ecran.top() >= m.height() || ecran.bottom() - w.bottom() >= m.height();
    QVERIFY2(place, qPrintable(QString("fenêtre %1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    horsDuTrace(table);
  }
};

QTEST_MAIN(TestReticuleLissageFenetre)
#include "test_reticulelissagefenetre.moc"
