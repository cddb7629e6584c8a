// The main window's Pages, Edition and Fenêtre commands offscreen, on a
// document of two pages with the constant m: a new page, deletion, choice
// and grouping of pages and its undo, the grid copied and pasted through
// the clipboard, the arrangements.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QUrl>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/ui/pressepapierriche.h"
#include "datawindow/ui/modifdlg.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "graph/ui/aide_dialogues.h"
#include "docfiles/clientacquisition.h"
#include "exports/constantes.h"
#include "exports/scriptpython.h"
#include "exports/ui/aproposdlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/macros.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/aide_modale.h"
#include "shell/edition.h"
#include "shell/reglages.h"
#include "graph/ui/selectpagedlg.h"
#include "shell/commandespages.h"
#include "shell/ui/dialogueoptions.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"
#include "graphwindow/ui/fenetregraphevariab.h"

class TestCommandesMenus : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  std::unique_ptr<TFKorvanelMain> fenetre_;
  void ouvre() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QCOMPARE(NbrePages, 2);
  }

  // Edition > Copier of the whole value table selected by Ctrl+A: its
  // lines, the page's title line (empty) and the last line end left out;
  // no value in the "·10⁻⁶" form.
  QStringList copieTableauEntier() {
    const QString copie = CopieGrilleParMenu(*fenetre_, FValeurs->grilleVariab());
    [&] { QVERIFY2(!copie.contains(QStringLiteral("·10")), qPrintable(copie)); }();
    QStringList lignes = copie.split('\n');
    for (QString& l : lignes) l.remove('\r');
    while (!lignes.isEmpty() && lignes.front().isEmpty()) lignes.removeFirst();
    while (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
    return lignes;
  }

private slots:
  void init() {
    // The private temporary folder (auto-save, sockets) in this test's own.
    qputenv("TMPDIR", dossier_.path().toLocal8Bit());
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = chemin("Korvanel.ini").toStdString();
    FichierIniGeneral = chemin("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    nomFichierAvantGroupement = chemin("grouper.kw3").toStdString();
    QFile::remove(chemin("mesures.kw3"));
    QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3"));
    // The headless hooks: confirmations answer Yes, errors are recorded.
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1000, 700);
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void nouvellePageVierge() {
    ouvre();
    pageCourante = 2;
    pages[2]->ValeurConst[IndexNom("m")] = 0.5;
    // A keyboard document grows by empty pages (a file document by merging).
    ModeAcquisition = 0;
    ModifFichier = false;
    fenetre_->action("PageNewItem")->trigger();
    QCOMPARE(NbrePages, 3);
    QCOMPARE(pageCourante, 3);
    QCOMPARE(pages[3]->ValeurConst[IndexNom("m")], 0.5);
    QVERIFY(ModifFichier);
    // The constants are shown: the data window on its parameters tab.
    QVERIFY(FValeurs && FValeurs->isVisible());
    QCOMPARE(FValeurs->coeur().onglet, Tonglet::parametres);
    // The page bar's button is the same command.
    QVERIFY(fenetre_->action("PageAddBtn")->isEnabled());
    pages[3]->setNmes(1);
    fenetre_->action("PageAddBtn")->trigger();
    QCOMPARE(NbrePages, 4);
    // And so is the data window's, with the same caption.
    pages[4]->setNmes(1);
    QAction* donnees = FValeurs->action("AjoutePageBtn");
    QVERIFY(donnees->isEnabled());
    QCOMPARE(donnees->text(), QStringLiteral("Nouvelle page"));
    QCOMPARE(fenetre_->action("PageAddBtn")->text(), QStringLiteral("Nouvelle page"));
    donnees->trigger();
    QCOMPARE(NbrePages, 5);
  }

  void suppressionEtAnnulation() {
    ouvre();
    pageCourante = 2;
    fenetre_->action("PageDelItem")->trigger();
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::confirmation), std::string("Suppression de la page n°2"));
    QCOMPARE(NbrePages, 1);
    // The Edition menu offers the undo under the page's caption.
    fenetre_->MenuEditionClick();
    QAction* restaurer = fenetre_->action("RestaurerItem");
    QVERIFY(restaurer->isVisible());
    QCOMPARE(restaurer->text(), QString("&Annuler suppression de Page"));
    restaurer->trigger();
    QCOMPARE(NbrePages, 2);
    fenetre_->MenuEditionClick();
    QVERIFY(!restaurer->isVisible());
  }

  // The window buttons' bar in its order; "Annuler" shows as soon as a
  // deletion can be undone (without the "Edition" menu opened) and undoes
  // it; "Acquisition" and "Graphe 3D" show with their menu items and run
  // them.
  void boutonsAcquisitionAnnulerGraphe3D() {
    auto* barre = fenetre_->findChild<QToolBar*>("PanelStatut");
    QVERIFY(barre);
    QStringList ordre;
    for (const char* n : {"GrandeursBtn", "GrapheBtn", "FourierBtn", "StatistiqueBtn", "GrapheConstBtn",
                          "FocusAcquisitionBtn", "EnregistreBtn", "OpenFileBtn", "UndoBtn", "graphe3DBtn",
                          "GrapheEulerBtn"}) {
      QVERIFY2(fenetre_->action(n), n);
      ordre << n;
    }
    QStringList vus;
    for (QAction* a : barre->actions())
      for (const QString& n : ordre)
        if (fenetre_->action(n) == a) vus << n;
    QCOMPARE(vus, ordre);
    QCOMPARE(fenetre_->action("UndoBtn"), fenetre_->action("RestaurerItem"));
    QCOMPARE(fenetre_->action("graphe3DBtn"), fenetre_->action("Graphe3DItem"));
    QCOMPARE(fenetre_->action("FocusAcquisitionBtn"), fenetre_->action("AcquisitionItem"));
    const auto bouton = [&](const char* n) {
      return qobject_cast<QToolButton*>(barre->widgetForAction(fenetre_->action(n)));
    };
    QCOMPARE(bouton("UndoBtn")->text(), QStringLiteral("Annuler"));
    QCOMPARE(bouton("graphe3DBtn")->text(), QStringLiteral("Graphe 3D"));
    QCOMPARE(bouton("FocusAcquisitionBtn")->text(), QStringLiteral("Acquisition"));
    QCOMPARE(bouton("FocusAcquisitionBtn")->toolTip(), QStringLiteral("Basculer vers acquisition"));

    ouvre();
    QTRY_VERIFY(!bouton("UndoBtn")->isVisible());
    pageCourante = 2;
    fenetre_->action("PageDelItem")->trigger();
    QCOMPARE(NbrePages, 1);
    QTRY_VERIFY(bouton("UndoBtn")->isVisible());
    QCOMPARE(bouton("UndoBtn")->toolTip(), QStringLiteral("Annuler suppression de Page"));
    QTest::mouseClick(bouton("UndoBtn"), Qt::LeftButton);
    QCOMPARE(NbrePages, 2);
    QTRY_VERIFY(!bouton("UndoBtn")->isVisible());

    // Quantities enough: the 3D view's button.
    fenetre_->GrandeursOpen(true);
    FValeurs->setMemo({"u=2*x", "w=3*x", "s=x*x"});
    FValeurs->MajBtnClick();
    QVERIFY(NbreVariab > 3);
    QTRY_VERIFY(bouton("graphe3DBtn")->isVisible());
    QTest::mouseClick(bouton("graphe3DBtn"), Qt::LeftButton);
    bool vue3D = false;
    for (QMdiSubWindow* f : fenetre_->findChild<QMdiArea*>()->subWindowList())
      vue3D = vue3D || f->widget()->objectName() == QStringLiteral("fgraphe3D");
    QVERIFY(vue3D);

    // A video document: the button brings its window's command.
    QTRY_VERIFY(!bouton("FocusAcquisitionBtn")->isVisible());
    FixeModeAcquisition(6);
    QTRY_VERIFY(bouton("FocusAcquisitionBtn")->isVisible());
    QCOMPARE(bouton("FocusAcquisitionBtn")->text(), QStringLiteral("Acquisition"));
    QSignalSpy acquisition(fenetre_->action("AcquisitionItem"), &QAction::triggered);
    QTest::mouseClick(bouton("FocusAcquisitionBtn"), Qt::LeftButton);
    QCOMPARE(acquisition.count(), 1);
  }

  void grouperPuisAnnulerGardeLeNom() {
    ouvre();
    const int n1 = pages[1]->nmes(), n2 = pages[2]->nmes();
    // The one page choice, with the grouping's warning in its red bar;
    // "Cocher &tout" ticks both pages.
    plusTard<TSelectPageDlg>([](TSelectPageDlg* d) {
      QCOMPARE(d->windowTitle(), QString::fromUtf8(titreGrouperPages));
      QVERIFY(d->StatusBar->isVisible());
      QCOMPARE(d->StatusBar->currentMessage(), QString::fromUtf8(avertissementGrouper));
      QCOMPARE(d->PageListBox->count(), 2);
      d->PageListBox->item(1)->setCheckState(Qt::Unchecked);
      d->findChild<QPushButton*>("AllBtn")->click();
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    fenetre_->action("PageGrouperItem")->trigger();
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), n1 + n2);
    fenetre_->MenuEditionClick();
    QCOMPARE(fenetre_->action("RestaurerItem")->text(), QString("&Annuler grouper"));
    fenetre_->action("RestaurerItem")->trigger();
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pages[2]->nmes(), n2);
    // Saving writes the document under its own name, not the copy's.
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
    QVERIFY(ModifFichier);
  }

  // The page bar's "Choix des pages" and "Se&lectionner" open the one page
  // choice: OK takes the boxes (the current page moves to the first active
  // one), "OK pour toutes" makes every page active, Cancel changes nothing.
  void choixDesPagesActives_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<bool>("actif1");
    QTest::addColumn<int>("courante");
    QTest::addColumn<int>("annonce");
    QTest::newRow("barre OK") << "PagesBtn" << "OKBtn" << false << 2 << 1;
    QTest::newRow("menu OK") << "PageSelectItem" << "OKBtn" << false << 2 << 1;
    QTest::newRow("OK pour toutes") << "PagesBtn" << "AllOKBtn" << true << 1 << 2;
    QTest::newRow("Abandon") << "PagesBtn" << "CancelBtn" << true << 1 << -1;
  }
  void choixDesPagesActives() {
    QFETCH(QString, action);
    QFETCH(QString, bouton);
    QFETCH(bool, actif1);
    QFETCH(int, courante);
    QFETCH(int, annonce);
    ouvre();
    pages[1]->Active = true;
    pages[2]->Active = false;
    pageCourante = 1;
    // What the dialog announces, passed on to the window.
    std::intptr_t vu = -1;
    const auto relais = hooks().notifieMaj;
    hooks().notifieMaj = [&vu, relais](int code, std::intptr_t argument) {
      if (code == MajSelectPage) vu = argument;
      relais(code, argument);
    };
    const auto retablit = qScopeGuard([relais] { hooks().notifieMaj = relais; });
    plusTard<TSelectPageDlg>([bouton](TSelectPageDlg* d) {
      QCOMPARE(d->windowTitle(), QString::fromUtf8(titreChoixPages));
      QVERIFY(!d->StatusBar->isVisible());
      d->PageListBox->item(0)->setCheckState(Qt::Unchecked);
      d->PageListBox->item(1)->setCheckState(Qt::Checked);
      d->findChild<QPushButton*>(bouton)->click();
    });
    fenetre_->action(action)->trigger();
    QCOMPARE(pages[1]->Active, actif1);
    QCOMPARE(pages[2]->Active, bouton != "CancelBtn");
    QCOMPARE(pageCourante, courante);
    QCOMPARE(static_cast<int>(vu), annonce);
  }

  void commentaireDeLaPage() {
    ouvre();
    auto* edit = fenetre_->findChild<QLineEdit*>("CommentaireEdit");
    QVERIFY(edit && !edit->isReadOnly());
    ModifFichier = false;
    QTest::keyClicks(edit, "essai");
    QVERIFY(QString::fromStdString(pages[pageCourante]->CommentaireP).endsWith("essai"));
    QVERIFY(ModifFichier);
  }

  void copieEtCollageDansLeTableau() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    FValeurs->ActiveOnglet(Tonglet::tableau);
    QTableView* grille = FValeurs->grilleVariab();
    grille->setFocus();
    QTRY_VERIFY(grille->hasFocus());
    // The first two rows of x copied.
    separateurDecimal = ',';
    grille->setCurrentIndex(grille->model()->index(0, 0));
    grille->selectionModel()->select(QItemSelection(grille->model()->index(0, 0), grille->model()->index(1, 0)),
                                     QItemSelectionModel::ClearAndSelect);
    fenetre_->MenuEditionClick();
    QVERIFY(fenetre_->action("CopyItem")->isEnabled());
    fenetre_->action("CopyItem")->trigger();
    // Two lines; a value written with a decimal comma is quoted.
    const QString copie = QApplication::clipboard()->text();
    QCOMPARE(copie.count("\r\n"), 2);
    for (const QString& l : copie.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      QVERIFY2(!l.contains(',') || l.startsWith('"'), qPrintable(l));
    // Pasted on the first point: a value typed there by hand comes back.
    QApplication::clipboard()->setText("7\r\n");
    grille->setCurrentIndex(grille->model()->index(0, 0));
    fenetre_->MenuEditionClick();
    QVERIFY(fenetre_->action("PasteItem")->isEnabled());
    fenetre_->action("PasteItem")->trigger();
    QCOMPARE(pages[pageCourante]->ValeurVar[IndexNom("x")][0], 7.0);
    // A computed column refuses and tells why.
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    const int z = grille->model()->columnCount() - 1;
    QVERIFY(!(grille->model()->flags(grille->model()->index(0, z)) & Qt::ItemIsEditable));
    grille->setCurrentIndex(grille->model()->index(0, z));
    QApplication::clipboard()->setText("1\r\n");
    fenetre_->action("PasteItem")->trigger();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
    QVERIFY(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)).contains("colonne calculée"));
  }

  // Edition > Copier of the whole value table, selected by Ctrl+A, under
  // each decimal separator: the names, the units, then one line per point
  // and none for the entry row, every value to its last digit, in the form
  // of the table's own "Copier" (tabs, the decimal separator, no
  // "·10⁻⁶"); a block copies its cells to their last digit too.
  void copieDuTableauEntier() {
    // The clipboard of rich texts as the program installs it.
    InstallePressePapierRiche();
    ouvre();
    fenetre_->GrandeursOpen(true);
    FValeurs->ActiveOnglet(Tonglet::tableau);
    Tpage& p = *pages[pageCourante];
    const int x = IndexNom("x");
    const double valeurs[] = {6.25e-6, 1.23456789012, 98765.4321, 2460300.123, -0.000123456789};
    const int n = std::min(p.nmes(), 5);
    QVERIFY(n >= 2);
    for (int i = 0; i < n; ++i) p.ValeurVar[static_cast<std::size_t>(x)][static_cast<std::size_t>(i)] = valeurs[i];
    // A value left in the entry row, as resampling leaves one.
    TVecteur& colonneX = p.ValeurVar[static_cast<std::size_t>(x)];
    if (colonneX.size() <= static_cast<std::size_t>(p.nmes())) colonneX.resize(static_cast<std::size_t>(p.nmes()) + 1);
    colonneX[static_cast<std::size_t>(p.nmes())] = 30;
    FValeurs->coeur().tableau.MajGridVariab = true;
    FValeurs->TraceGridVariab();
    QTableView* grille = FValeurs->grilleVariab();
    const auto lit = [](QString c) {
      c.remove('"').replace(',', '.');
      bool ok = false;
      const double v = c.toDouble(&ok);
      return ok ? v : std::nan("");
    };
    for (const char separateur : {',', '.'}) {
      separateurDecimal = separateur;
      FValeurs->coeur().tableau.MajGridVariab = true;
      FValeurs->TraceGridVariab();
      const QStringList lignes = copieTableauEntier();
      QVERIFY(!QTest::currentTestFailed());
      QCOMPARE(lignes.size(), 2 + p.nmes());
      QVERIFY2(lignes[0].split('\t').contains(QStringLiteral("x")), qPrintable(lignes[0]));
      const int colonne = static_cast<int>(lignes[0].split('\t').indexOf(QStringLiteral("x")));
      for (int i = 0; i < n; ++i) {
        const QStringList cellules = lignes[2 + i].split('\t');
        QVERIFY2(cellules.size() > colonne, qPrintable(lignes[2 + i]));
        if (separateur == ',') QVERIFY2(!cellules[colonne].contains('.'), qPrintable(cellules[colonne]));
        QVERIFY2(std::fabs(lit(cellules[colonne]) - valeurs[i]) <= 1e-13 * std::fabs(valeurs[i]),
                 qPrintable(cellules[colonne]));
      }
      // A block of x's first points: each to its last digit.
      const int cx = [&] {
        for (int c = 0; c < grille->model()->columnCount(); ++c)
          if (grille->model()->headerData(c, Qt::Horizontal).toString().startsWith('x')) return c;
        return 0;
      }();
      grille->selectionModel()->select(QItemSelection(grille->model()->index(0, cx), grille->model()->index(n - 1, cx)),
                                       QItemSelectionModel::ClearAndSelect);
      fenetre_->MenuEditionClick();
      fenetre_->action("CopyItem")->trigger();
      QStringList bloc = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
      while (!bloc.isEmpty() && bloc.back().isEmpty()) bloc.removeLast();
      QCOMPARE(bloc.size(), n);
      for (int i = 0; i < n; ++i)
        QVERIFY2(std::fabs(lit(bloc[i]) - valeurs[i]) <= 1e-13 * std::fabs(valeurs[i]), qPrintable(bloc[i]));
    }
  }

  // Under each choice of "Séparateur décimal" in the Options: uneven U and
  // I (U/I = 0.1 on every row) resampled to fewer rows by Pages >
  // Rééchantillonner put U on a regular step and keep U/I, and no old row
  // shows below the new last one; Edition > Copier of the whole table then
  // gives one line per row, each value to its last digit with the chosen
  // mark and no "·10".
  void reechantillonneEtCopieSelonLeSeparateur_data() {
    QTest::addColumn<int>("bouton");  // SeparateurRG<n>
    QTest::addColumn<int>("separateur");
    QTest::newRow("virgule") << 2 << int(',');
    QTest::newRow("point") << 1 << int('.');
  }
  void reechantillonneEtCopieSelonLeSeparateur() {
    QFETCH(int, bouton);
    QFETCH(int, separateur);
    const char sep = char(separateur), autre = sep == ',' ? '.' : ',';
    const char avant = separateurDecimal;
    const auto retour = qScopeGuard([avant] {
      FixeSeparateurDecimal(separateurSysteme);
      separateurDecimal = avant;
    });
    InstallePressePapierRiche();
    const int n = 20;
    {
      QFile csv(chemin("ui.csv"));
      QVERIFY(csv.open(QIODevice::WriteOnly));
      QByteArray t = "U;I\n";
      for (int i = 0; i < n; ++i) {
        const double u = 1 + 0.3 * i + 0.05 * i * i + 1e-7 * std::sin(i);
        t += QByteArray::number(u, 'g', 17) + ";" + QByteArray::number(u / 0.1, 'g', 17) + "\n";
      }
      csv.write(t);
    }
    QVERIFY(fenetre_->commandes().LitFichier(chemin("ui.csv").toStdString(), true));
    QCOMPARE(pages[pageCourante]->nmes(), n);
    bool vu = false;
    plusTard<TOptionsDlg>([&vu, bouton](TOptionsDlg* d) {
      vu = true;
      auto* r = d->findChild<QRadioButton*>(QString("SeparateurRG%1").arg(bouton));
      QVERIFY(r);
      r->click();
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    fenetre_->action("OptionsItem")->trigger();
    QTRY_VERIFY(vu);
    QCOMPARE(separateurDecimal, sep);
    fenetre_->GrandeursOpen(true);
    FValeurs->ActiveOnglet(Tonglet::tableau);
    // Fewer rows.
    int attendu = 0;
    plusTard<TPageEchantillonDlg>([&attendu](TPageEchantillonDlg* d) {
      d->GroupBox1->NmesSpinBas->click();
      attendu = d->GroupBox1->nouveau();
      d->accept();
    });
    fenetre_->action("EchantillonnerItem")->trigger();
    QTRY_VERIFY(attendu > 0);
    QVERIFY(attendu < n);
    for (int k = 0; k < 4; ++k) QCoreApplication::processEvents();
    const Tpage& p = *pages[pageCourante];
    QCOMPARE(p.nmes(), attendu);
    const int iU = IndexNom("U"), iI = IndexNom("I");
    const double premier = 1, dernier = 1 + 0.3 * (n - 1) + 0.05 * (n - 1) * (n - 1) + 1e-7 * std::sin(n - 1);
    for (int m = 0; m < attendu; ++m) {
      const double u = p.ValeurVar[static_cast<std::size_t>(iU)][static_cast<std::size_t>(m)];
      const double i = p.ValeurVar[static_cast<std::size_t>(iI)][static_cast<std::size_t>(m)];
      QVERIFY2(std::fabs(u - (premier + (dernier - premier) * m / (attendu - 1))) <= 1e-12 * dernier, qPrintable(QString::number(m)));
      QVERIFY2(std::fabs(u / i - 0.1) <= 1e-12, qPrintable(QString::number(u / i, 'g', 17)));
    }
    // The grid: nothing below the last row.
    FValeurs->TraceGridVariab();
    QTableView* grille = FValeurs->grilleVariab();
    QAbstractItemModel* modele = grille->model();
    QVERIFY(modele->rowCount() >= attendu);
    for (int r = attendu; r < modele->rowCount(); ++r)
      for (int c = 0; c < modele->columnCount(); ++c)
        QVERIFY2(modele->index(r, c).data().toString().isEmpty(),
                 qPrintable(QString("ligne %1 : %2").arg(r).arg(modele->index(r, c).data().toString())));
    // Edition > Copier of the whole table (the keyboard back from the dialogs).
    fenetre_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    const QStringList lignes = copieTableauEntier();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2(lignes.size() == 2 + attendu, qPrintable(lignes.join(" | ")));
    const QStringList titres = lignes[0].split('\t');
    const int cU = static_cast<int>(titres.indexOf("U")), cI = static_cast<int>(titres.indexOf("I"));
    QVERIFY2(cU >= 0 && cI >= 0, qPrintable(lignes[0]));
    for (int m = 0; m < attendu; ++m) {
      const QStringList cellules = lignes[2 + m].split('\t');
      QVERIFY2(cellules.size() > std::max(cU, cI), qPrintable(lignes[2 + m]));
      for (const auto& [c, q] : {std::pair{cU, iU}, std::pair{cI, iI}}) {
        QString texte = cellules[c];
        QVERIFY2(!texte.contains(autre), qPrintable(texte));
        bool ok = false;
        const double v = texte.replace(sep, '.').toDouble(&ok);
        const double attendue = p.ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(m)];
        QVERIFY2(ok && std::fabs(v - attendue) <= 1e-13 * std::fabs(attendue), qPrintable(cellules[c]));
      }
    }
  }

  void raccourciSansOuvrirLeMenu() {
    ouvre();
    auto* edit = fenetre_->findChild<QLineEdit*>("CommentaireEdit");
    QApplication::setActiveWindow(fenetre_.get());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setText("chute libre");
    edit->selectAll();
    QApplication::clipboard()->clear();
    fenetre_->action("CopyItem")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("chute libre"));
  }

  void reinitialisation() {
    QAction* raz = fenetre_->action("RazItem");
    fenetre_->MenuEditionClick();
    QVERIFY(!raz->isEnabled());  // no page
    ouvre();
    fenetre_->MenuEditionClick();
    QVERIFY(raz->isEnabled());
    const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
    raz->trigger();
    // The graph window's model reset asks its questions.
    QVERIFY(journalHooks().compte(TJournalHooks::Genre::confirmation) > questions);
  }

  void enTeteDImpression() {
    NomUtilisateur = "avant";
    plusTard([](QWidget* w) {
      QCOMPARE(w->windowTitle(), QString("Impression"));
      auto* champ = w->findChild<QLineEdit*>();
      QVERIFY(champ);
      QCOMPARE(champ->text(), QString("avant"));
      champ->setText("Lycée Curie");
      QTest::keyClick(champ, Qt::Key_Return);
    });
    fenetre_->action("UtilisateurItem")->trigger();
    QCOMPARE(NomUtilisateur, std::string("Lycée Curie"));
  }

  void envoyerPuisRecevoir() {
    RepertoireGroupe = chemin("groupe").toStdString();
    QDir().mkpath(chemin("groupe"));
    ouvre();
    fenetre_->UpdateMenuItems();
    QAction* envoyer = fenetre_->action("EnvoyerItem");
    QVERIFY(envoyer->isVisible() && envoyer->isEnabled());
    envoyer->trigger();
    QVERIFY(QFile::exists(chemin("groupe/Korvanel.KW3")));
    // Written in lower case on another system, received over a modified
    // document after the save question.
    QVERIFY(QFile::rename(chemin("groupe/Korvanel.KW3"), chemin("groupe/korvanel.kw3")));
    ModifFichier = true;
    plusTard([](QWidget* w) {
      auto* non = w->findChild<QPushButton*>("non");
      QVERIFY(non);
      non->click();
    });
    fenetre_->action("RecevoirItem")->trigger();
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("groupe/korvanel.kw3"));
    QCOMPARE(NbrePages, 2);
  }

  void dispositions() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    fenetre_->GrapheOpen();
    QMdiArea* mdi = fenetre_->mdi();
    const QSize zone = mdi->viewport()->size();
    // The data and graph windows alone (the document may open its analysis
    // windows too: they are closed here).
    std::vector<QMdiSubWindow*> visibles;
    for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::CreationOrder)) {
      const QString classe = s->widget()->metaObject()->className();
      if (classe != "TFValeurs" && classe != "TFgrapheVariab") s->hide();
      if (s->isVisible()) visibles.push_back(s);
    }
    QCOMPARE(visibles.size(), std::size_t{2});
    visibles[1]->showMinimized();
    fenetre_->action("MosaiqueVItem")->trigger();
    QCOMPARE(DispositionFenetres, 2);
    // The minimised window comes back, and the two stand side by side.
    QVERIFY(!visibles[1]->isMinimized());
    QCOMPARE(visibles[0]->geometry(), QRect(0, 0, zone.width() / 2, zone.height()));
    QCOMPARE(visibles[1]->geometry().left(), zone.width() / 2);
    fenetre_->action("MosaiqueHItem")->trigger();
    QCOMPARE(visibles[1]->geometry(), QRect(0, zone.height() / 2, zone.width(), zone.height() - zone.height() / 2));
    // Manual: nothing moves.
    const QRect avant = visibles[0]->geometry();
    fenetre_->action("ManuelItem")->trigger();
    QCOMPARE(visibles[0]->geometry(), avant);
    fenetre_->action("MaximiseItem")->trigger();
    QVERIFY(visibles[0]->isMaximized());
    // The arrangement in force is ticked.
    fenetre_->findChild<QMenu*>("MenuFenetre")->aboutToShow();
    QVERIFY(fenetre_->action("MaximiseItem")->isChecked());
  }

  void f5BasculeEntreGrapheEtGrandeurs() {
    ouvre();
    QMdiArea* mdi = fenetre_->mdi();
    QAction* graphe = fenetre_->action("GrapheItem");
    // The opening shows the graph window.
    QVERIFY(qobject_cast<TFgrapheVariab*>(mdi->activeSubWindow()->widget()));
    graphe->trigger();  // F5 or the menu item: the data window
    QCOMPARE(mdi->activeSubWindow()->widget(), static_cast<QWidget*>(FValeurs));
    graphe->trigger();
    QVERIFY(qobject_cast<TFgrapheVariab*>(mdi->activeSubWindow()->widget()));
    graphe->trigger();
    QCOMPARE(mdi->activeSubWindow()->widget(), static_cast<QWidget*>(FValeurs));
    // The button always brings the graph window.
    auto* barre = fenetre_->findChild<QToolBar*>("PanelStatut");
    auto* bouton = qobject_cast<QToolButton*>(barre->widgetForAction(graphe));
    QVERIFY(bouton);
    QTest::mouseClick(bouton, Qt::LeftButton);
    QVERIFY(qobject_cast<TFgrapheVariab*>(mdi->activeSubWindow()->widget()));
    QTest::mouseClick(bouton, Qt::LeftButton);
    QVERIFY(qobject_cast<TFgrapheVariab*>(mdi->activeSubWindow()->widget()));
  }

  void fenetreMinimiseeRamenee() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    QMdiSubWindow* donnees = nullptr;
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (s->widget() == FValeurs) donnees = s;
    QVERIFY(donnees);
    // Side by side: back at its normal size; maximised arrangement: maximised.
    const std::pair<int, bool> cas[] = {{2, false}, {0, true}};
    for (const auto& [disposition, maximisee] : cas) {
      DispositionFenetres = disposition;
      donnees->showMinimized();
      fenetre_->action("GrandeursItem")->trigger();
      QVERIFY(!donnees->isMinimized());
      QCOMPARE(donnees->isMaximized(), maximisee);
      donnees->showNormal();
    }
  }

  void nouvelleSimulation() {
    fenetre_->action("NewSimulationItem")->trigger();
    QCOMPARE(NbrePages, 1);
    QCOMPARE(static_cast<int>(ModeAcquisition), 5);
    QVERIFY(IndexGrandeurValide(IndexNom("t")));
    QVERIFY(FValeurs && FValeurs->isVisible());
  }

  // An opened document, its calculations compiled, is not auto-saved: its
  // file holds it. A formula then typed and compiled is.
  void ouvertureSansAutoSauvegarde() {
    const QString autoSauvegarde = QString::fromStdString(nomFichierAutoSauvegarde);
    QFile::remove(autoSauvegarde);
    ouvre();
    QVERIFY(IndexNom("z") != GrandeurInconnue);
    // The auto-save runs once the command is over: what was posted is done.
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(autoSauvegarde));
    std::vector<std::string> lignes = FValeurs->Memo();
    lignes.push_back("w=3*x");
    FValeurs->setMemo(lignes);
    FValeurs->MajBtnClick();
    QVERIFY(IndexNom("w") != GrandeurInconnue);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(autoSauvegarde), 20000);
    ModifFichier = false;
  }

  // The control variable renamed by a double click on its header in the
  // Tableau tab, the Expressions tab hidden: the simulation box then shows
  // the new name, and "Nom" left with Tab renames nothing back.
  void simulationRenommeeDepuisLeTableau() {
    fenetre_->action("NewSimulationItem")->trigger();
    QVERIFY(FValeurs);
    QApplication::setActiveWindow(fenetre_.get());
    FValeurs->feuillets()->setCurrentWidget(FValeurs->findChild<QWidget*>("VariabSheet"));
    QHeaderView* entete = FValeurs->grilleVariab()->horizontalHeader();
    QTRY_VERIFY(entete->isVisible());
    {
      TreponseDialogue<TModifDlg> renomme([](TModifDlg* d) {
        d->EditNom->setText("tt");
        d->accept();
      });
      QTest::mouseDClick(entete->viewport(), Qt::LeftButton, {},
                         QPoint(entete->sectionViewportPosition(0) + 4, entete->height() / 2));
      QCOMPARE(renomme.vus, 1);
    }
    QCOMPARE(QString::fromStdString(grandeurs[0]->nom), QString("tt"));
    FValeurs->feuillets()->setCurrentWidget(FValeurs->findChild<QWidget*>("ExpSheet"));
    QLineEdit* nom = FValeurs->champSimulation(TboiteSimulation::Tchamp::aucun);
    QTRY_VERIFY(nom->isVisible());
    QCOMPARE(nom->text(), QString("tt"));
    QCOMPARE(FValeurs->findChild<QLabel*>("DeltaLabel")->text(), QString("Δtt"));
    // Into "Nom" and out with Tab, as the user does.
    fenetre_->activateWindow();
    QApplication::setActiveWindow(fenetre_.get());
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (s->widget() == FValeurs) fenetre_->mdi()->setActiveSubWindow(s);
    QTest::mouseClick(nom, Qt::LeftButton);
    QTRY_VERIFY(nom->hasFocus());
    QTest::keyClick(nom, Qt::Key_Tab);
    QTRY_VERIFY(!nom->hasFocus());
    QCOMPARE(QString::fromStdString(grandeurs[0]->nom), QString("tt"));
    QCOMPARE(nom->text(), QString("tt"));
    ModifFichier = false;
  }

  // A table read after a simulation keeps its own rows, whatever the way
  // in (File > Open, Nouveau > Presse-Papiers, the macros FILE|LOAD and
  // CLIP|LOAD): no empty row of the simulation's minimum comes before them,
  // and the document comes from the table.
  void tableauApresSimulation_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("lignes");
    for (const char* voie : {"Ouvrir", "Presse-Papiers", "FILE|LOAD", "CLIP|LOAD"})
      for (const int n : {3, 12}) QTest::newRow((std::string(voie) + " " + std::to_string(n)).c_str()) << voie << n;
  }
  void tableauApresSimulation() {
    QFETCH(QString, chemin);
    QFETCH(int, lignes);
    std::string table = "t\tx\n";
    for (int i = 0; i < lignes; ++i) table += std::to_string(i) + "\t" + std::to_string((i + 1) * (i + 1)) + "\n";
    const QString fichier = this->chemin("carres.txt");
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table.c_str());
    f.close();
    journalHooks().pressePapier = table;
    fenetre_->action("NewSimulationItem")->trigger();
    QCOMPARE(static_cast<int>(ModeAcquisition), static_cast<int>(acqSimulation));
    ModifFichier = false;
    if (chemin == "Ouvrir") QVERIFY(fenetre_->commandes().LitFichier(fichier.toStdString(), true));
    else if (chemin == "Presse-Papiers") fenetre_->action("FileNewClipItem")->trigger();
    else if (chemin == "FILE|LOAD") QCOMPARE(ExecuteMacro("FILE|LOAD(" + fichier.toStdString() + ")"), std::string(reponseMacroOK));
    else QCOMPARE(ExecuteMacro("CLIP|LOAD"), std::string(reponseMacroOK));
    QCOMPARE(NbrePages, 1);
    QVERIFY(ModeAcquisition != acqSimulation);
    const int t = IndexNom("t"), x = IndexNom("x");
    QVERIFY(t != GrandeurInconnue && x != GrandeurInconnue);
    QCOMPARE(pages[1]->nmes(), lignes);
    for (int i = 0; i < lignes; ++i) {
      QCOMPARE(pages[1]->ValeurVar[t][i], double(i));
      QCOMPARE(pages[1]->ValeurVar[x][i], double((i + 1) * (i + 1)));
    }
    ModifFichier = false;
  }

  // "Nouveau" lists the acquisition programs of the options by file name and
  // starts the one chosen: its own path, no argument, its folder as working
  // folder, with no question (the user listed it).
  void programmesAcquisitionDuMenuNouveau() {
    QDir().mkpath(chemin("acq"));
    const QString programmes[] = {chemin("acq/Oscillo.bin"), chemin("acq/pendule")};
    for (const QString& p : programmes) {
      QFile f(p);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ListeAcquisition = {programmes[0].toStdString(), programmes[1].toStdString()};
    std::vector<std::pair<std::string, std::string>> demarres;
    TtransportAcquisition& t = ClientAcquisition.transport;
    const auto retour = qScopeGuard([avant = t] {
      RazClientAcquisition();
      ClientAcquisition.transport = avant;
    });
    t.repond = [](const std::string&) { return false; };
    t.demarre = [&demarres](const std::string& programme, const std::string& dossier) {
      demarres.emplace_back(programme, dossier);
      return true;
    };
    t.minuterie = [](int) {};
    auto* nouveau = fenetre_->findChild<QMenu*>("FileNewItem");
    QVERIFY(nouveau);
    emit nouveau->aboutToShow();
    QAction* separateur = nullptr;
    for (QAction* a : nouveau->actions())
      if (a->objectName() == "AcqSeparator") separateur = a;
    QVERIFY(separateur && separateur->isVisible());
    QCOMPARE(fenetre_->action("AcqItem1")->text(), QString("Oscillo"));
    QCOMPARE(fenetre_->action("AcqItem2")->text(), QString("pendule"));
    QVERIFY(fenetre_->action("AcqItem2")->isVisible() && fenetre_->action("AcqItem2")->isEnabled());
    for (int i = 3; i <= 13; ++i) QVERIFY(!fenetre_->action(QString("AcqItem%1").arg(i))->isVisible());
    const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
    fenetre_->action("AcqItem2")->trigger();
    QCOMPARE(ProgrammeAcquisition, programmes[1].toStdString());
    QCOMPARE(demarres.size(), std::size_t(1));
    QCOMPARE(demarres[0].first, programmes[1].toStdString());
    QCOMPARE(demarres[0].second, chemin("acq").toStdString());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), questions);
    // A list emptied in the options: no item left at the next opening.
    ListeAcquisition.clear();
    emit nouveau->aboutToShow();
    QVERIFY(!separateur->isVisible() && !fenetre_->action("AcqItem1")->isVisible());
  }

  // "à &propos" shows the addresses of the settings ([Aide], as "Site
  // auteur" and "Liste Korvanel") and none of its own.
  // A text table naming a program (File > Open, Fusionner, "Coller
  // document", "Coller page") never adds it to the user's list: "Nouveau"
  // does not offer it, and it starts only once the user, shown its path,
  // said yes.
  void tableauNommantUnProgrammeNEstPasListe() {
    const QString prog = chemin("ACQTAB.EXE");
    {
      QFile f(prog);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray table = prog.toUtf8() + "\nt\tx\n0\t1\n1\t2\n";
    {
      QFile f(chemin("tableau.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(table);
    }
    std::vector<std::string> demarres;
    TtransportAcquisition& t = ClientAcquisition.transport;
    const auto retour = qScopeGuard([avant = t] {
      RazClientAcquisition();
      ClientAcquisition.transport = avant;
    });
    t.repond = [](const std::string&) { return false; };
    t.demarre = [&demarres](const std::string& programme, const std::string&) {
      demarres.push_back(programme);
      return true;
    };
    t.minuterie = [](int) {};
    QVERIFY(fenetre_->commandes().LitFichier(chemin("tableau.txt").toStdString(), true));
    QCOMPARE(pages[1]->nmes(), 2);
    fenetre_->commandes().AjouteFichiers({chemin("tableau.txt").toStdString()});
    QCOMPARE(NbrePages, 2);
    journalHooks().pressePapier = table.toStdString();
    fenetre_->action("CollerPageItem")->trigger();
    QCOMPARE(NbrePages, 3);
    ModifFichier = false;
    fenetre_->action("FileNewClipItem2")->trigger();
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 2);
    QVERIFY(ListeAcquisition.empty());
    auto* nouveau = fenetre_->findChild<QMenu*>("FileNewItem");
    QVERIFY(nouveau);
    emit nouveau->aboutToShow();
    QVERIFY(!fenetre_->action("AcqItem1")->isVisible());
    // The program named is only proposed: the question, with its path.
    QCOMPARE(ProgrammeAcquisition, prog.toStdString());
    journalHooks().reponseConfirmation = false;
    FocusAcquisition();
    QVERIFY(demarres.empty());
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::confirmation).find(prog.toStdString()) !=
            std::string::npos);
  }

  // "Coller page" of a text that holds no table says why, and leaves the
  // document as it was.
  void collerPageIllisibleDitPourquoi() {
    ouvre();
    ModifFichier = false;
    journalHooks().pressePapier = "\x01\x02 n'importe quoi ###\nqwerty azerty\n";
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    fenetre_->action("CollerPageItem")->trigger();
    QCOMPARE(NbrePages, 2);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("Aucune ligne de valeurs : ce texte n'est pas un tableau"));
    QVERIFY(!ModifFichier);
  }

  void aProposAdressesDesReglages() {
    std::vector<QUrl> ouvertes;
    const auto retour = qScopeGuard([avant = ouvreAdresseWeb] { ouvreAdresseWeb = avant; });
    ouvreAdresseWeb = [&ouvertes](const QUrl& u) {
      ouvertes.push_back(u);
      return true;
    };
    struct Cas {
      std::string site, liste;
    };
    const Cas cas[] = {{"", ""}, {"https://exemple.test/physique/", "https://exemple.test/liste"}};
    for (const Cas& c : cas) {
      reglages.adresseSite = c.site;
      reglages.adresseListe = c.liste;
      QStringList textes;
      bool versionVisible = true;
      plusTard([&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
          if (l->isVisibleTo(w)) textes << l->text();
        auto* version = w->findChild<QPushButton*>("VersionBtn");
        QVERIFY(version);
        versionVisible = version->isVisibleTo(w);
        if (versionVisible) version->click();
        static_cast<QDialog*>(w)->accept();
      });
      QAction* a = fenetre_->action("AboutItem");
      QVERIFY(a && a->isEnabled());
      a->trigger();
      const QString tout = textes.join('\n');
      QCOMPARE(versionVisible, !c.site.empty());
      if (c.site.empty()) {
        QVERIFY2(!tout.contains("http") && !tout.contains('@') && !tout.contains("www"), qPrintable(tout));
        QVERIFY(ouvertes.empty());
      } else {
        QVERIFY(textes.contains(QString::fromStdString(c.site)));
        QVERIFY(textes.contains(QString::fromStdString(c.liste)));
        QCOMPARE(ouvertes.size(), std::size_t(1));
        QCOMPARE(ouvertes[0].toString(), QString("https://exemple.test/physique/miseajour2008.html"));
      }
    }
  }

  // A click on a universal constant of the palette puts its comment and its
  // definition above the sheet's first line, wherever the caret stands,
  // and the sheet compiles.
  void constanteUniverselleEnTete() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    QVERIFY(FValeurs);
    FValeurs->ActiveOnglet(Tonglet::expressions);
    FValeurs->setMemo({"w=sin(2*pi*x)"});
    FValeurs->MajBtnClick();
    FValeurs->memo()->setFocus();
    FValeurs->memo()->moveCursor(QTextCursor::End);
    auto* palette = FValeurs->findChild<QTabWidget*>("GrandeursPC");
    auto* liste = FValeurs->findChild<QListWidget*>("ListConstanteUniv");
    QVERIFY(palette && liste);
    palette->setCurrentWidget(liste);
    QCoreApplication::processEvents();
    QVERIFY(liste->count() > 0 && !constantesUniv.empty());
    const TconstanteUniv g = constantesUniv[0];
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(0)).center());
    QCOMPARE(FValeurs->Memo(), (std::vector<std::string>{"'" + g.hint, g.valeur, "w=sin(2*pi*x)"}));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
    QVERIFY(IndexNom(g.valeur.substr(0, g.valeur.find('='))) != GrandeurInconnue);
    QVERIFY(IndexNom("w") != GrandeurInconnue);
  }

  // The sheet's own popup menu, in its order; "Mise à jour" compiles.
  void menuDeLaFeuille() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    FValeurs->ActiveOnglet(Tonglet::expressions);
    FValeurs->setMemo({"w=3*x"});
    QStringList vus;
    plusTardMenu([&vus](QMenu* m) {
      for (QAction* a : m->actions()) vus << a->text();
      QVERIFY(m->actions().value(6) && m->actions()[6]->isEnabled());
      m->actions()[0]->trigger();
      m->close();
    });
    QTextEdit* memo = FValeurs->memo();
    emit memo->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(vus, (QStringList{"Mise à jour", "Créer grandeur", "Copier", "Coller", "Importer traitements",
                               "Rà&Z", "Phase"}));
    QVERIFY(IndexNom("w") != GrandeurInconnue);
  }

  // "&Nouvelle" of the Pages menu: its first item names what it does for
  // the document's origin; "&Presse-papiers" shows only for a document
  // pasted from the clipboard.
  void nouvellePageSelonLOrigine() {
    ouvre();
    auto* pagesMenu = fenetre_->findChild<QMenu*>("MenuPage");
    QVERIFY(pagesMenu);
    struct Cas {
      std::uint8_t mode;
      const char* texte;
      bool pressePapiers;
    };
    for (const Cas& c : {Cas{0, "Créer page vierge", false}, Cas{acqFichier, "Fusionner", false},
                         Cas{acqPressePapier, "Créer page vierge", true}, Cas{acqSimulation, "Créer page simulée", false},
                         Cas{acqSon, "Son", false}}) {
      ModeAcquisition = c.mode;
      emit pagesMenu->aboutToShow();
      QCOMPARE(fenetre_->action("PageNewItem")->text(), QString::fromUtf8(c.texte));
      QVERIFY(fenetre_->action("PageNewItem")->isVisible());
      QCOMPARE(fenetre_->action("PageClipItem")->isVisible(), c.pressePapiers);
    }
    ModeAcquisition = 12;
    emit pagesMenu->aboutToShow();
    QVERIFY(!fenetre_->action("PageNewItem")->isVisible());
  }

  // "Supprimer y et ces lignes ?" answered Yes, then Edition > Annuler: y
  // comes back with the lines that used it, compiled again.
  void annulerSuppressionRendLesLignes() {
    ouvre();
    fenetre_->GrandeursOpen(true);
    FValeurs->setMemo({"'calculs", "z=2*x+y", "k=m*2"});
    FValeurs->MajBtnClick();
    QVERIFY(IndexNom("z") != GrandeurInconnue);
    journalHooks().reponseConfirmation = true;
    FValeurs->ActiveOnglet(Tonglet::tableau);
    FValeurs->TraceGrid();
    const int colonneY = IndexNom("y");
    QVERIFY(colonneY != GrandeurInconnue);
    int vue = -1;
    for (int c = 0; c < FValeurs->grilleVariab()->model()->columnCount(); ++c)
      if (FValeurs->grilleVariab()->model()->headerData(c, Qt::Horizontal).toString().startsWith("y")) vue = c;
    QVERIFY(vue >= 0);
    FValeurs->grilleVariab()->setCurrentIndex(FValeurs->grilleVariab()->model()->index(0, vue));
    plusTard<QDialog>([](QDialog* d) {
      d->accept();
    });
    FValeurs->DeleteBtnClick();
    QCOMPARE(IndexNom("y"), GrandeurInconnue);
    QCOMPARE(FValeurs->Memo(), (std::vector<std::string>{"'calculs", "k=m*2"}));
    fenetre_->MenuEditionClick();
    QAction* restaurer = fenetre_->action("RestaurerItem");
    QVERIFY(restaurer->isVisible());
    restaurer->trigger();
    QVERIFY(IndexNom("y") != GrandeurInconnue);
    QCOMPARE(FValeurs->Memo(), (std::vector<std::string>{"'calculs", "z=2*x+y", "k=m*2"}));
    QVERIFY(IndexNom("z") != GrandeurInconnue);
  }

  // The data window's "Python" tab without an interpreter: two error boxes,
  // then the "Expressions" tab again.
  void ongletPythonSansPython() {
    const auto retour = qScopeGuard([avant = fabriqueMoteurPython()] { fabriqueMoteurPython() = avant; });
    fabriqueMoteurPython() = nullptr;
    ouvre();
    fenetre_->GrandeursOpen(true);
    QVERIFY(FValeurs);
    QTabWidget* t = FValeurs->feuillets();
    int python = -1;
    for (int i = 0; i < t->count(); ++i)
      if (t->tabText(i) == "Python") python = i;
    QVERIFY(python >= 0);
    journalHooks().entrees.clear();
    t->setCurrentIndex(python);
    std::vector<std::string> erreurs;
    for (const TJournalHooks::Entree& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur) erreurs.push_back(e.texte);
    QCOMPARE(erreurs, (std::vector<std::string>{messagePythonAbsent, messageDistributionPython}));
    QCOMPARE(t->tabText(t->currentIndex()), QString("Expressions"));
    QCOMPARE(FValeurs->coeur().onglet, Tonglet::expressions);
  }
};

QTEST_MAIN(TestCommandesMenus)
#include "test_commandesmenus.moc"
