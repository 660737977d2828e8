/*
 * Compares a picture's bytes with the machine's physical memory and words the refusal. A memory
 * size of 0 means unknown, and the picture is then let through.
 */
#include "app/output/image_memory.h"

#include <cstdio>

#ifdef _WIN32
#include "host/winapi.h"
#else
#include <unistd.h>
#endif

namespace lumatide_host {

namespace {
std::string Gibibytes(std::uint64_t bytes) {
  char text[32];
  // 1610612736 bytes print as "1.5 GiB".
  std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1ull << 30));
  return text;
}
}  // namespace

std::uint64_t PhysicalMemory() {
#ifdef _WIN32
  MEMORYSTATUSEX status{};
  // The call fails unless dwLength holds the structure's size beforehand.
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#else
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for what it cannot tell, which the casts below would turn into a huge size.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}

bool FitsInMemory(const std::string& what, std::uint64_t bytes, std::uint64_t physical,
                  std::string& error) {
  if (physical == 0 || bytes <= physical) return true;
  error = what + " needs " + Gibibytes(bytes) + " of memory, more than this machine's " +
          Gibibytes(physical);
  return false;
}

}  // namespace lumatide_host
