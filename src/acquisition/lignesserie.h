// The text protocol of the boards on a serial line: bytes become lines (CR
// or LF ends), lines become comma fields and numbers, commands become bytes
// with their terminator; the choice of the port among the devices listed and
// the speed kept in the settings. Pure logic: the windows feed it the bytes
// their port delivers.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::array<int, 5> vitessesBaud = {9600, 19200, 38400, 57600, 115200};

enum class tTerminateur { tNone, tCR, tLF, tCRLF };

inline constexpr const char* messagePasDeVoie = "Pas de voie série";
inline constexpr const char* messageProblemeVoie = "Problème voie série";
inline constexpr const char* messageVitesse = "Vérifier la vitesse de la voie série";
inline constexpr const char* messageVitessePoint = "Vérifier vitesse voie série";

// A character a well-behaved board sends (LF, CR, + , - . digits ; E e).
bool CaracLigneSerie(unsigned char c);

// Collects the bytes of the port into lines. A line ends at CR or at LF;
// empty lines are dropped. Characters at or below space are never stored
// (garderEspaces: the oscilloscope keeps the space itself). A line that grows
// beyond TailleMaxLigne without an end (wrong speed, a board that never
// sends CR) is dropped whole and reported as a speed problem.
class TassembleurLignes {
public:
  static constexpr std::size_t TailleMaxLigne = 4096;

  explicit TassembleurLignes(bool garderEspaces = false) : garderEspaces_(garderEspaces) {}
  // Adds a chunk; the complete lines are appended to lignes.
  void ajoute(std::string_view octets, std::vector<std::string>& lignes);
  // Forgets the line being received (input flushed).
  void vide() { courante_.clear(); }
  const std::string& courante() const { return courante_; }
  // An unexpected character (or an over-long line) came since the last call;
  // the flag is cleared by the call.
  bool prendAvertissement();
  // Verdict on the very last character received: expected or not.
  bool dernierAttendu() const { return dernierAttendu_; }
  // Lines dropped for their length.
  int lignesTropLongues() const { return tropLongues_; }

private:
  std::string courante_;
  bool garderEspaces_;
  bool avertissement_ = false;
  bool dernierAttendu_ = true;
  bool ignoreJusquaFin_ = false;
  int tropLongues_ = 0;
};

// The fields of a line split at commas: two commas in a row give an empty
// field, a final comma a last empty field; a field that begins with a double
// quote runs to the closing quote (commas inside do not split) and loses its
// quotes. An empty line has no field.
std::vector<std::string> DecoupeChamps(std::string_view ligne);

// A field that is a whole number (optional sign, digits only, as TexteEntier
// reads it) with no blank around it.
bool ChampEntier(std::string_view champ, long long& valeur);

// A command as written to the port: UTF-8 text in the Windows code page of
// the boards, followed by its terminator.
std::string EncodeCommande(std::string_view texte, tTerminateur terminateur);
// The oscilloscope's commands end with LF alone.
std::string EncodeCommandeOscillo(std::string_view texte);

// A speed of vitessesBaud, 9600 for anything else.
int VitesseValide(long long baud);

// A device a board shows up as: a USB serial device (ttyACM…, ttyUSB…),
// unlike the machine's own serial lines (ttyS…) that the system lists too.
bool PortCarteProbable(const std::string& nom);

// The device to use: the one named in the settings when it is listed, else
// the first board-like device listed, else the first listed; "" when there
// is none. A device of the settings that has gone (board unplugged, another
// machine) thus gives way to one that is there.
std::string ChoixPort(const std::string& nomIni, const std::vector<std::string>& ports);
