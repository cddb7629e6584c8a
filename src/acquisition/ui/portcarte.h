// The serial port of a board window on Qt SerialPort: 8 data bits, no
// parity, 1 stop bit, no flow control; the bytes received become lines
// (acquisition/lignesserie.h) handed to the window; commands are written
// whole, and the oscilloscope's are spaced by a pause without blocking.
// Ports are listed, never opened to probe them (opening a USB board's port
// resets it).
#pragma once
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/lignesserie.h"

class QSerialPort;
class QTimer;

// The serial devices of the machine, plus the device kept in the settings
// when the system does not list it but it is there (a pseudo-terminal); a
// kept device that has gone is not offered.
std::vector<std::string> ListePortsSerie(const std::string& supplementaire);
// Where the system's list comes from (QSerialPortInfo); tests put theirs.
extern std::function<std::vector<std::string>()> sourcePortsSerie;

class TportCarte : public QObject {
  Q_OBJECT
public:
  explicit TportCarte(bool garderEspaces, QObject* parent = nullptr);
  ~TportCarte() override;

  // Opens the device; "Problème voie série" through the error path when it
  // cannot (absent, busy, refused), and false. signaler false: no message.
  bool ouvre(const std::string& nom, int baud, bool signaler = true);
  // Closes after writing out the commands still waiting and the output
  // buffer.
  void ferme();
  bool estOuvert() const;
  std::string nom() const { return nom_; }
  int baud() const { return baud_; }
  // Writes the bytes in one call; false when the port is closed or refuses.
  bool ecrit(const std::string& octets);
  // Writes each command, then waits pauseMs before the next (timer-driven).
  void ecritEspace(const std::vector<std::string>& commandes, int pauseMs);
  bool envoisEnAttente() const { return !attente_.empty(); }
  // Drops what was received and not yet read, and the line being collected.
  void vide();

  // A complete line; a speed problem (unexpected character, over-long line).
  std::function<void(const std::string&)> surLigne;
  std::function<void(bool attendu)> surCaractere;  // verdict of the last character of a chunk
  std::function<void()> surAvertissement;
  // The device went (a board unplugged): the port is closed, "Problème
  // voie série" shown; the window ends what was running.
  std::function<void()> surPerte;

private:
  void lit();
  void envoieSuivant();
  QSerialPort* port_;
  QTimer* pause_;
  TassembleurLignes assembleur_;
  std::deque<std::string> attente_;
  int pauseMs_ = 25;
  std::string nom_;
  int baud_ = 9600;
};
