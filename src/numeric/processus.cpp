/*
 * Runs work in a forked child process and ends whole process trees found through /proc. A launch
 * makes the pipes and forks; the child puts its limits on itself and then does its work, while the
 * parent keeps the read ends and drains them. The parent learns of the child's end by polling,
 * waiting or killing, and these share the pid, the status and fini_, which is true whenever there
 * is no child left to wait for, so that a reaped pid is not signalled again. The tree functions
 * take one snapshot of pid and parent pairs and follow it down from the given roots.
 */
#include "numeric/processus.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANEL_PROCESSUS_SANITISE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KORVANEL_PROCESSUS_SANITISE)
#define KORVANEL_PROCESSUS_SANITISE 1
#endif
#ifdef KORVANEL_PROCESSUS_SANITISE
#include <sanitizer/common_interface_defs.h>
#endif

pid_t ParentDuProcessus(pid_t pid) {
  char chemin[64], texte[512];
  std::snprintf(chemin, sizeof chemin, "/proc/%d/stat", static_cast<int>(pid));
  const int f = ::open(chemin, O_RDONLY | O_CLOEXEC);
  if (f < 0) return -1;
  // The state and the parent come right after the name, near the start of the line, so 511 bytes
  // are enough; the last byte is kept for the terminator.
  const ssize_t n = ::read(f, texte, sizeof texte - 1);
  ::close(f);
  if (n <= 0) return -1;
  texte[n] = '\0';
  // "pid (name) state ppid ...": the name may hold anything, ')' included.
  const char* fin = std::strrchr(texte, ')');
  if (!fin) return -1;
  char etat = 0;
  int parent = -1;
  // For "42 (a) b) S 7 ..." the last ')' leaves " S 7 ...", which gives 7.
  if (std::sscanf(fin + 1, " %c %d", &etat, &parent) != 2) return -1;
  return parent;
}

namespace {

// Every process of /proc with its parent.
std::vector<std::pair<pid_t, pid_t>> processusEtParents() {
  std::vector<std::pair<pid_t, pid_t>> r;
  if (DIR* d = ::opendir("/proc")) {
    while (const dirent* e = ::readdir(d)) {
      char* fin = nullptr;
      const long pid = std::strtol(e->d_name, &fin, 10);
      // Entries that are not whole positive numbers, such as "self" or "sys", are no processes.
      if (pid <= 0 || *fin != '\0') continue;
      const pid_t parent = ParentDuProcessus(static_cast<pid_t>(pid));
      // Left out are the processes that vanished since the directory was read (-1) and those whose
      // parent is 0.
      if (parent > 0) r.emplace_back(static_cast<pid_t>(pid), parent);
    }
    ::closedir(d);
  }
  return r;
}

bool contient(const std::vector<pid_t>& v, pid_t p) { return std::find(v.begin(), v.end(), p) != v.end(); }

}  // namespace

std::vector<pid_t> EnfantsDuProcessus(pid_t pid) {
  std::vector<pid_t> r;
  for (const auto& [p, parent] : processusEtParents())
    if (parent == pid) r.push_back(p);
  return r;
}

// Pairs come in any order, so passes repeat until one adds nothing. With root 5 and the pairs
// (9,8) and (8,5), the first pass adds 8, the second 9, and the third ends the loop.
std::vector<pid_t> ProcessusDessous(const std::vector<pid_t>& racines) {
  const auto processus = processusEtParents();
  std::vector<pid_t> connus = racines;
  for (bool ajout = true; ajout;) {
    ajout = false;
    for (const auto& [pid, parent] : processus)
      if (contient(connus, parent) && !contient(connus, pid)) {
        connus.push_back(pid);
        ajout = true;
      }
  }
  // Roots stand first and finds are only appended, so dropping the first racines.size() entries
  // leaves the descendants.
  connus.erase(connus.begin(), connus.begin() + static_cast<std::ptrdiff_t>(racines.size()));
  return connus;
}

void TueProcessusDessous(const std::function<std::vector<pid_t>()>& racines, bool avecRacines) {
  const pid_t moi = ::getpid();
  for (int tours = 0; tours <= 2500; ++tours) {
    const std::vector<pid_t> r = racines();
    if (r.empty()) return;
    // Descendants go before the roots: once a root is dead its children get another parent, and a
    // walk from that root would no longer reach them. The caller's own pid is passed over, as it
    // may stand in the list too.
    for (const pid_t pid : ProcessusDessous(r))
      if (pid != moi) ::kill(pid, SIGKILL);
    if (avecRacines)
      for (const pid_t pid : r)
        if (pid != moi) ::kill(pid, SIGKILL);
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

void AppliqueLimitesEnfant(const TlimitesEnfant& limites) {
  rlimit r{0, 0};
  if (limites.echecSilencieux) {
#ifdef KORVANEL_PROCESSUS_SANITISE
    __sanitizer_set_death_callback(nullptr);
#endif
    // A fork inherits the program's signal handlers; without this reset a crash in the child would
    // run them there.
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGALRM, SIGXCPU}) ::signal(s, SIG_DFL);
    ::setrlimit(RLIMIT_CORE, &r);
  }
  if (limites.secondesProcesseur > 0) {
    // RLIMIT_CPU counts processor time and the alarm elapsed time, so a child that merely waits is
    // reached too: with 10, ten seconds of work or eleven on the clock.
    r.rlim_cur = r.rlim_max = static_cast<rlim_t>(limites.secondesProcesseur);
    ::setrlimit(RLIMIT_CPU, &r);
    ::alarm(static_cast<unsigned>(limites.secondesProcesseur) + 1);
  }
  if (limites.memoire > 0) {
    // All the child holds already (the pages it shares with the program)
    // counts, so that its new allocations stop before the limit.
    // Read without allocating: a child forked from a threaded program may
    // find the allocator's lock held by a thread that no longer exists.
    unsigned long long pages = 0, resident = 0;
    int n = 0;
    const int f = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (f >= 0) {
      char texte[128];
      const ssize_t lus = ::read(f, texte, sizeof texte - 1);
      ::close(f);
      if (lus > 0) {
        texte[lus] = '\0';
        n = std::sscanf(texte, "%llu %llu", &pages, &resident);
      }
    }
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // statm counts in pages: first the whole address space, then the part resident in memory.
    const std::uint64_t virtuelle = n >= 1 ? pages * page : 0, residente = n == 2 ? resident * page : 0;
    if (virtuelle > 0) {
      // RLIMIT_AS bounds address space, not resident memory, so the room left is worked out from
      // the resident size and added to the virtual one. With memoire 1000 MB, memoireMini 100, 300
      // resident and 5000 virtual, the limit is 5700; with 950 resident it is 5100. Testing the
      // sum first keeps the unsigned subtraction from wrapping.
      const std::uint64_t marge = residente + limites.memoireMini < limites.memoire ? limites.memoire - residente
                                                                                     : limites.memoireMini;
      r.rlim_cur = r.rlim_max = virtuelle + marge;
      ::setrlimit(RLIMIT_AS, &r);
    }
  }
}

TprocessusEnfant::~TprocessusEnfant() {
  if (!fini_) tue();
  for (std::size_t k = 0; k < tubes_.size(); ++k) fermeTube(k);
}

bool TprocessusEnfant::lance(int tubes, const std::function<void(const std::vector<int>& ecritures)>& corps,
                             const TlimitesEnfant& limites) {
  std::vector<int> lectures, ecritures;
  auto ferme = [&] {
    for (int f : lectures) ::close(f);
    for (int f : ecritures) ::close(f);
  };
  for (int k = 0; k < tubes; ++k) {
    int t[2];
    if (::pipe2(t, O_CLOEXEC) != 0) {
      ferme();
      return false;
    }
    lectures.push_back(t[0]);
    ecritures.push_back(t[1]);
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ferme();
    return false;
  }
  if (pid == 0) {
    // If the child kept the read ends, its writes would not fail once the parent is gone.
    for (int f : lectures) ::close(f);
    AppliqueLimitesEnfant(limites);
    // Should corps return, _exit ends the child without running the exit handlers inherited from
    // the program.
    corps(ecritures);
    ::_exit(127);
  }
  // While the parent held a write end, its reads could not report the end of the pipe.
  for (int f : ecritures) ::close(f);
  // Only the read ends become non-blocking; the child's writes still wait when a pipe is full.
  for (int f : lectures) ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  fini_ = false;
  statut_ = 0;
  tubes_ = std::move(lectures);
  return true;
}

void TprocessusEnfant::fermeTube(std::size_t k) {
  if (k < tubes_.size() && tubes_[k] >= 0) {
    ::close(tubes_[k]);
    tubes_[k] = -1;
  }
}

bool TprocessusEnfant::lis(std::size_t k, std::size_t blocs, const std::function<bool(std::string_view)>& garde) {
  const int f = tube(k);
  if (f < 0) return true;
  char bloc[1 << 16];
  // The block count bounds one call, so a child that writes without pause cannot hold the caller;
  // an interrupted read uses up one block.
  for (std::size_t b = 0; b < blocs; ++b) {
    const ssize_t n = ::read(f, bloc, sizeof bloc);
    if (n > 0) {
      if (!garde(std::string_view(bloc, static_cast<std::size_t>(n)))) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN means empty but still open, hence false; an end of file or another error ends the
    // pipe.
    return n == 0 || errno != EAGAIN;
  }
  return false;
}

bool TprocessusEnfant::litTout(std::size_t k, std::string& octets, std::size_t borne,
                               std::chrono::milliseconds delai) {
  using horloge = std::chrono::steady_clock;
  const auto limite = horloge::now() + delai;
  char bloc[1 << 16];
  for (;;) {
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - horloge::now()).count();
    if (reste <= 0 || tube(k) < 0) return false;
    pollfd p{tube(k), POLLIN, 0};
    // The wait is cut into slices of at most a second, and the remaining time is computed anew at
    // each turn.
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(reste, 1000)));
    if (r < 0 && errno != EINTR) return false;
    if (r <= 0) continue;
    const ssize_t n = ::read(tube(k), bloc, sizeof bloc);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // borne includes what octets held on entry, which must not exceed it. With borne 100 and 90
    // bytes held, a block of 20 is refused and octets keeps its 90.
    if (static_cast<std::size_t>(n) > borne - octets.size()) return false;
    octets.append(bloc, static_cast<std::size_t>(n));
  }
}

TprocessusEnfant::Tetat TprocessusEnfant::etat() {
  if (fini_) return Tetat::fini;
  int s = 0;
  // A stop is reported once by waitpid, so the next call answers enCours if nothing else has
  // happened.
  const pid_t w = ::waitpid(pid_, &s, WNOHANG | WUNTRACED);
  if (w == pid_ && WIFSTOPPED(s)) return Tetat::arrete;
  // ECHILD means the child was reaped elsewhere: it counts as ended, and statut_ keeps its former
  // value.
  if (w == pid_ || (w < 0 && errno == ECHILD)) {
    if (w == pid_) statut_ = s;
    fini_ = true;
    return Tetat::fini;
  }
  return Tetat::enCours;
}

void TprocessusEnfant::signale(int sig, bool groupe) const {
  // A negative pid addresses the group led by the child, which exists only if the child made
  // itself a group leader; lance does not do it.
  if (pid_ > 0 && !fini_) ::kill(groupe ? -pid_ : pid_, sig);
}

void TprocessusEnfant::tue() {
  // pid_ starts at -1, and kill with -1 would signal every process the program may reach.
  if (fini_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  attends();
}

void TprocessusEnfant::attends() {
  if (fini_ || pid_ <= 0) return;
  int s = 0;
  pid_t w;
  // A signal caught by the parent interrupts the wait, which is then resumed; any other failure
  // also marks the child as ended.
  while ((w = ::waitpid(pid_, &s, 0)) < 0 && errno == EINTR) {
  }
  if (w == pid_) statut_ = s;
  fini_ = true;
}
