// The curve characteristics window offscreen: the grid shows a sine's
// period and RMS value, the groups follow the slot, the derivative buttons
// change the setting at once.
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include <cmath>
#include <numbers>

#include "editing/moteur.h"
#include "graph/graphker.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/propcourbeform.h"
#include "numeric/modules.h"
#include "numeric/systeme.h"

namespace {

// QTest calls init before the test function and cleanup after it, so the page is built in a core
// started for it and reset afterwards.
class TestPropCourbeForm : public QObject {
  Q_OBJECT

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() { RazCoeur(); }

  void sinus() {
    // 100 samples 1 ms apart, 20 to a period: the period is 20 ms and the page holds exactly five
    // of them, so the RMS value of the unit sine is sqrt(0.5) whatever the 0.3 phase.
    PageDeColonnes({"t", "u"}, {"s", "V"},
                   {Colonne(100, [](int k) { return 0.001 * k; }),
                    Colonne(100, [](int k) { return std::sin(2 * std::numbers::pi * k / 20 + 0.3); })});
    TgrapheKor g;
    TCoordonnee& c = g.coordonnee[1];
    c.nomX = "t";
    c.nomY = "u";
    c.codeX = 0;
    c.codeY = 1;
    c.Trace.set(trLigne);
    c.Ligne = LiSpline;
    g.NbreOrdonnee = 1;
    TPropCourbeForm f;
    f.Ouvre(g, 1, false);
    QCOMPARE(f.windowTitle(), QStringLiteral("Information"));
    QCOMPARE(f.CourbeEdit->text(), QStringLiteral("Caractéristiques de t(u)"));
    QVERIFY(f.Grid->item(0, 1)->text().contains(QStringLiteral("ms")));
    QVERIFY(std::fabs(f.coeur.car.valeurEff - std::sqrt(0.5)) < 1e-9);
    // isVisibleTo tells whether the group would show if the form did, so the check does not need
    // the form on screen.
    QVERIFY(f.SplineGB->isVisibleTo(&f));
    QVERIFY(!f.DeriveGB->isVisibleTo(&f));
    // Set before the form is reopened: the click then takes the global from 5 to 7 without the
    // form being validated.
    NbreDerivee = 5;
    f.Ouvre(g, 1, true);
    QVERIFY(f.DeriveGB->isVisibleTo(&f));
    f.findChild<QToolButton*>(QStringLiteral("NbreHautBtn"))->click();
    QCOMPARE(NbreDerivee, 7);
    QCOMPARE(f.NbreEdit->text(), QStringLiteral("7"));
  }
};

}  // namespace

QTEST_MAIN(TestPropCourbeForm)
#include "test_propcourbeform.moc"
