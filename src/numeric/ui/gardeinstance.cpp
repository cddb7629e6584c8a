#include "numeric/ui/gardeinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "numeric/instanceunique.h"

namespace {
constexpr int delaiConnexionMs = 1000;
constexpr int delaiReponseMs = 10000;
constexpr qint64 longueurMaxLigne = 64 * 1024;
}  // namespace

TgardeInstance::TgardeInstance(QObject* parent) : QObject(parent) {}

TgardeInstance::~TgardeInstance() {
  if (serveur_) serveur_->close();
}

bool TgardeInstance::serveurActif() const { return serveur_ && serveur_->isListening(); }

TgardeInstance::Resultat TgardeInstance::demarre(const std::vector<std::string>& parametres,
                                                 const QString& chemin) {
  chemin_ = chemin.isEmpty() ? QString::fromStdString(CheminSocketInstance()) : chemin;
  if (chemin_.isEmpty()) return Resultat::premiere;

  QLocalSocket client;
  client.connectToServer(chemin_);
  if (client.waitForConnected(delaiConnexionMs)) {
    if (DecideInstance(true, parametres) == TdecisionInstance::demarreSeconde) {
      client.disconnectFromServer();
      PremiereInstance = false;
      return Resultat::seconde;
    }
    const std::string message = MessageInstance(TexteLigneCommande(parametres));
    client.write(message.data(), static_cast<qint64>(message.size()));
    client.waitForBytesWritten(delaiReponseMs);
    // The running copy answers once it has taken the request; a copy that
    // does not answer still got the line.
    if (!client.canReadLine()) client.waitForReadyRead(delaiReponseMs);
    client.disconnectFromServer();
    return Resultat::transmis;
  }

  // No copy answers: a socket file left by a copy that crashed is removed.
  QLocalServer::removeServer(chemin_);
  serveur_ = new QLocalServer(this);
  serveur_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(serveur_, &QLocalServer::newConnection, this, &TgardeInstance::nouvelleConnexion);
  if (!serveur_->listen(chemin_)) {
    delete serveur_;
    serveur_ = nullptr;
  }
  return Resultat::premiere;
}

void TgardeInstance::nouvelleConnexion() {
  while (QLocalSocket* client = serveur_->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client] { litClient(client); });
    if (client->canReadLine()) litClient(client);
  }
}

void TgardeInstance::litClient(QLocalSocket* client) {
  while (client->canReadLine()) {
    const QByteArray ligne = client->readLine(longueurMaxLigne);
    const auto fichier = LitMessageInstance(std::string_view(ligne.constData(), ligne.size()));
    if (!fichier) {
      client->abort();
      return;
    }
    client->write(reponseInstance.data(), static_cast<qint64>(reponseInstance.size()));
    client->write("\n");
    client->flush();
    if (fichier->empty())
      emit activationDemandee();
    else
      emit fichierDemande(QString::fromStdString(*fichier));
  }
  // A line that never ends is not a request of the guard.
  if (client->bytesAvailable() > longueurMaxLigne) client->abort();
}
