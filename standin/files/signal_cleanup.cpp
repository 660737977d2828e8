#include "standin/files/signal_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "standin/files/signal_cleanup_slots.h"

namespace standin {

namespace {
constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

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
  sigemptyset(&action.sa_mask);
  for (int s : CAUGHT) sigaddset(&action.sa_mask, s);  // one cleanup at a time
  for (int s : CAUGHT) {
    struct sigaction current {};
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

int SignalCleanup::CreateTemporary(std::string& pattern, int& slot) {
  sigset_t caught, before;
  sigemptyset(&caught);
  for (int s : CAUGHT) sigaddset(&caught, s);
  pthread_sigmask(SIG_BLOCK, &caught, &before);
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  const int created = errno;
  slot = fd >= 0 ? ArmCleanupSlot(pattern) : -1;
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
