// Values the Fourier window and its frequency-save dialog show, read from
// their labels offscreen, under each decimal separator: the frequency step
// with its own digits ("Δf=1,7 Hz", never "1,700 Hz", which reads as a
// thousand and seven hundred), the saved value without a unit in the
// user's separator.
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <memory>

#include "analysis/sauvefrequence.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/sauvefrequencedlg.h"
#include "analysis/ui/vuefourier.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

// A page of n samples of a 50-Hz sine at rate fe: t and u.
void document(int n, double fe) {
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
    p->ValeurVar[1][k] = std::sin(2 * 3.141592653589793 * 50 * k / fe);
  }
  AffecteVarTri();
}

}  // namespace

class TestSeparateurFourier : public QObject {
  Q_OBJECT

private slots:
  void init() { DemarreCoeur(); }
  void cleanup() {
    separateurDecimal = ',';
    RazCoeur();
  }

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
    document(n, fe);
    auto f = std::make_unique<TFgrapheFFT>();
    f->resize(900, 600);
    f->coeur().FinChargement();
    f->show();
    f->MajAffichage();
    f->vueFrequence().grab();
    QTRY_VERIFY(!f->statut(1).isEmpty());
    QCOMPARE(f->statut(1), attendu);
  }

  // The frequency-save dialog's value column, with and without the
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
  }
};

QTEST_MAIN(TestSeparateurFourier)
#include "test_separateurfourier.moc"
