// The quantity dialogs opened from the data window's commands, offscreen:
// "Ajouter" (new quantity), a header double click (properties), "Sup.
// colonne", "Trier" and "Continuité" (operation dialog).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modifdlg.h"
#include "datawindow/ui/nouvellegrandeurdlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/ui/aide_modale.h"

// Drives modal dialogs from inside their own event loop and checks what they leave in the
// document. Each test first arms a callback through quandModal, then triggers the command; that
// call returns once the callback has accepted or rejected the dialog, and the checks after it read
// the result. The window in f_ and the core's globals (grandeurs, pages, the hooks' journal) are
// shared state, rebuilt by init before each test and each data row. Errors and confirmations are
// read back from the journal, so tests compare its count before and after an action.
class TestDialoguesGrandeurs : public QObject {
  Q_OBJECT

  std::unique_ptr<TFValeurs> f_;

  // t (s), x (m), a (°), one page of 3 points.
  void document() {
    ModeAcquisition = acqFichier;
    for (const char* nom : {"t", "x", "a"}) AjouteExperimentale(nom, Variable);
    grandeurs[0]->setNomUnite("s");
    grandeurs[1]->setNomUnite("m");
    grandeurs[2]->setNomUnite("°");
    QVERIFY(NouvellePage());
    pages[1]->setNmes(3);
    // The angles cross a full turn between the first two points, which gives continuiteEtTri a
    // jump to remove. The x values are 0, 2, 4 and the t values 0, 1, 2.
    const double a[] = {350, 10, 30};
    for (int i = 0; i < 3; ++i) {
      pages[1]->ValeurVar[0][i] = i;
      pages[1]->ValeurVar[1][i] = 2.0 * i;
      pages[1]->ValeurVar[2][i] = a[i];
    }
    ConstruitListes();
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    // The values were written straight into the page, so the table is flagged as out of date by
    // hand before it is drawn.
    f_->coeur().tableau.MajGridVariab = true;
    f_->TraceGrid();
  }
  // Runs `geste` on the modal dialog of type D once it shows.
  template <class D>
  static void quandModal(std::function<void(D&)> geste) {
    // Must be called before the command that opens the dialog: the command blocks in the modal
    // loop, so nothing placed after it could act on the dialog.
    plusTard<D>([geste](D* d) {
      // A failed QVERIFY or QCOMPARE inside geste returns from geste alone, so control still
      // reaches the next line and the test function carries on after the dialog closes.
      geste(*d);
      if (d->isVisible()) d->reject();  // a failed check never leaves it open
    });
  }

private slots:
  // The order matters: the core starts first, then the window is created and registered, and
  // document() comes last because it draws through f_.
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    f_ = std::make_unique<TFValeurs>();
    fenetresDocument.valeurs = f_.get();
    f_->show();
    document();
  }
  // The window is destroyed before the core is reset, so it does not outlive the document it
  // displays.
  void cleanup() {
    f_.reset();
    RazCoeur();
  }

  void ajouterUneGrandeurCalculee() {
    QVERIFY(f_->action("AddBtn")->isEnabled());
    quandModal<TNewVarDlg>([](TNewVarDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Création d'une grandeur"));
      QVERIFY(d.GenreGrandeurRG[0]->isChecked());  // from the Tableau tab
      // A click, unlike setChecked, also emits clicked, as a user's choice would. The kind is
      // chosen before the fields are filled in.
      d.GenreGrandeurRG[2]->click();
      d.NomEdit->setText("v");
      d.UniteEdit->setText("m/s");
      d.FonctionEdit->setText("x/t");
      d.accept();
    });
    f_->action("AddBtn")->trigger();
    // The dialog's three fields become one line of the sheet, name=expression_unit: "v", "x/t" and
    // "m/s" give "v=x/t_m/s".
    QCOMPARE(f_->Memo(), std::vector<std::string>{"v=x/t_m/s"});
    QVERIFY(IndexNom("v") != GrandeurInconnue);
  }

  void ajoutRefuseResteOuvert() {
    bool restee = false;
    quandModal<TNewVarDlg>([&restee](TNewVarDlg& d) {
      d.NomEdit->setText("x");  // taken
      d.accept();
      // Visibility is read between accept and reject, because by the time trigger returns the
      // dialog is closed in either case.
      restee = d.isVisible();
      d.reject();
    });
    f_->action("AddBtn")->trigger();
    QVERIFY(restee);
    QVERIFY(f_->Memo().empty());
  }

  // A reserved word as the new quantity's name: the dialog stays open and
  // its message names the word and says it is reserved.
  void nomReserveDitPourquoi() {
    QStringList messages;
    quandModal<TNewVarDlg>([&messages](TNewVarDlg& d) {
      for (const char* mot : {"phase", "pi", "Moy", "sin"}) {
        d.NomEdit->setText(QString::fromUtf8(mot));
        d.accept();
        QVERIFY(d.isVisible());
        messages << QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur));
      }
      d.reject();
    });
    f_->action("AddBtn")->trigger();
    // If a check in the callback fails, fewer messages are collected and the test still arrives
    // here; this comparison then stops it before the loop indexes past the end of the list.
    QCOMPARE(messages.size(), 4);
    const char* mots[] = {"phase", "pi", "Moy", "sin"};
    for (int i = 0; i < 4; ++i)
      QVERIFY2(messages[i].contains(QString::fromUtf8(mots[i])) && messages[i].contains(QString::fromUtf8("nom réservé")),
               qPrintable(messages[i]));
  }

  void doubleClicEnteteOuvreLesProprietes() {
    quandModal<TModifDlg>([](TModifDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Grandeurs"));
      QCOMPARE(d.EditNom->text(), QString("x"));
      d.EditNom->setText("xx");
      d.accept();
    });
    // Header sections count from 0 in the order the quantities were added, so 1 is x.
    f_->EnteteVariabDoubleClic(1);
    QVERIFY(IndexNom("xx") != GrandeurInconnue);
  }

  // A simulation's control variable renamed in its properties: the
  // simulation box's "Nom" and its step's name follow.
  void renommerVariableDeControle() {
    // The document was built as a file document; changing the mode and announcing MajFichier below
    // makes the window treat t as the simulation's control variable.
    ModeAcquisition = acqSimulation;
    // Stands in for the main window's relay: each notification is repacked as a message and handed
    // to this window, which is how the simulation box learns of the rename.
    hooks().notifieMaj = [this](int code, std::intptr_t argument) {
      TWMKorMessage m;
      m.TypeMaJ = static_cast<std::uint64_t>(code);
      m.CodeMaj = argument;
      f_->WMKorMaj(m);
    };
    NotifieMaj(MajFichier);
    QVERIFY(f_->boiteSimulation()->isVisible());
    QLineEdit* nom = f_->champSimulation(TboiteSimulation::Tchamp::aucun);  // "Nom"
    QCOMPARE(nom->text(), QString("t"));
    // Two renames in a row: the second starts from "tt", so it also shows that the box and the
    // quantity still agree after the first.
    for (const char* nouveau : {"tt", "temps"}) {
      quandModal<TModifDlg>([nouveau](TModifDlg& d) {
        d.EditNom->setText(nouveau);
        d.accept();
      });
      f_->EnteteVariabDoubleClic(0);
      QCOMPARE(QString::fromStdString(grandeurs[0]->nom), QString(nouveau));
      QCOMPARE(nom->text(), QString(nouveau));
    }
    // The relay captures this and uses f_, so it is replaced by an empty one before cleanup
    // destroys the window.
    hooks().notifieMaj = [](int, std::intptr_t) {};
  }

  // Renamed in its properties, x is renamed in comparisons and argument
  // lists too: the sheet still compiles and p and q stay.
  void renommerGardeLesComparaisons() {
    f_->setMemo({"p=IF(x>0,1,-1)", "q=PIECEWISE(x<0,0,x<0.5,1,2)", "r=x+x"});
    f_->MajBtnClick();
    QVERIFY(IndexNom("q") != GrandeurInconnue);
    // Counted after the first compile, so the comparison below covers just the rename and the
    // recompile.
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    quandModal<TModifDlg>([](TModifDlg& d) {
      d.EditNom->setText("xx");
      d.accept();
    });
    f_->EnteteVariabDoubleClic(1);
    QCOMPARE(f_->Memo(), (std::vector<std::string>{"p=IF(xx>0,1,-1)", "q=PIECEWISE(xx<0,0,xx<0.5,1,2)", "r=xx+xx"}));
    // The sheet's text matching is not enough: compiling it again proves that the rewritten lines
    // are still valid formulas.
    f_->MajBtnClick();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
    for (const char* nom : {"p", "q", "r"}) QVERIFY2(IndexNom(nom) != GrandeurInconnue, nom);
  }

  // Each uncertainty field reads "0,5" as the cells do, and "0.5", whatever
  // the decimal separator; a text that is no formula is refused in French,
  // the dialog stays open on the field and x keeps its uncertainties.
  void champsIncertitude_data() {
    QTest::addColumn<bool>("typeB");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu");  // NaN: refused
    QTest::addColumn<char>("separateur");
    const std::pair<const char*, double> textes[] = {
        {"0,5", 0.5}, {"0.5", 0.5}, {"1e-3", 1e-3}, {"1,5E-3", 1.5e-3}, {"0,5 cm", NaN}, {"deux", NaN}};
    // Six texts, two fields and two separators give 24 rows, named for example "B 0,5 sep ,".
    for (const bool b : {false, true})
      for (const auto& [t, v] : textes)
        for (const char sep : {'.', ','})
          QTest::addRow("%s %s sep %c", b ? "B" : "A", t, sep) << b << QString(t) << v << sep;
  }
  void champsIncertitude() {
    QFETCH(bool, typeB);
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    QFETCH(char, separateur);
    separateurDecimal = separateur;
    // Fills both uncertainty fields of x and accepts. The pointer may be null when the outcome is
    // not needed; otherwise it is written before the double click returns, so a caller's local
    // variable is enough.
    auto saisit = [this](const QString& a, const QString& b, bool* resteOuvert) {
      quandModal<TModifDlg>([a, b, resteOuvert](TModifDlg& d) {
        QVERIFY(d.EditIncertitude->isVisible());
        d.EditIncertitude->setText(a);
        d.EditIncertitude_TypeB->setText(b);
        d.accept();
        if (resteOuvert) *resteOuvert = d.isVisible();
        // The focus is expected on EditIncertitude whichever of the two fields held the refused
        // text.
        if (d.isVisible()) QCOMPARE(d.focusWidget(), d.EditIncertitude);
      });
      f_->EnteteVariabDoubleClic(1);
    };
    // x's uncertainty before: 0.2 (type A).
    saisit("0.2", "", nullptr);
    const Tgrandeur& x = *grandeurs[1];
    // This starting state is checked first because the refused rows compare against it: the old
    // expression and the old values must both survive.
    QCOMPARE(x.IncertCalcA.expression, std::string("0.2"));
    for (int r = 0; r < 3; ++r) QCOMPARE(pages[1]->IncertVar[1][static_cast<std::size_t>(r)], 0.2);
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    bool resteOuvert = false;
    // The other field is left empty, so an accepted type B text also clears the earlier 0.2: "0,5"
    // typed as B must give 0.5 on each point, with nothing combined from A.
    saisit(typeB ? QString() : texte, typeB ? texte : QString(), &resteOuvert);
    // NaN compares unequal to itself, so the refused rows are recognised with isnan.
    if (std::isnan(attendu)) {
      QVERIFY(resteOuvert);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs + 1);
      const std::string message = journalHooks().dernier(TJournalHooks::Genre::erreur);
      QVERIFY2(message.ends_with(" dans incertitudes"), message.c_str());
      QCOMPARE(x.IncertCalcA.expression, std::string("0.2"));
      QVERIFY(x.IncertCalcB.expression.empty());
      QVERIFY(x.IncertCalcA.calcul);
      for (int r = 0; r < 3; ++r) QCOMPARE(pages[1]->IncertVar[1][static_cast<std::size_t>(r)], 0.2);
      return;
    }
    QVERIFY(!resteOuvert);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
    for (int r = 0; r < 3; ++r) QCOMPARE(pages[1]->IncertVar[1][static_cast<std::size_t>(r)], attendu);
  }

  void supprimerColonne() {
    // The current cell's column decides which quantity the dialog preselects; column 1 is x.
    f_->grilleVariab()->setCurrentIndex(f_->grilleVariab()->model()->index(0, 1));
    quandModal<TSuppressionDlg>([](TSuppressionDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Suppression d'une grandeur"));
      QCOMPARE(d.ListeVariableBox->currentItem()->text(), QString("x"));
      d.accept();
    });
    f_->action("DeleteBtn")->trigger();
    QCOMPARE(IndexNom("x"), GrandeurInconnue);
    // Deletion must be undoable: after one undo, x is known again.
    QVERIFY(AnnuleDerniereOperation());
    QVERIFY(IndexNom("x") != GrandeurInconnue);
  }

  // x is read by y=2*x, and through y by z=y+t: the question names both
  // lines; No keeps everything, Yes takes x and the two lines away, and the
  // sheet left compiles without error.
  void supprimerUneGrandeurUtilisee() {
    // y reads x directly and z reads it through y, while w depends on t alone and so must survive
    // the deletion.
    f_->setMemo({"y=2*x", "z=y+t", "w=3*t"});
    f_->MajBtnClick();
    QVERIFY(IndexNom("z") != GrandeurInconnue);
    const std::size_t erreurs = journalHooks().compte(TJournalHooks::Genre::erreur);
    // "No" goes first because it must leave the document intact, so that the second pass meets the
    // same question and the same lines.
    for (const bool oui : {false, true}) {
      journalHooks().reponseConfirmation = oui;
      f_->grilleVariab()->setCurrentIndex(f_->grilleVariab()->model()->index(0, 1));
      quandModal<TSuppressionDlg>([](TSuppressionDlg& d) {
        QCOMPARE(d.ListeVariableBox->currentItem()->text(), QString("x"));
        d.accept();
      });
      f_->action("DeleteBtn")->trigger();
      QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::confirmation),
               std::string("x est utilisée par les lignes de calcul :\ny=2*x\nz=y+t\nSupprimer x et ces lignes ?"));
      // Both sides are booleans: after "No" the name must still be known, after "Yes" it must be
      // gone.
      QCOMPARE(IndexNom("x") != GrandeurInconnue, !oui);
      QCOMPARE(IndexNom("y") != GrandeurInconnue, !oui);
      QCOMPARE(IndexNom("z") != GrandeurInconnue, !oui);
    }
    QCOMPARE(f_->Memo(), std::vector<std::string>{"w=3*t"});
    QVERIFY(IndexNom("w") != GrandeurInconnue);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), erreurs);
    journalHooks().reponseConfirmation = true;
  }

  void continuiteEtTri() {
    // Sets the full turn to 360 for the angles in column 2.
    AngleEnDegre = true;
    f_->grilleVariab()->setCurrentIndex(f_->grilleVariab()->model()->index(0, 2));
    quandModal<TSuppressionDlg>([](TSuppressionDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Phase continue"));
      d.accept();
    });
    f_->action("PhaseBtn")->trigger();
    // 10 lies 340 below 350, more than half a turn, so it becomes 370; 30 then lies 340 below 370
    // and becomes 390. The last point thus shows that the correction accumulates.
    QCOMPARE(pages[1]->ValeurVar[2][2], 390.0);
    // The same dialog class serves sorting, told apart here by its title and its visible TriCB. It
    // is rejected, so no sort is carried out.
    quandModal<TSuppressionDlg>([](TSuppressionDlg& d) {
      QCOMPARE(d.windowTitle(), QString("Tri des données selon une variable"));
      QVERIFY(d.TriCB->isVisible());
      d.reject();
    });
    f_->action("TriBtn")->trigger();
  }
};

// Supplies main with a QApplication, which widgets need, and runs the private slots. The moc file
// is included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestDialoguesGrandeurs)
#include "test_dialoguesgrandeurs.moc"
