/*
 * Writes a file through a memory buffer into a temporary file in the destination's folder, then
 * renames it over the destination. Open resolves the target and creates the temporary file, Write
 * and Seek fill it, and Commit flushes, syncs and renames. The first failure is kept in error and
 * turns later steps into no-ops, so a caller may check only Commit. Discard, reached from a failed
 * Commit or the destructor, removes whatever was not committed.
 */
#include "standin/replacing_file.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "standin/printable_text.h"
#include "standin/signal_cleanup.h"

namespace {
// Read once, while the library loads: asking changes it for a moment.
const mode_t CREATION_MASK = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

// The folder part of path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// path with its last component replaced by link, as the system resolves a relative link.
std::string Beside(const std::string& path, const std::string& link) {
  // link must not be empty here; Resolve turns away a readlink length of zero before it calls
  // this. With path "a/b", link "c" gives "a/c".
  if (link.front() == '/') return link;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

// What a replacement of target writes to: the file target names once symlinks are followed,
// and whether it exists yet, with its mode.
struct Destination {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
};

// Finds target's destination and checks that it may be replaced; false with the error line.
bool Resolve(const std::string& target, Destination& destination, std::string& error) {
  const std::string named = "cannot write " + QuotedName(target);
  if (target.empty() || target.back() == '/') {
    error = named + ": it names no file";
    return false;
  }
  std::string path = target;
  struct stat info {};
  // lstat looks at the link itself, so each turn follows one symlink. A name that does not exist
  // ends the loop without error, which lets a dangling link have its destination created.
  for (int links = 0;; ++links) {
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        error = named + ": " + std::strerror(errno);
        return false;
      }
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      destination.exists = true;
      break;
    }
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link);
    // readlink cuts a long link short without saying so, and adds no terminator. A result that
    // fills the whole buffer may therefore be incomplete and is refused.
    if (links == ReplacingFile::MAX_LINKS || length <= 0 ||
        static_cast<std::size_t>(length) >= sizeof link) {
      error = named + ": " +
              std::strerror(links == ReplacingFile::MAX_LINKS ? ELOOP
                            : length < 0                      ? errno
                                                              : ENAMETOOLONG);
      return false;
    }
    path = Beside(path, std::string(link, static_cast<std::size_t>(length)));
  }
  const std::string shown =
      path == target ? named : named + " (a link to " + QuotedName(path) + ")";
  const std::string folder = FolderOf(path);
  struct stat folderInfo {};
  if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
    error = shown + ": there is no folder " + QuotedName(folder);
    return false;
  }
  // The temporary file is created in this folder and renamed there, so the folder itself needs
  // write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = shown + ": folder " + QuotedName(folder) + ": " + std::strerror(errno);
    return false;
  }
  // A rename would put a regular file in place of a device or FIFO instead of writing to it.
  if (destination.exists && !S_ISREG(info.st_mode)) {
    error = shown + ": " + KindOf(info.st_mode);
    return false;
  }
  // rename asks only for permission on the folder, so without this test a read-only file would be
  // replaced.
  if (destination.exists && access(path.c_str(), W_OK) != 0) {
    error = shown + ": " + std::strerror(errno);
    return false;
  }
  destination.path = path;
  // An existing file passes on its permission bits along with setuid, setgid and sticky. A new one
  // gets what a plain creation would give: with a mask of 022, 0666 becomes 0644.
  destination.mode = destination.exists ? info.st_mode & 07777 : 0666 & ~CREATION_MASK;
  return true;
}
}  // namespace

ReplacingFile::ReplacingFile(std::string t) : target(std::move(t)) {}

ReplacingFile::~ReplacingFile() {
  Discard();
}

// Runs the tests Open starts with but creates nothing. The answer can go stale, so Open resolves
// the target again.
bool ReplacingFile::Check(const std::string& target, std::string& error) {
  Destination destination;
  return Resolve(target, destination, error);
}

bool ReplacingFile::Open(std::string& message) {
  Destination destination;
  if (!Resolve(target, destination, message)) return false;
  replaced = destination.path;
  buffer.reset(new (std::nothrow) char[BUFFER_SIZE]);
  if (!buffer) {
    message = "cannot write " + QuotedName(target) + ": out of memory";
    return false;
  }
  // The same folder keeps both names on one file system, which rename requires.
  const std::string folder = FolderOf(replaced);
  std::string pattern =
      (replaced.find('/') == std::string::npos ? "" : folder + "/") + TEMPORARY_PREFIX + "XXXXXX";
  fd = SignalCleanup::CreateFile(pattern, slot);
  if (fd < 0) {
    message = "cannot write " + QuotedName(target) + ": cannot create a file in " +
              QuotedName(folder) + ": " + std::strerror(errno);
    return false;
  }
  // Set only after creation succeeded, so Discard does not unlink a name that was never made.
  temporary = pattern;
  // fchmod ignores the process's mask, which is why Resolve has already applied it to the mode of
  // a new file.
  if (fchmod(fd, destination.mode) != 0) Fail(std::strerror(errno));
  message = error;
  return !Failed();
}

// Keeps the first reason, since later failures tend to follow from it. Returns false so that
// callers can return its result directly.
bool ReplacingFile::Fail(const std::string& why) {
  if (error.empty()) error = "cannot write " + QuotedName(target) + ": " + why;
  return false;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
  if (fd < 0) return Fail("the file is not open");
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && !Failed()) {
    // A full buffer is drained only when more bytes follow, so data that just fills it waits for
    // the next Write, Seek or Commit.
    if (used == BUFFER_SIZE && !Drain()) break;
    const std::size_t n = std::min(size, BUFFER_SIZE - used);
    std::memcpy(buffer.get() + used, bytes, n);
    used += n;
    bytes += n;
    size -= n;
  }
  return !Failed();
}

bool ReplacingFile::Drain() {
  std::size_t done = 0;
  while (done < used && !Failed()) {
    // write may take fewer bytes than asked, hence the loop. A result of zero counts as an I/O
    // error, as retrying it could go on forever.
    const ssize_t n = ::write(fd, buffer.get() + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(std::strerror(n < 0 ? errno : EIO));
    done += static_cast<std::size_t>(n);
  }
  offset += used;
  used = 0;
  return !Failed();
}

bool ReplacingFile::Seek(std::uint64_t position) {
  if (fd < 0) return Fail("the file is not open");
  // The buffered bytes belong at the old position and have to reach the file before it moves.
  if (Failed() || !Drain()) return false;
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return Fail(std::strerror(EOVERFLOW));
  }
  if (lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0) return Fail(std::strerror(errno));
  offset = position;
  return true;
}

bool ReplacingFile::Commit(std::string& message) {
  if (fd < 0) Fail("the file is not open");
  if (!Failed()) Drain();
  // Syncing before the rename keeps a crash from leaving the target's name on a file whose
  // contents never reached the disk.
  if (!Failed() && fsync(fd) != 0) Fail(std::strerror(errno));
  // Linux closes the descriptor even when close reports EINTR, and the bytes are on disk.
  if (fd >= 0 && close(fd) != 0 && errno != EINTR) Fail(std::strerror(errno));
  // Cleared even when close failed, so Discard does not close a number that may by then belong to
  // another file.
  fd = -1;
  // replaced is the path after links were followed, so a target that is a symlink stays one and
  // the file it points to is replaced.
  if (!Failed() && std::rename(temporary.c_str(), replaced.c_str()) != 0) {
    Fail(std::strerror(errno));
  }
  if (Failed()) {
    message = error;
    Discard();
    return false;
  }
  // The temporary name no longer exists after the rename. Clearing slot and temporary leaves the
  // destructor nothing to remove.
  SignalCleanup::Forget(slot);
  slot = -1;
  temporary.clear();
  return true;
}

// May run repeatedly: after a Commit the destructor comes here with no descriptor, no name and
// slot -1, which Forget must accept.
void ReplacingFile::Discard() {
  if (fd >= 0) close(fd);
  fd = -1;
  if (!temporary.empty()) unlink(temporary.c_str());
  temporary.clear();
  SignalCleanup::Forget(slot);
  slot = -1;
}
