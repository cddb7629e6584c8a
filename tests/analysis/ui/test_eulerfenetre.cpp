// The Euler window offscreen: the model typed and updated, the panels and
// their buttons, the step count, the results, a diverging recurrence, the
// panel layout error stopped at the window, the coordinates dialog and the
// graph painted.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include "analysis/ui/eulercoordonneesdlg.h"
#include "analysis/ui/eulerfenetre.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/aide_dialogues.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

class TestEulerFenetre : public QObject {
  Q_OBJECT

  // Variables t and v, one page of the falling body's speeds.
  static void document() {
    grandeurs[AjouteExperimentale("t", Variable)]->setNomUnite("s");
    grandeurs[AjouteExperimentale("v", Variable)]->setNomUnite("m/s");
    auto* p = new Tpage;
    NbrePages = 1;
    p->Numero = 1;
    pages[1] = p;
    pageCourante = 1;
    p->setNmes(21);
    for (int j = 0; j <= 20; ++j) {
      p->ValeurVar[0][j] = 0.1 * j;
      p->ValeurVar[1][j] = 4.43 * std::tanh(2.215 * 0.1 * j);
    }
    p->AffecteVariableP(false);
    p->AffecteConstParam(false);
  }
  // Typed key by key; a character beyond Latin-1 (Δ) as typed text and a
  // line feed as the Return key.
  static void frappe(QPlainTextEdit* m, const QString& texte) {
    for (const QChar c : texte) {
      if (c == '\n')
        QTest::keyClick(m, Qt::Key_Return);
      else if (c.unicode() < 256)
        QTest::keyClick(m, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::KeyAction::Click, m, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  static void tape(TFgrapheEuler& f, const QString& texte) {
    f.memoModele()->setFocus();
    f.memoModele()->selectAll();
    frappe(f.memoModele(), texte);
  }
  static int erreurs() { return static_cast<int>(journalHooks().compte(TJournalHooks::Genre::erreur)); }

private slots:
  void init() {
    DemarreCoeur();
    CreeModeles();
    document();
  }
  void cleanup() {
    LibereModeles();
    RazCoeur();
  }

  void modeleTapeEtMisAJour() {
    TFgrapheEuler f;
    f.resize(1000, 650);
    f.show();
    QCOMPARE(fenetresDocument.euler, &f.coeur());
    QVERIFY(f.majBtn()->isEnabled());
    tape(f, QStringLiteral("t[i]=t[i-1]+Δt"));
    QTest::keyClick(f.memoModele(), Qt::Key_Return);
    frappe(f.memoModele(), QStringLiteral("v[i]=v[i-1]+(g-k*v[i-1]^2)*Δt"));
    // Return twice: the update, the second Return not typed.
    QTest::keyClick(f.memoModele(), Qt::Key_Return);
    QTest::keyClick(f.memoModele(), Qt::Key_Return);
    f.traiteMessages();
    QVERIFY(f.coeur().etatModele.test(ModeleDefini));
    QCOMPARE(f.memoModele()->toPlainText().count('\n'), 2);
    QVERIFY(!f.majBtn()->isEnabled());
    // t0 and v0 as initial values, g and k as parameters.
    QVERIFY(f.panneau(1)->isVisible());
    QVERIFY(f.panneau(2)->isVisible());
    QVERIFY(!f.panneau(3)->isVisible());
    QCOMPARE(f.panneau(1)->title(), QStringLiteral("t0"));
    QCOMPARE(f.panneau(4)->title(), QStringLiteral("g"));
    QCOMPARE(f.panneau(5)->title(), QStringLiteral("k"));
    QVERIFY(!f.panneau(6)->isVisible());
    QCOMPARE(f.deltatLabel()->text(), QString::fromStdString("Δ" + grandeurs[0]->formatNomEtUnite(0.125, false)));

    // g typed, k halved by its "<<" button.
    f.edit(4)->setFocus();
    f.edit(4)->selectAll();
    QTest::keyClicks(f.edit(4), QStringLiteral("9,81"));
    QTest::keyClick(f.edit(4), Qt::Key_Return);
    f.traiteMessages();
    QCOMPARE(f.coeur().valeurParam(1), 9.81);
    const double k = f.coeur().valeurParam(2);
    QTest::mouseClick(f.bouton(5, 0), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(f.coeur().valeurParam(2), k / 2);
    QVERIFY(f.memoResultat()->toPlainText().contains(QStringLiteral("Ecart relatif données-modèle")));
    QVERIFY(f.memoResultat()->toPlainText().contains(QStringLiteral("Valeur précédente")));
    // A value that is not a number: refused, the edit keeps the focus.
    f.edit(4)->setFocus();
    f.edit(4)->selectAll();
    QTest::keyClicks(f.edit(4), QStringLiteral("neuf"));
    QTest::keyClick(f.edit(4), Qt::Key_Return);
    QCOMPARE(f.coeur().valeurParam(1), 9.81);

    // The step count doubles and halves within 4..1024.
    QTest::mouseClick(f.npasPlus(), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(f.coeur().nbrePas, 32);
    QCOMPARE(f.nbrePasLabel()->text(), QStringLiteral("Nombre de points : N=32"));
    for (int i = 0; i < 6; ++i) QTest::mouseClick(f.npasMoins(), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(f.coeur().nbrePas, 4);

    // The graph is painted with the data, the model and the previous curve.
    f.vue()->grab();
    QVERIFY(f.vue()->dessins() > 0);
    int modele = 0, ancien = 0;
    for (const auto& c : f.coeur().GraphePrinc.courbes) {
      if (c->IndexModele == 2 && !c->CourbeExp) ++modele;
      if (c->IndexModele == -2) ++ancien;
    }
    QCOMPARE(modele, 1);
    QCOMPARE(ancien, 1);
  }

  // Start values typed one after the other while the model cannot be
  // computed yet (K = 0), under either decimal mark and typed with either
  // separator: each is kept, and the failure is never told in a box that
  // would take the next value typed.
  void valeursTapeesSansBoite_data() {
    QTest::addColumn<char>("separateur");
    QTest::addColumn<QString>("valeurR");
    for (const char sep : {',', '.'})
      for (const char* r : {"0,3", "0.3"})
        QTest::newRow(qPrintable(QStringLiteral("marque %1, tapé %2").arg(sep).arg(r))) << sep << QString(r);
  }
  void valeursTapeesSansBoite() {
    QFETCH(char, separateur);
    QFETCH(QString, valeurR);
    separateurDecimal = separateur;
    TFgrapheEuler f;
    f.resize(1000, 650);
    f.show();
    tape(f, QStringLiteral("v[i]=v[i-1]+r*v[i-1]*(1-v[i-1]/K)*Δt"));
    QTest::mouseClick(f.majBtn(), Qt::LeftButton);
    f.traiteMessages();
    QVERIFY(f.coeur().etatModele.test(ModeleDefini));
    int r = 0, K = 0;
    for (int n = 1; n <= PanneauxInitiaux + PanneauxParametres; ++n)
      if (f.panneau(n)->isVisible()) {
        if (f.panneau(n)->title() == QStringLiteral("r")) r = n;
        if (f.panneau(n)->title() == QStringLiteral("K")) K = n;
      }
    QVERIFY(r >= 1 && K >= 1);
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)] = 0;
    f.coeur().SetNbrePas(16);
    f.traiteMessages();
    journalHooks().entrees.clear();
    for (const auto& [n, texte] : {std::pair{r, valeurR}, std::pair{K, QStringLiteral("0")}, std::pair{K, QStringLiteral("5")}}) {
      f.edit(n)->setFocus();
      f.edit(n)->selectAll();
      QTest::keyClicks(f.edit(n), texte);
      QTest::keyClick(f.edit(n), Qt::Key_Return);
      f.traiteMessages();
      QCOMPARE(erreurs(), 0);
    }
    QCOMPARE(f.coeur().valeurParam(f.coeur().panneaux.parametre[static_cast<std::size_t>(r)]), 0.3);
    QCOMPARE(f.coeur().valeurParam(f.coeur().panneaux.parametre[static_cast<std::size_t>(K)]), 5.0);
  }

  // Overflow at the third step: the message names it, the window stays.
  void recurrenceDivergente() {
    TFgrapheEuler f;
    f.show();
    tape(f, QStringLiteral("v[i]=b*v[i-1]^2"));
    QTest::mouseClick(f.majBtn(), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(f.coeur().nomParam(1), std::string("b"));
    QVERIFY(f.coeur().ValideParam(1, "1e100", false));
    QVERIFY(f.coeur().ValideParam(2, "10", false));  // v0
    journalHooks().entrees.clear();
    f.coeur().SetNbrePas(8);
    f.traiteMessages();
    QCOMPARE(erreurs(), 1);
    QVERIFY(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur))
                .startsWith(QStringLiteral("Fonction hors de son domaine de définition : ")));
    QVERIFY(f.memoResultat()->toPlainText().contains(QStringLiteral("au pas i=3")));
    f.vue()->grab();
    QVERIFY(f.vue()->dessins() > 0);
  }

  // A recurrence of a name that is no quantity yet: the message names it.
  void recurrenceDUneVariableInconnue() {
    TFgrapheEuler f;
    f.show();
    tape(f, QStringLiteral("w[i]=w[i-1]+k*Δt"));
    journalHooks().entrees.clear();
    QTest::mouseClick(f.majBtn(), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(erreurs(), 1);
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QStringLiteral("Variable non reconnue : w"));
  }

  // Four initial values: the layout error is a message of the window and
  // the computation posted still runs.
  void quatreVariablesSignalees() {
    for (const char* n : {"a", "b"}) AjouteExperimentale(n, Variable);
    pages[1]->AffecteVariableP(false);
    TFgrapheEuler f;
    f.show();
    tape(f, QStringLiteral("t[i]=t[i-1]+Δt\nv[i]=v[i-1]\na[i]=a[i-1]\nb[i]=b[i-1]"));
    journalHooks().entrees.clear();
    QTest::mouseClick(f.majBtn(), Qt::LeftButton);
    f.traiteMessages();
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString::fromUtf8(messagePlusDeTroisVariables));
    QVERIFY(f.panneau(3)->isVisible());
    QVERIFY(f.coeur().calcule());
  }

  // The print button follows the module permission at each MajMenus; the
  // zoom tool is left with Ctrl+Break.
  // Over the graph Page Up and Page Down move the pointer ten pixels.
  void pageHautEtBas() {
    TFgrapheEuler f;
    f.resize(800, 600);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QWidget* v = f.vue();
    QCursor::setPos(v->mapToGlobal(QPoint(100, 100)));
    if (QCursor::pos() != v->mapToGlobal(QPoint(100, 100))) QSKIP("the platform keeps the pointer");
    QTest::keyClick(&f, Qt::Key_PageUp);
    QCOMPARE(v->mapFromGlobal(QCursor::pos()), QPoint(90, 100));
    QTest::keyClick(&f, Qt::Key_PageDown);
    QTest::keyClick(&f, Qt::Key_PageDown);
    QCOMPARE(v->mapFromGlobal(QCursor::pos()), QPoint(110, 100));
  }

  void impressionEtOutil() {
    TFgrapheEuler f;
    f.show();
    bool permis = false;
    f.impressionPermise = [&permis] { return permis; };
    TWMKorMessage m;
    m.Msg = WM_Maj;
    m.TypeMaJ = MajMenus;
    f.WMKorMaj(m);
    QVERIFY(!f.imprimeBtn()->isVisible());
    permis = true;
    f.WMKorMaj(m);
    QVERIFY(f.imprimeBtn()->isVisible());
    f.vue()->grab();
    f.ZoomAvantItemClick();
    QCOMPARE(f.coeur().Curseur, curZoomAv);
    QTest::keyClick(&f, Qt::Key_Pause, Qt::ControlModifier);
    QCOMPARE(f.coeur().Curseur, curSelect);
    // A zoom box dragged: its hint ("Glisser puis relâcher...") shows
    // while it is drawn and goes with it.
    f.ZoomAvantItemClick();
    QWidget* v = f.vue();
    const QPoint a(v->width() / 4, v->height() / 4), b(v->width() / 2, v->height() / 2);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
    QMouseEvent bouge(QEvent::MouseMove, QPointF(b), v->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(v, &bouge);
    QVERIFY2(v->statusTip().startsWith("Glisser"), qPrintable(v->statusTip()));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(f.coeur().Curseur, curSelect);
    QVERIFY2(!v->statusTip().startsWith("Glisser") && !f.statusTip().startsWith("Glisser"), qPrintable(v->statusTip()));
  }

  // The print button prints through the print dialog (disallowed, the
  // local menu's entry does nothing); "Copier graphe" fills the clipboard;
  // the local menu offers the graph commands.
  void impressionCopieEtMenuLocal() {
    TFgrapheEuler f;
    f.show();
    f.vue()->grab();
    QVERIFY(f.coeur().GraphePrinc.grapheOK);
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("euler.pdf"));
    {
      TimpressionPdf reponse(pdf);
      f.imprimeBtn()->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFileInfo(pdf).size() > 1000);
    f.setImpressionPermise(false);
    {
      TimpressionPdf reponse(dossier.filePath(QStringLiteral("non.pdf")));
      f.actionsGraphe().imprimer->trigger();
      QCOMPARE(reponse.vus, 0);
    }
    QGuiApplication::clipboard()->clear();
    f.findChild<QToolButton*>(QStringLiteral("CopierBtn"))->click();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    const QStringList vus =
        MenuLocalOuvert([&] { emit f.vue()->customContextMenuRequested(QPoint(20, 20)); });
    QCOMPARE(vus, (QStringList{"CopierItem", "EnregistrerGrapheItem", "ImprimeGrItem"}));
  }

  void coordonnees() {
    TFgrapheEuler f;
    f.show();
    f.vue()->grab();
    QVERIFY(f.coeur().GraphePrinc.grapheOK);
    TFcoordonneesEuler& d = *f.dialogueCoordonnees();
    d.charge(f.coeur());
    QCOMPARE(d.ListeX->currentText(), QStringLiteral("t"));
    QCOMPARE(d.ListeY->currentText(), QStringLiteral("v"));
    QVERIFY(!d.OrthonormeCB->isVisibleTo(&d));  // s and m/s
    QCOMPARE(d.OptionsGB->title(), QStringLiteral("Options de représentation de v(t)"));
    d.ListeY->setCurrentText(QStringLiteral("t"));
    d.ZeroYCB->setChecked(false);
    d.OldParamCB->setChecked(false);
    f.coeur().AppliqueCoordonnees(d.choix());
    QCOMPARE(f.coeur().GraphePrinc.coordonnee[1].nomY, std::string("t"));
    QVERIFY(!f.coeur().GraphePrinc.monde[1].zeroInclus);
    QVERIFY(!f.coeur().afficheAncien);
  }
};

QTEST_MAIN(TestEulerFenetre)
#include "test_eulerfenetre.moc"
