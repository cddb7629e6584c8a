// The model choice and display options dialogs offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include "analysis/ui/choixmodeleglbdlg.h"
#include "analysis/ui/optionsaffmodeledlg.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/stylesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

class TestDialoguesChoixModele : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
  }
  void cleanup() {
    LibereModeles();
    RazCoeur();
  }

  // "en dB", "passe-bas", replace: the kind stays "passe-bas", the option
  // of decibels is set.
  void remplacementEnDecibels() {
    NbreModeleGlb = 1;
    TChoixModeleGlbDlg d;
    d.choix.AppelMagnum = true;
    d.show();
    QVERIFY(d.AjouteBtn->isVisible());
    QCOMPARE(d.NouveauBtn->text(), QStringLiteral("&Remplacer modèle"));
    d.DecibelCB->setChecked(true);
    QTest::mouseClick(d.bouton(mgPasseBas1), Qt::LeftButton);
    QTest::mouseClick(d.NouveauBtn, Qt::LeftButton);
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(d.choix.ModeleChoisi, mgPasseBas1);
    QVERIFY(Decibel);
    QVERIFY(d.choix.EffaceModele);
    NbreModeleGlb = 0;
  }

  // A typed line that does not compile: the dialog stays open, the faulty
  // part selected, the message shown once.
  void ligneRefusee() {
    NbreModeleGlb = 0;
    TChoixModeleGlbDlg d;
    d.PageControl->setCurrentIndex(1);
    d.show();
    QVERIFY(!d.AjouteBtn->isVisible());
    QCOMPARE(d.NouveauBtn->text(), QStringLiteral("&OK"));
    d.yEdit->setText(QStringLiteral("y a*x"));
    journalHooks().entrees.clear();
    QTest::mouseClick(d.NouveauBtn, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QVERIFY(d.yEdit->hasSelectedText());
  }

  // Return in the typed line does what the dialog's first shown action
  // does (here: the line refused, told once), with or without a model
  // before; it never asks for the help.
  void entreeValideLaLigne_data() {
    QTest::addColumn<int>("modeles");
    QTest::newRow("aucun modèle") << 0;
    QTest::newRow("un modèle") << 1;
  }
  void entreeValideLaLigne() {
    QFETCH(int, modeles);
    NbreModeleGlb = modeles;
    TChoixModeleGlbDlg d;
    d.PageControl->setCurrentIndex(1);
    d.show();
    d.yEdit->setText(QStringLiteral("y a*x"));
    d.yEdit->setFocus();
    journalHooks().entrees.clear();
    NomFichierAide = "aide.html";
    QTest::keyClick(d.yEdit, Qt::Key_Return);
    NomFichierAide.clear();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t{0});
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QVERIFY(d.yEdit->hasSelectedText());
    NbreModeleGlb = 0;
  }

  // Shown on its "Manuelle" tab, the dialog's line keeps what it shows:
  // the keys the user types, as they come, go after it.
  void saisieApresLeTexteMontre_data() { entreeValideLaLigne_data(); }
  void saisieApresLeTexteMontre() {
    QFETCH(int, modeles);
    NbreModeleGlb = modeles;
    TChoixModeleGlbDlg d;
    d.PageControl->setCurrentIndex(1);
    d.yEdit->setText(QStringLiteral("y(x)="));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QString montre = d.yEdit->text();
    for (const QChar c : QStringLiteral("k*x")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QCOMPARE(d.yEdit->text(), montre + "k*x");
    d.hide();
    NbreModeleGlb = 0;
  }

  // One model: the model list hidden and the model ticked; OK stores the
  // numeric-model option.
  void optionsAffichage() {
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    pageCourante = 1;
    p->ModeleCalcule = true;
    NbreModele = 1;
    NbreParametres[ParamNormal] = 2;
    TOptionsAffModeleDlg d;
    d.show();
    QVERIFY(!d.ListeModeleGB->isVisible());
    QVERIFY(d.ParamGB->isVisible());
    QCOMPARE(d.ListeParamBox->count(), 2);
    d.ListeParamBox->item(1)->setCheckState(Qt::Checked);
    d.ModeleNumCB->setChecked(true);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QVERIFY(d.modeleCoche(0));
    QVERIFY(d.paramCoche(1));
    QVERIFY(ModeleNumeriqueAnnotation);
    // Shown again while the model stays computed: the tick is kept.
    d.show();
    QCOMPARE(d.ListeParamBox->item(1)->checkState(), Qt::Checked);
    d.hide();
    NbreModele = 0;
    NbreParametres[ParamNormal] = 0;
  }
};

QTEST_MAIN(TestDialoguesChoixModele)
#include "test_dialogueschoixmodele.moc"
