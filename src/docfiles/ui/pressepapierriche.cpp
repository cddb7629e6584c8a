/*
 * Supplies the Qt implementations behind function hooks that the core calls: clipboard, window
 * activation, and the acquisition client's socket, process and timer. Each Installe function only
 * stores lambdas; the work happens later, when the core calls them.
 */
#include "docfiles/ui/pressepapierriche.h"

#include <QApplication>
#include <QClipboard>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "docfiles/clientacquisition.h"
#include "docfiles/macros.h"
#include "docfiles/ouverture.h"
#include "docfiles/rtf.h"
#include "numeric/hooks.h"

void InstallePressePapierRiche() {
  ecritPressePapierRiche = [](const std::string& texte, const std::string& rtf) {
    auto* donnees = new QMimeData;
    donnees->setText(QString::fromStdString(texte));
    const QByteArray r = QByteArray::fromStdString(rtf);
    donnees->setData(QStringLiteral("text/rtf"), r);
    donnees->setData(QStringLiteral("application/rtf"), r);
    // The clipboard takes ownership of donnees, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(donnees);
    dernierRTF = rtf;
  };
}

namespace {

// showNormal() is kept for hidden or minimised windows: calling it on a maximised one would shrink
// it.
void normale(QWidget* w) {
  if (!w) return;
  if (w->isHidden() || w->isMinimized()) w->showNormal();
}

}  // namespace

void InstallePremierPlanQt(std::function<QWidget*()> principale, std::function<QWidget*()> graphe) {
  // The two getters are copied into the lambda and called at each activation, so a window created
  // or closed since the installation is seen as it now stands.
  servicesOuverture().premierPlan = [principale, graphe](bool avecGraphe) {
    FinPremierPlan();
    QWidget* m = principale ? principale() : nullptr;
    normale(m);
    if (m) {
      m->raise();
      m->activateWindow();
    }
    QWidget* g = (avecGraphe && graphe) ? graphe() : nullptr;
    if (g) {
      normale(g);
      g->setFocus();
    } else if (m) {
      m->setFocus();
    }
  };
}

void InstalleClientAcquisitionQt() {
  // Static, so the lambdas reach it without a capture and a second installation makes no second
  // timer.
  static QTimer* minuterie = nullptr;
  if (!minuterie) {
    minuterie = new QTimer(QCoreApplication::instance());
    minuterie->setSingleShot(true);
    QObject::connect(minuterie, &QTimer::timeout, [] {
      ClientAcquisition.TimerOpenDDETimer();
    });
  }
  auto& t = ClientAcquisition.transport;
  // Only tests whether something accepts the connection within 300 ms; nothing is sent.
  t.repond = [](const std::string& service) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(CheminSocketService(service)));
    return s.waitForConnected(300);
  };
  t.envoie = [](const std::string& service, const std::string& macro) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(CheminSocketService(service)));
    if (!s.waitForConnected(1000)) return false;
    // The line feed ends the macro line. True means that the bytes were written, not that the
    // command succeeded.
    s.write(QByteArray::fromStdString(macro + "\n"));
    return s.waitForBytesWritten(1000);
  };
  t.demarre = [](const std::string& programme, const std::string& dossier) {
    return QProcess::startDetached(QString::fromStdString(programme), {}, QString::fromStdString(dossier));
  };
  t.minuterie = [](int ms) {
    if (ms > 0) minuterie->start(ms);
    else minuterie->stop();
  };
}
