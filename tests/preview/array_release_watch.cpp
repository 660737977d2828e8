// Replaces the array forms of the global allocation functions, for the whole test program.
#include "array_release_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Holds one watched address and two flags shared by the functions below: delete[] of the watched
// array sets released, and a requested failure makes one no-throw new[] return null.
std::atomic<const void*> watched{nullptr};
std::atomic<bool> released{false};
std::atomic<bool> failNext{false};

void Release(void* p) noexcept {
  if (p && p == watched.load()) released = true;
  std::free(p);
}
}  // namespace

void WatchArray(const void* array) {
  released = false;
  watched = array;
}
bool WatchedArrayReleased() { return released; }
void FailNextNothrowArray() { failNext = true; }

void* operator new[](std::size_t size) {
  // malloc(0) may return null, which would look like a failed allocation, so a size of zero asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failNext.exchange(false)) return nullptr;
  return std::malloc(size ? size : 1);
}
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
