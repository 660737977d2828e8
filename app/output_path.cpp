/*
 * Asks the file system, without opening or creating anything, whether a file could be written at a
 * path, and cuts the extension from a path's file name. The folder is tested before the file
 * itself, so the error names the first obstacle.
 */
#include "app/output_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

bool CheckOutputPath(const std::string& path, std::string& error) {
  if (path.empty() || path.back() == '/') {
    error = "'" + path + "' names no file";
    return false;
  }
  const auto slash = path.rfind('/');
  // "a.png" gives ".", "/a.png" gives "/" and "out/a.png" gives "out".
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "cannot write '" + path + "': there is no folder '" + folder + "'";
    return false;
  }
  // Creating a file needs search permission on its folder as well as write permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write '" + path + "': folder '" + folder + "': " + std::strerror(errno);
    return false;
  }
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error = "cannot write '" + path + "': it is a folder";
      return false;
    }
    if (access(path.c_str(), W_OK) != 0) {
      error = "cannot write '" + path + "': " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string ExtensionOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/frame" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}
