// The variables graph window offscreen on a two-page document made here:
// default coordinates, a model typed and fitted with F3, the step buttons
// and their auto-repeat on an injected timer, F9, the pan threshold and the
// choice of a point.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "graphwindow/ui/aide_fenetre.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "modelling/bornes.h"
#include "modelling/optionsmodele.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"

namespace {

class MinuterieFactice : public TminuterieRepetition {
public:
  void demarre(int ms) override {
    intervalle = ms;
    actif = true;
  }
  void arrete() override { actif = false; }
  int intervalle = 0;
  bool actif = false;
};

// Page of t = 0..4 and y given, made current.
void page(const std::vector<double>& y) {
  auto* p = new Tpage;
  ++NbrePages;
  p->Numero = NbrePages;
  pages[static_cast<std::size_t>(NbrePages)] = p;
  pageCourante = NbrePages;
  p->setNmes(static_cast<int>(y.size()));
  for (std::size_t k = 0; k < y.size(); ++k) {
    p->ValeurVar[0][k] = static_cast<double>(k);
    p->ValeurVar[1][k] = y[k];
  }
  p->AffecteVariableP(false);
  p->AffecteConstParam(false);
}

double parametre(const char* nom) {
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
    if (parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom == nom)
      return pages[static_cast<std::size_t>(pageCourante)]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)];
  return NAN;
}

}  // namespace

class TestFenetreGrapheVariab : public QObject {
  Q_OBJECT

  std::unique_ptr<TFgrapheVariab> f_;
  std::vector<std::pair<int, std::intptr_t>> maj_;

  void ajuste() {
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
  }

  void documentDeDeuxPages() {
    grandeurs[AjouteExperimentale("t", Variable)]->setNomUnite("s");
    grandeurs[AjouteExperimentale("y", Variable)]->setNomUnite("m");
    page({1.1, 2.9, 5.2, 7.1, 8.8});
    page({0, 2, 4, 6, 8});
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
  }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(12345);
    documentDeDeuxPages();
    maj_.clear();
    hooks().notifieMaj = [this](int code, std::intptr_t a) { maj_.emplace_back(code, a); };
    QVERIFY(OuvreFenetre(f_));
  }
  void cleanup() {
    f_.reset();
    LibereModeles();
    RazCoeur();
  }

  // "Affine" of the predefined-model menu: the model text in the panel and
  // the first estimates of its parameters from the page's points.
  void modelePredefiniEcritLeModele() {
    pageCourante = 2;  // y = 2 t exactly
    QAction* affine = f_->findChild<QAction*>(QStringLiteral("ModeleGr%1").arg(static_cast<int>(mgAffine)));
    QVERIFY(affine);
    affine->trigger();
    QCoreApplication::processEvents();
    const QString texte = f_->panneau().memoModele()->toPlainText();
    QVERIFY2(texte.startsWith(QStringLiteral("y=")), qPrintable(texte));
    QVERIFY(f_->panneauVisible());
    QVERIFY(NbreParametres[ParamNormal] >= 2);
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
      const QString nom = QString::fromStdString(parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom);
      const double v = pages[2]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)];
      QVERIFY2(std::isfinite(v), qPrintable(nom));
      // The edit of the parameter's row shows its value.
      QVERIFY(!f_->panneau().edit(k)->text().isEmpty());
    }
  }

  // With a template's model, a new current page gets its own first
  // estimates (posted, after the notification): "Affine" chosen on page 2
  // (y = 2t), then page 1 becomes current.
  void pageSuivanteEstimeeParLeModelePredefini() {
    pageCourante = 2;
    QAction* affine = f_->findChild<QAction*>(QStringLiteral("ModeleGr%1").arg(static_cast<int>(mgAffine)));
    QVERIFY(affine);
    affine->trigger();
    QCoreApplication::processEvents();
    QVERIFY(f_->coeur().IsModeleMagnum);
    QCOMPARE(NbreParametres[ParamNormal], 2);
    const auto valeur = [](int p, int k) {
      return pages[static_cast<std::size_t>(p)]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)];
    };
    const double a2 = valeur(2, 1), b2 = valeur(2, 2);
    QVERIFY(std::isfinite(a2) && std::isfinite(b2));
    pageCourante = 1;
    pages[1]->ModeleCalcule = false;
    pages[1]->ModeleErrone = false;
    TWMKorMessage m;
    m.TypeMaJ = MajPage;
    f_->WMKorMaj(m);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double a1 = valeur(1, 1), b1 = valeur(1, 2);
    QVERIFY(std::isfinite(a1) && std::isfinite(b1));
    // Page 1's own estimates: its least-squares line a = 1.96, b = 1.1.
    QVERIFY2(std::fabs(a1 - 1.96) < 1e-9 && std::fabs(b1 - 1.1) < 1e-9, qPrintable(QString::number(a1)));
    QCOMPARE(valeur(2, 1), a2);
  }

  // The bounds tool: a rectangle around points 10 to 20 sets the fit range
  // of model 1; "RàZ des bornes" gives the whole page back.
  void rectangleDesBornesPuisRaz() {
    f_.reset();
    std::vector<double> y;
    for (int k = 0; k <= 30; ++k) y.push_back(2.0 * k + 1);
    page(y);
    f_ = std::make_unique<TFgrapheVariab>();
    f_->resize(900, 600);
    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
    f_->AffichePanelModele(true);
    f_->panneau().memoModele()->setPlainText(QStringLiteral("y=a*t+b"));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    f_->BornesClick(1);
    QCOMPARE(f_->coeur().Curseur, curBornes);
    TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(g.grapheOK);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Corners on the line y = 2t + 1 at t = 9.5 and 20.5, a few pixels out.
    g.WindowXY(9.5, 20, 1, x1, y1);
    g.WindowXY(20.5, 42, 1, x2, y2);
    QVERIFY(x2 - x1 > 20);
    QVERIFY(y1 - y2 > 20);
    y1 += 5;
    y2 -= 5;
    TvueGraphe& v = f_->vue(1);
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(x1, y1));
    QTest::mouseMove(&v, QPoint(x2, y2));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(x2, y2));
    Tpage* p = pages[static_cast<std::size_t>(pageCourante)];
    QCOMPARE(p->Debut[1], 10);
    QCOMPARE(p->Fin[1], 20);
    QAction* raz = f_->findChild<QAction*>(QStringLiteral("RazBornesItem"));
    QVERIFY(raz);
    QCOMPARE(raz->text(), QString::fromUtf8(texteRazBornes));
    raz->trigger();
    QCOMPARE(p->Debut[1], 0);
    QCOMPARE(p->Fin[1], 30);
  }

  void coordonneesParDefaut() {
    const TgrapheKor& g = f_->coeur().G(1);
    QCOMPARE(g.NbreOrdonnee, 1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QStringLiteral("y"));
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomX), QStringLiteral("t"));
    QVERIFY(f_->vue(1).nbreDessins() >= 1);
    QVERIFY(g.grapheOK);
    QCOMPARE(g.courbes.size(), std::size_t{1});
  }

  void ajustementF3() {
    ajuste();
    QVERIFY(pages[1]->ModeleCalcule);
    // Least squares of y on t = 0..4: slope 19.6 / 10, intercept 5.02 - 2 * 1.96.
    QVERIFY(std::abs(parametre("a") - 1.96) < 1e-9);
    QVERIFY(std::abs(parametre("b") - 1.1) < 1e-9);
    const QString rapport = f_->panneau().memoResultat()->toPlainText();
    QVERIFY(!rapport.isEmpty());
    QCOMPARE(rapport.count('\n') + 1, static_cast<int>(f_->coeur().modelisation.resultat.size()));
    QVERIFY(f_->panneau().ligne(1)->isVisible());
    QVERIFY(f_->panneau().ligne(2)->isVisible());
    QVERIFY(!f_->panneau().ligne(3)->isVisible());
    // The end of the fit was sent to the other windows.
    bool modele = false;
    for (const auto& m : maj_) modele = modele || m.first == MajModele;
    QVERIFY(modele);
    // The graph shows the model curve.
    f_->vue(1).repaint();
    bool courbe = false;
    for (const auto& c : f_->coeur().G(1).courbes) courbe = courbe || (c->IndexModele == 1 && !c->CourbeExp);
    QVERIFY(courbe);
  }

  void boutonsDePas() {
    ajuste();
    TpanneauModele& p = f_->panneau();
    p.traceAutoCB()->setChecked(false);
    const double a0 = parametre("a");
    QTest::mouseClick(p.bouton(1, 3), Qt::LeftButton);  // ">"
    QVERIFY(std::abs(parametre("a") - a0 * 1.023) < 1e-12);
    QTest::mouseClick(p.bouton(1, 1), Qt::LeftButton);  // "<"
    QVERIFY(std::abs(parametre("a") - a0) < 1e-15);
    const double a1 = parametre("a");
    QTest::mouseClick(p.bouton(1, 4), Qt::LeftButton);  // "±"
    QCOMPARE(parametre("a"), -a1);
    // Hints "court|long": the short part is the tool tip, the long part the
    // status text; "|long" has no tool tip.
    QCOMPARE(p.bouton(1, 3)->toolTip(), QStringLiteral("+2%"));
    QCOMPARE(p.bouton(1, 3)->statusTip(), QStringLiteral("Augmente le paramètre de 2 %"));
    QCOMPARE(p.bouton(1, 4)->toolTip(), QString());
    QCOMPARE(p.bouton(1, 4)->statusTip(), QStringLiteral("Changer le signe du paramètre"));
    QTest::mouseClick(p.bouton(1, 4), Qt::LeftButton);
    QCOMPARE(parametre("a"), a1);
  }

  void repetitionSurMinuterieInjectee() {
    ajuste();
    TpanneauModele& p = f_->panneau();
    p.traceAutoCB()->setChecked(false);
    MinuterieFactice m;
    p.setMinuterie(&m);
    const double a0 = parametre("a");
    QToolButton* plus = p.bouton(1, 3);
    QTest::mousePress(plus, Qt::LeftButton);
    QCOMPARE(m.intervalle, 400);
    std::vector<int> instants;
    int maintenant = 0, prochain = m.intervalle;
    double avant = parametre("a");
    while (prochain <= 1000) {
      maintenant = prochain;
      p.repetition().tick(plus->isDown());
      if (parametre("a") != avant) instants.push_back(maintenant);
      avant = parametre("a");
      prochain = maintenant + m.intervalle;
    }
    QTest::mouseRelease(plus, Qt::LeftButton);
    QCOMPARE(instants, (std::vector<int>{400, 500, 600, 700, 800, 900, 1000}));
    QVERIFY(!m.actif);
    QVERIFY(std::abs(parametre("a") - a0 * std::pow(1.023, 8)) < 1e-12 * std::abs(a0));
    p.setMinuterie(nullptr);
  }

  void toucheF9EtTouchesReplie() {
    QVERIFY(!f_->panneauVisible());
    QTest::keyClick(f_.get(), Qt::Key_F9);
    QVERIFY(f_->panneauVisible());
    QTest::keyClick(f_.get(), Qt::Key_F9);
    QVERIFY(!f_->panneauVisible());
    // Folded: F2 does nothing; F3 unfolds the panel (as F9 does) without fitting.
    f_->coeur().setLignesModele({"y=a*t+b"});
    QTest::keyClick(f_.get(), Qt::Key_F2);
    QCoreApplication::processEvents();
    QVERIFY(!pages[1]->ModeleCalcule);
    QVERIFY(!f_->coeur().modelisation.etatModele.test(ModeleDefini));
    QTest::keyClick(f_.get(), Qt::Key_F3);
    QCoreApplication::processEvents();
    QVERIFY(f_->panneauVisible());
    QVERIFY(!pages[1]->ModeleCalcule);
  }

  void seuilDeDeplacement() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    TgrapheKor& g = f_->coeur().G(1);
    f_->coeur().Curseur = curMove;
    const double mini = g.monde[0].mini, maxiY = g.monde[1].maxi;
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(200, 200));
    QMouseEvent huit(QEvent::MouseMove, QPointF(208, 200), v.mapToGlobal(QPointF(208, 200)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&v, &huit);
    QCOMPARE(g.monde[0].mini, mini);
    QCOMPARE(g.monde[1].maxi, maxiY);
    QMouseEvent neuf(QEvent::MouseMove, QPointF(209, 200), v.mapToGlobal(QPointF(209, 200)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&v, &neuf);
    QVERIFY(g.monde[0].mini != mini);
    QVERIFY(std::abs(g.monde[0].mini - (mini + 9 / g.monde[0].a)) < 1e-12);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(209, 200));
  }

  void choixDunPointEnvoieCode14() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    const TgrapheKor& g = f_->coeur().G(1);
    QVERIFY(!g.courbes.empty());
    int x = 0, y = 0;
    g.WindowXY(g.courbes[0]->valX[2], g.courbes[0]->valY[2], g.courbes[0]->iMondeC, x, y);
    maj_.clear();
    QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(x + 1, y));
    QCOMPARE(maj_.size(), std::size_t{1});
    QCOMPARE(maj_[0].first, MajPointCourant);
    QCOMPARE(maj_[0].second, std::intptr_t{2});
  }

  // The crosshair follows the pointer and reads the world values under it.
  void reticule() {
    TvueGraphe& v = f_->vue(1);
    v.repaint();
    f_->SetCurseur(curReticule);
    TgrapheKor& g = f_->coeur().G(1);
    for (const QPoint p : {QPoint(150, 120), QPoint(300, 200)}) {
      QMouseEvent m(QEvent::MouseMove, QPointF(p), v.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, {});
      QCoreApplication::sendEvent(&v, &m);
      QVERIFY(g.marques.curseur[1]);
      double x = 0, y = 0;
      g.MondeRT(p.x(), p.y(), 1, x, y);
      QCOMPARE(g.CurseurOsc[1].xr, x);
      QCOMPARE(g.CurseurOsc[1].yr, y);
    }
    v.repaint();
    f_->SetCurseur(curSelect);
    QVERIFY(!g.marques.curseur[1]);
  }

  // The model printed to PDF; a printer that cannot write shows its failure.
  void impressionDuModele() {
    ajuste();
    f_->vue(1).repaint();
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("modele.pdf"));
    journalHooks().entrees.clear();
    hooks().confirmation = [](const std::string& m, int) { return m == "Impression de la modélisation"; };
    hooks().afficheErreur = [](const std::string& m, int a) {
      journalHooks().entrees.push_back({TJournalHooks::Genre::erreur, m, a, 0});
    };
    {
      // From its menu item, through the print dialog.
      TimpressionPdf reponse(pdf);
      f_->findChild<QAction*>(QStringLiteral("ImprModeleBtn"))->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    {
      TimpressionPdf refuse(QStringLiteral("/dossier/inexistant/modele.pdf"));
      QVERIFY(!f_->ImprModeleBtnClick());
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::erreur).rfind("Impossible d'imprimer : ", 0) == 0);
  }

  // Pages without uncertainty columns or model values paint; the fit makes
  // the model values of the page it fits; a page marked computed whose
  // values were never made paints its model curve as empty.
  void peintureSansIncertitudesNiValeursDuModele() {
    for (int n = 1; n <= 2; ++n) {
      QVERIFY(pages[n]->incertitude(0) == nullptr && pages[n]->incertitude(1) == nullptr);
      QVERIFY(pages[n]->valeurTheorique(1) == nullptr);
    }
    f_->vue(1).invalide();
    f_->vue(1).repaint();
    ajuste();
    f_->vue(1).invalide();
    f_->vue(1).repaint();
    const TVecteur* v = pages[1]->valeurTheorique(1);
    QVERIFY(v != nullptr);
    QVERIFY(std::isfinite((*v)[4]));
    QVERIFY(pages[1]->incertitude(1) == nullptr);
    QVERIFY(pages[2]->valeurTheorique(1) == nullptr);
    pages[2]->ModeleCalcule = true;
    pageCourante = 2;
    pages[2]->AffecteVariableP(false);
    f_->coeur().G(1).modif.set(gmEchelle);
    f_->vue(1).invalide();
    f_->vue(1).repaint();
    QCoreApplication::processEvents();
    QVERIFY(pages[2]->valeurTheorique(1) == nullptr);
  }

  void messagesApresLaPeinture() {
    // A log abscissa over values <= 0: the message comes once, after the paint.
    int erreurs = 0;
    hooks().afficheErreur = [&](const std::string& m, int) {
      if (m == messageLogImpossible) ++erreurs;
    };
    for (int k = 0; k < 5; ++k) pages[1]->ValeurVar[0][static_cast<std::size_t>(k)] = -1 - k;
    f_->coeur().G(1).monde[0].Graduation = gLog;
    f_->coeur().G(1).monde[0].defini = false;
    f_->coeur().G(1).modif.set(gmEchelle);
    f_->vue(1).invalide();
    f_->vue(1).repaint();
    QCOMPARE(erreurs, 0);  // not from inside the paint
    QCoreApplication::processEvents();
    QCOMPARE(erreurs, 1);
    // The next paints stay silent.
    f_->vue(1).invalide();
    f_->vue(1).repaint();
    QCoreApplication::processEvents();
    QCOMPARE(erreurs, 1);
  }
};

QTEST_MAIN(TestFenetreGrapheVariab)
#include "test_fenetregraphevariab.moc"
