#include "docfiles/ui/serveurmacros.h"

#include <QFile>
#include <QLocalSocket>

#include "docfiles/macros.h"
#include "document/tables.h"

TserveurMacros::TserveurMacros(QObject* parent) : QObject(parent) {
  relance_.setSingleShot(true);
  relance_.setInterval(20);
  connect(&relance_, &QTimer::timeout, this, &TserveurMacros::traite);
  connect(&serveur_, &QLocalServer::newConnection, this, &TserveurMacros::nouvelleConnexion);
}

TserveurMacros::~TserveurMacros() { serveur_.close(); }

bool TserveurMacros::demarre(const QString& chemin) {
  chemin_ = chemin.isEmpty() ? QString::fromStdString(CheminSocketMacros()) : chemin;
  if (chemin_.isEmpty()) return false;
  if (QFile::exists(chemin_)) {
    QLocalSocket essai;
    essai.connectToServer(chemin_);
    if (essai.waitForConnected(300)) return false;  // another copy serves it
    QLocalServer::removeServer(chemin_);
  }
  serveur_.setSocketOptions(QLocalServer::UserAccessOption);
  return serveur_.listen(chemin_);
}

void TserveurMacros::nouvelleConnexion() {
  while (QLocalSocket* client = serveur_.nextPendingConnection()) {
    connect(client, &QLocalSocket::readyRead, this, [this, client] { lit(client); });
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    lit(client);
  }
}

void TserveurMacros::lit(QLocalSocket* client) {
  while (client->canReadLine()) {
    QByteArray l = client->readLine();
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    file_.push_back({client, l.toStdString()});
  }
  traite();
}

void TserveurMacros::traite() {
  if (file_.empty()) return;
  if (occupe_ || MacroEnCours() || DocumentOccupe()) {
    relance_.start();
    return;
  }
  occupe_ = true;
  Trequete r = std::move(file_.front());
  file_.pop_front();
  const std::string reponse = ExecuteMacro(r.ligne);
  if (r.client && r.client->state() == QLocalSocket::ConnectedState) {
    r.client->write(QByteArray::fromStdString(reponse + "\n"));
    r.client->flush();
  }
  occupe_ = false;
  if (!file_.empty()) relance_.start(0);
}
