// How a lesson left its windows comes back with the document: the model
// panel folded with "Modèl." or shown, the Fourier window's peaks table
// ("Tableau") shown or hidden, with what it lists. Each state is built
// through the windows over a measured decay, then the document arrives
// each way (Save As .kw3 or .kxml opened in a fresh main window, the
// auto-save recovered after a kill): the state shown is the state saved,
// and the page's fit with it.
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "analysis/grapheFFT.h"
#include "analysis/ui/fenetrefourier.h"
#include "analysis/ui/vuefourier.h"
#include "docfiles/etatfichier.h"
#include "document/page.h"
#include "document/tables.h"
#include "graph/ui/aide_dialogues.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/panneaumodele.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/modules.h"
#include "shell/ui/aide_lecons.h"
#include "shell/ui/aide_principale.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

enum Tetat { panneauReplie, panneauMontre, tableauMontre, tableauCache };

// The cells of a table as shown, row by row.
QString cellules(const QTableWidget& t) {
  QStringList r;
  for (int i = 0; i < t.rowCount(); ++i) {
    QStringList l;
    for (int c = 0; c < t.columnCount(); ++c) l << (t.item(i, c) ? t.item(i, c)->text() : QString());
    r << l.join(" | ");
  }
  return r.join('\n');
}

}  // namespace

class TestEtatsFenetresGardes : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TFKorvanelMain> fenetre_;
  std::unique_ptr<TreponseDialogue<QMessageBox>> boites_;

  QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
  TFgrapheVariab* graphe() const { return fenetre_->findChild<TFgrapheVariab*>(); }

  void demarre() { DemarreLecon(dossier_.path(), fenetre_, boites_); }
  void arrete() { ArreteLecon(fenetre_, boites_); }

  // A decay measured with a ripple: the model N=a*exp(-n/tau) fitted with
  // "Ajuster", then the state built.
  void construit(Tetat etat) {
    QByteArray table = "n;N\n";
    for (int i = 0; i < 64; ++i)
      table += QByteArray::number(i) + ";" +
               QByteArray::number(195.1 * std::exp(-i / 5.27) + 4 * std::sin(i * 0.9) + 0.3 * (i % 3), 'g', 10) + "\n";
    QFile f(chemin("noyaux.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table);
    f.close();
    QVERIFY(fenetre_->commandes().LitFichier(chemin("noyaux.csv").toStdString(), true));
    LaisseCalculer();
    TFgrapheVariab* g = graphe();
    QVERIFY(g);
    g->AffichePanelModele(true);
    g->panneau().memoModele()->setPlainText("N=a*exp(-n/tau)");
    g->AjusteBtnClick();
    QTRY_VERIFY(pages[1]->ModeleCalcule || pages[1]->ModeleErrone);
    QVERIFY(pages[1]->ModeleCalcule);
    if (etat == panneauReplie) {
      QAction* modele = g->findChild<QAction*>("ModeleBtn");
      QVERIFY(modele);
      modele->trigger();
      QVERIFY(!g->panneauVisible());
    }
    if (etat == tableauMontre || etat == tableauCache) {
      fenetre_->action("FourierItem")->trigger();
      LaisseCalculer();
      auto* fft = EnfantMdi<TFGrapheFFT>(*fenetre_);
      QVERIFY(fft);
      fft->vueFrequence().grab();
      LaisseCalculer();
      if (etat == tableauMontre) {
        QAction* tableau = fft->action("TableauBtn");
        QVERIFY(tableau);
        tableau->trigger();
        QVERIFY(fft->coeur().tableauBtn);
      }
      auto* harmoniques = fft->findChild<QSpinBox*>("NbreHarmAffSpin");
      QVERIFY(harmoniques);
      // Three more peaks labelled, a click on the spin's arrow each, the
      // spectrum drawn between.
      for (int k = 0; k < 3; ++k) {
        harmoniques->stepUp();
        fft->vueFrequence().grab();
        LaisseCalculer();
      }
    }
    ModifFichier = true;
  }

  // What the user sees of those states, one line each.
  void releve(QStringList& r) {
    r.clear();
    TFgrapheVariab* g = graphe();
    QVERIFY(g);
    g->vue(1).repaint();
    LaisseCalculer();
    r << QString("panneau %1").arg(g->panneauVisible() ? "montré" : "replié");
    r << QString("page 1 %1").arg(pages[1]->ModeleCalcule ? "ajustée" : "non ajustée");
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      r << QString("paramètre %1 = %2").arg(k).arg(pages[1]->ValeurParam[ParamNormal][k], 0, 'g', 10);
    if (auto* fft = EnfantMdi<TFGrapheFFT>(*fenetre_)) {
      fft->vueFrequence().grab();
      LaisseCalculer();
      const bool montre = fft->tableau().isVisible();
      r << QString("tableau %1, bouton %2").arg(montre ? "montré" : "caché").arg(fft->action("TableauBtn")->isChecked());
      // What the shown table lists, once the spectrum is drawn.
      if (montre)
        QTRY_VERIFY2(fft->tableau().rowCount() > 2 && fft->tableau().item(2, 0) && !fft->tableau().item(2, 0)->text().isEmpty(),
                     qPrintable(cellules(fft->tableau())));
      if (montre) r << "raies :\n" + cellules(fft->tableau());
      if (fft->tableauCurseur().isVisible()) r << "harmoniques :\n" + cellules(fft->tableauCurseur());
      r << QString("pics affichés %1").arg(NbreHarmAff);
    }
  }

  void montre(const QStringList& avant, const QStringList& apres, const QString& quand) {
    for (qsizetype k = 0; k < std::max(avant.size(), apres.size()); ++k)
      QVERIFY2(k < avant.size() && k < apres.size() && avant[k] == apres[k],
               qPrintable(quand + " : " + (k < avant.size() ? avant[k] : QString("rien")) + "\ndevenu : " +
                          (k < apres.size() ? apres[k] : QString("rien"))));
  }

private slots:
  void cleanup() {
    if (fenetre_) arrete();
  }

  void etatRetrouve_data() {
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("forme");
    const char* etats[] = {"panneau replié", "panneau montré", "tableau des raies montré", "tableau des raies caché"};
    for (int e = 0; e < 4; ++e)
      for (const char* forme : {"kw3", "kxml", "récupération"})
        QTest::newRow(qPrintable(QString("%1, %2").arg(etats[e], forme))) << e << QString(forme);
  }
  void etatRetrouve() {
    QFETCH(int, etat);
    QFETCH(QString, forme);
    demarre();
    construit(static_cast<Tetat>(etat));
    QVERIFY(!QTest::currentTestFailed());
    QStringList avant, apres;
    releve(avant);
    QVERIFY(!QTest::currentTestFailed());
    const QString nom = forme == "récupération" ? "auto.kw3" : "etat." + forme;
    if (forme == "récupération") {
      // The auto-save as the program writes it, then the program killed.
      QVERIFY(ModifFichier);
      fenetre_->commandes().SauveEtatCourant();
      QFile::remove(chemin(nom));
      QVERIFY(QFile::copy(QString::fromStdString(nomFichierAutoSauvegarde), chemin(nom)));
      arrete();
      demarre();
      const QString cible = QString::fromStdString(nomFichierAutoSauvegarde);
      QFile::remove(cible);
      QVERIFY(QFile::copy(chemin(nom), cible));
      fenetre_->action("RecupItem")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(NbrePages, 1, 60000);
    } else {
      QVERIFY(EnregistreSous(*fenetre_, dossier_.path(), nom));
      QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin(nom), 60000);
      arrete();
      demarre();
      QVERIFY(OuvreParMenu(*fenetre_, chemin(nom)));
      QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(nomFichierDocument), chemin(nom), 60000);
    }
    LaisseCalculer();
    QVERIFY(graphe());
    // The fit shown again once the posted work ran.
    QTRY_VERIFY(pages[1]->ModeleCalcule || pages[1]->ModeleErrone);
    releve(apres);
    QVERIFY(!QTest::currentTestFailed());
    montre(avant, apres, forme);
  }
};

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  TestEtatsFenetresGardes t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_etatsfenetresgardes.moc"
