/*
 * Drives the optical profile window on a generated picture of fringes, from opening the file to
 * handing the intensity profile to the document or to a Python module. Mouse drags and boxes act
 * on the window, while f.logique() gives the tests the same profile object to set or inspect
 * directly. A profile changed directly has to be recomputed with CalculeProfil() before its
 * results are read. The picture is rewritten before each test, but the temporary folder and its
 * settings file are shared by them all.
 */
#include <QStatusBar>
#include <QTest>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <fstream>
#include <sstream>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "document/grandeur.h"
#include "graph/ui/aide_dialogues.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/ui/fenetreoptique.h"

namespace {

// Vertical cos² fringes of the given period in pixels.
QImage franges(int l, int h, double periode) {
  QImage im(l, h, QImage::Format_RGB32);
  for (int x = 0; x < l; ++x) {
    // The square of the cosine repeats every periode pixels, not every two. With a period of 40,
    // column 0 has v = 230 and column 20 has v = 30. The three channels get different values, so
    // they can be told apart.
    const double c = std::cos(M_PI * x / periode);
    const int v = static_cast<int>(std::lround(30 + 200 * c * c));
    for (int y = 0; y < h; ++y) im.setPixel(x, y, qRgb(v, v / 2, 255 - v));
  }
  return im;
}

void glisse(QWidget* w, QPoint de, QPoint a) {
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, de);
  // The move event is built by hand so that it carries the left button as held down, which is what
  // makes it a drag. sendEvent() delivers it before the release is sent.
  QMouseEvent bouge(QEvent::MouseMove, a, w->mapToGlobal(a), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &bouge);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, a);
}

}  // namespace

class TestFenetreOptique : public QObject {
  Q_OBJECT
  QTemporaryDir dossier;
  QString photo;

 private slots:
  void init() {
    DemarreCoeur();
    FichierIniUtilisateur = dossier.filePath("Korvanel.ini").toStdString();
    photo = dossier.filePath("franges.png");
    // Written anew before each test, so no test depends on what another did with the picture.
    QVERIFY(franges(800, 300, 40).save(photo));
  }
  void cleanup() { RazCoeur(); }

  void ouvertureEnMemoireEtTransfert() {
    TOptiqueForm f;
    f.resize(1200, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* traiter = f.findChild<QAction*>("KorvanelBtn");
    // There is nothing to transfer before a picture is open.
    QVERIFY(!traiter->isEnabled());
    QVERIFY(f.OuvreFichier(photo));
    // Nothing is written beside the picture.
    QCOMPARE(QDir(dossier.path()).entryList({"*.bmp", "*.BMP"}, QDir::Files).size(), 0);
    QVERIFY(f.windowTitle().endsWith("[franges.png]"));
    QVERIFY(traiter->isEnabled());
    TOptique& o = f.logique();
    QWidget* image = f.findChild<QWidget*>("Image");
    // The picture must not be wider than its widget, so that every column of it can be reached
    // with the mouse.
    QCOMPARE(o.profil.image.largeur, std::min(image->width(), o.profil.image.largeur));
    QVERIFY(o.profil.Nbre > 0);

    // The start handle dragged to the right of the end: exchanged.
    const TpointOptique p1 = o.profil.P1, p2 = o.profil.P2;
    // The start handle lands 20 pixels beyond the end one. The old end becomes P1 and the dropped
    // point P2, so the profile still runs from left to right, over 20 pixels.
    glisse(image, QPoint(p1.x, p1.y), QPoint(p2.x + 20, p2.y));
    QCOMPARE(o.profil.P1, p2);
    QCOMPARE(o.profil.P2.x, p2.x + 20);
    QCOMPARE(o.profil.Nbre, 20);
    glisse(image, QPoint(o.profil.P1.x, o.profil.P1.y), QPoint(30, p1.y));
    QCOMPARE(o.profil.P1.x, 30);

    // Pixel mode, 1 mm a pixel: distances in metres.
    o.profil.typeEchelle = 1;
    f.findChild<QLineEdit*>("GammaEdit")->setText("1");
    bool nouveau = false;
    f.apresTransfert = [&](bool n) { nouveau = n; };
    o.profil.unite = 1;
    QVERIFY(f.Transfere());
    QVERIFY(nouveau);
    QVERIFY(!f.isVisible());
    QCOMPARE(NbrePages, 1);
    QCOMPARE(int(ModeAcquisition), int(acqOptique));
    Tpage* p = pages[1];
    // Nbre counts the intervals between the two handles, so the page holds one value more, both
    // ends included.
    QCOMPARE(p->nmes(), o.profil.Nbre + 1);
    QCOMPARE(QString::fromStdString(p->NomFichierBitMapStocke()), photo);
    QCOMPARE(QString::fromStdString(grandeurs[0]->nom), QString("x"));
    QCOMPARE(QString::fromStdString(grandeurs[1]->nom), QString("L"));
    // A second transfer is a new page.
    f.show();
    // The first transfer hid the window, so it is shown again. The document now exists: the page
    // is added to it and the callback receives false.
    QVERIFY(f.Transfere());
    QVERIFY(!nouveau);
    QCOMPARE(NbrePages, 2);
  }

  void lignesEtPython() {
    TOptiqueForm f;
    f.resize(1200, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.OuvreFichier(photo));
    TOptique& o = f.logique();
    o.profil.P1 = {100, 50};
    o.profil.P2 = {300, 50};
    o.profil.typeEchelle = 1;
    o.profil.texteEchelle.assign(1, '1');
    o.profil.unite = 1;
    // The handles and the scale were set behind the window's back, so the profile has to be
    // recomputed before it is read. From 100 to 300 there are 200 intervals.
    o.profil.CalculeProfil();
    QCOMPARE(o.profil.Nbre, 200);
    const std::vector<std::string> l = o.LignesTransfert("/usr/bin/korvanel");
    QCOMPARE(QString::fromStdString(l[2]), QString("x\tL"));
    QCOMPARE(QString::fromStdString(l[3]), QString("m\t"));
    QCOMPARE(QString::fromStdString(l[4]), QString::fromUtf8("Distance\tIntensité relative"));
    QVERIFY(l[5].rfind("0\t", 0) == 0);
    // Five lines come before the data, with names, units and meanings at 2, 3 and 4. Then come 201
    // values for 200 intervals and two closing lines, 208 in all.
    QCOMPARE(l.size(), std::size_t(5 + 201 + 2));
    QCOMPARE(QString::fromStdString(l[l.size() - 2]), QString("&1 FICHIER"));
    // A zero picked on the picture is taken off every channel.
    o.BlueBtnDown = true;
    // BlueBtnDown adds the B column, while L stays last, which is why the value is read after the
    // last tab below.
    QVERIFY(o.DefinitZero(150, 50));
    const std::vector<std::string> z = o.LignesTransfert("k");
    QCOMPARE(QString::fromStdString(z[2]), QString("x\tB\tL"));
    // The profile starts at x = 100, so index 50 is column 150, where the zero was picked. miniI
    // is the part taken off the intensity.
    const float attendu = o.profil.Intensite[50] - o.miniI;
    const std::string ligne = z[5 + 50];
    const double lu = std::stod(ligne.substr(ligne.rfind('\t') + 1));
    QVERIFY(std::fabs(lu - attendu) < 1e-5);
    // Pixels of 1 cm: the single-precision positions go out with the
    // 7 digits a float holds ("0.01", "0.03", not 0.0100000004749745).
    o.profil.texteEchelle = "0.01";
    o.profil.unite = 0;
    o.profil.CalculeProfil();
    const std::vector<std::string> cm = o.LignesTransfert("k");
    for (int i = 0; i <= o.profil.Nbre; ++i) {
      const std::string& li = cm[5 + static_cast<std::size_t>(i)];
      const std::string x = li.substr(0, li.find('\t'));
      // Starting from NaN makes a failed conversion fail the comparison below. from_chars also
      // reads a point whatever the locale.
      double relu = NAN;
      std::from_chars(x.data(), x.data() + x.size(), relu);
      const float attendue = o.profil.Position[static_cast<std::size_t>(i)];
      QVERIFY2(std::fabs(relu - attendue) <= 1e-6 * std::fabs(attendue), x.c_str());
      // Leading zeros are not significant digits, so counting starts at the first other digit:
      // "0.03" has one. A plain "0" has none, and min() turns the missing position into the end of
      // the text.
      const std::size_t premier = std::min(x.find_first_of("123456789"), x.size());
      QVERIFY2(std::count_if(x.begin() + static_cast<std::ptrdiff_t>(premier), x.end(), [](char c) { return c >= '0' && c <= '9'; }) <= 7,
               x.c_str());
    }
    for (const auto& [i, texte] : {std::pair{1, "0.01"}, std::pair{3, "0.03"}, std::pair{7, "0.07"}})
      QCOMPARE(QString::fromStdString(cm[5 + i].substr(0, cm[5 + i].find('\t'))), QString(texte));

    // The Python module: 11 values a line.
    o.profil.P2 = {124, 50};
    o.profil.CalculeProfil();
    // That makes 25 values, written as 11, 11 and 3, so each list takes three lines: 5 to 7 for
    // the positions and 10 to 12 for the intensities.
    QCOMPARE(o.profil.Nbre, 24);
    const QString nom = dossier.filePath("profil.py");
    QVERIFY(f.ExportePython(nom));
    std::ifstream flux(nom.toStdString(), std::ios::binary);
    std::stringstream tout;
    tout << flux.rdbuf();
    const std::string texte = tout.str();
    const QStringList lignes = QString::fromStdString(texte).split('\n');
    QCOMPARE(lignes[0], QString("#!/usr/bin/env python3"));
    QCOMPARE(lignes[2], QString("import numpy as np"));
    QVERIFY(lignes[5].startsWith("xList=["));
    QCOMPARE(lignes[5].count(','), 11);
    // The positions as the transfer writes them, without float noise.
    const QStringList x = lignes[5].mid(7).split(',');
    // mid(7) above drops the "xList=[" prefix, and the first position, 0, is skipped here.
    QCOMPARE(x.mid(1, 3), (QStringList{"0.01", "0.02", "0.03"}));
    QVERIFY(lignes[7].endsWith("]"));
    QCOMPARE(lignes[8], QString("x=np.array(xList)"));
    QVERIFY(lignes[10].startsWith("IList=["));
    QCOMPARE(lignes[13], QString("I=np.array(IList)"));

    // The "Python" button, the name typed without its extension over that
    // file: the overwrite question is asked for profil.py; No keeps it.
    QAction* bouton = f.findChild<QAction*>("PythonBtn");
    QVERIFY(bouton);
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the button is triggered.
    std::ofstream(nom.toStdString(), std::ios::binary) << "# à garder\n";
    journalHooks().reponseConfirmation = false;
    // Counted beforehand, to show that exactly one question was asked.
    const std::size_t questions = journalHooks().compte(TJournalHooks::Genre::confirmation);
    {
      TenregistrementImage reponse(dossier.filePath("profil"));
      bouton->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), questions + 1);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::confirmation), std::string("profil.py existe déjà. Le remplacer ?"));
    std::ifstream relu(nom.toStdString(), std::ios::binary);
    std::stringstream apres;
    apres << relu.rdbuf();
    QCOMPARE(apres.str(), std::string("# à garder\n"));
    // The hooks are shared by the whole program, so the answer is put back for the tests that
    // follow.
    journalHooks().reponseConfirmation = true;
  }

  void fichiersRefusesEtZoom() {
    TOptiqueForm f;
    f.resize(1200, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The extension alone is refused here: this file does not even exist, and the message is about
    // the format.
    QVERIFY(!f.OuvreFichier(dossier.filePath("x.tif")));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string(messageFormatImageInconnu));
    const QString faux = dossier.filePath("faux.png");
    QFile g(faux);
    QVERIFY(g.open(QIODevice::WriteOnly));
    // The extension is accepted this time, but the content cannot be decoded as a picture.
    g.write("pas une image");
    g.close();
    QVERIFY(!f.OuvreFichier(faux));
    QVERIFY(!f.logique().avecImage());
    QVERIFY(f.OuvreFichier(photo));
    // A failed opening must not disturb the picture already there, whose name is checked next.
    QVERIFY(!f.OuvreFichier(faux));
    QCOMPARE(QString::fromStdString(f.logique().NomFichier), photo);  // kept

    // Zoom: too narrow refused, then a part kept.
    QWidget* image = f.findChild<QWidget*>("Image");
    auto* zoom = f.findChild<QAction*>("ZoomBtn");
    const int largeurSource = f.logique().profil.source.largeur;
    zoom->trigger();
    // A strip 40 pixels wide is refused and the source keeps its width. The button is triggered
    // again for the second drag, whose 300 pixels are accepted.
    glisse(image, QPoint(100, 20), QPoint(140, 200));
    QCOMPARE(f.logique().profil.source.largeur, largeurSource);
    zoom->trigger();
    glisse(image, QPoint(100, 20), QPoint(400, 200));
    QVERIFY(f.logique().profil.source.largeur < largeurSource);
    // The zoom's hint ("Glisser puis relâcher...") went with the zoom.
    QVERIFY2(!f.statusBar()->currentMessage().startsWith("Glisser"), qPrintable(f.statusBar()->currentMessage()));
    // The zoom replaces the source picture, so there must be a profile again on the part kept.
    QVERIFY(f.logique().profil.Nbre > 0);
  }

  // The scale and gamma boxes take a number only: other keys are
  // swallowed as they are typed, ',' and '.' type the separator.
  void champsNumeriquesFiltres() {
    TOptiqueForm f;
    f.resize(1200, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.OuvreFichier(photo));
    for (const char sep : {',', '.'}) {
      separateurDecimal = sep;
      for (const char* nom : {"EchelleEdit", "GammaEdit"}) {
        auto* e = f.findChild<QLineEdit*>(nom);
        QVERIFY2(e && e->isEnabled(), nom);
        // (Leaving the other box recomputes the profile, which may write
        // the scale kept back into this one: emptied once it has the focus.)
        e->setFocus();
        e->clear();
        // The letters and the space are dropped, and the typed comma comes out as the current
        // separator: "12,5" in the first pass, "12.5" in the second.
        QTest::keyClicks(e, "1a2,5 xz");
        QCOMPARE(e->text(), QString("12") + QChar(sep) + "5");
        e->clear();
        QTest::keyClicks(e, "x_#");
        QCOMPARE(e->text(), QString());
      }
    }
  }

  void reglages() {
    // The defaults, whatever the transfers above wrote.
    QFile::remove(QString::fromStdString(FichierIniUtilisateur));
    {
      TOptiqueForm f;
      TOptique& o = f.logique();
      QCOMPARE(o.profil.texteEchelle, std::string("10"));
      QCOMPARE(o.profil.unite, 2);
      QCOMPARE(o.couleurTrait, std::uint32_t(0xFFFF));
      o.profil.Gamma = 1.9f;
      // The text in the box wins over the 1.9 set directly in the profile. It is stored as a whole
      // number of hundredths, 2.5 becoming 250, where 190 would mean the box had been ignored.
      f.findChild<QLineEdit*>("GammaEdit")->setText("2,5");
      f.findChild<QSpinBox*>("MoyenneSE")->setValue(7);
      // The window was not shown, but close() still sends the close event that writes the
      // settings.
      f.close();
    }
    TiniMemoire ini;
    QVERIFY(ini.Charge(FichierIniUtilisateur));
    QCOMPARE(ini.ReadInteger("Optique", "Moyenne", 0), 7LL);
    QCOMPARE(ini.ReadInteger("Optique", "Gamma", 0), 250LL);
    TOptiqueForm relue;
    // The stored averaging is back as soon as the new window is constructed, before it is shown.
    QCOMPARE(relue.logique().profil.moyenne, 7);
  }
};

QTEST_MAIN(TestFenetreOptique)
#include "test_fenetreoptique.moc"
