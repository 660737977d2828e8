/*
 * Joins the plug-in's name to the running program's folder, or gives the bare name when readlink
 * fails.
 */
#include "app/plugin_location.h"

#include <unistd.h>

#include <climits>

std::string DefaultPluginPath() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return LUMATIDE_PLUGIN_NAME;
  // readlink writes no terminating null, so the length comes from n.
  std::string path(self, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
         LUMATIDE_PLUGIN_NAME;
}
