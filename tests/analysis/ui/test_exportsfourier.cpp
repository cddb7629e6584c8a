// The Fourier window's exports offscreen: its graphs in a LaTeX document,
// its printout to a PDF file (graphs and peaks table), and a text
// annotation of the spectrum dragged with the mouse.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "graph/ui/aide_dialogues.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/vuefourier.h"
#include "computation/feuille.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/rtf.h"
#include "graph/ui/exportgraphe.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/annotations.h"
#include "graph/latexgraphe.h"
#include "numeric/fft.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace {

constexpr double pi = 3.141592653589793;

// One page of 4096 samples at 4096 Hz: t and u = sin(2 pi 200 t).
void documentSinus() {
  auto* p = new Tpage;
  NbrePages = 1;
  pages[1] = p;
  pageCourante = 1;
  const int n = 4096;
  p->setNmes(n);
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("u", Variable);
  grandeurs[0]->setNomUnite("s");
  grandeurs[1]->setNomUnite("V");
  p->AffecteVariableP(false);
  for (int k = 0; k < n; ++k) {
    p->ValeurVar[0][k] = k / 4096.0;
    p->ValeurVar[1][k] = std::sin(2 * pi * 200 * k / 4096.0);
  }
  AffecteVarTri();
}

bool ligneLatex(const std::string& texte) {
  return std::any_of(ListeLatex.begin(), ListeLatex.end(),
                     [&](const std::string& l) { return l.find(texte) != std::string::npos; });
}

}  // namespace

class TestExportsFourier : public QObject {
  Q_OBJECT

  std::unique_ptr<TFGrapheFFT> fenetre;
  QTemporaryDir dossier;

  TFGrapheFFT& ouvre() {
    fenetre = std::make_unique<TFGrapheFFT>();
    fenetre->resize(900, 600);
    fenetre->coeur().FinChargement();
    fenetre->show();
    fenetre->MajAffichage();
    fenetre->TempsItemClick(true);
    fenetre->TableauItemClick(true);
    fenetre->vueFrequence().grab();
    fenetre->vueTemps().grab();
    QCoreApplication::processEvents();
    return *fenetre;
  }

private slots:
  void init() {
    DemarreCoeur();
    FenetreFFT = fenRectangle;
    harmoniquesAff = false;
    documentSinus();
  }
  void cleanup() {
    fenetre.reset();
    ModifFichier = false;
    RazCoeur();
  }

  // The time graph's side files then the spectrum's, beside the document.
  void latexDesDeuxGraphes() {
    TFGrapheFFT& f = ouvre();
    QVERIFY(f.coeur().GrapheTemps.grapheOK);
    const QString tex = dossier.filePath(QStringLiteral("fourier.tex"));
    RazListeLatex();
    QVERIFY(f.VersLatex(tex.toStdString()));
    QVERIFY(QFile::exists(dossier.filePath(QStringLiteral("fourierT0.txt"))));
    QVERIFY(QFile::exists(dossier.filePath(QStringLiteral("fourierF0.txt"))));
    QVERIFY(ligneLatex("fourierT0.txt"));
    QVERIFY(ligneLatex("fourierF0.txt"));
    QCOMPARE(std::count(ListeLatex.begin(), ListeLatex.end(), std::string("\\begin{tikzpicture}")), 2);
    // Without the time graph, the spectrum alone.
    f.TempsItemClick(false);
    RazListeLatex();
    QVERIFY(f.VersLatex(dossier.filePath(QStringLiteral("seul.tex")).toStdString()));
    QVERIFY(!ligneLatex("seulT0.txt"));
    QVERIFY(ligneLatex("seulF0.txt"));
  }

  // Both confirmations asked; the PDF holds the peaks table, whose peak
  // frequency pdftotext finds.
  void impressionPdfAvecLeTableau() {
    TFGrapheFFT& f = ouvre();
    const TtableauTexte& t = f.coeur().tableauRaies;
    QVERIFY(t.lignes() >= 4);
    QCOMPARE(t.lit(0, 2), std::string("DC"));
    const QString pic = QString::fromStdString(t.lit(0, 3));
    QVERIFY(!pic.isEmpty());
    const QString pdf = dossier.filePath(QStringLiteral("fourier.pdf"));
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = true;
    {
      // Alt+I's action, through the print dialog.
      TimpressionPdf reponse(pdf);
      f.action("ImprimeBtn")->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::confirmation), std::size_t{2});
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
    QVERIFY(QFile(pdf).size() > 1000);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(texte.contains(QStringLiteral("DC")), qPrintable(texte.left(400)));
    QVERIFY2(texte.contains(pic), qPrintable(pic + " / " + texte.left(400)));
    // Refused at the first question: nothing printed.
    journalHooks().reponseConfirmation = false;
    const QString non = dossier.filePath(QStringLiteral("non.pdf"));
    {
      TimpressionPdf reponse(non);
      QVERIFY(!f.ImprimeBtnClick());
      QCOMPARE(reponse.vus, 0);
    }
    QVERIFY(!QFile::exists(non));
  }

  // The peaks table's menu: "Copier tableau" as rich text, "Imprimer" the
  // table alone; Ctrl+C on the spectrum copies its picture.
  void tableauEtCopieDuGraphe() {
    TFGrapheFFT& f = ouvre();
    const QString pic = QString::fromStdString(f.coeur().tableauRaies.lit(0, 3));
    RazEtatRTF();
    f.tableau().findChild<QAction*>(QStringLiteral("CopierTableauItem"))->trigger();
    QVERIFY(dernierRTF.rfind("{\\rtf", 0) == 0);
    QVERIFY(dernierRTF.find("DC") != std::string::npos);
    QVERIFY(dernierRTF.find(pic.toStdString()) != std::string::npos);
    const QString pdf = dossier.filePath(QStringLiteral("raies.pdf"));
    {
      TimpressionPdf reponse(pdf);
      f.tableau().findChild<QAction*>(QStringLiteral("ImprimeTableauItem"))->trigger();
      QCOMPARE(reponse.vus, 1);
    }
    QVERIFY(QFile(pdf).size() > 500);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&f.vueFrequence(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d && d->hasFormat(QStringLiteral("image/png")));
    QCOMPARE(d->imageData().value<QImage>().size(), QSize(LargeurImageGraphe, HauteurImageGraphe));
  }

  // The print dialog's part: both graphs below the position given.
  void imprimerGrapheAvanceLaPosition() {
    TFGrapheFFT& f = ouvre();
    QPrinter imprimante;
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(dossier.filePath(QStringLiteral("partie.pdf")));
    QPainter p;
    QVERIFY(p.begin(&imprimante));
    int bas = 0;
    QVERIFY(f.ImprimerGraphe(imprimante, p, bas, 20));
    p.end();
    QVERIFY(bas > imprimante.height() / 2);
    QVERIFY(!f.coeur().GrapheTemps.withDebutFin);
  }

  // A text of the spectrum held by its frame follows the mouse to the
  // release; its outline is shown meanwhile.
  void glisseUnTexte() {
    TFGrapheFFT& f = ouvre();
    TvueFFT& vue = f.vueFrequence();
    TgrapheKor& g = f.coeur().GrapheFrequence;
    Tdessin* d = AjouteDessin(g);
    d->isTexte = true;
    d->Texte = {"pic"};
    const TRect& c = g.LimiteCourbe;
    const QPoint centre((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
    g.MondeRT(centre.x(), centre.y(), 1, d->x2, d->y2);
    d->x1 = d->x2;
    d->y1 = d->y2;
    vue.invalide();
    vue.grab();
    const int x0 = d->x2i, y0 = d->y2i;
    const double x2avant = d->x2;
    QVERIFY(d->cadre.Width() > 0);
    const QPoint prise((d->cadre.Left + d->cadre.Right) / 2, (d->cadre.Top + d->cadre.Bottom) / 2);
    const QPoint arrivee = prise + QPoint(60, 30);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, prise);
    QCOMPARE(g.DessinCourant, d);
    QVERIFY(g.marques.cadreDessin);
    QTest::mouseMove(&vue, arrivee);
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, arrivee);
    QVERIFY(!g.DessinCourant);
    QVERIFY(!g.marques.cadreDessin);
    QVERIFY(ModifFichier);
    vue.grab();
    QVERIFY2(std::abs(d->x2i - (x0 + 60)) <= 2, qPrintable(QString::number(d->x2i - x0)));
    QVERIFY2(std::abs(d->y2i - (y0 + 30)) <= 2, qPrintable(QString::number(d->y2i - y0)));
    // Its place in the graph's values follows: further right, a higher frequency.
    QVERIFY(d->x2 > x2avant);
    // A press beside every annotation grabs nothing.
    const QPoint vide(c.Left + c.Width() / 4, c.Top + 10);
    QTest::mousePress(&vue, Qt::LeftButton, Qt::NoModifier, vide);
    QVERIFY(!g.DessinCourant);
    QTest::mouseRelease(&vue, Qt::LeftButton, Qt::NoModifier, vide);
  }
};

QTEST_MAIN(TestExportsFourier)
#include "test_exportsfourier.moc"
