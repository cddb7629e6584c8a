// The curve digitising window offscreen: a curve drawn with QPainter (y = x²
// on linear axes, an exponential on a logarithmic axis) read back by
// clicks within one pixel's worth, followed by its colour, handed to the
// document and exported; the scale dialog's layout and pair rule.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <cmath>

#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/ui/dialogueechellecourbe.h"
#include "video/ui/fenetrecourbes.h"

namespace {

// Axes from (50, 450): x from 0 to 10 over 500 pixels, y over 400 pixels.
constexpr double X0 = 50, Y0 = 450;
// Fifty pixels a unit: x = 2 falls on column 150, and x = 10 on 550, where reperes() puts the mark
// of the x scale.
double pixelX(double x) { return X0 + 50 * x; }

// A 600 x 500 picture with its axes and the curve py(px).
QString dessine(const QString& dossier, const std::function<double(double)>& py) {
  QImage im(600, 500, QImage::Format_RGB32);
  im.fill(Qt::white);
  QPainter p(&im);
  // Without antialiasing the curve is painted in its exact pen colour, with no blended edge pixels
  // to blur what the colour tracking has to follow.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(X0, Y0), QPointF(560, Y0));
  p.drawLine(QPointF(X0, Y0), QPointF(X0, 40));
  p.setPen(QPen(QColor(200, 0, 0), 3));
  QPolygonF courbe;
  // One vertex for each pixel column from 50 to 550, so the polyline strays little from the
  // function even where it is steep.
  for (double px = X0; px <= 550; px += 1) courbe << QPointF(px, py(px));
  p.drawPolyline(courbe);
  p.end();
  const QString nom = dossier + "/courbe.png";
  im.save(nom);
  return nom;
}

// A missing cell gives NaN, and a comparison with NaN is false, so a tolerance test on an absent
// row fails instead of crashing.
double nombre(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* i = g->item(r, c);
  return i ? StrToReel(i->text().toStdString()) : std::nan("");
}

}  // namespace

class TestFenetreCourbes : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;

  // The window with its scale dialog answered by the given texts.
  std::unique_ptr<TCourbesForm> fenetre(const QString& x, const QString& x0, const QString& y, const QString& y0,
                                           bool logy) {
    auto f = std::make_unique<TCourbesForm>(nullptr);
    // The texts are captured by value: the hook is kept in the window and runs after this function
    // has returned, when its reference parameters may be gone.
    f->montreDialogue = [=](TEchelleBmpDlg& d) {
      d.EditX->setText(x);
      d.EditX0->setText(x0);
      d.EditY->setText(y);
      d.EditY0->setText(y0);
      d.logycb->setChecked(logy);
      d.NomX->setText("x");
      d.NomY->setText("y");
      return true;
    };
    f->resize(1000, 700);
    f->show();
    return f;
  }
  // Marks on the drawn axes, then the scale again.
  void reperes(TCourbesForm& f) {
    // The marks must be in place before the scale is asked for. They are 500 pixels apart on x and
    // 400 on y, so ends of 0 to 10 and 0 to 100 make a pixel worth 0.02 and 0.25.
    f.coeur().FixeRepere(TmodeCourbe::bsOrigine, X0, Y0);
    f.coeur().FixeRepere(TmodeCourbe::bsEchelleX, 550, Y0);
    f.coeur().FixeRepere(TmodeCourbe::bsEchelleY, X0, 50);
    QVERIFY(f.EchelleBtnClick());
  }
  void clique(TCourbesForm& f, double px, double py) {
    f.vue()->repaint();
    // Read after the immediate repaint, this factor turns picture pixels into view pixels, which
    // are then rounded to whole ones.
    const double z = f.coeur().Affichage().pasZoom;
    QTest::mouseClick(f.vue(), Qt::LeftButton, {}, QPoint(int(std::lround(px * z)), int(std::lround(py * z))));
  }

private slots:
  void init() {
    DemarreCoeur();
    // Grid cells and dialog boxes are compared as text, so the separator must not depend on the
    // machine.
    separateurDecimal = '.';
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
  }
  void cleanup() { RazCoeur(); }

  void paraboleParClics() {
    // With 100 units over 400 pixels a unit is 4 pixels high, hence 4x². At x = 8 the curve is 256
    // pixels above the axis, which must read back as 64.
    const QString nom = dessine(dossier_.path(), [](double px) { double x = (px - X0) / 50; return Y0 - 4 * x * x; });
    auto f = fenetre("10", "0", "100", "0", false);
    QCOMPARE(f->windowTitle(), QString("Lecture de courbes"));
    QVERIFY(f->Charge(nom));
    QCOMPARE(f->windowTitle(), QString("Lecture de courbes [courbe.png]"));
    reperes(*f);
    f->MesureBtn->click();
    QCOMPARE(f->coeur().BorneSelect, TmodeCourbe::bsMesure);
    const double xs[] = {2, 4, 6, 8};
    for (double x : xs) clique(*f, pixelX(x), Y0 - 4 * x * x);
    QCOMPARE(f->coeur().NbrePoints(), 4);
    // One picture pixel is 0.02 on x and 0.25 on y; the display may be
    // smaller than the picture.
    const double z = f->coeur().Affichage().pasZoom;
    // A click can only hit whole display pixels. If the picture is shown at 0.8, one of them
    // covers 1.25 picture pixels and the tolerances widen by as much; an enlarged picture keeps a
    // tolerance of one pixel.
    const double px = std::max(1.0, 1 / z);
    for (int i = 0; i < 4; ++i) {
      QVERIFY2(std::abs(nombre(f->grille(), i, 0) - xs[i]) <= 0.02 * px, qPrintable(f->grille()->item(i, 0)->text()));
      QVERIFY2(std::abs(nombre(f->grille(), i, 1) - xs[i] * xs[i]) <= 0.25 * px, qPrintable(f->grille()->item(i, 1)->text()));
    }
    QCOMPARE(f->grille()->horizontalHeaderItem(0)->text(), QString("x(m)"));
    QVERIFY(f->KorvanelBtn->isEnabled());

    // The table becomes the document; the window hides.
    bool appele = false, nouveau = false;
    f->apresTransfert = [&](bool n) { appele = true, nouveau = n; };
    QVERIFY(f->KorvanelBtnClick());
    QVERIFY(appele && nouveau);
    QVERIFY(!f->isVisible());
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 4);
    QCOMPARE(int(ModeAcquisition), 9);
    const QString py = dossier_.filePath("courbe.py");
    // The export still works after the transfer: hiding the window does not discard its points.
    QVERIFY(f->ExportePython(py));
    QFile fichier(py);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QVERIFY(fichier.readAll().startsWith("#!/usr/bin/env python3\n"));
    // The window is already hidden, yet close() still delivers the close event, on which the
    // settings are written.
    f->close();
    QVERIFY(QFile::exists(QString::fromStdString(FichierIniUtilisateur)));
  }

  void exponentielleSurAxeLog() {
    // y = 10^(x / 5) for x in 0..10: a straight line from 1 to 100 on a
    // logarithmic axis of two decades over 400 pixels.
    const QString nom = dessine(dossier_.path(), [](double px) { double x = (px - X0) / 50; return Y0 - 200 * x / 5; });
    // The lower end of y is 1 and not 0, since a logarithmic axis cannot start at zero.
    auto f = fenetre("10", "0", "100", "1", true);
    QVERIFY(f->Charge(nom));
    reperes(*f);
    QVERIFY(f->coeur().echelle.echelleLog[1]);
    f->MesureBtn->click();
    const double xs[] = {1, 5, 9};
    // A decade takes 200 pixels and y climbs x / 5 decades, so the curve rises 40 pixels per unit
    // of x. At x = 5 it is 200 pixels up, where y = 10.
    for (double x : xs) clique(*f, pixelX(x), Y0 - 40 * x);
    QCOMPARE(f->coeur().NbrePoints(), 3);
    const double z = f->coeur().Affichage().pasZoom;
    const double px = std::max(1.0, 1 / z);
    for (int i = 0; i < 3; ++i) {
      // The error is measured on the logarithm, because a pixel is a constant ratio here and not a
      // constant difference. The extra 1e-3 leaves room for the rounding of the text in the grid.
      const double attendu = std::pow(10.0, xs[i] / 5);
      // One pixel is a factor 10^(1/200) on the vertical axis.
      QVERIFY2(std::abs(std::log10(nombre(f->grille(), i, 1) / attendu)) <= px / 200 + 1e-3,
               qPrintable(f->grille()->item(i, 1)->text()));
    }
  }

  void suiviDeLaCouleur() {
    const QString nom = dessine(dossier_.path(), [](double px) { double x = (px - X0) / 50; return Y0 - 4 * x * x; });
    auto f = fenetre("10", "0", "100", "0", false);
    QVERIFY(f->Charge(nom));
    reperes(*f);
    QCoreApplication::processEvents();
    // The view's place is taken in window coordinates after pending events have run, so that a
    // layout still under way is not mistaken for a shift caused by the button.
    const QRect avant(f->vue()->mapTo(f.get(), QPoint(0, 0)), f->vue()->size());
    f->AutoBtn->click();
    QCOMPARE(f->coeur().BorneSelect, TmodeCourbe::bsChronoInit);
    // The target-colour swatch shows without moving the picture.
    QVERIFY(f->findChild<QLabel*>("CouleurCibleP")->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(QRect(f->vue()->mapTo(f.get(), QPoint(0, 0)), f->vue()->size()), avant);
    clique(*f, 20, 20);  // outside the axes: still waiting
    QCOMPARE(f->coeur().BorneSelect, TmodeCourbe::bsChronoInit);
    // At x = 5 the curve is 4 x 25 = 100 pixels above the axis, so this click falls on its colour.
    // The whole tracking is done by the time the click returns.
    clique(*f, pixelX(5), Y0 - 100);
    QCOMPARE(f->coeur().BorneSelect, TmodeCourbe::bsNone);
    const TlectureCourbe& c = f->coeur();
    // The curve spans columns 50 to 550: the points must begin and end within 10 columns of its
    // ends, which a tracking stopped halfway would not do.
    QVERIFY(c.NbrePoints() >= 60);
    QVERIFY(c.Points().Point(0).x <= 60);
    QVERIFY(c.Points().Point(c.NbrePoints() - 1).x >= 540);
    for (int i = 0; i < c.NbrePoints(); ++i) {
      const TpixelImage p = c.Points().Point(i);
      // pente is the slope in pixels per pixel, the derivative of 4x² over the 50 pixels of a
      // unit. It widens the tolerance where a small sideways error costs height: at x = 10 it is
      // 1.6, which allows 5.7 pixels.
      const double x = (p.x - X0) / 50, pente = 8 * x / 50;
      QVERIFY2(std::abs(p.y - (Y0 - 4 * x * x)) <= 2.5 + 2 * pente, qPrintable(QString::number(p.x)));
    }
    QCOMPARE(f->grille()->rowCount(), c.NbrePoints());
    QVERIFY(f->KorvanelBtn->isEnabled());
  }

  void dialogueEchelle() {
    TEchelleBmpDlg d(nullptr);
    TechelleCourbe e;
    e.Maxi[0] = 1.234567;
    d.Montre(e);
    QCOMPARE(d.EditX->text(), QString("1.2346"));
    // This unit must survive the polar mode: the box shows degrees while it is on, and "m" comes
    // back when it is switched off.
    d.UniteX->setText("m");
    d.PolaireCB->setChecked(true);
    QCOMPARE(d.UniteX->text(), QString("°"));
    QCOMPARE(d.LabelX->text(), QString("Angle"));
    QCOMPARE(d.LabelY->text(), QString("Rayon"));
    QVERIFY(d.logxcb->isHidden());
    QCOMPARE(d.EditY0->text(), QString("0"));
    d.logycb->setChecked(true);
    std::string erreur;
    QVERIFY(d.Echelle(e, erreur));
    // A logarithmic radius is not taken in polar mode: the box is ticked, yet the scale read from
    // the dialog stays linear.
    QVERIFY(!e.echelleLog[1]);
    d.PolaireCB->setChecked(false);
    QCOMPARE(d.UniteX->text(), QString("m"));
    QCOMPARE(d.LabelX->text(), QString("Axe horizontal"));
    d.EditX->setText("5");
    d.EditX0->setText("5");
    // Equal ends leave an axis without length. The dialog returns false and puts the reason in
    // erreur.
    QVERIFY(!d.Echelle(e, erreur));
    QVERIFY(erreur.find("égales") != std::string::npos);
  }

  // Letters or a zero length in the scale's ends: the message, and the
  // points keep being measured in the previous scale.
  void echelleRefuseeGardeLaPrecedente() {
    const QString nom = dessine(dossier_.path(), [](double px) { double x = (px - X0) / 50; return Y0 - 4 * x * x; });
    QString ex = "10";
    QString ey = "100";
    auto f = std::make_unique<TCourbesForm>(nullptr);
    // Captured by reference, unlike in fenetre(), so that changing ex and ey alters the answers of
    // the next dialog.
    f->montreDialogue = [&](TEchelleBmpDlg& d) {
      d.EditX->setText(ex);
      d.EditX0->setText("0");
      d.EditY->setText(ey);
      d.EditY0->setText("0");
      return true;
    };
    f->resize(1000, 700);
    f->show();
    QVERIFY(f->Charge(nom));
    reperes(*f);
    const double pente0 = f->coeur().Pente(0), pente1 = f->coeur().Pente(1);
    // The first case is not a number. The second gives y an upper end of 0, equal to its lower
    // end. Each starts from the valid scale of 10 by 100 set by reperes().
    for (const auto& [x, y] : {std::pair<QString, QString>{"dix", "100"}, {"10", "0"}}) {
      ex = x;
      ey = y;
      journalHooks().entrees.clear();
      QVERIFY(!f->EchelleBtnClick());
      QVERIFY(!journalHooks().dernier(TJournalHooks::Genre::erreur).empty());
      QCOMPARE(f->coeur().Pente(0), pente0);
      QCOMPARE(f->coeur().Pente(1), pente1);
      // The typed ends must be restored along with the slopes, or the next opening of the dialog
      // would show a scale that is not in use.
      QCOMPARE(f->coeur().echelle.Maxi[0], 10.0);
      QCOMPARE(f->coeur().echelle.Maxi[1], 100.0);
    }
  }

  void echelleImpossibleDit() {
    const QString nom = dessine(dossier_.path(), [](double) { return 100.0; });
    auto f = fenetre("10", "0", "100", "0", false);
    QVERIFY(f->Charge(nom));
    reperes(*f);
    const double pente = f->coeur().Pente(0);
    // The x mark is moved onto the origin. The typed ends are still valid, so here it is the
    // distance in pixels that is zero.
    f->coeur().FixeRepere(TmodeCourbe::bsEchelleX, X0, Y0);
    journalHooks().entrees.clear();
    f->EchelleBtnClick();
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::erreur).find("Echelle impossible") != std::string::npos);
    QCOMPARE(f->coeur().Pente(0), pente);
  }
};

QTEST_MAIN(TestFenetreCourbes)
#include "test_fenetrecourbes.moc"
