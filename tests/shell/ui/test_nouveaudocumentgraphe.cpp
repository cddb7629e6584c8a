// A new document starts clean in the variables graph window: after a
// document with a logarithmic abscissa or a manual scale, each way to a new
// document (File > Open of a table, Nouveau > Clavier) shows the graph's
// axes (graduation kind, limits, automatic or imposed) as a fresh main
// window shows them for the same file; and a manual scale belongs to the
// quantities it was set for.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/coordonneesgraphe.h"
#include "graph/echellemanuelle.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "docfiles/ecritkw3.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "cheminsessai.h"

class TestNouveauDocumentGraphe : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  void ecrit(const QString& nom, const QByteArray& texte) {
    QFile f(chemin(nom));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte);
  }

  void demarre() {
    DemarreCoeurDeTest(dossier_.path());
    NoteHooksParDefaut();
    InstalleHooksQt();
    fenetre_ = std::make_unique<TFKorvanelMain>();
    fenetre_->Demarre({});
    fenetre_->resize(1200, 900);
    fenetre_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void arrete() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
  }

  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  // What graph 1 shows of its axes, drawn: the imposed or automatic scale,
  // then the graduation kind and limits of each world in use.
  QStringList axes() {
    QCoreApplication::processEvents();
    TFgrapheVariab* f = graphe();
    if (!f) return {"pas de graphe"};
    f->vue(1).repaint();
    const TgrapheKor& g = f->coeur().G(1);
    QStringList r{QString("imposée Y %1 X %2 zoom %3").arg(g.useDefaut).arg(g.useDefautX).arg(g.useZoom)};
    for (std::size_t m = 0; m < 4; ++m) {
      const Tmonde& w = g.monde[m];
      r << QString("monde %1 : graduation %2").arg(m).arg(int(w.Graduation));
      if (g.grapheOK && w.defini) r.last() += QString(" [%1 ; %2]").arg(w.mini, 0, 'g', 6).arg(w.maxi, 0, 'g', 6);
    }
    return r;
  }

  // Graph 1's manual scale typed in the keyboard dialog: mini..maxi on the
  // abscissa and on world 1.
  void echelleManuelle(double mini, double maxi) {
    TgrapheVariab& c = graphe()->coeur();
    TzoomManuel d;
    QVERIFY(c.PrepareZoomManuel(d));
    d.FormActivate();
    for (std::size_t w : {0u, 1u}) {
      const int r = d.Ligne[w];
      QVERIFY(r > 0);
      d.X[static_cast<std::size_t>(r)][1] = mini;
      d.X[static_cast<std::size_t>(r)][2] = maxi;
    }
    d.OKBtnClick();
    c.AppliqueZoomManuel(mrOk);
    QVERIFY(c.G(1).useDefaut && c.G(1).useDefautX);
  }

  // The way to the new document: File > Open of nouveau.csv or a menu
  // command, its dialogs answered.
  void vaAuNouveau(const QString& voie) {
    TreponseDialogue<QDialog> reponses(RepondNouveauDocument);
    if (voie.endsWith(".csv")) QVERIFY(OuvreParMenu(*fenetre_, chemin(voie)));
    else fenetre_->action(qPrintable(voie))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    QCOMPARE(NbrePages >= 1 || voie == "NewClavierItem", true);
  }

private slots:
  void init() { demarre(); }
  void cleanup() { arrete(); }

  // The rule, for each state of the previous document and each way.
  void commeAuDemarrage_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("voie");
    for (const char* avant : {"log", "manuelle"})
      for (const char* voie : {"nouveau.csv", "NewClavierItem"})
        QTest::newRow(qPrintable(QString("%1 %2").arg(avant, voie))) << QString(avant) << QString(voie);
  }
  void commeAuDemarrage() {
    QFETCH(QString, avant);
    QFETCH(QString, voie);
    // A resonance: f (Hz) from 100 to 10,000, U (V); then a table from t = 0.
    ecrit("resonance.csv", "f;U\n100;0,2\n300;0,9\n1000;3\n3000;0,8\n10000;0,1\n");
    ecrit("nouveau.csv", "t;x;y\n0;1;0,5\n0,1;1,2;0,53\n0,2;1,4;0,62\n0,3;1,6;0,77\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("resonance.csv").toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    if (avant == "log") {
      // Written with its log abscissa and read back, as a lesson file.
      graphe()->coeur().G(1).monde[0].Graduation = gLog;
      graphe()->coeur().G(1).modif.set(gmXY);
      axes();
      QVERIFY(fenetre_->commandes().SauveSous(chemin("resonance.kw3").toStdString(), 1));
      QVERIFY(fenetre_->commandes().LitFichier(chemin("resonance.kw3").toStdString(), true));
      QCOMPARE(graphe()->coeur().G(1).monde[0].Graduation, gLog);
    } else {
      axes();
      echelleManuelle(0, 90);
    }
    const QStringList precedent = axes();
    QVERIFY(graphe()->coeur().G(1).grapheOK);
    ModifFichier = false;
    vaAuNouveau(voie);
    const QStringList vu = axes();
    arrete();
    demarre();
    vaAuNouveau(voie);
    const QStringList frais = axes();
    // Still open: the worlds of a manual scale (zero left out) outlive it.
    if (avant == "manuelle" && voie.endsWith(".csv")) QEXPECT_FAIL("", "échelle manuelle du document précédent", Continue);
    QVERIFY2(vu == frais, qPrintable(vu.join(" | ") + "\n au lieu de\n" + frais.join(" | ") + "\n avant : " +
                                     precedent.join(" | ")));
  }

  // The keyboard dialog's 0..90 set on the angles i and r, then sin r
  // drawn instead of r with the Coordonnées dialog: the ordinates go back
  // to automatic scaling and show their data, not one pixel of 0..90.
  void echelleManuelleAuxGrandeurs() {
    ecrit("mesures.csv", "i;r;si;sr\n10;7;0,17;0,12\n30;22;0,5;0,37\n50;35;0,77;0,57\n70;45;0,94;0,71\n");
    QVERIFY(fenetre_->commandes().LitFichier(chemin("mesures.csv").toStdString(), true));
    QCoreApplication::processEvents();
    QVERIFY(graphe());
    QVERIFY(QTest::qWaitForWindowExposed(graphe()));
    axes();
    TgrapheVariab& c = graphe()->coeur();
    TgrapheKor& g = c.G(1);
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QString("r"));
    echelleManuelle(0, 90);
    QVERIFY2(g.monde[1].maxi >= 90, qPrintable(axes().join(" | ")));
    TcoordonneesPhys d;
    QVERIFY(c.PrepareCoordonnees(d));
    d.FormActivate();
    d.ChoixY(d.ListeVar.IndexOf("sr"));
    d.OKBtnClick();
    c.AppliqueCoordonnees(d);
    axes();
    QCOMPARE(QString::fromStdString(g.coordonnee[1].nomY), QString("sr"));
    QVERIFY(!g.useDefaut);
    QVERIFY2(g.monde[1].maxi < 2, qPrintable(axes().join(" | ")));
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestNouveauDocumentGraphe t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_nouveaudocumentgraphe.moc"
