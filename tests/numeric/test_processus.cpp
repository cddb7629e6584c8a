// The one runner of the program's child processes: pipes from the child,
// the limits it puts on itself, its state seen at once (ended, stopped),
// and the end of everything below a process, however it detached.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "numeric/processus.h"

namespace {

using namespace std::chrono_literals;

// Waits, bounded, until the child's state is e.
bool attendEtat(TprocessusEnfant& p, TprocessusEnfant::Tetat e) {
  const auto fin = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < fin) {
    if (p.etat() == e) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

bool vivant(pid_t p) { return ::kill(p, 0) == 0; }

}  // namespace

// What the child writes comes back whole through each of its pipes, within
// a bound; more than the bound is refused; the child's end is reaped with
// its status; a child stopped is seen as stopped.
TEST(Processus, TubesBornesEtEtats) {
  TprocessusEnfant p;
  ASSERT_TRUE(p.lance(2, [](const std::vector<int>& e) {
    const std::string a(200000, 'a');
    if (::write(e[1], "deux", 4) != 4) ::_exit(1);
    ::close(e[1]);
    for (std::size_t fait = 0; fait < a.size();) {
      const ssize_t n = ::write(e[0], a.data() + fait, a.size() - fait);
      if (n <= 0) ::_exit(1);
      fait += static_cast<std::size_t>(n);
    }
    ::_exit(3);
  }));
  std::string second, premier;
  EXPECT_TRUE(p.litTout(1, second, 100, 60s));
  EXPECT_EQ(second, "deux");
  EXPECT_TRUE(p.litTout(0, premier, 200000, 60s));
  EXPECT_EQ(premier, std::string(200000, 'a'));
  p.attends();
  EXPECT_TRUE(WIFEXITED(p.statut()));
  EXPECT_EQ(WEXITSTATUS(p.statut()), 3);
  EXPECT_EQ(p.etat(), TprocessusEnfant::Tetat::fini);

  TprocessusEnfant q;
  ASSERT_TRUE(q.lance(1, [](const std::vector<int>& e) {
    const std::string a(1000, 'b');
    [[maybe_unused]] const auto n = ::write(e[0], a.data(), a.size());
    ::raise(SIGSTOP);
    ::_exit(0);
  }));
  std::string trop;
  EXPECT_FALSE(q.litTout(0, trop, 999, 60s));
  ASSERT_TRUE(attendEtat(q, TprocessusEnfant::Tetat::arrete));
  q.tue();
  EXPECT_TRUE(WIFSIGNALED(q.statut()));
  EXPECT_EQ(WTERMSIG(q.statut()), SIGKILL);
}

// The memory limit counts what the child holds at its start: a larger
// allocation fails there, and a crash ends the child alone.
TEST(Processus, LimitesDeLEnfant) {
#ifdef KORVANEL_SOUS_SANITIZERS
  GTEST_SKIP() << "the sanitizer's shadow memory is not held within an address-space limit";
#endif
  TlimitesEnfant l;
  l.memoire = 64ull << 20;
  l.memoireMini = 16ull << 20;
  l.echecSilencieux = true;
  TprocessusEnfant p;
  ASSERT_TRUE(p.lance(1, [](const std::vector<int>&) {
    void* gros = std::malloc(std::size_t{256} << 20);
    ::_exit(gros == nullptr ? 4 : 5);
  }, l));
  p.attends();
  EXPECT_TRUE(WIFEXITED(p.statut()));
  EXPECT_EQ(WEXITSTATUS(p.statut()), 4);
  TprocessusEnfant c;
  ASSERT_TRUE(c.lance(0, [](const std::vector<int>&) { ::abort(); }, l));
  c.attends();
  EXPECT_TRUE(WIFSIGNALED(c.statut()));
  EXPECT_EQ(WTERMSIG(c.statut()), SIGABRT);
}

// Everything below a process ends, whatever detached: a grandchild that
// left its session (setsid) and whose parent ended, a process stopped.
// A subreaper gets them; what is not below is left alone.
TEST(Processus, ToutCeQuiEstDessousFinit) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t temoin = ::fork();
  if (temoin == 0) {
    for (;;) ::pause();
  }
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TprocessusEnfant p;
  ASSERT_TRUE(p.lance(0, [&tube](const std::vector<int>&) {
    const pid_t intermediaire = ::fork();
    if (intermediaire == 0) {
      ::setsid();
      const pid_t petit = ::fork();
      if (petit == 0) {
        for (;;) ::pause();
      }
      [[maybe_unused]] const auto n = ::write(tube[1], &petit, sizeof petit);
      ::_exit(0);
    }
    int s = 0;
    ::waitpid(intermediaire, &s, 0);
    const pid_t arrete = ::fork();
    if (arrete == 0) {
      ::raise(SIGSTOP);
      ::_exit(0);
    }
    [[maybe_unused]] const auto n = ::write(tube[1], &arrete, sizeof arrete);
    for (;;) ::pause();
  }));
  pid_t petits[2] = {0, 0};
  ASSERT_EQ(::read(tube[0], &petits[0], sizeof(pid_t)), static_cast<ssize_t>(sizeof(pid_t)));
  ASSERT_EQ(::read(tube[0], &petits[1], sizeof(pid_t)), static_cast<ssize_t>(sizeof(pid_t)));
  for (pid_t x : petits) EXPECT_TRUE(vivant(x));
  const std::vector<pid_t> dessous = ProcessusDessous({p.pid()});
  EXPECT_TRUE(std::find(dessous.begin(), dessous.end(), petits[1]) != dessous.end());
  // The child ends, everything below it comes to this process, which ends
  // them and reaps them; its other child stays.
  p.tue();
  const pid_t moi = ::getpid();
  TueProcessusDessous(
      [&] {
        std::vector<pid_t> r;
        for (const pid_t x : EnfantsDuProcessus(moi)) {
          int s = 0;
          if (x != temoin && ::waitpid(x, &s, WNOHANG) != x) r.push_back(x);
        }
        return r;
      },
      true);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  for (pid_t x : petits) EXPECT_FALSE(vivant(x)) << x;
  EXPECT_TRUE(vivant(temoin));
  EXPECT_EQ(ParentDuProcessus(temoin), moi);
  ::kill(temoin, SIGKILL);
  int s = 0;
  ::waitpid(temoin, &s, 0);
  ::close(tube[0]);
  ::close(tube[1]);
}
