// The socket side of the single-instance guard (numeric/instanceunique.h):
// the first copy serves a user-only local socket; a later start connects to
// it, hands its command line over and ends, unless "/N" asks for a second
// copy. The hand-over is a handshake (see MessageInstance): the running copy
// acts on a request only once its sender has confirmed that it still waits,
// so that a start that gave up (the copy busy) and opened its own window is
// never followed by the same file opened in the busy copy.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLocalSocket;
class TserveurLocal;

class TgardeInstance : public QObject {
  Q_OBJECT
public:
  enum class Resultat {
    premiere,  // no copy took the command line: this one runs (serving the socket when nobody holds it)
    seconde,   // another copy runs and "/N" was given
    transmis   // the running copy took the command line: end now
  };
  // Why a start that found the socket held runs on its own.
  enum class Refus {
    aucun,     // nobody held the socket, or the command line was taken
    occupee,   // a copy holds it but did not answer in time
    etranger   // what answers there is not a copy of the program
  };

  explicit TgardeInstance(QObject* parent = nullptr);
  ~TgardeInstance() override;

  // Runs the guard for these parameters (without the program name; file
  // names as bytes). chemin: the socket path, CheminSocketInstance() when
  // empty. A start that finds the socket held by something that does not
  // take its request never takes the socket over.
  Resultat demarre(const std::vector<std::string>& parametres, const QString& chemin = {});
  bool serveurActif() const;
  Refus refus() const { return refus_; }
  // What the start tells the user when it runs on its own though the socket
  // was held; "" otherwise.
  std::string messageRefus() const;
  QString chemin() const { return chemin_; }
  // The socket served (limits, tests); null unless this copy is the first.
  TserveurLocal* serveur() const { return serveur_; }
  // Time given to the running copy to answer (tests shorten it).
  void fixeDelaiReponse(int ms) { delaiReponseMs_ = ms; }

signals:
  // A later start asked for the front (fichier empty) or to open a file (its
  // name as bytes, through enQt).
  void activationDemandee();
  void fichierDemande(const QString& fichier);

private:
  void litLigne(QLocalSocket* client, const QByteArray& ligne);

  TserveurLocal* serveur_ = nullptr;
  QString chemin_;
  Refus refus_ = Refus::aucun;
  int delaiReponseMs_ = 10000;
  // Requests answered with accueilInstance, waiting for their confirmation.
  QHash<QLocalSocket*, std::string> enAttente_;
};
