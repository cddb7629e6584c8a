// FFmpeg's log policy, one for the whole process. FFmpeg writes its own
// notes (decoders' remarks, damaged frames, devices' chatter) to the
// standard error of the process, which the user of a desktop program
// never sees and which a damaged file can flood; the program says what
// fails in its own French messages. So FFmpeg is silenced: every holder of
// FFmpeg contexts (sound decoding, video and picture sources, camera,
// recorder) calls this before its first FFmpeg call; the first call sets
// the policy, the others do nothing.
//
// FFmpeg's libraries are loaded on first use, not when the program starts:
// every holder of FFmpeg contexts calls ChargeFFmpeg first, which loads
// them and sets the policy.
#pragma once
#include <string>

void PolitiqueJournalFFmpeg();

// Loads FFmpeg's libraries (on the first call) and sets the log policy;
// false with a French message when one cannot be had.
bool ChargeFFmpeg(std::string& erreur);
