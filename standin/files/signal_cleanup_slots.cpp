/*
 * Keeps file paths in a fixed table of lock-free slots. Arming moves a slot from FREE through
 * FILLING to ARMED, removal acts on ARMED ones alone, and forgetting returns it to FREE.
 */
#include "standin/files/signal_cleanup_slots.h"

#include <atomic>
#include <cstring>

namespace standin {

namespace {
enum SlotState { FREE, FILLING, ARMED };

struct Slot {
  std::atomic<int> state{FREE};
  char path[4096];  // Linux's PATH_MAX; Windows' own limit is shorter
};
Slot slots[CLEANUP_SLOTS];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads slot states");
}  // namespace

int ArmCleanupSlot(const std::string& path) {
  // Leaves room for the closing zero: 4095 characters fit, 4096 give -1.
  for (int i = 0; path.size() < sizeof slots[i].path && i < CLEANUP_SLOTS; ++i) {
    int expected = FREE;
    if (!slots[i].state.compare_exchange_strong(expected, FILLING)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    // Pairs with the acquire load in RemoveArmedFiles, which thus sees the whole path.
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

void ForgetCleanupSlot(int slot) {
  if (slot >= 0 && slot < CLEANUP_SLOTS) slots[slot].state.store(FREE, std::memory_order_release);
}

}  // namespace standin
