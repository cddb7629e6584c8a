// The sound window reached from the main window: "Nouveau > Son" shows it
// with its starting caption, and its keys move the mouse pointer; a sound
// opened by File > Open is zoomed down to a short extract, drawn as a line
// through its samples; a text file named .wav is refused as no PCM sound;
// after "Nouveau > Son" the graph window shows nothing of the document before;
// a sound sent as a new document is auto-saved at once.
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "acquisition/ui/fenetreson.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/son.h"
#include "shell/ui/aide_principale.h"

class TestFenetreSonPrincipale : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  // File > Open of nom, the file chosen in the dialog under a filter that
  // shows sounds.
  void ouvreParLeMenu(const QString& nom) {
    plusTard<QFileDialog>([this, nom](QFileDialog* d) {
      for (const QString& f : d->nameFilters())
        if (f.contains("*.wav")) {
          d->selectNameFilter(f);
          break;
        }
      d->setDirectory(dossier_.path());
      QCoreApplication::processEvents();
      auto* champ = d->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(champ);
      champ->setText(nom);
      static_cast<QDialog*>(d)->accept();
    });
    fenetre_->action("FileOpenItem")->trigger();
  }

  TWaveForm* fenetreSon() const { return fenetre_->findChild<TWaveForm*>("WaveForm"); }

private slots:
  void init() {
    DemarreCoeurDeTest(dossier_.path());
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
    journalHooks().entrees.clear();
  }
  void cleanup() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  // "Nouveau > Son": the window first shows its own caption; the arrows move
  // the pointer by a pixel, Page Up and Page Down by ten (sideways with
  // Shift), wherever the focus is; Backspace and Delete do nothing.
  void legendeEtTouches() {
    QAction* son = fenetre_->action("SonItem");
    QVERIFY(son);
    son->trigger();
    TWaveForm* f = fenetreSon();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QString("Lecture de fichier son"));
    QVERIFY(QTest::qWaitForWindowExposed(f));

    struct Cas {
      Qt::Key touche;
      Qt::KeyboardModifiers maj;
      QPoint deplacement;
    };
    const Cas cas[] = {{Qt::Key_Left, Qt::NoModifier, {-1, 0}},      {Qt::Key_Right, Qt::NoModifier, {1, 0}},
                       {Qt::Key_Up, Qt::NoModifier, {0, -1}},        {Qt::Key_Down, Qt::NoModifier, {0, 1}},
                       {Qt::Key_PageUp, Qt::NoModifier, {0, -10}},   {Qt::Key_PageDown, Qt::NoModifier, {0, 10}},
                       {Qt::Key_PageUp, Qt::ShiftModifier, {-10, 0}}, {Qt::Key_PageDown, Qt::ShiftModifier, {10, 0}},
                       {Qt::Key_Backspace, Qt::NoModifier, {0, 0}},  {Qt::Key_Delete, Qt::NoModifier, {0, 0}}};
    auto* ouvrir = f->findChild<QToolButton*>("OpenFileBtn");
    QVERIFY(ouvrir);
    for (QWidget* cible : {static_cast<QWidget*>(f), static_cast<QWidget*>(ouvrir)}) {
      for (const Cas& c : cas) {
        const QPoint depart = f->mapToGlobal(QPoint(200, 200));
        QCursor::setPos(depart);
        QCOMPARE(QCursor::pos(), depart);
        QTest::keyClick(cible, c.touche, c.maj);
        QCOMPARE(QCursor::pos() - depart, c.deplacement);
      }
    }
  }

  // A table drawn in the graph window, then "Nouveau > Son": the graph
  // window keeps none of the table's curves, neither before the sound is
  // sent nor after; the sound's document shows s against t only.
  void nouveauSonSansCourbesPrecedentes() {
    QFile t(chemin("mesures.csv"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("t;x;y\n0;1,5;2\n0,1;2,25;1\n0,2;3;0,5\n0,3;3,5;0\n0,4;3,75;-1\n");
    t.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    QCoreApplication::processEvents();
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QVERIFY(QTest::qWaitForWindowExposed(g));
    g->vue(1).repaint();
    QVERIFY(!g->coeur().G(1).courbes.empty());
    ModifFichier = false;
    fenetre_->action("SonItem")->trigger();
    TWaveForm* f = fenetreSon();
    QVERIFY(f && f->isVisible());
    QCOMPARE(NbrePages, 0);
    QCoreApplication::processEvents();
    g->vue(1).repaint();
    QVERIFY2(g->coeur().G(1).courbes.empty(), "courbes du document précédent");
    QVERIFY(!g->coeur().G(1).grapheOK);
    // Nor does its picture: the empty document leaves the graph blank.
    const QImage image = g->vue(1).grab().toImage();
    int traces = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) traces += image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY2(traces == 0, qPrintable(QString("%1 pixels du graphe précédent").arg(traces)));
    TvecteurSon s;
    s.freqAudio = 8000;
    s.setNbrePoints(800);
    for (int i = 0; i < 800; ++i) s.valeur[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(i / 10.0));
    QVERIFY(s.ecrit(chemin("court.wav").toStdString()));
    QVERIFY(f->OuvreFichier(chemin("court.wav")));
    QCOMPARE(NbrePages, 1);
    QCoreApplication::processEvents();
    g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(QTest::qWaitForWindowExposed(g));
    g->vue(1).repaint();
    QStringList noms;
    for (const auto& c : g->coeur().G(1).courbes)
      if (c->varY) noms << QString::fromStdString(c->varY->nom);
    noms.removeDuplicates();
    QCOMPARE(noms, QStringList{"s"});
  }

  // "Nouveau > Son", then a sound sent: its document is in the auto-save
  // at once, as any new data, and reads back whole.
  void sonEnvoyeSauveAussitot() {
    QFile::remove(QString::fromStdString(nomFichierAutoSauvegarde));
    fenetre_->action("SonItem")->trigger();
    TWaveForm* f = fenetreSon();
    QVERIFY(f);
    TvecteurSon s;
    s.freqAudio = 8000;
    s.setNbrePoints(800);
    for (int i = 0; i < 800; ++i) s.valeur[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(i / 10.0));
    QVERIFY(s.ecrit(chemin("envoi.wav").toStdString()));
    QVERIFY(f->OuvreFichier(chemin("envoi.wav")));
    QCOMPARE(NbrePages, 1);
    const int points = pages[1]->nmes();
    QVERIFY(QFile::exists(QString::fromStdString(nomFichierAutoSauvegarde)));
    ModifFichier = false;
    fenetre_->action("RecupItem")->trigger();
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), points);
  }

  // A sound of 100,000 samples narrowed with "Zoom +" to 513 samples on a
  // plot more than twice as wide: the blue line through the samples (a sine
  // of eight samples a period) crosses many rows in each column; dots
  // would leave one pixel per column.
  void extraitZoomeEnLigne() {
    TvecteurSon s;
    s.freqAudio = 44100;
    s.setNbrePoints(100000);
    for (int i = 0; i < 100000; ++i)
      s.valeur[static_cast<std::size_t>(i)] = static_cast<float>(0.8 * std::sin(2 * M_PI * i / 8));
    QVERIFY(s.ecrit(chemin("sinus.wav").toStdString()));
    ouvreParLeMenu("sinus.wav");
    TWaveForm* f = fenetreSon();
    QVERIFY(f && f->isVisible());
    QVERIFY(f->windowTitle().contains("sinus.wav"));
    // Opened maximised on the test's small screen: made wide.
    f->showNormal();
    f->resize(1400, 600);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCoreApplication::processEvents();
    auto* zoomPlus = f->findChild<QToolButton*>("ZoomMoinsBtn");
    for (int k = 0; k < 12; ++k) zoomPlus->click();
    QCOMPARE(f->selection().fin() - f->selection().debut(), 512);
    QWidget* zoom = f->findChild<QWidget*>("PaintBoxZoom");
    QVERIFY(zoom->width() > 2 * 513);
    const QImage im = zoom->grab().toImage();
    int colonnes = 0, traversees = 0;
    for (int x = 10; x < im.width() - 10; ++x) {
      int haut = -1, bas = -1;
      for (int y = 3; y < im.height() - 3; ++y) {
        const QColor c = im.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 100 && c.green() < 100) {
          if (haut < 0) haut = y;
          bas = y;
        }
      }
      ++colonnes;
      if (bas - haut > 4) ++traversees;
    }
    QVERIFY2(traversees > 0.9 * colonnes,
             qPrintable(QString("%1 colonnes traversées sur %2").arg(traversees).arg(colonnes)));
  }

  // File > Open of an AAC sound in an .m4a file (as the sound window's own
  // Open reads it): a short sound goes to the document at once; no window
  // is minimised.
  void m4aParFichierOuvrir() {
    const std::string commande = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=0.5 "
                                 "-c:a aac '" + chemin("note.m4a").toStdString() + "'";
    if (std::system(commande.c_str()) != 0) QSKIP("ffmpeg absent");
    ouvreParLeMenu("note.m4a");
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)), QString());
    QCOMPARE(NbrePages, 1);
    QCOMPARE(int(ModeAcquisition), int(acqSon));
    QVERIFY(pages[1]->nmes() > 20000);
    QVERIFY(!fenetre_->isMinimized());
  }

  // A text file named .wav: the message says it holds no PCM sound, the
  // window shows nothing and the document stays empty.
  void texteNommeWav() {
    QFile t(chemin("mesures.wav"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("t;y\n0;1,5\n0,1;2,25\n0,2;3\n0,3;3,5\n0,4;3,75\n");
    t.close();
    ouvreParLeMenu("mesures.wav");
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString("Format de fichier attendu : PCM"));
    QCOMPARE(NbrePages, 0);
    TWaveForm* f = fenetreSon();
    if (f) QVERIFY(f->nomAffiche().isEmpty());
  }
};

QTEST_MAIN(TestFenetreSonPrincipale)
#include "test_fenetreson.moc"
