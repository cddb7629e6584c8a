// The "Texte" and "Tracé de lignes" dialogs offscreen: OK writes the
// controls into the annotation, "&Abandon" leaves it as it was.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTest>

#include <functional>

#include "graph/annotations.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/lecturetextedlg.h"
#include "graph/ui/optionlignedlg.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

namespace {

// Runs pendant the dialog's event loop, then closes it by OK or Cancel.
void pendant(QDialog& d, bool ok, const std::function<void()>& action) {
  // Must be called before the dialog is executed, since the zero timer fires only in its event
  // loop. The action is captured by copy because this function has returned by then; d is captured
  // by reference and is also the timer's context, so the call is dropped if the dialog is
  // destroyed first.
  QTimer::singleShot(0, &d, [&d, ok, action] {
    action();
    if (ok) d.accept();
    else d.reject();
  });
}

class TestDialoguesAnnotation : public QObject {
  Q_OBJECT

private slots:
  void init() { RazCoeur(); }
  void cleanup() { RazCoeur(); }

  void texte_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void texte() {
    QFETCH(bool, ok);
    TgrapheKor g;
    Tdessin* d = AjouteDessin(g);
    d->Texte = {"avant"};
    TLectureTexteDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Texte"));
    // Every control is changed in both rows, so that Abandon has something to discard.
    pendant(dlg, ok, [&dlg] {
      dlg.Edit->setPlainText(QStringLiteral("un\ndeux"));
      dlg.CadreCB->setChecked(true);
      dlg.SpinEditHauteur->setValue(9);
      dlg.motifs_->button(mtVert)->click();
    });
    // The return value tells the answer: true for OK, false for Abandon.
    QCOMPARE(dlg.execute(*d, g), ok);
    QVERIFY(!dlg.PageGB->isVisibleTo(&dlg));  // no page: no page choice
    // The two typed lines become two entries of Texte; after Abandon the single "avant" remains.
    QCOMPARE(d->Texte.size(), ok ? std::size_t{2} : std::size_t{1});
    QCOMPARE(d->avecCadre, ok);
    // 3 is the height the annotation had before the dialog, 9 the one typed.
    QCOMPARE(d->hauteur, ok ? 9 : 3);
    QCOMPARE(d->MotifTexte, ok ? mtVert : mtNone);
  }

  // Opened by the annotation itself, through the installed dialogs.
  void parLitOption() {
    // LitOption reaches the Qt dialogs through what is installed here, so this comes first.
    InstalleDialoguesAnnotationQt();
    TgrapheKor g;
    Tdessin* d = AjouteDessin(g);
    // Not a text: LitOption then opens the line dialog, as the title checked below confirms.
    d->isTexte = false;
    d->pen.largeur = 2;
    plusTard<QDialog>([](QDialog* dlg) {
      QCOMPARE(dlg->windowTitle(), QStringLiteral("Tracé de lignes"));
      dlg->findChild<QSpinBox*>(QStringLiteral("SpinEditWidth"))->setValue(7);
      // The box's index is the pen style itself: choosing entry psDash gives pen.style psDash.
      dlg->findChild<QComboBox*>(QStringLiteral("LigneCombo"))->setCurrentIndex(psDash);
      dlg->accept();
    });
    QVERIFY(d->LitOption(&g));
    QCOMPARE(d->pen.largeur, 7);
    QCOMPARE(d->pen.style, psDash);
  }

  void ligneAbandon() {
    TgrapheKor g;
    Tdessin* d = AjouteDessin(g);
    d->isTexte = false;
    d->pen.couleur = clBlue;
    TOptionLigneDlg dlg;
    pendant(dlg, false, [&dlg] { ChoisitCouleurTest(dlg); });
    QVERIFY(!dlg.execute(*d, g));
    QCOMPARE(d->pen.couleur, clBlue);
    // The shared line colour ends as the annotation's blue, not as the entry picked before the
    // refusal.
    QCOMPARE(couleurLigne, clBlue);
  }

private:
  static void ChoisitCouleurTest(TOptionLigneDlg& dlg) { dlg.CouleurCombo->setCurrentIndex(0); }
};

}  // namespace

QTEST_MAIN(TestDialoguesAnnotation)
#include "test_dialoguesannotation.moc"
