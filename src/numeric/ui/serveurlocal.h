// A per-user local socket that serves one-line requests (the single-instance
// guard, the macro server). It stays up under abuse:
//  - at most maxClients connections are held: a newcomer beyond them takes
//    the place of the oldest idle one, or is closed when none is idle;
//  - a connection that sends no complete line for delaiInactifMs (and has no
//    request in progress) is closed;
//  - a line longer than longueurMaxLigne closes its connection, and no more
//    than that is ever buffered for one client;
//  - one request per client at a time: the next line of a client is read
//    only once the previous one is answered;
//  - when the server stops listening (Qt closes it and removes the socket
//    file on an accept error, such as no file descriptor left) or the socket
//    file disappears, it listens again at the next watch.
#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLocalSocket;

class TserveurLocal : public QObject {
  Q_OBJECT
public:
  static constexpr int maxClientsDefaut = 16;
  static constexpr int delaiInactifDefautMs = 5000;
  static constexpr qint64 longueurMaxLigne = 64 * 1024;

  explicit TserveurLocal(QObject* parent = nullptr);
  ~TserveurLocal() override;

  // Listens at chemin, readable by the user alone. A socket file left by a
  // copy that ended is removed only when nothing answers on it. False when
  // another server answers there or the socket cannot be made (the watch
  // then does not retry).
  bool ecoute(const QString& chemin);
  // Stops listening, closes every client and removes the socket file.
  void arrete();
  bool actif() const { return serveur_.isListening(); }
  const QString& chemin() const { return chemin_; }
  int clients() const { return static_cast<int>(clients_.size()); }

  // Limits (tests may shorten them).
  void fixeLimites(int maxClients, int delaiInactifMs, int intervalleVeilleMs = 1000);

  // The answer to the client's request: the line (a '\n' is added); the
  // client's next line is then read. A client that left is ignored.
  void repond(QLocalSocket* client, const QByteArray& ligne);
  // Closes a client (a line that is not a request).
  void ferme(QLocalSocket* client);

signals:
  // A complete line (without its line end); answer it with repond or ferme.
  void ligneRecue(QLocalSocket* client, const QByteArray& ligne);

private:
  struct Tclient {
    QElapsedTimer activite;
    bool enCours = false;  // a line was handed over and is not answered yet
  };
  void nouvelleConnexion();
  void lit(QLocalSocket* client);
  void veille();
  bool ouvre();

  QLocalServer serveur_;
  QString chemin_;
  QHash<QLocalSocket*, Tclient> clients_;
  QTimer veille_;
  int maxClients_ = maxClientsDefaut;
  int delaiInactifMs_ = delaiInactifDefautMs;
  bool voulu_ = false;  // ecoute succeeded and arrete was not called
};
