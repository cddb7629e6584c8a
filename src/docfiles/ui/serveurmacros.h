// The local socket through which other programs drive the program: one macro
// line per request (docfiles/macros.h), answered "OK" or with the French
// error line once the command has finished. Requests are queued and run one
// at a time from the event loop (never inside the socket's own signal: a
// client may leave while a command's dialog is up), never while another
// command, a modal dialog or a computation is running. The socket keeps the limits of numeric/ui/serveurlocal.h (held
// clients, idle time, 64 KiB lines, listening again after an error).
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <string>

class QLocalSocket;
class TserveurLocal;

class TserveurMacros : public QObject {
  Q_OBJECT
public:
  explicit TserveurMacros(QObject* parent = nullptr);
  ~TserveurMacros() override;

  // Listens at chemin (CheminSocketMacros() when empty), readable by the
  // user alone. A socket file left by a copy that ended is removed only when
  // nothing answers on it. False when the socket cannot be served.
  bool demarre(const QString& chemin = QString());
  // Stops listening and drops the requests not yet run.
  void arrete();
  QString chemin() const { return chemin_; }
  bool actif() const;
  // Requests waiting for their turn.
  int enAttente() const { return static_cast<int>(file_.size()); }
  TserveurLocal& serveur() { return *serveur_; }

private slots:
  void traite();

private:
  struct Trequete {
    QPointer<QLocalSocket> client;
    std::string ligne;
  };
  void recoit(QLocalSocket* client, const QByteArray& ligne);
  TserveurLocal* serveur_;
  QString chemin_;
  std::deque<Trequete> file_;
  QTimer relance_;
  bool occupe_ = false;
};
