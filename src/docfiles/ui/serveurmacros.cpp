#include "docfiles/ui/serveurmacros.h"

#include <QApplication>
#include <QLocalSocket>

#include "docfiles/macros.h"
#include "document/tables.h"
#include "numeric/ui/serveurlocal.h"

TserveurMacros::TserveurMacros(QObject* parent) : QObject(parent), serveur_(new TserveurLocal(this)) {
  relance_.setSingleShot(true);
  relance_.setInterval(20);
  connect(&relance_, &QTimer::timeout, this, &TserveurMacros::traite);
  connect(serveur_, &TserveurLocal::ligneRecue, this, &TserveurMacros::recoit);
}

TserveurMacros::~TserveurMacros() { arrete(); }

bool TserveurMacros::demarre(const QString& chemin) {
  chemin_ = chemin.isEmpty() ? QString::fromStdString(CheminSocketMacros()) : chemin;
  if (chemin_.isEmpty()) return false;
  return serveur_->ecoute(chemin_);
}

void TserveurMacros::arrete() {
  relance_.stop();
  file_.clear();
  serveur_->arrete();
}

bool TserveurMacros::actif() const { return serveur_->actif(); }

void TserveurMacros::recoit(QLocalSocket* client, const QByteArray& ligne) {
  file_.push_back({client, ligne.toStdString()});
  // Run from the event loop, never inside the socket's own signal: a command
  // may open dialogs, and a client that leaves meanwhile is deleted while
  // the socket would still be reading.
  if (!relance_.isActive()) relance_.start(0);
}

void TserveurMacros::traite() {
  if (file_.empty()) return;
  // A modal dialog (a question of the user's own command) runs its own event
  // loop: the command waits until it is closed.
  const bool modal = qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
  if (occupe_ || MacroEnCours() || DocumentOccupe() || modal) {
    relance_.start(20);
    return;
  }
  occupe_ = true;
  Trequete r = std::move(file_.front());
  file_.pop_front();
  // A client that left without waiting for the answer still has its command run.
  std::string reponse = ExecuteMacro(r.ligne);
  for (char& c : reponse)
    if (c == '\n' || c == '\r') c = ' ';  // one answer line
  if (r.client) serveur_->repond(r.client, QByteArray::fromStdString(reponse));
  occupe_ = false;
  if (!file_.empty()) relance_.start(0);
}
