// The core's only ways of reaching the user and the platform: error box,
// confirmation, help, update notification between windows, letting the event
// loop run, choosing a folder, the clipboard text, the wait cursor and the
// simulated key press. Each hook has a headless default (record the message,
// answer the default, do nothing) that tests can replace; the shell installs
// the Qt versions at start-up (numeric/ui/boitemessage.h).
#pragma once
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Name of the help file, empty when it is not installed (set by the shell).
extern std::string NomFichierAide;
// The help file at chemin when it is a regular file there, else none.
void ChoisitFichierAide(const std::string& chemin);

// Message shown by the help routines when the help file is missing.
inline constexpr const char* messageAideAbsente =
    "Korvanel.chm non trouvé. Effectuer l'installation complète";

struct THooksKorvanel {
  // Modal error box: caption "Erreur", "OK", "&Aide" when contexteAide != 0
  // and a help file is installed.
  std::function<void(const std::string& message, int contexteAide)> afficheErreur;
  // Modal confirmation box: caption "Confirmer", "&Oui", "&Non", and "&Aide"
  // when a help file is installed; true on Yes.
  std::function<bool(const std::string& message, int contexteAide)> confirmation;
  // Opens the help file at a topic (0: no topic) / at a keyword's topic.
  // Called only when NomFichierAide is not empty.
  std::function<void(int contexteAide)> afficheAide;
  std::function<void(const std::string& motCle)> afficheAideMot;
  // Plain information box centred on the screen (no caption rule).
  std::function<void(const std::string& message)> afficheMessage;
  // Update notification (the WM_Maj message): sent synchronously to the main
  // window with an update code (0..31) and its argument.
  std::function<void(int codeMaj, std::intptr_t argument)> notifieMaj;
  // Lets the event loop run once during a long computation.
  std::function<void()> traiteEvenements;
  // Folder choice; dossier holds the starting folder and receives the choice.
  // False when the user cancels.
  std::function<bool(const std::string& titre, std::string& dossier)> choisitDossier;
  // The clipboard as text (UTF-8), and its replacement.
  std::function<std::string()> lisPressePapier;
  std::function<void(const std::string& texte)> ecritPressePapier;
  // Wait cursor on (true) or back to the previous one (false).
  std::function<void(bool attente)> curseurAttente;
  // Simulated press and release of a key (Qt key code in the Qt shell) for
  // the widget that has the keyboard focus.
  std::function<void(int touche)> appuieTouche;
};

// The installed hooks. Replace members to install other behaviours.
THooksKorvanel& hooks();

// What the headless defaults record.
struct TJournalHooks {
  enum class Genre { erreur, confirmation, aide, aideMot, message, maj, pressePapier };
  struct Entree {
    Genre genre;
    std::string texte;     // message, keyword or clipboard text
    int contexte = 0;      // help context, or update code for maj
    std::intptr_t argument = 0;
  };
  std::vector<Entree> entrees;
  // Answer of the headless confirmation (the box's default button is Yes).
  bool reponseConfirmation = true;
  // Clipboard of the headless defaults.
  std::string pressePapier;
  // Folder answered by the headless folder choice (empty: cancelled).
  std::string dossierChoisi;
  int niveauAttente = 0;  // wait cursor depth
  int touchesAppuyees = 0;

  std::size_t compte(Genre g) const;
  // Text of the last entry of that kind, "" when none.
  std::string dernier(Genre g) const;
};
TJournalHooks& journalHooks();

// Installs the headless defaults, empties the journal, NomFichierAide := "".
// (TailleFonteMemo, the memo font size, is an option: numeric/options.h.)
void RazHooks();

// The services the core calls.
void AfficheErreur(const std::string& message, int contexteAide = 0);
bool Confirmation(const std::string& message, int contexteAide = 0);
// The message built from a printf-style format ("%s", "%d", "%%" and the
// other integer/text directives; width and '-' flag), shown as Confirmation
// with help context 0. Arguments are given as text already converted.
bool ConfirmationFmt(const std::string& format, const std::vector<std::string>& arguments);
void AfficheAide(int contexteAide);
// A help file is installed: help buttons are shown only then.
bool AideDisponible();
void AfficheAideMot(const std::string& motCle);
void NotifieMaj(int codeMaj, std::intptr_t argument = 0);
void TraiteEvenements();
bool ChoisitDossier(const std::string& titre, std::string& dossier);
std::string LitPressePapier();
void EcritPressePapier(const std::string& texte);
void AppuieTouche(int touche);

namespace hooks_detail {
inline std::string enTexte(const std::string& s) { return s; }
inline std::string enTexte(const char* s) { return s ? s : ""; }
template <std::integral I>
std::string enTexte(I v) {
  char tampon[32];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}
}  // namespace hooks_detail

// ConfirmationFmt("Supprimer %s ?", nom) with text or integer arguments.
template <class... A>
  requires(sizeof...(A) > 0)
bool ConfirmationFmt(const std::string& format, const A&... arguments) {
  return ConfirmationFmt(format, std::vector<std::string>{hooks_detail::enTexte(arguments)...});
}

// Wait cursor for the duration of a scope.
class TCurseurAttente {
public:
  TCurseurAttente();
  ~TCurseurAttente();
  TCurseurAttente(const TCurseurAttente&) = delete;
  TCurseurAttente& operator=(const TCurseurAttente&) = delete;
};

// Formats a message with printf-style directives from text arguments:
// %s, %d, %u, %x (arguments already in text), %% ; an optional '-' flag and
// width pad with blanks counted in characters. A missing argument leaves "".
std::string FormateMessage(const std::string& format, const std::vector<std::string>& arguments);
