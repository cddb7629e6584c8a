// A kill then "Récupération sauvegarde auto." gives back the numbers as
// they were shown, with their digits: the statistics window's summary and
// classes of every measured quantity, the Paramètres tab, the parameters
// graph's results and the fit results of every fitted page (deviations,
// parameters with their uncertainties), over generated lessons
// (tests/document/generateur_document.h) opened with "Ouvrir", fitted with
// "Ajuster", some parameters given their own display (format and digits)
// in their dialog.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modifdlg.h"
#include "document/generateur_document.h"
#include "document/page.h"
#include "document/tables.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

class TestChiffresRecuperes : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  // Every text the user reads of the statistics and of the fits, one line
  // each, named after where it is shown.
  QStringList releve() {
    QStringList r;
    fenetre_->action("StatistiqueItem")->trigger();
    LaisseCalculer();
    auto* s = EnfantMdi<TFstatistique>(*fenetre_);
    if (!s) return {"pas de fenêtre statistique"};
    // Built as shown, even behind another window: its list of quantities
    // made.
    s->ConstruitPourExport();
    // Each page shown in turn, each quantity studied in turn.
    for (int p = 1; p <= NbrePages; ++p) {
      VaPage(*fenetre_, p);
      for (int i = 0; i < s->ListeNom->count(); ++i) {
        const QString nom = s->ListeNom->itemText(i);
        s->ListeNom->setCurrentIndex(i);
        s->repeint();
        s->ConstruitPourExport();
        for (QTableWidget* t : {s->StatGrid, s->DistGrid})
          for (int l = 0; l < t->rowCount(); ++l) {
            QStringList cellules;
            for (int c = 0; c < t->columnCount(); ++c)
              cellules << (t->item(l, c) ? t->item(l, c)->text() : QString());
            r << QString("page %1 statistique %2 %3 : %4").arg(p).arg(nom, t->objectName(), cellules.join(" | "));
          }
      }
    }
    if (auto* gp = EnfantMdi<TfgrapheParam>(*fenetre_)) {
      gp->repeint();
      LaisseCalculer();
      for (int i = 0; i < gp->memoResultat->count(); ++i) r << "graphe paramètres : " + gp->memoResultat->item(i)->text();
    }
    // The Paramètres tab: the pages' constants and parameters, the
    // parameters graph's.
    fenetre_->action("GrandeursItem")->trigger();
    LaisseCalculer();
    if (auto* v = fenetre_->findChild<TFValeurs*>()) {
      v->ActiveOnglet(Tonglet::parametres);
      LaisseCalculer();
      for (QTableView* t : {v->grilleParam(), v->grilleParamGlb()}) {
        const QAbstractItemModel* m = t->model();
        for (int l = 0; m && l < m->rowCount(); ++l) {
          QStringList cellules;
          for (int c = 0; c < m->columnCount(); ++c) cellules << m->data(m->index(l, c)).toString();
          r << QString("paramètres %1 : %2").arg(t->objectName(), cellules.join(" | "));
        }
      }
    }
    auto* g = fenetre_->findChild<TFgrapheVariab*>();
    if (!g) return r << "pas de graphe";
    for (int p = 1; p <= NbrePages; ++p) {
      VaPage(*fenetre_, p);
      if (!pages[p]->ModeleCalcule) continue;
      g->coeur().modelisation.MajResultat();
      for (const TligneResultat& l : g->coeur().modelisation.resultat)
        r << QString("page %1 : %2").arg(p).arg(QString::fromStdString(l.texte));
    }
    return r;
  }

 private slots:
  void init() { qputenv("HOME", dossier_.path().toLocal8Bit()); }
  void cleanup() {
    if (fenetre_) ArreteLecon(fenetre_, boites_);
  }

  void statistiquesEtResultatsGardentLeursChiffres_data() {
    QTest::addColumn<unsigned>("graine");
    for (unsigned g : generateur::GrainesDocuments({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21}))
      QTest::newRow(qPrintable(QString::number(g))) << g;
  }
  void statistiquesEtResultatsGardentLeursChiffres() {
    QFETCH(unsigned, graine);
    generateur::Tforme forme;
    forme.lignesMax = 30;
    forme.pagesMax = 4;
    forme.manquantes = true;
    const QString nom = QString("lecon%1.kw3").arg(graine);
    const auto d = EcritDocumentGenere(dossier_.path(), graine, forme, dossier_.filePath(nom));
    const auto a = generateur::DecritAnalyse(d, true);
    if (a.modele.empty()) QSKIP("document sans grandeur mesurée");
    DemarreLecon(dossier_.path(), fenetre_, boites_);
    OuvreEtAttend(*fenetre_, dossier_.filePath(nom));
    AjusteChaquePage(*fenetre_, a.modele);
    QVERIFY(!QTest::currentTestFailed());
    if (!a.modeleParam.empty()) AjusteGrapheParametres(*fenetre_, a.modeleParam);
    QVERIFY(!QTest::currentTestFailed());
    // Digits the user asked for: the first parameter in the fixed form, the
    // last one with more digits, the parameters graph's first in the
    // exponential form.
    AfficheParametre(*fenetre_, false, 1, 2, 7);
    QVERIFY(!QTest::currentTestFailed());
    if (NbreParametres[ParamNormal] > 1) AfficheParametre(*fenetre_, false, NbreParametres[ParamNormal], 0, 9);
    QVERIFY(!QTest::currentTestFailed());
    if (NbreParametres[ParamGlb] > 0) AfficheParametre(*fenetre_, true, 1, 1, 6);
    QVERIFY(!QTest::currentTestFailed());
    const QStringList avant = releve();
    QVERIFY(avant.size() > 2);
    ModifFichier = true;
    RecupereLecon(dossier_.path(), "auto.kw3", d.pages(), fenetre_, boites_);
    QVERIFY(!QTest::currentTestFailed());
    const QStringList apres = releve();
    for (qsizetype k = 0; k < std::max(avant.size(), apres.size()); ++k)
      QVERIFY2(k < avant.size() && k < apres.size() && avant[k] == apres[k],
               qPrintable((k < avant.size() ? avant[k] : QString("rien")) + "\ndevenu : " +
                          (k < apres.size() ? apres[k] : QString("rien"))));
  }
};

QTEST_MAIN(TestChiffresRecuperes)
#include "test_chiffresrecuperes.moc"
