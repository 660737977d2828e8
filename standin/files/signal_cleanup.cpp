#include "standin/files/signal_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "standin/files/signal_cleanup_slots.h"

namespace standin {

namespace {
// Every signal whose default action ends the process, but those of a fault in the process
// itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGABRT, SIGTRAP): a process in that state
// should do no more, and debuggers and sanitizers own them.
constexpr int CAUGHT_FIXED[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,
                                SIGUSR1, SIGUSR2,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGSTKFLT
                                SIGSTKFLT,
#endif
#ifdef SIGPWR
                                SIGPWR,
#endif
                                SIGIO};

// The fixed ones and every real-time signal the C library leaves to programs.
sigset_t Caught() {
  sigset_t caught;
  sigemptyset(&caught);
  for (int s : CAUGHT_FIXED) sigaddset(&caught, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&caught, s);
  return caught;
}

// Only async-signal-safe calls: unlink, sigaction, pthread_sigmask, raise, _exit.
void OnSignal(int signal) {
  RemoveArmedFiles([](const char* path) { unlink(path); });
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the signal's default action ends the process
}
}  // namespace

void SignalCleanup::Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_mask = Caught();  // one cleanup at a time
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&action.sa_mask, s) != 1) continue;
    struct sigaction current {};
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

int SignalCleanup::CreateTemporary(std::string& pattern, int& slot) {
  const sigset_t caught = Caught();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &caught, &before);
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  const int created = errno;
  slot = fd >= 0 ? ArmCleanupSlot(pattern) : -1;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = created;
  return fd;
}

int SignalCleanup::CreateTemporaryIn(int folder, const std::string& folderName,
                                     std::string& pattern, int& slot) {
  static constexpr char LETTERS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int TRIES = 100;  // names taken already, as mkstemp tries others
  const sigset_t caught = Caught();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &caught, &before);
  int fd = -1;
  for (int i = 0; i < TRIES && fd < 0; ++i) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) break;
    for (std::size_t k = 0; k < 6; ++k) {
      pattern[pattern.size() - 6 + k] = LETTERS[random[k] % (sizeof LETTERS - 1)];
    }
    fd = openat(folder, pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  const int created = errno;
  slot = fd >= 0 ? ArmCleanupSlot(folderName + "/" + pattern) : -1;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = created;
  return fd;
}

SignalsHeldOff::SignalsHeldOff() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
}

SignalsHeldOff::~SignalsHeldOff() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }

}  // namespace standin
