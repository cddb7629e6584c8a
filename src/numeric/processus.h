// Work done in a child process of the program's own: one runner for every
// such child (the HDF5 reader, the Python tab's warden): the fork, pipes
// from the child, the limits it puts on itself, the watch of its state,
// its end and its reaping; and the walk of the processes below one, by
// which a subreaper ends everything a child started.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The parent of process pid, read from /proc; -1 when it is gone.
pid_t ParentDuProcessus(pid_t pid);
// The processes whose parent is pid now (zombies included), from /proc.
std::vector<pid_t> EnfantsDuProcessus(pid_t pid);
// Every process whose chain of parents leads to one of racines, the roots
// themselves left out, from one reading of /proc.
std::vector<pid_t> ProcessusDessous(const std::vector<pid_t>& racines);
// Kills (SIGKILL) every process below the roots that racines() gives, the
// roots too when avecRacines, turn after turn until racines() gives none:
// a process that forks meanwhile is caught at the next turn. racines()
// reaps what ended of the caller's children before it answers. Bounded
// (about five seconds without /proc).
void TueProcessusDessous(const std::function<std::vector<pid_t>()>& racines, bool avecRacines);

// What a child puts on itself before its work.
struct TlimitesEnfant {
  // Processor time (RLIMIT_CPU), and an alarm a second later; 0: none.
  int secondesProcesseur = 0;
  // The whole memory (RLIMIT_AS), what the child holds at its start
  // included: its new allocations stop that far above what it holds, never
  // less than memoireMini above it; 0: none.
  std::uint64_t memoire = 0;
  std::uint64_t memoireMini = 0;
  // A crash is the child's failure, not the program's: no core file, the
  // crash signals to their defaults, the sanitizers' death report off.
  bool echecSilencieux = false;
};

class TprocessusEnfant {
public:
  TprocessusEnfant() = default;
  // A child still running is killed and reaped; the pipes are closed.
  ~TprocessusEnfant();
  TprocessusEnfant(const TprocessusEnfant&) = delete;
  TprocessusEnfant& operator=(const TprocessusEnfant&) = delete;

  // Forks with tubes pipes from the child (close-on-exec). The child puts
  // limites on itself, gets the write ends in order and runs corps, which
  // never returns. False (nothing started) when a pipe or the fork failed.
  bool lance(int tubes, const std::function<void(const std::vector<int>& ecritures)>& corps,
             const TlimitesEnfant& limites = {});
  pid_t pid() const { return pid_; }
  // The read end of pipe k (non-blocking); -1 once closed.
  int tube(std::size_t k) const { return k < tubes_.size() ? tubes_[k] : -1; }
  void fermeTube(std::size_t k);

  // Reads what pipe k holds now, at most blocs blocks of 64 KB, each handed
  // to garde; true once the pipe is at its end (closed by every writer,
  // broken, or garde refused a block).
  bool lis(std::size_t k, std::size_t blocs, const std::function<bool(std::string_view)>& garde);
  // Reads pipe k to its end within delai, at most borne bytes: true when
  // it ended (closed by the child) within both.
  bool litTout(std::size_t k, std::string& octets, std::size_t borne, std::chrono::milliseconds delai);

  enum class Tetat { enCours, fini, arrete };
  // The child's state now, without waiting: running, ended (reaped,
  // statut() holds how), or stopped (by a signal).
  Tetat etat();
  int statut() const { return statut_; }
  // Sends sig to the child, or to its process group.
  void signale(int sig, bool groupe = false) const;
  // Kills (SIGKILL) and reaps.
  void tue();
  // Waits for the child's end and reaps it.
  void attends();

private:
  pid_t pid_ = -1;
  bool fini_ = true;
  int statut_ = 0;
  std::vector<int> tubes_;
};

// Puts limites on the calling process (the child).
void AppliqueLimitesEnfant(const TlimitesEnfant& limites);
