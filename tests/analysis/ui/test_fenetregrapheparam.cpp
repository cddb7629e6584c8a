// The parameters graph window offscreen: painted over the pages, a law
// typed and fitted from its panel, a page toggled by a double click, the
// parameter steps.
#include <functional>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QFileInfo>

#include "analysis/modeleglb.h"
#include "analysis/ui/choixmodeleglbdlg.h"
#include "graph/ui/aide_dialogues.h"
#include "analysis/ui/fenetregrapheparam.h"
#include <QLabel>

#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "graph/annotations.h"
#include "document/modeles.h"
#include "numeric/modules.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/texteparam.h"
#include "editing/moteur.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/ui/aide_modale.h"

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

  // The window shown over the pages, once painted.
  static void montre(TfgrapheParam& f) {
    f.coeur().majFichierEnCours = false;
    f.coeur().configCharge = true;
    f.coeur().GrapheP.modif.set(gmXY);
    f.resize(900, 600);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBox->peintures > 0);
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

  // The "Abscisse" list shows the abscissa the first paint chose (it
  // stayed blank), and the one chosen afterwards.
  void abscisseMontreeDansLaListe() {
    TfgrapheParam f;
    montre(f);
    auto* liste = f.ToolBarGrandeurs->findChild<QComboBox*>("AbscisseCB");
    QVERIFY(liste);
    QCOMPARE(liste->currentText(), QStringLiteral("l"));
    QCOMPARE(f.coeur().GrapheP.coordonnee[1].nomX, std::string("l"));
    f.ChoisitAbscisse("T");
    QTRY_COMPARE(liste->currentText(), QStringLiteral("T"));
  }

  // The pendulum lesson: l in m, T in s, T(l)=2*pi*sqrt(l/g) fitted from
  // the panel; the results give g its unit, m/s², not "S.I.".
  void uniteDeGSousLaRacine() {
    grandeurs[IndexNom("l")]->setNomUnite("m");
    grandeurs[IndexNom("T")]->setNomUnite("s");
    TfgrapheParam f;
    montre(f);
    f.ChoisitAbscisse("l");
    f.AffichePanelModele(true);
    f.MemoModele->setPlainText("T(l)=2*pi*sqrt(l/g)");
    QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
    QVERIFY(ParamAjustesGlb);
    const Tgrandeur* g = parametres[0][1];
    QVERIFY(g->Correct);
    QString ligneG;
    for (int i = 0; i < f.memoResultat->count(); ++i)
      if (f.memoResultat->item(i)->text().startsWith("g=")) ligneG = f.memoResultat->item(i)->text();
    QVERIFY2(ligneG.contains(QStringLiteral("m/s²")), qPrintable(ligneG));
    QVERIFY2(!ligneG.contains(QStringLiteral("S.I.")), qPrintable(ligneG));
  }

  // The pages' model has its parameters a and b (one value per page):
  // typed in the parameters graph, a model that reads them fits nothing
  // and says why, naming them ("Rien à ajuster" when they are its only
  // parameters); with parameters of its own only (k) it is fitted. A
  // column of the pages' tables (A, one value per row) read by a law is
  // named alike, whatever else the law holds.
  void modeleAvecLesParametresDesPages() {
    const int iA = AjouteExperimentale("A", Variable);
    for (int j = 1; j <= NbrePages; ++j) {
      pages[j]->setNmes(3);
      for (int r = 0; r < 3; ++r) pages[j]->ValeurVar[iA][r] = 0.9 - 0.2 * r;
    }
    for (int k = 1; k <= 2; ++k) {
      parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)]->nom = k == 1 ? "a" : "b";
      for (int j = 1; j <= NbrePages; ++j) pages[j]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = 0.1 * k + 0.01 * j;
    }
    NbreParametres[ParamNormal] = 2;
    struct Cas {
      const char* modele;
      const char* noms;  // named in the message; nullptr: fitted
      bool rien;         // no global parameter: "Rien à ajuster"
    } cas[] = {{"T=a*l+b", "a, b", true},          {"T=a*sqrt(l)", "a", true},
               {"T(l)=b+a", "a, b", true},         {"T=k*sqrt(l)+0*a", "a", false},
               {"T=k*sqrt(l)", nullptr, false},    {"T=A*exp(E/l)", "A", false},
               {"T=A*sqrt(l)", "A", false},        {"T=k*sqrt(l)+0*A", "A", false}};
    for (const Cas& c : cas) {
      std::vector<std::string> messages;
      hooks().afficheErreur = [&messages](const std::string& m, int) { messages.push_back(m); };
      TfgrapheParam f;
      montre(f);
      f.ChoisitAbscisse("l");
      f.AffichePanelModele(true);
      ParamAjustesGlb = false;
      f.MemoModele->setPlainText(QString::fromUtf8(c.modele));
      QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
      QCoreApplication::processEvents();
      if (!c.noms) {
        QVERIFY2(ParamAjustesGlb, c.modele);
        QVERIFY2(messages.empty(), c.modele);
        continue;
      }
      QVERIFY2(!ParamAjustesGlb, c.modele);
      QCOMPARE(messages.size(), std::size_t{1});
      const std::string& m = messages.front();
      QVERIFY2((m.rfind(messageRienAAjuster, 0) == 0) == c.rien, m.c_str());
      QVERIFY2(m.find(std::string(c.noms) + (std::string(c.noms).size() > 1 ? " sont" : " est")) != std::string::npos, m.c_str());
    }
  }

  void ajustementDepuisLePanneau() {
    TfgrapheParam f;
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
    TfgrapheParam f;
    f.coeur().majFichierEnCours = false;
    f.coeur().configCharge = true;
    f.coeur().GrapheP.modif.set(gmXY);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.PaintBox->peintures > 0);
    TgrapheKor& g = f.coeur().GrapheP;
    f.ChoisitOutil(TfgrapheParam::outilLigne);
    QTest::mousePress(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(g.Dessins.size(), std::size_t{1});
    QVERIFY(!g.Dessins[0]->isTexte);
    QCOMPARE(f.coeur().Curseur, curSelect);
    const int n = f.PaintBox->peintures;
    QTRY_VERIFY(f.PaintBox->peintures > n);
    // The crosshair follows the mouse.
    f.ChoisitOutil(TfgrapheParam::outilReticule);
    QTest::mouseMove(f.PaintBox, QPoint(120, 120));
    QTRY_COMPARE(g.CurseurOsc[1].xi, 120);
    QCOMPARE(g.CurseurOsc[1].yi, 120);
    f.ChoisitOutil(TfgrapheParam::outilGomme);
    QTest::mouseClick(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(150, 125));
    QCOMPARE(g.Dessins.size(), std::size_t{0});
  }

  // An annotation grabbed and dragged with the standard tool, its dialog
  // on a double click, its removal by Delete under the pointer or by the
  // local menu's "Supprimer".
  void annotations() {
    TfgrapheParam f;
    montre(f);
    TgrapheKor& g = f.coeur().GrapheP;
    // A line from (100, 100) to (200, 150).
    f.ChoisitOutil(TfgrapheParam::outilLigne);
    QTest::mousePress(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(g.Dessins.size(), std::size_t{1});
    QTRY_VERIFY(f.PaintBox->peintures > 1);
    Tdessin& d = *g.Dessins[0];
    const double x2 = d.x2, y2 = d.y2;
    // Its second end grabbed and dragged 40 pixels to the right.
    QTest::mousePress(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QMouseEvent glisse(QEvent::MouseMove, QPointF(240, 150), f.PaintBox->mapToGlobal(QPointF(240, 150)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.PaintBox, &glisse);
    QTest::mouseRelease(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(240, 150));
    QVERIFY(d.x2 > x2);
    QCOMPARE(d.y2, y2);
    QCOMPARE(d.x1i, 100);
    // A double click on it opens its dialog.
    int dialogues = 0;
    dialogueLigne = [&dialogues](Tdessin&, TgrapheKor&) {
      ++dialogues;
      return true;
    };
    QTest::mouseDClick(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(240, 150));
    QCOMPARE(dialogues, 1);
    // Over it, the local menu offers to remove it.
    plusTardMenu([&f](QMenu*) {
      QVERIFY(f.SupprimerDessinItem->isVisible());
      f.SupprimerDessinItem->trigger();
      f.MenuLocal->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(240, 150), f.PaintBox->mapToGlobal(QPoint(240, 150)));
    QApplication::sendEvent(f.PaintBox, &menu);
    QTRY_COMPARE(g.Dessins.size(), std::size_t{0});
    dialogueLigne = nullptr;
  }

  // Space with the crosshair sets a reticle mark on page 0, Space again at
  // the same place removes it; "Suppr. réticule" removes them all.
  void marquesReticule() {
    TfgrapheParam f;
    montre(f);
    TgrapheKor& g = f.coeur().GrapheP;
    QCursor::setPos(f.PaintBox->mapToGlobal(QPoint(300, 200)));
    if (f.PaintBox->mapFromGlobal(QCursor::pos()) != QPoint(300, 200)) QSKIP("the pointer cannot be placed here");
    f.ChoisitOutil(TfgrapheParam::outilReticule);
    QTest::keyClick(&f, Qt::Key_Space);
    QCOMPARE(g.Equivalences[0].size(), std::size_t{1});
    QCOMPARE(g.Equivalences[0][0].ligneRappel, lrReticule);
    QTest::keyClick(&f, Qt::Key_Space);
    QCOMPARE(g.Equivalences[0].size(), std::size_t{0});
    QTest::keyClick(&f, Qt::Key_Space);
    QCOMPARE(g.Equivalences[0].size(), std::size_t{1});
    QVERIFY(f.MenuLocal->actions().contains(f.SupprReticule));
    f.SupprReticule->trigger();
    QCOMPARE(g.Equivalences[0].size(), std::size_t{0});
  }

  // "Modèle", kind "Puissance": the power law starts from the values the
  // points give (T = 2π/√9.81 · l^0.5: A = 2.00607, exponent 0.5, closed
  // form, within the 0.2 % scatter of the data), not from 1, and is not
  // fitted while the option of the predefined models is off; with it on,
  // the same choice fits at once.
  void modelePredefini() {
    TfgrapheParam f;
    f.coeur().GrapheP.coordonnee[1].nomX = "l";
    f.coeur().GrapheP.coordonnee[1].nomY = "T";
    montre(f);
    f.AffichePanelModele(true);
    for (const bool auto_ : {false, true}) {
      AjustageAutoGr = auto_;
      ParamAjustesGlb = false;
      plusTard<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
        QTest::mouseClick(d->bouton(mgPuissance), Qt::LeftButton);
        QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
      });
      QTest::mouseClick(f.ModeLinBtn, Qt::LeftButton);
      QCOMPARE(NbreModeleGlb, 1);
      QCOMPARE(NbreParametres[ParamGlb], 2);
      const TmodeleGr& t = ModelesGrParam[1];
      auto valeur = [](const std::string& nom) {
        for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
          if (Tgrandeur* p = parametres[rangParam(ParamGlb)][k]; p && p->nom == nom) return static_cast<double>(p->valeurCourante);
        return std::nan("");
      };
      QVERIFY2(std::fabs(valeur(t.nomParam[1]) / 2.00607 - 1) < 0.01, t.nomParam[1].c_str());
      QVERIFY2(std::fabs(valeur(t.nomParam[2]) - 0.5) < 0.01, t.nomParam[2].c_str());
      QCOMPARE(ParamAjustesGlb, auto_);
      QCOMPARE(f.rangees[1].panel->isVisible(), true);
    }
  }

  // A kind the points cannot take (a parabola through two pages) is
  // refused with "Données non cohérentes avec le modèle".
  void modelePredefiniRefuse() {
    for (int i = NbrePages; i > 2; --i) {
      delete pages[i];
      pages[i] = nullptr;
    }
    NbrePages = 2;
    TfgrapheParam f;
    montre(f);
    f.AffichePanelModele(true);
    journalHooks().entrees.clear();
    plusTard<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
      QTest::mouseClick(d->bouton(mgParabolique), Qt::LeftButton);
      QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
    });
    QTest::mouseClick(f.ModeLinBtn, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromUtf8(messageDonneesNonCoherentes));
    QCOMPARE(NbreModeleGlb, 0);
  }

  // A kind whose formula the points leave (a power of negative abscissas,
  // a decaying exponential of negative ordinates) is refused in the same
  // way: no model, no parameter left at 1.
  void modelePredefiniHorsDomaine_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("negatif");
    QTest::newRow("puissance") << static_cast<int>(mgPuissance) << "l";
    QTest::newRow("exponentielle") << static_cast<int>(mgRadio) << "T";
  }
  void modelePredefiniHorsDomaine() {
    QFETCH(int, genre);
    QFETCH(QString, negatif);
    const int k = IndexNom(negatif.toStdString());
    for (int i = 1; i <= NbrePages; ++i) pages[i]->ValeurConst[k] = -pages[i]->ValeurConst[k];
    TfgrapheParam f;
    f.coeur().GrapheP.coordonnee[1].nomX = "l";
    f.coeur().GrapheP.coordonnee[1].nomY = "T";
    montre(f);
    f.AffichePanelModele(true);
    journalHooks().entrees.clear();
    plusTard<TChoixModeleGlbDlg>([genre](TChoixModeleGlbDlg* d) {
      QTest::mouseClick(d->bouton(static_cast<TgenreModeleGr>(genre)), Qt::LeftButton);
      QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
    });
    QTest::mouseClick(f.ModeLinBtn, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromUtf8(messageDonneesNonCoherentes));
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{1});
    QCOMPARE(NbreModeleGlb, 0);
  }

  // A filter's gain G measured at ten frequencies f, one page each (per-page
  // constants), "Modèle" > "Prédéfinie" > a filter kind, plain or "en dB",
  // "Remplacer modèle" with the predefined models fitted at once: the
  // model text of that kind, with the gain (and G0) in decibels when ticked, and
  // the fit equal to scipy's curve_fit (reference_filtresglb.py) on the
  // same points.
  void filtresEnDecibels_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<bool>("decibel");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QVector<double>>("gains");
    QTest::addColumn<QVector<double>>("attendus");
    QTest::newRow("passe-bas") << static_cast<int>(mgPasseBas1) << false << "G=G0/abs(1+j*f/f0)"
        << QVector<double>{2.0194, 1.9761, 1.9945, 1.9306, 1.7096, 1.2456, 0.7361, 0.31724, 0.16061, 0.079456}
        << QVector<double>{2.002191467, 797.654099};
    QTest::newRow("passe-bas dB") << static_cast<int>(mgPasseBas1) << true << "G=G0-20*log(abs(1+j*f/f0))"
        << QVector<double>{6.1179, 5.9037, 6.0033, 5.7073, 4.6685, 1.904, -2.6728, -9.9668, -15.875, -22.005}
        << QVector<double>{6.030013399, 798.3971175};
    QTest::newRow("passe-haut") << static_cast<int>(mgPasseHaut1) << false << "G=G0*f/f0/abs(1+j*f/f0)"
        << QVector<double>{0.050484, 0.12351, 0.24931, 0.48265, 1.0685, 1.5571, 1.8402, 1.9828, 2.0076, 1.9864}
        << QVector<double>{1.99873249, 799.6004241};
    QTest::newRow("passe-haut dB") << static_cast<int>(mgPasseHaut1) << true
        << "G=G0+20*log(f/f0)-20*log(abs(1+j*f/f0))"
        << QVector<double>{-25.923, -18.179, -12.059, -6.3339, 0.5861, 3.8422, 5.286, 5.9508, 6.0629, 5.9537}
        << QVector<double>{6.012509854, 798.3983976};
    QTest::newRow("passe-bande") << static_cast<int>(mgPasseBande) << false << "G=G0/abs(1+j*(f/f0-f0/f)*Q)"
        << QVector<double>{0.016843, 0.041403, 0.085003, 0.17619, 0.65217, 1.1869, 0.31071, 0.10974, 0.054033, 0.026547}
        << QVector<double>{2.064762217, 796.9371539, 3.108877597};
    QTest::newRow("passe-bande dB") << static_cast<int>(mgPasseBande) << true
        << "G=G0-20*log(abs(1+j*(f/f0-f0/f)*Q))"
        << QVector<double>{-35.458, -27.672, -21.405, -15.087, -3.702, 1.4843, -10.164, -19.187, -25.337, -31.527}
        << QVector<double>{6.096057208, 798.4363065, 3.026434779};
  }
  void filtresEnDecibels() {
    QFETCH(int, genre);
    QFETCH(bool, decibel);
    QFETCH(QString, texte);
    QFETCH(QVector<double>, gains);
    QFETCH(QVector<double>, attendus);
    for (int i = NbrePages; i >= 1; --i) {
      delete pages[i];
      pages[i] = nullptr;
    }
    NbrePages = 0;
    const int iF = AjouteExperimentale("f", Constante);
    const int iG = AjouteExperimentale("G", Constante);
    const double frequences[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (int i = 0; i < gains.size(); ++i) {
      auto* p = new Tpage;
      pages[++NbrePages] = p;
      p->Numero = NbrePages;
      p->setNmes(1);
      p->ValeurConst[iF] = frequences[i];
      p->ValeurConst[iG] = gains[i];
    }
    pageCourante = 1;
    AjustageAutoGr = true;
    TfgrapheParam f;
    f.coeur().GrapheP.coordonnee[1].nomX = "f";
    f.coeur().GrapheP.coordonnee[1].nomY = "G";
    montre(f);
    f.AffichePanelModele(true);
    journalHooks().entrees.clear();
    TreponseDialogue<TChoixModeleGlbDlg> reponse([genre, decibel](TChoixModeleGlbDlg* d) {
      d->DecibelCB->setChecked(decibel);
      QTest::mouseClick(d->bouton(static_cast<TgenreModeleGr>(genre)), Qt::LeftButton);
      QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
    });
    QTest::mouseClick(f.ModeLinBtn, Qt::LeftButton);
    QCOMPARE(reponse.vus, 1);
    QCOMPARE(NbreModeleGlb, 1);
    QCOMPARE(f.MemoModele->toPlainText().section(QLatin1Char('\n'), 0, 0), texte);
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)), QString());
    QVERIFY(ParamAjustesGlb);
    QCOMPARE(NbreParametres[ParamGlb], static_cast<int>(attendus.size()));
    const char* noms[] = {"G0", "f0", "Q"};
    for (int k = 0; k < attendus.size(); ++k) {
      const Tgrandeur* p = parametres[rangParam(ParamGlb)][k + 1];
      QVERIFY(p);
      QCOMPARE(QString::fromStdString(p->nom), QString::fromUtf8(noms[k]));
      QVERIFY2(std::fabs(p->valeurCourante / attendus[k] - 1) < 1e-7,
               qPrintable(QString("%1 = %2").arg(noms[k]).arg(static_cast<double>(p->valeurCourante), 0, 'g', 12)));
    }
    // "en dB" stays the option of the filter models.
    QCOMPARE(Decibel, decibel);
  }

  // Whatever the user changes in the window changes what the document
  // saves (the law, its parameters and results, the pages it takes): from
  // a document as saved, each change marks it modified, so that closing
  // asks and the auto-save follows.
  void toutChangementMarqueLeDocument() {
    struct Cas {
      const char* nom;
      std::function<void(TfgrapheParam&)> fait;
    } cas[] = {
        {"loi tapée puis Ajuster",
         [](TfgrapheParam& f) {
           f.MemoModele->setPlainText("T=k*sqrt(l)");
           QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
         }},
        {"loi tapée puis Mise à jour",
         [](TfgrapheParam& f) {
           f.MemoModele->setPlainText("T(l)=2*pi*sqrt(l/g)+c");
           QTest::mouseClick(f.MajBtn, Qt::LeftButton);
         }},
        {"Ajuster de nouveau",
         [](TfgrapheParam& f) {
           parametres[rangParam(ParamGlb)][1]->valeurCourante = 9;
           QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
         }},
        {"pas d'un paramètre",
         [](TfgrapheParam& f) { f.rangees[1].panel->findChildren<QToolButton*>()[3]->click(); }},
        {"valeur d'un paramètre tapée",
         [](TfgrapheParam& f) {
           QLineEdit* e = f.rangees[1].edit;
           e->setFocus();
           e->selectAll();
           QTest::keyClicks(e, "9.7");
           QTest::keyClick(e, Qt::Key_Return);
         }},
        {"modèle prédéfini",
         [](TfgrapheParam& f) {
           plusTard<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
             QTest::mouseClick(d->bouton(mgPuissance), Qt::LeftButton);
             QTest::mouseClick(d->NouveauBtn, Qt::LeftButton);
           });
           QTest::mouseClick(f.ModeLinBtn, Qt::LeftButton);
         }},
        {"page laissée de côté",
         [](TfgrapheParam& f) {
           TgrapheKor& g = f.coeur().GrapheP;
           const TCourbe& c = *g.courbes[0];
           int x = 0, y = 0;
           g.WindowRT(c.valX[3], c.valY[3], c.iMondeC, x, y);
           QTest::mouseDClick(f.PaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
         }},
    };
    for (const Cas& c : cas) {
      TfgrapheParam f;
      f.coeur().GrapheP.coordonnee[1].nomX = "l";
      f.coeur().GrapheP.coordonnee[1].nomY = "T";
      montre(f);
      f.AffichePanelModele(true);
      f.MemoModele->setPlainText("T(l)=2*pi*sqrt(l/g)");
      QTest::mouseClick(f.AjusteBtn, Qt::LeftButton);
      QVERIFY2(ParamAjustesGlb, c.nom);
      QTRY_VERIFY(f.PaintBox->peintures > 0);
      FixeModifFichier(false);
      const std::uint64_t revision = RevisionDocument();
      c.fait(f);
      QTRY_VERIFY2(ModifFichier, c.nom);
      QVERIFY2(RevisionDocument() != revision, c.nom);
      for (int i = 1; i <= NbrePages; ++i) pages[i]->Active = true;
    }
  }

  // A model line that does not compile keeps the update button enabled and
  // says nothing was fitted.
  void texteRefuse() {
    TfgrapheParam f;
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
  // The panel's buttons: the short part of each hint is the tool tip, the
  // long one the status bar's text.
  void bullesDuPanneau() {
    TfgrapheParam f;
    const struct {
      QPushButton* bouton;
      const char *bulle, *aide;
    } cas[] = {{f.AjusteBtn, "", "Ajustage automatique des paramètres(F3)"},
               {f.MajBtn, "Mise à jour",
                "Prise en compte des modifications du modèle (raccourci clavier F2 ou deux validations) (F2)"},
               {f.ModeLinBtn, "Modélisation graphique",
                "Modélisation à l'aide de la souris à partir de modèles prédéfinis"},
               {f.PagesBtn, "Choix des pages", "Choix des pages"}};
    for (const auto& c : cas) {
      QCOMPARE(c.bouton->toolTip(), QString::fromUtf8(c.bulle));
      QCOMPARE(c.bouton->statusTip(), QString::fromUtf8(c.aide));
    }
  }
};

QTEST_MAIN(TestFenetreGrapheParam)
#include "test_fenetregrapheparam.moc"
