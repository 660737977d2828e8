// Replaces the global allocation functions for the whole program; see counting_allocator.h.
#include "counting_allocator.h"

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <new>

// These replace the global functions, so malloc and free pair correctly; g++ cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Constant-initialised, so allocations made by other static constructors before main are counted
// correctly; atomic because several threads may allocate at once.
std::atomic<long> allocations{0};
std::atomic<long> releases{0};
std::atomic<long> failIn{0};  // allocations until the one that fails; 0: none fails
std::atomic<bool> failed{false};
std::atomic<const void*> watched{nullptr};
std::atomic<bool> watchedReleased{false};

// Whether this allocation is the one that must fail.
bool MustFail() {
  // Counts down without going below zero, and a failed exchange reloads n. After
  // FailAllocation(3), successive calls see 3, 2 and 1; the one that sees 1 fails and leaves 0, so
  // later allocations succeed again.
  long n = failIn.load();
  while (n > 0 && !failIn.compare_exchange_weak(n, n - 1)) {
  }
  if (n != 1) return false;
  failed = true;
  return true;
}

void* Counted(void* p) noexcept {
  // Failed allocations are left out, so that each one counted has a block to release.
  if (p) ++allocations;
  return p;
}

void* Allocate(std::size_t size) noexcept {
  if (MustFail()) return nullptr;
  // malloc(0) may return null, which would look like a failure; operator new owes a real pointer
  // even for size zero.
  return Counted(std::malloc(size ? size : 1));
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  if (MustFail()) return nullptr;
  void* p = nullptr;
  // posix_memalign rejects alignments smaller than a pointer: with 8-byte pointers, a request for
  // 2 becomes 8.
  const auto a = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return Counted(posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr);
}

void Release(void* p) noexcept {
  // Deleting null is legal and releases no block, so counting it would make LiveBlocks too low.
  if (!p) return;
  ++releases;
  // Compared by address while the block is still held; after free, another thread could be given
  // the same address.
  if (p == watched.load()) watchedReleased = true;
  std::free(p);
}
}  // namespace

long CountingAllocator::Allocations() { return allocations; }
long CountingAllocator::LiveBlocks() { return allocations - releases; }

void CountingAllocator::FailAllocation(long n) {
  // Cleared before arming, so a failure on another thread straight after is not wiped out. A new
  // request replaces one still pending.
  failed = false;
  failIn = n;
}
bool CountingAllocator::FailureHappened() { return failed; }

void CountingAllocator::Watch(const void* block) {
  // Cleared first for the same reason: a release right after the block is set must stay recorded.
  watchedReleased = false;
  watched = block;
}
bool CountingAllocator::WatchedReleased() { return watchedReleased; }

void* operator new(std::size_t size) {
  // Null becomes an exception at once; no new-handler is called.
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so the block is counted once and bad_alloc passes through.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

// One Release serves every form, since free accepts blocks from both malloc and posix_memalign;
// size and alignment are not needed.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
