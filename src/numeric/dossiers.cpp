/*
 * Works out the folders and settings files of the program, keeps its temporary files in a folder
 * of mode 0700, reads command line switches, and saves files so that a target is replaced whole or
 * left alone. InitDossiers fills the shared variables and RazDossiers resets them. A save calls
 * ouvre, ecrit as often as needed, then valide; its temporary file is first named in a locked note
 * of the private folder or, failing that, in the reserve. EffaceEcrituresInterrompues reads the
 * notes that nobody holds and removes the files that killed saves left.
 */
#include "numeric/dossiers.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

std::string RepertoireProgramme;
std::string RepertoireExemples;
std::string FichierDocPdf;
std::string FichierModelisationPdf;
std::string RepertoireUtilisateur;
std::string RepertoireData;
std::string RepertoirePython;
std::string PythonDll;
std::string FichierIniUtilisateur;
std::string FichierIniGeneral;
std::string FichierIniSysteme;
std::string RepertoireVideo;
std::string RepertoireImages;
std::string RepertoireSon;
std::string RepertoireProgrammes;
std::string ProgrammeArduino;
std::string RepertoireTemp;
std::string RepertoireTempSysteme;
std::string RepertoireGroupe;
std::string NomUtilisateur;
TstrListe TexteModele;

// These three are set together by FixeEchelleEcran; the values here are those it gives for 96
// pixels per inch.
int echelleEcran = 1;
int ToleranceClic = 5;
int DemiTaillePoint = 4;

bool AvecReticule = true;
bool OptionsXY = true;
bool GraduationPi = false;
TligneRappel LigneRappelCourante = lrEquivalence;
TligneRappel LigneRappelDefaut = lrEquivalence;
bool Periodique = false;

std::vector<std::string> ParametresLigneCommande;

namespace {

std::string repertoirePrive;                   // cached private temporary folder
std::vector<std::string> temporairesEnregistres;  // files the program made elsewhere

std::string env(const char* nom) {
  const char* v = std::getenv(nom);
  return v ? std::string(v) : std::string();
}

// HOME comes first, so a user can redirect it; the password database serves when it is unset or
// empty. The result is empty when neither gives a folder, and callers test for that.
std::string dossierPersonnel() {
  std::string h = env("HOME");
  if (!h.empty()) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// An empty text stays empty: adding the separator would turn "no folder" into "/", the root.
std::string avecSeparateur(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// Value of an XDG user folder: the environment, then user-dirs.dirs.
std::string dossierXdg(const char* cle) {
  std::string v = env(cle);
  // A relative value is ignored, here and for XDG_CONFIG_HOME below, since it would depend on the
  // current folder.
  if (!v.empty() && v.front() == '/') return v;
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = dossierPersonnel() + "/.config";
  std::ifstream f(config + "/user-dirs.dirs");
  std::string ligne;
  const std::string debut = std::string(cle) + "=";
  while (std::getline(f, ligne)) {
    if (ligne.rfind(debut, 0) != 0) continue;
    std::string valeur = ligne.substr(debut.size());
    // The usual line is XDG_MUSIC_DIR="$HOME/Sons": the quotes go first, then the five characters
    // of $HOME are replaced, which gives "/home/u/Sons" for the home "/home/u". A value that is
    // still not absolute is passed over and the reading goes on.
    if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"')
      valeur = valeur.substr(1, valeur.size() - 2);
    if (valeur.rfind("$HOME", 0) == 0) valeur = dossierPersonnel() + valeur.substr(5);
    if (!valeur.empty() && valeur.front() == '/') return valeur;
  }
  return {};
}

// A folder named by the XDG settings is returned without a look at the disk. The default under the
// home folder is returned when it exists or when toujours is true; InitDossiers relies on the
// latter to create the documents folder itself. Empty means no folder, otherwise the result ends
// with '/'.
std::string dossierUtilisateur(const char* cle, const char* defaut, bool toujours) {
  std::string d = dossierXdg(cle);
  if (d.empty()) {
    std::string h = dossierPersonnel();
    if (h.empty()) return {};
    d = h + "/" + defaut;
    std::error_code ec;
    if (!toujours && !fs::is_directory(d, ec)) return {};
  }
  return avecSeparateur(d);
}

std::string executable() {
  std::error_code ec;
  // The kernel's link gives the path of the running file itself, even when the program was started
  // through a symbolic link or found by PATH.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return p.string();
}

std::string chercheDansPath(const char* nom) {
  std::string path = env("PATH");
  std::size_t debut = 0;
  // The test is <= so that the last entry is handled like the others: fin is then path.size() and
  // the next debut, one further, ends the loop. With "/bin::/usr/bin" the entries are "/bin", an
  // empty one that is skipped, and "/usr/bin".
  while (debut <= path.size()) {
    std::size_t fin = path.find(':', debut);
    if (fin == std::string::npos) fin = path.size();
    std::string d = path.substr(debut, fin - debut);
    if (!d.empty()) {
      std::string c = avecSeparateur(d) + nom;
      if (access(c.c_str(), X_OK) == 0) return c;
    }
    debut = fin + 1;
  }
  return {};
}

// A folder of ours: a real directory (no link) owned by the user, mode 0700.
bool dossierSur(const std::string& d) {
  struct stat st;
  // lstat looks at the name itself: with stat, a link to some folder of the user's would pass for
  // a real folder. The mode is corrected only once type and owner are accepted.
  if (lstat(d.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 0777) != 0700 && chmod(d.c_str(), 0700) != 0) return false;
  return true;
}

// Compares the end of nom with extension without regard to the case of ASCII letters, so "SON.WAV"
// ends with ".wav". A name shorter than the extension never matches.
bool finitPar(std::string_view nom, std::string_view extension) {
  if (nom.size() < extension.size()) return false;
  std::string_view fin = nom.substr(nom.size() - extension.size());
  for (std::size_t i = 0; i < fin.size(); ++i) {
    char a = fin[i], b = extension[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Two different paths may lead to one file (a link, a relative name), so the file system is asked
// when the texts differ. An empty b means that no file is in use; an error, such as a file that is
// gone, counts as "not the same".
bool memeFichier(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (b.empty()) return false;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Deletes the program's files with one of the extensions, except nomEnUsage.
// False when the private folder cannot be listed.
bool effaceFichiersProgramme(const std::vector<std::string_view>& extensions,
                             const std::string& nomEnUsage) {
  for (auto ext : extensions) {
    const std::string dossier = RepertoireTempPrive();
    if (!dossier.empty()) {
      std::error_code ec;
      fs::directory_iterator it(dossier, ec);
      if (ec) return false;
      for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const fs::directory_entry& e = *it;
        std::error_code ec2;
        // is_regular_file follows links, hence the second test: a link in the folder is left
        // alone, whatever it leads to.
        if (!e.is_regular_file(ec2) || e.is_symlink(ec2)) continue;
        std::string nom = dossier + e.path().filename().string();
        if (!finitPar(nom, ext) || memeFichier(nom, nomEnUsage)) continue;
        fs::remove(e.path(), ec2);  // a failure for one file is ignored
      }
    }
    // Then the files noted by EnregistreTemporaire, which lie outside the private folder. An entry
    // leaves the list even if its file is already gone or could not be removed; only the file in
    // use and the other extensions stay listed.
    auto& l = temporairesEnregistres;
    for (auto i = l.begin(); i != l.end();) {
      if (finitPar(*i, ext) && !memeFichier(*i, nomEnUsage)) {
        std::error_code ec2;
        // symlink_status does not follow links, so a link that has taken the place of the file is
        // not removed.
        if (fs::is_regular_file(fs::symlink_status(*i, ec2))) fs::remove(*i, ec2);
        i = l.erase(i);
      } else {
        ++i;
      }
    }
  }
  return true;
}

// The mask can be read only by setting it, so it is set to 0 and put back at once.
mode_t masqueCreation() {
  mode_t m = umask(0);
  umask(m);
  return m;
}

}  // namespace

// ---- Initialisation ------------------------------------------------------

void FixeEchelleEcran(int pixelsParPouce) {
  // Whole division: 144 pixels per inch still gives 1, 192 gives 2, hence a tolerance of 10 and a
  // half size of 8. The lower bound of 1 keeps both from falling to 0 under 96.
  echelleEcran = std::max(1, pixelsParPouce / 96);
  ToleranceClic = 5 * echelleEcran;
  DemiTaillePoint = 4 * echelleEcran;
}

// Puts the state of this module back to its starting values, private caches included. Clearing
// temporairesEnregistres only forgets the names: the files themselves stay on the disk, so
// EffaceTemporaires has to run before if they are to go.
void RazDossiers() {
  for (std::string* s :
       {&RepertoireProgramme, &RepertoireExemples, &FichierDocPdf, &FichierModelisationPdf,
        &RepertoireUtilisateur, &RepertoireData, &RepertoirePython, &PythonDll,
        &FichierIniUtilisateur, &FichierIniGeneral, &FichierIniSysteme, &RepertoireVideo, &RepertoireImages,
        &RepertoireSon, &RepertoireProgrammes, &ProgrammeArduino, &RepertoireTemp,
        &RepertoireTempSysteme, &RepertoireGroupe, &NomUtilisateur})
    s->clear();
  TexteModele.Clear();
  FixeEchelleEcran(96);
  AvecReticule = true;
  OptionsXY = true;
  GraduationPi = false;
  LigneRappelCourante = lrEquivalence;
  LigneRappelDefaut = lrEquivalence;
  Periodique = false;
  ParametresLigneCommande.clear();
  repertoirePrive.clear();
  temporairesEnregistres.clear();
}

// Gives two names, since the file read may differ from the file written. With XDG_CONFIG_DIRS set
// to "/a:/b" only "/a" counts; an unset variable or a relative first entry leaves "/etc/xdg".
TfichierIniMachine FichierIniMachine(const std::string& repertoireProgramme) {
  std::string dossier = "/etc/xdg";
  if (const char* x = std::getenv("XDG_CONFIG_DIRS"); x && *x) {
    const std::string_view liste(x);
    const std::string premier(liste.substr(0, liste.find(':')));
    if (!premier.empty() && premier.front() == '/') dossier = premier;
  }
  TfichierIniMachine f;
  f.ecrit = avecSeparateur(dossier) + "Korvanel/Korvanel.ini";
  f.lu = f.ecrit;
  std::error_code ec;
  const std::string ancien = repertoireProgramme + "Korvanel.ini";
  // The file of the program's folder is read only while the one under the configuration folder
  // does not exist; writing goes to the latter in both cases, so the first successful write makes
  // it the one read from then on.
  if (!fs::is_regular_file(f.ecrit, ec) && !repertoireProgramme.empty() && fs::is_regular_file(ancien, ec))
    f.lu = ancien;
  return f;
}

// Order matters here: the program's folder comes before the machine's settings file that depends
// on it, and the user's folder before the temporary one, which falls back on it.
void InitDossiers() {
  std::string exe = executable();
  RepertoireProgramme = exe.empty() ? std::string() : avecSeparateur(fs::path(exe).parent_path().string());
  RepertoireExemples = RepertoireProgramme + "Exemples/";
  FichierDocPdf = RepertoireProgramme + "Korvanel.pdf";
  FichierModelisationPdf = RepertoireProgramme + "Korvanel-modelisation.pdf";
  const TfichierIniMachine machine = FichierIniMachine(RepertoireProgramme);
  FichierIniGeneral = machine.lu;
  FichierIniSysteme = machine.ecrit;

  RepertoireUtilisateur = RepertoireSpecial(TDossierSpecial::dsDocuments) + "Korvanel/";
  std::error_code ec;
  fs::create_directories(RepertoireUtilisateur, ec);
  // RepertoireData and RepertoirePython name the same folder as RepertoireUtilisateur but without
  // the final '/', so a file name cannot simply be appended to them; JoinChemin handles both
  // forms.
  RepertoireData = RepertoireUtilisateur;
  SupprimeBackSlash(RepertoireData);
  RepertoirePython = RepertoireData;
  PythonDll.clear();
  FichierIniUtilisateur = RepertoireUtilisateur + "Korvanel.ini";

  RepertoireVideo = RepertoireSpecial(TDossierSpecial::dsVideos);
  RepertoireImages = RepertoireSpecial(TDossierSpecial::dsImages);
  RepertoireSon = RepertoireSpecial(TDossierSpecial::dsMusique);
  RepertoireProgrammes = RepertoireSpecial(TDossierSpecial::dsProgrammes);
  ProgrammeArduino = chercheDansPath("arduino-ide");
  if (ProgrammeArduino.empty()) ProgrammeArduino = chercheDansPath("arduino");
  // When neither program is found in PATH the variable still gets a path, which may lead to no
  // file: having a value here does not prove that the program is installed.
  if (ProgrammeArduino.empty()) {
    std::string p = RepertoireProgrammes;
    AjouteBackSlash(p);
    ProgrammeArduino = p + "arduino";
  }

  RepertoireTemp = RepertoireTempPrive();
  // Without a private folder, temporary files go to the user's own folder instead. RepertoireTemp
  // then differs from what RepertoireTempPrive returns, which is empty.
  if (RepertoireTemp.empty()) RepertoireTemp = RepertoireUtilisateur;
  RepertoireTempSysteme = RepertoireTemp;
  RepertoireGroupe.clear();

  NomUtilisateur.clear();
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) NomUtilisateur = pw->pw_name;
  if (NomUtilisateur.empty()) NomUtilisateur = env("USER");

  TexteModele.Clear();
  AvecReticule = true;
  OptionsXY = true;
  GraduationPi = false;
  LigneRappelCourante = lrEquivalence;
  LigneRappelDefaut = lrEquivalence;
}

// ---- Folders -------------------------------------------------------------

std::string RepertoireSpecial(TDossierSpecial dossier) {
  switch (dossier) {
    case TDossierSpecial::dsDocuments:
      return dossierUtilisateur("XDG_DOCUMENTS_DIR", "Documents", true);
    case TDossierSpecial::dsVideos:
      return dossierUtilisateur("XDG_VIDEOS_DIR", "Videos", false);
    case TDossierSpecial::dsImages:
      return dossierUtilisateur("XDG_PICTURES_DIR", "Pictures", false);
    case TDossierSpecial::dsMusique:
      return dossierUtilisateur("XDG_MUSIC_DIR", "Music", false);
    case TDossierSpecial::dsProgrammes:
      return "/usr/bin/";
    case TDossierSpecial::dsDonneesLocales: {
      std::string d = env("XDG_DATA_HOME");
      if (d.empty() || d.front() != '/') {
        std::string h = dossierPersonnel();
        if (h.empty()) return {};
        d = h + "/.local/share";
      }
      return avecSeparateur(d);
    }
    case TDossierSpecial::dsTemp: {
      std::string d = env("TMPDIR");
      if (d.empty() || d.front() != '/') d = "/tmp";
      return avecSeparateur(d);
    }
  }
  return {};
}

// Despite the name, the separator handled is '/'. Texts of one character or none are left as they
// are, so an empty path does not become the root.
void AjouteBackSlash(std::string& chemin) {
  if (chemin.size() > 1 && chemin.back() != '/') chemin += '/';
}

// The length test keeps "/" whole; only one separator is removed, so "/a//" becomes "/a/".
void SupprimeBackSlash(std::string& chemin) {
  if (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
}

std::string JoinChemin(std::string_view dossier, std::string_view nom) {
  // The separators at the start of nom are dropped, so an absolute name stays under the folder:
  // "/a/" and "/b" give "/a/b". With an empty folder the result is relative: "b".
  std::string r(dossier);
  while (!nom.empty() && nom.front() == '/') nom.remove_prefix(1);
  if (!r.empty() && r.back() != '/') r += '/';
  r.append(nom);
  return r;
}

bool RepertoireModifiable(const std::string& dossier) {
  if (dossier.empty()) return false;
  std::string nom = JoinChemin(dossier, "chk.tmp");
  // Creating a file is the real test, since it also meets a read-only disk or a full one, which
  // permission bits do not show. O_EXCL protects a file already bearing that name: it is neither
  // opened nor removed, and the answer is false.
  int fd = open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(nom.c_str());
  return true;
}

bool ChoisitRepertoire(std::string& dossier) {
  // The dialog works on a copy, so the caller's folder is unchanged when the user cancels.
  std::string choix = dossier;
  if (!ChoisitDossier("Choisir un répertoire", choix)) return false;
  dossier = choix;
  return true;
}

std::string NomVirtualStore(const std::string& nom) { return nom; }

// ---- Temporary files -----------------------------------------------------

std::string RepertoireTempPrive() {
  // The cached folder is checked again on each call, as it may have been removed or replaced
  // during the run. The final '/' is cut off first: with it, lstat would follow a link instead of
  // seeing it.
  if (!repertoirePrive.empty() && dossierSur(repertoirePrive.substr(0, repertoirePrive.size() - 1)))
    return repertoirePrive;
  repertoirePrive.clear();
  std::string base = RepertoireSpecial(TDossierSpecial::dsTemp);
  std::string d = base + "korvanel-" + std::to_string(getuid());
  // A folder already there is no failure at this point: dossierSur then decides whether it can be
  // used. For user 1000 the usual result is "/tmp/korvanel-1000/".
  if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) d.clear();
  if (d.empty() || !dossierSur(d)) {
    // The usual name is taken by someone else: one stable folder of ours in
    // the user's cache, so that every start finds the same one (the
    // auto-save and the sockets stay where the next start looks for them).
    d = DossierPriveCache();
    if (d.empty()) return {};
  }
  repertoirePrive = d + "/";
  return repertoirePrive;
}

// Returns the folder without a final '/', unlike RepertoireTempPrive, which adds it. Empty when no
// absolute home or cache folder is known, or when the folder cannot be made or is not the user's
// own.
std::string DossierPriveCache() {
  std::string cache = env("XDG_CACHE_HOME");
  if (cache.empty() || cache.front() != '/') {
    const std::string h = dossierPersonnel();
    if (h.empty() || h.front() != '/') return {};
    cache = h + "/.cache";
  }
  std::error_code ec;
  fs::create_directories(cache, ec);
  const std::string d = JoinChemin(cache, "korvanel");
  if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // Never a folder (or a link) that another user owns.
  if (!dossierSur(d)) return {};
  return d;
}

std::string NomFichierTemporaire(std::string_view prefixe, std::string_view extension) {
  std::string dossier = RepertoireTempPrive();
  if (dossier.empty()) return {};
  std::string modele = dossier + "korvanel-" + std::string(prefixe) + "XXXXXX" + std::string(extension);
  // mkstemps writes the chosen characters into the text it is given, hence a buffer that can be
  // modified and ends with a NUL. The second argument tells it how many characters after XXXXXX to
  // leave alone, 4 for ".wav".
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  int fd = mkstemps(tampon.data(), static_cast<int>(extension.size()));
  if (fd < 0) return {};
  // The empty file stays on the disk, which keeps the name taken until the caller writes to it.
  // Prefix "son" and extension ".wav" give for instance "korvanel-sonaB3dE9.wav".
  close(fd);
  return tampon.data();
}

void EnregistreTemporaire(const std::string& nom) {
  if (nom.empty()) return;
  if (std::find(temporairesEnregistres.begin(), temporairesEnregistres.end(), nom) ==
      temporairesEnregistres.end())
    temporairesEnregistres.push_back(nom);
}

void EffaceTemporaires(const std::string& nomEnUsage) {
  // Only a private folder that cannot be listed brings the message; a single file that resists is
  // passed over in silence.
  if (!effaceFichiersProgramme({".bmp", ".wav", ".kw3", ".avi"}, nomEnUsage)) {
    if (hooks().afficheMessage)
      hooks().afficheMessage("Changer le répertoire temporaire : " + RepertoireTemp + " protégé ?");
  }
}

// No file is spared as being in use, so the videos must have been closed before. The ".mp4" files
// are removed here only, not by EffaceTemporaires.
void EffaceVideosTemporaires() { effaceFichiersProgramme({".avi", ".mp4"}, std::string()); }

std::string NomFichierGroupe() { return JoinChemin(RepertoireGroupe, "Korvanel.KW3"); }

// ---- Command line --------------------------------------------------------

bool EstSwitch(std::string_view p) {
  // Accepts "/x", "/x+" and "/x-". The length limit tells a switch from an absolute path: "/tmp"
  // has four characters and is refused, and so is "/a/" for its third one.
  if (p.size() < 2 || p.size() > 3 || p[0] != '/') return false;
  char l = p[1];
  if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z'))) return false;
  return p.size() == 2 || p[2] == '+' || p[2] == '-';
}

// The first switch with that letter decides, whatever its case, and later ones are not looked at:
// with "/v-" then "/V", LitSwitch('v', true) is false. A letter that is absent gives defaut.
bool LitSwitch(char lettre, bool defaut) {
  auto majuscule = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  for (const auto& p : ParametresLigneCommande) {
    if (!EstSwitch(p) || majuscule(p[1]) != majuscule(lettre)) continue;
    return p.size() == 2 || p[2] == '+';
  }
  return defaut;
}

bool PortComExiste(const std::string& peripherique) {
  // O_NONBLOCK keeps the call from waiting for a carrier on a serial line, and O_NOCTTY keeps the
  // port from becoming the program's controlling terminal.
  int fd = open(peripherique.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  // A refusal or a busy port still proves that the device is there; other errors count as absent.
  return errno == EACCES || errno == EBUSY;
}

// ---- Atomic save ---------------------------------------------------------

namespace {

// One value per thread, so a save made in the background does not change the reason that another
// thread is about to show.
thread_local int erreurDerniereEcriture = 0;

constexpr std::string_view prefixeTemporaire = ".korvanel-";
constexpr std::string_view suffixeTemporaire = ".tmp";
constexpr std::string_view prefixeNoteEcriture = "ecriture-en-cours-";
constexpr std::string_view prefixeNoteReservee = "ecriture-reservee-";

// True for an empty text as well, so the caller checks the length itself.
bool alphanumerique(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// The file at chemin removed when it is a regular file of the user's that
// no save holds: a save in progress holds its file locked, and the name must
// still be the file locked.
void effaceSiAbandonne(const std::string& chemin) {
  struct stat st;
  if (lstat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) return;
  // O_NOFOLLOW and O_NONBLOCK cover a name that changed since the lstat: a link makes the call
  // fail, and a pipe does not block it.
  const int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat ouvert;
  // The name is looked up again once the lock is held, because a save may have renamed its file in
  // the meantime. Device and inode must both match, otherwise unlink would remove a file other
  // than the one locked.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &ouvert) == 0 && lstat(chemin.c_str(), &st) == 0 &&
      ouvert.st_ino == st.st_ino && ouvert.st_dev == st.st_dev)
    unlink(chemin.c_str());
  close(fd);
}

}  // namespace

bool NomTemporaireEcriture(std::string_view nom) {
  // The prefix ends with '-' and the suffix starts with '.', so the two cannot overlap in a short
  // name and the length computed below cannot go under 0.
  if (!nom.starts_with(prefixeTemporaire) || !nom.ends_with(suffixeTemporaire)) return false;
  // "<pid>-XXXXXX"
  std::string_view milieu = nom.substr(prefixeTemporaire.size(),
                                       nom.size() - prefixeTemporaire.size() - suffixeTemporaire.size());
  const std::size_t tiret = milieu.find('-');
  // For ".korvanel-4321-aB3dE9.tmp" the middle is "4321-aB3dE9": the dash is at 4 and the length
  // is 11, that is 4 + 7, the dash and six characters. One to ten digits are accepted before the
  // dash.
  return tiret != std::string_view::npos && tiret > 0 && tiret <= 10 && milieu.size() == tiret + 7 &&
         std::all_of(milieu.begin(), milieu.begin() + static_cast<std::ptrdiff_t>(tiret),
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         alphanumerique(milieu.substr(tiret + 1));
}

int ErreurDerniereEcriture() { return erreurDerniereEcriture; }

std::string RaisonErreurEcriture(int numero) {
  switch (numero) {
    case 0: return {};
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota disque dépassé";
    case EFBIG: return "taille de fichier limitée";
    case EROFS: return "disque en lecture seule";
    case EACCES:
    case EPERM: return "accès refusé";
    case ENOENT:
    case ENOTDIR: return "dossier absent";
    case ENAMETOOLONG: return "nom trop long";
    case EIO: return "erreur du disque";
    default: return std::string("erreur système ") + std::to_string(numero);
  }
}

// An object that goes without valide having been called leaves the target as it was and takes its
// temporary file away.
TEcritureAtomique::~TEcritureAtomique() { abandonne(); }

void TEcritureAtomique::echoue(int numero) {
  // The first error is kept, since those that follow are often only its effects. A number of 0
  // becomes EIO, so that a failure is never reported with the number that means success.
  if (!erreur_ || erreurSysteme_ == 0) erreurSysteme_ = numero != 0 ? numero : EIO;
  erreur_ = true;
  erreurDerniereEcriture = erreurSysteme_;
}

namespace {

// Where a write to nom lands: nom itself or, when nom is a symbolic link (or
// a chain of them), the file it leads to, so that the link stays a link. A
// target not there yet is made. False for a chain that does not end (a loop,
// over 40 links) or cannot be read.
bool CibleDesLiens(const std::string& nom, fs::path& cible) {
  cible = nom;
  std::error_code ec;
  for (int saut = 0; saut < 40 && fs::is_symlink(cible, ec); ++saut) {
    const fs::path suivant = fs::read_symlink(cible, ec);
    if (ec) return false;
    // A relative link is read from the folder that holds it, not from the current one: "/a/lien"
    // leading to "../b/f" gives "/a/../b/f".
    cible = suivant.is_absolute() ? suivant : cible.parent_path() / suivant;
  }
  return !fs::is_symlink(cible, ec);
}

}  // namespace

namespace {

// The reserve: a note of the private folder made while its disk has room,
// its places written at once, held locked by this process for the run. A
// save that cannot make a note of its own (that disk full) writes its
// temporary file's name into a place of the reserve, whose blocks are
// there: the next start still finds what a killed save left. Places are
// whole paths ended by NULs; an empty place reads as no name.
constexpr std::size_t taillePlaceReserve = 4097;  // a path of PATH_MAX bytes and its NUL
// Four saves at once can be named here; a fifth finds no place and goes on without being noted.
constexpr std::size_t placesReserve = 4;

// The mutex guards all the other fields, as saves may run in several threads. fd is -1 while there
// is no reserve; prises tells which places hold the name of a save in progress.
struct TnoteReservee {
  std::mutex verrou;
  int fd = -1;
  pid_t proprietaire = 0;  // a forked child does not remove its parent's note
  std::string nom, dossier;
  std::array<bool, placesReserve> prises{};
  ~TnoteReservee() {
    if (fd < 0) return;
    if (proprietaire == getpid()) unlink(nom.c_str());
    close(fd);
  }
};

TnoteReservee& noteReservee() {
  static TnoteReservee r;
  return r;
}

// The reserve made in the private folder (once per folder); false when it
// cannot be (no room).
void assureReserve(const std::string& prive) {
  if (prive.empty()) return;
  TnoteReservee& r = noteReservee();
  const std::lock_guard garde(r.verrou);
  if (r.fd >= 0 && r.proprietaire != getpid()) {
    // A forked child: the parent's reserve stays the parent's.
    close(r.fd);
    r.fd = -1;
  }
  // Nothing to do when the reserve is already in this folder. If the folder has changed, the
  // reserve is still kept while a place is taken, because a running save has its name in it; a
  // later call will move it.
  if (r.fd >= 0 && (r.dossier == prive || r.prises != std::array<bool, placesReserve>{})) return;
  std::string modele = prive + std::string(prefixeNoteReservee) + "XXXXXX";
  const int fd = mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) return;
  (void)flock(fd, LOCK_EX | LOCK_NB);
  // Real zeros are written, 4 x 4097 = 16388 bytes, and forced to the disk: a file merely
  // stretched to that size would have no blocks of its own and could not be filled once the disk
  // is full.
  const std::string vide(taillePlaceReserve * placesReserve, '\0');
  if (write(fd, vide.data(), vide.size()) != static_cast<ssize_t>(vide.size()) || fsync(fd) != 0) {
    unlink(modele.c_str());
    close(fd);
    return;
  }
  // The former reserve goes only after the new one is complete, so a failure above leaves it in
  // service.
  if (r.fd >= 0) {
    unlink(r.nom.c_str());
    close(r.fd);
  }
  r.fd = fd;
  r.proprietaire = getpid();
  r.nom = modele;
  r.dossier = prive;
  r.prises = {};
}

// A place of the reserve naming temporaire; -1 when none is free.
int prendPlaceReserve(const std::string& temporaire) {
  TnoteReservee& r = noteReservee();
  const std::lock_guard garde(r.verrou);
  // The strict limit leaves room for at least one NUL after the path. Without it, the reader would
  // run this name into the next place.
  if (r.fd < 0 || temporaire.size() >= taillePlaceReserve || r.proprietaire != getpid()) return -1;
  for (std::size_t i = 0; i < placesReserve; ++i) {
    if (r.prises[i]) continue;
    std::string place = temporaire;
    // The place is written over its whole length, so nothing of a former, longer path remains.
    // Place 2, for example, starts at byte 8194.
    place.resize(taillePlaceReserve, '\0');
    if (pwrite(r.fd, place.data(), place.size(), static_cast<off_t>(i * taillePlaceReserve)) !=
        static_cast<ssize_t>(place.size()))
      return -1;
    r.prises[i] = true;
    return static_cast<int>(i);
  }
  return -1;
}

// Blanks the place before marking it free, so that a later start does not look for a file that was
// renamed or removed. A negative index means that no place was taken.
void lachePlaceReserve(int i) {
  if (i < 0) return;
  TnoteReservee& r = noteReservee();
  const std::lock_guard garde(r.verrou);
  if (r.fd < 0 || !r.prises[static_cast<std::size_t>(i)]) return;
  const std::string vide(taillePlaceReserve, '\0');
  (void)pwrite(r.fd, vide.data(), vide.size(), static_cast<off_t>(static_cast<std::size_t>(i) * taillePlaceReserve));
  r.prises[static_cast<std::size_t>(i)] = false;
}

// Six letters or digits, as mkstemp gives.
std::string sixAuHasard() {
  static const char lettres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 h(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  std::string six(6, 'a');
  // The - 1 leaves out the NUL that ends the array, which makes 62 characters. Two equal draws do
  // no harm: ouvre creates its file with O_EXCL and tries again.
  for (char& c : six) c = lettres[h() % (sizeof lettres - 1)];
  return six;
}

// True when nom lies in the program's private folder: a file the program
// names itself there (the auto-save, its settings and working files).
bool dansDossierPrive(const std::string& nom, const std::string& prive) {
  if (prive.empty()) return false;
  // Folders are compared by identity, not by text, so another path to the private folder is
  // recognised too. A bare name without a folder gives false.
  const fs::path dossier = fs::path(nom).parent_path();
  std::error_code ec;
  return !dossier.empty() && fs::equivalent(dossier, fs::path(prive), ec) && !ec;
}

}  // namespace

// Lets go of whichever trace the save has, its own note or a place of the reserve, and does
// nothing when there is none. Callers remove or rename the temporary file first: in the other
// order, a kill between the two steps would leave a file that no note names.
void TEcritureAtomique::lacheNote() {
  lachePlaceReserve(placeReserve_);
  placeReserve_ = -1;
  if (note_ < 0) return;
  unlink(nomNote_.c_str());
  close(note_);
  note_ = -1;
  nomNote_.clear();
}

bool TEcritureAtomique::ouvre(const std::string& nom) { return ouvre(nom, RepertoireTempPrive()); }

bool TEcritureAtomique::ouvre(const std::string& nom, const std::string& prive) {
  abandonne();
  erreur_ = false;
  erreurSysteme_ = 0;
  erreurDerniereEcriture = 0;
  if (nom.empty()) {
    echoue(ENOENT);
    return false;
  }
  // A name that is a symbolic link is written where the link leads (the
  // temporary file beside the target, renamed over it): the link stays. In
  // the private folder, where the program names its own files, a link
  // planted under such a name is replaced, never followed.
  fs::path cible = nom;
  if (!dansDossierPrive(nom, prive) && !CibleDesLiens(nom, cible)) {
    echoue(ELOOP);
    return false;
  }
  // The temporary file sits beside the target because rename replaces a file in one step only
  // within a single file system.
  const std::string dossier = cible.parent_path().empty() ? std::string() : cible.parent_path().string() + "/";
  const std::string debut = dossier + std::string(prefixeTemporaire) + std::to_string(getpid()) + "-";
  assureReserve(prive);
  int fd = -1;
  std::string temporaire;
  // A name already taken leads to another draw, sixteen at most; any other error ends the loop at
  // once, since a new name would not help.
  for (int essai = 0; essai < 16 && fd < 0; ++essai) {
    // The note first: one of its own, named by the six characters the
    // temporary file takes; else a place of the reserve; the file is made
    // only once it is noted (without a private folder, it is not).
    std::string six;
    if (!prive.empty()) {
      std::string modeleNote = prive + std::string(prefixeNoteEcriture) + "XXXXXX";
      note_ = mkostemp(modeleNote.data(), O_CLOEXEC);
      if (note_ >= 0) {
        nomNote_ = modeleNote;
        (void)flock(note_, LOCK_EX | LOCK_NB);
        // Both names share their six characters: the note "ecriture-en-cours-aB3dE9" goes with
        // ".korvanel-4321-aB3dE9.tmp" for process 4321.
        six = nomNote_.substr(nomNote_.size() - 6);
        // The closing NUL marks the path as complete; the reader passes over a text without it,
        // such as a note cut short.
        const std::string contenu = debut + six + std::string(suffixeTemporaire) + '\0';
        if (write(note_, contenu.data(), contenu.size()) != static_cast<ssize_t>(contenu.size())) {
          lacheNote();
          six.clear();
        }
      }
    }
    if (six.empty()) six = sixAuHasard();
    temporaire = debut + six + std::string(suffixeTemporaire);
    if (note_ < 0) placeReserve_ = prendPlaceReserve(temporaire);
    fd = open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // The number is saved because the system calls in lacheNote may change errno, which is
      // reported after the loop.
      const int e = errno;
      lacheNote();
      if (e != EEXIST) {
        errno = e;
        break;
      }
    }
  }
  if (fd < 0) {
    echoue(errno);
    lacheNote();
    return false;
  }
  // Held while the temporary file is written: a temporary file that nobody
  // holds was left by a save that did not end.
  (void)flock(fd, LOCK_EX | LOCK_NB);
  struct stat st;
  // rename puts a new file in place of the old one, so the permissions of the old one are copied
  // or they would be lost. A new target gets the usual ones: with a mask of 022, 0666 becomes
  // 0644.
  const mode_t mode = (lstat(cible.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777)
                                                                              : (0666 & ~masqueCreation());
  fchmod(fd, mode);
  // From here on the stream owns fd and closes it. If fdopen fails, the descriptor, the file and
  // the note are released by hand, since temporaire_ is not set yet and abandonne would not find
  // the file.
  flux_ = fdopen(fd, "wb");
  if (!flux_) {
    echoue(errno);
    close(fd);
    unlink(temporaire.c_str());
    lacheNote();
    return false;
  }
  cible_ = cible.string();
  temporaire_ = temporaire;
  return true;
}

bool TEcritureAtomique::ecrit(const void* donnees, std::size_t taille) {
  if (!flux_) {
    echoue(EBADF);
    return false;
  }
  errno = 0;
  // The stream buffers what it receives, so a full disk may show up only in valide. After one
  // failure the result stays false, even for later writes that succeed.
  if (taille && std::fwrite(donnees, 1, taille, flux_) != taille) echoue(errno);
  return !erreur_;
}

// The contents are flushed and synced before the rename, so the target's name does not pass to a
// file whose data failed to reach the disk. On failure the target is untouched and the temporary
// file is removed. In both cases the object is free again and ouvre may be called for another
// file.
bool TEcritureAtomique::valide() {
  if (!flux_) return false;
  bool ok = !erreur_;
  errno = 0;
  if (ok && std::fflush(flux_) != 0) {
    echoue(errno);
    ok = false;
  }
  if (ok && fsync(fileno(flux_)) != 0) {
    echoue(errno);
    ok = false;
  }
  // fclose runs even after an error, to release the stream and its lock; its own failure is
  // reported only if nothing failed before.
  if (std::fclose(flux_) != 0 && ok) {
    echoue(errno);
    ok = false;
  }
  flux_ = nullptr;
  if (ok && std::rename(temporaire_.c_str(), cible_.c_str()) != 0) {
    echoue(errno);
    ok = false;
  }
  if (!ok) unlink(temporaire_.c_str());
  temporaire_.clear();
  lacheNote();
  if (ok) erreurDerniereEcriture = 0;
  return ok;
}

// May be called in any state and more than once: after valide the stream, the temporary name and
// the note are already released, and nothing happens.
void TEcritureAtomique::abandonne() {
  if (flux_) {
    std::fclose(flux_);
    flux_ = nullptr;
  }
  if (!temporaire_.empty()) {
    unlink(temporaire_.c_str());
    temporaire_.clear();
  }
  lacheNote();
}

void EffaceEcrituresInterrompues(const std::string& dossierPrive) {
  if (dossierPrive.empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(dossierPrive, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (!n.starts_with(prefixeNoteEcriture) && !n.starts_with(prefixeNoteReservee)) continue;
    const std::string chemin = it->path().string();
    // This second opening has its own lock, so the try below fails even against a note held by
    // this same process: its own reserve and running saves are left alone.
    const int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A save still running holds its note.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size < 65536 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The temporary file's path, ended by a NUL.
      std::string noms(static_cast<std::size_t>(st.st_size), '\0');
      if (read(fd, noms.data(), noms.size()) == static_cast<ssize_t>(noms.size()))
        for (std::size_t debut = 0, fin; (fin = noms.find('\0', debut)) != std::string::npos; debut = fin + 1) {
          // Each name runs up to its NUL; a tail without one is not read. The empty names come
          // from the zeros of the reserve and are skipped.
          const std::string temporaire = noms.substr(debut, fin - debut);
          // Only a name the program makes, whatever the note says.
          if (!temporaire.empty() && temporaire.front() == '/' &&
              NomTemporaireEcriture(fs::path(temporaire).filename().string()))
            effaceSiAbandonne(temporaire);
        }
      // The note is removed while its lock is still held, and after the files it names have been
      // dealt with.
      unlink(chemin.c_str());
    }
    close(fd);
  }
  // This run's reserve, while the folder has room.
  assureReserve(dossierPrive);
}

bool EcrituresInterrompuesSuivies() {
  TnoteReservee& r = noteReservee();
  const std::lock_guard garde(r.verrou);
  // False as well in a forked child, which has a copy of the descriptor but does not own the
  // reserve.
  return r.fd >= 0 && r.proprietaire == getpid();
}

bool EcritFichierAtomique(const std::string& nom, std::string_view contenu) {
  TEcritureAtomique f;
  if (!f.ouvre(nom)) return false;
  // The result need not be tested: ecrit remembers its error, and valide then refuses to replace
  // the target.
  f.ecrit(contenu);
  return f.valide();
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// The variable exists only to make the call run during static initialisation; nothing reads it,
// hence maybe_unused.
[[maybe_unused]] const bool razEnregistreDossiers = EnregistreRaz(RazDossiers);
}  // namespace

void FixeRepertoireVideo(const std::string& dossier) { RepertoireVideo = dossier; }
void FixeRepertoireImages(const std::string& dossier) { RepertoireImages = dossier; }
void FixeNomUtilisateur(const std::string& nom) { NomUtilisateur = nom; }
void FixeParametresLigneCommande(std::vector<std::string> parametres) {
  ParametresLigneCommande = std::move(parametres);
}
