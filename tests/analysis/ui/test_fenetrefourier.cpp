// The Fourier window offscreen: spectra of a square wave and of a chirp,
// the peaks table, the span, the options and manual scale dialogs, the
// sonagram and its settings panel, the play button, the animation panel.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <set>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/intervallefourier.h"
#include "analysis/sauvefrequence.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/optionsfourierdlg.h"
#include "analysis/ui/panneauanimation.h"
#include <QGroupBox>
#include <QSlider>
#include "analysis/ui/sauvefrequencedlg.h"
#include "datawindow/ui/modifdlg.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/animparamdlg.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/annotations.h"
#include "analysis/ui/vuefourier.h"
#include "computation/feuille.h"
#include "datawindow/ui/modifdlg.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/fft.h"
#include "numeric/hooks.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/ui/aide_modale.h"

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

// The edit left as the user leaves it (the focus goes elsewhere).
void quitte(QLineEdit* e) {
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(e, &sortie);
}
// A 50 Hz square wave made of its odd harmonics up to 950 Hz.
double carreLimite(double t) {
  double s = 0;
  for (int k = 1; k < 20; k += 2) s += 4 / (pi * k) * std::sin(2 * pi * 50 * k * t);
  return s;
}
double chirp(double t) { return std::sin(2 * pi * (200 + 1500 * t) * t); }
double sinus50(double t) { return std::sin(2 * pi * 50 * t); }

}  // namespace

class TestFenetreFourier : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TFGrapheFFT> fenetre;

  TFGrapheFFT& ouvre() {
    fenetre = std::make_unique<TFGrapheFFT>();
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
    TFGrapheFFT& f = ouvre();
    QVERIFY(fenetresDocument.fourier == &f.coeur());
    QVERIFY(f.vueFrequence().nbreDessins() > 0);
    QCOMPARE(f.coeur().ListeY, std::vector<std::string>{"u"});
    QCOMPARE(f.coeur().GrapheFrequence.courbes.size(), std::size_t{1});
    f.TableauItemClick(true);
    QVERIFY(f.tableau().isVisible());
    QCOMPARE(f.tableau().item(2, 0)->text(), QStringLiteral("DC"));
    QCOMPARE(f.tableau().item(0, 1)->text(), QStringLiteral("u"));
    QVERIFY(f.tableau().rowCount() >= 3 + 4);
    // "Enregistrer la ligne" on the rows of values only.
    QAction* ligne = f.tableau().findChild<QAction*>(QStringLiteral("SauverLigneItem"));
    QVERIFY(ligne);
    f.tableau().setCurrentCell(0, 1);
    QVERIFY(!ligne->isVisible());
    f.tableau().setCurrentCell(3, 1);
    QVERIFY(ligne->isVisible());
    // A double click on a name opens that quantity's properties.
    for (const auto& [colonne, nom] : {std::pair{1, "u"}, std::pair{0, "f"}}) {
      QString vu;
      plusTard<TModifDlg>([&vu](TModifDlg* d) {
        vu = d->EditNom->text();
        d->reject();
      });
      emit f.tableau().cellDoubleClicked(0, colonne);
      QTRY_COMPARE(vu, QString::fromUtf8(nom));
    }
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
    TFGrapheFFT& f = ouvre();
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
    TFGrapheFFT& f = ouvre();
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
    TFGrapheFFT& f = ouvre();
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
    TZoomManuelFFTdlg z(f.coeur().GrapheFrequence);
    z.fminEdit->setText(QStringLiteral("2"));
    z.fmaxEdit->setText(QStringLiteral("x"));
    QCOMPARE(z.texteMini(), std::string("2"));
    // The limits take numbers only.
    z.fmaxEdit->clear();
    QTest::keyClicks(z.fmaxEdit, "2z0x0");
    QCOMPARE(z.texteMaxi(), std::string("200"));
  }

  void annotationsEtSauvegardeDeFrequence() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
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
    TFGrapheFFT& f = ouvre();
    // The constant just given its bounds: its ranges are offered first.
    bool offert = false;
    plusTard([&offert](QWidget* w) {
      offert = dynamic_cast<TAnimParamDlg*>(w) != nullptr;
      static_cast<QDialog*>(w)->accept();
    });
    f.AnimationBtnClick(true);
    QVERIFY(offert);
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
    TFGrapheFFT& f = ouvre();
    QVERIFY(!f.action("SonagrammeBtn")->isEnabled());
    RazCoeur();
    fenetre.reset();
    DemarreCoeur();
    document(40000, 20000, chirp);
    TFGrapheFFT& g = ouvre();
    QCoreApplication::processEvents();
    QVERIFY(g.action("SonagrammeBtn")->isEnabled());
    // The spectrum in decibels before the sonagram...
    {
      TOptionsFFTDlg d(g.coeur());
      d.decibelCB->setChecked(true);
      d.applique();
    }
    g.MajAffichage();
    QCOMPARE(g.coeur().GrapheFrequence.monde[1].Graduation, gdB);
    g.action("SonagrammeBtn")->trigger();
    g.vueFrequence().grab();
    QVERIFY(g.coeur().sonagramme);
    QVERIFY(g.coeur().GrapheFrequence.courbes.front()->trace.test(trSonagramme));
    QCoreApplication::processEvents();
    QVERIFY(g.action("TempsBtn")->isChecked());
    // The span is the whole page at 20 kHz: playable where a device exists.
    QCOMPARE(g.action("PlayBtn")->isEnabled(), g.sonDisponible());
    g.action("SonagrammeBtn")->trigger();
    g.vueFrequence().grab();
    QVERIFY(!g.coeur().sonagramme);
    // ... and after it.
    QCOMPARE(g.coeur().GrapheFrequence.monde[1].Graduation, gdB);
  }

  // "Options graphiques" of the local menu: the default colours dialog
  // bound to the spectrum; the colour chosen there draws the spectrum.
  void optionsGraphiques() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    QAction* a = f.action("CouleursItem");
    QVERIFY(a && f.actionsMenuLocal().contains(a));
    QCOMPARE(a->text(), QStringLiteral("Options graphiques"));
    bool lie = false;
    plusTard<TOptionCouleurDlg>([&](TOptionCouleurDlg* d) {
      lie = d->coeur.DlgGraphique == &f.coeur().GrapheFrequence;
      d->coeur.courbe = 1;
      d->coeur.CouleurCourbeChange(clRed);
      d->accept();
    });
    a->trigger();
    QVERIFY(lie);
    f.vueFrequence().grab();
    QCOMPARE(f.coeur().GrapheFrequence.courbes.front()->Couleur, static_cast<TCouleur>(clRed));
  }

  // The sonagram panel: the time step typed (numbers only, applied when the
  // edit is left), the computation step within the overlap, the top
  // frequency typed or stepped, "en dB" and its decades.
  void reglagesSonagramme() {
    document(40000, 20000, chirp);
    TFGrapheFFT& f = ouvre();
    QCoreApplication::processEvents();
    f.SonagrammeBtnClick(true);
    f.vueFrequence().grab();
    QCoreApplication::processEvents();
    auto* pas = f.findChild<QLineEdit*>("PasSonAffEdit");
    auto* calcul = f.findChild<QSpinBox*>("PasSonCalculSE");
    auto* fmax = f.findChild<QLineEdit*>("FreqmaxEdit");
    auto* ud = f.findChild<QSpinBox*>("FreqMaxSonUD");
    QVERIFY(pas && calcul && fmax && ud);
    QVERIFY(pas->isVisible());
    // 0.03 s at 20 kHz: hops of 600 samples, no overlap of 1024-sample frames.
    QCOMPARE(calcul->maximum(), 1);
    // CalculSonagramme keeps the top frequency below half the rate.
    QCOMPARE(fmax->text(), QString::fromStdString(FormatValeur(FreqSonMax)));
    QCOMPARE(ud->value(), 10000);
    const QString sep(QChar::fromLatin1(separateurDecimal));
    pas->clear();
    QTest::keyClicks(pas, "0x.0z1");
    QCOMPARE(pas->text(), "0" + sep + "01");
    quitte(pas);
    QCOMPARE(PasSonAff, 0.01);
    // Hops of 200 samples: five frames overlap, the step goes up to 3.
    QCOMPARE(recouvrementSonagramme, 5);
    QCOMPARE(calcul->maximum(), 3);
    calcul->setValue(2);
    QCOMPARE(PasSonCalcul, 2);
    // A step that is not positive is refused with its message.
    journalHooks().entrees.clear();
    pas->clear();
    QTest::keyClicks(pas, "0");
    quitte(pas);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messagePasPositif));
    QCOMPARE(PasSonAff, 0.01);
    // The top frequency typed, then one step of the up-down (a tenth).
    fmax->clear();
    QTest::keyClicks(fmax, "5000");
    QTest::keyClick(fmax, Qt::Key_Return);
    QCOMPARE(FreqSonMax, 5000.0);
    QVERIFY(!f.coeur().GrapheFrequence.monde[1].defini);
    QCOMPARE(ud->value(), 5000);
    QCOMPARE(ud->singleStep(), 500);
    ud->stepUp();
    QCOMPARE(FreqSonMax, 5500.0);
    QCOMPARE(fmax->text(), QString::fromStdString(FormatValeur(5500)));
    // "en dB" over three decades.
    auto* db = f.findChild<QCheckBox*>("DecibelCB");
    auto* decades = f.findChild<QSpinBox*>("DecadeSE");
    QVERIFY(db && decades);
    db->setChecked(true);
    QCOMPARE(db->text(), QStringLiteral("en dB sur"));
    QVERIFY(decades->isVisible());
    decades->setValue(3);
    QCOMPARE(DecadedB, 3);
    db->setChecked(false);
    QCOMPARE(DecadedB, 0);
    QVERIFY(!decades->isVisible());
  }

  // OK of the options dialog gives the sonagram's scale from the window's
  // "en dB" box and decades, whatever DecadedB held before.
  void decadesAppliqueesParOK() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    f.findChild<QCheckBox*>("DecibelCB")->setChecked(true);
    f.findChild<QSpinBox*>("DecadeSE")->setValue(4);
    DecadedB = 1;
    {
      TOptionsFFTDlg d(f.coeur());
      d.applique();
    }
    QCOMPARE(DecadedB, 4);
    f.findChild<QCheckBox*>("DecibelCB")->setChecked(false);
    DecadedB = 2;
    {
      TOptionsFFTDlg d(f.coeur());
      d.applique();
    }
    QCOMPARE(DecadedB, 0);
  }

  // The duration typed in the span edit: numbers only, applied when the
  // edit is left as well as by Enter.
  void dureeValideeEnQuittant() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    f.TempsItemClick(true);
    f.vueTemps().grab();
    auto* e = f.findChild<QLineEdit*>("PeriodeFFTEdit");
    QVERIFY(e && e->isEnabled());
    e->clear();
    QTest::keyClicks(e, "250xms");
    QCOMPARE(e->text(), QStringLiteral("250m"));
    quitte(e);
    QCOMPARE(pages[1]->debutFFT, 0);
    QCOMPARE(pages[1]->finFFT, 1023);
  }

  // The options dialog's help and the frequency quantity's button, which
  // opens its properties dialog and then shows its new name.
  void aideEtNomDeLaFrequence() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    NomFichierAide = "Korvanel.chm";
    journalHooks().entrees.clear();
    TOptionsFFTDlg d(f.coeur());
    QVERIFY(d.helpBtn);
    d.helpBtn->click();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t{1});
    QCOMPARE(journalHooks().entrees.back().contexte, aideOptionsFourier);
    QCOMPARE(d.grandeurBtn->text(), QStringLiteral("f"));
    QCOMPARE(d.grandeurBtn->toolTip(), QStringLiteral("Modification du nom, de l'affichage ..."));
    plusTard<TModifDlg>([](TModifDlg* m) {
      m->EditNom->setText(QStringLiteral("nu"));
      m->accept();
    });
    d.grandeurBtn->click();
    QCOMPARE(grandeurs[IndexFrequence]->nom, std::string("nu"));
    QCOMPARE(d.grandeurBtn->text(), QStringLiteral("nu"));
  }

  // The peaks are those of the ordinate shown: with the power the
  // fundamental of the square wave is (4/pi)^2 (its amplitude 4/pi squared),
  // reduced it is 1 and the third harmonic 1/3.
  // Over one period ("Limite" > "Période", window "Naturelle") the
  // fundamental is the spectrum's first bin: the peaks table and the labels
  // start with it. 2050, 1250 or 600 samples at 10 kHz of a 50 Hz square wave
  // limited to its harmonics below 1 kHz: peaks 4/π, 4/(3π), 4/(5π)... at
  // 50, 150, 250 Hz. Its first sample lies on the mid level (within
  // rounding): the span holds whole periods of 200 samples, and no line
  // stands between the odd harmonics.
  void harmoniquesSurUnePeriode_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("2050") << 2050;
    QTest::newRow("1250") << 1250;
    QTest::newRow("600") << 600;
  }
  void harmoniquesSurUnePeriode() {
    QFETCH(int, n);
    document(n, 10000, carreLimite);
    NbreHarmAff = 3;
    harmoniquesAff = true;
    TFGrapheFFT& f = ouvre();
    f.action(("Fenetre" + std::to_string(fenRectangle)).c_str())->trigger();
    f.action("PeriodeItem")->trigger();
    QVERIFY(periodeAjustee);
    const int echantillons = pages[1]->finFFT - pages[1]->debutFFT + 1;
    QVERIFY2(echantillons >= 200 && echantillons % 200 == 0,
             qPrintable(QStringLiteral("%1..%2").arg(pages[1]->debutFFT).arg(pages[1]->finFFT)));
    f.TableauItemClick(true);
    f.MajAffichage();
    f.vueFrequence().grab();
    QCoreApplication::processEvents();
    const TlistePic& l = f.coeur().listePic[1];
    QVERIFY(l.nbre() >= 3);
    for (int i = 0; i < l.nbre(); ++i) {
      const double fi = l.picsF[static_cast<std::size_t>(i)];
      const long k = std::lround(fi / 50);
      QVERIFY2(k % 2 == 1 && std::abs(fi - 50 * k) < 1, qPrintable(QString::number(fi)));
    }
    TlistePic parFrequence = l;
    parFrequence.TriFrequenceCroissante();
    QVERIFY2(std::abs(parFrequence.picsF[0] - 50) < 1, qPrintable(QString::number(parFrequence.picsF[0])));
    QVERIFY(std::abs(parFrequence.picsH[0] - 4 / pi) < 0.01);
    QVERIFY(std::abs(parFrequence.picsF[1] - 150) < 1);
    QVERIFY(std::abs(parFrequence.picsH[1] - 4 / (3 * pi)) < 0.01);
    // Row 3 of the table: the fundamental, in kHz.
    bool ok = false;
    QCOMPARE(f.tableau().item(1, 0)->text(), QStringLiteral("kHz"));
    QCOMPARE(QString(f.tableau().item(3, 0)->text()).replace(',', '.').toDouble(&ok), 0.05);
    QVERIFY(ok);
    // The labels: the strongest, 50 Hz, among them.
    bool label = false;
    for (const auto& d : f.coeur().GrapheFrequence.Dessins)
      label = label || (d->Identification == identRaie && std::abs(d->x1 - 50) < 1);
    QVERIFY(label);
  }

  // The rectangle window over a span that is not a whole number of periods
  // (20,5 periods of a 100 Hz square wave, 2050 samples at 10 kHz) leaks
  // every harmonic into its neighbours, and the leakage shows as local
  // maxima between the harmonics (listed too, below). Every odd harmonic
  // below 4 kHz is in the table, at its place.
  void harmoniquesDeLaFenetreRectangle() {
    document(2050, 10000, carre);
    PrecisionFFT = 0.005;
    TFGrapheFFT& f = ouvre();
    f.action(("Fenetre" + std::to_string(fenRectangle)).c_str())->trigger();
    QVERIFY(!periodeAjustee);
    f.TableauItemClick(true);
    f.MajAffichage();
    f.vueFrequence().grab();
    QCoreApplication::processEvents();
    TlistePic l = f.coeur().listePic[1];
    l.TriFrequenceCroissante();
    std::set<int> harmoniques;
    for (int i = 0; i < l.nbre(); ++i) {
      const double fi = l.picsF[static_cast<std::size_t>(i)];
      const int k = static_cast<int>(std::lround(fi / 100));
      if (fi < 4000 && k % 2 == 1 && std::abs(fi - 100 * k) < 5) harmoniques.insert(k);
    }
    QCOMPARE(static_cast<int>(harmoniques.size()), 20);
  }

  // Every line the spectrum shows as a local maximum above the threshold
  // is in the peaks table, whatever the span: 2,5 and 1,5 periods of a
  // 50 Hz square wave (500 and 300 samples at 10 kHz), 20,5 periods of a
  // 100 Hz one, and two tuning forks of equal amplitude 4 Hz apart (440
  // and 444 Hz, 2 s and 1,3 s at 44,1 kHz), on the amplitude and on the
  // power ordinates.
  void picsDeChaqueMaximumAffiche_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("fe");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("ordonnee");
    QTest::newRow("carré 2,5 périodes") << 500 << 10000.0 << 0 << int(oAmplitude);
    QTest::newRow("carré 1,5 période") << 300 << 10000.0 << 0 << int(oAmplitude);
    QTest::newRow("carré 1,5 période, puissance") << 300 << 10000.0 << 0 << int(oPuissance);
    QTest::newRow("carré 20,5 périodes") << 2050 << 10000.0 << 1 << int(oAmplitude);
    QTest::newRow("diapasons 2 s") << 88200 << 44100.0 << 2 << int(oAmplitude);
    QTest::newRow("diapasons 1,3 s, puissance") << 57330 << 44100.0 << 2 << int(oPuissance);
  }
  void picsDeChaqueMaximumAffiche() {
    QFETCH(int, n);
    QFETCH(double, fe);
    QFETCH(int, signal);
    QFETCH(int, ordonnee);
    double (*const signaux[])(double) = {
        [](double t) { return std::sin(2 * pi * 50 * t) >= 0 ? 1.0 : -1.0; }, carre,
        [](double t) { return std::sin(2 * pi * 440 * t) + std::sin(2 * pi * 444 * t + 1); }};
    document(n, fe, signaux[signal]);
    PrecisionFFT = 0.005;
    TFGrapheFFT& f = ouvre();
    f.action(("Fenetre" + std::to_string(fenRectangle)).c_str())->trigger();
    {
      TOptionsFFTDlg d(f.coeur());
      d.ordonneeRG->button(ordonnee)->setChecked(true);
      d.applique();
    }
    QVERIFY(!periodeAjustee);
    f.TableauItemClick(true);
    f.MajAffichage();
    f.vueFrequence().grab();
    QCoreApplication::processEvents();
    // The local maxima of the curve drawn, above the threshold.
    const TCourbe& c = *f.coeur().GrapheFrequence.courbes.front();
    const int m = std::min(c.finC + 1, static_cast<int>(c.valY.size()));
    TVecteur a(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) a[static_cast<std::size_t>(i)] = c.valY[static_cast<std::size_t>(i)];
    // From an eighth of the fundamental on; the table keeps the 128 highest.
    const int iF = IndiceFondamental(m, a);
    const double seuil = a[static_cast<std::size_t>(iF)] * PrecisionFFT;
    std::vector<std::pair<double, double>> maxima;  // height, frequency
    for (int i = std::min(std::max(iF / 8, 1) + 1, iF); i + 1 < m; ++i)
      if (a[i] > seuil && a[i] > a[i - 1] && a[i] > a[i + 1])
        maxima.emplace_back(a[i], c.valX[static_cast<std::size_t>(i)]);
    QVERIFY(!maxima.empty());
    std::sort(maxima.begin(), maxima.end(), std::greater<>());
    if (maxima.size() > 128) maxima.resize(128);
    const TlistePic& l = f.coeur().listePic[1];
    QString manquants;
    for (const auto& [hm, fm] : maxima) {
      bool liste = false;
      for (int i = 0; i < l.nbre(); ++i) liste = liste || std::abs(l.picsF[static_cast<std::size_t>(i)] - fm) < 1e-9;
      if (!liste) manquants += QString::number(fm) + " ";
    }
    QVERIFY2(manquants.isEmpty(), qPrintable(QString("%1 maxima, %2 pics ; manquants : %3")
                                                 .arg(maxima.size()).arg(l.nbre()).arg(manquants)));
    if (signal == 2) QCOMPARE(static_cast<int>(maxima.size()), 2);
  }

  void picsDeLOrdonneeAffichee() {
    document(8192, 8192, carre);
    NbreHarmAff = 3;
    harmoniquesAff = true;
    TFGrapheFFT& f = ouvre();
    const struct {
      int ordonnee;
      double h0, h1;
    } cas[] = {{oPuissance, 16 / (pi * pi), 16 / (9 * pi * pi)}, {oReduite, 1, 1.0 / 3}};
    for (const auto& c : cas) {
      {
        TOptionsFFTDlg d(f.coeur());
        d.ordonneeRG->button(c.ordonnee)->setChecked(true);
        d.applique();
      }
      f.MajAffichage();
      f.vueFrequence().grab();
      const TlistePic& l = f.coeur().listePic[1];
      QVERIFY(l.nbre() >= 2);
      QVERIFY(std::abs(l.picsH[0] - c.h0) < 0.02 * c.h0);
      QVERIFY(std::abs(l.picsH[1] - c.h1) < 0.02 * c.h1);
      // The label of the strongest peak stands just over it.
      const TgrapheKor& g = f.coeur().GrapheFrequence;
      const Tdessin* label = nullptr;
      for (const auto& d : g.Dessins)
        if (d->Identification == identRaie && std::abs(d->x1 - l.picsF[0]) < 1e-9) label = d.get();
      QVERIFY(label);
      const double decalage = g.monde[1].maxi / 32;
      QVERIFY(std::abs(label->y1 - l.picsH[0] - decalage) < 0.01 * decalage);
    }
  }

  // The animation panel: "Options" and a double click on a box open the
  // parameters dialog over the window's parameters; "Aide" its help; a
  // click selects the box.
  void optionsEtAideDeLAnimation() {
    document(4096, 4096, carre);
    const int a = AjouteExperimentale("a", Constante);
    const int b = AjouteExperimentale("b", Constante);
    ConstruitListes();
    pages[1]->ValeurConst[a] = 2;
    pages[1]->ValeurConst[b] = 5;
    TFGrapheFFT& f = ouvre();
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    f.AnimationBtnClick(true);
    TpanneauAnimFFT& panneau = f.panneauAnimation();
    QCOMPARE(panneau.boite(0)->toolTip(), QStringLiteral("Double clic pour paramètrer"));
    // The box of b, double clicked: b from 4 to 6 by 0.5, animated.
    plusTard<TAnimParamDlg>([](TAnimParamDlg* d) {
      QCOMPARE(d->ParamGrid->rowCount(), 2);
      QCOMPARE(d->ParamGrid->item(1, 0)->text(), QStringLiteral("b"));
      d->ParamGrid->item(1, 1)->setText(QStringLiteral("4"));
      d->ParamGrid->item(1, 2)->setText(QStringLiteral("6"));
      d->ParamGrid->item(1, 3)->setText(QStringLiteral("0.5"));
      d->accept();
    });
    QTest::mouseDClick(panneau.boite(1), Qt::LeftButton, {}, QPoint(10, 5));
    const TparamAnimFourier& pb = f.coeur().paramAnim[1];
    QCOMPARE(pb.debut, 4.0);
    QCOMPARE(pb.fin, 6.0);
    QCOMPARE(pb.pas, 0.5);
    QVERIFY(pb.active);
    QCOMPARE(panneau.curseur(1)->maximum(), 4);
    QVERIFY(panneau.curseur(1)->isVisible());
    QVERIFY(panneau.boite(1)->title().startsWith(QStringLiteral("b")));
    // A click selects it; its slider then gives b its values.
    QTest::mouseClick(panneau.boite(1), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(panneau.courant(), 1);
    panneau.Premier();
    QCOMPARE(pages[1]->ValeurConst[b], 4.0);
    // "Options" cancelled changes nothing.
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!panneau.OptionsAnimBtnClick() && f.coeur().paramAnim[1].fin == 6.0);
    plusTard([](QWidget* w) { QVERIFY(dynamic_cast<TAnimParamDlg*>(w)); static_cast<QDialog*>(w)->reject(); });
    panneau.options()->click();
    // "Aide".
    NomFichierAide = "Korvanel.chm";
    journalHooks().entrees.clear();
    panneau.aide()->click();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t{1});
    QCOMPARE(journalHooks().entrees.back().contexte, aideAnimationFourier);
  }

  // While the span is dragged on the time graph, the reference rectangle
  // joins the signal at its two ends.
  void rectangleDeReference() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    f.TempsItemClick(true);
    f.vueTemps().grab();
    TvueFFT& v = f.vueTemps();
    TRect r;
    QVERIFY(f.coeur().Reference(f.souris().xDebut, f.souris().xFin, r));
    QCOMPARE(r.Left, f.souris().xDebut);
    QCOMPARE(r.Right, f.souris().xFin);
    // The square wave starts at +1 (sin 0 >= 0) and ends at -1 (the last
    // sample lies in a negative half period): the rectangle spans both levels.
    int x = 0, haut = 0, bas = 0;
    f.coeur().GrapheTemps.WindowRT(0, 1, 1, x, haut);
    f.coeur().GrapheTemps.WindowRT(0, -1, 1, x, bas);
    QCOMPARE(r.Top, haut);
    QCOMPARE(r.Bottom, bas);
    // Shown while the end mark is dragged, gone once released.
    const int y = v.height() / 2;
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(f.souris().xFin, y));
    QCOMPARE(f.souris().action, curFin);
    QMouseEvent deplace(QEvent::MouseMove, QPointF(f.souris().xFin - 40, y), v.mapToGlobal(QPointF(f.souris().xFin - 40, y)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &deplace);
    const QImage avec = v.grab().toImage();
    QVERIFY(f.coeur().Reference(f.souris().xDebut, f.souris().xFin, r));
    QCOMPARE(avec.pixelColor((r.Left + r.Right) / 2, r.Top), QColor(Qt::black));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(f.souris().xFin, y));
    QCOMPARE(f.souris().action, curNormal);
  }

  // A quantity's button dragged from the quantity tool bar and dropped on
  // the spectrum: that quantity is shown first (its spectrum drawn first,
  // its signal on the time graph), the other kept; the time graph takes
  // drops too.
  void grandeurGlisseeSurUnGraphe() {
    document(4096, 4096, carre);
    const int v = AjouteExperimentale("v", Variable);
    pages[1]->AffecteVariableP(false);
    for (int k = 0; k < 4096; ++k) pages[1]->ValeurVar[v][k] = std::sin(2 * pi * 1000 * k / 4096.0);
    TFGrapheFFT& f = ouvre();
    f.MajBoutonsGrandeurs();
    f.TempsItemClick(true);
    QCOMPARE(f.coeur().ListeY, std::vector<std::string>{"u"});
    auto* barre = f.findChild<QToolBar*>(QStringLiteral("ToolBarGrandeurs"));
    QVERIFY(barre);
    QCOMPARE(barre->toolTip(), QStringLiteral("Glisser déplacer pour définir les coordonnées"));
    auto* bouton = f.findChild<QToolButton*>(QStringLiteral("BoutonGrandeur1"));
    QVERIFY(bouton && bouton->text() == QStringLiteral("v") && !bouton->isChecked());
    auto depose = [](QToolButton* b, QWidget& cible) {
      std::unique_ptr<QMimeData> donnees(TFGrapheFFT::donneesGlisser(*b));
      const QPoint centre = cible.rect().center();
      QDragEnterEvent entree(centre, Qt::CopyAction, donnees.get(), Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&cible, &entree);
      QVERIFY(entree.isAccepted());
      QDropEvent depot(QPointF(centre), Qt::CopyAction, donnees.get(), Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&cible, &depot);
      QVERIFY(depot.isAccepted());
    };
    depose(bouton, f.vueFrequence());
    QCOMPARE(f.coeur().ListeY, (std::vector<std::string>{"v", "u"}));
    QVERIFY(bouton->isChecked());
    f.vueFrequence().grab();
    f.vueTemps().grab();
    QCOMPARE(f.coeur().indexFonction, v);
    // The first spectrum drawn peaks at v's 1000 Hz.
    const TCourbe& c = *f.coeur().GrapheFrequence.courbes.at(0);
    int m = c.DebutC;
    for (int k = c.DebutC; k <= c.finC; ++k)
      if (c.valY[k] > c.valY[m]) m = k;
    QCOMPARE(c.valX[m], 1000.0);
    // Dropped on the time graph, u comes back first.
    auto* boutonU = f.findChild<QToolButton*>(QStringLiteral("BoutonGrandeur0"));
    depose(boutonU, f.vueTemps());
    QCOMPARE(f.coeur().ListeY, (std::vector<std::string>{"u", "v"}));
    // Other data are not taken.
    QMimeData texte;
    texte.setText(QStringLiteral("v"));
    QDragEnterEvent autre(QPoint(5, 5), Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.vueFrequence(), &autre);
    QVERIFY(!autre.isAccepted());
  }

  // "Animation" pressed with the peaks table shown: the panel takes its
  // room beside the table, the graphs keep theirs; released, the table
  // keeps its own.
  void panneauAnimationAcoteDuTableau() {
    document(4096, 4096, carre);
    const int a = AjouteExperimentale("a", Constante);
    ConstruitListes();
    pages[1]->ValeurConst[a] = 2;
    TFGrapheFFT& f = ouvre();
    f.TableauItemClick(true);
    QCoreApplication::processEvents();
    QVERIFY(f.tableau().width() > 50);
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    f.AnimationBtnClick(true);
    QCoreApplication::processEvents();
    TpanneauAnimFFT& panneau = f.panneauAnimation();
    QVERIFY(panneau.isVisible());
    QVERIFY2(panneau.width() >= panneau.minimumSizeHint().width(), qPrintable(QString::number(panneau.width())));
    QVERIFY(f.tableau().width() > 50);
    QVERIFY(f.vueFrequence().width() >= 50);
    f.AnimationBtnClick(false);
    QCoreApplication::processEvents();
    QVERIFY(!panneau.isVisible());
    QVERIFY(f.tableau().width() > 50);
  }

  // The options dialog opens wide enough for every tab's caption.
  void ongletsDesOptionsEntiers() {
    document(4096, 4096, carre);
    TFGrapheFFT& f = ouvre();
    TOptionsFFTDlg d(f.coeur());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QTabBar* onglets = d.pages->tabBar();
    QCOMPARE(onglets->count(), 4);
    for (int i = 0; i < onglets->count(); ++i)
      QVERIFY2(onglets->tabRect(i).right() < onglets->width(), qPrintable(onglets->tabText(i)));
  }

  // The step shown with its own digits ("Δf=1,7 Hz", never "1,700 Hz",
  // which reads as a thousand and seven hundred) in the user's separator.
  // The step is 1/duration rounded to two significant digits: 1000
  // samples at 1700 Hz last 0.588 s, Δf = 1.7 Hz; 8192 at 8192 Hz, 1 Hz;
  // 1000 at 170 kHz, 170 Hz; 1000 at 1.25 MHz, 1250 Hz shown 1.3 kHz.
  void pasDeFrequence_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("fe");
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("attendu");
    const struct {
      int n;
      double fe;
      const char* virgule;
      const char* point;
    } cas[] = {{1000, 1700, "Δf=1,7 Hz", "Δf=1.7 Hz"},
               {8192, 8192, "Δf=1 Hz", "Δf=1 Hz"},
               {1000, 170e3, "Δf=170 Hz", "Δf=170 Hz"},
               {1000, 1.25e6, "Δf=1,3 kHz", "Δf=1.3 kHz"}};
    for (const auto& c : cas)
      for (const char sep : {',', '.'})
        QTest::addRow("%d à %g Hz, '%c'", c.n, c.fe, sep)
            << c.n << c.fe << sep << QString::fromUtf8(sep == ',' ? c.virgule : c.point);
  }
  void pasDeFrequence() {
    QFETCH(int, n);
    QFETCH(double, fe);
    QFETCH(char, sep);
    QFETCH(QString, attendu);
    separateurDecimal = sep;
    document(n, fe, sinus50);
    TFGrapheFFT& f = ouvre();
    QTRY_VERIFY(!f.statut(1).isEmpty());
    QCOMPARE(f.statut(1), attendu);
    separateurDecimal = ',';
  }

  // The frequency-save dialog's value column, in the user's separator, with and without the
  // quantity whose format applies.
  void valeurSauvee() {
    for (const char sep : {',', '.'}) {
      separateurDecimal = sep;
      TsauveFrequence s;
      s.nom = {"f0", "A0"};
      s.valeur = {1.5, 0.25};
      TSaveHarmoniqueDlg d(s);
      QStringList textes;
      for (const QLabel* l : d.findChildren<QLabel*>()) textes << l->text();
      const QString un = sep == ',' ? "1,5" : "1.5", quart = sep == ',' ? "0,25" : "0.25";
      QVERIFY2(textes.contains(un) || textes.contains(un + "00"), qPrintable(textes.join('|')));
      QVERIFY2(textes.contains(quart) || textes.contains(quart + "00"), qPrintable(textes.join('|')));
    }
    separateurDecimal = ',';
  }
  // "Options" opens the dialog whose threshold of the harmonics is hinted
  // "Niveau de validité".
  void bulleNiveauValidite() {
    document(1024, 1024, carre);
    TFGrapheFFT& f = ouvre();
    QString bulle, aide;
    plusTard<TOptionsFFTDlg>([&](TOptionsFFTDlg* d) {
      bulle = d->harmMinSE->toolTip();
      aide = d->harmMinSE->statusTip();
      d->reject();
    });
    f.action("OptionsBtn")->trigger();
    QCOMPARE(bulle, QStringLiteral("Niveau de validité"));
    QCOMPARE(aide, QStringLiteral("Les valeurs plus petites en sont pas tabulées"));
  }
};

QTEST_MAIN(TestFenetreFourier)
#include "test_fenetrefourier.moc"
