/*
 * Works on a path as text, finding the extension of its last name and measuring the whole and each
 * name between separators. Outside Windows the file system is asked for the folder's own limit on
 * names.
 */
#include "app/output/output_path.h"

#include <limits.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include "standin/base/lower_case.h"

namespace lumatide_host {

std::string ExtensionOf(const std::string& path) {
  const auto slash = path.find_last_of(PATH_SEPARATORS);
  const auto dot = path.rfind('.');
  // A dot before the last separator belongs to a folder, so "a.b/c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return standin::LowerCase(std::string_view(path).substr(dot));
}

bool PathFits(const std::string& path, std::string& why) {
  // PATH_MAX counts the terminating null, so a path of just that length is already too long.
  if (path.size() >= PATH_MAX) {
    why = "the path is " + std::to_string(path.size()) + " bytes long, and paths stop short of " +
          std::to_string(PATH_MAX);
    return false;
  }
#ifdef _WIN32
  const std::size_t limit = WINDOWS_NAME_MAX;
#else
  const auto slash = path.rfind('/');
  // The slash is kept, so "/a.png" asks about "/" rather than an empty name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const long allowed = pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t limit = allowed > 0 ? static_cast<std::size_t>(allowed) : NAME_MAX;
#endif
  for (std::size_t start = 0; start < path.size();) {
    // After the last separator the search gives npos, which min turns into the path's end, so the
    // last name is measured too.
    const auto end = std::min(path.find_first_of(PATH_SEPARATORS, start), path.size());
    if (end - start > limit) {
      why = "a name in it is " + std::to_string(end - start) +
            " bytes long, and the folder allows " + std::to_string(limit);
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace lumatide_host
