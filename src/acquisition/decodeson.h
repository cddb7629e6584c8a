// Compressed sound files (MP3, AAC, MP4, M4A and whatever else FFmpeg reads)
// decoded into a WAV file the sound window reads: interleaved 16-bit PCM
// at the file's rate, one channel for a mono sound and two otherwise (more
// channels are mixed down to two), behind the 44-byte header.
#pragma once
#include <functional>
#include <string>

// Decodes source into cible (created or replaced). progression, when set,
// gets the percentage read at each step and stops the decoding by answering
// false. False with a French message in erreur when the file cannot be read
// or decoded, or the WAV cannot be written (cible is then removed).
bool DecodeEnWav(const std::string& source, const std::string& cible, std::string& erreur,
                 const std::function<bool(int)>& progression = {});
