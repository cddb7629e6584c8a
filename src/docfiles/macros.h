// The macro commands by which other programs drive the program over the
// local socket "Korvanel64" (docfiles/ui/serveurmacros.h): one line
// COMMAND or COMMAND(argument) per request, answered "OK" once the command
// has finished, or with a French error line. The command word is compared
// without regard to case:
//   FILE|LOAD(path)  FILE|ADD(path)  CLIP|LOAD  CLIP|ADD  CLIP|PLUS
//   CLIP|ADDCOL  GET|GRID  FOCUS
// A path argument must be absolute; it is compared with the open document
// as a canonical path, case-sensitively (the exchange file KORVANEL.TXT is
// recognised in any case and always read again).
#pragma once
#include <functional>
#include <string>

#include "numeric/entrees.h"

inline constexpr const char* reponseMacroOK = "OK";
inline constexpr const char* messageFonctionInconnue = "Fonction inconnue : ";
inline constexpr const char* messageCheminRelatif = "Chemin non absolu : ";
// FILE|LOAD, FILE|ADD of a file that does not exist (the name looked for).
inline constexpr const char* messageFichierAbsent = "Le fichier n'existe pas : ";
inline constexpr const char* messageMacroOccupe = "Korvanel occupé";
// FILE|LOAD whose save question (or its save dialog) the user cancelled:
// nothing was read, the file is not at fault.
inline constexpr const char* messageOuvertureAnnulee = "Ouverture annulée";
// FILE|ADD whose question (columns stored under another quantity, a page
// that does not match, a table longer than a page) the user answered No:
// nothing was added, the file is not at fault.
inline constexpr const char* messageAjoutRefuse = "Ajout refusé par l'utilisateur";
inline constexpr const char* messageGrilleAbsente = "Tableau des valeurs indisponible";
inline constexpr const char* nomServiceMacros = "Korvanel64";

// Command and argument of a macro line.
struct TmacroDecoupee {
  std::string commande;
  std::string argument;
};
TmacroDecoupee DecoupeMacro(const std::string& ligne);

// The file an argument designates: .kw3 .kxml .kvd .txt .csv (any case)
// keep their name; any other extension (or none) is replaced by ".kw3": the
// exact name when it exists, else a file of the same folder and stem whose
// extension is ".kw3" in another case. Empty argument: "".
std::string FichierMacro(const std::string& argument);

// Runs one macro line; the answer line for the client. One command at a
// time: a line arriving while one runs, or while the document is busy
// (DocumentOccupe), is answered messageMacroOccupe (the socket server queues
// its clients so that this does not happen).
std::string ExecuteMacro(const std::string& ligne);
// A command is running.
bool MacroEnCours();

// GET|GRID's copy of the value table, copieGrilleValeurs: numeric/entrees.h.

// The acquisition program named by the clipboard's first line is registered
// (FOCUS, and before a clipboard table becomes a new document).
void EnregistreProgramme();

void RazMacros();

// Path of the server's socket: "Korvanel64" in the user's runtime folder
// (XDG_RUNTIME_DIR), else in the program's private per-user folder; "" when
// neither exists. Acquisition programs listen beside it under their own name.
std::string CheminSocketMacros();
std::string CheminSocketService(const std::string& service);
