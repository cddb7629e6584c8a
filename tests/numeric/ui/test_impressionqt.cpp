// The line printer on a QPrinter: a grid printed to PDF; the verdict on a
// job whose printer is left active.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/options.h"
#include "numeric/ui/impressionqt.h"

class TestImpressionQt : public QObject {
  Q_OBJECT
private slots:
  void grilleEnPdf() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString nom = dossier.filePath("grille.pdf");
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(nom);
    TimpressionQt peripherique(imprimante);
    ChoisitPeripheriqueImpression(&peripherique);
    TgrilleTexte g(3, 120);
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) g.setCells(c, r, std::to_string(r * 10 + c));
    int y = 0;
    ImprDebut(true, y);
    QVERIFY(peripherique.paysage());
    QVERIFY(etatImpression.marge > 0);
    ImprLigne("Tableau", y);
    QVERIFY(ImprGrille(g, y));
    ImprFin();
    ChoisitPeripheriqueImpression(nullptr);
    QVERIFY(!peripherique.paysage());  // the orientation comes back
    QFile f(nom);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(4) == "%PDF");
    QVERIFY(f.size() > 1000);
  }

  // A job that went well so far (ok) but left the run's printer active (a
  // PDF job without a file cannot start): the job failed, the user is told
  // once, and the run's printer is a fresh one that prints the next job. A
  // job already said to have failed is not said again; an idle printer
  // keeps the verdict.
  void bilanDuTravail_data() {
    QTest::addColumn<bool>("demarre");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("attendu");
    QTest::addColumn<int>("messages");
    QTest::newRow("imprimante active, travail bon") << false << true << false << 1;
    QTest::newRow("imprimante active, échec déjà dit") << false << false << false << 0;
    QTest::newRow("imprimante libre, travail bon") << true << true << true << 0;
    QTest::newRow("imprimante libre, échec") << true << false << false << 0;
  }
  void bilanDuTravail() {
    QFETCH(bool, demarre);
    QFETCH(bool, ok);
    QFETCH(bool, attendu);
    QFETCH(int, messages);
    RazHooks();
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QPrinter* imprimante = &ImprimanteCourante();
    imprimante->setOutputFormat(QPrinter::PdfFormat);
    imprimante->setOutputFileName(demarre ? dossier.filePath("travail.pdf") : QString());
    {
      QPainter peintre;
      QCOMPARE(peintre.begin(imprimante), demarre);
    }
    QCOMPARE(imprimante->printerState() == QPrinter::Active, !demarre);
    QCOMPARE(BilanTravail(*imprimante, ok), attendu);
    QCOMPARE(journalHooks().compte(TJournalHooks::Genre::erreur), std::size_t(messages));
    if (messages > 0)
      QCOMPARE(journalHooks().dernier(TJournalHooks::Genre::erreur),
               std::string("Impossible d'imprimer : erreur de l'imprimante"));
    // The next job prints, on the run's printer as the user left it.
    QPrinter& suivante = ImprimanteCourante();
    QCOMPARE(suivante.outputFormat(), QPrinter::PdfFormat);
    const QString pdf = dossier.filePath("suivant.pdf");
    suivante.setOutputFileName(pdf);
    {
      QPainter peintre;
      QVERIFY(peintre.begin(&suivante));
      peintre.drawText(100, 100, QStringLiteral("suivant"));
    }
    QVERIFY(QFile(pdf).size() > 0);
  }
};

QTEST_MAIN(TestImpressionQt)
#include "test_impressionqt.moc"
