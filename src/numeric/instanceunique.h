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
// name travels on one line; the name is kept as bytes, UTF-8 or not.
// A hand-over is a handshake, so that a request is acted on only while its
// sender still waits for it: the running copy answers a request with
// accueilInstance and does nothing yet; the sender, if it has not given up,
// sends confirmationInstance and ends; the running copy then acts and
// answers reponseInstance. A request whose sender has gone (it gave up
// while the copy was busy, and opened its own window) is dropped. Any other
// answer than accueilInstance is not a running copy of the program.
std::string MessageInstance(const std::string& fichier);
// The file name carried by a message ("" for "ACTIVE"); nullopt for a line
// that is not a message of the guard.
std::optional<std::string> LitMessageInstance(std::string_view ligne);
inline constexpr std::string_view accueilInstance = "KORVANEL-INSTANCE ATTEND";
inline constexpr std::string_view confirmationInstance = "CONFIRME";
inline constexpr std::string_view reponseInstance = "OK";

// What a start that opens its own window says when a running copy did not
// take its command line: the copy is busy (it did not answer in time), or
// the socket is held by a program that is not a copy of Korvanel.
inline constexpr const char* messageCopieOccupee =
    "Une autre copie de Korvanel est occupée et ne répond pas : cette copie s'ouvre à part";
inline constexpr const char* messageSocketEtranger =
    "Le point de contact des copies de Korvanel est tenu par un autre programme : cette copie s'ouvre à part";

// Back to the start state (tests).
void RazInstanceUnique();
