// The settings of the Fourier window's panels survive Save As and File >
// Open in a fresh main window (the core reset between the two, as a new
// run of the program): the sonagram's steps, top frequency and decibel
// scale in both document formats, the animated constants' ranges set in
// the animation parameters dialog in the text document (the XML document
// holds no animation).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "analysis/grapheFFT.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/panneauanimation.h"
#include "analysis/ui/vuefourier.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/reglagestrace.h"
#include "graph/ui/animparamdlg.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"
#include "numeric/pics.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/fenetreprincipale.h"

class TestReglagesFourier : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  TFgrapheFFT* fourier() const {
    for (QMdiSubWindow* s : fenetre_->mdi()->subWindowList())
      if (auto* f = qobject_cast<TFgrapheFFT*>(s->widget())) return f;
    return nullptr;
  }

  // Two pages of 10000 samples at 8 kHz (long enough for the sonagram):
  // t, u = sin(2π·440t); the per-page constant a (2, then 3).
  static void document() {
    const int it = AjouteExperimentale("t", Variable);
    const int iu = AjouteExperimentale("u", Variable);
    grandeurs[it]->setNomUnite("s");
    const int ia = AjouteExperimentale("a", Constante);
    for (int i = 1; i <= 2; ++i) {
      auto* p = new Tpage;
      NbrePages = i;
      p->Numero = i;
      pages[i] = p;
      p->setNmes(10000);
      for (int k = 0; k < 10000; ++k) {
        const double t = k / 8000.0;
        p->ValeurVar[it][k] = t;
        p->ValeurVar[iu][k] = std::sin(2 * std::numbers::pi * 440 * t);
      }
      p->ValeurConst[ia] = i + 1;
    }
    pageCourante = 1;
    pages[1]->AffecteVariableP(false);
    pages[1]->AffecteConstParam(false);
  }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->resize(1200, 900);
    fenetre_->show();
  }

  // Save As, then the program closed and started again, and File > Open.
  void enregistreEtRouvre(const QString& nom) {
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QVERIFY2(QFile::exists(chemin(nom)), qPrintable(nom));
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    demarre();
    QVERIFY(fenetre_->commandes().LitFichier(chemin(nom).toStdString(), false));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  static void tape(QLineEdit* e, const char* texte) {
    e->clear();
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
  }

private slots:
  void init() {
    demarre();
    document();
    fenetre_->UpdateMenuItems();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void sonagramme_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("kw3") << "sonagramme.kw3";
    QTest::newRow("kxml") << "sonagramme.kxml";
  }
  void sonagramme() {
    QFETCH(QString, nom);
    fenetre_->action("FourierItem")->trigger();
    TFgrapheFFT* f = fourier();
    QVERIFY(f);
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    QAction* sonag = f->action("SonagrammeBtn");
    QVERIFY(sonag->isEnabled());
    sonag->trigger();
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    // Steps of 10 ms (80 samples, overlapping frames), computed over 2.
    tape(f->findChild<QLineEdit*>("PasSonAffEdit"), "0.01");
    f->findChild<QSpinBox*>("PasSonCalculSE")->setValue(2);
    tape(f->findChild<QLineEdit*>("FreqmaxEdit"), "3000");
    f->findChild<QCheckBox*>("DecibelCB")->setChecked(true);
    f->findChild<QSpinBox*>("DecadeSE")->setValue(3);
    QCOMPARE(PasSonAff, 0.01);
    QCOMPARE(PasSonCalcul, 2);
    QCOMPARE(FreqSonMax, 3000.0);
    QCOMPARE(DecadedB, 3);

    enregistreEtRouvre(nom);
    QCOMPARE(PasSonAff, 0.01);
    QCOMPARE(PasSonCalcul, 2);
    QCOMPARE(FreqSonMax, 3000.0);
    f = fourier();
    QVERIFY(f);
    f->vueFrequence().grab();
    QCoreApplication::processEvents();
    QVERIFY(f->coeur().sonagramme);
    QVERIFY(f->action("SonagrammeBtn")->isChecked());
    QCOMPARE(f->findChild<QLineEdit*>("PasSonAffEdit")->text(), QString::fromStdString(FormatValeur(0.01)));
    QCOMPARE(f->findChild<QSpinBox*>("PasSonCalculSE")->value(), 2);
    QCOMPARE(f->findChild<QLineEdit*>("FreqmaxEdit")->text(), QString::fromStdString(FormatValeur(3000)));
    QCOMPARE(f->findChild<QSpinBox*>("FreqMaxSonUD")->value(), 3000);
    QVERIFY(f->findChild<QCheckBox*>("DecibelCB")->isChecked());
    QCOMPARE(f->findChild<QSpinBox*>("DecadeSE")->value(), 3);
    // The sonagram drawn after the reading keeps its grey scale.
    QCOMPARE(DecadedB, 3);
  }

  // The ranges set in the animation parameters dialog (a double click on
  // the constant's box) come back with the animation panel.
  void animation() {
    fenetre_->action("FourierItem")->trigger();
    TFgrapheFFT* f = fourier();
    QVERIFY(f);
    f->vueFrequence().grab();
    // The first start offers the ranges taken from the pages.
    plusTard([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    f->action("AnimationBtn")->trigger();
    TpanneauAnimFFT* panneau = &f->panneauAnimation();
    QVERIFY(panneau->isVisible());
    plusTard([](QWidget* w) {
      auto* d = dynamic_cast<TAnimParamDlg*>(w);
      QVERIFY(d);
      d->ParamGrid->item(0, 1)->setText(QStringLiteral("1"));
      d->ParamGrid->item(0, 2)->setText(QStringLiteral("3"));
      d->ParamGrid->item(0, 3)->setText(QStringLiteral("0.25"));
      d->accept();
    });
    QTest::mouseDClick(panneau->boite(0), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(panneau->curseur(0)->maximum(), 8);

    enregistreEtRouvre(QStringLiteral("animation.kw3"));
    f = fourier();
    QVERIFY(f);
    QCoreApplication::processEvents();
    QVERIFY(f->action("AnimationBtn")->isChecked());
    panneau = &f->panneauAnimation();
    QVERIFY(panneau->isVisible());
    QCOMPARE(f->coeur().paramAnim.size(), std::size_t{1});
    const TparamAnimFourier& p = f->coeur().paramAnim[0];
    QCOMPARE(p.nom, std::string("a"));
    QCOMPARE(p.debut, 1.0);
    QCOMPARE(p.fin, 3.0);
    QCOMPARE(p.pas, 0.25);
    QCOMPARE(panneau->curseur(0)->maximum(), 8);
    QVERIFY(panneau->boite(0)->title().startsWith(QStringLiteral("a")));
  }
};

QTEST_MAIN(TestReglagesFourier)
#include "test_reglagesfourier.moc"
