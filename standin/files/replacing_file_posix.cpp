// ReplacingFile's file system on POSIX systems: symlinks followed by hand, so that the file they
// name is the one replaced, mkstemp beside it, rename over it; in an OwnFilesOnly scope, all of
// it relative to the scope's open folder, and no link followed.
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "standin/base/printable_text.h"
#include "standin/files/own_files_only.h"
#include "standin/files/replacing_file_platform.h"
#include "standin/files/replacing_file.h"
#include "standin/files/signal_cleanup.h"

namespace standin {

namespace {
// Read once, while the library loads: asking changes it for a moment.
const mode_t CREATION_MASK = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// path with its last component replaced by link, as the system resolves a relative link.
std::string Beside(const std::string& path, const std::string& link) {
  if (link.front() == '/') return link;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
}

// The owner of a link, by name where the system has one: "nobody (user 65534)".
std::string OwnerOf(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  char names[4096];
  const std::string number = "user " + std::to_string(uid);
  if (getpwuid_r(uid, &entry, names, sizeof names, &found) != 0 || !found) return number;
  return QuotedName(found->pw_name) + " (" + number + ")";
}

// Whether the kernel would follow the link described by info at path, were it to resolve it
// (fs.protected_symlinks): in a world-writable sticky folder, only a link that belongs to the
// caller or to the folder's owner is followed, so no other user's link can redirect a write.
bool MayFollow(const std::string& path, const struct stat& info) {
  struct stat folder {};
  if (stat(FolderOf(path).c_str(), &folder) != 0) return true;  // no folder: the write fails
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || info.st_uid == geteuid() || info.st_uid == folder.st_uid;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

// ResolveReplaced in an OwnFilesOnly scope that holds its folder open: target's last component
// is a name in that folder, looked at there without following a link.
bool ResolveInFolder(const std::string& target, int folder, ReplacedFile& destination,
                     std::string& error) {
  const std::string named = "cannot write " + QuotedName(target);
  const auto slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    error = named + ": it names no file";
    return false;
  }
  struct stat info {};
  if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      error = named + ": it is a symlink: only the folder's own files are written here";
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      error = named + ": " + KindOf(info.st_mode);
      return false;
    }
    if (faccessat(folder, name.c_str(), W_OK, 0) != 0) {
      error = named + ": " + std::strerror(errno);
      return false;
    }
    destination.exists = true;
  } else if (errno != ENOENT) {
    error = named + ": " + std::strerror(errno);
    return false;
  }
  if (faccessat(folder, ".", W_OK | X_OK, 0) != 0) {
    error = named + ": folder " + QuotedName(OwnFilesOnly::FolderName()) + ": " +
            std::strerror(errno);
    return false;
  }
  destination.path = name;
  destination.folder = folder;
  destination.mode = destination.exists ? info.st_mode & 07777 : 0666 & ~CREATION_MASK;
  return true;
}
}  // namespace

bool ResolveReplaced(const std::string& target, ReplacedFile& destination, std::string& error) {
  if (OwnFilesOnly::Folder() >= 0) {
    return ResolveInFolder(target, OwnFilesOnly::Folder(), destination, error);
  }
  const std::string named = "cannot write " + QuotedName(target);
  if (target.empty() || target.back() == '/') {
    error = named + ": it names no file";
    return false;
  }
  std::string path = target;
  struct stat info {};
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
    if (OwnFilesOnly::Active()) {
      error = named + ": it is a symlink: only the folder's own files are written here";
      return false;
    }
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link);
    if (links == ReplacingFile::MAX_LINKS || length <= 0 ||
        static_cast<std::size_t>(length) >= sizeof link) {
      error = named + ": " +
              std::strerror(links == ReplacingFile::MAX_LINKS ? ELOOP
                            : length < 0                      ? errno
                                                              : ENAMETOOLONG);
      return false;
    }
    if (!MayFollow(path, info)) {
      error = named + ": the link " + QuotedName(path) + " belongs to " + OwnerOf(info.st_uid) +
              ", in a world-writable sticky folder: only the caller's links and those of the "
              "folder's owner are followed there";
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
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = shown + ": folder " + QuotedName(folder) + ": " + std::strerror(errno);
    return false;
  }
  if (destination.exists && !S_ISREG(info.st_mode)) {
    error = shown + ": " + KindOf(info.st_mode);
    return false;
  }
  if (destination.exists && access(path.c_str(), W_OK) != 0) {
    error = shown + ": " + std::strerror(errno);
    return false;
  }
  destination.path = path;
  destination.mode = destination.exists ? info.st_mode & 07777 : 0666 & ~CREATION_MASK;
  return true;
}

int CreateBeside(const ReplacedFile& file, std::string& temporary, int& slot, std::string& why) {
  const bool inFolder = file.folder >= 0;
  const std::string folder = inFolder ? OwnFilesOnly::FolderName() : FolderOf(file.path);
  std::string pattern =
      (inFolder || file.path.find('/') == std::string::npos ? "" : folder + "/") +
      ReplacingFile::TEMPORARY_PREFIX + "XXXXXX";
  const int fd = inFolder ? SignalCleanup::CreateTemporaryIn(file.folder, folder, pattern, slot)
                          : SignalCleanup::CreateTemporary(pattern, slot);
  if (fd < 0) {
    why = "cannot create a file in " + QuotedName(folder) + ": " + std::strerror(errno);
    return -1;
  }
  if (fchmod(fd, static_cast<mode_t>(file.mode)) != 0) {
    why = std::strerror(errno);
    close(fd);
    RemoveFile(file.folder, pattern);
    SignalCleanup::Forget(slot);
    slot = -1;
    return -1;
  }
  temporary = pattern;
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size, std::string& why) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SeekTo(int fd, std::uint64_t position, std::string& why) {
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    why = std::strerror(EOVERFLOW);
    return false;
  }
  if (lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

void StartWriteback(int fd) {
  // The whole file: bytes already on their way are skipped, and a seek back is covered too.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CloseFile(int fd, bool sync, std::string& why) {
  bool ok = true;
  if (sync && fsync(fd) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  // Linux closes the descriptor even when close reports EINTR, and the bytes are on disk.
  if (close(fd) != 0 && errno != EINTR && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

bool MoveOver(int folder, const std::string& temporary, const std::string& path,
              std::string& why) {
  // renameat replaces whatever is under the name, a link swapped in too, without following it.
  if ((folder >= 0 ? renameat(folder, temporary.c_str(), folder, path.c_str())
                   : std::rename(temporary.c_str(), path.c_str())) == 0) {
    return true;
  }
  why = std::strerror(errno);
  return false;
}

void RemoveFile(int folder, const std::string& path) {
  if (folder >= 0) {
    unlinkat(folder, path.c_str(), 0);
  } else {
    unlink(path.c_str());
  }
}

}  // namespace standin
