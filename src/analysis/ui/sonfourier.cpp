/*
 * Plays one sound at a time: joue stops the current one, checks the output and the samples, then
 * feeds a private copy of them to a new sink. sink_ doubles as the playing flag, so it is emptied
 * when the sound ends or is stopped.
 */
#include "analysis/ui/sonfourier.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstring>

#include "analysis/controlesfourier.h"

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
  std::size_t debut = 0, taille = 0;
  if (!EchantillonsSon(son, debut, taille, erreur)) return false;
  QAudioFormat format;
  format.setSampleRate(son.frequence);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!sortie.isFormatSupported(format)) {
    erreur = "Format de son non supporté";
    return false;
  }
  pcm_ = QByteArray(son.octets.data() + debut, static_cast<qsizetype>(taille));
  // QBuffer ignores setData while it is open, hence the close first.
  tampon_.close();
  tampon_.setData(pcm_);
  tampon_.open(QIODevice::ReadOnly);
  sink_ = std::make_unique<QAudioSink>(sortie, format);
  connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
    // The sink goes idle when the buffer runs out. arrete comes before fini so that a receiver
    // finds enCours false and can call joue again.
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
    // arrete can run inside the sink's own stateChanged signal, so deletion is deferred.
    // Disconnecting before stop keeps that state change from coming back here.
    QAudioSink* s = sink_.release();
    s->disconnect(this);
    s->stop();
    s->deleteLater();
  }
  tampon_.close();
}

bool TsonFourier::enCours() const { return sink_ != nullptr; }

double TsonFourier::position() const { return sink_ ? sink_->processedUSecs() / 1e6 : 0; }
