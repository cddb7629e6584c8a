/*
 * Drives the focus request as a small state machine. TclientAcquisition::FocusAcquisition works
 * out the service name, has the program started if nothing answers, and arms the timer without
 * sending anything itself. TimerOpenDDETimer does the sending, and both share etat_, intervalle_,
 * nomAcqCourt_ and premierAppel_, so a tick counts only after a request has set them.
 */
#include "docfiles/clientacquisition.h"

#include <filesystem>

#include "editing/fichierlie.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"

TclientAcquisition ClientAcquisition;

namespace {
namespace fs = std::filesystem;

void message(const std::string& texte) {
  if (hooks().afficheMessage) hooks().afficheMessage(texte);
}
}  // namespace

std::string NomServiceAcquisition(const std::string& programme) {
  // Only the last extension goes: "/opt/acq/mesure.v2.exe" gives "mesure.v2".
  return fs::path(programme).stem().string();
}

bool ProgrammeDeLaListe(const std::string& programme) {
  for (const std::string& p : ListeAcquisition)
    if (MemeFichier(p, programme)) return true;
  return false;
}

void RazClientAcquisition() { ClientAcquisition = TclientAcquisition(); }

void FocusAcquisition() { ClientAcquisition.FocusAcquisition(); }

void TclientAcquisition::FocusAcquisition() {
  // The error_code overload reports a failed file check as false instead of throwing, so such a
  // path counts as unknown.
  std::error_code e;
  if (ProgrammeAcquisition.empty() || !fs::is_regular_file(ProgrammeAcquisition, e)) {
    message(messageProgrammeInconnu);
    return;
  }
  nomAcqCourt_ = NomServiceAcquisition(ProgrammeAcquisition);
  premierAppel_ = true;
  if (transport.repond && transport.repond(nomAcqCourt_)) {
    intervalle_ = delaiProgrammeActif;
  } else {
    // A document names the program it came from: only a program of the
    // user's acquisition list starts unasked.
    if (!ProgrammeDeLaListe(ProgrammeAcquisition) &&
        !Confirmation(messageDemarrerProgramme + ProgrammeAcquisition)) {
      etat_ = Tetat::inactif;
      return;
    }
    const std::string dossier = fs::path(ProgrammeAcquisition).parent_path().string();
    if (!transport.demarre || !transport.demarre(ProgrammeAcquisition, dossier)) {
      etat_ = Tetat::inactif;
      return;  // silent, as the start of a program that cannot run
    }
    intervalle_ = delaiProgrammeDemarre;
  }
  // Set before the timer is armed, because a tick that finds inactif is ignored.
  etat_ = Tetat::attentePremier;
  if (transport.minuterie) transport.minuterie(intervalle_);
}

void TclientAcquisition::TimerOpenDDETimer() {
  if (etat_ == Tetat::inactif) return;
  if (transport.minuterie) transport.minuterie(0);
  if (transport.envoie && transport.envoie(nomAcqCourt_, macroFocus)) {
    etat_ = Tetat::inactif;
    return;
  }
  // With intervalle_ at 5000, sends happen about 5 s and 10 s after the request; the second
  // failure gives the message.
  if (premierAppel_) {
    premierAppel_ = false;
    etat_ = Tetat::attenteSecond;
    if (transport.minuterie) transport.minuterie(intervalle_);
    return;
  }
  etat_ = Tetat::inactif;
  message(messageImpossibleDialoguer + nomAcqCourt_);
}

namespace {
// The bool exists only so that its initialiser registers the reset at program start.
[[maybe_unused]] const bool razEnregistreClientacquisition = EnregistreRaz(RazClientAcquisition);
}  // namespace
