// The vector options and graph units dialogs offscreen: OK stores,
// Cancel keeps; the unit edits drop keys a unit cannot hold.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QFormLayout>
#include <QTimer>
#include <QTest>

#include "editing/moteur.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "numeric/modules.h"

namespace {

// Drives two modal dialogs on a fresh two-column page and checks what they leave in the globals
// and in the quantities. Each test hands the dialog its quantities through coeur, queues the
// user's actions on a zero-delay timer, then calls exec(), whose event loop runs them. The results
// are compared once the dialog has closed.
class TestOptionsVecteursDlg : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    PageDeColonnes({"t", "x"}, {"s", "m"}, {{0, 1}, {0, 1}});
  }
  void cleanup() { RazCoeur(); }

  void vecteurs_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abandon") << false;
  }
  void vecteurs() {
    QFETCH(bool, ok);
    TOptionsVitesseDlg d;
    d.coeur.grandeurX = grandeurs[0];
    d.coeur.grandeurY = grandeurs[1];
    QTimer::singleShot(0, &d, [&d, ok] {
      d.EchelleVecteurSE->setValue(15);
      if (ok) d.accept();
      else d.reject();
    });
    d.exec();
    // The spin box counts hundredths: 15 accepted gives 0.15, while Cancel must leave the scale at
    // 0.06.
    QCOMPARE(EchelleVecteur, ok ? 0.15 : 0.06);
  }

  void unites() {
    TunitGrapheDlg d;
    d.coeur.varX = grandeurs[0];
    d.coeur.varY = grandeurs[1];
    // Each "Unité" label shows and hides with its edit.
    std::vector<QStringList> libelles;
    const auto etat = [&d](QLineEdit* e) {
      // The label is looked up in the form layout that holds the edit; a missing label, or one
      // whose visibility differs, gives "désaccord" and fails the comparison after exec().
      QWidget* l = qobject_cast<QFormLayout*>(e->parentWidget()->layout())->labelForField(e);
      if (!l || l->isVisible() != e->isVisible()) return QStringLiteral("désaccord");
      return e->isVisible() ? QStringLiteral("montrée") : QStringLiteral("cachée");
    };
    // isVisible() is true only while the dialog itself is shown, so the states have to be read
    // inside exec().
    QTimer::singleShot(0, &d, [&d, &libelles, etat] {
      libelles.push_back({etat(d.EditUniteX)});
      libelles.push_back({etat(d.EditUniteY)});
      d.UniteYCB->setChecked(true);
      libelles[1] << etat(d.EditUniteY);
      d.EditUniteY->setFocus();
      QTest::keyClicks(d.EditUniteY, QStringLiteral("m/s2#"));
      QCOMPARE(d.EditUniteY->text(), QStringLiteral("m/s2"));
      // The dot is not a unit character here.
      d.UniteXCB->setChecked(true);
      libelles[0] << etat(d.EditUniteX);
      d.EditUniteX->setFocus();
      QTest::keyClicks(d.EditUniteX, QStringLiteral("m.s-2"));
      QCOMPARE(d.EditUniteX->text(), QStringLiteral("ms-2"));
      d.EditUniteX->clear();
      d.UniteXCB->setChecked(false);
      d.accept();
    });
    d.exec();
    QVERIFY(libelles.size() == 2 && libelles[0] == QStringList({"cachée", "montrée"}) &&
            libelles[1] == QStringList({"cachée", "montrée"}));
    QVERIFY(grandeurs[1]->UniteGrapheImposee);
    // The edit held a plain "m/s2"; the stored unit has the exponent as a superscript.
    QCOMPARE(QString::fromStdString(grandeurs[1]->UniteGraphe), QStringLiteral("m/s²"));
    // X was cleared and unticked before OK, so its unit must not be imposed.
    QVERIFY(!grandeurs[0]->UniteGrapheImposee);
  }
};

}  // namespace

QTEST_MAIN(TestOptionsVecteursDlg)
#include "test_optionsvecteursdlg.moc"
