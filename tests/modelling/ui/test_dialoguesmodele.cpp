// The modelling dialogs opened offscreen on small documents: the definition
// dialog adds, replaces, stays open on an equation that does not compile and
// creates y' for order 2; the options dialog writes its settings; the save
// dialogs build yth from two models, ask before overwriting and write
// u'=-u/tau; the cursor table computes y at a typed x and x at a typed y.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "graph/stylesgraphe.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/choixmodeledlg.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "modelling/ui/optionmodeledlg.h"
#include "modelling/ui/sauvemodeledlg.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace {

// Quantities named noms, then a page of their columns, made current.
Tpage* pageDe(const std::vector<std::string>& noms, const std::vector<std::vector<double>>& colonnes) {
  // The quantities are created before the page is filled, since IndexNom has to find the names.
  // Pages are numbered from 1, hence the increment before the pointer is stored. The pages array
  // keeps the pointer, and callers do not delete it.
  for (const std::string& n : noms) AjouteExperimentale(n, Variable);
  auto* p = new Tpage;
  ++NbrePages;
  p->Numero = NbrePages;
  pages[NbrePages] = p;
  pageCourante = NbrePages;
  // The first column sets the number of points, so colonnes must not be empty and the other
  // columns must be at least as long.
  const int n = static_cast<int>(colonnes[0].size());
  p->setNmes(n);
  for (std::size_t c = 0; c < colonnes.size(); ++c)
    for (int k = 0; k < n; ++k) p->ValeurVar[IndexNom(noms[c])][k] = colonnes[c][static_cast<std::size_t>(k)];
  p->AffecteVariableP(false);
  p->AffecteConstParam(false);
  return p;
}

std::vector<double> suite(int n, double debut, double pas) {
  std::vector<double> v;
  // Multiplying by i instead of adding the step repeatedly keeps rounding errors from piling up.
  // For example, suite(10, 1, 2) gives 1, 3, ..., 19.
  for (int i = 0; i < n; ++i) v.push_back(debut + i * pas);
  return v;
}

// The model being defined draws y against t.
void axes(const char* x, const char* y) {
  // Call this after pageDe, which creates the names looked up here. The tests set the axes again
  // before opening another definition dialog.
  Tmodele* m = TchoixModele::ModeleDefini();
  m->indexX = IndexNom(x);
  m->indexY = IndexNom(y);
}

void doubleClic(QWidget* w) {
  // sendEvent delivers the event at once and does not take ownership, so an event on the stack is
  // enough. Only the double click is sent, without the press and release that come before it in
  // real use.
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// Qt Test runs init before and cleanup after each test slot, so the global models, pages and
// options start afresh and no test relies on another.
class TestDialoguesModele : public QObject {
  Q_OBJECT
  Tmodelisation* mod = nullptr;

  // This compiles the equations without fitting them; a test that needs modelled values calls
  // Modelise afterwards.
  void compileModeles(const std::vector<std::string>& lignes) {
    mod->lignesModele = lignes;
    mod->CompileModele();
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele();
    mod = new Tmodelisation;
    // Errors raised by the modelling go to AfficheErreur, the general error path, instead of
    // staying inside mod.
    mod->rappels.erreur = [](const std::string& m, int a) { AfficheErreur(m, a); };
  }
  void cleanup() {
    // The modelling is deleted first, while the models and the core it works on still exist.
    delete mod;
    LibereModeles();
    RazCoeur();
  }

  void definitionTapeeErreurPuisAjout() {
    pageDe({"t", "y"}, {suite(10, 0, 1), suite(10, 1, 2)});
    axes("t", "y");
    TchoixModele c;
    c.coordonnee[1].nomX = "t";
    c.coordonnee[1].nomY = "y";
    c.onglet = ongletManuel;
    TChoixModeleDlg dlg(c);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Définition d'une modélisation"));
    dlg.show();
    QCOMPARE(dlg.yEdit->text(), QStringLiteral("y(t)="));
    // With no model defined there is nothing to add to, so a single button remains and reads OK.
    // isVisibleTo tells whether the button itself was hidden.
    QVERIFY(!dlg.AjouteBtn->isVisibleTo(&dlg));
    QCOMPARE(dlg.NouveauBtn->text(), QStringLiteral("&OK"));
    // An equation that does not compile: the dialog stays open on its fault.
    dlg.yEdit->setText(QStringLiteral("y(t)=a*"));
    dlg.NouveauBtn->click();
    QVERIFY(dlg.isVisible());
    // A QDialog's result is 0 until it is accepted, which together with the visibility shows that
    // the click closed nothing. The refused equation is journaled once, its text is left selected,
    // and no model is counted.
    QCOMPARE(dlg.result(), 0);
    QVERIFY(dlg.yEdit->hasSelectedText());
    QCOMPARE(static_cast<int>(journalHooks().compte(TJournalHooks::Genre::erreur)), 1);
    QCOMPARE(NbreModele, 0);
    dlg.yEdit->setText(QStringLiteral("y(t)=a*t+b"));
    dlg.NouveauBtn->click();
    QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(NbreModele, 1);
    // Adding a second typed model: "&OK" adds.
    axes("t", "y");
    TchoixModele c2;
    c2.coordonnee = c.coordonnee;
    c2.onglet = ongletManuel;
    TChoixModeleDlg dlg2(c2);
    dlg2.show();
    QVERIFY(dlg2.AjouteBtn->isVisibleTo(&dlg2));
    QCOMPARE(dlg2.AjouteBtn->text(), QStringLiteral("&OK"));
    dlg2.yEdit->setText(QStringLiteral("y(t)=c*t"));
    dlg2.AjouteBtn->click();
    QCOMPARE(NbreModele, 2);
    // The model keeps only the right-hand side; the "y(t)=" prefix shown in the edit is not part
    // of expression.
    QCOMPARE(QString::fromStdString(modeles[2]->expression), QStringLiteral("c*t"));
  }

  // The two "Exponentielle" buttons keep their caption and are told apart
  // by their formula (hint and description) and the sketch of their curve.
  void deuxExponentiellesDistinctes() {
    pageDe({"t", "y"}, {suite(10, 0, 1), suite(10, 1, 2)});
    axes("t", "y");
    TchoixModele c;
    c.coordonnee[1].nomX = "t";
    c.coordonnee[1].nomY = "y";
    TChoixModeleDlg dlg(c);
    dlg.show();
    QToolButton* monte = dlg.boutons[mgEchelon];
    QToolButton* descend = dlg.boutons[mgRadio];
    QCOMPARE(monte->text(), QStringLiteral("Exponentielle"));
    QCOMPARE(descend->text(), QStringLiteral("Exponentielle"));
    QCOMPARE(monte->toolTip(), QStringLiteral("y=A*(1-exp(-t/tau))"));
    QCOMPARE(descend->toolTip(), QStringLiteral("y=A*exp(-t/tau)"));
    QCOMPARE(monte->accessibleDescription(), monte->toolTip());
    QCOMPARE(descend->accessibleDescription(), descend->toolTip());
    QVERIFY(!monte->icon().isNull() && !descend->icon().isNull());
    // Non-null icons could still look alike, so the rendered buttons are compared as images.
    QVERIFY(monte->grab().toImage() != descend->grab().toImage());
    // A caption of its own needs nothing more.
    QVERIFY(dlg.boutons[mgAffine]->icon().isNull());
  }

  void definitionPredefinieEtOrdreDeux() {
    pageDe({"t", "y"}, {suite(10, 0, 1), suite(10, 1, 2)});
    compileModeles({"y=a*t"});
    axes("t", "y");
    TchoixModele c;
    c.coordonnee[1].nomX = "t";
    c.coordonnee[1].nomY = "y";
    // AppelMagnum with a chosen model makes the dialog open on the tab holding that model, with
    // its button already checked.
    c.AppelMagnum = true;
    c.ModeleChoisi = mgSinus;
    TChoixModeleDlg dlg(c);
    dlg.show();
    QCOMPARE(dlg.PageControl->currentIndex(), static_cast<int>(ongletOscillations));
    QCOMPARE(dlg.AjouteBtn->text(), QStringLiteral("&Ajouter modèle"));
    QCOMPARE(dlg.NouveauBtn->text(), QStringLiteral("&Remplacer modèle"));
    QVERIFY(dlg.boutons[mgSinus]->isChecked());
    // A double click on a model button both chooses it and accepts the dialog. Here it acts as a
    // replacement: EffaceModele is set and the count stays at 1.
    doubleClic(dlg.boutons[mgGauss]);
    QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(c.ModeleChoisi, mgGauss);
    QVERIFY(c.EffaceModele);
    QCOMPARE(NbreModele, 1);
    // Order 2 on the typed tab: the quantity of y' is created and named.
    NbreModele = 0;
    axes("t", "y");
    TchoixModele c2;
    c2.coordonnee = c.coordonnee;
    c2.onglet = ongletManuel;
    TChoixModeleDlg dlg2(c2);
    dlg2.show();
    // The count is taken before the radio button is checked, because the new quantity appears on
    // that change and not on OK.
    const int avant = NbreGrandeurs;
    dlg2.GenreModeleRG[2]->setChecked(true);
    QCOMPARE(NbreGrandeurs, avant + 1);
    QVERIFY(dlg2.DeriveeLabel->isVisibleTo(&dlg2));
    QVERIFY(dlg2.DeriveeLabel->text().startsWith(QStringLiteral("Dérivée=")));
    QVERIFY(dlg2.yEdit->text().startsWith(QStringLiteral("y''=")));
  }

  void optionsEcrites() {
    TsetOptionModele g;
    g.set(OmExtrapole);
    // 1.5 is not the coefficient the dialog writes back. It is shown as choice 1, and OK then
    // stores 1.96 although that choice was never touched.
    CoeffEllipse = 1.5;
    AvecChi2 = true;
    dialogueCouleursDefaut = nullptr;
    {
      TOptionModeleDlg dlg(g, false);
      QCOMPARE(dlg.windowTitle(), QStringLiteral("Options de modélisation"));
      // AvecChi2 was set to true above, yet the box is hidden when the second argument is false,
      // and the option is off once OK has been pressed.
      QVERIFY(!dlg.Chi2CB->isVisibleTo(&dlg));
      // The button depends on the dialogueCouleursDefaut hook: with none installed it is disabled,
      // and the second dialog below finds it enabled.
      QVERIFY(!dlg.OptionCouleursBtn->isEnabled());
      QVERIFY(dlg.CoeffEllipseRG[1]->isChecked());
      QVERIFY(dlg.ExtrapoleModeleCB->isChecked());
      dlg.LevenbergCB->setChecked(true);
      dlg.EchelleModeleCB->setChecked(true);
      dlg.OKBtn->click();
      QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    }
    QVERIFY(!AvecChi2);
    QVERIFY(AjustementLevenberg);
    QCOMPARE(CoeffEllipse, 1.96);
    QVERIFY(g.test(OmEchelle));
    // A colour changed then Cancel: the colour stays.
    int appels = 0;
    // The lambda refers to the local counter, so the hook must be cleared before this function
    // ends.
    dialogueCouleursDefaut = [&appels] { ++appels; };
    {
      TOptionModeleDlg dlg(g, true);
      QVERIFY(dlg.OptionCouleursBtn->isEnabled());
      dlg.OptionCouleursBtn->click();
      QCOMPARE(appels, 1);
      QComboBox* b = dlg.couleurs[0];
      // Picking an index other than the current one makes sure the colour really changes.
      const int autre = b->currentIndex() == 0 ? 1 : 0;
      b->setCurrentIndex(autre);
      // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
      // sent by hand.
      emit b->activated(autre);
      const TCouleur choisie = static_cast<TCouleur>(b->itemData(autre).toULongLong());
      dlg.CancelBtn->click();
      // Combo 0 stands for model 1. Its colour is applied as soon as it is chosen, so Cancel does
      // not take it back.
      QCOMPARE(couleurModele(1), choisie);
    }
    dialogueCouleursDefaut = nullptr;
  }

  void sauvegardes() {
    std::vector<double> x = suite(11, 0, 1), y;
    for (double v : x) y.push_back(std::abs(v - 5));
    Tpage* p = pageDe({"x", "y", "z"}, {x, y, suite(11, 0, 0)});
    compileModeles({"y=a*x+b", "y=c*x+d"});
    p->Debut[1] = 0;
    p->Fin[1] = 5;
    p->Debut[2] = 6;
    p->Fin[2] = 10;
    // The values of yth come from this fit, so it must succeed before the save dialog is opened.
    QVERIFY(mod->Modelise(true));
    {
      TSaveModeleDlg dlg;
      QCOMPARE(dlg.windowTitle(), QStringLiteral("Sauvegarde de la modèlisation"));
      QCOMPARE(dlg.ModeleGrid->rowCount(), 2);
      // Column 1 of the grid holds the name to save under, and the button caption follows it.
      QCOMPARE(dlg.ModeleGrid->item(0, 1)->text(), QStringLiteral("yth"));
      QCOMPARE(dlg.SauveValeurBtn->text(), QStringLiteral("Sauver les valeurs modélisées dans la variable \"yth\""));
      dlg.SauveValeurBtn->click();
      QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    }
    const int iy = IndexNom("yth");
    QVERIFY(IndexGrandeurValide(iy));
    for (int i = 0; i <= 10; ++i) QVERIFY(std::abs(p->ValeurVar[iy][i] - std::abs(i - 5.0)) < 1e-9);
    // An existing experimental variable: asked, No keeps the dialog open.
    {
      TSaveModeleDlg dlg;
      dlg.ModeleGrid->item(0, 1)->setText(QStringLiteral("z"));
      // Editing the cell is enough to update the caption; nothing has been clicked yet.
      QCOMPARE(dlg.SauveValeurBtn->text(), QStringLiteral("Sauver les valeurs modélisées dans la variable \"z\""));
      journalHooks().reponseConfirmation = false;
      dlg.SauveValeurBtn->click();
      QCOMPARE(dlg.result(), 0);
      QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::confirmation)),
               QStringLiteral("Ecraser l'ancienne variable z"));
      // After the refusal the current cell is the name to change, so the user can type another one
      // directly.
      QCOMPARE(dlg.ModeleGrid->currentRow(), 0);
      QCOMPARE(dlg.ModeleGrid->currentColumn(), 1);
      journalHooks().reponseConfirmation = true;
    }
    // A first-order model saved under u.
    compileModeles({"y'=-y/tau"});
    {
      TSaveModeleDlg dlg;
      dlg.ModeleGrid->item(0, 1)->setText(QStringLiteral("u"));
      dlg.SauveParamGlbBtn->click();
      QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    }
    const std::vector<std::string> memo = MemoFeuille();
    // back() on an empty vector is undefined, and QVERIFY leaves the test if the check fails.
    QVERIFY(!memo.empty());
    // The model line comes last in the sheet, with y renamed to u on both sides of the equation.
    QCOMPARE(QString::fromStdString(memo.back()), QStringLiteral("u'=-u/tau"));
    // Parameters as per-page constants.
    TSaveParamDlg sp(false);
    QCOMPARE(sp.windowTitle(), QStringLiteral("Sauvegarde"));
    QCOMPARE(sp.ParamListBox->count(), 1);
    QCOMPARE(sp.ParamListBox->item(0)->text(), QStringLiteral("tau"));
    // Parameters are checked by default, so pressing OK straight away saves tau.
    QCOMPARE(sp.ParamListBox->item(0)->checkState(), Qt::Checked);
    sp.OKBtn->click();
    QVERIFY(IndexGrandeurValide(IndexGrandeur("tau")));
  }

  void tableauDuCurseur() {
    pageDe({"t", "y"}, {suite(10, 0, 1), suite(10, 1, 2)});
    compileModeles({"y=a*t+b"});
    QVERIFY(mod->Modelise(true));
    // The dialog keeps a pointer to graphe. Declaring graphe first makes it outlive the dialog,
    // since locals are destroyed in reverse order.
    TreglagesGraphe graphe;
    TCurseurModeleDlg dlg;
    dlg.curseur.graphe = &graphe;
    // The mode and the graph are set before FormActivate, which prepares the table from them.
    dlg.curseur.mode = lrXdeY;
    dlg.FormActivate();
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Valeurs modélisées"));
    QCOMPARE(dlg.Tableau->rowCount(), 3);
    // With a single model there is nothing to choose, so the combo stays hidden.
    QVERIFY(!dlg.ModeleCombo->isVisibleTo(&dlg));
    // Row 2 is the first one to type in. The fitted line is y = 2*t+1, so 2.5, typed here with a
    // decimal comma, gives 6.
    dlg.Tableau->item(2, 0)->setText(QStringLiteral("2,5"));
    dlg.Tableau->setCurrentCell(2, 0);
    QTest::keyClick(dlg.Tableau, Qt::Key_Return);
    // The expected text goes through FormatValeur, so the comparison follows the number format in
    // force.
    QCOMPARE(dlg.Tableau->item(2, 1)->text(), QString::fromStdString(FormatValeur(6)));
    // A validated row adds an empty one below it and moves the cursor there, ready for the next
    // value.
    QCOMPARE(dlg.Tableau->rowCount(), 4);
    QCOMPARE(dlg.Tableau->currentRow(), 3);
    // Typing in column 1 asks for the inverse: y = 9 gives t = (9-1)/2 = 4, which is found in the
    // ve field of the second entry.
    dlg.Tableau->item(3, 1)->setText(QStringLiteral("9"));
    dlg.Tableau->setCurrentCell(3, 1);
    QTest::keyClick(dlg.Tableau, Qt::Key_Return);
    QCOMPARE(graphe.Equivalences[static_cast<std::size_t>(pageCourante)].size(), static_cast<std::size_t>(2));
    QVERIFY(std::abs(graphe.Equivalences[static_cast<std::size_t>(pageCourante)][1].ve - 4) < 1e-9);
    dlg.RazBtn->click();
    // The points are kept per page in the graph settings, and the reset button empties both that
    // list and the extra table rows.
    QVERIFY(graphe.Equivalences[static_cast<std::size_t>(pageCourante)].empty());
    QCOMPARE(dlg.Tableau->rowCount(), 3);
  }
};

// The macro supplies main with a QApplication. The moc file is included below because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TestDialoguesModele)
#include "test_dialoguesmodele.moc"
