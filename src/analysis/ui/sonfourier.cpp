#include "analysis/ui/sonfourier.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstring>

TsonFourier::TsonFourier(QObject* parent) : QObject(parent) {}

TsonFourier::~TsonFourier() { arrete(); }

bool TsonFourier::PeripheriqueDisponible() { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool TsonFourier::joue(const TdonneesSon& son, std::string& erreur) {
  arrete();
  const QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
  if (sortie.isNull()) {
    erreur = "Pas de sortie son";
    return false;
  }
  // The samples follow the "data" chunk header of the WAV file.
  const std::size_t k = son.octets.find("data");
  if (k == std::string::npos || k + 8 > son.octets.size() || son.frequence <= 0) {
    erreur = "Son incorrect";
    return false;
  }
  QAudioFormat format;
  format.setSampleRate(son.frequence);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!sortie.isFormatSupported(format)) {
    erreur = "Format de son non supporté";
    return false;
  }
  pcm_ = QByteArray(son.octets.data() + k + 8, static_cast<qsizetype>(son.octets.size() - k - 8));
  tampon_.close();
  tampon_.setData(pcm_);
  tampon_.open(QIODevice::ReadOnly);
  sink_ = std::make_unique<QAudioSink>(sortie, format);
  connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
    if (s == QAudio::IdleState) {
      arrete();
      emit fini();
    }
  });
  sink_->start(&tampon_);
  if (sink_->error() != QAudio::NoError) {
    erreur = "Erreur de la sortie son";
    sink_.reset();
    return false;
  }
  return true;
}

void TsonFourier::arrete() {
  if (sink_) {
    QAudioSink* s = sink_.release();
    s->disconnect(this);
    s->stop();
    s->deleteLater();
  }
  tampon_.close();
}

bool TsonFourier::enCours() const { return sink_ != nullptr; }

double TsonFourier::position() const { return sink_ ? sink_->processedUSecs() / 1e6 : 0; }
