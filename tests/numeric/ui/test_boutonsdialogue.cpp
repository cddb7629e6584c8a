// The OK / Abandon / Aide row of the dialogs, run offscreen: captions and
// names, the dialog's result, the help topic reaching the help hook.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

QStringList textes(QDialogButtonBox* b) {
  QStringList l;
  for (QAbstractButton* x : b->buttons()) l << x->objectName() + QLatin1Char('=') + x->text();
  l.sort();
  return l;
}

// Runs the dialog modal and clicks the named button once it is up.
int clique(QDialog& d, const QString& nom) {
  QTimer::singleShot(0, &d, [&d, nom] {
    auto* b = d.findChild<QPushButton*>(nom);
    if (b) b->click();
    if (d.isVisible()) d.done(-1);  // the button did not close it
  });
  return d.exec();
}

}  // namespace

class TestBoutonsDialogue : public QObject {
  Q_OBJECT

private slots:
  void init() {
    RazCoeur();
    NomFichierAide = "Korvanel.chm";
  }
  void cleanup() { RazCoeur(); }

  void libellesEtNoms() {
    struct Cas {
      TBoutonsDialogue b;
      QStringList attendus;
    };
    const Cas cas[] = {
        {{}, {"CancelBtn=&Abandon", "OKBtn=&OK"}},
        {{.aide = 10}, {"CancelBtn=&Abandon", "HelpBtn=&Aide", "OKBtn=&OK"}},
        {{.surAide = [] {}}, {"CancelBtn=&Abandon", "HelpBtn=&Aide", "OKBtn=&OK"}},
        {{.aide = 9, .ok = "OK", .abandon = "Annuler", .libelleAide = "Aide"},
         {"CancelBtn=Annuler", "HelpBtn=Aide", "OKBtn=OK"}},
        {{.aide = 1, .nomAbandon = "AbandonBtn", .nomAide = "AideBtn"},
         {"AbandonBtn=&Abandon", "AideBtn=&Aide", "OKBtn=&OK"}},
    };
    for (const Cas& c : cas) {
      QDialog d;
      TboutonsFaits faits;
      QDialogButtonBox* b = BoutonsDialogue(&d, c.b, &faits);
      QCOMPARE(b->parent(), &d);
      QCOMPARE(textes(b), c.attendus);
      // The buttons made are handed back, each of its role.
      QVERIFY(faits.ok && faits.abandon);
      QCOMPARE(b->buttonRole(faits.ok), QDialogButtonBox::AcceptRole);
      QCOMPARE(b->buttonRole(faits.abandon), QDialogButtonBox::RejectRole);
      QCOMPARE(faits.aide != nullptr, c.attendus.size() == 3);
      if (faits.aide) QCOMPARE(b->buttonRole(faits.aide), QDialogButtonBox::HelpRole);
    }
    QDialog d;
    QCOMPARE(BoutonsDialogue(&d, {.sens = Qt::Vertical})->orientation(), Qt::Vertical);
  }

  void resultats() {
    {
      QDialog d;
      BoutonsDialogue(&d, {.aide = 38});
      QCOMPARE(clique(d, "OKBtn"), int(QDialog::Accepted));
      QCOMPARE(clique(d, "CancelBtn"), int(QDialog::Rejected));
      // Aide leaves the dialog open and shows the topic.
      QCOMPARE(clique(d, "HelpBtn"), -1);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t(1));
      QCOMPARE(journalHooks().entrees.back().contexte, 38);
    }
    {
      // The dialog's own actions replace accept/reject: a refused OK keeps
      // it open; its help window replaces the topic.
      QDialog d;
      int ok = 0, abandon = 0, aide = 0;
      BoutonsDialogue(&d, {.surAide = [&] { ++aide; }, .surOK = [&] { ++ok; }, .surAbandon = [&] { ++abandon; }});
      QCOMPARE(clique(d, "OKBtn"), -1);
      QCOMPARE(clique(d, "CancelBtn"), -1);
      QCOMPARE(clique(d, "HelpBtn"), -1);
      QCOMPARE(ok, 1);
      QCOMPARE(abandon, 1);
      QCOMPARE(aide, 1);
      QCOMPARE(journalHooks().compte(TJournalHooks::Genre::aide), std::size_t(1));
    }
  }
};

QTEST_MAIN(TestBoutonsDialogue)
#include "test_boutonsdialogue.moc"
