// The one way window tests answer a modal dialog (or a local menu) that a
// command opens: plusTard (plusTardMenu), called before the command, waits
// until it is up, then hands it to its answer.
#pragma once
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMenu>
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

// Hands the widget that cherche finds to reponse once there is one (not
// deja), looked for every 10 ms; a widget that has not come within delai
// fails the test; the wait ends with the test function that asked.
inline void AttendPuisRepond(std::function<QWidget*()> cherche, QPointer<QWidget> deja,
                             std::function<void(QWidget*)> reponse, int delai) {
  auto* minuterie = new QTimer(QCoreApplication::instance());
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
    if (QWidget* w = cherche(); w && w != deja.data()) {
      fin();
      reponse(w);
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
  AttendPuisRepond([] { return dynamic_cast<D*>(QApplication::activeModalWidget()); },
                   QApplication::activeModalWidget(), [reponse](QWidget* w) { reponse(dynamic_cast<D*>(w)); },
                   delai);
}

// The same for the local menu that the next command pops up (a popup is
// not modal: looked for among the popups).
inline void plusTardMenu(std::function<void(QMenu*)> reponse, int delai = DelaiModale) {
  AttendPuisRepond([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                   QApplication::activePopupWidget(), [reponse](QWidget* w) { reponse(static_cast<QMenu*>(w)); },
                   delai);
}
