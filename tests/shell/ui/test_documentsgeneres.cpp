// Generated documents (tests/document/generateur_document.h) through the
// program's own commands: opened with "Ouvrir", saved with "Enregistrer
// sous" in both forms, and each file opened again in a fresh main window
// comes back whole — every quantity with its values, empty cells, texts,
// formats (date, time of day, date with time), units and uncertainties, the
// unit prefixes choice, the constants of
// every page, the global parameters and the options — and the text
// document saved from it is the first one, line for line. A table longer
// than a page opened with "Ouvrir" says how many rows it leaves out and
// asks before keeping the first ones.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "datawindow/ui/nombrepointsbox.h"
#include "datawindow/ui/pagecopydlg.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/generateur_document.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

class TestDocumentsGeneres : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

  void demarre() {
    fenetre_ = DemarreFenetrePrincipale(dossier_.path());
    QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void arrete() {
    ModifFichier = false;
    fenetre_.reset();
    RazCoeur();
    // The unit prefixes choice a document brought is not the next one's.
    UniteSI = false;
  }
  static QByteArray contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The first line where two texts differ, empty when they are the same.
  static QString difference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (int k = 0; k < std::max(la.size(), lb.size()); ++k) {
      const QByteArray x = k < la.size() ? la[k] : "(fin)", y = k < lb.size() ? lb[k] : "(fin)";
      if (x != y) return QString("ligne %1 : '%2' / '%3'").arg(k + 1).arg(QString::fromUtf8(x), QString::fromUtf8(y));
    }
    return {};
  }
  // "Enregistrer sous" nom, done when the document carries that name.
  void enregistre(const QString& nom) {
    QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin(nom), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!ModifFichier, 60000);
  }
  // "Ouvrir" nom, done when the document carries that name.
  void ouvre(const QString& nom) {
    QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin(nom), 60000);
    QCoreApplication::processEvents();
  }

  // Seed graine's document written by the program without windows as nom.
  generateur::TdocumentGenere ecritGenere(unsigned graine, const QString& nom, bool manquantes = false) {
    DemarreCoeurDeTest(dossier_.path());
    generateur::Tforme forme;
    forme.lignesMax = 25;
    forme.manquantes = manquantes;
    const auto d = generateur::GenereDocument(
        graine, forme, [](const std::vector<std::string>& l) { fenetresDocument.valeurs->setMemo(l); });
    FixeAvecChi2(d.chi2);
    std::string erreur;
    [&] { QVERIFY2(EcritDocumentKw3(chemin(nom).toStdString(), erreur), erreur.c_str()); }();
    RazCoeur();
    return d;
  }
  // Where page j lacks a row of a generated quantity (a blank number, an
  // empty text); empty when every row of every quantity is there.
  static QString lignesManquantes(const generateur::TdocumentGenere& d, int j) {
    const Tpage& p = *pages[j];
    for (const auto& q : d.grandeurs) {
      const int i = IndexNom(q.nom);
      if (!IndexGrandeurValide(i)) return QString::fromStdString(q.nom) + " absente";
      if (q.estConstante()) continue;
      for (int r = 0; r < p.nmes(); ++r) {
        const bool manque = q.sorte == generateur::Tsorte::texte ? p.getTexteVar(i, r).empty()
                                                                 : !std::isfinite(p.ValeurVar[i][r]);
        if (manque) return QString("%1 ligne %2 sur %3").arg(QString::fromStdString(q.nom)).arg(r).arg(p.nmes());
      }
    }
    return {};
  }

private slots:
  void init() {}
  void cleanup() {
    if (fenetre_) arrete();
  }

  void allerRetour_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : generateur::GrainesDocuments({5, 9, 10, 14})) QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void allerRetour() {
    QFETCH(unsigned, graine);
    const QString g = QString::number(graine);
    const auto d = ecritGenere(graine, "source" + g + ".kw3", true);

    demarre();
    ouvre("source" + g + ".kw3");
    QCOMPARE(QString::fromStdString(generateur::Texte(generateur::EcartsDocument(d))), QString());
    enregistre("a" + g + ".kw3");
    enregistre("a" + g + ".kxml");
    const QByteArray premier = contenu(chemin("a" + g + ".kw3"));
    for (const QString& nom : {"a" + g + ".kw3", "a" + g + ".kxml"}) {
      arrete();
      demarre();
      // Options other than the document's: the file must bring its own.
      AngleEnDegre = !d.degres;
      NbreDerivee = d.nbreDerivee == 9 ? 11 : 9;
      OrdreFiltrage = d.ordreFiltrage == 4 ? 5 : 4;
      UniteSI = !d.uniteSI;
      ouvre(nom);
      QVERIFY2(generateur::EcartsDocument(d).empty(),
               qPrintable(nom + " :\n" + QString::fromStdString(generateur::Texte(generateur::EcartsDocument(d)))));
      QCOMPARE(AvecChi2, d.chi2);
      const QString relu = "relu-" + nom + ".kw3";
      enregistre(relu);
      QVERIFY2(difference(premier, contenu(chemin(relu))).isEmpty(),
               qPrintable(nom + " : " + difference(premier, contenu(chemin(relu)))));
    }
  }

  // Pages > Rééchantillonner up then down, and Nouvelle > Recopier page
  // with more rows: every quantity of the page keeps every row.
  void reechantillonnerEtRecopierParLeMenu_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : generateur::GrainesDocuments({3, 7, 12})) QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void reechantillonnerEtRecopierParLeMenu() {
    QFETCH(unsigned, graine);
    const QString nom = "pages" + QString::number(graine) + ".kw3";
    const auto d = ecritGenere(graine, nom);
    demarre();
    ouvre(nom);
    QCOMPARE(pageCourante, 1);
    for (QToolButton* TnombrePointsBox::*fleche : {&TnombrePointsBox::NmesSpinHaut, &TnombrePointsBox::NmesSpinBas}) {
      const int ancien = pages[1]->nmes();
      int attendu = 0;
      plusTard<TPageEchantillonDlg>([fleche, &attendu](TPageEchantillonDlg* dlg) {
        (dlg->GroupBox1->*fleche)->click();
        attendu = dlg->GroupBox1->nouveau();
        dlg->accept();
      });
      fenetre_->action("EchantillonnerItem")->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(attendu > 0, 60000);
      QVERIFY(attendu != ancien);
      QCOMPARE(pages[1]->nmes(), attendu);
      QCOMPARE(lignesManquantes(d, 1), QString());
    }
    if (NbrePages >= MaxPages) return;
    int attendu = 0;
    plusTard<TPageCopyDlg>([&attendu](TPageCopyDlg* dlg) {
      dlg->OptionsGB->NmesSpinHaut->click();
      attendu = dlg->OptionsGB->nouveau();
      dlg->accept();
    });
    const int avant = NbrePages;
    fenetre_->action("PageCopyItem")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(attendu > 0, 60000);
    QCOMPARE(NbrePages, avant + 1);
    QCOMPARE(pages[NbrePages]->nmes(), attendu);
    QCOMPARE(lignesManquantes(d, NbrePages), QString());
  }

  // A CSV of 1,200,000 rows: "Ouvrir" asks, telling the rows left out;
  // "Non" leaves the open document as it was, "Oui" keeps the first
  // 1,048,576 rows.
  void tableauPlusLongQuUnePage() {
    const int lignes = 1200000;
    {
      QFile f(chemin("long.csv"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QByteArray t = "t;x\n";
      t.reserve(lignes * 16);
      for (int k = 0; k < lignes; ++k) t += QByteArray::number(k) + ';' + QByteArray::number(2 * k + 1) + '\n';
      f.write(t);
    }
    demarre();
    for (const char* reponse : {"non", "oui"}) {
      QString question;
      plusTard<QMessageBox>([&question, reponse](QMessageBox* boite) {
        question = boite->text();
        auto* b = boite->findChild<QPushButton*>(reponse);
        QVERIFY2(b, qPrintable(boite->text()));
        b->click();
      });
      QVERIFY(OuvreParMenu(*fenetre_, chemin("long.csv")));
      QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 120000);
      const QString attendue = QString::fromStdString(FormateMessage(
          questionLignesIgnorees, {std::to_string(lignes), std::to_string(MaxPoints),
                                   std::to_string(lignes - MaxPoints), std::to_string(MaxPoints)}));
      QCOMPARE(question, attendue);
      if (std::string(reponse) == "non") {
        QCoreApplication::processEvents();
        QCOMPARE(NbrePages, 0);
        QVERIFY(nomFichierDocument.empty());
        continue;
      }
      QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin("long.csv"), 120000);
      QCOMPARE(NbrePages, 1);
      QCOMPARE(pages[1]->nmes(), MaxPoints);
      QCOMPARE(pages[1]->ValeurVar[1][MaxPoints - 1], 2.0 * (MaxPoints - 1) + 1);
    }
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestDocumentsGeneres t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_documentsgeneres.moc"
