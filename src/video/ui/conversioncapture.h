// The re-encoding of a webcam recording into a lasting MP4 file by the
// ffmpeg program, started with an argument list (never a shell), found on
// the PATH, not waited for; its window's closing waits for it to end (a
// minute at most, then it is killed).
#pragma once
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>

// The ffmpeg program's path, empty when it is not installed.
QString ProgrammeFfmpeg();

inline constexpr const char* messageFfmpegAbsent =
    "Le programme ffmpeg est introuvable : l'enregistrement n'est pas converti en MP4";

class TconversionCapture : public QObject {
  Q_OBJECT
public:
  explicit TconversionCapture(QObject* parent = nullptr);
  ~TconversionCapture() override;
  // Starts the conversion of source into destination; false with the French
  // message shown when ffmpeg is missing or does not start.
  bool lance(const QString& source, const QString& destination);
  // Ends a conversion still running: waits for it (a minute at most), then
  // kills it.
  void arrete();
  bool enCours() const;
  QProcess* processus() const { return processus_.get(); }

private:
  std::unique_ptr<QProcess> processus_;
};
