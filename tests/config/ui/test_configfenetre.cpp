// The configuration program's window offscreen: its nine tabs, the module
// list and its presets, controls bound to their keys, "&Configure" and
// "&Libère".
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <unistd.h>

#include "config/ui/configfenetre.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

// The tests drive the real window and then check three places: the controls, the settings object
// behind them, and the ini files once Configure has written them. The same path is given for
// writing and for reading the machine file.
class TestConfigFenetre : public QObject {
  Q_OBJECT
  fs::path dossier;
  std::string machine, utilisateur;

private slots:
  // Neither file is created here. A test that needs starting values writes them to the user file,
  // which is read as long as the machine file is missing.
  void init() {
    RazCoeur();
    dossier = fs::temp_directory_path() / ("kcfgui-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    machine = (dossier / "xdg" / "Korvanel" / "Korvanel.ini").string();
    utilisateur = (dossier / "u.ini").string();
  }
  void cleanup() {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }

  void ongletsEtModules() {
    TiniMemoire ini;
    // Menus=0 clears all the module bits, and 99 copies is deliberately above what the control
    // accepts, to show that the value is held at the limit.
    ini.ChargeTexte("[Korvanel]\nMenus=0\n[Impression]\nCopies=99\n");
    QVERIFY(ini.Ecrit(utilisateur));
    TCfgOptionsDlg d(machine, machine, utilisateur);
    d.show();
    // The title carries the program's date: "Options de Korvanel (22/06/2026)".
    const QRegularExpressionMatch titre =
        QRegularExpression(QStringLiteral("^Options de Korvanel \\((\\d\\d/\\d\\d/\\d{4})\\)$")).match(d.windowTitle());
    QVERIFY2(titre.hasMatch(), qPrintable(d.windowTitle()));
    const QDate date = QDate::fromString(titre.captured(1), QStringLiteral("dd/MM/yyyy"));
    QVERIFY(date.isValid() && date <= QDate::currentDate() && date.year() >= 2024);
    QCOMPARE(d.onglets()->count(), 9);
    const QStringList titres = {"Calcul", "Affichage", "Fichiers, répertoires", "Imprimante", "Acquisition",
                                "Préférences", "Graphique", "Fenêtres", "Modélisation"};
    for (int i = 0; i < 9; ++i) QCOMPARE(d.onglets()->tabText(i), titres[i]);
    // Read from the user's file while the machine file is missing.
    QCOMPARE(d.modules()->count(), 18);
    for (int i = 0; i < 18; ++i) QCOMPARE(d.modules()->item(i)->checkState(), Qt::Unchecked);
    auto* copies = d.findChild<QSpinBox*>(QStringLiteral("Impression.Copies"));
    QVERIFY(copies);
    // The 99 of the file has been brought down to 36.
    QCOMPARE(copies->value(), 36);
    // The controls of a tab that is not current are hidden, so the tab holding the presets is
    // brought forward before a mouse click is sent to one of its buttons.
    d.onglets()->setCurrentIndex(5);
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Biochimie")) QTest::mouseClick(b, Qt::LeftButton);
    // The low half 0x97FE has bits 0, 11, 13 and 14 clear, and the high half 0x7FFF has bit 31
    // clear. Row n of the list is bit n, so row 0 must be unticked and row 17 ticked.
    QCOMPARE(d.reglages().MenuPermis(), 0x7FFF97FEu);
    QCOMPARE(d.modules()->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(d.modules()->item(17)->checkState(), Qt::Checked);
    // Unticking a row in code must reach the settings just as a click does, through the item's
    // change signal.
    d.modules()->item(17)->setCheckState(Qt::Unchecked);
    QVERIFY(!d.reglages().module(17));
    auto* degre = d.findChild<QCheckBox*>(QStringLiteral("Calcul.Degre"));
    QVERIFY(degre);
    degre->setChecked(false);

    QVERIFY(d.Configure());
    // Both files must receive the same values. Clearing bit 17 turns 0x7FFF97FE into 0x7FFD97FE.
    // The fallbacks passed to the reads, -1 and true, differ from the expected values, so a key
    // that was not written fails the test.
    for (const std::string& f : {machine, utilisateur}) {
      TiniMemoire lu;
      lu.Charge(f);
      QCOMPARE(lu.ReadInteger("Korvanel", "Menus", -1), static_cast<long long>(0x7FFF97FEu & ~(1u << 17)));
      QCOMPARE(lu.ReadBool("Calcul", "Degre", true), false);
    }
    QVERIFY(d.Libere());
    QVERIFY(!fs::exists(machine));
  }

  // The printer tab's large-table box (unticked at each opening, whatever
  // was ticked before), its "Epaisseur" group of three spins, and the
  // smoothing order on the "Graphique" tab: the "Calcul" tab's setting,
  // each spin following the other, written by "&Configure".
  void grandsTableauxEpaisseurEtLissage() {
    TiniMemoire ini;
    ini.ChargeTexte("[Graphique]\nOrdreLissage=5\n[Impression]\nWidthAxe=3\n");
    QVERIFY(ini.Ecrit(utilisateur));
    // The second pass opens a new window after the box was ticked in the first one and Configure
    // was called, which shows that the tick is not remembered.
    for (int fois = 0; fois < 2; ++fois) {
      TCfgOptionsDlg d(machine, machine, utilisateur);
      d.show();
      auto* grands = d.findChild<QCheckBox*>(QStringLiteral("GrandsTableaux"));
      QVERIFY(grands);
      QCOMPARE(grands->text(), QStringLiteral("Impression de grands tableaux permise"));
      QVERIFY(!grands->isChecked());
      QVERIFY(d.onglets()->widget(3)->isAncestorOf(grands));
      grands->setChecked(true);
      QGroupBox* epaisseur = nullptr;
      // The group is looked for by its title, inside the printer tab only; the three spins must
      // then be its own children and not merely exist somewhere in the window.
      for (QGroupBox* g : d.onglets()->widget(3)->findChildren<QGroupBox*>())
        if (g->title() == QStringLiteral("Epaisseur")) epaisseur = g;
      QVERIFY(epaisseur);
      for (const char* nom : {"Impression.WidthGrad", "Impression.WidthAxe", "Impression.WidthCourbe"})
        QVERIFY2(epaisseur->findChild<QSpinBox*>(QString::fromLatin1(nom)), nom);
      QCOMPARE(epaisseur->findChild<QSpinBox*>(QStringLiteral("Impression.WidthAxe"))->value(), 3);

      auto* calcul = d.findChild<QSpinBox*>(QStringLiteral("Graphique.OrdreLissage"));
      // Two controls share one setting. The second has the key's name with a suffix, so that
      // findChild can tell them apart.
      auto* graphique = d.findChild<QSpinBox*>(QStringLiteral("Graphique.OrdreLissage.Graphique"));
      QVERIFY(calcul && graphique);
      QVERIFY(d.onglets()->widget(0)->isAncestorOf(calcul));
      QVERIFY(d.onglets()->widget(6)->isAncestorOf(graphique));
      QCOMPARE(graphique->value(), 5);
      QCOMPARE(graphique->minimum(), 3);
      QCOMPARE(graphique->maximum(), 7);
      d.onglets()->setCurrentIndex(6);
      graphique->setFocus();
      // The key press steps the order from 5 to 6 and the other spin must follow. The next step
      // goes the other way, from code, up to the maximum of 7, so the link is tried in both
      // directions.
      QTest::keyClick(graphique, Qt::Key_Up);
      QCOMPARE(calcul->value(), 6);
      calcul->setValue(7);
      QCOMPARE(graphique->value(), 7);
      QVERIFY(d.Configure());
      TiniMemoire lu;
      lu.Charge(utilisateur);
      QCOMPARE(lu.ReadInteger("Graphique", "OrdreLissage", -1), 7LL);
      QCOMPARE(lu.ReadInteger("Impression", "WidthAxe", -1), 3LL);
      // Puts the starting state back for the next pass. Configure has left 7 in the user file and
      // has created the machine file, which would be read in place of the user file, so the first
      // is rewritten with 5 and the second removed.
      ini.ChargeTexte("[Graphique]\nOrdreLissage=5\n[Impression]\nWidthAxe=3\n");
      QVERIFY(ini.Ecrit(utilisateur));
      std::error_code e;
      fs::remove(machine, e);
    }
  }

  // The bottom panel shows the long hint of the control the mouse enters.
  void panneauDesBulles() {
    TCfgOptionsDlg d(machine, machine, utilisateur);
    d.show();
    auto* bulle = d.findChild<QLabel*>(QStringLiteral("StatusBar"));
    QVERIFY(bulle);
    QVERIFY(bulle->text().isEmpty());
    for (const auto& [nom, texte] : std::initializer_list<std::pair<const char*, const char*>>{
             {"LibereBtn", "Laisse les utilisateurs libres"},
             {"ConfigureBtn", "Force la configuration de tous les utilisateurs du poste"}}) {
      auto* b = d.findChild<QPushButton*>(QString::fromUtf8(nom));
      QVERIFY(b);
      // The event is built and sent directly, so the test does not depend on where the real
      // pointer is. The three positions are those in the widget, in the window and on the screen.
      QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)));
      QCoreApplication::sendEvent(b, &entree);
      QCOMPARE(bulle->text(), QString::fromUtf8(texte));
    }
  }
};

// The moc file follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestConfigFenetre)
#include "test_configfenetre.moc"
