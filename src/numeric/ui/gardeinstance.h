// The socket side of the single-instance guard (numeric/instanceunique.h):
// the first copy serves a user-only local socket; a later start connects to
// it, hands its command line over and ends, unless "/N" asks for a second
// copy; a hand-over that gets no answer leaves the start to open its own
// window.
#pragma once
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
    premiere,  // no copy answers: this one runs, serving the socket when it can
    seconde,   // another copy runs and "/N" was given
    transmis   // the running copy took the command line: end now
  };

  explicit TgardeInstance(QObject* parent = nullptr);
  ~TgardeInstance() override;

  // Runs the guard for these parameters (without the program name). chemin:
  // the socket path, CheminSocketInstance() when empty.
  Resultat demarre(const std::vector<std::string>& parametres, const QString& chemin = {});
  bool serveurActif() const;
  QString chemin() const { return chemin_; }
  // The socket served (limits, tests); null unless this copy is the first.
  TserveurLocal* serveur() const { return serveur_; }

signals:
  // A later start asked for the front (fichier empty) or to open a file.
  void activationDemandee();
  void fichierDemande(const QString& fichier);

private:
  void litLigne(QLocalSocket* client, const QByteArray& ligne);

  TserveurLocal* serveur_ = nullptr;
  QString chemin_;
};
