// The variables graph window offscreen: the quantity buttons (click, right
// click), the abscissa list over the abscissa title, the uncertainty
// button and menu item, the modelling options with the confidence band,
// the model cursor table, and the fit-bound markers dragged with
// the mouse.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMenu>
#include <QToolButton>
#include <QTest>

#include <memory>

#include "graph/ui/actionsgraphe.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/curseurs.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/optionsmodele.h"
#include "modelling/ui/curseurmodeledlg.h"
#include "modelling/ui/optionmodeledlg.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

class TestBoutonsOrdonnees : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;

  // t = 0..7, y = 2 t + 1 (within 0.1), z = t^2, on one page.
  static void document() {
    static const double bruit[] = {0.05, -0.04, 0.02, -0.06, 0.03, 0.01, -0.02, 0.04};
    PageDeColonnes({"t", "y", "z"}, {"s", "m", "V"},
                   {Colonne(8, [](int k) { return k; }), Colonne(8, [](int k) { return 2 * k + 1 + bruit[k]; }),
                    Colonne(8, [](int k) { return k * k; })});
  }
  QToolButton* bouton(const char* nom) {
    return f_->findChild<QToolButton*>(QStringLiteral("BoutonGrandeur%1").arg(IndexNom(nom)));
  }
  void peint() {
    QCoreApplication::processEvents();
    f_->vue(1).repaint();
    QCoreApplication::processEvents();
  }
  // Pixel of point i of curve c of graph 1.
  QPoint pixel(const TCourbe& c, int i) {
    int x = 0, y = 0;
    f_->coeur().G(1).WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC,
                              x, y);
    return {x, y};
  }
  // The experimental curve of model 1 on graph 1.
  const TCourbe* courbeExp() {
    for (const auto& c : f_->coeur().G(1).courbes)
      if (c->CourbeExp && c->IndexModele == 1) return c.get();
    return nullptr;
  }
  // Drags from point de to point a of the experimental curve.
  void glisse(int de, int a) {
    const TCourbe* c = courbeExp();
    QVERIFY(c);
    const QPoint p0 = pixel(*c, de), p1 = pixel(*c, a);
    TvueGraphe& v = f_->vue(1);
    QTest::mousePress(&v, Qt::LeftButton, {}, p0);
    QTest::mouseMove(&v, p1);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, p1);
    peint();
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    document();
    QVERIFY(OuvreFenetre(f_));
    peint();
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // One button per variable and the hint label; a click puts the quantity
  // on the left axis, a second click takes it away, a right click puts it
  // on the right axis.
  void clicEtClicDroit() {
    QCOMPARE(f_->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^BoutonGrandeur"))).size(), 3);
    auto* label = f_->findChild<QLabel*>(QStringLiteral("LabelToolBar"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("   Cliquer pour définir l'ordonnée ; clic droit -> à droite"));
    TgrapheKor& g = f_->coeur().G(1);
    QCOMPARE(g.NbreOrdonnee, 2);  // default coordinates: y and z against t
    // z is shown: a click takes it away.
    QTest::mouseClick(bouton("z"), Qt::LeftButton);
    peint();
    QCOMPARE(g.NbreOrdonnee, 1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("y"));
    // Right click: on the right axis.
    QTest::mouseClick(bouton("z"), Qt::RightButton);
    peint();
    QCOMPARE(g.NbreOrdonnee, 2);
    QCOMPARE(QString::fromStdString(g.coordonnee[2].nomY), QStringLiteral("z"));
    QCOMPARE(g.coordonnee[2].iMondeC, 2);
    // Clicked twice: off, then back on the left axis.
    QTest::mouseClick(bouton("z"), Qt::LeftButton);
    QTest::mouseClick(bouton("z"), Qt::LeftButton);
    peint();
    QCOMPARE(g.coordonnee[2].iMondeC, 1);
  }

  // The abscissa list sits on graph 1's abscissa title, its right edge at
  // the title; choosing a quantity makes it every slot's abscissa.
  void abscisseSurLeTitre() {
    auto* cb = f_->findChild<QComboBox*>(QStringLiteral("AbscisseCB"));
    QVERIFY(cb);
    QVERIFY(cb->isVisible());
    const TgrapheKor& g = f_->coeur().G(1);
    const TvueGraphe& v = f_->vue(1);
    QCOMPARE(cb->geometry().right() + 1, v.x() + g.monde[0].xTitre);
    QCOMPARE(cb->y(), v.y() + g.monde[0].yTitre);
    QCOMPARE(cb->currentText(), QStringLiteral("t"));
    cb->setCurrentIndex(2);
    emit cb->activated(2);
    peint();
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QStringLiteral("z"));
  }

  // Without uncertainties the button is disabled and released.
  void boutonIncertitudes() {
    QAction* incert = f_->actionsDocument().incertitudes;
    QVERIFY(f_->findChild<QToolButton*>(QStringLiteral("IncertBtn")));
    QVERIFY(!incert->isEnabled());
    QVERIFY(!incert->isChecked());
    QVERIFY(!TraceIncertitude);
  }

  // With uncertainties on y the button is enabled; the button (the
  // document's action) draws them or not, and the panel's "Affichage des
  // incertitudes" asks that action; pressed, the button asks for
  // chi-square too.
  void incertitudesAffichees() {
    pages[1]->IncertVar[1].assign(static_cast<std::size_t>(pages[1]->NmesMax) + 1, 0.1);
    f_->coeur().G(1).modif.set(gmXY);
    f_->vue(1).invalide();
    peint();
    QAction* incert = f_->actionsDocument().incertitudes;
    auto* bouton = f_->findChild<QToolButton*>(QStringLiteral("IncertBtn"));
    auto* menu = f_->findChild<QMenu*>(QStringLiteral("PopupMenuModele"));
    auto* affichage = f_->findChild<QAction*>(QStringLiteral("AffIncertModele"));
    QVERIFY(bouton && menu && affichage && menu->actions().contains(affichage));
    QCOMPARE(affichage->text(), QStringLiteral("Affichage des incertitudes"));
    QCOMPARE(bouton->defaultAction(), incert);
    QVERIFY(incert->isEnabled());
    AvecChi2 = false;
    incert->trigger();
    QVERIFY(TraceIncertitude);
    QVERIFY(bouton->isChecked());
    QVERIFY(!AvecChi2);
    bouton->click();
    QVERIFY(!TraceIncertitude);
    peint();
    QVERIFY(!incert->isChecked());
    bouton->click();
    QVERIFY(TraceIncertitude);
    QVERIFY(AvecChi2);
    AvecChi2 = false;
    TraceIncertitude = false;
  }

  // The model cursor table opens on the main graph in the value mode.
  void tableauDuModele() {
    f_->OuvreTableauEquivalence();
    auto* d = f_->findChild<TCurseurModeleDlg*>(QStringLiteral("CurseurModeleDlg"));
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QCOMPARE(d->curseur.graphe, static_cast<TreglagesGraphe*>(&f_->coeur().G(1)));
    QCOMPARE(LigneRappelCourante, lrXdeY);
    QVERIFY(static_cast<bool>(d->curseur.courbeDonnees));
  }

  // The modelling options: the confidence band checked, the model is
  // computed again and graph 1 draws the two curves of the band.
  void optionsDeModelisation() {
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    peint();
    QVERIFY(pages[1]->ModeleCalcule);
    bool vu = false;
    plusTard<TOptionModeleDlg>([&vu](TOptionModeleDlg* d) {
      vu = true;
      d->BandeConfianceCB->setChecked(true);
      d->OKBtn->click();
    });
    f_->OptionsModeleBtnClick();
    QVERIFY(vu);
    QVERIFY(BandeConfiance);
    QVERIFY(!BandePrediction);
    QTest::keyClick(f_.get(), Qt::Key_F3);
    peint();
    int bandes = 0;
    for (const auto& c : f_->coeur().G(1).courbes)
      if (c->IndexBande > 0) {
        ++bandes;
        QVERIFY(c->finC > 100);
      }
    QCOMPARE(bandes, 2);
  }

  // The start marker of model 1 dragged to point 5 sets the start of its
  // range, the end marker dragged to point 6 its end; the curve follows.
  void bornesGlissees() {
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    peint();
    QVERIFY(pages[1]->ModeleCalcule);
    QCOMPARE(pages[1]->Debut[1], 0);
    glisse(0, 5);
    QCOMPARE(pages[1]->Debut[1], 5);
    const TCourbe* c = courbeExp();
    QVERIFY(c);
    QCOMPARE(c->DebutC, 5);
    glisse(7, 6);
    QCOMPARE(pages[1]->Fin[1], 6);
    c = courbeExp();
    QVERIFY(c);
    QCOMPARE(c->finC, 6);
    QCOMPARE(c->DebutC, 5);
  }
};

QTEST_MAIN(TestBoutonsOrdonnees)
#include "test_boutonsordonnees.moc"
