// Program folders, temporary files, switches and atomic saves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/mount.h>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

namespace {

void cree(const fs::path& p, const std::string& contenu = "x") {
  std::ofstream f(p, std::ios::binary);
  f << contenu;
}

std::string lit(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs each test with HOME, TMPDIR and the XDG folders inside a scratch
// folder, so that nothing of the real user is touched.
class Dossiers : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    racine = fs::temp_directory_path() / ("korvanel-test-dossiers-" + std::to_string(::getpid()));
    fs::remove_all(racine);
    fs::create_directories(racine / "home");
    fs::create_directories(racine / "tmp");
    for (const char* v :
         {"HOME", "TMPDIR", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_VIDEOS_DIR", "XDG_CACHE_HOME"})
      if (const char* a = std::getenv(v)) anciens.emplace_back(v, a);
      else anciens.emplace_back(v, std::nullopt);
    setenv("HOME", (racine / "home").c_str(), 1);
    setenv("TMPDIR", (racine / "tmp").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (racine / "config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_VIDEOS_DIR");
  }
  void TearDown() override {
    for (auto& [v, a] : anciens)
      if (a) setenv(v.c_str(), a->c_str(), 1);
      else unsetenv(v.c_str());
    fs::remove_all(racine);
    RazCoeur();
  }
  fs::path racine;
  std::vector<std::pair<std::string, std::optional<std::string>>> anciens;
};

}  // namespace

TEST_F(Dossiers, InitialisationDesChemins) {
  InitDossiers();
  const std::string docs = (racine / "home" / "Documents").string();
  EXPECT_EQ(RepertoireUtilisateur, docs + "/Korvanel/");
  EXPECT_TRUE(fs::is_directory(RepertoireUtilisateur));
  EXPECT_EQ(RepertoireData, docs + "/Korvanel");
  EXPECT_EQ(RepertoirePython, RepertoireData);
  EXPECT_EQ(FichierIniUtilisateur, RepertoireUtilisateur + "Korvanel.ini");
  ASSERT_FALSE(RepertoireProgramme.empty());
  EXPECT_EQ(RepertoireProgramme.back(), '/');
  EXPECT_TRUE(fs::exists(RepertoireProgramme + "numeric_test_dossiers"));
  // The machine-wide file lives in the system configuration folder (the
  // program's folder holds no Korvanel.ini here).
  EXPECT_EQ(FichierIniSysteme, FichierIniMachine(RepertoireProgramme).ecrit);
  EXPECT_TRUE(FichierIniSysteme.ends_with("/Korvanel/Korvanel.ini")) << FichierIniSysteme;
  EXPECT_EQ(FichierIniGeneral, FichierIniMachine(RepertoireProgramme).lu);
  EXPECT_EQ(RepertoireExemples, RepertoireProgramme + "Exemples/");
  EXPECT_EQ(RepertoireVideo, "");  // no Videos folder in this home
  EXPECT_FALSE(NomUtilisateur.empty());

  // The private temporary folder: ours, mode 0700.
  EXPECT_EQ(RepertoireTemp, RepertoireTempSysteme);
  EXPECT_EQ(RepertoireTemp.rfind((racine / "tmp").string(), 0), 0u);
  struct stat st;
  ASSERT_EQ(lstat(RepertoireTemp.substr(0, RepertoireTemp.size() - 1).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(Dossiers, DossierDocumentsXdg) {
  fs::create_directories(racine / "config");
  cree(racine / "config" / "user-dirs.dirs",
       "# commentaire\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\nXDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n");
  EXPECT_EQ(RepertoireSpecial(TDossierSpecial::dsDocuments), (racine / "home" / "Mes documents").string() + "/");
  EXPECT_EQ(RepertoireSpecial(TDossierSpecial::dsVideos), (racine / "home" / "Vidéos").string() + "/");
  setenv("XDG_DOCUMENTS_DIR", (racine / "docs").c_str(), 1);
  EXPECT_EQ(RepertoireSpecial(TDossierSpecial::dsDocuments), (racine / "docs").string() + "/");
}

TEST_F(Dossiers, SeparateursEtEchelle) {
  struct {
    const char* avant;
    const char* ajoute;
    const char* supprime;
  } cas[] = {{"/", "/", "/"}, {"/a/b", "/a/b/", "/a/b"}, {"/a/b/", "/a/b/", "/a/b"}, {"a", "a", "a"}, {"", "", ""}};
  for (const auto& c : cas) {
    std::string a = c.avant, s = c.avant;
    AjouteBackSlash(a);
    SupprimeBackSlash(s);
    EXPECT_EQ(a, c.ajoute);
    EXPECT_EQ(s, c.supprime);
  }
  EXPECT_EQ(JoinChemin("/g/", "/Korvanel.KW3"), "/g/Korvanel.KW3");
  RepertoireGroupe = "/srv/groupe";
  EXPECT_EQ(NomFichierGroupe(), "/srv/groupe/Korvanel.KW3");
  EXPECT_EQ(NomVirtualStore("/home/u/a.kw3"), "/home/u/a.kw3");
  for (auto [dpi, e] : {std::pair{144, 1}, {192, 2}, {72, 1}, {0, 1}}) {
    FixeEchelleEcran(dpi);
    EXPECT_EQ(echelleEcran, e);
    EXPECT_EQ(ToleranceClic, 5 * e);
    EXPECT_EQ(DemiTaillePoint, 4 * e);
  }
}

TEST_F(Dossiers, Switches) {
  struct {
    std::vector<std::string> parametres;
    bool attendu;
  } cas[] = {
      {{"/o-"}, false}, {{"/O"}, true}, {{"/O+"}, true}, {{}, true}, {{"/N", "doc.kw3"}, true},
      {{"/o-", "/O"}, false},
      // Absolute paths are files, not switches.
      {{"/opt/x.kw3"}, true}, {{"/o-x"}, true}, {{"/O/"}, true},
  };
  for (const auto& c : cas) {
    ParametresLigneCommande = c.parametres;
    EXPECT_EQ(LitSwitch('O', true), c.attendu) << (c.parametres.empty() ? "" : c.parametres[0]);
  }
  ParametresLigneCommande = {"/n"};
  EXPECT_TRUE(LitSwitch('N', false));
  EXPECT_FALSE(LitSwitch('O', false));
  for (const char* s : {"/N", "/n", "/O+", "/o-"}) EXPECT_TRUE(EstSwitch(s)) << s;
  for (const char* s : {"/", "/home", "/1", "/O*", "O", "/tmp/a.kw3", "/é"}) EXPECT_FALSE(EstSwitch(s)) << s;
}

TEST_F(Dossiers, RepertoireModifiable) {
  fs::path d = racine / "ecrire";
  fs::create_directories(d);
  EXPECT_TRUE(RepertoireModifiable(d.string()));
  EXPECT_FALSE(fs::exists(d / "chk.tmp"));
  cree(d / "chk.tmp");
  EXPECT_FALSE(RepertoireModifiable(d.string()));
  EXPECT_FALSE(RepertoireModifiable((racine / "absent").string()));
  if (getuid() != 0) {
    fs::path l = racine / "lecture";
    fs::create_directories(l);
    fs::permissions(l, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(RepertoireModifiable(l.string()));
  }
}

TEST_F(Dossiers, NettoyageNeToucheQueLesFichiersDuProgramme) {
  InitDossiers();
  // A shared folder chosen as temporary folder, with files of others.
  fs::path partage = racine / "partage";
  fs::create_directories(partage);
  for (const char* n : {"a.bmp", "b.wav", "c.kw3", "d.avi", "korvanel-film.mp4"}) cree(partage / n);
  cree(fs::path(RepertoireUtilisateur) / "korvanel-experience.mp4");
  RepertoireTemp = partage.string() + "/";

  std::string prive = RepertoireTempPrive();
  ASSERT_FALSE(prive.empty());
  std::string enUsage = NomFichierTemporaire("son", ".wav");
  std::string autre = NomFichierTemporaire("image", ".bmp");
  std::string video = NomFichierTemporaire("video", ".avi");
  ASSERT_FALSE(enUsage.empty());
  EXPECT_EQ(enUsage.rfind(prive, 0), 0u);
  cree(fs::path(prive) / "garde.txt");
  fs::path converti = partage / "converti.mp4";
  cree(converti);
  EnregistreTemporaire(converti.string());

  EffaceTemporaires(enUsage);
  EXPECT_TRUE(fs::exists(enUsage));
  EXPECT_FALSE(fs::exists(autre));
  EXPECT_FALSE(fs::exists(video));
  EXPECT_TRUE(fs::exists(fs::path(prive) / "garde.txt"));
  for (const char* n : {"a.bmp", "b.wav", "c.kw3", "d.avi", "korvanel-film.mp4"})
    EXPECT_TRUE(fs::exists(partage / n)) << n;

  EffaceVideosTemporaires();
  EXPECT_FALSE(fs::exists(converti));
  EXPECT_TRUE(fs::exists(fs::path(RepertoireUtilisateur) / "korvanel-experience.mp4"));
  EXPECT_TRUE(fs::exists(partage / "korvanel-film.mp4"));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::message), 0u);
}

TEST_F(Dossiers, SauvegardeAtomique) {
  fs::path cible = racine / "doc.kw3";
  cree(cible, "ancien contenu plus long");
  fs::permissions(cible, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    TEcritureAtomique f;
    ASSERT_TRUE(f.ouvre(cible.string()));
    f.ecrit("nouveau");
    // Abandoned: the older file stays.
  }
  EXPECT_EQ(lit(cible), "ancien contenu plus long");
  ASSERT_TRUE(EcritFichierAtomique(cible.string(), "nouveau"));
  EXPECT_EQ(lit(cible), "nouveau");
  EXPECT_EQ(fs::status(cible).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A name that is a symbolic link is written where it leads; the link
  // stays. A loop of links is refused.
  fs::path lien = racine / "lien.kw3";
  fs::create_symlink(cible, lien);
  ASSERT_TRUE(EcritFichierAtomique(lien.string(), "par le lien"));
  EXPECT_TRUE(fs::is_symlink(lien));
  EXPECT_EQ(lit(cible), "par le lien");
  fs::create_symlink(racine / "boucle", racine / "boucle");
  EXPECT_FALSE(EcritFichierAtomique((racine / "boucle").string(), "x"));
  fs::remove(racine / "boucle");
  EXPECT_FALSE(EcritFichierAtomique((racine / "absent" / "x").string(), "x"));
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(racine)) ++n;
  EXPECT_EQ(n, 4u);  // home, tmp, doc.kw3, lien.kw3: no temporary left
}

TEST_F(Dossiers, DossierPriveDUnAutreUtilisateur) {
  unsetenv("XDG_CACHE_HOME");
  // The usual private folder belongs to someone else (or is a link to a
  // folder of someone else): one stable folder of the user's cache instead.
  const fs::path usuel = racine / "tmp" / ("korvanel-" + std::to_string(::getuid()));
  const fs::path cache = racine / "home" / ".cache" / "korvanel";
  struct Tcas {
    const char* nom;
    bool lien;
  };
  for (const Tcas& c : {Tcas{"autre proprietaire", false}, Tcas{"lien", true}}) {
    SCOPED_TRACE(c.nom);
    RazDossiers();
    fs::remove_all(usuel);
    if (c.lien) {
      fs::create_directories(racine / "ailleurs");
      fs::create_directory_symlink(racine / "ailleurs", usuel);
    } else {
      fs::create_directory(usuel);
      if (::getuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
      ASSERT_EQ(::chown(usuel.c_str(), 65534, 65534), 0);
    }
    const std::string premier = RepertoireTempPrive();
    EXPECT_EQ(premier, cache.string() + "/");
    RazDossiers();
    EXPECT_EQ(RepertoireTempPrive(), premier);  // the same at the next start
    struct stat st {};
    ASSERT_EQ(::stat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    // No random folder was made beside the usual one.
    std::size_t n = 0;
    for (auto& e : fs::directory_iterator(racine / "tmp"))
      if (e.path().filename().string().rfind("korvanel-", 0) == 0) ++n;
    EXPECT_EQ(n, 1u);
  }
  // XDG_CACHE_HOME is followed; a cache folder of someone else is refused.
  const fs::path xdg = racine / "xdgcache";
  setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
  RazDossiers();
  EXPECT_EQ(RepertoireTempPrive(), (xdg / "korvanel").string() + "/");
  fs::remove_all(xdg / "korvanel");
  fs::create_directories(racine / "ailleurs");
  fs::create_directory_symlink(racine / "ailleurs", xdg / "korvanel");
  RazDossiers();
  EXPECT_EQ(RepertoireTempPrive(), "");
  unsetenv("XDG_CACHE_HOME");
}

namespace {

// A name of exactly octets bytes ending with extension, made of the UTF-8
// character motif (the last bytes filled with 'a').
std::string nomDeTaille(std::size_t octets, const std::string& motif, const std::string& extension) {
  std::string n;
  while (n.size() + motif.size() + extension.size() <= octets) n += motif;
  while (n.size() + extension.size() < octets) n += 'a';
  return n + extension;
}

// The files of a folder, hidden ones included.
std::vector<std::string> fichiersDe(const fs::path& d) {
  std::vector<std::string> r;
  for (auto& e : fs::directory_iterator(d)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

// Every legal name saves, whatever its length (up to the 255 bytes a name
// may have) and its characters; the temporary file's name never grows with
// it. One byte more is refused, said why, and leaves nothing.
TEST_F(Dossiers, NomsLongsEnregistres) {
  const fs::path d = racine / "longs";
  fs::create_directories(d);
  for (const std::string motif : {"a", "é", "€", "😀"})
    for (const std::size_t taille : {std::size_t{5}, std::size_t{245}, std::size_t{250}, std::size_t{254},
                                     std::size_t{255}}) {
      const std::string nom = taille == 5 ? motif + ".kw3" : nomDeTaille(taille, motif, ".kw3");
      SCOPED_TRACE(std::to_string(nom.size()) + " octets, " + motif);
      const std::string contenu = "contenu " + nom;
      ASSERT_TRUE(EcritFichierAtomique((d / nom).string(), contenu)) << RaisonErreurEcriture(ErreurDerniereEcriture());
      EXPECT_EQ(lit(d / nom), contenu);
      // Written again over itself, through the writer's own steps.
      TEcritureAtomique f;
      ASSERT_TRUE(f.ouvre((d / nom).string()));
      f.ecrit("encore");
      ASSERT_TRUE(f.valide());
      EXPECT_EQ(lit(d / nom), "encore");
      EXPECT_EQ(ErreurDerniereEcriture(), 0);
      EXPECT_EQ(fichiersDe(d), std::vector<std::string>{nom});
      fs::remove(d / nom);
    }
  const std::string tropLong = nomDeTaille(256, "a", ".kw3");
  EXPECT_FALSE(EcritFichierAtomique((d / tropLong).string(), "x"));
  EXPECT_EQ(ErreurDerniereEcriture(), ENAMETOOLONG);
  EXPECT_EQ(RaisonErreurEcriture(ErreurDerniereEcriture()), "nom trop long");
  EXPECT_TRUE(fichiersDe(d).empty());
  // No note of a write in progress is left in the private folder.
  for (const std::string& n : fichiersDe(RepertoireTempPrive())) EXPECT_NE(n.rfind("ecriture-en-cours-", 0), 0u) << n;
}

// A save killed on its way (a real process, killed while it writes) leaves
// its temporary file; the next start's clean-up removes it, and only it: a
// save still running in another process, the user's files, and whatever
// a forged note names that is not one of the program's temporary files
// stay.
TEST_F(Dossiers, EcritureTueeEffaceeAuDemarrage) {
  const fs::path d = racine / "documents";
  fs::create_directories(d);
  cree(d / "doc.kw3", "ancien");
  cree(d / "important.txt", "a moi");
  cree(d / ".doc.kw3.tmp", "a moi aussi");
  const std::string prive = RepertoireTempPrive();
  ASSERT_FALSE(prive.empty());
  // A note of an earlier run naming a file of the user's.
  cree(fs::path(prive) / "ecriture-en-cours-AbCdEf", (d / "important.txt").string() + '\0');
  // Two processes save; each says when its temporary file holds a megabyte.
  auto sauveEnProcessus = [&](const std::string& nom, int& tube) {
    int t[2];
    EXPECT_EQ(::pipe(t), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(t[0]);
      TEcritureAtomique f;
      if (!f.ouvre((d / nom).string())) ::_exit(1);
      const std::string bloc(1 << 20, 'x');
      f.ecrit(bloc);
      std::fflush(nullptr);
      if (::write(t[1], "1", 1) != 1) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(t[1]);
    tube = t[0];
    return pid;
  };
  int tueTube = -1, vivantTube = -1;
  const pid_t tue = sauveEnProcessus("doc.kw3", tueTube);
  const pid_t vivant = sauveEnProcessus("autre.kw3", vivantTube);
  char c = 0;
  ASSERT_EQ(::read(tueTube, &c, 1), 1);
  ASSERT_EQ(::read(vivantTube, &c, 1), 1);
  ::kill(tue, SIGKILL);
  int statut = 0;
  ASSERT_EQ(::waitpid(tue, &statut, 0), tue);
  std::vector<std::string> caches;
  for (const std::string& n : fichiersDe(d))
    if (NomTemporaireEcriture(n)) caches.push_back(n);
  ASSERT_EQ(caches.size(), 2u);
  const std::string duTue = ".korvanel-" + std::to_string(tue) + "-";
  const std::string laisse = caches[0].rfind(duTue, 0) == 0 ? caches[0] : caches[1];
  ASSERT_EQ(laisse.rfind(duTue, 0), 0u);
  EXPECT_EQ(fs::file_size(d / laisse), std::uintmax_t{1} << 20);

  // The next start.
  EffaceEcrituresInterrompues(prive);
  EXPECT_FALSE(fs::exists(d / laisse));
  EXPECT_EQ(lit(d / "doc.kw3"), "ancien");
  EXPECT_EQ(lit(d / "important.txt"), "a moi");
  EXPECT_EQ(lit(d / ".doc.kw3.tmp"), "a moi aussi");
  std::size_t notes = 0;
  for (const std::string& n : fichiersDe(prive)) notes += n.rfind("ecriture-en-cours-", 0) == 0;
  EXPECT_EQ(notes, 1u);  // the running save's
  const std::string enCours = caches[0] == laisse ? caches[1] : caches[0];
  EXPECT_TRUE(fs::exists(d / enCours));
  ::kill(vivant, SIGKILL);
  ASSERT_EQ(::waitpid(vivant, &statut, 0), vivant);
  ::close(tueTube);
  ::close(vivantTube);
  // Once that one is killed too, a start removes it as well.
  EffaceEcrituresInterrompues(prive);
  EXPECT_FALSE(fs::exists(d / enCours));
  EXPECT_EQ(fichiersDe(d), (std::vector<std::string>{".doc.kw3.tmp", "doc.kw3", "important.txt"}));
  for (const std::string& n : fichiersDe(prive)) EXPECT_NE(n.rfind("ecriture-en-cours-", 0), 0u) << n;
}

// A save removes no file but its own temporary one: files that look like
// temporary files of the program, or of its earlier versions, may be the
// user's (".cours.kw3.ancien", a copy kept by hand), whoever holds them and
// whatever their age. Generated names (seeded) beside targets of every
// shape, saved through the atomic writer and over a link.
TEST_F(Dossiers, SauvegardeLaisseLesFichiersQuiRessemblent) {
  std::mt19937 h(98);
  const auto six = [&h] {
    static const char l[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string r;
    for (int i = 0; i < 6; ++i) r += l[h() % (sizeof l - 1)];
    return r;
  };
  for (const std::string cible : {"cours.kw3", "petit.kw3", "essai.kxml", "été 2024.kw3", "a"}) {
    SCOPED_TRACE(cible);
    const fs::path d = racine / "semblables";
    fs::remove_all(d);
    fs::create_directories(d);
    std::vector<std::string> semblables = {"." + cible + ".ancien", "." + cible + ".AbC123", "." + cible + ".backup",
                                           ".korvanel-1-XXXXXX.tmp", ".korvanel-1-AbCdEf.tmp"};
    for (int k = 0; k < 8; ++k) {
      semblables.push_back("." + cible + "." + six());
      semblables.push_back(".korvanel-" + std::to_string(h() % 100000) + "-" + six() + ".tmp");
    }
    for (const std::string& n : semblables) cree(d / n, "à l'utilisateur " + n);
    cree(d / cible, "ancien");
    ASSERT_TRUE(EcritFichierAtomique((d / cible).string(), "nouveau"));
    // Written again through a link of the user's, which is followed.
    fs::create_symlink(d / cible, d / "lien");
    ASSERT_TRUE(EcritFichierAtomique((d / "lien").string(), "par le lien"));
    EXPECT_TRUE(fs::is_symlink(d / "lien"));
    EXPECT_EQ(lit(d / cible), "par le lien");
    for (const std::string& n : semblables) EXPECT_EQ(lit(d / n), "à l'utilisateur " + n) << n;
    EXPECT_EQ(fichiersDe(d).size(), semblables.size() + 2);
  }
}

// Files the program names itself in its private folder (the auto-save, its
// working copies) replace a symbolic link planted under their name: the
// file the link leads to is never written.
TEST_F(Dossiers, LienDuDossierPriveRemplace) {
  const std::string prive = RepertoireTempPrive();
  ASSERT_FALSE(prive.empty());
  const fs::path document = racine / "document.kw3";
  for (const char* nom : {"Korvanel.kw3", "Korvanel-2.kw3", "grouper.kw3", "Korvanel.ini"}) {
    SCOPED_TRACE(nom);
    cree(document, "le document de l'utilisateur");
    const fs::path p = fs::path(prive) / nom;
    fs::remove(p);
    fs::create_symlink(document, p);
    ASSERT_TRUE(EcritFichierAtomique(p.string(), "sauvegarde automatique"));
    EXPECT_FALSE(fs::is_symlink(p));
    EXPECT_EQ(lit(p), "sauvegarde automatique");
    EXPECT_EQ(lit(document), "le document de l'utilisateur");
    fs::remove(p);
  }
}

// A save killed while the private folder's disk is full (no note of its own
// can be made there) still leaves a temporary file that the next start
// removes: the process noted it in the note it reserved while there was
// room. The disk is filled in a process of its own (its own mount of a full
// file system over the private folder).
TEST_F(Dossiers, EcritureTueeDisquePriveplein) {
  const std::string prive = RepertoireTempPrive();
  ASSERT_FALSE(prive.empty());
  const fs::path d = racine / "plein";
  fs::create_directories(d);
  cree(d / "doc.kw3", "ancien");
  int t[2];
  ASSERT_EQ(::pipe(t), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(t[0]);
    EffaceEcrituresInterrompues(prive);  // the start: the reserve made
    char reponse = 'm';
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", prive.c_str(), "tmpfs", 0, "nr_inodes=1,size=64k") != 0)
      reponse = 's';  // no right to mount here
    TEcritureAtomique f;
    if (reponse == 'm' && !f.ouvre((d / "doc.kw3").string())) reponse = 'e';
    if (reponse == 'm') f.ecrit(std::string(1 << 20, 'x'));
    std::fflush(nullptr);
    if (::write(t[1], &reponse, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(t[1]);
  char c = 0;
  ASSERT_EQ(::read(t[0], &c, 1), 1);
  ::close(t[0]);
  ::kill(pid, SIGKILL);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  if (c == 's') GTEST_SKIP() << "pas de droit de monter un système de fichiers plein";
  ASSERT_EQ(c, 'm') << "enregistrement refusé, disque privé plein";
  std::vector<std::string> caches;
  for (const std::string& n : fichiersDe(d))
    if (NomTemporaireEcriture(n)) caches.push_back(n);
  ASSERT_EQ(caches.size(), 1u);
  // The next start.
  EffaceEcrituresInterrompues(prive);
  EXPECT_EQ(fichiersDe(d), std::vector<std::string>{"doc.kw3"});
  EXPECT_EQ(lit(d / "doc.kw3"), "ancien");
}
