// The indicator editor, run offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "document/indicateur.h"
#include "document/ui/indicateurdlg.h"
#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

// Drives the indicator editor through its own widgets and checks three things together: the fields
// it shows, the shared list listeIndicateurs it edits, and the colours it paints. The test methods
// share one temporary folder and the program's global state, so init and cleanup reset both around
// each of them. A test therefore starts from the standard indicators, whatever the one before it
// changed or saved.
class TestIndicateurDlg : public QObject {
  Q_OBJECT

private:
  QTemporaryDir dossier;

  // Points the program and user folders into the temporary one, with the trailing slash that lets
  // a file name be appended directly. Any indicateur.ini left by an earlier test is removed,
  // otherwise its saved list would replace the standard one and break the expected counts.
  void prepareDossiers() {
    QDir(dossier.path()).mkpath("prog");
    QDir(dossier.path()).mkpath("user");
    RepertoireProgramme = (dossier.path() + "/prog/").toStdString();
    RepertoireUtilisateur = (dossier.path() + "/user/").toStdString();
    QFile::remove(dossier.path() + "/prog/indicateur.ini");
    QFile::remove(dossier.path() + "/user/indicateur.ini");
  }

  // Renders the widget to an image and reads one pixel at mid-height; x is clamped so that a
  // column past either edge reads the nearest one.
  static QRgb pixel(QWidget* w, int x) {
    const QImage im = w->grab().toImage();
    return im.pixel(std::clamp(x, 0, im.width() - 1), im.height() / 2);
  }

private slots:
  void init() {
    RazCoeur();
    prepareDossiers();
  }
  void cleanup() { RazCoeur(); }

  void ouvreEtAfficheLePremier() {
    // Set before the editor is built, because the separator decides how its fields are written:
    // 2,0 here, 9.1 in the next test.
    separateurDecimal = ',';
    TindicateurDlg dlg;
    dlg.resize(400, 300);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QString("Indicateurs acide base"));
    QCOMPARE(dlg.IndicateurCB->count(), NbreIndicateursStandard);
    QCOMPARE(dlg.IndicateurCB->currentIndex(), 0);
    QCOMPARE(dlg.nomEdit->text(), QString("Bleu de thymol A"));
    QCOMPARE(dlg.pkaEdit->text(), QString("2,0"));
    QCOMPARE(dlg.dpkaEdit->text(), QString("0,8"));
    QCOMPARE(dlg.ResetBtn->text(), QString("RàZ"));
  }

  void changementDIndicateur() {
    separateurDecimal = '.';
    TindicateurDlg dlg;
    dlg.resize(400, 300);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.IndicateurCB->setCurrentIndex(9);  // phenolphthalein
    QCOMPARE(dlg.nomEdit->text(), QString("Phénolphtaléine"));
    QCOMPARE(dlg.pkaEdit->text(), QString("9.1"));
    QCOMPARE(dlg.indicateur(), listeIndicateurs.Item(9));
    QCOMPARE(dlg.baseCB->currentData().toUInt(), 0x00FFFFFFu);
    // The bar: acid colour at pH 0 (left), base colour at pH 14 (right).
    QApplication::processEvents();
    const TCouleur acide = listeIndicateurs.Item(9)->couleurAcide();
    QCOMPARE(pixel(dlg.PaintBox1, 1), qRgb(rougeDe(acide), vertDe(acide), bleuDe(acide)));
    QCOMPARE(pixel(dlg.PaintBox1, dlg.PaintBox1->width() - 2), qRgb(255, 255, 255));

    // Typing a pKa moves the change of colour.
    dlg.pkaEdit->clear();
    // The comma is accepted although the separator in force is the point, and the list changes at
    // each keystroke, before the field is left.
    QTest::keyClicks(dlg.pkaEdit, "1,5");
    QCOMPARE(listeIndicateurs.Item(9)->pKa, 1.5);
    QApplication::processEvents();
    // The middle of the bar is pH 7: below the former pKa of 9.1, but well above 1.5, so it now
    // shows the white base colour.
    QCOMPARE(pixel(dlg.PaintBox1, dlg.PaintBox1->width() / 2), qRgb(255, 255, 255));
    // Text that is not a number is replaced by the value when leaving.
    dlg.pkaEdit->setText("abc");
    // setText does not emit editingFinished, so the signal is sent by hand to stand for leaving
    // the field.
    emit dlg.pkaEdit->editingFinished();
    QCOMPARE(dlg.pkaEdit->text(), QString("1.5"));
    // The name changes when the field is left.
    dlg.nomEdit->setText("Phph");
    emit dlg.nomEdit->editingFinished();
    QCOMPARE(listeIndicateurs.Item(9)->nom, std::string("Phph"));
  }

  void ajouteSauveEtRaz() {
    TindicateurDlg dlg;
    dlg.AddBtn->click();
    QCOMPARE(dlg.IndicateurCB->count(), NbreIndicateursStandard + 1);
    // Indexes start at 0, so the added indicator, placed last and selected, sits at the former
    // count.
    QCOMPARE(dlg.IndicateurCB->currentIndex(), NbreIndicateursStandard);
    QCOMPARE(dlg.nomEdit->text(), QString("BBT"));
    QCOMPARE(dlg.indicateur(), listeIndicateurs.Item(NbreIndicateursStandard));
    dlg.SaveBtn->click();
    QVERIFY(QFile::exists(dossier.path() + "/prog/indicateur.ini"));
    QVERIFY(journalHooks().entrees.empty());

    // A new editor reads the saved list back.
    TindicateurDlg relu;
    QCOMPARE(relu.IndicateurCB->count(), NbreIndicateursStandard + 1);
    relu.ResetBtn->click();
    QCOMPARE(relu.IndicateurCB->count(), NbreIndicateursStandard);
    QCOMPARE(relu.nomEdit->text(), QString("Bleu de thymol A"));
  }
};

QTEST_MAIN(TestIndicateurDlg)
#include "test_indicateurdlg.moc"
