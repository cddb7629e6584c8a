// Once a video source has been opened FFmpeg writes nothing on the
// standard error, not even its errors: the program says what fails in its
// own words.
#include <gtest/gtest.h>

#include <string>

#include "video/sourceffmpeg.h"

extern "C" {
#include <libavutil/log.h>
}

TEST(JournalFFmpeg, MuetDesLOuvertureDUneVideo) {
  TsourceFFmpeg source;
  std::string erreur;
  EXPECT_FALSE(source.ouvre("/nulle/part/absente.mp4", erreur));
  EXPECT_FALSE(erreur.empty());
  testing::internal::CaptureStderr();
  av_log(nullptr, AV_LOG_ERROR, "erreur de FFmpeg\n");
  av_log(nullptr, AV_LOG_INFO, "note de FFmpeg\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
