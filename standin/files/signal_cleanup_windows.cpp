// SignalCleanup on Windows: the C runtime's signals (Ctrl+C, Ctrl+Break, SIGTERM) remove the
// remembered files, and the new file is created exclusively under a fresh name.
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <csignal>
#include <cstdint>

#include "host/winapi.h"
#include "standin/files/signal_cleanup.h"
#include "standin/files/signal_cleanup_slots.h"

namespace standin {

namespace {
constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGBREAK};
constexpr int NAME_ATTEMPTS = 100;

// The runtime calls this on a thread of its own for Ctrl+C and Ctrl+Break.
void OnSignal(int signal) {
  RemoveArmedFiles([](const char* path) { DeleteFileA(path); });
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
}  // namespace

void SignalCleanup::Install() {
  for (int s : CAUGHT) {
    if (std::signal(s, OnSignal) == SIG_IGN) std::signal(s, SIG_IGN);
  }
}

// On failure GetLastError() says why.
int SignalCleanup::CreateTemporary(std::string& pattern, int& slot) {
  static std::atomic<std::uint64_t> serial{0};
  static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  slot = -1;
  const std::size_t name = pattern.size() - 6;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < NAME_ATTEMPTS && file == INVALID_HANDLE_VALUE; ++attempt) {
    std::uint64_t bits = (GetTickCount64() << 24) ^ (std::uint64_t{GetCurrentProcessId()} << 4) ^
                         (++serial * 0x9E3779B97F4A7C15ull);
    for (std::size_t i = 0; i < 6; ++i, bits /= 36) pattern[name + i] = LETTERS[bits % 36];
    file = CreateFileA(pattern.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return -1;
  }
  if (file == INVALID_HANDLE_VALUE) return -1;
  slot = ArmCleanupSlot(pattern);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    DeleteFileA(pattern.c_str());
    Forget(slot);
    slot = -1;
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
  }
  return fd;
}

SignalsHeldOff::SignalsHeldOff() = default;

SignalsHeldOff::~SignalsHeldOff() = default;

}  // namespace standin
