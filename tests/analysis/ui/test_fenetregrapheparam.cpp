// The parameters graph window offscreen: painted over the pages, a law
// typed and fitted from its panel, a page toggled by a double click, the
// parameter steps.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <QTemporaryDir>
#include <QFileInfo>

#include "graph/ui/aide_dialogues.h"
#include "analysis/ui/fenetregrapheparam.h"
#include <QLabel>

#include "document/grandeur.h"
#include "graph/annotations.h"
#include "document/modeles.h"
#include "numeric/modules.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/texteparam.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"

class TestFenetreGrapheParam : public QObject {
  Q_OBJECT

  // Per-page constants l and T of eight pendulums: T = 2π√(l/9.81).
  static void pendules() {
    const int il = AjouteExperimentale("l", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (int i = 0; i < 8; ++i) {
      auto* p = new Tpage;
      ++NbrePages;
      p->Numero = NbrePages;
      pages[NbrePages] = p;
      p->setNmes(1);
      const double l = 0.2 + 0.1 * i;
      p->ValeurConst[il] = l;
      p->ValeurConst[iT] = 2 * M_PI * std::sqrt(l / 9.81) * (1 + 0.002 * ((i % 3) - 1));
    }
    pageCourante = 1;
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    pendules();
  }
  void cleanup() {
    LibereModeles();
    RazCoeur();
  }

  void ajustementDepuisLePanneau() {
    TFgrapheParam f;
    f.coeur().majFichierEnCours = false;
    f.coeur().configCharge = true;
    f.MajBoutonsGrandeurs();
    QVERIFY(f.ToolBarGrandeurs->actions().size() >= 2);
    f.coeur().GrapheP.coordonnee[1].nomX = "T";
    f.coeur().GrapheP.coordonnee[1].nomY = "T";
    f.ChoisitAbscisse("l");
    QCOMPARE(f.coeur().GrapheP.coordonnee[1].nomX, std::string("l"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBox->peintures > 0);
    QCOMPARE(f.coeur().GrapheP.courbes.size(), std::size_t{1});
    f.AffichePanelModele(true);
    QVERIFY(f.PanelModele->isVisible());
    f.MemoModele->setPlainText("T(l)=2*pi*sqrt(l/g)");
    QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
    QVERIFY(ParamAjustesGlb);
    QVERIFY(std::fabs(parametres[0][1]->valeurCourante - 9.81) < 0.05);
    QVERIFY(f.rangees[1].panel->isVisible());
    QCOMPARE(f.rangees[1].nom->text(), QStringLiteral("g"));
    QVERIFY(f.memoResultat->count() >= 2);
    QCOMPARE(f.memoResultat->item(f.memoResultat->count() - 2)->text(), QStringLiteral("Incertitude-type"));
    // The model curve is drawn beside the points.
    const int avant = f.PaintBox->peintures;
    f.repeint();
    QTRY_VERIFY(f.PaintBox->peintures > avant);
    QCOMPARE(f.coeur().GrapheP.courbes.size(), std::size_t{2});

    // A double click on the point of page 4 makes it inactive and refits.
    TgrapheKor& g = f.coeur().GrapheP;
    const TCourbe& c = *g.courbes[0];
    int x = 0, y = 0;
    g.WindowRT(c.valX[3], c.valY[3], c.iMondeC, x, y);
    QTest::mouseDClick(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QVERIFY(!pages[4]->Active);

    // A step halves the parameter; with the automatic trace the models
    // are recomputed once the event loop runs.
    const double g0 = parametres[0][1]->valeurCourante;
    f.ModifieParam(1, 0.5);
    QCOMPARE(static_cast<double>(parametres[0][1]->valeurCourante), g0 * 0.5);
    // The row's buttons in the order of the other windows: "≫", the third,
    // doubles the value.
    const QList<QToolButton*> pas = f.rangees[1].panel->findChildren<QToolButton*>();
    QCOMPARE(pas.size(), 5);
    QStringList textes;
    for (QToolButton* b : pas) textes << b->text();
    QCOMPARE(textes, (QStringList{"≪", "<", "≫", ">", "±"}));
    pas[2]->click();
    QCOMPARE(static_cast<double>(parametres[0][1]->valeurCourante), g0);
    QTRY_VERIFY(!ParamAjustesGlb || f.memoResultat->count() > 0);

    // Printed to a PDF file after the confirmation.
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("graphe.pdf");
    {
      TimpressionPdf reponse(pdf);
      f.ImprimeBtn->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  // The line tool draws a segment between press and release; the eraser
  // removes the annotation under the mouse.
  void ligneEtGomme() {
    TFgrapheParam f;
    f.coeur().majFichierEnCours = false;
    f.coeur().configCharge = true;
    f.coeur().GrapheP.modif.set(gmXY);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBox->peintures > 0);
    TgrapheKor& g = f.coeur().GrapheP;
    f.ChoisitOutil(TFgrapheParam::outilLigne);
    QTest::mousePress(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(g.Dessins.size(), std::size_t{1});
    QVERIFY(!g.Dessins[0]->isTexte);
    QCOMPARE(f.outil, TFgrapheParam::outilSelect);
    const int n = f.PaintBox->peintures;
    QTRY_VERIFY(f.PaintBox->peintures > n);
    // The crosshair follows the mouse.
    f.ChoisitOutil(TFgrapheParam::outilReticule);
    const int m = f.PaintBox->peintures;
    QTest::mouseMove(f.PaintBox, QPoint(120, 120));
    QTRY_VERIFY(f.PaintBox->peintures > m);
    f.ChoisitOutil(TFgrapheParam::outilGomme);
    QTest::mouseClick(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(150, 125));
    QCOMPARE(g.Dessins.size(), std::size_t{0});
  }

  // A model line that does not compile keeps the update button enabled and
  // says nothing was fitted.
  void texteRefuse() {
    TFgrapheParam f;
    f.coeur().majFichierEnCours = false;
    f.coeur().configCharge = true;
    f.show();
    f.AffichePanelModele(true);
    f.MemoModele->setPlainText("T l");
    journalHooks().entrees.clear();
    f.ValideModele();
    QVERIFY(f.MajBtn->isEnabled());
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromStdString(messageSyntaxeModele));
  }
};

QTEST_MAIN(TestFenetreGrapheParam)
#include "test_fenetregrapheparam.moc"
