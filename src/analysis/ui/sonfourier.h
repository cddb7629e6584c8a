// Playback of the Fourier window's span: the in-memory WAV of the span
// (graph/sonwav.h) played through a QAudioSink on the default output. The
// position is read from the sink, so the line follows what was heard.
// Without an output device nothing is played and nothing blocks.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <memory>
#include <string>

#include "graph/sonwav.h"

class QAudioSink;

class TsonFourier : public QObject {
  Q_OBJECT
public:
  explicit TsonFourier(QObject* parent = nullptr);
  ~TsonFourier() override;
  // An audio output exists.
  static bool PeripheriqueDisponible();
  // Plays the samples of son (a 16-bit mono WAV); false with a French
  // message in erreur when the output refuses the format.
  bool joue(const TdonneesSon& son, std::string& erreur);
  void arrete();
  bool enCours() const;
  // Seconds of sound played since the start.
  double position() const;

signals:
  void fini();

private:
  std::unique_ptr<QAudioSink> sink_;
  QBuffer tampon_;
  QByteArray pcm_;
};
