#pragma once
// Counts the program's allocations and makes one of them fail on request. Linking
// counting_allocator.cpp into a program replaces every form of the global operator new and
// operator delete, for the program and for the shared libraries it loads (the plug-in and the
// stand-in among them), since the program's definitions come first in symbol lookup.
class CountingAllocator {
 public:
  // Allocations made so far, in every form.
  static long Allocations();
  // Blocks allocated and not yet released.
  static long LiveBlocks();

  // The nth allocation from now fails (1: the next one): the throwing forms throw
  // std::bad_alloc, the no-throw forms give none. 0 fails none.
  static void FailAllocation(long n);
  // Whether the failure asked for last has happened.
  static bool FailureHappened();

  // Watches block, forgetting the one watched before.
  static void Watch(const void* block);
  // Whether the watched block has been released since Watch.
  static bool WatchedReleased();
};
