// The Fourier window offscreen: spectra of a square wave and of a chirp,
// the peaks table, the span, the options and manual scale dialogs, the
// sonagram and the play button.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "analysis/intervallefourier.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/optionsfourierdlg.h"
#include "analysis/ui/panneauanimation.h"
#include <QGroupBox>
#include <QSlider>
#include "analysis/ui/sauvefrequencedlg.h"
#include "graph/annotations.h"
#include "analysis/ui/vuefourier.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/fft.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/pics.h"

namespace {

constexpr double pi = 3.141592653589793;

// A page of n samples at rate fe: t and u = s(t).
void document(int n, double fe, double (*s)(double)) {
  auto* p = new Tpage;
  NbrePages = 1;
  pages[1] = p;
  pageCourante = 1;
  p->setNmes(n);
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("u", Variable);
  grandeurs[0]->setNomUnite("s");
  grandeurs[1]->setNomUnite("V");
  p->AffecteVariableP(false);
  for (int k = 0; k < n; ++k) {
    p->ValeurVar[0][k] = k / fe;
    p->ValeurVar[1][k] = s(k / fe);
  }
  AffecteVarTri();
}

double carre(double t) { return std::sin(2 * pi * 100 * t) >= 0 ? 1.0 : -1.0; }
double chirp(double t) { return std::sin(2 * pi * (200 + 1500 * t) * t); }

}  // namespace

class TestFenetreFourier : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TFgrapheFFT> fenetre;

  TFgrapheFFT& ouvre() {
    fenetre = std::make_unique<TFgrapheFFT>();
    fenetre->resize(900, 600);
    fenetre->coeur().FinChargement();
    fenetre->show();
    fenetre->MajAffichage();
    fenetre->vueFrequence().grab();
    return *fenetre;
  }

private slots:
  void init() {
    DemarreCoeur();
    FenetreFFT = fenRectangle;
  }
  void cleanup() {
    fenetre.reset();
    RazCoeur();
  }

  void spectreDUnCarreEtTableauDesPics() {
    document(8192, 8192, carre);
    NbreHarmAff = 4;
    harmoniquesAff = true;
    TFgrapheFFT& f = ouvre();
    QVERIFY(fenetresDocument.fourier == &f.coeur());
    QVERIFY(f.vueFrequence().nbreDessins() > 0);
    QCOMPARE(f.coeur().ListeY, std::vector<std::string>{"u"});
    QCOMPARE(f.coeur().GrapheFrequence.courbes.size(), std::size_t{1});
    f.TableauItemClick(true);
    QVERIFY(f.tableau().isVisible());
    QCOMPARE(f.tableau().item(2, 0)->text(), QStringLiteral("DC"));
    QCOMPARE(f.tableau().item(0, 1)->text(), QStringLiteral("u"));
    QVERIFY(f.tableau().rowCount() >= 3 + 4);
    // The labels of the four strongest peaks and their table.
    f.vueFrequence().grab();
    QCoreApplication::processEvents();
    QCOMPARE(f.coeur().tableauCurseur.lignes(), 6);
    QVERIFY(f.tableauCurseur().isVisible());
    QVERIFY(f.statut(1).startsWith(QStringLiteral("Δ")));
    // Ten more peaks offer "Enregistrer les raies".
    QVERIFY(!f.action("SaveHarmItem")->isVisible());
    for (int i = 0; i < 3; ++i) f.NbreHarm(true);
    f.coeur().majRaiesAfaire = false;
    QCOMPARE(NbreHarmAff, 5);
    QTemporaryDir d;
    const std::string nom = QDir(d.path()).filePath("raies.csv").toStdString();
    QVERIFY(f.EnregistrerRaies(nom));
  }

  void intervalleGlisseEtTape() {
    document(4096, 4096, carre);
    TFgrapheFFT& f = ouvre();
    f.TempsItemClick(true);
    f.vueTemps().grab();
    QVERIFY(f.vueTemps().isVisible());
    QVERIFY(f.vueTemps().nbreDessins() > 0);
    Tpage& p = *pages[1];
    QVERIFY(f.ValidePeriode(QStringLiteral("250ms")));
    QCOMPARE(p.debutFFT, 0);
    QCOMPARE(p.finFFT, 1023);
    QVERIFY(!f.ValidePeriode(QStringLiteral("xyz")));
    QCOMPARE(p.finFFT, 1023);
    f.ToutBtnClick();
    QCOMPARE(p.finFFT, 4095);
    QVERIFY(!periodeAjustee);
    f.SpinClick(true, true);
    QCOMPARE(p.debutFFT, 1);
    // A drag released on a narrow span is widened to 32 intervals.
    f.vueTemps().grab();
    const int x = f.souris().xDebut + 20;
    f.RelacheSpan(x, x + 1);
    QCOMPARE(p.finFFT - p.debutFFT, IntervallesMinimaux);
  }

  // The mouse on the spectrum: the zoom band dragged with the zoom tool
  // puts the frequency axis on the frequencies under its two edges; below
  // the plot a drag of the graduations moves the axis's maximum tick to
  // the mouse; on the time graph a drag of the span's left mark moves it.
  void glissesALaSouris() {
    document(4096, 4096, carre);
    TFgrapheFFT& f = ouvre();
    TvueFFT& vue = f.vueFrequence();
    TgrapheKor& g = f.coeur().GrapheFrequence;
    const TRect c = g.LimiteCourbe;
    const int x1 = c.Left + c.Width() / 4, x2 = c.Left + c.Width() / 2;
    double f1 = 0, f2 = 0, y = 0;
    g.MondeRT(x1, 0, 1, f1, y);
    g.MondeRT(x2, 0, 1, f2, y);
    f.setOutil(curZoomF);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(x1, 50));
    QTest::mouseMove(&vue, QPoint(x2, 60));
    QVERIFY(g.marques.rectangle);
    QCOMPARE(g.marques.rect.Right, x2);
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(x2, 60));
    QVERIFY(!g.marques.rectangle);
    QCOMPARE(f.outil(), curSelectF);
    QVERIFY(f.coeur().CurMovePermis);
    QVERIFY(std::abs(g.monde[0].mini - f1) < 1e-9 * f2);
    QVERIFY(std::abs(g.monde[0].maxi - f2) < 1e-9 * f2);
    // The graduations: a tick dragged to halfway between the plot's left
    // edge and itself halves the scale, so the range doubles.
    vue.grab();
    const TRect d = g.LimiteCourbe;
    const double mini = g.monde[0].mini, maxi = g.monde[0].maxi;
    const int depart = d.Right - 20, arrivee = d.Left + (depart - d.Left) / 2;
    const QPoint bas(depart, (d.Bottom + g.LimiteFenetre.Bottom) / 2);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, bas);
    QTest::mouseMove(&vue, QPoint(arrivee, bas.y()));
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(arrivee, bas.y()));
    QVERIFY2(std::abs((g.monde[0].maxi - mini) - 2 * (maxi - mini)) < 0.05 * (maxi - mini),
             qPrintable(QString::number(g.monde[0].maxi)));
    // The span's left mark dragged 40 pixels to the right.
    f.TempsItemClick(true);
    TvueFFT& temps = f.vueTemps();
    temps.grab();
    const int debut = f.souris().xDebut, avant = pages[1]->debutFFT;
    const int h = temps.height() / 2;
    QTest::mousePress(&temps, Qt::LeftButton, Qt::NoModifier, QPoint(debut + 1, h));
    QTest::mouseMove(&temps, QPoint(debut + 41, h));
    QCOMPARE(f.souris().xDebut, debut + 41);
    QTest::mouseRelease(&temps, Qt::LeftButton, Qt::NoModifier, QPoint(debut + 41, h));
    QVERIFY(pages[1]->debutFFT > avant);
  }

  void dialoguesOptionsEtEchelle() {
    document(4096, 4096, carre);
    TFgrapheFFT& f = ouvre();
    {
      TOptionsFFTDlg d(f.coeur());
      d.choisitPageOrdonnee();
      QCOMPARE(d.pages->currentIndex(), 2);
      d.decibelCB->setChecked(true);
      d.editMindB->setText(QStringLiteral("-60"));
      d.miniDecibel(false);
      QCOMPARE(d.editMindB->text(), QStringLiteral("-70"));
      d.ordonneeRG->button(2)->setChecked(true);
      d.harmMinSE->setValue(5);
      d.applique();
    }
    QCOMPARE(f.coeur().ordonneeFFTgr, oReduite);
    QCOMPARE(f.coeur().GrapheFrequence.monde[1].Graduation, gdB);
    QCOMPARE(PrecisionFFT, 0.005);
    f.MajAffichage();
    f.vueFrequence().grab();
    QVERIFY(f.vueFrequence().nbreDessins() > 1);
    TZoomManuelFFTDlg z(f.coeur().GrapheFrequence);
    z.fminEdit->setText(QStringLiteral("2"));
    z.fmaxEdit->setText(QStringLiteral("x"));
    QCOMPARE(z.texteMini(), std::string("2"));
  }

  void annotationsEtSauvegardeDeFrequence() {
    document(4096, 4096, carre);
    TFgrapheFFT& f = ouvre();
    TgrapheKor& g = f.coeur().GrapheFrequence;
    const std::size_t avant = g.Dessins.size();
    // Lines drawn with the mouse on the spectrum: one of two pixels is
    // refused, a longer one is added; the tool goes back to the selection.
    TvueFFT& vue = f.vueFrequence();
    vue.grab();
    journalHooks().entrees.clear();
    f.setOutil(curLigneF);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&vue, QPoint(101, 101));
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(101, 101));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string("Définition de ligne par glisser"));
    QCOMPARE(g.Dessins.size(), avant);
    QCOMPARE(f.outil(), curSelectF);
    f.setOutil(curLigneF);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&vue, QPoint(150, 120));
    QVERIFY(g.marques.ligne);
    QTest::mouseMove(&vue, QPoint(200, 150));
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(g.Dessins.size(), avant + 1);
    QVERIFY(!g.marques.ligne);
    QCOMPARE(f.outil(), curSelectF);
    QCOMPARE(g.Dessins.back()->x2i - g.Dessins.back()->x1i, 100);
    // The dialog saves the frequency under the typed name.
    TSaveHarmoniqueDlg d(PrepareSauveFrequence(100, 1.27, grandeurs[IndexFrequence], grandeurs[1]));
    d.edit[0]->setText(QStringLiteral("fc"));
    d.coche[1]->setChecked(true);
    d.OKBtnClick();
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    const int q = IndexNom("fc");
    QVERIFY(q != GrandeurInconnue);
    QCOMPARE(pages[1]->ValeurConst[q], 100.0);
    // A bad name keeps the dialog open.
    TSaveHarmoniqueDlg e(PrepareSauveFrequence(100, 1.27, grandeurs[IndexFrequence], grandeurs[1]));
    e.edit[0]->setText(QStringLiteral("3x"));
    e.OKBtnClick();
    QCOMPARE(e.result(), static_cast<int>(QDialog::Rejected));
  }

  void animationDUneConstante() {
    document(4096, 4096, carre);
    const int a = AjouteExperimentale("a", Constante);
    ConstruitListes();
    pages[1]->ValeurConst[a] = 2;
    TFgrapheFFT& f = ouvre();
    f.AnimationBtnClick(true);
    QVERIFY(f.panneauAnimation().isVisible());
    QCOMPARE(f.coeur().paramAnim.size(), std::size_t{1});
    QVERIFY(f.panneauAnimation().boite(0)->title().startsWith(QStringLiteral("a")));
    const int dessins = f.vueFrequence().nbreDessins();
    f.panneauAnimation().Premier();
    f.panneauAnimation().Suivante();
    QCOMPARE(pages[1]->ValeurConst[a], 2.01);
    f.vueFrequence().grab();
    QVERIFY(f.vueFrequence().nbreDessins() > dessins);
    // Without looping the last step stays at the end.
    f.panneauAnimation().Dernier();
    f.panneauAnimation().Suivante();
    QCOMPARE(f.panneauAnimation().curseur(0)->value(), f.panneauAnimation().curseur(0)->maximum());
    f.AnimationBtnClick(false);
    QVERIFY(!f.panneauAnimation().isVisible());
  }

  void sonagrammeDUnChirpEtBoutonJouer() {
    document(8192, 20000, chirp);
    TFgrapheFFT& f = ouvre();
    QVERIFY(!f.action("SonagrammeBtn")->isEnabled());
    RazCoeur();
    fenetre.reset();
    DemarreCoeur();
    document(40000, 20000, chirp);
    TFgrapheFFT& g = ouvre();
    QCoreApplication::processEvents();
    QVERIFY(g.action("SonagrammeBtn")->isEnabled());
    g.SonagrammeBtnClick(true);
    g.vueFrequence().grab();
    QVERIFY(g.coeur().sonagramme);
    QVERIFY(g.coeur().GrapheFrequence.courbes.front()->trace.test(trSonagramme));
    QCoreApplication::processEvents();
    QVERIFY(g.action("TempsBtn")->isChecked());
    // The span is the whole page at 20 kHz: playable where a device exists.
    QCOMPARE(g.action("PlayBtn")->isEnabled(), g.sonDisponible());
    g.SonagrammeBtnClick(false);
    g.vueFrequence().grab();
    QVERIFY(!g.coeur().sonagramme);
  }
};

QTEST_MAIN(TestFenetreFourier)
#include "test_fenetrefourier.moc"
