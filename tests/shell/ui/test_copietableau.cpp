// Edition > Copier of the whole value table gives what a spreadsheet reads:
// the names on the first line, the units under them, then one line per
// point and no other, every value to its last digit in the decimal mark
// of the options. Pasted back with "Coller document", the table holds the
// same texts and the same numbers, over generated lessons (text columns,
// empty cells, pages resampled to fewer points), under each decimal mark.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "docfiles/ui/pressepapierriche.h"
#include "document/generateur_document.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/options.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// A column as the table shows it: its unit and, row by row, its text or
// its value in SI units (NaN: an empty cell).
struct Tcolonne {
  Tunite unite;
  bool texte = false;
  std::vector<double> valeurs;
  QStringList textes;
};

// The shown page's columns of variables, by name.
std::map<QString, Tcolonne> colonnesPage() {
  std::map<QString, Tcolonne> r;
  const Tpage& p = *pages[pageCourante];
  for (int k = 0; k < NbreVariab; ++k) {
    const int q = indexVariab[static_cast<std::size_t>(k)];
    Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    Tcolonne c;
    c.texte = g->fonct.genreC == g_texte;
    c.unite.setNomUnite(g->nomUnite());
    for (int i = 0; i < p.nmes(); ++i) {
      if (c.texte) {
        c.textes << QString::fromStdString(p.getTexteVar(q, i));
      } else {
        const TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
        const double x = static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : NAN;
        c.valeurs.push_back(std::isfinite(x) ? x * g->coeffSI : NAN);
      }
    }
    r[QString::fromStdString(g->nom)] = std::move(c);
  }
  return r;
}

// Two numbers alike to 15 significant digits (both empty alike).
bool memeNombre(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

class TestCopieTableau : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

 private slots:
  void init() { qputenv("HOME", dossier_.path().toLocal8Bit()); }
  void cleanup() {
    if (fenetre_) ArreteLecon(fenetre_, boites_);
    separateurDecimal = '.';
  }

  void copieLueParLeTableurEtParColler_data() {
    QTest::addColumn<unsigned>("graine");
    QTest::addColumn<bool>("reechantillonnee");
    QTest::addColumn<char>("separateur");
    const std::vector<unsigned> graines = generateur::GrainesDocuments({4, 11, 17, 26});
    for (std::size_t k = 0; k < graines.size(); ++k) {
      const unsigned g = graines[k];
      const char s = k % 2 ? ',' : '.';
      QTest::newRow(qPrintable(QString("%1 %2").arg(g).arg(s))) << g << false << s;
      QTest::newRow(qPrintable(QString("%1 %2 rééchantillonnée").arg(g).arg(s))) << g << true << s;
    }
  }
  void copieLueParLeTableurEtParColler() {
    QFETCH(unsigned, graine);
    QFETCH(bool, reechantillonnee);
    QFETCH(char, separateur);
    generateur::Tforme forme;
    forme.lignesMax = 40;
    forme.pagesMax = 3;
    forme.grandeursMax = 12;
    forme.manquantes = true;
    const QString nom = QString("table%1.kw3").arg(graine);
    EcritDocumentGenere(dossier_.path(), graine, forme, dossier_.filePath(nom));
    DemarreLecon(dossier_.path(), fenetre_, boites_);
    // The clipboard of rich texts as the program installs it.
    InstallePressePapierRiche();
    OuvreEtAttend(*fenetre_, dossier_.filePath(nom));
    separateurDecimal = separateur;
    if (NbreVariab == 0) QSKIP("document sans variable");
    if (reechantillonnee) {
      // Fewer points than the page had: no former row may follow.
      const int avant = pages[pageCourante]->nmes();
      int attendu = 0;
      plusTard<TPageEchantillonDlg>([&attendu, avant](TPageEchantillonDlg* d) {
        d->GroupBox1->NewNmesEdit->setText(QString::number(std::max(3, 2 * avant / 3)));
        attendu = d->GroupBox1->nouveau();
        d->accept();
      });
      fenetre_->action("EchantillonnerItem")->trigger();
      QTRY_VERIFY(attendu > 0);
      QTRY_COMPARE(pages[pageCourante]->nmes(), attendu);
      QVERIFY(attendu < avant);
      LaisseCalculer();
    }
    const std::map<QString, Tcolonne> attendu = colonnesPage();
    const int points = pages[pageCourante]->nmes();

    // The whole table selected with Ctrl+A, then Edition > Copier.
    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    valeurs->ActiveOnglet(Tonglet::tableau);
    QTableView* grille = valeurs->grilleVariab();
    fenetre_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre_.get()));
    const QString copie = CopieGrilleParMenu(*fenetre_, grille);

    // As a spreadsheet reads it: names, units, one line per point.
    QStringList lignes = copie.split('\n');
    for (QString& l : lignes) l.remove('\r');
    if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
    QCOMPARE(lignes.size(), 2 + points);
    QStringList noms = lignes[0].split('\t');
    if (!noms.isEmpty() && noms.back().isEmpty()) noms.removeLast();
    QCOMPARE(noms.size(), qsizetype(attendu.size()));
    for (const QString& n : noms) QVERIFY2(attendu.count(n), qPrintable(lignes[0]));
    QVERIFY2(!copie.contains(QStringLiteral("·10")), qPrintable(copie));
    const char autre = separateur == ',' ? '.' : ',';
    for (int i = 2; i < lignes.size(); ++i) {
      const QStringList cellules = lignes[i].split('\t');
      for (int c = 0; c < noms.size(); ++c)
        if (!attendu.at(noms[c]).texte && c < cellules.size())
          QVERIFY2(!cellules[c].contains(autre), qPrintable(lignes[i]));
    }

    // "Coller document": the same columns, units, texts and numbers.
    ModifFichier = false;
    fenetre_->MenuEditionClick();
    fenetre_->action("FileNewClipItem2")->trigger();
    QTRY_COMPARE(NbrePages, 1);
    LaisseCalculer();
    const std::map<QString, Tcolonne> colle = colonnesPage();
    for (const auto& [n, a] : attendu) {
      QVERIFY2(colle.count(n), qPrintable(n + " manque"));
      const Tcolonne& b = colle.at(n);
      QVERIFY2(b.unite.UniteEgale(a.unite), qPrintable(n + " : " + QString::fromStdString(a.unite.nomUnite()) +
                                                        " devenu " + QString::fromStdString(b.unite.nomUnite())));
      if (a.texte) {
        QVERIFY2(b.texte, qPrintable(n));
        QCOMPARE(b.textes, a.textes);
        continue;
      }
      QVERIFY2(b.valeurs.size() == a.valeurs.size(),
               qPrintable(n + QString(" : %1 valeurs devenues %2").arg(a.valeurs.size()).arg(b.valeurs.size())));
      for (std::size_t i = 0; i < a.valeurs.size(); ++i)
        QVERIFY2(memeNombre(a.valeurs[i], b.valeurs[i]),
                 qPrintable(QString("%1[%2] : %3 devenu %4").arg(n).arg(i).arg(a.valeurs[i], 0, 'g', 17)
                                .arg(b.valeurs[i], 0, 'g', 17)));
    }
  }
};

QTEST_MAIN(TestCopieTableau)
#include "test_copietableau.moc"
