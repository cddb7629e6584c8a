// The chronophotograph window offscreen: dots drawn with QPainter at known
// places pointed by clicks, their times and coordinates in the grid, the
// spread test, the transfer to the document, the Python module and the
// scale dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <cmath>

#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/ui/dialogueechellechrono.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetreloupe.h"

// One test object runs all the slots, so dossier_ and the settings file inside it outlast a single
// test, while init() and cleanup() run around each one.
class TestFenetreChrono : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;

  // Six dots of a throw: 60 pixels right and 40 up between exposures, from
  // (100, 500); 1 mm a pixel.
  QString dessine() {
    QImage im(800, 600, QImage::Format_RGB32);
    im.fill(QColor(230, 230, 230));
    QPainter p(&im);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // The picture's y grows downwards, so going up subtracts: dot 5 is centred at (100 + 300, 500
    // - 200) = (400, 300).
    for (int k = 0; k < 6; ++k) p.drawEllipse(QPointF(100 + 60 * k, 500 - 40 * k), 5, 5);
    p.end();
    const QString nom = dossier_.filePath("chrono.png");
    im.save(nom);
    return nom;
  }
  std::unique_ptr<TChronoForm> fenetre() {
    auto f = std::make_unique<TChronoForm>(nullptr);
    // This hook fills in the scale dialog and accepts it, so no test waits on a modal window. The
    // length is typed with a comma and the time step with a point, and both must be read.
    f->montreDialogue = [](TEchelleMecaBmpDlg& d) {
      d.EchelleEdit->setText("0,4");
      d.EditT->setText("0.04");
      return true;
    };
    f->resize(1100, 750);
    f->show();
    return f;
  }
  // Takes picture coordinates and turns them into view coordinates with pasZoom: at a factor of
  // 0.5 the dot at (160, 460) is clicked at (80, 230). The repaint is immediate, so the factor is
  // read after the view has been drawn.
  void clique(TChronoForm& f, double px, double py) {
    f.vue()->repaint();
    const double z = f.coeur().Affichage().pasZoom;
    QTest::mouseClick(f.vue(), Qt::LeftButton, {}, QPoint(int(std::lround(px * z)), int(std::lround(py * z))));
  }
  // Returns null when the picture does not load, hence the QVERIFY(f) that opens the tests using
  // it. The marks go in before EchelleBtnClick(), which works the scale out from them.
  std::unique_ptr<TChronoForm> prete() {
    auto f = fenetre();
    if (!f->Charge(dessine())) return nullptr;
    f->coeur().FixeRepere(TmodeChrono::bsOrigine, 100, 500);
    f->coeur().FixeRepere(TmodeChrono::bsEchelle1, 700, 100);
    f->coeur().FixeRepere(TmodeChrono::bsEchelle2, 700, 500);
    f->EchelleBtnClick();
    return f;
  }

private slots:
  void init() {
    DemarreCoeur();
    // The tests compare grid texts such as "0.04", so the separator is fixed here instead of being
    // left to the machine's settings.
    separateurDecimal = '.';
    FichierIniUtilisateur = dossier_.filePath("Korvanel.ini").toStdString();
  }
  void cleanup() { RazCoeur(); }

  void pointageEtTransfert() {
    auto f = prete();
    QVERIFY(f);
    // The two scale marks are 500 - 100 = 400 pixels apart and the dialog gives 0.4 for that
    // length: 0.4 / 400 = 0.001 a pixel.
    QCOMPARE(f->coeur().Echelle(), 0.001);
    QVERIFY(f->MesureBtn->isEnabled());
    f->MesureBtn->click();
    for (int k = 0; k < 6; ++k) clique(*f, 100 + 60 * k, 500 - 40 * k);
    QCOMPARE(f->coeur().NbrePoints(), 6);
    QCOMPARE(f->grille()->horizontalHeaderItem(0)->text(), QString("t(s)"));
    // Within one picture pixel (1 mm), or one display pixel when the
    // picture is shown smaller.
    const double pixel = 0.001 * std::max(1.0, 1 / f->coeur().Affichage().pasZoom);
    for (int k = 0; k < 6; ++k) {
      // Exposures are 0.04 s apart, so row 3 reads "0.12". The distances count from the origin
      // mark at (100, 500): row 3 is 180 pixels right and 120 up, that is 0.18 and 0.12.
      QCOMPARE(f->grille()->item(k, 0)->text(), QString::number(0.04 * k, 'f', 2));
      QVERIFY(std::abs(StrToReel(f->grille()->item(k, 1)->text().toStdString()) - 0.06 * k) <= pixel);
      QVERIFY(std::abs(StrToReel(f->grille()->item(k, 2)->text().toStdString()) - 0.04 * k) <= pixel);
    }
    // Undo then point the last dot again.
    f->UndoBtn->click();
    QCOMPARE(f->coeur().NbrePoints(), 5);
    QCOMPARE(f->grille()->rowCount(), 5);
    // (400, 300) is the centre of the sixth dot, the one just undone, so the transfer below again
    // has six points.
    clique(*f, 400, 300);
    QVERIFY(f->KorvanelBtn->isEnabled());

    const QString py = dossier_.filePath("chrono.py");
    QVERIFY(f->ExportePython(py));
    QVERIFY(QFile::exists(py));
    bool nouveau = false;
    f->apresTransfert = [&](bool n) { nouveau = n; };
    QVERIFY(f->KorvanelBtnClick());
    QVERIFY(nouveau);
    QVERIFY(!f->isVisible());
    QCOMPARE(int(ModeAcquisition), 8);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 6);
    const int t = IndexNom("t");
    // An unknown name gives GrandeurInconnue, which must be ruled out before t serves as an index.
    QVERIFY(t != GrandeurInconnue);
    // Points count from 0, so index 5 is the sixth dot: 5 x 0.04 = 0.2 s.
    QCOMPARE(pages[1]->ValeurVar[static_cast<std::size_t>(t)][5], 0.2);
  }

  void zoneTropEtroite() {
    auto f = prete();
    QVERIFY(f);
    f->MesureBtn->click();
    for (int k = 0; k < 3; ++k) clique(*f, 100 + 11 * k, 500);  // 22 pixels: under 800 / 32
    f->coeur().AvecT = false;
    // Emptied so that the message found below can only come from this transfer.
    journalHooks().entrees.clear();
    QVERIFY(!f->KorvanelBtnClick());
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string("Mesures sur zone trop étroite !"));
    // A refused transfer creates no page and keeps the three points, so the user can go on
    // pointing.
    QCOMPARE(NbrePages, 0);
    QCOMPARE(f->coeur().NbrePoints(), 3);
  }

  void reperesConfondus() {
    auto f = prete();
    QVERIFY(f);
    // Both scale marks now lie on (700, 100). No scale can be drawn from a zero length, so the
    // message appears and the 0.001 set by prete() stays.
    f->coeur().FixeRepere(TmodeChrono::bsEchelle2, 700, 100);
    journalHooks().entrees.clear();
    f->EchelleBtnClick();
    QVERIFY(journalHooks().dernier(TJournalHooks::Genre::erreur).find("confondues") != std::string::npos);
    QCOMPARE(f->coeur().Echelle(), 0.001);
  }

  void glisserUnRepere() {
    auto f = prete();
    QVERIFY(f);
    const double z = f->coeur().Affichage().pasZoom;
    const QPoint depart(int(std::lround(100 * z)), int(std::lround(500 * z)));
    const QPoint arrivee(int(std::lround(200 * z)), int(std::lround(450 * z)));
    // The press lands on the origin mark and takes hold of it; the release lets it go at its own
    // position, without a move event in between.
    QTest::mousePress(f->vue(), Qt::LeftButton, {}, depart);
    QCOMPARE(f->coeur().BorneSelect, TmodeChrono::bsOrigine);
    QTest::mouseRelease(f->vue(), Qt::LeftButton, {}, arrivee);
    QCOMPARE(f->coeur().BorneSelect, TmodeChrono::bsNone);
    // One picture pixel of slack absorbs the rounding of the pointer to whole display pixels.
    QVERIFY(std::abs(f->coeur().Repere(TmodeChrono::bsOrigine).x - 200) <= 1);
  }

  // The magnifier (k = 2 by default) follows the pointer while pointing; a
  // click on it acts at the picture point under its crosshair.
  void loupe() {
    auto f = prete();
    QVERIFY(f);
    f->MesureBtn->click();
    QCOMPARE(f->curseur(), -1);
    const double z = f->coeur().Affichage().pasZoom;
    const QPoint p(int(std::lround(300 * z)), int(std::lround(320 * z)));
    QTest::mouseMove(f->vue(), p);
    TLoupeForm* l = LoupeProgramme();
    QVERIFY(l->isVisible());
    QCOMPARE(l->destinataire(), static_cast<QWidget*>(f->vue()));
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(l->width() / 2, l->height() / 2));
    QCOMPARE(f->coeur().NbrePoints(), 1);
    const TpixelImage q = f->coeur().Points().Point(0);
    // One picture pixel of slack, plus one display pixel, which is worth 1 / z picture pixels.
    QVERIFY(std::abs(q.x - 300) <= 1 + 1 / z && std::abs(q.y - 320) <= 1 + 1 / z);
    f->MesureBtn->click();  // pointing stops: the default cursor hides it
    QVERIFY(!l->isVisible());
  }

  // The open dialog starts on the filter stored in the settings, and the
  // one chosen is stored when the window closes.
  void filtreDuDialogueOuvrir() {
    {
      TiniMemoire ini;
      ini.WriteInteger("Chronophoto", "Filtre", 1);
      // The settings have to be on disk before the window that reads them is made.
      QVERIFY(ini.Ecrit(FichierIniUtilisateur));
    }
    const QString image = dessine();
    int montre = -1;
    QStringList filtres;
    auto choix = [&](int rendu) {
      // rendu is copied because it is a parameter of choix, gone by the time the hook runs; the
      // other variables outlive the windows. index works both ways: the filter proposed comes in,
      // the one chosen goes out.
      return [&, rendu](const QString& f, int& index) {
        filtres = f.split(";;");
        montre = index;
        index = rendu;
        return image;
      };
    };
    {
      auto f = fenetre();
      f->choixImage = choix(0);
      f->FileBtn->click();
      QCOMPARE(montre, 1);
      QCOMPARE(filtres.value(1), QString("Toutes les images (*)"));
      QVERIFY(f->windowTitle().endsWith("[chrono.png]"));
      // Closing writes the filter, so it must come before the settings are read back below.
      f->close();
    }
    TiniMemoire ini;
    ini.Charge(FichierIniUtilisateur);
    QCOMPARE(ini.ReadInteger("Chronophoto", "Filtre", -1), 0LL);
    auto g = fenetre();
    g->choixImage = choix(1);
    g->FileBtn->click();
    // The second window proposes filter 0, the one chosen in the first, and not the 1 stored at
    // the beginning.
    QCOMPARE(montre, 0);
  }

  void dialogueEchelle() {
    TEchelleMecaBmpDlg d(nullptr);
    d.show();
    TmodeleChrono m;
    m.Longueur = 0.123456;
    d.Montre(m);
    // The length is shown rounded, 0.123456 as 0.12346, so the box holds less precision than the
    // model.
    QCOMPARE(d.EchelleEdit->text(), QString("0.12346"));
    d.ReferenceCB->setChecked(false);
    QVERIFY(d.nomT->isHidden());
    d.ReferenceCB->setChecked(true);
    QVERIFY(!d.nomT->isHidden());
    d.signeYCB->setChecked(true);
    QVERIFY(d.Saisie().axeBas);
  }
};

QTEST_MAIN(TestFenetreChrono)
#include "test_fenetrechrono.moc"
