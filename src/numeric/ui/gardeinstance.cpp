#include "numeric/ui/gardeinstance.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include "numeric/instanceunique.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/serveurlocal.h"

namespace {
constexpr int delaiConnexionMs = 1000;

QByteArray octets(std::string_view t) { return QByteArray(t.data(), static_cast<qsizetype>(t.size())); }

// The first line the socket gives within delaiMs, without its line end; ""
// when none comes (or the connection closes first).
QByteArray ligneDans(QLocalSocket& s, int delaiMs) {
  QElapsedTimer t;
  t.start();
  while (!s.canReadLine()) {
    const qint64 reste = delaiMs - t.elapsed();
    if (reste <= 0 || s.state() != QLocalSocket::ConnectedState) return {};
    s.waitForReadyRead(static_cast<int>(reste));
  }
  QByteArray l = s.readLine();
  while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
  return l;
}
}  // namespace

TgardeInstance::TgardeInstance(QObject* parent) : QObject(parent) {}

TgardeInstance::~TgardeInstance() {
  if (serveur_) serveur_->arrete();
}

bool TgardeInstance::serveurActif() const { return serveur_ && serveur_->actif(); }

std::string TgardeInstance::messageRefus() const {
  switch (refus_) {
    case Refus::occupee:
      return messageCopieOccupee;
    case Refus::etranger:
      return messageSocketEtranger;
    case Refus::aucun:
      break;
  }
  return {};
}

TgardeInstance::Resultat TgardeInstance::demarre(const std::vector<std::string>& parametres,
                                                 const QString& chemin) {
  chemin_ = chemin.isEmpty() ? enQt(CheminSocketInstance()) : chemin;
  refus_ = Refus::aucun;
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
    client.flush();
    // The running copy's own answer, in time: this start confirms that it
    // still waits; the copy acts on the request only then.
    const QByteArray accueil = ligneDans(client, delaiReponseMs_);
    if (accueil == octets(accueilInstance)) {
      client.write(octets(confirmationInstance) + '\n');
      client.flush();
      if (client.bytesToWrite() == 0 || client.waitForBytesWritten(delaiConnexionMs)) {
        // Confirmed: the copy acts on it whatever comes next. Its "OK" says
        // that it has; the start ends when it comes or the wait is over.
        ligneDans(client, delaiReponseMs_);
        client.disconnectFromServer();
        return Resultat::transmis;
      }
    }
    // No answer in time (a copy busy or stopped), or an answer that is not
    // the program's: this start opens its own window. The request it leaves
    // is dropped by the copy when it reads it, since nobody confirms it. The
    // socket stays with whatever holds it: this start does not serve it.
    refus_ = accueil.isEmpty() || accueil == octets(accueilInstance) ? Refus::occupee : Refus::etranger;
    client.abort();
    return Resultat::premiere;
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
  const std::string_view texte(ligne.constData(), static_cast<std::size_t>(ligne.size()));
  const auto attente = enAttente_.find(client);
  if (attente != enAttente_.end()) {
    // The second line of a hand-over: its confirmation, or the end of it.
    const std::string fichier = std::move(attente.value());
    enAttente_.erase(attente);
    if (texte != confirmationInstance) {
      serveur_->ferme(client);
      return;
    }
    serveur_->repond(client, octets(reponseInstance));
    if (fichier.empty())
      emit activationDemandee();
    else
      emit fichierDemande(enQt(fichier));
    return;
  }
  auto fichier = LitMessageInstance(texte);
  if (!fichier) {
    serveur_->ferme(client);
    return;
  }
  // Nothing is done before the sender confirms: it may have given up.
  enAttente_.insert(client, std::move(*fichier));
  connect(client, &QObject::destroyed, this, [this, client] { enAttente_.remove(client); });
  serveur_->repond(client, octets(accueilInstance));
}
