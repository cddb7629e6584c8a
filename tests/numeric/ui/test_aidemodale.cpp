// The window tests' answer to a modal dialog (plusTard), on real dialogs run
// modal: a dialog that a command opens late is still answered, a dialog of
// another kind is left to its own answer, a dialog opened from another's
// answer is the one answered; a local menu popped up late is answered.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "numeric/ui/aide_modale.h"

namespace {

// Runs d modal; a dialog that nothing answers is closed after a while, so
// that a failure never hangs (the answer, when it works, comes in
// milliseconds).
int execGarde(QDialog& d) {
  QTimer::singleShot(30000, &d, [&d] { d.done(-1); });
  return d.exec();
}

}  // namespace

class TestAideModale : public QObject {
  Q_OBJECT

private slots:
  // The command keeps the event loop running for a while (a file read, a
  // busy machine) before its dialog shows.
  void dialogueVenuTard() {
    bool vu = false;
    plusTard<QDialog>([&vu](QDialog* d) {
      vu = true;
      d->accept();
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QDialog d;
    QCOMPARE(execGarde(d), int(QDialog::Accepted));
    QVERIFY(vu);
  }

  // Waiting for a message box: the dialog shown first is not one, and its
  // own answer opens the box.
  void dialogueDUnAutreGenreLaisse() {
    QString texte;
    plusTard<QMessageBox>([&texte](QMessageBox* b) {
      texte = b->text();
      b->accept();
    });
    bool premier = false;
    plusTard<QDialog>([&premier](QDialog* d) {
      premier = true;
      QMessageBox b(QMessageBox::Information, "Korvanel", "seconde", QMessageBox::Ok, d);
      execGarde(b);
      d->accept();
    });
    QDialog d;
    QCOMPARE(execGarde(d), int(QDialog::Accepted));
    QVERIFY(premier);
    QCOMPARE(texte, QStringLiteral("seconde"));
  }

  // Asked from the answer to a first dialog, of the same kind, the event
  // loop running before the second shows: the answer goes to the second,
  // not to the first still up.
  void dialogueOuvertParUneReponse() {
    int second = 0;
    plusTard<QDialog>([&second](QDialog* d) {
      plusTard<QDialog>([&second](QDialog* e) {
        second = e->objectName() == QStringLiteral("second") ? 1 : -1;
        e->accept();
      });
      // The event loop runs while the first is still up.
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QDialog e(d);
      e.setObjectName(QStringLiteral("second"));
      QCOMPARE(execGarde(e), int(QDialog::Accepted));
      d->accept();
    });
    QDialog d;
    QCOMPARE(execGarde(d), int(QDialog::Accepted));
    QCOMPARE(second, 1);
  }

  // A local menu that pops up late is answered too.
  void menuVenuTard() {
    QWidget w;
    w.show();
    QMenu menu(&w);
    menu.addAction(QStringLiteral("Mise à jour"));
    QStringList vus;
    plusTardMenu([&vus](QMenu* m) {
      for (QAction* x : m->actions()) vus << x->text();
      m->close();
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTimer::singleShot(30000, &menu, &QMenu::close);
    menu.exec(QPoint(10, 10));
    QCOMPARE(vus, QStringList{QStringLiteral("Mise à jour")});
  }
};

QTEST_MAIN(TestAideModale)
#include "test_aidemodale.moc"
