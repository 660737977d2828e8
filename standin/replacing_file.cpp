#include "standin/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
// The file being written, for the signal handler; one at a time, from the main thread.
char pendingPath[4096];
volatile std::sig_atomic_t pending = 0;

void RemovePending(int signal) {
  if (pending) unlink(pendingPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void SetPending(const std::string& path) {
  if (path.size() >= sizeof pendingPath) return;
  std::memcpy(pendingPath, path.c_str(), path.size() + 1);
  pending = 1;
}

std::string Reason(const std::string& what, const std::string& path, int error) {
  return what + " '" + path + "': " + std::strerror(error);
}
}  // namespace

ReplacingFile::ReplacingFile(std::string t) : target(std::move(t)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::RemoveOnSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, RemovePending);
}

bool ReplacingFile::Open(std::string& error) {
  static std::atomic<unsigned> serial{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Reason("cannot create a file beside", target, errno);
    temporary.clear();
    return false;
  }
  SetPending(temporary);
  stream = fdopen(fd, "wb");
  if (!stream) {
    error = Reason("cannot write", target, errno);
    close(fd);
    Discard();
    return false;
  }
  return true;
}

bool ReplacingFile::Commit(std::string& error) {
  if (!stream) {
    error = "cannot write '" + target + "': the file is not open";
    return false;
  }
  int e = 0;
  if (std::fflush(stream) != 0 || fsync(fileno(stream)) != 0) e = errno;
  if (std::fclose(stream) != 0 && !e) e = errno;
  stream = nullptr;
  if (!e && std::rename(temporary.c_str(), target.c_str()) != 0) {
    e = errno;
    error = Reason("cannot replace", target, e);
    Discard();
    return false;
  }
  if (e) {
    error = Reason("cannot write", target, e);
    Discard();
    return false;
  }
  pending = 0;
  temporary.clear();
  return true;
}

void ReplacingFile::Discard() {
  if (stream) std::fclose(stream);
  stream = nullptr;
  if (!temporary.empty()) unlink(temporary.c_str());
  temporary.clear();
  pending = 0;
}
