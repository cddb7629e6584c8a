/*
 * Keeps a local socket listening and passes its clients' lines on one at a time. A connection
 * enters clients_, lit emits its line and marks it enCours, and repond writes the answer, clears
 * the mark and schedules the next read. The veille_ timer drops idle clients and reopens a lost
 * socket, but only while voulu_ is set. Everything runs through Qt signals and timers, and clients
 * leave through ferme or their own disconnection.
 */
#include "numeric/ui/serveurlocal.h"

#include <QFile>
#include <QLocalSocket>

#include <sys/stat.h>

namespace {
constexpr int delaiSondeMs = 300;

// The path is a socket file (not removed behind our back).
bool socketPresent(const QString& chemin) {
  struct stat st {};
  const QByteArray c = chemin.toLocal8Bit();
  // lstat does not follow a symbolic link, so a link to a socket does not count as one.
  return ::lstat(c.constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Another server answers at chemin.
bool autreServeur(const QString& chemin) {
  QLocalSocket essai;
  essai.connectToServer(chemin);
  // This blocks the caller for up to 300 ms, during the periodic watch too.
  const bool repond = essai.waitForConnected(delaiSondeMs);
  essai.abort();
  return repond;
}
}  // namespace

TserveurLocal::TserveurLocal(QObject* parent) : QObject(parent) {
  veille_.setInterval(1000);
  connect(&veille_, &QTimer::timeout, this, &TserveurLocal::veille);
  connect(&serveur_, &QLocalServer::newConnection, this, &TserveurLocal::nouvelleConnexion);
}

TserveurLocal::~TserveurLocal() { arrete(); }

void TserveurLocal::fixeLimites(int maxClients, int delaiInactifMs, int intervalleVeilleMs) {
  // At least one client is allowed: a limit of 0 becomes 1.
  maxClients_ = maxClients < 1 ? 1 : maxClients;
  delaiInactifMs_ = delaiInactifMs;
  veille_.setInterval(intervalleVeilleMs);
}

bool TserveurLocal::ouvre() {
  if (QFile::exists(chemin_) || socketPresent(chemin_)) {
    if (autreServeur(chemin_)) return false;
    QLocalServer::removeServer(chemin_);
  }
  serveur_.setSocketOptions(QLocalServer::UserAccessOption);
  return serveur_.listen(chemin_);
}

bool TserveurLocal::ecoute(const QString& chemin) {
  // The old socket is closed before chemin_ changes, so a failed call leaves the server stopped.
  arrete();
  chemin_ = chemin;
  if (chemin_.isEmpty() || !ouvre()) return false;
  voulu_ = true;
  veille_.start();
  return true;
}

void TserveurLocal::arrete() {
  voulu_ = false;
  veille_.stop();
  // A copy of the keys is walked because ferme removes entries from clients_.
  const auto liste = clients_.keys();
  for (QLocalSocket* c : liste) ferme(c);
  if (serveur_.isListening()) serveur_.close();
}

void TserveurLocal::nouvelleConnexion() {
  while (QLocalSocket* client = serveur_.nextPendingConnection()) {
    if (clients_.size() >= maxClients_) {
      // Room for the newcomer: the client idle for the longest time goes.
      QLocalSocket* ancien = nullptr;
      // Starting at -1 lets a client idle for 0 ms be chosen; between clients idle for 4 s and 9
      // s, the second goes.
      qint64 plusLong = -1;
      for (auto it = clients_.cbegin(); it != clients_.cend(); ++it)
        if (!it->enCours && it->activite.elapsed() > plusLong) {
          plusLong = it->activite.elapsed();
          ancien = it.key();
        }
      if (!ancien) {
        client->abort();
        client->deleteLater();
        continue;
      }
      ferme(ancien);
    }
    Tclient etat;
    etat.activite.start();
    clients_.insert(client, etat);
    // Never more than one line (and its end) held for a client.
    client->setReadBufferSize(longueurMaxLigne + 2);
    connect(client, &QLocalSocket::readyRead, this, [this, client] { lit(client); });
    connect(client, &QLocalSocket::disconnected, this, [this, client] {
      if (clients_.remove(client)) client->deleteLater();
    });
    // Data may have arrived before readyRead was connected, so a first read is tried at once.
    lit(client);
  }
}

void TserveurLocal::lit(QLocalSocket* client) {
  auto it = clients_.find(client);
  if (it == clients_.end() || it->enCours) return;
  if (client->bytesAvailable() > 0) it->activite.restart();
  if (!client->canReadLine()) {
    // A line that never ends is not a request.
    if (client->bytesAvailable() > longueurMaxLigne) ferme(client);
    return;
  }
  QByteArray ligne = client->readLine();
  while (ligne.endsWith('\n') || ligne.endsWith('\r')) ligne.chop(1);
  if (ligne.size() > longueurMaxLigne) {
    ferme(client);
    return;
  }
  // Marked before the signal, since a directly connected slot may call repond or ferme at once;
  // the iterator is not used afterwards.
  it->enCours = true;
  emit ligneRecue(client, ligne);
}

void TserveurLocal::repond(QLocalSocket* client, const QByteArray& ligne) {
  auto it = clients_.find(client);
  if (it == clients_.end()) return;
  it->enCours = false;
  it->activite.restart();
  if (client->state() == QLocalSocket::ConnectedState) {
    client->write(ligne);
    client->write("\n");
    client->flush();
  }
  // The client's next line, once this answer is on its way.
  QPointer<QLocalSocket> p(client);
  // Reading from the event loop avoids recursion through ligneRecue when many lines are waiting,
  // and the QPointer covers a client deleted meanwhile.
  QTimer::singleShot(0, this, [this, p] {
    if (p) lit(p);
  });
}

void TserveurLocal::ferme(QLocalSocket* client) {
  if (!clients_.remove(client)) return;
  // Disconnected before abort, so the disconnected handler does not run for a client already
  // removed. Deletion is deferred because this may run inside one of the client's own signals.
  client->disconnect(this);
  client->abort();
  client->deleteLater();
}

void TserveurLocal::veille() {
  if (!voulu_) return;
  // Idle clients go.
  QList<QLocalSocket*> inactifs;
  for (auto it = clients_.cbegin(); it != clients_.cend(); ++it)
    if (!it->enCours && it->activite.elapsed() >= delaiInactifMs_) inactifs.push_back(it.key());
  for (QLocalSocket* c : inactifs) ferme(c);
  // Back to listening when the server stopped or its socket file went.
  if (serveur_.isListening() && socketPresent(chemin_)) return;
  if (serveur_.isListening()) serveur_.close();
  // A failed reopening is tried again at the next tick, as voulu_ and the timer stay on.
  ouvre();
}
