// The merge dialog, run offscreen: its texts, the names it offers and the
// answer of each button.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "docfiles/configfenetres.h"
#include "docfiles/fusion.h"
#include "docfiles/ui/affectenomdlg.h"
#include "docfiles/ui/fusiondlg.h"
#include "document/grandeur.h"
#include "editing/moteur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/aide_modale.h"

// Checks the dialog that asks what to do with a merged quantity the document lacks. Each test
// starts from a fresh document holding x, y and k; the dialog is first filled directly, then run
// through dialogueFusion, where a callback plays the user and the returned choice is compared with
// the button used.
class TestFusionDlg : public QObject {
  Q_OBJECT
private slots:
  void init() {
    DemarreCoeur();
    AjouteExperimentale("x", Variable);
    AjouteExperimentale("y", Variable);
    // A constant, there to show that the list of names leaves it out.
    AjouteExperimentale("k", Constante);
    ConstruitListes();
  }
  void cleanup() { RazCoeur(); }

  void textesEtNoms() {
    TFusionDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Fusion de fichier"));
    // g++ 12 warns wrongly (-Wrestrict, GCC bug 105329) on this one-letter
    // assignment once inlined: silenced for this line only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    dlg.nom = "z";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // The label is built from nom here, so nom has to be set first.
    dlg.FormActivate();
    QCOMPARE(dlg.Label1->text(), QStringLiteral("z n'existe pas"));
    QCOMPARE(dlg.NomCB->count(), 2);  // the experimental variables only
    QCOMPARE(dlg.NomCB->itemText(0), QStringLiteral("x"));
    QCOMPARE(dlg.NomCB->currentIndex(), 0);
    QCOMPARE(dlg.BitBtn1->text(), QStringLiteral("Créer une nouvelle grandeur expérimentale"));
  }

  void aideSeulementAvecLeFichierDAide() {
    for (const char* fichier : {"", "/opt/korvanel/Korvanel.html"}) {
      NomFichierAide = fichier;
      TFusionDlg fusion;
      // Compared with AideDisponible rather than a fixed answer, so the test holds whether or not
      // the help file is installed.
      QCOMPARE(!fusion.AideBtn->isHidden(), AideDisponible());
      TAffecteNomDlg noms;
      QCOMPARE(!noms.HelpBtn->isHidden(), AideDisponible());
    }
  }

  void reponses() {
    InstalleDialogueFusionQt();
    const struct {
      const char* bouton;
      TreponseFusion attendu;
    } cas[] = {{"BitBtn1", TreponseFusion::frCreer},
               {"BitBtn2", TreponseFusion::frRemplacer},
               {"HelpBtn", TreponseFusion::frIgnorer},
               {nullptr, TreponseFusion::frAnnuler}};
    for (const auto& c : cas) {
      // Set before dialogueFusion, which blocks until the dialog closes.
      plusTard<TFusionDlg>([&c](TFusionDlg* dlg) {
        QCOMPARE(dlg->Label1->text(), QStringLiteral("w n'existe pas"));
        if (!c.bouton) {
          dlg->reject();
          return;
        }
        // Index 1 is y, so frRemplacer must return "y" and not the preselected x.
        dlg->NomCB->setCurrentIndex(1);
        dlg->findChild<QPushButton*>(c.bouton)->click();
      });
      const TchoixFusion r = dialogueFusion("w", CandidatsFusion());
      QCOMPARE(static_cast<int>(r.reponse), static_cast<int>(c.attendu));
      if (c.attendu == TreponseFusion::frRemplacer) QCOMPARE(r.nomChoisi, std::string("y"));
    }
  }
};

QTEST_MAIN(TestFusionDlg)
#include "test_fusiondlg.moc"
