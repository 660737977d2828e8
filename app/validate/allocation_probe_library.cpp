// The allocation probe itself: a library of its own, loaded first into one check's child, whose
// allocation functions count each call while counting is on and hand it to the C library's
// allocator. It allocates nothing itself, so it may run before anything else is set up.
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "app/validate/allocation_probe.h"

// The C library's own allocator, under the names it exports for allocators that stand before it
// (the GNU C library's; the probe is built for it alone).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<unsigned long> counted{0};

void Note() {
  if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void lumatide_allocation_probe_count(int on) {
  counted.store(0, std::memory_order_relaxed);
  counting.store(on != 0, std::memory_order_seq_cst);
}

unsigned long lumatide_allocation_probe_counted(void) {
  return counted.load(std::memory_order_seq_cst);
}

void* malloc(std::size_t size) noexcept {
  Note();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  Note();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  Note();
  return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  std::size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}

void free(void* block) noexcept {
  if (!block) return;
  Note();
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Note();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* made = memalign(alignment, size);
  if (!made) return ENOMEM;
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  Note();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  Note();
  return __libc_pvalloc(size);
}
}
