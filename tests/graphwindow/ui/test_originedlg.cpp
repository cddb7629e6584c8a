// The origin and cursor position dialogs offscreen: the origin's buttons
// and answers; a refused name keeps the position dialog open, Cancel saves
// nothing.
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTest>

#include "editing/moteur.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/originedlg.h"
#include "numeric/modules.h"

namespace {

// Runs each dialog modally on a three-point page, with the clicks and edits queued on a zero-delay
// timer before the blocking call. The origin test compares the answer returned by execute(). The
// position test looks up the names of the created quantities with IndexNom, where GrandeurInconnue
// means that nothing was saved.
class TestOrigineDlg : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    PageDeColonnes({"t", "x"}, {"s", "m"}, {{0, 1, 2}, {0, 2, 4}});
  }
  void cleanup() { RazCoeur(); }

  void origine() {
    TOrigineDlg d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Changement d'origine"));
    QTimer::singleShot(0, &d, [&d] {
      QCOMPARE(d.TempsCourantBtn->text(), QStringLiteral("Change l'origine de t"));
      QCOMPARE(d.NouveauTempsBtn->text(), QStringLiteral("Crée t0=t-δt"));
      d.NouveauTempsBtn->click();
    });
    QCOMPARE(d.execute(0), TOrigineDlg::nouveauTemps);
    QTimer::singleShot(0, &d, [&d] { d.escapeBtn->click(); });
    QCOMPARE(d.execute(0), TOrigineDlg::abandon);
  }

  void position_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void position() {
    QFETCH(bool, ok);
    // Declared before the dialog, which keeps its address, so that it is destroyed after it.
    TgrapheKor g;
    TSavePositionDlg d;
    d.coeur.curseur = curReticule;
    d.coeur.graphe = &g;
    d.coeur.varX = grandeurs[0];
    d.coeur.varY = grandeurs[1];
    bool resteOuvert = false;
    QTimer::singleShot(0, &d, [&d, ok, &resteOuvert] {
      QCOMPARE(d.ParamListBox->rowCount(), 2);
      d.ParamListBox->item(0, 1)->setText(QString());
      if (!ok) {
        d.reject();
        return;
      }
      d.accept();  // the empty name is refused
      resteOuvert = d.isVisible();
      d.ParamListBox->item(0, 1)->setText(QStringLiteral("tA"));
      d.accept();
    });
    d.exec();
    // The Cancel row returns before the flag is set, so it stays false there.
    QCOMPARE(resteOuvert, ok);
    QCOMPARE(IndexNom("tA") != GrandeurInconnue, ok);
    // The test never types "x0": it is the name already offered in the row left untouched, saved
    // by the same OK as "tA".
    QCOMPARE(IndexNom("x0") != GrandeurInconnue, ok);
  }
};

}  // namespace

QTEST_MAIN(TestOrigineDlg)
#include "test_originedlg.moc"
