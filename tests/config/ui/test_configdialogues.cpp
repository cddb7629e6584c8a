// The configuration program's colour, font and help dialogs offscreen:
// reached from the main window's buttons, their choices in the settings.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <filesystem>
#include <unistd.h>

#include "config/ui/aideconfig.h"
#include "config/ui/cfgcouleurdlg.h"
#include "config/ui/configfenetre.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

namespace fs = std::filesystem;

namespace {

// Searches the whole widget tree below w, so a control on a tab or in a group is found by its
// object name alone. A missing object, or one of another type than T, gives null, and the warning
// names it, which the null pointer by itself would not tell.
template <class T>
T* enfant(QWidget* w, const char* nom) {
  T* e = w->findChild<T*>(QString::fromLatin1(nom));
  if (!e) qWarning("absent : %s", nom);
  return e;
}

// Chooses an entry by its stored colour value and not by its text. The QVariant is built from a
// uint so that it has the type of the value searched for. Changing the current index in code does
// not send activated, which Qt keeps for a user's choice, so the signal is emitted by hand. A
// failed check here leaves only this helper, and the caller goes on.
void choisitCouleur(QComboBox* b, uint couleur) {
  const int i = b->findData(QVariant::fromValue(couleur));
  QVERIFY(i >= 0);
  b->setCurrentIndex(i);
  emit b->activated(i);
}

}  // namespace

// Each test opens a dialog that blocks in its own event loop. The actions to carry out inside it
// are therefore handed to plusTard first, and the last of them closes the dialog, so that the
// click or exec call that opened it can return and the settings can be checked.
class TestConfigDialogues : public QObject {
  Q_OBJECT
  fs::path dossier;
  std::string machine, utilisateur;

private slots:
  // Runs before each test. Only the temporary folder is created: neither ini file exists yet, so
  // the dialogs start from the built-in values. The process number in the name keeps two
  // simultaneous runs apart.
  void init() {
    RazCoeur();
    dossier = fs::temp_directory_path() / ("kcfgdlg-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    machine = (dossier / "xdg" / "Korvanel" / "Korvanel.ini").string();
    utilisateur = (dossier / "u.ini").string();
  }
  void cleanup() {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }

  void couleursDepuisLOngletGraphique() {
    TCfgOptionsDlg d(machine, machine, utilisateur);
    d.show();
    auto* bouton = enfant<QPushButton>(&d, "CouleursBtn");
    QVERIFY(bouton);
    QCOMPARE(bouton->toolTip(), QStringLiteral("Couleurs des courbes"));
    bool vu = false;
    // Must be queued before the click below, which returns only once the colour dialog is closed.
    // The flag vu proves afterwards that the lambda ran; without it a dialog that never opened
    // would go unnoticed until the colours are compared.
    plusTard([&vu](QWidget* w) {
      vu = true;
      QCOMPARE(w->windowTitle(), QStringLiteral("Choix des couleurs"));
      auto* onglets = enfant<QTabWidget>(w, "Onglets");
      QCOMPARE(onglets->count(), 4);
      // The ampersands belong to the expected text, as tabText returns the mnemonic marks too.
      const QStringList titres = {"&Pages", "&Modéles", "Courbes", "Réticule"};
      for (int i = 0; i < 4; ++i) QCOMPARE(onglets->tabText(i), titres[i]);
      auto* liste = enfant<QListWidget>(w, "PagesLB");
      // Row 0 stands for the inactive pages, so the row number is also the page number: row 2 is
      // page 2 and is stored under the key C2.
      QCOMPARE(liste->count(), 17);
      QCOMPARE(liste->item(0)->text(), QStringLiteral("Pages inactives"));
      QCOMPARE(liste->item(2)->text(), QStringLiteral("Page n°2"));
      // Page 2 in green: stored at once, the list shows it in its colour.
      liste->setCurrentRow(2);
      choisitCouleur(enfant<QComboBox>(w, "CouleurPage"), 0x008000);
      // Only the middle byte of 0x008000 is set, and 0x80 is 128, so this green reads the same
      // whether red or blue comes first in the number.
      QCOMPARE(liste->item(2)->foreground().color(), QColor(0, 128, 0));
      auto* courbe = enfant<QSpinBox>(w, "CourbeSE");
      // The curve number is chosen before the colour, because it decides the key that receives it:
      // curve 4 goes to O4.
      courbe->setValue(4);
      choisitCouleur(enfant<QComboBox>(w, "CouleurCourbe"), 0x0000FF);
      choisitCouleur(enfant<QComboBox>(w, "Modele-1"), 0xFFFFFF);
      choisitCouleur(enfant<QComboBox>(w, "CouleurTangente"), 0xFF0000);
      enfant<QPushButton>(w, "OKBtn")->click();
    });
    bouton->click();
    QVERIFY(vu);
    // The expected values are long long because QCOMPARE wants both sides of one type and entier
    // returns that type.
    QCOMPARE(d.reglages().entier("Color", "C2"), 0x008000LL);
    QCOMPARE(d.reglages().entier("Color", "O4"), 0x0000FFLL);
    QCOMPARE(d.reglages().entier("Color", "M-1"), 0xFFFFFFLL);
    QCOMPARE(d.reglages().entier("Color", "Tangente"), 0xFF0000LL);
  }

  // Two storage rules meet in one dialog. A page colour goes into the settings as soon as it is
  // chosen, so C5 is still black after cancelling, while the crosshair colour chosen just after it
  // is not kept and stays at 0.
  void abandonGardeLesPagesMaisPasLeReticule() {
    TconfigSettings s;
    TCfgOptionCouleurDlg c(s);
    plusTard([](QWidget* w) {
      auto* liste = enfant<QListWidget>(w, "PagesLB");
      liste->setCurrentRow(5);
      choisitCouleur(enfant<QComboBox>(w, "CouleurPage"), 0x000000);
      choisitCouleur(enfant<QComboBox>(w, "CouleurReticule"), 0x0000FF);
      enfant<QPushButton>(w, "AbandonBtn")->click();
    });
    QCOMPARE(c.exec(), int(QDialog::Rejected));
    QCOMPARE(s.entier("Color", "C5"), 0LL);
    QCOMPARE(s.entier("Color", "Reticule"), 0LL);
  }

  void policeGraphiqueEtTaille() {
    TCfgOptionsDlg d(machine, machine, utilisateur);
    d.show();
    auto* echantillon = enfant<QLineEdit>(&d, "TestEdit");
    QCOMPARE(echantillon->text(), QStringLiteral("Aa Bb Cc λ⁴ Ω α₅"));
    QCOMPARE(echantillon->font().pointSize(), 10);
    // The template argument makes plusTard hand over the dialog as a QFontDialog, so the font can
    // be set directly before accepting.
    plusTard<QFontDialog>([](QFontDialog* f) {
      f->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
      f->accept();
    });
    enfant<QPushButton>(&d, "FontBtn")->click();
    const std::string famille = d.reglages().texte("Graphe", "Font");
    QVERIFY(!famille.empty());
    // The sample is compared with the stored family, not with the name asked for above, so the
    // test does not depend on the family the font dialog settles on.
    QCOMPARE(echantillon->font().family().toStdString(), famille);
    // The screen size "12" shows in the sample.
    for (QRadioButton* r : enfant<QWidget>(&d, "Fonte.Taille")->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("12")) r->click();
    QCOMPARE(d.reglages().entier("Fonte", "Taille"), 12LL);
    QCOMPARE(echantillon->font().pointSize(), 12);
  }

  void aide() {
    TCfgOptionsDlg d(machine, machine, utilisateur);
    d.show();
    bool vu = false;
    plusTard([&](QWidget* w) {
      vu = true;
      QCOMPARE(w->windowTitle(), QStringLiteral("Aide configuration Korvanel"));
      auto* memo = enfant<QPlainTextEdit>(w, "Memo");
      QVERIFY(memo->isReadOnly());
      // The help text has to quote the path of the machine file given to this window, so it cannot
      // be a fixed text.
      QVERIFY(memo->toPlainText().contains(QString::fromStdString(machine)));
      enfant<QPushButton>(w, "OKBtn")->click();
    });
    enfant<QPushButton>(&d, "AideBtn")->click();
    QVERIFY(vu);
  }
};

// The moc file is included after this line because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestConfigDialogues)
#include "test_configdialogues.moc"
