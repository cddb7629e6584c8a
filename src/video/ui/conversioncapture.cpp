/*
 * Runs one ffmpeg process at a time. lance has arrete end the previous conversion, then starts a
 * new QProcess and returns as soon as it runs, so the caller follows the rest through enCours or
 * processus. The destructor goes through arrete as well.
 */
#include "video/ui/conversioncapture.h"

#include <QStandardPaths>
#include <QStringList>

#include "numeric/hooks.h"
#include "video/transfertvideo.h"

QString ProgrammeFfmpeg() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }

TconversionCapture::TconversionCapture(QObject* parent) : QObject(parent) {}

TconversionCapture::~TconversionCapture() { arrete(); }

bool TconversionCapture::enCours() const {
  return processus_ && processus_->state() != QProcess::NotRunning;
}

void TconversionCapture::arrete() {
  if (!enCours()) return;
  // A page links to the MP4 file: a conversion cut short would leave it
  // truncated, so it is given time to end first.
  if (processus_->waitForFinished(60000)) return;
  processus_->kill();
  processus_->waitForFinished(2000);
}

bool TconversionCapture::lance(const QString& source, const QString& destination) {
  const QString programme = ProgrammeFfmpeg();
  if (programme.isEmpty()) {
    AfficheErreur(messageFfmpegAbsent);
    return false;
  }
  // This can block for as long as the earlier conversion needs. It must come before processus_ is
  // replaced, because destroying a QProcess that still runs kills its program.
  arrete();
  QStringList arguments;
  for (const std::string& a : ArgumentsConversion(source.toStdString(), destination.toStdString()))
    arguments << QString::fromStdString(a);
  processus_ = std::make_unique<QProcess>();
  processus_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // With no standard input ffmpeg cannot wait for a key press or an answer.
  processus_->setStandardInputFile(QProcess::nullDevice());
  processus_->setStandardOutputFile(QProcess::nullDevice());
  processus_->start(programme, arguments);
  if (!processus_->waitForStarted(5000)) {
    AfficheErreur(messageFfmpegAbsent);
    return false;
  }
  return true;
}
