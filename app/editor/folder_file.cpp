/*
 * Decides whether a requested name may be a file directly inside the given folder, and joins the
 * two into a path.
 */
#include "app/editor/folder_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "standin/base/printable_text.h"

namespace lumatide_host {

bool FileInFolder(const std::string& folder, const std::string& name, std::string& path,
                  std::string& error) {
  const std::string quoted = standin::QuotedName(name);
  if (name.empty() || name == "." || name == "..") {
    error = "give a file name, not " + quoted;
    return false;
  }
  // Together with the refusal of "." and ".." above, this keeps the path from leaving the folder.
  if (name.find('/') != std::string::npos) {
    error = quoted + " is a path: give only a file name, for a file in the editor's folder";
    return false;
  }
  // The terminal's rule: what it would escape in a message has no place in a file name.
  if (!standin::IsPrintable(name)) {
    error = quoted + " holds a control character";
    return false;
  }
  // Counts bytes, not characters: an accented letter in UTF-8 takes two.
  if (name.size() > NAME_MAX) {
    error = "the name is longer than " + std::to_string(NAME_MAX) + " bytes";
    return false;
  }
  path = folder + "/" + name;
  struct stat info {};
  // lstat looks at the link itself, where stat would follow it. If it fails, as for a file not yet
  // made, the name is accepted.
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    error = quoted + " is a symlink: the editor writes only the folder's own files";
    return false;
  }
  return true;
}

}  // namespace lumatide_host
