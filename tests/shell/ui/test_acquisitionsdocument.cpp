// What the acquisition windows hand to the document comes back after Save
// As and File > Open in a fresh main window: a sound page added from an
// extract of another channel count, the per-point uncertainties of a video
// transfer, the video link (copied once beside the document, its window
// brought back by "&Acquisition"); a board transfer asks before adding
// pages of other quantities and refuses a table without points; the x(t)
// and y(t) models of a tracked page fit a tracked page added later, and
// each tracked page keeps its own model curve and results; after documents
// of several kinds, a new one by each way keeps nothing of theirs, and
// none is made while a computation reads the open one: every command that
// changes the document, every edit of the data window too, is then
// refused with the one message.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

#include "acquisition/ui/fenetreson.h"
#include "acquisition/lignesserie.h"
#include "acquisition/ui/fenetrescartes.h"
#include "computation/feuille.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "document/lexeur.h"
#include "graph/ui/aide_dialogues.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/etatfichier.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "modelling/modelespredefinis.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/camerafactice.h"
#include "video/camerav4l2.h"
#include "video/ui/conversioncapture.h"
#include "video/ui/dialogueechellechrono.h"
#include "video/ui/dialogueechellecourbe.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetrecourbes.h"
#include "video/ui/fenetreenregistrementcamera.h"
#include "video/ui/fenetreoptique.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaucamera.h"
#include "video/ui/panneaupointage.h"
#include "video/aide_clips.h"
#include "video/ui/pointagevideo.h"
#include "graphwindow/ui/choixtangentedlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "shell/ui/aide_principale.h"
#include "cheminsessai.h"

namespace {

// Value of quantity nom at row i of page p (NaN when there is no such quantity).
double val(int p, const char* nom, int i) {
  const int q = IndexNom(nom);
  if (q == GrandeurInconnue) return std::nan("");
  return pages[static_cast<std::size_t>(p)]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
}

}  // namespace

class TestAcquisitionsDocument : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    RepertoireTemp = chemin("temp").toStdString() + "/";
    RepertoireUtilisateur = chemin("utilisateur").toStdString() + "/";
    RepertoireVideo = chemin("videos").toStdString() + "/";
    QDir().mkpath(chemin("temp"));
    FixeNomsFichiersTemporaires();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->show();
  }
  void arrete() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }
  // The program quit and started again with the file.
  void rouvre(const QString& nom) {
    arrete();
    demarre();
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
  }

  // A 16-bit WAV file of n samples at 8000 Hz: left (or only) channel a
  // ramp from 0.1, right channel its opposite.
  QString wav(const QString& nom, int n, bool stereo) {
    const int canaux = stereo ? 2 : 1;
    QByteArray o;
    auto mot = [&o](quint32 v, int octets) {
      for (int k = 0; k < octets; ++k) o.append(char((v >> (8 * k)) & 0xFF));
    };
    const quint32 donnees = quint32(2 * canaux * n);
    o.append("RIFF");
    mot(36 + donnees, 4);
    o.append("WAVEfmt ");
    mot(16, 4);
    mot(1, 2);
    mot(quint32(canaux), 2);
    mot(8000, 4);
    mot(quint32(8000 * 2 * canaux), 4);
    mot(quint32(2 * canaux), 2);
    mot(16, 2);
    o.append("data");
    mot(donnees, 4);
    for (int i = 0; i < n; ++i) {
      const int v = 3277 + (i % 100) * 128;
      mot(quint32(quint16(qint16(v))), 2);
      if (stereo) mot(quint32(quint16(qint16(-v))), 2);
    }
    const QString c = chemin(nom);
    QFile f(c);
    if (!f.open(QIODevice::WriteOnly) || f.write(o) != o.size()) qFatal("écriture du son");
    return c;
  }

  // The clip opened by File > Open (or the one "&Acquisition" shows again),
  // four frames pointed (or the image points given), "Traiter": the
  // measurements become page 1 of a new document, or a page added to the
  // open one.
  // (From frame debut: the earlier frames are not measured; nouvellePage
  // false: what "Traiter" made is left to the caller; parImage clicks a
  // frame, the moving origin first when it is pointed.)
  void pointeEtTransfere(const QString& clip, int debut = 0, std::vector<QPointF> points = {},
                         bool nouvellePage = true, int parImage = 1) {
    if (points.empty())
      for (int k = 0; k < 4; ++k) points.emplace_back(150 + 10 * k, 110);
    const int page = NbrePages + 1;
    if (!clip.isEmpty())
      QVERIFY(fenetre_->commandes().LitFichier(clip.toStdString(), false));
    else
      fenetre_->action("AcquisitionItem")->trigger();  // the video window again
    TffmpegForm* v = fenetre_->fenetreVideo();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    TpanneauPointage* p = PanneauPointage(v);
    QVERIFY(p);
    QTRY_VERIFY(p->session().ouverte());
    v->allerImage(debut);
    QTRY_COMPARE(v->indexCourant(), debut);
    p->mesureBtn()->click();
    for (std::size_t k = 0; k < points.size(); ++k) {
      // The panel's texts change with each point and the dock follows them
      // a moment later: the point is placed on the screen once the frame's
      // zoom stays.
      double zoom = 0;
      for (int essai = 0; essai < 40 && zoom != v->imageVersEcran().m11(); ++essai) {
        zoom = v->imageVersEcran().m11();
        QTest::qWait(25);
      }
      const QPoint ecran = v->imageVersEcran().map(points[k]).toPoint();
      QTest::mouseMove(v->zoneImage(), ecran);
      QTest::mouseClick(v->zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
      QTRY_COMPARE(v->indexCourant(), debut + static_cast<int>(k + 1) / parImage);
    }
    p->korvanelBtn()->click();
    if (!nouvellePage) return;
    QCOMPARE(NbrePages, page);
    QCOMPARE(pageCourante, page);
    QCOMPARE(pages[static_cast<std::size_t>(page)]->nmes(), static_cast<int>(points.size()) / parImage);
  }

  // Clip c opened by File > Open, handles of its video window dragged
  // (picture pixels, from then to) and the scale's length typed.
  void regleClip(const QString& c, std::initializer_list<std::pair<QPointF, QPointF>> glissements,
                 const char* longueur) {
    QVERIFY(fenetre_->commandes().LitFichier(c.toStdString(), false));
    TffmpegForm* v = fenetre_->fenetreVideo();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    TpanneauPointage* p = PanneauPointage(v);
    QVERIFY(p);
    QTRY_VERIFY(p->session().ouverte());
    for (const auto& [de, vers] : glissements) {
      const QPoint a = v->imageVersEcran().map(de).toPoint(), b = v->imageVersEcran().map(vers).toPoint();
      QTest::mousePress(v->zoneImage(), Qt::LeftButton, Qt::NoModifier, a);
      QTest::mouseMove(v->zoneImage(), b);
      QTest::mouseRelease(v->zoneImage(), Qt::LeftButton, Qt::NoModifier, b);
    }
    p->echelleEdit()->setFocus();
    p->echelleEdit()->selectAll();
    QTest::keyClicks(p->echelleEdit(), longueur);
    QTest::keyClick(p->echelleEdit(), Qt::Key_Return);
  }

  // "Coordonnées" of graph window g: x(t), then "Ajouter une courbe" y(t).
  static void coordonneesHoraires(TFgrapheVariab& g) {
    plusTard([](QWidget* w) {
      auto choisit = [w](const char* liste, const char* nom) {
        auto* combo = w->findChild<QComboBox*>(liste);
        QVERIFY(combo);
        const int i = combo->findText(nom);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
      };
      choisit("ListeX", "t");
      choisit("ListeY", "x");
      w->findChild<QPushButton*>("AjouteBtn")->click();
      choisit("ListeY", "y");
      static_cast<QDialog*>(w)->accept();
    });
    g.CoordonneesItemClick();
  }

  // "Autres" of the graph's "Modèles": the template of that kind chosen in
  // the model dialog, OK.
  static void choisitModele(TFgrapheVariab& g, TgenreModeleGr genre) {
    plusTard<QDialog>([genre](QDialog* d) {
      for (QToolButton* b : d->findChildren<QToolButton*>())
        if (b->property("genre").toInt() == int(genre)) b->click();
      d->findChild<QPushButton*>("NouveauBtn")->click();
    });
    g.findChild<QAction*>(QStringLiteral("ModeleGrAutres"))->trigger();
  }

  // The rows of a test run on both formats: the extension and the Save As
  // filter.
  static void deuxFormats() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("filtre");
    QTest::newRow("kw3") << ".kw3" << 1;
    QTest::newRow("kxml") << ".kxml" << 4;
  }

  // The page question answered reponse (as it stands at each question);
  // what it showed is kept.
  struct TquestionPage {
    std::vector<std::string> actuelles, ajoutees;
    int nombre = 0;
  };
  static void repondPage(TquestionPage& q, const int& reponse) {
    dialogueAjoutPage = [&q, &reponse](const std::vector<std::string>& a, const std::vector<std::string>& b) {
      q.actuelles = a;
      q.ajoutees = b;
      ++q.nombre;
      return reponse;
    };
  }

  // A clip of 2 s at 25 frames/s, 320×240, made once.
  QString clip() {
    const QString c = chemin("clips/mire.mp4");
    if (QFile::exists(c)) return c;
    QDir().mkpath(chemin("clips"));
    const std::string commande = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 "
                                 "-c:v libx264 -pix_fmt yuv420p '" + c.toStdString() + "'";
    return std::system(commande.c_str()) == 0 ? c : QString();
  }

 private slots:
  // Documents of several kinds in one run, then a new document by each
  // way to one: nothing of theirs stays (quantities, parameters, sheet
  // lines, a tool's derivative, graph buttons), and their names are free
  // again: the keyboard document takes them.
  void nouveauDocumentLibreDesPrecedents_data() {
    QTest::addColumn<QString>("voie");
    for (const char* v : {"NewClavierItem", "NewSimulationItem", "FileNewClipItem", "Ouvrir", "Transfert"})
      QTest::newRow(v) << QString(v);
  }
  void nouveauDocumentLibreDesPrecedents() {
    QFETCH(QString, voie);
    if (clip().isEmpty()) QSKIP("ffmpeg absent");
    // The clip from the user's videos folder (the video window keeps the
    // folder of its last clip for the recordings).
    const QString video = chemin("videos/mire.mp4");
    QDir().mkpath(chemin("videos"));
    QFile::remove(video);
    QVERIFY(QFile::copy(clip(), video));
    // A discharge read from a .csv: ln(uC) in the sheet, the exponential
    // template of the model dialog and a line fitted, the derivative of the
    // tangent tool.
    QByteArray table = "t;uC\n";
    for (int i = 0; i < 30; ++i)
      table += QByteArray::number(i * 0.001) + ";" + QByteArray::number(5 * std::exp(-i * 0.1) + 0.01 * (i % 3)) + "\n";
    QFile f(chemin("decharge.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table);
    f.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("decharge.csv").toStdString(), true));
    fenetre_->GrandeursOpen(true);
    QVERIFY(FValeurs);
    FValeurs->setMemo({"lnu=ln(uC)"});
    FValeurs->MajBtnClick();
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    g->AffichePanelModele(true);
    choisitModele(*g, mgRadio);
    g->panneau().memoModele()->setPlainText(g->panneau().memoModele()->toPlainText() + "\nlnu=p*t+q");
    g->AjusteBtnClick();
    QCoreApplication::processEvents();
    QVERIFY(NbreParametres[ParamNormal] >= 4);
    // The tangent tool ("Tangente simple") writes the derivative into the
    // sheet.
    fenetre_->GrapheOpen();
    QTRY_VERIFY((g->vue(1).repaint(), g->coeur().G(1).monde[1].Axe != nullptr));
    plusTard<TChoixTangenteDlg>([](TChoixTangenteDlg* d) {
      d->TangenteCB->setCurrentIndex(2);
      d->accept();
    });
    g->ChoixCurseurClick(curEquivalence);
    QTRY_VERIFY(IndexNom("deruC") < MaxGrandeurs);
    g->ChoixCurseurClick(curSelect);
    // A pointed clip, "Traiter" answered "Ajouter comme nouveau fichier" and
    // "Non" to saving; a damped oscillation fitted from the model dialog's
    // template; the video window closed.
    dialogueAjoutPage = [](const std::vector<std::string>&, const std::vector<std::string>&) { return 6; };
    {
      TreponseDialogue<QMessageBox> non([](QMessageBox* b) {
        if (auto* n = b->findChild<QPushButton*>("non")) n->click();
      });
      std::vector<QPointF> oscillation;
      for (int k = 0; k < 12; ++k) oscillation.emplace_back(160 + 80 * std::sin(k * PI / 4) * std::exp(-k / 10.0), 110);
      pointeEtTransfere(video, 0, oscillation, false);
      QTRY_COMPARE(IndexNom("uC"), GrandeurInconnue);
    }
    QCOMPARE(NbrePages, 1);
    g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    fenetre_->GrapheOpen();
    QTRY_VERIFY((g->vue(1).repaint(), g->coeur().G(1).monde[1].Axe != nullptr));
    coordonneesHoraires(*g);
    g->AffichePanelModele(true);
    choisitModele(*g, mgSinusAmorti);
    g->AjusteBtnClick();
    QCoreApplication::processEvents();
    QVERIFY(NbreParametres[ParamNormal] >= 5);
    fenetre_->fenetreVideo()->close();
    const QStringList anciens = {"uC", "lnu", "deruC", "a", "b", "p", "q", "T", "φ", "τ", "x", "y"};

    // The new document, the save question answered "Non".
    ModifFichier = true;
    QFile::remove(chemin("mesures.csv"));
    QFile m(chemin("mesures.csv"));
    QVERIFY(m.open(QIODevice::WriteOnly));
    m.write("c;A\n1;2\n3;4\n");
    m.close();
    TreponseDialogue<QDialog> reponses([](QDialog* d) {
      if (d->property("vu").toBool()) return;
      d->setProperty("vu", true);
      if (auto* b = qobject_cast<QMessageBox*>(d)) {
        QTimer::singleShot(0, b, [b] {
          if (auto* non = b->findChild<QPushButton*>("non")) non->click();
          else b->accept();
        });
      } else if (auto* c = qobject_cast<TNewClavierDlg*>(d)) {
        // Every name of the documents that went, then c and A.
        c->GridVariab->setItem(0, 0, new QTableWidgetItem("c"));
        c->GridVariab->setItem(0, 1, new QTableWidgetItem("mmol/L"));
        c->GridVariab->setItem(1, 0, new QTableWidgetItem("A"));
        c->GridVariab->setItem(2, 0, new QTableWidgetItem("uC"));
        c->GridVariab->setItem(3, 0, new QTableWidgetItem("lnu"));
        c->GridConst->setItem(0, 0, new QTableWidgetItem("τ"));
        c->GridConst->setItem(1, 0, new QTableWidgetItem("p"));
        QTimer::singleShot(0, c, [c] { c->accept(); });
      } else {
        QTimer::singleShot(0, d, [d] { d->accept(); });
      }
    });
    journalHooks().entrees.clear();
    EcritPressePapier("c\tA\n1\t2\n3\t4\n");
    if (voie == "Ouvrir") QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    else if (voie == "Transfert") {
      ModifFichier = false;
      fenetre_->commandes().NouveauDocument();
      pointeEtTransfere(QString());
    } else fenetre_->action(qPrintable(voie))->trigger();
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    QVERIFY2(journalHooks().compte(TJournalHooks::Genre::erreur) == 0,
             journalHooks().dernier(TJournalHooks::Genre::erreur).c_str());
    QVERIFY2(NbrePages >= 1, qPrintable(voie));
    if (voie == "NewClavierItem")
      for (const char* n : {"c", "A", "uC", "lnu", "τ", "p"}) QVERIFY2(IndexNom(n) < MaxGrandeurs, n);
    // Nothing of the documents that went: not a quantity, a parameter, a
    // sheet line or a graph button, and every name free for another.
    QStringList gardes;
    for (int i = 0; i < NbreGrandeurs; ++i) gardes << QString::fromStdString(grandeurs[i]->nom);
    for (const QString& n : anciens) {
      if (gardes.contains(n)) continue;
      QVERIFY2(IndexNom(n.toStdString()) == GrandeurInconnue, qPrintable(voie + " : " + n));
      QVERIFY2(NomCorrect(n.toStdString(), GrandeurInconnue), qPrintable(voie + " : " + n));
    }
    for (const std::string& l : fenetresDocument.valeurs->Memo())
      QVERIFY2(l.find("lnu") == std::string::npos && l.find("der") == std::string::npos, l.c_str());
    if (TFgrapheVariab* h = fenetre_->findChild<TFgrapheVariab*>())
      for (QToolButton* b : h->findChildren<QToolButton*>())
        if (b->objectName().startsWith("BoutonGrandeur"))
          QVERIFY2(gardes.contains(b->text()), qPrintable(voie + " : " + b->text()));
    ModifFichier = false;
  }

  // The open document's whole saved form (a working copy: nothing of the
  // document's state changes).
  QByteArray forme() {
    std::string erreur;
    const std::string nom = chemin("forme.kw3").toStdString();
    if (!EcritDocumentKw3(nom, erreur, true)) return QByteArray("échec : ") + erreur.c_str();
    QFile f(QString::fromStdString(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("illisible");
  }

  // A fit of uC=a*exp(-t/k) (or modele) on the open document: pendant runs once, from
  // its first iteration, while the fit holds the document; returns once the
  // fit is over.
  void pendantAjustement(const std::function<void()>& pendant, const QString& modele = QStringLiteral("uC=a*exp(-t/k)")) {
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    g->AffichePanelModele(true);
    g->panneau().memoModele()->setPlainText(modele);
    auto& iteration = g->coeur().modelisation.rappels.iteration;
    const auto gardee = iteration;
    bool fait = false, occupe = false;
    iteration = [&](int n) {
      if (gardee) gardee(n);
      if (fait) return;
      fait = true;
      occupe = DocumentOccupe();
      pendant();
    };
    g->AjusteBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(fait, 60000);
    iteration = gardee;
    QTRY_VERIFY_WITH_TIMEOUT(!g->coeur().modelisation.AjustementEnCours(), 60000);
    QVERIFY(occupe);
  }

  // A fit lets the menus run while it iterates: a new document asked for
  // meanwhile is refused with a message, the open document left whole (its
  // quantities, file name and kind); once it ends the same command works.
  void nouveauDocumentRefuseSousCalcul_data() {
    QTest::addColumn<QString>("voie");
    for (const char* v : {"NewClavierItem", "NewSimulationItem", "FileNewClipItem", "SonItem"})
      QTest::newRow(v) << QString(v);
  }
  void nouveauDocumentRefuseSousCalcul() {
    QFETCH(QString, voie);
    QFile f(chemin("mesures.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("t;uC\n0;5\n1;3.1\n2;1.8\n3;1.1\n4;0.7\n5;0.4\n");
    f.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    const std::string nom = nomFichierDocument;
    const int mode = ModeAcquisition;
    EcritPressePapier("c\tA\n1\t2\n3\t4\n");
    TreponseDialogue<QDialog> reponses(RepondNouveauDocument);
    auto demande = [&] {
      journalHooks().entrees.clear();
      fenetre_->action(qPrintable(voie))->trigger();
      QCoreApplication::processEvents();
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    };
    // The command chosen while a fit iterates.
    std::string refus;
    pendantAjustement([&] {
      demande();
      refus = journalHooks().dernier(TJournalHooks::Genre::erreur);
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(refus, std::string(messageDocumentOccupe));
    QCOMPARE(NbrePages, 1);
    QVERIFY(IndexNom("uC") < MaxGrandeurs);
    QCOMPARE(IndexNom("c"), GrandeurInconnue);
    QCOMPARE(nomFichierDocument, nom);
    QCOMPARE(int(ModeAcquisition), mode);
    // The fit over, the same command makes the new document.
    demande();
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t(0));
    QCOMPARE(IndexNom("uC"), GrandeurInconnue);
    QVERIFY(nomFichierDocument.empty());
  }

  // Every command that changes the document, chosen while a fit iterates,
  // (the sheet's "Mise à jour" and quitting too) is refused with the one message before
  // any dialog, and the document's whole saved form is unchanged; a file
  // handed over by a second start waits for the end of the fit. Once the
  // fit is over each command works.
  void commandeDocumentRefuseeSousCalcul_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("fichier");  // what a file dialog is given
    QTest::addColumn<bool>("change");      // the command changes the saved form
    const QString csv = "ajout.csv", kw3 = "traitements.kw3";
    const struct {
      const char* commande;
      QString fichier;
      bool change;
    } lignes[] = {
        {"NewClavierItem", {}, true},      {"NewSimulationItem", {}, true},
        {"FileNewClipItem", {}, true},     {"FileNewClipItem2", {}, true},
        {"SonItem", {}, true},             {"FileOpenItem", csv, true},
        {"FileAddItem", csv, true},        {"FileCalcItem", kw3, true},
        {"FileSaveItem", {}, false},       {"FileSaveAsItem", "copie.kw3", false},
        {"CollerPageItem", {}, true},      {"PageNewItem", csv, true},
        {"PageCopyItem", {}, true},        {"PageDelItem", {}, true},
        {"PageGrouperItem", {}, true},     {"GrouperColonnesItem", {}, true},
        {"EchantillonnerItem", {}, false}, {"PageTrierItem", {}, false},
        {"RecupItem", {}, false},          {"transmis", csv, true},
        {"compile", {}, true},             {"FileExitItem", {}, false},
    };
    for (const auto& l : lignes) QTest::newRow(l.commande) << QString(l.commande) << l.fichier << l.change;
  }
  void commandeDocumentRefuseeSousCalcul() {
    QFETCH(QString, commande);
    QFETCH(QString, fichier);
    QFETCH(bool, change);
    auto ecrit = [this](const QString& nom, const QByteArray& texte) {
      QFile f(chemin(nom));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(texte);
    };
    ecrit("mesures.csv", "t;uC\n0;5\n1;3.1\n2;1.8\n3;1.1\n4;0.7\n5;0.4\n");
    ecrit("ajout.csv", "t;uC\n0;4\n1;2.9\n2;1.7\n3;1.2\n");
    ecrit("traitements.kw3", QByteArray::fromStdString(
                                 "PALOMIDE KORVANEL WINDOWS 1.0\r\n£2 NOM VAR\r\nt\r\nuC\r\n£2 UNITE VAR\r\ns\r\nV\r\n"
                                 "£1 MEMO GRANDEURS\r\nv=2*uC\r\n£0 GRAPHE VAR\r\n£1 PAGE COMMENT\r\np\r\n&2 VALEUR VAR\r\n"
                                 " 0 1 \r\n 1 2 \r\n"));
    // Two pages: the page commands have something to do.
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    fenetre_->commandes().AjouteFichiers({chemin("ajout.csv").toStdString()});
    QCOMPARE(NbrePages, 2);
    EcritPressePapier("t\tuC\n7\t0.2\n8\t0.1\n9\t0.05\n");
    // The sheet's "Mise à jour": a line typed before the fit.
    TFValeurs* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    if (commande == "compile") {
      valeurs->setMemo({"v=2*uC"});
      valeurs->coeur().feuille.MemoChange();
    }
    // Dialogs: a file dialog is given the row's file; the others answered
    // as the ways to a new document are (save question "Non").
    TreponseDialogue<QDialog> reponses([this, fichier](QDialog* d) {
      if (auto* f = qobject_cast<QFileDialog*>(d)) {
        if (d->property("vu").toBool()) return;
        d->setProperty("vu", true);
        // Chosen as a click would: a name only written in the field loses
        // to the document's own file, selected in the list.
        f->selectFile(chemin(fichier));
        QTimer::singleShot(0, d, [d] { static_cast<QDialog*>(d)->accept(); });
        return;
      }
      RepondNouveauDocument(d);
    });
    auto demande = [&] {
      journalHooks().entrees.clear();
      if (commande == "transmis") fenetre_->PosteOuvreFichier(chemin(fichier));
      else if (commande == "compile") valeurs->MajBtnClick();
      else {
        QAction* a = fenetre_->action(qPrintable(commande));
        QVERIFY2(a, qPrintable(commande));
        a->setEnabled(true);  // as the menu shows it, whatever the last update said
        a->trigger();
      }
      QCoreApplication::processEvents();
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    };
    QByteArray avant, apres;
    std::vector<std::string> erreurs;
    int dialogues = 0;
    pendantAjustement([&] {
      // The graph window's answer to the fit's first iteration.
      QCoreApplication::processEvents();
      avant = forme();
      const int vus = reponses.vus;
      demande();
      dialogues = reponses.vus - vus;
      apres = forme();
      for (const auto& e : journalHooks().entrees)
        if (e.genre == TJournalHooks::Genre::erreur) erreurs.push_back(e.texte);
    });
    if (QTest::currentTestFailed()) return;
    QVERIFY(!avant.isEmpty());
    QCOMPARE(apres, avant);
    QCOMPARE(dialogues, 0);
    if (commande == "transmis") QVERIFY(erreurs.empty());
    else QCOMPARE(erreurs, std::vector<std::string>{messageDocumentOccupe});
    // Quitting refused: the program is still there.
    if (commande == "FileExitItem") QVERIFY(fenetre_->isVisible());
    // The fit over, the command works: no refusal, and what it does is done.
    const QByteArray fin = forme();
    QFile::remove(chemin("mesures.kw3"));
    demande();
    if (commande == "transmis") QTRY_VERIFY_WITH_TIMEOUT(nomFichierDocument == chemin(fichier).toStdString(), 60000);
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur), std::string());
    if (change) QVERIFY(forme() != fin);
    if (commande == "FileSaveItem") QVERIFY(QFile::exists(chemin("mesures.kw3")));
    if (commande == "FileSaveAsItem") QVERIFY(QFile::exists(chemin(fichier)));
    if (commande == "FileExitItem") QTRY_VERIFY_WITH_TIMEOUT(!fenetre_->isVisible(), 60000);
  }

  // Every edit of the data window, made while a fit iterates (a value typed
  // in a cell of the table, in its entry row or in a page constant's cell,
  // each button and header of its tabs), is refused with the one message,
  // before any question or dialog: the document's whole saved form and the
  // cells shown are unchanged. Once the fit is over the same edit works.
  void editionDonneesRefuseeSousCalcul_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("dialogue");  // the edit, allowed, opens a dialog (answered Abandon)
    const struct {
      const char* edition;
      bool dialogue;
    } lignes[] = {
        {"cellule", false},     {"cellule texte", false}, {"ligne de saisie", false}, {"constante", false},
        {"DelSelectBtn", false}, {"touche Suppr", false}, {"RazBtn", false},         {"AnglesBtn", false},
        {"UniteSIBtn", false},  {"AddBtn", true},         {"DeleteBtn", true},       {"TriBtn", true},
        {"PhaseBtn", true},     {"en-tête", true},        {"TriPageBtn", true},      {"AjoutePageBtn", false},
    };
    for (const auto& l : lignes) QTest::newRow(l.edition) << QString(l.edition) << l.dialogue;
  }
  void editionDonneesRefuseeSousCalcul() {
    QFETCH(QString, edition);
    QFETCH(bool, dialogue);
    // A keyboard document: x, T (text), y; the constant m, the parameter a.
    QVERIFY(fenetre_->commandes().LitFichier(QString(KORVANEL_TEST_DATA).toStdString() + "/docfiles/mesures.kw3", true));
    fenetre_->GrandeursOpen(true);
    TFValeurs* v = FValeurs;
    QVERIFY(v);
    fenetre_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    const bool parametres = edition == "constante" || edition == "TriPageBtn";
    v->ActiveOnglet(parametres ? Tonglet::parametres : Tonglet::tableau);
    QTableView* grille = parametres ? v->grilleParam() : v->grilleVariab();
    QTRY_VERIFY_WITH_TIMEOUT(grille->isVisible(), 60000);
    // The cells the user sees.
    auto cellules = [grille] {
      QStringList l;
      const QAbstractItemModel* m = grille->model();
      for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) l << m->index(r, c).data().toString();
      return l;
    };
    // The column of quantity nom.
    auto colonne = [grille](const char* nom) {
      for (int c = 0; c < grille->model()->columnCount(); ++c)
        if (grille->model()->headerData(c, Qt::Horizontal).toString().section('\n', 0, 0).trimmed() == nom) return c;
      return -1;
    };
    // A cell clicked, a text typed into it and Enter, as the user does.
    auto tapeCellule = [grille](int r, int c, const QString& texte) {
      const QModelIndex i = grille->model()->index(r, c);
      QVERIFY2(i.isValid(), qPrintable(QString("(%1, %2)").arg(r).arg(c)));
      grille->setFocus();
      QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(i).center());
      QTRY_VERIFY_WITH_TIMEOUT(grille->hasFocus() && grille->currentIndex() == i, 60000);
      for (const QChar ch : texte) {
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QCoreApplication::processEvents();
      }
      // The editor open on the cell, the text in it.
      QWidget* editeur = QApplication::focusWidget();
      QVERIFY2(editeur && editeur != grille && grille->isAncestorOf(editeur), "pas d'éditeur ouvert");
      QTest::keyClick(editeur, Qt::Key_Return);
      QCoreApplication::processEvents();
    };
    TreponseDialogue<QDialog> reponses([](QDialog* d) { QTimer::singleShot(0, d, [d] { d->reject(); }); });
    auto edite = [&] {
      journalHooks().entrees.clear();
      if (edition == "cellule") tapeCellule(0, colonne("x"), "5");
      else if (edition == "cellule texte") tapeCellule(1, colonne("T"), "z");
      else if (edition == "ligne de saisie") tapeCellule(3, colonne("y"), "40");
      else if (edition == "constante") tapeCellule(0, colonne("m"), "3");
      else if (edition == "touche Suppr") {
        grille->setFocus();
        grille->selectRow(1);
        QTest::keyClick(grille, Qt::Key_Delete);
      } else if (edition == "en-tête") {
        emit grille->horizontalHeader()->sectionDoubleClicked(0);
      } else {
        if (edition == "DelSelectBtn") grille->selectRow(1);
        if (edition == "DeleteBtn" || edition == "TriBtn" || edition == "PhaseBtn")
          grille->setCurrentIndex(grille->model()->index(0, 0));
        QAction* a = v->action(edition);
        QVERIFY2(a, qPrintable(edition));
        a->setVisible(true);
        a->trigger();
      }
      QCoreApplication::processEvents();
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    };
    QByteArray avant, apres;
    QStringList vusAvant, vusApres;
    std::vector<std::string> erreurs, questions;
    int dialogues = 0;
    pendantAjustement(
        [&] {
          QCoreApplication::processEvents();
          avant = forme();
          vusAvant = cellules();
          const int vus = reponses.vus;
          edite();
          // The refusal of a typed value is told once the editor has closed.
          QTRY_VERIFY_WITH_TIMEOUT(journalHooks().compte(TJournalHooks::Genre::erreur) > 0, 60000);
          dialogues = reponses.vus - vus;
          apres = forme();
          vusApres = cellules();
          for (const auto& e : journalHooks().entrees) {
            if (e.genre == TJournalHooks::Genre::erreur) erreurs.push_back(e.texte);
            if (e.genre == TJournalHooks::Genre::confirmation) questions.push_back(e.texte);
          }
        },
        QStringLiteral("y=p*x^s"));
    if (QTest::currentTestFailed()) return;
    QVERIFY(!avant.isEmpty());
    QCOMPARE(apres, avant);
    QCOMPARE(vusApres, vusAvant);
    QCOMPARE(dialogues, 0);
    QCOMPARE(questions, std::vector<std::string>{});
    QCOMPARE(erreurs, std::vector<std::string>{messageDocumentOccupe});
    // The fit over, the same edit works: the document changes, or the
    // dialog opens.
    const QByteArray fin = forme();
    const int vus = reponses.vus;
    edite();
    QTRY_VERIFY_WITH_TIMEOUT(dialogue ? reponses.vus > vus : forme() != fin, 60000);
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur) QVERIFY2(e.texte != messageDocumentOccupe, e.texte.c_str());
  }

  void init() { demarre(); }
  void cleanup() {
    dialogueAjoutPage = [](const std::vector<std::string>&, const std::vector<std::string>&) { return 1; };
    arrete();
  }

  // The channels of an added extract go by position: a stereo extract added
  // to a mono document fills s with its left channel (and sD is added), a
  // mono extract added to a stereo document fills sG.
  void sonAjouteParPosition_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("filtre");
    QTest::addColumn<bool>("documentStereo");
    for (const auto& [ext, filtre] : {std::pair{".kw3", 1}, std::pair{".kxml", 4}}) {
      QTest::newRow((std::string("mono + stéréo ") + ext).c_str()) << QString(ext) << filtre << false;
      QTest::newRow((std::string("stéréo + mono ") + ext).c_str()) << QString(ext) << filtre << true;
    }
  }
  void sonAjouteParPosition() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    QFETCH(bool, documentStereo);
    QVERIFY(fenetre_->commandes().LitFichier(wav("document.wav", 1000, documentStereo).toStdString(), true));
    QCOMPARE(NbrePages, 1);
    const char* gauche = documentStereo ? "sG" : "s";
    // "&Acquisition" brings the sound window; its own opening of a short
    // extract sends it at once as a new page.
    QAction* acquisition = fenetre_->action("AcquisitionItem");
    QVERIFY(acquisition && acquisition->isVisible());
    acquisition->trigger();
    TWaveForm* son = fenetre_->findChild<TWaveForm*>("WaveForm");
    QVERIFY(son && son->isVisible());
    // More rows than a new page holds at first (2048): the page grows.
    QVERIFY(son->OuvreFichier(wav("extrait.wav", 3000, !documentStereo)));
    QCOMPARE(NbrePages, 2);
    QVERIFY(IndexNom("sD") != GrandeurInconnue);
    const double g10 = son->son().valeur[10];
    QVERIFY(g10 > 0.1);
    QCOMPARE(val(2, gauche, 10), g10);
    // A mono extract has no right channel on any row, before and after
    // the page's growth.
    for (const int i : {10, 2047, 2048, 2999}) {
      if (documentStereo)
        QVERIFY2(std::isnan(val(2, "sD", i)), qPrintable(QString::number(i)));
      else
        QCOMPARE(val(2, "sD", i), -son->son().valeur[static_cast<std::size_t>(i)]);
    }
    QVERIFY(fenetre_->commandes().SauveSous(chemin("son" + extension).toStdString(), filtre));
    rouvre(chemin("son" + extension));
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pages[2]->nmes(), 3000);
    if (documentStereo) QVERIFY(std::isnan(val(2, "sD", 2999)));
    QVERIFY(std::abs(val(2, gauche, 10) - g10) < 1e-6);
    QVERIFY(std::abs(val(1, gauche, 10) - g10) < 1e-6);
    if (!documentStereo) QVERIFY(std::abs(val(2, "sD", 10) + g10) < 1e-6);
  }

  // The uncertainty of the pointing (a pixel times the scale) and of the
  // times (a hundredth of the frame interval) come back with the page.
  void incertitudesVideo_data() {
    deuxFormats();
  }
  void incertitudesVideo() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    pointeEtTransfere(c);
    if (QTest::currentTestFailed()) return;
    const int x = IndexNom("x"), t = IndexNom("t");
    QVERIFY(x != GrandeurInconnue && t != GrandeurInconnue);
    const double ux = pages[1]->incertPoint(x, 2), ut = pages[1]->incertPoint(t, 2);
    QVERIFY(ux > 0);
    // 25 frames/s: a hundredth of 0.04 s.
    QVERIFY(std::abs(ut - 0.0004) < 1e-9);
    QVERIFY(fenetre_->commandes().SauveSous(chemin("video" + extension).toStdString(), filtre));
    rouvre(chemin("video" + extension));
    QCOMPARE(NbrePages, 1);
    QVERIFY(std::abs(pages[1]->incertPoint(IndexNom("x"), 2) - ux) <= 1e-6 * ux);
    QVERIFY(std::abs(pages[1]->incertPoint(IndexNom("y"), 3) - ux) <= 1e-6 * ux);
    QVERIFY(std::abs(pages[1]->incertPoint(IndexNom("t"), 2) - ut) <= 1e-6 * ut);
  }

  // Saving a video document copies its clip beside it once; reopened, the
  // video window comes back with the clip through "&Acquisition".
  void lienVideo_data() {
    deuxFormats();
  }
  void lienVideo() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    pointeEtTransfere(c);
    if (QTest::currentTestFailed()) return;
    const QString cours = chemin("cours" + extension.mid(1));
    QDir().mkpath(cours);
    const QString document = cours + "/cours" + extension;
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    QCOMPARE(QDir(cours).entryList({"*.mp4"}, QDir::Files), QStringList{"cours-1.mp4"});
    // Saved again: still one copy.
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    QCOMPARE(QDir(cours).entryList({"*.mp4"}, QDir::Files), QStringList{"cours-1.mp4"});
    rouvre(document);
    QCOMPARE(int(ModeAcquisition), int(acqVideo));
    QAction* acquisition = fenetre_->action("AcquisitionItem");
    QVERIFY(acquisition && acquisition->isVisible() && acquisition->isEnabled());
    acquisition->trigger();
    TffmpegForm* v = fenetre_->findChild<TffmpegForm*>("ffmpegForm");
    QVERIFY(v && v->isVisible());
    QVERIFY(v->source());
    QCOMPARE(v->source()->nombreImages(), 50);
  }

  // The origin, scale and axes set with the window's tools (handles
  // dragged, length typed, axes menu) go with the page: reopened in a fresh
  // main window from either format, "&Acquisition" brings the window back
  // with them, and the same clicks measure the same coordinates (to the
  // pixel: the window's zoom may differ).
  void echelleEtOrigineApresReouverture_data() {
    deuxFormats();
  }
  void echelleEtOrigineApresReouverture() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    // The 320×240 clip: origin at the centre, scale from (80, 180) to (240, 180).
    regleClip(c, {{{160, 120}, {100, 150}}, {{240, 180}, {280, 200}}}, "0,5");
    if (QTest::currentTestFailed()) return;
    TffmpegForm* v = fenetre_->fenetreVideo();
    TpanneauPointage* p = PanneauPointage(v);
    QAction* basGauche = nullptr;
    for (QAction* a : p->findChildren<QAction*>())
      if (a->text() == QStringLiteral("Axe vers le bas et la gauche")) basGauche = a;
    QVERIFY(basGauche);
    basGauche->trigger();
    const TreperesVideo avant = p->session().reperes();
    // A click lands within half a screen pixel of its point: within a
    // picture pixel whatever the zoom of the window.
    const double pixel = p->session().echelle();
    QVERIFY(std::abs(avant.points[0][0] - 100) < 1 && std::abs(avant.points[2][1] - 200) < 1);
    QCOMPARE(avant.longueur, 0.5);
    QCOMPARE(avant.signeY, -1);
    QCOMPARE(avant.itemAxes, 3);
    const std::vector<QPointF> points = {{150, 110}, {170, 100}, {190, 95}, {210, 100}};
    pointeEtTransfere(QString(), 0, points);
    if (QTest::currentTestFailed()) return;
    std::vector<double> mesures;
    for (int i = 0; i < 4; ++i) mesures.insert(mesures.end(), {val(1, "x", i), val(1, "y", i)});
    // Right of the origin and above it, with x to the left and y downward.
    QVERIFY(mesures[0] < 0 && mesures[1] < 0);
    const QString document = chemin("echelle" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    QCOMPARE(int(ModeAcquisition), int(acqVideo));
    pointeEtTransfere(QString(), 0, points);
    if (QTest::currentTestFailed()) return;
    p = PanneauPointage(fenetre_->fenetreVideo());
    const TreperesVideo apres = p->session().reperes();
    for (std::size_t k = 0; k < avant.points.size(); ++k)
      for (std::size_t j = 0; j < 2; ++j)
        QVERIFY2(std::abs(apres.points[k][j] - avant.points[k][j]) < 1e-9, qPrintable(QString::number(k)));
    QCOMPARE(apres.signeY, -1);
    QCOMPARE(apres.itemAxes, 3);
    QCOMPARE(p->echelleEdit()->text(), QStringLiteral("0,5"));
    for (QAction* a : p->findChildren<QAction*>())
      if (a->text() == QStringLiteral("Axe vers le bas et la gauche")) QVERIFY(a->isChecked());
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) {
        const double attendu = mesures[static_cast<std::size_t>(2 * i + j)];
        QVERIFY2(std::abs(val(2, j == 0 ? "x" : "y", i) - attendu) <= pixel,
                 qPrintable(QString("%1 %2 : %3 / %4").arg(i).arg(j).arg(val(2, j == 0 ? "x" : "y", i)).arg(attendu)));
      }
  }

  // A clip measured for page 1 with its origin moved (to a pendulum's
  // pivot) and its scale typed, a page constant m typed on page 1, saved
  // and reopened; the clip then pointed again for page 2, opened by File >
  // Open or brought back by "&Video": the window starts from page 1's
  // calibration, the origin drawn is the one measured from (the same clicks
  // give page 2 the values of page 1), and the page made by "Traiter"
  // takes page 1's m.
  void deuxiemePointageMemeEtalonnage_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("filtre");
    QTest::addColumn<bool>("parOuvrir");
    QTest::newRow("kw3, Ouvrir") << ".kw3" << 1 << true;
    QTest::newRow("kxml, Ouvrir") << ".kxml" << 4 << true;
    QTest::newRow("kw3, Video") << ".kw3" << 1 << false;
  }
  void deuxiemePointageMemeEtalonnage() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    QFETCH(bool, parOuvrir);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    regleClip(c, {{{160, 120}, {160, 30}}}, "0,5");
    if (QTest::currentTestFailed()) return;
    const std::vector<QPointF> points = {{150, 200}, {170, 190}, {190, 185}, {210, 190}};
    pointeEtTransfere(QString(), 0, points);
    if (QTest::currentTestFailed()) return;
    const TreperesVideo avant = PanneauPointage(fenetre_->fenetreVideo())->session().reperes();
    const double pixel = PanneauPointage(fenetre_->fenetreVideo())->session().echelle();
    QVERIFY(std::abs(avant.points[0][1] - 30) < 1);
    const int m = AjouteExperimentale("m", Constante);
    QVERIFY(m != GrandeurInconnue);
    pages[1]->ValeurConst[static_cast<std::size_t>(m)] = 0.2;
    FixeModifFichier(true);
    const QString document = chemin("pendule" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    QCOMPARE(NbrePages, 1);
    pointeEtTransfere(parOuvrir ? c : QString(), 0, points);
    if (QTest::currentTestFailed()) return;
    const TreperesVideo apres = PanneauPointage(fenetre_->fenetreVideo())->session().reperes();
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t j = 0; j < 2; ++j)
        QVERIFY2(std::abs(apres.points[k][j] - avant.points[k][j]) < 1e-9,
                 qPrintable(QString("repère %1 : %2 / %3").arg(k).arg(apres.points[k][j]).arg(avant.points[k][j])));
    for (int i = 0; i < 4; ++i)
      for (const char* q : {"x", "y"})
        QVERIFY2(std::abs(val(2, q, i) - val(1, q, i)) <= pixel,
                 qPrintable(QString("%1[%2] : %3 / %4").arg(q).arg(i).arg(val(2, q, i)).arg(val(1, q, i))));
    const int mLu = IndexNom("m");
    QVERIFY(mLu != GrandeurInconnue);
    QCOMPARE(pages[2]->ValeurConst[static_cast<std::size_t>(mLu)], 0.2);
  }

  // The same lesson tracked automatically ("Mesures auto"): a target
  // filmed, the origin dragged to the pivot and the scale typed, tracked
  // into page 1, saved and reopened; the same clip opened again by File >
  // Open (or brought back by "&Video") and tracked into page 2 measures
  // from the origin drawn: every position of page 2 is page 1's.
  void deuxiemeSuiviDepuisLOrigineMontree_data() { deuxiemePointageMemeEtalonnage_data(); }
  void deuxiemeSuiviDepuisLOrigineMontree() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    QFETCH(bool, parOuvrir);
    QDir().mkpath(chemin("clips"));
    aideclips::TsceneSuivi scene;
    scene.taille = 16;
    const QString c = chemin("clips/cible.mp4");
    if (!aideclips::EncodeScene(scene, "-qp 0", c.toStdString())) QSKIP("ffmpeg absent");
    regleClip(c, {{{160, 120}, {160, 30}}}, "0,5");
    if (QTest::currentTestFailed()) return;
    QVERIFY(std::abs(PanneauPointage(fenetre_->fenetreVideo())->session().reperes().points[0][1] - 30) < 1);
    // The clip opened (clip), brought back by "&Video" (rappel), or left
    // as it is.
    const auto suit = [&](const QString& clip, bool rappel) {
      if (!clip.isEmpty())
        QVERIFY(fenetre_->commandes().LitFichier(clip.toStdString(), false));
      else if (rappel)
        fenetre_->action("AcquisitionItem")->trigger();
      TffmpegForm* v = fenetre_->fenetreVideo();
      QVERIFY(QTest::qWaitForWindowExposed(v));
      TpanneauPointage* p = PanneauPointage(v);
      QVERIFY(p);
      QTRY_VERIFY(p->session().ouverte());
      v->allerImage(0);
      QTRY_COMPARE(v->indexCourant(), 0);
      QCheckBox* auto_ = nullptr;
      for (QCheckBox* b : p->findChildren<QCheckBox*>())
        if (b->text() == QStringLiteral("Mesures auto")) auto_ = b;
      QVERIFY(auto_);
      auto_->setChecked(true);
      p->mesureBtn()->click();
      QCOMPARE(v->modeSouris(), bsChronoInit);
      const TpointImage debut = scene.centre(0);
      const QPoint ecran = v->imageVersEcran().map(QPointF(debut.x, debut.y)).toPoint();
      QTest::mouseMove(v->zoneImage(), ecran);
      QTest::mouseClick(v->zoneImage(), Qt::LeftButton, Qt::NoModifier, ecran);
      QTRY_VERIFY_WITH_TIMEOUT(v->modeSouris() == bsNone, 60000);
      QCOMPARE(p->session().Nmes, scene.images);
      p->korvanelBtn()->click();
    };
    suit(QString(), false);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(NbrePages, 1);
    const double pixel = PanneauPointage(fenetre_->fenetreVideo())->session().echelle();
    const QString document = chemin("suivi" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    suit(parOuvrir ? c : QString(), true);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pages[2]->nmes(), pages[1]->nmes());
    for (int i = 0; i < pages[1]->nmes(); ++i)
      for (const char* q : {"x", "y"})
        QVERIFY2(std::abs(val(2, q, i) - val(1, q, i)) <= pixel,
                 qPrintable(QString("%1[%2] : %3 / %4").arg(q).arg(i).arg(val(2, q, i)).arg(val(1, q, i))));
  }

  // Reopened in a fresh main window, "Fenêtre > &Video" brings the video
  // window with what the page was measured with: the scale typed, the
  // origin and axes; nothing of the document changes, so it is not marked
  // modified.
  void fenetreVideoApresReouverture_data() {
    deuxFormats();
  }
  void fenetreVideoApresReouverture() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    regleClip(c, {{{160, 120}, {120, 150}}}, "0,4");
    if (QTest::currentTestFailed()) return;
    const std::vector<QPointF> points = {{150, 110}, {170, 100}, {190, 95}, {210, 100}, {230, 110}};
    pointeEtTransfere(QString(), 0, points);
    if (QTest::currentTestFailed()) return;
    const TreperesVideo avant = PanneauPointage(fenetre_->fenetreVideo())->session().reperes();
    QCOMPARE(avant.longueur, 0.4);
    const QString document = chemin("fenetre" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    QVERIFY(!ModifFichier);
    QAction* video = fenetre_->action("AcquisitionItem");
    QVERIFY(video && video->isVisible());
    QCOMPARE(video->text(), QStringLiteral("&Video"));
    video->trigger();
    TffmpegForm* v = fenetre_->fenetreVideo();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    TpanneauPointage* p = PanneauPointage(v);
    QTRY_VERIFY(p->session().ouverte());
    QCoreApplication::processEvents();
    QCOMPARE(p->echelleEdit()->text(), QStringLiteral("0,4"));
    const TreperesVideo apres = p->session().reperes();
    QCOMPARE(apres.longueur, 0.4);
    for (std::size_t k = 0; k < avant.points.size(); ++k)
      for (std::size_t j = 0; j < 2; ++j)
        QVERIFY2(std::abs(apres.points[k][j] - avant.points[k][j]) < 1e-9, qPrintable(QString::number(k)));
    QVERIFY(!ModifFichier);
  }

  // Reopened, "&Video" shows again the points measured on each frame (one
  // or two a frame, with or without a moving origin, 5 or 40 frames, a
  // scale of 0.4 m and a turned X axis), the window's table lists them and
  // "Traiter" gives the page's values again; the document stays unmodified.
  void pointsVideoApresReouverture_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("filtre");
    QTest::addColumn<int>("nPoints");
    QTest::addColumn<bool>("origine");
    QTest::addColumn<int>("images");
    QTest::newRow("1 point, 5 images, kw3") << ".kw3" << 1 << 1 << false << 5;
    QTest::newRow("2 points, 40 images, kxml") << ".kxml" << 4 << 2 << false << 40;
    QTest::newRow("origine mobile, 2 points, 5 images, kw3") << ".kw3" << 1 << 2 << true << 5;
  }
  void pointsVideoApresReouverture() {
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    QFETCH(int, nPoints);
    QFETCH(bool, origine);
    QFETCH(int, images);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    // The X axis turned by its handle (from (220, 120), a quarter of the
    // height right of the origin).
    regleClip(c, {{{220, 120}, {215, 95}}}, "0,4");
    if (QTest::currentTestFailed()) return;
    TffmpegForm* v = fenetre_->fenetreVideo();
    TpanneauPointage* p = PanneauPointage(v);
    QVERIFY(std::abs(p->session().angleX()) > 0.2);
    p->nbreSE()->setValue(nPoints);
    for (QCheckBox* b : p->findChildren<QCheckBox*>())
      if (b->text() == QStringLiteral("Origine mobile")) b->setChecked(origine);
    QCOMPARE(p->session().origineMobile(), origine);
    std::vector<QPointF> points;
    for (int k = 0; k < images; ++k) {
      if (origine) points.emplace_back(30 + 3 * k, 40 + k);
      for (int j = 1; j <= nPoints; ++j) points.emplace_back(50 + 4 * k + 35 * j, 200 - 3 * k + 0.06 * k * k - 30 * j);
    }
    const int parImage = nPoints + (origine ? 1 : 0);
    pointeEtTransfere(QString(), 0, points, true, parImage);
    if (QTest::currentTestFailed()) return;
    p = PanneauPointage(fenetre_->fenetreVideo());
    const TmesuresVideo& avant = p->session().mesures();
    std::vector<double> temps;
    std::vector<TpointImage> pointes;
    for (int i = 0; i < images; ++i) {
      temps.push_back(avant.temps(i));
      for (int j = origine ? 0 : 1; j <= nPoints; ++j) pointes.push_back(avant.point(j, i));
    }
    std::vector<std::vector<double>> valeurs(static_cast<std::size_t>(NbreGrandeurs));
    for (int q = 0; q < NbreGrandeurs; ++q)
      for (int i = 0; i < images; ++i) valeurs[static_cast<std::size_t>(q)].push_back(pages[1]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)]);
    const QString document = chemin("points" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    QVERIFY(!ModifFichier);
    fenetre_->action("AcquisitionItem")->trigger();
    v = fenetre_->fenetreVideo();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    p = PanneauPointage(v);
    QTRY_COMPARE(p->session().Nmes, images);
    QCOMPARE(p->session().nbrePoints(), nPoints);
    QCOMPARE(p->session().origineMobile(), origine);
    const TmesuresVideo& apres = p->session().mesures();
    for (int i = 0; i < images; ++i) {
      QCOMPARE(apres.temps(i), temps[static_cast<std::size_t>(i)]);
      for (int j = origine ? 0 : 1; j <= nPoints; ++j) {
        const TpointImage e = pointes[static_cast<std::size_t>(i * parImage + j - (origine ? 0 : 1))];
        QVERIFY2(std::hypot(apres.point(j, i).x - e.x, apres.point(j, i).y - e.y) < 0.5,
                 qPrintable(QString("image %1, point %2").arg(i).arg(j)));
      }
    }
    // The table: one row a measured frame, each filled up to its last point.
    QVERIFY(p->grille()->rowCount() >= images);
    for (int i = 0; i < images; ++i)
      QVERIFY2(p->grille()->item(i, 2 * nPoints) && !p->grille()->item(i, 2 * nPoints)->text().isEmpty(),
               qPrintable(QString::number(i)));
    QVERIFY(!p->grille()->item(images, 0) || p->grille()->item(images, 0)->text().isEmpty());
    QVERIFY(!ModifFichier);
    QVERIFY(p->korvanelBtn()->isEnabled());
    p->korvanelBtn()->click();
    QCOMPARE(NbrePages, 2);
    QCOMPARE(pages[2]->nmes(), images);
    for (int q = 0; q < NbreGrandeurs; ++q)
      for (int i = 0; i < images; ++i) {
        const double attendu = valeurs[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
        const double lu = pages[2]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
        QVERIFY2(std::abs(lu - attendu) < 1e-9,
                 qPrintable(QString("%1[%2] : %3 / %4").arg(QString::fromStdString(NomDuSlot(q))).arg(i).arg(lu).arg(attendu)));
      }
  }

  // A page measured from frame 22 of a clip red for 1 s then blue, saved
  // and reopened: the time animation shows, beside graph 1, the frame each
  // sample was measured on (t = 0 is the clip's 0.88 s; sample 3, t =
  // 0.12 s, is the first blue frame).
  void imageVideoDeLAnimation() {
    QDir().mkpath(chemin("clips"));
    const QString c = chemin("clips/rougebleu.mp4");
    const std::string commande =
        "ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=320x240:r=25:d=1 "
        "-f lavfi -i color=c=blue:s=320x240:r=25:d=1 -filter_complex concat=n=2:v=1:a=0 "
        "-c:v libx264 -pix_fmt yuv420p '" + c.toStdString() + "'";
    if (std::system(commande.c_str()) != 0) QSKIP("ffmpeg absent");
    pointeEtTransfere(c, 22);
    if (QTest::currentTestFailed()) return;
    QVERIFY(std::abs(pages[1]->origineTemps - 0.88) < 1e-6);
    QVERIFY(fenetre_->commandes().SauveSous(chemin("animation.kw3").toStdString(), 1));
    rouvre(chemin("animation.kw3"));
    QVERIFY(std::abs(pages[1]->origineTemps - 0.88) < 1e-6);
    fenetre_->GrapheBtnClick();
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QAction* temps = g->findChild<QAction*>("AnimationTemps");
    QVERIFY(temps && temps->isEnabled());
    temps->trigger();
    QWidget* image = g->findChild<QWidget*>("ImageVideoAnim");
    QVERIFY(image);
    QTRY_VERIFY(image->isVisible());
    QVERIFY(!g->vue(2).isVisible());
    auto couleur = [image] {
      const QImage im = image->grab().toImage();
      return im.pixelColor(im.width() / 2, im.height() / 2);
    };
    QSlider* barre = g->findChild<QSlider*>("VideoTrackBar");
    QVERIFY(barre);
    for (const auto& [position, rouge] : {std::pair{0, true}, {2, true}, {3, false}}) {
      barre->setValue(position);
      const QColor vu = couleur();
      QVERIFY2(rouge ? vu.red() > 200 && vu.blue() < 60 : vu.blue() > 200 && vu.red() < 60,
               qPrintable(QString("position %1 : %2").arg(position).arg(vu.name())));
    }
    g->findChild<QAction*>("AnimationNone")->trigger();
    QVERIFY(!image->isVisible());
  }

  // A tracked motion whose x(t) and y(t) are fitted together (two models
  // on one page), then the clip tracked again and sent as a new page:
  // "Ajuster" fits both models there, with no "Données non cohérentes avec
  // le modèle" and every parameter determined. Also when the text was
  // first a predefined model ("Modèles > Affine") and then typed over.
  void deuxModelesSurUnSuiviAjoute_data() {
    QTest::addColumn<bool>("affineDAbord");
    QTest::newRow("modèles tapés") << false;
    QTest::newRow("modèle prédéfini puis tapé") << true;
  }
  void deuxModelesSurUnSuiviAjoute() {
    QFETCH(bool, affineDAbord);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    // A throw across the frame: image y grows downward, so the document's y
    // (upward) falls along a parabola. Half-pixel wobbles keep the fit
    // from being exact.
    auto lancer = [](int n, double x0, double vx, double y0) {
      std::vector<QPointF> points;
      for (int k = 0; k < n; ++k) points.emplace_back(x0 + vx * k + (k % 2) * 0.5, y0 - 9 * k + 1.5 * k * k);
      return points;
    };
    pointeEtTransfere(c, 0, lancer(9, 40, 14, 150));
    if (QTest::currentTestFailed()) return;
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QTRY_VERIFY(g->coeur().G(1).grapheOK);  // painted once
    coordonneesHoraires(*g);
    const TgrapheKor& gr = g->coeur().G(1);
    QTRY_COMPARE(gr.NbreOrdonnee, 2);  // at the next paint
    QCOMPARE(QString::fromStdString(gr.coordonnee[2].nomX + "," + gr.coordonnee[2].nomY), QStringLiteral("t,y"));
    g->AffichePanelModele(true);
    journalHooks().entrees.clear();
    if (affineDAbord) {
      g->findChild<QAction*>(QStringLiteral("ModeleGr%1").arg(int(mgAffine)))->trigger();
      QCOMPARE(NbreModele, 1);
    }
    // y first, x second: x0 and vx were the parameters left undetermined.
    g->panneau().memoModele()->setPlainText(QStringLiteral("y=-g/2*t^2+vy*t+y0\nx=vx*t+x0"));
    g->AjusteBtnClick();
    QCoreApplication::processEvents();
    QVERIFY(pages[1]->ModeleCalcule && !pages[1]->ModeleErrone);
    QCOMPARE(NbreModele, 2);
    journalHooks().entrees.clear();
    // The clip tracked again, fewer frames and another throw: page 2.
    pointeEtTransfere(QString(), 0, lancer(7, 60, 18, 170));
    if (QTest::currentTestFailed()) return;
    // Typed text is fitted on the new page at once, like page 1 (the
    // templates' estimates are for the templates' own text).
    QTRY_VERIFY(pages[2]->ParamAjustes);
    g->AjusteBtnClick();
    QCoreApplication::processEvents();
    const std::string erreurs = [] {
      std::string e;
      for (const auto& m : journalHooks().entrees)
        if (m.genre == TJournalHooks::Genre::erreur) e += m.texte + "\n";
      return e;
    }();
    QVERIFY2(erreurs.find("Données non cohérentes") == std::string::npos, erreurs.c_str());
    QCOMPARE(NbreModele, 2);
    QCOMPARE(pageCourante, 2);
    QVERIFY(pages[2]->ModeleCalcule && !pages[2]->ModeleErrone && pages[2]->ParamAjustes);
    for (const auto& l : g->coeur().modelisation.resultat)
      QVERIFY2(l.texte.find("Paramètre indéterminé") == std::string::npos, l.texte.c_str());
    // vx and x0 against the least-squares line of page 2's x(t), in closed
    // form: slope = Σ(t-t̄)(x-x̄)/Σ(t-t̄)², intercept = x̄ - slope·t̄.
    const Tpage& p2 = *pages[2];
    const int n = p2.nmes();
    double tm = 0, xm = 0, stt = 0, stx = 0;
    for (int i = 0; i < n; ++i) {
      tm += val(2, "t", i) / n;
      xm += val(2, "x", i) / n;
    }
    for (int i = 0; i < n; ++i) {
      stt += (val(2, "t", i) - tm) * (val(2, "t", i) - tm);
      stx += (val(2, "t", i) - tm) * (val(2, "x", i) - xm);
    }
    auto parametre = [&p2](const char* nom) {
      const int k = NumeroParam(ParamNormal, IndexNom(nom));
      return k >= 1 && k <= MaxParametres ? p2.ValeurParam[ParamNormal][static_cast<std::size_t>(k)] : std::nan("");
    };
    const double pente = stx / stt;
    QVERIFY2(std::abs(parametre("vx") - pente) <= 1e-9 * std::abs(pente), qPrintable(QString::number(parametre("vx"))));
    QVERIFY(std::abs(parametre("x0") - (xm - pente * tm)) <= 1e-9 * std::abs(xm) + 1e-12);
    // Page 1 keeps its own fit.
    QVERIFY(pages[1]->ModeleCalcule);
  }

  // Two tracked pages, each fitted with x(t) and y(t), shown as the
  // transfer shows them: the page bar's "Précédente" and "Suivante" (F7,
  // F8) bring each page's model curve, sampled over the whole axis, and its
  // own results; "Mise à jour" too; and so after Save As and File > Open in
  // a fresh main window.
  void modeleDeChaquePageVideo_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("horaires");
    QTest::newRow("y(x) kw3") << "lancers.kw3" << false;
    QTest::newRow("y(x) kxml") << "lancers.kxml" << false;
    QTest::newRow("x(t) et y(t) kw3") << "horaires.kw3" << true;
  }
  void modeleDeChaquePageVideo() {
    QFETCH(QString, nom);
    QFETCH(bool, horaires);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    auto lancer = [](int n, double x0, double vx, double y0, double g) {
      std::vector<QPointF> points;
      for (int k = 0; k < n; ++k) points.emplace_back(x0 + vx * k + (k % 2) * 3, y0 - 9 * k + g * k * k);
      return points;
    };
    pointeEtTransfere(c, 0, lancer(9, 40, 14, 150, 1.5));
    if (QTest::currentTestFailed()) return;
    TFgrapheVariab* g = fenetre_->findChild<TFgrapheVariab*>();
    QVERIFY(g);
    QTRY_VERIFY(g->coeur().G(1).grapheOK);
    if (horaires) {
      coordonneesHoraires(*g);
      QTRY_COMPARE(g->coeur().G(1).NbreOrdonnee, 2);
    }
    g->AffichePanelModele(true);
    g->panneau().memoModele()->setPlainText(QStringLiteral("x=vx*t+x0\ny=-g/2*t^2+vy*t+y0"));
    g->panneau().ajusteBtn()->click();
    QTRY_VERIFY(pages[1]->ModeleCalcule);
    pointeEtTransfere(QString(), 0, lancer(7, 60, 18, 170, 2.5));
    if (QTest::currentTestFailed()) return;
    g->panneau().ajusteBtn()->click();
    QTRY_VERIFY(pages[2]->ModeleCalcule);
    QStringList resultats(3);
    auto page = [&](int p, const char* touche) {
      QAction* a = fenetre_->action(p < pageCourante ? "PagePrecItem" : "PageSuivItem");
      if (p != pageCourante) a->trigger();
      QCOMPARE(pageCourante, p);
      TFgrapheVariab* f = fenetre_->findChild<TFgrapheVariab*>();
      QTRY_VERIFY2(pages[p]->ModeleCalcule, qPrintable(QString("%1, page %2 : modèle non calculé").arg(touche).arg(p)));
      QCoreApplication::processEvents();
      f->vue(1).repaint();
      const TgrapheKor& gr = f->coeur().G(1);
      int modeles = 0, echantillons = 0;
      for (const auto& k : gr.courbes)
        if (!k->CourbeExp && k->IndexBande == 0 && (k->IndexModele >= 1 || k->ModeleParametrique)) {
          ++modeles;
          echantillons = std::max(echantillons, k->finC + 1);
        }
      QVERIFY2(modeles >= (horaires ? 2 : 1), qPrintable(QString("%1, page %2 : pas de courbe de modèle").arg(touche).arg(p)));
      QVERIFY2(echantillons > pages[p]->nmes(),
               qPrintable(QString("%1, page %2 : modèle aux seuls points (%3)").arg(touche).arg(p).arg(echantillons)));
      const QString r = f->panneau().memoResultat()->toPlainText();
      QVERIFY2(!r.isEmpty(), qPrintable(QString("%1, page %2 : pas de résultats").arg(touche).arg(p)));
      if (resultats[p].isEmpty()) resultats[p] = r;
      QCOMPARE(r, resultats[p]);
    };
    page(2, "après ajustement");
    page(1, "F7");
    page(2, "F8");
    page(1, "F7");
    if (QTest::currentTestFailed()) return;
    QVERIFY(resultats[1] != resultats[2]);
    g->panneau().majBtn()->click();
    QCoreApplication::processEvents();
    page(1, "Mise à jour");
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QCoreApplication::processEvents();
    arrete();
    demarre();
    QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
    QCoreApplication::processEvents();
    QTRY_VERIFY(fenetre_->findChild<TFgrapheVariab*>());
    g = fenetre_->findChild<TFgrapheVariab*>();
    QTRY_VERIFY(g->coeur().G(1).grapheOK);
    QCOMPARE(NbrePages, 2);
    page(pageCourante, "ouvert");
    page(2, "F8 après réouverture");
    page(1, "F7 après réouverture");
    page(2, "F8 après réouverture");
  }

  // A webcam recording at 7.5 frames/s: kept in the user's videos folder
  // with its exact rate, re-encoded at the transfer beside the user's files,
  // copied beside the document at its save; after a quit and a restart the
  // page still finds its clip and the recording is still there.
  void enregistrementWebcamGarde() {
    if (ProgrammeFfmpeg().isEmpty()) QSKIP("ffmpeg absent");
    const auto camera = NouvelleCamera;
    NouvelleCamera = [] {
      auto c = std::make_unique<TcameraFactice>();
      c->formats = {{320, 240, 1333333, 0}};  // 1e7 / 1333333 frames/s
      return std::unique_ptr<ICamera>(std::move(c));
    };
    // Fichier > Nouveau > Video: the "Webcam" button of the new window,
    // before any clip is opened.
    fenetre_->action("VideoItem")->trigger();
    TffmpegForm* v = fenetre_->findChild<TffmpegForm*>("ffmpegForm");
    QVERIFY(v && v->isVisible());
    QVERIFY(!v->source());
    QVERIFY(v->boutonWebcam()->isEnabled());
    v->boutonWebcam()->click();
    TVideoForm* e = fenetre_->fenetreEnregistrementCamera();
    NouvelleCamera = camera;
    QVERIFY(e->isVisible());
    e->panneau()->listeFormats->setCurrentIndex(0);
    emit e->panneau()->listeFormats->activated(0);
    e->boutonCapture()->click();
    QCOMPARE(e->etat().etat, eRecord);
    for (int i = 0; i < 8; ++i) QVERIFY(e->panneau()->litImage());
    e->boutonCapture()->click();
    const QString enregistrement = QString::fromStdString(e->etat().nomFichierCapture);
    QVERIFY(enregistrement.startsWith(chemin("videos/")));
    e->boutonTraitement()->click();
    QVERIFY(v->isVisible());
    QVERIFY(v->source());
    QCOMPARE(v->source()->frequence(), 7.5);
    pointeEtTransfere({});
    if (QTest::currentTestFailed()) return;
    // 7.5 frames/s: 2/15 s between frames (0.125 s with a rate of 8).
    QVERIFY(std::abs(val(1, "t", 1) - 2.0 / 15) < 1e-9);
    TpanneauPointage* p = PanneauPointage(v);
    QTRY_VERIFY_WITH_TIMEOUT(!p->conversion()->enCours(), 20000);
    const QString mp4 = QString::fromStdString(pages[1]->NomFichierBitMapStocke());
    QCOMPARE(mp4, chemin("utilisateur/korvanel-1.mp4"));
    QVERIFY(QFileInfo(mp4).size() > 0);
    QDir().mkpath(chemin("webcam"));
    QVERIFY(fenetre_->commandes().SauveSous(chemin("webcam/cours.kw3").toStdString(), 1));
    QVERIFY(QFileInfo(chemin("webcam/cours-1.mp4")).size() > 0);
    rouvre(chemin("webcam/cours.kw3"));
    QVERIFY(QFileInfo(enregistrement).size() > 0);
    QCOMPARE(QString::fromStdString(pages[1]->NomFichierBitMap()), chemin("webcam/cours-1.mp4"));
    QVERIFY(std::abs(val(1, "t", 1) - 2.0 / 15) < 1e-9);
  }

  // "Traiter" over a document that did not come from this clip (a
  // titration of as many quantities) asks first: "Ajouter" adds a page of
  // t, x and y under their own names and units, the titration's quantities
  // untouched; the new document replaces it; "Annuler" changes nothing and
  // the window stays with its points. Pointed again, the same clip adds its
  // page without a question.
  void videoDemandeAvantAjout_data() {
    QTest::addColumn<QString>("titrage");
    QTest::addColumn<int>("reponse");
    const QString trois = "V\tpH\tσ\nmL\t\tmS/cm\n0\t3\t1\n1\t3,5\t1,2\n2\t4\t1,4\n3\t4,2\t1,5\n";
    const QString deux = "V\tpH\nmL\t\n0\t3\n1\t3,5\n";
    QTest::newRow("V pH σ, Ajouter") << trois << 1;
    QTest::newRow("V pH σ, nouveau document") << trois << 6;
    QTest::newRow("V pH σ, Annuler") << trois << 2;
    QTest::newRow("V pH, Ajouter") << deux << 1;
  }
  void videoDemandeAvantAjout() {
    QFETCH(QString, titrage);
    QFETCH(int, reponse);
    const QString c = clip();
    if (c.isEmpty()) QSKIP("ffmpeg absent");
    QFile table(chemin("titrage.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(titrage.toUtf8());
    table.close();
    QVERIFY(fenetre_->commandes().LitFichier(table.fileName().toStdString(), true));
    QCOMPARE(NbrePages, 1);
    const int grandeursTitrage = NbreGrandeurs;
    const TcodeGrandeur v = IndexNom("V");
    QVERIFY(v != GrandeurInconnue);
    const int pointsTitrage = pages[1]->nmes();
    ModifFichier = false;
    TquestionPage question;
    repondPage(question, reponse);
    // Fichier > Nouveau > Video, then the clip.
    fenetre_->action("VideoItem")->trigger();
    pointeEtTransfere(c, 0, {}, false);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(question.nombre, 1);
    QCOMPARE(question.ajoutees, (std::vector<std::string>{"t", "x", "y"}));
    QCOMPARE(question.actuelles.front(), std::string("V"));
    TffmpegForm* fenetre = fenetre_->fenetreVideo();
    if (reponse == 2) {
      QCOMPARE(NbrePages, 1);
      QCOMPARE(NbreGrandeurs, grandeursTitrage);
      QCOMPARE(IndexNom("x"), GrandeurInconnue);
      QVERIFY(!ModifFichier);
      QVERIFY(fenetre->isVisible());
      QCOMPARE(PanneauPointage(fenetre)->session().Nmes, 4);
      return;
    }
    const int page = reponse == 6 ? 1 : 2;
    QCOMPARE(NbrePages, page);
    QCOMPARE(IndexNom("V") != GrandeurInconnue, reponse != 6);
    const TcodeGrandeur t = IndexNom("t"), x = IndexNom("x"), y = IndexNom("y");
    QVERIFY(t != GrandeurInconnue && x != GrandeurInconnue && y != GrandeurInconnue);
    QCOMPARE(QString::fromStdString(grandeurs[t]->nomUnite()), QString("s"));
    QCOMPARE(QString::fromStdString(grandeurs[x]->nomUnite()), QString("m"));
    QCOMPARE(pages[page]->nmes(), 4);
    QVERIFY(std::abs(val(page, "t", 1) - 0.04) < 1e-9);
    QVERIFY(!std::isnan(val(page, "x", 3)));
    if (reponse == 1) {
      // The titration's quantities keep their names, units and points.
      QCOMPARE(QString::fromStdString(grandeurs[v]->nomUnite()), QString("mL"));
      QCOMPARE(pages[1]->nmes(), pointsTitrage);
      QVERIFY(std::isnan(val(2, "V", 0)));
      QVERIFY(std::isnan(val(1, "x", 0)));
    }
    // The same clip again: its page is added unasked.
    pointeEtTransfere(QString(), 0, {{100, 100}, {110, 100}, {120, 100}, {130, 100}, {140, 100}});
    if (QTest::currentTestFailed()) return;
    QCOMPARE(question.nombre, 1);
    QCOMPARE(IndexNom("t"), t);
  }

  // A document made in a picture, sound or board window, saved (.kw3 and
  // .kxml) and opened in a fresh main window: it keeps its origin, the
  // "&Acquisition" item is offered, and the page bar's "Ajouter une page"
  // brings its window back (made then) without adding a page.
  void fenetreRevientApresReouverture_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("filtre");
    const std::pair<const char*, int> genres[] = {{"CourbesForm", 9}, {"ChronoForm", 8}, {"OptiqueForm", 4},
                                                  {"WaveForm", 7},    {"ArduinoForm", 10}};
    for (const auto& [fenetre, mode] : genres)
      for (const auto& [ext, filtre] : {std::pair{".kw3", 1}, std::pair{".kxml", 4}})
        QTest::newRow((std::string(fenetre) + ext).c_str()) << QString(fenetre) << mode << QString(ext) << filtre;
  }
  void fenetreRevientApresReouverture() {
    QFETCH(QString, fenetre);
    QFETCH(int, mode);
    QFETCH(QString, extension);
    QFETCH(int, filtre);
    QImage im(400, 300, QImage::Format_RGB32);
    im.fill(Qt::white);
    const QString image = chemin("image.png");
    QVERIFY(im.save(image));
    if (fenetre == "CourbesForm") {
      fenetre_->action("CourbesItem")->trigger();
      TCourbesForm* c = fenetre_->fenetreCourbes();
      c->montreDialogue = [](TEchelleBmpDlg& d) {
        d.EditX->setText("10");
        return true;
      };
      QVERIFY(c->Charge(image));
      for (int k = 0; k < 5; ++k) c->coeur().AjoutePointImage(60 + 40 * k, 100);
      QVERIFY(c->KorvanelBtnClick());
    } else if (fenetre == "ChronoForm") {
      fenetre_->action("NumerisationItem")->trigger();
      TChronoForm* h = fenetre_->fenetreChrono();
      h->montreDialogue = [](TEchelleMecaBmpDlg& d) {
        d.EchelleEdit->setText("0,4");
        d.EditT->setText("0.04");
        return true;
      };
      QVERIFY(h->Charge(image));
      h->coeur().FixeRepere(TmodeChrono::bsOrigine, 100, 250);
      h->coeur().FixeRepere(TmodeChrono::bsEchelle1, 300, 50);
      h->coeur().FixeRepere(TmodeChrono::bsEchelle2, 300, 250);
      h->EchelleBtnClick();
      for (int k = 0; k < 6; ++k) h->coeur().AjoutePointImage(100 + 40 * k, 250 - 30 * k);
      QVERIFY(h->KorvanelBtnClick());
    } else if (fenetre == "OptiqueForm") {
      QVERIFY(fenetre_->commandes().LitFichier(image.toStdString(), true));
      QVERIFY(fenetre_->fenetreOptique()->Transfere());
    } else if (fenetre == "WaveForm") {
      QVERIFY(fenetre_->commandes().LitFichier(wav("son.wav", 1000, false).toStdString(), true));
    } else {
      fenetre_->action("ArduinoItem1")->trigger();
      auto* carte = fenetre_->findChild<TArduinoForm*>();
      QVERIFY(carte);
      TsessionTemporelle& s = carte->session();
      s.reglages.modeTemps = TModeTemporel::mRelaxe;
      s.reglages.tempsArduino = true;
      s.demarre();
      for (int i = 0; i < 20; ++i) s.ligne(DecoupeChamps(std::to_string(i) + "," + std::to_string(2 * i)));
      s.arrete();
      s.prepareDessin();
      QVERIFY(carte->traitements());
    }
    QCOMPARE(NbrePages, 1);
    QCOMPARE(int(ModeAcquisition), mode);
    const QString document = chemin("origine" + extension);
    QVERIFY(fenetre_->commandes().SauveSous(document.toStdString(), filtre));
    rouvre(document);
    QCOMPARE(int(ModeAcquisition), mode);
    QVERIFY(!fenetre_->findChild<QWidget*>(fenetre, Qt::FindDirectChildrenOnly));
    QAction* acquisition = fenetre_->action("AcquisitionItem");
    QVERIFY(acquisition && acquisition->isVisible() && acquisition->isEnabled());
    QAction* ajout = fenetre_->action("PageAddBtn");
    QVERIFY(ajout && ajout->isEnabled());
    ajout->trigger();
    QWidget* w = fenetre_->findChild<QWidget*>(fenetre, Qt::FindDirectChildrenOnly);
    QVERIFY(w && w->isVisible());
    QCOMPARE(NbrePages, 1);
    // Hidden again, the "&Acquisition" item ("&Son" for a sound) shows it.
    w->hide();
    acquisition->trigger();
    QVERIFY(w->isVisible());
  }

  // The picture windows left through "Traiter", then the program quit: their
  // settings are back in the next session.
  void reglagesImagesApresTraiter() {
    QImage im(800, 600, QImage::Format_RGB32);
    im.fill(Qt::white);
    const QString nom = chemin("graphe.png");
    QVERIFY(im.save(nom));
    // Light intensity: the gamma.
    QVERIFY(fenetre_->commandes().LitFichier(nom.toStdString(), true));
    TOptiqueForm* o = fenetre_->fenetreOptique();
    o->findChild<QLineEdit*>("GammaEdit")->setText("2,5");
    QVERIFY(o->Transfere());
    QVERIFY(!o->isVisible());
    // Curves: the names of the axes.
    ModifFichier = false;
    fenetre_->action("CourbesItem")->trigger();
    TCourbesForm* c = fenetre_->fenetreCourbes();
    c->montreDialogue = [](TEchelleBmpDlg& d) {
      d.EditX->setText("10");
      d.NomX->setText("abscisse");
      return true;
    };
    QVERIFY(c->Charge(nom));
    for (int k = 0; k < 5; ++k) c->coeur().AjoutePointImage(60 + 40 * k, 100);
    QVERIFY(c->KorvanelBtnClick());
    QVERIFY(!c->isVisible());
    // Chronophotograph: the scale's length.
    ModifFichier = false;
    fenetre_->action("NumerisationItem")->trigger();
    TChronoForm* h = fenetre_->fenetreChrono();
    h->montreDialogue = [](TEchelleMecaBmpDlg& d) {
      d.EchelleEdit->setText("0,4");
      d.EditT->setText("0.04");
      d.UniteEdit->setText("cm");
      return true;
    };
    QVERIFY(h->Charge(nom));
    h->coeur().FixeRepere(TmodeChrono::bsOrigine, 100, 500);
    h->coeur().FixeRepere(TmodeChrono::bsEchelle1, 700, 100);
    h->coeur().FixeRepere(TmodeChrono::bsEchelle2, 700, 500);
    h->EchelleBtnClick();
    for (int k = 0; k < 6; ++k) h->coeur().AjoutePointImage(100 + 60 * k, 500 - 40 * k);
    QVERIFY(h->KorvanelBtnClick());
    QVERIFY(!h->isVisible());
    // Quit: the main window closes (the hidden windows are not closed).
    ModifFichier = false;
    QVERIFY(fenetre_->close());
    arrete();
    demarre();
    QCOMPARE(fenetre_->fenetreOptique()->findChild<QLineEdit*>("GammaEdit")->text(), QString("2,50"));
    QCOMPARE(QString::fromStdString(fenetre_->fenetreCourbes()->coeur().noms.NomX), QString("abscisse"));
    QCOMPARE(QString::fromStdString(fenetre_->fenetreChrono()->coeur().noms.UniteEdit), QString("cm"));
  }

  // "Traitements" of a board over a document of other quantities asks the
  // page question: cancelled, nothing changes and the window stays; agreed,
  // the page is added.
  void carteDemandeAvantAjout() {
    // A document of a position x in m against t: the board sends X (a
    // voltage) against t, the same number of columns.
    QFile table(chemin("positions.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("t\tx\ns\tm\n0\t1\n1\t2\n2\t3\n");
    table.close();
    QVERIFY(fenetre_->commandes().LitFichier(table.fileName().toStdString(), true));
    const int avant = NbrePages;
    QCOMPARE(avant, 1);
    QVERIFY(IndexNom("x") != GrandeurInconnue);
    int reponse = 2;
    TquestionPage question;
    repondPage(question, reponse);
    fenetre_->action("ArduinoItem1")->trigger();
    auto* carte = fenetre_->findChild<TArduinoForm*>();
    QVERIFY(carte && carte->isVisible());
    TsessionTemporelle& s = carte->session();
    s.reglages.modeTemps = TModeTemporel::mRelaxe;
    s.reglages.tempsArduino = true;
    s.demarre();
    s.ligne(DecoupeChamps("0,0"));
    for (int i = 0; i < 20; ++i) s.ligne(DecoupeChamps(std::to_string(i) + "," + std::to_string(2 * i)));
    s.arrete();
    s.prepareDessin();
    QVERIFY(!carte->traitements());
    QCOMPARE(question.nombre, 1);
    QCOMPARE(NbrePages, avant);
    QVERIFY(carte->isVisible());
    QCOMPARE(question.ajoutees, (std::vector<std::string>{"t", "X"}));
    QCOMPARE(question.actuelles, (std::vector<std::string>{"t", "x"}));
    reponse = 1;
    QVERIFY(carte->traitements());
    QCOMPARE(question.nombre, 2);  // asked once for this transfer
    QCOMPARE(NbrePages, avant + 1);
    QVERIFY(pages[NbrePages]->nmes() > 10);
  }

  // "Traitements" of the point-by-point window, a new document asked over a
  // modified document: Escape or "Annuler" at the save question gives up
  // without a word; the document and the window's points stay.
  void pointParPointAbandonSansMessage_data() {
    QTest::addColumn<bool>("echap");
    QTest::addColumn<int>("points");
    QTest::newRow("Echap, 3 points") << true << 3;
    QTest::newRow("Annuler, 40 points") << false << 40;
  }
  void pointParPointAbandonSansMessage() {
    QFETCH(bool, echap);
    QFETCH(int, points);
    QFile table(chemin("positions.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write("t\tx\ns\tm\n0\t1\n1\t2\n2\t3\n");
    table.close();
    QVERIFY(fenetre_->commandes().LitFichier(table.fileName().toStdString(), true));
    ModifFichier = true;
    const int reponse = 6;  // "Ajouter comme nouveau fichier"
    TquestionPage question;
    repondPage(question, reponse);
    fenetre_->action("ArduinoItem")->trigger();
    auto* carte = fenetre_->findChild<TArduinoPointForm*>();
    QVERIFY(carte && carte->isVisible());
    TsessionPoint& s = carte->session();
    for (int i = 0; i < points; ++i) {
      s.ligne(DecoupeChamps(std::to_string(i) + "," + std::to_string(3 * i)), double(i));
      QVERIFY(s.acquiert(double(i)));
    }
    const int acquis = s.indiceCourant();
    QVERIFY(acquis >= points);
    bool repondu = false;
    plusTard<QMessageBox>([&](QMessageBox* boite) {
      repondu = true;
      if (echap) QTest::keyClick(boite, Qt::Key_Escape);
      else boite->findChild<QPushButton*>("annuler")->click();
    });
    journalHooks().entrees.clear();
    QVERIFY(!carte->traitements());
    QVERIFY(repondu);
    QCOMPARE(question.nombre, 1);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    QCOMPARE(NbrePages, 1);
    QCOMPARE(pages[1]->nmes(), 3);
    QVERIFY(IndexNom("x") != GrandeurInconnue);
    QVERIFY(ModifFichier);
    QCOMPARE(nomFichierDocument, table.fileName().toStdString());
    QVERIFY(carte->isVisible());
    QCOMPARE(s.indiceCourant(), acquis);
    ModifFichier = false;
  }

  // A rolling acquisition that received only noise makes no page.
  void carteSansPoint() {
    fenetre_->action("ArduinoItem1")->trigger();
    auto* carte = fenetre_->findChild<TArduinoForm*>();
    QVERIFY(carte);
    TsessionTemporelle& s = carte->session();
    s.reglages.modeTemps = TModeTemporel::mRoll;
    s.demarre();
    for (const char* l : {"##", "\x01\x02", "abc,def", "--", "?"}) s.ligne(DecoupeChamps(l));
    s.prepareDessin();
    journalHooks().entrees.clear();
    QVERIFY(!carte->traitements());
    QCOMPARE(NbrePages, 0);
    QCOMPARE(QString::fromStdString(journalHooks().dernier(TJournalHooks::Genre::erreur)),
             QString("Pas de points à transférer"));
  }
};

QTEST_MAIN(TestAcquisitionsDocument)
#include "test_acquisitionsdocument.moc"
