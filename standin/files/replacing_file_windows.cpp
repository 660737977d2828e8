// ReplacingFile's file system on Windows: a link is followed to the file the system opens
// for it, the new file is created exclusively beside that file, and MoveFileEx puts it in the
// file's place in one step.
#include <io.h>

#include <algorithm>

#include "host/winapi.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file_platform.h"
#include "standin/files/replacing_file.h"
#include "standin/files/signal_cleanup.h"
#include "standin/base/system_message.h"

namespace standin {

namespace {
// The part of path up to its last separator (or its drive), what a new name goes after.
std::string PrefixOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : "";
}

std::string FolderOf(const std::string& path) {
  std::string folder = PrefixOf(path);
  if (folder.empty()) return ".";
  const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':');
  if (!root && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The file the system opened for handle, without the long-path prefix; or none.
std::string FinalPath(HANDLE handle) {
  char text[4 * MAX_PATH];
  const DWORD n = GetFinalPathNameByHandleA(handle, text, sizeof text, FILE_NAME_NORMALIZED);
  if (n == 0 || n >= sizeof text) return "";
  std::string path(text, n);
  if (path.rfind("\\\\?\\", 0) == 0) path.erase(0, 4);
  return path;
}

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}
}  // namespace

bool ResolveReplaced(const std::string& target, ReplacedFile& destination, std::string& error) {
  const std::string named = "cannot write " + QuotedName(target);
  if (target.empty() || target.back() == '/' || target.back() == '\\') {
    error = named + ": it names no file";
    return false;
  }
  std::string path = target;
  // Opened for its attributes alone, the target is followed through links and may be a
  // device or a pipe as much as a file.
  HANDLE handle = CreateFileA(target.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
      error = named + ": " + SystemMessage(code);
      return false;
    }
  } else {
    destination.exists = true;
    const DWORD type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    const DWORD own = GetFileAttributesA(target.c_str());
    if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT)) {
      const std::string final = FinalPath(handle);
      if (!final.empty()) path = final;
    }
    CloseHandle(handle);
    if (type == FILE_TYPE_PIPE) {
      error = named + ": it is a pipe";
      return false;
    }
    if (type != FILE_TYPE_DISK || !known) {
      error = named + ": it is a device";
      return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      error = named + ": it is a folder";
      return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
      error = named + ": " + SystemMessage(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  const std::string shown =
      path == target ? named : named + " (a link to " + QuotedName(path) + ")";
  const std::string folder = FolderOf(path);
  const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
      !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = shown + ": there is no folder " + QuotedName(folder);
    return false;
  }
  destination.path = path;
  destination.mode = 0;  // no mode bits here: the new file takes its folder's access rules
  return true;
}

int CreateBeside(const ReplacedFile& file, std::string& temporary, int& slot, std::string& why) {
  std::string pattern = PrefixOf(file.path) + ReplacingFile::TEMPORARY_PREFIX + "XXXXXX";
  const int fd = SignalCleanup::CreateTemporary(pattern, slot);
  if (fd < 0) {
    why = "cannot create a file in " + QuotedName(FolderOf(file.path)) + ": " +
          SystemMessage(GetLastError());
    return -1;
  }
  temporary = pattern;
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size, std::string& why) {
  constexpr std::size_t MAX_CALL = 1u << 30;
  while (size > 0) {
    const DWORD n = static_cast<DWORD>(std::min(size, MAX_CALL));
    DWORD written = 0;
    if (!WriteFile(HandleOf(fd), data, n, &written, nullptr) || written == 0) {
      why = SystemMessage(written == 0 && GetLastError() == 0 ? ERROR_WRITE_FAULT : GetLastError());
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool SeekTo(int fd, std::uint64_t position, std::string& why) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(std::min<std::uint64_t>(position, INT64_MAX));
  if (position <= INT64_MAX && SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN)) {
    return true;
  }
  why = SystemMessage(position > INT64_MAX ? ERROR_NEGATIVE_SEEK : GetLastError());
  return false;
}

// Windows writes a file's bytes back on its own, and has no call to start it early.
void StartWriteback(int) {}

bool CloseFile(int fd, bool sync, std::string& why) {
  bool ok = true;
  if (sync && !FlushFileBuffers(HandleOf(fd))) {
    why = SystemMessage(GetLastError());
    ok = false;
  }
  if (_close(fd) != 0 && ok) {
    why = SystemMessage(ERROR_INVALID_HANDLE);
    ok = false;
  }
  return ok;
}

// No folder is held open here (OwnFilesOnly), so folder is always -1.
bool MoveOver(int, const std::string& temporary, const std::string& path, std::string& why) {
  if (MoveFileExA(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  why = SystemMessage(GetLastError());
  return false;
}

void RemoveFile(int, const std::string& path) {
  DeleteFileA(path.c_str());
}

}  // namespace standin
