// The main window's light-intensity commands: a picture opened from File >
// Open goes to the light-intensity window and leaves the document as it
// is; its transfer makes the document.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetreoptique.h"

class TestOptique : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

 private slots:
  void init() {
    // The private temporary folder (auto-save, sockets) in this test's own.
    qputenv("TMPDIR", dossier_.path().toLocal8Bit());
    qputenv("HOME", dossier_.path().toLocal8Bit());
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
    FichierIniGeneral = dossier_.filePath("absent/Korvanel.ini").toStdString();
    RepertoireTemp = dossier_.path().toStdString() + "/";
    FixeNomsFichiersTemporaires();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  void imageOuverteEtTransferee() {
    const QString nom = dossier_.filePath("franges.jpg");
    QImage im(400, 200, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
      for (int y = 0; y < 200; ++y) im.setPixel(x, y, qRgb(x % 40 * 6, 100, 50));
    QVERIFY(im.save(nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    TOptiqueForm* f = fenetre_->fenetreOptique();
    QVERIFY(f->isVisible());
    QCOMPARE(QString::fromStdString(f->logique().NomFichier), nom);
    QCOMPARE(NbrePages, 0);  // the document waits for the transfer
    QVERIFY(f->Transfere());
    QCOMPARE(NbrePages, 1);
    QVERIFY(ModifFichier);
    QCOMPARE(int(ModeAcquisition), int(acqOptique));
  }

  void nouveauDepuisLeMenu() {
    QAction* a = fenetre_->findChild<QAction*>("ImageItem");
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
    QVERIFY(fenetre_->fenetreOptique()->isVisible());
    QCOMPARE(int(ModeAcquisition), int(acqOptique));
  }

  // The profile's plot is graduated: under it the position along the
  // segment in the unit of the scale, beside it the relative intensity of
  // the first profile drawn. Every label drawn tells the value of the place
  // it stands at; the abscissa's run from the segment's start to its
  // length, the ordinate's within the scale the curve is drawn on; for
  // every unit and scale typed, each channel drawn first.
  void axesGradues_data() {
    QTest::addColumn<int>("unite");
    QTest::addColumn<QString>("echelle");
    QTest::addColumn<QString>("canal");
    QTest::newRow("µm, L") << 2 << "2.5" << "L";
    QTest::newRow("mm, R") << 1 << "0.04" << "R";
    QTest::newRow("nm, B") << 3 << "350" << "B";
    QTest::newRow("m, V") << 0 << "0.001" << "V";
  }
  void axesGradues() {
    QFETCH(int, unite);
    QFETCH(QString, echelle);
    QFETCH(QString, canal);
    const QString nom = dossier_.filePath("profil.png");
    QImage im(500, 300, QImage::Format_RGB32);
    for (int x = 0; x < 500; ++x)
      for (int y = 0; y < 300; ++y) {
        const double c = std::cos(M_PI * x / 37.0);
        const int v = static_cast<int>(std::lround(20 + 210 * c * c));
        im.setPixel(x, y, qRgb(v, 255 - v, (v + y) % 256));
      }
    QVERIFY(im.save(nom));
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    TOptiqueForm* f = fenetre_->fenetreOptique();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // The size of a pixel typed in the chosen unit; only the channel asked.
    for (QRadioButton* b : f->findChildren<QRadioButton*>())
      if (b->text() == "Pixel") b->click();
    for (QComboBox* c : f->findChildren<QComboBox*>())
      if (c->toolTip() == QString::fromUtf8("Unité de l'échelle")) c->setCurrentIndex(unite);
    auto* e = f->findChild<QLineEdit*>("EchelleEdit");
    QVERIFY(e);
    e->setText(echelle);
    QMetaObject::invokeMethod(e, "editingFinished");
    for (QToolButton* b : f->findChildren<QToolButton*>())
      if (b->isCheckable() && QStringList({"R", "V", "B", "L"}).contains(b->text()) && b->isChecked() != (b->text() == canal))
        b->click();
    const TprofilOptique& pr = f->logique().profil;
    QVERIFY(pr.Nbre > 10);
    const double pixel = echelle.toDouble() * std::pow(10.0, -3 * unite);
    QVERIFY(std::fabs(pr.metresParPixel - pixel) <= 1e-6 * pixel);
    // The length of the segment in the chosen unit, from the typed scale.
    const double longueur = pr.Position[static_cast<std::size_t>(pr.Nbre)] * std::pow(10.0, 3 * unite);
    QVERIFY(std::fabs(longueur - pr.Nbre * echelle.toDouble()) <= 1e-5 * longueur);
    QWidget* vue = f->findChild<QWidget*>("IntensitePB");
    QVERIFY(vue);
    const TgrapheOptique& g = f->grapheProfil();
    QTRY_VERIFY((vue->repaint(), g.nbreG == pr.Nbre && !g.libelles.empty()));
    const auto valeur = [](const std::string& t) {
      QString s = QString::fromStdString(t);
      s.replace(',', '.');
      bool ok = false;
      const double v = s.toDouble(&ok);
      return ok ? v : std::nan("");
    };
    const auto dessine = [&g](const std::string& t) {
      return std::any_of(g.trace.begin(), g.trace.end(),
                         [&t](const TtraceSimple& s) { return s.genre == TtraceSimple::Genre::texte && s.texte == t; });
    };
    const char* unites[] = {"m", "mm", "µm", "nm"};
    QVERIFY(dessine(std::string("x/") + unites[unite]));
    std::vector<double> x, y;
    for (const TgrapheOptique::TlibelleAxe& l : g.libelles) {
      QVERIFY2(dessine(l.texte), l.texte.c_str());
      const double v = valeur(l.texte);
      QVERIFY2(std::fabs(v - l.valeur) <= 1e-9 * std::max(1.0, std::fabs(l.valeur)), l.texte.c_str());
      (l.abscisse ? x : y).push_back(v);
    }
    // The abscissa from the start of the segment to its end, in steps
    // that leave at most a step unlabelled at the end.
    QVERIFY2(x.size() >= 3, qPrintable(QString::number(x.size())));
    QVERIFY(std::is_sorted(x.begin(), x.end()));
    QCOMPARE(x.front(), 0.0);
    QVERIFY(x.back() <= longueur);
    QVERIFY2(x.back() >= longueur - 2 * (x[1] - x[0]), qPrintable(QString::number(x.back())));
    // The ordinate within the drawn curve's scale, which holds its values.
    const std::vector<float>& v = canal == "L" ? pr.Intensite : canal == "R" ? pr.rouge : canal == "V" ? pr.vert : pr.bleu;
    const float maxi = *std::max_element(v.begin(), v.begin() + pr.Nbre + 1);
    QVERIFY(g.mondeY.maxi >= maxi);
    QVERIFY2(y.size() >= 3, qPrintable(QString::number(y.size())));
    QVERIFY(std::is_sorted(y.begin(), y.end()));
    QVERIFY(y.front() >= g.mondeY.mini - 1e-6 && y.back() <= g.mondeY.maxi + 1e-6);
    QVERIFY(y.back() - y.front() >= 0.4 * (g.mondeY.maxi - g.mondeY.mini));
    f->close();
  }
};

QTEST_MAIN(TestOptique)
#include "test_optique.moc"
