// The main window offscreen: a document made by the test opened, saved,
// reopened, merged; menus following the state; the relay's order; the save
// question on close; Greek keys; an exception in a handler.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

#include "graph/ui/actionsgraphe.h"
#include "cheminsessai.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "modelling/etatmodele.h"
#include "modelling/optionsmodele.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/instanceunique.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "shell/disposition.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreenfant.h"
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/aide_principale.h"
#include "exports/ui/ongletpython.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/ui/affectenomdlg.h"
#include "docfiles/ui/pressepapierriche.h"
#include "document/repertoire.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#ifdef KORVANEL_AVEC_PYTHON
#include "exports/python/moteurpython.h"
#endif

namespace {

// A child window that records the codes it receives.
class Tenregistreur : public QWidget, public TrecepteurMaj {
public:
  Tenregistreur(QString n, std::vector<QString>* journal, bool donnees = false)
      : nom(std::move(n)), journal_(journal), donnees_(donnees) {}
  void WMKorMaj(const TWMKorMessage& m) override {
    journal_->push_back(nom + ":" + QString::number(m.TypeMaJ));
    if (leve) throw std::runtime_error("Erreur dans la fenêtre");
  }
  bool estFenetreDonnees() const override { return donnees_; }
  QString nom;
  bool leve = false;

private:
  std::vector<QString>* journal_;
  bool donnees_;
};

void clique(QWidget* boite, const QString& bouton) {
  auto* b = boite->findChild<QPushButton*>(bouton);
  QVERIFY(b);
  b->click();
}

}  // namespace

class TestFenetrePrincipale : public QObject {
  Q_OBJECT
private:
  QTemporaryDir dossier_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  std::unique_ptr<TFKorvanelMain> fenetre_;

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
    NoteHooksParDefaut();
    InstalleHooksQt();
    QFile::remove(chemin("mesures.kw3"));
    QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/mesures.kw3", chemin("mesures.kw3"));
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void hooksInstalles() {
    // The exchange module's dialogs, the rich clipboard and the acquisition
    // client count among the services a start needs.
    const QString manque = HooksManquants();
    for (const char* n : {"dialogueNomsColonnes", "dialogueAjoutPage", "dialogueSelectionColonnes",
                          "ecritPressePapierRiche", "transport.envoie", "transport.minuterie"})
      QVERIFY2(manque.contains(n), n);
    QVERIFY(!manque.contains("afficheErreur"));
    InstalleDialoguesEchangeQt();
    InstallePressePapierRiche();
    QVERIFY(HooksManquants().contains("transport.repond"));
    InstalleClientAcquisitionQt();
    QCOMPARE(HooksManquants(), QString());
  }

  void traductionsFrancaisesDeQt() {
    QVERIFY(ChargeTraductionsQt());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
    QFileDialog d(fenetre_.get());
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    auto* annuler = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    QVERIFY(annuler);
    QCOMPARE(annuler->text(), QString("Annuler"));
  }

  void reglagesLusAuDemarrage() {
    // Radian axes in fractions of pi by default; the second curve is blue.
    QVERIFY(GraduationPi);
    QCOMPARE(CouleurCourbe(2), clBlue);
  }

  void ouvertureMontreLeGraphe() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QMdiSubWindow* active = fenetre_->mdi()->activeSubWindow();
    QVERIFY(active);
    QVERIFY(qobject_cast<TFgrapheVariab*>(active->widget()));
    QVERIFY(active->isVisible());
    // Wholly within the area, nothing of the graph cut off.
    QVERIFY(QRect(QPoint(0, 0), fenetre_->mdi()->viewport()->size()).contains(active->geometry()));
    // The data window is there too, behind it.
    QVERIFY(FValeurs && FValeurs->isVisible());
  }

  // A document with a fitted model opened before the graph window exists
  // (a file named on the command line): the window is made first and reads
  // its own settings, so the model is fitted again and drawn.
  void documentModeliseOuvertSansFenetreGraphe() {
    const QString nom = chemin("modeleajuste.kw3");
    QFile::remove(nom);
    QVERIFY(QFile::copy(QString(KORVANEL_TEST_DATA) + "/docfiles/modeleajuste.kw3", nom));
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      QVERIFY(!qobject_cast<TFgrapheVariab*>(s->widget()));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QVERIFY(!dynamic_cast<TgrapheVariabSansFenetre*>(fenetresDocument.grapheVariab));
    QTRY_VERIFY(pages[1] && pages[1]->ParamAjustes);
    QVERIFY(pages[1]->ModeleCalcule);
    QCOMPARE(TexteModele.items(), std::vector<std::string>{"x=a*t^2+b*t+c"});
    // Fitted again to draw it, the document is still as it was read: closing
    // it asks nothing.
    QVERIFY(!ModifFichier);
  }

  void navigationDesPages() {
    std::vector<QString> journal;
    fenetre_->AjouteEnfant(new Tenregistreur("A", &journal));
    QAction* suivante = fenetre_->action("PageSuivItem");
    QAction* precedente = fenetre_->action("PagePrecItem");
    QVERIFY(!suivante->isEnabled());
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pageCourante, 1);
    QVERIFY(suivante->isEnabled() && precedente->isEnabled());
    QCOMPARE(suivante->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(precedente->shortcut(), QKeySequence(Qt::Key_F7));
    QVERIFY(!fenetre_->action("PageDebutBtn")->isEnabled());
    QVERIFY(fenetre_->action("PageFinBtn")->isEnabled());
    auto* numero = fenetre_->findChild<QLabel*>("PanelNumPage");
    QCOMPARE(numero->text(), QString("1/2"));
    journal.clear();
    suivante->trigger();
    QCOMPARE(pageCourante, 2);
    // The windows leave the former page, then take the new one.
    const std::vector<QString> attendu = {"A:29", "A:4"};
    QCOMPARE(journal, attendu);
    QCOMPARE(numero->text(), QString("2/2"));
    QVERIFY(fenetre_->action("PageDebutBtn")->isEnabled());
    QVERIFY(!fenetre_->action("PageFinBtn")->isEnabled());
    suivante->trigger();  // after the last page: page 1
    QCOMPARE(pageCourante, 1);
    precedente->trigger();  // before page 1: the last page
    QCOMPARE(pageCourante, 2);
    fenetre_->action("PageDebutBtn")->trigger();
    QCOMPARE(pageCourante, 1);
    fenetre_->action("PageFinBtn")->trigger();
    QCOMPARE(pageCourante, 2);
    fenetre_->action("PagePrecBtn")->trigger();
    fenetre_->action("PageSuivBtn")->trigger();
    QCOMPARE(pageCourante, 2);
    // The keys.
    QApplication::setActiveWindow(fenetre_.get());
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    QTest::keyClick(fenetre_.get(), Qt::Key_F8);
    QCOMPARE(pageCourante, 1);
    QTest::keyClick(fenetre_.get(), Qt::Key_F7);
    QCOMPARE(pageCourante, 2);
    // The page bar holds its buttons.
    auto* barre = fenetre_->findChild<QToolBar*>("PanelPage");
    for (const char* n : {"PageDebutBtn", "PagePrecBtn", "PageFinBtn", "PageSuivBtn"})
      QVERIFY2(barre->actions().contains(fenetre_->action(n)), n);
  }

  void menuEtBoutonUneSeuleAction() {
    // Each tool button is its menu item's action: same command, same state.
    struct Cas {
      const char *item, *bouton, *barre, *texteMenu, *texteBouton;
    };
    const Cas cas[] = {
        {"GrandeursItem", "GrandeursBtn", "PanelStatut", "&Grandeurs", "Grandeurs"},
        {"GrapheItem", "GrapheBtn", "PanelStatut", "graphe &Variables", "Graphe"},
        {"FourierItem", "FourierBtn", "PanelStatut", "&Fourier", "Fourier"},
        {"StatistiqueItem", "StatistiqueBtn", "PanelStatut", "&Statistique", "Statistique"},
        {"GrapheConstItem", "GrapheConstBtn", "PanelStatut", "graphe &Paramètres", "Graphe param."},
        {"FileSaveItem", "EnregistreBtn", "PanelStatut", "&Enregistrer", "Enregistrer"},
        {"FileOpenItem", "OpenFileBtn", "PanelStatut", "&Ouvrir", "Ouvrir"},
        {"PageSuivItem", "PageSuivBtn", "PanelPage", "Suivante", "Page suivante F8"},
        {"PagePrecItem", "PagePrecBtn", "PanelPage", "Précédente", "Page précédente F7"},
    };
    const auto boutonDe = [this](const Cas& c) {
      auto* barre = fenetre_->findChild<QToolBar*>(c.barre);
      return barre ? qobject_cast<QToolButton*>(barre->widgetForAction(fenetre_->action(c.item))) : nullptr;
    };
    for (const Cas& c : cas) {
      QAction* a = fenetre_->action(c.item);
      QVERIFY2(a, c.item);
      QCOMPARE(fenetre_->action(c.bouton), a);
      QToolButton* b = boutonDe(c);
      QVERIFY2(b && b->defaultAction() == a, c.bouton);
      bool dansUnMenu = false;
      for (QObject* o : a->associatedObjects()) dansUnMenu = dansUnMenu || qobject_cast<QMenu*>(o);
      QVERIFY2(dansUnMenu, c.item);
      QCOMPARE(a->text(), QString(c.texteMenu));
      QCOMPARE(b->toolTip(), QString(c.texteBouton));
      QCOMPARE(b->isEnabled(), a->isEnabled());
    }
    QVERIFY(!fenetre_->action("Inconnue"));
    // Following the document: the item and its button together.
    const Cas& enregistrer = cas[5];
    QVERIFY(!fenetre_->action("FileSaveItem")->isEnabled() && !boutonDe(enregistrer)->isEnabled());
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    for (const Cas& c : {cas[0], cas[1], cas[5], cas[7], cas[8]}) {
      QVERIFY2(fenetre_->action(c.item)->isEnabled(), c.item);
      QVERIFY2(boutonDe(c)->isEnabled(), c.bouton);
    }
    // One press of the button is one run of the command.
    QSignalSpy suivante(fenetre_->action("PageSuivItem"), &QAction::triggered);
    QCOMPARE(pageCourante, 1);
    boutonDe(cas[7])->click();
    QCOMPARE(suivante.count(), 1);
    QCOMPARE(pageCourante, 2);
  }

  void enregistrerSousEnTableau() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QStringList filtres;
    bool choixColonnes = false;
    InstalleDialoguesEchangeQt();
    plusTard<QFileDialog>([&](QFileDialog* d) {
      filtres = d->nameFilters();
      d->selectNameFilter("OpenOffice, CSV (*.csv)");
      d->setDirectory(dossier_.path());
      QCoreApplication::processEvents();
      // The name typed by the user, after the filter's own renaming.
      auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(nom);
      nom->setText("essai.csv");
      // Then the choice of the exported quantities.
      plusTard([&](QWidget* c) {
        choixColonnes = c->findChild<QListWidget*>() != nullptr;
        static_cast<QDialog*>(c)->accept();
      });
      static_cast<QDialog*>(d)->accept();
    });
    fenetre_->action("FileSaveAsItem")->trigger();
    const QStringList attendus = {"Korvanel (*.kw3)", "Texte avec tabulation (*.txt)", "OpenOffice, CSV (*.csv)",
                                  "Korvanel XML (*.kxml)", "Python (*.py)"};
    QCOMPARE(filtres, attendus);
    QVERIFY(choixColonnes);
    QVERIFY(QFile::exists(chemin("essai.csv")));
    QVERIFY(!QFile::exists(chemin("essai.kw3")));
    QFile f(chemin("essai.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readLine().startsWith("x"));
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
  }

  // Save As offers the same list of types at every use, opened on the
  // document's own type, and the list drops down with its entries in the
  // same place whichever type is selected: a .kxml document saved, then a
  // .kw3 opened (before, the last type chosen was offered, and the list
  // opened over its box with the selected entry under the mouse).
  void typesDEnregistrementStables() {
    struct Vue {
      QStringList filtres;
      QString choisi;
      QPoint premier;  // the first entry of the opened list, from its box
    };
    auto regarde = [this]() {
      Vue v;
      plusTard<QFileDialog>([&v](QFileDialog* d) {
        const auto ferme = qScopeGuard([d] { if (d->isVisible()) d->reject(); });  // a failed check too
        v.filtres = d->nameFilters();
        v.choisi = d->selectedNameFilter();
        auto* types = d->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        QCOMPARE(types->currentText(), v.choisi);
        types->showPopup();
        QAbstractItemView* liste = types->view();
        QTRY_VERIFY(liste->isVisible());
        v.premier = liste->viewport()->mapToGlobal(liste->visualRect(liste->model()->index(0, 0)).topLeft()) -
                    types->mapToGlobal(QPoint(0, 0));
        types->hidePopup();
      });
      fenetre_->action("FileSaveAsItem")->trigger();
      return v;
    };
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "copie.kxml"));
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("copie.kxml"));
    const Vue xml = regarde();
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    const Vue kw3 = regarde();
    const QStringList attendus = {"Korvanel (*.kw3)", "Texte avec tabulation (*.txt)", "OpenOffice, CSV (*.csv)",
                                  "Korvanel XML (*.kxml)", "Python (*.py)"};
    QCOMPARE(xml.filtres, attendus);
    QCOMPARE(kw3.filtres, attendus);
    QCOMPARE(xml.choisi, QString("Korvanel XML (*.kxml)"));
    QCOMPARE(kw3.choisi, QString("Korvanel (*.kw3)"));
    QCOMPARE(xml.premier, kw3.premier);
  }

  // File > Open and Fusionner: the type list shown is the filters' own,
  // the program's documents under their name "Korvanel Windows" (first, or
  // after the merge's every-kind entry), and
  // the title is the dialog's, not the main window's caption.
  void dialoguesOuvrirTextes() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    for (const char* commande : {"FileOpenItem", "FileAddItem"}) {
      QString titre;
      QStringList filtres;
      plusTard<QFileDialog>([&](QFileDialog* d) {
        const auto ferme = qScopeGuard([d] { if (d->isVisible()) d->reject(); });  // a failed check too
        titre = d->windowTitle();
        filtres = d->nameFilters();
        if (auto* types = d->findChild<QComboBox*>("fileTypeCombo"))
          for (int i = 0; i < types->count(); ++i) QCOMPARE(types->itemText(i), filtres.value(i));
      });
      fenetre_->action(commande)->trigger();
      QVERIFY2(!filtres.isEmpty(), commande);
      QVERIFY2(!titre.contains("["), qPrintable(titre));
      // The merge lists first the kind that takes a name of every kind it
      // reads, then the documents.
      const bool fusion = std::string(commande) == "FileAddItem";
      if (fusion) QVERIFY2(filtres.first().startsWith("Fichiers fusionnables ("), qPrintable(filtres.first()));
      QCOMPARE(filtres.value(fusion ? 1 : 0), QString("Korvanel Windows (*.kw3 *.kxml *.KW3 *.KXML)"));
    }
  }

  // A recent entry whose file was removed: the message names the file, not
  // the menu item with its "&N " accelerator, and the entry leaves the menu.
  void recentDisparuNommeParSonFichier() {
    for (const char* nom : {"Korvanel-3.kw3", "autre.kw3"}) {
      QFile::remove(chemin(nom));
      QVERIFY(QFile::copy(chemin("mesures.kw3"), chemin(nom)));
      QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    }
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    for (const char* nom : {"Korvanel-3.kw3", "autre.kw3"}) {
      QVERIFY(QFile::remove(chemin(nom)));
      QAction* entree = nullptr;
      for (int k = 0; k < 6; ++k) {
        auto* a = fenetre_->findChild<QAction*>(QString("MRUitem%1").arg(k));
        if (a && a->isVisible() && a->statusTip() == chemin(nom)) entree = a;
      }
      QVERIFY2(entree, nom);
      QVERIFY2(entree->text().startsWith('&'), qPrintable(entree->text()));
      QString message;
      plusTard<QMessageBox>([&message](QMessageBox* boite) {
        message = boite->text();
        boite->accept();
      });
      entree->trigger();
      QCOMPARE(message, chemin(nom) + " n'existe plus");
      QVERIFY(!message.contains('&'));
      for (int k = 0; k < 6; ++k) {
        auto* a = fenetre_->findChild<QAction*>(QString("MRUitem%1").arg(k));
        QVERIFY(!a || !a->isVisible() || a->statusTip() != chemin(nom));
      }
    }
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
  }

  void documentDuPressePapiers() {
    QAction* nouveau = fenetre_->action("FileNewClipItem");
    QAction* coller = fenetre_->action("FileNewClipItem2");
    QCOMPARE(nouveau->text(), QString("Presse-Papiers"));
    QCOMPARE(coller->text(), QString("Coller document"));
    QVERIFY(nouveau->isEnabled() && coller->isEnabled());
    // An empty clipboard: the message, the document untouched.
    QGuiApplication::clipboard()->setText(QString());
    QString message;
    plusTard<QMessageBox>([&message](QMessageBox* boite) {
      message = boite->text();
      boite->accept();
    });
    coller->trigger();
    QCOMPARE(message, QString("Le presse-papiers ne contient pas de tableau"));
    QCOMPARE(NbrePages, 0);
    QGuiApplication::clipboard()->setText("t\tx\ns\tm\n0\t1\n1\t3\n2\t5\n");
    nouveau->trigger();
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 3);
    QVERIFY(IndexNom("x") != GrandeurInconnue);
    QVERIFY(ModifFichier);
    QVERIFY(nomFichierDocument.empty());
    QVERIFY(fenetre_->action("FileSaveItem")->isEnabled());
    QMdiSubWindow* active = fenetre_->mdi()->activeSubWindow();
    QVERIFY(active && qobject_cast<TFgrapheVariab*>(active->widget()));
  }

  // A single column copied from a class sheet is a table: its name and unit
  // over decimal commas make one quantity, by Coller document and by Coller
  // page alike, with no message and no question.
  void colonneSeuleDuPressePapiers() {
    const struct {
      const char *texte, *nom, *unite;
      std::vector<double> valeurs;
    } cas[] = {
        {"T (s)\r\n1,2\r\n1,3\r\n1,1\r\n1,25\r\n1,2\r\n", "T", "s", {1.2, 1.3, 1.1, 1.25, 1.2}},
        {"m (g)\n0,5\n1,0\n1,5\n2,0\n", "m", "g", {0.5, 1, 1.5, 2}},
        {"m (g)\n0,5\n", "m", "g", {0.5}},
        {"Masses\nm (g)\n0,5\n1,25\n", "m", "g", {0.5, 1.25}},
    };
    for (const auto& c : cas)
      for (const char* commande : {"FileNewClipItem2", "CollerPageItem"}) {
        const QString quoi = QString(commande) + " : " + c.texte;
        ModifFichier = false;
        QGuiApplication::clipboard()->setText(c.texte);
        // Messages and questions noted instead of shown.
        QStringList messages;
        const THooksKorvanel gardes = hooks();
        hooks().afficheErreur = [&messages](const std::string& m, int) { messages << QString::fromStdString(m); };
        hooks().confirmation = [&messages](const std::string& m, int) {
          messages << QString::fromStdString(m);
          return true;
        };
        const int avant = NbrePages;
        fenetre_->action(commande)->trigger();
        QCoreApplication::processEvents();
        hooks() = gardes;
        QVERIFY2(messages.isEmpty(), qPrintable(quoi + " : " + messages.join(" / ")));
        QCOMPARE(NbrePages, std::string(commande) == "CollerPageItem" ? avant + 1 : 1);
        const int q = IndexNom(c.nom);
        QVERIFY2(q != GrandeurInconnue, qPrintable(quoi));
        QCOMPARE(QString::fromStdString(grandeurs[q]->nomUnite()), QString(c.unite));
        QCOMPARE(NbreVariabExp, 1);
        const Tpage& p = *pages[NbrePages];
        QCOMPARE(p.nmes(), static_cast<int>(c.valeurs.size()));
        for (std::size_t i = 0; i < c.valeurs.size(); ++i) QCOMPARE(p.ValeurVar[q][i], c.valeurs[i]);
      }
  }



  void ouvreUnDocumentEtSuitLEtat() {
    QVERIFY(!fenetre_->action("FileSaveItem")->isEnabled());
    QVERIFY(fenetre_->action("FileOpenItem")->isEnabled());
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("mesures.kw3") + "]"));
    QVERIFY(fenetre_->action("FileSaveItem")->isEnabled());
    QVERIFY(fenetre_->action("FileAddItem")->isEnabled());
    // Printing and the exports follow the document.
    QVERIFY(fenetre_->action("FilePrintItem")->isEnabled());
    QVERIFY(fenetre_->action("ExporterLatexItem")->isEnabled());
    QVERIFY(fenetre_->action("OptionsItem")->isEnabled());
    // Every acquisition window of "Nouveau" is there.
    for (const char* n : {"ImageItem", "VideoItem", "SonItem", "CourbesItem", "NumerisationItem", "ArduinoItem",
                          "ArduinoItem1", "OscilloArduinoItem"})
      QVERIFY2(fenetre_->action(n)->isEnabled(), n);
    // "&Acquisition" shows only for a document that came from an acquisition
    // window, named after it.
    QVERIFY(!fenetre_->action("AcquisitionItem")->isVisible());
    const auto modeAvant = ModeAcquisition;
    ModeAcquisition = acqSon;
    fenetre_->UpdateMenuItems();
    QVERIFY(fenetre_->action("AcquisitionItem")->isVisible());
    QVERIFY(fenetre_->action("AcquisitionItem")->isEnabled());
    QCOMPARE(fenetre_->action("AcquisitionItem")->text(), QString("&Son"));
    ModeAcquisition = modeAvant;
    fenetre_->UpdateMenuItems();
    auto* mru = fenetre_->findChild<QAction*>("MRUitem0");
    QVERIFY(mru && mru->isVisible());
    QCOMPARE(mru->text(), QString("&1 mesures.kw3"));
    QCOMPARE(mru->statusTip(), chemin("mesures.kw3"));
  }

  void etatDuDocumentSuiviParLaFenetre() {
    // The title marks a document holding changes not saved; the controls that
    // show the arrangement, the acquisition mode and the uncertainty display
    // follow a flag whichever window sets it.
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    const QString titre = "Korvanel Windows [" + chemin("mesures.kw3") + "]";
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, titre));
    auto* commentaire = fenetre_->findChild<QLineEdit*>("CommentaireEdit");
    QVERIFY(commentaire);
    QTest::keyClicks(commentaire, "essai");
    QVERIFY(ModifFichier);
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, titre + " *"));
    QVERIFY(fenetre_->action("FileSaveItem")->isEnabled());

    FixeDispositionFenetres(dispositionVerticale);
    QVERIFY(fenetre_->action("MosaiqueVItem")->isChecked());
    QVERIFY(!fenetre_->action("CascadeItem")->isChecked());
    FixeDispositionFenetres(dispositionCascade);
    QVERIFY(fenetre_->action("CascadeItem")->isChecked());
    QVERIFY(!fenetre_->action("MosaiqueVItem")->isChecked());

    QVERIFY(!fenetre_->action("AcquisitionItem")->isVisible());
    FixeModeAcquisition(acqSon);
    QVERIFY(fenetre_->action("AcquisitionItem")->isVisible());
    QCOMPARE(fenetre_->action("AcquisitionItem")->text(), QString("&Son"));

    // The uncertainty and chi-square flags: one action each, the main
    // window's, the same in the graph window's tool bar and menus, checked
    // as the flag goes whoever sets it.
    auto* graphe = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(graphe);
    const TactionsDocument& doc = fenetre_->actionsDocument();
    QCOMPARE(doc.incertitudes->parent(), static_cast<QObject*>(fenetre_.get()));
    QCOMPARE(graphe->actionsDocument().incertitudes, doc.incertitudes);
    QCOMPARE(graphe->actionsDocument().chi2, doc.chi2);
    auto* bouton = graphe->findChild<QToolButton*>("IncertBtn");
    auto* menu = graphe->findChild<QMenu*>("PopupMenuModele");
    QVERIFY(bouton && menu);
    QCOMPARE(bouton->defaultAction(), doc.incertitudes);
    // The panel's menu reaches the uncertainty flag through its own caption.
    const auto dansLeMenu = [menu](const char* nom) {
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(nom)) return true;
      return false;
    };
    QVERIFY(dansLeMenu("AffIncertModele") && menu->actions().contains(doc.chi2));
    const bool traceAvant = TraceIncertitude;
    FixeTraceIncertitude(!traceAvant);
    QCOMPARE(bouton->isChecked(), !traceAvant);
    QCOMPARE(doc.incertitudes->isChecked(), !traceAvant);
    FixeTraceIncertitude(traceAvant);
    QCOMPARE(bouton->isChecked(), traceAvant);
    const bool chi2Avant = AvecChi2;
    FixeAvecChi2(!chi2Avant);
    QCOMPARE(doc.chi2->isChecked(), !chi2Avant);
    FixeAvecChi2(chi2Avant);
    QCOMPARE(doc.chi2->isChecked(), chi2Avant);
    // Through the model menu's item: the flag follows.
    doc.chi2->trigger();
    QCOMPARE(AvecChi2, !chi2Avant);
    doc.chi2->trigger();
    QCOMPARE(AvecChi2, chi2Avant);
    FixeModeAcquisition(acqFichier);

    // Saved: the mark goes.
    fenetre_->action("FileSaveItem")->trigger();
    QVERIFY(!ModifFichier);
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, titre));
    QVERIFY(!fenetre_->action("AcquisitionItem")->isVisible());
  }

  void enregistreRouvreFusionne() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    const int pagesLues = NbrePages;
    QVERIFY(fenetre_->commandes().SauveSous(chemin("copie.kw3").toStdString(), 1));
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("copie.kw3") + "]"));
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    fenetre_->commandes().AjouteFichiers({chemin("copie.kw3").toStdString()});
    QCOMPARE(NbrePages, 2 * pagesLues);
    QVERIFY(ModifFichier);
    ModifFichier = false;
    fenetre_->commandes().ImporteTraitements(chemin("copie.kw3").toStdString());
    QCOMPARE(NbrePages, 2 * pagesLues);
  }

  // The table's column widths: those of the file shown, a column widened
  // by the user kept through Save As, a fresh start and File > Open; none
  // written as 0 when the table was never shown.
  void largeursDesColonnes() {
    auto colonne = [](const QString& nom) {
      QAbstractItemModel* m = FValeurs->grilleVariab()->model();
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().section('\n', 0, 0).trimmed() == nom) return c;
      return -1;
    };
    // The widths written, by quantity: "x=80 T=60 y=90".
    auto largeursEcrites = [this](const QString& nom) {
      QFile f(chemin(nom));
      [&] { QVERIFY(f.open(QIODevice::ReadOnly)); }();
      const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n");
      QStringList noms, largeurs;
      for (int i = 0; i < l.size(); ++i) {
        if (l[i].endsWith("NOM VAR")) noms = l.mid(i + 1, 3);
        if (l[i].endsWith("LARGEUR VAR")) largeurs = l.mid(i + 1, 3);
      }
      QStringList r;
      for (const char* n : {"x", "T", "y"}) r << QString(n) + "=" + largeurs.value(static_cast<int>(noms.indexOf(n)));
      return r.join(' ');
    };
    auto tableau = [] {
      QVERIFY(FValeurs);
      FValeurs->ActiveOnglet(Tonglet::tableau);
      FValeurs->TraceGrid();
      QCoreApplication::processEvents();
    };
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    QCOMPARE(NbrePages, 2);
    // Saved at once, the table never shown: the widths of the file.
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "avant.kw3"));
    QCOMPARE(largeursEcrites("avant.kw3"), QString("x=80 T=60 y=90"));
    fenetre_->GrandeursOpen(true);
    tableau();
    const int y = colonne("y");
    QVERIFY(y >= 0);
    QCOMPARE(FValeurs->grilleVariab()->columnWidth(y), 90);
    FValeurs->grilleVariab()->horizontalHeader()->resizeSection(y, 180);
    tableau();
    QCOMPARE(FValeurs->grilleVariab()->columnWidth(y), 180);
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "larges.kw3"));
    QCOMPARE(largeursEcrites("larges.kw3"), QString("x=80 T=60 y=180"));
    cleanup();
    init();
    QVERIFY(OuvreParMenu(*fenetre_, chemin("larges.kw3")));
    fenetre_->GrandeursOpen(true);
    tableau();
    QCOMPARE(FValeurs->grilleVariab()->columnWidth(colonne("y")), 180);
    QCOMPARE(FValeurs->grilleVariab()->columnWidth(colonne("x")), 80);
  }

  // A full disk during the auto-saves the commands make (a page deleted, an
  // analysis window opened; here a file-size limit, SIGXFSZ ignored as the
  // program does): one error box, with the reason, once the command has
  // ended; none for the next failure; an information box once an auto-save
  // works again.
  void sauvegardeAutoEnEchecDiteUneFois() {
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    QCOMPARE(NbrePages, 2);
    const auto signalAvant = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit petite{512, limite.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &petite), 0);
    QStringList boites;
    const auto note = [&boites] {
      plusTard<QMessageBox>([&boites](QMessageBox* b) {
        boites << b->windowTitle() + " | " + b->text();
        b->accept();
      });
    };
    pageCourante = 2;
    plusTard<QMessageBox>([](QMessageBox* question) {
      auto* oui = question->findChild<QPushButton*>("oui");
      QVERIFY2(oui, qPrintable(question->text()));
      oui->click();
    });
    fenetre_->action("PageDelItem")->trigger();
    QCOMPARE(NbrePages, 1);
    // The box comes once the command has ended.
    QCOMPARE(boites.size(), 0);
    note();
    QTRY_COMPARE_WITH_TIMEOUT(boites.size(), 1, 60000);
    const QString attendu = QString("Erreur | ") + messageSauvegardeAutoImpossible + " (taille de fichier limitée) : " +
                            QString::fromStdString(nomFichierAutoSauvegarde) + "\n" +
                            QString::fromUtf8(messageSauvegardeAutoPerdue);
    QCOMPARE(boites.at(0), attendu);
    // Failing again: nothing more is said.
    fenetre_->action("FourierItem")->trigger();
    for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boites.size(), 1);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ::signal(SIGXFSZ, signalAvant);
    // The Fourier window closed and opened again: its opening auto-saves.
    fenetresDocument.FermeAnalyses();
    note();
    fenetre_->action("FourierItem")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(boites.size(), 2, 60000);
    QCOMPARE(boites.at(1), QString("Korvanel | ") + QString::fromUtf8(messageSauvegardeAutoRetablie) +
                               QString::fromStdString(nomFichierAutoSauvegarde));
    // The auto-save holds the document with its page deleted.
    QFile relu(QString::fromStdString(nomFichierAutoSauvegarde));
    QVERIFY(relu.open(QIODevice::ReadOnly));
    QVERIFY(relu.size() > 512);
  }

  // File > Save As through the dialog, as .kw3 and .kxml, under names of
  // 1 to 255 bytes in one-, two- and three-byte characters: each is saved,
  // the very bytes of the same document saved under a short name, and
  // reopens.
  void nomsLongsParEnregistrerSous() {
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    QDir(chemin("longs")).removeRecursively();
    QVERIFY(QDir().mkpath(chemin("longs")));
    // The file's bytes, but for the time of the save that an XML document
    // holds.
    auto contenu = [](const QString& f) {
      QFile x(f);
      if (!x.open(QIODevice::ReadOnly)) return QByteArray("<absent>");
      QByteArray t = x.readAll();
      const auto debut = t.indexOf("<Date>"), fin = t.indexOf("</Date>");
      if (debut >= 0 && fin > debut) t.remove(debut, fin - debut);
      return t;
    };
    for (const QString extension : {".kw3", ".kxml"})
      for (const QString motif : {"a", "é", "€"})
        for (const int taille : {0, 245, 250, 255}) {
          // The same document saved under a short name first.
          QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "court" + extension));
          const QByteArray attendu = contenu(chemin("court" + extension));
          QVERIFY(attendu != "<absent>");
          QVERIFY(QFile::remove(chemin("court" + extension)));
          QString nom = motif;
          if (taille > 0) {
            nom.clear();
            while ((nom + motif + extension).toUtf8().size() <= taille) nom += motif;
            while ((nom + extension).toUtf8().size() < taille) nom += 'a';
          }
          nom += extension;
          const QString trace = extension + " " + QString::number(nom.toUtf8().size()) + " " + motif;
          journalHooks().entrees.clear();
          QVERIFY2(EnregistreSous(*fenetre_, chemin("longs"), nom), qPrintable(trace));
          QVERIFY2(contenu(chemin("longs/") + nom) == attendu, qPrintable(trace));
          QCOMPARE(QDir(chemin("longs")).entryList(QDir::Files | QDir::Hidden), QStringList{nom});
          QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("longs/") + nom);
          QVERIFY(OuvreParMenu(*fenetre_, chemin("longs/") + nom));
          QCOMPARE(NbrePages, 2);
          QVERIFY(QFile::remove(chemin("longs/") + nom));
        }
  }

  // Saved as .kxml, the pages' comments and the Python tab's script come
  // back; so do the quantities the script made, with their values.
  void xmlGardeCommentairesEtPython() {
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.kw3")));
    QCOMPARE(NbrePages, 2);
    auto* edit = fenetre_->findChild<QLineEdit*>("CommentaireEdit");
    QVERIFY(edit);
    for (int p = 1; p <= 2; ++p) {
      while (pageCourante != p) fenetre_->action(pageCourante < p ? "PageSuivItem" : "PagePrecItem")->trigger();
      edit->selectAll();
      QTest::keyClicks(edit, QString("essai page %1").arg(p));
    }
    fenetre_->GrandeursOpen(true);
    auto* python = FValeurs->findChild<TongletPython*>();
    QVERIFY(python);
    const QString script = "import Korvanel as R\nfor i in range(len(R.x)):\n    R.w[i] = 3*R.x[i]\n";
    bool calcule = false;
#ifdef KORVANEL_AVEC_PYTHON
    InstalleMoteurPython();
    FValeurs->feuillets()->setCurrentWidget(python);
    python->source()->setPlainText(script);
    calcule = python->disponible() && python->CalcPythonBtnClick();
#endif
    if (!calcule) python->source()->setPlainText(script);
    std::vector<double> w;
    if (calcule) {
      QVERIFY(IndexNom("w") != GrandeurInconnue);
      for (int p = 1; p <= 2; ++p) w.push_back(pages[p]->ValeurVar[IndexNom("w")][1]);
    }
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "lecon.kxml"));
    cleanup();
    init();
    QVERIFY(OuvreParMenu(*fenetre_, chemin("lecon.kxml")));
    QCOMPARE(NbrePages, 2);
    for (int p = 1; p <= 2; ++p)
      QCOMPARE(QString::fromStdString(pages[p]->CommentaireP), QString("essai page %1").arg(p));
    if (!calcule) QSKIP("Python absent : le script n'est gardé qu'après un calcul");
    QCOMPARE(FValeurs->MemoSource(), (std::vector<std::string>{"import Korvanel as R", "for i in range(len(R.x)):",
                                                               "    R.w[i] = 3*R.x[i]"}));
    const int iw = IndexNom("w");
    QVERIFY(iw != GrandeurInconnue);
    QCOMPARE(grandeurs[iw]->fonct.genreC, g_PythonVar);
    for (int p = 1; p <= 2; ++p) QCOMPARE(pages[p]->ValeurVar[iw][1], w[static_cast<std::size_t>(p - 1)]);
  }

  void relaisDansLOrdre() {
    std::vector<QString> journal;
    auto* a = new Tenregistreur("A", &journal);
    auto* d = new Tenregistreur("D", &journal, true);
    auto* b = new Tenregistreur("B", &journal);
    fenetre_->AjouteEnfant(a);
    fenetre_->AjouteEnfant(d);
    fenetre_->AjouteEnfant(b);
    fenetre_->RelaisMaj(MajAjoutPage);
    fenetre_->RelaisMaj(MajPointCourant, 12);
    fenetre_->RelaisMaj(MajFichier);
    fenetre_->RelaisMaj(MajOptionsGraphe);
    const std::vector<QString> attendu = {"D:5", "A:5", "B:5", "D:14", "D:3"};
    QCOMPARE(journal, attendu);
    journal.clear();
    // Through the core's update hook, and posted.
    NotifieMaj(MajTri);
    TWMKorMessage m;
    m.TypeMaJ = MajGrandeur;
    QCoreApplication::postEvent(fenetre_.get(), new TevenementMaj(m));
    QCOMPARE(journal.size(), std::size_t{3});
    QCoreApplication::processEvents();
    const std::vector<QString> attendu2 = {"D:9", "A:9", "B:9", "D:1", "A:1", "B:1"};
    QCOMPARE(journal, attendu2);
  }

  void exceptionDansUnGestionnaire() {
    std::vector<QString> journal;
    auto* a = new Tenregistreur("A", &journal, true);
    a->leve = true;
    fenetre_->AjouteEnfant(a);
    QString message;
    plusTard<QMessageBox>([&message](QMessageBox* boite) {
      message = boite->text();
      boite->accept();
    });
    TWMKorMessage m;
    m.TypeMaJ = MajValeur;
    QCoreApplication::postEvent(fenetre_.get(), new TevenementMaj(m));
    QTRY_COMPARE(message, QString("Erreur dans la fenêtre"));
    QVERIFY(fenetre_->isVisible());
  }

  void quitterOuiPuisAnnulerGardeLeDocument() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    nomFichierDocument.clear();
    ModifFichier = true;
    const int pagesLues = NbrePages;
    QString question;
    plusTard<QMessageBox>([&question](QMessageBox* boite) {
      question = boite->text();
      plusTard([](QWidget* d) {
        QVERIFY(qobject_cast<QFileDialog*>(d));
        static_cast<QDialog*>(d)->reject();
      });
      clique(boite, "oui");
    });
    QVERIFY(!fenetre_->close());
    QCOMPARE(question, QString("Sauvegarde des données"));
    QCOMPARE(NbrePages, pagesLues);
    QVERIFY(ModifFichier);
  }

  void fermetureEcritLaListe() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    QVERIFY(fenetre_->close());
    TiniMemoire ini;
    QVERIFY(ini.Charge(FichierIniUtilisateur));
    QCOMPARE(QString::fromStdString(ini.ReadString("Fichier", "MRU0", "")), chemin("mesures.kw3"));
    QVERIFY(ini.ValueExists("Fichier", "MRU5"));
    QVERIFY(!ini.ReadBool("Sauvegarde", "Arecuperer", true));
  }

  void serveurDeMacrosAvecLaFenetre() {
    const QString socket = chemin("Korvanel64");
    QVERIFY(fenetre_->DemarreServeurMacros(socket));
    QVERIFY(QFile::exists(socket));
    QLocalSocket client;
    client.connectToServer(socket);
    QVERIFY(client.waitForConnected(2000));
    const auto demande = [&client](const QByteArray& ligne) {
      client.write(ligne + "\n");
      client.flush();
      if (!QTest::qWaitFor([&] { return client.canReadLine(); }, 10000)) return QString("<rien>");
      return QString::fromUtf8(client.readLine()).trimmed();
    };
    QCOMPARE(demande("FILE|LOAD(" + chemin("mesures.kw3").toUtf8() + ")"), QString("OK"));
    QCOMPARE(fenetre_->windowTitle(), TitreAffiche(*fenetre_, "Korvanel Windows [" + chemin("mesures.kw3") + "]"));
    QCOMPARE(demande("FILE|SAVE"), QString("Fonction inconnue : FILE|SAVE"));
    QCOMPARE(demande("FILE|LOAD(" + chemin("absent.kw3").toUtf8() + ")"),
             QString("Le fichier n'existe pas : ") + chemin("absent.kw3"));
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin("mesures.kw3"));
    // Stopped at close: the socket goes with the window.
    QVERIFY(fenetre_->close());
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QVERIFY(!QFile::exists(socket));
  }

  // CLIP|ADDCOL: the new columns' quantities are in the graph's bar of
  // quantities as soon as the command has answered.
  void colonnesAjouteesDansLaBarreDuGraphe() {
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    fenetre_->GrapheOpen();
    auto* graphe = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(graphe);
    const auto bouton = [graphe](const QString& nom) {
      for (QToolButton* b : graphe->findChildren<QToolButton*>())
        if (b->objectName().startsWith("BoutonGrandeur") && b->text() == nom) return b;
      return static_cast<QToolButton*>(nullptr);
    };
    QVERIFY(bouton("x"));
    QVERIFY(!bouton("vz"));
    const int n = pages[static_cast<std::size_t>(pageCourante)]->nmes();
    QString table = "vz\tpz\nm/s\tPa\n";
    for (int i = 0; i < n; ++i) table += QString("%1\t%2\n").arg(i).arg(2 * i);
    QApplication::clipboard()->setText(table);
    const QString socket = chemin("Korvanel64");
    QVERIFY(fenetre_->DemarreServeurMacros(socket));
    QLocalSocket client;
    client.connectToServer(socket);
    QVERIFY(client.waitForConnected(10000));
    client.write("CLIP|ADDCOL\n");
    client.flush();
    QVERIFY(QTest::qWaitFor([&] { return client.canReadLine(); }, 60000));
    QCOMPARE(QString::fromUtf8(client.readLine()).trimmed(), QString("OK"));
    QVERIFY(bouton("vz"));
    QVERIFY(bouton("pz"));
    ModifFichier = false;
  }

  // A hand-over brings the window forward as it was: maximised stays
  // maximised (also from the task bar); a window whose title bar went
  // above the screen comes back onto it.
  void auPremierPlanGardeLEtat() {
    fenetre_->showMaximized();
    QTRY_VERIFY(fenetre_->isMaximized());
    fenetre_->AuPremierPlan();
    QVERIFY(fenetre_->isMaximized());
    fenetre_->setWindowState(fenetre_->windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(fenetre_->isMinimized());
    fenetre_->AuPremierPlan();
    QTRY_VERIFY(!fenetre_->isMinimized());
    QVERIFY(fenetre_->isMaximized());
    fenetre_->showNormal();
    QTRY_VERIFY(!fenetre_->isMaximized());
    fenetre_->move(40, -500);
    QTRY_COMPARE(fenetre_->frameGeometry().top(), -500);
    const QSize taille = fenetre_->size();
    fenetre_->AuPremierPlan();
    const QRect zone = fenetre_->screen()->availableGeometry();
    QTRY_VERIFY(fenetre_->frameGeometry().top() >= zone.top());
    QCOMPARE(fenetre_->frameGeometry().left(), 40);
    QCOMPARE(fenetre_->size(), taille);
  }

  void optionsCacheesParOMoins() {
    struct Cas {
      std::vector<std::string> parametres;
      bool visible;
    };
    const Cas cas[] = {{{"/O-"}, false}, {{"/o"}, true}, {{"/O+"}, true}, {{}, true}, {{"/Ox"}, true}};
    for (const Cas& c : cas) {
      ParametresLigneCommande = c.parametres;
      TFKorvanelMain f;
      f.Demarre(c.parametres);
      QCOMPARE(f.action("OptionsItem")->isVisible(), c.visible);
    }
    ParametresLigneCommande.clear();
  }

  void recuperationApresUnArret() {
    const std::pair<bool, bool> cas[] = {{true, true}, {false, false}};
    for (const auto& [premiere, offerte] : cas) {
      TiniFichier(FichierIniUtilisateur).WriteBool("Sauvegarde", "Arecuperer", true);
      PremiereInstance = premiere;
      TFKorvanelMain f;
      f.Demarre({});
      auto* mru = f.findChild<QAction*>("MRUitem0");
      QCOMPARE(mru->isVisible() && mru->statusTip().toStdString() == nomFichierAutoSauvegarde, offerte);
    }
    PremiereInstance = true;
  }

  void repertoireTemporaireVerifieAlActivation() {
    RepertoireTemp = chemin("mesures.kw3").toStdString() + "/";  // not a folder
    QString question;
    int questions = 0;
    // No asks again at each activation: every box is answered.
    QTimer repond;
    connect(&repond, &QTimer::timeout, [&] {
      if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        question = boite->text();
        ++questions;
        clique(boite, "non");
      }
    });
    repond.start(20);
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(fenetre_.get(), &activation);
    QTRY_COMPARE(question, QString("Répertoire temporaire inaccessible. Le changer ?"));
    QApplication::sendEvent(fenetre_.get(), &activation);
    QTRY_VERIFY(questions >= 2);  // still to do after No
    repond.stop();
    RepertoireTemp = dossier_.path().toStdString() + "/";
  }

  void toucheDeFonctionAuxEnfants() {
    // A child that takes F2 for itself (ShortcutOverride accepted) gets it;
    // otherwise F2 is the main menu's "&Enregistrer".
    class Tenfant : public QLineEdit {
    public:
      int f2 = 0;
      bool garde = true;
    protected:
      bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && garde &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
          e->accept();
          return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) ++f2;
        return QLineEdit::event(e);
      }
    };
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.kw3").toStdString(), true));
    auto* enfant = new Tenfant;
    fenetre_->AjouteEnfant(enfant);
    QApplication::setActiveWindow(fenetre_.get());
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    enfant->setFocus();
    QSignalSpy enregistre(fenetre_->action("FileSaveItem"), &QAction::triggered);
    QTest::keyClick(enfant, Qt::Key_F2);
    QCOMPARE(enfant->f2, 1);
    QCOMPARE(enregistre.count(), 0);
    enfant->garde = false;
    QTest::keyClick(enfant, Qt::Key_F2);
    QCOMPARE(enregistre.count(), 1);
  }

  void lettresGrecques() {
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_W);
    QTest::keyClick(&edit, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.text(), QString("ωΩπx"));
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(fenetre_->KeypadReturn);
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(!fenetre_->KeypadReturn);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestFenetrePrincipale test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_fenetreprincipale.moc"
