/*
 * Captures raw sound either from a Qt input through QAudioSource or from an output's monitor
 * through a parec child process; the choice is fixed at construction. In both cases start()
 * returns the device the caller reads, and a failure after that arrives as the panne signal.
 * Monitors are found by running pactl, and their server names serve as ids. stop() raises arret_
 * first, which the failure handlers test so that a wanted end is not reported as a failure.
 */
#include "acquisition/ui/entreeson.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "acquisition/ui/formatqt.h"

namespace {

// The client's sample format of a Qt format.
QString formatClient(const QAudioFormat& f) { return f.sampleFormat() == QAudioFormat::UInt8 ? "u8" : "s16le"; }

// The monitors the server lists ("pactl -f json list sources"), bounded in
// time: a server that does not answer gives none.
std::vector<TsourceSon> moniteursDuServeur() {
  std::vector<TsourceSon> r;
  if (QStandardPaths::findExecutable("pactl").isEmpty()) return r;
  QProcess p;
  p.start("pactl", {"-f", "json", "list", "sources"});
  // A timeout, a failed launch, a crash and a nonzero exit code all give an empty list. The kill
  // and the short wait end a pactl that hangs before the local p is destroyed.
  if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(1000);
    return r;
  }
  // Output that is not valid JSON gives an empty array here, hence no monitors.
  const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput());
  for (const QJsonValue& v : d.array()) {
    const QJsonObject o = v.toObject();
    const QString nom = o.value("name").toString();
    const QString classe = o.value("properties").toObject().value("device.class").toString();
    // Either sign is enough: the device class, or a name ending in ".monitor". An entry without a
    // name is dropped because the name is the id.
    if (nom.isEmpty() || (classe != "monitor" && !nom.endsWith(".monitor"))) continue;
    QString description = o.value("description").toString();
    if (description.isEmpty()) description = nom;
    r.push_back({nom.toStdString(), description.toStdString(), true});
  }
  return r;
}

}  // namespace

// The monitors follow the Qt inputs and carry true as their last field. This blocks while pactl
// runs, about three seconds at worst before its kill.
std::vector<TsourceSon> SourcesSonDuSysteme(std::string& defaut) {
  std::vector<TsourceSon> r;
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    r.push_back({d.id().toStdString(), d.description().toStdString(), false});
  defaut = QMediaDevices::defaultAudioInput().id().toStdString();
  for (TsourceSon& m : moniteursDuServeur()) r.push_back(std::move(m));
  return r;
}

// Runs pactl again at each call, so it can block like the listing.
bool EstMoniteur(const QByteArray& id) {
  if (id.isEmpty()) return false;
  for (const TsourceSon& m : moniteursDuServeur())
    if (m.id == id.toStdString()) return true;
  return false;
}

TentreeSon::TentreeSon(const QByteArray& id, bool moniteur, const QAudioFormat& f, QObject* parent)
    : QObject(parent), id_(id), moniteur_(moniteur), format_(f) {}

TentreeSon::~TentreeSon() { stop(); }

// Only kept here: the Qt branch of start() reads it, so a later call does not change a running
// capture, and the monitor branch ignores it.
void TentreeSon::setBufferSize(qsizetype octets) { tampon_ = octets; }

QIODevice* TentreeSon::start() {
  arret_ = false;
  if (!moniteur_) {
    const QAudioDevice d = PeripheriqueEntree(id_);
    if (d.isNull()) return nullptr;
    qt_ = std::make_unique<QAudioSource>(d, format_);
    // QAudioSource takes its buffer size into account only before its start.
    if (tampon_ > 0) qt_->setBufferSize(tampon_);
    QIODevice* flux = qt_->start();
    if (!flux || qt_->error() != QAudio::NoError) return nullptr;
    // Connected after the check above, so an immediate failure is told by the null return alone.
    connect(qt_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State s) {
      // A stop without error, or one asked by stop(), is no failure. The zero timer sends the
      // signal from the event loop, outside the source's own notification.
      if (s == QAudio::StoppedState && qt_ && qt_->error() != QAudio::NoError && !arret_)
        QTimer::singleShot(0, this, &TentreeSon::panne);
    });
    return flux;
  }
  if (QStandardPaths::findExecutable("parec").isEmpty()) return nullptr;
  client_ = new QProcess(this);
  // Rate, channels and sample format repeat format_, so the reader and processedUSecs() can count
  // on it. Anything but UInt8 is requested as 16-bit little-endian.
  const QStringList arguments = {"--device=" + QString::fromUtf8(id_), "--raw",
                                 "--format=" + formatClient(format_),
                                 "--rate=" + QString::number(format_.sampleRate()),
                                 "--channels=" + QString::number(format_.channelCount()),
                                 "--latency-msec=100"};
  client_->setReadChannel(QProcess::StandardOutput);
  // Counted before the reader takes them (it reads all at each notice).
  connect(client_, &QProcess::readyRead, this, [this] { recus_ += client_->bytesAvailable(); });
  // The client is meant to run until stop(), so even a normal exit counts as a failure.
  connect(client_, &QProcess::finished, this, [this] {
    if (!arret_) QTimer::singleShot(0, this, &TentreeSon::panne);
  });
  connect(client_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError) {
    if (!arret_) QTimer::singleShot(0, this, &TentreeSon::panne);
  });
  client_->start("parec", arguments, QIODevice::ReadOnly);
  // Waits for the process to launch, not for the first samples.
  if (!client_->waitForStarted(5000)) return nullptr;
  recus_ = 0;
  return client_;
}

void TentreeSon::stop() {
  arret_ = true;
  if (qt_) qt_->stop();
  if (client_) {
    // Cut before terminate(), so the end of the client no longer reaches the handlers above and
    // recus_ keeps its last value.
    client_->disconnect(this);
    client_->terminate();
    if (!client_->waitForFinished(2000)) {
      client_->kill();
      client_->waitForFinished(2000);
    }
  }
}

qint64 TentreeSon::processedUSecs() const {
  if (qt_) return qt_->processedUSecs();
  // Bytes per second, computed in 64 bits. With 16-bit stereo at 44100 Hz this is 176400, so 88200
  // bytes received give 500000 microseconds.
  const qint64 parSeconde = qint64(format_.sampleRate()) * format_.channelCount() * format_.bytesPerSample();
  return client_ && parSeconde > 0 ? recus_ * 1000000 / parSeconde : 0;
}
