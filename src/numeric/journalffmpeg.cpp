/*
 * Silences FFmpeg's log once per process, even with concurrent first calls.
 */
#include "numeric/journalffmpeg.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

void PolitiqueJournalFFmpeg() {
  static std::once_flag fait;
  std::call_once(fait, [] { av_log_set_level(AV_LOG_QUIET); });
}
