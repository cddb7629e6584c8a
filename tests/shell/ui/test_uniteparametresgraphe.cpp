// A quantity of the sheet computed from the parameters graph's fit keeps
// its unit and values however the document comes back. A dye's fading on
// four pages, c in µmol/L a page constant: A590=A*exp(-t/tau) fitted on
// every page with "Ajuster", then in the parameters graph A(c)=k*c, then
// the sheet's cx=A590/k compiled with F2. After Save As .kw3 or .kxml
// opened in a fresh main window, and after a kill and "Récupération
// sauvegarde auto.", k and cx show the unit and the values shown before.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <memory>

#include "analysis/modeleglb.h"
#include "analysis/ui/fenetregrapheparam.h"
#include "datawindow/ui/fvaleurs.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

enum class Tvoie { kw3, kxml, recuperation };

constexpr int nbrePagesLecon = 4;

// The lesson as a teacher's logger file gives it: t in s, the absorbance
// A590, c in µmol/L on each page.
QByteArray DocumentLecon() {
  QStringList l{"PALOMIDE KORVANEL WINDOWS 1.0", "£2 NOM VAR", "t", "A590", "£2 UNITE VAR", "s", "",
                "£1 NOM CONST", "c", "£1 UNITE CONST", QString::fromUtf8("\u00B5mol/L"), "£0 GRAPHE VAR"};
  const double c[nbrePagesLecon] = {12.5, 25, 40, 60};
  for (int p = 0; p < nbrePagesLecon; ++p) {
    l << "£1 PAGE COMMENT" << QString("c = %1").arg(c[p]) << "&10 VALEUR VAR";
    for (int i = 0; i < 10; ++i) {
      const double t = 20.0 * i;
      l << QString(" %1 %2 ").arg(t).arg(0.0123 * c[p] * std::exp(-t / 95.0) + 1e-4 * std::sin(3.0 * i + p), 0, 'g', 12);
    }
    l << "&1 VALEUR CONST" << QString(" %1 ").arg(c[p]);
  }
  return QByteArray("\xEF\xBB\xBF") + l.join("\r\n").toUtf8() + "\r\n";
}

// What the user reads of k and cx: their units, k's value, cx's values on
// every page (each page shown in turn), and the units of the quantities and
// the pages' parameters.
QString releve(TFKorvanelMain& fenetre) {
  QString t;
  const Tgrandeur* k = parametreGlb(1);
  if (!k) return "pas de paramètre k";
  t += QString("%1 = %2 %3").arg(QString::fromStdString(k->nom)).arg(k->valeurCourante, 0, 'g', 12)
           .arg(QString::fromStdString(k->nomUnite()));
  const int cx = IndexNom("cx");
  if (cx == GrandeurInconnue) return t + " ; pas de cx";
  t += " ; cx en " + QString::fromStdString(grandeurs[cx]->nomUnite());
  // The units of the others, which cx's comes from.
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i]) t += QString(" ; %1 en %2").arg(QString::fromStdString(grandeurs[i]->nom), QString::fromStdString(grandeurs[i]->nomUnite()));
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
    if (const Tgrandeur* q = parametres[rangParam(ParamNormal)][k])
      t += QString(" ; %1 en %2").arg(QString::fromStdString(q->nom), QString::fromStdString(q->nomUnite()));
  for (int p = 1; p <= NbrePages; ++p) {
    VaPage(fenetre, p);
    t += QString(" ; page %1 :").arg(p);
    for (int r = 0; r < pages[p]->nmes(); ++r) t += QString(" %1").arg(pages[p]->ValeurVar[cx][r], 0, 'g', 10);
  }
  return t;
}

}  // namespace

class TestUniteParametresGraphe : public QObject {
  Q_OBJECT
  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

private slots:
  void cleanup() {
    if (fenetre_) ArreteLecon(fenetre_, boites_);
  }

  void uniteEtValeursGardees_data() {
    QTest::addColumn<int>("voie");
    QTest::newRow("kw3") << static_cast<int>(Tvoie::kw3);
    QTest::newRow("kxml") << static_cast<int>(Tvoie::kxml);
    QTest::newRow("récupération") << static_cast<int>(Tvoie::recuperation);
  }
  void uniteEtValeursGardees() {
    QFETCH(int, voie);
    const auto v = static_cast<Tvoie>(voie);
    {
      QFile f(chemin("colorant.kw3"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(DocumentLecon());
    }
    DemarreLecon(dossier_.path(), fenetre_, boites_);
    OuvreEtAttend(*fenetre_, chemin("colorant.kw3"));
    QCOMPARE(NbrePages, nbrePagesLecon);
    AjusteChaquePage(*fenetre_, "A590=A*exp(-t/tau)");
    QVERIFY(!QTest::currentTestFailed());
    AjusteGrapheParametres(*fenetre_, "A(c)=k*c");
    QVERIFY(!QTest::currentTestFailed());
    // The sheet's line, compiled with F2.
    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    auto* valeurs = fenetre_->findChild<TFValeurs*>();
    QVERIFY(valeurs);
    valeurs->ActiveOnglet(Tonglet::expressions);
    valeurs->memo()->setFocus();
    valeurs->memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(valeurs->memo(), Qt::Key_Return);
    QTest::keyClicks(valeurs->memo(), "cx=A590/k");
    QTest::keyClick(valeurs->memo(), Qt::Key_F2);
    QTRY_VERIFY(IndexNom("cx") != GrandeurInconnue);
    LaisseCalculer();
    const QString avant = releve(*fenetre_);
    // The unit of a concentration, as c's.
    QVERIFY2(grandeurs[IndexNom("cx")]->nomUnite() == grandeurs[IndexNom("c")]->nomUnite(), qPrintable(avant));
    if (v == Tvoie::recuperation) {
      RecupereLecon(dossier_.path(), "auto.kw3", nbrePagesLecon, fenetre_, boites_);
    } else {
      const QString nom = v == Tvoie::kw3 ? "colorant2.kw3" : "colorant2.kxml";
      EnregistreEtAttend(*fenetre_, dossier_.path(), nom);
      ArreteLecon(fenetre_, boites_);
      DemarreLecon(dossier_.path(), fenetre_, boites_);
      OuvreEtAttend(*fenetre_, chemin(nom));
    }
    QVERIFY(!QTest::currentTestFailed());
    const QString apres = releve(*fenetre_);
    QVERIFY2(apres == avant, qPrintable("avant : " + avant + "\naprès : " + apres));
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestUniteParametresGraphe t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_uniteparametresgraphe.moc"
