// The local socket through which other programs drive the program: one macro
// line per request (docfiles/macros.h), answered "OK" or with the French
// error line once the command has finished. Requests are queued and run one
// at a time, never while another command (or its modal dialog) is running
// or while the document is busy.
#pragma once
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <string>

class QLocalSocket;

class TserveurMacros : public QObject {
  Q_OBJECT
public:
  explicit TserveurMacros(QObject* parent = nullptr);
  ~TserveurMacros() override;

  // Listens at chemin (CheminSocketMacros() when empty), readable by the
  // user alone. A socket file left by a copy that ended is removed only when
  // nothing answers on it. False when the socket cannot be served.
  bool demarre(const QString& chemin = QString());
  QString chemin() const { return chemin_; }
  // Requests waiting for their turn.
  int enAttente() const { return static_cast<int>(file_.size()); }

private slots:
  void nouvelleConnexion();
  void traite();

private:
  struct Trequete {
    QPointer<QLocalSocket> client;
    std::string ligne;
  };
  void lit(QLocalSocket* client);
  QLocalServer serveur_;
  QString chemin_;
  std::deque<Trequete> file_;
  QTimer relance_;
  bool occupe_ = false;
};
