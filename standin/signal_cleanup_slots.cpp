/*
 * Keeps a fixed table of paths that a signal handler can read without locks or allocation. A slot
 * goes from FREE through FILLING to ARMED, and Forget frees it again.
 */
#include "standin/signal_cleanup_slots.h"

#include <atomic>
#include <cstring>

#include "standin/signal_cleanup.h"

namespace {
enum SlotState { FREE, FILLING, ARMED };

struct Slot {
  std::atomic<int> state{FREE};
  char path[4096];  // Linux's PATH_MAX; Windows' own limit is shorter
};
Slot slots[SignalCleanup::SLOTS];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads slot states");
}  // namespace

int ArmCleanupSlot(const std::string& path) {
  for (int i = 0; path.size() < sizeof slots[i].path && i < SignalCleanup::SLOTS; ++i) {
    int expected = FREE;
    // The exchange lets one thread claim the slot; another moves on to the next.
    if (!slots[i].state.compare_exchange_strong(expected, FILLING)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    // Pairs with the acquire load in RemoveArmedFiles: whoever sees ARMED sees the whole path.
    slots[i].state.store(ARMED, std::memory_order_release);
    return i;
  }
  return -1;
}

void RemoveArmedFiles(void (*remove)(const char* path)) {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == ARMED) remove(slot.path);
  }
}

void SignalCleanup::Forget(int slot) {
  if (slot >= 0 && slot < SLOTS) slots[slot].state.store(FREE, std::memory_order_release);
}
