// The page identification dialog offscreen: OK sets what the labels show.
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QTest>

#include "document/compilateur.h"
#include "editing/moteur.h"
#include "graph/tracegraphe.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/identpagesdlg.h"
#include "numeric/modules.h"

namespace {

// Ticks the page's one constant, clears the comment box and accepts, all from a zero-delay timer
// because exec() blocks until the dialog closes, then reads the globals that OK has filled.
class TestIdentPagesDlg : public QObject {
  Q_OBJECT

private slots:
  void init() {
    DemarreCoeur();
    PageDeColonnes({"t"}, {"s"}, {{0, 1}});
    AjouteExperimentale("m", Constante);
    ConstruitListes();
  }
  void cleanup() { RazCoeur(); }

  void ok() {
    TChoixIdentPagesDlg d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Options d'identification de pages"));
    QTimer::singleShot(0, &d, [&d] {
      QCOMPARE(d.ListeConstBox->count(), 1);
      d.ListeConstBox->item(0)->setCheckState(Qt::Checked);
      d.CommentaireCB->setChecked(false);
      d.accept();
    });
    d.exec();
    // One ticked row must leave one entry in IdentValeurs, and the cleared box a false
    // IdentCommentaire.
    QVERIFY(!IdentCommentaire);
    QCOMPARE(IdentValeurs.size(), std::size_t{1});
  }
};

}  // namespace

QTEST_MAIN(TestIdentPagesDlg)
#include "test_identpagesdlg.moc"
