// Graphs printed through QPrinter to PDF: placement below the previous one,
// a new page when a graph does not fit, flags restored, and the failure
// message.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "docfiles/configfenetres.h"
#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

namespace {

// Counts the page objects by searching the raw bytes, which works while their dictionaries are
// written uncompressed. The pattern is 11 characters long, so the byte at p + 11 tells "/Type
// /Page" from the page tree's "/Type /Pages", which is skipped. Returns -1 if the file cannot be
// opened.
int pagesPdf(const QString& nom) {
  QFile f(nom);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray b = f.readAll();
  int n = 0;
  for (qsizetype p = b.indexOf("/Type /Page"); p >= 0; p = b.indexOf("/Type /Page", p + 1))
    if (b.mid(p + 11, 1) != "s") ++n;
  return n;
}

}  // namespace

class TestImpressionGraphe : public QObject {
  Q_OBJECT
  TVecteur x_{0, 1, 2, 3}, y_{1, 3, 2, 5};

private slots:
  // The print flags are global, hence a reset on both sides of each test.
  void init() { RazCoeur(); }
  void cleanup() { RazCoeur(); }

  void placementEtNouvellePage() {
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("g.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nom);
    printer.setPageOrientation(QPageLayout::Portrait);
    TgrapheKor g;
    TCourbe* c = g.AjouteCourbe(x_, y_, 1, 4, nullptr, nullptr, 1);
    c->setStyle(clRed, psSolid, mCroix);
    // The margin is a fiftieth of the page height. bas goes in as the bottom of what is already
    // printed and comes out as the bottom of the new graph.
    const int M = printer.height() / 50;
    int bas = M;
    {
      QPainter p(&printer);
      QVERIFY(VersImprimante(g, printer, p, 0.4, bas, M, false));
      QVERIFY(g.grapheOK);
      // Kept aside because the next call moves bas, while the second graph's top is checked
      // against this value.
      const int premier = bas;
      QVERIFY(premier > printer.height() / 3 && premier < printer.height() / 2);
      QCOMPARE(g.LimiteFenetre.Top, M + M / 2);
      QVERIFY(VersImprimante(g, printer, p, 0.4, bas, M, false));
      QCOMPARE(g.LimiteFenetre.Top, premier + M / 2);
      // The third does not fit: a new page, at the top margin.
      QVERIFY(VersImprimante(g, printer, p, 0.4, bas, M, true));
      QCOMPARE(g.LimiteFenetre.Top, M);
      // The last call asked for monochrome, so these checks show that the flags come back even
      // after they were needed.
      QVERIFY(!ImpressionEnCours);
      QVERIFY(!ImpressionMonochrome);
      QCOMPARE(facteurImpression, 1);
      QVERIFY(g.canvas == nullptr);
      QCOMPARE(g.PixelsPerInchX, 1);
    }
    // Read only after the block: destroying the painter ends the print job and completes the PDF.
    QCOMPARE(pagesPdf(nom), 2);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t{0});
  }

  void echec() {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPainter p;  // not begun
    TgrapheKor g;
    g.AjouteCourbe(x_, y_, 1, 4, nullptr, nullptr, 1);
    int bas = 0;
    // Monochrome is requested here too, so the checks below show that a refused print leaves
    // neither flag set.
    QVERIFY(!VersImprimante(g, printer, p, 0.4, bas, 10, true));
    QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
             std::string("Impossible d'imprimer : pas de travail d'impression ouvert"));
    QVERIFY(!ImpressionMonochrome);
    QVERIFY(!ImpressionEnCours);
  }
};

QTEST_MAIN(TestImpressionGraphe)
#include "test_impressiongraphe.moc"
