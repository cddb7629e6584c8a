// Single-instance guard: only one copy of the program runs at a time unless
// the user asks for another with "/N". A second start hands its command line
// (the file to open) to the running copy through a per-user local socket and
// ends. This file holds the rules; the socket itself is in
// numeric/ui/gardeinstance.h.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True at start; false when a copy already ran and the command line held
// "/N" (this copy then offers no crash recovery).
extern bool PremiereInstance;

// True for the switch "/N" or "/n" exactly.
bool EstSwitchNouvelleInstance(std::string_view parametre);

// The parameters that are not switches (numeric/dossiers.h EstSwitch: a file
// path such as "/home/x.kw3" is not a switch), joined by one blank; "" when
// the command line holds only switches.
std::string TexteLigneCommande(const std::vector<std::string>& parametres);

// What a start does when it finds another copy running (autreCopie) or not.
enum class TdecisionInstance {
  demarre,          // no other copy: start and serve the socket
  demarreSeconde,   // another copy and "/N": start, PremiereInstance false
  transmet          // another copy: hand the command line over and end
};
TdecisionInstance DecideInstance(bool autreCopie, const std::vector<std::string>& parametres);

// Path of the guard's socket: $XDG_RUNTIME_DIR/korvanel-instance when that
// folder is set (absolute, the user's own, writable by nobody else), else in
// the program's private per-user temporary folder. "" when neither exists.
std::string CheminSocketInstance();

// The one-line messages of the socket (each ends with '\n'):
//   "ACTIVE"          bring the running copy to the front
//   "OUVRE <nom>"     bring it to the front and open the file <nom>
// In <nom>, '\\' is written "\\\\" and a line feed "\\n", so that any file
// name travels on one line. The running copy answers "OK".
std::string MessageInstance(const std::string& fichier);
// The file name carried by a message ("" for "ACTIVE"); nullopt for a line
// that is not a message of the guard.
std::optional<std::string> LitMessageInstance(std::string_view ligne);
inline constexpr std::string_view reponseInstance = "OK";

// Back to the start state (tests).
void RazInstanceUnique();
