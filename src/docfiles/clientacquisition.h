// Bringing the acquisition program that feeds the document to the front:
// the macro "Focus" is sent over the local socket named after the program's
// file (no folder, no extension, case kept); only when nothing answers is
// the program started (argument list, its folder as working folder), and a
// program that is not in the user's acquisition list (a document may name
// any file) only once the user, shown its full path, said yes. A
// program found running gets two attempts 1 s apart, a freshly started one
// two attempts 5 s apart; then "Impossible de dialoguer (DDE) avec " and the
// name.
//
// The transport (socket, process, timer) is installed by the Qt side
// (docfiles/ui/clientacquisitionqt.h); tests install their own.
#pragma once
#include <functional>
#include <string>

inline constexpr const char* messageProgrammeInconnu = "Programme d'acquisition inconnu";
inline constexpr const char* messageDemarrerProgramme =
    "Démarrer ce programme d'acquisition, qui n'est pas dans la liste des programmes d'acquisition ?\n";
inline constexpr const char* messageImpossibleDialoguer = "Impossible de dialoguer (DDE) avec ";
inline constexpr const char* macroFocus = "Focus";
inline constexpr int delaiProgrammeActif = 1000;
inline constexpr int delaiProgrammeDemarre = 5000;

struct TtransportAcquisition {
  // Something listens on the socket of that name.
  std::function<bool(const std::string& service)> repond;
  // Sends the macro line to the service; false when no link opens.
  std::function<bool(const std::string& service, const std::string& macro)> envoie;
  // Starts the program with no argument, in the folder given.
  std::function<bool(const std::string& programme, const std::string& dossier)> demarre;
  // Arms (ms > 0) or stops (0) the one-shot timer that calls
  // TclientAcquisition::TimerOpenDDETimer.
  std::function<void(int ms)> minuterie;
};

class TclientAcquisition {
public:
  enum class Tetat { inactif, attentePremier, attenteSecond };

  void FocusAcquisition();
  void TimerOpenDDETimer();

  Tetat etat() const { return etat_; }
  int intervalle() const { return intervalle_; }
  const std::string& NomAcqCourt() const { return nomAcqCourt_; }
  bool PremierAppel() const { return premierAppel_; }

  TtransportAcquisition transport;

private:
  Tetat etat_ = Tetat::inactif;
  int intervalle_ = delaiProgrammeDemarre;
  std::string nomAcqCourt_;
  bool premierAppel_ = false;
};

// The program is one of the user's acquisition list (ListeAcquisition),
// the same file.
bool ProgrammeDeLaListe(const std::string& programme);

// The socket name of an acquisition program: its file name without folder
// and extension.
std::string NomServiceAcquisition(const std::string& programme);

extern TclientAcquisition ClientAcquisition;
// Back to idle, transport empty.
void RazClientAcquisition();
// FocusAcquisition of the program-wide client.
void FocusAcquisition();
