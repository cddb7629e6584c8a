// The page dialogs and the keyboard document opened from the main window's
// menu items, offscreen: "&Recopier page", "&Calculer page", "&Distribuer",
// "&Trier", "Rééchantillonner" and "&Clavier".
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pagecalcdlg.h"
#include "datawindow/ui/pagecopydlg.h"
#include "datawindow/ui/pagedistribdlg.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "datawindow/ui/selparamdlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/hooks.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graph/graphker.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/aide_modale.h"

// Drives the page and keyboard dialogs through the real main window and checks the effect on the
// core's globals (pages, grandeurs, NbrePages, ModifFichier). A test first queues a gesture with
// quandModal, then triggers the menu action, which blocks while the modal dialog runs; the checks
// on the result follow once it returns. Because the core state is global, init starts it and
// builds a small document before a test, and cleanup drops the window and then resets the core.
// Tests that need another document replace it through the keyboard dialog or rebuild the core
// themselves.
class TestDialoguesPages : public QObject {
  Q_OBJECT

  std::unique_ptr<TFKorvanelMain> f_;

  // t, y and z experimental, k a page constant; two pages of 5 points.
  void document() {
    // The order of creation fixes the indices used throughout: t is 0, y is 1, z is 2 and the
    // constant k is 3.
    for (const char* nom : {"t", "y", "z"}) AjouteExperimentale(nom, Variable);
    AjouteExperimentale("k", Constante);
    for (int p = 1; p <= 2; ++p) {
      QVERIFY(NouvellePage());
      pages[p]->setNmes(5);
      // On page p, t counts the rows while y and z stay constant: y is 11 and z is 12 on page 1, y
      // is 21 and z is 22 on page 2. A single cell of y therefore tells which page it came from.
      for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c) pages[p]->ValeurVar[c][i] = c == 0 ? i : 10.0 * p + c;
      // k falls as the page number rises, 2 on page 1 and 1 on page 2, so an ascending sort on k
      // has to swap the pages.
      pages[p]->ValeurConst[3] = 3 - p;
    }
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }
  // Queues geste for the next dialog of type D. It must be called before the action that opens the
  // dialog, since trigger() does not return until the dialog closes. The gesture is copied into
  // the queued call; whatever it captures by reference must still be alive when the dialog comes
  // up.
  template <class D>
  static void quandModal(std::function<void(D&)> geste) {
    plusTard<D>([geste](D* d) {
      geste(*d);
      // A failed QCOMPARE or QVERIFY returns from the gesture only, skipping its accept(). Without
      // this reject the modal loop would go on and the test would hang. It also closes a dialog
      // whose accept() was refused.
      if (d->isVisible()) d->reject();  // a failed check never leaves it open
    });
  }
  QAction* item(const char* nom) {
    QAction* a = f_->action(nom);
    // QVERIFY expands to a bare return, which does not compile in a function returning a pointer,
    // hence the small void lambda around it.
    [&] { QVERIFY(a); }();
    return a;
  }

private slots:
  void init() {
    // The core and its windowless hooks are in place before the main window is built, and the
    // document comes last.
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    f_ = std::make_unique<TFKorvanelMain>();
    document();
  }
  void cleanup() {
    // Clearing the flag first means the document counts as unmodified while the window goes away.
    // The window is destroyed before the core is reset, so it never outlives the pages and
    // quantities it displays.
    ModifFichier = false;
    f_.reset();
    RazCoeur();
  }

  void calculerPage() {
    quandModal<TPageCalcDlg>([](TPageCalcDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Création d'une page calculée"));
      QCOMPARE(d.EditFixe->text(), QString("t"));
      // The second choice of the group gives the mean of the pages, as the value checked below
      // shows.
      d.CalculRG[1]->click();
      d.accept();
    });
    item("PageCalculerItem")->trigger();
    QCOMPARE(NbrePages, 3);
    // Row 2 of y holds 11 on page 1 and 21 on page 2, so the calculated page holds (11 + 21) / 2 =
    // 16.
    QCOMPARE(pages[3]->ValeurVar[1][2], 16.0);
    QVERIFY(ModifFichier);
  }

  void recopierEtReechantillonner() {
    quandModal<TPageCopyDlg>([](TPageCopyDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Recopie d'une page"));
      QCOMPARE(d.EditX->text(), QString("t"));
      // The ordinate accepts an expression, not just a name: y is 11 on page 1, so the copy holds
      // 2 × 11 = 22.
      d.EditY->setText("2*y");
      d.accept();
    });
    item("PageCopyItem")->trigger();
    QCOMPARE(NbrePages, 3);
    QCOMPARE(pages[3]->ValeurVar[1][0], 22.0);
    quandModal<TPageEchantillonDlg>([](TPageEchantillonDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Rééchantillonnage"));
      // The spin button does not go up by one point: the first click proposes 8 for the 5 points
      // present, and the second leads to the 16 checked on the page.
      d.GroupBox1->NmesSpinHaut->click();
      QCOMPARE(d.GroupBox1->nouveau(), 8);
      d.GroupBox1->NmesSpinHaut->click();
      d.accept();
    });
    item("EchantillonnerItem")->trigger();
    // Resampling changes the current page in place, so the page is read through pageCourante
    // rather than by a fixed number.
    QCOMPARE(pages[pageCourante]->nmes(), 16);  // 5 points, 3 after each
  }

  void distribuerEtTrier() {
    quandModal<TSuppressionDlg>([](TSuppressionDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Tri des pages selon un paramètre"));
      d.accept();
    });
    item("PageTrierItem")->trigger();
    QCOMPARE(pages[1]->ValeurVar[1][0], 21.0);  // k: 2, 1 -> pages swapped
    quandModal<TPageDistribDlg>([](TPageDistribDlg& d) {
      QCOMPARE(d.ParamListBox->count(), 3);
      d.accept();
    });
    item("DistribuerItem")->trigger();
    // y and z are gathered into the single variable XXX, with one page for each of them per
    // original page: 2 pages × 2 variables = 4.
    QCOMPARE(NbrePages, 4);
    QVERIFY(IndexNom("XXX") != GrandeurInconnue);
  }

  // Pages > Trier while a fit runs (begun before the menu, or while the
  // dialog is up) sorts nothing and says why, as every table edit refused
  // during a computation does; once the fit is over the same command sorts.
  void trierPendantUnAjustementDitPourquoi_data() {
    QTest::addColumn<bool>("avantLeMenu");
    QTest::newRow("ajustement commencé avant le menu") << true;
    QTest::newRow("ajustement commencé pendant le dialogue") << false;
  }
  void trierPendantUnAjustementDitPourquoi() {
    QFETCH(bool, avantLeMenu);
    // The journal is emptied so that the last error read below can only come from this run.
    journalHooks().entrees.clear();
    // The guard marks a computation as running for as long as it lives. It is declared outside the
    // gesture so that it is still held after the dialog has closed, when the sort is attempted.
    std::unique_ptr<TgardeCalcul> ajustement;
    if (avantLeMenu) ajustement = std::make_unique<TgardeCalcul>();
    else
      quandModal<TSuppressionDlg>([&ajustement](TSuppressionDlg& d) {
        // Here the computation starts with the dialog already open, so a check made only at the
        // menu command would miss it; the refusal has to come at acceptance.
        ajustement = std::make_unique<TgardeCalcul>();
        d.accept();
      });
    item("PageTrierItem")->trigger();
    // Nothing is queued to close a dialog in the first data row, so this makes sure that none is
    // left open before going on.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromUtf8(messageDocumentOccupe));
    // y is still 11 on page 1: the pages were not swapped.
    QCOMPARE(pages[1]->ValeurVar[1][0], 11.0);
    // Destroying the guard ends the computation, and the same command must now sort, which brings
    // page 2's value of 21 to page 1.
    ajustement.reset();
    quandModal<TSuppressionDlg>([](TSuppressionDlg& d) { d.accept(); });
    item("PageTrierItem")->trigger();
    QCOMPARE(pages[1]->ValeurVar[1][0], 21.0);
  }

  void parametresAffiches() {
    // Starting from an empty list makes the final content the work of the dialog alone.
    ParamAffiches.clear();
    quandModal<TselParamDlg>([](TselParamDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Paramètres à afficher"));
      // Only constants are offered: k is the single entry although the document has four
      // quantities.
      QCOMPARE(d.ParamListBox->count(), 1);
      d.ParamListBox->item(0)->setCheckState(Qt::Checked);
      d.accept();
    });
    auto* entete = f_->findChild<QLabel*>("ConstHeader");
    QVERIFY(entete);
    // This dialog has no menu item in the test; it opens from a click on the constants label of
    // the page bar.
    QTest::mouseClick(entete, Qt::LeftButton);
    QCOMPARE(ParamAffiches, std::vector<std::string>{"k"});
  }

  void documentAuClavier() {
    // The options the user saved, and a previous document's own digits.
    QTemporaryDir dossier;
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    // The general settings path lies in a folder that is never created, so only the user file
    // written below can supply a value.
    FichierIniGeneral = dossier.filePath("absent/Korvanel.ini").toStdString();
    {
      // The inner block destroys the QFile, which flushes and closes it before the program reads
      // the settings.
      QFile ini(dossier.filePath("Korvanel.ini"));
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write("[Format]\nChiffres=6\n");
    }
    // A value different from the saved 6 stands for the previous document's digits; finding 6 at
    // the end proves that the new document went back to the user's settings.
    precision = 3;
    // With the document marked as unmodified, replacing it raises no save question ahead of the
    // expected dialog.
    ModifFichier = false;
    quandModal<TNewClavierDlg>([](TNewClavierDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Entrée de données au clavier"));
      // Each row of the grid describes one variable, with its name in column 0 and its unit in
      // column 1.
      d.GridVariab->setItem(0, 0, new QTableWidgetItem("t"));
      d.GridVariab->setItem(0, 1, new QTableWidgetItem("s"));
      d.GridVariab->setItem(1, 0, new QTableWidgetItem("u"));
      d.GridVariab->setItem(1, 1, new QTableWidgetItem("V"));
      d.MemoClavier->setPlainText("charge du condensateur");
      d.accept();
    });
    item("NewClavierItem")->trigger();
    // The two pages and four quantities built by init are gone: the keyboard document replaces the
    // old one instead of adding to it.
    QCOMPARE(NbrePages, 1);
    QCOMPARE(NbreGrandeurs, 2);
    QCOMPARE(QString::fromStdString(pages[1]->CommentaireP), QString("charge du condensateur"));
    QCOMPARE(QString::fromStdString(grandeurs[1]->nomUnite()), QString("V"));
    QCOMPARE(precision, 6);
  }

  // "&Clavier" with one symbol on two rows: the refusal names it.
  void clavierNomEnDoubleNomme() {
    ModifFichier = false;
    journalHooks().entrees.clear();
    quandModal<TNewClavierDlg>([](TNewClavierDlg& d) {
      d.GridVariab->setItem(0, 0, new QTableWidgetItem("c"));
      d.GridVariab->setItem(1, 0, new QTableWidgetItem("c"));
      // The duplicate is refused at this point. If the dialog stays open after the refusal,
      // quandModal closes it so that trigger() can return.
      d.accept();
    });
    item("NewClavierItem")->trigger();
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QStringLiteral("Nom interdit (déjà existant) : c"));
  }

  // "&Clavier": the dialog comes up with the keyboard on the first cell of
  // the variables, so the first name is typed without a click.
  void clavierSansClicSurLaPremiereCellule() {
    ModifFichier = false;
    f_->show();
    // Keyboard focus is only given inside an active window, so the main window must really be on
    // screen before the dialog opens.
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    // Failed checks leave the gesture without stopping the test method; this flag, set on its last
    // lines, shows that the gesture ran to its end.
    bool vu = false;
    quandModal<TNewClavierDlg>([&vu](TNewClavierDlg& d) {
      QTRY_VERIFY_WITH_TIMEOUT(d.isActiveWindow(), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(d.GridVariab), 60000);
      QCOMPARE(d.GridVariab->currentRow(), 0);
      QCOMPARE(d.GridVariab->currentColumn(), 0);
      QTest::keyClicks(QApplication::focusWidget(), "t");
      // The focus widget is asked for again because typing the letter opens a cell editor that
      // takes the focus; Return must reach that editor to commit the text.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QVERIFY(d.GridVariab->item(0, 0));
      QCOMPARE(d.GridVariab->item(0, 0)->text(), QStringLiteral("t"));
      vu = true;
      d.reject();
    });
    item("NewClavierItem")->trigger();
    QVERIFY(vu);
  }

  // "&Clavier" with minima and maxima typed for t and y, then rows typed
  // in the value table: the graph is drawn at once within the typed bounds
  // ("Manuel"), whatever the number of rows.
  void documentAuClavierBornesTapees() {
    QTemporaryDir dossier;
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier.filePath("absent/Korvanel.ini").toStdString();
    reglages.ClavierAvecGraphe = true;
    // The two sizes stay inside the typed bounds: with 25 rows t reaches 24 and y reaches 72,
    // within 30 and 100. Axes fitted to the data would therefore differ from those expected.
    for (const int lignes : {3, 25}) {
      // The rows typed in the previous round modified the document, so the flag is cleared again
      // before it is replaced.
      ModifFichier = false;
      f_->resize(1000, 700);
      f_->show();
      QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
      quandModal<TNewClavierDlg>([lignes](TNewClavierDlg& d) {
        // Columns 3 and 4 hold the minimum and the maximum; column 2 is left empty.
        const char* cellules[2][5] = {{"t", "s", "", "0", "30"}, {"y", "m", "", "-10", "100"}};
        for (int r = 0; r < 2; ++r)
          for (int c = 0; c < 5; ++c) d.GridVariab->setItem(r, c, new QTableWidgetItem(cellules[r][c]));
        (void)lignes;
        d.accept();
      });
      item("NewClavierItem")->trigger();
      QCoreApplication::processEvents();
      QVERIFY(FValeurs);
      // Looked up again in each round, since the previous document's graph window may not be the
      // one in use now.
      auto* g = f_->findChild<TFgrapheVariab*>();
      QVERIFY(g);
      QAbstractItemModel* m = FValeurs->grilleVariab()->model();
      for (int r = 0; r < lignes; ++r) {
        // Writing to successive rows lengthens the page as it goes, which the point count below
        // confirms.
        QVERIFY(m->setData(m->index(r, 0), QString::number(r)));
        QVERIFY(m->setData(m->index(r, 1), QString::number(3 * r)));
      }
      QCoreApplication::processEvents();
      QCOMPARE(pages[1]->nmes(), lignes);
      // repaint() draws at once, so the graph state read next is that of a finished drawing and
      // not of a pending one.
      g->vue(1).repaint();
      const TgrapheKor& gr = g->coeur().G(1);
      QVERIFY(gr.useDefaut);
      QVERIFY(gr.grapheOK);
      QVERIFY(!gr.courbes.empty());
      // World 0 carries the abscissa t and world 1 the ordinate y.
      QCOMPARE(gr.monde[0].mini, 0.0);
      QCOMPARE(gr.monde[0].maxi, 30.0);
      QCOMPARE(gr.monde[1].mini, -10.0);
      QCOMPARE(gr.monde[1].maxi, 100.0);
      ModifFichier = false;
    }
  }

  // "&Distribuer" with the graph window open: its quantity bar drops the
  // distributed y1, y2 and shows XXX, which a click puts on the graph.
  void distribuerMetAJourLeGraphe() {
    // This test needs other variables than those init created, so it repeats cleanup and init by
    // hand, in the same order: window, core, then a new core and window.
    f_.reset();
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    f_ = std::make_unique<TFKorvanelMain>();
    for (const char* nom : {"t", "y1", "y2"}) AjouteExperimentale(nom, Variable);
    QVERIFY(NouvellePage());
    pages[1]->setNmes(6);
    for (int i = 0; i < 6; ++i)
      for (int c = 0; c < 3; ++c) pages[1]->ValeurVar[c][i] = c == 0 ? i : c * 10.0 + i;
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    f_->resize(1000, 700);
    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    item("GrapheItem")->trigger();
    QCoreApplication::processEvents();
    auto* g = f_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    // A function rather than a stored list, so that each call reads the bar as it stands at that
    // moment.
    auto boutons = [g] { return BoutonsGrandeurs(*g); };
    QCOMPARE(boutons(), QStringList({"t", "y1", "y2"}));
    quandModal<TPageDistribDlg>([](TPageDistribDlg& d) { d.accept(); });
    item("DistribuerItem")->trigger();
    QCoreApplication::processEvents();
    // One page with two distributed variables gives two pages.
    QCOMPARE(NbrePages, 2);
    QVERIFY2(boutons() == QStringList({"XXX", "t"}), qPrintable(boutons().join(',')));
    // The button is searched for after the distribution, because XXX was not in the bar before it.
    QToolButton* xxx = nullptr;
    for (QToolButton* b : g->findChildren<QToolButton*>())
      if (b->text() == "XXX") xxx = b;
    QVERIFY(xxx);
    QTest::mouseClick(xxx, Qt::LeftButton);
    QCoreApplication::processEvents();
    g->vue(1).repaint();
    QCOMPARE(QString::fromStdString(g->coeur().G(1).coordonnee[1].nomY), QString("XXX"));
    ModifFichier = false;
  }

  // "&Clavier" with "Entrée des données au clavier avec graphe": the data
  // window and the graph window side by side ("mosaïque Vert."), apart.
  void documentAuClavierFenetresDisposees() {
    QTemporaryDir dossier;
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier.filePath("absent/Korvanel.ini").toStdString();
    ModifFichier = false;
    f_->resize(1000, 700);
    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    quandModal<TNewClavierDlg>([](TNewClavierDlg& d) {
      d.GridVariab->setItem(0, 0, new QTableWidgetItem("t"));
      d.GridVariab->setItem(1, 0, new QTableWidgetItem("u"));
      d.accept();
    });
    item("NewClavierItem")->trigger();
    QCoreApplication::processEvents();
    std::vector<QRect> vues;
    // Hidden subwindows stay in the list, so only the visible ones are kept.
    for (QMdiSubWindow* s : f_->mdi()->subWindowList())
      if (s->isVisible()) vues.push_back(s->geometry());
    // A failed comparison ends the test here, which protects the accesses to vues[0] and vues[1]
    // below.
    QCOMPARE(vues.size(), std::size_t(2));
    QVERIFY(!vues[0].intersects(vues[1]));
    // Equal tops and no overlap together mean side by side, not one above the other.
    QCOMPARE(vues[0].top(), vues[1].top());
  }

  // A keyboard document with the constants L and T: the values typed for
  // page 2, still without points, stay page 2's when a page is added; the
  // new page starts from them.
  void ajoutPageGardeLesConstantesSaisies() {
    QTemporaryDir dossier;
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier.filePath("absent/Korvanel.ini").toStdString();
    ModifFichier = false;
    f_->show();
    quandModal<TNewClavierDlg>([](TNewClavierDlg& d) {
      d.GridVariab->setItem(0, 0, new QTableWidgetItem("n"));
      d.GridConst->setItem(0, 0, new QTableWidgetItem("L"));
      d.GridConst->setItem(0, 1, new QTableWidgetItem("m"));
      d.GridConst->setItem(0, 2, new QTableWidgetItem("longueur du pendule"));
      d.GridConst->setItem(1, 0, new QTableWidgetItem("T"));
      d.GridConst->setItem(1, 1, new QTableWidgetItem("s"));
      d.accept();
    });
    item("NewClavierItem")->trigger();
    // Positions depend on how the dialog orders the quantities, so they are found by name.
    const int L = IndexNom("L"), T = IndexNom("T");
    QVERIFY(L != GrandeurInconnue && T != GrandeurInconnue);
    // The meaning typed for a constant is kept.
    QCOMPARE(grandeurs[L]->fonct.expression, std::string("longueur du pendule"));
    // Page 1 gets one point and its own constants, so that a later change to it by mistake would
    // show.
    pages[1]->setNmes(1);
    pages[1]->ValeurVar[IndexNom("n")][0] = 1;
    pages[1]->ValeurConst[L] = 0.5;
    pages[1]->ValeurConst[T] = 1.4;
    item("PageAddBtn")->trigger();
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pageCourante, 2);
    // L and T typed for page 2 in the parameters grid.
    QVERIFY(FValeurs);
    FValeurs->ActiveOnglet(Tonglet::parametres);
    FValeurs->TraceGrid();
    QAbstractItemModel* m = FValeurs->grilleParam()->model();
    auto tape = [m](const QString& nom, const QString& valeur) {
      // The column is found by the start of its header, which may carry more than the name. Row 1
      // of the model is page 2, as rows count from 0.
      int c = -1;
      for (int k = 0; k < m->columnCount(); ++k)
        if (m->headerData(k, Qt::Horizontal).toString().startsWith(nom)) c = k;
      QVERIFY2(c >= 0, qPrintable(nom));
      QVERIFY(m->setData(m->index(1, c), valeur));
    };
    // Restricting the bar to L before typing lets its text be checked for that constant alone.
    ParamAffiches = {"L"};
    f_->AffichePage();
    auto* barre = f_->findChild<QLabel*>("ConstHeader");
    QVERIFY(barre);
    tape("L", "1");
    tape("T", "2");
    QCOMPARE(pages[2]->ValeurConst[L], 1.0);
    // The page bar shows the value just typed.
    QVERIFY2(barre->text().contains("L=1"), qPrintable(barre->text()));
    // Page 2 has typed constants but no point when the third page is added: it must keep L = 1 and
    // T = 2, page 3 must start with L = 1, and page 1 must keep its 0.5.
    item("PageAddBtn")->trigger();
    QCOMPARE(NbrePages, 3);
    QCOMPARE(pages[2]->ValeurConst[L], 1.0);
    QCOMPARE(pages[2]->ValeurConst[T], 2.0);
    QCOMPARE(pages[3]->ValeurConst[L], 1.0);
    QCOMPARE(pages[1]->ValeurConst[L], 0.5);
  }
};

// QTEST_MAIN creates the QApplication that widgets require and runs the private slots, with init
// and cleanup around each test and each data row. The moc file is included because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestDialoguesPages)
#include "test_dialoguespages.moc"
