// Program folders, settings-file paths, temporary files, command-line
// switches and atomic saves.
//
// Folders are Linux paths ending with '/' (the path separator of this
// program); a folder the desktop does not know is empty. InitDossiers() sets
// every global at start-up; RazDossiers() empties them (tests).
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/enumerations.h"
#include "numeric/strliste.h"

// ---- Folders and files of the program ---------------------------------------

extern std::string RepertoireProgramme;     // folder of the executable, with '/'
extern std::string RepertoireExemples;      // RepertoireProgramme + "Exemples/"
extern std::string FichierDocPdf;           // RepertoireProgramme + "Korvanel.pdf"
extern std::string FichierModelisationPdf;  // RepertoireProgramme + "Korvanel-modelisation.pdf"
extern std::string RepertoireUtilisateur;   // documents folder + "Korvanel/" (created at start)
extern std::string RepertoireData;          // RepertoireUtilisateur without its final '/'
extern std::string RepertoirePython;        // same as RepertoireData
extern std::string PythonDll;               // Python library chosen in the options; "" = search
extern std::string FichierIniUtilisateur;   // RepertoireUtilisateur + "Korvanel.ini"
extern std::string FichierIniGeneral;       // the machine-wide settings file read (FichierIniMachine)
extern std::string FichierIniSysteme;       // where the machine-wide file is written (FichierIniMachine)
extern std::string RepertoireVideo;         // the user's videos folder
extern std::string RepertoireImages;        // the user's pictures folder
extern std::string RepertoireSon;           // the user's music folder
extern std::string RepertoireProgrammes;    // folder of installed programs ("/usr/bin/")
extern std::string ProgrammeArduino;        // the board programming environment
extern std::string RepertoireTemp;          // temporary folder (the private one at start)
extern std::string RepertoireTempSysteme;   // the private temporary folder, offered as default
extern std::string RepertoireGroupe;        // folder of the group exchange document
extern std::string NomUtilisateur;          // login name of the user (printed on printouts)
// The folders last used by the video and picture windows, and the header
// of printouts typed by the user.
void FixeRepertoireVideo(const std::string& dossier);
void FixeRepertoireImages(const std::string& dossier);
void FixeNomUtilisateur(const std::string& nom);

extern TstrListe TexteModele;               // lines of the model text

// Screen scale, set by the shell from the screen's pixels per inch.
extern int echelleEcran;     // dpi div 96, at least 1
extern int ToleranceClic;    // 5 * echelleEcran
extern int DemiTaillePoint;  // 4 * echelleEcran
void FixeEchelleEcran(int pixelsParPouce);

// Graph options declared with the folders; the settings reader sets them.
extern bool AvecReticule;                  // true at start
extern bool OptionsXY;                     // true at start
extern bool GraduationPi;                  // false at start
extern TligneRappel LigneRappelCourante;   // lrEquivalence at start
extern TligneRappel LigneRappelDefaut;     // lrEquivalence at start
// Fourier option: the signal is taken as periodic (finer merging of peaks).
extern bool Periodique;

// Sets every global above from the environment: executable folder from
// /proc/self/exe, documents from XDG_DOCUMENTS_DIR (environment, then
// ~/.config/user-dirs.dirs) or ~/Documents, the private temporary folder.
// Creates the user folder and the private temporary folder.
void InitDossiers();
// Empties the string globals and lists and puts the options back to their
// start values (no file-system access).
void RazDossiers();

// The machine-wide settings file, one rule for the program and the
// configuration program: written in the first folder of XDG_CONFIG_DIRS
// (/etc/xdg when unset) + "Korvanel/Korvanel.ini" (ecrit); read from there,
// or, when that file is missing and the program's folder holds a
// "Korvanel.ini", from the program's folder (lu).
struct TfichierIniMachine {
  std::string ecrit, lu;
};
TfichierIniMachine FichierIniMachine(const std::string& repertoireProgramme);

// ---- Desktop folders -------------------------------------------------------

enum class TDossierSpecial {
  dsDocuments, dsVideos, dsImages, dsMusique, dsProgrammes, dsDonneesLocales, dsTemp
};
// The folder's path with a final '/'; "" when the desktop does not know it.
std::string RepertoireSpecial(TDossierSpecial dossier);

// Appends '/' when the path has more than one character and does not end
// with '/'. (The separator of this program is '/'; the names are kept.)
void AjouteBackSlash(std::string& chemin);
// Removes a final '/' when the path has more than one character.
void SupprimeBackSlash(std::string& chemin);
// Joins a folder and a name with exactly one '/' between them.
std::string JoinChemin(std::string_view dossier, std::string_view nom);

// True when a new file "chk.tmp" can be created (exclusively) in the folder;
// the file is removed at once. False for any failure, an existing chk.tmp
// included.
bool RepertoireModifiable(const std::string& dossier);
// Folder choice through the shell's dialog (hooks); true when confirmed, the
// folder then holding the choice; unchanged when cancelled.
bool ChoisitRepertoire(std::string& dossier);
// Linux has no virtual store: the name itself.
std::string NomVirtualStore(const std::string& nom);

// ---- Temporary files -------------------------------------------------------

// The program's private per-user temporary folder (mode 0700, owned by the
// user), created on first use: <tmp>/korvanel-<uid>, or, when another user
// holds that name, DossierPriveCache(); "" when neither can be had.
std::string RepertoireTempPrive();
// $XDG_CACHE_HOME/korvanel (else ~/.cache/korvanel), created mode 0700; ""
// when it is not a real folder of the user's.
std::string DossierPriveCache();
// A new unique file name in the private temporary folder ("korvanel-" +
// prefixe + unique part + extension); the empty file is created (mode 0600)
// and recorded as the program's own. "" on failure.
std::string NomFichierTemporaire(std::string_view prefixe, std::string_view extension);
// Records a file the program made elsewhere (a converted video beside the
// user's documents...) so that the clean-up may delete it.
void EnregistreTemporaire(const std::string& nom);
// Deletes the program's own working files: the *.bmp, *.wav, *.kw3 and *.avi
// of the private temporary folder and the recorded files with those
// extensions, except the file named nomEnUsage. Never touches other files of
// a shared folder. On a folder error shows "Changer le répertoire temporaire
// : <RepertoireTemp> protégé ?" and stops.
void EffaceTemporaires(const std::string& nomEnUsage);
// Deletes the converted videos (*.avi, *.mp4) the program made: those of the
// private folder and the recorded ones. Never a video of the user.
void EffaceVideosTemporaires();

// RepertoireGroupe + "/Korvanel.KW3".
std::string NomFichierGroupe();

// ---- Command line ----------------------------------------------------------

// Parameters of the command line (without the program name), set by the
// shell at start-up.
extern std::vector<std::string> ParametresLigneCommande;
void FixeParametresLigneCommande(std::vector<std::string> parametres);
// True when the parameter is a switch: '/', one ASCII letter, optionally '+'
// or '-', and nothing else (so "/home/x.kw3" is a file, not a switch).
bool EstSwitch(std::string_view parametre);
// State of the switch "/" + lettre (letter compared upper-cased): the first
// matching switch decides: true for "/X" and "/X+", false for "/X-";
// defaut when none matches.
bool LitSwitch(char lettre, bool defaut);

// True when the serial device (e.g. "/dev/ttyACM0") exists: it opens, or
// refuses with "access denied"/"busy" because another program holds it.
bool PortComExiste(const std::string& peripherique);

// ---- Atomic save -----------------------------------------------------------

// Writes a file through a temporary file beside it, renamed over the target
// only when everything was written: a failed save leaves the older file as
// it was. A name that is a symbolic link (or a chain of them) is written
// where it leads, beside the target, and the links stay; a loop of links is
// refused. In the private temporary folder, where the program names its own
// files (auto-save, working copies), a link planted under the name is
// replaced instead. The mode of an existing file is kept.
// The temporary file's name is short whatever the target's (a target name
// of 255 bytes saves): ".korvanel-<pid>-XXXXXX.tmp". While it is written, a
// note in the private temporary folder names it (written before the file is
// made, removed after), so that the next start finds it when the save was
// killed (EffaceEcrituresInterrompues); when that folder's disk is full, a
// place of the note the process reserved while it had room serves. No save
// removes any other file: a file that only looks like a temporary one may be
// the user's.
class TEcritureAtomique {
public:
  TEcritureAtomique() = default;
  ~TEcritureAtomique();  // abandons an unfinished write
  TEcritureAtomique(const TEcritureAtomique&) = delete;
  TEcritureAtomique& operator=(const TEcritureAtomique&) = delete;

  // Creates the temporary file beside nom (beside the file a link named nom
  // leads to); false when it cannot.
  bool ouvre(const std::string& nom);
  // The same with the private temporary folder given (taken before, on the
  // thread that owns the settings): a writer on another thread reads no
  // setting.
  bool ouvre(const std::string& nom, const std::string& prive);
  bool ouvert() const { return flux_ != nullptr; }
  // Appends bytes; false (and the save is doomed) on a write error.
  bool ecrit(const void* donnees, std::size_t taille);
  bool ecrit(std::string_view octets) { return ecrit(octets.data(), octets.size()); }
  // Flushes, syncs and renames over the target; false on any failure (the
  // temporary file is then removed and the target untouched).
  bool valide();
  // Removes the temporary file; the target is untouched.
  void abandonne();
  bool enErreur() const { return erreur_; }
  // The system's error number (errno) of the first failure; 0 when none.
  int erreurSysteme() const { return erreurSysteme_; }
  const std::string& nomCible() const { return cible_; }

private:
  void echoue(int numero);
  void lacheNote();
  std::FILE* flux_ = nullptr;
  std::string cible_;
  std::string temporaire_;
  int note_ = -1;          // the note of the write in progress, held locked
  int placeReserve_ = -1;  // else its place in the reserved note
  std::string nomNote_;
  bool erreur_ = false;
  int erreurSysteme_ = 0;
};

// The system's error number of the failure of this thread's last atomic
// write (TEcritureAtomique, EcritFichierAtomique, the text file's writes);
// 0 when it succeeded or is under way. For callers told only "it failed".
int ErreurDerniereEcriture();
// Why a write failed, in French, from the system's error number: "disque
// plein", "taille de fichier limitée"... ("" for 0).
std::string RaisonErreurEcriture(int numero);

// True for the name of a temporary file of the atomic writer
// (".korvanel-<pid>-XXXXXX.tmp"). A name alone never lets a file be removed:
// only a note does.
bool NomTemporaireEcriture(std::string_view nom);

// The start's clean-up of saves killed in any folder: each note of the
// private temporary folder dossierPrive (a save's own, or the reserve of a
// process) that no running process holds names temporary files, each
// removed when it still bears a name of the program's and nobody holds it;
// then the note goes. Then this process reserves its note there.
void EffaceEcrituresInterrompues(const std::string& dossierPrive);
// True while this process holds its reserved note: a save killed now is
// found by the next start even when the private folder's disk is full.
// False when the reserve could not be made (that disk already full): a
// save killed then may leave its temporary file where no start finds it.
bool EcrituresInterrompuesSuivies();

// Writes the whole content atomically; false on failure.
bool EcritFichierAtomique(const std::string& nom, std::string_view contenu);
