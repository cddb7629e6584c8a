// The one way window tests answer a modal dialog that a command opens:
// plusTard, called before the command, waits until the dialog is up, then
// hands it to its answer.
#pragma once
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

// How long a dialog is waited for: a bound on a hang, far above what a
// loaded machine, or a sanitized build, takes to show one.
inline constexpr int DelaiModale = 60000;

// The test function (and its data row) running now; empty outside Qt Test.
inline QByteArray TestEnCours() {
  return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
}

// Hands the next modal widget of class D to reponse once it is up. The
// command may let the event loop run before its dialog shows (a file read,
// a wait cursor, a busy machine): the active modal widget is looked at
// every 10 ms, never once after a fixed delay. A modal widget that was
// already up when asked (the dialog whose answer opens the awaited one) is
// not the next one. A dialog that has not come within delai fails the
// test; the wait ends with the test function that asked, so that it never
// answers another test's dialog.
template <class D = QWidget>
void plusTard(std::type_identity_t<std::function<void(D*)>> reponse, int delai = DelaiModale) {
  auto* minuterie = new QTimer(QCoreApplication::instance());
  const QPointer<QWidget> deja = QApplication::activeModalWidget();
  const QByteArray test = TestEnCours();
  QElapsedTimer depuis;
  depuis.start();
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [=] {
    auto fin = [minuterie] {
      minuterie->stop();
      minuterie->deleteLater();
    };
    if (TestEnCours() != test) {
      qWarning("%s : le dialogue attendu n'est pas venu", test.constData());
      fin();
      return;
    }
    QWidget* w = QApplication::activeModalWidget();
    if (D* d = dynamic_cast<D*>(w); d && w != deja.data()) {
      fin();
      reponse(d);
      return;
    }
    if (depuis.elapsed() > delai) {
      fin();
      if (QTest::currentTestFunction()) QTest::qFail("aucun dialogue modal attendu n'est venu", __FILE__, __LINE__);
      else qWarning("aucun dialogue modal attendu n'est venu");
    }
  });
  minuterie->start(10);
}
