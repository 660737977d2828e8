/*
 * Decides which plug-in file to load and loads it. LoadPlugin gathers the option, the environment
 * variable and the program's folder, PluginPlaces turns them into an ordered list, and FindPlugin
 * picks one entry for the registry to open. The foundBy text travels with the path so that
 * messages can say why that file was chosen.
 */
#include "app/loading/plugin_location.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include "host/winapi.h"
#else
#include <unistd.h>
#endif

namespace lumatide_host {

namespace {
// The folder of this program, from the system (/proc on Linux); "" when it will not say.
std::string ProgramFolder() {
#ifdef _WIN32
  char self[MAX_PATH];
  const DWORD got = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // A path that does not fit makes the call return the full buffer size, so that result counts as
  // no answer.
  const std::size_t n = got < MAX_PATH ? got : 0;
#else
  char self[PATH_MAX];
  const ssize_t got = readlink("/proc/self/exe", self, sizeof self - 1);
  // readlink returns -1 on failure and writes no terminator, so the length is kept and used to
  // build the string.
  const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;
#endif
  if (n == 0) return "";
  return std::filesystem::path(std::string(self, n)).parent_path().string();
}
}  // namespace

std::vector<PluginPlace> PluginPlaces(const std::string& given, const std::string& variable,
                                      const std::string& programFolder) {
  if (!given.empty()) return {{given, "--plugin"}};
  if (!variable.empty()) return {{variable, PLUGIN_VARIABLE}};
  // With the program's folder unknown, both places are taken from the current directory.
  const std::filesystem::path folder = programFolder.empty() ? "." : programFolder;
  // From /opt/x/bin the first is /opt/x/lib/lumatide/ plus the file name. The ".." is resolved in
  // the text alone, without looking at the disk.
  return {{(folder / "../lib/lumatide" / LUMATIDE_PLUGIN_NAME).lexically_normal().string(),
           "installed"},
          {(folder / LUMATIDE_PLUGIN_NAME).lexically_normal().string(), "beside the program"}};
}

std::string FoundText(const PluginPlace& place) {
  // These comparisons rely on the exact foundBy texts that PluginPlaces writes.
  if (place.foundBy == "--plugin") return "given by --plugin";
  if (place.foundBy == PLUGIN_VARIABLE) return std::string("named by ") + PLUGIN_VARIABLE;
  return place.foundBy;
}

bool FindPlugin(const std::vector<PluginPlace>& places, PluginPlace& found, std::string& error) {
  // One explicit place is loaded as given, so the loader's own error says what is wrong with it.
  if (places.size() == 1) {
    found = places.front();
    return true;
  }
  std::string tried;
  for (const PluginPlace& place : places) {
    struct stat info;
    if (stat(place.path.c_str(), &info) == 0) {
      found = place;
      return true;
    }
    tried += (tried.empty() ? "" : ", ") + place.path + " (" + place.foundBy + ")";
  }
  error = std::string("no plug-in found: tried ") + tried + "; give --plugin PATH or set " +
          PLUGIN_VARIABLE;
  return false;
}

const standin::ClassRegistry::Library* LoadPlugin(standin::ClassRegistry& registry,
                                                  const std::string& given, PluginPlace& found,
                                                  std::string& error) {
  // An unset variable and an empty one are treated alike: the search moves on to the default
  // places.
  const char* variable = std::getenv(PLUGIN_VARIABLE);
  if (!FindPlugin(PluginPlaces(given, variable ? variable : "", ProgramFolder()), found, error)) {
    return nullptr;
  }
  const standin::ClassRegistry::Library* lib = registry.OpenLibrary(found.path, error);
  if (!lib) error += " (" + FoundText(found) + ")";
  return lib;
}

}  // namespace lumatide_host
