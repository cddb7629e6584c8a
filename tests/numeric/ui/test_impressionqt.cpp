// The line printer on a QPrinter: a grid printed to PDF.
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestImpressionQt)
#include "test_impressionqt.moc"
