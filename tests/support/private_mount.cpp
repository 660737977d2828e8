#include "support/private_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
std::string Failed(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A write to one of the process's files under /proc, checked as the kernel answers it.
bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

// Moves this process into mounts of its own, where it may mount.
std::string EnterOwnMounts() {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNS) != 0) return Failed("cannot make a mount namespace");
  } else {
    const std::string user = std::to_string(geteuid()), group = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return Failed("cannot make a user namespace");
    }
    // An unprivileged process may map only itself, and its group only once it gives up
    // setgroups.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", user + " " + user + " 1\n") ||
        !WriteProcFile("/proc/self/gid_map", group + " " + group + " 1\n")) {
      return Failed("cannot map this user into its namespace");
    }
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Failed("cannot make the mounts private");
  }
  return "";
}
}  // namespace

std::string BindPrivately(const std::filesystem::path& source, const std::filesystem::path& at) {
  if (std::string why = EnterOwnMounts(); !why.empty()) return why;
  if (mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return Failed("cannot bind " + source.string() + " on " + at.string());
  }
  return "";
}

std::string MountPrivately(const std::filesystem::path& at, std::size_t bytes, bool readOnly) {
  if (std::string why = EnterOwnMounts(); !why.empty()) return why;
  const std::string size = "size=" + std::to_string(bytes);
  if (mount("tmpfs", at.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, size.c_str()) != 0) {
    return Failed("cannot mount a tmpfs on " + at.string());
  }
  return "";
}
