// The graph follows the rows it is drawn over: after an edit of the shown
// page's rows through the table's own commands, the graph window, put aside
// meanwhile and shown again, shows the picture the document gives now, and
// every point of a drawn model curve is the model at its abscissa with the
// page's parameters (a model not computed again draws nothing).
#include <QAbstractItemModel>
#include <QImage>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "cheminsessai.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/suppressiondlg.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestModeleSuitDonnees : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  // The points of page 2's model curves on the first graph, each checked
  // against the model at its abscissa: angle = A*cos(2*pi*t/T+phi).
  static int pointsVerifies(TFgrapheVariab& g) {

    const Tpage& p = *pages[2];
    const double A = p.ValeurParam[ParamNormal][1], T = p.ValeurParam[ParamNormal][2],
                 phi = p.ValeurParam[ParamNormal][3];
    int vus = 0;
    for (const auto& c : g.coeur().G(1).courbes) {
      if (c->IndexModele < 1 || c->CourbeExp || c->IndexBande != 0 || c->Page != 2) continue;
      const TVecteur& x = c->valX.vecteur();
      const TVecteur& y = c->valY.vecteur();
      for (int i = std::max(c->DebutC, 0); i <= c->finC && i < static_cast<int>(std::min(x.size(), y.size())); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        const double attendu = A * std::cos(2 * M_PI * x[i] / T + phi);
        if (!(std::abs(y[i] - attendu) <= 1e-6 * (1 + std::abs(A)))) {
          QTest::qFail(qPrintable(QString("point %1 : t = %2, tracé %3, modèle %4").arg(i).arg(x[i]).arg(y[i]).arg(attendu)), __FILE__, __LINE__);
          return vus;
        }
        ++vus;
      }
    }
    return vus;
  }

private slots:
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // The pendulum opened with its stored fits (File > Open, or the Help
  // menu's examples), page 2 shown, rows premiere..derniere of the table
  // deleted ("Sup. ligne", "Oui"), or the rows sorted ("Trier"), while the
  // graph window is minimised.
  void laCourbeDuModeleSuitLesLignes_data() {
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("derniere");
    QTest::addColumn<bool>("exemple");
    for (bool exemple : {false, true}) {
      const char* voie = exemple ? "menu Exemples" : "Ouvrir";
      QTest::newRow(qPrintable(QString("une ligne, %1").arg(voie))) << 5 << 5 << exemple;
      QTest::newRow(qPrintable(QString("trois lignes, %1").arg(voie))) << 10 << 12 << exemple;
      QTest::newRow(qPrintable(QString("première ligne, %1").arg(voie))) << 0 << 0 << exemple;
      // No row deleted: the rows sorted by the angle ("Trier").
      QTest::newRow(qPrintable(QString("tri, %1").arg(voie))) << -1 << -1 << exemple;
    }
  }
  void laCourbeDuModeleSuitLesLignes() {
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    QFETCH(bool, exemple);
    DemarreCoeurDeTest(dossier_.path());
    RepertoireExemples = std::string(KORVANEL_SOURCES) + "/doc/Exemples/";
    NoteHooksParDefaut();
    InstalleHooksQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    if (exemple)
      fenetre_->findChild<QAction*>("Exemple3")->trigger();
    else
      QVERIFY(OuvreParMenu(*fenetre_, QString(KORVANEL_SOURCES) + "/doc/Exemples/Pendule.kw3"));
    QTRY_VERIFY_WITH_TIMEOUT(NbrePages == 2 && pages[1]->ModeleCalcule, 20000);
    VaPage(*fenetre_, 2);
    QCOMPARE(pageCourante, 2);
    auto* g = EnfantMdi<TFgrapheVariab>(*fenetre_);
    QVERIFY(g);
    // Its own size kept while it is put aside and shown again.
    Cadre(g)->showNormal();
    LaisseCalculer();
    g->vue(1).repaint();
    LaisseCalculer();
    const int avant = pages[2]->nmes();
    QVERIFY(pages[2]->ModeleCalcule);
    QVERIFY(pointsVerifies(*g) > 0);

    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    // The graph put aside while the table is edited.
    Cadre(g)->showMinimized();
    LaisseCalculer();
    valeurs->ActiveOnglet(Tonglet::tableau);
    auto* grille = valeurs->findChild<QTableView*>("gridVariab");
    QVERIFY(grille);
    if (premiere < 0) {
      grille->setCurrentIndex(grille->model()->index(0, 1));
      plusTard<TSuppressionDlg>([](TSuppressionDlg* d) { d->accept(); });
      valeurs->action("TriBtn")->trigger();
      const TVecteur& angle = pages[2]->ValeurVar[IndexNom("angle")];
      QTRY_VERIFY(std::is_sorted(angle.begin(), angle.begin() + avant));
    } else {
      grille->selectionModel()->select(
          QItemSelection(grille->model()->index(premiere, 0), grille->model()->index(derniere, 0)),
          QItemSelectionModel::ClearAndSelect);
      plusTard<QMessageBox>([](QMessageBox* b) { b->findChild<QPushButton*>("oui")->click(); });
      valeurs->action("DelSelectBtn")->trigger();
      QTRY_COMPARE(pages[2]->nmes(), avant - (derniere - premiere + 1));
    }
    LaisseCalculer();
    Cadre(g)->showNormal();
    LaisseCalculer();
    QTRY_VERIFY(g->vue(1).isVisible());
    // The picture shown is the one the graph draws now.
    const QImage vue = g->vue(1).grab().toImage();
    g->vue(1).invalide();
    QVERIFY2(vue == g->vue(1).grab().toImage(), "image du graphe d'avant la modification");

    const int vus = pointsVerifies(*g);
    QVERIFY(!QTest::currentTestFailed());
    // A curve drawn only for a page computed.
    if (!pages[2]->ModeleCalcule) QCOMPARE(vus, 0);
  }
};

QTEST_MAIN(TestModeleSuitDonnees)
#include "test_modelesuitdonnees.moc"
