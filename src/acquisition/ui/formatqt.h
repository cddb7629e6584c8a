// Between the recording settings and Qt Multimedia: the audio format of a
// recording format, and the input device kept by its identifier.
#pragma once
#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>

#include "acquisition/optionsson.h"

QAudioFormat VersQAudioFormat(const TformatEnregistrement& f);
// The input of that identifier; the default input when it is empty or gone
// (null when the computer has none).
QAudioDevice PeripheriqueEntree(const QByteArray& id);
// An input (a monitor of an output counts) and an output exist.
bool EntreeSonDisponible();
bool SortieSonDisponible();
