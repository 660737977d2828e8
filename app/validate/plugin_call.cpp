/*
 * Passes the name of the running plug-in call from a check's process to the validator through one
 * shared page. The validator makes the page with NewPage; the child finds it through the
 * environment, and each PluginCall then writes its name on entry and the enclosing call's on exit.
 * Read fetches the last name and releases both the mapping and the descriptor, so it is called
 * once for each page.
 */
#include "app/validate/plugin_call.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <cstdint>

#include "host/winapi.h"
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lumatide_host {

namespace {
constexpr std::size_t PAGE_SIZE = 4096;
constexpr std::size_t MOST_NAME = 127;
// While this is null, as in a run without the environment variable, Name does nothing.
char* page = nullptr;  // the shared page, in a check's process
thread_local const char* current = nullptr;

void Name(const char* name) {
  if (!page) return;
  // A null name, as when the outermost call ends, gives 0 and leaves the page empty.
  const std::size_t n = name ? std::min(std::strlen(name), MOST_NAME) : 0;
  page[0] = '\0';  // never a name half written over another
  // For "Load", "oad" goes to bytes 1 to 3, the end to byte 4, and "L" to byte 0 last.
  if (n) std::memcpy(page + 1, name + 1, n - 1);
  page[n] = '\0';
  if (n) page[0] = name[0];
}
}  // namespace

// outer is saved before current is replaced, so nested calls form a chain that must end in reverse
// order, as scopes do.
PluginCall::PluginCall(const char* name) noexcept : outer(current) {
  current = name;
  Name(name);
}

PluginCall::~PluginCall() {
  current = outer;
  Name(outer);
}

#ifdef _WIN32
// The page is a mapping of the paging file; its handle, inheritable, is the descriptor.
bool PluginCall::RecordFromEnvironment() {
  const char* handle = std::getenv(ENVIRONMENT);
  if (!handle) return false;
  auto* mapping = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(std::atoll(handle)));
  if (void* mapped = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, PAGE_SIZE)) page = static_cast<char*>(mapped);
  return true;
}

int PluginCall::NewPage(void*& shared) {
  shared = nullptr;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0, PAGE_SIZE, nullptr);
  if (!mapping) return -1;
  shared = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, PAGE_SIZE);
  if (!shared) {
    CloseHandle(mapping);
    return -1;
  }
  static_cast<char*>(shared)[0] = '\0';
  return static_cast<int>(reinterpret_cast<std::intptr_t>(mapping));
}

std::string PluginCall::Read(void* shared, int descriptor) {
  std::string name;
  if (shared) {
    const char* text = static_cast<const char*>(shared);
    name.assign(text, strnlen(text, MOST_NAME));
    UnmapViewOfFile(shared);
  }
  if (descriptor >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor)));
  return name;
}
#else
bool PluginCall::RecordFromEnvironment() {
  const char* fd = std::getenv(ENVIRONMENT);
  if (!fd) return false;
  void* mapped = mmap(nullptr, PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(fd), 0);
  if (mapped != MAP_FAILED) page = static_cast<char*>(mapped);
  // True even when the mapping fails: the process is a check's child either way, only without a
  // record.
  return true;
}

int PluginCall::NewPage(void*& shared) {
  shared = nullptr;
  const int fd = memfd_create("lumatide-validate-call", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // A new memory file has length 0, and touching a mapping past its end kills the process, so it
  // is sized first. The added bytes are zero and read as "".
  void* mapped = ftruncate(fd, PAGE_SIZE) == 0
                     ? mmap(nullptr, PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (mapped == MAP_FAILED) {
    close(fd);
    return -1;
  }
  shared = mapped;
  return fd;
}

std::string PluginCall::Read(void* shared, int descriptor) {
  std::string name;
  if (shared) {
    const char* text = static_cast<const char*>(shared);
    name.assign(text, strnlen(text, MOST_NAME));
    munmap(shared, PAGE_SIZE);
  }
  if (descriptor >= 0) close(descriptor);
  return name;
}
#endif

}  // namespace lumatide_host
