/*
 * Removes temporary files when a signal ends the process. CreateTemporary makes a file and records
 * its path in a fixed table; the handler unlinks the armed paths and raises the signal again with
 * its default action. Forget must free a slot once its file should stay or is gone.
 */
#include "standin/signal_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
enum SlotState { FREE, FILLING, ARMED };

// Plain storage the handler may read: a path is written before its slot is armed.
struct Slot {
  std::atomic<int> state{FREE};
  char path[PATH_MAX];
};
Slot slots[SignalCleanup::SLOTS];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads slot states");

constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// Only async-signal-safe calls: unlink, sigaction, pthread_sigmask, raise, _exit.
void OnSignal(int signal) {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == ARMED) unlink(slot.path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  // The signal is blocked while its handler runs; without this, raise would leave it pending.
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
    // A signal ignored at start, such as SIGHUP under nohup, stays ignored.
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

int SignalCleanup::CreateTemporary(std::string& pattern, int& slot) {
  sigset_t caught, before;
  sigemptyset(&caught);
  for (int s : CAUGHT) sigaddset(&caught, s);
  // Otherwise a signal to this thread could fall between creating the file and arming its slot,
  // leaving the file behind.
  pthread_sigmask(SIG_BLOCK, &caught, &before);
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  const int created = errno;
  slot = -1;
  // A full table or overlong path leaves slot at -1; the file is still returned.
  for (int i = 0; fd >= 0 && pattern.size() < PATH_MAX && i < SLOTS && slot < 0; ++i) {
    int expected = FREE;
    if (!slots[i].state.compare_exchange_strong(expected, FILLING)) continue;
    std::memcpy(slots[i].path, pattern.c_str(), pattern.size() + 1);
    // Pairs with the handler's acquire load, so ARMED implies a complete path.
    slots[i].state.store(ARMED, std::memory_order_release);
    slot = i;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = created;
  return fd;
}

void SignalCleanup::Forget(int slot) {
  if (slot >= 0 && slot < SLOTS) slots[slot].state.store(FREE, std::memory_order_release);
}

SignalsHeldOff::SignalsHeldOff() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
}

SignalsHeldOff::~SignalsHeldOff() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
