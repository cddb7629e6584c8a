// Pointing in the video window itself: a clip opened, points clicked on the
// frame with the mouse, the frame stepping after each click, the transfer
// making a document and hiding the window; the keys (pointer nudged, Enter
// and Space recording the point under it, the window's "1/N" step); the
// panel's settings (colours, points a frame, what is drawn, uncertainty)
// kept from one window to the next; quick pointing (the pointer put on
// the target and clicked at once); tracking targets of every size, tracked
// measures of one frame out of the window's N, and the time step of a
// chronophotograph of one frame out of N.
//
// The pointer itself cannot be moved on the offscreen platform: the keys
// are checked through the panel's pointer entries (positionSouris,
// deplaceSouris), which QCursor serves in the program.
#include <QTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/aide_clips.h"
#include "video/ui/fenetrechronovideo.h"
#include "video/ui/calquepointage.h"
#include "video/ui/fenetreloupe.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"

namespace {
QCheckBox* etiquette(TpanneauPointage* p) {
  for (QCheckBox* c : p->findChildren<QCheckBox*>())
    if (c->text() == QStringLiteral("étiquette")) return c;
  return nullptr;
}
QCheckBox* caseNommee(TpanneauPointage* p, const QString& texte) {
  for (QCheckBox* c : p->findChildren<QCheckBox*>())
    if (c->text() == texte) return c;
  return nullptr;
}
QSpinBox* incertitude(TpanneauPointage* p) {
  for (QSpinBox* s : p->findChildren<QSpinBox*>())
    if (s->toolTip().startsWith(QStringLiteral("Incertitude"))) return s;
  return nullptr;
}
QSpinBox* uneImageSurN(TpanneauPointage* p) {
  for (QSpinBox* s : p->findChildren<QSpinBox*>())
    if (s->toolTip() == QStringLiteral("Chronophoto avec une image sur N")) return s;
  return nullptr;
}
}  // namespace

class TestPointageFenetre : public QObject {
  Q_OBJECT
  // The window shown with the clip open and its pointing ready; null (the
  // test failed) otherwise.
  static TpanneauPointage* ouvre(TffmpegForm& f, const std::filesystem::path& clip) {
    f.resize(1000, 700);
    f.show();
    TpanneauPointage* p = PanneauPointage(&f);
    [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      QVERIFY(p);
      QVERIFY(f.OuvreFichier(QString::fromStdString(clip.string())));
      QTRY_VERIFY(p->session().ouverte());
    }();
    return QTest::currentTestFailed() ? nullptr : p;
  }
  // The test clip in a folder of its own; empty without ffmpeg.
  static std::filesystem::path mire(const char* dossier) {
    const auto clip = aideclips::DossierEssais(dossier) / "mire.mp4";
    return aideclips::Fabrique(aideclips::mireClip, "-c:v libx264 -pix_fmt yuv420p " + aideclips::Cite(clip))
               ? clip
               : std::filesystem::path();
  }

  // A red square of 10 pixels moving on white (100 pixels/s to the right,
  // 20 downward), 2 s at 25 frames/s, without loss; empty without ffmpeg.
  static std::filesystem::path carre(const char* dossier) {
    const auto clip = aideclips::DossierEssais(dossier) / "carre.mp4";
    const std::string graphe =
        "\"color=c=white:s=320x240:r=25:d=2,format=rgb24[f];color=c=red:s=10x10:r=25,format=rgb24[c];"
        "[f][c]overlay=x='10+t*100':y='100+20*t':format=rgb:shortest=1\"";
    return aideclips::Fabrique(graphe, "-c:v libx264 -pix_fmt yuv420p -qp 0 " + aideclips::Cite(clip))
               ? clip
               : std::filesystem::path();
  }
  // A square of side cote moving 100 pixels/s to the right from x = 20 at
  // y = 100, 1 s at images frames/s, white on black or black on white,
  // without loss; empty without ffmpeg.
  static std::filesystem::path carreUni(const std::filesystem::path& dossier, int cote, bool fondClair, int images) {
    const std::string c = std::to_string(cote), r = std::to_string(images);
    const auto clip = dossier / ("carre" + c + (fondClair ? "clair" : "sombre") + r + ".mp4");
    const std::string fond = fondClair ? "white" : "black", cible = fondClair ? "black" : "white";
    const std::string graphe = "\"color=c=" + fond + ":s=320x240:r=" + r + ":d=1,format=rgb24[f];color=c=" + cible +
                               ":s=" + c + "x" + c + ":r=" + r +
                               ",format=rgb24[c];[f][c]overlay=x='20+t*100':y=100:format=rgb:shortest=1\"";
    return aideclips::Fabrique(graphe, "-c:v libx264 -pix_fmt yuv420p -qp 0 " + aideclips::Cite(clip))
               ? clip
               : std::filesystem::path();
  }
  static void cliqueImage(TffmpegForm& f, QPointF pointImage) {
    const QPoint ecran = f.imageVersEcran().map(pointImage).toPoint();
    QTest::mouseMove(f.zoneImage(), ecran);
    QTest::mouseClick(f.zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
  }

private slots:
  void init() {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  void cleanup() { RazCoeur(); }

  // The window's hints as the program words them (opening, the
  // selection's ends, points per frame, the table's splitter), and the
  // overlay's pen as wide as the screen asks (its width div 1024, plus 1).
  void textesEtCrayon() {
    TffmpegForm f;
    f.resize(1000, 700);
    f.show();
    TpanneauPointage* p = PanneauPointage(&f);
    QVERIFY(p);
    QStringList bulles;
    for (QToolButton* b : f.findChildren<QToolButton*>()) bulles << b->toolTip();
    for (const char* t : {"Ouverture d'un fichier video", "Début de la chronophotographie",
                          "Fin de la chronophotographie"})
      QVERIFY2(bulles.contains(QString::fromUtf8(t)), t);
    QStringList nombre;
    for (QWidget* w : p->findChildren<QWidget*>())
      if (w->toolTip() == QStringLiteral("nombre de points à enregistrer par image")) nombre << w->metaObject()->className();
    QVERIFY2(nombre.contains("QSpinBox") && nombre.contains("QLabel"), qPrintable(nombre.join(',')));
    auto* separateur = p->findChild<QSplitter*>(QStringLiteral("GridSplitter"));
    QVERIFY(separateur && separateur->indexOf(p->grille()) == 1);
    QCOMPARE(separateur->handle(1)->toolTip(), QStringLiteral("Déplacer pour changer la taille du tableau"));
    const QScreen* ecran = QGuiApplication::primaryScreen();
    QVERIFY(ecran);
    QCOMPARE(p->calque()->largeurCrayon, ecran->geometry().width() / 1024 + 1);
  }

  // The next clip starts from the default scale: its bar at the default
  // place measures "1", not the last clip's length.
  void echelleDuClipSuivant() {
    const auto clip = mire("echellesuivante");
    if (clip.empty()) QSKIP("ffmpeg absent");
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    QLineEdit* echelle = nullptr;
    for (QLineEdit* e : p->findChildren<QLineEdit*>())
      if (e->toolTip() == QStringLiteral("Longueur en mètre de l'échelle")) echelle = e;
    QVERIFY(echelle);
    echelle->setFocus();
    echelle->selectAll();
    QTest::keyClicks(echelle, QStringLiteral("0,40"));
    QTest::keyClick(echelle, Qt::Key_Return);
    QCOMPARE(p->session().LongueurEchelle, 0.4);
    for (int fois = 0; fois < 2; ++fois) {
      QVERIFY(f.OuvreFichier(QString::fromStdString(clip.string())));
      QTRY_VERIFY(p->session().ouverte());
      QCOMPARE(p->session().LongueurEchelle, 1.0);
      QCOMPARE(echelle->text(), QStringLiteral("1"));
    }
    std::filesystem::remove_all(clip.parent_path());
  }

  void pointerTroisImagesPuisTransferer() {
    const auto clip = mire("pointagefenetre");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    QCOMPARE(p->session().largeur(), 320);
    bool nouveau = false;
    surTransfertVideo = [&](bool n) { nouveau = n; };
    p->mesureBtn()->click();
    QCOMPARE(f.modeSouris(), bsMesure);
    // Measuring shows the magnifier under the pointer (factor above 1), and
    // hides it off the frame.
    f.reglageLoupe()->setValue(2);
    QTest::mouseMove(f.zoneImage(), f.imageVersEcran().map(QPointF(100, 100)).toPoint());
    QTRY_VERIFY(LoupeProgramme()->isVisible());
    const QPointF dehors = f.imageVersEcran().map(QPointF(330, 100));
    QMouseEvent sortie(QEvent::MouseMove, dehors, f.zoneImage()->mapToGlobal(dehors), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(f.zoneImage(), &sortie);
    QVERIFY(!LoupeProgramme()->isVisible());
    f.reglageLoupe()->setValue(1);
    for (int k = 0; k < 4; ++k) {
      const QPoint ecran = f.imageVersEcran().map(QPointF(170 + 10 * k, 110)).toPoint();
      QTest::mouseMove(f.zoneImage(), ecran);
      QTest::mouseClick(f.zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
      QTRY_COMPARE(f.indexCourant(), k + 1);
    }
    QCOMPARE(p->session().Nmes, 4);
    QCOMPARE(p->grille()->item(0, 0)->text(), QStringLiteral("0,000").replace(',', QChar(separateurDecimal)));
    QVERIFY(p->korvanelBtn()->isEnabled());
    p->korvanelBtn()->click();
    QVERIFY(nouveau);
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 4);
    QVERIFY(!f.isVisible());
    // The pointing is over: "Chrono" is offered again.
    QVERIFY(!p->mesureBtn()->isChecked());
    QVERIFY(p->chronoBtn()->isEnabled());
    surTransfertVideo = nullptr;
    std::filesystem::remove_all(dossier);
  }

  // "Quitter" with measures not handed to the document asks first: "Non"
  // keeps the window and its measures; "Oui" closes it. Without measures,
  // or once they were handed on ("Traiter"), it closes without a word.
  void quitterDemandeAvantDePerdreLesMesures() {
    const auto clip = mire("pointagequitter");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    QToolButton* quitter = nullptr;
    for (QToolButton* b : f.findChildren<QToolButton*>())
      if (b->text() == QStringLiteral("&Quitter")) quitter = b;
    QVERIFY(quitter);
    const auto questions = [] { return journalHooks().compte(TJournalHooks::Genre::confirmation); };
    const auto pointe = [&](int n) {
      p->mesureBtn()->click();
      const int debut = f.indexCourant();
      for (int k = 0; k < n; ++k) {
        cliqueImage(f, QPointF(170 + 5 * k, 110));
        QTRY_COMPARE(f.indexCourant(), debut + k + 1);
      }
      p->mesureBtn()->click();
    };
    // Nothing measured: no question.
    quitter->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(questions(), std::size_t{0});
    f.show();
    pointe(20);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(p->session().Nmes, 20);
    journalHooks().reponseConfirmation = false;
    quitter->click();
    QCOMPARE(questions(), std::size_t{1});
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::confirmation)),
             QStringLiteral("Les mesures n'ont pas été transférées (Traiter). Quitter en les abandonnant ?"));
    QVERIFY(f.isVisible());
    QCOMPARE(p->session().Nmes, 20);
    QCOMPARE(p->grille()->item(19, 0)->text().isEmpty(), false);
    journalHooks().reponseConfirmation = true;
    quitter->click();
    QCOMPARE(questions(), std::size_t{2});
    QVERIFY(!f.isVisible());
    // Handed to the document: nothing is lost.
    f.show();
    QVERIFY(f.OuvreFichier(QString::fromStdString(clip.string())));
    QTRY_VERIFY(p->session().ouverte() && p->session().Nmes == 0);
    pointe(5);
    if (QTest::currentTestFailed()) return;
    surTransfertVideo = [](bool) {};
    p->korvanelBtn()->click();
    surTransfertVideo = nullptr;
    QVERIFY(!f.isVisible());
    f.show();
    quitter->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(questions(), std::size_t{2});
    std::filesystem::remove_all(dossier);
  }

  // Quick pointing, as a touch board does it: the pointer put on the square
  // and clicked at once, frame after frame, with the default "Loupe x 1"
  // and with a factor of 3. While pointing, the magnifier lies under the
  // pointer: a click made at once after the move reaches it where it was
  // before it followed the pointer (the window system had not moved it
  // yet), with the pointer's true place on the screen. Each click is one
  // row, of the frame shown when it was made, at the place clicked; the
  // magnifier shows that frame.
  void pointageRapide() {
    const auto clip = carre("pointagerapide");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    for (const int facteur : {1, 3}) {
      TffmpegForm f;
      TpanneauPointage* p = ouvre(f, clip);
      if (!p) return;
      f.reglageLoupe()->setValue(facteur);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), bsMesure);
      TLoupeForm* loupe = LoupeProgramme();
      constexpr int n = 15;
      for (int k = 0; k < n; ++k) {
        const QString quand = QString("loupe x %1, image %2").arg(facteur).arg(k);
        QCOMPARE(f.indexCourant(), k);
        // The square's centre on frame k: (10 + 4k + 5, 100 + 0.8k + 5).
        const QPointF cible(15 + 4 * k, 105 + std::floor(0.8 * k));
        const QPoint local = f.imageVersEcran().map(cible).toPoint();
        const QPoint ecran = f.zoneImage()->mapToGlobal(local);
        const bool loupeAvant = loupe->isVisible();
        const QRect placeAvant = loupe->geometry();
        QTest::mouseMove(f.zoneImage(), local);
        QVERIFY2(loupe->isVisible(), qPrintable(quand));
        if (loupeAvant && placeAvant.contains(ecran) && placeAvant.topLeft() != loupe->geometry().topLeft()) {
          // Pressed and released at once on the magnifier at its former place.
          const QPointF dansLoupe = QPointF(ecran - placeAvant.topLeft());
          for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, dansLoupe, QPointF(ecran), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(loupe, &e);
          }
        } else {
          QTest::mouseClick(f.zoneImage(), Qt::LeftButton, Qt::NoModifier, local);
        }
        QVERIFY2(p->session().Nmes == k + 1, qPrintable(quand + QString(" : %1 lignes").arg(p->session().Nmes)));
        QCOMPARE(f.indexCourant(), k + 1);
        const TpointImage q = p->session().mesures().point(1, k);
        QVERIFY2(std::abs(q.x - cible.x()) < 1 && std::abs(q.y - cible.y()) < 1,
                 qPrintable(quand + QString(" : (%1, %2)").arg(q.x).arg(q.y)));
        QVERIFY2(std::abs(p->session().mesures().temps(k) - 0.04 * k) < 1e-9, qPrintable(quand));
        // The magnifier shows the frame now shown, as drawn anew there.
        const QImage montre = loupe->contenu();
        f.montreLoupe(true, f.imageVersEcran().inverted().map(QPointF(local)), true);
        QVERIFY2(loupe->contenu() == montre, qPrintable(quand + " : la loupe montre l'image précédente"));
      }
      p->mesureBtn()->click();
      loupe->cache();
    }
    std::filesystem::remove_all(dossier);
  }

  // With the default "Loupe x 1" the pointer is blank over the frame while a
  // target is chosen: the magnifier's crosshair shows where it is. While a
  // moving origin is expected the magnifier marks the axes.
  void loupeAuFacteurUn() {
    const auto clip = mire("pointageloupe");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    QCOMPARE(f.reglageLoupe()->value(), 1);
    const int h = f.zoneImage()->screen()->geometry().height() / 10 / 2;
    // A new place each time: a move to where the pointer already is does
    // not reach the window.
    double x = 113;
    struct Cas {
      const char* caseCochee;
      TstyleDrag mode;
      bool fleches;
    };
    for (const Cas c : {Cas{"Mesures auto", bsChronoInit, false}, Cas{"Origine mobile", bsMesure, true}}) {
      QCheckBox* b = caseNommee(p, QString::fromUtf8(c.caseCochee));
      QVERIFY(b);
      b->setChecked(true);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), c.mode);
      x += 17;
      QTest::mouseMove(f.zoneImage(), f.imageVersEcran().map(QPointF(x, 107)).toPoint());
      QTRY_VERIFY(LoupeProgramme()->isVisible());
      QCOMPARE(LoupeProgramme()->size(), QSize(2 * h + 1, 2 * h + 1));
      QVERIFY(LoupeProgramme()->geometrie().carree);
      QCOMPARE(LoupeProgramme()->geometrie().flechesAxes, c.fleches);
      p->mesureBtn()->click();
      QVERIFY(!LoupeProgramme()->isVisible());
      b->setChecked(false);
    }
    std::filesystem::remove_all(dossier);
  }

  // Stop and Rewind of the window end a tracking run started by "Mesures
  // auto": the timer stops, the frames tracked stay with their times, the
  // run does not go on from the frame shown; nor does a later click add a
  // point.
  void stopEtRembobinageArretentLeSuivi() {
    const auto clip = carre("pointagestop");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    QCheckBox* auto_ = caseNommee(p, QStringLiteral("Mesures auto"));
    QVERIFY(auto_);
    auto_->setChecked(true);
    for (QToolButton* bouton : {f.boutonStop(), f.boutonRembobine()}) {
      f.allerImage(0);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), bsChronoInit);
      // The prompt shows over the picture, and goes with the click.
      auto* cible = f.zoneImage()->findChild<QLabel*>("CibleLabel");
      QVERIFY(cible && cible->isVisible());
      QCOMPARE(cible->text().trimmed(), QStringLiteral("Cliquer sur la cible à suivre"));
      QVERIFY(f.zoneImage()->rect().contains(cible->geometry().topLeft()));
      cliqueImage(f, QPointF(15, 105));
      QCOMPARE(f.modeSouris(), bsChrono);
      QVERIFY(!cible->isVisible());
      QTRY_VERIFY_WITH_TIMEOUT(f.indexCourant() >= 6, 10000);
      bouton->click();
      QCOMPARE(f.modeSouris(), bsNone);
      QVERIFY(!p->timerChrono()->isActive());
      QVERIFY(!p->mesureBtn()->isChecked());
      QCOMPARE(f.indexCourant(), 0);
      const int n = p->session().Nmes;
      QVERIFY(n >= 6);
      QTest::qWait(300);
      QCOMPARE(p->session().Nmes, n);
      QCOMPARE(f.indexCourant(), 0);
      for (int i = 1; i < n; ++i)
        QVERIFY2(p->session().mesures().temps(i) > p->session().mesures().temps(i - 1), qPrintable(QString::number(i)));
      cliqueImage(f, QPointF(40, 110));
      QCOMPARE(p->session().Nmes, n);
    }
    std::filesystem::remove_all(dossier);
  }

  // Stop and Rewind end the pointing by hand: a click afterwards adds no
  // point at the frame shown.
  void stopEtRembobinageArretentLePointage() {
    const auto clip = mire("pointagestopmain");
    if (clip.empty()) QSKIP("ffmpeg absent");
    const auto dossier = clip.parent_path();
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    for (QToolButton* bouton : {f.boutonStop(), f.boutonRembobine()}) {
      f.allerImage(0);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), bsMesure);
      cliqueImage(f, QPointF(150, 100));
      QTRY_COMPARE(f.indexCourant(), 1);
      cliqueImage(f, QPointF(160, 100));
      QTRY_COMPARE(f.indexCourant(), 2);
      bouton->click();
      QCOMPARE(f.modeSouris(), bsNone);
      QVERIFY(!p->mesureBtn()->isChecked());
      QCOMPARE(f.indexCourant(), 0);
      cliqueImage(f, QPointF(170, 100));
      QCOMPARE(p->session().Nmes, 2);
      QCOMPARE(f.indexCourant(), 0);
    }
    std::filesystem::remove_all(dossier);
  }

  // Tracking through the window ("Mesures auto"): the tracked point stays
  // on the target's centre, for targets from 5 pixels to a third of the
  // frame's height, light on dark and dark on light.
  void suiviDeCiblesDeToutesTailles() {
    const auto dossier = aideclips::DossierEssais("suivitailles");
    struct Cas {
      int cote;
      bool fondClair;
    };
    const Cas cas[] = {{5, false}, {5, true}, {16, true}, {30, false}, {30, true}, {80, false}, {80, true}};
    for (const Cas& c : cas) {
      const QString nomCas = QString("%1 px sur fond %2").arg(c.cote).arg(c.fondClair ? "clair" : "sombre");
      const auto clip = carreUni(dossier, c.cote, c.fondClair, 25);
      if (clip.empty()) QSKIP("ffmpeg absent");
      TffmpegForm f;
      TpanneauPointage* p = ouvre(f, clip);
      if (!p) return;
      caseNommee(p, QStringLiteral("Mesures auto"))->setChecked(true);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), bsChronoInit);
      cliqueImage(f, QPointF(20 + c.cote / 2.0, 100 + c.cote / 2.0));
      QCOMPARE(f.modeSouris(), bsChrono);
      QTRY_VERIFY_WITH_TIMEOUT(f.modeSouris() == bsNone, 60000);
      const TsessionPointage& s = p->session();
      QVERIFY2(s.Nmes == f.source()->nombreImages(), qPrintable(nomCas + QString(" : %1 images").arg(s.Nmes)));
      for (int k = 1; k < s.Nmes; ++k) {
        const TpointImage q = s.mesures().point(1, k);
        const double cx = 20 + 4 * k + c.cote / 2.0, cy = 100 + c.cote / 2.0;
        QVERIFY2(std::abs(q.x - cx) <= 1 && std::abs(q.y - cy) <= 1,
                 qPrintable(nomCas + QString(", image %1 : (%2, %3) au lieu de (%4, %5)")
                                         .arg(k).arg(q.x).arg(q.y).arg(cx).arg(cy)));
      }
    }
    std::filesystem::remove_all(dossier);
  }

  // "Mesures auto" with the window's "1/N": one frame out of N is tracked
  // and recorded, as hand pointing does, for targets on a rail or under a
  // still object of their colour, in clips encoded with and without loss.
  void mesuresAutoUneImageSurN() {
    const auto dossier = aideclips::DossierEssais("suivinimages");
    using V = aideclips::TsceneSuivi::Voisin;
    struct Cas {
      int n;
      aideclips::TsceneSuivi scene;
      const char* qualite;
    };
    // Frames 0 to 12: with N = 1, 2 and 3 the run ends on the last.
    const Cas cas[] = {
        {1, {.taille = 30, .voisin = V::rail, .vx = 3, .vy = 0, .images = 13}, "-qp 0"},
        {2, {.disque = true, .taille = 24, .claire = false, .voisin = V::rail, .vx = 3, .vy = 0, .images = 13},
         "-crf 23"},
        {3, {.taille = 12, .voisin = V::objet, .bruit = 10, .vx = 3, .vy = 0, .images = 13}, "-crf 28"}};
    for (const Cas& c : cas) {
      const aideclips::TsceneSuivi& scene = c.scene;
      const auto clip = dossier / ("scene" + std::to_string(c.n) + ".mp4");
      if (!aideclips::EncodeScene(scene, c.qualite, clip)) QSKIP("ffmpeg absent");
      TffmpegForm f;
      TpanneauPointage* p = ouvre(f, clip);
      if (!p) return;
      f.reglageNImages()->setValue(c.n);
      caseNommee(p, QStringLiteral("Mesures auto"))->setChecked(true);
      p->mesureBtn()->click();
      QCOMPARE(f.modeSouris(), bsChronoInit);
      const TpointImage clic = scene.centre(0);
      cliqueImage(f, QPointF(clic.x, clic.y));
      QCOMPARE(f.modeSouris(), bsChrono);
      QTRY_VERIFY_WITH_TIMEOUT(f.modeSouris() == bsNone, 60000);
      const TsessionPointage& s = p->session();
      const QString nomCas = QString("N = %1").arg(c.n);
      QVERIFY2(s.Nmes == 12 / c.n + 1, qPrintable(nomCas + QString(" : %1 lignes").arg(s.Nmes)));
      for (int i = 1; i < s.Nmes; ++i) {
        QVERIFY2(std::abs(s.mesures().temps(i) - s.mesures().temps(i - 1) - c.n * 0.04) < 1e-9,
                 qPrintable(nomCas + QString(", ligne %1").arg(i)));
        const TpointImage q = s.mesures().point(1, i), attendu = scene.centre(i * c.n);
        QVERIFY2(std::abs(q.x - attendu.x) <= 1 && std::abs(q.y - attendu.y) <= 1,
                 qPrintable(nomCas + QString(", ligne %1 : (%2, %3) au lieu de (%4, %5)")
                                         .arg(i).arg(q.x).arg(q.y).arg(attendu.x).arg(attendu.y)));
      }
    }
    std::filesystem::remove_all(dossier);
  }

  // A chronophotograph of one frame out of N: its time step, on the button
  // and on the picture, is N frames, as the rows of the run are apart.
  void pasDeLaChronophotographieUneImageSurN() {
    const auto dossier = aideclips::DossierEssais("chronopas");
    struct Cas {
      int images, n;
      const char* pas;
    };
    const Cas cas[] = {{25, 3, "δt=0,120s"}, {25, 4, "δt=0,160s"}, {10, 3, "δt=0,300s"}, {25, 1, "δt=0,040s"}};
    for (const Cas& c : cas) {
      const auto clip = carreUni(dossier, 16, false, c.images);
      if (clip.empty()) QSKIP("ffmpeg absent");
      TffmpegForm f;
      TpanneauPointage* p = ouvre(f, clip);
      if (!p) return;
      uneImageSurN(p)->setValue(c.n);
      const QString bmp = QString::fromStdString((dossier / "chrono.bmp").string());
      p->choixFichierChrono = [bmp] { return bmp; };
      p->chronoBtn()->click();
      QCOMPARE(f.modeSouris(), bsChronoInit);
      cliqueImage(f, QPointF(28, 108));
      QTRY_VERIFY_WITH_TIMEOUT(f.modeSouris() == bsNone, 60000);
      TVideoChronoForm* chrono = p->fenetreChrono();
      QVERIFY(chrono);
      const QString attendu = QString::fromUtf8(c.pas).replace(',', QChar(separateurDecimal));
      QCOMPARE(chrono->dtStr, attendu);
      QTRY_COMPARE(chrono->pasBtn()->text(), "Indiquer le pas \"" + attendu + "\"sur l'image");
      const TsessionPointage& s = p->session();
      QVERIFY(s.Nmes >= 3);
      for (int i = 1; i < s.Nmes; ++i)
        QVERIFY2(std::abs(s.mesures().temps(i) - s.mesures().temps(i - 1) - double(c.n) / c.images) < 1e-9,
                 qPrintable(QString("%1 images/s, N = %2, ligne %3").arg(c.images).arg(c.n).arg(i)));
      chrono->close();
    }
    std::filesystem::remove_all(dossier);
  }

  void unSeulReglageUnSurN() {
    TffmpegForm f;
    TpanneauPointage* p = PanneauPointage(&f);
    // The panel has no "1/N" box of its own: the window's sets the step.
    for (const QSpinBox* b : p->findChildren<QSpinBox*>()) QVERIFY(b->toolTip() != QStringLiteral("Prendre une image sur N"));
    f.reglageNImages()->setValue(4);
    QCOMPARE(p->session().NimagesSE, 4);
    // Nor a rolling-shutter box: the window's is the one the measures use.
    for (const QLabel* l : p->findChildren<QLabel*>()) QVERIFY(!l->text().contains(QStringLiteral("obturateur")));
    f.reglageObturateur()->setValue(12);
    QCOMPARE(p->session().rollingShutter, 12.0);
    p->session().ecritReglages();
    QVERIFY(std::abs(p->session().mesures().reglages().rsMillisecondes - 12) < 1e-9);
  }

  void clavier() {
    const auto dossier = aideclips::DossierEssais("pointageclavier");
    const auto clip = dossier / "mire.mp4";
    if (!aideclips::Fabrique(aideclips::mireClip, "-c:v libx264 -pix_fmt yuv420p " + aideclips::Cite(clip)))
      QSKIP("ffmpeg absent");
    TffmpegForm f;
    TpanneauPointage* p = ouvre(f, clip);
    if (!p) return;
    const auto ecran = [&](double x, double y) {
      return f.zoneImage()->mapToGlobal(f.imageVersEcran().map(QPointF(x, y)).toPoint());
    };
    QPoint pointeur = ecran(100, 80);
    QList<QPoint> deplacements;
    p->positionSouris = [&] { return pointeur; };
    p->deplaceSouris = [&](QPoint q) {
      deplacements << q - pointeur;
      pointeur = q;
    };
    // The pointer nudged; the frame stays where it is.
    const struct {
      Qt::Key touche;
      Qt::KeyboardModifiers modifieurs;
      QPoint deplacement;
    } touches[] = {{Qt::Key_Right, Qt::NoModifier, {1, 0}},
                   {Qt::Key_Up, Qt::ShiftModifier, {0, -8}},
                   {Qt::Key_PageDown, Qt::NoModifier, {0, 8}},
                   {Qt::Key_PageUp, Qt::ShiftModifier, {-8, 0}},
                   {Qt::Key_4, Qt::KeypadModifier, {-1, 0}},
                   {Qt::Key_2, Qt::KeypadModifier | Qt::ShiftModifier, {0, 8}}};
    for (const auto& t : touches) {
      deplacements.clear();
      QTest::keyClick(&f, t.touche, t.modifieurs);
      QCOMPARE(deplacements, QList<QPoint>{t.deplacement});
    }
    QCOMPARE(f.indexCourant(), 0);
    // The keyboard rests on the frame: Space and Enter press no button.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QApplication::focusWidget(), f.zoneImage());
    for (const QAbstractButton* b : f.findChildren<QAbstractButton*>()) QVERIFY(!(b->focusPolicy() & Qt::ClickFocus));
    // A key sent to a control of the panel is seen first by the window.
    deplacements.clear();
    QTest::keyClick(p->grille(), Qt::Key_Down);
    QCOMPARE(deplacements, QList<QPoint>{QPoint(0, 1)});

    // Enter and Space record the point under the pointer, once each, and the
    // frame steps by the window's "1/N".
    f.reglageNImages()->setValue(3);
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(p->session().Nmes, 0);  // not measuring yet
    p->mesureBtn()->click();
    pointeur = ecran(150, 90);
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(p->session().Nmes, 1);
    QTRY_COMPARE(f.indexCourant(), 3);
    const TpointImage xy = p->session().mesures().point(1, 0);
    QVERIFY(std::abs(xy.x - 150) < 1 && std::abs(xy.y - 90) < 1);
    pointeur = ecran(160, 90);
    QTest::keyClick(p->grille(), Qt::Key_Space);
    QCOMPARE(p->session().Nmes, 2);
    QTRY_COMPARE(f.indexCourant(), 6);
    // Not over the frame: nothing recorded.
    pointeur = f.zoneImage()->mapToGlobal(QPoint(-20, -20));
    QTest::keyClick(&f, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(p->session().Nmes, 2);
    std::filesystem::remove_all(dossier);
  }

  void reglagesGardesDUneFenetreALAutre() {
    const auto dossier = aideclips::DossierEssais("pointagecouleurs");
    const std::string ini = (dossier / "Korvanel.ini").string();
    const std::string avant = FichierIniUtilisateur;
    FichierIniUtilisateur = ini;
    constexpr TCouleur marine = couleurRGB(0, 0, 128), olive = couleurRGB(128, 128, 0), rouge = couleurRGB(255, 0, 0);
    {
      TffmpegForm f;
      TpanneauPointage* p = PanneauPointage(&f);
      QCOMPARE(p->session().Couleur[0], TCouleur(0));  // black when never set
      ChoisitCouleur(p->couleurAxeCB(), marine);
      p->nbreSE()->setValue(2);
      p->couleurPointsSE()->setValue(2);
      ChoisitCouleur(p->couleurPointsCB(), olive);
      p->couleurPointsSE()->setValue(1);
      ChoisitCouleur(p->couleurPointsCB(), rouge);
      etiquette(p)->setChecked(false);
      incertitude(p)->setValue(3);
      f.close();
    }
    TiniMemoire lu;
    lu.Charge(ini);
    QCOMPARE(lu.ReadCouleur(sectionVideo, "CouleurEchelle", 1), marine);
    QCOMPARE(lu.ReadCouleur(sectionVideo, "Couleur2", 1), olive);
    QCOMPARE(lu.ReadInteger(sectionVideo, "NImages", 0), 2LL);
    {
      TffmpegForm f;
      TpanneauPointage* p = PanneauPointage(&f);
      QCOMPARE(p->session().Couleur[0], marine);
      QCOMPARE(p->session().Couleur[1], rouge);
      QCOMPARE(p->session().Couleur[2], olive);
      QCOMPARE(CouleurChoisie(p->couleurAxeCB()), marine);
      QCOMPARE(CouleurChoisie(p->couleurPointsCB()), rouge);
      QCOMPARE(p->nbreSE()->value(), 2);
      QVERIFY(!p->couleurPointsSE()->isHidden());
      QVERIFY(!etiquette(p)->isChecked());
      QCOMPARE(incertitude(p)->value(), 3);
      QCOMPARE(p->session().incertitude, 3);
    }
    FichierIniUtilisateur = avant;
    std::filesystem::remove_all(dossier);
  }
};

QTEST_MAIN(TestPointageFenetre)
#include "test_pointagefenetre.moc"
