/*
 * Drives a board's serial port: bytes read go through the line assembler and come out by the
 * callbacks, while commands are written at once or queued and spaced by a single-shot timer. The
 * queue, the timer and the assembler's unfinished line belong to one connection, so opening,
 * closing and losing the port each reset what they must. Everything runs from Qt's event loop,
 * except the short wait in ferme.
 */
#include "acquisition/ui/portcarte.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

#include "numeric/hooks.h"

std::function<std::vector<std::string>()> sourcePortsSerie = [] {
  std::vector<std::string> l;
  for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) l.push_back(p.systemLocation().toStdString());
  return l;
};

std::vector<std::string> ListePortsSerie(const std::string& supplementaire) {
  std::vector<std::string> l = sourcePortsSerie ? sourcePortsSerie() : std::vector<std::string>();
  std::sort(l.begin(), l.end());
  // Added after the sort, so the kept device comes last in the list.
  if (!supplementaire.empty() && std::find(l.begin(), l.end(), supplementaire) == l.end() &&
      QFileInfo::exists(QString::fromStdString(supplementaire)))
    l.push_back(supplementaire);
  return l;
}

TportCarte::TportCarte(bool garderEspaces, QObject* parent)
    : QObject(parent), port_(new QSerialPort(this)), pause_(new QTimer(this)), assembleur_(garderEspaces) {
  pause_->setSingleShot(true);
  connect(port_, &QSerialPort::readyRead, this, &TportCarte::lit);
  connect(pause_, &QTimer::timeout, this, &TportCarte::envoieSuivant);
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    // A board unplugged while open: the device reads nothing more (an end
    // of file or an input error at each wake-up, which would keep the
    // program busy). The port is closed, the window ends what was running
    // and goes on with what it received.
    if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && port_->isOpen()) {
      pause_->stop();
      // The queue is dropped and the port closed directly, not through ferme, which would try to
      // write to a device that is gone.
      attente_.clear();
      port_->close();
      if (surPerte) surPerte();
      AfficheErreur(messageProblemeVoie);
    }
  });
}

TportCarte::~TportCarte() = default;

bool TportCarte::ouvre(const std::string& nom, int baud, bool signaler) {
  // An open port stays as it is: the name and speed asked for are not looked at, and nom_ and
  // baud_ go on describing the open one.
  if (port_->isOpen()) return true;
  nom_ = nom;
  baud_ = baud;
  if (nom.empty()) return false;
  port_->setPortName(QString::fromStdString(nom));
  bool ok = port_->open(QIODevice::ReadWrite);
  if (ok) {
    ok = port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::Data8) && port_->setParity(QSerialPort::NoParity) &&
         port_->setStopBits(QSerialPort::OneStop) && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) port_->close();
  }
  if (!ok) {
    if (signaler)
      AfficheErreur(std::string(messageProblemeVoie) + " : " + nom + " (" + port_->errorString().toStdString() + ")");
    return false;
  }
  // A piece of line left from an earlier connection must not be joined to the first bytes of this
  // one.
  assembleur_.vide();
  return true;
}

void TportCarte::ferme() {
  pause_->stop();
  if (port_->isOpen()) {
    // The last commands (the oscilloscope's "Stop" before a transfer or at
    // closing) reach the board although the window closes right after:
    // those still waiting for their pause go now.
    for (const auto& c : attente_) ecrit(c);
    port_->flush();
    // Blocks for at most 100 ms, so a board that takes nothing cannot hold up the closing for
    // long.
    port_->waitForBytesWritten(100);
    port_->close();
  }
  attente_.clear();
}

bool TportCarte::estOuvert() const { return port_->isOpen(); }

bool TportCarte::ecrit(const std::string& octets) {
  if (!port_->isOpen() || octets.empty()) return false;
  return port_->write(octets.data(), static_cast<qint64>(octets.size())) == static_cast<qint64>(octets.size());
}

void TportCarte::ecritEspace(const std::vector<std::string>& commandes, int pauseMs) {
  pauseMs_ = pauseMs;
  for (const auto& c : commandes) attente_.push_back(c);
  // When the pause is running the new commands wait their turn. Otherwise the first leaves now:
  // three commands 25 ms apart go at about 0, 25 and 50 ms.
  if (!pause_->isActive()) envoieSuivant();
}

void TportCarte::envoieSuivant() {
  if (attente_.empty()) return;
  ecrit(attente_.front());
  attente_.pop_front();
  // Started after the last command too, so that a list given just afterwards keeps its distance
  // from it.
  pause_->start(pauseMs_);
}

void TportCarte::vide() {
  if (port_->isOpen()) {
    port_->clear(QSerialPort::Input);
    port_->readAll();
  }
  assembleur_.vide();
}

void TportCarte::lit() {
  const QByteArray octets = port_->readAll();
  std::vector<std::string> lignes;
  assembleur_.ajoute(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())), lignes);
  if (!octets.isEmpty() && surCaractere) surCaractere(assembleur_.dernierAttendu());
  if (assembleur_.prendAvertissement() && surAvertissement) surAvertissement();
  // The lines are in a local list, so all those of this chunk are delivered even if a callback
  // closes the port or empties the assembler.
  for (const auto& l : lignes)
    if (surLigne) surLigne(l);
}
