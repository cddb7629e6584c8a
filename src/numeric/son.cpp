/*
 * Decodes WAV files into float samples, writes samples back as 16-bit mono, and checks the INFO
 * lists of RIFF files. Reading goes from the fixed header through the chunk walk to the data,
 * loaded in one block and then decoded frame by frame. Writing builds the header and the samples
 * in one string before any file is touched. The INFO check is separate: it opens the file itself
 * and uses no sound vector.
 */
#include "numeric/son.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "numeric/dossiers.h"
#include "numeric/entier.h"

namespace {

const char* const msgAbsent = "Le fichier n'existe pas";
const char* const msgOuverture = "Problème d'ouverture du fichier .wav";
const char* const msgFormat = "Format de fichier attendu : PCM";
const char* const msgLecture = "Problème de lecture du fichier .wav";
const char* const msgVoies = "Nombre de voies du fichier .wav incorrect";
const char* const msgFrequence = "Fréquence d'échantillonnage du fichier .wav nulle";
// More channels than this is no sound file but a damaged header.
constexpr int voiesMaxi = 64;

// Little-endian bytes are joined by shifts, whatever the byte order or alignment of the machine:
// 44 AC 00 00 in hexadecimal gives 44100.
std::uint32_t lu32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t lu16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void ecrit32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void ecrit16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Lets unique_ptr close the file on each way out of lit, exceptions included; it is not called for
// a null pointer.
struct FermeFichier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fichier = std::unique_ptr<std::FILE, FermeFichier>;

// One sample of the given width as a value in [-1, 1].
inline float echantillon(const unsigned char* p, int octets, bool flottant) {
  switch (octets) {
    case 1:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 about
      // 0.992.
      return static_cast<float>((static_cast<int>(p[0]) - 128) / 128.0);
    case 2:
      // The cast to a signed type restores the sign: the bytes 00 80 give -32768, hence -1.
      return static_cast<float>(static_cast<std::int16_t>(lu16(p)) / 32768.0);
    case 3: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Bit 23 is the sign: 0xFFFFFF becomes -1 once 0x1000000 is subtracted.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v / 8388608.0);
    }
    default: {
      std::uint32_t u = lu32(p);
      if (flottant) {
        float f;
        // The bits are taken as they stand, neither scaled nor clamped.
        std::memcpy(&f, &u, sizeof f);
        return f;
      }
      return static_cast<float>(static_cast<std::int32_t>(u) / 2147483648.0);
    }
  }
}

}  // namespace

void TvecteurSon::vide() {
  FNbrePoints = 0;
  valeur.clear();
  valeurBis.clear();
}

// The second channel follows the current value of stereo, which must therefore be set before this
// call. Kept frames retain their values and new ones are 0.
void TvecteurSon::setNbrePoints(int n) {
  FNbrePoints = std::max(0, n);
  valeur.resize(static_cast<std::size_t>(FNbrePoints));
  if (stereo)
    valeurBis.resize(static_cast<std::size_t>(FNbrePoints));
  else
    valeurBis.clear();
}

void TvecteurSon::lit(const std::string& NomFichier) {
  // Emptying comes first and samples are stored after the last check, so every EWavError thrown
  // below leaves no samples behind.
  vide();
  fichierTronque = false;
  struct stat st;
  if (stat(NomFichier.c_str(), &st) != 0) throw EWavError(msgAbsent);
  // Only a regular file is opened: a FIFO or a device would block or never end.
  if (!S_ISREG(st.st_mode)) throw EWavError(msgOuverture);
  Fichier f(std::fopen(NomFichier.c_str(), "rb"));
  if (!f) throw EWavError(msgOuverture);
  const std::uint64_t tailleFichier = static_cast<std::uint64_t>(st.st_size);

  // 12 bytes of RIFF header, 8 of chunk header and the 16 common bytes of the format chunk, which
  // is taken to come first: format code at 20, channels at 22, rate at 24, bits at 34.
  unsigned char entete[36];
  const std::size_t lusEntete = std::fread(entete, 1, sizeof entete, f.get());
  // A file that is no RIFF WAVE file (a text named .wav) holds no PCM sound;
  // one that is, cut short, cannot be read.
  if ((lusEntete >= 4 && std::memcmp(entete, "RIFF", 4) != 0) ||
      (lusEntete >= 12 && std::memcmp(entete + 8, "WAVE", 4) != 0))
    throw EWavError(msgFormat);
  if (lusEntete != sizeof entete) throw EWavError(msgLecture);
  const std::uint32_t tailleRiff = lu32(entete + 4);
  const std::uint32_t tailleFmt = lu32(entete + 16);
  std::uint16_t codeFormat = lu16(entete + 20);
  // WAVE_FORMAT_EXTENSIBLE (recorders and converters write it for 24-bit,
  // float and high-rate sound): the sample format is the first two bytes of
  // the sub-format identifier, after cbSize, the valid bits and the mask.
  if (codeFormat == 0xFFFE && tailleFmt >= 40) {
    unsigned char extension[24];
    if (std::fread(extension, 1, sizeof extension, f.get()) != sizeof extension) throw EWavError(msgLecture);
    // Offset 8 passes cbSize (2 bytes), the valid bits (2) and the channel mask (4).
    codeFormat = lu16(extension + 8);
  }
  // Code 1 is integer PCM and 3 is IEEE float.
  if (tailleFmt < 16 || (codeFormat != 1 && codeFormat != 3)) throw EWavError(msgFormat);
  const std::uint16_t bits = lu16(entete + 34);
  int octets;
  switch (bits) {
    case 8: formatWave = f8; octets = 1; break;
    case 16: formatWave = f16; octets = 2; break;
    case 24: formatWave = f24; octets = 3; break;
    case 32: formatWave = f32; octets = 4; break;
    default: throw EWavError(std::string(msgFormat) + " 8/16/24/32 bits");
  }
  const int canaux = lu16(entete + 22);
  if (canaux < 1 || canaux > voiesMaxi) throw EWavError(msgVoies);
  const std::uint32_t frequence = lu32(entete + 24);
  if (frequence == 0) throw EWavError(msgFrequence);

  // The chunks after "fmt " are walked up to "data" (a LIST or fact chunk
  // may come first) within the RIFF chunk and the file.
  std::uint64_t limite = tailleFichier;
  // The RIFF size leaves out its own first 8 bytes. A size of 0, as in a header written before its
  // data, is ignored and the file's size is the bound.
  if (tailleRiff > 0 && static_cast<std::uint64_t>(tailleRiff) + 8 < limite) limite = tailleRiff + 8ull;
  // The format chunk's content starts at 20, and chunks are padded to an even length: a size of 16
  // leads to 36, a size of 17 to 38.
  std::uint64_t position = 20 + static_cast<std::uint64_t>(tailleFmt) + (tailleFmt & 1u);
  std::uint32_t tailleDonnees = 0;
  bool trouve = false;
  // Each turn advances by at least 8 bytes, so chunks of size 0 cannot stall the walk; 64-bit
  // positions do not wrap on a size near 2^32.
  while (position + 8 <= limite) {
    unsigned char bloc[8];
    if (fseeko(f.get(), static_cast<off_t>(position), SEEK_SET) != 0 ||
        std::fread(bloc, 1, 8, f.get()) != 8)
      break;
    std::uint32_t taille = lu32(bloc + 4);
    if (std::memcmp(bloc, "data", 4) == 0) {
      tailleDonnees = taille;
      position += 8;
      trouve = true;
      break;
    }
    position += 8 + static_cast<std::uint64_t>(taille) + (taille & 1u);
  }
  if (!trouve) throw EWavError(msgLecture);

  const std::uint64_t octetsTrame = static_cast<std::uint64_t>(octets) * static_cast<std::uint64_t>(canaux);
  // A whole number of frames, so a cut falls between two of them: 16-bit stereo stops at 4194304 ×
  // 4 = 16777216 bytes.
  const std::uint64_t maxOctets = static_cast<std::uint64_t>(NbrePointsMax) * octetsTrame;
  // The header's data size is only a claim: what is read is bounded by the
  // bytes the file really holds after the header.
  std::uint64_t aLire = std::min<std::uint64_t>(tailleDonnees, position < tailleFichier ? tailleFichier - position : 0);
  bool tronque = false;
  if (aLire > maxOctets) {
    aLire = maxOctets;
    tronque = true;
  }
  std::vector<unsigned char> donnees(static_cast<std::size_t>(aLire));
  // No seek is needed: the stream stands just after the data chunk's header, the last thing read.
  std::size_t lus = donnees.empty() ? 0 : std::fread(donnees.data(), 1, donnees.size(), f.get());
  f.reset();

  // An incomplete last frame is dropped: 4103 bytes in frames of 4 give 1025 frames.
  const int n = static_cast<int>(lus / octetsTrame);
  // Set before setNbrePoints, which sizes valeurBis by it. Above two channels only the first is
  // kept, the pointer moving on by whole frames.
  stereo = canaux == 2;
  freqAudio = frequence;
  fichierTronque = tronque;
  // A 16-bit mono sound above 96 kHz is not taken as periodic.
  if (formatWave == f16 && !stereo && canaux == 1 && freqAudio > 96000) Periodique = false;

  setNbrePoints(n);
  const bool flottant = codeFormat == 3;
  const unsigned char* p = donnees.data();
  const std::size_t pas = static_cast<std::size_t>(octetsTrame);
  for (int i = 0; i < n; ++i, p += pas) {
    valeur[static_cast<std::size_t>(i)] = echantillon(p, octets, flottant);
    if (stereo) valeurBis[static_cast<std::size_t>(i)] = echantillon(p + octets, octets, flottant);
  }
}

std::string EnteteWav(int canaux, std::uint32_t frequence, int bits, std::uint32_t octetsDonnees) {
  unsigned char h[44];
  // Bytes per frame, from which the byte rate follows: 2 channels of 16 bits give 4, and at 44100
  // Hz 176400 bytes per second.
  const auto bloc = static_cast<std::uint16_t>(canaux * (bits / 8));
  std::memcpy(h, "RIFF", 4);
  ecrit32(h + 4, octetsDonnees + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  ecrit32(h + 16, 16);
  ecrit16(h + 20, 1);
  ecrit16(h + 22, static_cast<std::uint16_t>(canaux));
  ecrit32(h + 24, frequence);
  ecrit32(h + 28, frequence * bloc);
  ecrit16(h + 32, bloc);
  ecrit16(h + 34, static_cast<std::uint16_t>(bits));
  std::memcpy(h + 36, "data", 4);
  ecrit32(h + 40, octetsDonnees);
  return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

bool TvecteurSon::ecrit(const std::string& NomFichier) const {
  // valeur is public and may have been resized directly, so the smaller count rules.
  std::size_t n = std::min(static_cast<std::size_t>(FNbrePoints), valeur.size());
  // Keeps 2n + 36, the RIFF size, within 32 bits.
  n = std::min<std::size_t>(n, (0xFFFFFFFFull - 36) / 2);
  std::string octets = EnteteWav(1, freqAudio, 16, static_cast<std::uint32_t>(2 * n));
  octets.resize(44 + 2 * n);
  unsigned char* p = reinterpret_cast<unsigned char*>(octets.data()) + 44;
  for (std::size_t i = 0; i < n; ++i, p += 2) {
    int v = arrondiEntier(static_cast<double>(valeur[i]) * 32768.0, 0);
    // A sample of 1.0 gives 32768, one more than 16 bits hold, and becomes 32767; without the
    // clamp it would turn into -32768.
    v = std::clamp(v, -32768, 32767);
    ecrit16(p, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return EcritFichierAtomique(NomFichier, octets);
}

static std::uint32_t lit32Riff(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ListesInfoRiffPlausibles(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  unsigned char h[12];
  // A file too short for a RIFF header has no list to refuse.
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return true;
  if (!std::equal(h, h + 4, "RIFF")) return true;
  f.seekg(0, std::ios::end);
  const std::uint64_t taille = static_cast<std::uint64_t>(f.tellg());
  // Walks the chunks from `debut` to `fin`; the LISTs that fit are entered.
  auto parcourt = [&](auto&& soi, std::uint64_t debut, std::uint64_t fin, bool info, int profondeur) -> bool {
    // The lambda receives itself as soi in order to recurse. info tells that the walk is inside an
    // INFO list, where an entry too long refuses the file; elsewhere such a chunk just ends the
    // walk.
    std::uint64_t pos = debut;
    while (pos + 8 <= fin) {
      unsigned char c[12];
      // A nested walk may have ended on a failed read, whose error flags would make the next reads
      // fail.
      f.clear();
      f.seekg(static_cast<std::streamoff>(pos));
      if (!f.read(reinterpret_cast<char*>(c), 8)) return true;
      const std::uint64_t n = lit32Riff(c + 4);
      // In an INFO list ending at 40, a tag at 24 that states 1000 bytes would end at 1032, so the
      // file is refused.
      const bool tient = pos + 8 + n <= std::min(fin, taille);
      if (info && !tient) return false;
      if (std::equal(c, c + 4, "LIST") && n >= 4) {
        if (!f.read(reinterpret_cast<char*>(c + 8), 4)) return true;
        const bool estInfo = std::equal(c + 8, c + 12, "INFO");
        if (estInfo && !tient) return false;
        if (!tient) return true;  // a list cut short (a recording stopped): FFmpeg's business
        // 12 bytes pass the identifier, the size and the list type. The depth bound limits
        // recursion on nested lists: a deeper one is stepped over without being entered.
        if (profondeur < 8 && !soi(soi, pos + 12, pos + 8 + n, estInfo, profondeur + 1)) return false;
      }
      if (!tient) return true;
      pos += 8 + n + (n & 1);
    }
    return true;
  };
  // The walk starts after the 12-byte header and is bounded by the file's real size, not by the
  // size the header states.
  return parcourt(parcourt, 12, taille, false, 0);
}
