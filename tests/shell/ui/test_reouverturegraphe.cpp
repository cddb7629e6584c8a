// The graph window of a lesson comes back as it was left: the main window
// offscreen opens a table, the graph window gets marks, a second graph, an
// animation, a line, a manual scale or fitted models; the document is
// saved with "Enregistrer sous", the program is quit and started again
// (full reset), and "Ouvrir" brings the file back, in each format.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/axesgraphe.h"
#include "graph/coordonneesgraphe.h"
#include "graph/coordonneesxml.h"
#include "graph/latexgraphe.h"
#include "graph/dialoguesannotation.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "modelling/bornes.h"
#include "modelling/optionsmodele.h"
#include "numeric/inimemoire.h"
#include "shell/reglages.h"
#include "graph/ui/boitesgraphe.h"
#include "editing/moteur.h"
#include "graph/ui/aide_dialogues.h"
#include "graph/ui/animparamdlg.h"
#include "graph/ui/optionlignedlg.h"
#include "graphwindow/reperes.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/coordonneesdlg.h"
#include "graphwindow/ui/reticuledatadlg.h"
#include "graphwindow/ui/zoommanueldlg.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/strliste.h"
#include "numeric/ui/boitemessage.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"
#include "shell/ui/aide_principale.h"
#include "cheminsessai.h"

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

// A text document of two pages: t (s), x (m), v (m/s), y (m), the
// experimental constant k (m/s) worth 1 then 3, and the sheet's z = k*t;
// its "GRAPHE VAR" section holds the lines grapheVar.
QByteArray texteLecon(const QStringList& grapheVar, const QStringList& feuille = {"z=k*t"}) {
  QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£4 NOM VAR", "t", "x", "v", "y", "£4 UNITE VAR", "s", "m", "m/s",
                "m", "£1 NOM CONST", "k", "£1 UNITE CONST", "m/s"};
  l << QString("£%1 MEMO GRANDEURS").arg(feuille.size()) << feuille << "£0 GRAPHE VAR";
  l += grapheVar;
  for (int p = 1; p <= 2; ++p) {
    l << "£1 PAGE COMMENT" << QString("page %1").arg(p) << "&10 VALEUR VAR";
    for (int k = 0; k < 10; ++k) {
      const double t = 0.1 * k;
      l << QString(" %1 %2 %3 %4 ").arg(t).arg(2 * t + 1).arg(6 * t).arg(3 * t * t + 0.5);
    }
    l << "&1 VALEUR CONST" << QString(" %1 ").arg(p == 1 ? 1 : 3);
  }
  return l.join("\r\n").toLatin1() + "\r\n";
}

// A conductimetric titration: V (mL) and σ (mS/cm), σ falling on a line
// up to 10 mL then rising on another, on pages pages alike but for a small
// shift; written in the document files' code page.
QByteArray texteConductimetrie(int nbrePages) {
  QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£2 NOM VAR", "V", "σ", "£2 UNITE VAR", "mL", "mS/cm",
                "£0 GRAPHE VAR"};
  for (int p = 1; p <= nbrePages; ++p) {
    l << "£1 PAGE COMMENT" << QString("dosage %1").arg(p) << "&21 VALEUR VAR";
    for (int k = 0; k <= 20; ++k) {
      const double v = k, s = (k <= 10 ? 4.2 - 0.25 * v : 1.7 + 0.4 * (v - 10)) + 0.05 * p + (k % 2 ? 0.01 : -0.01);
      l << QString(" %1 %2 ").arg(v).arg(s);
    }
  }
  std::string octets;
  for (const QString& ligne : l) octets += Utf8VersCodePage(ligne.toStdString(), std::string::npos) + "\r\n";
  return QByteArray::fromStdString(octets);
}

// The answer to a dialog of class D: OK.
template <class D>
std::function<void(QDialog*)> accepte() {
  return [](QDialog* q) {
    if (auto* d = dynamic_cast<D*>(q)) d->accept();
  };
}

// The quantities drawn against the abscissa by graph g, once each, in order.
QStringList ordonnees(const TgrapheKor& g) {
  QStringList r;
  for (const auto& c : g.courbes)
    if (c->varY && c->IndexModele == 0 && !r.contains(QString::fromStdString(c->varY->nom)))
      r << QString::fromStdString(c->varY->nom);
  return r;
}

}  // namespace

class TestReouvertureGraphe : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre(const std::vector<std::string>& ligneCommande = {}) {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre(ligneCommande);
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

  // "Loupe" dragged over the upper right part of graph 1 of f.
  static void loupe(TFgrapheVariab& f) {
    TvueGraphe& vue = f.vue(1);
    f.findChild<QAction*>(QStringLiteral("ZoomAvantItem"))->trigger();
    const QPoint a(vue.width() * 6 / 10, vue.height() * 15 / 100), b(vue.width() * 85 / 100, vue.height() * 45 / 100);
    QTest::mousePress(&vue, Qt::LeftButton, {}, a);
    QMouseEvent m(QEvent::MouseMove, QPointF(b), vue.mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&vue, &m);
    QTest::mouseRelease(&vue, Qt::LeftButton, {}, b);
    vue.repaint();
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

  // The lesson written as nom and opened with "Ouvrir", its graph drawn.
  void ouvreLecon(const QString& nom, const QStringList& grapheVar, const QStringList& feuille = {"z=k*t"}) {
    QFile f(chemin(nom));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texteLecon(grapheVar, feuille));
    f.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    graphe()->vue(1).repaint();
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
    // Both forms keep the ends of the segments.
    for (std::size_t k = 0; k < lue.size(); ++k) {
      QCOMPARE(lue[k].x1, marques[k].ve - 0.1);
      QCOMPARE(lue[k].x2, marques[k].ve + 0.1);
    }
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

  // A graph y(x) chosen in the abscissa combo: reopened, the combo names x.
  void abscisseDuGrapheRouvert_data() { formats(); }
  void abscisseDuGrapheRouvert() {
    QFETCH(QString, nom);
    ouvreTable();
    auto* combo = graphe()->findChild<QComboBox*>("AbscisseCB");
    QVERIFY(combo && combo->isVisible());
    QCOMPARE(combo->currentText(), QString("t"));
    const int x = combo->findText("x");
    QVERIFY(x >= 0);
    combo->setCurrentIndex(x);
    emit combo->activated(x);
    graphe()->vue(1).repaint();
    QCOMPARE(QString::fromStdString(graphe()->coeur().G(1).coordonnee[1].nomX), QString("x"));
    sauveEtRouvre(nom);
    graphe()->vue(1).repaint();
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(graphe()->coeur().G(1).coordonnee[1].nomX), QString("x"));
    combo = graphe()->findChild<QComboBox*>("AbscisseCB");
    QTRY_COMPARE(combo->currentText(), QString("x"));
  }

  // "Origine abscisse" twice: the constants bar shows the second δt.
  void secondeOrigineDansLaBarre() {
    ouvreTable();
    TcommandesGraphe& c = graphe()->commandesGraphe();
    c.choixOrigine = [](const std::string&) { return coCree; };
    auto* barre = fenetre_->findChild<QLabel*>("ConstHeader");
    QVERIFY(barre);
    QStringList vus;
    for (const double origine : {0.3, 0.5, 0.8}) {
      graphe()->coeur().outils.xOrigine = origine;
      c.WMOrigine();
      ParamAffiches = {"δt"};
      QCoreApplication::processEvents();
      const int d = IndexNom("δt");
      QVERIFY(d != GrandeurInconnue);
      QCOMPARE(pages[1]->ValeurConst[static_cast<std::size_t>(d)], origine);
      QTRY_VERIFY(barre->text().contains("δt") && !vus.contains(barre->text()));
      vus << barre->text();
    }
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

  // A document opened after another shows the curves its "GRAPHE VAR"
  // names, no more; saved and opened again, the same.
  void courbesDuDocumentOuvert() {
    ouvreTable();
    QCOMPARE(ordonnees(graphe()->coeur().G(1)), QStringList({"x", "y"}));
    ouvreLecon("x.kw3", {"&1 X", "t", "&1 Y", "x", "&1 MONDE", "1"});
    QCOMPARE(ordonnees(graphe()->coeur().G(1)), QStringList({"x"}));
    // The time animation is offered along the document's first quantity.
    QCOMPARE(graphe()->findChild<QAction*>("AnimationTemps")->text(), QString("Animation=f(t)"));
    sauveEtRouvre("x2.kw3");
    graphe()->vue(1).repaint();
    QCOMPARE(ordonnees(graphe()->coeur().G(1)), QStringList({"x"}));
  }

  // An empty "GRAPHE VAR" section, as in the shipped examples: the default
  // curves of the quantities (each experimental variable against t).
  void sectionGrapheVide() {
    ouvreTable();
    WidthEcran = 3;  // the pen of a previous document
    ouvreLecon("vide.kw3", {});
    QCOMPARE(WidthEcran, 1);
    QCOMPARE(ordonnees(graphe()->coeur().G(1)), QStringList({"x", "v", "y"}));
  }

  // "Loupe" over part of the graph: the zoomed scale comes back as it was
  // (the right axis, unused, must not pull the left one to zero).
  void loupeRetrouvee_data() { formats(); }
  void loupeRetrouvee() {
    QFETCH(QString, nom);
    ouvreTable();
    TFgrapheVariab& f = *graphe();
    TgrapheKor& g = f.coeur().G(1);
    QVERIFY(g.OptionGraphe.test(OgMemeZero));
    loupe(f);
    const double mini = g.monde[1].mini, maxi = g.monde[1].maxi;
    QVERIFY(mini > 0.6);  // zero is far below the band
    sauveEtRouvre(nom);
    graphe()->vue(1).repaint();
    const TgrapheKor& lu = graphe()->coeur().G(1);
    QVERIFY2(std::fabs(lu.monde[1].mini - mini) < 1e-6 * (maxi - mini), qPrintable(QString::number(lu.monde[1].mini)));
    QVERIFY2(std::fabs(lu.monde[1].maxi - maxi) < 1e-6 * (maxi - mini), qPrintable(QString::number(lu.monde[1].maxi)));
  }

  // "Zéro inclus" stays as the user set it through a zoomed graph saved and
  // reopened: "Auto" then brings zero back on the axis, as before the save.
  void zeroInclusApresLoupe_data() { formats(); }
  void zeroInclusApresLoupe() {
    QFETCH(QString, nom);
    ouvreTable();
    TFgrapheVariab& f = *graphe();
    TvueGraphe& vue = f.vue(1);
    TgrapheKor& g = f.coeur().G(1);
    g.monde[1].zeroInclus = true;
    loupe(f);
    QVERIFY(g.monde[1].mini > 0.6);  // zoomed away from zero
    QVERIFY(g.monde[1].zeroInclus);
    f.action("ZoomAutoBtn")->trigger();
    vue.repaint();
    QVERIFY2(g.monde[1].mini <= 0, qPrintable(QString::number(g.monde[1].mini)));
    loupe(f);
    QVERIFY(g.monde[1].mini > 0.6);
    sauveEtRouvre(nom);
    TFgrapheVariab& rouvert = *graphe();
    rouvert.vue(1).repaint();
    QVERIFY(rouvert.coeur().G(1).monde[1].mini > 0.6);  // the zoom came back
    QVERIFY(rouvert.coeur().G(1).monde[1].zeroInclus);
    rouvert.action("ZoomAutoBtn")->trigger();
    rouvert.vue(1).repaint();
    const double mini = rouvert.coeur().G(1).monde[1].mini;
    QVERIFY2(mini <= 0, qPrintable(QString::number(mini)));
  }

  // The shipped titration: "Tangente", "Méthode des tangentes
  // (déplaçables)", OK: the constructions are placed at once, the
  // equivalence near 10 mL.
  void tangentesAutomatiquesDuTitrage() {
    const std::string titrage = std::string(KORVANEL_SOURCES) + "/doc/Exemples/Titrage.kw3";
    QVERIFY(fenetre_->commandes().LitFichier(titrage, true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    graphe()->vue(1).repaint();
    TreponseDialogue<QDialog> reponse([](QDialog* q) {
      auto* d = dynamic_cast<TChoixTangenteDlg*>(q);
      if (!d) return;
      d->TangenteCB->setCurrentIndex(1);
      d->accept();
    });
    graphe()->findChild<QAction*>(QStringLiteral("CurTangenteItem"))->trigger();
    QCOMPARE(reponse.vus, 1);
    const auto& liste = graphe()->coeur().G(1).Equivalences[static_cast<std::size_t>(pageCourante)];
    QVERIFY(!liste.empty());
    bool equivalence = false;
    for (const Tequivalence& e : liste) equivalence = equivalence || std::fabs(e.ve - 10) < 0.1;
    QVERIFY(equivalence);
  }

  // A titration table however it arrived (pasted with Coller document,
  // opened as .csv or .txt, typed as a document file, saved and reopened):
  // Outils > Tangente, "Méthode des tangentes (avec clic)", one click on the
  // bend before the jump gives the construction, its equivalence near
  // 10 mL.
  void tangenteSelonLArrivee_data() {
    QTest::addColumn<QString>("voie");
    for (const char* v : {"collé", "collé sur un document", "collé d'un tableur", "csv", "txt", "kw3", "rouvert"})
      QTest::newRow(v) << QString(v);
  }
  void tangenteSelonLArrivee() {
    QFETCH(QString, voie);
    // pH = 7 + 4 tanh(V - 10) on V = 0 .. 20 mL by 0.25 mL.
    QStringList lignes{"V\tpH", "mL\t"};
    for (int k = 0; k <= 80; ++k) {
      const double v = 0.25 * k;
      lignes << QString("%1\t%2").arg(v, 0, 'g', 17).arg(7 + 4 * std::tanh(v - 10), 0, 'g', 17);
    }
    const QString table = lignes.join('\n') + '\n';
    // The arrival's questions answered (and only these).
    auto reponses = std::make_unique<TreponseDialogue<QDialog>>(RepondNouveauDocument);
    auto ecrit = [this](const QString& nom, const QByteArray& octets) {
      QFile f(chemin(nom));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(octets);
    };
    if (voie.startsWith("collé")) {
      // Over another lesson whose tool was used on its right axis.
      if (voie == "collé sur un document") {
        ouvreLecon("avant.kw3", {"&1 X", "t", "&1 Y", "x", "&1 Y", "y", "&1 MONDE", "1", "&1 MONDE", "2"});
        TFgrapheVariab* a = graphe();
        TreponseDialogue<QDialog> m([](QDialog* q) {
          if (auto* d = dynamic_cast<TChoixTangenteDlg*>(q)) d->accept();
        });
        a->findChild<QAction*>(QStringLiteral("CurTangenteItem"))->trigger();
        a->vue(1).repaint();
        int x = 0, y = 0;
        a->coeur().G(1).WindowXY(0.5, 3 * 0.25 + 0.5, 2, x, y);
        QTest::mouseClick(&a->vue(1), Qt::LeftButton, {}, QPoint(x, y));
        ModifFichier = false;
      }
      if (voie == "collé d'un tableur") {
        // As a spreadsheet copies it: decimal commas, the unit in the name.
        QStringList t{"V (mL)\tpH"};
        for (int k = 2; k < lignes.size(); ++k) t << QString(lignes[k]).replace('.', ',');
        QGuiApplication::clipboard()->setText(t.join("\r\n") + "\r\n");
      } else {
        QGuiApplication::clipboard()->setText(table);
      }
      fenetre_->action("FileNewClipItem2")->trigger();
    } else if (voie == "csv") {
      ecrit("titrage.csv", QString(table).replace('\t', ';').toUtf8());
      QVERIFY(OuvreParMenu(*fenetre_, chemin("titrage.csv")));
    } else if (voie == "kw3") {
      QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£2 NOM VAR", "V", "pH", "£2 UNITE VAR", "mL", "",
                    "£0 GRAPHE VAR", "£1 PAGE COMMENT", "dosage", QString("&%1 VALEUR VAR").arg(lignes.size() - 2)};
      for (int k = 2; k < lignes.size(); ++k) l << " " + QString(lignes[k]).replace('\t', ' ') + " ";
      ecrit("titrage.kw3", l.join("\r\n").toUtf8() + "\r\n");
      QVERIFY(OuvreParMenu(*fenetre_, chemin("titrage.kw3")));
    } else {
      ecrit("titrage.txt", table.toUtf8());
      QVERIFY(OuvreParMenu(*fenetre_, chemin("titrage.txt")));
      if (voie == "rouvert") sauveEtRouvre("titrage-rouvert.kw3");
    }
    QTRY_VERIFY(NbrePages == 1 && IndexNom("pH") != GrandeurInconnue && !QApplication::activeModalWidget());
    reponses.reset();
    fenetre_->GrapheOpen();
    TFgrapheVariab* f = graphe();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY((f->vue(1).repaint(), f->coeur().G(1).monde[1].Axe != nullptr));
    QCOMPARE(QString::fromStdString(f->coeur().G(1).monde[1].Axe->nom), QString("pH"));
    TreponseDialogue<QDialog> methode([](QDialog* q) {
      auto* d = dynamic_cast<TChoixTangenteDlg*>(q);
      if (!d) return;
      d->TangenteCB->setCurrentIndex(0);
      d->accept();
    });
    f->findChild<QAction*>(QStringLiteral("CurTangenteItem"))->trigger();
    QCOMPARE(methode.vus, 1);
    QCOMPARE(f->coeur().Curseur, curEquivalence);
    f->vue(1).repaint();
    const TgrapheKor& g = f->coeur().G(1);
    int x = 0, y = 0;
    g.WindowXY(8.5, 7 + 4 * std::tanh(-1.5), 1, x, y);
    QTest::mouseClick(&f->vue(1), Qt::LeftButton, {}, QPoint(x, y));
    QCoreApplication::processEvents();
    const auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
    QVERIFY2(!liste.empty(), "aucune construction");
    QVERIFY2(std::fabs(liste.back().ve - 10) < 0.3, qPrintable(QString::number(liste.back().ve)));
  }

  // A parameter animation with its value banner, saved while the modelling
  // panel of a document with a model is folded: reopened, the animation
  // runs again and the panel stays folded.
  void animationParametresAvecModele_data() { formats(); }
  void animationParametresAvecModele() {
    QFETCH(QString, nom);
    TreponseDialogue<QDialog> plages(accepte<TAnimParamDlg>());
    ouvreLecon("k.kw3", {"&1 X", "t", "&1 Y", "z", "&1 MONDE", "1"});
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText("z=a*t");
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(!f->panneauVisible());
    f->findChild<QAction*>("AnimationParam")->trigger();
    QCOMPARE(f->commandesGraphe().animateur.mode, maParam);
    f->findChild<QCheckBox*>("TitreAnimCB")->setChecked(true);
    // The value banner sits at the top middle of graph 1, before and after
    // the reopening (placed once the window is laid out and drawn).
    const auto auMilieu = [](TFgrapheVariab* g) {
      g->vue(1).repaint();
      QCoreApplication::processEvents();
      const TgrapheKor& gr = g->coeur().G(1);
      for (const auto& d : gr.Dessins)
        if (d->Identification == identAnimation) {
          int x = 0, y = 0;
          gr.WindowXY(d->x1, d->y1, 1, x, y);
          const int l = g->vue(1).width(), h = g->vue(1).height();
          return std::abs(x - l / 2) < l / 8 && y >= 0 && y < h / 4;
        }
      return false;
    };
    QTRY_VERIFY(auMilieu(f));
    sauveEtRouvre(nom);
    f = graphe();
    QTRY_COMPARE(f->commandesGraphe().animateur.mode, maParam);
    QVERIFY(!f->panneauVisible());
    QVERIFY(f->findChild<QAction*>("AnimBtn")->isEnabled());
    QVERIFY(f->findChild<QCheckBox*>("TitreAnimCB")->isChecked());
    QTRY_VERIFY(auMilieu(f));
    QCOMPARE(f->panneau().memoModele()->toPlainText(), QString("z=a*t"));
  }

  // "Trace" keeps the earlier frames of a parameter animation: after four
  // steps the picture holds more drawn pixels than without it, and every
  // pixel of the last frame alone.
  void traceDeLAnimation() {
    TreponseDialogue<QDialog> plages(accepte<TAnimParamDlg>());
    ouvreLecon("k.kw3", {"&1 X", "t", "&1 Y", "z", "&1 MONDE", "1"});
    TFgrapheVariab& f = *graphe();
    // The scale set by hand ("Manuel", z up to 3): it stays from frame to frame.
    {
      TreponseDialogue<QDialog> manuel([](QDialog* q) {
        auto* d = dynamic_cast<TZoomManuelDlg*>(q);
        if (!d) return;
        d->grille()->item(1, 2)->setText(QStringLiteral("3"));
        d->accept();
      });
      f.action("ZoomManuelBtn")->trigger();
      QCOMPARE(manuel.vus, 1);
    }
    QVERIFY(f.coeur().G(1).useDefaut);
    f.findChild<QAction*>("AnimationParam")->trigger();
    QCOMPARE(f.commandesGraphe().animateur.mode, maParam);
    auto quatrePas = [&f] {
      f.findChild<QPushButton*>("DebutBtn")->click();
      f.vue(1).repaint();
      for (int k = 0; k < 4; ++k) {
        f.findChild<QPushButton*>("AvanceBtn")->click();
        f.vue(1).repaint();
      }
      return f.vue(1).image();
    };
    auto sombres = [](const QImage& i) {
      int n = 0;
      for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) n += qGray(i.pixel(x, y)) < 128;
      return n;
    };
    const QImage sans = quatrePas();
    f.findChild<QCheckBox*>("TraceCB")->setChecked(true);
    const QImage avec = quatrePas();
    QCOMPARE(avec.size(), sans.size());
    QVERIFY(sombres(avec) > sombres(sans));
    for (int y = 0; y < sans.height(); ++y)
      for (int x = 0; x < sans.width(); ++x)
        if (qGray(sans.pixel(x, y)) < 128) QVERIFY(qGray(avec.pixel(x, y)) < 128);
    // The coordinates dialog's OK during the animation: the scale is automatic again.
    TreponseDialogue<QDialog> coordonnees(accepte<TFcoordonneesPhys>());
    f.action("CoordonneesItem")->trigger();
    QCOMPARE(coordonnees.vus, 1);
    QVERIFY(!f.coeur().G(1).useDefaut);
  }

  // During a parameter animation the arrow keys move the current
  // parameter's slider (8 steps with Shift), End and Home its ends.
  void flechesDeLAnimation() {
    TreponseDialogue<QDialog> plages(accepte<TAnimParamDlg>());
    ouvreLecon("k.kw3", {"&1 X", "t", "&1 Y", "z", "&1 MONDE", "1"});
    TFgrapheVariab& f = *graphe();
    f.findChild<QAction*>("AnimationParam")->trigger();
    auto* curseur = f.findChild<QSlider*>("TrackBar0");
    QVERIFY(curseur && curseur->isVisible());
    f.findChild<QPushButton*>("DebutBtn")->click();
    QCOMPARE(curseur->value(), 0);
    f.vue(1).setFocus();
    QTest::keyClick(&f.vue(1), Qt::Key_Right);
    QCOMPARE(curseur->value(), 1);
    QTest::keyClick(&f.vue(1), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(curseur->value(), 9);
    QTest::keyClick(&f.vue(1), Qt::Key_Down);
    QCOMPARE(curseur->value(), 8);
    QTest::keyClick(&f.vue(1), Qt::Key_End);
    QCOMPARE(curseur->value(), curseur->maximum());
    // The constant follows the slider.
    QCOMPARE(pages[pageCourante]->ValeurConst[static_cast<std::size_t>(IndexNom("k"))], 3.0);
  }

  // "Tirage" (F4) during a time animation draws the frame again: the
  // curves stay cut at the current sample.
  void tirageDansLAnimation() {
    ouvreLecon("bruit.kw3", {"&1 X", "t", "&1 Y", "w", "&1 MONDE", "1"}, {"z=k*t", "w=x+NOISE(0.1)"});
    TFgrapheVariab& f = *graphe();
    QVERIFY(f.action("RandomBtn")->isVisible());
    f.findChild<QAction*>("AnimationTemps")->trigger();
    QCOMPARE(f.commandesGraphe().animateur.mode, maTemps);
    for (int k = 0; k < 3; ++k) f.findChild<QPushButton*>("AvanceBtn")->click();
    f.vue(1).repaint();
    const int n = pages[pageCourante]->NumeroAnim;
    QVERIFY(n > 0);
    auto coupees = [&f, n] {
      for (const auto& c : f.coeur().G(1).courbes)
        if (c->Page == pageCourante && c->IndexModele == 0 && (c->DebutC != n || c->finC != n)) return false;
      return !f.coeur().G(1).courbes.empty();
    };
    QVERIFY(coupees());
    f.vue(1).setFocus();
    QTest::keyClick(&f.vue(1), Qt::Key_F4);
    QCoreApplication::processEvents();
    f.vue(1).repaint();
    QCOMPARE(f.commandesGraphe().animateur.mode, maTemps);
    QVERIFY(coupees());
  }

  // A fit bound dragged in one document leaves no marker drawn over the
  // next document's graph.
  void borneDuDocumentPrecedent() {
    ouvreTable();
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText("y=c*t^2+d");
    f->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    f->vue(1).repaint();
    TgrapheKor& g = f->coeur().G(1);
    const TCourbe* e = nullptr;
    for (const auto& c : g.courbes)
      if (c->CourbeExp && c->Page == pageCourante) e = c.get();
    QVERIFY(e);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    g.WindowRT(e->valX[static_cast<std::size_t>(e->DebutC)], e->valY[static_cast<std::size_t>(e->DebutC)], e->iMondeC,
               x0, y0);
    g.WindowRT(e->valX[2], e->valY[2], e->iMondeC, x1, y1);
    TvueGraphe& vue = f->vue(1);
    QTest::mousePress(&vue, Qt::LeftButton, {}, QPoint(x0, y0));
    QMouseEvent m(QEvent::MouseMove, QPointF(x1, y1), vue.mapToGlobal(QPointF(x1, y1)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&vue, &m);
    QTest::mouseRelease(&vue, Qt::LeftButton, {}, QPoint(x1, y1));
    vue.repaint();
    QVERIFY(!g.marques.bornes.empty());
    ModifFichier = false;  // the fit is not kept
    ouvreLecon("autre.kw3", {"&1 X", "t", "&1 Y", "x", "&1 MONDE", "1"});
    QVERIFY(graphe()->coeur().G(1).marques.bornes.empty());
  }

  // The vectors' size (a whole per cent) and point selection, the fit's
  // origin and bands, the curves' labels, the data cursors and the model's
  // time range of a manual scale come back in both formats.
  void reglagesAffichage_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<double>("echelle");
    for (const char* f : {"lecon.kw3", "lecon.kxml"})
      for (double e : {0.29, 0.57, 0.58})
        QTest::newRow(qPrintable(QString("%1 %2").arg(f).arg(e))) << QString(f) << e;
  }
  void reglagesAffichage() {
    QFETCH(QString, nom);
    QFETCH(double, echelle);
    ouvreTable();
    TFgrapheVariab& f = *graphe();
    EchelleVecteur = echelle;
    UseSelect = true;
    AjusteOrigine = true;
    BandeConfiance = true;
    BandePrediction = true;
    // "Identifier les courbes".
    QAction* ident = f.findChild<QAction*>(QStringLiteral("IdentAction"));
    ident->setChecked(false);
    ident->trigger();
    QVERIFY(ident->isChecked());
    TgrapheKor& g = f.coeur().G(1);
    int etiquettes = 0;
    for (const auto& d : g.Dessins) {
      if (d->Identification != identCoord) continue;
      ++etiquettes;
      // An imported quantity has no meaning to add: "x", not "x : x".
      QVERIFY2(!QString::fromStdString(d->Texte.at(0)).contains(" : "), d->Texte.at(0).c_str());
    }
    QVERIFY(etiquettes >= 2);
    // A manual scale with its model time range.
    g.useDefaut = g.useDefautX = true;
    g.monde[0].SetMinMaxDefaut(-1, 2);
    g.monde[1].SetMinMaxDefaut(0, 4);
    g.MiniTemps = -0.5;
    g.MaxiTemps = 1.5;
    // The data reticle on point 3 of the first curve.
    TreponseDialogue<QDialog> reponse(accepte<TReticuleDataDlg>());
    f.findChild<QAction*>(QStringLiteral("curDataItem"))->trigger();
    f.vue(1).repaint();
    const TCourbe& c = *g.courbes.front();
    int x = 0, y = 0;
    g.WindowXY(c.valX[3], c.valY[3], c.iMondeC, x, y);
    QTest::mouseClick(&f.vue(1), Qt::LeftButton, {}, QPoint(x, y));
    const TCurseurOsc c4 = g.CurseurOsc[4];
    QCOMPARE(c4.index, 3);
    QVERIFY(c4.grandeur);
    const std::string nomCurseur = c4.grandeur->nom;
    sauveEtRouvre(nom, [] {
      EchelleVecteur = 0.06;
      UseSelect = AjusteOrigine = BandeConfiance = BandePrediction = false;
    });
    QCOMPARE(EchelleVecteur, echelle);
    QVERIFY(UseSelect);
    QVERIFY(AjusteOrigine);
    QVERIFY(BandeConfiance);
    QVERIFY(BandePrediction);
    TFgrapheVariab& lu = *graphe();
    const TgrapheKor& gl = lu.coeur().G(1);
    QCOMPARE(gl.MiniTemps, -0.5);
    QCOMPARE(gl.MaxiTemps, 1.5);
    int lues = 0;
    for (const auto& d : gl.Dessins) lues += d->Identification == identCoord;
    QCOMPARE(lues, etiquettes);
    auto* menuOutils = lu.findChild<QMenu*>(QStringLiteral("CurseurMenu"));
    QVERIFY(menuOutils);
    emit menuOutils->aboutToShow();
    QVERIFY(lu.findChild<QAction*>(QStringLiteral("IdentAction"))->isChecked());
    QCOMPARE(gl.CurseurOsc[4].index, 3);
    QVERIFY(gl.CurseurOsc[4].grandeur);
    QCOMPARE(gl.CurseurOsc[4].grandeur->nom, nomCurseur);
    QCOMPARE(gl.CurseurOsc[4].yr, c4.yr);
  }

  // An axis reversed in the "Coordonnées" dialog together with "Zéros Y
  // identiques" (on two Y axes) or "Axes orthonormés": the axis asked is
  // reversed and drawn so, no other is, every point lies in the plot; zero
  // is at one height on both Y axes, orthonormal axes keep one scale
  // magnitude. The same after File > Save As and File > Open in a fresh
  // window, in both formats, and in the LaTeX figure.
  void axeInverseAvecLesOptions_data() {
    QTest::addColumn<bool>("zero");
    QTest::addColumn<bool>("axeX");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("rang");
    int rang = 0;
    for (const bool zero : {true, false})
      for (const bool axeX : {true, false})
        for (const bool inverse : {true, false})
          QTest::newRow(qPrintable(QString("%1, axe %2, %3")
                                       .arg(zero ? "zéros identiques" : "orthonormés", axeX ? "X" : "Y",
                                            inverse ? "inversé" : "droit")))
              << zero << axeX << inverse << rang++;
  }
  void axeInverseAvecLesOptions() {
    QFETCH(bool, zero);
    QFETCH(bool, axeX);
    QFETCH(bool, inverse);
    QFETCH(int, rang);
    ouvreTable();
    bool vu = false;
    plusTard<TFcoordonneesPhys>([&](TFcoordonneesPhys* d) {
      vu = true;
      auto* onglets = d->findChild<QTabBar*>(QStringLiteral("TabControl"));
      QVERIFY(onglets && onglets->count() >= 2);
      auto* monde = d->findChild<QComboBox*>(QStringLiteral("MondeCB"));
      QVERIFY(monde);
      // Two Y axes for the common zero: the second curve on the right.
      onglets->setCurrentIndex(1);
      if (monde->currentIndex() != (zero ? 1 : 0)) {
        monde->setFocus();
        QTest::keyClick(monde, zero ? Qt::Key_Down : Qt::Key_Up);
      }
      QCOMPARE(monde->currentIndex(), zero ? 1 : 0);
      onglets->setCurrentIndex(0);
      auto* detail = d->findChild<QPushButton*>(QStringLiteral("DetailBtn"));
      if (!detail->isChecked()) detail->click();
      d->findChild<QTabWidget*>(QStringLiteral("OptionsPC"))->setCurrentIndex(feuilleAstronomie);
      auto coche = [d](const char* nom, bool oui) {
        auto* b = d->findChild<QCheckBox*>(QString::fromUtf8(nom));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), nom);
        if (b->isChecked() != oui) b->click();
        QCOMPARE(b->isChecked(), oui);
      };
      coche("MemeZeroCB", zero);
      coche("OrthonormeCB", !zero);
      coche(axeX ? "axeYinverseCB" : "axeXinverseCB", false);
      coche(axeX ? "axeXinverseCB" : "axeYinverseCB", inverse);
      d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    graphe()->action("CoordonneesItem")->trigger();
    QVERIFY(vu);
    const auto verifie = [&](const QString& ou) {
      TgrapheKor& g = graphe()->coeur().G(1);
      graphe()->vue(1).repaint();
      QVERIFY2(g.grapheOK, qPrintable(ou));
      QVERIFY2(g.OptionGraphe.test(OgMemeZero) == zero, qPrintable(ou));
      QVERIFY2(g.OptionGraphe.test(OgOrthonorme) == !zero, qPrintable(ou));
      const Tmonde &w0 = g.monde[0], &w1 = g.monde[1], &w2 = g.monde[2];
      QVERIFY2(w0.axeInverse == (axeX && inverse) && w1.axeInverse == (!axeX && inverse) && !w2.axeInverse,
               qPrintable(ou));
      // Pixels grow rightwards and downwards.
      QVERIFY2((w0.a < 0) == (axeX && inverse) && (w1.a > 0) == (!axeX && inverse), qPrintable(ou));
      QVERIFY2(w1.defini && w2.defini == zero && w0.mini < w0.maxi && w1.mini < w1.maxi, qPrintable(ou));
      int points = 0;
      for (const auto& c : g.courbes) {
        if (c->IndexModele != 0) continue;
        const Tmonde& w = g.monde[static_cast<std::size_t>(c->iMondeC)];
        for (int i = c->DebutC; i <= c->finC; ++i, ++points) {
          const double x = w0.a * c->valX[static_cast<std::size_t>(i)] + w0.b;
          const double y = w.a * c->valY[static_cast<std::size_t>(i)] + w.b;
          QVERIFY2(x >= g.LimiteCourbe.Left - 1 && x <= g.LimiteCourbe.Right + 1 && y >= w.courbeTop - 1 &&
                       y <= w.courbeBottom + 1,
                   qPrintable(QString("%1 : point %2 de %3 en (%4, %5)")
                                  .arg(ou)
                                  .arg(i)
                                  .arg(QString::fromStdString(c->varY->nom))
                                  .arg(x)
                                  .arg(y)));
        }
      }
      QVERIFY2(points >= 20, qPrintable(ou));
      if (zero) {
        QVERIFY2(std::fabs(w1.b - w2.b) <= 1 && w1.b >= w1.courbeTop && w1.b <= w1.courbeBottom,
                 qPrintable(QString("%1 : zéros en %2 et %3").arg(ou).arg(w1.b).arg(w2.b)));
      } else {
        const double ex = std::fabs(w0.a) / g.PixelsPerInchX, ey = std::fabs(w1.a) / g.PixelsPerInchY;
        QVERIFY2(std::fabs(ex - ey) <= 0.005 * ey, qPrintable(QString("%1 : échelles %2 et %3").arg(ou).arg(ex).arg(ey)));
      }
      // The LaTeX figure: reversed as drawn; zero at one height on both axes.
      TfigureLatex figure;
      QVERIFY2(FigureLatex(g, chemin("inverse.tex").toStdString(), 'a', figure), qPrintable(ou));
      const QString tex = QString::fromStdString([&] {
        std::string t;
        for (const std::string& l : figure.lignes) t += l + "\n";
        return t;
      }());
      QVERIFY2(tex.contains("x dir=reverse") == (axeX && inverse), qPrintable(ou + "\n" + tex));
      QVERIFY2(tex.contains("y dir=reverse") == (!axeX && inverse), qPrintable(ou + "\n" + tex));
      if (zero) {
        // Height of zero from the bottom, as a share of each axis.
        QList<double> hauteurs;
        const QRegularExpression limites(QStringLiteral("ymin=([-+0-9.eE]+),ymax=([-+0-9.eE]+)"));
        for (auto it = limites.globalMatch(tex); it.hasNext();) {
          const auto m = it.next();
          const double a = m.captured(1).toDouble(), b = m.captured(2).toDouble();
          const bool renverse = hauteurs.isEmpty() && !axeX && inverse;
          hauteurs << (renverse ? b : -a) / (b - a);
        }
        QVERIFY2(hauteurs.size() == 2 && std::fabs(hauteurs[0] - hauteurs[1]) < 0.01, qPrintable(ou + "\n" + tex));
      }
    };
    verifie(QStringLiteral("après OK"));
    const QStringList noms{QString("inverse%1.kw3").arg(rang), QString("inverse%1.kxml").arg(rang)};
    for (const QString& nom : noms) QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    for (const QString& nom : noms) {
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      QTRY_VERIFY(graphe() && nomFichierDocument == chemin(nom).toStdString());
      QVERIFY(QTest::qWaitForWindowExposed(graphe()));
      verifie(nom);
    }
  }

  // The graph unit imposed on x through the coordinates dialog's "Unité
  // graphe imposée" comes back in both formats.
  void uniteGrapheImposee_data() { formats(); }
  void uniteGrapheImposee() {
    QFETCH(QString, nom);
    nom = "unite" + nom.mid(nom.lastIndexOf('.'));  // a name no other test saved
    ouvreTable();
    bool uniteVue = false;
    TreponseDialogue<QDialog> unite([&uniteVue](QDialog* q) {
      auto* d = dynamic_cast<TunitGrapheDlg*>(q);
      if (!d) return;
      uniteVue = true;
      d->UniteYCB->setChecked(true);
      d->EditUniteY->setText(QStringLiteral("mm"));
      d->accept();
    });
    bool vu = false;
    plusTard<TFcoordonneesPhys>([&vu](TFcoordonneesPhys* d) {
      vu = true;
      auto* bouton = d->findChild<QPushButton*>(QStringLiteral("UniteGrapheBtn"));
      QVERIFY(bouton);
      bouton->click();
      d->accept();
    });
    graphe()->CoordonneesItemClick();
    QVERIFY(vu);
    QVERIFY(uniteVue);
    // The dialog's current curve: slot 1, x against t.
    QCOMPARE(QString::fromStdString(graphe()->coeur().G(1).coordonnee[1].nomY), QStringLiteral("x"));
    auto y = [] { return grandeurs[static_cast<std::size_t>(IndexNom("x"))]; };
    QVERIFY(y()->UniteGrapheImposee);
    QCOMPARE(QString::fromStdString(y()->UniteGraphe), QStringLiteral("mm"));
    // File > Save As, the program started again, File > Open.
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QVERIFY(QFile::exists(chemin(nom)));
    arrete();
    demarre();
    QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(nomFichierDocument), chemin(nom));
    QVERIFY(y()->UniteGrapheImposee);
    QCOMPARE(QString::fromStdString(y()->UniteGraphe), QStringLiteral("mm"));
    QVERIFY(!grandeurs[static_cast<std::size_t>(IndexNom("t"))]->UniteGrapheImposee);
    QVERIFY(!grandeurs[static_cast<std::size_t>(IndexNom("y"))]->UniteGrapheImposee);
  }

  // ChuteLibre draws x and y against t on one axis. A graph unit imposed on
  // y through "y=f(t)" rules that axis: its scale and both titles read
  // centimetres, before and after reopening.
  void uniteImposeeSurUnAxePartage_data() { formats(); }
  void uniteImposeeSurUnAxePartage() {
    QFETCH(QString, nom);
    nom = "chute" + nom.mid(nom.lastIndexOf('.'));
    const std::string exemple = std::string(KORVANEL_SOURCES) + "/doc/Exemples/ChuteLibre.kw3";
    QVERIFY(fenetre_->commandes().LitFichier(exemple, true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    graphe()->vue(1).repaint();
    TreponseDialogue<QDialog> unite([](QDialog* q) {
      auto* d = dynamic_cast<TunitGrapheDlg*>(q);
      if (!d) return;
      d->UniteYCB->setChecked(true);
      d->EditUniteY->setText(QStringLiteral("cm"));
      d->accept();
    });
    plusTard<TFcoordonneesPhys>([](TFcoordonneesPhys* d) {
      auto* onglets = d->findChild<QTabBar*>(QStringLiteral("TabControl"));
      QVERIFY(onglets && onglets->count() >= 2);
      QCOMPARE(onglets->tabText(1), QStringLiteral("y=f(t)"));
      onglets->setCurrentIndex(1);
      d->findChild<QPushButton*>(QStringLiteral("UniteGrapheBtn"))->click();
      d->accept();
    });
    graphe()->CoordonneesItemClick();
    QVERIFY(grandeurs[static_cast<std::size_t>(IndexNom("y"))]->UniteGrapheImposee);
    auto axe = [this] {
      TgrapheKor& g = graphe()->coeur().G(1);
      graphe()->vue(1).repaint();
      const Tmonde& w = g.mondeDe(1);
      QStringList titres;
      for (const char* q : {"x", "y"})
        titres << QString::fromStdString(TexteTitreAxe(g, grandeurs[static_cast<std::size_t>(IndexNom(q))], 1).unite);
      // The axis reads values over its exponent: centimetres here.
      return std::make_tuple(w.mini / w.Fexposant, w.maxi / w.Fexposant, titres);
    };
    const auto avant = axe();
    // Saved, then the program started with the file on its command line.
    QVERIFY(fenetre_->commandes().SauveSous(chemin(nom).toStdString(), nom.endsWith(".kxml") ? 4 : 1));
    arrete();
    demarre({chemin(nom).toStdString()});
    QTRY_VERIFY(graphe() && nomFichierDocument == chemin(nom).toStdString());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    QCoreApplication::processEvents();
    const auto apres = axe();
    QCOMPARE(std::get<2>(avant), (QStringList{"/cm", "/cm"}));
    QVERIFY(std::get<0>(avant) < -150 && std::get<1>(avant) > 50);  // -202 to 78 cm
    QCOMPARE(std::get<2>(apres), std::get<2>(avant));
    QCOMPARE(std::get<0>(apres), std::get<0>(avant));
    QCOMPARE(std::get<1>(apres), std::get<1>(avant));
  }

  // Conductimetry: two lines on two ranges. On page 2, "Bornes de
  // σ=a*V+b" round the points up to 9 mL fits the first line there;
  // "Bornes et nouveau modèle" round 11 to 20 mL then adds σ=c*V+d with
  // the document's names; both fit, and page 1 keeps its own fit.
  void deuxDroitesSurDeuxIntervalles() {
    QStringList erreurs;
    hooks().afficheErreur = [&erreurs](const std::string& m, int) { erreurs << QString::fromStdString(m); };
    // A previous lesson, fitted, so that its names are the last ones seen.
    ouvreLecon("avant.kw3", {});
    graphe()->AffichePanelModele(true);
    graphe()->panneau().memoModele()->setPlainText("x=v*t+d\ny=c*t+e");
    graphe()->AjusteBtnClick();
    QCoreApplication::processEvents();
    {
      QFile f(chemin("conductimetrie.kw3"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(texteConductimetrie(2));
    }
    ModifFichier = false;  // no question about the lesson left
    QVERIFY(fenetre_->commandes().LitFichier(chemin("conductimetrie.kw3").toStdString(), true));
    QCoreApplication::processEvents();
    TFgrapheVariab* f = graphe();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(NbrePages, 2);
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText(QString::fromUtf8("σ=a*V+b"));
    f->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    vaPage(2);
    f->vue(1).repaint();
    TgrapheKor& g = f->coeur().G(1);
    QVERIFY(g.grapheOK);
    auto rectangle = [&](double xa, double ya, double xb, double yb) { RectangleALaSouris(*f, xa, ya, xb, yb); };
    auto* menu = f->findChild<QMenu*>(QStringLiteral("BornesMenu"));
    QVERIFY(menu);
    emit menu->aboutToShow();
    QAction* bornes1 = f->findChild<QAction*>(QStringLiteral("Bornes1"));
    QVERIFY(bornes1 && bornes1->isVisible());
    QCOMPARE(bornes1->text(), QString::fromUtf8("Bornes de σ=a*V+b"));
    bornes1->trigger();
    rectangle(-0.5, 0.5, 9.5, 5.5);
    Tpage* p2 = pages[2];
    QVERIFY(p2->Debut[1] <= 1);
    QCOMPARE(p2->Fin[1], 9);
    QTRY_VERIFY(p2->ModeleCalcule);
    QVERIFY(pages[1]->ModeleCalcule);
    // The second line.
    QString proposee;
    TreponseDialogue<QDialog> modele([&proposee](QDialog* q) {
      auto* edit = q->findChild<QLineEdit*>(QStringLiteral("yEdit"));
      auto* ok = q->findChild<QPushButton*>(QStringLiteral("AjouteBtn"));
      if (!edit || !ok) return;
      proposee = edit->text();
      edit->setText(QString::fromUtf8("σ(V)=c*V+d"));
      ok->click();
    });
    emit menu->aboutToShow();
    QAction* bornes2 = f->findChild<QAction*>(QStringLiteral("Bornes2"));
    QVERIFY(bornes2 && bornes2->isVisible());
    QCOMPARE(bornes2->text(), QString::fromUtf8(texteBornesNouveauModele));
    bornes2->trigger();
    rectangle(10.5, 1.0, 20.2, 6.5);
    // The dialog offered a new model of this document's quantities, with no
    // expression left from the last lesson.
    QCOMPARE(proposee, QString::fromUtf8("σ(V)="));
    QCOMPARE(NbreModele, 2);
    QCOMPARE(f->panneau().memoModele()->toPlainText(), QString::fromUtf8("σ=a*V+b\nσ(V)=c*V+d"));
    QCOMPARE(p2->Debut[2], 11);
    QCOMPARE(p2->Fin[2], 20);
    QTRY_VERIFY(p2->ModeleCalcule);
    QVERIFY2(!erreurs.join('|').contains(QString::fromUtf8("Modélisation impossible")), qPrintable(erreurs.join('|')));
    // Each line drawn, and their crossing at the equivalence, 10 mL.
    f->vue(1).repaint();
    bool modele1 = false, modele2 = false;
    for (const auto& c : g.courbes) {
      modele1 = modele1 || c->IndexModele == 1;
      modele2 = modele2 || c->IndexModele == 2;
    }
    QVERIFY(modele1 && modele2);
    const QString resultats = f->panneau().memoResultat()->toPlainText();
    QVERIFY2(resultats.contains(QString::fromUtf8("Intersection 1-2")) && resultats.contains(QString::fromUtf8("V=(10,0")),
             qPrintable(resultats));
  }

  // Two pages of different measurements, each fitted: going from page to
  // page with the page bar shows each page's model curves and its own
  // results, before and after reopening. Saved with the model panel folded
  // ("Modèl."), the reopened document shows the page's results as soon as
  // the panel is shown again.
  void resultatsDeChaquePage_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("plie");
    for (const char* n : {"lecon.kw3", "lecon.kxml"})
      for (bool plie : {false, true})
        QTest::newRow(qPrintable(QString("%1%2").arg(n, plie ? ", panneau plié" : ""))) << QString(n) << plie;
  }
  void resultatsDeChaquePage() {
    QFETCH(QString, nom);
    QFETCH(bool, plie);
    ouvreTable();
    {
      QFile f(chemin("autres.csv"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QString t = "t;x;y\n";
      for (int k = 0; k < 10; ++k) {
        const double s = 0.1 * k, e = k % 2 ? 0.2 : -0.2;
        t += QString("%1;%2;%3\n").arg(QString::number(s).replace('.', ','), QString::number(3 * s + 1 + e).replace('.', ','),
                                      QString::number(s * s + 2 - e).replace('.', ','));
      }
      f.write(t.toUtf8());
    }
    fenetre_->commandes().AjouteFichiers({chemin("autres.csv").toStdString()});
    QCOMPARE(NbrePages, 2);
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText("x=a*t+b\ny=c*t^2+d");
    QStringList resultats(3);
    for (int p = 1; p <= 2; ++p) {
      vaPage(p);
      f->AjusteBtnClick();
      QTRY_VERIFY(pages[p]->ModeleCalcule);
      f->vue(1).repaint();
      resultats[p] = f->panneau().memoResultat()->toPlainText();
    }
    QVERIFY(resultats[1] != resultats[2]);
    auto verifie = [&](const char* quand) {
      for (int p : {1, 2, 1}) {
        vaPage(p);
        QCoreApplication::processEvents();
        graphe()->vue(1).repaint();
        int modeles = 0;
        for (const auto& c : graphe()->coeur().G(1).courbes) modeles += c->IndexModele >= 1 && !c->CourbeExp;
        QVERIFY2(modeles == 2, qPrintable(QString("%1, page %2 : %3 courbes de modèle").arg(quand).arg(p).arg(modeles)));
        QCOMPARE(graphe()->panneau().memoResultat()->toPlainText(), resultats[p]);
      }
    };
    verifie("avant");
    if (plie) {
      // Folded on the last page, as a lesson ends.
      vaPage(2);
      graphe()->findChild<QAction*>(QStringLiteral("ModeleBtn"))->trigger();
      QVERIFY(!graphe()->panneauVisible());
    }
    sauveEtRouvre(nom);
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    if (plie) {
      QVERIFY(!graphe()->panneauVisible());
      QCOMPARE(pageCourante, 1);
      graphe()->vue(1).repaint();
      graphe()->findChild<QAction*>(QStringLiteral("ModeleBtn"))->trigger();
      QVERIFY(graphe()->panneauVisible());
      QCOMPARE(graphe()->panneau().memoResultat()->toPlainText(), resultats[1]);
    }
    verifie("après");
  }

  // A line fitted with the uncertainties of x ("Calcul avec incertitudes,
  // χ²" ticked) or without them reopens as it was saved, whatever the
  // settings say when it is opened: the same parameters and the same
  // results, which say whether they are weighted ("Chi2/(N-p)").
  void resultatsPonderes_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("chi2");
    for (const char* n : {"lecon.kw3", "lecon.kxml"})
      for (bool c : {true, false})
        QTest::newRow(qPrintable(QString("%1 %2").arg(n, c ? "χ²" : "sans χ²"))) << QString(n) << c;
  }
  void resultatsPonderes() {
    QFETCH(QString, nom);
    QFETCH(bool, chi2);
    ouvreTable();
    // u(x) small on the first points, large on the last: the weighted line
    // follows the first ones.
    const int ix = IndexNom("x");
    for (int k = 0; k < pages[1]->nmes(); ++k) pages[1]->setIncertPoint(ix, k, k < 5 ? 0.002 : 0.2);
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    f->panneau().memoModele()->setPlainText("x=a*t+b");
    auto* action = fenetre_->findChild<QAction*>(QStringLiteral("IncertChi2Item"));
    QVERIFY(action);
    if (action->isChecked() != chi2) action->trigger();
    QCOMPARE(AvecChi2, chi2);
    f->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    QCOMPARE(pages[1]->chi2Actif, chi2);
    const double a = pages[1]->ValeurParam[ParamNormal][1], b = pages[1]->ValeurParam[ParamNormal][2];
    const QString resultats = f->panneau().memoResultat()->toPlainText();
    QCOMPARE(resultats.contains("Chi2/(N-p)"), chi2);
    // Opened with the settings of the other choice.
    sauveEtRouvre(nom, [&] {
      TiniMemoire ini;
      ini.Charge(FichierIniUtilisateur);
      ini.WriteBool("Korvanel", "Chi2", !chi2);
      QVERIFY(ini.Ecrit(FichierIniUtilisateur));
    });
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    QCOMPARE(AvecChi2, chi2);
    QCOMPARE(fenetre_->findChild<QAction*>(QStringLiteral("IncertChi2Item"))->isChecked(), chi2);
    QCOMPARE(pages[1]->chi2Actif, chi2);
    QVERIFY(std::fabs(pages[1]->ValeurParam[ParamNormal][1] - a) <= 1e-9 * std::fabs(a));
    QVERIFY(std::fabs(pages[1]->ValeurParam[ParamNormal][2] - b) <= 1e-9 * std::fabs(b));
    graphe()->vue(1).repaint();
    QCOMPARE(graphe()->panneau().memoResultat()->toPlainText(), resultats);
    // Fitted again, the results are the same.
    graphe()->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    QVERIFY(std::fabs(pages[1]->ValeurParam[ParamNormal][1] - a) <= 1e-9 * std::fabs(a));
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
