/*
 * Turns recording settings into a Qt audio format and looks up the sound devices, falling back on
 * the default input when an identifier is not found.
 */
#include "acquisition/ui/formatqt.h"

#include <QMediaDevices>

#include "acquisition/ui/entreeson.h"

QAudioFormat VersQAudioFormat(const TformatEnregistrement& f) {
  QAudioFormat q;
  q.setSampleRate(f.frequence);
  q.setChannelCount(f.stereo ? 2 : 1);
  // 8 bits means unsigned samples, as in WAV files; every other depth is taken as signed 16-bit.
  q.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return q;
}

QAudioDevice PeripheriqueEntree(const QByteArray& id) {
  if (!id.isEmpty())
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
      if (d.id() == id) return d;
  return QMediaDevices::defaultAudioInput();
}

bool EntreeSonDisponible() {
  if (!QMediaDevices::defaultAudioInput().isNull() || !QMediaDevices::audioInputs().isEmpty()) return true;
  // The monitors of the outputs are inputs too.
  std::string defaut;
  return !SourcesSonDuSysteme(defaut).empty();
}

bool SortieSonDisponible() { return !QMediaDevices::defaultAudioOutput().isNull(); }
