// The graph window of a lesson comes back as it was left: the main window
// offscreen opens a table, the graph window gets marks, a second graph, an
// animation, a line, a manual scale or fitted models; the document is
// saved with "Enregistrer sous", the program is quit and started again
// (full reset), and "Ouvrir" brings the file back, in each format.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/coordonneesxml.h"
#include "graph/dialoguesannotation.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/boitesgraphe.h"
#include "editing/moteur.h"
#include "graph/ui/optionlignedlg.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/strliste.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/aide_principale.h"

namespace {

// One row of a titration-free table: x = 2t + 1, y = 3t² + 0.5, with a
// small alternating gap so that the fits have residuals.
QString tableMesures() {
  QString t = "t;x;y\n";
  for (int k = 0; k < 10; ++k) {
    const double s = 0.1 * k;
    const double e = k % 2 ? 0.01 : -0.01;
    t += QString("%1;%2;%3\n")
             .arg(QString::number(s).replace('.', ','))
             .arg(QString::number(2 * s + 1 + e).replace('.', ','))
             .arg(QString::number(3 * s * s + 0.5 - e).replace('.', ','));
  }
  return t;
}

}  // namespace

class TestReouvertureGraphe : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void arrete() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }
  QMdiSubWindow* cadreGraphe() const {
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (qobject_cast<TFgrapheVariab*>(s->widget())) return s;
    return nullptr;
  }

  // The table t;x;y opened with "Ouvrir", its graph drawn.
  void ouvreTable() {
    QFile f(chemin("mesures.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tableMesures().toUtf8());
    f.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    graphe()->vue(1).repaint();
    QVERIFY(graphe()->coeur().G(1).grapheOK);
  }

  // "Enregistrer sous" nom, quit, start again (then avantOuverture) and
  // "Ouvrir" nom.
  void sauveEtRouvre(const QString& nom, const std::function<void()>& avantOuverture = {}) {
    const std::string complet = chemin(nom).toStdString();
    QVERIFY(fenetre_->commandes().SauveSous(complet, nom.endsWith(".kxml") ? 4 : 1));
    arrete();
    demarre();
    if (avantOuverture) avantOuverture();
    QVERIFY(fenetre_->commandes().LitFichier(complet, true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    QCoreApplication::processEvents();
  }

  // The page bar's "page précédente" and "page suivante" up to page p.
  void vaPage(int p) {
    for (int k = 0; k < MaxPages && pageCourante > p; ++k) fenetre_->action("PagePrecItem")->trigger();
    for (int k = 0; k < MaxPages && pageCourante < p; ++k) fenetre_->action("PageSuivItem")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(pageCourante, p);
  }

  static void formats() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << QString("lecon.kw3");
    QTest::newRow("kxml") << QString("lecon.kxml");
  }

private slots:
  void init() { demarre(); }
  void cleanup() { arrete(); }

  // The Space marks of graph 1: a free reticle mark of zero slope, a
  // tangent and a slope mark on its right axis come back once each, with
  // their kind, world and slope.
  void reperesDuGraphePrincipal_data() { formats(); }
  void reperesDuGraphePrincipal() {
    QFETCH(QString, nom);
    ouvreTable();
    struct Tmarque {
      TligneRappel genre;
      double pente, ve, phe;
      int monde;
    };
    const Tmarque marques[] = {
        {lrReticule, 0, 0.35, 1.7, 1}, {lrTangente, 2, 0.2, 1.4, 1}, {lrPente, -1.5, 0.6, 1.58, 2}};
    auto& liste = graphe()->coeur().G(1).Equivalences[1];
    for (const Tmarque& m : marques) {
      Tequivalence e;
      e.ligneRappel = m.genre;
      e.pente = m.pente;
      e.ve = m.ve;
      e.phe = m.phe;
      e.mondepH = m.monde;
      e.x1 = m.ve - 0.1;
      e.x2 = m.ve + 0.1;
      liste.push_back(e);
    }
    sauveEtRouvre(nom);
    const auto& lue = graphe()->coeur().G(1).Equivalences[1];
    QCOMPARE(lue.size(), std::size(marques));
    for (std::size_t k = 0; k < lue.size(); ++k) {
      QCOMPARE(lue[k].ligneRappel, marques[k].genre);
      QCOMPARE(lue[k].pente, marques[k].pente);
      QCOMPARE(lue[k].ve, marques[k].ve);
      QCOMPARE(lue[k].phe, marques[k].phe);
      QCOMPARE(lue[k].mondepH, marques[k].monde);
    }
    // The text document's page groups keep the ends of the segments.
    if (nom.endsWith(".kw3")) QCOMPARE(lue[1].x2, marques[1].ve + 0.1);
  }

  // A document of an earlier version holds graph 1's constructions only in
  // its page groups: they are read from there (the zero slopes excepted).
  void reperesDesPagesSeules() {
    ouvreTable();
    Tequivalence e;
    e.ligneRappel = lrTangente;
    e.pente = 2;
    e.ve = 0.2;
    e.phe = 1.4;
    graphe()->coeur().G(1).Equivalences[1].push_back(e);
    const QString nom = chemin("ancien.kw3");
    QVERIFY(fenetre_->commandes().SauveSous(nom.toStdString(), 1));
    // The sub-sections of the graph's own constructions taken out.
    QFile f(nom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lignes = f.readAll().split('\n');
    f.close();
    QByteArray ancien;
    for (qsizetype k = 0; k < lignes.size(); ++k) {
      if (lignes[k].contains("TANGENTE")) {
        k += 12;
        continue;
      }
      ancien += lignes[k];
      if (k + 1 < lignes.size()) ancien += '\n';
    }
    QVERIFY(ancien.size() < f.size());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ancien);
    f.close();
    arrete();
    demarre();
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    QCoreApplication::processEvents();
    const auto& lue = graphe()->coeur().G(1).Equivalences[1];
    QCOMPARE(lue.size(), std::size_t{1});
    QCOMPARE(lue[0].pente, 2.0);
    QCOMPARE(lue[0].ve, 0.2);
  }

  // "2ième graphe à côté" without a model: both graphs are shown again,
  // and the animation is not offered beside them.
  void deuxGraphesSansModele_data() { formats(); }
  void deuxGraphesSansModele() {
    QFETCH(QString, nom);
    ouvreTable();
    graphe()->action("DeuxGraphesVert")->trigger();
    QVERIFY(graphe()->vue(2).isVisible());
    sauveEtRouvre(nom);
    QCOMPARE(graphe()->coeur().nbreGraphe, DeuxGrVert);
    QVERIFY(graphe()->vue(2).isVisible());
    QVERIFY(graphe()->action("DeuxGraphesVert")->isChecked());
    QVERIFY(!graphe()->panneauVisible());
  }

  // The slots and their worlds' scales, the graph options and the display
  // settings the graph carries come back: y on the right axis
  // (logarithmic, without zero, reversed), red squares, the grid, vectors
  // in the curve's colour, the page marks of choice 1.
  void sectionCoord_data() { formats(); }
  void sectionCoord() {
    QFETCH(QString, nom);
    ouvreTable();
    TgrapheKor& g = graphe()->coeur().G(1);
    QCOMPARE(g.coordonnee[2].nomY, std::string("y"));
    g.coordonnee[2].iMondeC = 2;
    g.coordonnee[2].couleur = 0x0000FF;
    g.coordonnee[2].Motif = mCarre;
    g.monde[2].Graduation = gLog;
    g.monde[2].zeroInclus = false;
    g.monde[2].axeInverse = true;
    g.OptionGraphe.set(OgQuadrillage);
    VitesseImposee = false;
    ReperePage = 1;
    const TsectionCoord avant = SectionCoordDe(g);
    sauveEtRouvre(nom, [] {
      VitesseImposee = true;
      ReperePage = 2;
    });
    // The section as the reopened window holds it: slot 2's quantities and
    // look, the worlds' scales, the options and display settings.
    const TsectionCoord apres = SectionCoordDe(graphe()->coeur().G(1));
    auto slot = [](const TCoordonnee& c) {
      return std::tuple(c.nomX, c.nomY, c.iMondeC, c.couleur, c.Motif, c.Ligne, c.Trace.to_ulong());
    };
    QVERIFY(slot(apres.ordonnees[2]) == slot(avant.ordonnees[2]));
    QVERIFY(apres.mondes == avant.mondes);
    QVERIFY(apres.optionGraphe == avant.optionGraphe);
    QVERIFY(static_cast<const TaffichageCoord&>(apres) == static_cast<const TaffichageCoord&>(avant));
    QCOMPARE(apres.mondes[2].Graduation, gLog);
  }

  // The time animation, its speed and the window's placement come back
  // with the document.
  void animationEtPlacement_data() { formats(); }
  void animationEtPlacement() {
    QFETCH(QString, nom);
    ouvreTable();
    DispositionFenetres = 4;
    QMdiSubWindow* cadre = cadreGraphe();
    QVERIFY(cadre);
    cadre->showNormal();
    const QRect place(40, 30, 700, 520);
    cadre->setGeometry(place);
    auto* vitesse = graphe()->findChild<QSlider*>("NbreTickBar");
    QVERIFY(vitesse);
    vitesse->setValue(vitesse->minimum() + 2);
    const int choisie = vitesse->value();
    graphe()->findChild<QAction*>("AnimationTemps")->trigger();
    QCOMPARE(graphe()->commandesGraphe().animateur.mode, maTemps);
    sauveEtRouvre(nom);
    QTRY_COMPARE(graphe()->commandesGraphe().animateur.mode, maTemps);
    QVERIFY(graphe()->findChild<QAction*>("AnimationTemps")->isChecked());
    QCOMPARE(graphe()->findChild<QSlider*>("NbreTickBar")->value(), choisie);
    QCOMPARE(cadreGraphe()->geometry(), place);
  }

  // A table without graph settings: each slot keeps the default colour and
  // marker of its number (black crosses, then blue diagonal crosses).
  void couleursParDefautDesCourbes() {
    ouvreTable();
    const TgrapheKor& g = graphe()->coeur().G(1);
    QVERIFY(g.NbreOrdonnee >= 2);
    for (std::size_t s = 1; s <= 2; ++s) {
      QCOMPARE(g.coordonnee[s].couleur, static_cast<TCouleur>(couleurCourbe[s]));
      QCOMPARE(static_cast<int>(g.coordonnee[s].Motif), motifCourbe[s]);
    }
    QCOMPARE(g.coordonnee[2].couleur, TCouleur{clBlue});
    QCOMPARE(g.coordonnee[2].Motif, mCroixDiag);
  }

  // The colour chosen in "Tracé de lignes" is the next line's, and the
  // line keeps it in the document.
  void couleurDesNouvellesLignes_data() { formats(); }
  void couleurDesNouvellesLignes() {
    QFETCH(QString, nom);
    ouvreTable();
    TFgrapheVariab& f = *graphe();
    TgrapheKor& g = f.coeur().G(1);
    TvueGraphe& vue = f.vue(1);
    auto trace = [&](QPoint a, QPoint b) {
      f.findChild<QAction*>(QStringLiteral("CurLigneItem"))->trigger();
      QTest::mousePress(&vue, Qt::LeftButton, {}, a);
      QMouseEvent m(QEvent::MouseMove, QPointF(b), vue.mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(&vue, &m);
      QTest::mouseRelease(&vue, Qt::LeftButton, {}, b);
      vue.repaint();
    };
    trace(QPoint(200, 150), QPoint(300, 250));
    QCOMPARE(g.Dessins.size(), std::size_t{1});
    // Its properties: red.
    {
      TOptionLigneDlg dlg;
      dlg.active(*g.Dessins[0], g);
      ChoisitCouleur(dlg.CouleurCombo, clRed);
      dlg.valide();
    }
    QCOMPARE(g.Dessins[0]->pen.couleur, TCouleur{clRed});
    trace(QPoint(220, 300), QPoint(400, 200));
    QCOMPARE(g.Dessins.size(), std::size_t{2});
    QCOMPARE(g.Dessins[1]->pen.couleur, TCouleur{clRed});
    sauveEtRouvre(nom);
    const TgrapheKor& lu = graphe()->coeur().G(1);
    QCOMPARE(lu.Dessins.size(), std::size_t{2});
    QCOMPARE(lu.Dessins[1]->pen.couleur, TCouleur{clRed});
  }

  // After a parameter animation was stopped, the scale set by hand stays.
  void echelleManuelleApresAnimation_data() { formats(); }
  void echelleManuelleApresAnimation() {
    QFETCH(QString, nom);
    ouvreTable();
    TFgrapheVariab& f = *graphe();
    // What a run of the parameter animation leaves once stopped.
    Tanimateur& a = f.commandesGraphe().animateur;
    if (!paramAnimes[0]) paramAnimes[0] = new TparamAnimation;
    paramAnimes[0]->nomA.assign(1, 'k');
    paramAnimes[0]->DebutA = 0;
    paramAnimes[0]->FinA = 4;
    paramAnimes[0]->PasA = 0.5;
    paramAnimes[0]->ValeurA = 1;
    a.NbreParamAnim = 1;
    f.findChild<QAction*>("AnimationNone")->trigger();
    QCOMPARE(a.mode, maAucune);
    // The scale of the "Manuel" dialog.
    TgrapheKor& g = f.coeur().G(1);
    g.useDefaut = g.useDefautX = true;
    g.useZoom = false;
    g.monde[0].SetMinMaxDefaut(-1, 2);
    g.monde[1].SetMinMaxDefaut(-5, 12);
    sauveEtRouvre(nom);
    const TgrapheKor& lu = graphe()->coeur().G(1);
    QVERIFY(lu.useDefaut);
    QCOMPARE(lu.monde[0].minDefaut, -1.0);
    QCOMPARE(lu.monde[0].maxDefaut, 2.0);
    QCOMPARE(lu.monde[1].minDefaut, -5.0);
    QCOMPARE(lu.monde[1].maxDefaut, 12.0);
    QCOMPARE(graphe()->commandesGraphe().animateur.mode, maAucune);
  }

  // x(t) and y(t) fitted on both pages: reopened, every page shows its two
  // model curves and its results.
  void modelesDeChaquePage_data() { formats(); }
  void modelesDeChaquePage() {
    QFETCH(QString, nom);
    ouvreTable();
    fenetre_->commandes().AjouteFichiers({chemin("mesures.csv").toStdString()});
    QCOMPARE(NbrePages, 2);
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText("x=a*t+b\ny=c*t^2+d");
    for (int p = 1; p <= 2; ++p) {
      vaPage(p);
      f->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule);
    }
    const double a2 = pages[2]->ValeurParam[ParamNormal][1];
    sauveEtRouvre(nom);
    f = graphe();
    QVERIFY(f->panneauVisible());
    QCOMPARE(f->panneau().memoModele()->toPlainText(), QString("x=a*t+b\ny=c*t^2+d"));
    for (int p = 1; p <= 2; ++p) {
      vaPage(p);
      QTRY_VERIFY(pages[p]->ModeleCalcule);
      f->vue(1).repaint();
      for (int m = 1; m <= 2; ++m) {
        const TVecteur* v = pages[p]->valeurTheorique(m);
        QVERIFY2(v && !v->empty() && std::isfinite((*v)[0]), qPrintable(QString("page %1 modèle %2").arg(p).arg(m)));
      }
      // Slope of x: 2 (the data's own, within its ±0.01 gap).
      QVERIFY(std::fabs(pages[p]->ValeurParam[ParamNormal][1] - 2) < 0.1);
    }
    QCOMPARE(pages[2]->ValeurParam[ParamNormal][1], a2);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestReouvertureGraphe t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_reouverturegraphe.moc"
