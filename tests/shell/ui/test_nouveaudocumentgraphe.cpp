// A new document starts clean in the variables graph window: after a
// document with a logarithmic abscissa or a manual scale, each way to a new
// document (File > Open of a table, Nouveau > Clavier) shows the graph's
// axes (graduation kind, limits, automatic or imposed, reversed) and every
// setting its graphs hold for their document as a fresh main window shows
// them for the same file; and a manual scale belongs to the
// quantities it was set for. A model is drawn on a fine grid of the axis
// (a geometric one on a log axis), not through the data points only,
// whichever way its document came.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <set>
#include <functional>
#include <memory>

#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/coordonneesgraphe.h"
#include "graph/echellemanuelle.h"
#include "graph/ui/aide_dialogues.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "document/page.h"
#include "modelling/modelespredefinis.h"
#include "modelling/ui/choixmodeledlg.h"
#include "numeric/ui/aide_modale.h"
#include "docfiles/ecritkw3.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "cheminsessai.h"

class TestNouveauDocumentGraphe : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  void ecrit(const QString& nom, const QByteArray& texte) {
    QFile f(chemin(nom));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte);
  }

  void demarre() {
    fenetre_ = DemarreFenetrePrincipale(dossier_.path());
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void arrete() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  // What graph 1 shows of its axes, drawn: the imposed or automatic scale,
  // then the graduation kind and limits of each world in use; and every
  // setting of each of the three graphs that a document owns (those the
  // new document exchanges for a fresh graph's).
  QStringList axes() {
    QCoreApplication::processEvents();
    TFgrapheVariab* f = graphe();
    if (!f || !f->isVisible()) return {"pas de graphe"};
    f->vue(1).repaint();
    const TgrapheKor& g = f->coeur().G(1);
    // Nothing drawn (Nouveau > Simulation before its quantities): a fresh
    // start shows no graph either.
    if (!g.grapheOK && NbreVariab < 2) return {"pas de graphe"};
    QStringList r{QString("imposée Y %1 X %2 zoom %3").arg(g.useDefaut).arg(g.useDefautX).arg(g.useZoom),
                  QString("options graphe %1 modèle %2 outil %3 graphes %4")
                      .arg(g.OptionGraphe.to_ulong())
                      .arg(g.OptionModele.to_ulong())
                      .arg(int(f->coeur().Curseur))
                      .arg(int(f->coeur().nbreGraphe))};
    for (std::size_t m = 0; m < 4; ++m) {
      const Tmonde& w = g.monde[m];
      r << QString("monde %1 : graduation %2").arg(m).arg(int(w.Graduation));
      if (g.grapheOK && w.defini) r.last() += QString(" [%1 ; %2]").arg(w.mini, 0, 'g', 6).arg(w.maxi, 0, 'g', 6);
    }
    for (int i = 1; i <= 3; ++i) r << reglagesDocument(f->coeur().G(i), QString("graphe %1").arg(i));
    return r;
  }

  // Each setting of graph g that belongs to its document, as text.
  static QStringList reglagesDocument(const TgrapheKor& g, const QString& titre) {
    const auto reel = [](double x) { return QString::number(x, 'g', 6); };
    QStringList r{titre + QString(" : ordonnées %1 options %2 modèle %3 curseur %4")
                              .arg(g.NbreOrdonnee)
                              .arg(g.OptionGraphe.to_ulong())
                              .arg(g.OptionModele.to_ulong())
                              .arg(g.optionCurseur.to_ulong()),
                  titre + QString(" : imposée %1 %2 zoom %3 graduation auto %4 fil de fer %5 pages %6 superposées %7")
                              .arg(g.useDefaut)
                              .arg(g.useDefautX)
                              .arg(g.useZoom)
                              .arg(g.AutoTick)
                              .arg(g.FilDeFer)
                              .arg(g.identificationPages)
                              .arg(g.superposePage),
                  titre + QString(" : pas %1 zéro polaire %2 dessins %3 indicateur %4")
                              .arg(g.PasPoint)
                              .arg(reel(g.zeroPolaire))
                              .arg(g.Dessins.size())
                              .arg(g.indicateur != nullptr)};
    for (std::size_t k = 1; k < g.coordonnee.size(); ++k) {
      const TCoordonnee& c = g.coordonnee[k];
      r << titre + QString(" : coordonnée %1 %2(%3) %4 monde %5 tracé %6 ligne %7 couleur %8 style %9")
                       .arg(k)
                       .arg(QString::fromStdString(c.nomY), QString::fromStdString(c.nomX), QString::fromStdString(c.nomZ))
                       .arg(c.iMondeC)
                       .arg(c.Trace.to_ulong())
                       .arg(int(c.Ligne))
                       .arg(qulonglong(c.couleur))
                       .arg(int(c.styleT)) +
               QString(" motif %1 couleur des points %2 %3")
                   .arg(int(c.Motif))
                   .arg(QString::fromStdString(c.couleurPoint))
                   .arg(int(c.codeCouleur));
    }
    for (std::size_t m = 0; m < g.monde.size(); ++m) {
      const Tmonde& w = g.monde[m];
      r << titre + QString(" : monde %1 graduation %2 zéro %3 inversé %4 défini %5 défaut [%6 ; %7]")
                       .arg(m)
                       .arg(int(w.Graduation))
                       .arg(w.zeroInclus)
                       .arg(w.axeInverse)
                       .arg(w.defini)
                       .arg(reel(w.minDefaut), reel(w.maxDefaut));
      if (g.grapheOK && w.defini)
        r.last() += QString(" [%1 ; %2] pas %3 graduations %4")
                        .arg(reel(w.mini), reel(w.maxi), reel(w.deltaAxe))
                        .arg(w.Nticks);
    }
    for (std::size_t k = 1; k < g.CurseurOsc.size(); ++k) {
      const TCurseurOsc& c = g.CurseurOsc[k];
      r << titre + QString(" : réticule %1 (%2, %3) point %4 (%5, %6) grandeur %7 courbe %8 monde %9")
                       .arg(k)
                       .arg(c.xi)
                       .arg(c.yi)
                       .arg(c.index)
                       .arg(reel(c.xr), reel(c.yr))
                       .arg(c.grandeur ? QString::fromStdString(c.grandeur->nom) : QString("-"))
                       .arg(c.indexCourbe)
                       .arg(int(c.monde));
    }
    return r;
  }

  // The axes turned over in the Coordonnées dialog ("Détails": the
  // ordinate reversed, without a common zero), as a teacher does.
  void axeInverse() {
    plusTard<QDialog>([](QDialog* d) {
      if (auto* b = d->findChild<QPushButton*>("DetailBtn")) b->click();
      auto* zero = d->findChild<QCheckBox*>("MemeZeroCB");
      auto* inverse = d->findChild<QCheckBox*>("axeYinverseCB");
      QVERIFY(zero && inverse);
      if (zero->isChecked()) zero->click();
      if (!inverse->isChecked()) inverse->click();
      d->findChild<QPushButton*>("OKBtn")->click();
    });
    graphe()->CoordonneesItemClick();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    axes();
    QVERIFY(graphe()->coeur().G(1).monde[1].axeInverse);
  }

  // Graph 1's manual scale typed in the keyboard dialog: mini..maxi on the
  // abscissa and on world 1.
  void echelleManuelle(double mini, double maxi) {
    TgrapheVariab& c = graphe()->coeur();
    TzoomManuel d;
    QVERIFY(c.PrepareZoomManuel(d));
    d.FormActivate();
    for (std::size_t w : {0u, 1u}) {
      const int r = d.Ligne[w];
      QVERIFY(r > 0);
      d.X[static_cast<std::size_t>(r)][1] = mini;
      d.X[static_cast<std::size_t>(r)][2] = maxi;
    }
    d.OKBtnClick();
    c.AppliqueZoomManuel(mrOk);
    QVERIFY(c.G(1).useDefaut && c.G(1).useDefautX);
  }

  // Graph 1's abscissa given the graduation item (0 linear, 1 log.) in the
  // Coordonnées dialog.
  void graduationAbscisse(int item) {
    TgrapheVariab& c = graphe()->coeur();
    TcoordonneesPhys d;
    QVERIFY(c.PrepareCoordonnees(d));
    d.FormActivate();
    d.GraduationXChange(item);
    d.OKBtnClick();
    c.AppliqueCoordonnees(d);
    axes();
  }

  // Model 1 from the template genre, chosen in the models dialog
  // ("Modèles" > "Autres…", a double click on its button), then fitted.
  void modelePredefini(TgenreModeleGr genre) {
    TFgrapheVariab* f = graphe();
    f->AffichePanelModele(true);
    QAction* autres = f->findChild<QAction*>(QStringLiteral("ModeleGrAutres"));
    QVERIFY(autres);
    plusTard<TChoixModeleDlg>([genre](TChoixModeleDlg* d) {
      QToolButton* b = d->boutons.at(genre);
      QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(b, &e);
    });
    autres->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 30000);
    f->panneau().ajusteBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(pages[1] && pages[1]->ModeleCalcule, 30000);
  }

  // The drawn curve of model 1 on graph 1 (nullptr when none).
  const TCourbe* courbeModele() {
    axes();
    for (const auto& k : graphe()->coeur().G(1).courbes)
      if (!k->CourbeExp && k->IndexBande == 0 && k->IndexModele == 1) return k.get();
    return nullptr;
  }

  // The way to the new document: File > Open of nouveau.csv or a menu
  // command, its dialogs answered.
  void vaAuNouveau(const QString& voie) {
    TreponseDialogue<QDialog> reponses(RepondNouveauDocument);
    if (voie.endsWith(".csv")) {
      QVERIFY(OuvreParMenu(*fenetre_, chemin(voie)));
    } else if (voie == "transmis") {
      // Handed over by a second start.
      fenetre_->PosteOuvreFichier(chemin("positif.csv"));
      QTRY_VERIFY(QString::fromStdString(nomFichierDocument).endsWith("positif.csv"));
    } else if (voie == "récupération") {
      // "Récupération sauvegarde auto." of a lesson saved as the auto-save.
      QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
      QVERIFY(QFile::copy(chemin("positif.kw3"), QString::fromStdString(nomFichierAutoSauvegarde)));
      fenetre_->action("RecupItem")->trigger();
      QTRY_VERIFY(NbrePages == 1 && IndexNom("x") >= 0);
    } else {
      fenetre_->action(qPrintable(voie))->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    QCOMPARE(NbrePages >= 1 || voie == "NewClavierItem", true);
  }

  // nom chosen as graph 1's abscissa or first ordinate in Coordonnées.
  void parCoordonnees(bool abscisse, const char* nom) {
    TgrapheVariab& c = graphe()->coeur();
    TcoordonneesPhys d;
    QVERIFY(c.PrepareCoordonnees(d));
    d.FormActivate();
    if (abscisse) d.ChoixX(d.ListeVar.IndexOf(nom));
    else d.ChoixY(d.ListeVar.IndexOf(nom));
    d.OKBtnClick();
    c.AppliqueCoordonnees(d);
  }

  // nom chosen in graph 1's abscissa list, by its keys.
  void abscisseParLaListe(const QString& nom) {
    auto* liste = graphe()->findChild<QComboBox*>(QStringLiteral("AbscisseCB"));
    QVERIFY(liste);
    liste->setFocus();
    for (int k = 0; k < liste->count() && liste->currentText() != nom; ++k) QTest::keyClick(liste, Qt::Key_Down);
    QCOMPARE(liste->currentText(), nom);
  }

  // A rectangle drawn with the zoom tool over the middle of graph 1.
  void zoom() {
    graphe()->SetCurseur(curZoomAv);
    TvueGraphe& v = graphe()->vue(1);
    const TRect& z = graphe()->coeur().G(1).LimiteCourbe;
    const QPoint a((3 * z.Left + z.Right) / 4, (3 * z.Top + z.Bottom) / 4);
    const QPoint b((z.Left + 3 * z.Right) / 4, (z.Top + 3 * z.Bottom) / 4);
    QTest::mousePress(&v, Qt::LeftButton, {}, a);
    QTest::mouseMove(&v, b);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, b);
    QCoreApplication::processEvents();
    axes();
    QVERIFY(graphe()->coeur().G(1).useZoom);
  }

private slots:
  void init() { demarre(); }
  void cleanup() { arrete(); }

  // A template's curve over a few measured abscissas (100 Hz to 8 kHz,
  // uneven): drawn on a fine grid of the axis and on the model, on a linear
  // and a log abscissa, whichever way the document came: a table opened in
  // a fresh window, opened over another document, saved and opened again
  // in .kw3 and .kxml. The reference is the truth the data were made from.
  void modeleSurGrilleFine_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<bool>("logarithme");
    QTest::addColumn<QString>("voie");
    const std::pair<TgenreModeleGr, const char*> gabarits[] = {
        {mgPasseBande, "passe-bande"}, {mgGauss, "gauss"}, {mgLorentz, "lorentz"}};
    for (const auto& [genre, nom] : gabarits)
      for (bool log : {false, true})
        for (const char* voie : {"tableau", "tableau sur un document", "tableau après un document polaire",
                                 "clavier après un document", "kw3", "kxml"})
          if (genre == mgPasseBande || (log ? voie[1] == 'x' : voie[0] == 't'))
          QTest::newRow(qPrintable(QString("%1 %2 %3").arg(nom, log ? "log" : "lin", voie)))
              << static_cast<int>(genre) << log << QString(voie);
  }
  void modeleSurGrilleFine() {
    QFETCH(int, genre);
    QFETCH(bool, logarithme);
    QFETCH(QString, voie);
    // The truth of each template's data.
    std::function<double(double)> vrai;
    switch (genre) {
      case mgPasseBande:
        vrai = [](double f) { return 5 / std::sqrt(1 + 9 * std::pow(f / 1100 - 1100 / f, 2)); };
        break;
      case mgGauss: vrai = [](double f) { return 2 * std::exp(-std::pow((f - 1500) / 700, 2) / 2); }; break;
      default: vrai = [](double f) { return 4e6 / (std::pow(f - 1200, 2) + 400 * 400); }; break;
    }
    const std::vector<double> f{100, 200, 400, 600, 800, 1000, 1200, 1500, 2000, 2500, 4000, 8000};
    QByteArray texte = "f;U\n";
    for (double x : f) texte += QString("%1;%2\n").arg(x).arg(vrai(x), 0, 'g', 15).replace('.', ',').toUtf8();
    ecrit("mesures.csv", texte);
    ecrit("autre.csv", "t;x\n0;1\n1;3\n2;2\n");
    // An orbit: drawn in polar coordinates, with its own model options.
    ecrit("polaire.csv", "Longitude;Distance\n0;1\n90;1,2\n180;1,5\n270;1,2\n");
    if (voie != "tableau") {
      QVERIFY(OuvreParMenu(*fenetre_, chemin(voie.endsWith("polaire") ? "polaire.csv" : "autre.csv")));
      QTRY_VERIFY(graphe() && NbrePages == 1);
      axes();
    }
    if (voie.startsWith("clavier")) {
      // Nouveau > Clavier with f (Hz) and U (V), the values typed key by
      // key from the first cell, Tab after each.
      ModifFichier = false;
      plusTard<TNewClavierDlg>([](TNewClavierDlg* d) {
        const char* cellules[2][2] = {{"f", "Hz"}, {"U", "V"}};
        for (int r = 0; r < 2; ++r)
          for (int k = 0; k < 2; ++k) d->GridVariab->setItem(r, k, new QTableWidgetItem(cellules[r][k]));
        d->accept();
      });
      fenetre_->action("NewClavierItem")->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(FValeurs && NbrePages == 1 && NbreVariab == 2, 30000);
      fenetre_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
      QTableView* grille = FValeurs->grilleVariab();
      QTRY_VERIFY_WITH_TIMEOUT(grille->isVisible(), 30000);
      const QModelIndex premiere = grille->model()->index(0, 0);
      QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(premiere).center());
      QTRY_VERIFY_WITH_TIMEOUT(grille->hasFocus(), 30000);
      for (double v : f)
        for (double u : {v, vrai(v)}) {
          QWidget* w = QApplication::focusWidget();
          QVERIFY(w);
          QTest::keyClicks(w, QString::number(u, 'g', 12).replace('.', ','));
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          QCoreApplication::processEvents();
        }
      QTRY_COMPARE(pages[1]->nmes(), static_cast<int>(f.size()));
    } else {
      QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.csv")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(graphe() && NbrePages == 1 && NbreVariab == 2, 30000);
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    QTRY_VERIFY(axes().size() > 1 && graphe()->coeur().G(1).grapheOK);
    if (logarithme) graduationAbscisse(1);
    modelePredefini(static_cast<TgenreModeleGr>(genre));
    if (QTest::currentTestFailed()) return;
    if (voie.startsWith("kw")) {
      const QString nom = "resonance." + voie;
      QFile::remove(chemin(nom));
      QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
      QTRY_VERIFY(QFile::exists(chemin(nom)));
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      QTRY_VERIFY_WITH_TIMEOUT(graphe() && graphe()->coeur().G(1).grapheOK && pages[1] && pages[1]->ModeleCalcule,
                               30000);
    }
    QCOMPARE(graphe()->coeur().G(1).monde[0].Graduation, logarithme ? gLog : gLin);
    const TCourbe* c = nullptr;
    QTRY_VERIFY((c = courbeModele()) != nullptr);
    const TVecteur& x = c->valX.vecteur();
    const TVecteur& y = c->valY.vecteur();
    QVERIFY(c->finC < static_cast<int>(x.size()) && c->finC < static_cast<int>(y.size()));
    // Every point on the model (a hundredth of a percent of the peak).
    double pic = 0;
    for (double v : f) pic = std::max(pic, vrai(v));
    int points = 0;
    for (int k = std::max(0, c->DebutC); k <= c->finC; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (std::isnan(x[i]) || std::isnan(y[i])) continue;
      ++points;
      QVERIFY2(std::fabs(y[i] - vrai(x[i])) <= 1e-4 * pic,
               qPrintable(QString("U(%1) = %2 au lieu de %3").arg(x[i]).arg(y[i]).arg(vrai(x[i]))));
    }
    // Points between each two measured abscissas.
    const auto entre = [&](double a, double b) {
      int n = 0;
      for (int k = std::max(0, c->DebutC); k <= c->finC; ++k)
        if (x[static_cast<std::size_t>(k)] > a && x[static_cast<std::size_t>(k)] < b) ++n;
      return n;
    };
    for (std::size_t j = 0; j + 1 < f.size(); ++j)
      QVERIFY2(entre(f[j], f[j + 1]) >= 2, qPrintable(QString("%1 point(s) tracé(s) entre %2 et %3 (%4 en tout)")
                                                         .arg(entre(f[j], f[j + 1])).arg(f[j]).arg(f[j + 1]).arg(points)));
    // The grid of the axis, where the curve is smooth: as many points in
    // each octave on a log axis, twice as many from 4 to 8 kHz as from 2 to
    // 4 kHz on a linear one.
    const double rapport = double(entre(4000, 8000)) / std::max(entre(2000, 4000), 1);
    QVERIFY2(logarithme ? rapport < 1.4 : rapport > 1.6,
             qPrintable(QString("%1 points de 4 à 8 kHz pour %2 de 2 à 4 kHz").arg(entre(4000, 8000)).arg(entre(2000, 4000))));
  }

  // The rule, for each state of the previous document and each way.
  void commeAuDemarrage_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("voie");
    for (const char* avant : {"log", "log relu", "manuelle", "zoom", "réticule", "deux graphes", "axe inversé"})
      for (const char* voie :
           {"nouveau.csv", "positif.csv", "NewClavierItem", "NewSimulationItem", "transmis", "récupération"})
        QTest::newRow(qPrintable(QString("%1 %2").arg(avant, voie))) << QString(avant) << QString(voie);
  }
  void commeAuDemarrage() {
    QFETCH(QString, avant);
    QFETCH(QString, voie);
    // A resonance: f (Hz) from 100 to 10,000, U (V); then a table from t = 0.
    ecrit("resonance.csv", "f;U\n100;0,2\n300;0,9\n1000;3\n3000;0,8\n10000;0,1\n");
    ecrit("nouveau.csv", "t;x;y\n0;1;0,5\n0,1;1,2;0,53\n0,2;1,4;0,62\n0,3;1,6;0,77\n");
    ecrit("positif.csv", "t;x\n1;-2\n2;-1,5\n3;-1,2\n5;-1\n");
    if (voie == "récupération") {
      // The lesson the auto-save holds, saved from a fresh window.
      QVERIFY(OuvreParMenu(*fenetre_, chemin("positif.csv")));
      QFile::remove(chemin("positif.kw3"));
      QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "positif.kw3"));
      QTRY_VERIFY(QFile::exists(chemin("positif.kw3")));
      arrete();
      demarre();
    }
    QVERIFY(OuvreParMenu(*fenetre_, chemin("resonance.csv")));
    QTRY_VERIFY(graphe() && NbrePages == 1);
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    QTRY_VERIFY(axes().size() > 1 && graphe()->coeur().G(1).grapheOK);
    if (avant.startsWith("log")) {
      // Coordonnées: the abscissa's graduation "log.", as a teacher does.
      graduationAbscisse(1);
      QCOMPARE(graphe()->coeur().G(1).monde[0].Graduation, gLog);
      if (avant == "log relu") {
        // Saved and read back, as a lesson file.
        QFile::remove(chemin("resonance.kw3"));
        QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), "resonance.kw3"));
        QTRY_VERIFY(QFile::exists(chemin("resonance.kw3")));
        QVERIFY(OuvreParMenu(*fenetre_, chemin("resonance.kw3")));
        QTRY_VERIFY(graphe() && graphe()->coeur().G(1).grapheOK);
        QCOMPARE(graphe()->coeur().G(1).monde[0].Graduation, gLog);
      }
    } else if (avant == "manuelle") {
      echelleManuelle(0, 90);
    } else if (avant == "zoom") {
      zoom();
    } else if (avant == "réticule") {
      graphe()->SetCurseur(curReticule);
    } else if (avant == "axe inversé") {
      axeInverse();
    } else {
      graphe()->findChild<QAction*>(QStringLiteral("DeuxGraphesVert"))->trigger();
      QTRY_COMPARE(graphe()->coeur().nbreGraphe, DeuxGrVert);
    }
    const QStringList precedent = axes();
    QVERIFY(graphe()->coeur().G(1).grapheOK);
    ModifFichier = false;
    vaAuNouveau(voie);
    const QStringList vu = axes();
    arrete();
    demarre();
    vaAuNouveau(voie);
    const QStringList frais = axes();
    QVERIFY2(vu == frais, qPrintable(vu.join(" | ") + "\n au lieu de\n" + frais.join(" | ") + "\n avant : " +
                                     precedent.join(" | ")));
  }

  // The keyboard dialog's 0..90 set on the angles i and r, then other
  // quantities drawn: sin r instead of r (Coordonnées dialog, or a click on
  // the sr button then on the r button), or sin i along the abscissa (the
  // abscissa list, by its keys). The axes of the new quantities go back to
  // automatic scaling and show their data, not one pixel of 0..90.
  void echelleManuelleAuxGrandeurs_data() {
    QTest::addColumn<QString>("voie");
    for (const char* voie : {"coordonnées", "boutons", "liste des abscisses"}) QTest::newRow(voie) << QString(voie);
  }
  void echelleManuelleAuxGrandeurs() {
    QFETCH(QString, voie);
    ecrit("mesures.csv", "i;r;si;sr\n10;7;0,17;0,12\n30;22;0,5;0,37\n50;35;0,77;0,57\n70;45;0,94;0,71\n");
    QVERIFY(OuvreParMenu(*fenetre_, chemin("mesures.csv")));
    QTRY_VERIFY(graphe() && NbrePages == 1);
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    QTRY_VERIFY(axes().size() > 1 && graphe()->coeur().G(1).grapheOK);
    TgrapheVariab& c = graphe()->coeur();
    TgrapheKor& g = c.G(1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QString("r"));
    echelleManuelle(0, 90);
    QVERIFY2(g.monde[1].maxi >= 90 && g.monde[0].maxi >= 90, qPrintable(axes().join(" | ")));
    const auto bouton = [this](const char* nom) {
      return graphe()->findChild<QToolButton*>(QStringLiteral("BoutonGrandeur%1").arg(IndexNom(nom)));
    };
    if (voie == "coordonnées") {
      parCoordonnees(false, "sr");
    } else if (voie == "boutons") {
      for (const char* nom : {"sr", "r"}) {
        QToolButton* b = bouton(nom);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        axes();
      }
    } else {
      abscisseParLaListe("si");
    }
    const QString vu = axes().join(" | ");
    if (voie == "liste des abscisses") {
      // sin i along the abscissa: its scale is free, the ordinates keep
      // their quantity and their scale.
      QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QString("si"));
      QVERIFY(!g.useDefautX);
      QVERIFY2(g.monde[0].mini >= 0 && g.monde[0].maxi < 2, qPrintable(vu));
      QVERIFY(g.useDefaut);
      QVERIFY2(g.monde[1].maxi >= 90, qPrintable(vu));
    } else {
      // r is no longer drawn; the sines are, spread over world 1.
      for (int k = 1; k <= g.NbreOrdonnee; ++k) QVERIFY2(g.coordonnee[static_cast<std::size_t>(k)].nomY != "r", qPrintable(vu));
      QVERIFY(!g.useDefaut);
      QVERIFY2(g.monde[1].mini >= 0 && g.monde[1].maxi < 2, qPrintable(vu));
    }
  }

  // Nouveau > Clavier with i and r typed between 0 and 90 (°), their rows
  // typed in the value table, si = sin(i) and sr = sin(r) added: the typed
  // bounds hold both axes ("Manuel"). Choosing si as abscissa, in the
  // abscissa list or in Coordonnées, while r stays the ordinate, frees the
  // abscissa only: it shows the sines, r keeps 0..90.
  void echelleClavierLibereeParLAbscisse_data() {
    QTest::addColumn<QString>("voie");
    for (const char* voie : {"liste des abscisses", "coordonnées"}) QTest::newRow(voie) << QString(voie);
  }
  void echelleClavierLibereeParLAbscisse() {
    QFETCH(QString, voie);
    reglages.ClavierAvecGraphe = true;
    plusTard<TNewClavierDlg>([](TNewClavierDlg* d) {
      const char* cellules[2][5] = {{"i", "\u00B0", "", "0", "90"}, {"r", "\u00B0", "", "0", "90"}};
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) d->GridVariab->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cellules[r][c])));
      d->accept();
    });
    fenetre_->action("NewClavierItem")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    QTRY_VERIFY(FValeurs && graphe() && NbrePages == 1);
    QAbstractItemModel* m = FValeurs->grilleVariab()->model();
    const double mesures[][2] = {{10, 7}, {30, 22}, {50, 35}, {70, 45}, {80, 48}};
    for (int k = 0; k < 5; ++k) {
      QVERIFY(m->setData(m->index(k, 0), QString::number(mesures[k][0])));
      QVERIFY(m->setData(m->index(k, 1), QString::number(mesures[k][1])));
    }
    std::vector<std::string> memo = FValeurs->Memo();
    memo.push_back("si=sin(i)");
    memo.push_back("sr=sin(r)");
    QVERIFY(CompileFeuille(memo).succes);
    FValeurs->setMemo(memo);
    NotifieMaj(MajGrandeur);
    QTRY_VERIFY(IndexNom("si") != GrandeurInconnue && IndexNom("sr") != GrandeurInconnue);
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    TgrapheVariab& c = graphe()->coeur();
    TgrapheKor& g = c.G(1);
    QTRY_VERIFY(axes().size() > 1 && g.grapheOK);
    QVERIFY2(g.useDefaut && g.monde[0].maxi >= 90 && g.monde[1].maxi >= 90, qPrintable(axes().join(" | ")));
    if (voie == "coordonnées") {
      parCoordonnees(true, "si");
    } else {
      abscisseParLaListe("si");
    }
    const QString vu = axes().join(" | ");
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QString("si"));
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QString("r"));
    QVERIFY2(!g.useDefautX, qPrintable(vu));
    QVERIFY2(g.monde[0].mini >= 0 && g.monde[0].maxi < 1.2, qPrintable(vu));
    QVERIFY2(g.useDefaut && g.monde[1].mini == 0 && g.monde[1].maxi == 90, qPrintable(vu));
    // Every point in its own column, none at the left edge.
    const TCourbe& k = *g.courbes.front();
    std::set<int> colonnes;
    for (int i = k.DebutC; i <= k.finC; ++i) {
      int x = 0, y = 0;
      g.WindowRT(k.valX[static_cast<std::size_t>(i)], k.valY[static_cast<std::size_t>(i)], 1, x, y);
      colonnes.insert(x);
    }
    QCOMPARE(int(colonnes.size()), 5);
    ModifFichier = false;
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestNouveauDocumentGraphe t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_nouveaudocumentgraphe.moc"
