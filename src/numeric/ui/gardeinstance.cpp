#include "numeric/ui/gardeinstance.h"

#include <QLocalSocket>

#include "numeric/instanceunique.h"
#include "numeric/ui/serveurlocal.h"

namespace {
constexpr int delaiConnexionMs = 1000;
constexpr int delaiReponseMs = 10000;
}  // namespace

TgardeInstance::TgardeInstance(QObject* parent) : QObject(parent) {}

TgardeInstance::~TgardeInstance() {
  if (serveur_) serveur_->arrete();
}

bool TgardeInstance::serveurActif() const { return serveur_ && serveur_->actif(); }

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
    // The running copy answers once it has taken the request. No answer:
    // nobody serves the socket (a process that kept the descriptor of a
    // copy that ended, a copy that hangs); this start opens its own window.
    if (!client.canReadLine()) client.waitForReadyRead(delaiReponseMs);
    const bool repondu = client.canReadLine();
    client.disconnectFromServer();
    if (repondu) return Resultat::transmis;
  }

  // No copy answers: a socket file left by a copy that crashed is taken over.
  serveur_ = new TserveurLocal(this);
  connect(serveur_, &TserveurLocal::ligneRecue, this, &TgardeInstance::litLigne);
  if (!serveur_->ecoute(chemin_)) {
    delete serveur_;
    serveur_ = nullptr;
  }
  return Resultat::premiere;
}

void TgardeInstance::litLigne(QLocalSocket* client, const QByteArray& ligne) {
  const auto fichier = LitMessageInstance(std::string_view(ligne.constData(), static_cast<std::size_t>(ligne.size())));
  if (!fichier) {
    serveur_->ferme(client);
    return;
  }
  serveur_->repond(client, QByteArray(reponseInstance.data(), static_cast<qsizetype>(reponseInstance.size())));
  if (fichier->empty())
    emit activationDemandee();
  else
    emit fichierDemande(QString::fromStdString(*fichier));
}
