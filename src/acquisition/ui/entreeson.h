// A capture from one sound source: an input of Qt Multimedia, or the
// monitor of an output (what the computer plays), which Qt does not list,
// read from the sound server through its recording client (parec, of
// PulseAudio and of PipeWire's PulseAudio server). Both give their raw
// samples in the format asked, through one device to read.
#pragma once
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <memory>
#include <vector>

#include "acquisition/sourcesson.h"

class QAudioSource;
class QIODevice;
class QProcess;

class TentreeSon : public QObject {
  Q_OBJECT
public:
  // The source id (a monitor when moniteur) in format f.
  TentreeSon(const QByteArray& id, bool moniteur, const QAudioFormat& f, QObject* parent = nullptr);
  ~TentreeSon() override;
  // About that many bytes per delivery.
  void setBufferSize(qsizetype octets);
  // Starts the capture: the device to read, or null when it failed at once.
  QIODevice* start();
  void stop();
  // Microseconds of sound captured so far.
  qint64 processedUSecs() const;

signals:
  // The source failed while capturing (sent once, from the event loop).
  void panne();

private:
  QByteArray id_;
  bool moniteur_;
  QAudioFormat format_;
  qsizetype tampon_ = 0;
  std::unique_ptr<QAudioSource> qt_;
  QProcess* client_ = nullptr;
  qint64 recus_ = 0;  // bytes the client gave
  bool arret_ = false;
};

// The sources of the computer: Qt's inputs, then the monitors of the
// outputs that the sound server gives (none without a server or its
// client); defaut gets the default input's id.
std::vector<TsourceSon> SourcesSonDuSysteme(std::string& defaut);
// The source of that id is a monitor of the server's.
bool EstMoniteur(const QByteArray& id);
